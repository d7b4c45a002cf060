// The shared base of every large enemy and boss class (EnemyM, the final
// boss's EnemyBOSS): the fields both carry, the fire step, body contact, the
// death pieces (item, flash, explosions, multiplier, points), burning, the
// boss time-out, the history rings, and the leader lookup with which parts
// find their body again every frame.
//
// Parts never keep a pointer to their body: each frame they call FindLeader
// (the result is valid for the current update only) and run their orphan
// rule when it returns null.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "combat/large/fire_pattern.h"
#include "combat/large/multiplier.h"
#include "core/tasks/task.h"

inline constexpr int32_t kHistorySize = 128;
inline constexpr int32_t kHistoryMask = kHistorySize - 1;

class LargeEnemy : public TaskEx {
 public:
  // The part or segment number (the body and the spawner's kinds: 0 or 999).
  int32_t GetLink() const { return link; }

  // Ring entry i; the index is wrapped into 0-127 (any int, negatives too),
  // so no caller can read outside a ring.
  float HistoryX(int32_t i) const { return historyX[i & kHistoryMask]; }
  float HistoryY(int32_t i) const { return historyY[i & kHistoryMask]; }
  float HistoryAngle(int32_t i) const { return historyAngle[i & kHistoryMask]; }
  // Writes (x, y, angle) at counter2, then counter2 = (counter2 + 1) mod 128.
  void RecordHistory();
  // Fills the three rings with the current position and angle, counter2 = 0.
  void ResetHistory();

  // Task::SetPriority on every task of this task's type and kind, this one
  // included, in list order.
  void SetPrioritySameKind(float newPriority);

  // The fire step: fires firePattern when fireRequest is 1 and clears the
  // request (pattern 11 without a ship waits for one).
  void FireStep(FireClass fireClass);

  // True when an empty box (no half width or height), enemyClass (1, 4,
  // 10-19), state (41-43) or type 2 switch body contact off.
  bool ContactOff() const;
  // Kills (TaskEx::Kill) every enemy shot whose box overlaps this one.
  void EraseBullets();
  // Damages (9999) every ship that overlaps; none while the first ship is
  // down, respawning or invulnerable, none during PLAY_CLEARED.
  void ContactShips();

  // The burning step: while hp < maxHp / divisor, four frames in fifteen
  // make a small explosion (sound 1) and drain `drain` hit points (only while
  // hp > 0 unless drainAtAnyHp); state becomes STATE_BURNING. Returns whether
  // the enemy burns this frame. Not run on the frame the death ran: a dead
  // enemy (hp <= 0) counts as burning and would undo what its death set.
  bool BurnStep(int32_t divisor, float drain, bool drainAtAnyHp);

  // Death pieces, in the order the death runs them.
  // An Item at (x, y) kept inside the screen, heading for the ship; nothing
  // without a ship.
  void DropItemTowardsShip();
  // The white flash (an enemy shot of kind 999) when `flash`, then five small
  // explosions around (x, y), all at the given priority.
  void DeathBurst(bool flash, float priority);
  // The kill-speed multiplier: the boss rule when `bossKind`, else the age
  // rule on onScreenAge; pop-up at (x, y + 64).
  void ApplyDeathMultiplier(bool bossKind);
  // Score::AddPoints with scoreValue: flag 0 (a counted kill) below kind 999,
  // else 1. Nothing without a score task.
  void AwardPoints();

  // The hit flash (STATE_HIT) lasts one update of the enemy, whether or not
  // a draw pass runs: at the end of each update state 3 turns back to 2, and
  // the red frame is still owed to the next draw when no draw showed it yet
  // (hitFlash). The draw pass changes no game state.
  void BeginHitFlash() {
    if (hitFlash == kFlashOwed) hitFlash = kFlashNone;  // no draw came: over
  }
  void EndHitFlash();
  // Whether this draw shows the enemy red (hit or burning); notes the shown flash.
  bool DrawFlashRed();

  static constexpr uint8_t kFlashNone = 0;
  static constexpr uint8_t kFlashOwed = 1;   // red at the next draw
  static constexpr uint8_t kFlashShown = 2;  // a draw showed STATE_HIT red

  int32_t link = 999;
  int32_t firePattern = 0;
  int32_t fireTimer = 0;
  int32_t fireRequest = 0;
  int32_t scoreValue = 1000;
  int32_t onScreenAge = 0;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  int32_t action = 0;
  int32_t enemyClass = 0;
  int32_t subPhase = 2;
  int32_t animTimer = 0;
  int32_t textureSlot = 8;
  float historyX[kHistorySize] = {};
  float historyY[kHistorySize] = {};
  float historyAngle[kHistorySize] = {};
  uint8_t hitFlash = 0;

 protected:
  LargeEnemy() noexcept = default;
};

// The task as a large enemy, or null when it is another class (or null).
LargeEnemy* AsLarge(Task* task);

// Which match FindLeader returns when several fit.
enum class LeaderPick { First, Last };
inline constexpr int32_t kAnyLink = INT32_MIN;

// The leader lookup of every part, segment and escort: searches the types in
// the order given (each by index, 0 up to its count; a null ends that type's
// walk) for a large enemy whose kind is one of `kinds` and, unless link is
// kAnyLink, whose GetLink() equals `link`. Null when there is none (the
// leader is gone: the caller runs its orphan rule).
LargeEnemy* FindLeader(std::initializer_list<int32_t> types, std::initializer_list<int32_t> kinds,
                       int32_t link = kAnyLink, LeaderPick pick = LeaderPick::First);

// True after more than 6000 frames of the fight: (g_stageFrame -
// g_bossStartFrame) + 10000 > 16000, all unsigned 32-bit (a start frame up
// to 10000 frames in the future has not timed out).
bool BossTimedOut();

// The boss time-out of most bosses (a kind row's timeOut): once the fight
// has timed out, a boss above 1 hit point holds 1.
void TimeOutToOneHp(LargeEnemy& boss);

// A piecewise schedule on a counter: the row with from <= counter < to (the
// first such row) moves the task by (dx, dy) and names an event for the
// kind's code; rows are constexpr tables of the kinds.
struct ScheduleRow {
  int32_t from;
  int32_t to;
  float dx;
  float dy;
  int32_t event;
};
// The row that holds counter, or null.
const ScheduleRow* ScheduleAt(const ScheduleRow* rows, std::size_t count, int32_t counter);
template <std::size_t N>
const ScheduleRow* ScheduleAt(const ScheduleRow (&rows)[N], int32_t counter) {
  return ScheduleAt(rows, N, counter);
}

// The orphan rule of a part whose leader is gone, with its parameters:
// `fuse` updates counted on counter2 (0: at once), drifting down with
// g_scrollSpeed meanwhile when `drift`; then the sound (-1: none) and one
// small explosion of explosionScale (0: none) at (x, y) (with `burst` four
// more at (x +- 32, y +- 32)), and the part is deleted.
struct OrphanRule {
  int32_t fuse = 0;
  bool drift = false;
  int32_t sound = -1;
  float explosionScale = 0.0f;
  float explosionPriority = 0.651f;
  bool burst = false;
};
// Runs one update of the rule; true when the part was deleted in it.
bool RunOrphanRule(LargeEnemy& part, const OrphanRule& rule);
