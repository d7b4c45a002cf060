// The enemy chains: a head and the five segments it creates, each segment
// finding its leader again every frame by its link. The tentacle (head 155,
// segments 156) hangs from a head that rides the scroll and bends towards
// the ship, each segment trailing its leader's recorded heading; the column
// (head 157, segments 158) falls with its growing orbs hanging above it.
// Only the last segment of a chain can be destroyed; then the rest bursts
// piece by piece, without points.
//
// Links: a head takes a multiple of 6 above every chain of its kind already
// present; its segment k (1-5) has link head + k, so link / 6 names the
// chain and link % 6 the position (5 the last segment).
#pragma once
#include <cstdint>

#include "combat/large/kinds.h"
#include "combat/large/kinds_ground.h"

inline constexpr int32_t KIND_TENTACLE_HEAD = 155;
inline constexpr int32_t KIND_TENTACLE_SEGMENT = 156;
inline constexpr int32_t KIND_COLUMN_HEAD = 157;
inline constexpr int32_t KIND_COLUMN_SEGMENT = 158;
inline constexpr int32_t kChainBlock = 6;
inline constexpr int32_t kChainLast = 5;

// The kind-table entries.
void ChainInit(EnemyM& enemy);
KindFlow ChainBehave(EnemyM& enemy);

inline constexpr LargeKindRow kChainKinds[] = {
    {.first = KIND_TENTACLE_HEAD, .last = KIND_TENTACLE_HEAD, .init = ChainInit, .behave = ChainBehave,
     .flags = KIND_STAYS_STAGE6, .deathBlast = GroundBlast},
    {.first = KIND_TENTACLE_SEGMENT, .last = KIND_TENTACLE_SEGMENT, .init = ChainInit, .behave = ChainBehave,
     .flags = KIND_STAYS_STAGE6 | KIND_STAGE6_FIXED, .deathBlast = GroundBlast},
    {.first = KIND_COLUMN_HEAD, .last = KIND_COLUMN_SEGMENT, .init = ChainInit, .behave = ChainBehave,
     .deathBlast = GroundBlast},
};
