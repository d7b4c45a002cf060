/*
 * Moves alpha one step per Update until the state settles on clear or black, and Draw applies that
 * alpha to the sprite. The two free functions look the task up anew on each call, so callers need
 * no pointer to it.
 */
#include "scenes/front/fade.h"

#include "core/graphics/draw.h"

FadeInOut::FadeInOut(int32_t mode) noexcept {
  type = TASK_FADE;
  kind = mode;
  x = 320.0f;
  y = 240.0f;
  counter = 0;
  counter2 = 0;
  if (mode == FADE_OUT) {
    alpha = 0;
    state = FADE_OUT;
  } else {
    alpha = 255;
    state = mode;
  }
}

void FadeInOut::Update() {
  if (state == FADE_IN) {
    if (alpha < 5) {
      state = FADE_CLEAR;
      alpha = 0;
    } else {
      alpha = static_cast<uint8_t>(alpha - kFadeStep);
    }
  } else if (state == FADE_OUT) {
    // From 0, 63 steps reach 252 and the 64th update sets 255. The limit of 251 keeps the 8-bit
    // sum from wrapping.
    if (alpha < 251) {
      alpha = static_cast<uint8_t>(alpha + kFadeStep);
    } else {
      state = FADE_BLACK;
      alpha = 255;
    }
  }
}

void FadeInOut::Draw(SpriteBatch* sprite) {
  if (state == FADE_CLEAR) return;
  // The black cell, scaled about the screen's centre over the whole screen.
  DrawSpriteScaled(sprite, textureSlot, SrcRect(0.0f, 96.0f, 32.0f, 128.0f), 16.0f, 16.0f, x, y, scaleX, scaleY,
                   0.0f, Argb(alpha));
}

int32_t FadeStateNow() {
  const Task* t = TaskFind(TASK_FADE, 0);
  if (t == nullptr) return -1;
  TaskInfo info;
  static_cast<const TaskEx*>(t)->GetInfo(&info);
  return info.state;
}

bool SetFadeState(int32_t newState) {
  Task* t = TaskFind(TASK_FADE, 0);
  if (t == nullptr) return false;
  static_cast<TaskEx*>(t)->SetState(newState);
  return true;
}
