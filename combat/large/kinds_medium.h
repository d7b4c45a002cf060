// The medium large enemies, kinds 90-104: armoured ships that brake into the
// screen and fire volleys, hatches and turrets set into the ground, carriers
// that release ordinary enemies, a tank and a spinning bonus target. One row
// of constructor values per kind and one behaviour per kind, run at step 6
// of the EnemyM update.
#pragma once
#include <cstdint>

class EnemyM;
enum class KindFlow;

inline constexpr int32_t KIND_MEDIUM_FIRST = 90;
inline constexpr int32_t KIND_MEDIUM_LAST = 104;
inline constexpr int32_t KIND_BONUS_TARGET = 101;

// The kind-table entries (combat/large/kinds.cpp).
void MediumInit(EnemyM& enemy);
KindFlow MediumBehave(EnemyM& enemy);
