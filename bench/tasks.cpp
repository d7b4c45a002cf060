// One frame of the task system: the update pass and the draw pass over 2,000
// small tasks, with about 20 of them ending and being replaced every frame
// (so that the arena fills and is compacted from time to time).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/tasks/task.h"
#include "platform/doubles/doubles.h"
#include "platform/sprite.h"

namespace {

uint32_t g_drawn = 0;

using NullSprite = plat::NullSpriteBatch;

// Moves, counts down its life, and hands over to a successor of the same
// priority when it ends.
class Mote : public TaskEx {
 public:
  explicit Mote(int32_t lifeFrames) noexcept {
    type = TASK_DECOR;
    counter = lifeFrames;
    speed = 0.5f;
  }
  void Update() override {
    y += speed;
    if (--counter > 0) return;
    Delete();
    TaskNew<Mote>(priority, 50 + std::rand() % 100);
  }
  void Draw(SpriteBatch*) override { g_drawn += static_cast<uint32_t>(cell); }
};

constexpr int kTasks = 2000;

void Populate() {
  TaskSystemInit();
  std::srand(1);
  for (int i = 0; i < kTasks; ++i)
    TaskNew<Mote>(static_cast<float>(std::rand() % 100) / 100.0f, 1 + std::rand() % 150);
}

void BM_TaskFrame2000(benchmark::State& state) {
  Populate();
  NullSprite sprite;
  const uint32_t compactionsBefore = TaskCompactions();
  for (auto _ : state) {
    TaskRunAll();
    TaskDrawAll(&sprite);
  }
  benchmark::DoNotOptimize(g_drawn);
  state.counters["tasks"] = static_cast<double>(g_taskCount);
  state.counters["compactions"] = static_cast<double>(TaskCompactions() - compactionsBefore);
  TaskSystemShutdown();
}
BENCHMARK(BM_TaskFrame2000)->Unit(benchmark::kMicrosecond);

// The worst case: a compaction in every frame.
void BM_TaskFrame2000CompactEveryFrame(benchmark::State& state) {
  Populate();
  NullSprite sprite;
  for (auto _ : state) {
    TaskRunAll();
    TaskCompact();
    TaskDrawAll(&sprite);
  }
  benchmark::DoNotOptimize(g_drawn);
  state.counters["tasks"] = static_cast<double>(g_taskCount);
  TaskSystemShutdown();
}
BENCHMARK(BM_TaskFrame2000CompactEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
