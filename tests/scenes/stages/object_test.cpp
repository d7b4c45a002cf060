// Scenery objects: the kind table, the contact test, the hatch (releases and
// pushes), the shutter chain, destruction, removal and the sideways follow,
// the flying debris, the tumbler's cells, the attractors, the draw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/player/item.h"
#include "combat/player/myshot.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/data/sheets/slots.h"
#include "core/tasks/find.h"
#include "scenes/stages/object.h"
#include "tests/scenes/stages/walls_fixture.h"

namespace {

using walls::Stand;

class ObjectTest : public walls::WallsTest {
 protected:
  static Object* Make(int32_t kind, float x, float y, float arg = 1.0f, float priority = 0.5f) {
    auto* o = TaskNew<Object>(priority, kind, x, y, arg);
    EXPECT_NE(o, nullptr);
    return o;
  }
  // Every task of kind `kind` of the object type.
  static std::vector<Object*> Objects(int32_t kind) {
    std::vector<Object*> out;
    for (uint32_t i = 0; i < TaskCount(TASK_DECOR); ++i) {
      auto* t = TaskFind<TaskEx>(TASK_DECOR, static_cast<int32_t>(i));
      if (t->kind == kind) out.push_back(static_cast<Object*>(t));
    }
    return out;
  }
};

TEST_F(ObjectTest, KindTable) {
  struct Case {
    int32_t kind, scene;
    float arg;
    int32_t slot;
    float rect[4];
    float scaleX, scaleY, hitW, hitH, hp;
    int32_t enemyClass;
    float speed;
    int32_t state;
    float x, y, homeX;
  };
  // All made at (100, 50) with g_scrollX 30.
  const Case cases[] = {
      {OBJ_HATCH, STAGE_4, 1.0f, TEX_MBOSS, {96, 256, 160, 320}, 1.5f, 1.5f, 44, 44, 9999, 0, 0.5f, 2, 130, 50, 100},
      {OBJ_BAR, STAGE_3, 1.0f, TEX_MBOSS, {0, 352, 128, 384}, 1.5f, 1.0f, 96, 4, 9999, 3, 0.5f, 2, 100, 50, 100},
      {OBJ_CLOUD_BANK, STAGE_ENDING2, 0.3f, TEX_BG_A, {320, 0, 512, 512}, 0.3f, 0.3f, 32, 36, 999, 1, 0.25f, 2, 100, 50, 0},
      {OBJ_STREAK_DOWN, STAGE_5, 1.0f, TEX_ENEMYSHOT16X16, {0, 96, 16, 112}, 1.0f, 16.0f / 1.3f, 2, 4, 999, 1, 16, 41, 100, -300, 0},
      {OBJ_PARALLAX_PANEL, STAGE_5, 0.4f, TEX_BG_D, {128, 0, 256, 192}, 1.0f, 2.5f, 32, 36, 999, 1, 0.4f, 41, 100, -190, 100},
      {OBJ_WRECK_PICTURE, STAGE_5, 1.0f, TEX_BG_F, {0, 0, 512, 512}, 1.5f, 1.25f, 0, 0, 999, 1, 0.2f, 41, 100, 50, 0},
      {OBJ_WRECK_PICTURE, STAGE_ENDING2, 1.0f, TEX_BG_F, {0, 0, 512, 512}, 1.0f, 0.75f, 0, 0, 999, 1, 0.2f, 41, 100, 50, 0},
      {OBJ_WRECK_PICTURE, STAGE_ENDING7, 1.0f, TEX_BG_D, {0, 0, 512, 512}, 0.4f, 0.3f, 0, 0, 999, 1, 0.02f, 41, 100, 50, 0},
      {OBJ_SHUTTER_RIGHT, STAGE_6, 2.7f, TEX_ENEMY, {352, 448, 384, 480}, 1, 1, 14, 14, 9999, 2, 0.0f, 2, 130, 50, 100},
      {OBJ_FLOATER, STAGE_ENDING1, 1.0f, TEX_PLAYER, {160, 160, 192, 192}, 1, 1, 16, 16, 9999, 1, 2.0f, 2, 100, 50, 100},
      {OBJ_ROCKET, STAGE_ENDING3, 0.5f, TEX_BG_F, {0, 0, 96, 512}, 0.5f, 0.5f, 14, 120, 99999, 2, 0.25f, 2, 100, 50, 100},
      {OBJ_ROCKET_B, STAGE_ENDING5, 0.5f, TEX_BG_F, {96, 0, 192, 512}, 0.5f, 0.5f, 14, 120, 99999, 2, 0.25f, 2, 100, 50, 100},
      {OBJ_FLYBY, STAGE_ENDING6, 1.0f, TEX_PLAYER, {160, 160, 192, 192}, 1.2f, 1.2f, 16, 16, 9999, 1, 0.35f, 2, 100, 50, 0},
      {OBJ_FLYBY, STAGE_ENDING7, 1.0f, TEX_PLAYER, {160, 160, 192, 192}, 0.5f, 0.5f, 16, 16, 9999, 1, 0.4f, 2, 100, 50, 0.2f},
      {OBJ_WHITE_FLASH, STAGE_ENDING7, 1.0f, TEX_MYSHOT, {120, 120, 128, 128}, 90, 50, 0, 0, 999, 1, 0, 1, 100, 50, 0},
      {OBJ_BOSS_BEAM_H, STAGE_5, 1.0f, TEX_ENEMYSHOT16X16, {0, 80, 16, 95}, 1, 1, 2, 4, 999, 1, 16, 41, 100, 50, 0},
      {OBJ_FLY_DEBRIS, STAGE_7, 1.0f, TEX_BG_B, {0, 0, 64, 64}, 0.1f, 0.1f, 32, 32, 1, 1, 0, 41, 100, 50, 100},
      {OBJ_ESCAPE_LABEL, STAGE_ENDING1, 1.0f, TEX_FONT, {160, 240, 256, 256}, 1, 1, 2, 4, 999, 1, 16, 41, 100, 50, 0},
      // a kind without a row: a plain block that nobody makes
      {658, STAGE_1, 1.0f, 0, {0, 0, 32, 32}, 1, 1, 16, 16, 2, 0, 5, 2, 100, 50, 0},
  };
  g_scrollX = 30.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " scene " << c.scene);
    g_stageNo = c.scene;
    Object* o = Make(c.kind, 100.0f, 50.0f, c.arg);
    EXPECT_EQ(o->type, TASK_DECOR);
    EXPECT_EQ(o->textureSlot, c.slot);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(o->srcRect[i], c.rect[i]);
    EXPECT_FLOAT_EQ(o->scaleX, c.scaleX);
    EXPECT_FLOAT_EQ(o->scaleY, c.scaleY);
    EXPECT_FLOAT_EQ(o->hitW, c.hitW);
    EXPECT_FLOAT_EQ(o->hitH, c.hitH);
    EXPECT_EQ(o->hp, c.hp);
    EXPECT_EQ(o->maxHp, c.hp);
    EXPECT_EQ(o->enemyClass, c.enemyClass);
    EXPECT_FLOAT_EQ(o->speed, c.speed);
    EXPECT_EQ(o->state, c.state);
    EXPECT_EQ(o->x, c.x);
    EXPECT_EQ(o->y, c.y);
    EXPECT_FLOAT_EQ(o->homeX, c.homeX);
  }
  g_scrollX = 0.0f;

  // The other construction values of a few kinds.
  g_stageNo = STAGE_4;
  Object* hatch = Make(OBJ_HATCH, 100, 50);
  EXPECT_EQ(hatch->scoreValue, 10000);
  EXPECT_EQ(hatch->delay, 100);
  EXPECT_EQ(hatch->cell, 216);
  g_stageNo = STAGE_3;
  EXPECT_EQ(Make(OBJ_BAR, 100, 50)->shadowMode, 2);
  EXPECT_EQ(Make(OBJ_FLOATER, 100, 50)->shadowMode, 2);  // every object of stages 2 and 3
  g_stageNo = STAGE_5;
  EXPECT_EQ(Make(OBJ_FLOATER, 100, 50)->shadowMode, 0);
  EXPECT_EQ(Make(OBJ_PARALLAX_PANEL, 100, 50, 0.4f)->brightness, 128);
  Object* far = Make(OBJ_PARALLAX_PANEL, 100, 50, 0.3f);
  EXPECT_EQ(far->counter, 220);
  EXPECT_EQ(far->brightness, 96);
  g_stageNo = STAGE_ENDING2;
  Object* bank = Make(OBJ_CLOUD_BANK, 100, 50, 0.3f);
  EXPECT_EQ(bank->brightness, 224);
  EXPECT_FLOAT_EQ(bank->angle, 3.6f);
  g_stageNo = STAGE_ENDING3;
  EXPECT_EQ(Make(OBJ_ROCKET, 100, 50, 0.5f)->mode, OBJ_MODE_PLAIN);
  g_stageNo = STAGE_ENDING5;
  EXPECT_EQ(Make(OBJ_ROCKET, 100, 50, 0.5f)->mode, OBJ_MODE_FLAME);
  g_stageNo = STAGE_7;
  EXPECT_EQ(Make(OBJ_ATTRACTOR, 120, 40)->direction, 50);
  EXPECT_EQ(Make(OBJ_ATTRACTOR, 420, 340)->direction, 51);

  // The random ones stay inside their ranges and keep their relations.
  for (int seed = 1; seed <= 40; ++seed) {
    std::srand(static_cast<unsigned>(seed));
    g_stageNo = STAGE_5;
    Object* d = Make(OBJ_DEBRIS, 100, 200);
    EXPECT_TRUE(d->srcRect[0] == 384.0f || d->srcRect[0] == 448.0f);
    EXPECT_EQ(d->srcRect[2] - d->srcRect[0], 64.0f);
    EXPECT_GE(d->scaleX, 1.5f);
    EXPECT_LE(d->scaleX, 1.9f);
    EXPECT_FLOAT_EQ(d->hitW, 16.0f * d->scaleX);
    EXPECT_FLOAT_EQ(d->hitH, 20.0f * d->scaleY);
    EXPECT_EQ(d->y, 72.0f);
    EXPECT_EQ(d->homeY, 72.0f);
    EXPECT_GE(d->speed, 3.5f);
    EXPECT_LE(d->speed, 5.4f);
    Object* bank5 = Make(OBJ_CLOUD_BANK, 100, 200);
    EXPECT_EQ(bank5->textureSlot, TEX_BG_E);
    EXPECT_EQ(bank5->scaleX, 2.0f);
    EXPECT_EQ(bank5->y, -56.0f);
    EXPECT_EQ(bank5->state, STATE_ENTERING);
    for (int32_t scene : {STAGE_BONUS + 0, STAGE_ENDING7 + 0}) {
      g_stageNo = scene;
      Object* t = Make(OBJ_TUMBLER, 100, 200);
      const float base = scene == STAGE_BONUS ? 2.5f : 0.5f;
      EXPECT_GE(t->speed, base + 0.1f);
      EXPECT_LE(t->speed, base + 3.0f);
      EXPECT_GE(t->homeX, -0.4f);
      EXPECT_LE(t->homeX, 0.5f);
      EXPECT_GE(t->alpha, 130);
      EXPECT_LE(t->alpha, 199);
      EXPECT_GT(t->scaleX, 0.0f);
      EXPECT_LE(t->scaleX, 10.0f / 15.0f);
    }
    g_stageNo = STAGE_7;
    Object* a = Make(OBJ_ATTRACTOR, 120, 40);
    EXPECT_GE(a->speed, 1.0f);
    EXPECT_LE(a->speed, 5.0f);
    EXPECT_GE(a->homeX, -5.0f);
    EXPECT_LE(a->homeX, 4.0f);
    g_stageNo = STAGE_1;
    Object* plain = Make(659, 100, 200);
    EXPECT_GE(plain->delay, 20);
    EXPECT_LE(plain->delay, 39);
    ResetTasks();
  }
}

