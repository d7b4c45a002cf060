// Enemy shots: the table of kinds, contact with the ship and the pods,
// lifetimes of the effects, motion rules pinned by their paths, margins,
// the animation, shadows and guarded draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "combat/enemies/enemy_shot.h"
#include "combat/player/myshot.h"
#include "core/audio/sound.h"
#include "core/graphics/texture.h"
#include "tests/combat/shots/shots_fixture.h"

namespace {

using shots::ShotsTest;

// As a heading this points straight down the screen, since y grows downwards. It is also the
// quarter turn that lies between a shot's heading and the angle it is drawn at.
constexpr float kHalfPi = 1.5707964f;

// The state expected of one kind straight after construction, before any update has run.
struct KindRow {
  int kind;
  int type;
  int slot;
  float rect[4];
  float hitW, hitH;
  float hp;
  float scale;
  int alpha;
  // True when the angle is stored as passed in; false when a quarter turn is taken off it first,
  // so a heading of 1.0 becomes about -0.571.
  bool raw;
};

// clang-format off
const KindRow kKinds[] = {
  {0,   TASK_ENEMYSHOT, 3,  {0, 16, 8, 32},       2, 2,   5,    2.0f,  255, false},
  {1,   TASK_ENEMYSHOT, 3,  {32, 0, 40, 16},      2, 2,   1,    1.0f,  255, false},
  {2,   TASK_ENEMYSHOT, 7,  {0, 16, 16, 32},      4, 4,   1,    1.0f,  255, false},
  {3,   TASK_ENEMYSHOT, 3,  {0, 0, 8, 16},        2, 2,   1,    1.0f,  255, false},
  {4,   TASK_ENEMYSHOT, 3,  {0, 0, 16, 16},       4, 4,   1,    1.0f,  255, false},
  {5,   TASK_ENEMYSHOT, 7,  {0, 16, 16, 32},      4, 4,   1,    1.0f,  255, false},
  {6,   TASK_ENEMYSHOT, 7,  {0, 0, 16, 16},       4, 4,   1,    1.0f,  255, false},
  {7,   TASK_ENEMYSHOT, 7,  {32, 50, 40, 59},     2, 2,   9999, 1.0f,  0,   true},
  {8,   TASK_ENEMYSHOT, 7,  {64, 48, 80, 64},     4, 4,   1,    1.0f,  255, false},
  {9,   TASK_ENEMYSHOT, 7,  {64, 32, 80, 48},     4, 4,   1,    1.0f,  255, false},
  {10,  TASK_ENEMYSHOT, 7,  {0, 64, 16, 80},      4, 4,   9999, 2.25f, 0,   true},
  {11,  TASK_ENEMYSHOT, 7,  {32, 50, 40, 59},     2, 2,   9999, 1.0f,  0,   true},
  {12,  TASK_ENEMYSHOT, 7,  {0, 32, 16, 48},      2, 2,   1,    1.0f,  255, false},
  {13,  TASK_DECOR,     7,  {32, 80, 64, 112},    0, 0,   9999, 2.0f,  255, true},
  {14,  TASK_ENEMYSHOT, 3,  {56, 56, 64, 64},     1, 1,   1,    1.0f,  255, false},
  {15,  TASK_ENEMYSHOT, 17, {224, 128, 256, 192}, 12, 30, 2,    1.0f,  192, false},
  {991, TASK_DECOR,     7,  {0, 64, 16, 80},      2, 2,   1,    1.0f,  255, true},
  {994, TASK_DECOR,     3,  {0, 48, 8, 64},       2, 4,   1,    0.6f,  255, false},
  {996, TASK_DECOR,     7,  {0, 64, 16, 80},      2, 4,   1,    10.0f, 0,   true},
  {997, TASK_DECOR,     7,  {32, 50, 40, 59},     2, 2,   1,    1.5f,  255, true},   // scale = size
  {998, TASK_DECOR,     7,  {0, 48, 8, 56},       2, 4,   1,    1.0f,  0,   true},
  {999, TASK_DECOR,     7,  {16, 32, 32, 48},     2, 4,   1,    1.0f,  96,  false},
  // Unknown kinds fly as kind 3 but keep the default 2 x 4 box.
  {19,  TASK_ENEMYSHOT, 3,  {0, 0, 8, 16},        2, 4,   1,    1.0f,  255, false},
  {-5,  TASK_ENEMYSHOT, 3,  {0, 0, 8, 16},        2, 4,   1,    1.0f,  255, false},
};
// clang-format on

TEST_F(ShotsTest, EveryKindTakesItsRowAndUnknownKindsBecomeKind3) {
  // The timer of 7 and size of 1.5 differ from the fixture's defaults, so a kind that uses one
  // shows it: kind 997 takes the size as its scale, and the other rows keep their own.
  const float arg = 1.0f;
  for (const KindRow& r : kKinds) {
    EnemyShot* s = Shot(r.kind, 100, 200, arg, 3.0f, 7, 1.5f);
    ASSERT_NE(s, nullptr);
    // The two unknown kinds must also store 3 as their kind, so that later code choosing by kind
    // treats them as ordinary shots.
    const int expectKind = r.kind == 19 || r.kind == -5 ? 3 : r.kind;
    EXPECT_EQ(s->kind, expectKind) << r.kind;
    EXPECT_EQ(s->type, r.type) << r.kind;
    EXPECT_EQ(s->textureSlot, r.slot) << r.kind;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s->srcRect[i], r.rect[i]) << r.kind << " rect " << i;
    EXPECT_EQ(s->hitW, r.hitW) << r.kind;
    EXPECT_EQ(s->hitH, r.hitH) << r.kind;
    EXPECT_EQ(s->hp, r.hp) << r.kind;
    EXPECT_EQ(s->maxHp, r.hp) << r.kind;
    EXPECT_EQ(s->scale, r.scale) << r.kind;
    EXPECT_EQ(s->alpha, r.alpha) << r.kind;
    EXPECT_FLOAT_EQ(s->angle, r.raw ? arg : arg - kHalfPi) << r.kind;
    EXPECT_EQ(s->counter, 6);
    EXPECT_EQ(s->cell, 0);
    // The velocity comes from the heading as passed in, not from the stored angle, which may have
    // been turned back. With heading 1.0 and speed 3.0 it is about (1.62, 2.52).
    EXPECT_FLOAT_EQ(s->velX, std::cos(arg) * 3.0f);
    EXPECT_FLOAT_EQ(s->velY, std::sin(arg) * 3.0f);
    s->Delete();
  }
}

