// The task system: every game object is a task living in one arena, kept in
// one circular list ordered by a float priority (lower first: updated first,
// drawn underneath).
//
// Rules for task classes:
//  - derive from TaskEx, override Update() and Draw(SpriteBatch*);
//  - create with TaskNew<Class>(priority, args...) (never plain new): the
//    result may be null when the arena is full;
//  - be trivially relocatable: compaction moves blocks with memmove, so no
//    owning containers or strings, no pointers into the object, no pointers
//    to other tasks kept across frames; no user-declared destructor (put
//    clean-up in Release());
//  - give every field a default member initialiser;
//  - a task that calls Delete() on itself may finish its Update(): its block
//    stays valid until the next compaction, which only runs after the update
//    pass.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

class SpriteBatch;

// The class tag in TaskEx::type by which tasks find each other.
enum TaskType : int32_t {
  TASK_PLAYER = 0,
  TASK_ENEMY = 1,
  TASK_ENEMY_INTANGIBLE = 2,
  TASK_MYSHOT = 3,
  TASK_ENEMYSHOT = 4,
  TASK_EXPLOSION = 5,
  TASK_CONTROL_PLAYER = 6,
  TASK_CONTROL_ENEMY = 7,
  TASK_SCENE = 8,
  TASK_BACKGROUND = 9,
  TASK_TILE = 10,
  TASK_LIFEBAR = 11,
  TASK_SCORE = 12,
  TASK_TITLE = 13,
  TASK_GAMEOVER = 14,
  TASK_ITEM = 15,
  TASK_OPTION = 16,
  TASK_CONTROL_MESSAGE = 18,
  TASK_DECOR = 19,
  TASK_CAUTION = 20,
  TASK_FADE = 21,
  TASK_MUSIC = 23,
  TASK_LASER = 24,
  TASK_NONE = 999,
};

// Values of TaskEx::state that more than one class reads.
enum TaskState : int32_t {
  STATE_NORMAL = 2,
  STATE_HIT = 3,
  STATE_BURNING = 18,
  STATE_PASS_SHOTS = 24,
  STATE_ENTERING = 41,
  STATE_ENTERING_GLOW = 42,
  STATE_NO_CONTACT = 43,
  STATE_PLAYER_DOWN = 45,
  STATE_PLAYER_RESPAWN = 46,
  STATE_PLAYER_INVULNERABLE = 47,
  STATE_PLAYER_READY = 48,
  STATE_PLAYER_ESCAPE = 61,
};

class Task {
 public:
  // Takes size bytes from the arena for a task of the given priority.
  // Null (and no constructor run) when there is no arena or no room.
  static void* operator new(std::size_t size, float priority) noexcept;
  // Only reached when a constructor throws; the block stays in the arena.
  static void operator delete(void* block, float priority) noexcept;
  // Tasks are never freed individually: use Delete().
  static void operator delete(void*) noexcept {}

  virtual void Update() = 0;
  // Clean-up of the class, run once when the task is deleted.
  virtual void Release() {}

  // Deletes the task: unlinks it, then runs its Release() once. The block
  // stays readable (and the object alive) until the next compaction, so a
  // task may delete itself and finish its Update(). A deleted task is
  // ignored, and so is a task object not made by TaskNew.
  void Delete();
  // Stores the priority and moves the task to its place in the list.
  void SetPriority(float newPriority);
  // Deletes every other task of the type / every other task.
  void DeleteOthersOfType(int32_t taskType);
  void DeleteAllOthers();

  // Header, filled when the task is created.
  uint8_t alive;
  uint32_t size;
  float priority;
  Task* prev;
  Task* next;

 protected:
  // Fills the header and links the block reserved by operator new into the
  // list (a Task not made by TaskNew stays unlinked, alive 0).
  Task() noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
};

// The copy of another task's common fields (TaskEx::GetInfo).
struct TaskInfo {
  int32_t kind = 0;
  int32_t type = 0;
  float x = 0.0f;
  float y = 0.0f;
  float srcRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float hitW = 0.0f;
  float hitH = 0.0f;
  float speed = 0.0f;
  int32_t direction = 0;
  int32_t cell = 0;
  int32_t state = 0;
  float hp = 0.0f;
  float maxHp = 0.0f;
  float angle = 0.0f;
  uint8_t alpha = 0;
  int32_t counter = 0;
  int32_t counter2 = 0;
};

class TaskEx : public Task {
 public:
  virtual void Draw(SpriteBatch* sprite) = 0;

  void SetState(int32_t newState) { state = newState; }
  void Kill() { hp = 0.0f; }
  // Copies every common field but srcRect into out; nothing when out is null.
  void GetInfo(TaskInfo* out) const;

  int32_t kind = 0;
  int32_t type = TASK_NONE;
  float x = 0.0f;
  float y = 0.0f;
  float srcRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float hitW = 0.0f;
  float hitH = 0.0f;
  float speed = 0.0f;
  int32_t direction = 0;
  int32_t cell = 2;
  int32_t state = STATE_NORMAL;
  float hp = 0.0f;
  float maxHp = 0.0f;
  void* resource = nullptr;  // no class of the game sets it
  float angle = 0.0f;
  uint8_t alpha = 255;
  int32_t counter = 0;
  int32_t counter2 = 0;
  int32_t spare = 0;

