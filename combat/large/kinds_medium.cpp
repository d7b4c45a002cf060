/*
 * Sets up and moves enemy kinds 90 to 104. MediumInit copies the kind's kRows row into the enemy,
 * then applies overrides that depend on stage, link or position; MediumBehave picks the kind's
 * function from kBehaviours by the same index. Most behaviours move the enemy, count fireTimer,
 * and at set values call Request or create tasks. Some kinds start intangible or with 9999 hit
 * points and become ordinary targets after a scaling or opening phase. A behaviour returns
 * EndUpdate when the rest of the update must not run.
 */
#include "combat/large/kinds_medium.h"

#include <cstdlib>

#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/large/enemy_m.h"
#include "combat/large/kind_idioms.h"
#include "combat/large/kinds.h"
#include "combat/player/myshot.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/data/sheets/enemies.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

namespace mb = sheets::mboss1;

using namespace kind_idioms;

// A marker, not a speed: MediumInit replaces it with the scroll speed at spawning, which the enemy
// then keeps. Behaviours that add g_scrollSpeed themselves follow later changes.
constexpr float kScroll = -1000.0f;  // speed row: g_scrollSpeed + speedAdd
constexpr float kDefaultShadow = -1.0f;

// The constructor values of one kind. A random field is rand() % mod + base
// when mod > 0 (a kind draws at most one).
struct MediumRow {
  int32_t kind;
  float hitW, hitH;
  float speed;     // kScroll: g_scrollSpeed + speedAdd
  float speedAdd;
  float hp;
  int32_t score;
  int32_t firePattern;
  int32_t fireTimer, fireTimerMod;
  int32_t onScreenAge;
  Picture picture;
  float scaleX, scaleY;
  float shadow;  // kDefaultShadow: the common one
  int32_t type, state;
  int32_t counter2, counter2Mod;
  int32_t enemyClass;
  int32_t slot;
  int32_t dropOff;  // difficulty on which it drops nothing (-1: none)
  bool home;        // homeX, homeY = the spawn position (else they stay 0)
};

// Negative, so it fails the dropOff >= 0 test in MediumInit and dropItem is left untouched.
constexpr int32_t kDropAlways = -1;
constexpr bool kHome = true;
constexpr bool kNoHome = false;
constexpr int32_t kDropUnlessEasy = -2;  // drops only on EASY