TEST_F(ShotsTest, RandomEffectsDrawTheirValuesInRange) {
  g_scrollSpeed = 2.0f;
  for (unsigned seed = 1; seed < 40; ++seed) {
    // Seeding makes every pass repeatable, and the 39 seeds spread the random picks over their
    // ranges. The three shots draw from one sequence, so their order of creation affects the
    // values.
    std::srand(seed);
    EnemyShot* p = Shot(SHOT_PARTICLE, 10, 10, 1.0f, 5.0f, 0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, TASK_DECOR);
    EXPECT_EQ(p->textureSlot, TEX_BG_B);
    EXPECT_GE(p->scale, 0.2f);
    EXPECT_LE(p->scale, 0.5f + 1e-6f);
    // The passed speed of 5.0 is not used: a scale of 0.3 with the scroll at 2.0 gives 2.3, so
    // larger particles move faster.
    EXPECT_FLOAT_EQ(p->speed, p->scale + 2.0f);
    EXPECT_GE(p->velX, -0.05f - 1e-6f);
    EXPECT_LE(p->velX, 0.15f);
    EXPECT_EQ(p->angle, 0.0f);
    EXPECT_GE(p->counter2, 50);
    EXPECT_LT(p->counter2, 350);

    EnemyShot* d = Shot(SHOT_DRIFT, 10, 10, 1.0f, 5.0f, 0, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_GE(d->scale, 1.0f);
    EXPECT_LE(d->scale, 1.4f + 1e-6f);
    EXPECT_FLOAT_EQ(d->speed, 2.0f - d->scale);
    EXPECT_TRUE(d->velY == 0.0025f || d->velY == -0.0025f || d->velY == 0.0f);

    EnemyShot* f = Shot(SHOT_FALL, 10, 10, 1.0f, 5.0f, 0, 0);
    ASSERT_NE(f, nullptr);
    ASSERT_GE(f->cell, 0);
    ASSERT_LE(f->cell, 3);
    // The cell picks one of four 8-pixel pictures side by side: cell 0 spans 32 to 40 and cell 3
    // spans 56 to 64.
    EXPECT_EQ(f->srcRect[0], 32.0f + 8.0f * f->cell);
    EXPECT_EQ(f->srcRect[2], 40.0f + 8.0f * f->cell);
    EXPECT_EQ(f->srcRect[1], 48.0f);
    EXPECT_EQ(f->counter2, 0);
    p->Delete();
    d->Delete();
    f->Delete();
  }
  g_scrollSpeed = 0.0f;
}

// A puff does not turn by its angle. The field holds the size at which growth ends, 1.5 * 2.0 =
// 3.0 here, and the heading passed in is dropped.
TEST_F(ShotsTest, PuffGrowsToOneAndAHalfTimesItsSize) {
  EnemyShot* s = Shot(SHOT_PUFF, 10, 10, 1.0f, 0, 0, 2.0f);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->scale, 2.0f);
  EXPECT_EQ(s->angle, 3.0f);  // the growth limit
  EXPECT_EQ(s->alpha, 64);
}

// --- Contact -------------------------------------------------------------

