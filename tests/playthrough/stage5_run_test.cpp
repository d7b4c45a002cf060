// Stage 5 played from the title by the scripted pilot, started at stage 5
// with the menu's start digit (a save that allows it):
//   on NORMAL: the launch off the mother ship, the wall rows, the warning,
//     the boss request and the rival fighter brought down by the ship's own
//     fire (its last stand and crash), the tally and the hand-over to stage 6;
//   on EASY: the hull rows, the easy core shot open and down, the run's own
//     end (the tally, the extra lives counted into points after frame 16000,
//     the game-over screen) and back to the title;
// with no message box and a bounded task list.
//
//   ./build/tests/test_playthrough --gtest_filter='Stage5Run.*'
//   KV_PLAYTHROUGH_SHOT=/tmp/run5 ...   (writes /tmp/run5-deck.png, -walls,
//   -boss, -easyboss, -easyend)
//   KV_PLAYTHROUGH_SEED=n ...   (another seed than 11)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "combat/bosses/boss5.h"
#include "combat/player/control_player.h"
#include "combat/player/score.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/front/fade.h"
#include "scenes/stages/stage5/stage5.h"
#include "tests/harness/boss_fight.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"

namespace {

using harness::Game;

struct RunSeen {
  bool launch = false;
  bool warning = false;
  bool bossFight = false;
  bool finale = false;
  bool bossDestroyed = false;
  uint32_t bossDestroyedAt = 0;
  bool easyEnd = false;
  uint32_t easyEndAt = 0;
  int livesAtEnd = -1;     // when the lives count begins
  int livesAfter = -1;     // at the game-over screen
  uint32_t scoreAtEnd = 0;
  uint32_t scoreAtGameOver = 0;
  uint32_t gameOverAt = 0;
  uint32_t blackAt = 0;  // the easy end's screen black
  bool nextScene = false;
  bool stage6 = false;  // stage 6's director made by the hand-over
  bool title = false;
  uint32_t peakTasks = 0;
  uint32_t score = 0;
  int livesAdded = 0;
  uint32_t turns = 0;
};

void Shot(Game& game, const char* name) {
  EXPECT_TRUE(game.Photograph(harness::ShotPath("KV_PLAYTHROUGH_SHOT", std::string("-") + name + ".png")));
}

int Lives() {
  auto* control = TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0);
  return control != nullptr ? control->GetLives() : -1;
}

RunSeen PlayStage5(unsigned seed, int32_t difficulty, Game& game) {
  RunSeen run;
  harness::Options options;
  options.seed = seed;
  options.nullRenderer = true;
  EXPECT_TRUE(harness::StartRunAt(game, 5, difficulty, options));
  EXPECT_EQ(g_stageNo, STAGE_5);
  playthrough::Pilot pilot;
  bool deckShot = false, wallShot = false, bossShot = false, endShot = false;
  const bool easy = difficulty == DIFF_EASY;
  for (int turn = 0; turn < 32000; ++turn) {
    pilot.Steer();
    if (!game.Turns(1)) break;
    const int32_t phase = g_stagePhase;
    const Stage5* d = dynamic_cast<const Stage5*>(TaskFind(TASK_SCENE, 0));
    const bool director = d != nullptr;
    if (director && phase == PHASE_NO_CONTROL && g_stageFrame < 320) run.launch = true;
    if (phase == PHASE_WARNING) run.warning = true;
    if (phase == PHASE_BOSS && (harness::BossFight::Part(KIND_BOSS5) != nullptr ||
                                harness::BossFight::Part(KIND_BOSS5_EASY) != nullptr))
      run.bossFight = true;
    if (phase == PHASE_BOSS_FINALE) run.finale = true;
    if ((phase == PHASE_TALLY || phase == PHASE_EASY_END) && !run.bossDestroyed) {
      run.bossDestroyed = true;
      run.bossDestroyedAt = g_stageFrame;
    }
    if (phase == PHASE_EASY_END && !run.easyEnd) {
      run.easyEnd = true;
      run.easyEndAt = g_stageFrame;
    }
    if (d != nullptr && phase == PHASE_EASY_END && run.livesAtEnd < 0 && d->tallyCounter >= 650 &&
        g_stageFrame > kStage5LivesFrom) {
      run.livesAtEnd = Lives();
      if (auto* score = TaskFind<Score>(TASK_SCORE, 0)) run.scoreAtEnd = score->score;
    }
    if (phase == PHASE_NEXT_SCENE) run.nextScene = true;
    if (!easy && run.nextScene && !director && TaskFind(TASK_SCENE, 0) != nullptr) {
      run.stage6 = true;
      break;
    }
    if (phase == PHASE_EASY_END && run.blackAt == 0 && FadeStateNow() == FADE_BLACK) run.blackAt = g_stageFrame;
    if (run.gameOverAt == 0 && TaskFind(TASK_GAMEOVER, 0) != nullptr) {
      run.gameOverAt = g_stageFrame;
      run.livesAfter = Lives();
      if (auto* score = TaskFind<Score>(TASK_SCORE, 0)) run.scoreAtGameOver = score->score;
      if (!easy) break;
    }
    if (TaskFind(TASK_TITLE, 0) != nullptr) {
      run.title = true;
      break;
    }
    run.peakTasks = std::max(run.peakTasks, g_taskCount);
    if (auto* score = TaskFind<Score>(TASK_SCORE, 0)) run.score = score->score;
    if (!deckShot && director && g_stageFrame == 150) {
      Shot(game, "deck");
      deckShot = true;
    }
    if (!wallShot && director && g_stageFrame == 8100) {
      Shot(game, "walls");
      wallShot = true;
    }
    if (!bossShot && run.bossFight && g_stageFrame >= (easy ? 12700u : 11900u)) {
      Shot(game, easy ? "easyboss" : "boss");
      bossShot = true;
    }
    if (!endShot && run.easyEnd && g_stageFrame >= run.easyEndAt + 300) {
      Shot(game, "easyend");
      endShot = true;
    }
  }
  run.livesAdded = pilot.LivesAdded();
  run.turns = game.TurnCount();
  return run;
}

