#include "combat/large/kinds.h"

#include "combat/large/enemy_m.h"

namespace {

constexpr LargeKindRow kKinds[] = {
    {0, 0, nullptr, nullptr},  // placeholder; real rows follow as kinds land
};

}  // namespace

const LargeKindRow* FindLargeKind(int32_t kind) {
  for (const LargeKindRow& row : kKinds) {
    if (row.init == nullptr && row.behave == nullptr) continue;
    if (kind >= row.first && kind <= row.last) return &row;
  }
  return nullptr;
}
