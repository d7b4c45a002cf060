// Shared set-up of the enemy-shot and warning-sign tests: the fresh state of
// every test (nothing at the list head), a real ship and pods placed by the
// test (their own updates never run: each test steps only what it names).
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "combat/enemies/enemy_shot.h"
#include "combat/player/option.h"
#include "combat/player/player.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "platform/audio.h"
#include "platform/doubles/doubles.h"
#include "tests/support/fresh_state.h"

namespace shots {

class ShotsTest : public support::FreshTasks {
 protected:
  ShotsTest() : FreshTasks(TASK_NONE, 0) {}

  // A ship at (x, y) with a 4 x 4 half box, in the normal state, with
  // shield charges enough to take any number of ordinary bullets.
  Player* Ship(float px, float py) {
    Player* p = TaskNew<Player>(kPlayerPriority, px, py, 4.0f, 255u, PLAYER_START_SCENE, 0, SHIP_NORMAL);
    if (p != nullptr) {
      p->x = px;
      p->y = py;
      p->hitW = 4.0f;
      p->hitH = 4.0f;
      p->state = STATE_NORMAL;
      p->shieldCount = 100000;
    }
    return p;
  }
  option* Pod(float px, float py) {
    option* o = TaskNew<option>(kOptionPriority, OPTION_RIGHT, px, py, 0);
    if (o != nullptr) {
      o->x = px;
      o->y = py;
      o->hitW = 6.0f;
      o->hitH = 6.0f;
      o->state = STATE_NORMAL;
      o->hp = o->maxHp = 1000.0f;
    }
    return o;
  }
  EnemyShot* Shot(int kind, float px, float py, float angle = 1.5707964f, float speed = 0.0f, int timer = 0,
                  float size = 1.0f) {
    return TaskNew<EnemyShot>(0.67f, kind, px, py, angle, speed, timer, size);
  }
  // Updates of one task, until it is deleted; the number it ran (the last
  // one the one that deleted it), or limit when it is still alive.
  static int UpdatesUntilGone(TaskEx* t, int limit) {
    for (int n = 1; n <= limit; ++n) {
      t->Update();
      if (!t->alive) return n;
    }
    return limit;
  }
  std::vector<plat::RecordingSpriteBatch::Call> DrawOf(TaskEx* t) {
    recorder.Clear();
    t->Draw(&recorder);
    return recorder.Draws();
  }
};

}  // namespace shots
