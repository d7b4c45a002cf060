// The medium large enemies, kinds 90-104: start values, entries and
// trajectories, their fire, and their deaths with the item drop.
#include <algorithm>

#include "combat/large/fire_pattern.h"
#include "combat/large/kinds.h"
#include "combat/player/player.h"
#include "core/audio/sound.h"
#include "core/data/sheets/slots.h"
#include "large_fixture.h"

namespace large_test {
namespace {

// Checks how large-enemy kinds 90 to 104 start, enter, fire, release craft and die. Each test
// builds an enemy with Make and then either steps its behaviour function alone through Behave, to
// watch fire requests, or runs whole frames through Frame, to see shots, sounds and other tasks.
// Difficulty, stage, phase and scroll are globals that alter start values or behaviour, so a test
// sets them before the Make or Frame that depends on them.
class MediumTest : public LargeTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first so that the normal difficulty holds whatever the base does.
    LargeTest::SetUp();
    g_difficulty = DIFF_NORMAL;
  }
  void TearDown() override {
    LargeTest::TearDown();
    g_difficulty = DIFF_NORMAL;
  }
  // Runs the kind's behaviour alone and returns whether it asked to fire
  // (the request is taken back, as the fire step would).
  static bool Behave(EnemyM& e) {
    FindLargeKind(e.kind)->behave(e);
    const bool fire = e.fireRequest == 1;
    // A request left at 1 would be counted again on the next call, since no fire step runs here to
    // consume it.
    e.fireRequest = 0;
    return fire;
  }
};

