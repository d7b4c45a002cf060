// The life gauges: the ship's ratio and tint, the rise, energy out of range
// (below 0 and above full), the boss gauge's kinds, arrival and departure,
// and the pulse.
#include <gtest/gtest.h>

#include "combat/player/lifebar.h"
#include "tests/combat/control/control_fixture.h"

namespace control_test {
namespace {

// A task of a given type and kind that only holds its health.
class Holder : public TaskEx {
 public:
  Holder(int32_t t, int32_t k, float h, float m) noexcept {
    type = t;
    kind = k;
    hp = h;
    maxHp = m;
  }
  void Update() override {}
  void Draw(SpriteBatch*) override {}
};

class LifeBarTest : public ControlTest {
 protected:
  // The bar (slot 17's first row) of the last draw pass.
  plat::RecordingSpriteBatch::Call Bar() const {
    for (const auto& d : Draws()) {
      if (d.src.top == 0 && d.src.bottom == 16) return d;
    }
    ADD_FAILURE() << "no bar drawn";
    return {};
  }
};

TEST_F(LifeBarTest, ShipGaugeRatioAndTint) {
  struct TintCase {
    float hp;
    int32_t width;
    uint32_t argb;  // alpha 253 after the first update's pulse
  };
  const TintCase cases[] = {
      {255.0f, 256, 0xFD00FF00u},  // full: green
      {200.0f, 200, 0xFD6FFF00u},  // 255 - 2 * 72 red
      {127.5f, 128, 0xFDFFFF00u},  // half counts as the upper band
      {100.0f, 100, 0xFDFFC700u},  // 2 * 100 - 1 green
      {1.0f, 1, 0xFDFF0100u},
  };
  for (const TintCase& c : cases) {
    TaskSystemInit();
    auto* ship = TaskNew<Holder>(0.652f, TASK_PLAYER, 0, c.hp, 255.0f);
    auto* bar = TaskNew<LifeBar>(0.9f, LIFEBAR_PLAYER);
    ASSERT_TRUE(ship && bar);
    Frame();
    EXPECT_FLOAT_EQ(bar->ratio, c.hp / 255.0f);
    const auto d = Bar();
    EXPECT_EQ(d.src.right, c.width) << c.hp;
    EXPECT_EQ(d.argb, c.argb) << c.hp;
    EXPECT_EQ(d.position.y, bar->y + 16.0f);
    EXPECT_EQ(d.centre.x, 128.0f);
    EXPECT_EQ(d.centre.y, 8.0f);
  }
}

TEST_F(LifeBarTest, ShipGaugeRisesToRestAndEmptiesWithoutAShip) {
  auto* bar = TaskNew<LifeBar>(0.9f, LIFEBAR_PLAYER);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->x, 140.0f);
  EXPECT_EQ(bar->y, 496.0f);
  Frames(91);
  EXPECT_EQ(bar->y, 450.5f);
  Frames(10);
  EXPECT_EQ(bar->y, 450.0f);
  EXPECT_EQ(bar->ratio, 0.0f);
  EXPECT_EQ(Bar().src.right, 0);
  // The frame: the ship's picture row.
  const auto draws = Draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[1].src.top, 16);
  EXPECT_EQ(draws[1].src.bottom, 48);
  EXPECT_EQ(draws[1].src.right, 256);
  EXPECT_EQ(draws[1].argb, 0xFFFFFFFFu);
}

TEST_F(LifeBarTest, EnergyBelowZeroDrawsNoBar) {
  ASSERT_NE(TaskNew<Holder>(0.652f, TASK_PLAYER, 0, -1.0f, 255.0f), nullptr);
  ASSERT_NE(TaskNew<LifeBar>(0.9f, LIFEBAR_PLAYER), nullptr);
  Frame();
  EXPECT_EQ(Bar().src.right, 0);
  EXPECT_EQ(Bar().src.left, 0);
}

