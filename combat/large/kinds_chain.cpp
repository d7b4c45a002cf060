#include "combat/large/kinds_chain.h"

#include <cmath>
#include <cstdlib>

#include "combat/enemies/explosion.h"
#include "combat/large/enemy_m.h"
#include "combat/large/kind_idioms.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/data/sheets/backgrounds.h"
#include "core/data/sheets/enemies.h"
#include "core/data/sheets/tiles.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"

namespace {

namespace e1 = sheets::enemy1;

using namespace kind_idioms;

// The column's orb: stage 4 and stage 3 both keep it at the same place of
// the sheet in their slot 5.
constexpr const sheets::Region& kOrb = sheets::bg4_1::kColumnOrb;
static_assert(sheets::bg4_1::kColumnOrb.x == sheets::bg3_1::kEnemyM157_158.x &&
              sheets::bg4_1::kColumnOrb.y == sheets::bg3_1::kEnemyM157_158.y &&
              sheets::bg4_1::kColumnOrb.w == sheets::bg3_1::kEnemyM157_158.w &&
              sheets::bg4_1::kColumnOrb.h == sheets::bg3_1::kEnemyM157_158.h);

// The tentacle's two rows of cells: the head and the inner segments cycle
// through the rings of row y 224 (the last segment starts on its first), the
// last segment through the tips of row y 288 (the inner ones start on its
// first).
constexpr Picture kTentacleRing{&e1::kChainSegmentsLast, 0, 0, 0, 0};
constexpr Picture kTentacleTip{&e1::kChainSegments, 0, 0, 0, 0};

constexpr float kSegmentHeading = 1.5707964f;   // atan2(100, 0): straight down
constexpr float kTentacleGone = 672.0f;         // a tentacle whose tip passes this has left
constexpr float kColumnGone = 512.0f;           // a column piece whose follower passes this has left
constexpr float kReach = 30.0f;                 // a tentacle segment's full distance from its leader
constexpr int32_t kTipDelay = 28;               // the tip reads its leader's heading 28 - 4k frames back
constexpr float kTipAimOffset = 1.5707499980926514f;

int32_t Position(int32_t link) { return link % kChainBlock; }
int32_t Chain(int32_t link) { return link / kChainBlock; }
bool LastOfChain(const LargeEnemy& t, int32_t link) {
  return Position(t.link) == kChainLast && Chain(t.link) == Chain(link);
}

// Every large enemy of TASK_ENEMY, in list order.
template <class F>
void ForEachEnemy(F&& visit) {
  for (TaskEx& t : TasksOf(TASK_ENEMY)) {
    if (LargeEnemy* e = AsLarge(&t); e != nullptr) visit(*e);
  }
}

// A chain piece bursts: one explosion with its sound, and it is gone.
KindFlow Burst(EnemyM& e) {
  TaskNew<Explosion>(0.55f, EXPLOSION_SMALL, e.x, e.y, 2.0f, 2.0f);
  PlaySe(SE_BOMB02, 0, 1);
  e.Delete();
  return KindFlow::EndUpdate;
}

void FillHistory(EnemyM& e, float heading) {
  for (int32_t i = 0; i < kHistorySize; ++i) {
    e.historyX[i] = e.x;
    e.historyY[i] = e.y;
    e.historyAngle[i] = heading;
  }
  e.counter2 = 0;
}

void Record(EnemyM& e, float heading) {
  e.historyX[e.counter2] = e.x;
  e.historyY[e.counter2] = e.y;
  e.historyAngle[e.counter2] = heading;
  e.counter2 = (e.counter2 + 1) % kHistorySize;
}

// A head's link: a block of six above every chain of its kind present (the
// head itself is already in the list and is met by the walk too).
void TakeChainNumber(EnemyM& head) {
  ForEachEnemy([&](LargeEnemy& t) {
    if (t.kind == head.kind && t.link >= head.link) head.link = t.link + kChainBlock;
  });
}

// --- Constructors -----------------------------------------------------------

void Common(EnemyM& e, int32_t slot, float hitSize, float hp, int32_t score, int32_t pattern, int32_t timer) {
  e.textureSlot = slot;
  e.hitW = e.hitH = hitSize;
  e.hp = e.maxHp = hp;
  e.scoreValue = score;
  e.firePattern = pattern;
  e.fireTimer = timer;
  e.onScreenAge = -static_cast<int32_t>(hp);
  e.shadowMode = 0.0f;
  e.counter = 0;
  e.counter2 = 0;
  e.extraF = 0.0f;
  e.homeX = e.x;
  e.homeY = e.y;
}

void TentacleHead(EnemyM& e) {
  Common(e, TEX_ENEMY, 15.0f, kClosedHp, 200, FIRE_AIMED_K6, 10);
  e.speed = g_scrollSpeed;
  ShowCell(e, {&e1::kChainHead155, 0, 0, 0, 0}, 0);
  e.scaleX = e.scaleY = 1.2f;
  e.enemyClass = 11;
  TakeChainNumber(e);
  FillHistory(e, std::atan2(320.0f, 480.0f));  // the head's first heading
  for (int32_t k = 1; k <= kChainLast; ++k) {
    TaskNew<EnemyM>(0.657f - 0.001f * static_cast<float>(k), KIND_TENTACLE_SEGMENT, e.x, e.y, e.link + k);
  }
}

void TentacleSegment(EnemyM& e) {
  const bool last = Position(e.link) == kChainLast;
  Common(e, TEX_ENEMY, 15.0f, last ? 32.0f : kClosedHp, 200, FIRE_AIMED_BIG, std::rand() % 50 + 100);
  e.speed = g_scrollSpeed;
  ShowCell(e, last ? kTentacleRing : kTentacleTip, 0);
  e.scaleX = e.scaleY = 1.0f;
  e.enemyClass = last ? 0 : 3;
  FillHistory(e, kSegmentHeading);
}

void ColumnHead(EnemyM& e) {
  Common(e, TEX_BG_A, 24.0f, 1.0f, 800, FIRE_AIMED_K6, 10);
  e.speed = 3.0f;
  ShowCell(e, {&kOrb, 0, 0, 0, 0}, 0);
  e.scaleX = e.scaleY = 0.1f;
  e.state = STATE_ENTERING;
  e.enemyClass = 4;
  TakeChainNumber(e);
  for (int32_t k = 1; k <= kChainLast; ++k) {
    TaskNew<EnemyM>(0.641f + 0.001f * static_cast<float>(k), KIND_COLUMN_SEGMENT, e.x, e.y, e.link + k);
  }
}

void ColumnSegment(EnemyM& e) {
  const int32_t k = Position(e.link);
  const bool last = k == kChainLast;
  Common(e, TEX_BG_A, 15.0f, last ? 32.0f : 1.0f, 5000, FIRE_AIMED_BIG, std::rand() % 50 + 100);
  e.speed = 3.0f;
  ShowCell(e, {&kOrb, 0, 0, 0, 0}, 0);
  // The orbs grow up the column.
  e.scaleX = e.scaleY = last ? 0.7f : static_cast<float>(k) / 10.0f + 0.2f;
  if (!last) {
    e.state = STATE_ENTERING;
    e.enemyClass = 4;
  }
}

// --- Behaviours ----------------------------------------------------------------

KindFlow TentacleHeadBehave(EnemyM& e) {  // 155
  e.y += g_scrollSpeed;
  e.action = 2;
  // Without a ship the head keeps the heading it had.
  float aim = e.HistoryAngle(e.counter2 - 1);
  TaskInfo ship;
  if (ShipInfo(&ship)) aim = AimAngle(e.x, e.y, ship.x, ship.y);
  if (e.counter == 0) {
    for (float& a : e.historyAngle) a = aim;
    e.counter = kHistorySize;
  }
  Record(e, aim);

  bool left = false;
  ForEachEnemy([&](LargeEnemy& t) {
    if (t.kind != KIND_TENTACLE_SEGMENT || !LastOfChain(t, e.link)) return;
    e.action = 6;
    left = t.y > kTentacleGone;
  });
  if (left) {
    CountStat(STAT_ESCAPED);
    e.Delete();
  }
  if (e.action == 2) {
    e.extraF += 1.0f;
    if (e.extraF == 30.0f) return Burst(e);
  }
  CellCycle(e, 12, kTentacleRing);
  return KindFlow::Continue;
}

KindFlow TentacleSegmentBehave(EnemyM& e) {  // 156
  const int32_t k = Position(e.link);
  const bool isLast = k == kChainLast;
  e.action = 2;
  const int32_t j = (e.counter2 - kTipDelay + 4 * k + kHistorySize) % kHistorySize;
  bool tipLeft = false, leader = false;
  ForEachEnemy([&](LargeEnemy& t) {
    if (t.kind != KIND_TENTACLE_HEAD && t.kind != KIND_TENTACLE_SEGMENT) return;
    const float a = t.HistoryAngle(j);
    if (t.link == e.link - 1) {
      leader = true;
      if (e.extraF < kReach) e.extraF += 1.0f;
      e.homeX = std::cos(a) * e.extraF;
      e.homeY = std::sin(a) * e.extraF;
      e.x = t.x + e.homeX;
      e.y = t.y + e.homeY;
      e.historyX[e.counter2] = e.x;
      e.historyY[e.counter2] = e.y;
      e.historyAngle[e.counter2] = a;
    }
    if (t.kind == KIND_TENTACLE_SEGMENT && LastOfChain(t, e.link)) {
      e.action = 6;
      tipLeft = t.y > kTentacleGone;
    }
  });
  // A tentacle that has left goes without a sound. The tip meets itself
  // before it moves (it updates before its leader), so it goes a frame after
  // the rest of its chain has seen it beyond the line. A segment whose leader
  // left while the tip lives (the head passed the bottom first, the tip
  // reaching up towards the ship) goes too, rather than hang where it was
  // last placed with the pieces below it; the head has counted the escape.
  if (tipLeft || (!leader && e.action == 6)) e.Delete();

  if (e.action == 2) {
    ++e.counter;
    if (e.counter == (kChainBlock - k) * 5) return Burst(e);
  }
  if (isLast) {
    if (e.hp != kClosedHp) {
      --e.fireTimer;
      if (e.fireTimer == 1) {
        if (Outside(e, 192.0f)) {
          Request(e, FIRE_AIMED_BIG_SPREAD);
          PlaySe(SE_MM_GUN10, 0, 1);
        } else {
          e.fireTimer = 5;
        }
      }
    }
    TaskInfo ship;
    if (ShipInfo(&ship)) e.angle = AimAngle(e.x, e.y, ship.x, ship.y) - static_cast<float>(kTipAimOffset);
    CellCycle(e, 12, kTentacleTip);
  } else {
    CellCycle(e, 12, kTentacleRing);
  }
  e.counter2 = (e.counter2 + 1) % kHistorySize;
  return KindFlow::Continue;
}

KindFlow ColumnHeadBehave(EnemyM& e) {  // 157
  e.y += e.speed;
  e.action = 2;
  if (!(e.y > 0.0f)) return KindFlow::Continue;
  bool left = false;
  ForEachEnemy([&](LargeEnemy& t) {
    if (t.kind != KIND_COLUMN_SEGMENT || t.link != e.link + kChainLast) return;
    e.action = 6;
    left = t.y > kColumnGone;
  });
  if (left) {
    CountStat(STAT_ESCAPED);
    e.Delete();
  }
  if (e.action == 2) {
    e.extraF += 1.0f;
    if (e.extraF == 20.0f) return Burst(e);
  }
  return KindFlow::Continue;
}

KindFlow ColumnSegmentBehave(EnemyM& e) {  // 158
  const int32_t k = Position(e.link);
  const bool isLast = k == kChainLast;
  e.action = 2;
  bool leader = false, lastAlive = false, followerLeft = false;
  ForEachEnemy([&](LargeEnemy& t) {
    if (t.kind != KIND_COLUMN_HEAD && t.kind != KIND_COLUMN_SEGMENT) return;
    if (t.link == e.link - 1) {
      leader = true;
      e.y = t.y - static_cast<float>(4 * k + 8);
      e.x = t.x;
      if (isLast) e.action = 6;
    }
    if (t.kind == KIND_COLUMN_SEGMENT && LastOfChain(t, e.link)) lastAlive = true;
    if (!(e.y > 0.0f)) {
      e.action = 6;
    } else if (!isLast && t.link == e.link + 1) {
      e.action = 6;
      followerLeft = followerLeft || t.y > kColumnGone;
    }
  });
  // A piece whose follower has passed the line has left; so has one whose
  // leader left before it while the chain still has its last segment
  // (otherwise it would hang where it was last placed, and the pieces below
  // with it). A chain whose last segment is gone bursts by its delays.
  if (followerLeft || (!leader && lastAlive)) {
    CountStat(STAT_ESCAPED);
    e.Delete();
    return KindFlow::Continue;
  }
  if (e.action == 2) {
    ++e.counter;
    if (e.counter == (kChainBlock - k) * 3) return Burst(e);
  }
  return KindFlow::Continue;
}

}  // namespace

void ChainInit(EnemyM& e) {
  switch (e.kind) {
    case KIND_TENTACLE_HEAD: TentacleHead(e); break;
    case KIND_TENTACLE_SEGMENT: TentacleSegment(e); break;
    case KIND_COLUMN_HEAD: ColumnHead(e); break;
    default: ColumnSegment(e); break;
  }
}

KindFlow ChainBehave(EnemyM& e) {
  switch (e.kind) {
    case KIND_TENTACLE_HEAD: return TentacleHeadBehave(e);
    case KIND_TENTACLE_SEGMENT: return TentacleSegmentBehave(e);
    case KIND_COLUMN_HEAD: return ColumnHeadBehave(e);
    default: return ColumnSegmentBehave(e);
  }
}
