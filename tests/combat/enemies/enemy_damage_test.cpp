// The shared damage entry, the three deaths, the parting shot, body contact
// and the range test.
#include "enemy_fixture.h"

#include "combat/player/option.h"
#include "core/audio/sound.h"

namespace enemy_test {
namespace {

TEST_F(EnemyTest, DamageTable) {
  const struct {
    int32_t kind;
    float hp;
    float amount;
    float hpAfter;
    int32_t stateAfter;
    bool alive;
  } cases[] = {
      {3, 3.0f, 0.0f, 3.0f, STATE_NORMAL, true},    // nothing, not even the state
      {3, 1.0f, 0.5f, 0.5f, STATE_HIT, true},       // the red frame
      {3, 3.0f, 3.0f, 0.0f, STATE_NORMAL, false},   // exactly 0 kills
      {3, 1.0f, 999.0f, 0.0f, STATE_NORMAL, false},
      {3, 0.0f, 0.0f, 0.0f, STATE_NORMAL, false},   // already at 0: the death runs again
      {200, 6.0f, 6.0f, 0.0f, STATE_NORMAL, true},  // their own update ends them
      {803, 9997.0f, 9999.0f, 0.0f, STATE_NORMAL, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " hp " << c.hp << " amount " << c.amount);
    Enemy* e = Make(c.kind, 300, 200);
    e->hp = c.hp;
    e->state = STATE_NORMAL;
    Enemy::Damage(e, c.amount);
    EXPECT_FLOAT_EQ(e->hp, c.hpAfter);
    EXPECT_EQ(e->state, c.stateAfter);
    EXPECT_EQ(e->alive != 0, c.alive);
  }
}

TEST_F(EnemyTest, DamageOnOtherClassesOnlyLowersHp) {
  // Large enemies, bosses and any other hittable class stay at 0 for their
  // own update; no death code of the ordinary enemy runs on them.
  MakeScore();
  for (int32_t k : {100, 150, 1020, 10001, 50}) {
    auto* other = TaskNew<OtherEnemy>(0.65f, k, 5.0f);
    Enemy::Damage(other, 2.0f);
    EXPECT_FLOAT_EQ(other->hp, 3.0f);
    EXPECT_EQ(other->state, STATE_HIT);
    Enemy::Damage(other, 10.0f);
    EXPECT_FLOAT_EQ(other->hp, 0.0f) << k;
    EXPECT_TRUE(other->alive) << k;
  }
  EXPECT_EQ(TaskFind<Score>(TASK_SCORE, 0)->score, 0u);
  EXPECT_TRUE(Explosions().empty());
  Enemy::Damage(nullptr, 1.0f);  // nothing
}

TEST_F(EnemyTest, DeletedEnemyIsNotKilledTwice) {
  Score* score = MakeScore();
  Enemy* e = Make(3, 300, 200);
  Enemy::Damage(e, 99.0f);
  ASSERT_FALSE(e->alive);
  Enemy::Damage(e, 99.0f);
  EXPECT_EQ(score->score, 100u);
  EXPECT_EQ(score->kills, 1);
}

TEST_F(EnemyTest, OrdinaryDeath) {
  Score* score = MakeScore();
  Enemy* e = Make(3, 300, 200);
  Enemy::Damage(e, 9.0f);
  EXPECT_EQ(score->score, 100u);
  EXPECT_EQ(score->kills, 1);
  EXPECT_EQ(SoundCount(SE_BOMB05), 1);
  auto ex = Explosions();
  ASSERT_EQ(ex.size(), 1u);
  EXPECT_EQ(ex[0]->kind, EXPLOSION_SMALL);
  EXPECT_FLOAT_EQ(ex[0]->scaleX, 1.25f);
  EXPECT_FLOAT_EQ(ex[0]->priority, 0.651f);

  // Class 2 gives its points elsewhere; in the endings there is no sound
  // and no points at all.
  Enemy::Damage(Make(14, 300, 200), 9.0f);
  EXPECT_EQ(score->score, 100u);
  g_stageNo = STAGE_ENDING3;
  Enemy::Damage(Make(3, 300, 200), 9.0f);
  EXPECT_EQ(score->score, 100u);
  EXPECT_EQ(SoundCount(SE_BOMB05), 2);

  // The chain formation counts its dead for the special bonus.
  g_stageNo = STAGE_5;
  Enemy::Damage(Make(321, 300, 200), 99.0f);
  Enemy::Damage(Make(322, 300, 200), 999.0f);
  EXPECT_EQ(g_bossStartFrame, 2);
}

TEST_F(EnemyTest, GroundTurretDiesAtItsAnchorWithPointsOnce) {
  Score* score = MakeScore();
  g_stageNo = STAGE_4;
  Enemy* turret = Make(80, 200, 100);
  turret->x = 350.0f;  // drawn shifted by the view
  Enemy::Damage(turret, 9.0f);
  EXPECT_FALSE(turret->alive);
  EXPECT_EQ(score->score, 100u);
  auto ex = Explosions();
  ASSERT_EQ(ex.size(), 1u);
  EXPECT_EQ(ex[0]->kind, EXPLOSION_LARGE);
  EXPECT_FLOAT_EQ(ex[0]->priority, 0.5f);
  EXPECT_FLOAT_EQ(ex[0]->originX, 200.0f);

  // The layered structure (class 12) gives no points, counts for the
  // bonus and bursts in six large explosions.
  TaskSystemInit();
  score = MakeScore();
  g_bossStartFrame = 0;
  g_stageNo = STAGE_1;
  Enemy::Damage(Make(81, 200, 100), 9.0f);
  EXPECT_EQ(score->score, 0u);
  EXPECT_EQ(g_bossStartFrame, 1);
  EXPECT_EQ(Explosions().size(), 6u);
}

TEST_F(EnemyTest, KindTwelveRingAndItsEasyCutOff) {
  const struct {
    int32_t difficulty;
    uint32_t frame;
    size_t bullets;
  } cases[] = {{DIFF_NORMAL, 9600, 16}, {DIFF_EASY, 9499, 16}, {DIFF_EASY, 9500, 0}};
  for (const auto& c : cases) {
    TaskSystemInit();
    g_difficulty = c.difficulty;
    g_stageFrame = c.frame;
    Enemy::Damage(Make(12, 320, 240), 9.0f);
    const auto ring = Shots(SHOT_SPINNER);
    ASSERT_EQ(ring.size(), c.bullets);
    for (size_t i = 0; i < ring.size(); ++i) {
      const float expected = static_cast<float>(i) * 22.5f * kDegree;
      EXPECT_NEAR(std::remainder(Heading(ring[i]) - expected, 2.0f * 3.14159265f), 0.0f, 1e-4f) << i;
      EXPECT_FLOAT_EQ(ring[i]->speed, 1.0f);
    }
  }
}

TEST_F(EnemyTest, TurretOfTheSetPieceBecomesAWreck) {
  Enemy* e = Make(207, 300, 200);
  Enemy::Damage(e, 99.0f);
  EXPECT_TRUE(e->alive);
  EXPECT_EQ(e->type, TASK_DECOR);
  EXPECT_EQ(e->state, STATE_ENTERING);
}

TEST_F(EnemyTest, CoreDiesLikeABossWithTheKillSpeedMultiplier) {
  Score* score = MakeScore();
  g_stageNo = STAGE_2;
  g_stageFrame = 1000;
  g_bossStartFrame = 900;  // 100 frames into the fight: x16 at most
  g_stagePhase = PHASE_BOSS;
  Enemy* core = Make(205, 0, 0);
  core->kind = 206;  // as after its change of kind
  core->x = 320.0f;
  core->y = 160.0f;
  Enemy::Damage(core, 9999.0f);
  EXPECT_FALSE(core->alive);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS_DESTROYED);
  EXPECT_EQ(score->score, 50000u * 16u);
  EXPECT_EQ(score->kills, 0);  // plain points, not a kill
  EXPECT_EQ(Shots(SHOT_FLASH).size(), 1u);
  EXPECT_EQ(SoundCount(SE_BOMB02), 1);
  EXPECT_EQ(Explosions().size(), 6u);  // five around it and the ordinary one
}

TEST_F(EnemyTest, PartingShotOnHard) {
  const struct {
    int32_t difficulty;
    int32_t stage;
    int32_t kind;
    float dx, dy;  // ship from the enemy
    size_t shots;
  } cases[] = {
      {DIFF_HARD, STAGE_1, 3, 0, 300, 1},      // far below
      {DIFF_HARD, STAGE_1, 3, 330, 0, 1},      // far to the side
      {DIFF_HARD, STAGE_1, 3, 100, 100, 0},    // point-blank
      {DIFF_HARD, STAGE_1, 3, 200, 200, 0},    // outside 160 but not far enough
      {DIFF_HARD, STAGE_1, 3, 0, 256, 0},      // 256 is not more than 256
      {DIFF_NORMAL, STAGE_1, 3, 0, 300, 0},
      {DIFF_HARD, STAGE_6, 3, 0, 300, 0},
      {DIFF_HARD, STAGE_ENDING1, 3, 0, 300, 0},
      {DIFF_HARD, STAGE_1, 14, 0, 300, 0},     // missiles never
      {DIFF_HARD, STAGE_1, 72, 0, 300, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " ship at +" << c.dx << ",+" << c.dy);
    TaskSystemInit();
    g_difficulty = c.difficulty;
    g_stageNo = c.stage;
    Ship(100.0f + c.dx, 50.0f + c.dy);
    Enemy::Damage(Make(c.kind, 100, 50), 99.0f);
    const auto shots = Shots(SHOT_SMALL);
    ASSERT_EQ(shots.size(), c.shots);
    if (!shots.empty()) {
      const float aim = std::atan2(c.dy, c.dx);
      EXPECT_NEAR(Heading(shots[0]), aim, 5.0f * kDegree + 1e-4f);
      EXPECT_GE(shots[0]->speed, 3.0f - 0.1f);
      EXPECT_LE(shots[0]->speed, 6.0f + 0.1f);
    }
  }
}

TEST_F(EnemyTest, PlayerOutsideRangeIsASquareWithItsBorderInside) {
  Enemy* e = Make(3, 300, 200);
  EXPECT_EQ(PlayerOutsideRange(*e, 160.0f), 0);  // no ship
  Player* p = Ship(0, 0);
  const struct {
    float dx, dy;
    int outside;
  } cases[] = {{160, 0, 0}, {-160, 160, 0}, {160.5f, 0, 1}, {0, -161, 1}, {-200, 0, 1}, {0, 0, 0}};
  for (const auto& c : cases) {
    p->x = 300.0f + c.dx;
    p->y = 200.0f + c.dy;
    EXPECT_EQ(PlayerOutsideRange(*e, 160.0f), c.outside) << c.dx << "," << c.dy;
  }
}

TEST_F(EnemyTest, BodyContactKillsTheEnemyUnlessFiltered) {
  Score* score = MakeScore();
  Player* p = Ship(300, 200);
  const struct {
    int32_t kind;
    int32_t shipState;
    int32_t enemyState;  // -1: as built
    bool dies;
  } cases[] = {
      {3, STATE_NORMAL, -1, true},
      {3, STATE_PLAYER_INVULNERABLE, -1, false},
      {3, STATE_PLAYER_DOWN, -1, false},
      {3, STATE_NORMAL, STATE_ENTERING_GLOW, false},
      {34, STATE_NORMAL, -1, false},  // shrinking in, no contact
      {80, STATE_NORMAL, -1, false},  // ground turret
      {16, STATE_NORMAL, -1, false},  // the drone while it arrives (class 1)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " ship state " << c.shipState);
    p->state = c.shipState;
    Enemy* e = Make(c.kind, 305, 205);
    if (c.enemyState >= 0) e->state = c.enemyState;
    e->CollidePlayer();
    EXPECT_EQ(!e->alive, c.dies);
    e->Delete();
  }
  EXPECT_EQ(score->kills, 1);
  // Boxes that only touch do not overlap.
  p->state = STATE_NORMAL;
  Enemy* e = Make(3, 300.0f + 16.0f + 4.0f, 200.0f);
  e->CollidePlayer();
  EXPECT_TRUE(e->alive);
}

TEST_F(EnemyTest, BonusStagePodsTakeHitPointsButNeverKill) {
  g_stageNo = STAGE_BONUS;
  option* pods[3];
  for (int i = 0; i < 3; ++i) {
    pods[i] = TaskNew<option>(kBonusPodPriority, OPTION_POD_BONUS, 300.0f, 200.0f, i);
    pods[i]->x = 300.0f;  // all three on the enemy
    pods[i]->y = 200.0f;
  }
  const float podHp = pods[2]->hp;
  Enemy* e = Make(52, 300, 200);  // 2 hp
  e->CollidePlayer();
  EXPECT_TRUE(e->alive);
  EXPECT_FLOAT_EQ(e->hp, 0.0f);
  EXPECT_FLOAT_EQ(pods[0]->hp, 0.0f);
  EXPECT_FLOAT_EQ(pods[1]->hp, 0.0f);
  EXPECT_FLOAT_EQ(pods[2]->hp, podHp);
  // The next hit of any size ends it.
  Enemy::Damage(e, 0.0f);
  EXPECT_FALSE(e->alive);
}

}  // namespace
}  // namespace enemy_test
