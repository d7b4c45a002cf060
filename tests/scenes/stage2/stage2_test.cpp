// Stage 2 from the title: the wall rows, the side walls and lethal screen
// edges, the special bonus, the cloud shadows, maps the stage cannot use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "combat/player/control_player.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/data/scramble.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "platform/doubles/doubles.h"
#include "scenes/stages/stage2/stage2.h"
#include "scenes/stages/stage_bg2.h"
#include "tests/harness/harness.h"
#include "tests/harness/timeline.h"

namespace {

using harness::Game;

Stage2* Director() { return dynamic_cast<Stage2*>(TaskFind<TaskEx>(TASK_SCENE, 0)); }
Player* Ship() { return TaskFind<Player>(TASK_PLAYER, 0); }

bool StartStage2(Game& game, unsigned seed = 7, int32_t difficulty = DIFF_NORMAL) {
  harness::Options o;
  o.seed = seed;
  return harness::StartRunAt(game, STAGE_2, difficulty, o) && Director() != nullptr;
}

// Turns until the scene frame reaches `frame`, the ship kept whole and
// where the test wants it.
void RunTo(Game& game, uint32_t frame, float shipX = 320.0f) {
  for (int i = 0; i < 20000 && g_stageFrame < frame; ++i) {
    if (Player* ship = Ship()) {
      if (ship->state == STATE_NORMAL) ship->state = STATE_PLAYER_INVULNERABLE;
      ship->x = shipX;
    }
    game.Turns(1);
  }
}

TEST(Stage2, StartsFastAndKeepsAtMostEightCloudShadows) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(StartStage2(game));
  Stage2* d = Director();
  EXPECT_EQ(g_stageNo, STAGE_2);
  EXPECT_EQ(g_stagePhase, PHASE_PLAY);
  EXPECT_EQ(g_scrollSpeed, 4.0f);
  EXPECT_EQ(d->ground.map.w, 22);
  EXPECT_GE(d->ground.map.h, 16);
  EXPECT_EQ(d->walls.map.w, 22);
  EXPECT_GE(d->walls.map.h, 2);
  EXPECT_EQ(d->walls.mapRow, d->walls.map.h);  // no wall row laid yet
  EXPECT_EQ(Ship()->shadowMode, SHADOW_LOW);
  uint32_t most = 0;
  for (int i = 0; i < 3000; ++i) {
    RunTo(game, g_stageFrame + 1);
    most = std::max(most, TaskCount(TASK_BACKGROUND));
  }
  EXPECT_EQ(most, 8u) << "the shadows come often enough to reach their cap, never more";
  EXPECT_TRUE(game.Boxes().empty()) << game.Boxes()[0].text;
}

// Slot 11 may hold another picture from an earlier run (the staff roll):
// stage 2 loads its own clouds there.
TEST(Stage2, LoadsItsCloudsIntoSlot11Itself) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(harness::StartWithoutTitle(game));
  ReleaseTexture(g_textures[TEX_CLOUD]);
  g_textures[TEX_CLOUD] = nullptr;
  ASSERT_NE(TaskNew<Stage2>(kScenePriority, STAGE_MODE_PLAY), nullptr);
  EXPECT_NE(g_textures[TEX_CLOUD], nullptr);
}

// One wall row every 6 frames from the first multiple of 6 after 3880, each
// tile at its column's x above the screen, with its speed and layer.
TEST(Stage2, LaysAWallRowEverySixFramesFrom3882) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(StartStage2(game));
  RunTo(game, 3870);
  std::set<uint32_t> frames;
  harness::NewTasks births;
  while (g_stageFrame < 3920) {
    ASSERT_TRUE(births.Turn(game));
    for (const harness::Birth& b : births.LastTurn()) {
      if (b.type != TASK_TILE) continue;
      frames.insert(b.stageFrame);
      EXPECT_EQ(b.y, -32.0f + Stage2TileSpeed(b.kind));  // one update of its own already
      EXPECT_EQ(std::fmod(b.x + 16.0f, 32.0f), 0.0f);
      EXPECT_EQ(b.priority, Stage2TilePriority(b.kind));
    }
  }
  EXPECT_EQ(frames, (std::set<uint32_t>{3882, 3888, 3894, 3900, 3906, 3912, 3918}));
  for (TaskEx& t : TasksOf(TASK_TILE)) EXPECT_EQ(t.speed, Stage2TileSpeed(t.kind));
  EXPECT_EQ(Director()->walls.mapRow, Director()->walls.map.h - 7);
}