unsigned SeedFromEnv(unsigned fallback) {
  const char* seedText = std::getenv("KV_PLAYTHROUGH_SEED");
  return seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : fallback;
}

TEST(Stage5Run, OnNormalFromTheTitleThroughTheRivalsCrashAndTheTallyToTheNextScene) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const unsigned seed = SeedFromEnv(11);
  Game game;
  const RunSeen run = PlayStage5(seed, DIFF_NORMAL, game);
  std::printf("[ run ] seed %u: %u turns, boss destroyed at %u, peak %u tasks, %d lives added, score %u\n", seed,
              run.turns, run.bossDestroyedAt, run.peakTasks, run.livesAdded, run.score);
  EXPECT_TRUE(run.launch);
  EXPECT_TRUE(run.warning);
  EXPECT_TRUE(run.bossFight);
  EXPECT_TRUE(run.finale) << "the last stand fades the music and shuts the fight";
  ASSERT_TRUE(run.bossDestroyed) << "the boss outlived " << run.turns << " turns";
  EXPECT_GT(run.bossDestroyedAt, kStage5BossRequest);
  EXPECT_TRUE(run.nextScene);
  ASSERT_TRUE(run.stage6) << "no hand-over after " << run.turns << " turns";
  EXPECT_EQ(TaskFind(TASK_GAMEOVER, 0), nullptr);
  EXPECT_EQ(g_stageNo, 6);  // stage 6's spawner
  EXPECT_TRUE(game.Boxes().empty()) << game.Boxes()[0].text;
  EXPECT_LT(run.peakTasks, 900u);
}

// The easy run's end: the core shot down, the tally, the extra lives turned
// into 10 points each every 30 frames once frame 16000 is passed, the screen
// black, the game-over screen 50 frames later, and the title after it.
TEST(Stage5Run, OnEasyTheRunEndsAfterTheLivesCountInTheGameOverScreenAndReturnsToTheTitle) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const unsigned seed = SeedFromEnv(11);
  Game game;
  const RunSeen run = PlayStage5(seed, DIFF_EASY, game);
  std::printf("[ run ] easy seed %u: %u turns, boss destroyed at %u, lives %d -> %d, score %u -> %u, game over at "
              "%u, peak %u tasks\n",
              seed, run.turns, run.bossDestroyedAt, run.livesAtEnd, run.livesAfter, run.scoreAtEnd,
              run.scoreAtGameOver, run.gameOverAt, run.peakTasks);
  EXPECT_TRUE(run.bossFight);
  ASSERT_TRUE(run.easyEnd) << "the core outlived " << run.turns << " turns";
  EXPECT_GT(run.easyEndAt, kStage5EasyBossRequest);
  EXPECT_FALSE(run.nextScene) << "an easy run has no stage 6";
  ASSERT_GT(run.gameOverAt, kStage5LivesFrom);
  ASSERT_GE(run.livesAtEnd, 1);
  EXPECT_EQ(run.livesAfter, 1);
  EXPECT_EQ(run.scoreAtGameOver - run.scoreAtEnd, 10u * uint32_t(run.livesAtEnd - 1));
  EXPECT_EQ(run.gameOverAt - run.blackAt, 50u) << "the game-over screen 50 frames after the screen is black";
  EXPECT_TRUE(run.title);
  EXPECT_TRUE(game.Boxes().empty()) << game.Boxes()[0].text;
  EXPECT_LT(run.peakTasks, 900u);
}

TEST(Stage5Run, TheSameSeedPlaysTheSameRun) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  RunSeen runs[2];
  for (RunSeen& run : runs) {
    Game game;
    run = PlayStage5(5, DIFF_NORMAL, game);
  }
  EXPECT_EQ(runs[0].turns, runs[1].turns);
  EXPECT_EQ(runs[0].bossDestroyedAt, runs[1].bossDestroyedAt);
  EXPECT_EQ(runs[0].score, runs[1].score);
  EXPECT_EQ(runs[0].livesAdded, runs[1].livesAdded);
  EXPECT_EQ(runs[0].peakTasks, runs[1].peakTasks);
  EXPECT_TRUE(runs[0].bossDestroyed);
}

}  // namespace
