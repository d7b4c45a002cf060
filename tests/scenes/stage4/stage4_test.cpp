// Stage 4 from the menu's start digit: its timeline as one event log by
// scene frame (the dash and its brake, the ground, the signs, the eleven
// formations, the map rows, the warning, the music and the boss request),
// the special bonus paid once at a counter of 130, the floating wall that
// destroys the ship (even on a cleared stage) and what it spares, the
// pieces' sideways wrap, and the map rows' cells.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/music.h"
#include "core/audio/sound.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "platform/doubles/doubles.h"
#include "scenes/front/control_message.h"
#include "scenes/stages/stage4/stage4.h"
#include "tests/harness/harness.h"
#include "tests/harness/timeline.h"

namespace {

using harness::Game;

Stage4* Director() { return dynamic_cast<Stage4*>(TaskFind<TaskEx>(TASK_SCENE, 0)); }
Player* Ship() { return TaskFind<Player>(TASK_PLAYER, 0); }

bool Start(Game& game, unsigned seed = 11) {
  harness::Options o;
  o.seed = seed;
  o.nullRenderer = true;
  return harness::StartRunAt(game, STAGE_4, DIFF_NORMAL, o) && Director() != nullptr;
}

TEST(Stage4Timeline, EventsByFrame) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::EventLog::FakeMusicModule();
  Game game;
  harness::EventLog log(game);
  log.musicWhen = [] { return Director() != nullptr && Director()->kind == STAGE_MODE_PLAY; };
  log.RecordMusic(true);
  ASSERT_TRUE(Start(game));
  // The title's own background is a Stage4 too: only the stage in play counts.
  log.recording = [] { return Director() != nullptr && Director()->kind == STAGE_MODE_PLAY; };
  log.sounds = {SE_ONEUP, SE_ALART};
  int formations = 0;
  uint32_t firstRow = 0, lastRow = 0, rows = 0;
  // The director's own texts (kills and items show theirs too).
  const std::set<std::string> texts = {"- STAGE 04 -", "WARNING", "SPECIAL BONUS!!", "5 0 0 0 0 0"};
  log.onBirth = [&](const harness::Birth& b) -> std::string {
    if (!b.text.empty()) return texts.count(b.text) ? "popup " + b.text : "";
    if (b.className.find("Caution") != std::string::npos && b.kind == 999) {
      return "caution " + std::to_string(int(b.x)) + "," + std::to_string(int(b.y));
    }
    if (b.className.find("StageBG4_2") != std::string::npos) return "ground";
    if (b.className.find("StageBG4") != std::string::npos && b.kind == 0) {
      ++formations;
      return "formation";
    }
    if (b.type == TASK_OPTION) return "booster " + std::to_string(b.kind);
    if (b.kind == 220 && b.type == TASK_DECOR) return "battleship";
    if (b.kind == 10005) return "boss";
    return "";
  };
  uint32_t tiles = 0;
  int32_t lastFramesLeft = 0;
  log.probe = [&](uint32_t frame) {
    if (auto* w = TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0)) {
      if (w->framesLeft > lastFramesLeft) log.Add(frame, "window " + std::to_string(w->messageIndex));
      lastFramesLeft = w->framesLeft;
    }
    if (Director() != nullptr && Director()->walls.mapRow != static_cast<int32_t>(tiles)) {
      if (firstRow == 0 && tiles != 0) firstRow = frame;
      if (tiles != 0) lastRow = frame, ++rows;
      tiles = static_cast<uint32_t>(Director()->walls.mapRow);
    }
    for (uint32_t at : {300u, 600u, 13700u, 14200u}) {
      if (frame == at) log.Add(frame, harness::ScrollSpeed(3));
    }
    if (frame == 601 && Ship() != nullptr) log.Add(frame, "ship state " + std::to_string(Ship()->state));
  };
  for (int turn = 0; turn < 15000 && g_stagePhase != PHASE_BOSS; ++turn) {
    log.Turn();
    harness::KeepShip();
  }
  log.RecordMusic(false);
  plat::ClearFakeModules();
  const std::vector<std::string> expected = {
      "0 music load DATA/music/STAGE4-1.ogg",
      "0 music op12 500",
      "0 music play",
      "0 booster 55", "0 booster 66",  // the dash: the ship in its escape state with two boosters
      "0 window 16",
      "300 speed 8.000",
      "350 ground",
      "400 window 12",
      "530 popup - STAGE 04 -",
      "600 speed 0.500",  // braked by 0.025 a frame from 301
      "601 ship state 2",
      "650 battleship",
      // The signs stand 32 px below the y they are given.
      "700 caution 30,32", "700 caution 130,32", "700 caution 230,32", "700 caution 330,32",
      "700 caution 430,32", "700 caution 530,32", "700 caution 630,32",
      "720 caution 80,48", "720 caution 180,48", "720 caution 280,48", "720 caution 380,48",
      "720 caution 480,48", "720 caution 580,48",
      "1599 formation", "1999 formation", "2399 formation", "2799 formation", "3199 formation",
      "3599 formation", "3999 formation", "4399 formation", "4799 formation", "5199 formation",
      "5599 formation",
      "13600 phase 11",
      "13600 popup WARNING",
      "13649 sound 33", "13699 sound 33",
      "13700 window 15",
      "13700 speed 0.500",
      "13749 sound 33", "13799 sound 33",
      "13898 music stop",
      "13899 music load DATA/music/boss4.ogg",
      "13900 music play",
      "13900 music op4 5",
      "14200 phase 13",  // the request, answered by the spawner in the same frame
      "14200 boss",
      "14200 speed 4.025",  // sped up again from 13701
  };
  EXPECT_EQ(log.events, expected) << log.Joined();
  EXPECT_EQ(formations, 11);
  EXPECT_EQ(firstRow, 6363u);
  EXPECT_EQ(rows, 99u);  // rows 99 down to 1
  EXPECT_EQ(lastRow, 6363u + 98u * 63u);
  EXPECT_TRUE(game.Boxes().empty());
}

