/*
 * Sets up a boss fight inside a running Game and steps it. Start builds a small scene around the
 * boss request and runs the turn that should answer it; FightUntil then repeats Turn, which places
 * the ship and sets the keys before the program's turn and compares item counts after it.
 */
#include "tests/harness/boss_fight.h"

#include "combat/enemies/control_enemy.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/graphics/texture.h"
#include "core/tasks/find.h"
#include "tests/support/fresh_state.h"

namespace harness {

bool BossFight::Start(const BossFightSetup& setup) {
  setup_ = setup;
  turns = itemsDropped = itemsSeen_ = 0;
  Options options;
  options.seed = setup.seed;
  if (!StartWithoutTitle(game_, options)) return false;
  // Set after StartWithoutTitle, whose play globals would otherwise overwrite the stage,
  // difficulty and phase.
  g_stageNo = setup.stage;
  g_difficulty = setup.difficulty;
  g_stagePhase = PHASE_BOSS_REQUEST;
  g_stageFrame = setup.frame;
  g_bossStartFrame = static_cast<int32_t>(setup.frame);
  if (setup.sheet != nullptr) LoadSheet(*setup.sheet, setup.sheetSlot);
  if (TaskNew<support::Backdrop>(0.0f) == nullptr || TaskNew<Score>(0.995f) == nullptr) return false;
  if (TaskNew<Player>(kPlayerPriority, 320.0f, setup.shipY, 4.0f, 8u, PLAYER_START_SCENE, setup.shipLevel,
                      SHIP_NORMAL) == nullptr)
    return false;
  if (TaskNew<ControlEnemy>(kControlEnemyPriority, setup.stage) == nullptr) return false;
  if (shipFires) game_.HoldKeys({kDikX});
  if (!game_.Turns(1)) return false;
  return g_stagePhase != PHASE_BOSS_REQUEST;
}

bool BossFight::Turn(const std::string& photo) {
  if (auto* ship = TaskFind<Player>(TASK_PLAYER, 0)) {
    ship->state = STATE_PLAYER_INVULNERABLE;
    if (target) {
      if (const TaskEx* t = target()) ship->SetPosition(t->x, setup_.shipY);
    }
  }
  if (shipFires) {
    game_.HoldKeys({kDikX});
  } else {
    game_.ReleaseKeys();
  }
  // Advanced before the program's turn, so tasks updated in it see the new frame.
  ++g_stageFrame;
  const bool running = game_.Photograph(photo);
  ++turns;
  const int now = game_.CountTasks(TASK_ITEM);
  // Adds net rises between turns: counts of 0, 2, 1, 3 add 2, nothing, then 2, giving 4.
  if (now > itemsSeen_) itemsDropped += now - itemsSeen_;
  itemsSeen_ = now;
  return running;
}

int BossFight::FightUntil(const std::function<bool()>& done, int limit) {
  // done() is asked before Turn, so a condition that already holds returns 0 without running a
  // turn.
  int n = 0;
  while (n < limit && !done() && Turn()) ++n;
  return n;
}

TaskEx* BossFight::Part(int32_t kind) {
  for (int32_t type : {TASK_ENEMY, TASK_ENEMY_INTANGIBLE}) {
    if (auto* t = TaskFindKind(type, kind)) return static_cast<TaskEx*>(t);
  }
  return nullptr;
}

}  // namespace harness
