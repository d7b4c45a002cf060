// Stage 1 started from the title: the run's own spawner brings the script's
// signs and enemies, and the enemies' bullets fly.
//
//   KV_STAGE1_RUN_SHOT=/tmp/stage1_run.png ctest --test-dir build -R Stage1Run
#include <gtest/gtest.h>

#include <string>

#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "tests/harness/harness.h"

namespace {

// From the logo to the menu, NORMAL chosen, until the title has gone.
bool StartStage1(harness::Game& game) {
  harness::Options o;
  o.seed = 7;
  return harness::StartRunOnNormal(game, o) && g_stageNo == STAGE_1;
}

TEST(Stage1Run, TheScriptBringsSignsAndEnemiesThatFire) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  ASSERT_TRUE(StartStage1(game));
  ASSERT_EQ(game.CountTasks(TASK_CONTROL_ENEMY), 1);
  int maxEnemies = 0, maxShots = 0, maxSigns = 0;
  const std::string shot = harness::ShotPath("KV_STAGE1_RUN_SHOT");
  while (g_stageFrame < 1250 && game.Running()) {
    EXPECT_TRUE(game.Photograph(g_stageFrame + 1 == 1200 ? shot : ""));
    maxEnemies = std::max(maxEnemies, game.CountTasks(TASK_ENEMY) + game.CountTasks(TASK_ENEMY_INTANGIBLE));
    maxShots = std::max(maxShots, game.CountTasks(TASK_ENEMYSHOT));
    maxSigns = std::max(maxSigns, game.CountTasks(TASK_CAUTION));
  }
  EXPECT_GE(maxEnemies, 3);
  EXPECT_EQ(maxSigns, 3);  // the three from the left edge at 1100
  EXPECT_GT(maxShots, 0);
  game.Stop();
}

}  // namespace