TEST_F(ObjectTest, ShutterDelayByStageFrame) {
  struct Case {
    int32_t scene;
    uint32_t frame;
    float link;
    int32_t delay;
  };
  const Case cases[] = {
      {STAGE_6, 9999, 1, 50},  {STAGE_6, 10000, 1, 25}, {STAGE_6, 10001, 1, 0}, {STAGE_6, 13999, 1, 0},
      {STAGE_6, 14000, 1, 25}, {STAGE_6, 14001, 1, 150}, {STAGE_6, 9999, 2, 0}, {STAGE_ENDING1, 9999, 1, 25},
      {STAGE_ENDING1, 100, 3.9f, 0},
  };
  for (const Case& c : cases) {
    g_stageNo = c.scene;
    g_stageFrame = c.frame;
    Object* s = Make(OBJ_SHUTTER_LEFT, 100, 100, c.link);
    EXPECT_EQ(s->delay, c.delay) << "scene " << c.scene << " frame " << c.frame << " link " << c.link;
    EXPECT_EQ(s->counter2, static_cast<int32_t>(c.link));
    EXPECT_EQ(s->scoreValue, 0);
  }
}

// One object at (320, 240) against a ship, an enemy and shots on top of it.
TEST_F(ObjectTest, ContactMatrix) {
  struct Case {
    int32_t kind;
    int32_t enemyKind;
    bool shipDown;
    float enemyDamage;  // what the enemy lost
    bool objectStays;
    int32_t bossFrame;  // g_bossStartFrame afterwards
    bool shotsStop;
  };
  const Case cases[] = {
      // decoration touches nothing
      {OBJ_FLOATER, 0, false, 0, true, 0, false},
      {OBJ_CLOUD_BANK, 0, false, 0, true, 0, false},
      // debris and shutters destroy an enemy and stay
      {OBJ_DEBRIS, 0, true, 9999, true, 0, true},
      {OBJ_SHUTTER_RIGHT, 0, true, 9999, true, 0, true},
      {OBJ_SHUTTER_LEFT, 0, true, 9999, true, 0, true},
      // any other solid object breaks on the enemy it strikes
      {OBJ_HATCH, 0, true, 9999, false, 0, true},
      {658, 0, true, 2, false, 0, true},
      // heavy enemies lose 1200 and count towards the stage's special bonus
      {OBJ_DEBRIS, 651, true, 1200, true, 1, true},
      {OBJ_DEBRIS, 669, true, 1200, true, 1, true},
      // the bar leaves enemies alone; the bouncer is left alone by all
      {OBJ_BAR, 0, true, 0, true, 0, true},
      {OBJ_DEBRIS, 652, true, 0, true, 0, true},
      // rockets take the blow and stand
      {OBJ_ROCKET, 0, true, 99999, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "object " << c.kind << " enemy " << c.enemyKind);
    ResetTasks();
    g_bossStartFrame = 0;
    plat::ClearRecordedSounds();
    g_stageNo = STAGE_1;
    Object* o = Make(c.kind, 320.0f, 240.0f);
    o->x = 320.0f;
    o->y = 240.0f;
    o->hitW = o->hitH = 16.0f;
    Player* ship = Ship(320.0f, 240.0f);
    Stand* enemy = Put(TASK_ENEMY, c.enemyKind, 320.0f, 240.0f);
    Stand* shot = Put(TASK_ENEMYSHOT, 0, 320.0f, 240.0f);
    Stand* seeker = Put(TASK_ENEMYSHOT, SHOT_SEEKER, 320.0f, 240.0f);
    Stand* mine = Put(TASK_MYSHOT, MYSHOT_NORMAL, 320.0f, 240.0f);
    Stand* laser = Put(TASK_MYSHOT, MYSHOT_LASER_LEFT, 320.0f, 240.0f);
    Stand* atTop = Put(TASK_MYSHOT, MYSHOT_NORMAL, 320.0f, 0.0f, 4.0f, 250.0f);
    o->Collide();
    EXPECT_EQ(Down(ship), c.shipDown);
    EXPECT_FLOAT_EQ(enemy->maxHp - enemy->hp, c.enemyDamage);
    EXPECT_EQ(static_cast<bool>(o->alive), c.objectStays);
    EXPECT_EQ(g_bossStartFrame, c.bossFrame);
    if (!c.objectStays) continue;  // a broken object tests nothing more
    EXPECT_EQ(shot->Hit(), c.shotsStop);
    EXPECT_EQ(mine->Hit(), c.shotsStop);
    EXPECT_EQ(SoundCount(SE_KINKIN), c.shotsStop ? 1 : 0);  // the clink of the absorbed shot
    EXPECT_FALSE(seeker->Hit());
    EXPECT_FALSE(laser->Hit());
    EXPECT_FALSE(atTop->Hit());
  }
  // A ship out of reach is not touched.
  for (int32_t state : {STATE_PLAYER_DOWN + 0, STATE_PLAYER_RESPAWN + 0, STATE_PLAYER_INVULNERABLE + 0}) {
    ResetTasks();
    Player* ship = Ship(320.0f, 240.0f);
    ship->state = state;
    Make(OBJ_DEBRIS, 320.0f, 368.0f)->Collide();
    EXPECT_EQ(ship->hp, ship->maxHp) << state;
  }
  ResetTasks();
  g_playState = PLAY_CLEARED;
  Player* ship = Ship(320.0f, 240.0f);
  Make(OBJ_DEBRIS, 320.0f, 368.0f)->Collide();
  EXPECT_FALSE(Down(ship));
}

