// The main window, its events and the rendering device over SDL2.
//
// Every frame is drawn straight onto the window under the renderer's logical
// size: 640 x 480 scaled to fit, aspect kept, letterboxed in black.
#include <SDL.h>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <deque>
#include <vector>

#include "platform/render_internal.h"
#include "platform/seam.h"
#include "platform/system.h"
#include "platform/video.h"

namespace plat {
namespace {

enum class PendingReset { None, Targets, Device };

struct VideoState {
  SDL_Window* window = nullptr;
  uint32_t windowId = 0;
  bool videoInit = false;
  bool destroyPending = false;
  DestroyHandler destroyHandler = nullptr;
  RawEventHook rawHook = nullptr;
  std::deque<Event> queue;  // queued and posted events, delivered first
  int quitsPosted = 0;

  SDL_Renderer* renderer = nullptr;
  int logicalW = 640, logicalH = 480;
  bool fullscreen = false;
  PendingReset pending = PendingReset::None;
};

VideoState g_v;

using seam::DeviceCall;

// A double's answer to a device call, if it gives one; every call counts.
bool Answered(DeviceCall call, DeviceResult& out) {
  if (seam::g_hooks.deviceCalled) seam::g_hooks.deviceCalled(call);
  return seam::g_hooks.deviceResult && seam::g_hooks.deviceResult(call, &out);
}
void Counted(DeviceCall call) {
  if (seam::g_hooks.deviceCalled) seam::g_hooks.deviceCalled(call);
}

bool EnsureVideo() {
  if (g_v.videoInit) return true;
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Frames are presented in step with the display's refresh (the frame
  // loop keeps its own 60 Hz pacing on top); headless runs never wait.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, IsHeadless() ? "0" : "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Without a display SDL falls back to a driver that draws into memory: the
  // game would run where nobody sees it. Only a run that asks for that (a
  // headless run, or that driver by name) gets it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && !IsHeadless() && !(asked && *asked) &&
      (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetError("there is no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set");
    return false;
  }
  g_v.videoInit = true;
  return true;
}

void QuitVideo() {
  if (!g_v.videoInit) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  g_v.videoInit = false;
}

// The renderer draws the game's 640 x 480 onto the window, scaled to fit.
bool FitPicture() {
  if (SDL_RenderSetLogicalSize(g_v.renderer, g_v.logicalW, g_v.logicalH) != 0) return false;
  SDL_RenderSetIntegerScale(g_v.renderer, SDL_FALSE);
  return true;
}

// Fitted, and the window cleared to black.
bool SetUpScaling() {
  if (!FitPicture()) return false;
  SDL_SetRenderDrawBlendMode(g_v.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(g_v.renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_v.renderer);
  return true;
}

bool OurWindow(uint32_t id) { return g_v.window && id == g_v.windowId; }

SizeKind CurrentSizeKind() {
  const uint32_t f = g_v.window ? SDL_GetWindowFlags(g_v.window) : 0;
  if (f & SDL_WINDOW_MINIMIZED) return SizeKind::Minimised;
  if (f & SDL_WINDOW_MAXIMIZED) return SizeKind::Maximised;
  return SizeKind::Restored;
}

Event SizeEvent(SizeKind kind) {
  Event e;
  e.kind = EventKind::Size;
  e.sizeKind = kind;
  if (kind != SizeKind::Minimised && g_v.window) SDL_GetWindowSize(g_v.window, &e.width, &e.height);
  return e;
}

// One SDL event to the game's terms. False for events the game does not see.
bool Translate(const SDL_Event& s, Event& e) {
  switch (s.type) {
    case SDL_QUIT:
      // The system asks the program to end (a signal): with a window this is
      // the window being closed, so that its destruction releases everything
      // before the loop ends.
      e = Event{};
      e.kind = g_v.window ? EventKind::Close : EventKind::Quit;
      e.code = 0;
      return true;
    case SDL_WINDOWEVENT:
      if (!OurWindow(s.window.windowID)) return false;
      switch (s.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          e = Event{};
          e.kind = EventKind::Activate;
          e.active = s.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          e = SizeEvent(CurrentSizeKind());
          return true;
        case SDL_WINDOWEVENT_MINIMIZED:
          e = SizeEvent(SizeKind::Minimised);
          return true;
        case SDL_WINDOWEVENT_MAXIMIZED:
          e = SizeEvent(SizeKind::Maximised);
          return true;
        case SDL_WINDOWEVENT_RESTORED:
          e = SizeEvent(SizeKind::Restored);
          return true;
        case SDL_WINDOWEVENT_CLOSE:
          e = Event{};
          e.kind = EventKind::Close;
          return true;
        default:
          return false;
      }
    case SDL_DISPLAYEVENT:
      if (s.display.event != SDL_DISPLAYEVENT_CONNECTED && s.display.event != SDL_DISPLAYEVENT_DISCONNECTED)
        return false;
      e = Event{};
      e.kind = EventKind::DisplayChange;
      return true;
    case SDL_KEYDOWN: {
      if (!OurWindow(s.key.windowID) && s.key.windowID != 0) return false;
      int vk = 0;
      switch (s.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          vk = VK_RETURN;
          break;
        case SDLK_ESCAPE:
          vk = VK_ESCAPE;
          break;
        case SDLK_F6:
          vk = VK_F6;
          break;
        case SDLK_F7:
          vk = VK_F7;
          break;
        default:
          return false;  // the window has nothing to do with other keys
      }
      e = Event{};
      e.kind = EventKind::KeyDown;
      e.vk = vk;
      e.repeat = s.key.repeat != 0;
      return true;
    }
    case SDL_RENDER_TARGETS_RESET:
      if (g_v.pending == PendingReset::None) g_v.pending = PendingReset::Targets;
      return false;
    case SDL_RENDER_DEVICE_RESET:
      g_v.pending = PendingReset::Device;
      return false;
    default:
      return false;
  }
}

void CarryOutDestroy() {
  g_v.destroyPending = false;
  const int quitsBefore = g_v.quitsPosted;
  if (g_v.destroyHandler) g_v.destroyHandler();
  ReleaseDevice();
  if (g_v.window) {
    SDL_DestroyWindow(g_v.window);
    g_v.window = nullptr;
    g_v.windowId = 0;
  }
  QuitVideo();
  if (g_v.quitsPosted == quitsBefore) PostQuit(0);
}

}  // namespace

// --- Window --------------------------------------------------------------

int CreateMainWindow(const char* title, int width, int height) {
  if (g_v.window) return 0;
  if (width <= 0 || height <= 0) return 1;
  if (!EnsureVideo()) return 2;
  g_v.window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                SDL_WINDOW_SHOWN);
  if (!g_v.window) {
    QuitVideo();
    return 3;
  }
  g_v.windowId = SDL_GetWindowID(g_v.window);
  g_v.fullscreen = false;
  g_v.destroyPending = false;
  SDL_StopTextInput();
  return 0;
}

bool MainWindowExists() { return g_v.window != nullptr; }

void DestroyMainWindow() {
  if (g_v.window) g_v.destroyPending = true;
}

void SetDestroyHandler(DestroyHandler handler) { g_v.destroyHandler = handler; }
void SetRawEventHook(RawEventHook hook) { g_v.rawHook = hook; }

bool PollEvent(Event& out) {
  if (g_v.destroyPending) CarryOutDestroy();
  if (!g_v.queue.empty()) {
    out = g_v.queue.front();
    g_v.queue.pop_front();
    return true;
  }
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  SDL_Event s;
  while (SDL_PollEvent(&s)) {
    if (g_v.rawHook) g_v.rawHook(&s);
    if (Translate(s, out)) return true;
  }
  return false;
}

void PostQuit(int code) {
  Event e;
  e.kind = EventKind::Quit;
  e.code = code;
  detail::QueueEvent(e);
}

void PostClose() {
  Event e;
  e.kind = EventKind::Close;
  detail::QueueEvent(e);
}

void detail::QueueEvent(const Event& e) {
  g_v.queue.push_back(e);
  if (e.kind == EventKind::Quit) ++g_v.quitsPosted;
}

namespace {
// Where the window is: its client area and its frame, as the window manager
// reports them (or a double stands in for it).
seam::WindowPlacement Placement() {
  seam::WindowPlacement p;
  if (seam::g_hooks.windowPlacement && seam::g_hooks.windowPlacement(&p)) return p;
  SDL_GetWindowPosition(g_v.window, &p.x, &p.y);
  SDL_GetWindowSize(g_v.window, &p.width, &p.height);
  if (SDL_GetWindowBordersSize(g_v.window, &p.top, &p.left, &p.bottom, &p.right) != 0)
    p.top = p.left = p.bottom = p.right = 0;
  return p;
}
}  // namespace

WindowRect GetWindowRect() {
  WindowRect r;
  if (!g_v.window) return r;
  const seam::WindowPlacement p = Placement();
  r.left = p.x - p.left;
  r.top = p.y - p.top;
  r.right = p.x + p.width + p.right;
  r.bottom = p.y + p.height + p.bottom;
  r.frameLeft = p.left;
  r.frameTop = p.top;
  r.frameRight = p.right;
  r.frameBottom = p.bottom;
  return r;
}

void SetWindowRect(const WindowRect& r) {
  // An empty rectangle (never saved) would move the window off to nowhere.
  if (!g_v.window || g_v.fullscreen || r.right <= r.left || r.bottom <= r.top) return;
  // The borders the rectangle was measured with, not the ones the window
  // has now: just after full screen it may not be framed yet.
  const int x = r.left + r.frameLeft;
  const int y = r.top + r.frameTop;
  const int w = r.right - r.left - r.frameLeft - r.frameRight;
  const int h = r.bottom - r.top - r.frameTop - r.frameBottom;
  if (w <= 0 || h <= 0) return;
  if (seam::g_hooks.placeWindow && seam::g_hooks.placeWindow(x, y, w, h)) return;
  SDL_SetWindowSize(g_v.window, w, h);
  SDL_SetWindowPosition(g_v.window, x, y);
}

std::vector<DisplayMode> DisplayModes() {
  std::vector<DisplayMode> modes;
  if (seam::g_hooks.displayModes && seam::g_hooks.displayModes(&modes)) return modes;
  if (!g_v.videoInit) return modes;
  const int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) == 0) modes.push_back({m.w, m.h});
  }
  return modes;
}

