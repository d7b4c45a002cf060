// Stage 7 played through on NORMAL by the scripted pilot, started from the
// menu's start digit as a player whose save offers the stage: the boss
// request, the warning, the final boss waking, the fight to its death by the
// ship's own fire, the tally with the lives bonus, and the branch: a run
// begun at stage 7 ends in "TO BE CONTINUED" and the game-over screen, one
// begun at stage 1 goes on to the final escape; no message box, a bounded
// task list.
//
//   ./build/tests/test_playthrough --gtest_filter='Stage7Run.*'
//   KV_PLAYTHROUGH_SHOT=/tmp/run7 ...   (writes /tmp/run7-tunnel.png,
//   /tmp/run7-boss.png, /tmp/run7-laser.png)
//   KV_PLAYTHROUGH_SEED=n ...   (another seed than 11)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "combat/bosses/boss7.h"
#include "combat/player/control_player.h"
#include "combat/player/score.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/stages/stage6/stage6.h"
#include "scenes/stages/stage7/stage7.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"
#include "tests/playthrough/stage_run.h"

namespace {

using harness::Game;

struct Stage7End {
  bool done = false;
  bool destroyed = false;
  uint32_t destroyedAt = 0;
  uint32_t turns = 0;
  uint32_t score = 0;
  uint32_t peakTasks = 0;
  int livesAdded = 0;
  bool gameOver = false;
  bool toBeContinued = false;
  bool lastSequence = false;
  bool endingScene = false;  // the director gone, a scene after it from the last sequence on
  bool operator==(const Stage7End&) const = default;
};

Stage7End PlayStage7(Game& game, unsigned seed, bool fromStage1, bool photos) {
  Stage7End end;
  harness::Options options;
  options.seed = seed;
  options.nullRenderer = true;
  EXPECT_TRUE(harness::StartRunAt(game, STAGE_7, DIFF_NORMAL, options));
  EXPECT_EQ(g_stageNo, STAGE_7);
  // A run that began at stage 1 carries this flag through every stage.
  if (fromStage1) g_runFlag = RUN_FROM_STAGE1;
  playthrough::Pilot pilot;
  playthrough::StageRun run(game, pilot);
  if (photos) {
    run.photos = {{700, "tunnel"}, {1700, "intro"}, {2000, "boss"}};
    // A beam at its full length.
    run.photoIf = [] {
      const auto* laser = TaskFind<TaskEx>(TASK_LASER, 0);
      return laser != nullptr && laser->kind == 1 && laser->counter == 30;
    };
    run.photoIfName = "laser";
  }
  end.done = run.PlayStage(STAGE_7, 20000);
  // On the way to the ending the stage number is 98 already: the run
  // stops on the turn of PHASE_NEXT_SCENE, one before the next scene.
  if (end.done && TaskFind(TASK_GAMEOVER, 0) == nullptr) game.Turns(1);
  end.destroyed = run.seen[PHASE_BOSS_DESTROYED].seen;
  end.destroyedAt = run.seen[PHASE_BOSS_DESTROYED].frame;
  EXPECT_TRUE(run.seen[PHASE_BOSS_REQUEST].seen);
  EXPECT_EQ(run.seen[PHASE_BOSS_REQUEST].frame, kStage7BossRequestFrame + 1);
  EXPECT_TRUE(run.seen[PHASE_WARNING].seen);
  EXPECT_EQ(run.seen[PHASE_WARNING].frame, kStage7WarningFrame + 1);
  EXPECT_TRUE(run.seen[PHASE_BOSS_FINALE].seen) << "the boss burns before it falls";
  EXPECT_TRUE(run.seen[PHASE_TALLY].seen) << "the tally waits for:" << playthrough::EnemiesLeft();
  end.toBeContinued = run.texts.count("TO BE CONTINUED") == 1;
  end.lastSequence = run.texts.count("Last Sequence") == 1;
  end.turns = game.TurnCount();
  end.peakTasks = run.peakTasks;
  end.livesAdded = pilot.LivesAdded();
  if (auto* score = TaskFind<Score>(TASK_SCORE, 0)) end.score = score->score;
  end.gameOver = TaskFind(TASK_GAMEOVER, 0) != nullptr;
  end.endingScene = dynamic_cast<Stage7*>(TaskFind<TaskEx>(TASK_SCENE, 0)) == nullptr && TaskFind(TASK_SCENE, 0) != nullptr &&
                    g_stageNo >= STAGE_LAST_SEQUENCE;
  EXPECT_TRUE(game.Boxes().empty()) << game.Boxes()[0].text;
  return end;
}

unsigned Seed() {
  const char* seed = std::getenv("KV_PLAYTHROUGH_SEED");
  return seed ? unsigned(std::strtoul(seed, nullptr, 10)) : 11u;
}

TEST(Stage7Run, FromTheMenuThroughTheFinalBossAndTheTallyToTheGameOverScreen) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  const Stage7End end = PlayStage7(game, Seed(), false, true);
  std::printf("[ run ] stage 7 seed %u: %u turns, boss destroyed at %u, peak %u tasks, %d lives added, score %u\n",
              Seed(), end.turns, end.destroyedAt, end.peakTasks, end.livesAdded, end.score);
  ASSERT_TRUE(end.destroyed) << "the boss outlived " << end.turns << " turns";
  EXPECT_GT(end.destroyedAt, kStage7BossStartFrame);
  EXPECT_LE(end.destroyedAt, 17601u) << "only after its time-out";
  ASSERT_TRUE(end.done);
  EXPECT_TRUE(end.toBeContinued);
  EXPECT_FALSE(end.lastSequence);
  EXPECT_TRUE(end.gameOver);
  EXPECT_LT(end.peakTasks, 900u);
}

