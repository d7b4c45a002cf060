// The frame loop on the game started headless (SDL's dummy drivers), with
// the title running, on the software renderer (arg 0) or the null renderer
// (arg 1: the draw pass runs in full, nothing is rasterised).
//
// BM_FramePacing: 600 turns on the real clock; the frames per second the
// game counted and the spread of the intervals between turns.
// BM_TurnCost: 1,200 turns on the fake clock (pacing costs nothing), so the
// time per turn is what the game's update and draw passes cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/state/globals.h"
#include "main/game.h"
#include "platform/doubles/doubles.h"
#include "platform/system.h"
#include "platform/video.h"

namespace {

namespace fs = std::filesystem;

// The game in a folder of its own for the length of one benchmark.
class HeadlessGame {
 public:
  explicit HeadlessGame(bool nullRenderer) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("KV_HEADLESS", "1", 1);
    folder_ = fs::temp_directory_path() / "kvh-bench-frame-loop";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::create_directory_symlink(fs::path(KV_GAME_DIR) / "DATA", folder_ / "DATA");
    previous_ = fs::current_path();
    fs::current_path(folder_);
    plat::SetLockDirectory(folder_.c_str());
    plat::SetNullRenderer(nullRenderer);
  }
  ~HeadlessGame() {
    plat::SetNullRenderer(false);
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  static void End() {
    plat::DestroyMainWindow();
    while (MessageLoopTurn()) {
    }
    ShutDown();
  }

 private:
  fs::path folder_, previous_;
};

const char* RendererLabel(const benchmark::State& state) { return state.range(0) ? "null renderer" : "software"; }

void BM_FramePacing(benchmark::State& state) {
  HeadlessGame game(state.range(0) != 0);
  for (auto _ : state) {
    if (!StartUp()) {
      state.SkipWithError("start-up failed");
      break;
    }
    std::vector<double> intervalsMs;
    uint64_t last = 0;
    const double freq = static_cast<double>(plat::PerfFrequency());
    uint32_t fpsSeen = 0;
    const uint64_t first = FrameLoopTurns();
    while (FrameLoopTurns() - first < 600) {
      const uint64_t before = FrameLoopTurns();
      if (!MessageLoopTurn()) break;
      if (FrameLoopTurns() != before) {
        const uint64_t now = plat::PerfCounter();
        if (last) intervalsMs.push_back(static_cast<double>(now - last) * 1000.0 / freq);
        last = now;
        if (g_fps) fpsSeen = g_fps;
      }
    }
    HeadlessGame::End();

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
    std::printf("%s: frames per second %u; intervals mean %.3f ms, sd %.3f ms, min %.3f ms, max %.3f ms\n",
                RendererLabel(state), fpsSeen, mean, sd, intervalsMs.empty() ? 0 : *mn,
                intervalsMs.empty() ? 0 : *mx);
  }
  state.SetLabel(RendererLabel(state));
}
BENCHMARK(BM_FramePacing)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

void BM_TurnCost(benchmark::State& state) {
  HeadlessGame game(state.range(0) != 0);
  plat::SetFakeClock(true);
  constexpr int kTurns = 1200;
  for (auto _ : state) {
    if (!StartUp()) {
      state.SkipWithError("start-up failed");
      break;
    }
    const uint64_t first = FrameLoopTurns();
    const auto t0 = std::chrono::steady_clock::now();
    while (FrameLoopTurns() - first < kTurns) {
      if (!MessageLoopTurn()) break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(seconds / kTurns);
    state.counters["turn_us"] = seconds * 1e6 / kTurns;
    HeadlessGame::End();
  }
  plat::SetFakeClock(false);
  state.SetLabel(RendererLabel(state));
}
BENCHMARK(BM_TurnCost)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