TEST_F(ShotsTest, OneHpBulletOnTheShipIsDeletedBeforeItMoves) {
  Ship(320, 300);
  EnemyShot* s = Shot(SHOT_SMALL, 320, 300, kHalfPi, 5.0f);
  ASSERT_NE(s, nullptr);
  // Contact is settled before motion. Had the shot moved first, its speed of 5 would have put it
  // at y 305. The fields are read after the deletion, so the tests depend on a deleted task
  // staying readable until something new is made.
  s->Update();
  EXPECT_FALSE(s->alive);
  EXPECT_EQ(s->hp, 0.0f);
  EXPECT_EQ(s->y, 300.0f);  // not moved
  EXPECT_EQ(TaskCount(TASK_ENEMYSHOT), 0u);
}

TEST_F(ShotsTest, HeavyBulletSurvivesFourContactsAndGoesOnTheFifth) {
  Ship(320, 300);
  // Speed 0 keeps the shot on the ship, so each update is one contact and costs one of its 5 hp.
  EnemyShot* s = Shot(SHOT_HEAVY, 320, 300, kHalfPi, 0.0f);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(UpdatesUntilGone(s, 10), 5);
}

TEST_F(ShotsTest, ShipDownRespawningInvulnerableOrStageClearedSkipsShipAndPods) {
  struct Case {
    int shipState;
    int playState;
  };
  const Case cases[] = {
      {STATE_PLAYER_DOWN, PLAY_NORMAL},
      {STATE_PLAYER_RESPAWN, PLAY_NORMAL},
      {STATE_PLAYER_INVULNERABLE, PLAY_NORMAL},
      {STATE_NORMAL, PLAY_CLEARED},
  };
  for (const Case& c : cases) {
    // Each case starts from empty task lists, or the ship and pod of the case before would still
    // be there to be hit.
    TaskSystemInit();
    g_playState = c.playState;
    Player* ship = Ship(320, 300);
    ASSERT_NE(ship, nullptr);
    ship->state = c.shipState;
    Pod(320, 300);
    EnemyShot* s = Shot(SHOT_SMALL, 320, 300, kHalfPi, 1.0f);
    ASSERT_NE(s, nullptr);
    const float shipHp = ship->hp;
    s->Update();
    EXPECT_TRUE(s->alive) << c.shipState << " " << c.playState;
    EXPECT_EQ(s->hp, 1.0f);
    // Only the contact is skipped: the shot still moves its one pixel, which shows that the update
    // ran.
    EXPECT_EQ(s->y, 301.0f);
    EXPECT_EQ(ship->hp, shipHp);
  }
  g_playState = PLAY_NORMAL;
}

TEST_F(ShotsTest, BulletTouchesPodsAndStopsWhenItsHpRunsOutOnTheShip) {
  Ship(320, 300);
  option* pod = Pod(322, 300);
  ASSERT_NE(pod, nullptr);
  EnemyShot* s = Shot(SHOT_HEAVY, 320, 300, kHalfPi, 0.0f);
  ASSERT_NE(s, nullptr);
  s->Update();
  // One update can cost one hp for the ship and another for the pod, so 5 goes to 3 and then to 1.
  // On the third update the ship takes the last point and the shot is deleted before the pod's
  // turn. The pod loses 255 by the first contact, 1000 to 745.
  EXPECT_EQ(s->hp, 3.0f);  // ship and pod
  EXPECT_EQ(pod->hp, 745.0f);
  s->Update();
  EXPECT_EQ(s->hp, 1.0f);
  const float podHp = pod->hp;
  s->Update();  // the ship takes the last one; the pod is not reached
  EXPECT_FALSE(s->alive);
  EXPECT_EQ(pod->hp, podHp);

  // A pod that is down is passed by; a bullet away from the ship meets
  // only the pod.
  pod->state = STATE_PLAYER_DOWN;
  // At x 327 the shot is 7 from the ship's centre, out of its reach, but 5 from the pod's, inside
  // the pod's half width of 6.
  EnemyShot* t = Shot(SHOT_SMALL, 327, 300, kHalfPi, 0.0f);
  ASSERT_NE(t, nullptr);
  t->Update();
  EXPECT_TRUE(t->alive);
  pod->state = STATE_NORMAL;
  t->Update();
  EXPECT_FALSE(t->alive);
}

TEST_F(ShotsTest, EffectsNeverTouchAnything) {
  Ship(320, 300);
  Pod(320, 300);
  for (int kind : {888, 991, 992, 993, 994, 995, 996, 997, 998, 999, 13}) {
    EnemyShot* s = Shot(kind, 320, 300, kHalfPi, 0.0f, 25, 1.0f);
    ASSERT_NE(s, nullptr);
    // Kinds start with different hp, 1 or 9999 among them, so each is compared with its own
    // starting value.
    const float hp = s->hp;
    s->Update();
    EXPECT_EQ(s->hp, hp) << kind;
    s->Delete();
  }
}

