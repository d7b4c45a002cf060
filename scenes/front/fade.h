// The full-screen fade: one black sprite over the whole screen whose
// opacity runs 4 steps a frame towards clear or black. The title creates it
// for the run; scenes find it with TaskFind(TASK_FADE, 0) and steer it with
// SetState.
#pragma once
#include <cstdint>

#include "core/tasks/task.h"

enum FadeState : int32_t {
  FADE_IN = 54,     // black towards clear, then FADE_CLEAR
  FADE_OUT = 55,    // clear towards black, then FADE_BLACK
  FADE_BLACK = 56,  // steady black
  FADE_CLEAR = 58,  // nothing drawn
};

inline constexpr float kFadePriority = 0.99f;
// Opacity change per frame; a full fade takes 64 frames.
inline constexpr int32_t kFadeStep = 4;

class FadeInOut : public TaskEx {
 public:
  // FADE_OUT starts transparent and fades out; any other mode starts opaque
  // with that mode as its state.
  explicit FadeInOut(int32_t mode) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  int32_t textureSlot = 12;  // TEX_TITLE: its black cell
  float scaleX = 21.0f;
  float scaleY = 16.0f;
};

// The fade task's state, or -1 when there is none.
int32_t FadeStateNow();
// Sets the fade task's state; false when there is none.
bool SetFadeState(int32_t state);
