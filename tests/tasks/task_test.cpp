// The task arena, the priority ring, the passes, compaction and the box test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "tests/tasks/probe.h"

// Drives the task system through its real entry points and checks the results from outside: Probe
// tasks write their ids to g_probeLog as they update, draw and release, and the tests compare
// those ids, the list order and the arena offsets with worked-out expectations. The fixture opens
// a new arena for a test and closes it afterwards, so task pointers and offsets mean something
// only inside one test. Make creates probes, Order and FindId look them up by id, and RingIsSound
// checks the links and totals after a change. The last parts run random operations against a
// sorted model, then check the homing arithmetic, which needs no tasks.
ProbeLog g_probeLog;

namespace {

NullSprite g_nullSprite;

class TaskTest : public ::testing::Test {
 protected:
  // The log is cleared after the init, not before, so releases recorded while an older arena is
  // dropped can't leak into the test's expectations.
  void SetUp() override {
    TaskSystemInit();
    g_probeLog.Clear();
  }
  void TearDown() override { TaskSystemShutdown(); }
};

// Returns null when the arena refuses the block or doesn't exist. The priority goes to the
// allocation and comes first in TaskNew; the remaining arguments are passed on to the Probe
// constructor.
Probe* Make(int id, float priority, ProbeHook hook = nullptr, int32_t type = TASK_DECOR) {
  return TaskNew<Probe>(priority, id, type, hook);
}

// Ids (kind) of the linked tasks in list order.
std::vector<int> Order() {
  std::vector<int> ids;
  for (const TaskDumpRow& row : TaskDump()) ids.push_back(row.kind);
  return ids;
}

// Finds a linked probe by id, or null. Tests go through this instead of keeping pointers because a
// compaction moves blocks. The cast relies on the tests here linking nothing but Probes, and
// callers that use the result directly must pass an id that is still linked.
Probe* FindId(int id) {
  Task* head = g_taskHead;
  if (head == nullptr) return nullptr;
  Task* task = head;
  // The ring has no null at its end, so the loop tests after the step and stops on coming back to
  // the head.
  do {
    if (static_cast<Probe*>(task)->kind == id) return static_cast<Probe*>(task);
    task = task->next;
  } while (task != head);
  return nullptr;
}

// The ring is closed, doubly linked, sorted, all alive, and its totals match
// the statistics.
::testing::AssertionResult RingIsSound() {
  // Reports the first broken rule with its position, so a failed stress run says where the ring
  // went wrong.
  Task* head = g_taskHead;
  if (head == nullptr) {
    if (g_taskCount != 0 || g_taskBytes != 0) return ::testing::AssertionFailure() << "empty list with counts";
    return ::testing::AssertionSuccess();
  }
  uint32_t count = 0, bytes = 0;
  Task* task = head;
  do {
    if (!task->alive) return ::testing::AssertionFailure() << "dead task linked at " << count;
    if (task->next->prev != task) return ::testing::AssertionFailure() << "next->prev broken at " << count;
    if (task->prev->next != task) return ::testing::AssertionFailure() << "prev->next broken at " << count;
    // The last task's next is the head, whose priority is normally lower, so that pair is left
    // out. Testing for "less than" also lets a NaN priority through, since comparisons with NaN
    // are false.
    if (task->next != head && task->next->priority < task->priority)
      return ::testing::AssertionFailure() << "unsorted at " << count;
    auto* block = reinterpret_cast<uint8_t*>(task);
    // A block may end exactly at g_taskTop, as the newest one does; a single byte beyond it is an
    // error.
    if (block < g_taskArena || block + task->size > g_taskTop)
      return ::testing::AssertionFailure() << "task outside the used arena at " << count;
    ++count;
    bytes += task->size;
    // Stops the walk when damaged links form a loop that never leads back to the head; without it
    // the check itself could hang.
    if (count > g_taskCount) return ::testing::AssertionFailure() << "ring longer than g_taskCount";
    task = task->next;
  } while (task != head);
  // A ring that closes too early, having lost tasks, passes the link checks above and is caught
  // here.
  if (count != g_taskCount) return ::testing::AssertionFailure() << count << " linked vs g_taskCount " << g_taskCount;
  if (bytes != g_taskBytes) return ::testing::AssertionFailure() << bytes << " bytes vs g_taskBytes " << g_taskBytes;
  return ::testing::AssertionSuccess();
}

// Checks the unused part of the arena, from g_taskTop to its end. Blocks of deleted tasks below
// the top are not looked at. It needs a live arena.
bool ZeroAboveTop() {
  const uint8_t* end = g_taskArena + kTaskArenaSize;
  return std::all_of(static_cast<const uint8_t*>(g_taskTop), end, [](uint8_t b) { return b == 0; });
}

// Position of a block in the arena, which shows where a compaction put it, independent of the
// arena's address.
uint32_t Offset(const Task* task) {
  return static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(task) - g_taskArena);
}

// ---------------------------------------------------------------------------

TEST_F(TaskTest, PriorityOrderWithTiesInCreationOrder) {
  Make(1, 0.5f);
  Make(2, 0.3f);
  Make(3, 0.5f);
  Make(4, 0.9f);
  // Task 2 was created second but has the lowest priority, so it heads the list; 1 and 3 tie at
  // 0.5 and keep their creation order.
  EXPECT_EQ(Order(), (std::vector<int>{2, 1, 3, 4}));
  EXPECT_EQ(static_cast<Probe*>(g_taskHead)->kind, 2);
  EXPECT_FLOAT_EQ(g_taskHead->priority, 0.3f);

  // SetPriority re-inserts by the same rule: after equals, head when lowest.
  struct Step {
    int id;
    float priority;
    std::vector<int> order;
  };
  // The rows build on one another: each starts from the order the row before it left, so they
  // can't be reordered or removed singly.
  const Step steps[] = {
      {1, 0.5f, {2, 3, 1, 4}},  // to the end of its equals
      {4, 0.1f, {4, 2, 3, 1}},  // below the head: new head
      {4, 1.0f, {2, 3, 1, 4}},  // the head moves away
      {2, 0.3f, {2, 3, 1, 4}},  // the head alone at its priority stays
      {1, 0.3f, {2, 1, 3, 4}},  // equal to the head: after it
  };
  for (const Step& step : steps) {
    FindId(step.id)->SetPriority(step.priority);
    EXPECT_EQ(Order(), step.order) << "id " << step.id << " to " << step.priority;
    EXPECT_TRUE(RingIsSound());
  }
  // A lone task keeps its place as the head.
  for (int id : {2, 3, 4}) FindId(id)->Delete();
  FindId(1)->SetPriority(0.7f);
  EXPECT_EQ(Order(), (std::vector<int>{1}));
  EXPECT_FLOAT_EQ(g_taskHead->priority, 0.7f);
  EXPECT_TRUE(RingIsSound());
}