DisplayMode DesktopMode() {
  DisplayMode desktop;
  if (seam::g_hooks.desktopMode && seam::g_hooks.desktopMode(&desktop)) return desktop;
  SDL_DisplayMode m;
  if (!g_v.videoInit || SDL_GetDesktopDisplayMode(0, &m) != 0) return {};
  return {m.w, m.h};
}

// --- Device --------------------------------------------------------------

bool CreateDevice(bool windowed, int logicalWidth, int logicalHeight) {
  if (g_v.renderer) return true;
  DeviceResult answer;
  if (seam::g_hooks.deviceResult && seam::g_hooks.deviceResult(DeviceCall::CreateDevice, &answer) &&
      answer != DeviceResult::Ok)
    return false;
  if (!g_v.window || logicalWidth <= 0 || logicalHeight <= 0) return false;
  g_v.logicalW = logicalWidth;
  g_v.logicalH = logicalHeight;
  const uint32_t vsync = IsHeadless() ? 0 : SDL_RENDERER_PRESENTVSYNC;
  if (!IsHeadless())
    g_v.renderer = SDL_CreateRenderer(g_v.window, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (!g_v.renderer) g_v.renderer = SDL_CreateRenderer(g_v.window, -1, SDL_RENDERER_SOFTWARE | vsync);
  if (!g_v.renderer) return false;
  if (!SetUpScaling()) {
    ReleaseDevice();
    return false;
  }
  g_v.pending = PendingReset::None;
  detail::UploadAllTextures();
  if (!windowed && SetFullscreen(true) != DeviceResult::Ok) {
    ReleaseDevice();
    return false;
  }
  return true;
}

bool DeviceExists() { return g_v.renderer != nullptr; }

const char* RendererName() {
  SDL_RendererInfo info;
  if (!g_v.renderer || SDL_GetRendererInfo(g_v.renderer, &info) != 0 || !info.name) return "";
  return info.name;
}

void ReleaseDevice() {
  if (!g_v.renderer) return;
  detail::FlushSprites();
  detail::DropAllNativeTextures();
  SDL_DestroyRenderer(g_v.renderer);
  g_v.renderer = nullptr;
  g_v.pending = PendingReset::None;
}

DeviceResult SetFullscreen(bool fullscreen) {
  DeviceResult scripted;
  if (Answered(DeviceCall::SetFullscreen, scripted)) return scripted;
  if (!g_v.window) return DeviceResult::Error;
  if (fullscreen == g_v.fullscreen) return DeviceResult::Ok;
  if (SDL_SetWindowFullscreen(g_v.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    return DeviceResult::Error;
  g_v.fullscreen = fullscreen;
  // Some drivers drop the swap interval when the window changes mode: both
  // modes present with vsync.
  if (g_v.renderer && !IsHeadless()) SDL_RenderSetVSync(g_v.renderer, 1);
  if (!fullscreen) {
    // Leaving full screen is a display change for the window: it puts
    // itself back where it was.
    Event e;
    e.kind = EventKind::DisplayChange;
    detail::QueueEvent(e);
  }
  return DeviceResult::Ok;
}

bool IsFullscreen() { return g_v.fullscreen; }

void Clear(uint32_t argb) {
  Counted(DeviceCall::Clear);
  if (!g_v.renderer || detail::DrawsNothing()) return;
  detail::FlushSprites();
  SDL_Renderer* r = g_v.renderer;
  // The whole window, bars included, then the picture in its colour.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  if ((argb & 0xFFFFFFu) != 0) {
    SDL_SetRenderDrawColor(r, uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), 255);
    SDL_RenderFillRect(r, nullptr);
  }
}

bool BeginScene() {
  DeviceResult scripted;
  if (Answered(DeviceCall::BeginScene, scripted) && scripted != DeviceResult::Ok) return false;
  return g_v.renderer != nullptr;
}

void EndScene() { Counted(DeviceCall::EndScene); }

DeviceResult Present() {
  Counted(DeviceCall::Present);
  DeviceResult result = DeviceResult::Ok;
  if (!g_v.renderer) {
    result = DeviceResult::Error;
  } else if (g_v.pending != PendingReset::None) {
    result = DeviceResult::Lost;
  } else if (!detail::DrawsNothing()) {
    detail::FlushSprites();
    SDL_RenderPresent(g_v.renderer);
  }
  DeviceResult scripted;
  if (seam::g_hooks.deviceResult && seam::g_hooks.deviceResult(DeviceCall::Present, &scripted)) result = scripted;
  return result;
}

DeviceResult TestCooperativeLevel() {
  DeviceResult scripted;
  if (Answered(DeviceCall::TestCooperativeLevel, scripted)) return scripted;
  if (!g_v.renderer) return DeviceResult::Error;
  return g_v.pending == PendingReset::None ? DeviceResult::Ok : DeviceResult::NotReset;
}

DeviceResult ResetDevice() {
  DeviceResult scripted;
  if (Answered(DeviceCall::Reset, scripted) && scripted != DeviceResult::Ok) return scripted;
  if (!g_v.renderer) return DeviceResult::Error;
  if (g_v.pending == PendingReset::Device) {
    detail::DropAllNativeTextures();
    detail::UploadAllTextures();
  }
  // The window may have changed size or mode: the picture is fitted again.
  if (!SetUpScaling()) return DeviceResult::Error;
  g_v.pending = PendingReset::None;
  return DeviceResult::Ok;
}

void detail::LoseDevice() {
  if (!g_v.renderer) return;
  detail::DropAllNativeTextures();
  g_v.pending = PendingReset::Device;
}

// --- Frame read-back and screenshots -------------------------------------

bool ReadFrame(std::vector<uint32_t>& argb, int& width, int& height) {
  if (!g_v.renderer || detail::DrawsNothing()) return false;
  detail::FlushSprites();
  // The picture as the window shows it: the logical area at its scale,
  // without the bars.
  SDL_Rect view;
  float sx = 1.0f, sy = 1.0f;
  SDL_RenderGetViewport(g_v.renderer, &view);
  SDL_RenderGetScale(g_v.renderer, &sx, &sy);
  const SDL_Rect pixels{int(std::floor(float(view.x) * sx)), int(std::floor(float(view.y) * sy)),
                        int(std::floor(float(view.w) * sx)), int(std::floor(float(view.h) * sy))};
  if (pixels.w <= 0 || pixels.h <= 0) return false;
  width = pixels.w;
  height = pixels.h;
  argb.assign(size_t(width) * size_t(height), 0);
  // Read in window pixels: the logical scaling would otherwise apply to the
  // rectangle asked for.
  SDL_RenderSetLogicalSize(g_v.renderer, 0, 0);
  const bool ok =
      SDL_RenderReadPixels(g_v.renderer, &pixels, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4) == 0;
  FitPicture();
  return ok;
}

namespace {

bool WritePng(const char* path, const std::vector<uint32_t>& argb, int width, int height) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(f);
    std::remove(path);
    return false;
  }
  std::vector<uint8_t> row(size_t(width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::remove(path);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = argb[size_t(y) * width + x];
      row[size_t(x) * 3 + 0] = uint8_t(p >> 16);
      row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
      row[size_t(x) * 3 + 2] = uint8_t(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace

bool SaveScreenshot(const char* pngPath) {
  if (!pngPath) return false;
  std::vector<uint32_t> argb;
  int w = 0, h = 0;
  if (!ReadFrame(argb, w, h)) return false;
  return WritePng(pngPath, argb, w, h);
}

namespace detail {
SDL_Renderer* Renderer() { return g_v.renderer; }
bool DrawsNothing() { return seam::g_hooks.drawsNothing && seam::g_hooks.drawsNothing(); }
}  // namespace detail

}  // namespace plat
