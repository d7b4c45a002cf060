// The input object: the keyboard and up to five game controllers, read into
// five state blocks at every poll. It keeps no history: readers latch edges
// themselves.
#pragma once
#include <cstdint>

// One block. Read a button by its place from the block's start:
// block.Held(BTN_X).
struct InputState {
  uint8_t up = 0, down = 0, left = 0, right = 0;
  uint8_t button[128] = {};
  uint8_t up2 = 0, down2 = 0, left2 = 0, right2 = 0;
  float axisX = 0.0f, axisY = 0.0f;
  float axisX2 = 0.0f, axisY2 = 0.0f;

  void Clear() { *this = InputState{}; }
  // The byte at the place of an InputButton (0..3 directions, 4.. buttons);
  // 0 for a place outside the block.
  uint8_t Held(int place) const {
    switch (place) {
      case 0: return up;
      case 1: return down;
      case 2: return left;
      case 3: return right;
      default: return place >= 4 && place < 4 + 128 ? button[place - 4] : uint8_t{0};
    }
  }
};

// The first ten bytes of a block, by place.
enum InputButton : int {
  BTN_UP = 0,
  BTN_DOWN = 1,
  BTN_LEFT = 2,
  BTN_RIGHT = 3,
  BTN_Z = 4,     // laser burst
  BTN_X = 5,     // main shot, menu confirm
  BTN_C = 6,     // option formation
  BTN_PAD3 = 7,  // nothing reads it
  BTN_A = 8,     // pause
  BTN_Q = 9,     // nothing reads it
};

class Input {
 public:
  Input();
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Clears the five blocks and fills them from the devices.
  void Poll();
  void ClearAll();
  void ReleaseDevices();

  InputState state[5];

 private:
  // True from a successful set-up until ReleaseDevices.
  bool hasDevices_ = false;
};

// The one input object; null when it was not created.
extern Input* g_input;

// Block n of the input object, or an empty block when there is no input
// object or n is outside 0..4: a safe read for every class.
const InputState& InputBlock(int n = 0);