TEST_F(TaskTest, NaNPriorityDoesNotMisplaceLaterTasks) {
  // A NaN priority is never greater than another: the task goes to the end
  // and later creations are placed as if it were not there.
  Make(1, 0.3f);
  Make(2, 0.5f);
  Make(3, 0.7f);
  // Insertion looks for the first linked task with a greater priority. No comparison with NaN is
  // true, so task 2 finds none and goes last, and it can't stop the search for later tasks either.
  FindId(2)->SetPriority(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(Order(), (std::vector<int>{1, 3, 2}));
  Make(4, 0.5f);  // before 0.7, although task 2 was last linked at 0.5
  // For 0.8 the search passes 0.3, 0.5, 0.7 and then the NaN of task 2 without finding anything
  // greater, so task 5 lands at the very end.
  Make(5, 0.8f);  // the first greater one is beyond the end: behind task 2
  EXPECT_EQ(Order(), (std::vector<int>{1, 4, 3, 2, 5}));
  EXPECT_TRUE(RingIsSound());
}

TEST_F(TaskTest, ArenaRefusesABlockEndingExactlyAtItsEnd) {
  // The allocator itself: the exact end is refused, one byte short accepted;
  // a block whose constructor never ran is given back untouched.
  EXPECT_EQ(Task::operator new(kTaskArenaSize, 0.5f), nullptr);
  // One byte less than the arena still fits because the limit is strict: the new top must stay
  // below the arena's end.
  void* block = Task::operator new(kTaskArenaSize - 1, 0.5f);
  ASSERT_EQ(block, g_taskArena);
  EXPECT_EQ(g_taskTop, g_taskArena + kTaskArenaSize - 1);
  // This is the form of delete the language calls by itself when a constructor throws after the
  // matching new. Here it is called by hand, and it has to take back the top as well as the count
  // and bytes.
  Task::operator delete(block, 0.5f);
  EXPECT_EQ(g_taskTop, g_taskArena);
  EXPECT_EQ(g_taskCount, 0u);
  EXPECT_EQ(g_taskBytes, 0u);

  // Through TaskNew: a null result runs no constructor.
  EXPECT_EQ((TaskNew<FatProbe<kTaskArenaSize>>(0.5f, 1)), nullptr);
  EXPECT_EQ(g_taskHead, nullptr);
  EXPECT_EQ(g_taskTop, g_taskArena);
  // Fills the arena except for its last 8 bytes, the largest size a block that is a multiple of 8
  // can have under the strict limit.
  auto* big = TaskNew<FatProbe<kTaskArenaSize - 8>>(0.5f, 2);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->size, kTaskArenaSize - 8);
  EXPECT_EQ(Make(3, 0.5f), nullptr);  // 8 bytes left
  EXPECT_EQ(Order(), (std::vector<int>{2}));
  EXPECT_TRUE(RingIsSound());

  // Without an arena nothing is created and the passes find nothing.
  TaskSystemShutdown();
  // The arena pointers are null from here on, so creation has to check for that before it computes
  // any room. TearDown then shuts down a second time, which must also do no harm.
  EXPECT_EQ(Make(4, 0.5f), nullptr);
  TaskRunAll();
  TaskDrawAll(&g_nullSprite);
  EXPECT_EQ(TaskFind(TASK_DECOR, 0), nullptr);
  EXPECT_EQ(TaskCount(TASK_DECOR), 0u);
}

class ThrowingProbe : public Probe {
 public:
  // The Probe part is fully built before the throw, so the unwinding has a half-made task to take
  // apart, not just raw memory.
  ThrowingProbe() : Probe(9) { throw std::runtime_error("no"); }
};

TEST_F(TaskTest, ConstructorThatThrowsLeavesNoLinkedTask) {
  Make(1, 0.5f);
  EXPECT_THROW(TaskNew<ThrowingProbe>(0.4f), std::runtime_error);
  EXPECT_EQ(Order(), (std::vector<int>{1}));
  EXPECT_TRUE(RingIsSound());
  // A task that was never completed must not get a Release call, because Release belongs to the
  // deletion of a finished task.
  EXPECT_TRUE(g_probeLog.releases.empty());
  ASSERT_NE(Make(2, 0.6f), nullptr);  // creation still works
  TaskCompact();
  // Exactly two probes remain below the top, so the failed block takes no room once the arena has
  // been compacted.
  EXPECT_EQ(g_taskTop, g_taskArena + 2 * sizeof(Probe));
  EXPECT_EQ(Order(), (std::vector<int>{1, 2}));
}

TEST_F(TaskTest, DeletingTheOnlyTaskEmptiesTheList) {
  Probe* only = Make(1, 0.5f);
  only->Delete();
  EXPECT_EQ(g_taskHead, nullptr);
  EXPECT_EQ(TaskFind(TASK_DECOR, 0), nullptr);
  EXPECT_EQ(TaskCount(TASK_DECOR), 0u);
  // The object can still be read after Delete: the task is unlinked and marked as not alive, but
  // its block stays where it is.
  EXPECT_EQ(only->alive, 0);
  only->Delete();  // already deleted: ignored
  // Task 1 appears once although Delete was called twice; a second Release would free a task's
  // resources again.
  EXPECT_EQ(g_probeLog.releases, (std::vector<int>{1}));
  TaskRunAll();
  TaskDrawAll(&g_nullSprite);
  EXPECT_TRUE(g_probeLog.updates.empty());
  EXPECT_TRUE(RingIsSound());
}