// clang-format off
constexpr MediumRow kRows[] = {
  // kind  box        speed   add    hp    score pattern          timer mod  age   picture                            scale        shadow          type                    state                counter2 mod class slot       drop  home
  {90,  60, 16,  5.0f,   0,     54,    1000, FIRE_RING8_HALF, 120,  0,  -54,  {&mb::kKind90, 0, 0, 0, 0},          1.2f, 1.2f,  kDefaultShadow, TASK_ENEMY,             STATE_NORMAL,        150, 0,   0, TEX_MBOSS, kDropAlways, kHome},
  {91,  24, 24,  5.0f,   0,     64,    1000, FIRE_RING8_HALF, 80,   0,  -16,  {&mb::kKind91, 0, 0, 0, 0},          0.5f, 0.5f,  kDefaultShadow, TASK_ENEMY_INTANGIBLE,  STATE_ENTERING,      100, 100, 0, TEX_MBOSS, kDropAlways, kNoHome},
  {92,  40, 40,  5.0f,   0,     32,    800,  FIRE_RING8_HALF, 120,  0,  -32,  {&mb::kKind92, 0, 0, 0, 0},          2.0f, 2.0f,  77.0f,          TASK_ENEMY_INTANGIBLE,  STATE_NO_CONTACT,    150, 0,   0, TEX_MBOSS, kDropAlways, kNoHome},
  {93,  30, 30,  5.3f,   0,     32,    500,  FIRE_AIMED_K6,   10,   30, -32,  {&mb::kKind93, 0, 0, 0, 0},          0.95f, 0.95f, 0.0f,          TASK_ENEMY,             STATE_NORMAL,        0,   0,   0, TEX_MBOSS, kDropUnlessEasy, kHome},
  {94,  16, 32,  kScroll, 0.5f, 40,    300,  FIRE_AIMED_K6,   10,   0,  -40,  {&mb::kKind94, 0, 0, 0, 0},          1.5f, 1.5f,  kDefaultShadow, TASK_ENEMY,             STATE_NORMAL,        0,   0,   0, TEX_MBOSS, kDropAlways, kHome},
  {95,  20, 20,  kScroll, 5.0f, 9999,  1200, FIRE_AIMED_K6,   10,   0,  -160, {&mb::kKind95, 0, 0, 0, 0},          1.5f, 1.5f,  kDefaultShadow, TASK_ENEMY,             STATE_NORMAL,        180, 0,   0, TEX_MBOSS, DIFF_HARD, kHome},
  {96,  16, 48,  kScroll, 1.25f, 28,   400,  FIRE_AIMED_K6,   50,   100, -28, {&mb::kKind96, 0, 0, 0, 0},          1.0f, 1.5f,  kDefaultShadow, TASK_ENEMY,             STATE_NORMAL,        0,   0,   0, TEX_MBOSS, kDropUnlessEasy, kHome},
  {97,  16, 15,  0.5f,   0,     9999,  5000, FIRE_AIMED_K9,   100,  50, -250, {&mb::kKinds97_98, 0, 0, 0, 0},      1.0f, 1.0f,  0.0f,           TASK_ENEMY,             STATE_NORMAL,        0,   0,   2, TEX_MBOSS, kDropAlways, kHome},
  {98,  14, 14,  kScroll, 0,    9999,  500,  FIRE_FORWARD3_HOMING, 20, 50, -100, {&mb::kKinds97_98, 1, 0, 0, 0},   1.0f, 1.0f,  0.0f,           TASK_ENEMY,             STATE_NORMAL,        0,   0,   2, TEX_MBOSS, DIFF_HARD, kHome},
  {99,  14, 14,  kScroll, 0,    24,    500,  FIRE_FORWARD3_HOMING, -380, 0, -50, {&mb::kKind99, 0, 0, -1, -1},     1.0f, 1.0f,  0.0f,           TASK_ENEMY,             STATE_NORMAL,        0,   0,   2, TEX_MBOSS, DIFF_HARD, kHome},
  {100, 32, 32,  kScroll, 0,    80,    500,  FIRE_AIMED_K6,   10,   0,  -80,  {&mb::kKind100, 0, 0, -1, -1},       1.5f, 1.5f,  0.0f,           TASK_ENEMY,             STATE_NORMAL,        0,   0,   2, TEX_MBOSS, DIFF_HARD, kHome},
  {101, 30, 30,  5.0f,   0,     512,   3,    FIRE_RING8_HALF, 120,  0,  -200, {&mb::kKind101, 0, 0, 0, 0},         1.0f, 1.0f,  kDefaultShadow, TASK_ENEMY,             STATE_NORMAL,        150, 0,   0, TEX_MBOSS, kDropAlways, kHome},
  {102, 48, 30,  5.0f,   0,     64,    500,  FIRE_TWIN_MUZZLE, 0,   0,  -64,  {&mb::kKind102, 0, 0, 0, 0},         0.5f, 0.5f,  kDefaultShadow, TASK_ENEMY_INTANGIBLE,  STATE_ENTERING,      0,   0,   0, TEX_MBOSS, kDropAlways, kHome},
  {103, 30, 16,  kScroll, 0,    256,   50000, FIRE_FORWARD3_HOMING, -200, 0, -50, {&sheets::enemy1::kEnemyM103, 0, 0, 0, 0}, 2.0f, 1.5f, 0.0f, TASK_ENEMY,        STATE_NORMAL,        0,   0,   2, TEX_ENEMY, kDropAlways, kHome},
  {104, 30, 16,  kScroll, 0,    256,   50000, FIRE_FORWARD3_HOMING, -200, 0, -50, {&sheets::enemy1::kEnemyM104, 0, 0, 0, 0}, 2.0f, 1.5f, 0.0f, TASK_ENEMY,        STATE_NORMAL,        0,   0,   2, TEX_ENEMY, kDropAlways, kHome},
};
// clang-format on
static_assert(sizeof(kRows) / sizeof(kRows[0]) == KIND_MEDIUM_LAST - KIND_MEDIUM_FIRST + 1);

