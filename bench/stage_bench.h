// What the stage benchmarks share: starting a run on a renderer, flying the
// pilot to a busy stretch, and measuring its frames on the null renderer or
// rasterised beside the raw fill of the same triangles.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"

class SpriteBatch;

namespace stagebench {

using Clock = std::chrono::steady_clock;

enum class Renderer { Null, OpenGl, Software };

bool HaveDisplay();

// False (the benchmark skipped) when the renderer wants an X display and
// there is none.
bool DisplayFor(benchmark::State& state, Renderer renderer);

// The game started into the stage on the renderer. False (with the reason)
// on failure.
bool StartOn(harness::Game& game, Renderer renderer, int32_t stage, std::string* why);

// From the start into the stage, flown by the pilot, until reached() holds
// (within turns turns), holding its fire while holdFire() does; then the
// game is put on the renderer. False (with the reason) on failure.
bool Reach(harness::Game& game, playthrough::Pilot& pilot, Renderer renderer, int32_t stage, int turns,
           const std::function<bool()>& holdFire, const std::function<bool()>& reached, std::string* why);

// The game's own update and draw passes of frames, as the frame loop runs
// them without its pacing, with the device's own batch (not the harness's
// recording one) in place from the start until End(). Frame() runs one
// after the pilot has steered; with raw, the frame's triangles are captured
// and then sent again in one raw geometry call a texture and presented.
class Frames {
 public:
  Frames();
  Frames(const Frames&) = delete;
  Frames& operator=(const Frames&) = delete;
  void Frame(benchmark::State& state, bool raw = false);
  // The harness's recording batch back in place.
  void End();
  // Counters averaged over the frames: shots, tasks, sprites, update_us,
  // draw_us, and raw_us with draw_over_raw when raw fills were measured.
  void Count(benchmark::State& state) const;

 private:
  SpriteBatch* recording_;
  double shots_ = 0.0, sprites_ = 0.0, tasks_ = 0.0, updateUs_ = 0.0, drawUs_ = 0.0, rawUs_ = 0.0;
};

// Whole frames on a real renderer, each drawn as the game draws it and then,
// side by side, the triangles it sent (cut to their clips) filled straight
// to the window in one raw geometry call a texture and presented (each
// triangle sampling the texture it was drawn with). Frames alternate
// between every sprite unclipped and large sprites clipped to their ink (the
// same picture), so both are measured on the same machine at the same time;
// the fill is the window pixels the sent triangles cover within their
// clips, in screens. goesOn() is asked after the frames (ended is the
// error when it fails); what names the frame in the summary.
void Rasterised(benchmark::State& state, harness::Game& game, playthrough::Pilot& pilot, const char* what,
                const std::function<bool()>& goesOn, const char* ended);

// A busy stretch of a stage, flown to by the play-through's pilot from the
// menu's start digit on NORMAL. The functions are plain ones (a stretch is a
// row of a constant table).
struct Stretch {
  const char* label;    // the benchmark's name: BM_Stage<n>Frame/<label>/...
  const char* summary;  // names the frame in the summary
  int32_t stage;
  int reachTurns;       // the stretch comes within so many turns
  bool (*holdFire)();   // the pilot holds its fire while this holds
  bool (*reached)();    // the measured frames start once this holds
  bool (*goesOn)();     // and it must still hold after them
  int nullFrames = 1500;
  int rasterisedFrames = 600;  // unclipped and clipped, half each
  // Run once the stretch is reached, before the measured frames (null: none).
  void (*prepare)(harness::Game& game, playthrough::Pilot& pilot) = nullptr;
};

// From the menu to the stretch on the renderer, prepared. False (with the
// reason) on failure.
bool ReachStretch(harness::Game& game, playthrough::Pilot& pilot, Renderer renderer, const Stretch& stretch,
                  std::string* why);
// The game's own update and draw passes of the stretch's frames on the null
// renderer; under stress with ten times the enemy bullets (nine more fanned
// out beside each new one, the ship shielded).
void StretchNull(benchmark::State& state, const Stretch& stretch, bool stress);
// Whole frames of the stretch on a real renderer beside their raw fill
// (Rasterised).
void StretchRasterised(benchmark::State& state, Renderer renderer, const Stretch& stretch);
// Registers BM_<bench>/<label>/null, /stress and /opengl for each stretch.
void RegisterStretches(const char* bench, std::initializer_list<Stretch> stretches);

// Lines printed after the benchmarks by RunAll.
void AddToSummary(const std::string& line);

// The benchmarks run, then the summary printed.
int RunAll(int argc, char** argv);

}  // namespace stagebench
