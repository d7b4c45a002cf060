// The stage-1 boss: a body (kind 10001) and two side pieces (1000 left,
// 1001 right), three EnemyM tasks that run the same counters from the same
// start, so the pieces copy every move of the body without looking at it.
// They glide in, swell to full size, become targets together and sway; the
// body sprays slow shots and brings twelve orbiting satellites. The spawner
// creates the three at the boss request.
#pragma once
#include <cstdint>

#include "combat/large/kinds.h"
#include "combat/large/large_enemy.h"
#include "core/data/sheets/bosses.h"

inline constexpr int32_t KIND_BOSS1 = 10001;
inline constexpr int32_t KIND_BOSS1_LEFT = 1000;
inline constexpr int32_t KIND_BOSS1_RIGHT = 1001;

// The kind-table entries.
void Boss1BodyInit(EnemyM& body);
KindFlow Boss1BodyBehave(EnemyM& body);
void Boss1PieceInit(EnemyM& piece);
KindFlow Boss1PieceBehave(EnemyM& piece);

// A shot-down piece stays as a smoking wreck (its update knows it by its hit
// points).
inline constexpr float kBoss1WreckHp = 99999.0f;
inline constexpr WreckRow kBoss1LeftWreck{kBoss1WreckHp, 9999.0f, 1, -1, &sheets::boss1::kLeftPieceWreck1000};
inline constexpr WreckRow kBoss1RightWreck{kBoss1WreckHp, 9999.0f, 1, -1, &sheets::boss1::kRightPieceWreck1001};

inline constexpr LargeKindRow kBoss1Kinds[] = {
    {.first = KIND_BOSS1, .last = KIND_BOSS1, .init = Boss1BodyInit, .behave = Boss1BodyBehave,
     .flags = KIND_BOSS | KIND_GAUGED | KIND_BURN_HALTS | KIND_STAYS, .timeOut = TimeOutToOneHp},
    {.first = KIND_BOSS1_LEFT, .last = KIND_BOSS1_LEFT, .init = Boss1PieceInit, .behave = Boss1PieceBehave,
     .flags = KIND_STAYS, .wreck = &kBoss1LeftWreck},
    {.first = KIND_BOSS1_RIGHT, .last = KIND_BOSS1_RIGHT, .init = Boss1PieceInit, .behave = Boss1PieceBehave,
     .flags = KIND_STAYS, .wreck = &kBoss1RightWreck},
};