// Indexes without a range check: kind must be 90 to 104 and the rows must stay in kind order. The
// assertion above checks only their number.
const MediumRow& RowOf(int32_t kind) { return kRows[kind - KIND_MEDIUM_FIRST]; }

bool Easy() { return g_difficulty == DIFF_EASY; }

// The kind's own picture in the cell cycle and the opening.
void CellCycle(EnemyM& e, int32_t frames) { kind_idioms::CellCycle(e, frames, RowOf(e.kind).picture); }
void Open(EnemyM& e, int32_t frames, float newHp) { kind_idioms::Open(e, frames, newHp, RowOf(e.kind).picture); }

// --- Behaviours ------------------------------------------------------------

KindFlow HeavyShip(EnemyM& e) {  // 90
  if (!Brake(e, 20.0f, 1.0f)) {
    e.speed = 0.5f;
    const int32_t t = e.fireTimer;
    const int32_t period = Easy() ? 28 : 14;
    // With period 14 the timer passes 112, 98, 84 and 70 for full rings, then 56, 42, 28, 14 and 0
    // for half rings. On Easy, period 28 leaves 112 and 84, then 56, 28 and 0.
    if (t >= 60 && t < 120 && t % period == 0) Request(e, FIRE_RING8);
    if (t >= 0 && t < 60 && t % period == 0) Request(e, FIRE_RING8_HALF);
    // The decrement follows the reset, so the next update sees 119 and a cycle lasts 121 updates.
    if (t < 0) e.fireTimer = 120;
    --e.fireTimer;
  }
  Tilt(e, 0.001f);
  e.y += e.y > 480.0f ? 2.0f * e.speed : e.speed;
  CellCycle(e, 12);
  return KindFlow::Continue;
}

KindFlow SideShip(EnemyM& e) {  // 91
  if (e.state == STATE_NORMAL) {
    --e.fireTimer;
    if (e.fireTimer < 0) {
      e.fireTimer = Easy() ? 9999 : 300;
    } else if (e.fireTimer < 72) {
      Request(e, FIRE_SPIRAL);
    }
    e.y -= e.y > -32.0f ? 0.25f : 4.0f;
    return KindFlow::Continue;
  }
  // The ship grows while it brakes: from 0.5 at 0.01 a frame, full size takes about 50 frames. The
  // glow state marks that growing has begun.
  if (Brake(e, 30.0f, 1.1f)) {
    e.x += e.x < 320.0f ? e.speed : -e.speed;
    if (e.scaleX < 1.0f) {
      e.scaleX += 0.01f;
      e.scaleY += 0.01f;
      e.state = STATE_ENTERING_GLOW;
    }
  }
  // Both conditions are needed: the glow state shows that the entry has begun, and the speed test
  // holds the change back until the ship has slowed to 1.1.
  if (!(e.speed > 1.1f) && e.state == STATE_ENTERING_GLOW) BecomeTarget(e);
  return KindFlow::Continue;
}