TEST_F(LifeBarTest, EnergyAboveFullShowsOneBoxNotOnePerUpdate) {
  auto* ship = TaskNew<Holder>(0.652f, TASK_PLAYER, 0, 300.0f, 255.0f);
  auto* bar = TaskNew<LifeBar>(0.9f, LIFEBAR_PLAYER);
  ASSERT_TRUE(ship && bar);
  Frames(30);
  EXPECT_EQ(bar->ratio, 0.0f);
  EXPECT_EQ(Bar().argb & 0xFFFFFFu, 0x0000FFu);
  auto boxes = plat::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ライフバー例外発生");
  EXPECT_EQ(boxes[0].caption, "確認");
  // A later episode is reported again.
  ship->hp = 255.0f;
  Frame();
  ship->hp = 256.0f;
  Frames(5);
  EXPECT_EQ(plat::RecordedMessageBoxes().size(), 2u);
}

TEST_F(LifeBarTest, BossGaugeFollowsTheLastGaugedBoss) {
  auto* bar = TaskNew<LifeBar>(0.9f, LIFEBAR_BOSS);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->y, -16.0f);
  auto* boss = TaskNew<Holder>(0.6f, TASK_ENEMY, 10001, 50.0f, 100.0f);
  auto* grunt = TaskNew<Holder>(0.61f, TASK_ENEMY, 3, 1.0f, 4.0f);
  auto* midBoss = TaskNew<Holder>(0.62f, TASK_ENEMY, 10003, 10.0f, 100.0f);
  ASSERT_TRUE(boss && grunt && midBoss);
  Frame();
  EXPECT_EQ(bar->ratio, 0.5f);
  EXPECT_EQ(Bar().src.right, 128);
  EXPECT_EQ(Bar().position.y, bar->y);
  EXPECT_EQ(Bar().argb & 0xFFFFFFu, 0xFF0000u);  // stays red
  const auto frame = Draws()[1];
  EXPECT_EQ(frame.src.top, 48);
  EXPECT_EQ(frame.src.bottom, 80);

  // The last gauged kind in list order wins (206, the multiplier, has one).
  auto* part = TaskNew<Holder>(0.63f, TASK_ENEMY, 206, 30.0f, 40.0f);
  ASSERT_NE(part, nullptr);
  Frame();
  EXPECT_EQ(bar->ratio, 0.75f);
  part->Delete();
  boss->Delete();
  Frame();
  EXPECT_EQ(bar->ratio, 0.75f);  // no gauged kind left: unchanged

  Frames(200);
  EXPECT_EQ(bar->y, 32.0f);  // came down 0.5 an update to rest
}

TEST_F(LifeBarTest, BossGaugeLeavesOnceNoEnemyRemains) {
  auto* bar = TaskNew<LifeBar>(0.9f, LIFEBAR_BOSS);
  ASSERT_NE(bar, nullptr);
  Frames(15);
  EXPECT_EQ(bar->y, -23.5f);
  EXPECT_EQ(TaskCount(TASK_LIFEBAR), 1u);
  Frame();
  EXPECT_EQ(TaskCount(TASK_LIFEBAR), 0u);
}

TEST_F(LifeBarTest, AlphaPulsesOverAHundredUpdates) {
  auto* bar = TaskNew<LifeBar>(0.9f, LIFEBAR_PLAYER);
  ASSERT_NE(bar, nullptr);
  struct PulseCase {
    int updates;  // in all since creation
    uint8_t alpha;
  };
  const PulseCase cases[] = {{1, 253}, {50, 155}, {51, 157}, {99, 253}, {100, 255}, {101, 253}, {150, 155}};
  int done = 0;
  for (const PulseCase& c : cases) {
    Frames(c.updates - done);
    done = c.updates;
    EXPECT_EQ(bar->alpha, c.alpha) << c.updates;
  }
}

}  // namespace
}  // namespace control_test
