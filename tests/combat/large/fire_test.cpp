// The 24 shared fire patterns and the fire step.
#include <cmath>

#include "combat/enemies/enemy_shot.h"
#include "combat/large/fire_pattern.h"
#include "core/audio/sound.h"
#include "large_fixture.h"

namespace large_test {
namespace {

// PlanFire turns a pattern number, a position, a heading and a ship into a FirePlan, and the
// FirePatternTable tests call it directly and compare the planned shots with tables or worked
// angles. The FireStepTest cases go one level up: they set firePattern and fireRequest on a live
// enemy, run Frame(), then look at the request, the timer and the shot tasks that result. Tables
// hold degrees and plans hold radians, with kDeg converting between them. 90 degrees points
// towards larger y, that is, at a ship straight below.
constexpr float kDeg = 3.14159265f / 180.0f;

// Angles are measured against: the screen, the aim at the ship, the heading.
enum class From { Screen, Aim, Heading, Any };

// Shot i is expected at base + firstDeg + i * stepDeg, where the base follows from. With the aim
// at 90 degrees, the five shots of pattern 6 lie at 70, 80, 90, 100 and 110.
struct PatternRow {
  int32_t pattern;
  int32_t count;
  int32_t kind;       // every shot (pattern 3: the bullet; its puff is checked apart)
  From from;
  float firstDeg;     // angle of the first shot
  float stepDeg;      // between shots
  float toleranceDeg; // the spread
  // Equal ends pin the speed to one value; unequal ends bound a random speed.
  float speedMin, speedMax;
  int32_t timerMin, timerMax;
  // A silent pattern has sound -1 and 0 plays.
  int32_t sound, soundPlays;
};

// The enemy at (320, 100) with heading 0.5 rad, the ship at (320, 400):
// the aim is 90 degrees, the distance 300.
// clang-format off
const PatternRow kRows[] = {
  { 0, 8, SHOT_SMALL,         From::Screen,  -22.5f, 45.0f,  0, 3,    3,     0,   0,  -1, 0},
  { 1, 8, SHOT_SMALL,         From::Screen,    0.0f, 45.0f,  0, 4,    4,     0,   0,  -1, 0},
  { 2, 1, SHOT_HOMING,        From::Aim,       0.0f,  0.0f,  0, 8,    8,   350, 350, SE_YUUDOU2, 1},
  { 3, 2, SHOT_SMALL,         From::Aim,       0.0f,  0.0f, 15, 1,    6,     0,   0,  -1, 0},
  { 4, 1, SHOT_TRACKING,      From::Aim,       0.0f,  0.0f,  0, 3,    3,    75,  75,  -1, 0},
  { 5, 5, SHOT_SMALL_B,       From::Screen,   70.0f, 10.0f,  0, 4,    4,     0,   0,  -1, 0},
  { 6, 5, SHOT_SMALL_B,       From::Aim,     -20.0f, 10.0f,  0, 3,    3,     0,   0,  SE_MM_SHOOT18, 5},
  { 7, 2, SHOT_ROUND,         From::Any,       0.0f,  0.0f,  0, 1.25f, 3.25f, 0,  0,  -1, 0},
  { 8, 3, SHOT_SMALL_B,       From::Aim,     -20.0f, 20.0f,  0, 1.5f, 1.5f,  0,   0,  -1, 0},
  { 9, 3, SHOT_SMALL_B,       From::Aim,     -20.0f, 20.0f,  0, 3,    3,     0,   0,  -1, 0},
  {10, 1, SHOT_ROUND_B,       From::Aim,       0.0f,  0.0f, 15, 3,    3,     0,   0,  -1, 0},
  {11, 1, SHOT_SEEKER,        From::Aim,       0.0f,  0.0f,  0, 8,    8,   250, 250,  -1, 0},
  {12, 2, SHOT_BRAKE,         From::Any,       0.0f,  0.0f,  0, 4,    6,     0,   0,  -1, 0},
  {13, 1, SHOT_ROUND_C,       From::Aim,       0.0f,  0.0f, 15, 2,    2,     0,   0,  -1, 0},
  {14, 1, SHOT_DROP_DASH,     From::Screen,    0.0f,  0.0f,  0, 6,    6,     0,   0,  SE_LLASER, 1},
  {15, 1, SHOT_BRAKE,         From::Screen,  240.0f,  0.0f,  0, 4,    4,     0,   0,  -1, 0},  // frame 10
  {16, 3, SHOT_HOMING,        From::Heading, -20.0f, 20.0f,  0, 4,    4,    50, 199,  -1, 0},
  {17, 3, SHOT_SMALL,         From::Heading, -20.0f, 20.0f,  0, 4,    4,     0,   0,  -1, 0},
  {18, 1, SHOT_MARKER,        From::Screen,    0.0f,  0.0f,  0, 50,   50,   25,  25,  -1, 0},
  {19, 1, 19,                 From::Aim,       0.0f,  0.0f, 15, 0.5f, 2.5f,  0,   0,  -1, 0},
  {20, 1, SHOT_SPINNER_SMALL, From::Aim,       0.0f,  0.0f,  0, 1.5f, 1.5f,  0,   0,  -1, 0},
  {21, 3, SHOT_SPINNER,       From::Heading, -20.0f, 20.0f,  0, 1.5f, 1.5f,  0,   0,  -1, 0},
  {22, 1, SHOT_SPINNER,       From::Aim,       0.0f,  0.0f, 15, 1.25f, 1.25f, 0,  0,  -1, 0},
  {23, 1, SHOT_SEEKER,        From::Aim,       0.0f,  0.0f, 15, 6,    6,   100, 100,  -1, 0},
};
// clang-format on

TEST(FirePatternTable, CountsKindsAnglesSpeedsTimersAndSounds) {
  TaskInfo ship;
  ship.x = 320.0f;
  ship.y = 400.0f;
  const float aim = 90.0f * kDeg;
  const float heading = 0.5f;
  // A fixed seed makes the random speeds, timers and spreads the same on every run.
  std::srand(3);
  for (const PatternRow& r : kRows) {
    SCOPED_TRACE(r.pattern);
    for (int repeat = 0; repeat < 20; ++repeat) {  // the random rows take their whole range
      // The last argument is the frame. Frame 10 gives pattern 15 its 240 degrees in the table: 10
      // * 24.
      const FirePlan plan = PlanFire(r.pattern, 320.0f, 100.0f, heading, &ship, FireClass::Large, 10);
      // Stops the test on a wrong count, since the loop below indexes shots by it.
      ASSERT_EQ(plan.count, r.count);
      EXPECT_EQ(plan.sound, r.sound);
      EXPECT_EQ(plan.soundPlays, r.soundPlays);
      // The two patterns that fire SHOT_SEEKER, 11 and 23, are the ones that park the timer.
      EXPECT_EQ(plan.parkTimer, r.pattern == 11 || r.pattern == 23);
      for (int32_t i = 0; i < plan.count; ++i) {
        const FireShot& s = plan.shots[i];
        // Pattern 3 plans the puff first and the bullet second. The bullet goes through the row's
        // checks below, and the equal angle here extends the 15 degree limit to the puff.
        if (r.pattern == 3 && i == 0) {
          EXPECT_EQ(s.kind, SHOT_PUFF);
          EXPECT_EQ(s.speed, 1.0f);
          EXPECT_EQ(s.size, 0.5f);
          EXPECT_EQ(s.angle, plan.shots[1].angle);  // one spread for both
          continue;
        }
        EXPECT_EQ(s.kind, r.kind);
        EXPECT_GE(s.speed, r.speedMin);
        EXPECT_LE(s.speed, r.speedMax);
        // Random speeds climb from the minimum in steps of 1. With a minimum of 1.25, a speed of
        // 2.25 gives floor(1.0) + 1.25 and passes, while 2.0 gives floor(0.75) + 1.25 = 1.25 and
        // fails.
        EXPECT_EQ(s.speed, std::floor(s.speed - r.speedMin) + r.speedMin);  // whole steps
        EXPECT_GE(s.timer, r.timerMin);
        EXPECT_LE(s.timer, r.timerMax);
        EXPECT_EQ(s.size, 0.0f);
        const float base = r.from == From::Aim ? aim : r.from == From::Heading ? heading : 0.0f;
        if (r.from != From::Any) {
          const float want = base + (r.firstDeg + r.stepDeg * static_cast<float>(i)) * kDeg;
          // The extra 1e-5 absorbs float rounding, so rows with a tolerance of 0 can pass too.
          EXPECT_NEAR(s.angle, want, r.toleranceDeg * kDeg + 1e-5f);
        }
        // Start points: the centre but for 6, 12 and 18.
        const float wantX = r.pattern == 6 ? 392.0f : r.pattern == 12 ? (i == 0 ? 256.0f : 384.0f)
                            : r.pattern == 18 ? 320.0f : 320.0f;
        const float wantY = r.pattern == 6 ? 55.0f : r.pattern == 12 ? 116.0f : r.pattern == 18 ? 400.0f : 100.0f;
        EXPECT_EQ(s.x, wantX);
        EXPECT_EQ(s.y, wantY);
      }
    }
  }
}

TEST(FirePatternTable, TwinMuzzlesAimFromTheirOwnPoints) {
  TaskInfo ship;
  ship.x = 320.0f;
  ship.y = 400.0f;
  for (int repeat = 0; repeat < 20; ++repeat) {
    const FirePlan plan = PlanFire(FIRE_TWIN_MUZZLE, 320.0f, 100.0f, 0.0f, &ship, FireClass::Large, 0);
    // The muzzles are at (256, 116) and (384, 116), so the ship is 284 below and 64 to either
    // side: about 77.3 and 102.7 degrees, each with up to 15 degrees of random spread. Aiming both
    // from the centre would give 90 for the two.
    EXPECT_NEAR(plan.shots[0].angle, std::atan2(284.0f, 64.0f), 15.0f * kDeg + 1e-5f);
    EXPECT_NEAR(plan.shots[1].angle, std::atan2(284.0f, -64.0f), 15.0f * kDeg + 1e-5f);
  }
}

TEST(FirePatternTable, SideFanTakesTheMuzzleOnTheShipsSide) {
  struct Row {
    float shipX;
    float muzzleX;
  };
  // The muzzles sit 72 to each side of the centre: 248 and 392.
  const Row rows[] = {{100.0f, 248.0f}, {320.0f, 392.0f}, {500.0f, 392.0f}};  // level: the right muzzle
  for (const Row& r : rows) {
    TaskInfo ship;
    ship.x = r.shipX;
    ship.y = 400.0f;
    const FirePlan plan = PlanFire(FIRE_SIDE_FAN5, 320.0f, 100.0f, 0.0f, &ship, FireClass::Large, 0);
    EXPECT_EQ(plan.shots[0].x, r.muzzleX);
    // The aim is still taken from the centre.
    EXPECT_NEAR(plan.shots[2].angle, std::atan2(300.0f, r.shipX - 320.0f), 1e-5f);
  }
}

TEST(FirePatternTable, PatternTwentyOneDiffersByClass) {
  TaskInfo ship;
  // A ship is passed although the angles come from the heading, because pattern 21 plans nothing
  // without one.
  const FirePlan large = PlanFire(FIRE_FORWARD3_SPIN, 0.0f, 0.0f, 1.0f, &ship, FireClass::Large, 0);
  const FirePlan boss = PlanFire(FIRE_FORWARD3_SPIN, 0.0f, 0.0f, 1.0f, &ship, FireClass::Boss, 0);
  ASSERT_EQ(large.count, 3);
  ASSERT_EQ(boss.count, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(large.shots[i].kind, SHOT_SPINNER);
    EXPECT_EQ(large.shots[i].speed, 1.5f);
    EXPECT_EQ(boss.shots[i].kind, SHOT_SPINNER_SMALL);
    EXPECT_EQ(boss.shots[i].speed, 1.25f);
    EXPECT_EQ(large.shots[i].angle, boss.shots[i].angle);
  }
}

TEST(FirePatternTable, SpiralTurnsTwentyFourDegreesAFrame) {
  // Fifteen steps of 24 degrees make a full turn, so the sixteenth frame points the same way as
  // frame 0. Taking both sides modulo a turn compares directions, not raw angles.
  for (uint32_t frame = 0; frame < 16; ++frame) {
    const FirePlan plan = PlanFire(FIRE_SPIRAL, 0.0f, 0.0f, 0.0f, nullptr, FireClass::Large, frame);
    ASSERT_EQ(plan.count, 1);
    EXPECT_NEAR(std::fmod(plan.shots[0].angle, 2.0f * 3.14159265f),
                std::fmod(static_cast<float>(frame * 24u) * kDeg, 2.0f * 3.14159265f), 1e-4f);
  }
}

TEST(FirePatternTable, TrackingTimeIsAQuarterOfTheDistance) {
  TaskInfo ship;
  ship.x = 320.0f;
  ship.y = 500.0f;
  // Distance 400, a quarter of it is 100.
  EXPECT_EQ(PlanFire(FIRE_AIMED_DISTANCE, 320.0f, 100.0f, 0.0f, &ship, FireClass::Large, 0).shots[0].timer, 100);
  ship.y = 103.9f;  // distance 3.9: truncated to 3, then 0
  EXPECT_EQ(PlanFire(FIRE_AIMED_DISTANCE, 320.0f, 100.0f, 0.0f, &ship, FireClass::Large, 0).shots[0].timer, 0);
}

TEST(FirePatternTable, WithoutAShipOnlyTheShipFreePatternsFire) {
  for (int32_t p = 0; p < FIRE_PATTERN_COUNT; ++p) {
    SCOPED_TRACE(p);
    const FirePlan plan = PlanFire(p, 0.0f, 0.0f, 0.0f, nullptr, FireClass::Large, 0);
    // A fixed screen angle is not enough to be free of the ship: pattern 18 starts at the ship's
    // position. Patterns 16, 17 and 21 follow the heading and still plan nothing without a ship.
    const bool free = p == 0 || p == 1 || p == 5 || p == 7 || p == 14 || p == 15;
    EXPECT_EQ(plan.count > 0, free);
    EXPECT_EQ(plan.keepRequest, p == FIRE_AIMED_BIG);
  }
  // Numbers outside the table, on both sides, give an empty plan.
  for (int32_t p : {-1, 24, 999}) EXPECT_EQ(PlanFire(p, 0, 0, 0, nullptr, FireClass::Large, 0).count, 0);
}

class FireStepTest : public LargeTest {};

TEST_F(FireStepTest, RequestsLiveOneFrameAndTheBigSeekerWaitsForAShip) {
  EnemyM* e = Make(105, 320.0f, 100.0f);
  e->speed = 0.0f;
  // Even a request with no pattern to fire is used up by the frame.
  e->firePattern = FIRE_NONE;
  e->fireRequest = 1;
  Frame();
  EXPECT_EQ(e->fireRequest, 0);
  EXPECT_EQ(CountType(TASK_ENEMYSHOT), 0);

  e->firePattern = FIRE_AIMED3;  // needs a ship: lapses
  e->fireRequest = 1;
  Frame();
  EXPECT_EQ(e->fireRequest, 0);

  e->firePattern = FIRE_AIMED_BIG;
  e->fireRequest = 1;
  e->fireTimer = 40;
  // While it waits, the request stays set and the timer stays at 40, so the wait has no time limit
  // within these 30 frames.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(e->fireRequest, 1);
  EXPECT_EQ(e->fireTimer, 40);
  EXPECT_EQ(CountType(TASK_ENEMYSHOT), 0);
  // The ship's arrival is enough: the kept request fires on the next frame without being set
  // again, and the timer then goes to 999.
  TaskNew<StandInShip>(0.652f, 320.0f, 400.0f);
  Frame();
  EXPECT_EQ(e->fireRequest, 0);
  EXPECT_EQ(e->fireTimer, 999);
  EXPECT_EQ(CountKind(TASK_ENEMYSHOT, SHOT_SEEKER), 1);
}

TEST_F(FireStepTest, ShotsGoOutAtTheirPriorityWithTheirSounds) {
  TaskNew<StandInShip>(0.652f, 320.0f, 400.0f);
  EnemyM* e = Make(105, 320.0f, 100.0f);
  e->speed = 0.0f;
  e->firePattern = FIRE_SIDE_FAN5;
  e->fireRequest = 1;
  Frame();
  int shots = 0;
  for (const TaskDumpRow& r : TaskDump()) {
    if (r.type != TASK_ENEMYSHOT) continue;
    ++shots;
    EXPECT_EQ(r.priority, 0.67f);
  }
  EXPECT_EQ(shots, 5);
  // The sound plays once for each shot of the fan, not once for the volley.
  EXPECT_EQ(SoundCount(SE_MM_SHOOT18), 5);
}

}  // namespace
}  // namespace large_test