KindFlow ShrinkingShip(EnemyM& e) {  // 92
  if (Brake(e, 20.0f, 1.0f)) {
    e.y -= 0.5f;
    // From 2.0 at 0.025 a frame, normal size takes about 40 frames. Only then does the ship become
    // a target, and setting exactly 1.0 removes the rounding left by the steps.
    if (e.scaleX > 1.0f) {
      e.scaleX -= 0.025f;
      e.scaleY -= 0.025f;
      e.state = STATE_ENTERING_GLOW;
    } else if (e.state == STATE_ENTERING_GLOW) {
      BecomeTarget(e);
      e.scaleX = e.scaleY = 1.0f;
    }
  } else {
    const int32_t t = e.fireTimer;
    if (t >= 60 && t < 120 && t % 20 == 0) Request(e, FIRE_AIMED3);
    // Shots go out at 100, 80 and 60. A reset to 180 brings the next one 80 updates later; on
    // Easy, 9999 makes the first volley in effect the last.
    if (t < 0) e.fireTimer = Easy() ? 9999 : 180;
    --e.fireTimer;
    e.speed = 0.5f;
    e.y -= 0.1f;
    if (g_stageFrame % 6u == 0u) TaskNew<MyShot>(0.31f, MYSHOT_FX_SMOKE, e.x, e.y, 0.0f, 0, 0.0f);
  }
  // MediumInit chose action from the spawn side: an enemy from x below 320 moves right, any other
  // moves left, so it starts out towards the middle.
  if (e.action == 1) e.x += e.speed;
  if (e.action == 2) e.x -= e.speed;
  return KindFlow::Continue;
}

KindFlow BreathingPod(EnemyM& e) {  // 93
  // The position is rebuilt from home first, and the y < 300 test reads it before Parallax has
  // run.
  e.homeY += e.speed;
  e.x = e.homeX;
  e.y = e.homeY;
  Pulse(e);
  if ((!Easy() || g_stageNo == STAGE_5) && e.y < 300.0f) {
    --e.fireTimer;
    if (e.fireTimer < 0) {
      if (Outside(e, 160.0f)) {
        e.fireTimer = 50;
        Request(e);
      } else {
        e.fireTimer = 0;
      }
    }
  }
  if (!Parallax(e)) return KindFlow::EndUpdate;
  CellCycle(e, 12);
  return KindFlow::Continue;
}

KindFlow DriftingTarget(EnemyM& e) {  // 94
  e.y += e.speed;
  CellCycle(e, 12);
  return KindFlow::Continue;
}

KindFlow OpeningTurret(EnemyM& e) {  // 95
  Tilt(e, 0.002f);
  if (Brake(e, 20.0f, 1.0f)) {
    e.y += e.speed;
  } else {
    // action 0 means not yet open. Once Closed turns false it becomes 1, so Open with its 48 hit
    // points is not called again; the row starts the turret with 9999.
    if (e.action == 0) {
      Open(e, 6, 48.0f);
      if (!Closed(e)) e.action = 1;
    }
    const int32_t t = e.fireTimer;
    float aim = 0.0f;
    // Shots fall at 40, 30 and 20 of each count. When AimAtShip returns false the shot is dropped,
    // not delayed.
    if (t >= 11 && t < 50 && t % 10 == 0 && AimAtShip(e.x, e.y, &aim)) {
      TaskNew<EnemyShot>(kFireShotPriority, SHOT_HEAVY, e.x, e.y, aim, 6.0f, 0, 0.0f);
    }
    if (t < 0) e.fireTimer = 120;
    --e.fireTimer;
  }
  // Counts from the first update, braking included. After 200 the turret climbs 0.5 a frame; past
  // -64 it counts as escaped and is deleted, and EndUpdate stops further work on the deleted task.
  ++e.counter;
  if (e.counter > 200) {
    e.y -= 0.5f;
    if (e.y < -64.0f) {
      CountStat(STAT_ESCAPED);
      e.Delete();
      return KindFlow::EndUpdate;
    }
  }
  return KindFlow::Continue;
}

constexpr int32_t KIND_RELEASED_DIVER = 32;

