// Construction from the kinds table, SetParam and drawing.
#include "enemy_fixture.h"

#include "core/graphics/texture.h"

namespace enemy_test {
namespace {

struct KindCase {
  int32_t asked;
  int32_t stage;
  float x;
  float y;
  int32_t kind;  // stored
  int32_t type;
  int32_t state;
  float hp;
  float speed;  // kDrawn: not checked
  int32_t enemyClass;
  int32_t cell;
  int32_t animMode;
  int32_t firePattern;
  int32_t scoreValue;
  int32_t variant;
  int32_t textureSlot;
  int32_t shadowMode;
};

constexpr float kDrawn = -1000.0f;
constexpr int32_t kDrawnCell = -1000;

// A sample of rows: the Becomes column, defaults of kinds without a row,
// entering kinds, background craft, the scene-dependent values.
constexpr KindCase kKindCases[] = {
    {0, 1, 319.9f, 0, 0, TASK_ENEMY, 2, 1, 2.25f, 0, 90, 0, 3, 100, 14, TEX_ENEMY, 0},
    {0, 1, 320.0f, 0, 1, TASK_ENEMY, 2, 1, 2.25f, 0, 90, 0, 3, 100, 14, TEX_ENEMY, 0},
    {1, 2, 100.0f, 0, 0, TASK_ENEMY, 2, 1, 3.75f, 0, 90, 0, 3, 100, 14, TEX_ENEMY, 2},
    {3, 1, 100, 0, 3, TASK_ENEMY, 2, 3, 3, 0, 10, 9999, 3, 100, 2, TEX_ENEMY, 0},
    {12, 3, 100, 0, 12, TASK_ENEMY, 2, 3, 5, 0, 74, 9998, 999, 5000, 2, TEX_ENEMY, 2},
    {13, 1, 100, 0, 13, TASK_ENEMY, 2, 2, 5, 0, 2, 0, 0, 100, 2, TEX_ENEMY, 0},       // no row
    {15, 1, 100, 0, 11, TASK_ENEMY, 2, 1, 8, 2, 255, 999, 999, 100, 2, TEX_ENEMY, 0},  // becomes 11
    {16, 7, 100, 0, 16, TASK_ENEMY_INTANGIBLE, 2, 4, 4, 1, 186, 9999, 3, 100, 5, TEX_ENEMY, 0},
    {30, 1, 100, 0, 30, TASK_ENEMY_INTANGIBLE, 41, 4, 3, 0, 82, 9999, 9, 100, 2, TEX_ENEMY, 0},
    {34, 1, 100, 0, 34, TASK_ENEMY, 43, 1, 8, 2, 255, 999, 999, 100, 2, TEX_ENEMY, 0},
    {70, 3, 100, 0, 70, TASK_ENEMY_INTANGIBLE, 41, 6, 8, 0, 34, 0, 12, 100, 15, TEX_ENEMY, 7},
    {71, 1, 100, 0, 9, TASK_ENEMY, 2, 6, 2, 0, 50, 0, 0, 100, 2, TEX_ENEMY, 0},
    {75, 1, 100, 0, 74, TASK_ENEMY, 2, 24, 0.4f, 0, 106, 0, 12, 3000, 2, TEX_ENEMY, 0},
    {82, 3, 100, 0, 81, TASK_DECOR, 2, 2, -0.04f, 12, 1, 999, 999, 100, 82, TEX_BG_B, 0},
    {87, 2, 100, 100, 87, TASK_DECOR, 2, 6, 1.0f, 11, 2, 999, 999, 100, 87, TEX_BG_B, 6},
    {205, 2, 10, 20, 205, TASK_ENEMY, 2, 600, 0.1f, 2, 999, 999, 11, 50000, 1, TEX_BOSS, 4},
    {221, 1, 100, 0, 220, TASK_DECOR, 41, 0, 0.8f, 1, 14, 999, 0, 100, 0, TEX_BG_D, 0},
    {301, 1, 100, 0, 300, TASK_DECOR, 41, 0, 3.0f, 1, 83, 999, 0, 100, 15, TEX_PLAYER, 0},
    {301, 101, 100, 0, 300, TASK_DECOR, 41, 0, 1.5f, 1, 83, 999, 0, 100, 15, TEX_PLAYER, 0},
    {305, 1, 100, 0, 304, TASK_DECOR, 41, 0, 1.8f, 1, 0, 999, 0, 100, 16, TEX_PLAYER, 0},
    {312, 1, 100, 0, 311, TASK_DECOR, 41, 0, 0, 1, 83, 999, 0, 100, 2, TEX_PLAYER, 3},
    {321, 5, 100, 0, 321, TASK_ENEMY, 2, 36, 1.5f, 0, kDrawnCell, 9998, 0, 10000, 0, TEX_ENEMY, 0},
    {655, 4, 100, 50, 654, TASK_ENEMY, 2, 24, 0.4f, 0, 106, 0, 12, 300, 2, TEX_ENEMY, 0},
    {803, 5, 100, 0, 803, TASK_ENEMYSHOT, 24, 9997, 12, 2, 100, 999, 999, 100, 2, TEX_ENEMY, 0},
};

TEST_F(EnemyTest, KindsTableSample) {
  g_scrollSpeed = 0.5f;
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.asked << " in scene " << c.stage);
    g_stageNo = c.stage;
    Enemy* e = Make(c.asked, c.x, c.y);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, c.kind);
    EXPECT_EQ(e->type, c.type);
    EXPECT_EQ(e->state, c.state);
    EXPECT_FLOAT_EQ(e->hp, c.hp);
    EXPECT_FLOAT_EQ(e->maxHp, c.hp);
    if (c.speed > kDrawn) {
      EXPECT_FLOAT_EQ(e->speed, c.speed);
    }
    EXPECT_EQ(e->enemyClass, c.enemyClass);
    if (c.cell != kDrawnCell) {
      EXPECT_EQ(e->cell, c.cell);
    }
    EXPECT_EQ(e->animMode, c.animMode);
    EXPECT_EQ(e->firePattern, c.firePattern);
    EXPECT_EQ(e->scoreValue, c.scoreValue);
    EXPECT_EQ(e->variant, c.variant);
    EXPECT_EQ(e->textureSlot, c.textureSlot);
    EXPECT_EQ(e->shadowMode, c.shadowMode);
    e->Delete();
  }
}

