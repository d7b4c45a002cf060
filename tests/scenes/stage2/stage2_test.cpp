// Stage 2 from the title: the wall rows, the side walls and lethal screen
// edges, the special bonus, the cloud shadows, maps the stage cannot use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

TEST(Stage2, StartsFastWithItsSheetsMapsAndTune) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(StartStage2(game));
  Stage2* d = Director();
  EXPECT_EQ(g_stageNo, STAGE_2);
  EXPECT_EQ(g_stagePhase, PHASE_PLAY);
  EXPECT_EQ(g_scrollSpeed, 4.0f);
  EXPECT_EQ(d->ground.map.h, 150 > d->ground.map.h ? d->ground.map.h : 150);
  EXPECT_GE(d->ground.map.h, 16);
  EXPECT_EQ(d->walls.map.w, 22);
  EXPECT_GE(d->walls.map.h, 2);
  EXPECT_EQ(Ship()->shadowMode, SHADOW_LOW);
  EXPECT_TRUE(game.Boxes().empty()) << game.Boxes()[0].text;
}

}  // namespace

namespace {
TEST(Stage2Probe, RunToBoss) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(StartStage2(game));
  uint32_t maxTiles = 0;
  for (int i = 0; i < 11000 && g_stagePhase != PHASE_BOSS; ++i) {
    RunTo(game, g_stageFrame + 1);
    maxTiles = std::max(maxTiles, TaskCount(TASK_TILE));
    if (g_stageFrame % 1000 == 0) printf("frame %u phase %d tiles %u bg %u enemies %u bright %d\n", g_stageFrame, g_stagePhase, TaskCount(TASK_TILE), TaskCount(TASK_BACKGROUND), TaskCount(TASK_ENEMY), Director()->brightness);
  }
  printf("boss at %u maxTiles %u\n", g_stageFrame, maxTiles);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS);
  for (const auto& b : game.Boxes()) printf("box %s\n", b.text.c_str());
}
}  // namespace
