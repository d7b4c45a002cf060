// Movement of the ground kinds, boss pieces, background craft, the chain
// formation, the wall bouncer and the stage-5 boss's weapons, with stand-in
// bosses and set pieces.
#include "enemy_fixture.h"

#include "core/audio/sound.h"

namespace enemy_test {
namespace {

// A boss or set piece that only sits where the test puts it.
OtherEnemy* Boss(int32_t kind, float x, float y, int32_t type = TASK_ENEMY) {
  auto* b = TaskNew<OtherEnemy>(0.6f, kind, 1000.0f);
  b->type = type;
  b->x = x;
  b->y = y;
  return b;
}

TEST_F(EnemyTest, ChainRowBurstsTogetherForFewerPoints) {
  Score* score = MakeScore();
  g_stageNo = STAGE_5;
  Enemy* head = Make(322, 300, 100);
  Enemy* near = Make(321, 200, 107.9f);   // within 8 px
  Enemy* edge = Make(321, 400, 108.0f);   // exactly 8 px: not in the row
  Enemy* other = Make(321, 500, 60.0f);
  head->Damage(16.0f);  // 112 left: no burst
  for (Enemy* e : {head, near, edge, other}) e->Update();
  EXPECT_TRUE(head->alive);
  EXPECT_EQ(near->variant, 0);

  head->Damage(0.5f);  // below 112: the row bursts
  head->y = 98.5f;     // 100 once it has moved; the row lies within 8 px of it
  near->y = 107.9f;
  edge->y = 108.0f;
  head->Update();
  EXPECT_FALSE(head->alive);
  EXPECT_EQ(near->variant, 45);
  EXPECT_EQ(edge->variant, 0);
  near->Update();
  edge->Update();
  other->Update();
  EXPECT_FALSE(near->alive);
  EXPECT_TRUE(edge->alive);
  EXPECT_EQ(score->score, 100u + 100u);  // the 322's 100 and the burst 321's 100
  Enemy::Damage(other, 99.0f);            // shot down: its own 10000
  EXPECT_EQ(score->score, 10200u);
  EXPECT_EQ(g_bossStartFrame, 3);
}

TEST_F(EnemyTest, WallBouncerReflectsAndIsHeldBelowTheTop) {
  Enemy* e = Make(652, 100, 100);
  const float vx = e->velX;
  const float vy = e->velY;
  e->SetParam(2, 50);
  e->Update();
  EXPECT_FLOAT_EQ(e->velX, -vx);
  EXPECT_EQ(e->variant, 2);
  e->SetParam(2, 53);
  e->Update();
  EXPECT_FLOAT_EQ(e->velY, -vy);
  e->y = -130.0f;
  e->velY = -2.0f;
  e->Update();
  EXPECT_FLOAT_EQ(e->velY, 2.0f);
  EXPECT_FLOAT_EQ(e->y, -126.0f);
}

TEST_F(EnemyTest, BeamFollowsTheStageFiveBossAndGoesWithIt) {
  OtherEnemy* boss = Boss(10007, 320, 100);
  Enemy* beam = Make(803, 0, 20, 3.14159265f / 2.0f);  // 0 px beside the boss
  for (int i = 0; i < 5; ++i) beam->Update();
  EXPECT_FLOAT_EQ(beam->x, 320.0f);
  EXPECT_GT(beam->scaleY, 1.0f);
  EXPECT_GT(beam->hitH, 32.0f);
  boss->x = 400.0f;  // moves sideways: the beam follows
  beam->Update();
  EXPECT_FLOAT_EQ(beam->x, 400.0f);
  for (int i = 0; i < 30; ++i) beam->Update();
  EXPECT_GE(beam->scaleY, 10.0f);
  boss->y = 150.0f;  // full length: it rides at its offset
  beam->Update();
  EXPECT_FLOAT_EQ(beam->y - 150.0f, beam->homeY);
  boss->Delete();
  beam->Update();
  EXPECT_FALSE(beam->alive);
}

TEST_F(EnemyTest, EmplacementsWaitWhileTheShipIsClose) {
  Player* p = Ship(300, 300);
  const struct {
    int32_t kind;
    int32_t stage;
    float shipDx;
    bool fires;
  } cases[] = {
      {651, STAGE_4, 100, false}, {651, STAGE_4, 200, true},       {653, STAGE_5, 100, false},
      {653, STAGE_5, 200, true},  {653, STAGE_ENDING1, 200, false}, {600, STAGE_4, 60, false},
      {600, STAGE_4, 70, true},   {80, STAGE_1, 80, false},         {80, STAGE_1, 100, true},  // 80: + parallax
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " ship " << c.shipDx << " away");
    g_stageNo = c.stage;
    Enemy* e = Make(c.kind, 300, 20);  // above y 32: the request waits
    e->fireTimer = 0;
    p->x = 300.0f + c.shipDx;
    p->y = e->y + 10.0f;
    e->Update();
    EXPECT_EQ(e->fireRequest, c.fires);
    if (!c.fires) {
      EXPECT_LE(e->fireTimer, 0);
    }
    e->Delete();
  }
}

TEST_F(EnemyTest, GroundKindsFollowTheirAnchorAndTheParallax) {
  // Without a ship: the anchor alone, and no tail (a pending shot waits).
  Enemy* e = Make(80, 200, 100);
  e->fireRequest = 1;
  e->firePattern = Enemy::FIRE_RING16;
  const float speed = e->speed;
  e->Update();
  EXPECT_FLOAT_EQ(e->x, 200.0f);
  EXPECT_FLOAT_EQ(e->y, 100.0f + speed);
  EXPECT_EQ(e->fireRequest, 1);
  EXPECT_EQ(ShotCount(), 0);
  // With the ship at x 420 the shift is (420 - 320) / -10 = -10.
  Ship(420, 400);
  e->Update();
  EXPECT_FLOAT_EQ(e->x, 190.0f);
  EXPECT_EQ(e->counter2, -10);
  EXPECT_EQ(ShotCount(), 16);
}

TEST_F(EnemyTest, SatellitesOrbitTheirBossAndFallWithoutIt) {
  g_difficulty = DIFF_HARD;
  OtherEnemy* boss = Boss(10001, 320, 200);
  Enemy* sat = Make(200, 0, 100);  // counter = 0 degrees
  sat->Update();
  EXPECT_EQ(sat->state, 6);
  EXPECT_FLOAT_EQ(sat->x, 320.0f);  // radius 0 in the first frame
  for (int i = 0; i < 10; ++i) sat->Update();
  EXPECT_NEAR(std::hypot(sat->x - 320.0f, sat->y - 200.0f), 20.0f, 1e-3f);
  // A burning boss stops its satellites' fire.
  boss->state = STATE_BURNING;
  sat->fireTimer = 74;
  sat->Update();
  EXPECT_EQ(sat->fireTimer, 1);
  boss->Delete();
  const float y = sat->y;
  sat->Update();
  EXPECT_EQ(sat->state, STATE_HIT);
  EXPECT_FLOAT_EQ(sat->y, y + 4.0f);
}

TEST_F(EnemyTest, CoreBreaksFreeAndEndsEvenWithAFractionalPoint) {
  g_stageNo = STAGE_2;
  OtherEnemy* boss = Boss(10002, 320, 150);
  Ship(320, 420);
  Enemy* core = Make(205, 0, 40);
  core->Update();
  EXPECT_EQ(core->param, 6);
  EXPECT_FLOAT_EQ(core->x, 320.0f);
  EXPECT_FLOAT_EQ(core->y, 150.0f + 40.0f + (150.0f - 240.0f) / 24.0f);
  boss->Delete();
  core->Update();
  EXPECT_EQ(core->kind, 206);
  EXPECT_EQ(core->variant, 50);

  // It slides only between x 32 and 608.
  core->counter = 100;
  core->counter2 = 100;
  core->x = 33.0f;
  core->Update();
  EXPECT_FLOAT_EQ(core->x, 33.0f - 4.0f);
  core->Update();
  EXPECT_FLOAT_EQ(core->x, 29.0f);

  // Burnt down to a fraction of its last point it destroys itself.
  Score* score = MakeScore();
  g_stageFrame = 100;
  g_bossStartFrame = 50;
  core->hp = 0.5f;
  core->Update();
  EXPECT_FALSE(core->alive);
  EXPECT_GT(score->score, 0u);
}

TEST_F(EnemyTest, CoreTimesOutToZeroAndTheNextHitEndsIt) {
  g_stageNo = STAGE_2;
  Ship(320, 420);
  Enemy* core = Make(205, 0, 40);
  core->kind = 206;
  g_bossStartFrame = 100;
  g_stageFrame = 6101;
  core->Update();
  EXPECT_TRUE(core->alive);
  EXPECT_FLOAT_EQ(core->hp, 0.0f);
  core->Update();
  EXPECT_TRUE(core->alive);
  Enemy::Damage(core, 0.0f);
  EXPECT_FALSE(core->alive);
}

TEST_F(EnemyTest, ArmsSwingAndPuffOnOneHalf) {
  g_stageNo = STAGE_2;
  Boss(10002, 320, 150);
  Enemy* left = Make(201, 60, 0);   // starts at -0.5 swinging up
  Enemy* right = Make(202, -60, 0);
  int puffs = 0;
  int turns = 0;
  int32_t lastVariant = left->variant;
  for (int frame = 0; frame < 80; ++frame) {
    g_stageFrame = static_cast<uint32_t>(frame);
    left->Update();
    right->Update();
    EXPECT_GE(left->angle, -0.5f - 1e-3f);
    EXPECT_LE(left->angle, 0.5f + 1e-3f);
    if (left->variant != lastVariant) ++turns;
    lastVariant = left->variant;
  }
  for (const TaskDumpRow& row : TaskDump()) puffs += row.kind == 51 && row.priority == 0.31f ? 1 : 0;
  EXPECT_GE(turns, 3);
  EXPECT_GT(puffs, 0);
  EXPECT_LT(puffs, 20);  // on one half of each swing only
  EXPECT_EQ(SoundCount(SE_ASIOTO), (turns + 1) / 2);
}

TEST_F(EnemyTest, SetPieceTurretRidesBecomesAWreckAndEscapesOnlyAlive) {
  Score* score = MakeScore();
  g_stageNo = STAGE_3;
  OtherEnemy* piece = Boss(3102, 300, 200, TASK_DECOR);
  Ship(300, 460);
  Enemy* turret = Make(207, 10, -20);
  turret->Update();
  EXPECT_FLOAT_EQ(turret->x, 310.0f);
  EXPECT_FLOAT_EQ(turret->y, 180.0f);
  Enemy::Damage(turret, 99.0f);  // a wreck that rides on
  EXPECT_EQ(turret->type, TASK_DECOR);
  piece->y = 600.0f;
  turret->Update();
  EXPECT_FALSE(turret->alive);
  EXPECT_EQ(score->escaped, 0);
  Enemy* alive = Make(207, 10, -20);
  alive->Update();
  EXPECT_FALSE(alive->alive);
  EXPECT_EQ(score->escaped, 1);
}

TEST_F(EnemyTest, BattleshipLeavesAtItsBoundsAndBurnsWhenHit) {
  g_stageNo = STAGE_1;
  Enemy* ship = Make(220, 320, 639);
  ship->speed = -2.0f;
  ship->Update();
  EXPECT_FALSE(ship->alive);
  Enemy* high = Make(220, 320, -127);
  high->speed = 2.0f;
  high->Update();
  EXPECT_FALSE(high->alive);

  Enemy* hit = Make(221, 320, 300);
  hit->variant = 6;
  for (int i = 0; i < 100; ++i) hit->Update();
  EXPECT_TRUE(hit->alive);
  EXPECT_EQ(Explosions().size(), 100u);
  hit->Update();
  EXPECT_FALSE(hit->alive);
  EXPECT_EQ(SoundCount(SE_BOMB02), 1);
  ASSERT_EQ(Shots(SHOT_FLASH).size(), 1u);
  // The flash and the blow-up stand at the ship's own depth (homeX), not
  // over the ordinary enemies.
  EXPECT_EQ(Shots(SHOT_FLASH)[0]->priority, hit->homeX);
  EXPECT_LT(hit->homeX, 0.45f);
}

TEST_F(EnemyTest, BackgroundCraftFramesAndPeelOff) {
  Enemy* large = Make(304, 300, 400);
  std::vector<int32_t> frames;
  for (int i = 0; i < 32; ++i) {
    large->Update();
    if (i % 8 == 7) frames.push_back(static_cast<int32_t>(large->srcRect[0]));
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{160, 320, 160, 0}));

  Enemy* peel = Make(310, 200, 300);
  peel->counter = 1;
  peel->Update();  // 0: done hovering
  for (int i = 0; i < 21; ++i) peel->Update();
  EXPECT_EQ(peel->cell, 1);  // banks left on its way out
  for (int i = 0; i < 10; ++i) peel->Update();
  EXPECT_EQ(peel->cell, 0);
}

}  // namespace
}  // namespace enemy_test
