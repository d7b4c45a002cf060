// Both enemy chains in flight in the running program, over the stage-4 sky
// that holds the column's orb: the tentacle bending towards the ship and
// the falling column of growing orbs, checked through the draw list and
// written as a screenshot.
//
//   KV_CHAINS_SHOT=/tmp/chains.png ctest --test-dir build -R ChainsScene
#include <gtest/gtest.h>

#include "combat/large/enemy_m.h"
#include "combat/player/player.h"
#include "core/data/sheets/backgrounds.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "tests/harness/harness.h"

namespace {

// The stage-4 sky filling the screen.
class Sky : public TaskEx {
 public:
  Sky() noexcept { type = TASK_BACKGROUND; }
  void Update() override {}
  void Draw(SpriteBatch* sprite) override {
    const Rect whole = RegionRect(sheets::bg4_1::kPicture, 0);
    DrawSpriteScaled(sprite, TEX_BG_A, whole, 256.0f, 256.0f, 320.0f, 240.0f, 1.25f, 1.0f, 0.0f, Argb(255, 0xFFFFFFu));
  }
};

TEST(ChainsScene, BothChainsInFlight) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  harness::Options options;
  options.seed = 5;
  options.withoutTitle = true;
  ASSERT_TRUE(game.Start(options));
  g_stageNo = STAGE_4;
  g_stagePhase = PHASE_BOSS;  // the stage-4 scroll stands: the ship pushes nothing, nothing wraps
  g_scrollSpeed = 1.0f;
  g_difficulty = DIFF_NORMAL;
  LoadSheet(sheets::bg4_1::kSheet, TEX_BG_A);
  ASSERT_NE(TaskNew<Sky>(0.0f), nullptr);
  Player* ship = TaskNew<Player>(kPlayerPriority, 420.0f, 420.0f, 4.0f, 255u, PLAYER_START_SCENE, 0, SHIP_NORMAL);
  ASSERT_NE(ship, nullptr);
  ship->shieldCount = 100000;
  ASSERT_NE(TaskNew<EnemyM>(0.45f, 155, 180.0f, -20.0f, 0), nullptr);
  ASSERT_NE(TaskNew<EnemyM>(0.45f, 157, 470.0f, -40.0f, 0), nullptr);
  game.Turns(109);
  EXPECT_TRUE(game.Photograph(harness::ShotPath("KV_CHAINS_SHOT")));

  // Six pieces of each chain drawn: the tentacle's rings and tip from the
  // enemy sheet, the column's orbs from the stage sheet.
  int rings = 0, tips = 0, orbs = 0;
  for (const auto& d : game.Sprites()) {
    if (d.argb == 0x40000000u) continue;  // shadows
    if (d.slot == TEX_ENEMY && d.src.top == 224 && d.src.left < 128) ++rings;
    if (d.slot == TEX_ENEMY && d.src.top == 288 && d.src.left < 128) ++tips;
    if (d.slot == TEX_BG_A && d.src.left == 0 && d.src.top == 192 && d.src.right == 64) ++orbs;
  }
  EXPECT_EQ(rings, 5);  // the head and four segments
  EXPECT_EQ(tips, 1);
  EXPECT_EQ(orbs, 6);
  EXPECT_TRUE(game.Boxes().empty());
  game.Stop();
}

}  // namespace
