// Shared set-up of the ordinary enemy tests: the fresh state of every test (a
// backdrop at the list head), rand() seeded, and lookups of what an enemy
// made.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/enemies/explosion.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "platform/audio.h"
#include "platform/doubles/doubles.h"
#include "tests/support/fresh_state.h"

namespace enemy_test {

// A hittable task of another class, as a large enemy or boss is.
class OtherEnemy : public TaskEx {
 public:
  OtherEnemy(int32_t k, float h) noexcept {
    type = TASK_ENEMY;
    kind = k;
    hp = maxHp = h;
  }
  void Update() override {}
  void Draw(SpriteBatch*) override {}
};

constexpr float kDegree = 3.14159265f / 180.0f;

class EnemyTest : public support::FreshTasks {
 protected:
  void SetUp() override {
    FreshTasks::SetUp();
    std::srand(1);
  }

  static Enemy* Make(int32_t kind, float x, float y, float angle = 0.0f, float priority = 0.65f) {
    return TaskNew<Enemy>(priority, kind, x, y, angle);
  }
  // The ship, parked where the test puts it, in its normal state.
  static Player* Ship(float x, float y) {
    auto* p = TaskNew<Player>(kPlayerPriority, x, y, 4.0f, 255u, 0, 0, 1);
    if (p != nullptr) {
      p->state = STATE_NORMAL;
      p->x = x;
      p->y = y;
    }
    return p;
  }
  static Score* MakeScore() { return TaskNew<Score>(0.995f); }

  // The linked tasks of a type as their class, in list order.
  template <class T>
  static std::vector<T*> All(int32_t type) {
    std::vector<T*> out;
    const int32_t n = static_cast<int32_t>(TaskCount(type));
    for (int32_t i = 0; i < n; ++i) out.push_back(TaskFind<T>(type, i));
    return out;
  }
  // Enemy bullets (type 4) and bullet effects (type 19) of a kind.
  static std::vector<EnemyShot*> Shots(int32_t kind) {
    std::vector<EnemyShot*> out;
    for (int32_t type : {TASK_ENEMYSHOT, TASK_DECOR}) {
      const int32_t n = static_cast<int32_t>(TaskCount(type));
      for (int32_t i = 0; i < n; ++i) {
        auto* t = TaskFind<TaskEx>(type, i);
        auto* s = dynamic_cast<EnemyShot*>(t);
        if (s != nullptr && s->kind == kind) out.push_back(s);
      }
    }
    return out;
  }
  static int ShotCount() { return static_cast<int>(TaskCount(TASK_ENEMYSHOT)); }
  // The flight angle of a bullet, from its velocity.
  static float Heading(const EnemyShot* s) { return std::atan2(s->velY, s->velX); }
  static std::vector<Explosion*> Explosions() { return All<Explosion>(TASK_EXPLOSION); }
};

using support::Backdrop;

}  // namespace enemy_test
