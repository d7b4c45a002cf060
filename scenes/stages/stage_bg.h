// Free-floating background pieces: clouds and their shadows, the stage-1
// drift piece and the large scene pictures. Each piece moves, grows and
// fades by its kind, darkens during the tally and deletes itself once it
// has left the screen; scenes delete the rest at a hand-over by type
// (TASK_BACKGROUND for clouds, TASK_DECOR for the others).
#pragma once
#include <cstdint>

#include "core/tasks/task.h"

enum StageBGKind : int32_t {
  SBG_CLOUD_0 = 0,  // clouds 0-10 on slot 14, 11-12 on slot 11
  SBG_CLOUD_1 = 1,
  SBG_CLOUD_2 = 2,
  SBG_CLOUD_3 = 3,
  SBG_CLOUD_4 = 4,
  SBG_CLOUD_5 = 5,
  SBG_CLOUD_6 = 6,
  SBG_CLOUD_7 = 7,
  SBG_CLOUD_8 = 8,
  SBG_CLOUD_9 = 9,
  SBG_CLOUD_10 = 10,
  SBG_CLOUD_11 = 11,
  SBG_CLOUD_12 = 12,
  SBG_DRIFT = 13,          // stage 1's small drifting piece, with parallax
  SBG_FALLING_STRIP = 20,  // created by nobody
  SBG_STAFF_RISE = 21,     // stage 5's staff strip, rising off the top
  SBG_STAFF_REST = 22,     // rises to y 400, rests, fades
  SBG_CUT_IN = 23,         // stage 7's zooming cut-in
  SBG_ESCAPE_PICTURE = 24, // the final escape's picture, with the scroll
  SBG_CLOSING = 25,        // ending 6's closing picture, fading in
  SBG_STAFF_WIDE = 26,     // ending 7's staff pictures, moving right
  SBG_STAFF_RIGHT = 27,
  SBG_STAFF_LEFT = 28,     // stops at x 320
  SBG_STAFF_TITLE = 29,    // stage 5's staff strip, rising off the top
  SBG_GRATE = 30,          // the final escape's grate, falling
};

class StageBG : public TaskEx {
 public:
  // x or y 0 places a cloud at a random whole x and y 0 (kinds 20-30 keep
  // both as given); colour is the grey level of the tint (0: drawn black at
  // alpha 32).
  StageBG(int32_t kind, float x, float y, float speed, int32_t colour) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  int32_t colour = 255;
  int32_t textureSlot = 14;
  float originX = 0.0f;
  float scaleX = 0.75f;
  float scaleY = 0.75f;

 private:
  void SetSource(const void* kindRow);
};
