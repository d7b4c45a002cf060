// Stage 2 at its busiest: the walls with their side layers and barricades,
// and the boss fight with its escorts, arms and fans of shots:
//
//   BM_Stage2Frame/walls/null   the game's own update and draw passes of one
//   BM_Stage2Frame/boss/null    frame on the null renderer (target <= 1 ms)
//   BM_Stage2Frame/walls/opengl a whole frame (draw pass, rasterising,
//   BM_Stage2Frame/boss/opengl  present) on SDL's OpenGL renderer in an X
//                               window beside its raw program (the triangles
//                               it sent filled straight to the window in one
//                               geometry call; target: within 1.1 of it);
//                               skipped without a display
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/bench_stage2
//
// The run starts from the menu at stage 2 and is flown by the play-through's
// pilot; during the boss's measured frames it holds its fire, so the boss
// stays alive and keeps firing. Counters as in bench_stage1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "combat/bosses/boss2.h"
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
#include "scenes/stages/stage2/stage2.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Renderer { Null, OpenGl, Software };

constexpr int kMeasuredFrames = 2000;
constexpr int kRasterisedFrames = 600;  // unclipped and clipped, 300 each

// The two busy stretches: the walls (side layers, barricades, the deadly
// edges) from frame 4400, the boss in its attack loop from frame 11400.
enum class Stretch { Walls, Boss };
uint32_t FromFrame(Stretch s) { return s == Stretch::Walls ? 4400u : 11400u; }
bool StretchGoesOn(Stretch s) {
  return s == Stretch::Walls ? g_stageFrame <= kStage2SideWallsTo : TaskFindKind(TASK_ENEMY, KIND_BOSS2) != nullptr;
}

bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d != nullptr && *d != '\0';
}

// The game started into stage 2 on the renderer. False (with the reason)
// on failure.
bool StartOn(harness::Game& game, Renderer renderer, std::string* why) {
  harness::Options o;
  o.seed = 11;
  o.nullRenderer = true;
  if (renderer == Renderer::OpenGl || (renderer == Renderer::Software && HaveDisplay())) o.videoDriver = nullptr;
  if (renderer == Renderer::OpenGl)
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
  else
    setenv("SDL_RENDER_DRIVER", "software", 1);
  const bool started = harness::StartRunAt(game, STAGE_2, DIFF_NORMAL, o);
  unsetenv("SDL_RENDER_DRIVER");
  if (!started) {
    *why = "the game did not start into stage 2";
    return false;
  }
  const std::string name = plat::RendererName();
  if ((renderer == Renderer::OpenGl) != (name == "opengl")) {
    *why = "SDL gave the renderer \"" + name + "\"";
    return false;
  }
  return true;
}

// From the menu to the stretch. False (with the reason) on failure.
bool ReachStretch(harness::Game& game, playthrough::Pilot& pilot, Renderer renderer, Stretch stretch,
                  std::string* why) {
  if (!StartOn(game, renderer, why)) return false;
  for (int turn = 0; turn < 12000; ++turn) {
    if (g_stagePhase == PHASE_BOSS) pilot.SetFire(false);
    if (g_stageFrame >= FromFrame(stretch) && StretchGoesOn(stretch)) {
      game.SetNullRenderer(renderer == Renderer::Null);
      return true;
    }
    pilot.Steer();
    if (!game.Turns(1)) break;
  }
  *why = "the stretch was not reached";
  return false;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr double kScreen = 640.0 * 480.0;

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
  // The frame as the frame loop runs it, without its pacing and with the
  // device's own batch (not the harness's recording one).
  SpriteBatch* recording = g_sprite;
  g_sprite = DeviceSpriteBatch();
  double shots = 0.0, sprites = 0.0, tasks = 0.0, tiles = 0.0, updateUs = 0.0, drawUs = 0.0;
  for (auto _ : state) {
    pilot.Steer();
    const uint32_t spritesBefore = g_spriteCount;
    const Clock::time_point t0 = Clock::now();
    if (g_input) g_input->Poll();
    TaskRunAll();
    const Clock::time_point tm = Clock::now();
    RenderFrame();
    const Clock::time_point t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    updateUs += std::chrono::duration<double, std::micro>(tm - t0).count();
    drawUs += std::chrono::duration<double, std::micro>(t1 - tm).count();
    shots += TaskCount(TASK_ENEMYSHOT);
    sprites += g_spriteCount - spritesBefore;
    tasks += g_taskCount;
    tiles += TaskCount(TASK_TILE);
  }
  g_sprite = recording;
  const bool goesOn = StretchGoesOn(stretch);
  game.Stop();
  if (!goesOn) state.SkipWithError("the stretch ended during the measured frames");
  state.counters["tiles"] = benchmark::Counter(tiles, benchmark::Counter::kAvgIterations);
  state.counters["shots"] = benchmark::Counter(shots, benchmark::Counter::kAvgIterations);
  state.counters["tasks"] = benchmark::Counter(tasks, benchmark::Counter::kAvgIterations);
  state.counters["sprites"] = benchmark::Counter(sprites, benchmark::Counter::kAvgIterations);
  state.counters["update_us"] = benchmark::Counter(updateUs, benchmark::Counter::kAvgIterations);
  state.counters["draw_us"] = benchmark::Counter(drawUs, benchmark::Counter::kAvgIterations);
}

