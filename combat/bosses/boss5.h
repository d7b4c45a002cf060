// The two stage-5 bosses, both EnemyM tasks:
//
//   on EASY the battleship core 10006 (a-boss5) under its hull 1052 and four
//     turning blades 1054 (a-senkan1): it sinks to mid-screen, puts out a
//     swarm of 24 orbiting satellites 1053 that absorb the ship's shots and
//     kill on contact, opens, and below half its hit points lets the first
//     swarm go, puts out a second one (1051) turning the other way and sways;
//   on NORMAL and HARD the rival fighter 10007, drawn from the ship's own
//     sheet, with its fuselage 1055, wings 1056 / 1057, side pods 1059 and
//     two flames 1058: it glides in from afar, then flies a chain of attack
//     runs from all sides of the screen (each run picks its successor at
//     random and the fighter relocates off-screen to its start), and below a
//     tenth of its hit points makes its last stand: it flies to the centre,
//     burns, sheds its pieces and crashes.
//
// The pieces find their body every frame by kind; without it they explode.
#pragma once
#include <cstdint>

#include "combat/large/kinds.h"
#include "combat/large/large_enemy.h"

inline constexpr int32_t KIND_BOSS5_EASY = 10006;
inline constexpr int32_t KIND_BOSS5_EASY_HULL = 1052;
inline constexpr int32_t KIND_BOSS5_EASY_SWARM1 = 1053;  // the first swarm
inline constexpr int32_t KIND_BOSS5_EASY_SWARM2 = 1051;  // the second swarm
inline constexpr int32_t KIND_BOSS5_EASY_BLADE = 1054;
inline constexpr int32_t KIND_BOSS5 = 10007;
inline constexpr int32_t KIND_BOSS5_FUSELAGE = 1055;
inline constexpr int32_t KIND_BOSS5_LEFT_WING = 1056;
inline constexpr int32_t KIND_BOSS5_RIGHT_WING = 1057;
inline constexpr int32_t KIND_BOSS5_FLAME = 1058;
inline constexpr int32_t KIND_BOSS5_POD = 1059;

inline constexpr int32_t kBoss5Rings = 6;         // rings of a swarm
inline constexpr int32_t kBoss5PerRing = 4;       // satellites per ring
inline constexpr float kBoss5EasyOpenHp = 512.0f;  // the core's hit points once open
inline constexpr int32_t kBoss5EasyArrivingState = 62;
inline constexpr int32_t kBoss5FoundState = 6;    // a part that found the core this frame

// The rival fighter's actions.
enum Boss5Action : int32_t {
  BOSS5_ENTRY = 4,
  BOSS5_RELOCATE = 64,
  BOSS5_SWEEP_LEFT = 550,
  BOSS5_SWEEP_RIGHT = 551,
  BOSS5_HIGH_LEFT = 554,
  BOSS5_HIGH_RIGHT = 555,
  BOSS5_RISE_FAN = 556,
  BOSS5_DROP_ZIGZAG = 558,
  BOSS5_RISE_HOMING = 559,
  BOSS5_SLOW_RISE = 560,
  BOSS5_LOW_RIGHT = 562,
  BOSS5_LOW_LEFT = 563,
  BOSS5_LAST_STAND = 590,
};
// subPhase once the last stand has begun.
inline constexpr int32_t kBoss5LastStandMark = 55;
// direction: flying left, right, level; 8 at the start of the last stand.
inline constexpr int32_t kBoss5Left = 50;
inline constexpr int32_t kBoss5Right = 51;
inline constexpr int32_t kBoss5Level = 52;
inline constexpr int32_t kBoss5LastStandStart = 8;
inline constexpr int32_t kBoss5MaxBank = 24;

// The cell of the body's row for a bank (nose up when angle <= 3.0).
int32_t Boss5BodyCell(int32_t bank, float angle);
// A piece's cell for a bank: 0 fuselage and pods, 1 left wing, 2 right wing.
int32_t Boss5PieceCell(int32_t piece, int32_t bank, float angle);
// The run a relocation after `run` starts, chosen by r (0 .. n-1 of the
// run's successor row) with the fighter at x; the run itself when it waits
// (the low passes' second choice). n is the row's count.
int32_t Boss5Successor(int32_t run, int32_t r, float x);
int32_t Boss5SuccessorCount(int32_t run, float x);
// Relocation towards run R: action 64 and the run's start point and values.
void Boss5StartRelocation(EnemyM& fighter, int32_t run, int32_t fromRun);

void Boss5EasyInit(EnemyM& core);
KindFlow Boss5EasyBehave(EnemyM& core);
void Boss5EasyPartInit(EnemyM& part);
KindFlow Boss5EasyPartBehave(EnemyM& part);
bool Boss5SatelliteErases(const EnemyM& satellite);

void Boss5Init(EnemyM& fighter);
KindFlow Boss5Behave(EnemyM& fighter);
bool Boss5Burn(EnemyM& fighter);
void Boss5TimeOut(LargeEnemy& fighter);
void Boss5PieceInit(EnemyM& piece);
KindFlow Boss5PieceBehave(EnemyM& piece);

inline constexpr LargeKindRow kBoss5Kinds[] = {
    {.first = KIND_BOSS5_EASY, .last = KIND_BOSS5_EASY, .init = Boss5EasyInit, .behave = Boss5EasyBehave,
     .flags = KIND_BOSS | KIND_GAUGED | KIND_STAYS | KIND_PASSES_WALLS, .timeOut = TimeOutToOneHp},
    {.first = KIND_BOSS5_EASY_SWARM2, .last = KIND_BOSS5_EASY_SWARM2, .init = Boss5EasyPartInit,
     .behave = Boss5EasyPartBehave, .flags = KIND_STAYS | KIND_PASSES_WALLS_STAGES56,
     .erasesBullets = Boss5SatelliteErases},
    {.first = KIND_BOSS5_EASY_HULL, .last = KIND_BOSS5_EASY_HULL, .init = Boss5EasyPartInit,
     .behave = Boss5EasyPartBehave, .flags = KIND_STAYS},
    {.first = KIND_BOSS5_EASY_SWARM1, .last = KIND_BOSS5_EASY_SWARM1, .init = Boss5EasyPartInit,
     .behave = Boss5EasyPartBehave, .flags = KIND_STAYS | KIND_PASSES_WALLS_STAGES56,
     .erasesBullets = Boss5SatelliteErases},
    {.first = KIND_BOSS5_EASY_BLADE, .last = KIND_BOSS5_EASY_BLADE, .init = Boss5EasyPartInit,
     .behave = Boss5EasyPartBehave, .flags = KIND_STAYS},
    {.first = KIND_BOSS5, .last = KIND_BOSS5, .init = Boss5Init, .behave = Boss5Behave,
     .flags = KIND_BOSS | KIND_GAUGED | KIND_STAYS, .burn = Boss5Burn, .timeOut = Boss5TimeOut},
    {.first = KIND_BOSS5_FUSELAGE, .last = KIND_BOSS5_POD, .init = Boss5PieceInit, .behave = Boss5PieceBehave,
     .flags = KIND_STAYS},
};
