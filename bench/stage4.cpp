// Stage 4 at its busiest: the floating formations (two or three at once,
// each four large pieces, eight tanks and a hatch, over the two ground
// layers) and the boss's flight (its wings down, twelve pods dropping dash
// shots, the engine flames):
//
//   BM_Stage4Frame/formations/null  the game's own update and draw passes of
//   BM_Stage4Frame/flight/null      one frame on the null renderer (target
//                                   <= 1 ms)
//   BM_Stage4Frame/formations/opengl a whole frame (draw pass, rasterising,
//   BM_Stage4Frame/flight/opengl     present) on SDL's OpenGL renderer in an
//                                   X window beside its raw program (the
//                                   triangles it sent filled straight to the
//                                   window in one geometry call a texture; target:
//                                   within 1.1 of it); skipped without a
//                                   display
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/bench_stage4
//
// The run starts from the menu at stage 4 and is flown by the play-through's
// pilot; once the boss flees it holds its fire, so the boss stays in its
// flight. Counters as in bench_stage1.
#include <benchmark/benchmark.h>

#include <string>

#include "combat/bosses/boss4.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"
#include "bench/stage_bench.h"

namespace {

using stagebench::Renderer;

constexpr int kMeasuredFrames = 600;
constexpr int kRasterisedFrames = 600;  // unclipped and clipped, 300 each

enum class Stretch { Formations, Flight };

LargeEnemy* Boss() { return AsLarge(TaskFindKind(TASK_ENEMY, KIND_BOSS4)); }
bool Fleeing() {
  const LargeEnemy* boss = Boss();
  return boss != nullptr && Boss4Fleeing(*boss);
}
// The formations of 3199, 3599 and 3999 overlap from 3600; the pods are out
// once both wings have turned.
bool StretchReached(Stretch s) {
  if (s == Stretch::Formations) return g_stageFrame >= 3600u;
  return Fleeing() && TaskFindKind(TASK_ENEMY, KIND_BOSS4_RIGHT_POD) != nullptr;
}
bool StretchGoesOn(Stretch s) { return s == Stretch::Formations ? g_stageFrame <= 4400u : Fleeing(); }

bool ReachStretch(harness::Game& game, playthrough::Pilot& pilot, Renderer renderer, Stretch stretch,
                  std::string* why) {
  return stagebench::Reach(
      game, pilot, renderer, STAGE_4, 22000, [] { return Fleeing(); },
      [stretch] { return StretchReached(stretch); }, why);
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
  stagebench::Rasterised(state, game, pilot,
                         stretch == Stretch::Formations ? "stage-4 formations" : "stage-4 boss flight",
                         [stretch] { return StretchGoesOn(stretch); }, "the stretch ended during the measured frames");
}

void BM_Formations_Null(benchmark::State& s) { StretchNull(s, Stretch::Formations); }
void BM_Flight_Null(benchmark::State& s) { StretchNull(s, Stretch::Flight); }
void BM_Formations_OpenGl(benchmark::State& s) { StretchRasterised(s, Renderer::OpenGl, Stretch::Formations); }
void BM_Flight_OpenGl(benchmark::State& s) { StretchRasterised(s, Renderer::OpenGl, Stretch::Flight); }
BENCHMARK(BM_Formations_Null)->Name("BM_Stage4Frame/formations/null")->Iterations(kMeasuredFrames)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Flight_Null)->Name("BM_Stage4Frame/flight/null")->Iterations(kMeasuredFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Formations_OpenGl)->Name("BM_Stage4Frame/formations/opengl")->Iterations(kRasterisedFrames)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Flight_OpenGl)->Name("BM_Stage4Frame/flight/opengl")->Iterations(kRasterisedFrames)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return stagebench::RunAll(argc, argv); }
