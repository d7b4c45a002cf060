// The medium large enemies, kinds 90-104: armoured ships that brake into the
// screen and fire volleys, hatches and turrets set into the ground, carriers
// that release ordinary enemies, a tank and a spinning bonus target. One row
// of constructor values per kind and one behaviour per kind, run at step 6
// of the EnemyM update.
#pragma once
#include <cstdint>

#include "combat/large/kinds.h"

inline constexpr int32_t KIND_MEDIUM_FIRST = 90;
inline constexpr int32_t KIND_MEDIUM_LAST = 104;
inline constexpr int32_t KIND_BONUS_TARGET = 101;

// The kind-table entries.
void MediumInit(EnemyM& enemy);
KindFlow MediumBehave(EnemyM& enemy);
// The special bonuses: the tank's twentieth kill (100), the bonus target (101).
void TankKillBonus(EnemyM& enemy);
void BonusTargetBonus(EnemyM& enemy);

namespace medium_rows {
constexpr LargeKindRow Row(int32_t kind, uint32_t flags = 0, void (*deathBonus)(EnemyM&) = nullptr) {
  return {.first = kind, .last = kind, .init = MediumInit, .behave = MediumBehave, .flags = flags,
          .deathBonus = deathBonus};
}
}  // namespace medium_rows

inline constexpr LargeKindRow kMediumKinds[] = {
    medium_rows::Row(90),
    medium_rows::Row(91, KIND_PUSHED_ONLY),
    medium_rows::Row(92),
    medium_rows::Row(93, KIND_NO_FLASH),
    medium_rows::Row(94),
    medium_rows::Row(95),
    medium_rows::Row(96, KIND_NO_FLASH),
    medium_rows::Row(97),
    medium_rows::Row(98, KIND_NO_FLASH | KIND_PASSES_WALLS),
    medium_rows::Row(99, KIND_NO_FLASH | KIND_PASSES_WALLS),
    medium_rows::Row(100, 0, TankKillBonus),
    medium_rows::Row(101, 0, BonusTargetBonus),
    medium_rows::Row(102),
    medium_rows::Row(103, KIND_PASSES_WALLS_STAGES56),
    medium_rows::Row(104, KIND_PASSES_WALLS_STAGES56),
};
static_assert(sizeof(kMediumKinds) / sizeof(kMediumKinds[0]) == KIND_MEDIUM_LAST - KIND_MEDIUM_FIRST + 1);
