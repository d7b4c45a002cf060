// The keyboard and the game controllers, read as raw device states.
//
// The keyboard is read as 256 state bytes indexed by DirectInput-style key
// codes (the same positional codes on every layout); a held key has the top
// bit set (0x80). Controllers are kept in the order they were attached, and
// the first kMaxControllers of them can be read; each gives a stick position
// in -1000..1000 and six button bytes, again with the top bit for "held".
//
// Headless runs (KV_HEADLESS=1) read no device: a quiet keyboard and no
// controllers, so that they never depend on a focused window or on the pads
// plugged into the machine.
#pragma once
#include <cstdint>

namespace plat {

// Key codes of the keys the game reads (and the keypad Enter, which it
// does not).
enum KeyCode : uint8_t {
  KEY_Q = 16,
  KEY_E = 18,
  KEY_ENTER = 28,
  KEY_A = 30,
  KEY_S = 31,
  KEY_D = 32,
  KEY_F = 33,
  KEY_Z = 44,
  KEY_X = 45,
  KEY_C = 46,
  KEY_SPACE = 57,
  KEY_PAD_ENTER = 156,
  KEY_UP = 200,
  KEY_LEFT = 203,
  KEY_RIGHT = 205,
  KEY_DOWN = 208,
};

constexpr int kKeyCount = 256;
constexpr int kMaxControllers = 5;
constexpr int kControllerButtons = 6;
// The state byte of a held key or button.
constexpr uint8_t kHeld = 0x80;

// One controller read. Button places: 0 south, 1 east, 2 west, 3 north,
// 4 Start, 5 Back (plain joysticks: their buttons 0 to 5).
struct ControllerState {
  int x = 0, y = 0;  // -1000 (left, up) .. 1000 (right, down)
  uint8_t buttons[kControllerButtons] = {};
};

// Opens the game-controller subsystem and every controller already attached.
// Returns false when the controllers cannot be used; the keyboard works
// either way. A second call does nothing more.
bool InputInit();
// Closes every controller and the subsystem. A second call does nothing.
void InputShutdown();
// Feeds one SDL event (an SDL_Event*) to the input layer: controllers
// plugged in or pulled out while running. Other events are ignored.
void InputHandleEvent(const void* sdlEvent);

// Fills keys[256] from the keyboard. Returns false, leaving keys cleared,
// when the keyboard cannot be read (no window has the keyboard focus).
bool ReadKeyboard(uint8_t keys[kKeyCount]);
// Reads controller j (0 .. kMaxControllers-1) in attach order. Returns false
// when there is no such controller or it cannot be read; the others are not
// affected.
bool ReadController(int j, ControllerState& out);
// Controllers attached now (all of them, even past the first five).
int ControllerCount();

}  // namespace plat