// The side walls are drawn (and the ground's outer columns hidden) from
// frame 4001 to 7899; the screen edges destroy the ship from 4001 to 8899.
TEST(Stage2, SideWallsAndDeadlyEdgesByFrame) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(StartStage2(game));
  RunTo(game, 100);
  struct DrawRow {
    uint32_t frame;
    int sideWalls, ground;
  };
  for (const DrawRow& r : {DrawRow{4000, 0, 16 * 22}, DrawRow{4001, 2 * 4 * 16, 16 * 18},
                           DrawRow{7899, 2 * 4 * 16, 16 * 18}, DrawRow{7900, 0, 16 * 22}}) {
    SCOPED_TRACE(r.frame);
    g_stageFrame = r.frame - 1;  // the draw after this update sees r.frame
    RunTo(game, r.frame);
    int walls = 0, ground = 0;
    for (const harness::SpriteDraw& s : game.Sprites()) {
      if (s.slot != TEX_BG_A) continue;
      (s.src.top == 64 ? walls : ground) += 1;  // cells 16-23: the side walls
    }
    EXPECT_EQ(walls, r.sideWalls);
    EXPECT_EQ(ground, r.ground);
  }
  struct EdgeRow {
    uint32_t frame;
    float x;
    int32_t state;
    int32_t playState;
    bool destroyed;
  };
  const EdgeRow rows[] = {
      {4000, 20, STATE_NORMAL, PLAY_NORMAL, false},  {4001, 20, STATE_NORMAL, PLAY_NORMAL, true},
      {8899, 620, STATE_NORMAL, PLAY_NORMAL, true},  {8900, 620, STATE_NORMAL, PLAY_NORMAL, false},
      {6000, 32, STATE_NORMAL, PLAY_NORMAL, false},  {6000, 31, STATE_NORMAL, PLAY_NORMAL, true},
      {6000, 608, STATE_NORMAL, PLAY_NORMAL, false}, {6000, 609, STATE_NORMAL, PLAY_NORMAL, true},
      {6000, 20, STATE_PLAYER_INVULNERABLE, PLAY_NORMAL, false},
      {6000, 20, STATE_NORMAL, PLAY_CLEARED, false},
  };
  for (const EdgeRow& r : rows) {
    SCOPED_TRACE(testing::Message() << r.frame << " x " << r.x << " state " << r.state);
    if (auto* control = TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0)) control->AddLife();
    RunTo(game, g_stageFrame + 200);  // a fresh ship in play
    for (TaskEx& t : TasksOf(TASK_TILE)) t.Delete();
    Player* ship = Ship();
    ASSERT_NE(ship, nullptr);
    ship->state = r.state;
    ship->x = r.x;
    ship->shieldCount = 0;
    g_playState = r.playState;
    g_stageFrame = r.frame - 1;
    game.Turns(1);
    EXPECT_EQ(Ship()->state == STATE_PLAYER_DOWN, r.destroyed);
    g_playState = PLAY_NORMAL;
    for (int i = 0; i < 400 && Ship()->state != STATE_NORMAL && Ship()->state != STATE_PLAYER_INVULNERABLE; ++i) {
      game.Turns(1);
    }
  }
}

void WriteScrambled(const std::string& path, const std::string& plain) {
  std::vector<uint8_t> stored(plain.size());
  Scramble(reinterpret_cast<const uint8_t*>(plain.data()), stored.data(), plain.size());
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(stored.data()),
                                              static_cast<std::streamsize>(stored.size()));
}

std::string MapText(int w, int h, int cell) {
  std::string plain = "map," + std::to_string(w) + "," + std::to_string(h) + ",";
  for (int i = 0; i < w * h; ++i) plain += std::to_string(cell) + ",";
  return plain;
}

// A map narrower than the 22 columns the stage draws and lays, or shorter
// than it needs, is refused with the box of a broken map and ends the run;
// the director then does no map work at all.
TEST(Stage2, MapsNarrowerOrShorterThanTheStageNeedsAreRefused) {
  struct Row {
    int groundW, groundH, wallW, wallH;
    bool refused;
    const char* box;  // the refused map
  };
  const Row rows[] = {
      {22, 16, 22, 2, false, nullptr},
      {21, 150, 22, 1000, true, "[DATA/map/stage2-1.kmap]"},
      {22, 15, 22, 1000, true, "[DATA/map/stage2-1.kmap]"},
      {22, 150, 21, 1000, true, "[DATA/map/stage2-2.kmap]"},
      {22, 150, 22, 1, true, "[DATA/map/stage2-2.kmap]"},
  };
  const auto cwd = std::filesystem::current_path();
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.groundW << "x" << r.groundH << ", " << r.wallW << "x" << r.wallH);
    const auto dir = std::filesystem::temp_directory_path() / ("kv_stage2_maps_" + std::to_string(::getpid()));
    WriteScrambled((dir / "DATA/map/stage2-1.kmap").string(), MapText(r.groundW, r.groundH, 9));
    WriteScrambled((dir / "DATA/map/stage2-2.kmap").string(), MapText(r.wallW, r.wallH, 17));
    std::filesystem::current_path(dir);
    TaskSystemInit();
    plat::ClearRecordedMessageBoxes();
    g_gameMode = MODE_PLAY;
    g_stageReached = 111;
    g_difficulty = DIFF_NORMAL;
    auto* stage = TaskNew<Stage2>(kScenePriority, STAGE_MODE_PLAY);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(g_gameMode == MODE_LOAD_ERROR, r.refused);
    EXPECT_EQ(g_stageReached, r.refused ? 111 : 121) << "the progress digit only for a stage that can run";
    int boxes = 0;
    for (const auto& box : plat::RecordedMessageBoxes()) {
      boxes += r.box != nullptr && box.text == std::string(r.box) + "のロードに失敗（マップの形式が不正）";
    }
    EXPECT_EQ(boxes, r.refused ? 1 : 0);
    // The frames of the walls run on the refused maps without touching them.
    plat::RecordingSpriteBatch recorder;
    for (uint32_t f : {0u, 3882u, 3888u, 4500u}) {
      g_stageFrame = f;
      TaskRunAll();
      TaskDrawAll(&recorder);
    }
    // A usable wall map gives a row a time, from its last row up to row 1.
    const int rowsLaid = r.wallH >= 2 && r.wallW == 22 ? std::min(r.wallH - 1, 3) : 0;
    EXPECT_EQ(TaskCount(TASK_TILE), uint32_t(rowsLaid * 22));
    TaskSystemShutdown();
    g_gameMode = MODE_PLAY;
    plat::ClearRecordedMessageBoxes();
    std::filesystem::current_path(cwd);
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
