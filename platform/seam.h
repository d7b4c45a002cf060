// The points where a test double may stand in for the system. The game
// leaves every hook empty and the system answers; the test-double library
// (platform/doubles/, linked only into tests and benchmarks) fills them when
// it starts. Each hook returns true when it answered the call itself.
//
// Only platform/ (with platform/doubles/) includes this.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/video.h"

struct SDL_Rect;
struct SDL_Texture;
struct SDL_Vertex;

namespace plat::seam {

// The device calls a double can answer or count.
enum class DeviceCall : uint8_t {
  CreateDevice,
  CreateSpriteBatch,
  Clear,
  BeginScene,
  EndScene,
  Present,
  TestCooperativeLevel,
  Reset,
  SetFullscreen,
  // A geometry call the sprite batch sends to the renderer.
  Geometry,
};

// The steps of an atomic file write.
// TempFile: making the temporary file beside the file (fails as in a folder
// that takes no new files).
enum class WriteStep : uint8_t { Open, Write, Flush, Sync, Close, Rename, TempFile };

// The main window's place: its client area (position and size) and the
// borders of the frame the window manager puts around it.
struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
  int top = 0, left = 0, bottom = 0, right = 0;
};

struct Hooks {
  // The clock: counter, frequency, sleep.
  bool (*counter)(uint64_t* now) = nullptr;
  bool (*frequency)(uint64_t* perSecond) = nullptr;
  bool (*sleep)(uint32_t ms) = nullptr;
  // Every message box of a headless run (after it went to stderr).
  void (*messageBox)(const char* text, const char* caption) = nullptr;
  // True when the step of a file write is to fail.
  bool (*writeFails)(WriteStep step) = nullptr;
  // True when opening path for reading is to fail as for a file the user
  // has no right to read.
  bool (*readFails)(const char* path) = nullptr;
  // The display modes and the desktop mode.
  bool (*displayModes)(std::vector<DisplayMode>* modes) = nullptr;
  bool (*desktopMode)(DisplayMode* mode) = nullptr;
  // The main window's place as its window manager reports it, and a move
  // and resize of its client area.
  bool (*windowPlacement)(WindowPlacement* out) = nullptr;
  bool (*placeWindow)(int x, int y, int width, int height) = nullptr;
  // The result of a device call (BeginScene: Ok or Error; CreateDevice and
  // CreateSpriteBatch: Error makes them fail), and each device call made.
  bool (*deviceResult)(DeviceCall call, DeviceResult* result) = nullptr;
  void (*deviceCalled)(DeviceCall call) = nullptr;
  // True while nothing is to reach the renderer (the null renderer): the
  // calls are made and counted, but nothing is cleared, drawn or presented.
  bool (*drawsNothing)() = nullptr;
  // True while the sprite batch is to draw every sprite unclipped rather
  // than hold a large one to the box around its ink (the same picture).
  bool (*unclippedSprites)() = nullptr;
  // Every geometry call the sprite batch sends, with what it sends and the
  // clip it sends it under (null: none).
  void (*geometrySent)(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, const SDL_Rect* clip) = nullptr;
  // The font file to open in place of the one fontconfig names.
  bool (*fontFile)(const char** path) = nullptr;
  // Shared modules: opening one by path, and finding its symbols.
  bool (*openModule)(const char* path, void** module) = nullptr;
  bool (*moduleSymbol)(void* module, const char* name, void** symbol) = nullptr;
  bool (*closeModule)(void* module) = nullptr;
  // The step at which opening the audio output fails.
  bool (*audioInitFails)(AudioStep* step) = nullptr;
  // Every play of a slot in range, with whether the slot held a sound.
  void (*soundPlayed)(int slot, bool loop, bool loaded) = nullptr;
  // The devices: keyboard, controllers, their count (ok: the read worked).
  bool (*keyboard)(uint8_t keys[kKeyCount], bool* ok) = nullptr;
  bool (*controller)(int j, ControllerState* out, bool* ok) = nullptr;
  bool (*controllerCount)(int* count) = nullptr;
};

extern Hooks g_hooks;

}  // namespace plat::seam

namespace plat::detail {

// Platform operations the doubles act through (the platform's own code uses
// them too).
// Queues an event for PollEvent, behind the ones already queued.
void QueueEvent(const Event& e);
// The renderer lost its device: textures lose their renderer copies, and
// Present reports Lost until ResetDevice.
void LoseDevice();
// Forgets a failure reported by ReportFailure.
void ClearFailure();

}  // namespace plat::detail