// The ship's own Damage decides what a hit does: 999 is taken by a shield
// charge, 9999 (kind 7) destroys the ship through it.
TEST_F(ShotsTest, SeekerKillsThroughTheShieldOrdinaryBulletsDoNot) {
  struct Case {
    int kind;
    bool down;
  };
  for (const Case c : {Case{SHOT_SMALL, false}, Case{SHOT_HEAVY, false}, Case{SHOT_SEEKER, true},
                       Case{SHOT_LARGE, false}}) {
    TaskSystemInit();
    Player* ship = Ship(320, 300);
    ASSERT_NE(ship, nullptr);
    // Replaces the fixture's 100000 charges with one, so that a spent charge shows as 0. The
    // seeker must bring the ship down and leave the charge at 1.
    ship->shieldCount = 1;
    EnemyShot* s = Shot(c.kind, 320, 300, kHalfPi, 0.0f);
    ASSERT_NE(s, nullptr);
    s->Update();
    EXPECT_EQ(ship->state == STATE_PLAYER_DOWN, c.down) << c.kind;
    EXPECT_EQ(ship->shieldCount, c.down ? 1 : 0) << c.kind;
  }
}

TEST_F(ShotsTest, MarkerIsHarmlessForTwentyUpdatesThenArmedForSixThenLeavesTwoTrails) {
  Ship(320, 300);
  EnemyShot* s = Shot(SHOT_MARKER, 320, 300, 0.0f, 0.0f, 25);
  ASSERT_NE(s, nullptr);
  // The timer of 25 counts down by one an update and the marker arms when it reaches 5, on update
  // 20. Arming only changes the task type in that update; the first hit comes on update 21, which
  // is why hp is still 9999 at the end of this loop.
  for (int n = 1; n <= 20; ++n) {
    s->Update();
    ASSERT_TRUE(s->alive);
    EXPECT_EQ(s->hp, 9999.0f) << n;
    EXPECT_EQ(s->type, n < 20 ? TASK_DECOR : TASK_ENEMYSHOT) << n;
  }
  EXPECT_EQ(Sounds(), std::vector<int>{SE_LOCKON});
  for (int n = 21; n <= 26; ++n) {
    s->Update();
    // The marker sits on the ship and loses one hp in each armed update, down to 9993 on update
    // 26, which also deletes it.
    EXPECT_EQ(s->hp, 9999.0f - static_cast<float>(n - 20)) << n;
    EXPECT_EQ(s->alive != 0, n < 26) << n;
  }
  ASSERT_EQ(TaskCount(TASK_DECOR), 2u);
  // These trails are MyShot tasks, though EnemyShot effects are filed under TASK_DECOR as well.
  // The type alone does not tell the class, so the cast is right only because the marker is the
  // one source of decor here.
  const auto* a = static_cast<MyShot*>(TaskFind(TASK_DECOR, 0));
  const auto* b = static_cast<MyShot*>(TaskFind(TASK_DECOR, 1));
  EXPECT_EQ(a->kind, MYSHOT_FX_TRAIL);
  EXPECT_EQ(b->kind, MYSHOT_FX_TRAIL);
  // A sum of 640 and a gap of 16 mean x 312 and 328, 8 to each side of the marker, whichever was
  // made first.
  EXPECT_EQ(a->x + b->x, 640.0f);
  EXPECT_EQ(std::fabs(a->x - b->x), 16.0f);

  // Armed, it hits only a ship whose box strictly holds its centre.
  TaskSystemInit();
  Player* ship = Ship(320, 300);
  ASSERT_NE(ship, nullptr);
  EnemyShot* edge = Shot(SHOT_MARKER, 324, 300, 0.0f, 0.0f, 6);
  ASSERT_NE(edge, nullptr);
  edge->Update();  // armed now (5)
  edge->Update();
  EXPECT_EQ(edge->hp, 9999.0f);
  // At 324 the centre was exactly the half width of 4 from the ship's centre, which does not count
  // as inside. At 323.5 it does, and costs one hp.
  edge->x = 323.5f;
  edge->Update();
  EXPECT_EQ(edge->hp, 9998.0f);
}

// --- Lifetimes -------------------------------------------------------------

