// Stage 2 at its busiest: the walls with their side layers and barricades,
// and the boss fight with its escorts, arms and fans of shots:
//
//   BM_Stage2Frame/walls/null   the game's own update and draw passes of one
//   BM_Stage2Frame/boss/null    frame on the null renderer (target <= 1 ms)
//   BM_Stage2Frame/walls/opengl a whole frame (draw pass, rasterising,
//   BM_Stage2Frame/boss/opengl  present) on SDL's OpenGL renderer in an X
//                               window beside its raw program (the triangles
//                               it sent filled straight to the window in one
//                               geometry call a texture; target: within 1.1
//                               of it);
//                               skipped without a display
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/bench_stage2
//
// The run starts from the menu at stage 2 and is flown by the play-through's
// pilot; during the boss's measured frames it holds its fire, so the boss
// stays alive and keeps firing. Counters as in bench_stage1.
#include <benchmark/benchmark.h>

#include <string>

#include "combat/bosses/boss2.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"
#include "bench/stage_bench.h"
#include "scenes/stages/stage2/stage2.h"

namespace {

using stagebench::Renderer;

constexpr int kMeasuredFrames = 2000;
constexpr int kRasterisedFrames = 600;  // unclipped and clipped, 300 each

// The two busy stretches: the walls (side layers, barricades, the deadly
// edges) from frame 4400, the boss in its attack loop from frame 11400.
enum class Stretch { Walls, Boss };
uint32_t FromFrame(Stretch s) { return s == Stretch::Walls ? 4400u : 11400u; }
bool StretchGoesOn(Stretch s) {
  return s == Stretch::Walls ? g_stageFrame <= kStage2SideWallsTo : TaskFindKind(TASK_ENEMY, KIND_BOSS2) != nullptr;
}

// From the menu to the stretch. False (with the reason) on failure.
bool ReachStretch(harness::Game& game, playthrough::Pilot& pilot, Renderer renderer, Stretch stretch,
                  std::string* why) {
  return stagebench::Reach(
      game, pilot, renderer, STAGE_2, 12000, [] { return g_stagePhase == PHASE_BOSS; },
      [stretch] { return g_stageFrame >= FromFrame(stretch) && StretchGoesOn(stretch); }, why);
}

// The game's own update and draw passes on the null renderer.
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
  double tiles = 0.0;
  for (auto _ : state) {
    pilot.Steer();
    frames.Frame(state);
    tiles += TaskCount(TASK_TILE);
  }
  frames.End();
  const bool goesOn = StretchGoesOn(stretch);
  game.Stop();
  if (!goesOn) state.SkipWithError("the stretch ended during the measured frames");
  state.counters["tiles"] = benchmark::Counter(tiles, benchmark::Counter::kAvgIterations);
  frames.Count(state);
}

// A whole frame on a real renderer beside its raw program.
void StretchRasterised(benchmark::State& state, Renderer renderer, Stretch stretch) {
  if (!stagebench::DisplayFor(state, renderer)) return;
  harness::Game game;
  playthrough::Pilot pilot;
  std::string why;
  if (!ReachStretch(game, pilot, renderer, stretch, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  stagebench::Rasterised(state, game, pilot, stretch == Stretch::Walls ? "stage-2 walls" : "stage-2 boss",
                         [stretch] { return StretchGoesOn(stretch); }, "the stretch ended during the measured frames");
}

void BM_Walls_Null(benchmark::State& state) { StretchNull(state, Stretch::Walls); }
void BM_Boss_Null(benchmark::State& state) { StretchNull(state, Stretch::Boss); }
void BM_Walls_OpenGl(benchmark::State& state) { StretchRasterised(state, Renderer::OpenGl, Stretch::Walls); }
void BM_Boss_OpenGl(benchmark::State& state) { StretchRasterised(state, Renderer::OpenGl, Stretch::Boss); }
BENCHMARK(BM_Walls_Null)->Name("BM_Stage2Frame/walls/null")->Iterations(kMeasuredFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Boss_Null)->Name("BM_Stage2Frame/boss/null")->Iterations(kMeasuredFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Walls_OpenGl)->Name("BM_Stage2Frame/walls/opengl")->Iterations(kRasterisedFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Boss_OpenGl)->Name("BM_Stage2Frame/boss/opengl")->Iterations(kRasterisedFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return stagebench::RunAll(argc, argv); }