TEST_F(EnemyTest, DrawnAndDerivedStartValues) {
  // Kinds without a row: 2 hp, speed 5, a fire timer of 20-39.
  for (int32_t k : {13, 17, 57, 90, 206, 500}) {
    Enemy* e = Make(k, 100, 0);
    EXPECT_FLOAT_EQ(e->hp, 2.0f) << k;
    EXPECT_GE(e->fireTimer, 20) << k;
    EXPECT_LT(e->fireTimer, 40) << k;
    EXPECT_EQ(e->counter, 100) << k;
    EXPECT_EQ(e->counter2, 200) << k;
  }
  // Rows that leave the fire timer blank keep 0.
  EXPECT_EQ(Make(52, 0, 0)->fireTimer, 0);
  EXPECT_EQ(Make(29, 0, 0)->fireTimer, 0);

  // Missiles start falling: 8 (cos 1.5, sin 1.5); kind 72 rising, 8 px lower.
  Enemy* m = Make(11, 100, 50);
  EXPECT_NEAR(m->homeX, 0.566f, 1e-3f);
  EXPECT_NEAR(m->homeY, 7.98f, 1e-2f);
  Enemy* climber = Make(72, 100, 50);
  EXPECT_NEAR(climber->homeY, -1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(climber->y, 58.0f);

  // Kind 33 waits above the screen as many frames as its spawn y.
  Enemy* k33 = Make(33, 200, 150);
  EXPECT_EQ(k33->counter, 150);
  EXPECT_FLOAT_EQ(k33->y, -16.0f);
  EXPECT_FLOAT_EQ(k33->homeY, 150.0f);

  // Ground kinds anchor at their spawn point; 651/652 are shifted by the view.
  g_scrollX = 40.0f;
  Enemy* k651 = Make(651, 100, 20);
  EXPECT_FLOAT_EQ(k651->homeX, 100.0f);
  EXPECT_FLOAT_EQ(k651->x, 140.0f);
  Enemy* k89 = Make(89, 100, 20);
  EXPECT_FLOAT_EQ(k89->y, 4.0f);
  EXPECT_FLOAT_EQ(k89->homeY, 4.0f);

  // The stage-2 boss's pieces wait off screen with their offset kept.
  Enemy* arm = Make(201, 30, -40);
  EXPECT_FLOAT_EQ(arm->x, -100.0f);
  EXPECT_FLOAT_EQ(arm->homeX, 30.0f);
  EXPECT_FLOAT_EQ(arm->homeY, -40.0f);

  // Boss weapons are aimed by the angle argument.
  Enemy* shot = Make(802, 300, 100, 0.5f);
  EXPECT_FLOAT_EQ(shot->homeX, 12.0f * std::cos(0.5f));
  EXPECT_FLOAT_EQ(shot->angle, 0.5f - 3.14159265f / 2.0f);
  // The battleship takes the angle argument only when it is not 0.
  EXPECT_FLOAT_EQ(Make(220, 0, 0, 0.0f)->angle, 0.0f);
  EXPECT_FLOAT_EQ(Make(222, 0, 0, 0.3f)->angle, 0.3f);

  // The drone heads for its target.
  Enemy* drone = Make(16, 320, 240);
  EXPECT_NEAR(std::atan2(drone->velY, drone->velX), std::atan2(drone->homeY - 240.0f, drone->homeX - 320.0f),
              1e-4f);
  EXPECT_NEAR(std::hypot(drone->velX, drone->velY), 4.0f, 1e-4f);
}

TEST_F(EnemyTest, CoreHitPointsFollowTheDifficulty) {
  const struct {
    int32_t difficulty;
    float hp;
  } cases[] = {{DIFF_EASY, 500}, {DIFF_NORMAL, 600}, {DIFF_HARD, 700}};
  for (const auto& c : cases) {
    g_difficulty = c.difficulty;
    EXPECT_FLOAT_EQ(Make(205, 0, 0)->hp, c.hp);
  }
}

TEST_F(EnemyTest, LayeredStructureBuildsItsLowerLayersInStagesTwoAndThree) {
  g_stageNo = STAGE_1;
  Make(84, 200, 300);
  EXPECT_EQ(TaskCount(TASK_ENEMY), 1u);

  TaskSystemInit();
  g_stageNo = STAGE_2;
  Enemy* top = Make(84, 200, 300);
  EXPECT_FLOAT_EQ(top->y, 236.0f);
  EXPECT_FLOAT_EQ(top->homeY, 236.0f);
  const auto layers = All<Enemy>(TASK_ENEMY);
  ASSERT_EQ(layers.size(), 4u);
  // Lower priority first: the three layers at 0.4, then the top at 0.65.
  const struct {
    int32_t variant;
    float y;
  } expected[] = {{83, 226}, {82, 216}, {81, 206}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(layers[i]->kind, 81);
    EXPECT_EQ(layers[i]->variant, expected[i].variant);
    EXPECT_FLOAT_EQ(layers[i]->y, expected[i].y);
    EXPECT_FLOAT_EQ(layers[i]->priority, 0.4f);
  }
}

TEST_F(EnemyTest, SetParamWritesOneFieldEach) {
  Enemy* e = Make(652, 0, 0);
  e->SetParam(1, 42);
  e->SetParam(2, 51);
  e->SetParam(3, 3);
  e->SetParam(4, 12);
  e->SetParam(5, 77);
  e->SetParam(0, 77);
  EXPECT_EQ(e->state, 42);
  EXPECT_EQ(e->variant, 51);
  EXPECT_EQ(e->param, 3);
  EXPECT_EQ(e->enemyClass, 12);
}

// --- Drawing ------------------------------------------------------------------

TEST_F(EnemyTest, DrawShowsOneRedFrameAfterAHit) {
  Enemy* e = Make(3, 200, 100);
  e->Damage(1.0f);
  ASSERT_EQ(e->state, STATE_HIT);
  DrawOnly();
  auto draws = Draws();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().argb, 0xFFFF0000u);
  EXPECT_EQ(e->state, STATE_NORMAL);
  DrawOnly();
  EXPECT_EQ(Draws().back().argb, 0xFFFFFFFFu);
}

