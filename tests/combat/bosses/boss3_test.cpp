// The stage-3 machines: the serpent's chain on its history rings, the
// tentacle tip's fire window, the giant ship's two attacks, and the long
// ship with its turrets, its bow and its empty boxes.
#include <cmath>

#include "../large/large_fixture.h"
#include "combat/bosses/boss3.h"
#include "combat/enemies/control_enemy.h"
#include "combat/enemies/enemy.h"
#include "combat/player/score.h"

namespace large_test {
namespace {

class Boss3Test : public LargeTest {
 protected:
  void SetUp() override {
    LargeTest::SetUp();
    g_stageNo = STAGE_3;
    g_difficulty = DIFF_NORMAL;
  }
  static EnemyM* Find(int32_t kind, int32_t link = kAnyLink) {
    for (int32_t type : {TASK_ENEMY, TASK_ENEMY_INTANGIBLE, TASK_DECOR}) {
      for (TaskEx& t : TasksOf(type)) {
        auto* e = dynamic_cast<EnemyM*>(&t);
        if (e != nullptr && e->kind == kind && (link == kAnyLink || e->link == link)) return e;
      }
    }
    return nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Frame();
      ++g_stageFrame;
    }
  }
};

// Segment n shows where the head was 10 n frames ago, hung 70 n lower; until
// the head's path reaches it, it reads the rings' start (y 480) and waits
// below the screen.
TEST_F(Boss3Test, SegmentsShowTheHeadsPathTenFramesPerLinkLate) {
  g_stageFrame = 1901;
  EXPECT_EQ(RequestBoss(STAGE_3), PHASE_PLAY);
  ASSERT_NE(Find(KIND_BOSS3A), nullptr);
  for (int n = 1; n <= kSerpentSegments; ++n) ASSERT_NE(Find(KIND_BOSS3A_SEGMENT, n), nullptr) << n;
  Frames(1);
  for (int n = 1; n <= kSerpentSegments; ++n) {
    EXPECT_EQ(Find(KIND_BOSS3A_SEGMENT, n)->y, 480.0f + 70.0f * n) << "unfilled rings, link " << n;
  }
  std::vector<float> headX, headY;
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    EnemyM* head = Find(KIND_BOSS3A);
    headX.push_back(head->x);
    headY.push_back(head->y);
  }
  // The segments update before the head (lower priority): segment n shows
  // the head's position of 10 n + 1 updates before.
  for (int n = 1; n <= 3; ++n) {
    EnemyM* s = Find(KIND_BOSS3A_SEGMENT, n);
    const size_t back = static_cast<size_t>(10 * n);
    EXPECT_FLOAT_EQ(s->x, headX[headX.size() - 1 - back]) << n;
    EXPECT_FLOAT_EQ(s->y, headY[headY.size() - 1 - back] + 70.0f * n) << n;
  }
  // The head became a target after 750 updates, segment n 20 n later.
  Frames(650);
  EXPECT_EQ(Find(KIND_BOSS3A)->type, TASK_ENEMY);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS);
  EXPECT_EQ(Find(KIND_BOSS3A_SEGMENT, 1)->type, TASK_ENEMY_INTANGIBLE);
  Frames(20);
  EXPECT_EQ(Find(KIND_BOSS3A_SEGMENT, 1)->type, TASK_ENEMY);
  EXPECT_EQ(Find(KIND_BOSS3A_SEGMENT, 2)->type, TASK_ENEMY_INTANGIBLE);
}

