// From the escape to the title in one go, as a run plays it: the escape
// lost on the way (the ship shot down), the scenes in their order, the
// lost-escape message in ending 6, the game-over screen and the title's
// logo; no message box, a bounded task count, and the same run again for
// the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/player/player.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/factory.h"
#include "scenes/front/control_message.h"
#include "tests/harness/harness.h"
#include "tests/scenes/endings/ending_start.h"

namespace {

struct WholeRun {
  std::vector<int32_t> scenes;
  std::vector<std::string> windows;  // "<scene> <message>"
  int maxTasks = 0;
  int boxes = 0;
  int32_t titlePhase = -1;
  uint32_t turns = 0;
  int32_t runFlag = 0;  // as the escape left it
};

WholeRun PlayToTitle(unsigned seed, uint32_t shootAt) {
  WholeRun run;
  harness::Game game;
  EXPECT_TRUE(endings_test::StartAtScene(game, SCENE_ENDING1, DIFF_NORMAL, RUN_FROM_STAGE1, seed));
  int32_t lastFramesLeft = 0;
  for (int turn = 0; turn < 20000 && TaskFind(TASK_TITLE, 0) == nullptr; ++turn) {
    if (g_stageNo == STAGE_ENDING1 && g_stageFrame == shootAt) {
      if (Player* ship = endings_test::Ship()) ship->Damage(kDamageHeavy);
    }
    game.Turns(1);
    const bool sceneThere = TaskFind(TASK_GAMEOVER, 0) == nullptr && TaskFind(TASK_TITLE, 0) == nullptr;
    if (sceneThere && (run.scenes.empty() || run.scenes.back() != g_stageNo)) {
      run.scenes.push_back(g_stageNo);
      if (g_stageNo == STAGE_ENDING2) run.runFlag = g_runFlag;
    }
    if (auto* w = TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0)) {
      if (w->framesLeft > lastFramesLeft) {
        run.windows.push_back(std::to_string(g_stageNo) + " " + std::to_string(w->messageIndex));
      }
      lastFramesLeft = w->framesLeft;
    }
    run.maxTasks = std::max(run.maxTasks, static_cast<int>(g_taskCount));
  }
  auto* title = static_cast<TaskEx*>(TaskFind(TASK_TITLE, 0));
  run.titlePhase = title ? title->state : -1;
  run.boxes = static_cast<int>(game.Boxes().size());
  run.turns = game.TurnCount();
  return run;
}

TEST(EscapeToTitle, LostOnTheWayAndTheSameForTheSameSeed) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const WholeRun run = PlayToTitle(21, 1500);
  const std::vector<int32_t> scenes = {STAGE_ENDING1, STAGE_ENDING2, STAGE_ENDING3, STAGE_ENDING4,
                                       STAGE_ENDING6, STAGE_ENDING5, STAGE_ENDING7, STAGE_ENDING8};
  EXPECT_EQ(run.scenes, scenes);
  EXPECT_EQ(run.runFlag, RUN_ESCAPE_LOST);
  const std::vector<std::string> windows = {"101 31", "104 34"};
  EXPECT_EQ(run.windows, windows);
  EXPECT_EQ(run.titlePhase, TITLE_LOGO);
  EXPECT_EQ(run.boxes, 0);
  EXPECT_LT(run.maxTasks, 1500);
  const WholeRun again = PlayToTitle(21, 1500);
  EXPECT_EQ(again.turns, run.turns);
  EXPECT_EQ(again.maxTasks, run.maxTasks);
}

}  // namespace
