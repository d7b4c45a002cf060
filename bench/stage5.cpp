// Stage 5 at its busiest: the mother ship's deck at the start (its 600 hull
// tiles, the side pieces and the parked craft), the wall rows (ten large
// enemies a row) with the traffic, and the rival fighter's runs with their
// fans, beams and large shots:
//
//   BM_Stage5Frame/deck/null    the game's own update and draw passes of one
//   BM_Stage5Frame/walls/null   frame on the null renderer (target <= 1 ms)
//   BM_Stage5Frame/boss/null
//   BM_Stage5Frame/.../opengl   a whole frame (draw pass, rasterising,
//                               present) on SDL's OpenGL renderer in an X
//                               window beside its raw program (the triangles
//                               it sent filled straight to the window in one
//                               geometry call a texture; target: within 1.1
//                               of it);
//                               skipped without a display
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/bench_stage5
//
// The run starts from the menu at stage 5 on NORMAL and is flown by the
// play-through's pilot; during the boss's measured frames it holds its fire,
// so the rival lives on and keeps flying its runs. Counters as in
// bench_stage1.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/stage_bench.h"
#include "combat/bosses/boss5.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "scenes/stages/stage5/stage5.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"

namespace {

using stagebench::Renderer;

// The deck falls away by about frame 336: its stretch is shorter.
constexpr int kDeckFrames = 300;
constexpr int kMeasuredFrames = 1500;
constexpr int kRasterisedFrames = 600;  // unclipped and clipped, 300 each

enum class Stretch { Deck, Walls, Boss };
uint32_t FromFrame(Stretch s) {
  switch (s) {
    case Stretch::Deck: return 2u;
    case Stretch::Walls: return 7900u;
    case Stretch::Boss: return 11700u;
  }
  return 0u;
}
bool Fighter() {
  return TaskFindKind(TASK_ENEMY, KIND_BOSS5) != nullptr || TaskFindKind(TASK_ENEMY_INTANGIBLE, KIND_BOSS5) != nullptr;
}
bool StretchGoesOn(Stretch s) {
  switch (s) {
    case Stretch::Deck: return TaskFind(TASK_BACKGROUND, 0) != nullptr;
    case Stretch::Walls: return g_stageFrame <= 9900u;
    case Stretch::Boss: return Fighter();
  }
  return false;
}
const char* Name(Stretch s) {
  return s == Stretch::Deck ? "stage-5 deck" : s == Stretch::Walls ? "stage-5 walls" : "stage-5 boss";
}

bool ReachStretch(harness::Game& game, playthrough::Pilot& pilot, Renderer renderer, Stretch stretch,
                  std::string* why) {
  return stagebench::Reach(
      game, pilot, renderer, STAGE_5, 13000, [] { return g_stagePhase == PHASE_BOSS; },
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
  stagebench::Rasterised(state, game, pilot, Name(stretch), [stretch] { return StretchGoesOn(stretch); },
                         "the stretch ended during the measured frames");
}

void BM_Deck_Null(benchmark::State& state) { StretchNull(state, Stretch::Deck); }
void BM_Walls_Null(benchmark::State& state) { StretchNull(state, Stretch::Walls); }
void BM_Boss_Null(benchmark::State& state) { StretchNull(state, Stretch::Boss); }
void BM_Deck_OpenGl(benchmark::State& state) { StretchRasterised(state, Renderer::OpenGl, Stretch::Deck); }
void BM_Walls_OpenGl(benchmark::State& state) { StretchRasterised(state, Renderer::OpenGl, Stretch::Walls); }
void BM_Boss_OpenGl(benchmark::State& state) { StretchRasterised(state, Renderer::OpenGl, Stretch::Boss); }
BENCHMARK(BM_Deck_Null)->Name("BM_Stage5Frame/deck/null")->Iterations(kDeckFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Walls_Null)->Name("BM_Stage5Frame/walls/null")->Iterations(kMeasuredFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Boss_Null)->Name("BM_Stage5Frame/boss/null")->Iterations(kMeasuredFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Deck_OpenGl)->Name("BM_Stage5Frame/deck/opengl")->Iterations(kDeckFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Walls_OpenGl)->Name("BM_Stage5Frame/walls/opengl")->Iterations(kRasterisedFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Boss_OpenGl)->Name("BM_Stage5Frame/boss/opengl")->Iterations(kRasterisedFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return stagebench::RunAll(argc, argv); }
