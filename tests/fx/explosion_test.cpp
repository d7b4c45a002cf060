// Explosions: the frames and lifetime, the three layers, the drift with the
// view, the smoke of a large explosion, the alpha near the ship and the
// guarded scales.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "combat/enemies/explosion.h"
#include "tests/fx/fx_fixture.h"

namespace {

using fx::EffectsTest;
using fx::ScreenCentre;
using fx::StandInShip;

using ExplosionTest = EffectsTest;

// Counts from 0 in the task list's order. The cast is unchecked and relies on every task of type
// TASK_EXPLOSION being an Explosion.
Explosion* NthExplosion(int n) { return static_cast<Explosion*>(TaskFind(TASK_EXPLOSION, n)); }

TEST_F(ExplosionTest, SmallExplosionPlaysEightFramesOfFourUpdates) {
  // A fixed seed makes the run repeatable; which of the two variants it gives does not matter
  // here.
  std::srand(7);
  Explosion* e = TaskNew<Explosion>(0.651f, EXPLOSION_SMALL, 200.0f, 150.0f, 1.0f, 1.0f);
  ASSERT_NE(e, nullptr);
  const int v = e->variant;
  ASSERT_TRUE(v == 0 || v == 1);

  std::vector<int> columns;
  DrawOnly();  // before its first update
  // Each pass reads the draws of the previous step and then advances one frame. Pass 1 therefore
  // sees the state before any update, and pass 32 sees it after 31. The last Frame removes the
  // explosion and draws nothing, which is why Draws is empty after the loop.
  while (TaskCount(TASK_EXPLOSION) != 0) {
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    // The cells of the sheet are 64 pixels wide, so the left edge divided by 64 is the frame
    // number. All three layers must show the same column.
    columns.push_back(draws[0].src.left / 64);
    for (const auto& d : draws) EXPECT_EQ(d.src.left, draws[0].src.left);
    Frame();
  }
  // Drawn at frames 0..7, four times each; gone at the 32nd update.
  ASSERT_EQ(columns.size(), 32u);
  // Passes 0 to 3 show column 0, passes 4 to 7 column 1, and passes 28 to 31 column 7.
  for (size_t i = 0; i < columns.size(); ++i) EXPECT_EQ(columns[i], int(i / 4)) << i;
  EXPECT_TRUE(Draws().empty());
}

TEST_F(ExplosionTest, LayersAreFireballFlashAndSmokeScaledAboutTheirCentres) {
  std::srand(3);
  // The two scales differ, so a mix-up of the axes would show in the transform and in the layers'
  // heights.
  Explosion* e = TaskNew<Explosion>(0.5f, EXPLOSION_SMALL, 300.0f, 100.0f, 1.5f, 2.0f);
  ASSERT_NE(e, nullptr);
  const int v = e->variant;
  g_spriteCount = 0;
  DrawOnly();
  const auto draws = Draws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(g_spriteCount, 3u);

  struct Want {
    int top;
    uint32_t argb;
    float screenY;
  };
  // The variant picks the row for two layers: fireball row 6 or 7, smoke row 0 or 1, while the
  // flash always uses row 5 (320 / 64). The vertical offsets grow with the y scale: the flash sits
  // 16 x 2 = 32 higher, at 68, and the smoke 20 x 2 = 40 lower, at 140. The flash's alpha is 255 -
  // 64 = 191, or 0xBF.
  const Want want[] = {
      {64 * (6 + v), 0xFFFFFFFFu, 100.0f},          // fireball
      {320, 0xBFFFFFFFu, 100.0f - 16.0f * 2.0f},     // flash, alpha - 64
      {64 * v, 0xC0FFFFFFu, 100.0f + 20.0f * 2.0f},  // smoke
  };
  for (size_t i = 0; i < 3; ++i) {
    const auto& d = draws[i];
    EXPECT_EQ(d.src.left, 0);
    EXPECT_EQ(d.src.right, 64);
    EXPECT_EQ(d.src.top, want[i].top) << i;
    EXPECT_EQ(d.src.bottom, want[i].top + 64) << i;
    // Half of a 64-pixel cell, so scaling keeps the middle of the picture in place.
    EXPECT_EQ(d.centre.x, 32.0f);
    EXPECT_EQ(d.centre.y, 32.0f);
    EXPECT_EQ(d.argb, want[i].argb) << i;
    EXPECT_EQ(d.transform._11, 1.5f);
    EXPECT_EQ(d.transform._22, 2.0f);
    EXPECT_EQ(d.transform._21, 0.0f);
    // Sends the draw position through the transform, which gives the place on the screen whatever
    // the scale.
    const Vec2 at = ScreenCentre(d);
    EXPECT_NEAR(at.x, 300.0f, 1e-3);
    EXPECT_NEAR(at.y, want[i].screenY, 1e-3) << i;
  }
  // The transform must be back at identity after the draw, or later sprites would inherit the
  // scale.
  EXPECT_EQ(recorder.GetTransform()._11, 1.0f);
}

TEST_F(ExplosionTest, SmallExplosionFallsWithTheGround) {
  struct Case {
    int32_t stage;
    float dyPerUpdate;
  };
  // The fall per update depends on the stage: the scroll speed itself in stages 1 and 7, twice
  // that in stage 4, and nothing in ending 2. After 10 updates at speed 1.5 that gives y 115, 130
  // and 100.
  const Case cases[] = {{STAGE_1, 1.5f}, {STAGE_4, 3.0f}, {STAGE_ENDING2, 0.0f}, {STAGE_7, 1.5f}};
  g_scrollSpeed = 1.5f;
  for (const Case& c : cases) {
    // Drops the previous case's explosion, so each case starts with an empty task list.
    TaskSystemInit();
    g_stageNo = c.stage;
    Explosion* e = TaskNew<Explosion>(0.5f, EXPLOSION_SMALL, 100.0f, 100.0f, 1.0f, 1.0f);
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 10; ++i) TaskRunAll();
    EXPECT_FLOAT_EQ(e->y, 100.0f + 10 * c.dyPerUpdate) << "stage " << c.stage;
    EXPECT_EQ(e->x, 100.0f) << "stage " << c.stage;
  }
}

