// The stage-4 boss: its entry and activation with its wings and legs, the
// calm loop, the flight at two thirds of its hit points (the wings swing
// down and unfold the pods, the shields change, the flames light), the
// pods' arming and dash shots, a flight begun from any counter the calm
// loop leaves, and the parts' end once the boss is gone.
#include <cstdlib>

#include "../large/large_fixture.h"
#include "combat/bosses/boss4.h"
#include "combat/enemies/control_enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/player/lifebar.h"
#include "core/audio/sound.h"

namespace large_test {
namespace {

class Boss4Test : public LargeTest {
 protected:
  void SetUp() override {
    LargeTest::SetUp();
    g_stageNo = STAGE_4;
    g_scrollSpeed = 4.0f;
    g_difficulty = DIFF_NORMAL;
    Ship(320.0f, 420.0f);
  }
  void Request() {
    ASSERT_EQ(RequestBoss(STAGE_4), PHASE_BOSS);
  }
  static EnemyM* Find(int32_t kind, int32_t type = TASK_ENEMY) {
    return static_cast<EnemyM*>(TaskFindKind(type, kind));
  }
  static EnemyM* Boss() {
    EnemyM* b = Find(KIND_BOSS4);
    return b != nullptr ? b : Find(KIND_BOSS4, TASK_ENEMY_INTANGIBLE);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++g_stageFrame;
      Frame();
    }
  }
  // Brought by the request and flown until it is a target.
  void Active() {
    Request();
    for (int i = 0; i < 600 && Find(KIND_BOSS4) == nullptr; ++i) Frames(1);
    ASSERT_NE(Find(KIND_BOSS4), nullptr);
    Frames(1);  // the wings and legs follow in their next update
  }
  static int Sounds(int slot) {
    int n = 0;
    for (const auto& s : plat::RecordedSounds()) n += s.slot == slot;
    return n;
  }
};

TEST_F(Boss4Test, RisesShrinksAndBecomesATargetWithItsWingsLegsAndShields) {
  Request();
  EnemyM* boss = Boss();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->type, TASK_ENEMY_INTANGIBLE);
  EXPECT_EQ(boss->hp, 1384.0f);
  EXPECT_EQ(boss->scaleX, 2.5f);
  EXPECT_EQ(CountType(TASK_ENEMY_INTANGIBLE), 5);  // the boss, two wings, two legs
  // 300 frames up from y 800 at 3 px a frame.
  Frames(300);
  boss = Boss();
  EXPECT_FLOAT_EQ(boss->y, -100.0f);
  EXPECT_EQ(boss->type, TASK_ENEMY_INTANGIBLE);
  plat::ClearRecordedSounds();
  // Then it sinks and shrinks to its normal size, and turns into a target.
  int frames = 0;
  while (Find(KIND_BOSS4) == nullptr && frames < 400) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 189);
  boss = Find(KIND_BOSS4);
  ASSERT_NE(boss, nullptr);
  EXPECT_LE(boss->scaleX, 1.0f);
  EXPECT_NEAR(boss->y, -100.0f + 188 * 0.8f, 0.2f);
  EXPECT_EQ(Sounds(SE_TARGET_2), 1);
  EXPECT_EQ(CountKind(TASK_LIFEBAR, LIFEBAR_BOSS), 1);
  Frames(1);
  for (int32_t kind : {KIND_BOSS4_LEFT_WING, KIND_BOSS4_RIGHT_WING, KIND_BOSS4_LEFT_LEG, KIND_BOSS4_RIGHT_LEG}) {
    EXPECT_NE(Find(kind), nullptr) << kind;
  }
  // The parts go where the boss stood when they looked (it may move on after).
  EXPECT_NEAR(Find(KIND_BOSS4_LEFT_WING)->x, Find(KIND_BOSS4)->x - 128.0f, 1.0f);
  EXPECT_NEAR(Find(KIND_BOSS4_RIGHT_LEG)->y, Find(KIND_BOSS4)->y + 96.0f, 4.0f);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS4_LEFT_SHIELD), 1);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS4_RIGHT_SHIELD), 1);
  // Being hit no longer brings the entry back: no second gauge, no sound.
  plat::ClearRecordedSounds();
  for (int i = 0; i < 20; ++i) {
    Find(KIND_BOSS4)->state = STATE_HIT;
    Frames(1);
  }
  EXPECT_EQ(Sounds(SE_TARGET_2), 0);
  EXPECT_EQ(CountKind(TASK_LIFEBAR, LIFEBAR_BOSS), 1);
}

