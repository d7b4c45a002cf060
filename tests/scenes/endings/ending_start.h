// The run as stage 7 leaves it for the final escape: a run begun from the
// title (its ship, controller, score, message window, fade and music), the
// stage's own tasks gone, the ship in play, the run flags set, and the
// scene made through the factory as stage 7's hand-over makes it.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "combat/player/control_player.h"
#include "combat/player/player.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/factory.h"
#include "tests/harness/harness.h"

namespace endings_test {

inline Player* Ship() { return TaskFind<Player>(TASK_PLAYER, 0); }

// Deletes every task of a type (from outside the update pass).
inline void DeleteAll(int32_t type) {
  while (Task* t = TaskFind(type, 0)) t->Delete();
}

// Starts a run on the difficulty and puts the scene in place of its first
// stage, with g_runFlag as given (stage 7 leaves RUN_FROM_STAGE1 for a run
// from stage 1) and no frames lost.
inline bool StartAtScene(harness::Game& game, SceneId scene, int32_t difficulty, int32_t runFlag,
                         unsigned seed = 7) {
  harness::Options o;
  o.seed = seed;
  if (!harness::StartRunAt(game, 1, difficulty, o)) return false;
  DeleteAll(TASK_SCENE);
  DeleteAll(TASK_CONTROL_ENEMY);
  DeleteAll(TASK_DECOR);
  DeleteAll(TASK_BACKGROUND);
  if (auto* control = TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0)) control->phase = CONTROL_PLAY;
  if (Player* ship = Ship()) ship->SetState(STATE_NORMAL);
  // The endings after the escape run without the ship.
  if (scene != SCENE_ENDING1) {
    DeleteAll(TASK_PLAYER);
    DeleteAll(TASK_OPTION);
    DeleteAll(TASK_LIFEBAR);
  }
  g_runFlag = runFlag;
  g_frameLag = 0;
  CreateScene(scene, 1);
  return TaskFind(TASK_SCENE, 0) != nullptr;
}

inline std::string Num(float v) { return std::to_string(static_cast<int>(v)); }

}  // namespace endings_test