TEST_F(MediumTest, StartValuesTable) {
  g_scrollSpeed = 1.0f;
  struct Row {
    int32_t kind;
    float hitW, hitH, speed, hp;
    int32_t score, pattern, age;
    float rect[4];
    float scaleX, scaleY;
    int32_t type, state, slot, dropItem;
    // The default lets most rows stop at dropItem; only 91 and 92 spell out false.
    bool home = true;  // homeX, homeY = the spawn position, else 0
  };
  // Comparisons are exact, so rectangles such as 385 on kind 98 or 415 and 447 on kind 99 must not
  // be rounded to the cell grid. The 9999 energy of 95, 97 and 98 belongs to their closed form:
  // later tests see 95 drop to 48 and 98 to 24 on opening.
  const Row rows[] = {
      {90, 60, 16, 5.0f, 54, 1000, 0, -54, {0, 0, 128, 64}, 1.2f, 1.2f, 1, 2, TEX_MBOSS, 1},
      {91, 24, 24, 5.0f, 64, 1000, 0, -16, {192, 320, 256, 384}, 0.5f, 0.5f, 2, 41, TEX_MBOSS, 1, false},
      {92, 40, 40, 5.0f, 32, 800, 0, -32, {0, 256, 96, 352}, 2.0f, 2.0f, 2, 43, TEX_MBOSS, 1, false},
      {93, 30, 30, 5.3f, 32, 500, 10, -32, {0, 128, 64, 192}, 0.95f, 0.95f, 1, 2, TEX_MBOSS, 0},
      {94, 16, 32, 1.5f, 40, 300, 10, -40, {384, 192, 416, 256}, 1.5f, 1.5f, 1, 2, TEX_MBOSS, 1},
      {95, 20, 20, 6.0f, 9999, 1200, 10, -160, {0, 384, 64, 448}, 1.5f, 1.5f, 1, 2, TEX_MBOSS, 1},
      {96, 16, 48, 2.25f, 28, 400, 10, -28, {256, 256, 288, 384}, 1.0f, 1.5f, 1, 2, TEX_MBOSS, 0},
      {97, 16, 15, 0.5f, 9999, 5000, 13, -250, {384, 320, 416, 384}, 1.0f, 1.0f, 1, 2, TEX_MBOSS, 1},
      {98, 14, 14, 1.0f, 9999, 500, 16, -100, {385, 320, 416, 384}, 1.0f, 1.0f, 1, 2, TEX_MBOSS, 1},
      {99, 14, 14, 1.0f, 24, 500, 16, -50, {384, 384, 415, 447}, 1.0f, 1.0f, 1, 2, TEX_MBOSS, 1},
      {100, 32, 32, 1.0f, 80, 500, 10, -80, {448, 448, 511, 511}, 1.5f, 1.5f, 1, 2, TEX_MBOSS, 1},
      {101, 30, 30, 5.0f, 512, 3, 0, -200, {384, 448, 448, 512}, 1.0f, 1.0f, 1, 2, TEX_MBOSS, 1},
      {102, 48, 30, 5.0f, 64, 500, 12, -64, {0, 448, 96, 512}, 0.5f, 0.5f, 2, 41, TEX_MBOSS, 1},
      {103, 30, 16, 1.0f, 256, 50000, 16, -50, {0, 384, 32, 416}, 2.0f, 1.5f, 1, 2, TEX_ENEMY, 1},
      {104, 30, 16, 1.0f, 256, 50000, 16, -50, {128, 384, 160, 416}, 2.0f, 1.5f, 1, 2, TEX_ENEMY, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    // The 0.5 passed here shows up as a speed only in row 97; the other rows expect a speed of
    // their own.
    EnemyM* e = Make(r.kind, 200.0f, 100.0f, 0.5f, 1);
    EXPECT_EQ(e->hitW, r.hitW);
    EXPECT_EQ(e->hitH, r.hitH);
    EXPECT_FLOAT_EQ(e->speed, r.speed);
    EXPECT_EQ(e->hp, r.hp);
    EXPECT_EQ(e->maxHp, r.hp);
    EXPECT_EQ(e->scoreValue, r.score);
    EXPECT_EQ(e->firePattern, r.pattern);
    EXPECT_EQ(e->onScreenAge, r.age);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e->srcRect[i], r.rect[i]) << i;
    EXPECT_EQ(e->scaleX, r.scaleX);
    EXPECT_EQ(e->scaleY, r.scaleY);
    EXPECT_EQ(e->type, r.type);
    EXPECT_EQ(e->state, r.state);
    EXPECT_EQ(e->textureSlot, r.slot);
    EXPECT_EQ(e->dropItem, r.dropItem);
    EXPECT_EQ(e->homeX, r.home ? 200.0f : 0.0f);
    EXPECT_EQ(e->homeY, r.home ? 100.0f : 0.0f);
  }
  // The values drawn or set per kind.
  EXPECT_EQ(Make(92, 320.0f, 0.0f)->action, 2);
  // The middle counts as the right half: 320 gives 2 and 319 gives 1.
  EXPECT_EQ(Make(92, 319.0f, 0.0f)->action, 1);
  // The last argument, 3, times 64 frames gives 192, the length of the slide that the hatch test
  // runs with 1.
  EXPECT_EQ(Make(97, 0.0f, 0.0f, 0.5f, 3)->counter, 192);
  EXPECT_FLOAT_EQ(Make(99, 0.0f, 0.0f, 0.5f, 2)->angle, -3.1415926f);
  // These values vary from one Make to the next, so twenty tries sample each range. The upper
  // bound is excluded: 199 passes and 200 fails.
  for (int i = 0; i < 20; ++i) {
    const EnemyM* ship91 = Make(91, 0.0f, 100.0f);
    EXPECT_GE(ship91->counter2, 100);
    EXPECT_LT(ship91->counter2, 200);
    const EnemyM* ship102 = Make(102, 0.0f, 500.0f);
    EXPECT_GE(ship102->counter, 400);
    EXPECT_LT(ship102->counter, 500);
  }
  // The drop is fixed by difficulty at creation: 93 goes from 0 on normal to 1 on easy, and 95
  // from 1 on normal to 0 on hard.
  g_difficulty = DIFF_EASY;
  EXPECT_EQ(Make(93, 0.0f, 0.0f)->dropItem, 1);
  g_difficulty = DIFF_HARD;
  EXPECT_EQ(Make(95, 0.0f, 0.0f)->dropItem, 0);
  g_difficulty = DIFF_NORMAL;
  g_stageNo = STAGE_5;
  const EnemyM* pod5 = Make(93, 0.0f, 0.0f);
  // Stage 5 replaces the usual 5.3.
  EXPECT_EQ(pod5->speed, 2.0f);
  EXPECT_EQ(pod5->firePattern, FIRE_AIMED3);
  EXPECT_EQ(pod5->fireTimer, 50);
}

