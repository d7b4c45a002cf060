// The stage-1 boss: entry and activation, sway, fire, pieces, wrecks, bursts.
#include <cmath>

#include "../large/large_fixture.h"
#include "combat/bosses/boss1.h"
#include "combat/enemies/control_enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/player/myshot.h"
#include "combat/player/player.h"
#include "core/audio/sound.h"

namespace large_test {
namespace {

class Boss1Test : public LargeTest {
 protected:
  void SetUp() override {
    LargeTest::SetUp();
    // The stage-1 boss request of the spawner.
    ASSERT_EQ(RequestBoss(STAGE_1), PHASE_BOSS);
  }
  static EnemyM* Find(int32_t kind) {
    for (int32_t type : {TASK_ENEMY, TASK_ENEMY_INTANGIBLE}) {
      if (auto* t = TaskFindKind(type, kind)) return static_cast<EnemyM*>(t);
    }
    return nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Runs until all three sway (the pieces' activation skips each one update).
  void ToActive() { Frames(222); }
};

TEST_F(Boss1Test, CreatedAtTheSpawnPointEntering) {
  struct Row {
    int32_t kind;
    float x, y, priority, hp;
    int32_t score;
  };
  const Row rows[] = {{KIND_BOSS1, 320, -96, 0.422f, 384, 50000},
                      {KIND_BOSS1_RIGHT, 368, -108, 0.421f, 128, 25000},
                      {KIND_BOSS1_LEFT, 272, -108, 0.421f, 128, 25000}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    EnemyM* e = Find(r.kind);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->x, r.x);
    EXPECT_EQ(e->y, r.y);
    EXPECT_EQ(e->priority, r.priority);
    EXPECT_EQ(e->hp, r.hp);
    EXPECT_EQ(e->scoreValue, r.score);
    EXPECT_EQ(e->state, STATE_ENTERING);
    EXPECT_EQ(e->type, TASK_ENEMY_INTANGIBLE);
    EXPECT_EQ(e->textureSlot, TEX_BOSS);
    EXPECT_EQ(e->scaleX, 0.5f);
  }
  EXPECT_EQ(Find(KIND_BOSS1_LEFT)->srcRect[1], 192.0f);
  EXPECT_EQ(Find(KIND_BOSS1_RIGHT)->srcRect[0], 128.0f);
}

TEST_F(Boss1Test, BodyHitPointsByDifficulty) {
  const std::pair<int32_t, float> rows[] = {{DIFF_EASY, 320.0f}, {DIFF_NORMAL, 384.0f}, {DIFF_HARD, 412.0f}};
  for (const auto& [difficulty, hp] : rows) {
    g_difficulty = difficulty;
    EnemyM* e = Make(KIND_BOSS1, 0.0f, 0.0f);
    EXPECT_EQ(e->maxHp, hp);
  }
  g_difficulty = DIFF_NORMAL;
}

TEST_F(Boss1Test, ActivatesOnUpdate219AndThePiecesOneFrameLater) {
  Frames(218);
  EnemyM* body = Find(KIND_BOSS1);
  EXPECT_EQ(body->state, STATE_ENTERING_GLOW);
  EXPECT_EQ(body->y, 84.0f);
  EXPECT_EQ(CountType(TASK_LIFEBAR), 0);
  plat::ClearRecordedSounds();
  Frame();  // 219
  EXPECT_EQ(body->state, STATE_NORMAL);
  EXPECT_EQ(body->type, TASK_ENEMY);
  EXPECT_EQ(body->priority, 0.49f);
  EXPECT_EQ(CountType(TASK_LIFEBAR), 1);
  EXPECT_EQ(CountKind(TASK_ENEMY, 200) + CountKind(TASK_ENEMY_INTANGIBLE, 200), 12);
  EXPECT_EQ(SoundCount(SE_TARGET_2), 1);
  EnemyM* left = Find(KIND_BOSS1_LEFT);
  EnemyM* right = Find(KIND_BOSS1_RIGHT);
  EXPECT_EQ(left->state, STATE_ENTERING);
  Frame();  // 220
  EXPECT_EQ(right->state, STATE_NORMAL);
  EXPECT_EQ(right->type, TASK_ENEMY);
  EXPECT_EQ(right->priority, 0.48f);
  // Moving up the list the right piece passes the left one, whose update the
  // pass skips once; the left one does the same to it a frame later. From
  // then on both run one update behind the body, in step with each other.
  EXPECT_EQ(left->state, STATE_ENTERING);
  Frame();
  for (EnemyM* piece : {left, right}) {
    EXPECT_EQ(piece->state, STATE_NORMAL);
    EXPECT_EQ(piece->type, TASK_ENEMY);
    EXPECT_EQ(piece->priority, 0.48f);
    EXPECT_LT(piece->priority, Find(KIND_BOSS1)->priority);  // drawn below the body
    EXPECT_NEAR(piece->y, 77.0f, 1e-3f);                      // 120 x 1.5 down, then 100 x 0.05
    EXPECT_NEAR(piece->scaleX, 1.0f, 0.006f);
  }
  // 50 px outwards, then the first sway step (+1) of the update whose entry ended.
  EXPECT_NEAR(left->x, 272.0f - 50.0f + 1.0f, 1e-3f);
  EXPECT_NEAR(right->x, 368.0f + 50.0f + 1.0f, 1e-3f);
  Frame();
  EXPECT_EQ(left->counter2, right->counter2);
  EXPECT_EQ(left->counter2 + 1, Find(KIND_BOSS1)->counter2);
}

TEST_F(Boss1Test, SwayDriftsLeftOneAndDownTwoPerCycleForAllThree) {
  ToActive();
  const int32_t kinds[] = {KIND_BOSS1, KIND_BOSS1_LEFT, KIND_BOSS1_RIGHT};
  float x0[3], y0[3];
  for (int i = 0; i < 3; ++i) {
    x0[i] = Find(kinds[i])->x;
    y0[i] = Find(kinds[i])->y;
  }
  Frames(500);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kinds[i]);
    EXPECT_NEAR(Find(kinds[i])->x - x0[i], -1.0f, 1e-3f);
    EXPECT_NEAR(Find(kinds[i])->y - y0[i], 2.0f, 1e-3f);
  }
  EXPECT_EQ(Find(KIND_BOSS1_LEFT)->counter2, Find(KIND_BOSS1_RIGHT)->counter2);
}

TEST_F(Boss1Test, OnlyTheBodyFiresTwoSlowShotsOnEachOfTheHundredFiringFrames) {
  ToActive();
  // New blocks come from the top of the arena: a shot above every block of
  // the frame before was made in this frame.
  const uint32_t compactions = TaskCompactions();
  int fresh = 0, firingFrames = 0;
  for (int f = 0; f < 500; ++f) {
    uint32_t top = 0;
    for (const TaskDumpRow& r : TaskDump()) top = std::max(top, r.offset);
    Frame();
    int made = 0;
    for (const TaskDumpRow& r : TaskDump()) made += r.type == TASK_ENEMYSHOT && r.kind == SHOT_ROUND && r.offset > top;
    fresh += made;
    firingFrames += made > 0;
  }
  ASSERT_EQ(TaskCompactions(), compactions);
  EXPECT_EQ(firingFrames, 100);
  EXPECT_EQ(fresh, 200);
}

TEST_F(Boss1Test, WreckedPieceSwaysSmokesAndBurstsWhenTheBodyBurns) {
  ToActive();
  EnemyM* left = Find(KIND_BOSS1_LEFT);
  EnemyM* body = Find(KIND_BOSS1);
  left->hp = 0.0f;
  Frame();
  EXPECT_EQ(left->hp, 99999.0f);
  EXPECT_EQ(left->srcRect[1], 128.0f);
  EXPECT_TRUE(left->alive);
  const float offset = left->x - body->x;
  int smoke = 0;
  for (int f = 0; f < 60; ++f) {
    ++g_stageFrame;
    Frame();
    smoke = std::max(smoke, CountKind(TASK_MYSHOT, MYSHOT_FX_EXHAUST) + CountKind(TASK_DECOR, MYSHOT_FX_EXHAUST));
    EXPECT_EQ(left->x - body->x, offset);
  }
  EXPECT_GT(smoke, 0);
  body->hp = body->maxHp / 5.0f - 1.0f;
  Frame();  // the body burns after the pieces' update
  EXPECT_EQ(body->state, STATE_BURNING);
  const int explosions = CountType(TASK_EXPLOSION);
  Frame();
  EXPECT_EQ(Find(KIND_BOSS1_LEFT), nullptr);
  EXPECT_EQ(Find(KIND_BOSS1_RIGHT), nullptr);
  EXPECT_GE(CountType(TASK_EXPLOSION), explosions + 10);
}

TEST_F(Boss1Test, BurningBodyStandsStillAndHoldsFire) {
  ToActive();
  EnemyM* body = Find(KIND_BOSS1);
  body->hp = 70.0f;
  Frame();
  const float x = body->x, y = body->y;
  const int32_t clock = body->counter2;
  Frames(150);
  ASSERT_TRUE(body->alive);
  EXPECT_EQ(body->x, x);
  EXPECT_EQ(body->y, y);
  EXPECT_EQ(body->counter2, clock);
}

TEST_F(Boss1Test, LeftAloneForSixThousandFramesTheBossBurnsOutAndTheFightEnds) {
  g_stageFrame = 0;
  g_bossStartFrame = 0;
  ToActive();
  EnemyM* body = Find(KIND_BOSS1);
  g_stageFrame = 6000;
  Frame();
  EXPECT_EQ(body->hp, 384.0f);
  g_stageFrame = 6001;
  Frame();
  EXPECT_EQ(body->hp, 1.0f);
  int frames = 0;
  while (Find(KIND_BOSS1) != nullptr && frames < 300) {
    Frame();
    ++frames;
  }
  EXPECT_LT(frames, 300);  // burns (the pieces burst), drains to 0, dies
  EXPECT_EQ(Find(KIND_BOSS1_LEFT), nullptr);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS_DESTROYED);
  EXPECT_EQ(g_bossStartFrame, 36 - 60);  // a slow kill: stored as it is, nothing multiplied
}

