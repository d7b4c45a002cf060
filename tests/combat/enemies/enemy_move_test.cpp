// Movement of the flying kinds, steering, kind changes, the deleted enemy's
// tail (nothing fired, nothing counted) and the mid-pass priority change.
#include "enemy_fixture.h"

#include "core/audio/sound.h"

namespace enemy_test {
namespace {

TEST_F(EnemyTest, KindThreeZigzagsFortyFivePixels) {
  Enemy* e = Make(3, 200, 50);
  const float x0 = e->x;
  const float y0 = e->y;
  for (int i = 0; i < 29; ++i) e->Update();
  EXPECT_NEAR(e->x - x0, 45.0f, 1e-3f);
  for (int i = 0; i < 30; ++i) e->Update();
  EXPECT_NEAR(e->x - x0, 0.0f, 1e-3f);
  e->Update();  // t = 60: no sideways motion, the cycle restarts
  EXPECT_NEAR(e->x - x0, 0.0f, 1e-3f);
  EXPECT_EQ(e->counter2, 0);
  EXPECT_FLOAT_EQ(e->y - y0, 60.0f * 3.0f);
}

TEST_F(EnemyTest, TrajectoriesOverTheFirstFrames) {
  // Kind 0 from the left drifts right ever faster, kind 1 from the right
  // drifts left by counter2 x speed / 200 a frame.
  Enemy* right = Make(0, 100, 0);
  Enemy* left = Make(1, 500, 0);
  float rx = 100.0f;
  float lx = 500.0f;
  for (int t = 1; t <= 40; ++t) {
    right->Update();
    left->Update();
    rx += static_cast<float>(t) / 100.0f;
    lx -= static_cast<float>(t) / (200.0f / 3.75f);
    ASSERT_FLOAT_EQ(right->x, rx) << t;
    ASSERT_FLOAT_EQ(left->x, lx) << t;
  }
  EXPECT_FLOAT_EQ(right->y, 40.0f * 2.25f);
  EXPECT_FLOAT_EQ(left->y, 40.0f * 3.75f);
  // The banked cells show once the count passes 64 (from the 64th frame).
  for (int t = 41; t <= 64; ++t) right->Update();
  EXPECT_GE(right->cell, 94);

  // Kind 4 brakes by dec(20), fires at speed 1 or less and turns away as 66.
  Ship(320.0f, 400.0f);
  Enemy* braker = Make(4, 100, 40);
  int frames = 0;
  while (braker->kind == 4 && frames < 200) {
    braker->Update();
    ++frames;
  }
  EXPECT_EQ(braker->kind, 66);
  EXPECT_LT(frames, 200);
  EXPECT_EQ(Shots(SHOT_HOMING).size(), 1u);  // its pattern 2
  const float y = braker->y;
  braker->Update();
  EXPECT_LT(braker->y, y);     // climbs
  EXPECT_LT(braker->x, 100.0f);  // away from the centre

  // Kind 29 brakes, then weaves as kind 3 firing round bullets.
  Enemy* weaver = Make(29, 100, 40);
  for (int i = 0; i < 40 && weaver->kind == 29; ++i) weaver->Update();
  EXPECT_EQ(weaver->kind, 3);
  EXPECT_EQ(weaver->firePattern, Enemy::FIRE_ROUND_B);
  EXPECT_FLOAT_EQ(weaver->speed, 3.0f);
}

TEST_F(EnemyTest, EnteringKindsBecomeSolidWhenTheirStepSays) {
  const struct {
    int32_t kind;
    int maxFrames;
  } cases[] = {{30, 200}, {31, 300}, {33, 200}, {35, 600}, {73, 100}};
  Ship(320.0f, 460.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    plat::ClearRecordedSounds();
    Enemy* e = Make(c.kind, 200, 120);
    EXPECT_EQ(e->type, TASK_ENEMY_INTANGIBLE);
    int f = 0;
    bool glowed = false;
    while (e->type != TASK_ENEMY && f < c.maxFrames) {
      e->Update();
      glowed = glowed || e->state == STATE_ENTERING_GLOW;
      ++f;
    }
    EXPECT_EQ(e->type, TASK_ENEMY);
    EXPECT_EQ(e->state, STATE_NORMAL);
    EXPECT_TRUE(glowed);
    EXPECT_GE(SoundCount(SE_TARGET_2), 1);
    e->Delete();
  }
}

TEST_F(EnemyTest, MissileSteering) {
  // The target within the turn step: the missile snaps onto the ship
  // (it starts heading 1.5 rad; the ship lies at 1.5009).
  Player* p = Ship(341.0f, 400.0f);
  Enemy* m = Make(11, 320, 100);
  m->Update();
  const float len = std::hypot(21.0f, 300.0f);
  EXPECT_NEAR(m->homeX, 8.0f * 21.0f / len, 1e-4f);
  EXPECT_NEAR(m->homeY, 8.0f * 300.0f / len, 1e-4f);

  // On the right half with the ship level and to its right (a = 0) the
  // step is 0: no turn.
  p->x = 600.0f;
  p->y = 200.0f;
  Enemy* level = Make(11, 400, 200);
  level->homeX = 0.0f;
  level->homeY = -8.0f;
  level->Update();
  EXPECT_FLOAT_EQ(level->homeX, 0.0f);
  EXPECT_FLOAT_EQ(level->homeY, -8.0f);
  EXPECT_FLOAT_EQ(level->y, 192.0f);

  // Otherwise it turns by the angle's radians taken as degrees, towards the
  // ship, and leaves an after-image.
  Enemy* turning = Make(11, 400, 100);
  turning->homeX = 0.0f;
  turning->homeY = -8.0f;
  const float a = std::atan2(200.0f - 100.0f, 600.0f - 400.0f);
  turning->Update();
  const float turned = std::atan2(turning->homeY, turning->homeX) - std::atan2(-8.0f, 0.0f);
  EXPECT_NEAR(turned, a * kDegree, 1e-4f);
  EXPECT_EQ(Shots(SHOT_AFTERIMAGE).size(), 3u);
}

TEST_F(EnemyTest, SelfDestroyingKinds) {
  // Kind 74 outside the boss fight destroys itself at once, with points and
  // (on HARD, far from the ship) the parting shot.
  Score* score = MakeScore();
  g_difficulty = DIFF_HARD;
  Ship(600.0f, 460.0f);
  g_stagePhase = PHASE_PLAY;
  Enemy* e = Make(74, 100, 100);
  e->Update();
  EXPECT_FALSE(e->alive);
  EXPECT_EQ(score->score, 3000u);
  EXPECT_EQ(Shots(SHOT_SMALL).size(), 1u);
  Enemy* ground = Make(654, 100, 100);  // its stage-4 twin, 300 points
  ground->Update();
  EXPECT_FALSE(ground->alive);
  EXPECT_EQ(score->score, 3300u);
  g_stagePhase = PHASE_BOSS;
  Enemy* boss = Make(74, 100, 100);
  boss->Update();
  EXPECT_TRUE(boss->alive);

  // Kind 72 climbs past the ship and bursts; its after-image stays.
  g_difficulty = DIFF_NORMAL;
  TaskSystemInit();
  Ship(300.0f, 300.0f);
  Enemy* climber = Make(72, 300, 200);
  climber->y = 171.0f;  // 129 above the ship
  climber->Update();
  EXPECT_FALSE(climber->alive);
  EXPECT_EQ(Explosions().size(), 1u);
  EXPECT_EQ(Shots(SHOT_AFTERIMAGE).size(), 1u);

  // The drone warps away at 56 with its sound, and dies in the finale.
  TaskSystemInit();
  plat::ClearRecordedSounds();
  Ship(320.0f, 400.0f);
  Enemy* drone = Make(16, 320, 240);
  drone->variant = 2;
  drone->state = STATE_NORMAL;
  drone->fireTimer = 55;
  drone->Update();
  EXPECT_EQ(SoundCount(SE_WARP), 1);
  EXPECT_EQ(drone->type, TASK_ENEMY_INTANGIBLE);
  for (int i = 0; i < 10 && drone->state != STATE_ENTERING; ++i) drone->Update();
  EXPECT_EQ(drone->state, STATE_ENTERING);
  EXPECT_EQ(drone->alpha, 0);
  g_stagePhase = PHASE_BOSS_FINALE;
  drone->Update();
  EXPECT_FALSE(drone->alive);
}

// A ramming enemy is deleted in its contact step: the rest of its update
// neither fires its pending request nor counts it as escaped.
TEST_F(EnemyTest, DeletedEnemyDoesNotFireOrEscape) {
  Score* score = MakeScore();
  Ship(300.0f, 530.0f);
  Enemy* e = Make(17, 300, 530);  // below the removal line, overlapping the ship
  e->y = 560.0f;
  e->hitH = 40.0f;
  e->firePattern = Enemy::FIRE_AIMED;
  e->fireRequest = 1;
  e->Update();
  EXPECT_FALSE(e->alive);
  EXPECT_EQ(score->kills, 1);
  EXPECT_EQ(score->escaped, 0);
  EXPECT_EQ(ShotCount(), 0);
}

// Counts its updates per frame.
class Probe : public TaskEx {
 public:
  Probe() noexcept { type = TASK_NONE; }
  void Update() override { ++updates; }
  void Draw(SpriteBatch*) override {}
  int updates = 0;
};

// Kind 70 joins priority 0.65 from 0.75 in mid-pass: the walk goes on from
// its new place, so every task between the two runs twice that frame.
TEST_F(EnemyTest, RisingCraftMovesItsPriorityAndDoublesTheUpdatesBetween) {
  auto* below = TaskNew<Probe>(0.6f);
  auto* between = TaskNew<Probe>(0.7f);
  auto* above = TaskNew<Probe>(0.8f);
  Enemy* craft = Make(70, 320, 500, 0.0f, 0.75f);
  craft->counter2 = 40;  // rises no further: becomes kind 71 this frame
  TaskRunAll();
  EXPECT_EQ(craft->kind, 71);
  EXPECT_FLOAT_EQ(craft->priority, 0.65f);
  EXPECT_EQ(below->updates, 1);
  EXPECT_EQ(between->updates, 2);
  EXPECT_EQ(above->updates, 1);
  TaskRunAll();
  EXPECT_EQ(between->updates, 3);  // one update a frame again
}

}  // namespace
}  // namespace enemy_test
