// The input object: the keyboard and the controllers folded into five state
// blocks. Block 0 takes the keyboard and the first controller together, so
// that either drives the game; blocks 1 to 4 take the other controllers.
#include "core/input/input.h"

#include <cstdint>

#include "platform/input.h"

Input* g_input = nullptr;

namespace {

constexpr int kBlocks = 5;
static_assert(kBlocks == plat::kMaxControllers);

constexpr bool Held(uint8_t stateByte) { return (stateByte & plat::kHeld) != 0; }

// The keyboard's keys by the byte they set in block 0. The directions and
// the second pad are fields of the block, the buttons are button[] bytes.
enum class Field : uint8_t { Up, Down, Left, Right, Up2, Down2, Left2, Right2, Button };

struct KeyBinding {
  uint8_t code;
  Field field;
  int place;  // the InputButton place, for Field::Button
};

constexpr KeyBinding kKeyBindings[] = {
    {plat::KEY_UP, Field::Up, BTN_UP},
    {plat::KEY_DOWN, Field::Down, BTN_DOWN},
    {plat::KEY_LEFT, Field::Left, BTN_LEFT},
    {plat::KEY_RIGHT, Field::Right, BTN_RIGHT},
    {plat::KEY_Z, Field::Button, BTN_Z},
    {plat::KEY_SPACE, Field::Button, BTN_Z},
    {plat::KEY_ENTER, Field::Button, BTN_Z},
    {plat::KEY_X, Field::Button, BTN_X},
    {plat::KEY_C, Field::Button, BTN_C},
    {plat::KEY_A, Field::Button, BTN_A},
    {plat::KEY_Q, Field::Button, BTN_Q},
    {plat::KEY_E, Field::Up2, 0},
    {plat::KEY_D, Field::Down2, 0},
    {plat::KEY_S, Field::Left2, 0},
    {plat::KEY_F, Field::Right2, 0},
};

// The block's button[] bytes 0..5 (places BTN_Z..BTN_Q) and the controller
// button each is read from.
constexpr int kControllerButtonOf[plat::kControllerButtons] = {1, 0, 2, 3, 4, 5};
static_assert(BTN_Q - BTN_Z + 1 == plat::kControllerButtons);

// A stick beyond this (strictly) holds the direction.
constexpr int kStickThreshold = 200;

uint8_t& FieldByte(InputState& s, Field f, int place) {
  switch (f) {
    case Field::Up: return s.up;
    case Field::Down: return s.down;
    case Field::Left: return s.left;
    case Field::Right: return s.right;
    case Field::Up2: return s.up2;
    case Field::Down2: return s.down2;
    case Field::Left2: return s.left2;
    case Field::Right2: return s.right2;
    case Field::Button: break;
  }
  return s.button[place - BTN_Z];
}

// -1 for the first direction, +1 for the second, the first winning.
float AxisFromKeys(uint8_t negative, uint8_t positive) {
  return negative ? -1.0f : positive ? 1.0f : 0.0f;
}

// A stick value (-1000..1000) to its analogue share: a dead zone of +-200,
// full deflection from +-800, linear between.
float StickToAxis(int v) {
  if (v <= -800) return -1.0f;
  if (v >= 800) return 1.0f;
  if (v >= -kStickThreshold && v <= kStickThreshold) return 0.0f;
  if (v < 0) return static_cast<float>(v + 200) / 600.0f;
  return static_cast<float>(v - 200) / 600.0f;
}

void ReadKeyboardInto(InputState& s) {
  uint8_t keys[plat::kKeyCount];
  if (!plat::ReadKeyboard(keys)) return;
  for (const KeyBinding& b : kKeyBindings) {
    if (Held(keys[b.code])) FieldByte(s, b.field, b.place) = 1;
  }
  s.axisY += AxisFromKeys(s.up, s.down);
  s.axisX += AxisFromKeys(s.left, s.right);
  s.axisY2 += AxisFromKeys(s.up2, s.down2);
  s.axisX2 += AxisFromKeys(s.left2, s.right2);
}

void ReadControllerInto(int j, InputState& s) {
  plat::ControllerState c;
  if (!plat::ReadController(j, c)) return;
  if (c.y < -kStickThreshold) s.up = 1;
  if (c.y > kStickThreshold) s.down = 1;
  if (c.x < -kStickThreshold) s.left = 1;
  if (c.x > kStickThreshold) s.right = 1;
  for (int i = 0; i < plat::kControllerButtons; ++i) {
    if (Held(c.buttons[kControllerButtonOf[i]])) s.button[i] = 1;
  }
  s.axisY += StickToAxis(c.y);
  s.axisX += StickToAxis(c.x);
}

}  // namespace

// The controller layer failing to start costs only the controllers: the
// keyboard is read all the same.
Input::Input() {
  ClearAll();
  plat::InputInit();
  hasDevices_ = true;
}

Input::~Input() { ReleaseDevices(); }

void Input::Poll() {
  ClearAll();
  if (!hasDevices_) return;
  ReadKeyboardInto(state[0]);
  for (int j = 0; j < kBlocks; ++j) ReadControllerInto(j, state[j]);
}

void Input::ClearAll() {
  for (InputState& s : state) s.Clear();
}

void Input::ReleaseDevices() {
  if (!hasDevices_) return;
  hasDevices_ = false;
  plat::InputShutdown();
}

const InputState& InputBlock(int n) {
  static const InputState kEmpty{};
  if (g_input == nullptr || n < 0 || n >= 5) return kEmpty;
  return g_input->state[n];
}
