/*
 * Small steps for a behaviour to call once per update, keeping their progress in the enemy's own
 * fields. Some share a field: StepCells and Open both count in animTimer, and Brake and Parallax
 * both write counter2. Running such a pair on one enemy in the same phase would upset both.
 */
#include "combat/large/kind_idioms.h"

#include "combat/enemies/enemy.h"
#include "core/audio/sound.h"
#include "core/graphics/draw.h"
#include "core/tasks/find.h"

namespace kind_idioms {

void ShowCell(EnemyM& e, const Picture& p, int32_t c) {
  Rect r = RegionRect(*p.region, c);
  r.left += p.left;
  r.top += p.top;
  r.right += p.right;
  r.bottom += p.bottom;
  e.SetSrcRect(r);
}

// counter2 must be loaded before the first call. With counter2 100 and divisor 10, speed becomes
// 10, then 9, while counter2 falls to 90, then 81. Once speed is below 1, truncation takes nothing
// off, so a smaller limit may never be reached.
bool Brake(EnemyM& e, float divisor, float limit) {
  if (!(e.speed > limit)) return false;
  e.speed = static_cast<float>(e.counter2) / divisor;
  e.counter2 -= static_cast<int32_t>(e.speed);
  return true;
}

bool StepCells(EnemyM& e, int32_t frames, int32_t cells) {
  ++e.animTimer;
  // The step comes on call frames + 1: with 12, a cell lasts 13 calls.
  if (e.animTimer <= frames) return false;
  e.animTimer = 0;
  e.cell = (e.cell + 1) % cells;
  return true;
}

void CellCycle(EnemyM& e, int32_t frames, const Picture& p) {
  if (StepCells(e, frames, 4)) ShowCell(e, p, e.cell);
}

bool Closed(const EnemyM& e) { return e.hp == kClosedHp; }

void Open(EnemyM& e, int32_t frames, float newHp, const Picture& p) {
  ++e.animTimer;
  if (e.animTimer <= frames) return;
  e.animTimer = 0;
  if (e.cell < 3) {
    ++e.cell;
    ShowCell(e, p, e.cell);
  } else {
    // Further calls would refill the hit points at each wrap, so callers stop once it is open.
    e.hp = e.maxHp = newHp;
  }
}

void Pulse(EnemyM& e) {
  ++e.counter;
  if (e.counter < 20) {
    if (e.counter % 2 == 0) e.scaleX = e.scaleY = e.scaleY + 0.01f;
  } else if (e.counter < 40) {
    if (e.counter % 2 == 0) e.scaleX = e.scaleY = e.scaleY - 0.01f;
  } else {
    e.counter = 0;
  }
}

bool Parallax(EnemyM& e) {
  TaskInfo ship;
  if (!ShipInfo(&ship)) return false;
  // Integer division drops the fraction: a ship at 420 gives -10, one within 9 of 320 gives 0.
  e.counter2 = (static_cast<int32_t>(ship.x) - 320) / -10;
  e.x += static_cast<float>(e.counter2);
  return true;
}

void Tilt(EnemyM& e, float step) {
  TaskInfo ship;
  if (!ShipInfo(&ship)) return;
  const float d = AimAngle(e.x, e.y, ship.x, ship.y) - 1.57f;
  if (d > 0.0f && e.angle < 0.5f) e.angle += step;
  if (d <= 0.0f && e.angle > -0.5f) e.angle -= step;
}

void Request(EnemyM& e) { e.fireRequest = 1; }
void Request(EnemyM& e, int32_t pattern) {
  e.firePattern = pattern;
  e.fireRequest = 1;
}

bool Outside(const EnemyM& e, float range) { return PlayerOutsideRange(e, range) == 1; }

void BecomeTarget(EnemyM& e) {
  PlaySe(SE_TARGET_2, 0, 1);
  e.type = TASK_ENEMY;
  e.state = STATE_NORMAL;
}

}  // namespace kind_idioms