// The hatch of stage 4 opens three times, 20 updates before each release of
// a bouncer; then it stays shut.
TEST_F(ObjectTest, HatchReleasesThreeBouncers) {
  g_stageNo = STAGE_4;
  Object* hatch = Make(OBJ_HATCH, 320.0f, -400.0f);
  std::vector<int> releases, opens;
  for (int n = 1; n <= 1700; ++n) {
    const uint32_t before = TaskCount(TASK_ENEMY);
    hatch->Update();
    if (TaskCount(TASK_ENEMY) > before) releases.push_back(n);
    if (hatch->srcRect[0] == 160.0f) opens.push_back(n);
  }
  EXPECT_EQ(releases, (std::vector<int>{101, 602, 1103}));
  ASSERT_EQ(opens.size(), 60u);
  EXPECT_EQ(opens.front(), 81);
  EXPECT_EQ(opens[19], 100);
  EXPECT_EQ(opens[20], 582);
  EXPECT_EQ(opens.back(), 1102);
  EXPECT_EQ(Count(TASK_ENEMY, 652), 3);
  EXPECT_TRUE(hatch->alive);  // the bouncers it lets out never break it
}

// A shot near a side of the hatch pushes it 4 px away from that side, unless
// a wall is in the way; the push is kept in homeX, which wraps by 960.
TEST_F(ObjectTest, HatchPush) {
  struct Case {
    float homeX;
    float shotX, shotY;
    float wallX;  // 0: no wall
    float expectHomeX, expectY;
  };
  // The hatch at (homeX, 240), box 44 x 44; shots 4 x 4.
  const Case cases[] = {
      {320, 366, 240, 0, 316, 240},    // near its right edge: left
      {320, 274, 240, 0, 324, 240},    // near its left edge: right
      {320, 320, 286, 0, 320, 236},    // near its bottom: up
      {320, 320, 194, 0, 320, 244},    // near its top: down
      {320, 366, 286, 0, 316, 236},    // a corner: both
      {320, 320, 240, 0, 320, 240},    // deep inside: nothing
      {320, 366, 240, 260, 320, 240},  // a wall on the left stops the move
      {320, 366, 240, 250, 316, 240},  // a wall further off does not
      {2, 48, 240, 0, 958, 240},       // wraps below 0
      {958, 912, 240, 0, 2, 240},      // and at 960
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "home " << c.homeX << " shot " << c.shotX << "," << c.shotY);
    ResetTasks();
    plat::ClearRecordedSounds();
    g_stageNo = STAGE_4;
    g_scrollX = 0.0f;
    Object* hatch = Make(OBJ_HATCH, c.homeX, 240.0f);
    hatch->speed = 0.0f;
    hatch->counter = 1;  // away from a pulse step
    if (c.wallX != 0.0f) Put(TASK_TILE, 3, c.wallX, 240.0f, 16.0f, 16.0f);
    Stand* shot = Put(TASK_MYSHOT, MYSHOT_NORMAL, c.shotX, c.shotY);
    hatch->Update();
    EXPECT_TRUE(shot->Hit());
    EXPECT_EQ(SoundCount(SE_BOMB01), 1);
    EXPECT_EQ(hatch->homeX, c.expectHomeX);
    EXPECT_EQ(hatch->y, c.expectY);
    EXPECT_EQ(hatch->hp, 9999.0f);  // shots never wear it down
  }
  g_scrollX = 0.0f;
  // The wall test on its own: any overlap with a tile's box.
  ResetTasks();
  Put(TASK_TILE, 3, 100.0f, 100.0f, 0.0f, 0.0f);  // a stage-4 point
  EXPECT_EQ(Object::TouchesWall(90, 101, 90, 110, 0), 1);
  EXPECT_EQ(Object::TouchesWall(90, 100, 90, 110, 0), 0);
}

