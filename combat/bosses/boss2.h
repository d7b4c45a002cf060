// The stage-2 boss: a large flying ship (kind 10002) that assembles itself
// on its first frame from two thrusters (1010), two swinging arms (1011
// left, 1013 right) each carrying a claw (1012, 1014), thirteen escorts
// (ordinary enemies 201-205, the turret 205 in the middle) and the boss
// gauge. It dives at the player, backs away to the top and then loops on
// its action: attack (side fans and launched craft), wait, maybe move.
// The parts find their leader every frame and sit at their offsets from
// it; once it is gone they drift with the scroll and explode on a fuse.
// The ship's death does not end the fight: the turret breaks loose as the
// core (206), whose death does.
#pragma once
#include <cstdint>

#include "combat/large/kinds.h"
#include "combat/large/large_enemy.h"

inline constexpr int32_t KIND_BOSS2 = 10002;
inline constexpr int32_t KIND_BOSS2_THRUSTER = 1010;
inline constexpr int32_t KIND_BOSS2_LEFT_ARM = 1011;
inline constexpr int32_t KIND_BOSS2_LEFT_CLAW = 1012;
inline constexpr int32_t KIND_BOSS2_RIGHT_ARM = 1013;
inline constexpr int32_t KIND_BOSS2_RIGHT_CLAW = 1014;

// The ship's actions.
enum Boss2Action : int32_t {
  BOSS2_ENTRY = 4,
  BOSS2_WAIT = 8,
  BOSS2_DIVE = 46,
  BOSS2_BACK_OFF = 47,
  BOSS2_CLIMB = 48,
  BOSS2_MOVE_LEFT = 50,
  BOSS2_MOVE_RIGHT = 51,
  BOSS2_MOVE_DOWN = 52,
  BOSS2_MOVE_UP = 53,
  BOSS2_ATTACK = 60,
};
// What a part's action says after its leader lookup.
inline constexpr int32_t kBoss2PartLost = 2;
inline constexpr int32_t kBoss2PartFound = 6;

// The kind-table entries.
void Boss2ShipInit(EnemyM& ship);
KindFlow Boss2ShipBehave(EnemyM& ship);
void Boss2PartInit(EnemyM& part);
KindFlow Boss2PartBehave(EnemyM& part);
// The arms and claws turn about the pivot (24, 104) of their picture.
void Boss2PartPivot(const EnemyM& part, float* cx, float* cy);

inline constexpr LargeKindRow kBoss2Kinds[] = {
    {.first = KIND_BOSS2, .last = KIND_BOSS2, .init = Boss2ShipInit, .behave = Boss2ShipBehave,
     .flags = KIND_GAUGED | KIND_BURN_HALTS | KIND_STAYS, .timeOut = TimeOutToOneHp},
    {.first = KIND_BOSS2_THRUSTER, .last = KIND_BOSS2_THRUSTER, .init = Boss2PartInit, .behave = Boss2PartBehave,
     .flags = KIND_STAYS},
    {.first = KIND_BOSS2_LEFT_ARM, .last = KIND_BOSS2_RIGHT_CLAW, .init = Boss2PartInit, .behave = Boss2PartBehave,
     .flags = KIND_STAYS, .drawPivot = Boss2PartPivot},
};