KindFlow Carrier(EnemyM& e) {  // 96
  e.y += e.speed;
  CellCycle(e, 4);
  --e.fireTimer;
  // Released once: on the frame its death runs, the carrier is already spent.
  if (e.fireTimer < 0 && e.hp > 0.0f) {
    // Two divers leave at opposite corners and, except on Easy, a third from the middle. Setting
    // hp to 0 then spends the carrier and makes the test above fail from now on.
    TaskNew<Enemy>(0.66f, KIND_RELEASED_DIVER, e.x + 16.0f, e.y + 32.0f, 0.0f);
    TaskNew<Enemy>(0.66f, KIND_RELEASED_DIVER, e.x - 16.0f, e.y - 32.0f, 0.0f);
    if (!Easy()) TaskNew<Enemy>(0.66f, KIND_RELEASED_DIVER, e.x, e.y, 0.0f);
    e.hp = 0.0f;
  }
  return KindFlow::Continue;
}

KindFlow RisingHatch(EnemyM& e) {  // 97
  if (g_stagePhase == PHASE_EASY_END || g_stagePhase == PHASE_TALLY) {
    // The end of the stage finishes the hatch whatever its hit points, and clearing dropItem keeps
    // this forced end from leaving an item.
    e.hp = -998.0f;
    e.dropItem = 0;
  }
  // MediumInit sets counter to link * 64, so link 2 moves for 128 frames, 64 pixels at speed 0.5,
  // and then stands still.
  if (e.counter > 0) {
    e.y += e.speed;
    --e.counter;
  }
  if (Closed(e)) {
    if (e.y > 48.0f) Open(e, 12, 128.0f);
  } else {
    --e.fireTimer;
    // Requests come at 20 and 0, then -1 resets to 40: two shots in every 41 updates after the
    // first countdown.
    if (e.fireTimer < 40 && e.fireTimer % 20 == 0) Request(e);
    if (e.fireTimer < 0) e.fireTimer = 40;
  }
  return KindFlow::Continue;
}

KindFlow ForwardHatch(EnemyM& e) {  // 98
  e.y += g_scrollSpeed;
  // Inside this range of stage frames the hatch opens 32 pixels earlier and fires its spinning
  // volleys without an Outside test.
  const bool window = g_stageFrame >= 8001u && g_stageFrame <= 12999u;
  if (Closed(e)) {
    if (e.y > (window ? -16.0f : 16.0f)) Open(e, 8, 24.0f);
  } else if (window) {
    --e.fireTimer;
    if (e.fireTimer < 0) {
      Request(e, FIRE_FORWARD3_SPIN);
      e.fireTimer = g_difficulty == DIFF_NORMAL ? 60 : 40;
    }
  } else {
    --e.fireTimer;
    // Tested at the single value 10, so a shot refused by Outside is lost until the timer comes
    // round again, 301 updates later.
    if (e.fireTimer == 10 && Outside(e, 96.0f)) Request(e);
    if (e.fireTimer < 0) e.fireTimer = 300;
  }
  if (g_stagePhase == PHASE_TALLY) e.hp = 0.0f;
  return KindFlow::Continue;
}

// What a kind-99 hatch launches, by its orientation (link).
struct Launch {
  int32_t kind;
  float dx, dy;
};
// MediumInit turns the hatch by link times minus a quarter turn, and the offsets follow: link 1
// points up the screen, so its enemy starts 8 pixels higher.
constexpr Launch kLaunches[] = {{55, 8.0f, 0.0f}, {79, 0.0f, -8.0f}, {69, -8.0f, 0.0f}, {29, 0.0f, 8.0f}};

KindFlow LaunchingHatch(EnemyM& e) {  // 99
  e.y += g_scrollSpeed;
  --e.fireTimer;
  const int32_t t = e.fireTimer;
  if (t > 0 && t % 16 == 0 && Outside(e, 128.0f)) {
    // The cast and mask keep any link, negative ones included, within the four entries: 5 gives 1
    // and -1 gives 3.
    const Launch& l = kLaunches[static_cast<uint32_t>(e.link) & 3u];
    TaskNew<Enemy>(0.64f, l.kind, e.x + l.dx, e.y + l.dy, 0.0f);
    CountStat(STAT_APPEARED);
  }
  // From the row's -380 the first reload comes after 21 updates. A reload of 120 allows launches
  // at 112, 96 and so on down to 16, seven in all; 159 allows nine. About 400 quiet updates
  // follow.
  if (t < -400) e.fireTimer = std::rand() % 40 + 120;
  CellCycle(e, 4);
  if (g_stagePhase == PHASE_TALLY) e.hp = 0.0f;
  return KindFlow::Continue;
}