// Five links close one after another from the side, each about 31 px on;
// the sound comes once, with the first.
TEST_F(ObjectTest, ShutterChain) {
  for (int32_t kind : {OBJ_SHUTTER_RIGHT + 0, OBJ_SHUTTER_LEFT + 0}) {
    SCOPED_TRACE(kind);
    ResetTasks();
    plat::ClearRecordedSounds();
    g_stageNo = STAGE_1;
    g_scrollSpeed = 0.0f;
    Make(kind, 300.0f, 200.0f, 1.0f, 0.491f);
    for (int n = 0; n < 26 + 5 * 64 + 10; ++n) TaskRunAll();
    std::vector<Object*> links = Objects(kind);
    ASSERT_EQ(links.size(), 5u);
    const float dir = kind == OBJ_SHUTTER_RIGHT ? 1.0f : -1.0f;
    for (Object* l : links) {
      const int32_t k = l->counter2;
      EXPECT_FLOAT_EQ(l->homeX, 300.0f + dir * (31.5f + 30.5f * static_cast<float>(k - 1))) << "link " << k;
      EXPECT_GE(l->counter, 999) << "link " << k;  // its slide is over
    }
    EXPECT_EQ(SoundCount(SE_SHUTT), kind == OBJ_SHUTTER_RIGHT ? 1 : 0);
  }
  // A link made above the screen lives; it goes once it is below 496.
  ResetTasks();
  g_scrollSpeed = 1.0f;
  Object* high = Make(OBJ_SHUTTER_RIGHT, 300.0f, -32.0f, 2.0f);
  Object* low = Make(OBJ_SHUTTER_RIGHT, 300.0f, 490.0f, 2.0f);
  for (int n = 0; n < 6; ++n) high->Update(), low->Update();
  EXPECT_TRUE(high->alive);
  EXPECT_TRUE(low->alive);  // at 496
  low->Update();
  EXPECT_FALSE(low->alive);
}

