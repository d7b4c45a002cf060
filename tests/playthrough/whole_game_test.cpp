// Whole games, as a player starts them from the title's menu, flown by the
// scripted pilot (it gives the ship the game's own extend on its last life,
// so a run is never cut short by a game over): every scene in its order to
// the game's end, the game-over screen and the title, with no message box,
// a bounded task count, the same run for the same seed, and the save file's
// values afterwards.
//
//   ./build-test/tests/test_playthrough --gtest_filter='WholeGame*'
//   KV_WHOLE_GAME_TRACE=1 ...   (prints each scene as it starts)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "combat/player/player.h"
#include "core/data/save.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"
#include "scenes/factory.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"

namespace {

using harness::Game;

// A whole game takes well under this many turns.
constexpr int kMaxTurns = 400000;
constexpr uint32_t kTaskBound = 1500;

struct GameSeen {
  std::vector<int32_t> scenes;  // g_stageNo of each scene as it starts
  std::set<std::string> texts;  // every pop-up text
  bool gameOver = false;        // the game-over screen came
  int32_t titlePhase = -1;      // the title's phase at the end (-1: none)
  uint32_t peakTasks = 0;
  size_t boxes = 0;
  uint32_t turns = 0;
  int32_t runFlagAtEnding = RUN_NONE;  // as the first ending found it
  SaveValues saved;
  bool saveRead = false;
};

struct WholeCase {
  const char* name;
  int32_t difficulty;
  int32_t startStage;
  SaveValues save;          // the save file the game starts with
  bool loseTheEscape;       // the ship is shot down on the way out
  unsigned seed;
};

GameSeen PlayWholeGame(const WholeCase& c) {
  GameSeen seen;
  Game game;
  harness::Options options;
  options.seed = c.seed;
  options.saveFile = harness::SaveFile(c.save);
  EXPECT_TRUE(harness::StartRunAt(game, c.startStage, c.difficulty, options)) << c.name;
  const bool trace = std::getenv("KV_WHOLE_GAME_TRACE") != nullptr;
  playthrough::Pilot pilot;
  bool shot = false;
  for (int turn = 0; turn < kMaxTurns; ++turn) {
    if (c.loseTheEscape && !shot && g_stageNo == STAGE_ENDING1 && g_stageFrame == 1500) {
      if (auto* ship = TaskFind<Player>(TASK_PLAYER, 0)) {
        ship->Damage(kDamageHeavy);
        shot = true;
      }
    }
    pilot.Steer();
    if (!game.Turns(1)) break;
    const bool title = TaskFind(TASK_TITLE, 0) != nullptr;
    if (title) break;
    if (TaskFind(TASK_GAMEOVER, 0) != nullptr) {
      seen.gameOver = true;
    } else if (TaskFind(TASK_SCENE, 0) != nullptr && (seen.scenes.empty() || seen.scenes.back() != g_stageNo)) {
      seen.scenes.push_back(g_stageNo);
      if (g_stageNo == STAGE_ENDING2) seen.runFlagAtEnding = g_runFlag;
      if (trace) std::printf("[ whole %s ] scene %d at turn %u\n", c.name, g_stageNo, game.TurnCount());
    }
    for (TaskEx& t : TasksOf(TASK_NONE))
      if (auto* m = dynamic_cast<message*>(&t)) seen.texts.insert(m->text);
    seen.peakTasks = std::max(seen.peakTasks, g_taskCount);
  }
  if (auto* title = TaskFind<TaskEx>(TASK_TITLE, 0)) seen.titlePhase = title->state;
  seen.boxes = game.Boxes().size();
  seen.turns = game.TurnCount();
  game.ReleaseKeys();
  EXPECT_EQ(game.Stop(), 0) << c.name;
  std::ifstream in(std::filesystem::path(game.Folder()) / "Sdata.dat", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  seen.saveRead = ParseSave(bytes.data(), bytes.size(), &seen.saved);
  return seen;
}

SaveValues Save(int32_t stageReached, int32_t hardCleared) {
  SaveValues v;
  v.stageReached = stageReached;
  v.hardCleared = hardCleared;
  return v;
}

std::string Scenes(const std::vector<int32_t>& scenes) {
  std::string out;
  for (int32_t s : scenes) out.append(" ").append(std::to_string(s));
  return out;
}

void ExpectCleanEnd(const WholeCase& c, const GameSeen& seen) {
  EXPECT_EQ(seen.boxes, 0u) << c.name;
  EXPECT_TRUE(seen.gameOver) << c.name << ": no game-over screen";
  EXPECT_TRUE(seen.texts.count("GAME OVER")) << c.name;
  EXPECT_NE(seen.titlePhase, -1) << c.name << ": the game did not come back to the title";
  EXPECT_LT(seen.peakTasks, kTaskBound) << c.name;
  EXPECT_TRUE(seen.saveRead) << c.name << ": the save file does not read back";
}

// Stage 7's last sequence, the escape and the endings, in the order they
// follow each other (won or lost, the same scenes: what they show differs).
const std::vector<int32_t> kEndings = {STAGE_LAST_SEQUENCE, STAGE_ENDING1, STAGE_ENDING2, STAGE_ENDING3, STAGE_ENDING4,
                                       STAGE_ENDING6, STAGE_ENDING5, STAGE_ENDING7, STAGE_ENDING8};

std::vector<int32_t> Then(std::vector<int32_t> a, const std::vector<int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(WholeGame, NormalFromStage1ThroughEveryStageTheEscapeAndTheEndingsToTheTitle) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const WholeCase c{"normal", DIFF_NORMAL, 1, Save(111, 0), false, 11};
  const GameSeen seen = PlayWholeGame(c);
  EXPECT_EQ(Scenes(seen.scenes), Scenes(Then({STAGE_1, STAGE_2, STAGE_3, STAGE_BONUS, STAGE_4, STAGE_5, STAGE_6,
                                              STAGE_7},
                                             kEndings)));
  EXPECT_EQ(seen.runFlagAtEnding, RUN_FROM_STAGE1);
  ExpectCleanEnd(c, seen);
  // NORMAL's digit has come to stage 7; a NORMAL game opens no HARD.
  EXPECT_EQ(seen.saved.stageReached, 171);
  EXPECT_EQ(seen.saved.hardCleared, 0);
  std::printf("[ whole normal ] %u turns, peak %u tasks, hi-score %u\n", seen.turns, seen.peakTasks,
              seen.saved.hiScore);

  const GameSeen again = PlayWholeGame(c);
  EXPECT_EQ(again.turns, seen.turns);
  EXPECT_EQ(again.saved.hiScore, seen.saved.hiScore);
  EXPECT_EQ(again.peakTasks, seen.peakTasks);
}

TEST(WholeGame, EasyFromStage1EndsAfterStage5) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const WholeCase c{"easy", DIFF_EASY, 1, Save(111, 0), false, 12};
  const GameSeen seen = PlayWholeGame(c);
  EXPECT_EQ(Scenes(seen.scenes), Scenes({STAGE_1, STAGE_2, STAGE_3, STAGE_4, STAGE_5}));
  ExpectCleanEnd(c, seen);
  EXPECT_EQ(seen.saved.stageReached, 115);
  EXPECT_EQ(seen.saved.hardCleared, 0);
}

TEST(WholeGame, HardFromStage1CompletedRaisesTheSavedProgress) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  // The menu offers HARD once a game was completed on HARD.
  const WholeCase c{"hard", DIFF_HARD, 1, Save(111, 1), false, 13};
  const GameSeen seen = PlayWholeGame(c);
  EXPECT_EQ(Scenes(seen.scenes), Scenes(Then({STAGE_1, STAGE_2, STAGE_3, STAGE_BONUS, STAGE_4, STAGE_5, STAGE_6,
                                              STAGE_7},
                                             kEndings)));
  ExpectCleanEnd(c, seen);
  EXPECT_EQ(seen.saved.stageReached, 885);
  EXPECT_EQ(seen.saved.hardCleared, 1);
}

TEST(WholeGame, ARunStartedAtStage4EndsInToBeContinued) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const WholeCase c{"from stage 4", DIFF_NORMAL, 4, Save(141, 0), false, 14};
  const GameSeen seen = PlayWholeGame(c);
  EXPECT_EQ(Scenes(seen.scenes), Scenes({STAGE_4, STAGE_5, STAGE_6, STAGE_7}));
  EXPECT_TRUE(seen.texts.count("TO BE CONTINUED")) << c.name;
  ExpectCleanEnd(c, seen);
  EXPECT_EQ(seen.saved.stageReached, 171);
}

TEST(WholeGame, AnEscapeLostShowsTheLostEndings) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  // A player who has completed HARD starts at stage 7 and is shot down in
  // the escape.
  const WholeCase c{"escape lost", DIFF_NORMAL, 7, Save(885, 1), true, 15};
  const GameSeen seen = PlayWholeGame(c);
  EXPECT_EQ(Scenes(seen.scenes), Scenes(Then({STAGE_7}, kEndings)));
  EXPECT_EQ(seen.runFlagAtEnding, RUN_ESCAPE_LOST);
  ExpectCleanEnd(c, seen);
  EXPECT_EQ(seen.saved.stageReached, 885);
}

}  // namespace
