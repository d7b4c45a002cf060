// Stage 7 at its busiest: the final boss's fight with its claws, arms,
// core and laser over the thirteen rings of the tunnel, the debris flying
// through it, from the title's start digit (a save that allows stage 7):
//
//   BM_Stage7Frame/boss/null    the game's own update and draw passes of one
//                               frame on the null renderer (target <= 1 ms)
//   BM_Stage7Frame/boss/opengl  a whole frame (passes, rasterising, present)
//                               on SDL's OpenGL renderer in an X window,
//                               beside the raw fill of the same pixels: the
//                               frame's triangles captured and sent again in
//                               one geometry call a texture (draw_over_raw, target
//                               <= 1.1); skipped without a display
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/bench_stage7
//
// The play-through's pilot flies (its lives topped up) and holds its fire
// once the boss is awake, so that it lives on; the benchmark breaks the two
// tentacle tips itself, so that the core is armed and fires its laser (one
// every 101 frames, each 132 frames long: up to two at once) through the
// measured frames. Counters as in the other stage benchmarks (shots,
// sprites, update_us, draw_us, screens).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "combat/bosses/boss7.h"
#include "combat/enemies/enemy.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "platform/doubles/doubles.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"
#include "bench/stage_bench.h"

namespace {

using stagebench::Renderer;

constexpr uint32_t kAwake = 1800;  // the intro is over by 1745
constexpr int kArming = 160;       // the first laser 151 frames after the tips
constexpr int kFrames = 600;

bool BossAlive() { return TaskFindKind(TASK_ENEMY, KIND_FINAL_BOSS) != nullptr; }

void BreakTheTips() {
  for (TaskEx& t : TasksOf(TASK_ENEMY)) {
    const auto* e = dynamic_cast<const EnemyBOSS*>(&t);
    if (e != nullptr && IsTentacleTip(e->kind, e->link)) Enemy::Damage(&t, 1000.0f);
  }
}

void Stage7Frame(benchmark::State& state, Renderer renderer) {
  if (!stagebench::DisplayFor(state, renderer)) return;
  harness::Game game;
  playthrough::Pilot pilot;
  std::string why;
  if (!stagebench::Reach(
          game, pilot, renderer, 7, 4000, [] { return g_stageFrame > kFinalBossWakeFrame; },
          [] { return g_stageFrame >= kAwake && BossAlive(); }, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  BreakTheTips();
  for (int i = 0; i < kArming; ++i) {
    pilot.Steer();
    game.Turns(1);
  }
  state.SetLabel(renderer == Renderer::Null ? "null" : plat::RendererName());
  stagebench::Frames frames;
  int laserFrames = 0;
  for (auto _ : state) {
    pilot.Steer();
    frames.Frame(state, renderer != Renderer::Null);
    laserFrames += TaskCount(TASK_LASER) > 0 ? 1 : 0;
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
  if (!bossAlive) state.SkipWithError("the boss died during the measured frames");
  frames.Count(state);
  state.counters["screens"] = fill / kFillFrames / (640.0 * 480.0);
  state.counters["laser_frames"] = laserFrames;
}

void BM_BossNull(benchmark::State& s) { Stage7Frame(s, Renderer::Null); }
void BM_BossOpenGl(benchmark::State& s) { Stage7Frame(s, Renderer::OpenGl); }
BENCHMARK(BM_BossNull)->Name("BM_Stage7Frame/boss/null")->Iterations(kFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BossOpenGl)->Name("BM_Stage7Frame/boss/opengl")->Iterations(kFrames)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