TEST_F(ExplosionTest, BlastsNearTheShipAreHalfTransparent) {
  struct Case {
    int32_t kind;
    float x, y;
    uint8_t alpha;
  };
  // Near means less than 128 away on each axis taken separately, which is a square and not a
  // circle. The second case is 127.9 off on both axes, about 181 in a straight line, and still
  // counts. Exactly 128 on one axis is enough to be far.
  const Case cases[] = {
      {EXPLOSION_SMALL, 300.0f, 240.0f, 128},   // on the ship
      {EXPLOSION_SMALL, 427.9f, 112.1f, 128},   // just inside on both axes
      {EXPLOSION_SMALL, 428.0f, 240.0f, 255},   // 128 away is not near
      {EXPLOSION_SMALL, 300.0f, 112.0f, 255},
      {EXPLOSION_LARGE, 200.0f, 300.0f, 128},
      {EXPLOSION_SMOKE, 300.0f, 240.0f, 255},   // smoke keeps its own colour
  };
  // The ship must exist before the blasts, since the alpha is checked straight after construction,
  // with no update between.
  TaskNew<StandInShip>(0.652f, 300.0f, 240.0f);
  for (const Case& c : cases) {
    Explosion* e = TaskNew<Explosion>(0.5f, c.kind, c.x, c.y, 1.0f, 1.0f);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->alpha, c.alpha) << c.kind << " at " << c.x << "," << c.y;
    // Removed at once, so the draw check below sees only the blast made for it.
    e->Delete();
  }
  // The flash of a half-transparent blast is at 64.
  TaskNew<Explosion>(0.5f, EXPLOSION_SMALL, 310.0f, 250.0f, 1.0f, 1.0f);
  // The flash keeps its distance of 64 below the blast's alpha: 128 - 64 = 64, or 0x40. The smoke
  // layer stays at 0xC0 even near the ship.
  DrawOnly();
  const auto draws = Draws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].argb, 0x80FFFFFFu);
  EXPECT_EQ(draws[1].argb, 0x40FFFFFFu);
  EXPECT_EQ(draws[2].argb, 0xC0FFFFFFu);
}

