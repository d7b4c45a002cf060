#include "combat/large/kinds.h"

#include "combat/bosses/boss1.h"
#include "combat/large/enemy_m.h"

namespace {

constexpr LargeKindRow kKinds[] = {
    {KIND_BOSS1, KIND_BOSS1, Boss1BodyInit, Boss1BodyBehave},
    {KIND_BOSS1_LEFT, KIND_BOSS1_RIGHT, Boss1PieceInit, Boss1PieceBehave},
};

}  // namespace

const LargeKindRow* FindLargeKind(int32_t kind) {
  for (const LargeKindRow& row : kKinds) {
    if (kind >= row.first && kind <= row.last) return &row;
  }
  return nullptr;
}
