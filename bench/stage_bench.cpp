/*
 * Flies a game to a busy stretch of a stage, then times its update and draw passes, either on the
 * null renderer or rasterised beside a raw fill of the same triangles. RegisterStretches makes
 * three benchmarks of each stretch; each run goes through ReachStretch, Reach and StartOn before
 * its measured loop starts. Both loops swap the device's batch into the global g_sprite and must
 * put the recording one back before the game stops. Times are handed over by SetIterationTime, so
 * steering and bookkeeping between frames stay out of them. Report lines gather in g_summary until
 * RunAll prints them.
 */
#include "bench/stage_bench.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/graphics/device.h"
#include "core/input/input.h"
#include "core/state/globals.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/player/player.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "platform/doubles/doubles.h"

namespace stagebench {
namespace {

// Filled by Rasterised and AddToSummary while the benchmarks run, and held back so that it comes
// after the library's own output.
std::string g_summary;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The window's area in pixels, 307200; a frame that fills 614400 pixels counts as 2.0 screens.
constexpr double kScreen = 640.0 * 480.0;

// Nine more bullets beside each enemy bullet made since the arena's top was
// at from (blocks are taken in address order until a compaction), fanned
// out 3 degrees apart on either side.
void AddNineEach(const uint8_t* from) {
  // Read before any copy is made: together with from it bounds the bullets of the last frame, so
  // older ones and earlier copies, which lie below from, are not multiplied again.
  const uint8_t* made = g_taskTop;
  std::vector<EnemyShot*> fresh;
  for (TaskEx& task : TasksOf(TASK_ENEMYSHOT)) {
    const auto* at = reinterpret_cast<const uint8_t*>(&task);
    auto* shot = dynamic_cast<EnemyShot*>(&task);
    if (shot != nullptr && at >= from && at < made) fresh.push_back(shot);
  }
  // The copies are made after the walk over the tasks has ended, so that the list does not grow
  // under the loop.
  for (EnemyShot* shot : fresh) {
    const float angle = std::atan2(shot->velY, shot->velX);
    const float speed = std::hypot(shot->velX, shot->velY);
    for (int k = 1; k <= 9; ++k) {
      // The integer division pairs the steps: k = 1, 2, 3, 4 give -3, +3, -6, +6 degrees, and k =
      // 9 gives -15, so five copies lie on the negative side and four on the positive. The last
      // factor turns degrees into radians.
      const float turn = static_cast<float>((k + 1) / 2 * (k % 2 == 0 ? 3 : -3)) * 0.0174533f;
      TaskNew<EnemyShot>(shot->priority, shot->kind, shot->x, shot->y, angle + turn, speed, 0, 0.0f);
    }
  }
}

}  // namespace

// A DISPLAY that is set but empty counts as no display.
bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d != nullptr && *d != '\0';
}

bool DisplayFor(benchmark::State& state, Renderer renderer) {
  // Only OpenGl needs the display here; StartOn lets Software run with or without one.
  if (renderer == Renderer::OpenGl && !HaveDisplay()) {
    state.SkipWithError("no X display: run under xvfb-run for the OpenGL renderer");
    return false;
  }
  return true;
}

bool StartOn(harness::Game& game, Renderer renderer, int32_t stage, std::string* why) {
  harness::Options o;
  o.seed = 11;
  // Set for each kind of renderer, so the flight to the stretch is not rasterised; Reach switches
  // drawing on when the measured frames are due.
  o.nullRenderer = true;
  if (renderer == Renderer::OpenGl || (renderer == Renderer::Software && HaveDisplay())) o.videoDriver = nullptr;
  // SDL reads this variable when it picks a render driver, so it is set just around the start and
  // removed on success and failure alike, leaving nothing behind for the next benchmark in this
  // process.
  if (renderer == Renderer::OpenGl)
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
  else
    setenv("SDL_RENDER_DRIVER", "software", 1);
  const bool started = harness::StartRunAt(game, stage, DIFF_NORMAL, o);
  unsetenv("SDL_RENDER_DRIVER");
  if (!started) {
    *why = "the game did not start into stage " + std::to_string(stage);
    return false;
  }
  const std::string name = plat::RendererName();
  // Fails both ways: when OpenGL was asked for and something else came, and when OpenGL came
  // unasked. Otherwise the figures would be filed under the wrong renderer.
  if ((renderer == Renderer::OpenGl) != (name == "opengl")) {
    *why = "SDL gave the renderer \"" + name + "\"";
    return false;
  }
  return true;
}

