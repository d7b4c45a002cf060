// The game-over screen in the running program: when X leaves it, when it
// leaves by itself, where the title comes back, the extra life on easy, and
// RETURN TO TITLE from the pause menu over it.
#include <gtest/gtest.h>

#include <vector>

#include "core/audio/music.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "scenes/front/game_over.h"
#include "tests/harness/harness.h"

namespace {

struct Step {
  int turns;
  bool holdX;
};

class GameOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
    ASSERT_TRUE(harness::StartWithoutTitle(game_));
  }
  // The title's phase, or -1 while there is no title.
  int TitlePhase() const {
    auto* t = static_cast<TaskEx*>(TaskFind(TASK_TITLE, 0));
    return t ? t->state : -1;
  }
  // Runs the steps; the turn on which the screen left (0: it did not).
  int Run(const std::vector<Step>& steps) {
    int turn = 0;
    for (const Step& s : steps) {
      if (s.holdX) {
        game_.HoldKeys({harness::kDikX});
      } else {
        game_.ReleaseKeys();
      }
      for (int i = 0; i < s.turns; ++i) {
        game_.Turns(1);
        ++turn;
        if (TaskCount(TASK_GAMEOVER) == 0) return turn;
      }
    }
    return 0;
  }
  harness::Game game_;
};

TEST_F(GameOverTest, LeavesOnAFreshXAfter100FramesOrAt500) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int leavesAt;
  };
  const Case cases[] = {
      {"no input", {{600, false}}, 500},
      {"X in the first 100 frames does nothing", {{50, false}, {10, true}, {100, false}, {1, true}}, 161},
      {"X held from before the screen", {{300, true}, {2, false}, {1, true}}, 303},
      {"X pressed at 91 and held: it leaves at 101", {{90, false}, {40, true}, {600, false}}, 101},
      {"a fresh press at frame 101", {{100, false}, {1, true}}, 101},
  };
  for (const Case& c : cases) {
    SetUp();
    g_stageNo = STAGE_3;
    ASSERT_NE(TaskNew<GameOver>(kGameOverPriority), nullptr);
    EXPECT_EQ(g_stagePhase, PHASE_NO_CONTROL);
    EXPECT_EQ(Run(c.steps), c.leavesAt) << c.name;
    EXPECT_EQ(TitlePhase(), 22) << c.name;
    game_.Stop();
  }
}

TEST_F(GameOverTest, TitlePhaseAndEasyExtraLives) {
  struct Case {
    int32_t stageNo;
    int32_t difficulty;
    int32_t lives;
    int titlePhase;
    int32_t livesAfter;
  };
  const Case cases[] = {
      {STAGE_ENDING8, DIFF_NORMAL, 3, 19, 3},  // after the endings: the logo
      {STAGE_7, DIFF_HARD, 3, 22, 3},
      {STAGE_2, DIFF_EASY, 8, 22, 9},
      {STAGE_2, DIFF_EASY, 9, 22, 9},  // the digit stops at 9
      {STAGE_2, DIFF_EASY, 19, 22, 19},
  };
  for (const Case& c : cases) {
    SetUp();
    g_stageNo = c.stageNo;
    g_difficulty = c.difficulty;
    g_extraLives = c.lives;
    ASSERT_NE(TaskNew<GameOver>(kGameOverPriority), nullptr);
    EXPECT_EQ(Run({{500, false}}), 500);
    EXPECT_EQ(TitlePhase(), c.titlePhase) << c.stageNo;
    EXPECT_EQ(g_extraLives, c.livesAfter) << c.lives;
    game_.Stop();
  }
}

TEST_F(GameOverTest, ReturnToTitleFromThePauseMenuLeavesNothingPending) {
  ASSERT_NE(TaskNew<Ogg_music>(kMusicTaskPriority), nullptr);
  g_stageNo = STAGE_2;
  ASSERT_NE(TaskNew<GameOver>(kGameOverPriority), nullptr);
  game_.Turns(10);
  // A pauses, down picks RETURN TO TITLE, X confirms.
  for (int key : {harness::kDikA, harness::kDikDown, harness::kDikX}) {
    game_.HoldKeys({key});
    game_.Turns(2);
    game_.ReleaseKeys();
    game_.Turns(2);
    if (key == harness::kDikA) {
      ASSERT_EQ(g_gameMode, MODE_PAUSED);
    }
  }
  game_.Turns(2);
  EXPECT_EQ(TaskCount(TASK_GAMEOVER), 0u);
  EXPECT_EQ(TitlePhase(), 19);
  EXPECT_EQ(g_gameMode, MODE_PLAY);
  game_.Turns(30);
  EXPECT_EQ(g_gameMode, MODE_PLAY);
  EXPECT_EQ(TaskCount(TASK_TITLE), 1u);
}

}  // namespace

namespace {

// A run from the title: the title starts a game; when the last life is
// lost the game-over screen comes (as the player controller makes it, which
// then deletes itself), and after it the title at its animation, with
// nothing of the run left behind.
TEST(GameOverRun, FromTheTitleToGameOverAndBack) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  ASSERT_TRUE(game.Start());
  auto tap = [&](int key) {
    game.HoldKeys({key});
    game.Turns(1);
    game.ReleaseKeys();
    game.Turns(1);
  };
  game.Turns(2);
  tap(harness::kDikX);  // the logo to the menu
  tap(harness::kDikX);  // start
  int turns = 0;
  while (TaskCount(TASK_TITLE) != 0 && turns < 400) {
    game.Turns(1);
    ++turns;
  }
  ASSERT_EQ(TaskCount(TASK_TITLE), 0u) << "the run did not start";
  game.Turns(30);
  ASSERT_EQ(TaskCount(TASK_SCENE), 1u);
  if (auto* controller = TaskFind(TASK_CONTROL_PLAYER, 0)) controller->Delete();
  ASSERT_NE(TaskNew<GameOver>(kGameOverPriority), nullptr);
  EXPECT_EQ(g_stagePhase, PHASE_NO_CONTROL);
  game.Turns(kGameOverFrames);
  EXPECT_EQ(TaskCount(TASK_GAMEOVER), 0u);
  auto* title = static_cast<TaskEx*>(TaskFind(TASK_TITLE, 0));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->state, 22);
  EXPECT_EQ(g_gameMode, MODE_PLAY);
  for (int32_t type : {TASK_CONTROL_MESSAGE, TASK_CONTROL_ENEMY, TASK_CONTROL_PLAYER, TASK_PLAYER, TASK_FADE})
    EXPECT_EQ(TaskCount(type), 0u) << type;
  EXPECT_TRUE(game.Running());
}

}  // namespace