TEST_F(MediumTest, HeavyShipBrakesThenFiresFourRingsAndFiveHalfRings) {
  for (int32_t difficulty : {DIFF_NORMAL, DIFF_EASY}) {
    SCOPED_TRACE(difficulty);
    Reset();
    g_difficulty = difficulty;
    EnemyM* e = Make(90, 320.0f, -64.0f);
    int braking = 0;
    while (e->speed > 1.0f) {
      EXPECT_FALSE(Behave(*e));
      ++braking;
    }
    // Falling from 5 to 1 in 41 to 59 steps means losing roughly 0.07 to 0.1 a step.
    EXPECT_GT(braking, 40);
    EXPECT_LT(braking, 60);
    // The braked frames: the clock from 120 down, then a 121-frame cycle.
    std::vector<int32_t> rings, halves;
    for (int f = 0; f < 121 + 121; ++f) {
      // Read before Behave, which moves the clock on, so the recorded value is the one the request
      // was made at.
      const int32_t t = e->fireTimer;
      if (!Behave(*e)) continue;
      (e->firePattern == FIRE_RING8 ? rings : halves).push_back(t);
    }
    const bool easy = difficulty == DIFF_EASY;
    // front() on an empty vector is undefined, so the test must stop here if no ring was fired.
    ASSERT_FALSE(rings.empty());
    EXPECT_EQ(rings.front(), 112);
    // Normal fires 4 rings and 5 half rings a cycle, so 8 and 10 in two; easy fires 2 and 3, so 4
    // and 6.
    EXPECT_EQ(rings.size(), easy ? 4u : 8u);     // two cycles
    EXPECT_EQ(halves.size(), easy ? 6u : 10u);
    // Braking goes on below the 1.0 that ended the first loop and settles here.
    EXPECT_EQ(e->speed, 0.5f);
  }
}

TEST_F(MediumTest, EntryShipsBecomeTargetsWithTheirSound) {
  // 92 shrinks on its first 41 updates and turns target on its 42nd, still braking.
  EnemyM* big = Make(92, 100.0f, 0.0f);
  for (int i = 1; i <= 41; ++i) {
    Frame();
    EXPECT_EQ(big->type, TASK_ENEMY_INTANGIBLE) << i;
  }
  // The shrink from 2.0 passes below full size, and the next update puts the scale back to exactly
  // 1.
  EXPECT_LT(big->scaleX, 1.0f);
  EXPECT_EQ(big->state, STATE_ENTERING_GLOW);
  Frame();
  EXPECT_EQ(big->type, TASK_ENEMY);
  EXPECT_EQ(big->state, STATE_NORMAL);
  EXPECT_EQ(big->scaleX, 1.0f);
  EXPECT_GT(big->speed, 1.0f);
  EXPECT_EQ(SoundCount(SE_TARGET_2), 1);
  EXPECT_GT(big->x, 100.0f);  // action 1: drifts right

  // 91 glides from the edge towards the middle, swelling, then rises.
  plat::ClearRecordedSounds();
  EnemyM* side = Make(91, 0.0f, 200.0f);
  int frames = 0;
  // The limit turns a ship that never becomes a target into a failed check instead of an endless
  // loop.
  while (side->type != TASK_ENEMY && frames < 400) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(side->state, STATE_NORMAL);
  EXPECT_GT(side->x, 100.0f);
  // Room for the last glide step to cross the middle: counter2 is at most 199, and a first braking
  // step of 199 / 30 is about 6.63.
  EXPECT_LE(side->x, 320.0f + 7.0f);
  EXPECT_EQ(SoundCount(SE_TARGET_2), 1);
  const float y = side->y;
  Frame();
  EXPECT_FLOAT_EQ(side->y, y - 0.25f);

  // 102 rises from below for its counter, glows up to full size, then fires.
  EnemyM* low = Make(102, 320.0f, 600.0f);
  // The counter is the height to reach, at one pixel a frame: a counter of 450 means 150 frames.
  const int32_t rise = 600 - low->counter;
  // Stops one frame short, while the ship is still purely rising.
  for (int i = 0; i < rise - 1; ++i) Frame();
  EXPECT_FLOAT_EQ(low->y, 600.0f - static_cast<float>(rise - 1));
  std::vector<int> fired;  // the twin guns fire as the clock starts over
  for (int i = 0; i < 200; ++i) {
    Frame();
    if (low->type == TASK_ENEMY && low->fireTimer == 0) fired.push_back(i);
  }
  EXPECT_EQ(low->type, TASK_ENEMY);
  ASSERT_GE(fired.size(), 2u);
  // The gun clock starts over every 41 frames.
  EXPECT_EQ(fired[1] - fired[0], 41);
}

