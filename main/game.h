// The process: start-up, the window's event handling, the frame loop and
// shut-down.
#pragma once
#include <cstdint>

namespace plat {
struct Event;
}

// The program entry: starts every service in order, runs the message loop
// with one frame-loop turn whenever no event waits, shuts down. Returns the
// exit status: 1 when the game could not start or ended on a failure (a
// data file that did not load, a device that failed; the reason is on
// stderr), else the quit code (0).
int WinMain();

// The three stages of WinMain, for the scene-test harness.
// StartUp returns true when the message loop may run; false after an early
// exit (which has already cleaned up what it started).
bool StartUp();
// One turn of the message loop: one waiting event, or one frame-loop turn.
// Returns false once the quit event arrived.
bool MessageLoopTurn();
// The normal shut-down after the message loop; returns the exit status.
int ShutDown();

// Creates the main window. Returns 0, or a non-zero error code.
int CreateMainWindow();
// The window's event handling (the window procedure).
void WndProc(const plat::Event& event);
// One turn of the frame loop; false when the program is to end.
bool RunFrame();
// The main window's destroy handling: every task and graphics object is
// released and the message loop told to end.
void OnDestroyWindow();
// The function that creates the first task (the title); null: none. The
// scene-test harness uses it to start on a scene of its own.
void SetFirstTask(void (*create)());
// Back to the title as the first task.
void ResetFirstTask();
// Frame-loop turns run by MessageLoopTurn since the program started.
uint64_t FrameLoopTurns();

// One frame is 1/60 s, in picoseconds.
inline constexpr double kFramePicoseconds = 16666666666.666;
// A turn that ends late is not drawn, unless no turn was drawn in the last
// tenth of a second (six frames): the longest the picture stands still.
inline constexpr double kMaxUndrawnPicoseconds = 6.0 * kFramePicoseconds;

// How long a turn that has used elapsedPs of its frame sleeps before it
// spins out the rest: nothing when less than 3.0 ms remain (the spin alone
// keeps the frames evenly spaced), else the remaining milliseconds less one,
// truncated.
inline uint32_t PacingSleepMs(double elapsedPs) {
  if (elapsedPs >= kFramePicoseconds) return 0;
  const double remainingMs = (kFramePicoseconds - elapsedPs) / 1e9;
  return remainingMs >= 3.0 ? static_cast<uint32_t>(remainingMs - 1.0) : 0;
}
