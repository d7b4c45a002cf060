// Shared set-up of the pop-up and explosion tests: the fresh state of every
// test (without a stand-in at the list head) and a stand-in ship.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "platform/audio.h"
#include "platform/doubles/doubles.h"
#include "tests/support/fresh_state.h"

namespace fx {

// A ship that only sits where the test puts it.
class StandInShip : public TaskEx {
 public:
  StandInShip(float px, float py) noexcept {
    type = TASK_PLAYER;
    x = px;
    y = py;
  }
  void Update() override {}
  void Draw(SpriteBatch*) override {}
};

class EffectsTest : public support::FreshTasks {
 protected:
  EffectsTest() : FreshTasks(TASK_NONE) {}
};

using support::ScreenCentre;

}  // namespace fx