KindFlow Tank(EnemyM& e) {  // 100
  // Damage speeds the tank up: with 40 of its 80 hit points gone it moves 2 pixels a frame faster
  // than the scroll.
  e.y += (e.maxHp - e.hp) / 20.0f + g_scrollSpeed;
  Pulse(e);
  --e.fireTimer;
  if (e.y < 388.0f && e.fireTimer < 0) {
    if (Outside(e, 160.0f)) {
      Request(e);
      e.fireTimer = std::rand() % 100 + 50;
    } else {
      e.fireTimer = 0;
    }
  }
  return KindFlow::Continue;
}

KindFlow BonusTarget(EnemyM& e) {  // 101
  // STATE_BURNING, which BurnStep sets, stops the fall while the spin goes on.
  if (e.state != STATE_BURNING) e.y += 1.0f;
  e.angle += 0.2f;
  return KindFlow::Continue;
}

KindFlow RisingShip(EnemyM& e) {  // 102
  ++e.counter;
  // counter starts at a random 400 to 499, so this first climb lasts 100 to 199 frames at 1 pixel
  // each.
  if (e.counter < 600) {
    e.y -= 1.0f;
  } else if (e.type == TASK_ENEMY_INTANGIBLE) {
    e.y -= 0.2f;
    // Growing from 0.5 takes about 50 frames. The firing branch below runs only once type is no
    // longer intangible, so it depends on BecomeTarget to change it.
    if (e.scaleX >= 1.0f) {
      BecomeTarget(e);
    } else {
      e.state = STATE_ENTERING_GLOW;
      e.scaleX += 0.01f;
      e.scaleY += 0.01f;
    }
  } else {
    e.y -= e.y <= -32.0f ? 4.0f : 0.25f;
    ++e.fireTimer;
    if (e.fireTimer > 40) {
      Request(e);
      e.fireTimer = 0;
    }
  }
  CellCycle(e, 8);
  return KindFlow::Continue;
}

constexpr int32_t KIND_CARRIED = 654;
constexpr int32_t KIND_CARRIED_LEFT = 655;
constexpr int32_t kCarriedCap = 3;

KindFlow HeavyCarrier(EnemyM& e) {  // 103, 104
  e.y += g_scrollSpeed;
  ++e.fireTimer;
  // The row starts fireTimer at -200, so the first release is due after 500 updates and later ones
  // every 300. The timer restarts even when the cap blocks a release.
  if (e.fireTimer == 300) {
    const bool right = e.kind == 103;
    int32_t n = 0;
    for (const TaskEx& t : TasksOf(TASK_ENEMY))
      if (t.kind == KIND_CARRIED && (right ? t.angle > 0.0f : t.angle < 0.0f)) ++n;
    if (n < kCarriedCap) {
      TaskNew<Enemy>(0.48f, right ? KIND_CARRIED : KIND_CARRIED_LEFT, e.homeX, e.y - 8.0f, 0.0f);
      CountStat(STAT_APPEARED);
    }
    e.fireTimer = 0;
  }
  CellCycle(e, 8);
  if (g_stagePhase == PHASE_TALLY) e.hp = 0.0f;
  return KindFlow::Continue;
}

using Behaviour = KindFlow (*)(EnemyM&);
// Ordered by kind from 90. Kinds 103 and 104 share the last function, which tells them apart by
// kind. The assertion below catches a missing entry, not a swapped one.
constexpr Behaviour kBehaviours[] = {
    HeavyShip,   SideShip,       ShrinkingShip, BreathingPod, DriftingTarget, OpeningTurret, Carrier,      RisingHatch,
    ForwardHatch, LaunchingHatch, Tank,         BonusTarget,  RisingShip,     HeavyCarrier,  HeavyCarrier,
};
static_assert(sizeof(kBehaviours) / sizeof(kBehaviours[0]) == sizeof(kRows) / sizeof(kRows[0]));

}  // namespace