TEST_F(ShotsTest, EffectLifetimes) {
  struct Case {
    int kind;
    float size;
    int stage;
    int updates;  // the update that deletes it
  };
  const Case cases[] = {
      {SHOT_FLASH, 0.0f, STAGE_1, 31},         // lives 30 updates
      {SHOT_PUFF, 0.5f, STAGE_1, 4},           // 0.8 >= 0.75
      {SHOT_TRAIL, 0.0f, STAGE_1, 32},
      {SHOT_TRAIL_SCALED, 1.0f, STAGE_1, 32},
      {SHOT_AFTERIMAGE, 0.0f, STAGE_1, 32},
      {SHOT_STREAK, 0.0f, STAGE_1, 10},
      {SHOT_CHARGE, 0.0f, STAGE_1, 20},
  };
  // The count includes the update that deletes the effect. A puff of size 0.5 has its limit at
  // 0.75 and grows to 0.6, 0.7 and 0.8; the fourth update finds the limit passed and removes it.
  for (const Case& c : cases) {
    g_stageNo = c.stage;
    EnemyShot* s = Shot(c.kind, 320, 240, 0.0f, 0.0f, 0, c.size);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(UpdatesUntilGone(s, 200), c.updates) << c.kind;
    if (c.kind == SHOT_FLASH) {
      EXPECT_EQ(s->scale, 82.0f);
    }
  }
  g_stageNo = STAGE_ENDING2;
  EnemyShot* slow = Shot(SHOT_PUFF, 320, 240, 0.0f, 0.0f, 0, 0.5f);
  ASSERT_NE(slow, nullptr);
  // From 0.5 to 3.75 takes 3.25 / 0.05 = 65 steps and one more update to delete, 66 in all. The
  // range allows one either way for f32 rounding of the steps.
  const int n = UpdatesUntilGone(slow, 200);
  // In the endings a puff grows by 0.05 up to its limit + 3.0 (3.75).
  EXPECT_GE(n, 65);
  EXPECT_LE(n, 67);
  EXPECT_GE(slow->scale, 3.75f);
  EXPECT_LT(slow->scale, 3.80f);
}

TEST_F(ShotsTest, ChargeFiresASeekerOnItsTwentiethUpdate) {
  EnemyShot* s = Shot(SHOT_CHARGE, 200, 100, 0.5f, 0.0f);
  ASSERT_NE(s, nullptr);
  for (int n = 1; n < 20; ++n) s->Update();
  // The charge itself is not filed as an enemy shot, so the count stays 0 until it fires, and the
  // single task found afterwards must be the seeker.
  EXPECT_EQ(TaskCount(TASK_ENEMYSHOT), 0u);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(s->alpha, 95);
  s->Update();
  EXPECT_FALSE(s->alive);
  ASSERT_EQ(TaskCount(TASK_ENEMYSHOT), 1u);
  const auto* bullet = static_cast<EnemyShot*>(TaskFind(TASK_ENEMYSHOT, 0));
  EXPECT_EQ(bullet->kind, SHOT_SEEKER);
  EXPECT_EQ(bullet->priority, 0.6f);
  EXPECT_EQ(bullet->speed, 8.0f);
  EXPECT_EQ(bullet->counter2, 250);
  // The seeker takes over the charge's heading. Its speed and timer are its own, as the charge was
  // made with 0 for both.
  EXPECT_EQ(bullet->angle, 0.5f);
  EXPECT_EQ(Sounds(), std::vector<int>{SE_MM_GUN10});
}

// The alpha of fading effects stops at 0 instead of wrapping.
TEST_F(ShotsTest, FadingAlphaNeverWraps) {
  EnemyShot* big = Shot(SHOT_PUFF, 320, 240, 0.0f, 0.0f, 0, 3.0f);  // 16 updates at -5 from 64
  ASSERT_NE(big, nullptr);
  int last = big->alpha;
  // After twelve updates the alpha is 64 - 60 = 4, and the thirteenth would reach -1 with updates
  // still to come. A wrapped value would show as a rise, which the comparison with the last alpha
  // catches.
  while (big->alive) {
    big->Update();
    EXPECT_LE(big->alpha, last);
    last = big->alpha;
  }
  EXPECT_EQ(last, 0);
}

// --- Motion ----------------------------------------------------------------

TEST_F(ShotsTest, StraightSpinAndBrakeFollowTheirPaths) {
  EnemyShot* s = Shot(SHOT_SMALL, 100, 100, 0.0f, 2.0f);
  EnemyShot* spin = Shot(SHOT_SPINNER, 100, 100, kHalfPi, 1.0f);
  EnemyShot* brake = Shot(SHOT_BRAKE, 100, 100, kHalfPi, 2.0f);
  ASSERT_TRUE(s && spin && brake);
  const float spin0 = spin->angle;
  for (int n = 0; n < 10; ++n) {
    s->Update();
    spin->Update();
    brake->Update();
  }
  EXPECT_EQ(s->x, 120.0f);
  EXPECT_EQ(s->y, 100.0f);
  // Ten updates turn the spinner by 0.1 each without bending its path: it still moves straight
  // down by 1 an update.
  EXPECT_NEAR(spin->angle, spin0 + 1.0f, 1e-5f);
  EXPECT_NEAR(spin->y, 110.0f, 1e-4f);
  // The brake takes off 0.025 an update, so ten bring 2.0 down to 1.75 and about forty bring it to
  // 1.0. Rounding may let one more step through, hence the lower bound of 0.97 below.
  EXPECT_NEAR(brake->speed, 1.75f, 1e-5f);
  for (int n = 0; n < 100; ++n) brake->Update();
  // Braking stops at (about) 1 pixel a frame.
  EXPECT_LE(brake->speed, 1.0f);
  EXPECT_GT(brake->speed, 0.97f);
  const float y0 = brake->y;
  brake->Update();
  EXPECT_NEAR(brake->y - y0, brake->speed, 1e-5f);
}