 protected:
  TaskEx() noexcept = default;
};

// Creates a task: TaskNew<Explosion>(0.5f, kind, x, y). Null when the arena
// is full; the caller keeps the pointer no longer than the current call.
template <class T, class... Args>
T* TaskNew(float priority, Args&&... args) {
  static_assert(std::is_base_of_v<TaskEx, T>, "tasks derive from TaskEx");
  static_assert(std::is_trivially_destructible_v<T>,
                "tasks are moved by compaction: no destructor, no owning members (use Release())");
  static_assert(alignof(T) <= alignof(Task), "task blocks are packed at the alignment of Task");
  return new (priority) T(std::forward<Args>(args)...);
}

// Arena and list.
inline constexpr uint32_t kTaskArenaSize = 2u * 1024u * 1024u;
inline constexpr uint32_t kTaskCompactBelow = 256000u;
extern uint8_t* g_taskArena;
extern uint8_t* g_taskTop;
extern Task* g_taskHead;
extern uint32_t g_taskBytes;
extern uint32_t g_taskCount;
extern uint32_t g_hitTestCount;

// The n-th linked task (from 0, in list order) of the type, or null.
Task* TaskFind(int32_t type, int32_t n);
// The number of linked tasks of the type.
uint32_t TaskCount(int32_t type);

// The walk over the linked tasks of one type, in list order:
//
//   for (TaskEx& e : TasksOf(TASK_ENEMY)) ...
//   for (option& pod : TasksOf<option>(TASK_OPTION)) ...
//
// One walk of the list, however many tasks the body looks at. It steps as
// the update pass does: from each task along its next as that stands after
// the body, so the body may kill or delete its own task (the walk goes on at
// its successor), delete others (a deleted task not yet reached is not
// reached) and create tasks (one linked ahead of the current task, at a
// priority not below it, is reached in the same walk; one linked behind it
// is not). One difference from the update pass: when the task at the head of
// the list deletes itself, the walk goes on at its successor, the new head,
// rather than ending. A task that changes its type is taken as its type is
// when it is reached. The body must not move tasks (SetPriority): a moved
// task may be met twice or never. T is the class every task of the type is
// (TaskEx when they differ).
Task* TaskWalkFirst(int32_t type);
// The task after current on the walk, or null at its end; reachedAsHead:
// current was the list's head when the walk reached it.
Task* TaskWalkNext(Task* current, int32_t type, bool reachedAsHead);

template <class T = TaskEx>
class TasksOf {
 public:
  explicit TasksOf(int32_t type) noexcept : type_(type) {}

  class iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(Task* task, int32_t type) noexcept : task_(task), type_(type), asHead_(task == g_taskHead) {}
    T& operator*() const noexcept { return static_cast<T&>(static_cast<TaskEx&>(*task_)); }
    T* operator->() const noexcept { return &**this; }
    iterator& operator++() noexcept {
      task_ = TaskWalkNext(task_, type_, asHead_);
      asHead_ = task_ == g_taskHead;
      return *this;
    }
    void operator++(int) noexcept { ++*this; }
    bool operator==(std::default_sentinel_t) const noexcept { return task_ == nullptr; }

   private:
    Task* task_ = nullptr;
    int32_t type_ = TASK_NONE;
    bool asHead_ = false;
  };

  iterator begin() const noexcept { return iterator(TaskWalkFirst(type_), type_); }
  std::default_sentinel_t end() const noexcept { return {}; }

 private:
  static_assert(std::is_base_of_v<TaskEx, T>, "tasks derive from TaskEx");
  int32_t type_;
};

// The update pass, then compaction when less than 256000 bytes are free.
void TaskRunAll();
// The draw pass; nothing when sprite is null.
void TaskDrawAll(SpriteBatch* sprite);
void TaskDrawType(SpriteBatch* sprite, int32_t type);
void TaskCompact();
void TaskSystemInit();
// Init, seeds rand() with the time, then creates the first task through the
// given function (the title).
void TaskSystemStart(void (*createFirstTask)());
void TaskSystemShutdown();

// The strict box test between a tester and a candidate's info; counts
// g_hitTestCount.
bool TaskHitTest(const TaskEx& tester, const TaskInfo& other);
// The same for a box given by its centre and half sizes.
bool TaskHitTestBox(float x, float y, float halfW, float halfH, const TaskInfo& other);

// Debugging and test aids: the list in order, and how often the arena was
// compacted since the last TaskSystemInit.
struct TaskDumpRow {
  int32_t type;
  int32_t kind;
  float priority;
  uint8_t alive;
  uint32_t offset;  // from the arena's start
};
std::vector<TaskDumpRow> TaskDump();
uint32_t TaskCompactions();

// For views of the list kept between look-ups (TaskSnapshot): a number that
// changes at every update pass, priority change, compaction and arena change,
// and the block last taken from the arena (its task may still be under
// construction; null when none was taken since the last compaction).
uint32_t TaskListEpoch();
const Task* TaskNewestBlock();
