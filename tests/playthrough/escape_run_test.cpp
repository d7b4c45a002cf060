// The final escape as a player flies it: the player-like pilot takes the
// ship from stage 7's hand-over through the escape for several seeds; the
// escape must be won (the ship still flying at its own end, so that the
// endings show the ship coming home) in most runs, and each run reaches the
// endings. Each run's result is printed:
//
//   ./build-test/tests/test_playthrough --gtest_filter='EscapeRun*'
#include <gtest/gtest.h>

#include <cstdio>

#include "core/state/globals.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/player_like_pilot.h"
#include "tests/scenes/endings/ending_start.h"

namespace {

TEST(EscapeRun, APlayerLikePilotWinsTheEscapeForMostSeeds) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  int won = 0;
  constexpr unsigned kSeeds = 5;
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    harness::Game game;
    ASSERT_TRUE(endings_test::StartAtScene(game, SCENE_ENDING1, DIFF_NORMAL, RUN_FROM_STAGE1, seed));
    playthrough::PlayerLikePilot pilot;
    uint32_t lostAt = 0;
    for (int turn = 0; turn < 4200 && g_stageNo == STAGE_ENDING1; ++turn) {
      pilot.Steer();
      game.Turns(1);
      if (lostAt == 0 && g_runFlag == RUN_ESCAPE_LOST) lostAt = g_stageFrame;
    }
    EXPECT_EQ(g_stageNo, STAGE_ENDING2) << "seed " << seed;
    std::printf("  seed %u: %s", seed, lostAt == 0 ? "escaped\n" : "lost at frame ");
    if (lostAt != 0) std::printf("%u\n", lostAt);
    if (lostAt == 0) ++won;
  }
  EXPECT_GE(won, 3) << "of " << kSeeds;
}

}  // namespace
