// Stage 2 played through on NORMAL by the scripted pilot, started from the
// menu's start digit as a player whose save offers the stage: the warning
// signs, the walls and deadly edges, the warning, the boss request, the
// fight to the core's death by the ship's own fire, the tally and the
// hand-over to the next scene, with no message box and a bounded task list.
//
//   ./build/tests/test_playthrough --gtest_filter='Stage2Run.*'
//   KV_PLAYTHROUGH_SHOT=/tmp/run2 ./build/tests/test_playthrough --gtest_filter='Stage2Run.*'
//   (writes /tmp/run2-walls.png, /tmp/run2-boss.png and /tmp/run2-core.png)
//   KV_PLAYTHROUGH_SEED=n ...   (another seed than 11)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "combat/bosses/boss2.h"
#include "combat/enemies/control_enemy.h"
#include "combat/enemies/enemy.h"
#include "combat/player/control_player.h"
#include "combat/player/score.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/factory.h"
#include "scenes/stages/stage2/stage2.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"
#include "tests/playthrough/stage_run.h"

namespace {

using harness::Game;

TEST(Stage2Run, FromTheMenuThroughTheBossAndTheTallyToTheNextScene) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  harness::Options options;
  const char* seed = std::getenv("KV_PLAYTHROUGH_SEED");
  options.seed = seed ? unsigned(std::strtoul(seed, nullptr, 10)) : 11u;
  options.nullRenderer = true;
  ASSERT_TRUE(harness::StartRunAt(game, STAGE_2, DIFF_NORMAL, options));
  ASSERT_EQ(g_stageNo, STAGE_2);
  ASSERT_NE(TaskFind<Stage2>(TASK_SCENE, 0), nullptr);

  playthrough::Pilot pilot;
  playthrough::StageRun run(game, pilot);
  run.photos = {{4300, "walls"}, {10800, "boss"}};
  run.photoWhenCore = "core";
  ASSERT_TRUE(run.PlayStage(STAGE_2, 24000));
  const playthrough::PhaseSeen* seen = run.seen;
  std::printf("[ run ] stage 2: %u turns, peak %u tasks, %d lives added, boss destroyed at frame %u\n",
              game.TurnCount(), run.peakTasks, pilot.LivesAdded(), seen[PHASE_BOSS_DESTROYED].frame);

  // The director counts its frame at the end of its update: what it did at
  // frame N is seen with the clock at N + 1.
  EXPECT_TRUE(run.texts.count("- STAGE 02 -"));
  ASSERT_TRUE(seen[PHASE_WARNING].seen);
  EXPECT_EQ(seen[PHASE_WARNING].frame, 10001u);
  EXPECT_TRUE(run.texts.count("WARNING"));
  ASSERT_TRUE(seen[PHASE_BOSS_REQUEST].seen);
  EXPECT_EQ(seen[PHASE_BOSS_REQUEST].frame, 10601u);
  EXPECT_EQ(seen[PHASE_BOSS_REQUEST].bossStart, 10400);
  ASSERT_TRUE(seen[PHASE_BOSS].seen);
  EXPECT_EQ(seen[PHASE_BOSS].frame, 10601u);
  // The ship falls first and leaves the phase; the freed core's death ends
  // the fight, shot down by the ship before its time-out.
  EXPECT_TRUE(run.shipDown);
  EXPECT_TRUE(run.coreSeen);
  ASSERT_TRUE(seen[PHASE_BOSS_DESTROYED].seen) << "the boss outlived " << game.TurnCount() << " turns";
  EXPECT_GT(seen[PHASE_BOSS_DESTROYED].frame, 10601u);
  EXPECT_LE(seen[PHASE_BOSS_DESTROYED].frame, 16401u) << "only after its time-out";
  EXPECT_FALSE(seen[PHASE_BOSS_DESTROYED].bossThere);
  // The tally and the hand-over: stage 2 gone, the next scene's spawner.
  ASSERT_TRUE(seen[PHASE_TALLY].seen);
  EXPECT_TRUE(seen[PHASE_FADE_OUT].seen) << "the tally waits for:" << playthrough::EnemiesLeft();
  EXPECT_TRUE(run.texts.count("STAGE CLEAR"));
  EXPECT_TRUE(seen[PHASE_NEXT_SCENE].seen);
  EXPECT_EQ(dynamic_cast<Stage2*>(TaskFind<TaskEx>(TASK_SCENE, 0)), nullptr);
  EXPECT_EQ(TaskCount(TASK_TILE), 0u);
  EXPECT_EQ(g_stageNo, 3);  // the new spawner's script number
  EXPECT_TRUE(game.Boxes().empty()) << game.Boxes()[0].text;
  EXPECT_LT(run.peakTasks, 600u);
}

// Where a stage-2 run stands when its tally begins.
struct Stage2End {
  uint32_t frame = 0, score = 0, tasks = 0;
  int kills = 0, appeared = 0, livesAdded = 0;
  float shipX = 0.0f;
  bool operator==(const Stage2End&) const = default;
};

Stage2End RunToTheTally(unsigned seed) {
  Stage2End end;
  Game game;
  harness::Options options;
  options.seed = seed;
  options.nullRenderer = true;
  if (!harness::StartRunAt(game, STAGE_2, DIFF_NORMAL, options)) return end;
  playthrough::Pilot pilot;
  for (int turn = 0; turn < 20000 && g_stagePhase != PHASE_TALLY; ++turn) {
    pilot.Steer();
    if (!game.Turns(1)) return end;
  }
  end.frame = g_stageFrame;
  if (auto* score = TaskFind<Score>(TASK_SCORE, 0)) {
    end.score = score->score;
    StageStats stats;
    score->GetStats(&stats);
    end.kills = stats.kills;
    end.appeared = stats.appeared;
  }
  TaskInfo ship;
  if (ShipInfo(&ship)) end.shipX = ship.x;
  end.livesAdded = pilot.LivesAdded();
  end.tasks = g_taskCount;
  return end;
}

TEST(Stage2Run, TheSameSeedPlaysTheSameRun) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const Stage2End a = RunToTheTally(5);
  const Stage2End b = RunToTheTally(5);
  const Stage2End c = RunToTheTally(6);
  ASSERT_GT(a.frame, 10601u);
  EXPECT_TRUE(a == b) << "frame " << a.frame << "/" << b.frame << " score " << a.score << "/" << b.score;
  EXPECT_GT(c.frame, 10601u);
  EXPECT_FALSE(a == c) << "another seed, yet the same run";
}

}  // namespace
