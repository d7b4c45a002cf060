// The stage-1 boss fought in the running program: the spawner brings it on
// the stage's boss request; the ship, holding fire,
// follows a target (left piece, right piece, then the body) until the whole
// boss is shot down; every part drops its item and the fight ends in the
// destroyed phase. Screenshots of the fight and of the end:
//
//   KV_BOSS1_SHOT=/tmp/boss1 ./build/tests/test_combat_bosses --gtest_filter='Boss1Fight.*'
//   (writes /tmp/boss1-fight.png and /tmp/boss1-end.png)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "combat/bosses/boss1.h"
#include "combat/enemies/control_enemy.h"
#include "combat/large/enemy_m.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "tests/harness/harness.h"

namespace {

// The scene underneath everything (keeps the list head in place).
class Backdrop : public TaskEx {
 public:
  Backdrop() noexcept { type = TASK_BACKGROUND; }
  void Update() override {}
  void Draw(SpriteBatch*) override {}
};

EnemyM* Part(int32_t kind) {
  for (int32_t type : {TASK_ENEMY, TASK_ENEMY_INTANGIBLE}) {
    if (auto* t = TaskFindKind(type, kind)) return static_cast<EnemyM*>(t);
  }
  return nullptr;
}

// The live target the ship goes for next, or null when the boss is gone.
EnemyM* Target() {
  for (int32_t kind : {KIND_BOSS1_LEFT, KIND_BOSS1_RIGHT}) {
    EnemyM* piece = Part(kind);
    if (piece != nullptr && piece->hp < 9999.0f) return piece;
  }
  return Part(KIND_BOSS1);
}

TEST(Boss1Fight, TheShipShootsTheWholeBossDownAndItsPartsDropItems) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated data";
  harness::Game game;
  harness::Options options;
  options.withoutTitle = true;
  ASSERT_TRUE(game.Start(options));
  const char* shotBase = std::getenv("KV_BOSS1_SHOT");
  const std::string base = shotBase ? shotBase : game.Folder() + "/boss1";

  g_gameMode = MODE_PLAY;
  g_stageNo = STAGE_1;
  g_difficulty = DIFF_NORMAL;
  g_stagePhase = PHASE_BOSS_REQUEST;
  g_stageFrame = 5000;
  g_bossStartFrame = 5000;
  LoadTexture("DATA/KDAT/a-boss1.kdat", 256, 256, TEX_BOSS);
  TaskNew<Backdrop>(0.0f);
  TaskNew<Score>(0.995f);
  Player* ship = TaskNew<Player>(kPlayerPriority, 320.0f, 400.0f, 4.0f, 8u, PLAYER_START_SCENE, 2, SHIP_NORMAL);
  ASSERT_NE(ship, nullptr);
  TaskNew<ControlEnemy>(kControlEnemyPriority, 1);
  game.HoldKeys({harness::kDikX});
  ASSERT_TRUE(game.Turns(1));
  ASSERT_EQ(g_stagePhase, PHASE_BOSS);
  ASSERT_NE(Part(KIND_BOSS1), nullptr);
  ASSERT_NE(Part(KIND_BOSS1_LEFT), nullptr);
  ASSERT_NE(Part(KIND_BOSS1_RIGHT), nullptr);

  int items = 0;
  int itemsSeen = 0;
  int turns = 0;
  bool fightShot = false;
  while (turns < 6000 && g_stagePhase == PHASE_BOSS) {
    // The ship stays put under its target and cannot be hit.
    if (auto* s = TaskFind<Player>(TASK_PLAYER, 0)) {
      s->state = STATE_PLAYER_INVULNERABLE;
      if (EnemyM* t = Target()) s->SetPosition(t->x, 400.0f);
    }
    ++g_stageFrame;
    ASSERT_TRUE(game.Turns(1));
    ++turns;
    // Items dropped: every rise of the count (the ship may pick one up soon).
    const int now = game.CountTasks(TASK_ITEM);
    if (now > itemsSeen) items += now - itemsSeen;
    itemsSeen = now;
    EnemyM* left = Part(KIND_BOSS1_LEFT);
    if (!fightShot && left != nullptr && left->hp == 99999.0f) {
      EXPECT_TRUE(game.Screenshot(base + "-fight.png"));
      fightShot = true;
    }
  }
  ASSERT_EQ(g_stagePhase, PHASE_BOSS_DESTROYED) << "after " << turns << " turns";
  EXPECT_GT(turns, 219);  // not before it was a target
  EXPECT_TRUE(fightShot);
  EXPECT_GE(g_bossStartFrame, 2);  // the multiplier of a quick kill
  for (int i = 0; i < 12; ++i) {
    game.Turns(1);
    const int now = game.CountTasks(TASK_ITEM);
    if (now > itemsSeen) items += now - itemsSeen;
    itemsSeen = now;
  }
  EXPECT_EQ(items, 3);  // both pieces and the body
  EXPECT_EQ(Part(KIND_BOSS1), nullptr);
  EXPECT_EQ(Part(KIND_BOSS1_LEFT), nullptr);
  EXPECT_EQ(Part(KIND_BOSS1_RIGHT), nullptr);
  EXPECT_TRUE(game.Screenshot(base + "-end.png"));
  game.Stop();
}

}  // namespace
