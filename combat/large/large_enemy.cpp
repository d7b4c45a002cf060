/*
 * Holds the steps that large enemies and their parts share: history rings, body contact, burning,
 * death effects, hit flash and the search for a leader. Each is a separate step for an enemy's own
 * update to call, but they meet in a few fields. hp and state link burning, contact and flash,
 * while counter2 serves both as ring index and as orphan fuse. Other tasks are looked up by type
 * when needed, and no pointer to them is stored.
 */
#include "combat/large/large_enemy.h"

#include <cstdlib>

#include "combat/enemies/enemy_shot.h"
#include "combat/enemies/explosion.h"
#include "combat/player/item.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

// counter2 ends one past the newest entry, so the record n calls back is at counter2 - 1 - n. The
// History getters wrap that index: after a write to slot 127 counter2 is 0, and -1 reads 127
// again.
void LargeEnemy::RecordHistory() {
  const int32_t i = counter2 & kHistoryMask;
  historyX[i] = x;
  historyY[i] = y;
  historyAngle[i] = angle;
  counter2 = (i + 1) & kHistoryMask;
}

void LargeEnemy::ResetHistory() {
  // Every slot is filled so that looking back before 128 records exist finds the current place,
  // not zeros.
  for (int32_t i = 0; i < kHistorySize; ++i) {
    historyX[i] = x;
    historyY[i] = y;
    historyAngle[i] = angle;
  }
  counter2 = 0;
}

void LargeEnemy::SetPrioritySameKind(float newPriority) {
  // By index, not along the list: each move relinks a task elsewhere in the
  // list, where a walk along it could meet the task again or miss others.
  const uint32_t n = TaskCount(type);
  const int32_t ownType = type;
  const int32_t ownKind = kind;
  for (uint32_t i = 0; i < n; ++i) {
    auto* t = TaskFind<TaskEx>(ownType, static_cast<int32_t>(i));
    if (t == nullptr) break;
    if (t->kind == ownKind) t->SetPriority(newPriority);
  }
}

bool LargeEnemy::ContactOff() const {
  // An empty box touches nothing (the strict box test would let a 0 x 0 box
  // inside the ship's box count as a hit).
  if (!(hitW > 0.0f) || !(hitH > 0.0f)) return true;
  // GroundInit sets class 11, which falls in the 10 to 19 range, so contact is off for the ground
  // kinds.
  if (enemyClass == 1 || enemyClass == 4 || (enemyClass >= 10 && enemyClass <= 19)) return true;
  if (state == STATE_ENTERING || state == STATE_ENTERING_GLOW || state == STATE_NO_CONTACT) return true;
  return type == TASK_ENEMY_INTANGIBLE;
}

void LargeEnemy::EraseBullets() {
  for (TaskEx& shot : TasksOf(TASK_ENEMYSHOT)) {
    TaskInfo info;
    shot.GetInfo(&info);
    if (TaskHitTest(*this, info)) shot.Kill();
  }
}

void LargeEnemy::ContactShips() {
  ForEachShipHit(*this, [](TaskEx& ship) {
    // The cast needs ForEachShipHit to hand over Player tasks only.
    static_cast<Player&>(ship).Damage(kDamageHeavy);
    return true;
  });
}

bool LargeEnemy::BurnStep(int32_t divisor, float drain, bool drainAtAnyHp) {
  // With maxHp 80 and divisor 4, burning starts below 20, not at 20.
  if (!(hp < maxHp / static_cast<float>(divisor))) return false;
  const int r = std::rand() % 15;
  // Each of the four values picks one diagonal direction, and the explosion lands up to 47 pixels
  // away on each axis.
  if (r == 7 || r == 10 || r == 1 || r == 3) {
    PlaySe(SE_BOMB05, 0, 1);
    const auto b = static_cast<float>(std::rand() % 48);
    const auto a = static_cast<float>(std::rand() % 48);
    float ex = x, ey = y;
    switch (r) {
      case 7: ex = x - a; ey = y + b; break;
      case 10: ex = x + a; ey = y - b; break;
      case 1: ex = x + a; ey = y + b; break;
      default: ex = x - a; ey = y - b; break;
    }
    TaskNew<Explosion>(0.651f, EXPLOSION_SMALL, ex, ey, 1.25f, 1.25f);
    if (drainAtAnyHp || hp > 0.0f) hp -= drain;
  }
  state = STATE_BURNING;
  return true;
}

void LargeEnemy::DropItemTowardsShip() {
  TaskInfo ship;
  if (!ShipInfo(&ship)) return;
  // The angle is taken before clamping: an enemy at x 700 aims from 700 but leaves the item at
  // 639.
  const float a = AimAngle(x, y, ship.x, ship.y);
  float ix = x, iy = y;
  if (ix >= 640.0f) ix = 639.0f;
  if (ix <= 0.0f) ix = 1.0f;
  if (iy >= 480.0f) iy = 479.0f;
  if (iy <= 0.0f) iy = 1.0f;
  TaskNew<Item>(0.65f, ix, iy, a);
}

