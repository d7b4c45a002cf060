// Finding other tasks and reading the ship: the lookups every combat and
// scene class makes each frame (tasks keep no pointers to each other).
#pragma once
#include <cmath>
#include <cstdint>

#include "core/tasks/task.h"

// The n-th linked task of the type as class T, or null. The caller names the
// class that the type stands for (TaskFind<Player>(TASK_PLAYER, 0)); the
// pointer is valid for the current call only.
template <class T>
T* TaskFind(int32_t type, int32_t n) {
  return static_cast<T*>(TaskFind(type, n));
}

// The first task of the type whose kind is the given one, in list order;
// null when there is none.
TaskEx* TaskFindKind(int32_t type, int32_t kind);

// The few tasks of one type that many tasks of a pass look at (the ship, the
// option pods), found with one walk and used again as long as the list
// cannot have changed for them: a task of the type created since, a priority
// change, the next update pass or a compaction make it walk again, and a
// task deleted since is passed over. Only for types whose tasks take their
// type in their constructor and keep it.
class TaskSnapshot {
 public:
  explicit TaskSnapshot(int32_t type) noexcept : type_(type) {}

  // The first of them, as TaskFind(type, 0) gives it; null when none.
  TaskEx* First() {
    TaskEx* first = nullptr;
    ForEach([&first](TaskEx& task) {
      first = &task;
      return false;
    });
    return first;
  }

  // Calls f(TaskEx&) on each linked task of the type in list order until f
  // returns false; the same tasks as a walk of TasksOf(type) would give,
  // except that tasks created during the calls are not visited.
  template <class F>
  void ForEach(F&& f) {
    Refresh();
    if (overflow_) {
      for (TaskEx& task : TasksOf(type_))
        if (!f(task)) return;
      return;
    }
    Task* tasks[kCapacity];
    const uint32_t count = count_;
    for (uint32_t i = 0; i < count; ++i) tasks[i] = tasks_[i];
    for (uint32_t i = 0; i < count; ++i) {
      auto& task = static_cast<TaskEx&>(*tasks[i]);
      if (!task.alive || task.type != type_) continue;
      if (!f(task)) return;
    }
  }

 private:
  static constexpr uint32_t kCapacity = 16;
  // Walks again when the kept tasks may be out of date.
  void Refresh();
  void Rebuild();
  bool Holds(const Task* task) const;

  int32_t type_;
  bool built_ = false;
  bool overflow_ = false;  // more tasks than it keeps: every call walks
  uint32_t epoch_ = 0;
  const uint8_t* from_ = nullptr;  // blocks from here on are looked at again
  uint32_t count_ = 0;
  Task* tasks_[kCapacity] = {};
};

// The ships (TASK_PLAYER): one snapshot that every enemy, bullet and aim of a
// pass reads, so the ship is found once per pass.
TaskSnapshot& ShipSnapshot();

// The ship's common fields; false (and out untouched) when there is no ship.
bool ShipInfo(TaskInfo* out);

// The angle in radians (0 right, pi/2 down) from (x, y) towards (tx, ty),
// computed in f32 as the game does: atan2f(ty - y, tx - x).
inline float AimAngle(float x, float y, float tx, float ty) { return std::atan2(ty - y, tx - x); }
// The angle from (x, y) to the ship; false when there is no ship.
bool AimAtShip(float x, float y, float* angle);

// The bearing a homing turn scales into its turn angle: the angle towards
// (tx, ty), on the left half of the screen (x up to 320) the angle seen from
// the target instead.
inline float HomingBearing(float x, float y, float tx, float ty) {
  return x > 320.0f ? std::atan2(ty - y, tx - x) : std::atan2(y - ty, x - tx);
}

// One homing turn of a velocity (vx, vy) towards a target lying (dx, dy)
// away. The velocity takes the straight course (wx, wy) when that is no
// further from it than its turn by +theta; otherwise it turns by +theta or
// -theta, whichever points more towards the target (+theta on a tie).
// headX/headY: the +theta turn, which homing heads face.
struct HomingTurn {
  float vx, vy;
  float headX, headY;
};
inline HomingTurn TurnHoming(float vx, float vy, float theta, float dx, float dy, float wx, float wy) {
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  const float plusX = c * vx - s * vy;
  const float plusY = s * vx + c * vy;
  if (wx * vx + wy * vy >= vx * plusX + vy * plusY) return {wx, wy, plusX, plusY};
  const float minusX = c * vx + s * vy;
  const float minusY = -s * vx + c * vy;
  if (dx * plusX + dy * plusY >= dx * minusX + dy * minusY) return {plusX, plusY, plusX, plusY};
  return {minusX, minusY, plusX, plusY};
}

// The play field is 640 x 480.
inline constexpr float kScreenW = 640.0f;
inline constexpr float kScreenH = 480.0f;
// True when (x, y) lies outside the screen grown by margin on every side
// (strictly: a point on the grown border is still inside).
inline bool OffScreen(float x, float y, float margin) {
  return x < -margin || x > kScreenW + margin || y < -margin || y > kScreenH + margin;
}
// The same with a margin per side.
inline bool OffScreen(float x, float y, float left, float top, float right, float bottom) {
  return x < -left || x > kScreenW + right || y < -top || y > kScreenH + bottom;
}
