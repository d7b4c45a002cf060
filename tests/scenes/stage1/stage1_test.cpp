// Stage 1 from the title: the launch glide, a ship lost before the glide
// hands control back, a floor map too short for the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "combat/enemies/control_enemy.h"
#include "combat/player/control_player.h"
#include "combat/player/player.h"
#include "core/data/scramble.h"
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

void WriteScrambled(const std::string& path, const std::string& plain) {
  std::vector<uint8_t> stored(plain.size());
  Scramble(reinterpret_cast<const uint8_t*>(plain.data()), stored.data(), plain.size());
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(stored.data()),
                                              static_cast<std::streamsize>(stored.size()));
}

// After a ship lost before the launch glide hands control back: the clock
// runs on, control comes back, one life is gone and a ship is in play.
void ExpectTheRunGoesOn(Game& game, const std::string& what) {
  for (int i = 0; i < 3000 && !(g_stageFrame > 700 && g_stagePhase == PHASE_PLAY); ++i) game.Turns(1);
  EXPECT_GT(g_stageFrame, 700u) << what;
  EXPECT_EQ(g_stagePhase, PHASE_PLAY) << what;
  auto* control = TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0);
  ASSERT_NE(control, nullptr) << what;
  EXPECT_EQ(control->GetLives(), 2) << what;
  auto* ship = TaskFind<Player>(TASK_PLAYER, 0);
  ASSERT_NE(ship, nullptr) << what;
  EXPECT_NE(ship->state, STATE_PLAYER_DOWN) << what;
}

// An enemy the script may bring at frame 20 downs the gliding ship.
TEST(Stage1, AShipLostInTheLaunchGlideComesBack) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(StartStage1(game));
  ASSERT_LT(g_stageFrame, 20u);
  const std::string script = game.Folder() + "/glide.kscr";
  WriteScrambled(script, "20,71,320,0,");
  auto* spawner = TaskFind<ControlEnemy>(TASK_CONTROL_ENEMY, 0);
  ASSERT_NE(spawner, nullptr);
  ASSERT_EQ(spawner->LoadScript(script.c_str()), 1);
  spawner->counter = 0;
  uint32_t downAt = 0;
  for (int i = 0; i < 1200 && downAt == 0; ++i) {
    game.Turns(1);
    const auto* ship = TaskFind<Player>(TASK_PLAYER, 0);
    if (ship != nullptr && ship->state == STATE_PLAYER_DOWN) downAt = g_stageFrame;
  }
  ASSERT_GT(downAt, 0u) << "the enemy reaches the ship";
  ASSERT_LT(downAt, 601u) << "before the glide hands control back";
  ExpectTheRunGoesOn(game, "script");
  EXPECT_TRUE(game.Boxes().empty());
}

// The same for a ship lost anywhere before frame 601: on its way in from
// below, waiting, flying out, turning to the middle.
TEST(Stage1, AShipLostBeforeControlComesBackNeverStopsTheStage) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  for (uint32_t frame : {20u, 120u, 330u, 460u}) {
    Game game;
    ASSERT_TRUE(StartStage1(game));
    for (int i = 0; i < 1200 && g_stageFrame < frame; ++i) game.Turns(1);
    ASSERT_EQ(g_stageFrame, frame);
    auto* ship = TaskFind<Player>(TASK_PLAYER, 0);
    ASSERT_NE(ship, nullptr);
    ship->Damage(9999.0f);
    ASSERT_EQ(ship->state, STATE_PLAYER_DOWN);
    ExpectTheRunGoesOn(game, "lost at frame " + std::to_string(frame));
  }
}

// A floor shorter than the screen is refused with the box of a broken map,
// and the run ends.
TEST(Stage1, AFloorShorterThanTheScreenShowsTheLoadFailureBox) {
  const auto cwd = std::filesystem::current_path();
  const auto dir = std::filesystem::temp_directory_path() / ("kv_floor_" + std::to_string(::getpid()));
  std::string plain = "floor,22,15,";
  for (int i = 0; i < 15 * 22; ++i) plain += "9,";
  WriteScrambled((dir / "DATA/map/stage1-1.kmap").string(), plain);
  std::filesystem::current_path(dir);
  TaskSystemInit();
  plat::ClearRecordedMessageBoxes();
  g_gameMode = MODE_PLAY;
  auto* stage = TaskNew<Stage1>(kScenePriority, STAGE_MODE_PLAY);
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(g_gameMode, MODE_LOAD_ERROR);
  EXPECT_EQ(stage->ground.map.h, 0) << "nothing of it is drawn";
  int floorBoxes = 0;
  for (const auto& box : plat::RecordedMessageBoxes()) {
    floorBoxes += box.text == "[DATA/map/stage1-1.kmap]のロードに失敗（マップの形式が不正）" && box.caption == "確認";
  }
  EXPECT_EQ(floorBoxes, 1);
  TaskSystemShutdown();
  g_gameMode = MODE_PLAY;
  plat::ClearRecordedMessageBoxes();
  std::filesystem::current_path(cwd);
  std::filesystem::remove_all(dir);
}

}  // namespace
