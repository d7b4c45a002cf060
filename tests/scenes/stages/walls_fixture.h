// Shared set-up of the wall and scenery tests: the fresh state of every
// test (stage 2 in play), and the tasks tiles and objects test against: a
// real ship (its Damage marks it down), plain stand-ins for enemies and
// shots (Enemy::Damage and Kill only write their hit points).
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "combat/player/player.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "platform/doubles/doubles.h"
#include "tests/support/fresh_state.h"

namespace walls {

// A task of a type and kind with a box, that does nothing by itself.
class Stand : public TaskEx {
 public:
  Stand(int32_t taskType, int32_t k, float px, float py, float w, float h) noexcept {
    type = taskType;
    kind = k;
    x = px;
    y = py;
    hitW = w;
    hitH = h;
    hp = maxHp = 100000.0f;
  }
  void Update() override {}
  void Draw(SpriteBatch*) override {}
  bool Hit() const { return hp < maxHp; }
};

class WallsTest : public support::FreshTasks {
 protected:
  void SetUp() override {
    FreshTasks::SetUp();
    g_stageNo = STAGE_2;
  }

  // A ship at (x, y) with a 4 x 4 half box, in the normal state.
  static Player* Ship(float px, float py) {
    Player* p = TaskNew<Player>(kPlayerPriority, px, py, 4.0f, 255u, PLAYER_START_SCENE, 0, SHIP_NORMAL);
    if (p != nullptr) {
      p->x = px;
      p->y = py;
      p->hitW = 4.0f;
      p->hitH = 4.0f;
      p->state = STATE_NORMAL;
    }
    return p;
  }
  static bool Down(const Player* p) { return p->state == STATE_PLAYER_DOWN; }
  static Stand* Put(int32_t taskType, int32_t k, float px, float py, float w = 4.0f, float h = 4.0f) {
    return TaskNew<Stand>(0.5f, taskType, k, px, py, w, h);
  }
  static int Count(int32_t type, int32_t k) {
    int n = 0;
    for (const TaskDumpRow& r : TaskDump()) n += r.alive && r.type == type && r.kind == k;
    return n;
  }
};

}  // namespace walls
