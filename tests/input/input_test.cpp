// The input object over injected devices: the key and button maps, the
// stick thresholds and axis curve, and which block each device lands in.
#include "core/input/input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "platform/doubles/doubles.h"
#include "platform/input.h"

namespace {

// Each test injects keyboard and controller readings through plat, calls Poll() and checks the
// five blocks of in.state. Keyboard input lands in block 0, where it is combined with controller
// 0; controllers 1 to 4 each fill the block of their own number. Injected readings persist between
// polls until they are replaced or removed, so a test can change one device and poll again while
// the others keep their state. The last test bypasses the input object and calls the platform
// functions directly.
constexpr uint8_t H = plat::kHeld;

class InputTest : public ::testing::Test {
 protected:
  // Injected devices are shared by the whole process, so they are cleared on both sides of a test:
  // nothing leaks in from an earlier one or out to a later one.
  void SetUp() override { plat::ClearInputInjection(); }
  void TearDown() override { plat::ClearInputInjection(); }

  // Builds a whole keyboard table from zero, so each call replaces the previous set of keys
  // instead of adding to it. Keys({}) therefore releases everything.
  static void Keys(std::initializer_list<uint8_t> codes) {
    uint8_t keys[plat::kKeyCount] = {};
    for (uint8_t c : codes) keys[c] = H;
    plat::InjectKeyboard(keys);
  }
  // Replaces the controller's entire reading: buttons left out of the list are released, and an
  // axis passed as 0 is centred.
  static void Pad(int j, int x, int y, std::initializer_list<int> held = {}) {
    uint8_t b[plat::kControllerButtons] = {};
    for (int i : held) b[i] = H;
    plat::InjectController(j, x, y, b);
  }
  // Held() covers the 4 directions and 128 buttons by index. The second pad's fields and the axes
  // are compared by name, so a new field outside the indexed places must be added here too.
  static bool AllZero(const InputState& s) {
    const InputState zero{};
    for (int p = 0; p < 4 + 128; ++p) {
      if (s.Held(p) != zero.Held(p)) return false;
    }
    return s.up2 == 0 && s.down2 == 0 && s.left2 == 0 && s.right2 == 0 && s.axisX == 0.0f &&
           s.axisY == 0.0f && s.axisX2 == 0.0f && s.axisY2 == 0.0f;
  }

  Input in;
};

TEST_F(InputTest, StickThresholdsAndAxisCurve) {
  struct Row {
    int v;
    float axis;
    bool negative, positive;  // left/up, right/down held
  };
  // Past a dead zone of 200 the axis grows over the next 600 units, then stays at full: 500 gives
  // (500 - 200) / 600 = 0.5, and 800 or more gives 1. The direction flag turns on at 201, together
  // with the first non-zero axis value.
  const Row rows[] = {
      {-1000, -1.0f, true, false},
      {-800, -1.0f, true, false},
      {-799, -599.0f / 600.0f, true, false},
      {-500, -0.5f, true, false},
      {-201, -1.0f / 600.0f, true, false},
      {-200, 0.0f, false, false},
      {0, 0.0f, false, false},
      {200, 0.0f, false, false},
      {201, 1.0f / 600.0f, false, true},
      {500, 0.5f, false, true},
      {799, 599.0f / 600.0f, false, true},
      {800, 1.0f, false, true},
      {1000, 1.0f, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.v);
    Pad(0, r.v, 0);
    in.Poll();
    // A reference to the live block, so after the second Poll() below it shows the new reading.
    const InputState& s = in.state[0];
    // The comparison is exact, so the curve must yield the same float as the fraction in the
    // table.
    EXPECT_EQ(s.axisX, r.axis);
    EXPECT_EQ(s.left, r.negative ? 1 : 0);
    EXPECT_EQ(s.right, r.positive ? 1 : 0);
    EXPECT_EQ(s.axisY, 0.0f);
    EXPECT_EQ(s.up + s.down, 0);

    Pad(0, 0, r.v);
    in.Poll();
    EXPECT_EQ(s.axisY, r.axis);
    EXPECT_EQ(s.up, r.negative ? 1 : 0);
    EXPECT_EQ(s.down, r.positive ? 1 : 0);
    EXPECT_EQ(s.axisX, 0.0f);
  }
}

TEST_F(InputTest, EachKeySetsItsPlaceInBlockZero) {
  struct Row {
    uint8_t code;
    int place;
  };
  // Z, Space and Enter share one place; the other keys have one each.
  const Row rows[] = {
      {plat::KEY_UP, BTN_UP},     {plat::KEY_DOWN, BTN_DOWN},   {plat::KEY_LEFT, BTN_LEFT},
      {plat::KEY_RIGHT, BTN_RIGHT}, {plat::KEY_Z, BTN_Z},       {plat::KEY_SPACE, BTN_Z},
      {plat::KEY_ENTER, BTN_Z},   {plat::KEY_X, BTN_X},         {plat::KEY_C, BTN_C},
      {plat::KEY_A, BTN_A},       {plat::KEY_Q, BTN_Q},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.code));
    Keys({r.code});
    in.Poll();
    // Checking all 132 places also catches a key that sets a second place besides its own.
    for (int p = 0; p < 4 + 128; ++p) EXPECT_EQ(in.state[0].Held(p), p == r.place ? 1 : 0) << p;
    for (int b = 1; b < 5; ++b) EXPECT_TRUE(AllZero(in.state[b]));
  }
  // The keypad Enter and a key byte without its top bit count for nothing.
  Keys({plat::KEY_PAD_ENTER});
  in.Poll();
  EXPECT_TRUE(AllZero(in.state[0]));
  uint8_t keys[plat::kKeyCount] = {};
  // 0x7F sets every bit but the top one, so a plain non-zero test of the key byte would fail here.
  keys[plat::KEY_X] = 0x7F;
  plat::InjectKeyboard(keys);
  in.Poll();
  EXPECT_TRUE(AllZero(in.state[0]));
}

