// The memory the game holds across runs: title -> stage 1 -> the pause
// menu's RETURN TO TITLE, 20 times over, headless on the null renderer with
// injected keys. Counters:
//
//   rss_first_MB     resident memory on the title after the first cycle
//   rss_last_MB      the same after the last cycle
//   growth_kB        per cycle, from the 5th cycle to the last (the first
//                    cycles fill caches that are made once)
//   heap_last_MB     bytes the allocator has handed out and not got back,
//                    after the last cycle
//   heap_growth_kB   the same, per cycle from the 5th to the last
//
//   ./build/bench/bench_title_cycles
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "platform/doubles/doubles.h"
#include "tests/harness/harness.h"

namespace {

// KV_TITLE_CYCLES=n runs n cycles instead (to see where it levels off).
const int kCycles = std::getenv("KV_TITLE_CYCLES") ? std::max(6, std::atoi(std::getenv("KV_TITLE_CYCLES"))) : 20;
constexpr int kFirstSteadyCycle = 5;

double ResidentMb() {
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0.0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return double(resident) * 4096.0 / 1e6;
}

int Mappings() {
  std::FILE* f = std::fopen("/proc/self/maps", "r");
  if (!f) return 0;
  int n = 0;
  for (int c; (c = std::fgetc(f)) != EOF;) n += c == '\n';
  std::fclose(f);
  return n;
}

double HeapMb() { return double(mallinfo2().uordblks) / 1e6; }

void Tap(harness::Game& game, int key) {
  game.HoldKeys({key});
  game.Turns(2);
  game.ReleaseKeys();
  game.Turns(2);
}

// From the title into stage 1, a while of play, and back to the title by the
// pause menu. False when the game did not follow.
bool Cycle(harness::Game& game) {
  for (int i = 0; i < 600 && TaskFind(TASK_TITLE, 0) != nullptr; ++i) {
    Tap(game, harness::kDikX);  // past the logo, then start on the cursor's row
  }
  if (TaskFind(TASK_TITLE, 0) != nullptr) return false;
  game.Turns(900);  // into the stage, past the launch
  Tap(game, harness::kDikA);
  Tap(game, harness::kDikDown);
  Tap(game, harness::kDikX);
  for (int i = 0; i < 600 && TaskFind(TASK_TITLE, 0) == nullptr; ++i) game.Turns(1);
  game.Turns(120);
  return TaskFind(TASK_TITLE, 0) != nullptr;
}

void BM_TitleStageTitleCycles(benchmark::State& state) {
  if (!harness::HaveGameData()) {
    state.SkipWithError("no generated game data");
    return;
  }
  for (auto _ : state) {
    harness::Game game;
    harness::Options o;
    o.nullRenderer = true;
    if (!game.Start(o)) {
      state.SkipWithError("the game did not start");
      return;
    }
    std::vector<double> rss, heap;
    std::vector<int> maps;
    for (int c = 0; c < kCycles; ++c) {
      if (!Cycle(game)) {
        state.SkipWithError("the cycle did not come back to the title");
        return;
      }
      // The doubles' record of every sound played is no memory of the game.
      plat::ClearRecordedSounds();
      plat::ClearRecordedMessageBoxes();
      malloc_trim(0);
      rss.push_back(ResidentMb());
      heap.push_back(HeapMb());
      maps.push_back(Mappings());
    }
    game.Stop();
    const double steady = double(kCycles - kFirstSteadyCycle);
    state.counters["rss_first_MB"] = rss.front();
    state.counters["rss_last_MB"] = rss.back();
    state.counters["growth_kB"] = (rss.back() - rss[kFirstSteadyCycle - 1]) * 1000.0 / steady;
    state.counters["heap_last_MB"] = heap.back();
    state.counters["heap_growth_kB"] = (heap.back() - heap[kFirstSteadyCycle - 1]) * 1000.0 / steady;
    for (int c = 0; c < kCycles; ++c) std::fprintf(stderr, "cycle %2d: rss %.2f MB, heap %.3f MB, %d mappings\n", c + 1, rss[c], heap[c], maps[c]);
  }
}
BENCHMARK(BM_TitleStageTitleCycles)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
