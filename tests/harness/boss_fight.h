// A boss fought in the running program without playing the stage before it:
// the stage's spawner answers the boss request, a ship that cannot be hit
// holds fire under the part the test names, and the scene clock runs on as
// the stage's director would run it.
//
//   harness::Game game;
//   harness::BossFight fight(game);
//   harness::BossFightSetup setup;            // stage 1, NORMAL
//   setup.sheet = &sheets::boss1::kSheet;
//   ASSERT_TRUE(fight.Start(setup));          // the boss is there
//   fight.target = [] { return LiveTarget(); };
//   fight.FightUntil([] { return g_stagePhase != PHASE_BOSS; }, 6000);
//   EXPECT_EQ(fight.itemsDropped, 3);
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/data/sheets/sheet.h"
#include "core/data/sheets/slots.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "tests/harness/harness.h"

namespace harness {

struct BossFightSetup {
  unsigned seed = 1;
  int32_t stage = STAGE_1;
  int32_t difficulty = DIFF_NORMAL;
  uint32_t frame = 5000;  // the scene frame of the request (and of g_bossStartFrame)
  // The boss's sheet, loaded into its slot (null: none).
  const sheets::Sheet* sheet = nullptr;
  int32_t sheetSlot = TEX_BOSS;
  int32_t shipLevel = 2;  // weapon level of the ship
  float shipY = 400.0f;
};

class BossFight {
 public:
  explicit BossFight(Game& game) : game_(game) {}

  // Starts the program without its title, sets the stage and makes its
  // spawner, a score and the ship, and runs the turn of the request. True
  // when the request was answered (the phase has left PHASE_BOSS_REQUEST).
  bool Start(const BossFightSetup& setup);
  // One turn: the ship cannot be hit, fires (while shipFires) and stands
  // under the target's x (when there is one); the scene clock moves on.
  // Counts the items dropped. With a path, the turn is photographed there
  // (Game::Photograph).
  bool Turn(const std::string& photo = "");
  // Turns until done() holds or limit turns have run; the turns run.
  int FightUntil(const std::function<bool()>& done, int limit);

  // The task the ship goes for, looked up afresh every turn (null: the
  // ship stays where it is).
  std::function<const TaskEx*()> target;
  bool shipFires = true;

  int turns = 0;
  int itemsDropped = 0;  // every rise of the item count

  // The live part of a kind (hittable or not), or null.
  static TaskEx* Part(int32_t kind);

 private:
  Game& game_;
  BossFightSetup setup_;
  int itemsSeen_ = 0;
};

}  // namespace harness