TEST_F(Boss4Test, TheCalmLoopSwoopsDownHoldsFiringBigShotsAndClimbsBack) {
  Active();
  EnemyM* boss = Find(KIND_BOSS4);
  const float startY = boss->y;
  boss->counter2 = 0;
  int bigShots = 0;
  int32_t maxCounter = 0;
  float lowest = startY;
  for (int i = 0; i < 1200; ++i) {
    plat::ClearRecordedSounds();
    Frames(1);
    boss = Find(KIND_BOSS4);
    bigShots += Sounds(SE_MM_GUN10);
    if (boss->counter2 > maxCounter) maxCounter = boss->counter2;
    if (boss->y > lowest) lowest = boss->y;
  }
  EXPECT_GT(lowest, startY + 150.0f);
  EXPECT_EQ(maxCounter, 900);
  // Ten big shots in each hold of 100 frames.
  EXPECT_GE(bigShots, 10);
  EXPECT_LE(bigShots, 20);
}

TEST_F(Boss4Test, AtTwoThirdsItFleesTheWingsSwingDownAndUnfoldThePodsAndTheShieldsChange) {
  Active();
  EnemyM* boss = Find(KIND_BOSS4);
  boss->hp = boss->maxHp * 2.0f / 3.0f - 1.0f;
  const float speed = g_scrollSpeed;
  Frames(1);
  EXPECT_GT(g_scrollSpeed, speed);
  Frames(1);
  EXPECT_EQ(CountKind(TASK_DECOR, KIND_BOSS4_FLAME), 4);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS4_LEFT_SHIELD), 0);  // the upright shields go at once
  // 1.57 / 0.02: 79 frames of turning.
  Frames(90);
  EXPECT_NEAR(Find(KIND_BOSS4_LEFT_WING)->angle, 1.57f, 0.02f);
  EXPECT_NEAR(Find(KIND_BOSS4_RIGHT_WING)->angle, -1.57f, 0.02f);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS4_LEFT_POD), 6);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS4_RIGHT_POD), 6);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS4_LEFT_SHIELD), 1);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS4_RIGHT_SHIELD), 1);
  // The scroll speeds up by 0.025 a frame to 8.
  Frames(80);
  EXPECT_NEAR(g_scrollSpeed, 8.0f, 0.03f);
}

// A pod slides out to 42 before it can be destroyed (sound 16), and drops
// dash shots only while some target's counter2 is above 400.
TEST_F(Boss4Test, PodsArmAt42AndDropDashShotsOnlyWhileTheBossHolds) {
  Active();
  EnemyM* boss = Find(KIND_BOSS4);
  boss->hp = 400.0f;  // under 500: the flight fires too
  Frames(100);
  ASSERT_EQ(CountKind(TASK_ENEMY, KIND_BOSS4_LEFT_POD), 6);
  std::vector<int> armedAfter;
  plat::ClearRecordedSounds();
  for (int i = 1; i <= 120; ++i) {
    const int before = Sounds(SE_ASIOTO);
    Frames(1);
    if (Sounds(SE_ASIOTO) > before) armedAfter.push_back(i);
    Find(KIND_BOSS4)->counter2 = 10;  // no hold yet
  }
  EXPECT_EQ(Sounds(SE_ASIOTO), 12);
  for (EnemyM* pod : {Find(KIND_BOSS4_LEFT_POD), Find(KIND_BOSS4_RIGHT_POD)}) {
    EXPECT_EQ(pod->maxHp, 64.0f);
    EXPECT_GE(pod->homeY, kBoss4PodArmedAt);
  }
  EXPECT_EQ(CountKind(TASK_ENEMYSHOT, SHOT_DROP_DASH), 0) << "no drop outside the hold";
  // The hold: the first pods drop 31 counted frames on.
  Find(KIND_BOSS4)->counter2 = 401;
  Find(KIND_BOSS4)->y = 96.0f;
  int firstDrop = 0;
  for (int i = 1; i <= 200 && firstDrop == 0; ++i) {
    Frames(1);
    if (CountKind(TASK_ENEMYSHOT, SHOT_DROP_DASH) > 0) firstDrop = i;
  }
  EXPECT_EQ(firstDrop, 31);
}