// With no ship to measure from, the blast keeps full alpha and the offset stays 0, both at
// creation and during updates.
TEST_F(ExplosionTest, WithoutAShipNothingIsNearAndNothingShifts) {
  Explosion* small = TaskNew<Explosion>(0.5f, EXPLOSION_SMALL, 320.0f, 240.0f, 1.0f, 1.0f);
  Explosion* large = TaskNew<Explosion>(0.5f, EXPLOSION_LARGE, 100.0f, 240.0f, 1.0f, 1.0f);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(small->alpha, 255);
  EXPECT_EQ(large->alpha, 255);
  EXPECT_EQ(large->x, 100.0f);
  for (int i = 0; i < 5; ++i) TaskRunAll();
  EXPECT_EQ(large->x, 100.0f);
}

TEST_F(ExplosionTest, LargeExplosionsAndSmokeShiftAgainstTheShip) {
  struct Case {
    float shipX;
    int32_t offset;
  };
  // The offset is (320 - shipX) / 10 cut toward zero. A ship at 329.9 gives -0.99, so 0; at 330 it
  // gives -1; at 555 it gives -23.5, so -23. Rounding to nearest or downward would fail some of
  // these cases.
  const Case cases[] = {
      {100.0f, 22}, {320.0f, 0}, {329.9f, 0}, {330.0f, -1}, {555.0f, -23}, {309.0f, 1}, {0.0f, 32},
  };
  for (const Case& c : cases) {
    TaskSystemInit();
    TaskNew<StandInShip>(0.652f, c.shipX, 460.0f);
    Explosion* large = TaskNew<Explosion>(0.5f, EXPLOSION_LARGE, 200.0f, 100.0f, 1.0f, 1.0f);
    Explosion* smoke = TaskNew<Explosion>(0.5f, EXPLOSION_SMOKE, 200.0f, 100.0f, 1.0f, 1.0f);
    Explosion* small = TaskNew<Explosion>(0.5f, EXPLOSION_SMALL, 200.0f, 100.0f, 1.0f, 1.0f);
    ASSERT_NE(small, nullptr);
    for (Explosion* e : {large, smoke}) {
      ASSERT_NE(e, nullptr);
      // The drawn x is originX plus the offset held in counter2. originX itself is never shifted,
      // so a new offset can replace the old one without adding up.
      EXPECT_EQ(e->x, 200.0f + c.offset) << "ship at " << c.shipX;
      EXPECT_EQ(e->counter2, c.offset);
      EXPECT_EQ(e->originX, 200.0f);
    }
    // A small explosion ignores the ship's position.
    EXPECT_EQ(small->x, 200.0f);
  }
}

TEST_F(ExplosionTest, OffsetFollowsTheShipAndStaysWhenTheShipIsGone) {
  g_scrollSpeed = 1.0f;
  StandInShip* ship = TaskNew<StandInShip>(0.652f, 100.0f, 460.0f);
  Explosion* large = TaskNew<Explosion>(0.5f, EXPLOSION_LARGE, 200.0f, 100.0f, 1.0f, 1.0f);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->x, 222.0f);
  // Moves the ship to the other side of the centre: (320 - 520) / 10 = -20, so x must go from 222
  // to 180 on the next update.
  ship->x = 520.0f;
  TaskRunAll();
  EXPECT_EQ(large->x, 180.0f);
  EXPECT_EQ(large->y, 101.0f);
  // Without a ship no new offset can be worked out. The blast must neither jump back to 200 nor
  // stop falling.
  ship->Delete();
  TaskRunAll();
  EXPECT_EQ(large->x, 180.0f);  // the last offset stays
  EXPECT_EQ(large->y, 102.0f);
}

