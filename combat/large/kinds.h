// The kind table of EnemyM: per range of kinds, the constructor values and
// creations (init) and the per-frame behaviour (behave), run at step 6 of
// the update. A kind without a row is the plain enemy: it falls by speed.
#pragma once
#include <cstddef>
#include <cstdint>

class EnemyM;

enum class KindFlow { Continue, EndUpdate };

struct LargeKindRow {
  int32_t first;  // kinds first..last
  int32_t last;
  void (*init)(EnemyM& enemy);        // may be null
  KindFlow (*behave)(EnemyM& enemy);  // may be null
};

// The row of a kind, or null.
const LargeKindRow* FindLargeKind(int32_t kind);