TEST_F(InputTest, FireKeysTogetherGiveOneButtonByte) {
  Keys({plat::KEY_Z, plat::KEY_SPACE, plat::KEY_ENTER});
  in.Poll();
  // Three keys on one place still read as exactly 1, not as a count or a raw key byte.
  EXPECT_EQ(in.state[0].Held(BTN_Z), 1);
  EXPECT_EQ(in.state[0].axisX, 0.0f);
}

TEST_F(InputTest, OpposedKeysSetBothDirectionsAndUpOrLeftWins) {
  Keys({plat::KEY_UP, plat::KEY_DOWN, plat::KEY_LEFT, plat::KEY_RIGHT});
  in.Poll();
  const InputState& s = in.state[0];
  EXPECT_EQ(s.up, 1);
  EXPECT_EQ(s.down, 1);
  EXPECT_EQ(s.left, 1);
  EXPECT_EQ(s.right, 1);
  // Both flags stay set, yet the axis takes the negative side instead of cancelling to 0.
  EXPECT_EQ(s.axisY, -1.0f);
  EXPECT_EQ(s.axisX, -1.0f);

  // The second pad: E up, D down, S left, F right, on its own fields only.
  Keys({plat::KEY_E, plat::KEY_D, plat::KEY_S, plat::KEY_F});
  in.Poll();
  EXPECT_EQ(s.up2 + s.down2 + s.left2 + s.right2, 4);
  EXPECT_EQ(s.axisY2, -1.0f);
  EXPECT_EQ(s.axisX2, -1.0f);
  EXPECT_EQ(s.up + s.down + s.left + s.right, 0);
  EXPECT_EQ(s.axisX, 0.0f);
  EXPECT_EQ(s.axisY, 0.0f);
  // With the opposing keys gone, down and right give +1, so the negative side wins only when both
  // are held.
  Keys({plat::KEY_D, plat::KEY_F});
  in.Poll();
  EXPECT_EQ(s.axisY2, 1.0f);
  EXPECT_EQ(s.axisX2, 1.0f);
}

TEST_F(InputTest, ControllerButtonsMapToTheirPlaces) {
  // Controller button i -> block place.
  const int placeOf[plat::kControllerButtons] = {BTN_X, BTN_Z, BTN_C, BTN_PAD3, BTN_A, BTN_Q};
  for (int i = 0; i < plat::kControllerButtons; ++i) {
    SCOPED_TRACE(i);
    // Block 2 is used because the keyboard does not write there.
    Pad(2, 0, 0, {i});
    in.Poll();
    for (int p = 0; p < 4 + 128; ++p) EXPECT_EQ(in.state[2].Held(p), p == placeOf[i] ? 1 : 0) << p;
  }
  uint8_t lowBits[plat::kControllerButtons] = {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F};
  plat::InjectController(2, 0, 0, lowBits);
  in.Poll();
  EXPECT_TRUE(AllZero(in.state[2]));

  // Places outside the block read as released, whatever is held.
  Pad(2, -1000, -1000, {0, 1, 2, 3, 4, 5});
  in.Poll();
  // Every button is held and the stick is pushed to a corner, so an index that strayed within the
  // block would be likely to read a 1.
  for (int p : {-1, -100, 4 + 128, 1000}) EXPECT_EQ(in.state[2].Held(p), 0) << p;
  EXPECT_EQ(in.state[2].Held(BTN_UP), 1);
  EXPECT_EQ(in.state[2].Held(BTN_LEFT), 1);
}

TEST_F(InputTest, KeyboardSharesBlockZeroWithTheFirstControllerOnly) {
  Keys({plat::KEY_X});
  Pad(0, 0, 0, {0});
  in.Poll();
  EXPECT_EQ(in.state[0].Held(BTN_X), 1);

  Keys({});
  in.Poll();
  EXPECT_EQ(in.state[0].Held(BTN_X), 1);  // the controller alone

  plat::RemoveInjectedController(0);
  Pad(1, 0, 0, {0});
  in.Poll();
  EXPECT_EQ(in.state[0].Held(BTN_X), 0);
  EXPECT_EQ(in.state[1].Held(BTN_X), 1);

  // Controllers 1..4 each land in their own block.
  for (int j = 1; j < 5; ++j) Pad(j, 0, 1000);
  in.Poll();
  // Controller 0 was removed and no key is held, so block 0 must be empty while the other four are
  // in use.
  EXPECT_TRUE(AllZero(in.state[0]));
  for (int j = 1; j < 5; ++j) {
    EXPECT_EQ(in.state[j].down, 1) << j;
    EXPECT_EQ(in.state[j].axisY, 1.0f) << j;
  }
}

