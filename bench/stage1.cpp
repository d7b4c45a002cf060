// Stage 1 at its busiest, the boss fight with its bullets, and the whole
// scripted play-through of the stage:
//
//   BM_Stage1Frame/boss/null    the game's own update and draw passes of one
//                               frame on the null renderer (target <= 1 ms)
//   BM_Stage1Frame/boss/stress  the same fight with ten times its enemy
//                               shots: every bullet the fight makes comes
//                               with nine more fanned out beside it, and the
//                               ship's shield holds, so every bullet keeps
//                               testing the ship (target <= 1 ms)
//   BM_Stage1Frame/boss/opengl  a whole frame (draw pass, rasterising,
//                               present) on SDL's OpenGL renderer in an X
//                               window; skipped without a display
//   BM_Stage1Frame/boss/software the same on SDL's software renderer (in the
//                               X window when there is one, else headless)
//   BM_EmptyFrame/...           clear, an empty batch and present: what the
//                               present path costs with nothing drawn
//   BM_CrowdedScript            stage 1 with a script of 12,000 values, all
//                               commas: 2,999 enemies of kind 0 at once (the
//                               records say frame 0, which the spawner never
//                               sees: they are moved to its first frame);
//                               the updates a second it keeps up over its
//                               first 600 turns on the null renderer, and
//                               the slowest turn
//   BM_PlayThrough              the play-through on the null renderer, from
//                               the title to the end of the stage, as a
//                               multiple of real time (target >= 100)
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/bench_stage1
//
// The fight is reached by the play-through's pilot; during the measured
// frames it keeps dodging but holds its fire, so the boss stays alive and
// keeps firing. Counters, averaged over the measured frames: shots = enemy
// shots alive, sprites = sprite draws of a frame, update_us and draw_us =
// the update pass and the draw pass with the present. The rasterised runs
// alternate frames sent unclipped and clipped to the ink (the same
// picture) and follow each frame with a raw program: the triangles the
// frame sent, cut to their clips, filled straight to the window in one
// geometry call a texture and
// presented. They print, for both kinds of frame (unclipped, and large
// sprites clipped to the screen box of their ink: the same picture), the
// screens of pixels the sent triangles cover (the fill, overdraw counted),
// the frame time and the raw time (targets: clipped fill <= 0.8 of the
// unclipped, clipped frame within 1.1 of its raw program on OpenGL).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "combat/bosses/boss1.h"
#include "combat/enemies/control_enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/player/player.h"
#include "core/data/scramble.h"
#include "core/graphics/device.h"
#include "core/input/input.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "platform/doubles/doubles.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"
#include "bench/stage_bench.h"

