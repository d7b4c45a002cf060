/*
 * Drives enemy kinds 150, 151 and 170, which ride the scrolling ground and fire or release divers
 * on a countdown. GroundInit copies a kRows row into the enemy and stores the spawn point in homeX
 * and homeY; GroundBehave then runs the kind's behaviour, which advances homeY and rebuilds the
 * position from it. Speed is taken from g_scrollSpeed once, at init, so a later scroll change does
 * not reach these enemies. The bonus, blast and trail functions at the end are reached through the
 * kind tables.
 */
#include "combat/large/kinds_ground.h"

#include <cstdlib>

#include "combat/enemies/enemy.h"
#include "combat/enemies/explosion.h"
#include "combat/large/enemy_m.h"
#include "combat/large/kind_idioms.h"
#include "combat/player/myshot.h"
#include "core/data/sheets/enemies.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"

namespace {

namespace mb = sheets::mboss1;

using namespace kind_idioms;

// The constructor values of one ground kind; speed is g_scrollSpeed times
// scrollTimes plus speedAdd, the fire timer rand() % timerMod + fireTimer
// when timerMod > 0.
struct GroundRow {
  int32_t kind;
  float hitW, hitH;
  float scrollTimes, speedAdd;
  float hp;
  int32_t score;
  int32_t firePattern;
  int32_t fireTimer, timerMod;
  Picture picture;
  float scale;
  int32_t dropOff;  // kDropOffOnHard or kDropUnlessEasy
};

constexpr int32_t kDropOffOnHard = 0;
constexpr int32_t kDropUnlessEasy = 1;

// clang-format off
constexpr GroundRow kRows[] = {
  // kind box     scroll add   hp   score pattern        timer mod picture                       scale  drop
  {150, 30, 30,  1.0f, 0.0f, 32,  300,  FIRE_AIMED_K6, 100,  0,  {&mb::kKinds150_151, 0, 0, 0, 0}, 1.25f, kDropOffOnHard},
  {151, 30, 30,  2.0f, 0.0f, 24,  1800, FIRE_AIMED_K6, 350,  0,  {&mb::kKinds150_151, 0, 0, 0, 0}, 1.2f,  kDropUnlessEasy},
  {170, 16, 32,  1.0f, 1.0f, 24,  300,  FIRE_AIMED3,   20,   50, {&mb::kKind170, 0, 0, 0, 0},     1.25f, kDropUnlessEasy},
};
// clang-format on

const GroundRow& RowOf(int32_t kind) {
  // An unknown kind gets the row of 150 instead of an error, so a new kind needs its own row.
  for (const GroundRow& r : kRows) {
    if (r.kind == kind) return r;
  }
  return kRows[0];
}

bool Easy() { return g_difficulty == DIFF_EASY; }

void CellCycle(EnemyM& e) { kind_idioms::CellCycle(e, 12, RowOf(e.kind).picture); }

// How many divers the hatch releases, less one, by difficulty.
int32_t HatchBurst() {
  switch (g_difficulty) {
    case DIFF_EASY: return 4;
    case DIFF_HARD: return 15;
    default: return 8;
  }
}

constexpr int32_t KIND_RELEASED_DIVER = 32;

KindFlow OneShotTurret(EnemyM& e) {  // 150
  // homeY carries the motion. x and y are rewritten from home before Parallax runs, so a change
  // made to them in the last update is dropped.
  e.homeY += e.speed;
  e.x = e.homeX;
  e.y = e.homeY;
  if (!Parallax(e)) return KindFlow::EndUpdate;
  --e.fireTimer;
  if (e.fireTimer < 0) {
    e.fireTimer = 999;
    Request(e);
  }
  CellCycle(e);
  return KindFlow::Continue;
}

KindFlow BurstHatch(EnemyM& e) {  // 151
  e.homeY += e.speed;
  e.y = e.homeY;
  --e.fireTimer;
  // On Normal the limit is 8, so the updates with the timer at 7 down to -1 release one diver
  // each, nine in all; the next line then parks the timer at 9999.
  if (e.fireTimer < HatchBurst()) TaskNew<Enemy>(0.66f, KIND_RELEASED_DIVER, e.x, e.y, 0.0f);
  if (e.fireTimer < 0) e.fireTimer = 9999;
  CellCycle(e);
  return KindFlow::Continue;
}

KindFlow TripleTurret(EnemyM& e) {  // 170
  e.homeY += e.speed;
  e.x = e.homeX;
  e.y = e.homeY;
  if (!Parallax(e)) return KindFlow::EndUpdate;
  --e.fireTimer;
  if (e.fireTimer < 0) {
    e.fireTimer = Easy() ? 9999 : std::rand() % 50 + 150;
    if (Outside(e, 160.0f)) {
      Request(e);
    } else {
      // Zero turns negative on the next update, so a held shot is tried again every frame until
      // Outside allows it.
      e.fireTimer = 0;
    }
  }
  CellCycle(e);
  return KindFlow::Continue;
}

}  // namespace