TEST_F(TaskTest, SelfDeletingTaskFinishesItsUpdate) {
  Make(0, 0.1f);
  Make(1, 0.5f, [](Probe* self) {
    self->Delete();
    // Still its own object: fields read and written, tasks created.
    self->x = 12.5f;
    // The walk goes on along its own next (task 2): a task put in between
    // waits for the next frame, one behind task 2 is reached.
    Make(100 + self->kind, self->priority + 0.05f);
    Make(200 + self->kind, self->priority + 0.2f);
  });
  Make(2, 0.6f);
  TaskRunAll();
  // Task 101 has priority 0.55 and lands between 0 and 2, but the walk already goes from 1 to 2
  // and misses it. Task 201, at 0.7, is linked behind 2 and is reached. The draw pass below starts
  // from the head and finds both.
  EXPECT_EQ(g_probeLog.updates, (std::vector<int>{0, 1, 2, 201}));
  EXPECT_EQ(g_probeLog.releases, (std::vector<int>{1}));
  TaskDrawAll(&g_nullSprite);
  EXPECT_EQ(g_probeLog.draws, (std::vector<int>{0, 101, 2, 201}));
  EXPECT_EQ(Order(), (std::vector<int>{0, 101, 2, 201}));
  EXPECT_TRUE(RingIsSound());
}

TEST_F(TaskTest, HeadDeletingItselfEndsTheUpdatePass) {
  // Once task 1 is gone, its next, task 2, is the new head, and arriving at the head is what
  // closes a pass. Tasks 2 and 3 therefore lose one update but are still drawn in the same frame.
  Make(1, 0.1f, [](Probe* self) { self->Delete(); });
  Make(2, 0.5f);
  Make(3, 0.9f);
  TaskRunAll();
  EXPECT_EQ(g_probeLog.updates, (std::vector<int>{1}));
  TaskDrawAll(&g_nullSprite);
  EXPECT_EQ(g_probeLog.draws, (std::vector<int>{2, 3}));
  TaskRunAll();
  EXPECT_EQ(g_probeLog.updates, (std::vector<int>{1, 2, 3}));
}