TEST_F(ObjectTest, Destruction) {
  struct Case {
    int32_t kind, scene, difficulty;
    float x, y;
    bool withShip;
    bool sound;
    int32_t kills;
    bool item;
    float itemX, itemY;
    int explosions;
  };
  const Case cases[] = {
      {658, STAGE_1, DIFF_NORMAL, 320, 240, true, true, 1, false, 0, 0, 5},
      {658, STAGE_1, DIFF_EASY, -20, 500, true, true, 1, true, 1, 479, 5},
      {658, STAGE_1, DIFF_EASY, 700, -5, false, true, 1, false, 0, 0, 5},
      {OBJ_SHUTTER_RIGHT, STAGE_ENDING1, DIFF_EASY, 320, 240, true, true, 0, true, 320, 240, 5},
      {OBJ_ROCKET, STAGE_ENDING3, DIFF_EASY, 320, 240, true, false, 0, false, 0, 0, 11},
      {658, STAGE_ENDING2, DIFF_NORMAL, 320, 240, true, false, 0, false, 0, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " scene " << c.scene);
    ResetTasks();
    plat::ClearRecordedSounds();
    g_stageNo = c.scene;
    g_difficulty = c.difficulty;
    auto* score = TaskNew<Score>(0.995f);
    if (c.withShip) Ship(320.0f, 400.0f);
    Object* o = Make(c.kind, c.x, c.y, 1.0f);
    o->x = c.x;
    o->y = c.y;
    o->Damage(o->hp);
    EXPECT_FALSE(o->alive);
    EXPECT_EQ(SoundCount(SE_BOMB02), c.sound ? 1 : 0);
    EXPECT_EQ(score->kills, c.kills);
    auto* item = TaskFind<Item>(TASK_ITEM, 0);
    ASSERT_EQ(item != nullptr, c.item);
    if (item != nullptr) {
      EXPECT_EQ(item->x, c.itemX);
      EXPECT_EQ(item->y, c.itemY);
    }
    EXPECT_EQ(TaskCount(TASK_EXPLOSION), static_cast<uint32_t>(c.explosions));
    EXPECT_EQ(TaskFindKind(TASK_DECOR, SHOT_FLASH) != nullptr, c.kind == OBJ_ROCKET);
    // Struck again once gone, nothing more happens.
    o->Damage(10.0f);
    EXPECT_EQ(TaskCount(TASK_EXPLOSION), static_cast<uint32_t>(c.explosions));
  }
  g_difficulty = DIFF_NORMAL;
  // Less than its hit points leaves it standing.
  Object* rocket = Make(OBJ_ROCKET, 320, 240, 1.0f);
  rocket->Damage(9999.0f);
  EXPECT_TRUE(rocket->alive);
  EXPECT_EQ(rocket->hp, 90000.0f);
}

