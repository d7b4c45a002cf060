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
//                               one geometry call (draw_over_raw, target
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

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "combat/bosses/boss3.h"
#include "core/graphics/device.h"
#include "core/input/input.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "platform/doubles/doubles.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Renderer { Null, OpenGl };

struct Window {
  uint32_t from;  // the scene frame the measured frames start at
  int frames;
  bool boss;  // the pilot holds its fire (the boss must live on)
};
constexpr Window kLongShip{6700, 500, false};
constexpr Window kBoss{12700, 1500, true};

bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d != nullptr && *d != '\0';
}

bool Reach(harness::Game& game, playthrough::Pilot& pilot, Renderer renderer, const Window& w, std::string* why) {
  harness::Options o;
  o.seed = 11;
  o.nullRenderer = true;
  if (renderer == Renderer::OpenGl) {
    o.videoDriver = nullptr;
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
  }
  const bool started = harness::StartRunAt(game, 3, DIFF_NORMAL, o);
  unsetenv("SDL_RENDER_DRIVER");
  if (!started) {
    *why = "the game did not start into stage 3";
    return false;
  }
  if ((renderer == Renderer::OpenGl) != (plat::RendererName() == std::string("opengl"))) {
    *why = std::string("SDL gave the renderer \"") + plat::RendererName() + "\"";
    return false;
  }
  for (int turn = 0; turn < 20000; ++turn) {
    if (w.boss && g_stagePhase == PHASE_BOSS && g_stageFrame > 12000) pilot.SetFire(false);
    if (g_stageFrame >= w.from && (!w.boss || TaskFindKind(TASK_ENEMY, KIND_BOSS3B) != nullptr)) {
      game.SetNullRenderer(renderer == Renderer::Null);
      return true;
    }
    pilot.Steer();
    if (!game.Turns(1)) break;
  }
  *why = "the measured frames were not reached";
  return false;
}

void Stage3Frame(benchmark::State& state, Renderer renderer, const Window& w) {
  if (renderer == Renderer::OpenGl && !HaveDisplay()) {
    state.SkipWithError("no X display: run under xvfb-run for the OpenGL renderer");
    return;
  }
  harness::Game game;
  playthrough::Pilot pilot;
  std::string why;
  if (!Reach(game, pilot, renderer, w, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  state.SetLabel(renderer == Renderer::Null ? "null" : plat::RendererName());
  SpriteBatch* recording = g_sprite;
  g_sprite = DeviceSpriteBatch();
  const bool raster = renderer != Renderer::Null;
  double shots = 0.0, sprites = 0.0, updateUs = 0.0, drawUs = 0.0, rawUs = 0.0;
  for (auto _ : state) {
    pilot.Steer();
    const uint32_t spritesBefore = g_spriteCount;
    const Clock::time_point t0 = Clock::now();
    if (g_input) g_input->Poll();
    TaskRunAll();
    const Clock::time_point tm = Clock::now();
    if (raster) plat::StartGeometryCapture();
    RenderFrame();
    if (raster) plat::FlushRenderer();
    const Clock::time_point t1 = Clock::now();
    if (raster) {
      // The same triangles in one raw geometry call, presented: the least the
      // renderer can be asked to do for this frame's pixels.
      plat::RawGeometry* raw = plat::FinishGeometryCapture();
      const Clock::time_point r0 = Clock::now();
      plat::PresentRawGeometry(raw);
      plat::FlushRenderer();
      rawUs += std::chrono::duration<double, std::micro>(Clock::now() - r0).count();
      plat::ReleaseRawGeometry(raw);
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    updateUs += std::chrono::duration<double, std::micro>(tm - t0).count();
    drawUs += std::chrono::duration<double, std::micro>(t1 - tm).count();
    shots += TaskCount(TASK_ENEMYSHOT);
    sprites += g_spriteCount - spritesBefore;
  }
  g_sprite = recording;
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
  const bool bossAlive = TaskFindKind(TASK_ENEMY, KIND_BOSS3B) != nullptr;
  game.Stop();
  if (w.boss && !bossAlive) state.SkipWithError("the boss died during the measured frames");
  state.counters["shots"] = benchmark::Counter(shots, benchmark::Counter::kAvgIterations);
  state.counters["sprites"] = benchmark::Counter(sprites, benchmark::Counter::kAvgIterations);
  state.counters["screens"] = fill / kFillFrames / (640.0 * 480.0);
  state.counters["update_us"] = benchmark::Counter(updateUs, benchmark::Counter::kAvgIterations);
  state.counters["draw_us"] = benchmark::Counter(drawUs, benchmark::Counter::kAvgIterations);
  if (raster && rawUs > 0.0) {
    state.counters["raw_us"] = benchmark::Counter(rawUs, benchmark::Counter::kAvgIterations);
    state.counters["draw_over_raw"] = drawUs / rawUs;
  }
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