bool Reach(harness::Game& game, playthrough::Pilot& pilot, Renderer renderer, int32_t stage, int turns,
           const std::function<bool()>& holdFire, const std::function<bool()>& reached, std::string* why) {
  if (!StartOn(game, renderer, stage, why)) return false;
  for (int turn = 0; turn < turns; ++turn) {
    // This loop switches the fire off but never on again, so a condition that holds for one turn
    // is enough.
    if (holdFire()) pilot.SetFire(false);
    // Asked before the turn is flown, so the measured loop starts from the very state that
    // satisfied it.
    if (reached()) {
      game.SetNullRenderer(renderer == Renderer::Null);
      return true;
    }
    pilot.Steer();
    // A game that stops turning ends the flight early and gives the same reason as running out of
    // turns.
    if (!game.Turns(1)) break;
  }
  *why = "the measured frames were not reached";
  return false;
}

// The batch in place is remembered before it is replaced. No destructor restores it, so End() has
// to be called before the game is stopped.
Frames::Frames() : recording_(g_sprite) { g_sprite = DeviceSpriteBatch(); }

void Frames::End() { g_sprite = recording_; }

// The update part runs from t0 to tm, the draw part from tm to t1, and the iteration time is their
// sum. The raw fill is timed apart and added to neither.
void Frames::Frame(benchmark::State& state, bool raw) {
  const uint32_t spritesBefore = g_spriteCount;
  const Clock::time_point t0 = Clock::now();
  if (g_input) g_input->Poll();
  TaskRunAll();
  const Clock::time_point tm = Clock::now();
  if (raw) plat::StartGeometryCapture();
  RenderFrame();
  // SDL queues its drawing, so without the flush the queued work would fall outside the draw time.
  if (raw) plat::FlushRenderer();
  const Clock::time_point t1 = Clock::now();
  if (raw) {
    // The same triangles, one raw geometry call a texture, presented: the least the
    // renderer can be asked to do for this frame's pixels.
    plat::RawGeometry* geometry = plat::FinishGeometryCapture();
    const Clock::time_point r0 = Clock::now();
    plat::PresentRawGeometry(geometry);
    plat::FlushRenderer();
    rawUs_ += Us(Clock::now() - r0);
    plat::ReleaseRawGeometry(geometry);
  }
  state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  updateUs_ += Us(tm - t0);
  drawUs_ += Us(t1 - tm);
  shots_ += TaskCount(TASK_ENEMYSHOT);
  sprites_ += g_spriteCount - spritesBefore;
  tasks_ += g_taskCount;
}

// The sums are divided by the iteration count by the library. draw_over_raw is a quotient of two
// sums over the same frames, so it needs no averaging, and it is left out when no raw fill was
// timed, which would divide by zero.
void Frames::Count(benchmark::State& state) const {
  state.counters["shots"] = benchmark::Counter(shots_, benchmark::Counter::kAvgIterations);
  state.counters["tasks"] = benchmark::Counter(tasks_, benchmark::Counter::kAvgIterations);
  state.counters["sprites"] = benchmark::Counter(sprites_, benchmark::Counter::kAvgIterations);
  state.counters["update_us"] = benchmark::Counter(updateUs_, benchmark::Counter::kAvgIterations);
  state.counters["draw_us"] = benchmark::Counter(drawUs_, benchmark::Counter::kAvgIterations);
  if (rawUs_ > 0.0) {
    state.counters["raw_us"] = benchmark::Counter(rawUs_, benchmark::Counter::kAvgIterations);
    state.counters["draw_over_raw"] = drawUs_ / rawUs_;
  }
}

