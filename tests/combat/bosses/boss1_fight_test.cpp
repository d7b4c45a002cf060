// The stage-1 boss fought in the running program: the spawner brings it on
// the stage's boss request; the ship, holding fire,
// follows a target (left piece, right piece, then the body) until the whole
// boss is shot down; every part drops its item and the fight ends in the
// destroyed phase. Screenshots of the fight and of the end:
//
//   KV_BOSS1_SHOT=/tmp/boss1 ./build/tests/test_combat_bosses --gtest_filter='Boss1Fight.*'
//   (writes /tmp/boss1-fight.png and /tmp/boss1-end.png)
#include <gtest/gtest.h>

#include <string>

#include "combat/bosses/boss1.h"
#include "core/data/sheets/bosses.h"
#include "core/state/globals.h"
#include "tests/harness/boss_fight.h"

namespace {

using harness::BossFight;

// The live target the ship goes for next, or null when the boss is gone.
const TaskEx* Target() {
  for (int32_t kind : {KIND_BOSS1_LEFT, KIND_BOSS1_RIGHT}) {
    const TaskEx* piece = BossFight::Part(kind);
    if (piece != nullptr && piece->hp < 9999.0f) return piece;
  }
  return BossFight::Part(KIND_BOSS1);
}

TEST(Boss1Fight, TheShipShootsTheWholeBossDownAndItsPartsDropItems) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated data";
  harness::Game game;
  BossFight fight(game);
  harness::BossFightSetup setup;
  setup.sheet = &sheets::boss1::kSheet;
  ASSERT_TRUE(fight.Start(setup));
  ASSERT_EQ(g_stagePhase, PHASE_BOSS);
  ASSERT_NE(BossFight::Part(KIND_BOSS1), nullptr);
  ASSERT_NE(BossFight::Part(KIND_BOSS1_LEFT), nullptr);
  ASSERT_NE(BossFight::Part(KIND_BOSS1_RIGHT), nullptr);

  fight.target = Target;
  const std::string base = harness::ShotPath("KV_BOSS1_SHOT");
  bool fightShot = false;
  while (fight.turns < 6000 && g_stagePhase == PHASE_BOSS) {
    // The left piece made a target: photographed once.
    const TaskEx* left = BossFight::Part(KIND_BOSS1_LEFT);
    const bool photo = !fightShot && left != nullptr && left->hp == 99999.0f;
    fightShot = fightShot || photo;
    ASSERT_TRUE(fight.Turn(photo && !base.empty() ? base + "-fight.png" : ""));
  }
  ASSERT_EQ(g_stagePhase, PHASE_BOSS_DESTROYED) << "after " << fight.turns << " turns";
  EXPECT_GT(fight.turns, 219);  // not before it was a target
  EXPECT_TRUE(fightShot);
  EXPECT_GE(g_bossStartFrame, 2);  // the multiplier of a quick kill
  fight.FightUntil([] { return false; }, 11);
  EXPECT_TRUE(fight.Turn(base.empty() ? "" : base + "-end.png"));
  EXPECT_EQ(fight.itemsDropped, 3);  // both pieces and the body
  EXPECT_EQ(BossFight::Part(KIND_BOSS1), nullptr);
  EXPECT_EQ(BossFight::Part(KIND_BOSS1_LEFT), nullptr);
  EXPECT_EQ(BossFight::Part(KIND_BOSS1_RIGHT), nullptr);
  game.Stop();
}

}  // namespace