TEST_F(ShotsTest, HomingTurnsAtMostItsBearingStepAndStopsWhenTheTimerRunsOut) {
  Ship(320, 400);
  // Right half, heading left while the ship lies below-left: it turns.
  EnemyShot* s = Shot(SHOT_HOMING, 500, 100, 3.1415927f, 3.0f, 30);
  ASSERT_NE(s, nullptr);
  float prev = std::atan2(s->velY, s->velX);
  // One update fewer than the timer of 30: the thirtieth brings the timer to 0 and no longer
  // steers.
  for (int n = 0; n < 29; ++n) {
    s->Update();
    const float now = std::atan2(s->velY, s->velX);
    float d = std::fabs(now - prev);
    // The shot starts near pi, where atan2 jumps to -pi. Going from 3.13 to -3.13 looks like a
    // turn of 6.26 but is only about 0.02, so the shorter way round is taken.
    if (d > 3.1415927f) d = 2 * 3.1415927f - d;
    EXPECT_LE(d, 0.0552f) << n;
    EXPECT_NEAR(std::hypot(s->velX, s->velY), 3.0f, 1e-3f);
    prev = now;
  }
  // The timer is out: it flies on straight.
  const float vx = s->velX, vy = s->velY;
  s->Update();
  EXPECT_EQ(s->velX, vx);
  EXPECT_EQ(s->velY, vy);

  // Right half with the ship straight to its right: bearing 0, no turn.
  TaskSystemInit();
  Ship(600, 200);
  EnemyShot* flat = Shot(SHOT_HOMING, 400, 200, 2.0f, 3.0f, 30);
  ASSERT_NE(flat, nullptr);
  const float fx = flat->velX, fy = flat->velY;
  flat->Update();
  // Exact equality shows that the velocity was left untouched; working it out again from an angle
  // could change its last bits.
  EXPECT_EQ(flat->velX, fx);
  EXPECT_EQ(flat->velY, fy);
}

TEST_F(ShotsTest, SeekerLeavesATrailEveryUpdateAndStaysInvisible) {
  Ship(320, 400);
  EnemyShot* s = Shot(SHOT_SEEKER, 500, 100, kHalfPi, 4.0f, 100);
  ASSERT_NE(s, nullptr);
  for (int n = 1; n <= 5; ++n) {
    s->Update();
    // The trails are never updated here, so none fades away and the count equals the number of
    // seeker updates.
    EXPECT_EQ(TaskCount(TASK_DECOR), static_cast<uint32_t>(n));
  }
  const auto* trail = static_cast<EnemyShot*>(TaskFind(TASK_DECOR, 4));
  EXPECT_EQ(trail->kind, SHOT_TRAIL_SCALED);
  EXPECT_EQ(trail->priority, 0.66f);
  // The fifth and newest trail has the seeker's x after its update, so it is laid down where the
  // move ends, not where it began.
  EXPECT_EQ(trail->x, s->x);
  EXPECT_EQ(trail->angle, s->angle);
  EXPECT_EQ(s->alpha, 0);
}

TEST_F(ShotsTest, TrackingReaimsWhileItsTimerRuns) {
  Player* ship = Ship(100, 100);
  EnemyShot* s = Shot(SHOT_TRACKING, 300, 100, kHalfPi, 2.0f, 3);
  ASSERT_NE(s, nullptr);
  s->Update();
  // The shot was made heading down, yet the first update already moves it 2 pixels left towards
  // the ship: aiming comes before moving.
  EXPECT_NEAR(s->x, 298.0f, 1e-4f);
  EXPECT_NEAR(s->y, 100.0f, 1e-4f);
  ship->y = 300.0f;
  s->Update();
  s->Update();
  EXPECT_EQ(s->counter2, 0);
  ship->x = 600.0f;  // no longer followed
  const float vx = s->velX;
  s->Update();
  EXPECT_EQ(s->velX, vx);
}

