// The stage-1 boss: a body (kind 10001) and two side pieces (1000 left,
// 1001 right), three EnemyM tasks that run the same counters from the same
// start, so the pieces copy every move of the body without looking at it.
// They glide in, swell to full size, become targets together and sway; the
// body sprays slow shots and brings twelve orbiting satellites.
#pragma once
#include <cstdint>

class EnemyM;
enum class KindFlow;

inline constexpr int32_t KIND_BOSS1 = 10001;
inline constexpr int32_t KIND_BOSS1_LEFT = 1000;
inline constexpr int32_t KIND_BOSS1_RIGHT = 1001;

// Creates the boss at its spawn point: the body at (320, -96), priority
// 0.422, then the right piece at (368, -108) and the left one at (272, -108),
// priority 0.421. Each creation that finds the arena full is skipped.
void CreateStage1Boss();

// The kind-table entries (combat/large/kinds.cpp).
void Boss1BodyInit(EnemyM& body);
KindFlow Boss1BodyBehave(EnemyM& body);
void Boss1PieceInit(EnemyM& piece);
KindFlow Boss1PieceBehave(EnemyM& piece);