TEST_F(ObjectTest, RemovalAndSidewaysFollow) {
  struct Leave {
    int32_t kind, scene;
    float y;
    bool gone;
    int32_t escaped;
  };
  const Leave leaves[] = {
      {658, STAGE_1, 624.0f, true, 1},            // class 0: counted as escaped
      {658, STAGE_1, 623.0f, false, 0},
      {OBJ_FLOATER, STAGE_1, 624.0f, true, 0},    // decoration: not counted
      {OBJ_STREAK_UP, STAGE_1, -120.0f, true, 0}, // kinds from 690 leave at the top
      {OBJ_STREAK_UP, STAGE_1, -119.0f, false, 0},
      {OBJ_WRECK_PICTURE, STAGE_ENDING2, 992.0f, true, 0},
      {OBJ_WRECK_PICTURE, STAGE_ENDING2, 991.0f, false, 0},
      {658, STAGE_ENDING3, 2000.0f, false, 0},    // later endings remove nothing
  };
  for (const Leave& c : leaves) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " y " << c.y);
    ResetTasks();
    g_stageNo = c.scene;
    auto* score = TaskNew<Score>(0.995f);
    Object* o = Make(c.kind, 320.0f, c.y, 1.0f);
    o->y = c.y;
    o->speed = 0.0f;
    o->Update();
    EXPECT_EQ(!o->alive, c.gone);
    EXPECT_EQ(score->escaped, c.escaped);
  }

  struct Follow {
    int32_t kind, scene;
    float homeX, scrollX, expectX;
  };
  const Follow follows[] = {
      {OBJ_FLOATER, STAGE_4, 100, 700, -160},  {OBJ_FLOATER, STAGE_4, 100, -300, 760},
      {OBJ_FLOATER, STAGE_4, 100, 684, 784},   {OBJ_FLOATER, STAGE_6, 100, 900, -280},
      {OBJ_FLOATER, STAGE_ENDING1, 100, -500, 880}, {OBJ_FLOATER, STAGE_ENDING1, 100, 200, 300},
      {OBJ_ESCAPE_LABEL, STAGE_ENDING1, 100, 200, 100},  // keeps its place
      {OBJ_FLOATER, STAGE_5, 100, 200, 100},
  };
  for (const Follow& c : follows) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " scene " << c.scene << " scroll " << c.scrollX);
    ResetTasks();
    g_stageNo = c.scene;
    g_scrollX = 0.0f;
    Object* o = Make(c.kind, 100.0f, 200.0f, 1.0f);
    o->homeX = c.homeX;
    o->speed = 0.0f;
    g_scrollX = c.scrollX;
    o->Update();
    EXPECT_EQ(o->x, c.expectX);
  }
  g_scrollX = 0.0f;

  // Elsewhere (up to scene 100, not 3 or 5) objects shift with a ship that
  // stands at exactly x 256 or 384 while moving that way; decoration at a
  // quarter of its speed.
  struct Push {
    int32_t scene;
    float shipX;
    int32_t direction;
    float x, expectX, expectDecorX;
  };
  const Push pushes[] = {
      {STAGE_1, 256, 37, 100, 104, 101},   {STAGE_1, 384, 39, 100, 96, 99},  {STAGE_1, 257, 37, 100, 100, 100},
      {STAGE_1, 256, 39, 100, 100, 100},   {STAGE_1, 256, 37, 782, -176, 783}, {STAGE_1, 384, 39, -174, 784, -175},
      {STAGE_ENDING2, 256, 37, 100, 104, 101}, {STAGE_3, 256, 37, 100, 100, 100}, {STAGE_ENDING3, 256, 37, 100, 100, 100},
  };
  for (const Push& c : pushes) {
    SCOPED_TRACE(testing::Message() << "scene " << c.scene << " ship " << c.shipX << " dir " << c.direction);
    ResetTasks();
    g_stageNo = c.scene;
    Player* ship = Ship(c.shipX, 400.0f);
    ship->direction = c.direction;
    ship->speed = 4.0f;
    Object* block = Make(658, c.x, 100.0f);
    block->speed = 0.0f;
    Object* decor = Make(OBJ_FLOATER, c.x, 100.0f);
    decor->state = STATE_ENTERING;
    decor->speed = 0.0f;
    block->Update();
    decor->Update();
    EXPECT_EQ(block->x, c.expectX);
    EXPECT_EQ(decor->x, c.expectDecorX);
  }
}