TEST_F(ExplosionTest, LargeExplosionLeavesSmokeThatFallsOffTheScreen) {
  std::srand(11);
  g_scrollSpeed = 4.0f;
  TaskNew<StandInShip>(0.652f, 100.0f, 460.0f);
  Explosion* large = TaskNew<Explosion>(0.5f, EXPLOSION_LARGE, 200.0f, 100.0f, 1.5f, 1.5f);
  ASSERT_NE(large, nullptr);
  for (int i = 0; i < 31; ++i) TaskRunAll();
  ASSERT_EQ(TaskCount(TASK_EXPLOSION), 1u);
  // The count stays 1 because one task replaces the other within the same update: the large blast
  // goes and its smoke arrives.
  TaskRunAll();  // the 32nd update: the fireball ends and leaves smoke

  ASSERT_EQ(TaskCount(TASK_EXPLOSION), 1u);
  Explosion* smoke = NthExplosion(0);
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->kind, EXPLOSION_SMOKE);
  EXPECT_FLOAT_EQ(smoke->priority, 0.49f);
  // The smoke inherits the unshifted x and works out its own offset. Handing over the shifted 222
  // would apply the 22 twice and put it at 244.
  EXPECT_EQ(smoke->originX, 200.0f);
  EXPECT_EQ(smoke->x, 222.0f);
  // 32 updates at speed 4 bring the blast from 100 to 228, and the smoke starts 14 above that, at
  // 214.
  EXPECT_FLOAT_EQ(smoke->y, 100.0f + 32 * 4.0f - 14.0f);
  // The smoke is 0.125 smaller than its blast: 1.5 - 0.125 = 1.375.
  EXPECT_EQ(smoke->scaleX, 1.375f);
  EXPECT_EQ(smoke->scaleY, 1.375f);
  EXPECT_TRUE(smoke->variant == 2 || smoke->variant == 3);

  // Smoke only: one layer from rows 2-3, looping its frames until y passes 500.
  const float startY = smoke->y;  // 214
  std::vector<int> columns;
  int updates = 0;
  while (TaskCount(TASK_EXPLOSION) != 0) {
    DrawOnly();
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].src.top, 64 * smoke->variant);
    EXPECT_EQ(draws[0].argb, 0xC0FFFFFFu);
    columns.push_back(draws[0].src.left / 64);
    TaskRunAll();
    ++updates;
  }
  // It is deleted on the update that takes it past 500.
  EXPECT_EQ(updates, int(std::floor((500.0f - startY) / 4.0f)) + 1);
  ASSERT_GT(columns.size(), 40u);
  // Four updates per column: index 31 is the last of column 7, index 32 starts again at 0, and
  // index 36 is the first of column 1.
  EXPECT_EQ(columns[31], 7);
  EXPECT_EQ(columns[32], 0);  // looped
  EXPECT_EQ(columns[36], 1);
}

TEST_F(ExplosionTest, StageFourDriftsWithTheWideViewAndWraps) {
  g_stageNo = STAGE_4;
  g_scrollSpeed = 1.0f;
  g_scrollX = 50.0f;
  TaskNew<StandInShip>(0.652f, 100.0f, 460.0f);  // the ship's x plays no part here
  Explosion* e = TaskNew<Explosion>(0.5f, EXPLOSION_LARGE, 700.0f, 100.0f, 1.0f, 1.0f);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->x, 750.0f);
  EXPECT_EQ(e->counter2, 0);

  struct Step {
    float scrollX;
    float x;
  };
  // In stage 4, x is originX + g_scrollX, worked out afresh on each update and wrapped by 960. 700
  // + 84 = 784 is still allowed, but 785 becomes -175. On the other side -176 is allowed, but -177
  // becomes 783.
  const Step steps[] = {{50.0f, 750.0f}, {84.0f, 784.0f}, {85.0f, -175.0f}, {-876.0f, -176.0f}, {-877.0f, 783.0f}};
  float y = 100.0f;
  for (const Step& s : steps) {
    g_scrollX = s.scrollX;
    TaskRunAll();
    // Stage 4 falls at twice the scroll speed, which is 1 here.
    y += 2.0f;
    EXPECT_EQ(e->x, s.x) << "scroll " << s.scrollX;
    EXPECT_EQ(e->y, y);
  }
}

