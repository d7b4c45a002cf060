// Stage 1's generated floor map is long enough for its fold: the rows do
// not wrap (drawn unfolded beside the edge pieces) until the fold has
// settled, so no strip opens between the slanted edge and the sea.
#include <gtest/gtest.h>

#include "combat/player/player.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/stages/stage1/stage1.h"
#include "tests/harness/harness.h"

namespace {

bool Settled(const Stage1& s) { return s.foldPos == 0 && s.foldLimit == 0 && s.foldCount == 22; }

TEST(Stage1Floor, RowsWrapOnlyAfterTheFoldHasSettled) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  harness::Options options;
  options.seed = 3;
  options.nullRenderer = true;
  ASSERT_TRUE(harness::StartRunOnNormal(game, options));
  bool folding = false, settled = false;
  for (int turn = 0; turn < 3000 && !settled; ++turn) {
    ASSERT_TRUE(game.Turns(1));
    // Nothing downs the ship: the fold runs on the stage clock.
    if (auto* ship = TaskFind<Player>(TASK_PLAYER, 0); ship != nullptr && ship->state == STATE_NORMAL)
      ship->state = STATE_PLAYER_INVULNERABLE;
    const auto* stage = TaskFind<Stage1>(TASK_SCENE, 0);
    ASSERT_NE(stage, nullptr);
    if (stage->state != 1) continue;
    folding = true;
    settled = Settled(*stage);
    ASSERT_GE(stage->ground.mapRow, 16) << "the rows wrap at frame " << g_stageFrame << " while the fold still moves";
  }
  EXPECT_TRUE(folding);
  EXPECT_TRUE(settled);
}

}  // namespace
