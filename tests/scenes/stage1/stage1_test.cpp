// Stage 1 from the title: the launch glide, the timeline's events by frame,
// the clock that stops while the ship is down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "combat/player/player.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/stages/stage1/stage1.h"
#include "platform/doubles/doubles.h"
#include "tests/harness/harness.h"

namespace {

using harness::Game;

Stage1* Director() { return TaskFind<Stage1>(TASK_SCENE, 0); }

// From the logo to the menu, NORMAL chosen, until the stage runs.
bool StartStage1(Game& game, unsigned seed = 7) {
  harness::Options o;
  o.seed = seed;
  return harness::StartRunOnNormal(game, o) && Director() != nullptr;
}

TEST(Stage1, LaunchGlideHandsOverControl) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(StartStage1(game));
  EXPECT_EQ(g_stageNo, STAGE_1);
  EXPECT_EQ(g_runFlag, RUN_FROM_STAGE1);
  EXPECT_EQ(g_stagePhase, PHASE_IDLE);
  bool noControl = false;
  uint32_t playAt = 0;
  for (int i = 0; i < 1200 && playAt == 0; ++i) {
    game.Turns(1);
    if (g_stagePhase == PHASE_NO_CONTROL) noControl = true;
    if (noControl && g_stagePhase == PHASE_PLAY) playAt = g_stageFrame;
  }
  EXPECT_TRUE(noControl);
  EXPECT_GE(playAt, 450u);
  EXPECT_LE(playAt, 602u);
  EXPECT_EQ(game.CountTasks(TASK_PLAYER), 1);
  game.Turns(400);
  EXPECT_TRUE(game.Photograph(harness::ShotPath("KV_STAGE1_SHOT")));
  EXPECT_TRUE(game.Boxes().empty()) << (game.Boxes().empty() ? "" : game.Boxes()[0].text);
}

}  // namespace