TEST_F(ShotsTest, DropDashFallsToTheShipsHeightThenDashesTowardsIt) {
  // Without a ship it stays where it is but still leaves its trail.
  EnemyShot* alone = Shot(SHOT_DROP_DASH, 100, 100, 0.0f, 4.0f);
  ASSERT_NE(alone, nullptr);
  alone->Update();
  EXPECT_EQ(alone->y, 100.0f);
  EXPECT_EQ(TaskCount(TASK_DECOR), 1u);
  alone->Delete();

  TaskSystemInit();
  Ship(300, 121);
  EnemyShot* s = Shot(SHOT_DROP_DASH, 100, 100, 0.0f, 4.0f);
  ASSERT_NE(s, nullptr);
  s->Update();  // 104
  s->Update();  // 108
  s->Update();  // 112
  s->Update();  // 116; 121 - 116 = 5 < 8 next
  EXPECT_EQ(s->y, 116.0f);
  EXPECT_EQ(s->state, STATE_NORMAL);
  // The next fall would have left 5 pixels to go, less than twice the speed of 4, so this update
  // changes state instead of moving. The checks after the following update confirm it, with y
  // still 116 and x just one step on from 100.
  s->Update();
  EXPECT_EQ(s->state, SHOT_STATE_DASH_RIGHT);
  EXPECT_EQ(s->angle, 1.57f);
  EXPECT_EQ(Sounds(), std::vector<int>{SE_LLOCK});
  s->Update();
  EXPECT_EQ(s->x, 104.0f);
  EXPECT_EQ(s->y, 116.0f);
  // Index 5 is the sixth trail of six updates, so the update that changed state left one too.
  const auto* trail = static_cast<EnemyShot*>(TaskFind(TASK_DECOR, 5));
  EXPECT_EQ(trail->kind, SHOT_TRAIL);
  EXPECT_EQ(trail->scale, 1.0f);
}

// --- Removal, sideways push, animation -------------------------------------

TEST_F(ShotsTest, OffScreenMarginsByPhaseAndScene) {
  struct Case {
    int stage;
    int phase;
    float x, y;
    bool kept;
  };
  // The pairs sit on either side of whole-pixel limits and fit a comparison made after dropping
  // the fraction: 656.5 counts as 656 and stays, 657 goes; -16.5 counts as -16 and stays, -17.5
  // goes. A boss phase widens the right limit to 752 and the top to -128 but leaves the bottom at
  // 496.
  const Case cases[] = {
      {STAGE_1, PHASE_PLAY, 656.5f, 100, true},   {STAGE_1, PHASE_PLAY, 657.0f, 100, false},
      {STAGE_1, PHASE_PLAY, -16.5f, 100, true},   {STAGE_1, PHASE_PLAY, -17.5f, 100, false},
      {STAGE_1, PHASE_PLAY, 100, 496.5f, true},   {STAGE_1, PHASE_PLAY, 100, 497.0f, false},
      {STAGE_1, PHASE_PLAY, 100, -32.5f, true},   {STAGE_1, PHASE_PLAY, 100, -33.5f, false},
      {STAGE_1, PHASE_BOSS, 752.5f, 100, true},   {STAGE_1, PHASE_BOSS, 753.0f, 100, false},
      {STAGE_1, PHASE_BOSS, 100, -128.5f, true},  {STAGE_1, PHASE_BOSS, 100, 497.0f, false},
      {STAGE_BONUS, PHASE_PLAY, 100, 656.5f, true}, {STAGE_BONUS, PHASE_PLAY, 100, 657.0f, false},
      {STAGE_6, PHASE_PLAY, -80.5f, 100, true},   {STAGE_6, PHASE_BOSS, 721.0f, 100, false},
  };
  Ship(320, 400);  // scenes 4 and 6 remove nothing without a ship
  for (const Case& c : cases) {
    g_stageNo = c.stage;
    g_stagePhase = c.phase;
    EnemyShot* s = Shot(SHOT_SMALL, c.x, c.y, 0.0f, 0.0f);
    ASSERT_NE(s, nullptr);
    s->Update();
    EXPECT_EQ(s->alive != 0, c.kept) << c.stage << " " << c.phase << " " << c.x << "," << c.y;
    s->Delete();
  }
}

TEST_F(ShotsTest, SidewaysFieldPushesShotsInScenes4And6) {
  struct Case {
    int stage;
    float shipX;
    int direction;
    float dx;
  };
  // The push needs the scene, the ship's x and its direction to agree, and its size is the ship's
  // speed of 3. The last three rows each break one condition and expect no movement.
  const Case cases[] = {
      {STAGE_4, 256, 37, 3}, {STAGE_4, 384, 39, -3}, {STAGE_6, 256, 37, 3},
      {STAGE_4, 256, 39, 0}, {STAGE_4, 300, 37, 0},  {STAGE_1, 256, 37, 0},
  };
  for (const Case& c : cases) {
    TaskSystemInit();
    g_stageNo = c.stage;
    Player* ship = Ship(c.shipX, 400);
    ASSERT_NE(ship, nullptr);
    ship->direction = c.direction;
    ship->speed = 3.0f;
    EnemyShot* s = Shot(SHOT_SMALL, 100, 100, 0.0f, 0.0f);
    ASSERT_NE(s, nullptr);
    s->Update();
    EXPECT_EQ(s->x, 100.0f + c.dx) << c.stage << " " << c.shipX << " " << c.direction;
  }
  // Without a ship scenes 4 and 6 skip removal and animation for the frame.
  TaskSystemInit();
  g_stageNo = STAGE_4;
  // x 900 lies far beyond the right limit and eight updates are enough for one animation step, so
  // both would show if either still ran.
  EnemyShot* s = Shot(SHOT_SMALL, 900, 100, 0.0f, 0.0f);
  ASSERT_NE(s, nullptr);
  for (int n = 0; n < 8; ++n) s->Update();
  EXPECT_TRUE(s->alive);
  EXPECT_EQ(s->cell, 0);
}