// Flying debris starts harmless near the centre and turns deadly as it
// comes close. The left and upper halves place it at 320 - s x homeX (not a
// mirror of the right half's 320 + s x (homeX - 320)).
TEST_F(ObjectTest, FlyingDebris) {
  g_stageNo = STAGE_7;
  Object* left = Make(OBJ_FLY_DEBRIS, 100.0f, 100.0f);
  Object* right = Make(OBJ_FLY_DEBRIS, 500.0f, 400.0f);
  left->Update();
  right->Update();
  EXPECT_FLOAT_EQ(left->scaleX, 0.106f);
  EXPECT_FLOAT_EQ(left->x, 320.0f - 0.106f * 100.0f);
  EXPECT_FLOAT_EQ(left->y, 240.0f - 0.106f * 100.0f);
  EXPECT_FLOAT_EQ(right->x, 320.0f + 0.106f * 180.0f);
  EXPECT_FLOAT_EQ(right->y, 240.0f + 0.106f * 160.0f);

  Player* ship = Ship(320.0f, 240.0f);
  int deadlyAt = 0, shipDownAt = 0, gone = 0;
  for (int n = 2; n <= 400 && left->alive; ++n) {
    ship->x = left->x;
    ship->y = left->y;
    left->Update();
    if (deadlyAt == 0 && left->enemyClass == 2) deadlyAt = n;
    if (shipDownAt == 0 && Down(ship)) shipDownAt = n;
    if (!left->alive) gone = n;
  }
  // Deadly once its scale passes 1.4 (update 217), gone once alpha is below 8.
  EXPECT_EQ(deadlyAt, 217);
  EXPECT_EQ(shipDownAt, deadlyAt + 1);
  EXPECT_EQ(gone, 245);
}

// Cells step on every fourth update; the tumbler's 14 cells wrap.
TEST_F(ObjectTest, AnimationCells) {
  g_stageNo = STAGE_BONUS;
  Object* t = Make(OBJ_TUMBLER, 320.0f, 0.0f);
  t->scaleX = t->scaleY = 10.0f;  // long-lived
  t->speed = 0.0f;
  std::vector<int> cells;
  for (int n = 1; n <= 60; ++n) {
    t->Update();
    if (n % 4 == 0) cells.push_back(t->cell);
  }
  EXPECT_EQ(cells, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 1}));
  EXPECT_EQ(t->srcRect[0], 32.0f);
  EXPECT_EQ(t->srcRect[2], 64.0f);
  // Flying debris steps every 11th update while far.
  g_stageNo = STAGE_7;
  Object* d = Make(OBJ_FLY_DEBRIS, 320, 240);
  for (int n = 0; n < 33; ++n) d->Update();
  EXPECT_EQ(d->animCell, 3);
  EXPECT_EQ(d->srcRect[0], 192.0f);
}

TEST_F(ObjectTest, AttractorsHeadForTheShipAndDrawNothing) {
  g_stageNo = STAGE_7;
  Object* a = Make(OBJ_ATTRACTOR, 700.0f, 240.0f);
  Ship(320.0f, 240.0f);
  a->Update();
  EXPECT_LT(a->homeX, 0.0f);
  EXPECT_FLOAT_EQ(a->homeX, -a->speed);
  EXPECT_NEAR(a->homeY, 0.0f, 1e-5f);
  // Inside the screen it keeps its course.
  const float vx = a->homeX;
  a->x = 300.0f;
  a->Update();
  EXPECT_EQ(a->homeX, vx);
  // Without a ship it heads for the centre.
  ResetTasks();
  Object* b = Make(OBJ_ATTRACTOR, 320.0f, 500.0f);
  b->Update();
  EXPECT_NEAR(b->homeX, 0.0f, 1e-5f);
  EXPECT_LT(b->homeY, 0.0f);

  plat::RecordingSpriteBatch rec;
  ASSERT_TRUE(rec.Begin(0));
  g_spriteCount = 0;
  b->Draw(&rec);
  rec.End();
  EXPECT_TRUE(rec.Draws().empty());
  EXPECT_EQ(g_spriteCount, 0u);
}

