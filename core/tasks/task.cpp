// The task arena, the priority ring and the update and draw passes.
//
// Creation is split in two so that the header of a task is written inside
// the object's lifetime: operator new only bumps g_taskTop and remembers the
// block, its size and priority as "pending"; Task::Task(), the first
// constructor to run, then fills the header and links the block into the
// ring. Deleting never ends an object's lifetime either: Delete() unlinks the
// task and runs its Release() hook, and the bytes stay where they are until
// the next compaction, so a task may delete itself and finish its Update().
#include "core/tasks/task.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <ctime>

uint8_t* g_taskArena = nullptr;
uint8_t* g_taskTop = nullptr;
Task* g_taskHead = nullptr;
uint32_t g_taskBytes = 0;
uint32_t g_taskCount = 0;
// g_hitTestCount lives with the other frame statistics (core/state).

namespace {

// The block reserved by operator new whose constructor has not run yet.
uint8_t* s_pendingBlock = nullptr;
uint32_t s_pendingSize = 0;
float s_pendingPriority = 0.0f;

uint32_t s_compactions = 0;
uint32_t s_epoch = 0;
const Task* s_newestBlock = nullptr;

uint8_t* ArenaEnd() { return g_taskArena + kTaskArenaSize; }

TaskEx* AsEx(Task* task) { return static_cast<TaskEx*>(task); }

// Insertion hints: for a few recently used priorities, the task last linked
// at that priority. The ring is sorted, so the first task of greater priority
// always lies after any linked task whose priority is not greater: the walk
// may start there instead of at the head and ends at the same place. A hint
// is only a starting point and is checked before use; blocks never move
// between compactions, which point the hints at the moved blocks anew.
constexpr uint32_t kHintSets = 256;  // of two hints each, most recent first
struct InsertHint {
  float priority = 0.0f;
  Task* task = nullptr;
};
InsertHint s_hints[kHintSets][2];

void ForgetHints() {
  for (auto& set : s_hints) set[0] = set[1] = InsertHint{};
}

InsertHint* HintSet(float priority) {
  uint32_t bits;
  std::memcpy(&bits, &priority, sizeof bits);
  bits ^= bits >> 16;
  bits *= 0x85EBCA6Bu;
  bits ^= bits >> 13;
  bits *= 0xC2B2AE35u;
  bits ^= bits >> 16;
  return s_hints[bits % kHintSets];
}

// A linked task whose priority is not greater than priority, to start the
// insertion walk from; the head when no hint holds. The task being linked
// (alive but out of the ring while SetPriority moves it) never counts.
Task* WalkStart(const InsertHint* set, float priority, Task* head, const Task* linking) {
  for (int way = 0; way < 2; ++way) {
    const InsertHint& hint = set[way];
    if (hint.task == nullptr || !(hint.priority == priority)) continue;
    // A deleted hint still has the prev it had when unlinked: a few steps
    // back usually meet a linked task again.
    Task* task = hint.task;
    for (int step = 0; step < 4 && !task->alive; ++step) task = task->prev;
    // Not "greater" is not enough: a task moved to a NaN priority compares
    // neither way and may lie anywhere behind the place sought.
    if (!task->alive || task == linking || !(task->priority <= priority)) return head;
    return task;
  }
  return head;
}

void RememberHint(InsertHint* set, float priority, Task* task) {
  if (!(set[0].priority == priority)) set[1] = set[0];
  set[0] = InsertHint{priority, task};
}

// Links task into the ring by priority: after every task of equal priority;
// as the new head when the head's priority is greater.
void LinkByPriority(Task* task, float priority) {
  Task* head = g_taskHead;
  if (head == nullptr) {
    task->prev = task;
    task->next = task;
    g_taskHead = task;
    return;
  }
  InsertHint* hints = HintSet(priority);
  Task* before;  // the task the new one goes in front of
  if (head->priority > priority) {
    before = head;
    g_taskHead = task;
  } else {
    before = WalkStart(hints, priority, head, task)->next;
    while (before != head && !(before->priority > priority)) before = before->next;
  }
  task->next = before;
  task->prev = before->prev;
  before->prev->next = task;
  before->prev = task;
  RememberHint(hints, priority, task);
}

// Takes task out of the ring, leaving its own prev and next as they are.
void Unlink(Task* task) {
  if (g_taskHead == task) {
    if (task->next == task) {
      g_taskHead = nullptr;
      return;
    }
    g_taskHead = task->next;
  }
  task->prev->next = task->next;
  task->next->prev = task->prev;
}

bool Matches(Task* task, bool everyType, int32_t type) {
  return everyType || AsEx(task)->type == type;
}

// DeleteOthersOfType / DeleteAllOthers.
void DeleteOthers(Task* caller, bool everyType, int32_t type) {
  if (caller->alive) {
    // From the caller's successor round to the caller, following each deleted
    // task's intact next.
    Task* task = caller->next;
    while (task != caller && caller->alive) {
      if (Matches(task, everyType, type)) task->Delete();
      task = task->next;
    }
    if (caller->alive) return;
    // The caller was deleted by a Release() on the way: finish as below.
  }
  // A deleted caller is no longer in the ring and would never be met again:
  // go once round the live ring from the head instead.
  if (g_taskHead == nullptr) return;
  uint32_t steps = g_taskCount;
  Task* task = g_taskHead;
  while (steps-- > 0 && g_taskHead != nullptr) {
    Task* next = task->next;
    if (task != caller && Matches(task, everyType, type)) task->Delete();
    task = next;
  }
}

// The walk of the update and draw passes: from the head along each visited
// task's next as it stands after the visit, until the head is reached again
// or the list is empty. Deleted blocks met on the way are passed over along
// their intact next. Such a chain leads back into the ring, except from the
// task that was deleted last when the list ran empty: it links to itself, and
// the walk ends there.
template <class Visit>
void Walk(Visit visit) {
  Task* task = g_taskHead;
  if (task == nullptr) return;
  visit(task);
  for (;;) {
    task = task->next;
    Task* head = g_taskHead;
    if (head == nullptr || task == head) return;
    if (task->alive) {
      visit(task);
    } else if (task->next == task) {
      return;
    }
  }
}

}  // namespace