TEST_F(InputTest, KeyboardAndFirstControllerAxesAdd) {
  Keys({plat::KEY_RIGHT, plat::KEY_UP});
  Pad(0, 1000, -1000);
  in.Poll();
  // The two sources are summed without clamping: 1 from the key plus 1 from the stick gives 2, so
  // readers of the axis can see values beyond 1.
  EXPECT_EQ(in.state[0].axisX, 2.0f);
  EXPECT_EQ(in.state[0].axisY, -2.0f);

  Pad(0, 500, 500);  // pushing against the keys
  in.Poll();
  // The stick at 500 adds 0.5: 1 + 0.5 = 1.5 across, and -1 + 0.5 = -0.5 vertically. The flags are
  // merged separately, so up and down are both set.
  EXPECT_EQ(in.state[0].axisX, 1.5f);
  EXPECT_EQ(in.state[0].axisY, -0.5f);
  EXPECT_EQ(in.state[0].up, 1);
  EXPECT_EQ(in.state[0].down, 1);
}

TEST_F(InputTest, NoDevicesGiveZeros) {
  plat::SetKeyboardReadFails(true);
  in.Poll();
  for (const InputState& s : in.state) EXPECT_TRUE(AllZero(s));

  // Released devices read nothing even with keys and pads held; releasing
  // twice is harmless.
  plat::SetKeyboardReadFails(false);
  Keys({plat::KEY_X, plat::KEY_LEFT});
  Pad(0, 1000, 1000, {0, 1, 2});
  in.ReleaseDevices();
  in.ReleaseDevices();
  in.Poll();
  for (const InputState& s : in.state) EXPECT_TRUE(AllZero(s));
}

TEST_F(InputTest, ReleasedKeysAndRemovedControllersClearOnTheNextPoll) {
  Keys({plat::KEY_A});
  Pad(0, -1000, 1000, {0, 1, 2, 3, 4, 5});
  in.Poll();
  EXPECT_EQ(in.state[0].Held(BTN_A), 1);
  EXPECT_EQ(in.state[0].Held(BTN_PAD3), 1);

  plat::ClearInjectedKeyboard();
  plat::RemoveInjectedController(0);
  // The blocks change only in Poll(), which rebuilds them from the current readings.
  in.Poll();
  EXPECT_TRUE(AllZero(in.state[0]));
}

TEST_F(InputTest, AFailingDeviceCostsOnlyItself) {
  Keys({plat::KEY_C});
  Pad(0, 1000, 0, {0});
  Pad(1, 0, 0, {1});
  Pad(2, 0, -1000, {4});

  plat::SetKeyboardReadFails(true);
  in.Poll();
  EXPECT_EQ(in.state[0].Held(BTN_C), 0);
  // Block 0 keeps the controller's share although the keyboard's half failed.
  EXPECT_EQ(in.state[0].Held(BTN_X), 1);
  EXPECT_EQ(in.state[0].axisX, 1.0f);
  EXPECT_EQ(in.state[1].Held(BTN_Z), 1);

  plat::SetKeyboardReadFails(false);
  plat::SetControllerReadFails(1, true);
  in.Poll();
  EXPECT_EQ(in.state[0].Held(BTN_C), 1);
  EXPECT_EQ(in.state[0].Held(BTN_X), 1);
  // Button 1 was held in this block after the previous poll, so a failed read must clear the block
  // instead of leaving the old values.
  EXPECT_TRUE(AllZero(in.state[1]));
  EXPECT_EQ(in.state[2].Held(BTN_A), 1);
  EXPECT_EQ(in.state[2].up, 1);
}

TEST(InputPlatform, HeadlessRunsReadAQuietKeyboardAndNoControllers) {
  plat::ClearInputInjection();
  ASSERT_TRUE(plat::InputInit());
  plat::InputInit();  // a second set-up changes nothing
  uint8_t keys[plat::kKeyCount];
  // Set beforehand to show that a successful read overwrites the caller's array.
  keys[plat::KEY_X] = H;
  EXPECT_TRUE(plat::ReadKeyboard(keys));
  for (uint8_t k : keys) EXPECT_EQ(k, 0);
  EXPECT_EQ(plat::ControllerCount(), 0);
  plat::ControllerState c;
  // Index 0 is in range but has no controller; the next two lie just outside the range at either
  // end.
  EXPECT_FALSE(plat::ReadController(0, c));
  EXPECT_FALSE(plat::ReadController(-1, c));
  EXPECT_FALSE(plat::ReadController(plat::kMaxControllers, c));
  plat::InputHandleEvent(nullptr);
  plat::InputShutdown();
  plat::InputShutdown();
}

}  // namespace
