// The medium craft in the running stage 1, from the title: they come in from
// the stage script, and one shot down leaves an item behind.
//
//   KV_MEDIUM_SHOTS=/tmp/medium ctest --test-dir build -R Stage1Medium
// writes /tmp/medium-target.png (the drifting target 94 and the signs),
// /tmp/medium-item.png (its item after the kill) and /tmp/medium-glide.png
// (the side ship 91 gliding in) and /tmp/medium-shrinking.png (the big
// ship 92 that shrinks into view, then fires aimed volleys).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/enemies/enemy.h"
#include "combat/player/control_player.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "platform/doubles/doubles.h"
#include "tests/harness/harness.h"

namespace {

using harness::Game;

// From the logo to the menu, NORMAL chosen, until the title has gone.
bool StartStage1(Game& game) {
  harness::Options o;
  o.seed = 7;
  return harness::StartRunOnNormal(game, o) && g_stageNo == STAGE_1;
}

TEST(Stage1Medium, CraftComeFromTheScriptAndOneLeavesAnItem) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(StartStage1(game));
  auto shot = [](const char* which) { return harness::ShotPath("KV_MEDIUM_SHOTS", std::string("-") + which + ".png"); };

  std::set<int32_t> seen;  // medium kinds met on the way
  bool shotTarget = false, killed = false, itemShown = false;
  int items = 0;
  bool shrinkingShown = false;
  for (int turn = 0; turn < 8000 && g_stageFrame < 4000 && game.Running(); ++turn) {
    game.Turns(1);
    // The ship sits still: lives are topped up so the run reaches the big ship.
    if (auto* control = TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0); control != nullptr && control->GetLives() < 3)
      control->AddLife();
    for (const TaskDumpRow& r : game.Tasks()) {
      if (r.alive && (r.type == TASK_ENEMY || r.type == TASK_ENEMY_INTANGIBLE) && r.kind >= 90 && r.kind <= 104)
        seen.insert(r.kind);
    }
    if (TaskEx* target = TaskFindKind(TASK_ENEMY, 94); !shotTarget && target != nullptr && target->y > 120.0f) {
      EXPECT_TRUE(game.Photograph(shot("target")));
      shotTarget = true;
    }
    // (looked up again: the photograph was a turn of its own)
    if (TaskEx* target = TaskFindKind(TASK_ENEMY, 94); !killed && target != nullptr && target->y > 160.0f) {
      Enemy::Damage(target, 999.0f);  // as a burst of shots would
      killed = true;
    }
    items = std::max(items, game.CountTasks(TASK_ITEM));
    if (killed && !itemShown && game.CountTasks(TASK_ITEM) > 0 && TaskFindKind(TASK_ENEMY, 94) == nullptr) {
      game.Turns(45);  // the burst has faded; the item heads for the ship
      EXPECT_TRUE(game.Photograph(shot("item")));
      itemShown = true;
    }
    if (g_stageFrame == 1880) {
      EXPECT_TRUE(game.Photograph(shot("glide")));
    }
    if (TaskEx* big = TaskFindKind(TASK_ENEMY, 92); !shrinkingShown && big != nullptr && big->speed == 0.5f) {
      EXPECT_TRUE(game.Photograph(shot("shrinking")));
      shrinkingShown = true;
    }
  }
  EXPECT_TRUE(killed);
  EXPECT_GE(items, 1);
  for (int32_t kind : {94, 93, 91, 92}) EXPECT_EQ(seen.count(kind), 1u) << kind;
  EXPECT_TRUE(shrinkingShown) << "stopped at frame " << g_stageFrame << " phase " << g_stagePhase;
  EXPECT_TRUE(game.Boxes().empty());
  game.Stop();
}

}  // namespace
