// Shared set-up of the pop-up and explosion tests: a fresh task system, a
// recording sprite batch that draws nowhere, the globals the effects read,
// and a stand-in ship.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "platform/audio.h"
#include "platform/doubles/doubles.h"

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

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TaskSystemInit();
    g_stageNo = STAGE_1;
    g_scrollSpeed = 0.0f;
    g_scrollX = 0.0f;
    g_runFlag = RUN_NONE;
    g_spriteCount = 0;
    plat::ClearRecordedSounds();
    recorder.Begin(SPRITE_ALPHABLEND);
  }
  void TearDown() override {
    recorder.End();
    TaskSystemShutdown();
    g_stageNo = 0;
    g_scrollSpeed = 0.0f;
    g_scrollX = 0.0f;
    g_runFlag = RUN_NONE;
  }

  // One frame: the update pass, then the draw pass into a clean record.
  void Frame() {
    TaskRunAll();
    DrawOnly();
  }
  void DrawOnly() {
    recorder.Clear();
    TaskDrawAll(&recorder);
  }
  std::vector<plat::RecordingSpriteBatch::Call> Draws() const { return recorder.Draws(); }

  plat::RecordingSpriteBatch recorder{nullptr};
};

// Where a recorded draw lands on screen: its position under its transform.
inline Vec2 ScreenCentre(const plat::RecordingSpriteBatch::Call& c) {
  return c.transform.Apply({c.position.x, c.position.y});
}

}  // namespace fx
