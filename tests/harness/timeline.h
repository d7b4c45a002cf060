// Recording what a scene does, turn by turn, by its scene frame.
//
//   harness::NewTasks births;            // the tasks each turn created
//   births.Turn(game);
//   for (const harness::Birth& b : births.LastTurn()) ...
//
//   harness::EventLog log(game);         // a stage's timeline
//   log.sounds = {SE_KASOKU, SE_ALART};
//   log.onBirth = [](const harness::Birth& b) -> std::string { ... };
//   while (...) log.Turn();
//   EXPECT_EQ(log.events, expected);     // {"300 phase 9", "300 sound 11", ...}
//
// Nothing here keeps a task pointer across turns: a task is read in the
// turn that made it and kept as a copy of its common fields.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/tasks/task.h"
#include "tests/harness/harness.h"

namespace harness {

// A task as it stood at the end of the turn that created it.
struct Birth {
  uint32_t turn = 0;        // Game::TurnCount() after that turn
  uint32_t stageFrame = 0;  // g_stageFrame when that turn began
  int32_t type = TASK_NONE;
  int32_t kind = 0;
  float priority = 0.0f;
  float x = 0.0f, y = 0.0f;
  float angle = 0.0f;
  uint32_t offset = 0;    // of its block in the arena (creation order)
  std::string className;  // the dynamic type's name, as the compiler gives it
  std::string text;       // a pop-up's text ("" for any other task)
};

// For the stage timelines: the ship cannot be lost (kept invulnerable and
// its energy full), so every event comes; and the scroll speed as the logs
// write it, with so many decimals.
void KeepShip();
std::string ScrollSpeed(int decimals = 2);

// The arena's top now, as an offset from its start; TasksFrom(top) later
// gives the linked tasks created since, in the order they were created
// (valid while no compaction ran in between). The pointers are for the
// current call only.
uint32_t ArenaTop();
std::vector<TaskEx*> TasksFrom(uint32_t top, uint32_t end = UINT32_MAX);

// The tasks each turn creates. The arena only grows at its top between two
// compactions, so the blocks at or above the top where a turn began are the
// tasks that turn made; the recorder compacts before a turn that could
// compact on its own, so that no compaction falls inside a recorded turn.
class NewTasks {
 public:
  // Runs one turn and records the tasks it created that are still linked.
  // With a path the turn is photographed there (Game::Photograph).
  bool Turn(Game& game, const std::string& photo = "");
  const std::vector<Birth>& LastTurn() const { return last_; }
  const std::vector<Birth>& All() const { return all_; }
  void Clear() { all_.clear(); last_.clear(); }

 private:
  std::vector<Birth> last_;
  std::vector<Birth> all_;
};

// A timeline of events by scene frame: "<frame> <what>". A turn's events
// carry the scene frame at which the turn began (a director counts its frame
// at the end of its update), and are kept only while recording() holds (by
// default: always).
class EventLog {
 public:
  explicit EventLog(Game& game) : game_(game) {}

  // Sound slots logged as "sound <slot>".
  std::set<int> sounds;
  // Each new task's line (empty: not logged).
  std::function<std::string(const Birth&)> onBirth;
  // Called after each recorded turn with the turn's frame; it may Add().
  std::function<void(uint32_t frame)> probe;
  // Whether this turn's events are kept.
  std::function<bool()> recording = [] { return true; };
  // Phase changes are logged as "phase <n>" (against the phase of the last
  // recorded change, or the one the first Turn began in).
  bool phases = true;

  // With a path the turn is photographed there (Game::Photograph).
  bool Turn(const std::string& photo = "");
  void Add(uint32_t frame, const std::string& what) { events.push_back(std::to_string(frame) + " " + what); }
  std::string Joined() const;

  std::vector<std::string> events;

  // The music player's commands, logged as "music load <path>", "music
  // play", "music stop", "music fade <ms>", "music op4 <n>" and "music
  // op12 <v>" at the scene
  // frame they are given in, while RecordMusic is on for this log (one log
  // at a time) and musicWhen() holds. FakeMusicModule installs the player:
  // call it before Game::Start, and plat::ClearFakeModules after the run.
  static void FakeMusicModule();
  void RecordMusic(bool on);
  std::function<bool()> musicWhen = [] { return true; };

 private:
  Game& game_;
  NewTasks births_;
  int32_t phase_ = 0;  // the phase last logged (at first: the one the log began in)
  bool phaseKnown_ = false;
};

}  // namespace harness