TEST_F(ShotsTest, AnimationStepsACellEverySevenUpdates) {
  EnemyShot* s = Shot(SHOT_SMALL_B, 100, 100, 0.0f, 0.0f);
  EnemyShot* still = Shot(SHOT_SEEKER, 100, 100, 0.0f, 0.0f);
  ASSERT_TRUE(s && still);
  std::vector<float> lefts;
  for (int n = 1; n <= 28; ++n) {
    s->Update();
    still->Update();
    if (n % 7 == 0) lefts.push_back(s->srcRect[0]);
    // The cell changes on updates 7, 14, 21 and 28 and wraps after four: 28 / 7 % 4 is 0, which
    // brings the left edge from 56 back to 32.
    EXPECT_EQ(s->cell, n / 7 % 4) << n;
  }
  EXPECT_EQ(lefts, (std::vector<float>{40, 48, 56, 32}));
  EXPECT_EQ(still->srcRect[0], 32.0f);
}

// --- Drawing ---------------------------------------------------------------

TEST_F(ShotsTest, ShadowOffsetsByAngle) {
  struct Case {
    float a, dx, dy;
  };
  // The offset jumps between fixed pairs and does not turn smoothly with the angle: -0.785 and
  // 0.785 share (8, -12), while 0 between them gives (12, 12).
  const Case cases[] = {
      {0.0f, 12, 12},  {-1.0f, -8, 12}, {-0.785f, 8, -12}, {0.785f, 8, -12}, {2.5f, 4, -12},
      {3.2f, -12, -8}, {4.0f, -12, 4},  {5.0f, 32, 4},     {6.0f, -32, -32},
  };
  for (const Case& c : cases) {
    const ShadowOffset o = EnemyShotShadowOffset(c.a);
    EXPECT_EQ(o.dx, c.dx) << c.a;
    EXPECT_EQ(o.dy, c.dy) << c.a;
  }
}

TEST_F(ShotsTest, ShadowedKindsDrawAShadowFirstInScenes2And3) {
  for (int stage : {STAGE_1, STAGE_2, STAGE_3}) {
    g_stageNo = stage;
    for (int kind : {0, 1, 3, 4, 14, 5, 19}) {
      EnemyShot* s = Shot(kind, 200, 150, kHalfPi, 0.0f);  // draw angle 0: offset (12, 12)
      ASSERT_NE(s, nullptr);
      const auto draws = DrawOf(s);
      // Kind 5 is the one listed here that casts no shadow in any scene. Kind 19 turns into kind 3
      // when made and so casts one.
      const bool shadow = (stage == STAGE_2 || stage == STAGE_3) && kind != 5;
      ASSERT_EQ(draws.size(), shadow ? 2u : 1u) << stage << " " << kind;
      if (shadow) {
        // Black at alpha 64 of 255. It is drawn before the shot so that the shot lies on top.
        EXPECT_EQ(draws[0].argb, 0x40000000u);
        const Vec2 at = draws[0].transform.Apply({draws[0].position.x, draws[0].position.y});
        EXPECT_NEAR(at.x, 212.0f, 1e-3f);
        EXPECT_NEAR(at.y, 162.0f, 1e-3f);
      }
      const auto& main = draws.back();
      EXPECT_EQ(main.argb, 0xFFFFFFFFu);
      const Vec2 at = main.transform.Apply({main.position.x, main.position.y});
      EXPECT_NEAR(at.x, 200.0f, 1e-3f);
      EXPECT_NEAR(at.y, 150.0f, 1e-3f);
      s->Delete();
    }
  }
}

TEST_F(ShotsTest, ScaleAtOrBelowZeroDrawsNothing) {
  EnemyShot* s = Shot(SHOT_DRIFT, 200, 150, 0.0f, 0.0f);
  ASSERT_NE(s, nullptr);
  for (float sc : {0.0f, -0.0025f}) {
    s->scale = sc;
    g_spriteCount = 0;
    EXPECT_TRUE(DrawOf(s).empty());
    // The counter stays at 0 as well, so a shot too small to show must leave Draw before it is
    // counted.
    EXPECT_EQ(g_spriteCount, 0u);
  }
  s->scale = 1.0f;
  EXPECT_EQ(DrawOf(s).size(), 1u);
}

TEST_F(ShotsTest, NothingMovesWhilePaused) {
  Ship(320, 300);
  // The shot is placed on the ship and given a speed, so either a contact or a move during the
  // pause would show.
  EnemyShot* s = Shot(SHOT_SMALL, 320, 300, kHalfPi, 3.0f);
  ASSERT_NE(s, nullptr);
  g_gameMode = MODE_PAUSED;
  s->Update();
  EXPECT_TRUE(s->alive);
  EXPECT_EQ(s->y, 300.0f);
}

}  // namespace
