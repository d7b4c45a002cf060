/*
 * Joins the row tables of the kind files into one constant list and answers questions about a kind
 * number from it. The flag queries search that list through FindLargeKind, directly or by way of
 * LargeKindOf, whose fallback row spares callers the null test. Nothing here changes at run time.
 */
#include "combat/large/kinds.h"

#include "combat/bosses/boss1.h"
#include "combat/bosses/boss2.h"
#include "combat/bosses/boss3.h"
#include "combat/bosses/boss5.h"
#include "combat/bosses/boss6.h"
#include "combat/bosses/boss4.h"
#include "combat/enemies/enemy.h"
#include "combat/large/kinds_chain.h"
#include "combat/large/kinds_ground.h"
#include "combat/large/kinds_medium.h"
#include "core/state/globals.h"

namespace {

// Every kind file's rows.
constexpr std::span<const LargeKindRow> kTables[] = {
    kMediumKinds,
    kGroundKinds,
    kChainKinds,
    kBoss1Kinds,
    kBoss2Kinds,
    kBoss3Kinds,
    kBoss5Kinds,
    kBoss6Kinds,
    kBoss4Kinds,
};

// With last below first the range is empty and matches no kind; the hooks stay null and the flags
// 0.
constexpr LargeKindRow kPlainKind{.first = 0, .last = -1};

constexpr bool RowsClearOfTestKinds() {
  for (std::span<const LargeKindRow> table : kTables) {
    for (const LargeKindRow& row : table) {
      // Inclusive ranges overlap when each starts no later than the other ends: a row 110-125 is
      // caught, as 110 <= 139 and 125 >= 120.
      if (row.first <= KIND_TEST_LAST && row.last >= KIND_TEST_FIRST) return false;
    }
  }
  return true;
}
static_assert(RowsClearOfTestKinds(), "kinds 120-139 are kept for the tests");

}  // namespace

const LargeKindRow* FindLargeKind(int32_t kind) {
  for (std::span<const LargeKindRow> table : kTables) {
    for (const LargeKindRow& row : table) {
      // The first match wins, so where rows overlap the order of kTables decides.
      if (kind >= row.first && kind <= row.last) return &row;
    }
  }
  return nullptr;
}

const LargeKindRow& LargeKindOf(int32_t kind) {
  const LargeKindRow* row = FindLargeKind(kind);
  return row != nullptr ? *row : kPlainKind;
}

bool LargeKindPassesWalls(int32_t kind, int32_t stage) {
  const LargeKindRow* row = FindLargeKind(kind);
  if (row == nullptr) return false;
  return row->Has(KIND_PASSES_WALLS) ||
         (row->Has(KIND_PASSES_WALLS_STAGES56) && (stage == STAGE_5 || stage == STAGE_6));
}

bool LargeKindWornByScenery(int32_t kind) { return LargeKindOf(kind).Has(KIND_WORN_BY_SCENERY); }

bool DrivesBossGauge(int32_t kind) { return LargeKindOf(kind).Has(KIND_GAUGED) || Enemy::FightsAsBoss(kind); }

// Goes by number alone: 120 counts as large although it has no row.
bool InLargeKindRange(int32_t kind) {
  return (kind >= 90 && kind <= 190) || (kind >= 1000 && kind <= 2000) || (kind >= 10000 && kind <= 11000);
}

std::span<const std::span<const LargeKindRow>> LargeKindTables() { return kTables; }
