// Stage 6 played through on NORMAL by the scripted pilot, started from the
// menu's start digit as a player whose save offers the stage: the spawn
// map's rows, the sinking core, the warning, the boss from its map cell, the
// fight to the body's death by the ship's own fire, the tally and the
// hand-over to stage 7 (not built yet: its stand-in ends the run), with the
// tile layer living on into it, no message box and a bounded task list.
//
//   ./build/tests/test_playthrough --gtest_filter='Stage6Run.*'
//   KV_PLAYTHROUGH_SHOT=/tmp/run6 ...   (writes /tmp/run6-start.png, /tmp/run6-trench.png,
//   /tmp/run6-core.png, /tmp/run6-boss.png)
//   KV_PLAYTHROUGH_SEED=n ...   (another seed than 11)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "combat/bosses/boss6.h"
#include "combat/player/score.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/stages/stage6/stage6.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"
#include "tests/playthrough/stage_run.h"

namespace {

using harness::Game;

struct Stage6End {
  uint32_t turns = 0, bossAt = 0, destroyedAt = 0, score = 0, peak = 0;
  int livesAdded = 0;
  bool operator==(const Stage6End&) const = default;
};

bool StartStage6(Game& game, unsigned seed) {
  harness::Options options;
  options.seed = seed;
  options.nullRenderer = true;
  return harness::StartRunAt(game, STAGE_6, DIFF_NORMAL, options);
}

Stage6End PlayStage6(Game& game, playthrough::Pilot& pilot, playthrough::StageRun& run) {
  Stage6End end;
  run.photos = {{300, "start"}, {3000, "trench"}, {12000, "core"}, {16200, "boss"}};
  run.PlayStage(STAGE_6, 26000);
  end.turns = game.TurnCount();
  end.bossAt = run.seen[PHASE_BOSS].frame;
  end.destroyedAt = run.seen[PHASE_BOSS_DESTROYED].frame;
  if (auto* score = TaskFind<Score>(TASK_SCORE, 0)) end.score = score->score;
  end.peak = run.peakTasks;
  end.livesAdded = pilot.LivesAdded();
  return end;
}

TEST(Stage6Run, FromTheMenuThroughTheBossAndTheTallyToStage7) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const char* seedText = std::getenv("KV_PLAYTHROUGH_SEED");
  const unsigned seed = seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : 11u;
  Game game;
  ASSERT_TRUE(StartStage6(game, seed));
  ASSERT_EQ(g_stageNo, STAGE_6);
  playthrough::Pilot pilot;
  playthrough::StageRun stageRun(game, pilot);
  playthrough::StageRun* run = &stageRun;
  const Stage6End end = PlayStage6(game, pilot, stageRun);
  const playthrough::PhaseSeen* seen = run->seen;
  std::printf("[ run ] stage 6 seed %u: %u turns, boss at %u, destroyed at %u, peak %u tasks, %d lives added, "
              "score %u\n",
              seed, end.turns, end.bossAt, end.destroyedAt, end.peak, end.livesAdded, end.score);
  EXPECT_TRUE(run->texts.count("- STAGE 06 -"));
  ASSERT_TRUE(seen[PHASE_WARNING].seen);
  EXPECT_EQ(seen[PHASE_WARNING].frame, kStage6WarningFrame + 1);
  EXPECT_TRUE(run->texts.count("WARNING"));
  // The boss comes from its map cell, after the warning; no request.
  EXPECT_FALSE(seen[PHASE_BOSS_REQUEST].seen);
  ASSERT_TRUE(seen[PHASE_BOSS].seen);
  EXPECT_GT(seen[PHASE_BOSS].frame, kStage6WarningFrame);
  EXPECT_LT(seen[PHASE_BOSS].frame, 15500u);
  EXPECT_EQ(seen[PHASE_BOSS].bossStart, static_cast<int32_t>(seen[PHASE_BOSS].frame) - 1 + 10000);
  ASSERT_TRUE(seen[PHASE_BOSS_DESTROYED].seen) << "the boss outlived " << end.turns << " turns";
  EXPECT_LT(seen[PHASE_BOSS_DESTROYED].frame, seen[PHASE_BOSS].frame + 16000) << "only after its time-out";
  EXPECT_FALSE(seen[PHASE_BOSS_DESTROYED].bossThere);
  ASSERT_TRUE(seen[PHASE_TALLY].seen);
  EXPECT_TRUE(seen[PHASE_FADE_OUT].seen) << "the tally waits for:" << playthrough::EnemiesLeft();
  EXPECT_TRUE(run->texts.count("STAGE CLEAR"));
  ASSERT_TRUE(seen[PHASE_NEXT_SCENE].seen);
  // Stage 6 gone, its tiles and backdrop with it; its tile layer lives on.
  EXPECT_EQ(dynamic_cast<Stage6*>(TaskFind<TaskEx>(TASK_SCENE, 0)), nullptr);
  EXPECT_EQ(TaskCount(TASK_TILE), 0u);
  EXPECT_EQ(TaskCount(TASK_ENEMY_INTANGIBLE), 0u);
  EXPECT_NE(TaskFind<StageBG6>(TASK_BACKGROUND, 0), nullptr);
  EXPECT_EQ(g_stageNo, STAGE_7);  // the new spawner's script number
  EXPECT_TRUE(game.Boxes().empty()) << game.Boxes()[0].text;
  EXPECT_LT(end.peak, 900u);
}

TEST(Stage6Run, TheSameSeedPlaysTheSameRun) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Stage6End runs[2];
  for (Stage6End& r : runs) {
    Game game;
    ASSERT_TRUE(StartStage6(game, 5));
    playthrough::Pilot pilot;
    playthrough::StageRun run(game, pilot);
    r = PlayStage6(game, pilot, run);
  }
  EXPECT_GT(runs[0].destroyedAt, 0u);
  EXPECT_TRUE(runs[0] == runs[1]) << runs[0].turns << "/" << runs[1].turns << " score " << runs[0].score << "/"
                                  << runs[1].score;
}

}  // namespace
