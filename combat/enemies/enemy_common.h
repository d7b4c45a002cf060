// What the ordinary enemy's source files share: angles and the movement
// steps' small helpers.
#pragma once
#include <cstdint>

#include "combat/enemies/enemy.h"

inline constexpr float kPi = 3.14159265f;
inline constexpr float kDeg = kPi / 180.0f;  // one degree in radians

// Kinds 74 and 654: rise, then follow the ship's height, firing; outside the
// boss fight they destroy themselves. False without a ship (the update ends).
bool EnemyFollowHeight(Enemy& e, Enemy::Frame& f);