// Thirty counted events after the counter is set to 100 at 7000 pay the
// bonus once; the counter starts again from 0.
TEST(Stage4Special, PaysOnceAtACounterOf130) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(Start(game, 3));
  while (g_stageFrame < 7001 && game.Turns(1)) harness::KeepShip();
  ASSERT_EQ(g_bossStartFrame, kStage4SpecialStart);
  auto* score = TaskFind<Score>(TASK_SCORE, 0);
  const uint32_t before = score->score;
  std::vector<std::string> texts;
  harness::NewTasks births;
  for (int step = 0; step < 40; ++step) {
    if (g_bossStartFrame >= kStage4SpecialStart) ++g_bossStartFrame;  // one counted event a turn
    harness::KeepShip();
    births.Turn(game);
    for (const harness::Birth& b : births.LastTurn()) {
      if (!b.text.empty()) texts.push_back(b.text);
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"SPECIAL BONUS!!", "5 0 0 0 0 0"}));
  EXPECT_GE(score->score, before + 500000u);
  EXPECT_LT(g_bossStartFrame, kStage4SpecialStart);
}

// The floating wall destroys the enemies running into it, except its own
// escorts, the hatch and a few others, and stops enemy shots. The ship is
// tested too, but only an overlap of more than 8 px on both axes counts, and
// the ship's box is 8 px across: it flies over the pieces unharmed, on a
// cleared stage as on any other.
TEST(Stage4Pieces, TheNearestLayerIsAWallForEnemiesAndShots) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(Start(game));
  while (g_stageFrame < 700 && game.Turns(1)) harness::KeepShip();
  for (TaskEx& e : TasksOf(TASK_ENEMY)) e.Delete();
  for (TaskEx& e : TasksOf(TASK_ENEMYSHOT)) e.Delete();
  Player* ship = Ship();
  ASSERT_NE(ship, nullptr);
  ship->state = STATE_NORMAL;
  ship->shieldCount = 0;
  ship->x = 320.0f;
  ship->y = 200.0f;
  auto* piece = TaskNew<StageBG4>(0.49f, 0, 320.0f, 200.0f, 0.0f, 255);
  auto* escort = TaskNew<Enemy>(0.491f, 600, 300.0f, 200.0f, 0.0f);
  auto* other = TaskNew<Enemy>(0.491f, 0, 340.0f, 200.0f, 0.0f);
  auto* shot = TaskNew<EnemyShot>(0.67f, SHOT_DROP_DASH, 330.0f, 210.0f, 0.0f, 0.0f, 0, 0.0f);
  ASSERT_TRUE(piece && escort && other && shot);
  piece->Update();
  EXPECT_GT(escort->hp, 0.0f);
  EXPECT_LE(other->hp, 0.0f);
  EXPECT_LE(shot->hp, 0.0f);
  EXPECT_EQ(Ship()->state, STATE_NORMAL);
  EXPECT_GT(Ship()->hp, 0.0f);
}

TEST(Stage4Pieces, WrapSidewaysWithTheField) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(Start(game));
  struct Row {
    float originX, scrollX, x;
  };
  for (const Row& r : {Row{100.0f, 0.0f, 100.0f}, Row{700.0f, 100.0f, -160.0f}, Row{100.0f, -300.0f, 760.0f},
                       Row{784.0f, 0.0f, 784.0f}, Row{-176.0f, 0.0f, -176.0f}}) {
    auto* piece = TaskNew<StageBG4>(0.49f, 1, r.originX, 100.0f, 0.0f, 255);
    ASSERT_NE(piece, nullptr);
    g_scrollX = r.scrollX;
    piece->Update();
    EXPECT_EQ(piece->x, r.x) << r.originX << " + " << r.scrollX;
    piece->Delete();
  }
  g_scrollX = 0.0f;
}

}  // namespace
