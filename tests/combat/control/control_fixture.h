// Shared set-up of the score, controller, gauge and pod tests: a fresh task
// system with a scene task at its head, a recording sprite batch that draws
// nowhere, the globals these classes read, and recorded sounds and boxes.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/state/globals.h"
#include "core/text/message.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "platform/audio.h"
#include "platform/doubles/doubles.h"

namespace control_test {

// The scene underneath everything: a head that deletes itself would end the
// update pass of its frame, so the classes under test never sit at the head.
class Backdrop : public TaskEx {
 public:
  Backdrop() noexcept { type = TASK_BACKGROUND; }
  void Update() override {}
  void Draw(SpriteBatch*) override {}
};

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TaskSystemInit();
    ResetGlobals();
    plat::ClearRecordedSounds();
    plat::ClearRecordedMessageBoxes();
    recorder.Begin(SPRITE_ALPHABLEND);
    ASSERT_NE(TaskNew<Backdrop>(0.0f), nullptr);
  }
  void TearDown() override {
    recorder.End();
    TaskSystemShutdown();
    ResetGlobals();
  }
  static void ResetGlobals() {
    g_gameMode = MODE_PLAY;
    g_stageNo = STAGE_1;
    g_stagePhase = PHASE_PLAY;
    g_stageFrame = 0;
    g_difficulty = DIFF_NORMAL;
    g_scrollSpeed = 0.0f;
    g_scrollX = 0.0f;
    g_runFlag = RUN_NONE;
    g_hiScore = 500000;
    g_extraLives = 112;
    g_debugDisplay = 0;
    g_spriteCount = 0;
  }

  // One frame: the update pass, then the draw pass into a clean record.
  void Frame() {
    TaskRunAll();
    recorder.Clear();
    TaskDrawAll(&recorder);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void DrawOnly() {
    recorder.Clear();
    TaskDrawAll(&recorder);
  }
  std::vector<plat::RecordingSpriteBatch::Call> Draws() const { return recorder.Draws(); }

  static int SoundCount(int slot) {
    const auto sounds = plat::RecordedSounds();
    return static_cast<int>(
        std::count_if(sounds.begin(), sounds.end(), [slot](const plat::RecordedSound& s) { return s.slot == slot; }));
  }
  // The texts of the pop-ups alive now, in list order.
  static std::vector<std::string> Messages() {
    std::vector<std::string> out;
    Task* t = g_taskHead;
    for (uint32_t i = 0; t != nullptr && i < g_taskCount; ++i, t = t->next) {
      if (auto* m = dynamic_cast<message*>(t)) out.emplace_back(m->text);
      if (t->next == g_taskHead) break;
    }
    return out;
  }
  static int CountKind(int32_t type, int32_t kind) {
    int n = 0;
    for (const TaskDumpRow& r : TaskDump()) n += (r.type == type && r.kind == kind && r.alive) ? 1 : 0;
    return n;
  }

  plat::RecordingSpriteBatch recorder{nullptr};
};

// Where a recorded draw lands on screen: its position under its transform.
inline Vec2 ScreenCentre(const plat::RecordingSpriteBatch::Call& c) {
  return c.transform.Apply({c.position.x, c.position.y});
}

}  // namespace control_test
