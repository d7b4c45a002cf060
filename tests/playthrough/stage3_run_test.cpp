// Stage 3 played from the title on NORMAL by the scripted pilot, started at
// stage 3 with the menu's start digit (a save that allows it): the serpent
// and the jump of the clock to 4800, the set pieces, the warning, the boss
// request and the wide ship's death by the ship's own fire, the tally and the
// hand-over to the bonus stage, with
// no message box and a bounded task list.
//
//   ./build/tests/test_playthrough --gtest_filter='Stage3Run.*'
//   KV_PLAYTHROUGH_SHOT=/tmp/run3 ...   (writes /tmp/run3-serpent.png,
//   /tmp/run3-longship.png, /tmp/run3-boss.png)
//   KV_PLAYTHROUGH_SEED=n ...   (another seed than 11)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "combat/bosses/boss3.h"
#include "combat/enemies/control_enemy.h"
#include "combat/player/score.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/factory.h"
#include "scenes/stages/bonus/bonus.h"
#include "scenes/stages/stage3/stage3.h"
#include "tests/harness/boss_fight.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"

namespace {

using harness::Game;

struct RunSeen {
  bool serpentFight = false;
  bool serpentOver = false;
  uint32_t serpentEndFrame = 0;  // the clock just after the serpent's end
  bool longShip = false;
  bool giantShip = false;
  bool warning = false;
  bool bossFight = false;
  bool bossDestroyed = false;
  uint32_t bossDestroyedAt = 0;
  bool nextScene = false;
  int32_t directorTallyGrey = -1;
  int32_t layerTallyGrey = -1;
  uint32_t peakTasks = 0;
  uint32_t score = 0;
  int livesAdded = 0;
  uint32_t turns = 0;
};

void Shot(Game& game, const char* name) {
  EXPECT_TRUE(game.Photograph(harness::ShotPath("KV_PLAYTHROUGH_SHOT", std::string("-") + name + ".png")));
}

RunSeen PlayStage3(unsigned seed, Game& game) {
  RunSeen run;
  harness::Options options;
  options.seed = seed;
  options.nullRenderer = true;
  EXPECT_TRUE(harness::StartRunAt(game, 3, DIFF_NORMAL, options));
  EXPECT_EQ(g_stageNo, STAGE_3);
  playthrough::Pilot pilot;
  int32_t lastPhase = g_stagePhase;
  bool serpentShot = false, longShipShot = false, bossShot = false;
  for (int turn = 0; turn < 26000 && TaskFind(TASK_GAMEOVER, 0) == nullptr && g_stageNo == STAGE_3; ++turn) {
    pilot.Steer();
    if (!game.Turns(1)) break;
    const int32_t phase = g_stagePhase;
    const bool serpentThere = harness::BossFight::Part(KIND_BOSS3A) != nullptr;
    if (phase == PHASE_BOSS && serpentThere) run.serpentFight = true;
    if (run.serpentFight && !serpentThere && !run.serpentOver) {
      run.serpentOver = true;
      run.serpentEndFrame = g_stageFrame;
    }
    if (TaskFindKind(TASK_DECOR, KIND_LONG_SHIP) != nullptr) run.longShip = true;
    if (TaskFindKind(TASK_DECOR, KIND_GIANT_SHIP) != nullptr) run.giantShip = true;
    if (phase == PHASE_WARNING) run.warning = true;
    if (phase == PHASE_BOSS && harness::BossFight::Part(KIND_BOSS3B) != nullptr) run.bossFight = true;
    if (phase == PHASE_TALLY && lastPhase != PHASE_TALLY && !run.bossDestroyed) {
      run.bossDestroyed = true;
      run.bossDestroyedAt = g_stageFrame;
    }
    if (phase == PHASE_FADE_OUT && run.directorTallyGrey < 0) {
      if (auto* d = TaskFind<Stage3>(TASK_SCENE, 0)) run.directorTallyGrey = d->brightness;
      if (auto* l = TaskFind<StageBG3>(TASK_BACKGROUND, 0)) run.layerTallyGrey = l->brightness;
    }
    if (phase == PHASE_NEXT_SCENE) run.nextScene = true;
    lastPhase = phase;
    run.peakTasks = std::max(run.peakTasks, g_taskCount);
    if (auto* score = TaskFind<Score>(TASK_SCORE, 0)) run.score = score->score;
    if (!serpentShot && run.serpentFight && g_stageFrame % 100 == 50) {
      Shot(game, "serpent");
      serpentShot = true;
    }
    if (!longShipShot && g_stageFrame == 6900) {
      Shot(game, "longship");
      longShipShot = true;
    }
    if (!bossShot && run.bossFight && g_stageFrame >= 12700) {
      Shot(game, "boss");
      bossShot = true;
    }
  }
  run.livesAdded = pilot.LivesAdded();
  run.turns = game.TurnCount();
  return run;
}

TEST(Stage3Run, FromTheTitleThroughTheSerpentTheBossAndTheTallyToTheNextScene) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const char* seedText = std::getenv("KV_PLAYTHROUGH_SEED");
  const unsigned seed = seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : 11u;
  Game game;
  const RunSeen run = PlayStage3(seed, game);
  std::printf("[ run ] seed %u: %u turns, serpent over at %u, boss destroyed at %u, peak %u tasks, %d lives added, "
              "score %u\n",
              seed, run.turns, run.serpentEndFrame, run.bossDestroyedAt, run.peakTasks, run.livesAdded, run.score);
  EXPECT_TRUE(run.serpentFight);
  ASSERT_TRUE(run.serpentOver);
  // Shot down or gone by itself at 4800: either way the clock goes on from 4800.
  EXPECT_GE(run.serpentEndFrame, kSerpentEndFrame);
  EXPECT_LE(run.serpentEndFrame, kSerpentEndFrame + 2);
  EXPECT_TRUE(run.longShip);
  EXPECT_TRUE(run.giantShip);
  EXPECT_TRUE(run.warning);
  EXPECT_TRUE(run.bossFight);
  ASSERT_TRUE(run.bossDestroyed) << "the boss outlived " << run.turns << " turns";
  EXPECT_GT(run.bossDestroyedAt, 12000u);
  EXPECT_LT(run.bossDestroyedAt, 18000u) << "only after its time-out";
  EXPECT_EQ(run.directorTallyGrey, 128);
  EXPECT_EQ(run.layerTallyGrey, 96);
  EXPECT_TRUE(run.nextScene);
  EXPECT_EQ(g_stageNo, STAGE_BONUS) << "no hand-over after " << run.turns << " turns";
  EXPECT_NE(dynamic_cast<Bonus*>(TaskFind<TaskEx>(TASK_SCENE, 0)), nullptr);
  EXPECT_TRUE(game.Boxes().empty()) << game.Boxes()[0].text;
  EXPECT_LT(run.peakTasks, 900u);
}

// Two runs of one seed are one run: every choice of the pilot and every
// rand() of the game come out the same.
TEST(Stage3Run, TheSameSeedPlaysTheSameRun) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  RunSeen runs[2];
  for (RunSeen& run : runs) {
    Game game;
    run = PlayStage3(5, game);
  }
  EXPECT_EQ(runs[0].turns, runs[1].turns);
  EXPECT_EQ(runs[0].serpentEndFrame, runs[1].serpentEndFrame);
  EXPECT_EQ(runs[0].bossDestroyedAt, runs[1].bossDestroyedAt);
  EXPECT_EQ(runs[0].score, runs[1].score);
  EXPECT_EQ(runs[0].livesAdded, runs[1].livesAdded);
  EXPECT_EQ(runs[0].peakTasks, runs[1].peakTasks);
  EXPECT_TRUE(runs[0].bossDestroyed);
}

}  // namespace
