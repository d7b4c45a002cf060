// Stage 6 at its busiest, from the menu's start digit (a save that allows
// stage 6): the sinking core inside its six rings of satellites over the
// five trench layers and the tile layer, and the boss fight with its belts,
// turrets and the three large backdrop pieces behind it.
//
//   BM_Stage6Frame/core/null, /boss/null   the game's own update and draw
//                               passes of one frame on the null renderer
//                               (target <= 1 ms)
//   BM_Stage6Frame/.../opengl   a whole frame on SDL's OpenGL renderer in an
//                               X window beside the raw fill of the same
//                               triangles (draw_over_raw, target <= 1.1);
//                               skipped without a display
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/bench_stage6
//
// The play-through's pilot flies (its lives topped up); during the boss
// frames it holds its fire, so the boss stays alive.
#include <benchmark/benchmark.h>

#include <string>

#include "combat/bosses/boss6.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"
#include "bench/stage_bench.h"

namespace {

using stagebench::Renderer;

constexpr int kMeasuredFrames = 2000;
constexpr int kRasterisedFrames = 600;  // unclipped and clipped, 300 each

// The core with all its rings out (from frame 10000, before they draw in
// at about 12300); the boss at rest with its backdrop pieces (from 15800).
enum class Stretch { Core, Boss };
uint32_t FromFrame(Stretch s) { return s == Stretch::Core ? 10000u : 15800u; }
bool StretchGoesOn(Stretch s) {
  if (s == Stretch::Core) return g_stageFrame < 12200u && TaskFindKind(TASK_ENEMY, KIND_BOSS6_CORE) != nullptr;
  return TaskFindKind(TASK_ENEMY, KIND_BOSS6) != nullptr;
}

bool ReachStretch(harness::Game& game, playthrough::Pilot& pilot, Renderer renderer, Stretch stretch,
                  std::string* why) {
  return stagebench::Reach(
      game, pilot, renderer, STAGE_6, 18000, [] { return g_stagePhase == PHASE_BOSS; },
      [stretch] { return g_stageFrame >= FromFrame(stretch) && StretchGoesOn(stretch); }, why);
}

void StretchNull(benchmark::State& state, Stretch stretch) {
  harness::Game game;
  playthrough::Pilot pilot;
  std::string why;
  if (!ReachStretch(game, pilot, Renderer::Null, stretch, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  state.SetLabel("null");
  stagebench::Frames frames;
  for (auto _ : state) {
    pilot.Steer();
    frames.Frame(state);
  }
  frames.End();
  const bool goesOn = StretchGoesOn(stretch);
  game.Stop();
  if (!goesOn) state.SkipWithError("the stretch ended during the measured frames");
  frames.Count(state);
}

void StretchRasterised(benchmark::State& state, Renderer renderer, Stretch stretch) {
  if (!stagebench::DisplayFor(state, renderer)) return;
  harness::Game game;
  playthrough::Pilot pilot;
  std::string why;
  if (!ReachStretch(game, pilot, renderer, stretch, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  stagebench::Rasterised(state, game, pilot, stretch == Stretch::Core ? "stage-6 core" : "stage-6 boss",
                         [stretch] { return StretchGoesOn(stretch); }, "the stretch ended during the measured frames");
}

void BM_Core_Null(benchmark::State& state) { StretchNull(state, Stretch::Core); }
void BM_Boss_Null(benchmark::State& state) { StretchNull(state, Stretch::Boss); }
void BM_Core_OpenGl(benchmark::State& state) { StretchRasterised(state, Renderer::OpenGl, Stretch::Core); }
void BM_Boss_OpenGl(benchmark::State& state) { StretchRasterised(state, Renderer::OpenGl, Stretch::Boss); }
BENCHMARK(BM_Core_Null)->Name("BM_Stage6Frame/core/null")->Iterations(kMeasuredFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Boss_Null)->Name("BM_Stage6Frame/boss/null")->Iterations(kMeasuredFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Core_OpenGl)->Name("BM_Stage6Frame/core/opengl")->Iterations(kRasterisedFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Boss_OpenGl)->Name("BM_Stage6Frame/boss/opengl")->Iterations(kRasterisedFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return stagebench::RunAll(argc, argv); }
