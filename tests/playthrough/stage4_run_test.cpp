// The bonus stage and stage 4 played on NORMAL by the scripted pilot:
//  - the bonus stage from the menu's start digit, to the timer's end, the
//    pod tally and the hand-over to stage 4;
//  - stage 4 from the menu's start digit: the dash, the formations, the map
//    rows, the warning, the boss request, the boss's death by the ship's own
//    fire, the tally and the hand-over to the next scene (stage 5, not
//    built yet: the game-over screen), with no message box and a bounded
//    task list; the same seed plays the same stage.
// (The run from stage 1 goes on through stage 3, the bonus stage and
// stage 4: Stage1Run.)
//
//   ./build/tests/test_playthrough --gtest_filter='Stage4Run.*:BonusRun.*'
//   KV_PLAYTHROUGH_SHOT=/tmp/run4 ...   (writes /tmp/run4-bonus.png,
//   /tmp/run4-formation.png, /tmp/run4-walls.png, /tmp/run4-boss.png,
//   /tmp/run4-flight.png)
//   KV_PLAYTHROUGH_SEED=n ...   (another seed than 11)
//   DISPLAY=:0 KV_PLAYTHROUGH_WINDOW=1 ...   (the run in a real window)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "combat/bosses/boss4.h"
#include "combat/player/score.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/stages/bonus/bonus.h"
#include "scenes/stages/stage4/stage4.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"
#include "tests/playthrough/stage_run.h"

namespace {

using harness::Game;
using playthrough::PhaseSeen;

unsigned Seed() {
  const char* seed = std::getenv("KV_PLAYTHROUGH_SEED");
  return seed ? unsigned(std::strtoul(seed, nullptr, 10)) : 11u;
}

// With KV_PLAYTHROUGH_WINDOW set (and an X display) the run is shown in a
// real window, every frame drawn.
bool StartAt(Game& game, int32_t stage, unsigned seed) {
  harness::Options options;
  options.seed = seed;
  options.nullRenderer = std::getenv("KV_PLAYTHROUGH_WINDOW") == nullptr;
  if (!options.nullRenderer) options.videoDriver = nullptr;
  return harness::StartRunAt(game, stage, DIFF_NORMAL, options);
}

// The bonus stage flown through: the clock ran out, the tally paid for the
// pods or said there were none, and stage 4 came.
void ExpectBonusPlayed(const playthrough::StageRun& run) {
  const PhaseSeen* seen = run.seen;
  EXPECT_TRUE(run.texts.count("- BONUS STAGE -"));
  ASSERT_TRUE(seen[PHASE_BOSS_DESTROYED].seen) << "the clock never ran out";
  // 6559 hundredths at 1 to 4 a frame.
  EXPECT_GE(seen[PHASE_BOSS_DESTROYED].frame, 1640u);
  EXPECT_LE(seen[PHASE_BOSS_DESTROYED].frame, 6600u);
  ASSERT_TRUE(seen[PHASE_TALLY].seen) << "the tally waits for:" << playthrough::EnemiesLeft();
  EXPECT_TRUE(run.texts.count("STAGE CLEAR"));
  bool podLine = run.texts.count("  SPECIAL BONUS   NOTHING") > 0;
  for (const std::string& t : run.texts) podLine = podLine || t.rfind("SPECIAL BONUS     00", 0) == 0;
  EXPECT_TRUE(podLine);
  EXPECT_TRUE(seen[PHASE_NEXT_SCENE].seen);
  EXPECT_EQ(g_stageNo, STAGE_4);
  EXPECT_NE(dynamic_cast<Stage4*>(TaskFind<TaskEx>(TASK_SCENE, 0)), nullptr);
  EXPECT_EQ(TaskCount(TASK_OPTION), 2u) << "the pods gone, the two of the ship left";
}

// Stage 4 flown through to the hand-over into stage 5.
void ExpectStage4Played(const playthrough::StageRun& run, const Game& game) {
  const PhaseSeen* seen = run.seen;
  EXPECT_TRUE(run.texts.count("- STAGE 04 -"));
  ASSERT_TRUE(seen[PHASE_WARNING].seen);
  EXPECT_EQ(seen[PHASE_WARNING].frame, 13601u);
  EXPECT_TRUE(run.texts.count("WARNING"));
  ASSERT_TRUE(seen[PHASE_BOSS_REQUEST].seen);
  EXPECT_EQ(seen[PHASE_BOSS_REQUEST].bossStart, 14200);
  ASSERT_TRUE(seen[PHASE_BOSS].seen);
  ASSERT_TRUE(seen[PHASE_BOSS_DESTROYED].seen) << "the boss outlived " << game.TurnCount() << " turns";
  EXPECT_GT(seen[PHASE_BOSS_DESTROYED].frame, 14200u);
  EXPECT_LT(seen[PHASE_BOSS_DESTROYED].frame, 20200u) << "only after its time-out";
  EXPECT_FALSE(seen[PHASE_BOSS_DESTROYED].bossThere);
  ASSERT_TRUE(seen[PHASE_TALLY].seen);
  EXPECT_TRUE(seen[PHASE_FADE_OUT].seen) << "the tally waits for:" << playthrough::EnemiesLeft();
  EXPECT_TRUE(run.texts.count("STAGE CLEAR"));
  EXPECT_TRUE(seen[PHASE_NEXT_SCENE].seen);
  EXPECT_EQ(dynamic_cast<Stage4*>(TaskFind<TaskEx>(TASK_SCENE, 0)), nullptr);
  EXPECT_EQ(TaskCount(TASK_TILE), 0u);
  EXPECT_EQ(g_stageNo, STAGE_5);  // the new spawner's script number
  EXPECT_TRUE(game.Boxes().empty()) << game.Boxes()[0].text;
  EXPECT_LT(run.peakTasks, 900u);
}

TEST(BonusRun, FromTheMenuToTheTimersEndThePodTallyAndStage4) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(StartAt(game, STAGE_BONUS, Seed()));
  ASSERT_NE(dynamic_cast<Bonus*>(TaskFind<TaskEx>(TASK_SCENE, 0)), nullptr);
  playthrough::Pilot pilot;
  playthrough::StageRun run(game, pilot);
  run.photos = {{700, "bonus"}};
  ASSERT_TRUE(run.PlayStage(STAGE_BONUS, 9000));
  std::printf("[ run ] bonus: %u turns, time up at %u, peak %u tasks, %d lives added\n", game.TurnCount(),
              run.seen[PHASE_BOSS_DESTROYED].frame, run.peakTasks, pilot.LivesAdded());
  ExpectBonusPlayed(run);
  EXPECT_EQ(pilot.LivesAdded(), 0) << "a ship lost here costs no life";
  EXPECT_TRUE(game.Boxes().empty());
  EXPECT_LT(run.peakTasks, 900u);
}

