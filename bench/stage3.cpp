// Stage 3 at its busiest: the frames of the long ship with its 32 turrets
// over the two sea layers, and the boss fight with both tentacles and the
// core, each from the title's start digit (a save that allows stage 3):
//
//   BM_Stage3Frame/longship/null, /boss/null  the game's own update and draw
//                               passes of one frame on the null renderer
//                               (target <= 1 ms)
//   BM_Stage3Frame/.../opengl   a whole frame (passes, rasterising, present)
//                               on SDL's OpenGL renderer in an X window,
//                               beside the raw fill of the same pixels: the
//                               frame's triangles captured and sent again in
//                               one geometry call a texture (draw_over_raw, target
//                               <= 1.1); skipped without a display
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/bench_stage3
//
// The play-through's pilot flies (its lives topped up); during the measured
// boss frames it holds its fire, so the boss stays alive and keeps firing.
// Counters, averaged over the measured frames: shots = enemy shots alive,
// sprites = sprite draws of a frame, update_us and draw_us = the update pass
// and the draw pass with the present; screens = the pixels a frame's sprites
// cover, in 640 x 480 screens (the overdraw).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "combat/bosses/boss3.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "platform/doubles/doubles.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"
#include "bench/stage_bench.h"

namespace {

using stagebench::Renderer;

struct Window {
  uint32_t from;  // the scene frame the measured frames start at
  int frames;
  bool boss;  // the pilot holds its fire (the boss must live on)
};
constexpr Window kLongShip{6700, 500, false};
constexpr Window kBoss{12700, 1500, true};

bool BossAlive() { return TaskFindKind(TASK_ENEMY, KIND_BOSS3B) != nullptr; }

void Stage3Frame(benchmark::State& state, Renderer renderer, const Window& w) {
  if (!stagebench::DisplayFor(state, renderer)) return;
  harness::Game game;
  playthrough::Pilot pilot;
  std::string why;
  if (!stagebench::Reach(
          game, pilot, renderer, 3, 20000,
          [&w] { return w.boss && g_stagePhase == PHASE_BOSS && g_stageFrame > 12000; },
          [&w] { return g_stageFrame >= w.from && (!w.boss || BossAlive()); }, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  state.SetLabel(renderer == Renderer::Null ? "null" : plat::RendererName());
  stagebench::Frames frames;
  for (auto _ : state) {
    pilot.Steer();
    frames.Frame(state, renderer != Renderer::Null);
  }
  frames.End();
  game.SetNullRenderer(true);
  double fill = 0.0;
  constexpr int kFillFrames = 50;
  for (int i = 0; i < kFillFrames; ++i) {
    pilot.Steer();
    game.Turns(1);
    for (const harness::SpriteDraw& d : game.Sprites()) {
      const double det =
          std::fabs(double(d.transform._11) * d.transform._22 - double(d.transform._12) * d.transform._21);
      fill += det * double(d.src.right - d.src.left) * double(d.src.bottom - d.src.top);
    }
  }
  const bool bossAlive = BossAlive();
  game.Stop();
  if (w.boss && !bossAlive) state.SkipWithError("the boss died during the measured frames");
  frames.Count(state);
  state.counters["screens"] = fill / kFillFrames / (640.0 * 480.0);
}

void BM_LongShipNull(benchmark::State& s) { Stage3Frame(s, Renderer::Null, kLongShip); }
void BM_LongShipOpenGl(benchmark::State& s) { Stage3Frame(s, Renderer::OpenGl, kLongShip); }
void BM_BossNull(benchmark::State& s) { Stage3Frame(s, Renderer::Null, kBoss); }
void BM_BossOpenGl(benchmark::State& s) { Stage3Frame(s, Renderer::OpenGl, kBoss); }
BENCHMARK(BM_LongShipNull)->Name("BM_Stage3Frame/longship/null")->Iterations(kLongShip.frames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BossNull)->Name("BM_Stage3Frame/boss/null")->Iterations(kBoss.frames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongShipOpenGl)->Name("BM_Stage3Frame/longship/opengl")->Iterations(kLongShip.frames)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BossOpenGl)->Name("BM_Stage3Frame/boss/opengl")->Iterations(kBoss.frames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