void LargeEnemy::DeathBurst(bool flash, float priority) {
  if (flash) TaskNew<EnemyShot>(priority, SHOT_FLASH, x, y, 0.0f, 1.0f, 0, 0.0f);
  TaskNew<Explosion>(priority, EXPLOSION_SMALL, x, y, 1.5f, 1.5f);
  constexpr float kCorners[4][2] = {{32.0f, 32.0f}, {32.0f, -32.0f}, {-32.0f, 32.0f}, {-32.0f, -32.0f}};
  for (const auto& c : kCorners) TaskNew<Explosion>(priority, EXPLOSION_SMALL, x + c[0], y + c[1], 2.5f, 2.5f);
}

void LargeEnemy::ApplyDeathMultiplier(bool bossKind) {
  if (bossKind) {
    ApplyBossKillMultiplier(scoreValue, x, y + 64.0f);
  } else {
    // onScreenAge is overwritten with the result, so a second call would treat that result as an
    // age.
    onScreenAge = AgeKillMultiplier(onScreenAge);
    ApplyKillMultiplier(onScreenAge, scoreValue, x, y + 64.0f);
  }
}

void LargeEnemy::AwardPoints() {
  AddScorePoints(static_cast<uint32_t>(scoreValue), kind < 999 ? POINTS_KILL : POINTS_BONUS, x, y);
}

bool BossTimedOut() {
  // With start 5000, frame 11000 gives exactly 16000 and is not over; 11001 is. At frame 0 the
  // unsigned sum wraps round to 5000, so an early call is no time-out.
  return g_stageFrame - static_cast<uint32_t>(g_bossStartFrame) + 10000u > 16000u;
}

void TimeOutToOneHp(LargeEnemy& boss) {
  // Only lowers hp, so a boss already at 0 is not revived.
  if (BossTimedOut() && boss.hp > 1.0f) boss.hp = 1.0f;
}

void LargeEnemy::EndHitFlash() {
  // Read before the reset below, since it decides whether a red frame is still owed.
  const bool shown = hitFlash == kFlashShown;
  hitFlash = kFlashNone;
  if (state == STATE_HIT) {
    state = STATE_NORMAL;
    if (!shown) hitFlash = kFlashOwed;
  }
}

bool LargeEnemy::DrawFlashRed() {
  if (state == STATE_HIT) {
    hitFlash = kFlashShown;
    return true;
  }
  if (hitFlash == kFlashOwed) {
    hitFlash = kFlashNone;
    return true;
  }
  return state == STATE_BURNING;
}

LargeEnemy* AsLarge(Task* task) { return dynamic_cast<LargeEnemy*>(task); }

LargeEnemy* FindLeader(std::initializer_list<int32_t> types, std::initializer_list<int32_t> kinds, int32_t link,
                       LeaderPick pick) {
  LargeEnemy* found = nullptr;
  for (int32_t type : types) {
    for (TaskEx& t : TasksOf(type)) {
      LargeEnemy* e = AsLarge(&t);
      if (e == nullptr) continue;
      bool kindMatch = false;
      for (int32_t k : kinds) kindMatch = kindMatch || e->kind == k;
      if (!kindMatch || (link != kAnyLink && e->GetLink() != link)) continue;
      if (pick == LeaderPick::First) return e;
      // For Last the search runs through all the types, so a match in a later type replaces an
      // earlier one.
      found = e;
    }
  }
  return found;
}

const ScheduleRow* ScheduleAt(const ScheduleRow* rows, std::size_t count, int32_t counter) {
  for (std::size_t i = 0; i < count; ++i) {
    // from is included, to is not: with rows 0-60 and 60-90, counter 60 takes the second. A gap
    // gives null.
    if (counter >= rows[i].from && counter < rows[i].to) return &rows[i];
  }
  return nullptr;
}

bool RunOrphanRule(LargeEnemy& part, const OrphanRule& rule) {
  // counter2 is not reset here: a fuse of 30 waits 30 updates from 0 but only 10 from 20.
  if (rule.fuse > 0 && part.counter2 < rule.fuse) {
    ++part.counter2;
    if (rule.drift) part.y += g_scrollSpeed;
    return false;
  }
  if (rule.sound >= 0) PlaySe(rule.sound, 0, 1);
  if (rule.explosionScale > 0.0f) {
    constexpr float kAt[5][2] = {{0, 0}, {32, 32}, {32, -32}, {-32, 32}, {-32, -32}};
    for (int i = 0; i < (rule.burst ? 5 : 1); ++i) {
      TaskNew<Explosion>(rule.explosionPriority, EXPLOSION_SMALL, part.x + kAt[i][0], part.y + kAt[i][1],
                         rule.explosionScale, rule.explosionScale);
    }
  }
  part.Delete();
  return true;
}
