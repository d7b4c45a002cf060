#include "core/tasks/find.h"

TaskEx* TaskFindKind(int32_t type, int32_t kind) {
  for (TaskEx& task : TasksOf(type))
    if (task.kind == kind) return &task;
  return nullptr;
}

namespace {

// Blocks are taken in address order between compactions: those made after a
// look lie from the newest block at the time of the look (whose task may have
// been under construction, its type not yet set) to the top.
const uint8_t* LookAgainFrom() {
  const Task* newest = TaskNewestBlock();
  return newest != nullptr ? reinterpret_cast<const uint8_t*>(newest) : g_taskTop;
}

}  // namespace

bool TaskSnapshot::Holds(const Task* task) const {
  for (uint32_t i = 0; i < count_; ++i)
    if (tasks_[i] == task) return true;
  return false;
}

void TaskSnapshot::Rebuild() {
  built_ = true;
  overflow_ = false;
  epoch_ = TaskListEpoch();
  from_ = LookAgainFrom();
  count_ = 0;
  for (TaskEx& task : TasksOf(type_)) {
    if (count_ == kCapacity) {
      overflow_ = true;
      return;
    }
    tasks_[count_++] = &task;
  }
}

void TaskSnapshot::Refresh() {
  if (!built_ || epoch_ != TaskListEpoch()) {
    Rebuild();
    return;
  }
  if (overflow_) return;  // walks at every call until the next pass
  for (const uint8_t* at = from_; at < g_taskTop;) {
    const auto* block = reinterpret_cast<const Task*>(at);
    if (block->size == 0) break;  // taken, its constructor not yet begun
    if (block->alive && static_cast<const TaskEx*>(block)->type == type_ && !Holds(block)) {
      Rebuild();
      return;
    }
    at += block->size;
  }
  from_ = LookAgainFrom();
}

TaskSnapshot& ShipSnapshot() {
  static TaskSnapshot ships(TASK_PLAYER);
  return ships;
}

bool ShipInfo(TaskInfo* out) {
  TaskEx* ship = ShipSnapshot().First();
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