TEST(Stage7Run, ARunFromStage1GoesOnToTheFinalEscapeTheEndingsAndTheTitle) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  const Stage7End end = PlayStage7(game, Seed(), true, false);
  ASSERT_TRUE(end.destroyed);
  ASSERT_TRUE(end.done);
  EXPECT_TRUE(end.lastSequence);
  EXPECT_FALSE(end.toBeContinued);
  EXPECT_TRUE(end.endingScene);
  EXPECT_FALSE(end.gameOver);
  // On through the escape and the endings to the game-over screen and the
  // title, the scenes in their order.
  playthrough::Pilot pilot;
  std::vector<int32_t> scenes = {g_stageNo};
  for (int turn = 0; turn < 30000 && TaskFind(TASK_TITLE, 0) == nullptr; ++turn) {
    pilot.Steer();
    if (!game.Turns(1)) break;
    if (g_stageNo != scenes.back()) scenes.push_back(g_stageNo);
  }
  EXPECT_NE(TaskFind(TASK_TITLE, 0), nullptr) << "no title after the endings";
  std::string order;
  for (int32_t s : scenes) order.append(" ").append(std::to_string(s));
  std::printf("[ run ] after stage 7:%s\n", order.c_str());
  // The escape (99), then endings 2, 3, 4, 6, 5, 7 and 8 (100-106), then the title.
  const std::vector<int32_t> endings = {99, 100, 101, 102, 104, 103, 105, 106};
  ASSERT_GE(scenes.size(), endings.size());
  EXPECT_EQ(std::vector<int32_t>(scenes.begin(), scenes.begin() + long(endings.size())), endings) << order;
  EXPECT_TRUE(game.Boxes().empty()) << game.Boxes()[0].text;
}

TEST(Stage7Run, TheSameSeedPlaysTheSameRun) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Stage7End a, b;
  {
    Game game;
    a = PlayStage7(game, 5, false, false);
  }
  {
    Game game;
    b = PlayStage7(game, 5, false, false);
  }
  EXPECT_TRUE(a.destroyed);
  EXPECT_TRUE(a == b) << "turns " << a.turns << "/" << b.turns << " score " << a.score << "/" << b.score;
}

// A run begun at stage 6 flies on into stage 7: stage 6's tile layer goes
// on under the tunnel, and the run, begun after stage 3, ends in "TO BE
// CONTINUED" and the game-over screen.
TEST(Stage7Run, FromStage6IntoStage7WithItsTileLayerToTheGameOverScreen) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  harness::Options options;
  options.seed = Seed();
  options.nullRenderer = true;
  ASSERT_TRUE(harness::StartRunAt(game, STAGE_6, DIFF_NORMAL, options));
  playthrough::Pilot pilot;
  playthrough::StageRun six(game, pilot);
  ASSERT_TRUE(six.PlayStage(STAGE_6, 26000));
  ASSERT_NE(TaskFind<TaskEx>(TASK_SCENE, 0), nullptr);
  ASSERT_NE(dynamic_cast<Stage7*>(TaskFind<TaskEx>(TASK_SCENE, 0)), nullptr) << "stage 6 hands over to stage 7";
  game.Turns(1);
  EXPECT_NE(TaskFind<StageBG6>(TASK_BACKGROUND, 0), nullptr) << "the tile layer lives on";
  playthrough::StageRun seven(game, pilot);
  seven.photos = {{60, "from6"}};
  ASSERT_TRUE(seven.PlayStage(STAGE_7, 20000));
  EXPECT_TRUE(seven.seen[PHASE_BOSS_DESTROYED].seen);
  EXPECT_EQ(seven.texts.count("TO BE CONTINUED"), 1u);
  EXPECT_NE(TaskFind(TASK_GAMEOVER, 0), nullptr);
  EXPECT_TRUE(game.Boxes().empty()) << game.Boxes()[0].text;
  EXPECT_LT(std::max(six.peakTasks, seven.peakTasks), 900u);
}

}  // namespace
