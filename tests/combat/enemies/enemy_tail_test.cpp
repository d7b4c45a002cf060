// The common tail of the update: fire patterns, cell animation, jet trail,
// stage drift, off-screen removal and the entering glow.
#include "enemy_fixture.h"

#include "core/audio/sound.h"

namespace enemy_test {
namespace {

// A kind without a movement step: only the tail runs.
constexpr int32_t kStill = 17;

struct PatternCase {
  int32_t pattern;
  bool needsPlayer;
  int32_t shotKind;
  int count;
  bool aimed;        // angles are offsets from the aim at the ship
  float firstDeg;
  float stepDeg;
  bool jitter;       // +-5 degrees, one draw for the pattern
  float speed;
  int32_t timer;
  float priority;
};

// The ship sits at 45 degrees, 141.4 px away.
constexpr PatternCase kPatternCases[] = {
    {0, false, SHOT_HEAVY, 1, false, 90, 0, false, 4, 0, 0.67f},
    {1, false, SHOT_SMALL_B, 16, false, 0, 22.5f, false, 4, 0, 0.67f},
    {2, true, SHOT_HOMING, 1, true, 0, 0, false, 8, 300, 0.67f},
    {3, true, SHOT_SMALL, 1, true, 0, 0, true, 6, 0, 0.67f},
    {4, true, SHOT_TRACKING, 1, true, 0, 0, false, 3, 35, 0.67f},
    {5, false, SHOT_SMALL_B, 5, false, 70, 10, false, 4, 0, 0.67f},
    {6, true, SHOT_SMALL_B, 5, true, -20, 10, false, 3, 0, 0.67f},
    {8, true, SHOT_SMALL, 2, true, 0, 0, true, 6, 0, 0.67f},
    {9, true, SHOT_SMALL, 3, true, -10, 10, false, 3, 0, 0.67f},
    {10, true, SHOT_ROUND_B, 1, true, 0, 0, true, 3, 0, 0.67f},
    {11, true, SHOT_CHARGE, 1, true, 0, 0, true, 3, 0, 0.71f},
    {12, true, SHOT_SPINNER, 1, true, 0, 0, true, 3, 0, 0.67f},
    {13, true, SHOT_ROUND_C, 1, true, 0, 0, true, 3, 0, 0.67f},
};

float Wrap(float a) {
  while (a > 3.14159265f) a -= 2.0f * 3.14159265f;
  while (a <= -3.14159265f) a += 2.0f * 3.14159265f;
  return a;
}

TEST_F(EnemyTest, FirePatterns) {
  for (const bool withShip : {true, false}) {
    for (const PatternCase& c : kPatternCases) {
      SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << (withShip ? " with" : " without") << " ship");
      TaskSystemInit();
      if (withShip) Ship(420.0f, 340.0f);
      Enemy* e = Make(kStill, 320, 240);
      e->firePattern = c.pattern;
      e->fireRequest = 1;
      e->Update();
      EXPECT_EQ(e->fireRequest, 0);
      auto shots = Shots(c.shotKind);
      if (!withShip && c.needsPlayer) {
        EXPECT_TRUE(shots.empty());
        continue;
      }
      ASSERT_EQ(shots.size(), static_cast<size_t>(c.count));
      const float aim = 45.0f * kDegree;
      const float tolerance = c.jitter ? 5.0f * kDegree + 1e-4f : 1e-4f;
      float firstOffset = 0.0f;
      for (int i = 0; i < c.count; ++i) {
        const float expected = (c.aimed ? aim : 0.0f) + (c.firstDeg + c.stepDeg * static_cast<float>(i)) * kDegree;
        // The charge keeps its raw angle; bullets fly along theirs.
        const float got = c.shotKind == SHOT_CHARGE ? shots[i]->angle : Heading(shots[i]);
        EXPECT_NEAR(Wrap(got - expected), 0.0f, tolerance) << "bullet " << i;
        if (i == 0) firstOffset = Wrap(got - expected);
        EXPECT_NEAR(Wrap(got - expected), firstOffset, 1e-4f) << "one jitter for the pattern";
        EXPECT_FLOAT_EQ(shots[i]->speed, c.speed);
        EXPECT_FLOAT_EQ(shots[i]->priority, c.priority);
        if (c.shotKind != SHOT_CHARGE) {
          EXPECT_EQ(shots[i]->counter2, c.timer);
        }
      }
    }
  }
}

TEST_F(EnemyTest, FirePatternSpecials) {
  // 7 launches a homing missile enemy, ship or not.
  Enemy* launcher = Make(kStill, 320, 240);
  launcher->firePattern = Enemy::FIRE_MISSILE;
  launcher->fireRequest = 1;
  launcher->Update();
  auto enemies = All<Enemy>(TASK_ENEMY);
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_EQ(enemies[1]->kind, KIND_MISSILE);
  EXPECT_FLOAT_EQ(enemies[1]->priority, 0.65f);

  // 8 fires from two muzzles either side of the aim.
  TaskSystemInit();
  Ship(320.0f, 440.0f);
  Enemy* twin = Make(kStill, 320, 240);
  twin->firePattern = Enemy::FIRE_TWIN;
  twin->fireRequest = 1;
  twin->Update();
  const auto pair = Shots(SHOT_SMALL);
  ASSERT_EQ(pair.size(), 2u);
  const float a = Heading(pair[0]);
  EXPECT_NEAR(pair[0]->x, 320.0f + 12.0f * std::cos(a + 0.785f), 1e-3f);
  EXPECT_NEAR(pair[1]->y, 240.0f + 12.0f * std::sin(a - 0.785f), 1e-3f);

  // 4 times its bullet by the distance: 400 px gives 100, 3 px gives 0.
  for (const auto& [dy, timer] : {std::pair{400.0f, 100}, std::pair{3.0f, 0}}) {
    TaskSystemInit();
    Ship(320.0f, 240.0f + dy);
    Enemy* e = Make(kStill, 320, 240);
    e->enemyClass = 1;  // no contact with the ship 3 px away
    e->firePattern = Enemy::FIRE_TRACKING;
    e->fireRequest = 1;
    e->Update();
    ASSERT_EQ(Shots(SHOT_TRACKING).size(), 1u);
    EXPECT_EQ(Shots(SHOT_TRACKING)[0]->counter2, timer);
  }

  // Sounds of the homing shot and the charge; 999 fires nothing.
  TaskSystemInit();
  Ship(320.0f, 440.0f);
  for (int32_t p : {2, 11, 999, 14, -1}) {
    Enemy* e = Make(kStill, 320, 240);
    e->firePattern = p;
    e->fireRequest = 1;
    e->Update();
    EXPECT_EQ(e->fireRequest, 0);
  }
  EXPECT_EQ(SoundCount(SE_YUUDOU2), 1);
  EXPECT_EQ(SoundCount(SE_MM_POWER11), 1);
  EXPECT_EQ(ShotCount(), 1);
}

TEST_F(EnemyTest, FireRequestWaitsBelowTheTopLine) {
  Ship(320.0f, 440.0f);
  Enemy* e = Make(kStill, 320, 32);
  e->firePattern = Enemy::FIRE_AIMED;
  e->fireRequest = 1;
  e->Update();
  EXPECT_EQ(ShotCount(), 0);
  EXPECT_EQ(e->fireRequest, 1);
  e->y = 32.01f;  // the first frame past y 32 fires, without moving further
  e->Update();
  EXPECT_EQ(ShotCount(), 1);
  EXPECT_EQ(e->fireRequest, 0);
}

TEST_F(EnemyTest, AnimationModes) {
  const struct {
    int32_t kind;
    int32_t mode;
    int32_t base;
    int32_t cell;
    int frames;
    int32_t cellAfter;
  } cases[] = {
      {kStill, 0, 8, 10, 10, 10},       // a step after 11 frames
      {kStill, 0, 8, 10, 11, 11},
      {kStill, 0, 8, 10, 44, 10},       // b+2..b+5 loop
      {kStill, 9999, 8, 10, 2, 11},     // every 2 frames
      {kStill, 9999, 8, 10, 12, 8},     // 8 cells: back to b at c % 8 == 0
      {kStill, 9998, 72, 74, 4, 75},    // every 4
      {kStill, 8888, 216, 216, 36, 216},  // 4 cells, every 9
      {kStill, 8888, 216, 216, 27, 219},
      {kStill, 8887, 220, 220, 36, 220},  // wraps at c % 8 == 0
      {kStill, 7777, 224, 224, 45, 229},  // 6 cells
      {kStill, 7777, 224, 224, 54, 224},
      {kStill, 999, 8, 40, 50, 40},     // none
      {kStill, -100, 88, 90, 19, 89},   // banked left: near cell, then far
      {kStill, -100, 88, 90, 39, 88},
      {kStill, -100, 88, 90, 40, 89},
      {kStill, 100, 88, 90, 19, 94},    // banked right
      {kStill, 100, 88, 90, 39, 95},
      {kStill, 100, 88, 90, 40, 94},
      {71, -100, 48, 50, 45, 48},       // kind 71 stays on the far cell
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " after " << c.frames);
    Enemy* e = Make(kStill, 320, 240);
    e->kind = c.kind;
    e->animMode = c.mode;
    e->animBase = c.base;
    e->cell = c.cell;
    e->animTimer = 0;
    e->speed = 0.0f;
    e->fireTimer = 100000;
    for (int i = 0; i < c.frames; ++i) e->Update();
    EXPECT_EQ(e->cell, c.cellAfter);
    EXPECT_FLOAT_EQ(e->srcRect[0], static_cast<float>(c.cellAfter % 16 * 32));
    EXPECT_FLOAT_EQ(e->srcRect[1], static_cast<float>(c.cellAfter / 16 * 32));
    e->Delete();
  }
  // Kinds with a picture of their own keep their rectangle.
  Enemy* craft = Make(304, 320, 240);
  craft->Update();
  EXPECT_FLOAT_EQ(craft->srcRect[2], 160.0f);
}

