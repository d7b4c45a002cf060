/*
 * Turns a run into records and text lines that a test can compare. NewTasks::Turn marks the top of
 * the task arena, runs a turn and describes the listed tasks that lie above the mark;
 * EventLog::Turn runs its turn through that and adds lines for phases, chosen sounds, births and
 * probes. This works by address, so the arena must not be compacted during the turn. Music takes
 * another route: a fake player writes its calls straight into the log registered with RecordMusic.
 */
#include "tests/harness/timeline.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "core/audio/music.h"
#include "core/state/globals.h"
#include "core/text/message.h"
#include "combat/player/player.h"
#include "core/tasks/find.h"
#include "platform/doubles/doubles.h"
#include "platform/vox/vox_abi.h"

namespace harness {
namespace {

// Compaction before a turn when less than this is free above the threshold
// at which the update pass would compact by itself (a turn that creates
// more than this would still compact inside the turn: NewTasks then fails
// the test).
constexpr uint32_t kTurnHeadroom = 256u * 1024u;

std::string ClassName(const Task& t) {
  const char* mangled = typeid(t).name();
  int status = 0;
  // The demangled name is allocated with malloc and must be freed here; on failure the pointer is
  // null, which free accepts, and the mangled name is used.
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && plain != nullptr ? plain : mangled;
  std::free(plain);
  return out;
}


// --- The music player that writes into the recording log ----------------------

EventLog* g_musicLog = nullptr;
// Stamps the line with g_stageFrame as it is during the call, whereas EventLog::Turn uses the
// frame from before its turn.
void MusicLog(const std::string& s) {
  if (g_musicLog != nullptr && g_musicLog->musicWhen()) g_musicLog->Add(g_stageFrame, s);
}

struct LogPlayer : VoxPlayer {};
LogPlayer g_player;
// Entries match VoxOps by position, so the silent ones must stay as empty functions to keep those
// after them in place.
const VoxOps kLogOps = {
    [](VoxPlayer*, const char* path) -> int32_t {
      MusicLog(std::string("music load ") + (path ? path : ""));
      return 1;
    },
    [](VoxPlayer*) { MusicLog("music play"); },
    [](VoxPlayer*) {},
    [](VoxPlayer*) { MusicLog("music stop"); },
    [](VoxPlayer*, int32_t v) { MusicLog("music op4 " + std::to_string(v)); },
    [](VoxPlayer*) {},
    [](VoxPlayer*, float) {},
    [](VoxPlayer*) -> float { return 1.0f; },
    [](VoxPlayer*, float, float, int32_t ms) { MusicLog("music fade " + std::to_string(ms)); },
    [](VoxPlayer*) {},
    [](VoxPlayer*) {},
    [](VoxPlayer*) {},
    [](VoxPlayer*, float v) {
      char b[32];
      std::snprintf(b, sizeof b, "music op12 %g", static_cast<double>(v));
      MusicLog(b);
    },
    [](VoxPlayer*) -> int32_t { return 1; },
};
VoxPlayer* CreateLogPlayer() {
  g_player.ops = &kLogOps;
  g_player.version = VOX_VERSION;
  return &g_player;
}

}  // namespace

uint32_t ArenaTop() { return g_taskArena != nullptr ? static_cast<uint32_t>(g_taskTop - g_taskArena) : 0u; }

std::vector<TaskEx*> TasksFrom(uint32_t top, uint32_t end) {
  std::vector<TaskEx*> made;
  Task* t = g_taskHead;
  // The list is circular: the walk ends on coming back to the head, and g_taskCount bounds it as
  // well.
  for (uint32_t i = 0; t != nullptr && i < g_taskCount; ++i, t = t->next) {
    const auto offset = static_cast<uint32_t>(reinterpret_cast<uint8_t*>(t) - g_taskArena);
    if (offset >= top && offset < end) made.push_back(static_cast<TaskEx*>(t));
    if (t->next == g_taskHead) break;
  }
  std::sort(made.begin(), made.end());  // arena order is creation order
  return made;
}

bool NewTasks::Turn(Game& game, const std::string& photo) {
  last_.clear();
  if (g_taskArena == nullptr) return game.Photograph(photo);
  const uint32_t free = kTaskArenaSize - ArenaTop();
  if (free < kTaskCompactBelow + kTurnHeadroom) TaskCompact();
  // Read after the possible compaction, which can lower the top; an older mark would miss new
  // tasks.
  const uint32_t top = ArenaTop();
  const uint32_t compactions = TaskCompactions();
  const uint32_t frame = g_stageFrame;
  const bool running = game.Photograph(photo);
  EXPECT_EQ(TaskCompactions(), compactions) << "a turn compacted the arena: its new tasks are not known";
  // The arena can be gone if the program ended during the turn.
  if (g_taskArena == nullptr) return running;
  // A task made and unlinked within the same turn is not seen, and the fields copied below hold
  // their values after the turn, not at creation.
  for (TaskEx* e : TasksFrom(top)) {
    Birth b;
    b.turn = game.TurnCount();
    b.stageFrame = frame;
    b.type = e->type;
    b.kind = e->kind;
    b.priority = e->priority;
    b.x = e->x;
    b.y = e->y;
    b.angle = e->angle;
    b.offset = static_cast<uint32_t>(reinterpret_cast<uint8_t*>(e) - g_taskArena);
    b.className = ClassName(*e);
    if (auto* m = dynamic_cast<message*>(e)) b.text = m->text;
    last_.push_back(b);
  }
  all_.insert(all_.end(), last_.begin(), last_.end());
  return running;
}

bool EventLog::Turn(const std::string& photo) {
  const uint32_t frame = g_stageFrame;
  // The first turn takes the current phase as its baseline, so only later changes are logged.
  if (!phaseKnown_) {
    phase_ = g_stagePhase;
    phaseKnown_ = true;
  }
  const bool running = births_.Turn(game_, photo);
  // Births are tracked even while not recording, but phase_ stays put: if it holds 2 and the phase
  // becomes 3 during a pause, "phase 3" is logged on the first recorded turn.
  if (!recording()) return running;
  if (phases && g_stagePhase != phase_) {
    phase_ = g_stagePhase;
    Add(frame, "phase " + std::to_string(phase_));
  }
  for (int s : game_.SoundsThisTurn()) {
    if (sounds.count(s) != 0) Add(frame, "sound " + std::to_string(s));
  }
  if (onBirth) {
    for (const Birth& b : births_.LastTurn()) {
      const std::string line = onBirth(b);
      if (!line.empty()) Add(frame, line);
    }
  }
  if (probe) probe(frame);
  return running;
}

std::string EventLog::Joined() const {
  std::string all;
  for (const auto& e : events) all += e + "\n";
  return all;
}

void EventLog::FakeMusicModule() {
  plat::FakeModule((std::string(kMusicModuleBase) + plat::ModuleSuffix()).c_str(),
                   {{VOX_CREATE_ENTRY, reinterpret_cast<void*>(CreateLogPlayer)}});
}

void EventLog::RecordMusic(bool on) {
  if (on) {
    g_musicLog = this;
  } else if (g_musicLog == this) {
    g_musicLog = nullptr;
  }
}

void KeepShip() {
  if (auto* ship = TaskFind<Player>(TASK_PLAYER, 0)) {
    // Only the normal state is replaced, so a ship in another state goes through it undisturbed.
    if (ship->state == STATE_NORMAL) ship->state = STATE_PLAYER_INVULNERABLE;
    ship->hp = ship->maxHp;
  }
}

std::string ScrollSpeed(int decimals) {
  char text[32];
  // With decimals 2, a speed of 1.5 gives "speed 1.50", so the text has a fixed number of places.
  std::snprintf(text, sizeof text, "speed %.*f", decimals, static_cast<double>(g_scrollSpeed));
  return text;
}

}  // namespace harness
