// Shared set-up of the large-enemy tests: the fresh state of every test
// (a stand-in scene at the list head), rand() seeded, and a few finders.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "combat/large/enemy_m.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "core/text/message.h"
#include "platform/audio.h"
#include "platform/doubles/doubles.h"
#include "tests/support/fresh_state.h"

namespace large_test {

// A ship that only sits where the test puts it (its class is not read by
// the code under test unless a body touches it).
class StandInShip : public TaskEx {
 public:
  StandInShip(float px, float py) noexcept {
    type = TASK_PLAYER;
    x = px;
    y = py;
    hitW = hitH = 4.0f;
  }
  void Update() override {}
  void Draw(SpriteBatch*) override {}
};

class LargeTest : public support::FreshTasks {
 protected:
  // The list is headed by a stand-in for the scene task, as in the game (a
  // list head that deletes itself ends the pass early, which no enemy of a
  // real scene meets).
  LargeTest() : FreshTasks(TASK_SCENE) {}
  void SetUp() override {
    FreshTasks::SetUp();
    std::srand(7);
  }
  // A fresh task list headed by the scene.
  void Reset() { ResetTasks(); }

  EnemyM* Make(int32_t kind, float x, float y, float priority = 0.5f, int32_t link = 0) {
    EnemyM* e = TaskNew<EnemyM>(priority, kind, x, y, link);
    EXPECT_NE(e, nullptr);
    return e;
  }

  void Frame(bool draw = true) {
    TaskRunAll();
    recorder.Clear();
    if (draw) TaskDrawAll(&recorder);
  }
  void DrawOnlyFrame() { DrawOnly(); }
  std::vector<plat::RecordingSpriteBatch::Call> Draws() const {
    std::vector<plat::RecordingSpriteBatch::Call> out;
    for (const auto& c : recorder.Draws()) {
      if (c.kind == plat::RecordingSpriteBatch::CallKind::Draw) out.push_back(c);
    }
    return out;
  }

  // The texts of the pop-ups alive now.
  static std::vector<std::string> PopUps() {
    std::vector<std::string> out;
    const uint32_t n = TaskCount(TASK_NONE);
    for (uint32_t i = 0; i < n; ++i) {
      auto* m = dynamic_cast<message*>(TaskFind(TASK_NONE, static_cast<int32_t>(i)));
      if (m != nullptr) out.emplace_back(m->text);
    }
    return out;
  }
  static int CountKind(int32_t type, int32_t kind) {
    int n = 0;
    for (const TaskDumpRow& r : TaskDump()) n += r.alive && r.type == type && r.kind == kind;
    return n;
  }
  static int CountType(int32_t type) { return static_cast<int>(TaskCount(type)); }
};

}  // namespace large_test
