#include "core/graphics/device.h"

#include "core/graphics/texture.h"
#include "core/tasks/task.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "platform/video.h"

SpriteBatch* g_sprite = nullptr;
Font* g_font = nullptr;
uint8_t g_windowed = 1;
uint8_t g_deviceLost = 0;
plat::WindowRect g_savedWindowRect;
PresentParams g_ppWindowed;
PresentParams g_ppFull{0, 0, false};
PresentParams g_ppCurrent;
bool g_fullModeChosen = false;

namespace {

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;

SpriteBatch* g_deviceSprite = nullptr;

void SpriteOnResetDevice() {
  if (g_sprite) g_sprite->OnResetDevice();
}

// Resets the device with the current parameters: on success the render
// states and the sprite batch are set up again, a device still lost is
// marked. Every reset of the game goes through here.
plat::DeviceResult ResetAndRestore() {
  const plat::DeviceResult r = plat::ResetDevice();
  if (r == plat::DeviceResult::Ok) {
    SetRenderStates();
    SpriteOnResetDevice();
  } else if (r == plat::DeviceResult::Lost) {
    g_deviceLost = 1;
  }
  return r;
}

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

}  // namespace

SpriteBatch* DeviceSpriteBatch() { return g_deviceSprite; }

int32_t BestDisplayModeIndex(const std::vector<plat::DisplayMode>& modes) {
  int32_t best = -1;
  int32_t bestScore = 0;
  for (size_t i = 0; i < modes.size(); ++i) {
    const int32_t w = static_cast<int32_t>(static_cast<uint32_t>(modes[i].width) & 0xFFFFu);
    const int32_t h = static_cast<int32_t>(static_cast<uint32_t>(modes[i].height) & 0xFFFFu);
    const int32_t score = Abs(kScreenHeight - h) + Abs(kScreenWidth - w);
    if (best < 0 || score < bestScore) {
      best = static_cast<int32_t>(i);
      bestScore = score;
    }
  }
  return best;
}

HResult ChooseDisplayMode() {
  const std::vector<plat::DisplayMode> modes = plat::DisplayModes();
  const int32_t i = BestDisplayModeIndex(modes);
  if (i < 0) return kHrFail;
  g_ppFull.backBufferWidth = modes[static_cast<size_t>(i)].width;
  g_ppFull.backBufferHeight = modes[static_cast<size_t>(i)].height;
  g_fullModeChosen = true;
  return kHrOk;
}

HResult InitD3D() {
  if (!plat::MainWindowExists()) return kHrFail;

  // The two parameter sets; a failing mode choice leaves full screen
  // unavailable but the game still starts windowed.
  g_ppWindowed = PresentParams{0, 0, true};
  g_ppFull = PresentParams{0, 0, false};
  g_fullModeChosen = false;
  ChooseDisplayMode();

  g_ppCurrent = g_windowed ? g_ppWindowed : g_ppFull;
  if (!g_ppCurrent.windowed && !g_fullModeChosen) g_ppCurrent = g_ppWindowed;
  if (!plat::CreateDevice(g_ppCurrent.windowed, kScreenWidth, kScreenHeight)) return kHrFail;
  g_windowed = g_ppCurrent.windowed ? 1 : 0;
  if (g_windowed) g_savedWindowRect = plat::GetWindowRect();

  // Every task draws through the batch: without one there is no game.
  g_deviceSprite = CreateSpriteBatch();
  if (!g_deviceSprite) {
    plat::ReleaseDevice();
    return kHrFail;
  }
  g_sprite = g_deviceSprite;
  g_deviceLost = 0;
  return kHrOk;
}

// Blending (source alpha over inverse source alpha) is the sprite batch's;
// there is no other state to set.
HResult SetRenderStates() { return kHrOk; }

plat::DeviceResult RenderFrame() {
  plat::Clear(0x00000000u);
  if (plat::BeginScene()) {
    if (g_sprite) g_sprite->Begin(SPRITE_ALPHABLEND);
    TaskDrawAll(g_sprite);
    if (g_sprite) g_sprite->End();
    plat::EndScene();
  }
  return plat::Present();
}

HResult RestoreDevice() {
  plat::SleepMs(100);
  switch (plat::TestCooperativeLevel()) {
    case plat::DeviceResult::Ok:
      g_deviceLost = 0;
      return kHrOk;
    case plat::DeviceResult::Lost:
      g_deviceLost = 1;
      return kHrOk;
    case plat::DeviceResult::NotReset:
      SpriteOnLostDevice();
      switch (ResetAndRestore()) {
        case plat::DeviceResult::Ok:
          g_deviceLost = 0;
          return kHrOk;
        case plat::DeviceResult::Lost:
          return kHrOk;
        default:
          return kHrFail;
      }
    case plat::DeviceResult::Error:
      break;
  }
  return kHrFail;
}

void SetBackBufferSize(int32_t width, int32_t height) {
  g_ppCurrent.backBufferWidth = width;
  g_ppCurrent.backBufferHeight = height;
}

HResult ResetDevice() {
  if (!plat::DeviceExists() || g_deviceLost) return kHrFail;
  SpriteOnLostDevice();
  switch (ResetAndRestore()) {
    case plat::DeviceResult::Ok:
      return kHrOk;
    case plat::DeviceResult::Lost:
      return kHrDeviceLost;
    default:
      plat::DestroyMainWindow();
      return kHrFail;
  }
}

HResult ToggleFullScreen() {
  if (g_deviceLost || !plat::DeviceExists()) return kHrFail;
  const bool toWindowed = !g_windowed;
  // Without a full-screen mode the switch could only fail.
  if (!toWindowed && !g_fullModeChosen) return kHrFail;

  SpriteOnLostDevice();
  const PresentParams next = toWindowed ? g_ppWindowed : g_ppFull;
  // Only a windowed rectangle is worth coming back to.
  if (!toWindowed) g_savedWindowRect = plat::GetWindowRect();

  switch (plat::SetFullscreen(!next.windowed)) {
    case plat::DeviceResult::Ok:
      break;
    case plat::DeviceResult::Lost:
      g_deviceLost = 1;
      return kHrDeviceLost;
    default:
      plat::DestroyMainWindow();
      return kHrFail;
  }
  switch (ResetAndRestore()) {
    case plat::DeviceResult::Ok:
      break;
    case plat::DeviceResult::Lost:
      // The mode stays what it was until a switch goes through whole.
      plat::SetFullscreen(!g_windowed);
      return kHrDeviceLost;
    default:
      plat::DestroyMainWindow();
      return kHrFail;
  }
  g_windowed = toWindowed ? 1 : 0;
  g_ppCurrent = next;
  return kHrOk;
}

void RestoreWindowPos() {
  if (g_windowed) plat::SetWindowRect(g_savedWindowRect);
}

HResult SpriteOnLostDevice() {
  if (g_sprite) g_sprite->OnLostDevice();
  return kHrOk;
}

HResult ReleaseAll() {
  TaskSystemShutdown();
  ReleaseTextures();
  g_sprite = nullptr;
  ReleaseSpriteBatch(g_deviceSprite);
  g_deviceSprite = nullptr;
  plat::ReleaseDevice();
  ReleaseFont(g_font);
  g_font = nullptr;
  g_deviceLost = 0;
  return kHrOk;
}

Font* CreateGameFont() { return CreateFont(16, true); }