// The calm loop may leave its counter anywhere up to 899; the flight's loop
// starts again at 582 and from any counter past it, so the boss never holds
// for good with its pods firing.
TEST_F(Boss4Test, TheFlightMovesOnFromAnyCounterTheCalmLoopLeaves) {
  struct Row {
    int32_t counter;
    int frames;  // to the restart (0: some time, the climbs back to y 96 between)
  };
  for (const Row& r : {Row{100, 0}, Row{581, 1}, Row{582, 1}, Row{700, 1}, Row{899, 1}}) {
    SCOPED_TRACE(r.counter);
    Reset();
    Ship(320.0f, 420.0f);
    g_stagePhase = PHASE_BOSS;
    EnemyM* boss = Make(KIND_BOSS4, 320.0f, 96.0f, 0.49f);
    boss->type = TASK_ENEMY;
    boss->state = STATE_NORMAL;
    boss->hp = 600.0f;
    boss->counter = 0;
    boss->counter2 = r.counter;
    int frames = 0;
    int32_t last = r.counter;
    while (frames < 2000) {
      Frames(1);
      ++frames;
      if (Find(KIND_BOSS4)->counter2 < last) break;
      last = Find(KIND_BOSS4)->counter2;
    }
    if (r.frames > 0) {
      EXPECT_EQ(frames, r.frames);
    }
    EXPECT_LT(frames, 2000);
    // And the sway goes on from there.
    const float x0 = Find(KIND_BOSS4)->x;
    Frames(50);
    EXPECT_NE(Find(KIND_BOSS4)->x, x0);
  }
}

TEST_F(Boss4Test, OnNormalTheFleeingBossHoldsFireBetween500HpAndTwoThirds) {
  struct Row {
    int32_t difficulty;
    float hp;
    bool fires;
  };
  for (const Row& r : {Row{DIFF_NORMAL, 800.0f, false}, Row{DIFF_NORMAL, 499.0f, true},
                       Row{DIFF_EASY, 800.0f, false}, Row{DIFF_HARD, 800.0f, true}}) {
    SCOPED_TRACE(testing::Message() << r.difficulty << " " << r.hp);
    Reset();
    g_difficulty = r.difficulty;
    Ship(320.0f, 420.0f);
    g_stagePhase = PHASE_BOSS;
    EnemyM* boss = Make(KIND_BOSS4, 320.0f, 96.0f, 0.49f);
    boss->type = TASK_ENEMY;
    boss->state = STATE_NORMAL;
    boss->maxHp = 1384.0f;
    boss->hp = r.hp;
    boss->counter = 0;
    int shots = 0;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      shots += CountType(TASK_ENEMYSHOT) > 0 ? 1 : 0;
    }
    EXPECT_EQ(shots > 0, r.fires);
  }
}

// The boss's death: the legs, pods and shields explode at once, the wings
// drift for 40 frames first, the flames vanish.
TEST_F(Boss4Test, WhenTheBossDiesItsPartsFollowItOut) {
  Active();
  Find(KIND_BOSS4)->hp = 400.0f;
  Frames(120);
  ASSERT_EQ(CountKind(TASK_ENEMY, KIND_BOSS4_LEFT_POD), 6);
  Find(KIND_BOSS4)->hp = 0.0f;
  Frames(1);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS_DESTROYED);
  EXPECT_EQ(Find(KIND_BOSS4), nullptr);
  Frames(1);
  for (int32_t kind : {KIND_BOSS4_LEFT_LEG, KIND_BOSS4_RIGHT_LEG, KIND_BOSS4_LEFT_POD, KIND_BOSS4_RIGHT_POD,
                       KIND_BOSS4_LEFT_SHIELD, KIND_BOSS4_RIGHT_SHIELD}) {
    EXPECT_EQ(CountKind(TASK_ENEMY, kind), 0) << kind;
  }
  EXPECT_EQ(CountKind(TASK_DECOR, KIND_BOSS4_FLAME), 0);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS4_LEFT_WING), 1);
  Frames(40);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS4_LEFT_WING), 0);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS4_RIGHT_WING), 0);
}

}  // namespace
}  // namespace large_test