std::string g_summary;

// A whole frame on a real renderer, each frame drawn as the game draws it
// and then, side by side, the triangles it sent (cut to their clips) filled
// straight to the window in one raw geometry call and presented. Frames
// alternate between every sprite unclipped and large sprites clipped to
// their ink (the same picture), so both are measured on the same machine
// at the same time; the fill is the window pixels the sent triangles cover
// within their clips, in screens.
void StretchRasterised(benchmark::State& state, Renderer renderer, Stretch stretch) {
  if (renderer == Renderer::OpenGl && !HaveDisplay()) {
    state.SkipWithError("no X display: run under xvfb-run for the OpenGL renderer");
    return;
  }
  harness::Game game;
  playthrough::Pilot pilot;
  std::string why;
  if (!ReachStretch(game, pilot, renderer, stretch, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  const std::string label = plat::RendererName();
  state.SetLabel(label);
  SpriteBatch* recording = g_sprite;
  g_sprite = DeviceSpriteBatch();
  struct Side {
    double frameMs = 0.0, rawMs = 0.0, pixels = 0.0, calls = 0.0;
    int frames = 0;
  } side[2];  // unclipped, clipped to the ink
  double updateUs = 0.0;
  int n = 0;
  for (auto _ : state) {
    const bool ink = (n++ & 1) != 0;
    plat::SetSpritesUnclipped(!ink);
    pilot.Steer();
    const Clock::time_point t0 = Clock::now();
    if (g_input) g_input->Poll();
    TaskRunAll();
    const Clock::time_point tm = Clock::now();
    plat::ResetSentPixels();
    const uint64_t callsBefore = plat::GeometryCallCount();
    plat::StartGeometryCapture();
    RenderFrame();
    plat::FlushRenderer();
    const Clock::time_point t1 = Clock::now();
    plat::RawGeometry* raw = plat::FinishGeometryCapture();
    Side& s = side[ink ? 1 : 0];
    s.pixels += plat::SentPixels();
    s.calls += double(plat::GeometryCallCount() - callsBefore);
    const Clock::time_point r0 = Clock::now();
    plat::PresentRawGeometry(raw);
    plat::FlushRenderer();
    const Clock::time_point r1 = Clock::now();
    plat::ReleaseRawGeometry(raw);
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    updateUs += std::chrono::duration<double, std::micro>(tm - t0).count();
    s.frameMs += Ms(t1 - tm);
    s.rawMs += Ms(r1 - r0);
    ++s.frames;
  }
  plat::SetSpritesUnclipped(false);
  g_sprite = recording;
  const bool goesOn = StretchGoesOn(stretch);
  game.Stop();
  if (!goesOn) state.SkipWithError("the stretch ended during the measured frames");
  if (side[0].frames == 0 || side[1].frames == 0) return;
  for (Side& s : side) {
    s.frameMs /= s.frames;
    s.rawMs /= s.frames;
    s.pixels /= s.frames * kScreen;
    s.calls /= s.frames;
  }
  state.counters["update_us"] = benchmark::Counter(updateUs, benchmark::Counter::kAvgIterations);
  state.counters["unclipped_screens"] = side[0].pixels;
  state.counters["clipped_screens"] = side[1].pixels;
  state.counters["unclipped_ms"] = side[0].frameMs;
  state.counters["clipped_ms"] = side[1].frameMs;
  state.counters["raw_ms"] = side[1].rawMs;
  state.counters["clipped_over_raw"] = side[1].frameMs / side[1].rawMs;
  char line[512];
  std::snprintf(line, sizeof line,
                "%s stage-2 %s frame (draw pass, rasterising, present):\n"
                "  unclipped:      %.3f screens filled, %.0f calls, %.3f ms a frame; raw call of its quads %.3f ms (%.3f)\n"
                "  clipped to ink: %.3f screens filled, %.0f calls, %.3f ms a frame; raw call of its quads %.3f ms (%.3f)\n"
                "  fill clipped / unclipped %.3f\n",
                label.c_str(), stretch == Stretch::Walls ? "walls" : "boss", side[0].pixels, side[0].calls, side[0].frameMs, side[0].rawMs,
                side[0].frameMs / side[0].rawMs, side[1].pixels, side[1].calls, side[1].frameMs, side[1].rawMs,
                side[1].frameMs / side[1].rawMs,
                side[1].pixels / side[0].pixels);
  g_summary += line;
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

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_summary.empty()) std::printf("\n%s", g_summary.c_str());
  return 0;
}