// The tentacle tip fires its bursts only while above y 300.
TEST_F(Boss3Test, TheTipFiresOnlyAboveY300) {
  for (float y : {299.0f, 300.0f, 420.0f}) {
    Reset();
    g_stageNo = STAGE_3;
    ASSERT_NE(TaskNew<EnemyM>(0.461f, KIND_BOSS3B, 300.0f, y, 0), nullptr);
    Find(KIND_BOSS3B)->counter2 = 500;  // past its descent: it makes no parts
    ASSERT_NE(TaskNew<EnemyM>(0.467f, KIND_BOSS3B_LEFT_SHOULDER, 80.0f, y, 0), nullptr);
    for (int n = 1; n <= kTentacleLinks; ++n) {
      ASSERT_NE(TaskNew<EnemyM>(0.466f - static_cast<float>(n) / 1000.0f, KIND_BOSS3B_LEFT_LINK, 80.0f, y, n), nullptr);
    }
    // The rings hold the start (angle 0): each link hangs 60 px right of its
    // predecessor at the same height.
    EnemyM* tip = Find(KIND_BOSS3B_LEFT_LINK, kTentacleLinks);
    tip->fireTimer = 10;
    ASSERT_NE(TaskNew<StandInShip>(0.1f, 320.0f, -400.0f), nullptr);  // something to aim at
    const uint32_t shots = TaskCount(TASK_ENEMYSHOT);
    tip->UpdateWith(*FindLargeKind(KIND_BOSS3B_LEFT_LINK));
    EXPECT_EQ(tip->y, y);
    EXPECT_EQ(TaskCount(TASK_ENEMYSHOT) > shots, y < 300.0f) << "at y " << y;
  }
}

// The giant ship's first attack is the constructor's aimed puffs, every
// later one the marker pattern.
TEST_F(Boss3Test, TheGiantShipsFirstAttackIsAimedPuffsThenMarkers) {
  ASSERT_NE(TaskNew<EnemyM>(0.7f, KIND_GIANT_SHIP, 832.0f, 100.0f, 0), nullptr);
  EnemyM* ship = Find(KIND_GIANT_SHIP);
  EXPECT_EQ(ship->type, TASK_DECOR);
  EXPECT_EQ(ship->alpha, 192);
  std::vector<int32_t> patterns;
  for (int i = 0; i < 1100; ++i) {
    ship = Find(KIND_GIANT_SHIP);
    ASSERT_NE(ship, nullptr);
    const int32_t before = ship->firePattern;
    Frames(1);
    ship = Find(KIND_GIANT_SHIP);
    if (ship->firePattern != before || patterns.empty()) patterns.push_back(ship->firePattern);
  }
  ASSERT_GE(patterns.size(), 2u);
  EXPECT_EQ(patterns[0], FIRE_AIMED_PUFF);
  for (size_t i = 1; i < patterns.size(); ++i) EXPECT_EQ(patterns[i], FIRE_MARKER);
}

// The long ship places its 32 turrets and counts them; its bow follows it
// 511 px higher and goes with it; neither of their empty boxes touches the
// ship.
TEST_F(Boss3Test, TheLongShipCarriesThirtyTwoTurretsAndItsBowAndTouchesNothing) {
  ASSERT_NE(TaskNew<Score>(0.95f), nullptr);
  ASSERT_NE(TaskNew<EnemyM>(0.491f, KIND_LONG_SHIP, 480.0f, -256.0f, 0), nullptr);
  ASSERT_NE(TaskNew<StandInShip>(0.1f, 480.0f, 300.0f), nullptr);
  g_scrollSpeed = 0.8f;
  Frames(150);
  int turrets = 0;
  for (TaskEx& t : TasksOf(TASK_ENEMY)) turrets += t.kind == 207 ? 1 : 0;
  EXPECT_EQ(turrets, kLongShipTurrets);
  StageStats stats;
  TaskFind<Score>(TASK_SCORE, 0)->GetStats(&stats);
  EXPECT_EQ(stats.appeared, kLongShipTurrets);
  EnemyM* stern = Find(KIND_LONG_SHIP);
  EnemyM* bow = Find(KIND_LONG_SHIP_BOW);
  ASSERT_NE(bow, nullptr);
  EXPECT_EQ(bow->state, 6);
  EXPECT_FLOAT_EQ(bow->x, stern->x);
  // The bow's state switches body contact on, but an empty box touches
  // nothing, even with the ship on its centre.
  for (EnemyM* piece : {stern, bow}) EXPECT_TRUE(piece->ContactOff()) << piece->kind;
  stern->y = 1281.0f;
  Frames(2);
  EXPECT_EQ(Find(KIND_LONG_SHIP), nullptr);
  EXPECT_EQ(Find(KIND_LONG_SHIP_BOW), nullptr);
}

}  // namespace
}  // namespace large_test