TEST_F(ExplosionTest, StageFourSmokeIsHigherAndShrinksLess) {
  g_stageNo = STAGE_4;
  g_scrollX = -30.0f;
  Explosion* large = TaskNew<Explosion>(0.5f, EXPLOSION_LARGE, 200.0f, 100.0f, 1.0f, 1.0f);
  ASSERT_NE(large, nullptr);
  for (int i = 0; i < 32; ++i) TaskRunAll();
  ASSERT_EQ(TaskCount(TASK_EXPLOSION), 1u);
  Explosion* smoke = NthExplosion(0);
  EXPECT_EQ(smoke->kind, EXPLOSION_SMOKE);
  EXPECT_FLOAT_EQ(smoke->priority, 0.499f);
  // The smoke starts 24 above the blast, against 14 in the other stages, and loses 0.1 of scale
  // instead of 0.125. Its x again follows the scroll: 200 - 30 = 170.
  EXPECT_EQ(smoke->y, 76.0f);
  EXPECT_EQ(smoke->scaleX, 1.0f - 0.1f);
  EXPECT_EQ(smoke->originX, 200.0f);
  EXPECT_EQ(smoke->x, 170.0f);
}

TEST_F(ExplosionTest, ShrunkToNothingDrawsNothingButStillLeaves) {
  // A large blast at 0.125 leaves smoke at scale 0; one at 0.1 leaves it below 0.
  g_scrollSpeed = 8.0f;
  TaskNew<Explosion>(0.5f, EXPLOSION_LARGE, 200.0f, 100.0f, 0.125f, 0.125f);
  TaskNew<Explosion>(0.5f, EXPLOSION_LARGE, 300.0f, 100.0f, 0.1f, 0.5f);
  TaskNew<Explosion>(0.5f, EXPLOSION_SMALL, 400.0f, 100.0f, 0.0f, 0.0f);
  for (int i = 0; i < 32; ++i) TaskRunAll();
  // The two large blasts left smoke. The small one ended without leaving any.
  ASSERT_EQ(TaskCount(TASK_EXPLOSION), 2u);
  EXPECT_EQ(NthExplosion(0)->scaleX, 0.0f);
  // 0.1 - 0.125 is below zero while the y scale is still 0.375, so one axis without a positive
  // scale is enough to stop the draw.
  EXPECT_LT(NthExplosion(1)->scaleX, 0.0f);
  g_spriteCount = 0;
  int frames = 0;
  // The limit keeps a smoke that never leaves from hanging the test; the count after the loop then
  // fails. Normally about 20 frames do, as y goes from 342 past 500 in steps of 8.
  while (TaskCount(TASK_EXPLOSION) != 0 && frames < 1000) {
    Frame();
    EXPECT_TRUE(Draws().empty());
    ++frames;
  }
  EXPECT_EQ(TaskCount(TASK_EXPLOSION), 0u);
  EXPECT_EQ(g_spriteCount, 0u);
}

TEST_F(ExplosionTest, VariantsComeFromRand) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    // Seeding, reading the first value and seeding again lets the constructor draw that same
    // value. This holds only while the variant is the first thing it takes from rand.
    std::srand(seed);
    const int first = std::rand();
    std::srand(seed);
    Explosion* small = TaskNew<Explosion>(0.5f, EXPLOSION_SMALL, 0.0f, 0.0f, 1.0f, 1.0f);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->variant, first % 2);
    // The small explosion used up a value, so the sequence is restarted for the smoke.
    std::srand(seed);
    Explosion* smoke = TaskNew<Explosion>(0.5f, EXPLOSION_SMOKE, 0.0f, 0.0f, 1.0f, 1.0f);
    ASSERT_NE(smoke, nullptr);
    // Smoke adds 2 to the same remainder, which puts it on rows 2 and 3, apart from the smoke
    // layer of a fresh blast.
    EXPECT_EQ(smoke->variant, first % 2 + 2);
  }
}

}  // namespace
