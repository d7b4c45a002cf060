// The rendering device of the game: creation, the present-parameter sets,
// the full-screen mode, the render pass of every frame, lost-device
// recovery, the window / full-screen switch and the release of every
// graphics object.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/video.h"

class SpriteBatch;
class Font;

// Result codes in the style of the graphics API the game was written for:
// negative means failure.
using HResult = int32_t;
inline constexpr HResult kHrOk = 0;
inline constexpr HResult kHrFail = static_cast<HResult>(0x80004005u);
inline constexpr HResult kHrDeviceLost = static_cast<HResult>(0x88760868u);
inline constexpr HResult kHrDeviceNotReset = static_cast<HResult>(0x88760869u);

// One set of presentation parameters. A back-buffer size of 0 x 0 means the
// window's client area.
struct PresentParams {
  int32_t backBufferWidth = 0;
  int32_t backBufferHeight = 0;
  bool windowed = true;
};

// The batch every task draws into. It is a plain pointer so that the test
// harness may put a wrapping batch in its place; the device's own batch
// stays owned by the device (DeviceSpriteBatch).
extern SpriteBatch* g_sprite;
extern Font* g_font;
extern uint8_t g_windowed;     // 1 in windowed mode; starts at 1
extern uint8_t g_deviceLost;   // 1 while the device is lost
extern plat::WindowRect g_savedWindowRect;
extern PresentParams g_ppWindowed;
extern PresentParams g_ppFull;
extern PresentParams g_ppCurrent;
// True once a full-screen display mode was chosen; without one the
// full-screen switch is refused.
extern bool g_fullModeChosen;

// The sprite batch created by InitD3D (null before and after).
SpriteBatch* DeviceSpriteBatch();

// The index of the full-screen mode: the smallest |480 - h| + |640 - w|
// (low 16 bits of each), the first of equal scores. -1 without modes.
int32_t BestDisplayModeIndex(const std::vector<plat::DisplayMode>& modes);

HResult InitD3D();
HResult ChooseDisplayMode();
HResult SetRenderStates();
// Clear, scene, sprite batch around the task draw pass, present. Returns the
// present result.
plat::DeviceResult RenderFrame();
HResult RestoreDevice();
// The windowed resize; the new client size was stored with SetBackBufferSize.
HResult ResetDevice();
void SetBackBufferSize(int32_t width, int32_t height);
HResult ToggleFullScreen();
void RestoreWindowPos();
HResult SpriteOnLostDevice();
HResult ReleaseAll();

// The text font of start-up: 16 px, bold. Null when there is no face.
Font* CreateGameFont();