TEST_F(EnemyTest, RemovalBoundsAndTheEscapedCount) {
  const struct {
    int32_t kind;
    int32_t stage;
    float x, y;
    bool removed;
    bool escaped;
  } cases[] = {
      {kStill, STAGE_1, -80.0f, 200, false, false},  // x + w = -64 stays
      {kStill, STAGE_1, -80.5f, 200, true, true},
      {kStill, STAGE_1, 720.0f, 200, true, true},
      {kStill, STAGE_1, 719.0f, 200, false, false},
      {kStill, STAGE_1, 300, 560.0f, true, true},
      {kStill, STAGE_1, 300, -80.5f, true, true},
      {11, STAGE_1, 300, -300.0f, false, false},     // missiles: below only
      {11, STAGE_1, 300, 560.0f, true, false},       // class 2 is not counted
      {34, STAGE_1, 1000.0f, 200, false, false},     // never removed here
      {34, STAGE_4, 1000.0f, 200, true, false},      // but the wide view removes it
      {kStill, STAGE_4, 800.0f, 200, false, false},
      {kStill, STAGE_4, -273.0f, 200, true, true},
      {kStill, STAGE_6, 911.0f, 200, false, false},  // x - w = 895
      {kStill, STAGE_6, 912.0f, 200, true, true},
  };
  Score* score = MakeScore();
  int escaped = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " stage " << c.stage << " at " << c.x << "," << c.y);
    g_stageNo = c.stage;
    Enemy* e = Make(c.kind, c.x, c.y);
    e->x = c.x;
    e->y = c.y;
    e->speed = 0.0f;
    e->homeX = e->homeY = 0.0f;
    e->Update();
    EXPECT_EQ(!e->alive, c.removed);
    if (c.escaped) ++escaped;
    EXPECT_EQ(score->escaped, escaped);
    e->Delete();
  }
  // A removal is not a death.
  EXPECT_EQ(score->score, 0u);
  EXPECT_TRUE(Explosions().empty());
}

