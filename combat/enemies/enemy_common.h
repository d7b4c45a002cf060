// What the ordinary enemy's source files share: angles and the movement
// steps' small helpers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "combat/enemies/enemy.h"

inline constexpr float kPi = 3.14159265f;
inline constexpr float kDeg = kPi / 180.0f;  // one degree in radians

// Kinds 74 and 654: rise, then follow the ship's height, firing; outside the
// boss fight they destroy themselves. False without a ship (the update ends).
bool EnemyFollowHeight(Enemy& e, Enemy::Frame& f);

// Counts fireTimer down; once below 0, a fire request with a rest of
// rand() % restMod + restBase (restBase alone when restMod is 0) when the
// ship is outside range, else fireTimer 0 (it waits while the ship is close).
void EnemyFireWhenClear(Enemy& e, float range, int32_t restMod, int32_t restBase);

// A family's movement steps by kind range; a step returning false ends the
// update before the common tail.
using EnemyStep = bool (*)(Enemy&, Enemy::Frame&);
struct EnemyStepRow {
  int32_t first;
  int32_t last;
  EnemyStep step;
};
// Runs the step of the row that holds the enemy's kind; a kind without one
// stands still (true: the tail runs).
template <std::size_t N>
bool RunEnemyStep(const EnemyStepRow (&rows)[N], Enemy& e, Enemy::Frame& f) {
  for (const EnemyStepRow& row : rows) {
    if (e.kind >= row.first && e.kind <= row.last) return row.step(e, f);
  }
  return true;
}