void GroundInit(EnemyM& e) {
  const GroundRow& r = RowOf(e.kind);
  e.textureSlot = TEX_MBOSS;
  e.hitW = r.hitW;
  e.hitH = r.hitH;
  e.speed = r.scrollTimes * g_scrollSpeed + r.speedAdd;
  e.hp = e.maxHp = r.hp;
  e.scoreValue = r.score;
  e.firePattern = r.firePattern;
  e.fireTimer = r.timerMod > 0 ? std::rand() % r.timerMod + r.fireTimer : r.fireTimer;
  e.onScreenAge = -static_cast<int32_t>(r.hp);
  ShowCell(e, r.picture, 0);
  e.scaleX = e.scaleY = r.scale;
  e.shadowMode = 99.0f;
  e.enemyClass = 11;
  e.cell = 0;
  e.counter2 = 0;
  e.homeX = e.x;
  e.homeY = e.y;
  // Kind 150 loses its item on Hard only; 151 and 170 lose theirs on anything but Easy. Otherwise
  // dropItem stays as it was.
  if (r.dropOff == kDropOffOnHard ? g_difficulty == DIFF_HARD : !Easy()) e.dropItem = 0;
}

KindFlow GroundBehave(EnemyM& e) {
  switch (e.kind) {
    case KIND_GROUND_TURRET: return OneShotTurret(e);
    case KIND_GROUND_HATCH: return BurstHatch(e);
    default: return TripleTurret(e);
  }
}

void HatchKillBonus(EnemyM& e) {
  // Kills are counted in g_bossStartFrame, which BossTimedOut also reads. After the bonus it jumps
  // to 100, so the next kill gives 101 and does not match 11 again.
  if (++g_bossStartFrame == 11) {
    SpecialBonusAnnouncement("1 0 0 0 0 0", 100000, e.x, e.y);
    g_bossStartFrame = 100;
  }
}

void GroundBlast(EnemyM& e) {
  if (g_stageNo == STAGE_4) {
    TaskNew<Explosion>(0.55f, EXPLOSION_LARGE, e.homeX, e.y, 1.5f, 1.5f);
  } else if (g_stageNo == STAGE_6 || g_stageNo == STAGE_BONUS) {
    TaskNew<Explosion>(0.45f, EXPLOSION_SMALL, e.x, e.y, 1.5f, 1.5f);
  } else {
    TaskNew<Explosion>(0.45f, EXPLOSION_LARGE, e.x - 16.0f, e.y, 1.5f, 1.5f);
  }
}

void SmallGroundBlast(EnemyM& e) { TaskNew<Explosion>(0.45f, EXPLOSION_SMALL, e.x - 16.0f, e.y, 1.5f, 1.5f); }

void TurretSmokeTrail(EnemyM& e) {
  if (g_stageFrame % 4u == 0u) TaskNew<MyShot>(0.365f, MYSHOT_FX_TRAIL_UP, e.x, e.y, 0.0f, 192, 2.0f);
}