// The glows sit on the wreck picture and go without it; the boss beams ride
// the stage-5 boss, grow while it is strong and fade once it is weak.
TEST_F(ObjectTest, AnchoredKinds) {
  g_stageNo = STAGE_5;
  Object* wreck = Make(OBJ_WRECK_PICTURE, 300.0f, 100.0f);
  Object* glow = Make(OBJ_WRECK_GLOW, 0.0f, 0.0f);
  for (int n = 0; n < 8; ++n) glow->Update();
  EXPECT_EQ(glow->x, wreck->x);
  EXPECT_EQ(glow->y, wreck->y);
  EXPECT_EQ(glow->mode, OBJ_MODE_ANCHORED);
  EXPECT_FLOAT_EQ(glow->scaleX, 0.75f + 8 * 0.01f);
  EXPECT_EQ(glow->alpha, 2);  // one step every fourth update
  wreck->Delete();
  glow->Update();
  EXPECT_FALSE(glow->alive);

  struct Beam {
    int32_t kind;
    float bossX, bossY, bossHp;
    float expectX, expectY, expectScaleY;
  };
  const Beam beams[] = {
      {OBJ_BOSS_BEAM_V, 10.0f, 300.0f, 500.0f, 32.0f, 300.0f, 80.0f},
      {OBJ_BOSS_BEAM_V, 700.0f, 300.0f, 500.0f, 608.0f, 300.0f, 80.0f},
      {OBJ_BOSS_BEAM_H, 700.0f, 500.0f, 500.0f, 700.0f, 448.0f, 110.0f},
      {OBJ_BOSS_BEAM_H, 100.0f, 10.0f, 500.0f, 100.0f, 32.0f, 110.0f},
  };
  for (const Beam& c : beams) {
    ResetTasks();
    Stand* boss = Put(TASK_ENEMY_INTANGIBLE, 10007, c.bossX, c.bossY);
    boss->hp = c.bossHp;
    Object* beam = Make(c.kind, 0.0f, 0.0f);
    for (int n = 0; n < 150; ++n) beam->Update();
    EXPECT_EQ(beam->x, c.expectX);
    EXPECT_EQ(beam->y, c.expectY);
    EXPECT_EQ(beam->scaleY, c.expectScaleY);
    // Weak, the boss lets its beam shrink away.
    boss->hp = 160.0f;
    int n = 0;
    while (beam->alive && n < 1000) beam->Update(), ++n;
    EXPECT_EQ(n, static_cast<int>(c.expectScaleY / 0.5f));
    // No boss, no beam.
    Object* lone = Make(c.kind, 0.0f, 0.0f);
    boss->Delete();
    lone->Update();
    EXPECT_FALSE(lone->alive);
  }
}

// The wreck of ending 7 keeps a lag offset of its own, clamped to
// -120..120 (wider than the scene's -100): it ends at 35 - lag + 813.
TEST_F(ObjectTest, Ending7WreckEndsByItsOwnLagOffset) {
  struct Case {
    int32_t lag;
    uint32_t end;
  };
  const Case cases[] = {{0, 848}, {200, 693}, {155, 693}, {-200, 933}, {-85, 933}, {-84, 932}};
  for (const Case& c : cases) {
    ResetTasks();
    g_stageNo = STAGE_ENDING7;
    g_frameLag = c.lag;
    Object* wreck = Make(OBJ_WRECK_PICTURE, 320.0f, 200.0f);
    uint32_t end = 0;
    for (uint32_t f = 0; f < 1200 && end == 0; ++f) {
      g_stageFrame = f;
      wreck->Update();
      if (!wreck->alive) end = f;
    }
    EXPECT_EQ(end, c.end) << "lag " << c.lag;
  }
  g_frameLag = 0;
}

TEST_F(ObjectTest, DrawShadowAndHitFlash) {
  g_stageNo = STAGE_3;
  Object* bar = Make(OBJ_BAR, 200.0f, 100.0f);
  bar->state = STATE_HIT;
  plat::RecordingSpriteBatch rec;
  ASSERT_TRUE(rec.Begin(0));
  g_spriteCount = 0;
  bar->Draw(&rec);
  bar->Draw(&rec);
  rec.End();
  const auto draws = rec.Draws();
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_EQ(g_spriteCount, 4u);
  // The shadow first, 12 px down and right of the sprite, then the sprite
  // (red for one draw after a hit).
  EXPECT_EQ(draws[0].argb, 0x40000000u);
  EXPECT_EQ(draws[1].argb, 0xFFFF0000u);
  EXPECT_EQ(draws[3].argb, 0xFFFFFFFFu);
  const Vec2 shadow = draws[0].transform.Apply({draws[0].position.x, draws[0].position.y});
  const Vec2 sprite = draws[1].transform.Apply({draws[1].position.x, draws[1].position.y});
  EXPECT_NEAR(sprite.x, 200.0f, 1e-3f);
  EXPECT_NEAR(sprite.y, 100.0f, 1e-3f);
  EXPECT_NEAR(shadow.x - sprite.x, 12.0f * 1.5f, 1e-3f);
  EXPECT_NEAR(shadow.y - sprite.y, 12.0f, 1e-3f);
  EXPECT_EQ(bar->state, STATE_NORMAL);
  // A shrunk-away object draws nothing.
  bar->scaleX = 0.0f;
  rec.Clear();
  ASSERT_TRUE(rec.Begin(0));
  bar->Draw(&rec);
  rec.End();
  EXPECT_TRUE(rec.Draws().empty());
}

}  // namespace
