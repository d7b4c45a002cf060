// The ground objects of the large enemies that ride the scroll: the one-shot
// turret (150), the hatch that releases a burst of divers (151) and the
// triple-shot turret (170). One row of constructor values per kind and one
// behaviour per kind, run at step 6 of the EnemyM update.
#pragma once
#include <cstdint>

#include "combat/large/kinds.h"

inline constexpr int32_t KIND_GROUND_TURRET = 150;
inline constexpr int32_t KIND_GROUND_HATCH = 151;
inline constexpr int32_t KIND_TRIPLE_TURRET = 170;

// The kind-table entries.
void GroundInit(EnemyM& enemy);
KindFlow GroundBehave(EnemyM& enemy);
// The hatch's eleventh kill before the boss: the special bonus.
void HatchKillBonus(EnemyM& enemy);
// The explosions of the ground kinds' deaths: 150-169 by the stage, 170-190 one small one.
void GroundBlast(EnemyM& enemy);
void SmallGroundBlast(EnemyM& enemy);
// Stage 3: the triple turret trails smoke upwards.
void TurretSmokeTrail(EnemyM& enemy);

inline constexpr LargeKindRow kGroundKinds[] = {
    {.first = KIND_GROUND_TURRET, .last = KIND_GROUND_TURRET, .init = GroundInit, .behave = GroundBehave,
     .deathBlast = GroundBlast},
    {.first = KIND_GROUND_HATCH, .last = KIND_GROUND_HATCH, .init = GroundInit, .behave = GroundBehave,
     .deathBonus = HatchKillBonus, .deathBlast = GroundBlast},
    {.first = KIND_TRIPLE_TURRET, .last = KIND_TRIPLE_TURRET, .init = GroundInit, .behave = GroundBehave,
     .deathBlast = SmallGroundBlast, .trail = TurretSmokeTrail},
};
