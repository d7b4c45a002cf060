#include "core/tasks/find.h"

TaskEx* TaskFindKind(int32_t type, int32_t kind) {
  const uint32_t n = TaskCount(type);
  for (uint32_t i = 0; i < n; ++i) {
    auto* t = TaskFind<TaskEx>(type, static_cast<int32_t>(i));
    if (t != nullptr && t->kind == kind) return t;
  }
  return nullptr;
}

bool ShipInfo(TaskInfo* out) {
  auto* ship = TaskFind<TaskEx>(TASK_PLAYER, 0);
  if (ship == nullptr) return false;
  ship->GetInfo(out);
  return true;
}

bool AimAtShip(float x, float y, float* angle) {
  TaskInfo ship;
  if (!ShipInfo(&ship)) return false;
  *angle = AimAngle(x, y, ship.x, ship.y);
  return true;
}