namespace {

using stagebench::Clock;
using stagebench::Renderer;

constexpr int kFightFrames = 2000;  // four of the boss's 500-frame cycles
constexpr int kRasterisedFrames = 600;  // unclipped and clipped, 300 each
constexpr int kEmptyFrames = 1000;
constexpr uint32_t kFightFrom = 6400;  // the boss has been a target a while

bool BossAlive() { return TaskFindKind(TASK_ENEMY, KIND_BOSS1) != nullptr; }

// The boss fight, once the boss has been a target a while; the pilot holds
// its fire, so the boss stays alive and keeps firing.
bool Fighting() { return g_stagePhase == PHASE_BOSS; }
const stagebench::Stretch kFight{"boss", "boss-fight", STAGE_1, 9000, Fighting,
                                 [] { return Fighting() && g_stageFrame >= kFightFrom && BossAlive(); },
                                 BossAlive, kFightFrames, kRasterisedFrames};

// What presenting costs with nothing drawn: clear, an empty batch, present,
// until the renderer has carried it out.
void EmptyFrame(benchmark::State& state, Renderer renderer) {
  if (!stagebench::DisplayFor(state, renderer)) return;
  harness::Game game;
  std::string why;
  if (!stagebench::StartOn(game, renderer, 1, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  game.SetNullRenderer(false);
  const std::string label = plat::RendererName();
  state.SetLabel(label);
  SpriteBatch* batch = DeviceSpriteBatch();
  double total = 0.0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    plat::Clear(0);
    if (plat::BeginScene()) {
      batch->Begin(SPRITE_ALPHABLEND);
      batch->End();
      plat::EndScene();
    }
    plat::Present();
    plat::FlushRenderer();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    total += s;
  }
  game.Stop();
  char line[160];
  std::snprintf(line, sizeof line, "%s present with nothing drawn: %.3f ms a frame\n", label.c_str(),
                total * 1e3 / double(state.iterations()));
  stagebench::AddToSummary(line);
}

void BM_BossFightFrame_Software(benchmark::State& state) {
  stagebench::StretchRasterised(state, Renderer::Software, kFight);
}
void BM_EmptyFrame_OpenGl(benchmark::State& state) { EmptyFrame(state, Renderer::OpenGl); }
void BM_EmptyFrame_Software(benchmark::State& state) { EmptyFrame(state, Renderer::Software); }
BENCHMARK(BM_BossFightFrame_Software)->Name("BM_Stage1Frame/boss/software")->Iterations(kRasterisedFrames)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame_OpenGl)->Name("BM_EmptyFrame/opengl")->Iterations(kEmptyFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame_Software)->Name("BM_EmptyFrame/software")->Iterations(kEmptyFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_CrowdedScript(benchmark::State& state) {
  double ups = 0.0, slowestMs = 0.0, enemies = 0.0;
  for (auto _ : state) {
    harness::Game game;
    harness::Options o;
    o.seed = 11;
    o.nullRenderer = true;
    if (!playthrough::StartStage1OnNormal(game, o)) {
      state.SkipWithError("the game did not start into stage 1");
      return;
    }
    auto* spawner = TaskFind<ControlEnemy>(TASK_CONTROL_ENEMY, 0);
    if (spawner == nullptr || g_stageFrame != 0 || spawner->counter != 0) {
      state.SkipWithError("stage 1 has begun before its script could be replaced");
      return;
    }
    // The script as a file of the game would hold it (in the run's folder).
    const std::vector<uint8_t> plain(12000, ',');
    std::vector<uint8_t> scrambled(plain.size());
    Scramble(plain.data(), scrambled.data(), plain.size());
    std::ofstream("crowd.kscr", std::ios::binary)
        .write(reinterpret_cast<const char*>(scrambled.data()), static_cast<std::streamsize>(scrambled.size()));
    if (spawner->LoadScript("crowd.kscr") != 1 || spawner->valueCount != 11999) {
      state.SkipWithError("the crowded script was not read");
      return;
    }
    // The stage has already left frame 0 when its spawner first looks (the
    // director counts the frame before it): the records are moved to the
    // spawner's next frame, so that all 2,999 come at once.
    for (int32_t v = 0; v + 3 < spawner->valueCount; v += 4) spawner->script[v] = static_cast<int32_t>(g_stageFrame) + 1;
    constexpr int kTurns = 600;
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < kTurns; ++i) {
      const Clock::time_point a = Clock::now();
      if (!game.Turns(1)) break;
      slowestMs = std::max(slowestMs, std::chrono::duration<double, std::milli>(Clock::now() - a).count());
      if (i == 1) enemies = TaskCount(TASK_ENEMY) + TaskCount(TASK_ENEMY_INTANGIBLE) + TaskCount(TASK_DECOR);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(seconds);
    ups = kTurns / seconds;
    game.Stop();
  }
  state.counters["updates_per_s"] = ups;
  state.counters["slowest_turn_ms"] = slowestMs;
  state.counters["enemies"] = enemies;
}
BENCHMARK(BM_CrowdedScript)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The play-through as the test runs it: start-up, the menu, the stage, the
// boss shot down, the tally and the hand-over, up to the game-over screen
// (or 16,000 turns).
void BM_PlayThrough(benchmark::State& state) {
  uint32_t turns = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    harness::Game game;
    playthrough::Pilot pilot;
    harness::Options o;
    o.seed = 11;
    o.nullRenderer = true;
    if (!playthrough::StartStage1OnNormal(game, o)) {
      state.SkipWithError("the game did not start into stage 1");
      return;
    }
    for (int turn = 0; turn < 16000 && TaskFind(TASK_GAMEOVER, 0) == nullptr; ++turn) {
      pilot.Steer();
      if (!game.Turns(1)) break;
    }
    turns = game.TurnCount();
    game.Stop();
    seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(seconds);
  }
  state.counters["turns"] = turns;
  state.counters["x_realtime"] = seconds > 0.0 ? double(turns) / 60.0 / seconds : 0.0;
}
BENCHMARK(BM_PlayThrough)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  stagebench::RegisterStretches("BM_Stage1Frame", {kFight});
  return stagebench::RunAll(argc, argv);
}
