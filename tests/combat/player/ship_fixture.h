// Shared set-up of the ship, shot and item tests: the fresh state of every
// test (a backdrop at the list head), the input object over an injected
// keyboard, and small stand-ins for the tasks it meets.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "combat/player/myshot.h"
#include "combat/player/player.h"
#include "core/input/input.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "platform/audio.h"
#include "platform/doubles/doubles.h"
#include "platform/input.h"
#include "tests/support/fresh_state.h"

namespace shiptest {

// An enemy that only sits where the test puts it (the ship's tests never
// run an enemy's own update).
class SittingEnemy : public TaskEx {
 public:
  SittingEnemy(float px, float py, float health) noexcept {
    type = TASK_ENEMY;
    x = px;
    y = py;
    hitW = 16.0f;
    hitH = 16.0f;
    hp = health;
    maxHp = health;
  }
  void Update() override {}
  void Draw(SpriteBatch*) override {}
};

// An enemy bullet of a kind.
class StandInBullet : public TaskEx {
 public:
  StandInBullet(int32_t k, float px, float py) noexcept {
    type = TASK_ENEMYSHOT;
    kind = k;
    x = px;
    y = py;
    hitW = 4.0f;
    hitH = 4.0f;
    hp = 1.0f;
    maxHp = 1.0f;
  }
  void Update() override {}
  void Draw(SpriteBatch*) override {}
};

class ShipTest : public support::FreshTasks {
 protected:
  void SetUp() override {
    FreshTasks::SetUp();
    plat::ClearInputInjection();
    ReleaseAll();
    g_input = &input;
    g_stageFrame = 1;  // odd: no regeneration unless a test asks for it
  }
  void TearDown() override {
    g_input = nullptr;
    plat::ClearInputInjection();
    FreshTasks::TearDown();
  }
  // A fresh task system with the backdrop at its head.
  void Reset() { ResetTasks(); }

  // A ship in normal state with full energy and no pods.
  Player* Ship(float px = 320.0f, float py = 300.0f, int32_t level = 0, int32_t variant = SHIP_NORMAL) {
    Player* p = TaskNew<Player>(kPlayerPriority, px, py, 4.0f, 255u, PLAYER_START_SCENE, level, variant);
    EXPECT_NE(p, nullptr);
    RemovePods(p);
    p->state = STATE_NORMAL;
    return p;
  }
  static void RemovePods(Player* p) {
    while (Task* pod = TaskFind(TASK_OPTION, 0)) pod->Delete();
    p->optionRightAlive = 0;
    p->optionLeftAlive = 0;
  }

  static void Hold(std::initializer_list<uint8_t> codes) {
    uint8_t keys[plat::kKeyCount] = {};
    for (uint8_t c : codes) keys[c] = plat::kHeld;
    plat::InjectKeyboard(keys);
  }
  static void ReleaseAll() { Hold({}); }

  // One frame: the update pass, then the draw pass into a clean record.
  void Frame() {
    TaskRunAll();
    DrawOnly();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The draw pass into a clean record, kept until the next one (the tests
  // hold pointers into it).
  void DrawOnly() {
    recorder.Clear();
    TaskDrawAll(&recorder);
    draws_ = recorder.Draws();
  }
  // The draws of the last draw pass (kept until the next one).
  const std::vector<plat::RecordingSpriteBatch::Call>& Draws() const { return draws_; }

 public:
  static std::vector<MyShot*> Shots(int32_t type = TASK_MYSHOT) {
    std::vector<MyShot*> out;
    for (int32_t i = 0; auto* s = TaskFind<MyShot>(type, i); ++i) out.push_back(s);
    return out;
  }
  static int ShotsOfKind(int32_t kind) {
    int n = 0;
    for (MyShot* s : Shots()) n += s->kind == kind ? 1 : 0;
    return n;
  }
  static void ClearShots() {
    while (Task* s = TaskFind(TASK_MYSHOT, 0)) s->Delete();
  }

 protected:
  Input input;
  std::vector<plat::RecordingSpriteBatch::Call> draws_;
};

using support::Backdrop;
using support::ScreenCentre;

}  // namespace shiptest
