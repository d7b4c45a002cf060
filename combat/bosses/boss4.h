// The stage-4 boss: a large craft (kind 10005) that the spawner brings from
// below the screen. It rises past the ship at two and a half times its size,
// sinks back to its normal size and then swoops up and down the screen
// firing. It carries two wings (1060 left, 1061 right) and two legs (1062,
// 1063). At two thirds of its hit points it flees: the scroll speeds up,
// four engine flames (1068) light under it, the wings swing down and unfold
// six pods each (1064, 1065) that drop dash shots while it holds. Invisible
// shield boxes (1066, 1067) hang under the wings and soak up the ship's
// shots. Every part finds the boss (or its wing) each frame; without it, it
// drifts with the scroll and explodes.
#pragma once
#include <cstdint>

#include "combat/large/kinds.h"
#include "combat/large/large_enemy.h"

inline constexpr int32_t KIND_BOSS4 = 10005;
inline constexpr int32_t KIND_BOSS4_LEFT_WING = 1060;
inline constexpr int32_t KIND_BOSS4_RIGHT_WING = 1061;
inline constexpr int32_t KIND_BOSS4_LEFT_LEG = 1062;
inline constexpr int32_t KIND_BOSS4_RIGHT_LEG = 1063;
inline constexpr int32_t KIND_BOSS4_LEFT_POD = 1064;
inline constexpr int32_t KIND_BOSS4_RIGHT_POD = 1065;
inline constexpr int32_t KIND_BOSS4_LEFT_SHIELD = 1066;
inline constexpr int32_t KIND_BOSS4_RIGHT_SHIELD = 1067;
inline constexpr int32_t KIND_BOSS4_FLAME = 1068;

// The counter of the flight loop at which it starts again (a counter at or
// past it, as left by the calm loop, starts it again too).
inline constexpr int32_t kBoss4FlightLoop = 582;
// A pod's slide-out at which it arms.
inline constexpr float kBoss4PodArmedAt = 42.0f;
inline constexpr float kBoss4PodWreckHp = 99999.0f;

// Whether the boss has fallen to two thirds of its hit points (it flees).
bool Boss4Fleeing(const LargeEnemy& boss);

// The kind-table entries.
void Boss4Init(EnemyM& boss);
KindFlow Boss4Behave(EnemyM& boss);
void Boss4PartInit(EnemyM& part);
KindFlow Boss4WingBehave(EnemyM& wing);
KindFlow Boss4LegBehave(EnemyM& leg);
KindFlow Boss4PodBehave(EnemyM& pod);
KindFlow Boss4ShieldBehave(EnemyM& shield);
KindFlow Boss4FlameBehave(EnemyM& flame);
// The wings turn about (32, 32) of their picture.
void Boss4WingPivot(const EnemyM& wing, float* cx, float* cy);

inline constexpr WreckRow kBoss4PodWreck{kBoss4PodWreckHp, 9999.0f, 1};

inline constexpr LargeKindRow kBoss4Kinds[] = {
    {.first = KIND_BOSS4, .last = KIND_BOSS4, .init = Boss4Init, .behave = Boss4Behave,
     .flags = KIND_BOSS | KIND_GAUGED | KIND_STAYS, .timeOut = TimeOutToOneHp},
    {.first = KIND_BOSS4_LEFT_WING, .last = KIND_BOSS4_RIGHT_WING, .init = Boss4PartInit,
     .behave = Boss4WingBehave, .flags = KIND_STAYS, .drawPivot = Boss4WingPivot},
    {.first = KIND_BOSS4_LEFT_LEG, .last = KIND_BOSS4_RIGHT_LEG, .init = Boss4PartInit, .behave = Boss4LegBehave,
     .flags = KIND_STAYS},
    {.first = KIND_BOSS4_LEFT_POD, .last = KIND_BOSS4_RIGHT_POD, .init = Boss4PartInit, .behave = Boss4PodBehave,
     .flags = KIND_STAYS, .wreck = &kBoss4PodWreck},
    {.first = KIND_BOSS4_LEFT_SHIELD, .last = KIND_BOSS4_RIGHT_SHIELD, .init = Boss4PartInit,
     .behave = Boss4ShieldBehave, .flags = KIND_STAYS},
    {.first = KIND_BOSS4_FLAME, .last = KIND_BOSS4_FLAME, .init = Boss4PartInit, .behave = Boss4FlameBehave,
     .flags = KIND_STAYS},
};