void* Task::operator new(std::size_t size, float priority) noexcept {
  if (g_taskArena == nullptr) return nullptr;
  // One creation at a time: nothing may create a task while another one's
  // block waits for its constructor.
  assert(s_pendingBlock == nullptr && "task created inside another task's new-expression");
  if (s_pendingBlock != nullptr) return nullptr;
  if (size == 0 || size >= static_cast<std::size_t>(ArenaEnd() - g_taskTop)) return nullptr;
  uint8_t* block = g_taskTop;
  g_taskBytes += static_cast<uint32_t>(size);
  g_taskCount += 1;
  g_taskTop += size;
  s_pendingBlock = block;
  s_newestBlock = reinterpret_cast<const Task*>(block);
  s_pendingSize = static_cast<uint32_t>(size);
  s_pendingPriority = priority;
  return block;
}

void Task::operator delete(void* block, float) noexcept {
  if (block == nullptr) return;
  if (s_pendingBlock == block) {
    // The construction failed before Task() ran: give the untouched bytes
    // back (they are still zero and nothing was taken after them).
    s_pendingBlock = nullptr;
    s_newestBlock = nullptr;
    ++s_epoch;
    g_taskTop -= s_pendingSize;
    g_taskBytes -= s_pendingSize;
    g_taskCount -= 1;
    return;
  }
  // A constructor after Task() threw: the block is linked but not a whole
  // object, so unlink it without its Release(); compaction reclaims it.
  Task* task = static_cast<Task*>(block);
  if (task->alive) {
    g_taskBytes -= task->size;
    task->alive = 0;
    g_taskCount -= 1;
    Unlink(task);
  }
}

