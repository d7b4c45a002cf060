// The stage-3 machines, all EnemyM tasks from the a-boss3 and a-fune sheets:
//
//   the serpent (head 10003 and six segments 1020, links 1-6): the spawner
//     makes the seven on the first boss request; each segment shows its
//     leader's path of ten frames ago, hung 70 px lower per link;
//   the stage boss 10004, a wide ship that builds two tentacles (shoulder
//     1029 / 1039 and links 1030 / 1040, link 5 the tip) and a hanging core
//     1041; the tentacle links hang from their predecessor in the direction
//     it pointed a few frames earlier;
//   the long ship 3102 / 3103 that the stage sends through as scenery, with
//     32 turrets (Enemy 207) on its deck;
//   the giant translucent ship 1042 that swoops in, hovers, fires and leaves.
//
// Parts find their leaders every frame by kind and link and read the
// leader's position history rings; a part without a leader explodes.
#pragma once
#include <cstdint>

#include "combat/large/kinds.h"
#include "combat/large/large_enemy.h"

inline constexpr int32_t KIND_BOSS3A = 10003;  // the serpent's head
inline constexpr int32_t KIND_BOSS3A_SEGMENT = 1020;
inline constexpr int32_t KIND_BOSS3B = 10004;  // the wide ship
inline constexpr int32_t KIND_BOSS3B_LEFT_SHOULDER = 1029;
inline constexpr int32_t KIND_BOSS3B_LEFT_LINK = 1030;
inline constexpr int32_t KIND_BOSS3B_RIGHT_SHOULDER = 1039;
inline constexpr int32_t KIND_BOSS3B_RIGHT_LINK = 1040;
inline constexpr int32_t KIND_BOSS3B_CORE = 1041;
inline constexpr int32_t KIND_GIANT_SHIP = 1042;
inline constexpr int32_t KIND_LONG_SHIP = 3102;
inline constexpr int32_t KIND_LONG_SHIP_BOW = 3103;

inline constexpr int32_t kSerpentSegments = 6;
inline constexpr int32_t kTentacleLinks = 5;
inline constexpr int32_t kLongShipTurrets = 32;
// The serpent's end moves the stage clock here.
inline constexpr uint32_t kSerpentEndFrame = 4800;
inline constexpr int32_t kChainBonus = 250000;
// Hit points of a wreck, and of the parts that cannot be worn down.
inline constexpr float kBoss3WreckHp = 9999.0f;

void SerpentHeadInit(EnemyM& head);
KindFlow SerpentHeadBehave(EnemyM& head);
void SerpentHeadAfterDeath(EnemyM& head);
void SerpentSegmentInit(EnemyM& segment);
KindFlow SerpentSegmentBehave(EnemyM& segment);
void SerpentTrail(EnemyM& e);

void WideShipInit(EnemyM& ship);
KindFlow WideShipBehave(EnemyM& ship);
void ShoulderInit(EnemyM& shoulder);
KindFlow ShoulderBehave(EnemyM& shoulder);
void TentacleLinkInit(EnemyM& link);
KindFlow TentacleLinkBehave(EnemyM& link);
void HangingCoreInit(EnemyM& core);
KindFlow HangingCoreBehave(EnemyM& core);

void LongShipInit(EnemyM& ship);
KindFlow LongShipBehave(EnemyM& ship);
void LongShipBowInit(EnemyM& bow);
KindFlow LongShipBowBehave(EnemyM& bow);
void GiantShipInit(EnemyM& ship);
KindFlow GiantShipBehave(EnemyM& ship);

// Segments and tentacle tips stay as wrecks (cells 4-7 of their rows).
inline constexpr WreckRow kBoss3Wreck{kBoss3WreckHp, kBoss3WreckHp, 4};

inline constexpr LargeKindRow kBoss3Kinds[] = {
    {.first = KIND_BOSS3A, .last = KIND_BOSS3A, .init = SerpentHeadInit, .behave = SerpentHeadBehave,
     .flags = KIND_BOSS | KIND_STAYS, .afterDeath = SerpentHeadAfterDeath, .trail = SerpentTrail},
    {.first = KIND_BOSS3A_SEGMENT, .last = KIND_BOSS3A_SEGMENT, .init = SerpentSegmentInit,
     .behave = SerpentSegmentBehave, .flags = KIND_STAYS, .wreck = &kBoss3Wreck, .trail = SerpentTrail},
    {.first = KIND_BOSS3B, .last = KIND_BOSS3B, .init = WideShipInit, .behave = WideShipBehave,
     .flags = KIND_BOSS | KIND_GAUGED | KIND_STAYS, .timeOut = TimeOutToOneHp},
    {.first = KIND_BOSS3B_LEFT_SHOULDER, .last = KIND_BOSS3B_LEFT_SHOULDER, .init = ShoulderInit,
     .behave = ShoulderBehave, .flags = KIND_STAYS},
    {.first = KIND_BOSS3B_RIGHT_SHOULDER, .last = KIND_BOSS3B_RIGHT_SHOULDER, .init = ShoulderInit,
     .behave = ShoulderBehave, .flags = KIND_STAYS},
    {.first = KIND_BOSS3B_LEFT_LINK, .last = KIND_BOSS3B_LEFT_LINK, .init = TentacleLinkInit,
     .behave = TentacleLinkBehave, .flags = KIND_STAYS, .wreck = &kBoss3Wreck},
    {.first = KIND_BOSS3B_RIGHT_LINK, .last = KIND_BOSS3B_RIGHT_LINK, .init = TentacleLinkInit,
     .behave = TentacleLinkBehave, .flags = KIND_STAYS, .wreck = &kBoss3Wreck},
    {.first = KIND_BOSS3B_CORE, .last = KIND_BOSS3B_CORE, .init = HangingCoreInit, .behave = HangingCoreBehave,
     .flags = KIND_STAYS},
    {.first = KIND_GIANT_SHIP, .last = KIND_GIANT_SHIP, .init = GiantShipInit, .behave = GiantShipBehave,
     .flags = KIND_STAYS | KIND_KEEPS_ALPHA},
    {.first = KIND_LONG_SHIP, .last = KIND_LONG_SHIP, .init = LongShipInit, .behave = LongShipBehave,
     .flags = KIND_STAYS},
    {.first = KIND_LONG_SHIP_BOW, .last = KIND_LONG_SHIP_BOW, .init = LongShipBowInit,
     .behave = LongShipBowBehave, .flags = KIND_STAYS},
};
