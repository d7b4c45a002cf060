/*
 * Flies one stage turn by turn and records what happens on the way. A probe task running inside
 * the game and the loop outside it both report the current phase to one shared table, which is set
 * only while a stage is being played. The loop also gathers texts, the task peak and pictures
 * after or before each turn.
 */
#include "tests/playthrough/stage_run.h"

#include <algorithm>
#include <cstdio>

#include "combat/bosses/boss2.h"
#include "combat/enemies/enemy.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"

namespace playthrough {
namespace {

// Points into the running StageRun's own array, so it must be null again before that object can
// go; a probe still alive then notes nothing.
PhaseSeen* g_seen = nullptr;

void Note(int32_t phase) {
  // Only the first sighting counts: a phase met at frame 500 and again at 501 keeps 500.
  if (g_seen == nullptr || phase < 0 || phase >= kPhaseCount || g_seen[phase].seen) return;
  g_seen[phase] = {true, g_stageFrame, g_bossStartFrame, BossTarget() != nullptr};
}

constexpr int32_t kProbeType = 77;
class PhaseProbe : public TaskEx {
 public:
  PhaseProbe() noexcept { type = kProbeType; }
  void Update() override { Note(g_stagePhase); }
  void Draw(SpriteBatch*) override {}
};

void CollectTexts(std::set<std::string>& out) {
  for (TaskEx& t : TasksOf(TASK_NONE)) {
    if (auto* m = dynamic_cast<message*>(&t)) out.insert(m->text);
  }
}

}  // namespace

std::string EnemiesLeft() {
  std::string out;
  for (TaskEx& e : TasksOf(TASK_ENEMY)) {
    char row[64];
    std::snprintf(row, sizeof row, " %d at (%.0f, %.0f)", e.kind, e.x, e.y);
    out += row;
  }
  return out;
}

bool StageRun::PlayStage(int32_t stage, int maxTurns) {
  // Only the phases start afresh; texts, peakTasks, shipDown and coreSeen carry over from an
  // earlier call.
  for (PhaseSeen& s : seen) s = PhaseSeen{};
  g_seen = seen;
  bool shipSeen = false;
  bool coreShot = false;
  bool photoIfTaken = false;
  const std::string base = harness::ShotPath("KV_PLAYTHROUGH_SHOT");
  bool done = false;
  for (int turn = 0; turn < maxTurns && !done; ++turn) {
    // Checked every turn, so a lost probe is replaced and a living one is never doubled.
    if (TaskCount(kProbeType) == 0) TaskNew<PhaseProbe>(0.5f);
    pilot_.Steer();
    std::string photo;
    for (const auto& [frame, name] : photos) {
      if (!base.empty() && g_stageNo == stage && g_stageFrame == frame) photo = base + "-" + name + ".png";
    }
    const bool core = TaskFindKind(TASK_ENEMY, Enemy::KIND_FREED_CORE) != nullptr;
    if (core && !coreShot && !photoWhenCore.empty() && !base.empty()) {
      photo = base + "-" + photoWhenCore + ".png";
      coreShot = true;
    }
    if (photoIf && !photoIfTaken && !base.empty() && photoIf()) {
      photo = base + "-" + photoIfName + ".png";
      photoIfTaken = true;
    }
    // A picture takes the place of the plain turn, so at most one is taken per pass.
    const bool ok = photo.empty() ? game_.Turns(1) : game_.Photograph(photo);
    if (!ok) break;
    Note(g_stagePhase);
    CollectTexts(texts);
    peakTasks = std::max(peakTasks, g_taskCount);
    const bool ship = TaskFindKind(TASK_ENEMY, KIND_BOSS2) != nullptr;
    if (ship) shipSeen = true;
    // Needs an earlier sighting, or a stage without this boss would count as a win.
    if (shipSeen && !ship) shipDown = true;
    if (core) coreSeen = true;
    done = (seen[PHASE_NEXT_SCENE].seen && g_stageNo != stage) || TaskFind(TASK_GAMEOVER, 0) != nullptr;
  }
  g_seen = nullptr;
  return done;
}

}  // namespace playthrough
