// The player's shots: the kind table, the hit pass and what passes through,
// the states the draw moves on, the bullet erasing of burst frame 6, the
// missile margins and homing, the laser segments riding the ship, and the
// effects.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/audio/sound.h"
#include "core/graphics/texture.h"
#include "tests/combat/player/ship_fixture.h"

namespace {

using shiptest::ShipTest;
using shiptest::SittingEnemy;
using shiptest::StandInBullet;

using MyShotTest = ShipTest;

MyShot* Shot(int32_t kind, float x, float y, float speed, int32_t param, float degrees) {
  return TaskNew<MyShot>(kMyShotPriority, kind, x, y, speed, param, degrees * kDegree);
}

TEST_F(MyShotTest, KindTable) {
  struct Row {
    int32_t kind, param, type, state;
    float hitW, hitH, power;
    int32_t slot;
    uint8_t alpha;
    float scale;
  };
  // The param means something different per kind: the rear value raises the main shot from 2 to 3,
  // 100 becomes the alpha of the upward trail, and 77 or 88 names the pod a ring belongs to.
  const Row rows[] = {
      {MYSHOT_NORMAL, 0, TASK_MYSHOT, MYSHOT_STATE_FIRED, 4, 16, 2.0f, TEX_MYSHOT, 255, 1.0f},
      {MYSHOT_NORMAL, kMyShotRearParam, TASK_MYSHOT, MYSHOT_STATE_FIRED, 4, 16, 3.0f, TEX_MYSHOT, 255, 1.0f},
      {MYSHOT_MISSILE, 0, TASK_MYSHOT, MYSHOT_STATE_FIRED, 12, 12, 1.0f, TEX_MYSHOT, 255, 1.0f},
      {MYSHOT_LASER_CENTER, 0, TASK_MYSHOT, MYSHOT_STATE_FLYING, 6, 32, 1.5f, TEX_MYSHOT, 255, 1.0f},
      {MYSHOT_LASER_LEFT, 0, TASK_MYSHOT, MYSHOT_STATE_FLYING, 6, 32, 1.75f, TEX_MYSHOT, 255, 1.0f},
      {MYSHOT_LASER_OUTER_LEFT, 0, TASK_MYSHOT, MYSHOT_STATE_FLYING, 6, 32, 1.25f, TEX_MYSHOT, 255, 1.0f},
      {MYSHOT_FX_EXHAUST, 0, TASK_DECOR, MYSHOT_STATE_FLYING, 0, 0, 10.0f, TEX_PLAYER, 192, 1.0f},
      {MYSHOT_FX_SMOKE, 0, TASK_DECOR, MYSHOT_STATE_FLYING, 0, 0, 10.0f, TEX_PLAYER, 192, 2.0f},
      {MYSHOT_FX_TRAIL, 0, TASK_DECOR, MYSHOT_STATE_FLYING, 0, 0, 10.0f, TEX_PLAYER, 192, 0.75f},
      {MYSHOT_FX_TRAIL_UP, 100, TASK_DECOR, MYSHOT_STATE_FLYING, 0, 0, 10.0f, TEX_PLAYER, 100, 0.75f},
      {MYSHOT_FX_OPTION_LOST, 77, TASK_DECOR, MYSHOT_STATE_FLYING, 0, 0, 1.0f, TEX_PLAYER, 255, 1.0f},
      {MYSHOT_FX_OPTION_BACK, 88, TASK_DECOR, MYSHOT_STATE_FLYING, 0, 0, 1.0f, TEX_PLAYER, 0, 6.4f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    MyShot* s = Shot(r.kind, 100, 100, 0.0f, r.param, 0.0f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, r.type);
    EXPECT_EQ(s->state, r.state);
    EXPECT_FLOAT_EQ(s->hitW, r.hitW);
    EXPECT_FLOAT_EQ(s->hitH, r.hitH);
    // A shot has no energy of its own; hp and maxHp both carry its power.
    EXPECT_FLOAT_EQ(s->hp, r.power);
    EXPECT_FLOAT_EQ(s->maxHp, r.power);
    EXPECT_EQ(s->textureSlot, r.slot);
    EXPECT_EQ(s->alpha, r.alpha);
    EXPECT_FLOAT_EQ(s->scale, r.scale);
  }
  // A trail's speed argument is its draw angle, its angle argument the scale.
  MyShot* trail = TaskNew<MyShot>(0.41f, MYSHOT_FX_TRAIL, 0.0f, 0.0f, 0.3f, 0, 1.5f);
  // TaskNew is called directly because the helper would convert 1.5 as if it were degrees, to
  // about 0.026. An angle argument of 0 gives the 0.75 seen in the table.
  EXPECT_FLOAT_EQ(trail->angle, 0.3f);
  EXPECT_FLOAT_EQ(trail->scale, 1.5f);
  // The main shot flies against its angle; its draw angle is a quarter turn back.
  MyShot* up = Shot(MYSHOT_NORMAL, 0, 0, -16.0f, 0, 90.0f);
  // y grows downwards, so a speed of -16 along 90 degrees climbs: sin 90 is 1, giving -16.
  EXPECT_NEAR(up->vy, -16.0f, 1e-5);
  EXPECT_NEAR(up->angle, 0.0f, 1e-6);
}

TEST_F(MyShotTest, StageFiveBossPowers) {
  struct Row {
    int32_t difficulty, kind;
    float power;
  };
  // On normal and hard the centre laser triples from 1.5 to 4.5, and the side and outer ones reach
  // twice the 1.75 and 1.25 that the kind table lists for their left-hand twins. Easy keeps 1.5.
  // The missile is halved on hard only, and the main shot stays at 2.
  const Row rows[] = {
      {DIFF_NORMAL, MYSHOT_LASER_CENTER, 4.5f}, {DIFF_NORMAL, MYSHOT_LASER_RIGHT, 3.5f},
      {DIFF_HARD, MYSHOT_LASER_OUTER_RIGHT, 2.5f}, {DIFF_EASY, MYSHOT_LASER_CENTER, 1.5f},
      {DIFF_HARD, MYSHOT_MISSILE, 0.5f},          {DIFF_NORMAL, MYSHOT_MISSILE, 1.0f},
      {DIFF_HARD, MYSHOT_NORMAL, 2.0f},
  };
  g_stageNo = STAGE_5;
  g_stagePhase = PHASE_BOSS;
  for (const Row& r : rows) {
    g_difficulty = r.difficulty;
    EXPECT_FLOAT_EQ(Shot(r.kind, 0, 0, 0, 0, 0)->maxHp, r.power) << r.kind << " on " << r.difficulty;
  }
  g_stagePhase = PHASE_PLAY;
  // The stage is still 5 and the difficulty still hard from the last row, so the phase alone takes
  // the bonus away.
  EXPECT_FLOAT_EQ(Shot(MYSHOT_LASER_CENTER, 0, 0, 0, 0, 0)->maxHp, 1.5f);
}

TEST_F(MyShotTest, HitPassDamagesOneEnemyAndSkipsWhatShotsPassThrough) {
  struct Row {
    const char* what;
    int32_t shotKind;
    int32_t enemyKind, enemyType, enemyState;
    // Exactly 9999 marks an enemy that absorbs hits, not any large value: 99999 loses 2 and ends
    // at 99997.
    float enemyMaxHp;
    int32_t phase;
    // The two values together tell where the shot went: 48 and 50 is a hit on the first enemy, 50
    // and 48 means it passed through to the second, and 50 and 50 with the shot spent means it was
    // absorbed.
    float wantEnemyHp, wantBehindHp;
    bool spent;
    std::vector<int> sounds;
  };
  // The first enemy sits on top of an ordinary one with 50 hp.
  const Row rows[] = {
      {"ordinary", MYSHOT_NORMAL, 3, TASK_ENEMY, STATE_NORMAL, 50, PHASE_PLAY, 48, 50, true, {SE_BOMB01}},
      {"missile", MYSHOT_MISSILE, 3, TASK_ENEMY, STATE_NORMAL, 50, PHASE_PLAY, 49, 50, true, {SE_BOMB01}},
      {"laser is silent", MYSHOT_LASER_LEFT, 3, TASK_ENEMY, STATE_NORMAL, 50, PHASE_PLAY, 48.25f, 50, true, {}},
      {"kind 200", MYSHOT_NORMAL, 200, TASK_ENEMY, STATE_NORMAL, 50, PHASE_PLAY, 50, 50, true, {SE_KINKIN}},
      {"9999 hp", MYSHOT_NORMAL, 3, TASK_ENEMY, STATE_NORMAL, 9999, PHASE_PLAY, 9999, 50, true, {SE_KINKIN}},
      {"9999 laser", MYSHOT_LASER_CENTER, 3, TASK_ENEMY, STATE_NORMAL, 9999, PHASE_PLAY, 9999, 50, true, {}},
      {"99999 is worn down", MYSHOT_NORMAL, 3, TASK_ENEMY, STATE_NORMAL, 99999, PHASE_PLAY, 99997, 50, true,
       {SE_BOMB01}},
      {"entering", MYSHOT_NORMAL, 3, TASK_ENEMY, STATE_ENTERING, 50, PHASE_PLAY, 50, 48, true, {SE_BOMB01}},
      {"entering glow", MYSHOT_NORMAL, 3, TASK_ENEMY, STATE_ENTERING_GLOW, 50, PHASE_PLAY, 50, 48, true,
       {SE_BOMB01}},
      {"passes shots", MYSHOT_NORMAL, 3, TASK_ENEMY, STATE_PASS_SHOTS, 50, PHASE_PLAY, 50, 48, true, {SE_BOMB01}},
      {"type 2", MYSHOT_NORMAL, 3, TASK_ENEMY_INTANGIBLE, STATE_NORMAL, 50, PHASE_PLAY, 50, 48, true,
       {SE_BOMB01}},
      {"boss finale", MYSHOT_NORMAL, 3, TASK_ENEMY, STATE_NORMAL, 50, PHASE_BOSS_FINALE, 50, 50, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Reset();
    plat::ClearRecordedSounds();
    g_stagePhase = r.phase;
    auto* e = TaskNew<SittingEnemy>(0.6f, 200.0f, 150.0f, r.enemyMaxHp);
    e->kind = r.enemyKind;
    e->type = r.enemyType;
    e->state = r.enemyState;
    // Same place as the first enemy but created later, so the hit pass meets it second.
    auto* behind = TaskNew<SittingEnemy>(0.6f, 200.0f, 150.0f, 50.0f);
    // With speed 0 the shot stays 10 below the enemies and overlaps both from the start.
    MyShot* s = Shot(r.shotKind, 200, 160, 0.0f, 0, 270.0f);
    s->Update();
    EXPECT_FLOAT_EQ(e->hp, r.wantEnemyHp);
    EXPECT_FLOAT_EQ(behind->hp, r.wantBehindHp);  // a shot hits one enemy at most
    // Read after Update alone; a draw would already have moved the state from spent to done.
    EXPECT_EQ(s->state == MYSHOT_STATE_SPENT, r.spent);
    EXPECT_EQ(Sounds(), r.sounds);
    if (r.spent) {
      EXPECT_EQ(s->direction, 40);  // the enemy was above the shot
    }
    // The last row leaves the finale phase behind, in which the check after the loop would hit
    // nothing.
    g_stagePhase = PHASE_PLAY;
  }
  // An enemy level with or below the shot puts the spark below.
  Reset();
  TaskNew<SittingEnemy>(0.6f, 200.0f, 170.0f, 50.0f);
  MyShot* s = Shot(MYSHOT_NORMAL, 200, 160, 0.0f, 0, 270.0f);
  s->Update();
  EXPECT_EQ(s->direction, 38);
}

TEST_F(MyShotTest, DrawMovesFiredToFlyingAndSpentToDone) {
  TaskNew<SittingEnemy>(0.6f, 200.0f, 100.0f, 50.0f);
  MyShot* s = Shot(MYSHOT_NORMAL, 200, 300, -16.0f, 0, 90.0f);
  // Fired alongside the main shot for contrast: the draw leaves its state at fired.
  MyShot* m = Shot(MYSHOT_MISSILE, 100, 300, 12.0f, 0, 240.0f);
  DrawOnly();
  // Pictures are told apart by the top left corner of their source rectangle: 8, 0 is the muzzle
  // flash and 32, 0 the spark.
  auto count = [&](int left, int top) {
    int n = 0;
    for (const auto& d : Draws()) n += d.src.left == left && d.src.top == top ? 1 : 0;
    return n;
  };
  EXPECT_EQ(count(8, 0), 1);  // the main shot's muzzle flash, the missile has none
  EXPECT_EQ(s->state, MYSHOT_STATE_FLYING);
  EXPECT_EQ(m->state, MYSHOT_STATE_FIRED);
  DrawOnly();
  // The flash lasts one draw, because that draw moved the state on to flying.
  EXPECT_EQ(count(8, 0), 0);

  // Fly into the enemy: spent, no move that update, the spark on the next draw.
  for (int i = 0; i < 20 && s->state == MYSHOT_STATE_FLYING; ++i) Frame();
  // Twenty frames at 16 pixels cover 320, more than the 200 to the enemy, so running out of frames
  // means a missed hit. A frame updates and then draws, so spent is never seen here.
  ASSERT_EQ(s->state, MYSHOT_STATE_DONE);  // the frame's draw already ran
  ASSERT_EQ(count(32, 0), 1);
  for (const auto& d : Draws())
    if (d.src.left == 32 && d.src.top == 0) {
      // The enemy was above, so the spark sits 20 higher than the shot.
      EXPECT_FLOAT_EQ(d.position.y, s->y - 20.0f);
      EXPECT_EQ(d.argb, 0xA0FFFFFFu);
    }
  Frame();
  // A done shot is removed by the update after its spark was drawn.
  EXPECT_EQ(s->alive, 0);
}

TEST_F(MyShotTest, OnlyBurstFrameSixErasesBulletsAndNotKindsSevenAndTen) {
  // The overlap is strict: 32 of segment, 32 of reach and 4 of bullet make 68. A bullet at 133 is
  // 67 away and goes; one at 132 is exactly 68 away and stays.
  struct Row {
    int32_t param, bulletKind;
    float bulletY;
    bool erased;
  };
  // The segment at y 200 spans 168..232; the reach adds 32 each way and a
  // bullet's half height is 4.
  const Row rows[] = {
      {6, 1, 200, true},  {5, 1, 200, false}, {7, 1, 200, false}, {6, 7, 200, false}, {6, 10, 200, false},
      {6, 1, 133, true},  {6, 1, 132, false}, {6, 1, 267, true},  {6, 1, 268, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "param " << r.param << " kind " << r.bulletKind << " y " << r.bulletY);
    Reset();
    auto* b = TaskNew<StandInBullet>(0.67f, r.bulletKind, 305.0f, r.bulletY);
    MyShot* s = Shot(MYSHOT_LASER_RIGHT, 300, 200, 0.0f, r.param, 270.0f);
    // HitTest alone keeps the segment at y 200; a full Update would also move it and shift the
    // limits.
    s->HitTest();
    // Erasing only takes the bullet's hp to 0, so that is what is checked, not whether the task is
    // gone.
    EXPECT_EQ(b->hp == 0.0f, r.erased);
  }
  // A segment spent on an enemy erases nothing.
  Reset();
  TaskNew<SittingEnemy>(0.6f, 300.0f, 200.0f, 50.0f);
  auto* b = TaskNew<StandInBullet>(0.67f, 1, 300.0f, 200.0f);
  // The frame is the erasing one, so only the hit on the enemy can have spared the bullet.
  Shot(MYSHOT_LASER_RIGHT, 300, 200, 0.0f, kMyShotEraseFrame, 270.0f)->HitTest();
  EXPECT_FLOAT_EQ(b->hp, 1.0f);
}

TEST_F(MyShotTest, MissileMarginsWithAndWithoutATarget) {
  struct Row {
    int32_t stage;
    bool target;
    float x, y;
    bool kept;
  };
  // A missile's picture is 24 x 24.
  const Row rows[] = {
      {STAGE_1, true, 807, 240, true},  {STAGE_1, true, 808, 240, false},
      {STAGE_1, true, 320, 647, true},  {STAGE_1, true, 320, 648, false},
      {STAGE_1, true, 320, -268, true}, {STAGE_1, true, 320, -268.5f, false},
      {STAGE_1, true, -167, 240, true}, {STAGE_1, true, -168.5f, 240, false},
      {STAGE_6, true, 679, 240, true},  {STAGE_6, true, 680, 240, false},
      {STAGE_6, true, 320, -40, true},  {STAGE_6, true, 320, -40.5f, false},
      {STAGE_1, false, 679, 240, true}, {STAGE_1, false, 680, 240, false},
  };
  // With a target the missile may stray 168 beyond the 640 x 480 screen on the right and bottom
  // and 268 above the top; in stage 6, or with no target, the limit is 40. The right and bottom
  // limits are already outside (808 goes), while the top one is still inside (-268 stays).
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "stage " << r.stage << " at " << r.x << "," << r.y);
    Reset();
    g_stageNo = r.stage;
    Ship();
    if (r.target) TaskNew<SittingEnemy>(0.6f, 320.0f, 100.0f, 50.0f);
    MyShot* m = Shot(MYSHOT_MISSILE, r.x, r.y, 12.0f, 0, 0.0f);
    // Standing still, the missile is judged at exactly the place in the row.
    m->vx = m->vy = 0.0f;
    m->counter = 0;  // homing over
    m->Update();
    EXPECT_EQ(m->alive != 0, r.kept);
  }
}

TEST_F(MyShotTest, MissileFindsItsTargetByListPlace) {
  Ship();
  // The param 1 asks for the second enemy in the list, as places count from 0.
  MyShot* m = Shot(MYSHOT_MISSILE, 400, 300, 12.0f, 1, 270.0f);
  // No enemy 1 yet: straight on.
  const float vx = m->vx, vy = m->vy;
  // This one takes place 0, so the missile ignores it even though it is the only enemy.
  TaskNew<SittingEnemy>(0.6f, 100.0f, 300.0f, 50.0f);
  m->Update();
  EXPECT_FLOAT_EQ(m->vx, vx);
  EXPECT_FLOAT_EQ(m->vy, vy);
  EXPECT_EQ(m->counter, 50);  // the homing clock waits too
  // Enemy 1 appears straight ahead: the missile snaps onto it.
  TaskNew<SittingEnemy>(0.6f, 400.0f, 100.0f, 50.0f);
  m->Update();
  EXPECT_EQ(m->counter, 49);
  // A snap sets the velocity straight at the target and keeps the speed, hence exactly 0 and -12.
  EXPECT_FLOAT_EQ(m->vx, 0.0f);
  EXPECT_FLOAT_EQ(m->vy, -12.0f);
}

TEST_F(MyShotTest, HomingSnapsOrTurnsFourDegreesTimesTheBearing) {
  struct Row {
    const char* what;
    float x, y, degrees, tx, ty;
    bool snaps;
    float turn;  // the expected change of heading toward the target, radians
  };
  // Four degrees in radians. It is multiplied by the bearing, so the turn is not a fixed step: a
  // target straight up gives 1.5708 x 0.0698, about 0.11 radians or 6.3 degrees.
  const float k = 0.0698132f;
  const float halfPi = 1.5707964f;
  // The bearing depends on the half of the screen the missile is in. A target to the right counts
  // as 0 from the right half, so there is no turn at all, but as pi from the left half, which
  // doubles the turn for a target straight up. One degree off course is near enough to snap; 30
  // degrees is not.
  const Row rows[] = {
      {"nearly on course", 400, 300, 269, 400, 100, true, 0},
      {"off course, right half", 400, 300, 240, 400, 100, false, halfPi * k},
      {"off course, left half", 300, 300, 240, 300, 100, false, halfPi * k},
      {"right half, target ahead to the right: no turn", 340, 300, 270, 540, 300, false, 0},
      {"left half, target to the right: a wide turn", 300, 300, 270, 500, 300, false, 2 * halfPi * k},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Reset();
    Ship(320.0f, 460.0f);
    TaskNew<SittingEnemy>(0.6f, r.tx, r.ty, 50.0f);
    MyShot* m = Shot(MYSHOT_MISSILE, r.x, r.y, 12.0f, 0, r.degrees);
    const float dx = r.tx - r.x, dy = r.ty - r.y;
    // The angle between a velocity and the line from the starting point to the target. Using the
    // same line before and after leaves only the change of heading, positive when it turned
    // towards the target.
    auto off = [&](float vx, float vy) {
      return std::acos((vx * dx + vy * dy) / (std::hypot(vx, vy) * std::hypot(dx, dy)));
    };
    const float before = off(m->vx, m->vy);
    m->Update();
    EXPECT_NEAR(std::hypot(m->vx, m->vy), 12.0f, 1e-4);
    if (r.snaps) {
      EXPECT_FLOAT_EQ(m->vx, dx / std::hypot(dx, dy) * 12.0f);
      EXPECT_FLOAT_EQ(m->vy, dy / std::hypot(dx, dy) * 12.0f);
    } else {
      EXPECT_NEAR(before - off(m->vx, m->vy), r.turn, 1e-4);
    }
  }
  // After 49 homing updates the missile flies straight.
  Reset();
  Ship(320.0f, 460.0f);
  TaskNew<SittingEnemy>(0.6f, 400.0f, 100.0f, 50.0f);
  MyShot* m = Shot(MYSHOT_MISSILE, 400, 300, 12.0f, 0, 240.0f);
  // The clock starts at 50, so 49 homing updates leave 1. The target is 30 degrees off course,
  // which would turn a missile that was still homing.
  m->counter = 1;
  const float vx = m->vx;
  m->Update();
  EXPECT_FLOAT_EQ(m->vx, vx);
}

TEST_F(MyShotTest, MissileAnimatesEveryFiveUpdates) {
  Ship();
  TaskNew<SittingEnemy>(0.6f, 600.0f, 50.0f, 50.0f);  // a target: without one a missile only flies
  std::srand(2);
  MyShot* m = Shot(MYSHOT_MISSILE, 320, 240, 0.0f, 0, 0.0f);
  // The starting frame is read back rather than assumed, and the remainder covers the wrap from
  // frame 3 to 0.
  const int first = m->missileFrame;
  EXPECT_FLOAT_EQ(m->srcRect[0], 0.0f);
  for (int i = 0; i < 5; ++i) m->Update();
  EXPECT_EQ(m->missileFrame, (first + 1) % 4);
  // Cells are 24 wide: frame 2 spans 48 to 72.
  EXPECT_FLOAT_EQ(m->srcRect[0], 24.0f * m->missileFrame);
  EXPECT_FLOAT_EQ(m->srcRect[2], 24.0f * m->missileFrame + 24.0f);
}

TEST_F(MyShotTest, LaserSegmentsRideTheShip) {
  Player* p = Ship(300.0f, 400.0f);
  MyShot* centre = Shot(MYSHOT_LASER_CENTER, 300, 398, 30.0f, 0, 270.0f);
  MyShot* left = Shot(MYSHOT_LASER_LEFT, 286, 400, 30.0f, 0, 270.0f);
  MyShot* outer = Shot(MYSHOT_LASER_OUTER_RIGHT, 290, 400, 30.0f, 0, 110.0f);
  MyShot* outerL = Shot(MYSHOT_LASER_OUTER_LEFT, 310, 400, 30.0f, 0, 70.0f);
  // Moved after the segments were made, so their new places show whether they follow the ship.
  p->x = 310.0f;
  for (MyShot* s : {centre, left, outer, outerL}) s->Update();
  EXPECT_FLOAT_EQ(centre->x, 310.0f);
  EXPECT_FLOAT_EQ(centre->y, 368.0f);
  // The left segment keeps its 14 to the left of the ship: 310 - 14.
  EXPECT_FLOAT_EQ(left->x, 296.0f);
  // The outer segments first fly once along their angle...
  EXPECT_NEAR(outer->x, 290.0f + 30.0f * std::cos(110.0f * kDegree), 1e-4);
  EXPECT_NEAR(outer->y, 400.0f + 30.0f * std::sin(110.0f * kDegree), 1e-4);
  // ...then stand beside the ship and climb.
  outer->Update();
  outerL->Update();
  // The outer segments stand 26 to either side of the ship at 310. The right one began at 290,
  // left of the ship, so it has crossed over.
  EXPECT_FLOAT_EQ(outer->x, 336.0f);
  EXPECT_FLOAT_EQ(outerL->x, 284.0f);
  EXPECT_FLOAT_EQ(outer->angle, 0.0f);
  const float y = outer->y;
  outer->Update();
  EXPECT_FLOAT_EQ(outer->y, y - 30.0f);
}

TEST_F(MyShotTest, EffectsFadeAndLeaveWithOrWithoutAShip) {
  struct Row {
    int32_t kind, param;
    // Fades lose 8 an update from 192 unless a param sets the alpha. The exhaust goes at 8, after
    // 184 / 8 = 23 updates, and smoke and trails at 16, after 22. A trail starting at 20 falls to
    // 12 on its first update and is gone at once.
    int updates;  // until deleted
  };
  const Row rows[] = {
      {MYSHOT_FX_EXHAUST, 0, 23},  // 192 down by 8 to 8
      {MYSHOT_FX_SMOKE, 0, 22},    // to 16
      {MYSHOT_FX_TRAIL, 0, 22},
      {MYSHOT_FX_TRAIL_UP, 0, 22},
      {MYSHOT_FX_TRAIL, 20, 1},
      {MYSHOT_FX_OPTION_LOST, 77, 30},
      {MYSHOT_FX_OPTION_BACK, 88, 30},  // 0 up by 8 to 240
  };
  for (bool ship : {true, false}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << "kind " << r.kind << (ship ? " with" : " without") << " a ship");
      Reset();
      plat::ClearRecordedSounds();
      if (ship) Ship();
      MyShot* e = Shot(r.kind, 320, 100, 0.0f, r.param, 0.0f);
      int n = 0;
      // The limit of 100 makes an effect that never ends fail the count instead of hanging.
      while (e->alive != 0 && n < 100) {
        e->Update();
        ++n;
      }
      EXPECT_EQ(n, r.updates);
      // The returning ring sounds once in its whole life, not once an update; the other effects
      // are silent.
      EXPECT_EQ(Sounds(), r.kind == MYSHOT_FX_OPTION_BACK ? std::vector<int>{SE_OPT_ON2} : std::vector<int>{});
    }
  }
}

TEST_F(MyShotTest, PodRingsFollowTheirPod) {
  // A bare pod with only the type and kind a ring searches for; its empty Update keeps it where
  // the test puts it.
  class Pod : public TaskEx {
   public:
    explicit Pod(int32_t k) noexcept {
      type = TASK_OPTION;
      kind = k;
    }
    void Update() override {}
    void Draw(SpriteBatch*) override {}
  };
  // A decoy: a ring that took the first pod it found would end up at x 100.
  auto* right = TaskNew<Pod>(0.5f, 77);
  auto* left = TaskNew<Pod>(0.5f, 88);
  right->x = 100.0f;
  left->x = 200.0f;
  left->y = 50.0f;
  MyShot* ring = Shot(MYSHOT_FX_OPTION_BACK, 0, 0, 0.0f, 88, 0.0f);
  ring->Update();
  EXPECT_FLOAT_EQ(ring->x, 200.0f);
  EXPECT_FLOAT_EQ(ring->y, 50.0f);
  // One update shrinks the ring by 0.2 from 6.4 and raises its alpha by 8 from 0.
  EXPECT_FLOAT_EQ(ring->scale, 6.2f);
  EXPECT_EQ(ring->alpha, 8);
}

}  // namespace