TEST_F(TaskTest, WalkFollowsNextAsItStandsAfterEachUpdate) {
  struct Case {
    const char* name;
    // A ProbeHook is a plain function pointer, so the lambdas can't capture anything and must
    // reach other tasks through self or the list.
    ProbeHook hook;  // of task 2
    std::vector<int> updates;
    std::vector<int> orderAfter;
  };
  const Case cases[] = {
      {"created ahead (equal, above) is updated, behind is not",
       [](Probe* self) {
         // Lets the hook create tasks on the first update of task 2 only; a further update would
         // leave the list as it is.
         if (self->counter++ > 0) return;
         Make(10, 0.2f);   // equal: after the creator
         Make(11, 0.35f);  // above
         Make(12, 0.05f);  // below: the new head, next frame
       },
       {1, 2, 10, 3, 11, 4},
       {12, 1, 2, 10, 3, 11, 4}},
      {"deleting the successor skips it",
       [](Probe* self) { self->next->Delete(); },
       {1, 2, 4},
       {1, 2, 4}},
      {"alone after DeleteAllOthers, later creations ahead are walked",
       [](Probe* self) {
         // With the others gone, task 20 ties with the caller and goes behind it, while task 21,
         // at 0.1, becomes the new head. The walk goes 2, 20 and stops at 21, so 21 waits for the
         // next frame.
         self->DeleteAllOthers();
         Make(20, 0.2f);
         Make(21, 0.1f);
       },
       {1, 2, 20},
       {21, 2, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting the system again drops the tasks of the previous case; the log is cleared
    // afterwards so their releases don't count.
    TaskSystemInit();
    g_probeLog.Clear();
    Make(1, 0.1f);
    Make(2, 0.2f, c.hook);
    Make(3, 0.3f);
    Make(4, 0.4f);
    TaskRunAll();
    EXPECT_EQ(g_probeLog.updates, c.updates);
    EXPECT_EQ(Order(), c.orderAfter);
    EXPECT_TRUE(RingIsSound());
  }
}

TEST_F(TaskTest, CompactionSlidesLiveBlocksDownInCreationOrder) {
  Make(1, 0.5f)->x = 1.0f;
  auto* b = TaskNew<FatProbe<256>>(0.4f, 2);
  auto* c = TaskNew<FatProbe<192>>(0.9f, 3);
  Probe* d = Make(4, 0.1f);
  auto* e = TaskNew<FatProbe<512>>(0.6f, 5);
  // A marker deep inside the padding shows that the compaction moves the whole block, not just the
  // task's own fields.
  c->pad[40] = 0xAB;
  e->hook = [](Probe* self) { self->counter += 1; };
  b->Delete();
  d->Delete();
  // Makes the list order (3, 1, 5) differ from the order in memory (1, 3, 5), so the offsets below
  // show that blocks slide by position and not by priority.
  c->SetPriority(0.05f);
  const std::vector<int> before = Order();
  ASSERT_EQ(before, (std::vector<int>{3, 1, 5}));

  TaskCompact();
  EXPECT_EQ(TaskCompactions(), 1u);
  EXPECT_EQ(Order(), before);
  // The pointers b to e belong to the old layout and can't be used after the compaction, so the
  // tasks are looked up again.
  EXPECT_EQ(Offset(FindId(1)), 0u);
  EXPECT_EQ(Offset(FindId(3)), sizeof(Probe));
  // Task 5 follows one Probe and the 192 bytes of task 3; the gaps left by the deleted tasks 2 and
  // 4 are gone.
  EXPECT_EQ(Offset(FindId(5)), sizeof(Probe) + 192u);
  EXPECT_EQ(g_taskTop, g_taskArena + sizeof(Probe) + 192u + 512u);
  EXPECT_EQ(static_cast<FatProbe<192>*>(static_cast<Task*>(FindId(3)))->pad[40], 0xAB);
  EXPECT_EQ(FindId(1)->x, 1.0f);
  EXPECT_TRUE(ZeroAboveTop());
  EXPECT_TRUE(RingIsSound());
  EXPECT_EQ(static_cast<Probe*>(g_taskHead)->kind, 3);

  TaskRunAll();  // moved tasks still run, hooks and all
  EXPECT_EQ(g_probeLog.updates, (std::vector<int>{3, 1, 5}));
  EXPECT_EQ(FindId(5)->counter, 1);
  EXPECT_EQ(Offset(Make(6, 0.7f)), sizeof(Probe) + 192u + 512u);

  // An empty list resets the arena.
  for (int id : {1, 3, 5, 6}) FindId(id)->Delete();
  TaskCompact();
  EXPECT_EQ(g_taskTop, g_taskArena);
  EXPECT_TRUE(ZeroAboveTop());
}

TEST_F(TaskTest, UpdatePassCompactsOnlyBelowTheFreeThreshold) {
  // Sized so that one Probe plus the filler leaves exactly kTaskCompactBelow bytes free, which
  // puts the test right on the threshold.
  constexpr std::size_t kFiller = kTaskArenaSize - kTaskCompactBelow - sizeof(Probe);
  Make(1, 0.5f);
  auto* filler = TaskNew<FatProbe<kFiller>>(0.6f, 2);
  ASSERT_NE(filler, nullptr);
  // Deleting the filler unlinks it but doesn't lower g_taskTop. The assertion that follows depends
  // on this: the free room counts from the top, not from the live bytes.
  filler->Delete();
  ASSERT_EQ(static_cast<std::size_t>(g_taskArena + kTaskArenaSize - g_taskTop), kTaskCompactBelow);
  TaskRunAll();  // exactly 256000 free: not less
  EXPECT_EQ(TaskCompactions(), 0u);
  // One more Probe pushes the free room below the threshold, so the next pass compacts and wins
  // back the filler's space.
  Make(3, 0.7f);
  TaskRunAll();
  EXPECT_EQ(TaskCompactions(), 1u);
  EXPECT_EQ(g_taskTop, g_taskArena + 2 * sizeof(Probe));
  EXPECT_EQ(Order(), (std::vector<int>{1, 3}));
  EXPECT_TRUE(ZeroAboveTop());
}

TEST_F(TaskTest, CompactingALoneTaskRelinksItToItself) {
  // The move overlaps the old place: links must not be fixed through it.
  Make(1, 0.5f)->Delete();
  // The block is 512 bytes long but moves down by just sizeof(Probe), which is under 192, so
  // source and target overlap. Anything written through the old address after the move would
  // damage the new copy.
  auto* lone = TaskNew<FatProbe<512>>(0.5f, 2);
  lone->pad[0] = 7;
  TaskCompact();
  Task* moved = g_taskHead;
  ASSERT_EQ(reinterpret_cast<uint8_t*>(moved), g_taskArena);
  // A lone task links to itself, so both links must be changed to the new address; leaving either
  // as it was would point into the old place.
  EXPECT_EQ(moved->prev, moved);
  EXPECT_EQ(moved->next, moved);
  EXPECT_EQ(static_cast<FatProbe<512>*>(moved)->pad[0], 7);
  EXPECT_TRUE(RingIsSound());
  EXPECT_TRUE(ZeroAboveTop());
  TaskRunAll();
  EXPECT_EQ(g_probeLog.updates, (std::vector<int>{2}));
}

TEST_F(TaskTest, FindAndCountWalkInListOrder) {
  Make(1, 0.5f, nullptr, TASK_ENEMY);
  Make(2, 0.3f, nullptr, TASK_ENEMY);
  Make(3, 0.4f, nullptr, TASK_PLAYER);
  struct Case {
    int32_t type;
    int32_t n;
    int id;  // 0: null
  };
  // List order is 2 (0.3), 3 (0.4), 1 (0.5), and n counts from 0 within one type: enemy 0 is task
  // 2 and enemy 1 is task 1. Too large or negative an n gives null, written as id 0, which no
  // probe here uses.
  const Case cases[] = {
      {TASK_ENEMY, 0, 2}, {TASK_ENEMY, 1, 1}, {TASK_ENEMY, 2, 0}, {TASK_ENEMY, -1, 0},
      {TASK_PLAYER, 0, 3}, {TASK_PLAYER, 1, 0}, {TASK_MUSIC, 0, 0},
  };
  for (const Case& c : cases) {
    Task* found = TaskFind(c.type, c.n);
    EXPECT_EQ(found == nullptr ? 0 : static_cast<Probe*>(found)->kind, c.id) << c.type << "," << c.n;
  }
  EXPECT_EQ(TaskCount(TASK_ENEMY), 2u);
  EXPECT_EQ(TaskCount(TASK_PLAYER), 1u);
  EXPECT_EQ(TaskCount(TASK_MUSIC), 0u);
  FindId(2)->Delete();
  // The index is a position and not a fixed handle: with task 2 gone, task 1 moves up to 0.
  EXPECT_EQ(static_cast<Probe*>(TaskFind(TASK_ENEMY, 0))->kind, 1);
  EXPECT_EQ(TaskCount(TASK_ENEMY), 1u);
}

// The walk over one type: what a body that changes the list does to the
// rest of the walk. The ring: enemies 1, 3, 4, 6 (1 heads the list) among
// decor 2 and 5. The actor's body runs once, when the walk reaches it; the
// same bodies run as updates show where the walk and the update pass agree.
int g_actor = 0;
// The body of the current case is kept in a global because the update hook is a plain function
// pointer and can't carry it along.
void (*g_act)(Probe& self) = nullptr;

// The priorities rise with the ids, so list order equals id order and the expected visits can be
// read straight from the table.
void MakeWalkRing(ProbeHook hook) {
  const std::pair<int32_t, float> rows[] = {{TASK_ENEMY, 0.1f}, {TASK_DECOR, 0.2f}, {TASK_ENEMY, 0.3f},
                                            {TASK_ENEMY, 0.4f}, {TASK_DECOR, 0.5f}, {TASK_ENEMY, 0.6f}};
  int id = 1;
  for (const auto& [type, priority] : rows) Make(id++, priority, hook, type);
}

TEST_F(TaskTest, TasksOfFollowsTheListAsTheBodyLeavesIt) {
  struct Case {
    const char* name;
    int actor;
    void (*act)(Probe& self);
    std::vector<int> visits;
    bool asUpdatePass;  // the update pass reaches the same enemies
  };
  // The row where the head deletes itself is the one case in which walk and pass part ways: the
  // typed walk still reaches 3, 4 and 6, whereas the update pass ends after task 1.
  const Case cases[] = {
      {"reading only", 3, [](Probe& self) { self.Kill(); }, {1, 3, 4, 6}, true},
      {"deleting itself", 3, [](Probe& self) { self.Delete(); }, {1, 3, 4, 6}, true},
      {"the last deleting itself", 6, [](Probe& self) { self.Delete(); }, {1, 3, 4, 6}, true},
      {"the head deleting itself goes on", 1, [](Probe& self) { self.Delete(); }, {1, 3, 4, 6}, false},
      {"deleting one not yet reached", 3, [](Probe&) { FindId(4)->Delete(); }, {1, 3, 6}, true},
      {"deleting one already reached", 4, [](Probe&) { FindId(3)->Delete(); }, {1, 3, 4, 6}, true},
      {"deleting itself and the next", 3,
       [](Probe& self) {
         self.Delete();
         FindId(4)->Delete();
       },
       {1, 3, 6}, true},
      {"the last deleting the head and itself", 6,
       [](Probe& self) {
         FindId(1)->Delete();
         self.Delete();
       },
       {1, 3, 4, 6}, true},
      {"created ahead (equal, above) reached, behind not", 3,
       [](Probe&) {
         Make(7, 0.3f, nullptr, TASK_ENEMY);
         Make(8, 0.45f, nullptr, TASK_ENEMY);
         Make(9, 0.05f, nullptr, TASK_ENEMY);
       },
       {1, 3, 7, 4, 8, 6}, true},
      {"alone after deleting all others, then creating ahead", 3,
       [](Probe& self) {
         self.DeleteAllOthers();
         Make(7, 0.9f, nullptr, TASK_ENEMY);
       },
       {1, 3, 7}, true},
      {"deleting everything", 4,
       [](Probe& self) {
         self.DeleteAllOthers();
         self.Delete();
       },
       {1, 3, 4}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_actor = c.actor;
    g_act = c.act;
    TaskSystemInit();
    MakeWalkRing(nullptr);
    std::vector<int> visits;
    for (Probe& e : TasksOf<Probe>(TASK_ENEMY)) {
      // The visit is noted before the body runs, since the body may delete the task it was given.
      visits.push_back(e.kind);
      if (e.kind == g_actor) g_act(e);
    }
    EXPECT_EQ(visits, c.visits);
    EXPECT_TRUE(RingIsSound());
    // Kept to show that the same body leaves the same list behind whether the walk or the update
    // pass ran it.
    const std::vector<int> walkOrder = Order();

    TaskSystemInit();
    g_probeLog.Clear();
    MakeWalkRing([](Probe* self) {
      if (self->kind == g_actor) g_act(*self);
    });
    TaskRunAll();
    std::vector<int> updated;
    // The update pass also runs the decor tasks 2 and 5, which the typed walk skips, so they are
    // filtered out before the comparison.
    for (int id : g_probeLog.updates)
      if (id != 2 && id != 5) updated.push_back(id);
    // Compares the outcome with the expected flag instead of demanding equality, so a pass that
    // began to agree where it should differ would fail as well.
    EXPECT_EQ(updated == c.visits, c.asUpdatePass) << "update pass differs";
    EXPECT_EQ(Order(), walkOrder);
  }
  TaskSystemInit();
  EXPECT_TRUE(TasksOf(TASK_ENEMY).begin() == TasksOf(TASK_ENEMY).end());  // empty list
  MakeWalkRing(nullptr);
  EXPECT_TRUE(TasksOf(TASK_MUSIC).begin() == TasksOf(TASK_MUSIC).end());
  int decor = 0;
  // Packs the ids into digits, so 2 and then 5 gives 2 * 10 + 5 = 25; a wrong order or a wrong
  // number of visits would give another value.
  for (TaskEx& t : TasksOf(TASK_DECOR)) decor = decor * 10 + t.kind;
  EXPECT_EQ(decor, 25);
}

// A pod whose constructor looks at the pods before it takes its type.
TaskSnapshot* g_podSnapshot = nullptr;
class LookingPod : public Probe {
 public:
  // Looks at the snapshot while the pod still has TASK_NONE and takes its real type afterwards. A
  // snapshot that treated that early look as current would miss the pod from then on.
  // g_podSnapshot must be set before one of these is created.
  explicit LookingPod(int id) noexcept : Probe(id, TASK_NONE) {
    g_podSnapshot->ForEach([](TaskEx&) { return true; });
    type = TASK_OPTION;
  }
};

// Collects the ids through ForEach; the callback returns true to go on, and false would end the
// visit.
std::vector<int> SnapshotIds(TaskSnapshot& snapshot) {
  std::vector<int> ids;
  snapshot.ForEach([&ids](TaskEx& t) {
    ids.push_back(t.kind);
    return true;
  });
  return ids;
}

TEST_F(TaskTest, SnapshotGivesWhatAWalkGivesAsTheListChanges) {
  TaskSnapshot pods(TASK_OPTION);
  g_podSnapshot = &pods;
  // A fixed seed repeats the same operations from run to run with the same library, so a failing
  // op number can be reached again.
  std::srand(99);
  int nextId = 1;
  for (int op = 0; op < 3000; ++op) {
    const int what = std::rand() % 100;
    // Twenty possible values from 0 to 0.95 make ties common, which tests the order among equals.
    const float priority = static_cast<float>(std::rand() % 20) * 0.05f;
    std::vector<int> ids;
    for (const TaskDumpRow& row : TaskDump()) ids.push_back(row.kind);
    // Ids start at 1, so 0 can stand for an empty list. The delete and priority branches then
    // don't apply, and those draws fall through to TaskRunAll.
    const int some = ids.empty() ? 0 : ids[std::rand() % ids.size()];
    if (what < 20) {
      Make(nextId++, priority, nullptr, TASK_OPTION);
    } else if (what < 30) {
      TaskNew<LookingPod>(priority, nextId++);
    } else if (what < 45) {
      Make(nextId++, priority, nullptr, TASK_DECOR);
    } else if (what < 70 && some != 0) {
      FindId(some)->Delete();
    } else if (what < 80 && some != 0) {
      FindId(some)->SetPriority(priority);
    } else if (what < 95) {
      TaskRunAll();
    } else {
      TaskCompact();
    }
    std::vector<int> walked;
    for (TaskEx& t : TasksOf(TASK_OPTION)) walked.push_back(t.kind);
    ASSERT_EQ(SnapshotIds(pods), walked) << "op " << op << " (" << walked.size() << " pods)";
    // Looked at twice between changes: the same again.
    ASSERT_EQ(SnapshotIds(pods), walked) << "op " << op;
  }
  // The run went past what the snapshot keeps.
  EXPECT_GT(TaskCount(TASK_OPTION), 16u);
  // Stopping early.
  int seen = 0;
  // The first call makes seen 1 and goes on, the second makes it 2 and returns false, so the visit
  // ends there although more than 16 pods are linked.
  pods.ForEach([&seen](TaskEx&) { return ++seen < 2; });
  EXPECT_EQ(seen, 2);
  // pods is a local object, so the global pointer must not outlive it.
  g_podSnapshot = nullptr;
}

TEST_F(TaskTest, DeleteOthersSparesTheCaller) {
  Probe* caller = Make(1, 0.5f, nullptr, TASK_EXPLOSION);
  Make(2, 0.3f, nullptr, TASK_EXPLOSION);
  Make(3, 0.6f, nullptr, TASK_ENEMY);
  Make(4, 0.9f, nullptr, TASK_EXPLOSION);
  // List order is 2, 1, 3, 4. The round starts behind the caller: 3 is of another type, 4 is
  // deleted, then the walk wraps round to 2. This gives the release order 4, 2.
  caller->DeleteOthersOfType(TASK_EXPLOSION);
  EXPECT_EQ(Order(), (std::vector<int>{1, 3}));
  EXPECT_EQ(g_probeLog.releases, (std::vector<int>{4, 2}));  // from the caller's next round
  caller->DeleteAllOthers();
  EXPECT_EQ(Order(), (std::vector<int>{1}));
  caller->DeleteAllOthers();  // alone: nothing to do
  EXPECT_EQ(Order(), (std::vector<int>{1}));
  EXPECT_TRUE(RingIsSound());
}

TEST_F(TaskTest, PassesSkipAFollowerDeletedAfterTheTaskItself) {
  Make(1, 0.1f);
  Make(2, 0.2f, [](Probe* self) {
    self->Delete();
    // Task 2 is already out of the ring, so unlinking 3 doesn't change its next, which still
    // points at the dead 3. The pass must step over 3 and follow its next to 4. A live task's next
    // would have been relinked to 4.
    self->next->Delete();  // its own next is intact: the follower
  });
  Make(3, 0.3f);
  Make(4, 0.4f);
  TaskRunAll();
  EXPECT_EQ(g_probeLog.updates, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(g_probeLog.releases, (std::vector<int>{2, 3}));
  EXPECT_EQ(Order(), (std::vector<int>{1, 4}));
  EXPECT_TRUE(RingIsSound());
}

TEST_F(TaskTest, DeletedTaskIsInert) {
  Make(1, 0.1f, nullptr, TASK_ENEMY);
  Probe* dead = Make(2, 0.5f, nullptr, TASK_ENEMY);
  Make(3, 0.6f, nullptr, TASK_PLAYER);
  Make(4, 0.9f, nullptr, TASK_ENEMY);
  dead->Delete();

  dead->SetPriority(0.05f);  // stale neighbours: must not re-link
  EXPECT_EQ(Order(), (std::vector<int>{1, 3, 4}));
  EXPECT_FLOAT_EQ(dead->priority, 0.5f);
  EXPECT_TRUE(RingIsSound());

  dead->DeleteOthersOfType(TASK_ENEMY);  // never meets itself: one round
  // A dead caller has no place in the ring to start from, so the round begins at the head: tasks 1
  // and 4 are released in that order. Starting at its stale next, task 3, would have released 4
  // first.
  EXPECT_EQ(Order(), (std::vector<int>{3}));
  Make(5, 0.2f);
  dead->DeleteAllOthers();
  // The caller isn't linked, so there is no task to spare and the list ends up empty.
  EXPECT_EQ(g_taskHead, nullptr);
  EXPECT_EQ(g_probeLog.releases, (std::vector<int>{2, 1, 4, 5, 3}));
  TaskCompact();
  EXPECT_EQ(g_taskTop, g_taskArena);
}

TEST_F(TaskTest, DeletedTaskCallingDeleteOthersDuringThePass) {
  Make(1, 0.1f);
  Make(2, 0.2f, [](Probe* self) {
    self->Delete();
    self->DeleteAllOthers();
    // The list is empty by now, so task 30 becomes the head and is not updated in this pass, while
    // the caller's old next, task 3, is dead and passed over.
    Make(30, 0.3f);
  });
  Make(3, 0.3f);
  TaskRunAll();
  EXPECT_EQ(g_probeLog.updates, (std::vector<int>{1, 2}));
  EXPECT_EQ(Order(), (std::vector<int>{30}));
  EXPECT_TRUE(RingIsSound());
}

TEST_F(TaskTest, GetInfoCopiesEveryFieldButSrcRect) {
  Probe* task = Make(7, 0.5f, nullptr, TASK_ENEMY);
  task->x = 1.5f;
  task->y = 2.5f;
  // The numbers written here differ from field to field, so two fields swapped in the copy would
  // show up.
  for (int i = 0; i < 4; ++i) task->srcRect[i] = 100.0f + i;
  task->hitW = 3.0f;
  task->hitH = 4.0f;
  task->speed = 5.0f;
  task->direction = 37;
  task->cell = 6;
  task->state = STATE_HIT;
  task->hp = 8.0f;
  task->maxHp = 9.0f;
  task->angle = 0.25f;
  task->alpha = 128;
  task->counter = 11;
  task->counter2 = 12;
  TaskInfo info;
  // Marker values unlike the task's 100 to 103, so the check at the end can tell an untouched
  // srcRect from a copied one.
  for (int i = 0; i < 4; ++i) info.srcRect[i] = -1.0f - i;
  task->GetInfo(&info);
  EXPECT_EQ(info.kind, 7);
  EXPECT_EQ(info.type, TASK_ENEMY);
  EXPECT_EQ(info.x, 1.5f);
  EXPECT_EQ(info.y, 2.5f);
  EXPECT_EQ(info.hitW, 3.0f);
  EXPECT_EQ(info.hitH, 4.0f);
  EXPECT_EQ(info.speed, 5.0f);
  EXPECT_EQ(info.direction, 37);
  EXPECT_EQ(info.cell, 6);
  EXPECT_EQ(info.state, STATE_HIT);
  EXPECT_EQ(info.hp, 8.0f);
  EXPECT_EQ(info.maxHp, 9.0f);
  EXPECT_EQ(info.angle, 0.25f);
  EXPECT_EQ(info.alpha, 128);
  EXPECT_EQ(info.counter, 11);
  EXPECT_EQ(info.counter2, 12);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(info.srcRect[i], -1.0f - i);
  task->GetInfo(nullptr);
}

TEST(TaskHitTest, StrictEdgesComparedAsFloat) {
  struct Case {
    // Positions are box centres and sizes are half extents: a tester at 0 with width 10 ends at
    // 10, and a box at 20 with width 10 begins at 10. They touch, which is not a hit; at 15 the
    // box begins at 5 and overlaps.
    float tx, ty, tw, th, ox, oy, ow, oh;
    bool hit;
  };
  const Case cases[] = {
      {0, 0, 10, 10, 15, 0, 10, 10, true},    // overlap
      {0, 0, 10, 10, 20, 0, 10, 10, false},   // right edge on left edge
      {0, 0, 10, 10, -20, 0, 10, 10, false},  // left edge on right edge
      {0, 0, 10, 10, 0, 20, 10, 10, false},   // bottom on top
      {0, 0, 10, 10, 0, -20, 10, 10, false},  // top on bottom
      {0, 0, 10, 10, 5, 20, 10, 10, false},   // overlapping in x only
      {0, 0, 10, 10, 19.99f, 19.99f, 10, 10, true},
      {0, 0, 10, 10, 1, 1, 1, 1, true},       // inside
      {0, 0, 10, 10, 0, 0, 0, 0, true},       // a point inside
      // 1e8 + 1 rounds to 1e8 in float: the edges then coincide.
      {1e8f, 0, 1, 10, 100000008.0f, 0, 8, 10, false},
  };
  // This test has no fixture and the counter is shared by the whole run, so it is set to 0 before
  // counting.
  g_hitTestCount = 0;
  Probe tester(1);  // a plain object, never linked
  EXPECT_EQ(tester.alive, 0);
  for (const Case& c : cases) {
    tester.x = c.tx;
    tester.y = c.ty;
    tester.hitW = c.tw;
    tester.hitH = c.th;
    TaskInfo other;
    other.x = c.ox;
    other.y = c.oy;
    other.hitW = c.ow;
    other.hitH = c.oh;
    EXPECT_EQ(TaskHitTest(tester, other), c.hit) << c.ox << "," << c.oy;
  }
  // A call counts whether it hits or misses, once per case.
  EXPECT_EQ(g_hitTestCount, std::size(cases));
}

TEST_F(TaskTest, StartCreatesTheFirstTaskAndShutdownDeletesAll) {
  Make(99, 0.5f);
  // Starting drops the old arena with task 99 in it, then runs the callback, which needs the new
  // arena to be ready.
  TaskSystemStart([] { Make(1, 0.5f, nullptr, TASK_TITLE); });
  EXPECT_EQ(g_probeLog.releases, (std::vector<int>{99}));  // the old arena's tasks
  EXPECT_EQ(Order(), (std::vector<int>{1}));
  EXPECT_EQ(TaskCount(TASK_TITLE), 1u);
  Make(2, 0.2f);
  Make(3, 0.9f);
  TaskSystemShutdown();
  // Shutdown follows list order (0.2, 0.5, 0.9) and not creation order, so task 2 is released
  // before task 1.
  EXPECT_EQ(g_probeLog.releases, (std::vector<int>{99, 2, 1, 3}));  // head first
  EXPECT_EQ(g_taskArena, nullptr);
  EXPECT_EQ(g_taskTop, nullptr);
  EXPECT_EQ(g_taskHead, nullptr);
  EXPECT_EQ(g_taskCount, 0u);
  EXPECT_EQ(g_taskBytes, 0u);
  TaskSystemShutdown();  // nothing without an arena
  EXPECT_EQ(Make(4, 0.5f), nullptr);
}

TEST(GameGlobals, ZeroAtLoadThenTheStartValues) {
  // Nothing else in this program writes these: they hold their load values.
  EXPECT_EQ(g_gameMode, 0);
  EXPECT_EQ(g_musicRequest, 0);
  EXPECT_EQ(g_active, 0);
  EXPECT_EQ(g_hiScore, 0u);
  EXPECT_EQ(g_playState, 0);
  // Moves some globals off their start values first; otherwise the zeros expected below would
  // prove nothing about InitGameGlobals.
  g_scrollX = 3.0f;
  g_bossStartFrame = 5;
  g_debugDisplay = 1;
  g_runFlag = RUN_FROM_STAGE1;
  InitGameGlobals();
  EXPECT_EQ(g_scrollX, 0.0f);
  EXPECT_EQ(g_gameMode, MODE_PLAY);
  EXPECT_EQ(g_playState, PLAY_NORMAL);
  EXPECT_EQ(g_bossStartFrame, 0);
  EXPECT_EQ(g_debugDisplay, 0u);
  EXPECT_EQ(g_runFlag, RUN_NONE);
  EXPECT_EQ(g_musicRequest, MREQ_IDLE);
  EXPECT_EQ(g_active, 1);
  EXPECT_EQ(g_difficulty, 0);  // set later in start-up, not here
}

// ---------------------------------------------------------------------------
// Random creations, deletions, priority changes, passes and compactions
// against a model of the list.

std::vector<int> g_killed;

// Deletes its own task in about one update out of 32 and notes the id, so the test can take the
// same tasks out of its model after the pass. Reading kind after Delete works because the block
// stays in place.
void StressHook(Probe* self) {
  if (std::rand() % 32 == 0) {
    self->Delete();
    g_killed.push_back(self->kind);
  }
}

Probe* StressCreate(int sizeClass, int id, float priority) {
  switch (sizeClass) {
    case 0: return Make(id, priority, StressHook);
    case 1: return TaskNew<FatProbe<256>>(priority, id, TASK_DECOR, StressHook);
    case 2: return TaskNew<FatProbe<1024>>(priority, id, TASK_DECOR, StressHook);
    default: return TaskNew<FatProbe<4096>>(priority, id, TASK_DECOR, StressHook);
  }
}

// Must match the switch in StressCreate entry by entry, since the refusal check looks up the size
// by the same class number.
constexpr uint32_t kStressSizes[] = {sizeof(Probe), 256, 1024, 4096};

class TaskStress : public TaskTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(TaskStress, RandomOperationsKeepTheRingSound) {
  std::srand(GetParam());
  struct Entry {
    int id;
    float priority;
  };
  // The expected list, kept sorted in list order. It is compared with the real one after every
  // operation.
  std::vector<Entry> model;
  auto insert = [&model](Entry entry) {
    // upper_bound gives the place behind all equals, the same rule the task list follows: 0.5 put
    // into 0.3, 0.5, 0.5, 0.9 goes between the last 0.5 and 0.9.
    auto at = std::upper_bound(model.begin(), model.end(), entry.priority,
                               [](float p, const Entry& e) { return p < e.priority; });
    model.insert(at, entry);
  };
  // The id must be in the model, since erasing the end position is undefined.
  auto removeId = [&model](int id) {
    model.erase(std::find_if(model.begin(), model.end(), [id](const Entry& e) { return e.id == id; }));
  };
  auto randomPriority = [] {
    // About three draws in four come from ten steps between 0 and 0.9, which produces many ties;
    // the rest lie anywhere from 0 to 1.
    return std::rand() % 4 == 0 ? static_cast<float>(std::rand()) / RAND_MAX : (std::rand() % 10) * 0.1f;
  };

  int nextId = 1, refused = 0;
  for (int op = 0; op < 6000; ++op) {
    const int what = std::rand() % 100;
    const uint32_t compactionsBefore = TaskCompactions();
    if (op == 3000) {
      // Fill the arena to the brim once.
      for (;;) {
        const int id = nextId++;
        const float priority = randomPriority();
        // Leaves at most 4096 bytes above the top. This refusal ends the fill and isn't counted in
        // refused, so the check at the end needs a later one.
        if (StressCreate(3, id, priority) == nullptr) break;
        insert({id, priority});
      }
    } else if (what < 45) {
      const int sizeClass = std::rand() % 4;
      const float priority = randomPriority();
      const int id = nextId++;
      // Measured before the creation, which moves the top when it succeeds.
      const std::size_t room = static_cast<std::size_t>(g_taskArena + kTaskArenaSize - g_taskTop);
      if (StressCreate(sizeClass, id, priority) != nullptr) {
        insert({id, priority});
      } else {
        ++refused;
        // A refusal is right only when the block would reach or pass the arena's end; equality
        // belongs here because an exact fit is refused too.
        ASSERT_LE(room, kStressSizes[sizeClass]);
      }
    } else if (what < 70 && !model.empty()) {
      const int id = model[std::rand() % model.size()].id;
      FindId(id)->Delete();
      removeId(id);
    } else if (what < 85 && !model.empty()) {
      const int id = model[std::rand() % model.size()].id;
      const float priority = randomPriority();
      FindId(id)->SetPriority(priority);
      // A priority change is a removal and a new insertion in the model, which puts the task
      // behind its equals even when the value is the same as before.
      removeId(id);
      insert({id, priority});
    } else if (what < 97) {
      g_killed.clear();
      TaskRunAll();
      // The model is brought up to date after the pass, since the hooks delete tasks in the middle
      // of it.
      for (int id : g_killed) removeId(id);
    } else {
      TaskCompact();
    }

    std::vector<int> expected;
    for (const Entry& e : model) expected.push_back(e.id);
    ASSERT_EQ(Order(), expected) << "op " << op;
    ASSERT_TRUE(RingIsSound()) << "op " << op;
    if (TaskCompactions() != compactionsBefore) {
      // After a compaction the top equals the sum of live bytes. A pass that compacted before its
      // updates would fail here when a hook deleted a task afterwards, as a deletion lowers
      // g_taskBytes but not the top.
      ASSERT_EQ(g_taskTop, g_taskArena + g_taskBytes) << "op " << op;  // contiguous
      ASSERT_TRUE(ZeroAboveTop()) << "op " << op;
    } else if (op % 64 == 0) {
      ASSERT_TRUE(ZeroAboveTop()) << "op " << op;
    }
  }
  EXPECT_GT(TaskCompactions(), 5u);
  EXPECT_GT(refused, 0);  // creations met the full arena after the fill
}

INSTANTIATE_TEST_SUITE_P(Seeds, TaskStress, ::testing::Values(12345u, 777u, 4242u));

}  // namespace

// The homing turn every homing thing shares: straight on when the straight
// course is no further than the turn, else the side that points at the
// target (+theta on a tie), and the +theta turn as the heading.
TEST(HomingTurnTest, KeepsTheStraightCourseOrTheSideTowardsTheTarget) {
  const float t = 0.1f;
  const float c = std::cos(t);
  const float s = std::sin(t);
  struct Case {
    const char* name;
    float vx, vy, dx, dy, wx, wy;
    float wantX, wantY;
  };
  // With v = (0, 2), a turn by +t gives (-2s, 2c), the left side, so the target on the right needs
  // the turn by -t, (2s, 2c). In the last row the offset is zero and neither side is nearer, so
  // the +t turn (2c, 2s) wins.
  const Case cases[] = {
      {"already on course", 0.0f, 2.0f, 0.0f, 10.0f, 0.0f, 2.0f, 0.0f, 2.0f},
      {"target to the right", 0.0f, 2.0f, 10.0f, 0.0f, 2.0f, 0.0f, 2.0f * s, 2.0f * c},
      {"target to the left", 0.0f, 2.0f, -10.0f, 0.0f, -2.0f, 0.0f, -2.0f * s, 2.0f * c},
      {"on the target: a tie", 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 2.0f * c, 2.0f * s},
  };
  for (const Case& k : cases) {
    const HomingTurn r = TurnHoming(k.vx, k.vy, t, k.dx, k.dy, k.wx, k.wy);
    EXPECT_FLOAT_EQ(r.vx, k.wantX) << k.name;
    EXPECT_FLOAT_EQ(r.vy, k.wantY) << k.name;
    // The heading is the +t turn of the old velocity whichever course was chosen: for the target
    // on the right the velocity is (2s, 2c) but the heading is (-2s, 2c).
    EXPECT_FLOAT_EQ(r.headX, c * k.vx - s * k.vy) << k.name;
    EXPECT_FLOAT_EQ(r.headY, s * k.vx + c * k.vy) << k.name;
  }
}

TEST(HomingTurnTest, BearingIsSeenFromTheTargetUpToTheScreenCentre) {
  EXPECT_FLOAT_EQ(HomingBearing(400.0f, 100.0f, 500.0f, 100.0f), 0.0f);
  EXPECT_FLOAT_EQ(HomingBearing(400.0f, 100.0f, 400.0f, 200.0f), std::atan2(1.0f, 0.0f));
  // The first argument decides the direction: at 320 the difference is already taken the other way
  // round, 320 - 420 = -100, which gives +pi. Negating the finished y difference of 0 instead
  // would give -0 and so -pi.
  EXPECT_FLOAT_EQ(HomingBearing(320.0f, 100.0f, 420.0f, 100.0f), std::atan2(0.0f, -1.0f));
  EXPECT_FLOAT_EQ(HomingBearing(100.0f, 100.0f, 100.0f, 200.0f), std::atan2(-1.0f, 0.0f));
}
