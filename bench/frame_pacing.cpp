// The frame loop's pacing on the real clock: 600 turns of the game started
// headless (SDL's dummy drivers), with the title running. Reports the frames
// per second the game counted and the spread of the intervals between turns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/state/globals.h"
#include "main/game.h"
#include "platform/system.h"
#include "platform/video.h"

namespace {

namespace fs = std::filesystem;

void BM_FramePacing(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("KV_HEADLESS", "1", 1);
  const fs::path folder = fs::temp_directory_path() / "kvh-bench-pacing";
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::create_directory_symlink(fs::path(KV_GAME_DIR) / "DATA", folder / "DATA");
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  plat::SetLockDirectory(folder.c_str());

  for (auto _ : state) {
    if (!StartUp()) {
      state.SkipWithError("start-up failed");
      break;
    }
    std::vector<double> intervalsMs;
    uint64_t last = 0;
    const double freq = static_cast<double>(plat::PerfFrequency());
    uint32_t fpsSeen = 0;
    while (FrameLoopTurns() < 600) {
      const uint64_t before = FrameLoopTurns();
      if (!MessageLoopTurn()) break;
      if (FrameLoopTurns() != before) {
        const uint64_t now = plat::PerfCounter();
        if (last) intervalsMs.push_back(static_cast<double>(now - last) * 1000.0 / freq);
        last = now;
        if (g_fps) fpsSeen = g_fps;
      }
    }
    plat::DestroyMainWindow();
    while (MessageLoopTurn()) {
    }
    ShutDown();

    double sum = 0, sq = 0;
    for (double v : intervalsMs) sum += v;
    const double mean = intervalsMs.empty() ? 0 : sum / static_cast<double>(intervalsMs.size());
    for (double v : intervalsMs) sq += (v - mean) * (v - mean);
    const double sd = intervalsMs.empty() ? 0 : std::sqrt(sq / static_cast<double>(intervalsMs.size()));
    const auto [mn, mx] = std::minmax_element(intervalsMs.begin(), intervalsMs.end());
    state.counters["fps"] = fpsSeen;
    state.counters["interval_mean_ms"] = mean;
    state.counters["interval_sd_ms"] = sd;
    state.counters["interval_min_ms"] = intervalsMs.empty() ? 0 : *mn;
    state.counters["interval_max_ms"] = intervalsMs.empty() ? 0 : *mx;
    std::printf("frames per second %u; intervals mean %.3f ms, sd %.3f ms, min %.3f ms, max %.3f ms\n", fpsSeen,
                mean, sd, intervalsMs.empty() ? 0 : *mn, intervalsMs.empty() ? 0 : *mx);
  }
  fs::current_path(previous);
  fs::remove_all(folder);
}

BENCHMARK(BM_FramePacing)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
