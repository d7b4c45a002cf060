// The stage-2 boss fought in the running program: the spawner brings it on
// the stage's boss request; the ship follows a target (the thrusters, the
// arms, the ship, then the freed core) until the core falls. The ship's
// death leaves the fight on; the core's ends it with the boss multiplier.
// Screenshots of the fight and of the core alone:
//
//   KV_BOSS2_SHOT=/tmp/boss2 ./build/tests/test_combat_bosses --gtest_filter='Boss2Fight.*'
//   (writes /tmp/boss2-fight.png and /tmp/boss2-core.png)
#include <gtest/gtest.h>

#include <string>

#include "combat/bosses/boss2.h"
#include "combat/enemies/enemy.h"
#include "core/data/sheets/bosses.h"
#include "core/state/globals.h"
#include "tests/harness/boss_fight.h"

namespace {

using harness::BossFight;

const TaskEx* Target() {
  for (int32_t kind : {KIND_BOSS2_THRUSTER, KIND_BOSS2_LEFT_ARM, KIND_BOSS2_RIGHT_ARM, KIND_BOSS2}) {
    if (const TaskEx* part = BossFight::Part(kind)) return part;
  }
  return BossFight::Part(Enemy::KIND_FREED_CORE);
}

TEST(Boss2Fight, ThePartsTheShipAndLastTheCoreFallToTheShipsFire) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated data";
  harness::Game game;
  BossFight fight(game);
  harness::BossFightSetup setup;
  setup.stage = STAGE_2;
  setup.frame = 10600;
  setup.sheet = &sheets::boss2::kSheet;
  setup.shipLevel = 4;
  ASSERT_TRUE(fight.Start(setup));
  ASSERT_EQ(g_stagePhase, PHASE_BOSS);
  fight.target = Target;
  const std::string base = harness::ShotPath("KV_BOSS2_SHOT");
  // The entry and the dive; then the parts go first.
  fight.FightUntil([] { return false; }, 400);
  ASSERT_TRUE(fight.Turn(base.empty() ? "" : base + "-fight.png"));
  fight.FightUntil([] { return BossFight::Part(KIND_BOSS2) == nullptr; }, 5000);
  ASSERT_EQ(BossFight::Part(KIND_BOSS2), nullptr) << "the ship outlived " << fight.turns << " turns";
  EXPECT_EQ(g_stagePhase, PHASE_BOSS) << "the ship's death leaves the fight on";
  const int itemsAtShipDeath = fight.itemsDropped;
  // Both thrusters and the ship drop their items (the arms above the ship
  // are screened by its body from shots fired from below).
  EXPECT_GE(itemsAtShipDeath, 3);
  fight.FightUntil([] { return BossFight::Part(Enemy::KIND_FREED_CORE) != nullptr; }, 10);
  ASSERT_NE(BossFight::Part(Enemy::KIND_FREED_CORE), nullptr);
  fight.FightUntil([] { return false; }, 60);
  ASSERT_TRUE(fight.Turn(base.empty() ? "" : base + "-core.png"));
  fight.FightUntil([] { return g_stagePhase != PHASE_BOSS; }, 5000);
  ASSERT_EQ(g_stagePhase, PHASE_BOSS_DESTROYED) << "after " << fight.turns << " turns";
  EXPECT_GE(g_bossStartFrame, 1);  // the boss multiplier
  // The orphaned parts all go on their fuses.
  fight.FightUntil([] { return false; }, 60);
  for (int32_t kind = KIND_BOSS2_THRUSTER; kind <= KIND_BOSS2_RIGHT_CLAW; ++kind) {
    EXPECT_EQ(BossFight::Part(kind), nullptr) << kind;
  }
  EXPECT_TRUE(game.Boxes().empty());
  game.Stop();
}

}  // namespace