TEST_F(MediumTest, PodAndTankFireOnlyFromOutsideTheirRange) {
  Ship(320.0f, 440.0f);
  for (int32_t difficulty : {DIFF_NORMAL, DIFF_EASY}) {
    SCOPED_TRACE(difficulty);
    g_difficulty = difficulty;
    EnemyM* pod = Make(93, 320.0f, 0.0f);
    int shots = 0;
    for (int i = 0; i < 50; ++i) shots += Behave(*pod);
    if (difficulty == DIFF_EASY) EXPECT_EQ(shots, 0);
    else EXPECT_GT(shots, 0);
    EXPECT_EQ(pod->x, 320.0f);  // ship in the middle: no parallax
    // There is no Reset in this loop, so the pod is removed by hand before the next difficulty
    // makes its own.
    pod->Delete();
  }
  g_difficulty = DIFF_NORMAL;
  g_scrollSpeed = 1.0f;
  EnemyM* tank = Make(100, 320.0f, 100.0f);
  Frame();
  EXPECT_FLOAT_EQ(tank->y, 101.0f);
  tank->hp -= 40.0f;  // 40 lost: 2 px a frame faster than the scroll
  Frame();
  // From 101, the scroll adds 1 and the lost energy 2.
  EXPECT_FLOAT_EQ(tank->y, 104.0f);
}

TEST_F(MediumTest, TurretAbsorbsShotsUntilOpenThenRetreatsAsEscaped) {
  Ship(320.0f, 440.0f);
  EnemyM* turret = Make(95, 320.0f, 0.0f);
  std::vector<int> fired;  // frames on which a heavy shot left the turret
  int frames = 0;
  auto step = [&] {
    const int before = CountKind(TASK_ENEMYSHOT, 0);
    Frame();
    // Comparing the count around a single frame pins the shot to that frame; only the gaps between
    // entries are used below.
    if (CountKind(TASK_ENEMYSHOT, 0) > before) fired.push_back(frames);
    ++frames;
  };
  while (turret->hp == 9999.0f && frames < 200) step();
  EXPECT_EQ(turret->hp, 48.0f);
  EXPECT_EQ(turret->action, 1);
  EXPECT_EQ(turret->srcRect[0], 192.0f);  // the open cell
  while (frames < 320) step();
  ASSERT_GE(fired.size(), 4u);
  EXPECT_EQ(fired[1] - fired[0], 10);
  EXPECT_EQ(fired[2] - fired[1], 10);
  // Three shots leave 10 frames apart, and the next burst starts 121 frames after the first shot:
  // at f, f + 10, f + 20, then f + 121.
  EXPECT_EQ(fired[3] - fired[0], 121);
  int left = 0;
  while (turret->alive && left < 2000) {
    Frame();
    ++left;
  }
  EXPECT_FALSE(turret->alive);
  // An explosion would mean a kill, so its absence tells the retreat from a death.
  EXPECT_EQ(CountType(TASK_EXPLOSION), 0);  // left, not destroyed
}

TEST_F(MediumTest, CarrierReleasesOnceAndDies) {
  for (int32_t difficulty : {DIFF_NORMAL, DIFF_EASY}) {
    SCOPED_TRACE(difficulty);
    Reset();
    plat::ClearRecordedSounds();
    g_difficulty = difficulty;
    EnemyM* carrier = Make(96, 320.0f, 100.0f);
    // Makes the release due at once instead of waiting for the clock.
    carrier->fireTimer = 0;
    Frame();
    Frame();
    Frame();
    // Counted after three frames, so a second release would show as extra craft.
    EXPECT_EQ(CountKind(TASK_ENEMY, 32), difficulty == DIFF_EASY ? 2 : 3);
    EXPECT_EQ(CountKind(TASK_ENEMY, 96), 0);
    EXPECT_EQ(SoundCount(SE_BOMB02), 1);
  }
}