Task::Task() noexcept {
  if (s_pendingBlock != reinterpret_cast<uint8_t*>(this)) {
    // Not made by TaskNew (a plain object used for its fields): never linked.
    alive = 0;
    size = 0;
    priority = 0.0f;
    prev = nullptr;
    next = nullptr;
    return;
  }
  s_pendingBlock = nullptr;
  alive = 1;
  size = s_pendingSize;
  priority = s_pendingPriority;
  LinkByPriority(this, priority);
}

void Task::Delete() {
  if (!alive) return;
  g_taskBytes -= size;
  alive = 0;
  g_taskCount -= 1;
  Unlink(this);
  Release();
}

void Task::SetPriority(float newPriority) {
  if (!alive) return;  // not in the ring: its neighbours are stale
  ++s_epoch;
  priority = newPriority;
  if (g_taskHead == this && next == this) return;
  Unlink(this);
  LinkByPriority(this, newPriority);
}

void Task::DeleteOthersOfType(int32_t taskType) { DeleteOthers(this, false, taskType); }

void Task::DeleteAllOthers() { DeleteOthers(this, true, 0); }

void TaskEx::GetInfo(TaskInfo* out) const {
  if (out == nullptr) return;
  out->kind = kind;
  out->type = type;
  out->x = x;
  out->y = y;
  out->hitW = hitW;
  out->hitH = hitH;
  out->speed = speed;
  out->direction = direction;
  out->cell = cell;
  out->state = state;
  out->hp = hp;
  out->maxHp = maxHp;
  out->angle = angle;
  out->alpha = alpha;
  out->counter = counter;
  out->counter2 = counter2;
}

Task* TaskFind(int32_t type, int32_t n) {
  Task* head = g_taskHead;
  if (head == nullptr) return nullptr;
  Task* task = head;
  do {
    if (AsEx(task)->type == type) {
      if (n == 0) return task;
      --n;
    }
    task = task->next;
  } while (task != head);
  return nullptr;
}

uint32_t TaskCount(int32_t type) {
  Task* head = g_taskHead;
  if (head == nullptr) return 0;
  uint32_t count = 0;
  Task* task = head;
  do {
    if (AsEx(task)->type == type) ++count;
    task = task->next;
  } while (task != head);
  return count;
}

Task* TaskWalkFirst(int32_t type) {
  Task* head = g_taskHead;
  if (head == nullptr) return nullptr;
  Task* task = head;
  do {
    if (AsEx(task)->type == type) return task;
    task = task->next;
  } while (task != head);
  return nullptr;
}

Task* TaskWalkNext(Task* current, int32_t type, bool reachedAsHead) {
  if (current == nullptr || g_taskHead == nullptr) return nullptr;
  Task* task = current;
  // The head that deleted itself handed the head on to its successor, which
  // the walk has not reached yet: the first live task along its chain is
  // visited even though it heads the list now.
  bool headMayFollow = reachedAsHead && !current->alive;
  for (;;) {
    Task* next = task->next;
    if (next == task) return nullptr;  // the last task deleted when the list ran empty
    task = next;
    if (!task->alive) continue;  // a deleted block: on along its intact next
    if (task == g_taskHead && !headMayFollow) return nullptr;
    headMayFollow = false;
    if (AsEx(task)->type == type) return task;
  }
}

void TaskRunAll() {
  if (g_taskArena == nullptr) return;
  ++s_epoch;
  Walk([](Task* task) { task->Update(); });
  if (static_cast<std::size_t>(ArenaEnd() - g_taskTop) < kTaskCompactBelow) TaskCompact();
}

void TaskDrawAll(SpriteBatch* sprite) {
  if (sprite == nullptr) return;
  Walk([sprite](Task* task) { AsEx(task)->Draw(sprite); });
}

void TaskDrawType(SpriteBatch* sprite, int32_t type) {
  if (sprite == nullptr) return;
  Walk([sprite, type](Task* task) {
    if (AsEx(task)->type == type) AsEx(task)->Draw(sprite);
  });
}

