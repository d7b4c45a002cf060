// The shared state every test starts from: the run-wide globals as a freshly
// loaded program has them, a fresh task system, and a stand-in backdrop.
//
//   class MyTest : public support::FreshTasks {};   // a stage in play
//
// FreshTasks gives each test an empty task list (headed by a Backdrop unless
// the fixture says otherwise), the globals a stage in play reads (and the
// saved values at their defaults), cleared
// sound and message-box records and a recording sprite batch that draws
// nowhere; TearDown puts every global back to its load-time value, so no
// test leaks state into the next.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/graphics/device.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "platform/audio.h"
#include "platform/doubles/doubles.h"
#include "platform/sprite.h"

namespace support {

// Every run-wide global back to the value a freshly loaded program has.
inline void ResetSharedGlobals() {
  g_gameMode = g_stagePhase = g_stageNo = g_difficulty = 0;
  g_stageFrame = 0;
  g_scrollSpeed = g_scrollX = 0.0f;
  g_bossStartFrame = g_playState = g_runFlag = g_musicRequest = g_frameLag = 0;
  g_hiScore = 0;
  g_stageReached = g_extraLives = g_hardCleared = g_volume = 0;
  g_active = g_pauseLatch = 0;
  g_debugDisplay = g_fps = g_framesDrawn = g_spriteCount = g_hitTestCount = g_tileTestCount = 0;
  g_secondMs = 0.0;
  g_deviceLost = 0;
}

// The run's globals as they stand while a stage is in play: stage 1 on
// NORMAL, the scene clock at 0, no scrolling (the saved values and the frame
// statistics are left as they are).
inline void SetPlayGlobals() {
  g_gameMode = MODE_PLAY;
  g_stageNo = STAGE_1;
  g_stagePhase = PHASE_PLAY;
  g_difficulty = DIFF_NORMAL;
  g_stageFrame = 0;
  g_scrollSpeed = g_scrollX = 0.0f;
  g_bossStartFrame = 0;
  g_playState = PLAY_NORMAL;
  g_runFlag = RUN_NONE;
}

// The saved values as a program without a save file has them.
inline void SetSavedDefaults() {
  g_hiScore = 500000;
  g_stageReached = 111;
  g_extraLives = 112;
  g_hardCleared = 0;
  g_volume = 20;
}

// A task that sits at the bottom of the list, as a scene's own task would:
// the tasks under test never become the list head (a head that deletes
// itself ends the update pass of its frame).
class Backdrop : public TaskEx {
 public:
  explicit Backdrop(int32_t taskType = TASK_BACKGROUND) noexcept { type = taskType; }
  void Update() override {}
  void Draw(SpriteBatch*) override {}
};

// Where a recorded draw lands on screen: its position under its transform.
inline Vec2 ScreenCentre(const plat::RecordingSpriteBatch::Call& c) {
  return c.transform.Apply({c.position.x, c.position.y});
}

class FreshTasks : public ::testing::Test {
 protected:
  // The type of the stand-in at the list head (TASK_NONE: no stand-in) and
  // the flags the recording batch begins with.
  explicit FreshTasks(int32_t headType = TASK_BACKGROUND, uint32_t batchFlags = SPRITE_ALPHABLEND)
      : headType_(headType), batchFlags_(batchFlags) {}

  void SetUp() override {
    ResetSharedGlobals();
    SetSavedDefaults();
    SetPlayGlobals();
    plat::ClearRecordedSounds();
    plat::ClearRecordedMessageBoxes();
    ResetTasks();
    recorder.Begin(batchFlags_);
  }
  void TearDown() override {
    // The tests step frames on an arena that never runs low, so the task
    // pointers they hold from frame to frame stay valid: a compaction would
    // have moved them.
    EXPECT_EQ(TaskCompactions(), compactions_) << "the arena was compacted under the test's task pointers";
    recorder.End();
    TaskSystemShutdown();
    ResetSharedGlobals();
  }
  // A fresh task list (headed by the stand-in).
  void ResetTasks() {
    TaskSystemInit();
    compactions_ = TaskCompactions();
    if (headType_ != TASK_NONE) TaskNew<Backdrop>(0.0f, headType_);
  }

  // One frame: the update pass, then the draw pass into a clean record.
  void Frame() {
    TaskRunAll();
    DrawOnly();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void DrawOnly() {
    recorder.Clear();
    TaskDrawAll(&recorder);
  }
  std::vector<plat::RecordingSpriteBatch::Call> Draws() const { return recorder.Draws(); }
  // How many times a sound slot was played since the test began.
  static int SoundCount(int slot) {
    int n = 0;
    for (const auto& s : plat::RecordedSounds()) n += s.slot == slot ? 1 : 0;
    return n;
  }
  // The sound slots played since the test began, in order.
  static std::vector<int> Sounds() {
    std::vector<int> out;
    for (const auto& s : plat::RecordedSounds()) out.push_back(s.slot);
    return out;
  }

  plat::RecordingSpriteBatch recorder{nullptr};

 private:
  int32_t headType_;
  uint32_t batchFlags_;
  uint32_t compactions_ = 0;
};

}  // namespace support
