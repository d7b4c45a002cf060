// Warning signs: placement by kind, the enemy they bring in and when, the
// sound, the f32 shrink, the fade and the picture.
#include <gtest/gtest.h>

#include <vector>

#include "combat/enemies/caution.h"
#include "combat/enemies/enemy.h"
#include "core/audio/sound.h"
#include "core/tasks/find.h"
#include "core/graphics/texture.h"
#include "tests/combat/shots/shots_fixture.h"

namespace {

using shots::ShotsTest;

// The enemies alive now, as the warning signs' spawns left them (the sign
// tests run no enemy's update).
struct Made {
  float priority;
  int kind;
  float x, y;
};

// A spawned enemy may sit in either of two task lists, so both helpers walk both; looking in one
// alone would miss enemies or leave them over for the next case.
class CautionTest : public ShotsTest {
 protected:
  static std::vector<Made> Enemies() {
    std::vector<Made> out;
    for (int32_t type : {TASK_ENEMY, TASK_ENEMY_INTANGIBLE}) {
      for (int32_t i = 0; auto* e = TaskFind<Enemy>(type, i); ++i)
        out.push_back({e->priority, e->kind, e->x, e->y});
    }
    return out;
  }
  static void RemoveEnemies() {
    // Index 0 is asked for again after each Delete, since the next task then moves up to it.
    // Counting upwards while deleting would skip tasks.
    for (int32_t type : {TASK_ENEMY, TASK_ENEMY_INTANGIBLE}) {
      while (Task* e = TaskFind(type, 0)) e->Delete();
    }
  }
};

TEST_F(CautionTest, SignStandsByKindAndBringsItsEnemyBeyondTheEdge) {
  struct Case {
    int kind, x, y;
    float signX, signY;
    int side;
    bool enemy;
    float ex, ey, priority;
  };
  // The sign is moved inwards from the given place: by 64 at the sides, 48 at the bottom, 32 at
  // the top. Kind 3 at x 0 stands at 64 and its enemy comes in at -32, 96 further out; kind 70
  // stands at y 432 and its enemy comes in at 496, 64 further down. Kinds 58 and 69 have the enemy
  // at the sign's own place. The bottom rows expect priority 0.75, the side rows 0.65.
  const Case cases[] = {
      {3, 0, 100, 64, 100, CAUTION_LEFT, true, -32, 100, 0.65f},
      {58, 300, 200, 364, 200, CAUTION_LEFT, true, 364, 200, 0.65f},
      {59, 640, 150, 576, 150, CAUTION_RIGHT, true, 672, 150, 0.65f},
      {69, 200, 150, 136, 150, CAUTION_RIGHT, true, 136, 150, 0.65f},
      {70, 320, 480, 320, 432, CAUTION_BOTTOM, true, 320, 496, 0.75f},
      {79, 100, 500, 100, 452, CAUTION_BOTTOM, true, 100, 516, 0.75f},
      {80, 320, 0, 320, 32, CAUTION_TOP, false, 0, 0, 0},
      {999, 320, 0, 320, 32, CAUTION_TOP, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    RemoveEnemies();
    Caution* s = TaskNew<Caution>(kCautionPriority, c.kind, c.x, c.y);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, TASK_CAUTION);
    EXPECT_EQ(s->x, c.signX) << c.kind;
    EXPECT_EQ(s->y, c.signY) << c.kind;
    EXPECT_EQ(s->cell, c.side) << c.kind;
    // The sign must be run to its end before Enemies() is read, because the enemy arrives with the
    // update that deletes the sign. A result of 200 would mean it was still alive.
    EXPECT_EQ(UpdatesUntilGone(s, 200), 101) << c.kind;
    const std::vector<Made> made = Enemies();
    if (!c.enemy) {
      EXPECT_TRUE(made.empty()) << c.kind;
      continue;
    }
    ASSERT_EQ(made.size(), 1u) << c.kind;
    EXPECT_EQ(made[0].kind, c.kind);
    EXPECT_EQ(made[0].x, c.ex) << c.kind;
    EXPECT_EQ(made[0].y, c.ey) << c.kind;
    EXPECT_EQ(made[0].priority, c.priority) << c.kind;
  }
}

TEST_F(CautionTest, SoundOnTheSecondUpdateShrinkWaitFadeThenTheEnemyOnThe101st) {
  Caution* s = TaskNew<Caution>(kCautionPriority, 5, 0, 100);
  ASSERT_NE(s, nullptr);
  std::vector<float> scales;
  for (int n = 1; n <= 100; ++n) {
    s->Update();
    scales.push_back(s->scaleX);
    EXPECT_EQ(s->scaleX, s->scaleY);
    if (n == 1) {
      EXPECT_TRUE(Sounds().empty());
    } else if (n == 2) {
      EXPECT_EQ(Sounds(), std::vector<int>{SE_CAUTION});
    }
    // Full until update 50, then 8 less each time: update 81 gives 255 - 8 * 31 = 7. It stays at
    // 7, as one more step would fall below 0.
    const int alpha = n <= 50 ? 255 : n <= 81 ? 255 - 8 * (n - 50) : 7;
    EXPECT_EQ(s->alpha, alpha) << n;
  }
  EXPECT_EQ(s->alpha, 7);
  EXPECT_TRUE(Enemies().empty());
  s->Update();
  EXPECT_FALSE(s->alive);
  EXPECT_EQ(Enemies().size(), 1u);
  EXPECT_EQ(Sounds(), std::vector<int>{SE_CAUTION});

  // In f32 the shrink by 0.05 does not land on 1.0: the 20th step leaves a
  // little above it, so a 21st step runs and the sign settles near 0.95.
  EXPECT_GT(scales[19], 1.0f);
  EXPECT_NEAR(scales[19], 1.0f, 1e-5f);
  EXPECT_NEAR(scales[20], 0.95f, 1e-5f);
  // Compared exactly, because a settled sign must leave its scale alone, not merely stay close to
  // it.
  for (size_t i = 21; i < scales.size(); ++i) EXPECT_EQ(scales[i], scales[20]) << i;
  for (size_t i = 1; i <= 20; ++i) EXPECT_LT(scales[i], scales[i - 1]) << i;
}

TEST_F(CautionTest, PausedSignWaits) {
  Caution* s = TaskNew<Caution>(kCautionPriority, 5, 0, 100);
  ASSERT_NE(s, nullptr);
  g_gameMode = MODE_PAUSED;
  for (int n = 0; n < 200; ++n) s->Update();
  EXPECT_TRUE(s->alive);
  EXPECT_EQ(s->counter, 0);
  EXPECT_EQ(s->scaleX, 2.0f);
}

TEST_F(CautionTest, DrawsItsSidesPictureScaledAboutItsCentre) {
  struct Case {
    int kind;
    Rect src;
  };
  const Case cases[] = {
      {3, {0, 64, 128, 95}}, {60, {32, 64, 160, 95}}, {75, {33, 64, 128, 128}}, {999, {32, 64, 128, 96}}};
  for (const Case& c : cases) {
    Caution* s = TaskNew<Caution>(kCautionPriority, c.kind, 300, 200);
    ASSERT_NE(s, nullptr);
    g_spriteCount = 0;
    // Drawn without an update, so the sign still has alpha 255 and scale 2.0, which the colour and
    // size checks below depend on.
    const auto draws = DrawOf(s);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(g_spriteCount, 1u);
    const auto& d = draws[0];
    EXPECT_EQ(d.src.left, c.src.left);
    EXPECT_EQ(d.src.top, c.src.top);
    EXPECT_EQ(d.src.right, c.src.right);
    EXPECT_EQ(d.src.bottom, c.src.bottom);
    EXPECT_EQ(d.argb, 0xFFFFFFFFu);
    const Vec2 at = d.transform.Apply({d.position.x, d.position.y});
    EXPECT_NEAR(at.x, s->x, 1e-3f);
    EXPECT_NEAR(at.y, s->y, 1e-3f);
    // Twice the picture's size at first.
    const Vec2 right = d.transform.Apply({d.position.x + 10.0f, d.position.y});
    EXPECT_NEAR(right.x - at.x, 20.0f, 1e-3f);
    s->Delete();
  }
}

TEST_F(CautionTest, PlacesNearTheIntLimitsStandWithoutOverflow) {
  struct Case {
    int kind, x, y;
    float signX, signY;
  };
  constexpr int kMax = 2147483647;
  constexpr int kMin = -2147483647 - 1;
  // Added as int these sums would overflow: 2147483637 + 64 passes kMax by 54. From 2147483648 up
  // an f32 moves in steps of 256, so the expected values round to plus or minus 2147483648, while
  // a wrapped sum would come out with the opposite sign.
  const Case cases[] = {
      {3, kMax - 10, 0, 2147483701.0f, 0.0f},  // x + 64
      {59, kMin + 10, 0, -2147483702.0f, 0.0f},  // x - 64
      {70, 0, kMin, 0.0f, -2147483696.0f},  // y - 48
      {80, 0, kMax, 0.0f, 2147483679.0f},   // y + 32
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto* sign = TaskNew<Caution>(kCautionPriority, c.kind, c.x, c.y);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->x, c.signX);
    EXPECT_EQ(sign->y, c.signY);
  }
}

}  // namespace