TEST_F(MediumTest, HatchesOpenAndSwitchPatternsInTheirWindow) {
  g_scrollSpeed = 1.0f;
  EnemyM* hatch = Make(98, 320.0f, 0.0f);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(hatch->hp, 24.0f);
  EXPECT_EQ(hatch->firePattern, FIRE_FORWARD3_HOMING);
  g_stageFrame = 8001u;
  for (int i = 0; i < 70; ++i) Frame();
  EXPECT_EQ(hatch->firePattern, FIRE_FORWARD3_SPIN);
  g_stageFrame = 13000u;
  Frame();
  EXPECT_EQ(hatch->firePattern, FIRE_FORWARD3_SPIN);  // kept afterwards

  // 97 slides for link x 64 frames, then opens below y 48; both die at the tally.
  EnemyM* rising = Make(97, 100.0f, 40.0f, 0.5f, 1);
  for (int i = 0; i < 64; ++i) Frame();
  // With a last argument of 1 the slide lasts 64 frames at 0.5 a frame: 40 + 32 = 72. The next
  // frame must not move it, although the scroll runs at 1.
  EXPECT_FLOAT_EQ(rising->y, 72.0f);
  Frame();
  EXPECT_FLOAT_EQ(rising->y, 72.0f);
  Ship(320.0f, 440.0f);
  g_stagePhase = PHASE_TALLY;
  Frame();
  Frame();
  EXPECT_FALSE(rising->alive);
  EXPECT_FALSE(hatch->alive);
  // Kind 97 also starts with dropItem 1, so that value alone does not earn an item at the tally.
  EXPECT_EQ(CountType(TASK_ITEM), 1);  // the hatch's, not the rising one's
}

TEST_F(MediumTest, HeavyCarrierKeepsAtMostThreeOfItsSide) {
  g_stagePhase = PHASE_BOSS;  // outside a fight the released craft destroy themselves
  Ship(320.0f, 440.0f);
  EnemyM* carrier = Make(104, 320.0f, 100.0f);
  carrier->fireTimer = 299;
  for (int release = 0; release < 5; ++release) {
    Frame();
    // Puts the clock back to the brink of a release, so each of the five passes asks for one; y is
    // restored so the carrier stays in place.
    carrier->fireTimer = 299;
    carrier->y = 100.0f;
  }
  int left = 0;
  for (const TaskDumpRow& r : TaskDump()) left += r.alive && r.kind == 654;
  EXPECT_EQ(left, 3);
}

TEST_F(MediumTest, DeathDropsAnItemTowardsTheShip) {
  Ship(320.0f, 440.0f);
  struct Row {
    int32_t kind;
    int items;
  };
  const Row rows[] = {{90, 1}, {91, 1}, {93, 0}, {94, 1}, {101, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    // Items from earlier rows are still there, as nothing resets between rows, so only the
    // difference counts.
    const int before = CountType(TASK_ITEM);
    EnemyM* e = Make(r.kind, 200.0f, 200.0f);
    // Kind 91 is still intangible and entering at this point, so its row also covers a death
    // during the entry.
    e->hp = 0.0f;
    Frame();
    EXPECT_FALSE(e->alive);
    EXPECT_EQ(CountType(TASK_ITEM) - before, r.items);
  }
  const std::vector<std::string> pops = PopUps();
  EXPECT_NE(std::find(pops.begin(), pops.end(), std::string("SPECIAL BONUS!!")), pops.end());  // 101
}

}  // namespace
}  // namespace large_test

namespace large_test {
namespace {

TEST_F(MediumTest, TheSidewaysScrollPlacesEachKindFromItsHome) {
  // 91 and 92 have no home (0, 0); 91 is never carried by the stage-4 scroll.
  struct Row {
    int32_t stage;
    int32_t kind;
    float x;  // after one update from x 400, with g_scrollX 50 (kNear: its own braking step only)
  };
  // A marker no real row can equal, since the expected places are 50 and 450.
  constexpr float kNear = -1.0f;
  const Row rows[] = {
      {STAGE_6, 90, 450.0f}, {STAGE_6, 91, 50.0f}, {STAGE_6, 92, 50.0f},
      {STAGE_4, 90, 450.0f}, {STAGE_4, 92, 50.0f}, {STAGE_4, 91, kNear},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "stage " << r.stage << " kind " << r.kind);
    Reset();
    g_stageNo = r.stage;
    g_scrollX = 50.0f;
    EnemyM* e = Make(r.kind, 400.0f, 100.0f);
    // Taken before the frame, because counter2 differs from ship to ship and the update may change
    // it. The cast keeps the fraction: 100 / 30 is 3.33, not 3.
    const float step = static_cast<float>(e->counter2) / 30.0f;  // kind 91's first braking step
    Frame();
    // A home of 400 plus the scroll of 50 gives 450; without a home only the 50 remains. Kind 91
    // in stage 4 instead brakes leftwards, towards the middle.
    EXPECT_FLOAT_EQ(e->x, r.x == kNear ? 400.0f - step : r.x);
  }
}

}  // namespace
}  // namespace large_test