void Rasterised(benchmark::State& state, harness::Game& game, playthrough::Pilot& pilot, const char* what,
                const std::function<bool()>& goesOn, const char* ended) {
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
    // Even frames go unclipped and odd ones clipped: 600 iterations give 300 of each, spread
    // evenly over the stretch.
    const bool ink = (n++ & 1) != 0;
    plat::SetSpritesUnclipped(!ink);
    pilot.Steer();
    const Clock::time_point t0 = Clock::now();
    if (g_input) g_input->Poll();
    TaskRunAll();
    const Clock::time_point tm = Clock::now();
    // The pixel and call counts are restarted after the update and read before the raw fill, so
    // that they cover the game's own drawing alone.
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
    updateUs += Us(tm - t0);
    s.frameMs += Ms(t1 - tm);
    s.rawMs += Ms(r1 - r0);
    ++s.frames;
  }
  // The unclipped switch and g_sprite outlive this benchmark, so both are put back before the next
  // one runs.
  plat::SetSpritesUnclipped(false);
  g_sprite = recording;
  // Asked while the game still runs, since the conditions look at its live tasks and Stop comes
  // next.
  const bool still = goesOn();
  game.Stop();
  if (!still) state.SkipWithError(ended);
  // A run of fewer than two frames leaves one side empty, and the averages below would divide by
  // zero.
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
                "%s %s frame (draw pass, rasterising, present):\n"
                "  unclipped:      %.3f screens filled, %.0f calls, %.3f ms a frame; raw call of its quads %.3f ms (%.3f)\n"
                "  clipped to ink: %.3f screens filled, %.0f calls, %.3f ms a frame; raw call of its quads %.3f ms (%.3f)\n"
                "  fill clipped / unclipped %.3f\n",
                label.c_str(), what, side[0].pixels, side[0].calls, side[0].frameMs, side[0].rawMs,
                side[0].frameMs / side[0].rawMs, side[1].pixels, side[1].calls, side[1].frameMs, side[1].rawMs,
                side[1].frameMs / side[1].rawMs, side[1].pixels / side[0].pixels);
  g_summary += line;
}

bool ReachStretch(harness::Game& game, playthrough::Pilot& pilot, Renderer renderer, const Stretch& stretch,
                  std::string* why) {
  if (!Reach(game, pilot, renderer, stretch.stage, stretch.reachTurns, stretch.holdFire, stretch.reached, why))
    return false;
  // Runs after Reach has switched the renderer, so turns played here are already drawn on the one
  // to be measured, though not timed.
  if (stretch.prepare != nullptr) stretch.prepare(game, pilot);
  return true;
}

void StretchNull(benchmark::State& state, const Stretch& stretch, bool stress) {
  harness::Game game;
  playthrough::Pilot pilot;
  std::string why;
  if (!ReachStretch(game, pilot, Renderer::Null, stretch, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  state.SetLabel(stress ? "null, ten times the bullets" : "null");
  Frames frames;
  for (auto _ : state) {
    pilot.Steer();
    // The arena's top and the compaction count are noted before the frame; afterwards, blocks at
    // or above that top are the ones the frame made.
    const uint8_t* topBefore = g_taskTop;
    const uint32_t compactionsBefore = TaskCompactions();
    if (stress) {
      // Renewed before every frame, so the shield cannot run down under the added bullets.
      if (auto* ship = TaskFind<Player>(TASK_PLAYER, 0)) ship->shieldCount = 255;
    }
    frames.Frame(state);
    // A compaction moves blocks, so the old top no longer separates new bullets from old, and such
    // a frame gets no copies. The copies are made after the timed part; their cost shows from the
    // next frame on.
    if (stress && TaskCompactions() == compactionsBefore) AddNineEach(topBefore);
  }
  frames.End();
  const bool goesOn = stretch.goesOn();
  game.Stop();
  if (!goesOn) state.SkipWithError("the stretch ended during the measured frames");
  frames.Count(state);
}

void StretchRasterised(benchmark::State& state, Renderer renderer, const Stretch& stretch) {
  // Checked first, so that no game is started for a benchmark that will be skipped.
  if (!DisplayFor(state, renderer)) return;
  harness::Game game;
  playthrough::Pilot pilot;
  std::string why;
  if (!ReachStretch(game, pilot, renderer, stretch, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  Rasterised(state, game, pilot, stretch.summary, stretch.goesOn, "the stretch ended during the measured frames");
}

void RegisterStretches(const char* bench, std::initializer_list<Stretch> stretches) {
  for (const Stretch& s : stretches) {
    const std::string base = std::string(bench) + "/" + s.label + "/";
    // Each lambda keeps its own copy of the stretch, because the initializer list is gone by the
    // time the benchmarks run. The fixed iteration count spares the library's trial runs, each of
    // which would fly the whole way again.
    benchmark::RegisterBenchmark((base + "null").c_str(), [s](benchmark::State& st) { StretchNull(st, s, false); })
        ->Iterations(s.nullFrames)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((base + "stress").c_str(), [s](benchmark::State& st) { StretchNull(st, s, true); })
        ->Iterations(s.nullFrames)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((base + "opengl").c_str(),
                                 [s](benchmark::State& st) { StretchRasterised(st, Renderer::OpenGl, s); })
        ->Iterations(s.rasterisedFrames)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
}

void AddToSummary(const std::string& line) { g_summary += line; }

int RunAll(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // An unknown option ends the program with 1 before anything is measured.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_summary.empty()) std::printf("\n%s", g_summary.c_str());
  return 0;
}

}  // namespace stagebench