TEST(Stage4Run, FromTheMenuThroughTheBossAndTheTallyToTheNextScene) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(StartAt(game, STAGE_4, Seed()));
  ASSERT_NE(dynamic_cast<Stage4*>(TaskFind<TaskEx>(TASK_SCENE, 0)), nullptr);
  playthrough::Pilot pilot;
  playthrough::StageRun run(game, pilot);
  run.photos = {{200, "dash"}, {2200, "formation"}, {8000, "walls"}, {15000, "boss"}, {15800, "flight"}};
  ASSERT_TRUE(run.PlayStage(STAGE_4, 26000));
  std::printf("[ run ] stage 4: %u turns, peak %u tasks, %d lives added, boss destroyed at frame %u\n",
              game.TurnCount(), run.peakTasks, pilot.LivesAdded(), run.seen[PHASE_BOSS_DESTROYED].frame);
  ExpectStage4Played(run, game);
}

// Where a stage-4 run stands when its tally begins.
struct Stage4End {
  uint32_t frame = 0, score = 0, tasks = 0;
  int livesAdded = 0;
  float shipX = 0.0f, scrollX = 0.0f;
  bool operator==(const Stage4End&) const = default;
};

Stage4End RunToTheTally(unsigned seed) {
  Stage4End end;
  Game game;
  if (!StartAt(game, STAGE_4, seed)) return end;
  playthrough::Pilot pilot;
  for (int turn = 0; turn < 24000 && g_stagePhase != PHASE_TALLY; ++turn) {
    pilot.Steer();
    if (!game.Turns(1)) return end;
  }
  end.frame = g_stageFrame;
  if (auto* score = TaskFind<Score>(TASK_SCORE, 0)) end.score = score->score;
  TaskInfo ship;
  if (ShipInfo(&ship)) end.shipX = ship.x;
  end.scrollX = g_scrollX;
  end.livesAdded = pilot.LivesAdded();
  end.tasks = g_taskCount;
  return end;
}

TEST(Stage4Run, TheSameSeedPlaysTheSameRun) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const Stage4End a = RunToTheTally(5);
  const Stage4End b = RunToTheTally(5);
  ASSERT_GT(a.frame, 14200u);
  EXPECT_TRUE(a == b) << "frame " << a.frame << "/" << b.frame << " score " << a.score << "/" << b.score;
}

}  // namespace