TEST_F(EnemyTest, DrawLayersShadowOverlayBarrelAndGlow) {
  g_stageNo = STAGE_2;  // shadows on
  g_stageFrame = 7;
  Enemy* diver = Make(0, 100, 100);  // overlay 14, shadow mode 2
  diver->Draw(&recorder);
  auto d = Draws();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].argb, 0x40000000u);  // shadow first
  // The shadow lands 12 px lower right of the sprite.
  const Vec2 shadow = d[0].transform.Apply({d[0].position.x, d[0].position.y});
  const Vec2 body = d[2].transform.Apply({d[2].position.x, d[2].position.y});
  EXPECT_NEAR(shadow.x - body.x, 12.0f, 1e-3f);
  EXPECT_NEAR(shadow.y - body.y, 12.0f, 1e-3f);
  EXPECT_EQ(d[1].argb, 0x80FFFFFFu);  // flame overlay, odd frame
  EXPECT_EQ(d[1].src.top, 480);
  EXPECT_EQ(d[1].src.left, 32);  // frame 7 % 3

  recorder.Clear();
  Enemy* tank = Make(88, 200, 200);  // shadow, body, barrel
  tank->turretAngle = 1.0f;
  tank->Draw(&recorder);
  d = Draws();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[2].src.left, 192);
  EXPECT_EQ(d[2].src.top, 448);

  recorder.Clear();
  g_stageNo = STAGE_1;
  Enemy* rising = Make(31, 300, 200);
  rising->state = STATE_ENTERING_GLOW;
  rising->glowAlpha = 64;
  rising->Draw(&recorder);
  d = Draws();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[1].argb, 0x40FFFFFFu);
  EXPECT_EQ(d[1].src.left, 128);
  EXPECT_EQ(d[1].src.top, 192);

  // The large background craft: an exhaust field of 8 x 12 cells.
  recorder.Clear();
  Enemy* carrier = Make(304, 300, 200);
  carrier->Draw(&recorder);
  EXPECT_EQ(Draws().size(), 8u * 12u + 1u);
}

}  // namespace
}  // namespace enemy_test
