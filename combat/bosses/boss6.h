// The stage-6 boss and the stage's two set pieces, all EnemyM kinds living
// in the 1280-pixel field of stage 6:
//
//  - the boss body (10008), which the stage's map brings (and the escape's
//    map once more): it rides down with the map, patrols left and right in a
//    1000-frame cycle spraying aimed shots, and carries two seeker turrets
//    (1074) between two endless belts of blocks (1072) that fire, turn into
//    wrecks that stop the ship's shots, and come back fresh at the end of
//    their belt;
//  - the sinking core (1070), which the stage brings at frame 9000: it sinks
//    down the screen inside six rings of satellites (1071), refilling its hit
//    points whenever they are worn down, and near the bottom drops its shield,
//    follows the ship sideways and fires;
//  - the backdrop pieces (1073) at three depths that glide in behind the boss
//    fight and burn once it is over.
//
// Blocks, turrets and backdrop pieces find the body every frame (the last in
// list order), the satellites the core; a part whose body is gone explodes.
#pragma once
#include <cstdint>

#include "combat/large/kinds.h"
#include "combat/large/large_enemy.h"

inline constexpr int32_t KIND_BOSS6 = 10008;
inline constexpr int32_t KIND_BOSS6_CORE = 1070;
inline constexpr int32_t KIND_BOSS6_SATELLITE = 1071;
inline constexpr int32_t KIND_BOSS6_BLOCK = 1072;
inline constexpr int32_t KIND_BOSS6_BACKDROP = 1073;
inline constexpr int32_t KIND_BOSS6_TURRET = 1074;

// The body's action on ordinary frames and on the frames its turrets fire.
inline constexpr int32_t kBoss6Patrol = 2;
inline constexpr int32_t kBoss6LeftTurretFires = 50;
inline constexpr int32_t kBoss6RightTurretFires = 51;
// The patrol cycle of the body.
inline constexpr int32_t kBoss6Cycle = 1000;

// The belts: belt 0 runs right at body y + 96 and ends past 1024, belt 1
// runs left at body y + 160 and ends below 192; five blocks 184 px apart
// fill the 920 px of a belt.
inline constexpr float kBoss6BeltPeriod = 920.0f;
inline constexpr float kBoss6BlockWreckHp = 9999.0f;

// The core's hit points: armoured while it arrives (9999), shielded with
// refills below 5000, the damaged picture and still satellites below 5128,
// 512 once it has sunk below y 448.
inline constexpr float kBoss6CoreArmouredHp = 9999.0f;
inline constexpr float kBoss6CoreShieldHp = 5256.0f;
inline constexpr float kBoss6CoreRefillBelow = 5000.0f;
inline constexpr float kBoss6CoreIntactFrom = 5128.0f;
inline constexpr float kBoss6CoreBareHp = 512.0f;
inline constexpr float kBoss6CoreBottom = 448.0f;
inline constexpr float kBoss6RetractBelow = 400.0f;  // the rings draw in once the core is lower

// The core's subPhase: its shield up or down; a satellite's: growing, at
// full radius, drawing in.
inline constexpr int32_t kBoss6ShieldUp = 2;
inline constexpr int32_t kBoss6ShieldDown = 8;
inline constexpr int32_t kBoss6RingGrowing = 2;
inline constexpr int32_t kBoss6RingFull = 7;
inline constexpr int32_t kBoss6RingDrawingIn = 4;
// The core's state while it arrives, and a satellite's while it turns.
inline constexpr int32_t kBoss6CoreArriving = 62;
inline constexpr int32_t kBoss6RingTurning = 1;

// The kind-table entries.
void Boss6BodyInit(EnemyM& body);
KindFlow Boss6BodyBehave(EnemyM& body);
void Boss6BlockInit(EnemyM& block);
KindFlow Boss6BlockBehave(EnemyM& block);
void Boss6TurretInit(EnemyM& turret);
KindFlow Boss6TurretBehave(EnemyM& turret);
void Boss6CoreInit(EnemyM& core);
KindFlow Boss6CoreBehave(EnemyM& core);
bool Boss6CoreErasesBullets(const EnemyM& core);
void Boss6SatelliteInit(EnemyM& satellite);
KindFlow Boss6SatelliteBehave(EnemyM& satellite);
void Boss6BackdropInit(EnemyM& piece);
KindFlow Boss6BackdropBehave(EnemyM& piece);
inline bool Boss6AlwaysErases(const EnemyM&) { return true; }

// A shot-down block rides on as a wreck that stops the ship's shots.
inline constexpr WreckRow kBoss6BlockWreck{kBoss6BlockWreckHp, kBoss6BlockWreckHp, 1, 224, nullptr};

inline constexpr uint32_t kBoss6PartFlags = KIND_STAYS | KIND_PASSES_WALLS_STAGES56;

inline constexpr LargeKindRow kBoss6Kinds[] = {
    {.first = KIND_BOSS6, .last = KIND_BOSS6, .init = Boss6BodyInit, .behave = Boss6BodyBehave,
     .flags = KIND_BOSS | KIND_GAUGED | kBoss6PartFlags, .timeOut = TimeOutToOneHp},
    {.first = KIND_BOSS6_CORE, .last = KIND_BOSS6_CORE, .init = Boss6CoreInit, .behave = Boss6CoreBehave,
     .flags = KIND_STAGE6_FIXED | kBoss6PartFlags, .erasesBullets = Boss6CoreErasesBullets},
    {.first = KIND_BOSS6_SATELLITE, .last = KIND_BOSS6_SATELLITE, .init = Boss6SatelliteInit,
     .behave = Boss6SatelliteBehave, .flags = KIND_STAGE6_FIXED | kBoss6PartFlags,
     .erasesBullets = Boss6AlwaysErases},
    {.first = KIND_BOSS6_BLOCK, .last = KIND_BOSS6_BLOCK, .init = Boss6BlockInit, .behave = Boss6BlockBehave,
     .flags = KIND_NO_FLASH | kBoss6PartFlags, .wreck = &kBoss6BlockWreck},
    {.first = KIND_BOSS6_BACKDROP, .last = KIND_BOSS6_BACKDROP, .init = Boss6BackdropInit,
     .behave = Boss6BackdropBehave, .flags = kBoss6PartFlags},
    {.first = KIND_BOSS6_TURRET, .last = KIND_BOSS6_TURRET, .init = Boss6TurretInit, .behave = Boss6TurretBehave,
     .flags = KIND_STAGE6_FIXED | KIND_STAYS},
};
