// The main window, its events, and the rendering device.
#pragma once
#include <cstdint>
#include <vector>

namespace plat {

// Virtual-key codes of the keys the window handles.
enum : int { VK_RETURN = 13, VK_ESCAPE = 27, VK_F6 = 117, VK_F7 = 118 };

enum class EventKind { Activate, Size, DisplayChange, KeyDown, Close, Quit };
enum class SizeKind { Restored = 0, Minimised = 1, Maximised = 2 };

struct Event {
  EventKind kind = EventKind::Quit;
  bool active = false;                  // Activate
  SizeKind sizeKind = SizeKind::Restored;  // Size
  int width = 0, height = 0;            // Size: the client size
  int vk = 0;                           // KeyDown: a VK_ code, 0 for any other key
  bool repeat = false;                  // KeyDown: auto-repeat
  int code = 0;                         // Quit: the exit code
};

// Creates the main window with a client area of width x height, not
// resizable, no maximise box. Returns 0, or a non-zero error code.
int CreateMainWindow(const char* title, int width, int height);
bool MainWindowExists();
// Requests destruction of the main window. The request is carried out by
// the next PollEvent (never inside a task's Update) and only once: it
// delivers no event but runs the destroy handler set below, then posts Quit(0)
// unless the handler posts its own.
void DestroyMainWindow();
using DestroyHandler = void (*)();
void SetDestroyHandler(DestroyHandler handler);
// Takes the next waiting event. Returns false when none waits.
bool PollEvent(Event& out);
void PostQuit(int code);
void PostClose();

// Called with every SDL event (an SDL_Event*) that PollEvent takes from the
// system queue, before it is translated. Null removes the hook.
using RawEventHook = void (*)(const void* sdlEvent);
void SetRawEventHook(RawEventHook hook);

// Window rectangle (outer, in desktop pixels) while windowed, with the
// frame's borders it was measured with: SetWindowRect takes those off again,
// so a rectangle put back gives the same client area even while the window
// manager has not framed the window yet (just after full screen).
struct WindowRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
};
WindowRect GetWindowRect();
void SetWindowRect(const WindowRect& r);

// The display modes of the desktop, in enumeration order.
struct DisplayMode {
  int width = 0, height = 0;
};
std::vector<DisplayMode> DisplayModes();
DisplayMode DesktopMode();

// The device: an accelerated renderer, else software, drawing a logical
// 640 x 480 surface scaled with its aspect kept. Outside headless runs it
// presents with vsync (in the window and in full screen): Present waits for
// the display's next refresh.
enum class DeviceResult { Ok, Lost, NotReset, Error };
bool CreateDevice(bool windowed, int logicalWidth, int logicalHeight);
bool DeviceExists();
void ReleaseDevice();
// Full screen is the desktop full-screen mode with the logical surface
// scaled into it. The mode is only committed when the switch succeeds.
DeviceResult SetFullscreen(bool fullscreen);
void Clear(uint32_t argb);
bool BeginScene();
void EndScene();
DeviceResult Present();
DeviceResult TestCooperativeLevel();
// Rebuilds the renderer's objects (textures from their CPU copies).
DeviceResult ResetDevice();

// Whether the device currently shows full screen.
bool IsFullscreen();
// Reads the last presented frame (or the frame being drawn when none was
// presented yet) as 640 x 480 ARGB words. False without a device, or while
// the renderer draws nothing (a test double).
bool ReadFrame(std::vector<uint32_t>& argb, int& width, int& height);
// The name of the renderer in use ("software", "opengl", ...), "" without a
// device.
const char* RendererName();

// Writes the current back buffer (the last frame drawn) to a PNG file.
bool SaveScreenshot(const char* pngPath);

}  // namespace plat