void MediumInit(EnemyM& e) {
  const MediumRow& r = RowOf(e.kind);
  e.hitW = r.hitW;
  e.hitH = r.hitH;
  e.speed = r.speed == kScroll ? g_scrollSpeed + r.speedAdd : r.speed;
  e.hp = e.maxHp = r.hp;
  e.scoreValue = r.score;
  e.firePattern = r.firePattern;
  // The stage-5 pod has a fixed first shot (and draws no number for it).
  const bool fixedTimer = e.kind == 93 && g_stageNo == STAGE_5;
  e.fireTimer = r.fireTimerMod > 0 && !fixedTimer ? std::rand() % r.fireTimerMod + r.fireTimer : r.fireTimer;
  e.onScreenAge = r.onScreenAge;
  ShowCell(e, r.picture, 0);
  e.scaleX = r.scaleX;
  e.scaleY = r.scaleY;
  if (r.shadow != kDefaultShadow) e.shadowMode = r.shadow;
  e.type = r.type;
  e.state = r.state;
  e.counter2 = r.counter2Mod > 0 ? std::rand() % r.counter2Mod + r.counter2 : r.counter2;
  e.enemyClass = r.enemyClass;
  e.textureSlot = r.slot;
  if (r.home) {
    e.homeX = e.x;
    e.homeY = e.y;
  }
  // A kind that drops only on Easy has dropItem written either way; for the others it is cleared
  // on one difficulty or left alone.
  if (r.dropOff == kDropUnlessEasy) e.dropItem = Easy() ? 1 : 0;
  else if (r.dropOff >= 0 && g_difficulty == r.dropOff) e.dropItem = 0;

  // These overrides must come after the row values they replace. Cases 94 and 96 shift x after
  // homeX was stored, so homeX keeps the unshifted spawn position.
  switch (e.kind) {
    case 92:
      e.action = e.x >= 320.0f ? 2 : 1;
      break;
    case 93:
      if (g_stageNo == STAGE_5) {
        e.speed = 2.0f;
        e.firePattern = FIRE_AIMED3;
        e.fireTimer = 50;
      }
      if (g_stageNo == STAGE_2 || g_stageNo == STAGE_3) e.shadowMode = 3.0f;
      break;
    case 94:
      if (g_stageNo == STAGE_4) e.x -= 300.0f;
      break;
    case 95:
      e.cell = 0;
      e.action = 0;
      e.counter = 0;
      break;
    case 96:
      if (g_stageNo == STAGE_4) e.x -= 200.0f;
      break;
    case 97:
      e.angle = 1.57f;
      e.cell = 0;
      // Derived once from link, so link must be set before init.
      e.counter = e.link * 64;
      break;
    case 98:
    case 99:
      e.angle = static_cast<float>(e.link) * -1.5707963f;
      e.cell = 0;
      break;
    case 101:
      e.counter = 0;
      break;
    case 102:
      e.counter = std::rand() % 100 + 400;
      break;
    case 103:
    case 104:
      e.cell = 0;
      break;
    default:
      break;
  }
}

KindFlow MediumBehave(EnemyM& e) { return kBehaviours[e.kind - KIND_MEDIUM_FIRST](e); }

void TankKillBonus(EnemyM& e) {
  // Counts in g_bossStartFrame like the hatch bonus, but restarts at 0, so twenty more kills earn
  // the bonus again if nothing else writes the global.
  if (++g_bossStartFrame == 20) {
    SpecialBonusAnnouncement("2 0 0 0 0 0", 200000, e.x, e.y);
    g_bossStartFrame = 0;
  }
}

void BonusTargetBonus(EnemyM& e) { SpecialBonusAnnouncement("1 0 0 0 0 0", 100000, e.x, e.y); }