void TaskCompact() {
  if (g_taskArena == nullptr) return;
  ++s_compactions;
  ++s_epoch;
  s_newestBlock = nullptr;
  ForgetHints();
  if (g_taskHead == nullptr) {
    std::memset(g_taskArena, 0, kTaskArenaSize);
    g_taskTop = g_taskArena;
    return;
  }
  // Blocks lie in creation order; slide each live one down to the next free
  // place and point its neighbours (and the head) at where it now is.
  uint8_t* from = g_taskArena;
  uint8_t* to = g_taskArena;
  while (from < g_taskTop) {
    Task* old = reinterpret_cast<Task*>(from);
    const uint32_t blockSize = old->size;
    if (blockSize == 0) break;  // never: every block records its size
    const bool live = old->alive != 0;
    if (live && to != from) {
      const bool alone = old->next == old;
      std::memmove(to, from, blockSize);
      Task* moved = reinterpret_cast<Task*>(to);
      if (alone) {
        // Its links point at its old address, which the move may overlap.
        moved->prev = moved;
        moved->next = moved;
      } else {
        moved->prev->next = moved;
        moved->next->prev = moved;
      }
      if (g_taskHead == old) g_taskHead = moved;
    }
    if (live) {
      Task* task = reinterpret_cast<Task*>(to);
      RememberHint(HintSet(task->priority), task->priority, task);
      to += blockSize;
    }
    from += blockSize;
  }
  std::memset(to, 0, static_cast<std::size_t>(g_taskTop - to));
  g_taskTop = to;
}

void TaskSystemInit() {
  TaskSystemShutdown();
  g_taskHead = nullptr;
  g_taskBytes = 0;
  g_taskCount = 0;
  s_pendingBlock = nullptr;
  s_compactions = 0;
  ++s_epoch;
  s_newestBlock = nullptr;
  ForgetHints();
  // Without an arena every creation yields null and the passes find nothing.
  g_taskArena = static_cast<uint8_t*>(std::malloc(kTaskArenaSize));
  if (g_taskArena != nullptr) std::memset(g_taskArena, 0, kTaskArenaSize);
  g_taskTop = g_taskArena;
}

void TaskSystemStart(void (*createFirstTask)()) {
  TaskSystemInit();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  if (createFirstTask != nullptr) createFirstTask();
}

void TaskSystemShutdown() {
  if (g_taskArena == nullptr) return;
  while (g_taskHead != nullptr) g_taskHead->Delete();
  ++s_epoch;
  s_newestBlock = nullptr;
  ForgetHints();
  std::free(g_taskArena);
  g_taskArena = nullptr;
  g_taskTop = nullptr;
}

bool TaskHitTest(const TaskEx& tester, const TaskInfo& other) {
  return TaskHitTestBox(tester.x, tester.y, tester.hitW, tester.hitH, other);
}

bool TaskHitTestBox(float x, float y, float halfW, float halfH, const TaskInfo& other) {
  g_hitTestCount += 1;
  const float left = x - halfW;
  const float right = x + halfW;
  const float top = y - halfH;
  const float bottom = y + halfH;
  const float otherLeft = other.x - other.hitW;
  const float otherRight = other.x + other.hitW;
  const float otherTop = other.y - other.hitH;
  const float otherBottom = other.y + other.hitH;
  return right > otherLeft && otherRight > left && bottom > otherTop && otherBottom > top;
}

std::vector<TaskDumpRow> TaskDump() {
  std::vector<TaskDumpRow> rows;
  Task* head = g_taskHead;
  if (head == nullptr) return rows;
  Task* task = head;
  do {
    TaskEx* ex = AsEx(task);
    rows.push_back({ex->type, ex->kind, task->priority, task->alive,
                    static_cast<uint32_t>(reinterpret_cast<uint8_t*>(task) - g_taskArena)});
    task = task->next;
  } while (task != head);
  return rows;
}

uint32_t TaskCompactions() { return s_compactions; }

uint32_t TaskListEpoch() { return s_epoch; }

const Task* TaskNewestBlock() { return s_newestBlock; }