TEST_F(Boss1Test, PiecesBurstWhenTheBodyIsGoneWithoutBurning) {
  Frames(50);
  Find(KIND_BOSS1)->Delete();
  Frame();
  EXPECT_EQ(Find(KIND_BOSS1_LEFT), nullptr);
  EXPECT_EQ(Find(KIND_BOSS1_RIGHT), nullptr);
  EXPECT_EQ(CountType(TASK_EXPLOSION), 10);
}

TEST_F(Boss1Test, BodyDeathEndsTheFightWithTheMultiplierAndAnItem) {
  // A real ship: the satellites and the item read it as one.
  TaskNew<Player>(kPlayerPriority, 320.0f, 400.0f, 4.0f, 8u, PLAYER_START_SCENE, 0, SHIP_NORMAL);
  g_stageFrame = 1000;
  g_bossStartFrame = 800;
  ToActive();
  g_stageFrame = 1000 + 220;
  EnemyM* body = Find(KIND_BOSS1);
  body->hp = 0.0f;
  Frame();
  EXPECT_EQ(Find(KIND_BOSS1), nullptr);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS_DESTROYED);
  EXPECT_EQ(g_bossStartFrame, 16);  // 420 frames: 36 - 4, clamped
  EXPECT_EQ(CountType(TASK_ITEM), 1);
  Frame();
  EXPECT_EQ(Find(KIND_BOSS1_LEFT), nullptr);  // the pieces follow it
}

}  // namespace
}  // namespace large_test