TEST_F(EnemyTest, StageDrift) {
  // Ground kinds are placed from their anchor and the view, and wrap.
  g_stageNo = STAGE_6;
  g_scrollX = 0.0f;
  Enemy* ground = Make(650, 1000, 100);
  ground->Update();
  EXPECT_FLOAT_EQ(ground->x, -280.0f);

  // Others are pushed while the ship holds the scroll edge.
  g_stageNo = STAGE_4;
  Player* p = Ship(256.0f, 400.0f);
  p->speed = 4.0f;
  p->direction = 37;
  Enemy* e = Make(kStill, 799, 100);
  e->Update();
  EXPECT_FLOAT_EQ(e->x, -200.0f);
  Enemy* entering = Make(30, 100, 300);  // a quarter of the push while entering
  entering->Update();
  EXPECT_FLOAT_EQ(entering->x, 101.0f);
  p->x = 384.0f;
  p->direction = 39;
  Enemy* other = Make(kStill, 100, 100);
  other->Update();
  EXPECT_FLOAT_EQ(other->x, 96.0f);
  p->x = 383.0f;  // not at the edge: no push
  other->Update();
  EXPECT_FLOAT_EQ(other->x, 96.0f);
}

TEST_F(EnemyTest, GlowRisesToItsLimit) {
  Enemy* e = Make(kStill, 320, 240);
  e->state = STATE_ENTERING_GLOW;
  for (int i = 0; i < 40; ++i) e->Update();
  EXPECT_EQ(e->glowAlpha, 184);
}

TEST_F(EnemyTest, JetTrailInStageThree) {
  g_stageNo = STAGE_3;
  g_stageFrame = 3;
  Make(3, 320, 100);
  Make(207, 320, 100);  // no trail
  Make(85, 320, 100);   // ground kinds below 100 neither
  TaskRunAll();
  int trails = 0;
  for (const TaskDumpRow& row : TaskDump()) {
    if (row.kind == 52 && row.priority == 0.41f) ++trails;
  }
  EXPECT_EQ(trails, 1);
}

}  // namespace
}  // namespace enemy_test
