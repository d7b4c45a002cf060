// Warning signs: the picture at the screen edge where a scripted enemy is
// about to come in. It shrinks from 2.0 to 1.0, waits, fades, and on its
// 101st update brings in its enemy (kinds below 80) or simply ends (80 and
// above; the stage directors use 999 as a pure warning).
//
//   TaskNew<Caution>(kCautionPriority, kind, x, y);
#pragma once
#include <cstdint>

#include "core/tasks/task.h"

inline constexpr float kCautionPriority = 0.9f;

// Which edge the sign stands at (its `cell`, also its picture).
enum CautionSide : int32_t {
  CAUTION_LEFT = 0,
  CAUTION_RIGHT = 1,
  CAUTION_BOTTOM = 2,
  CAUTION_TOP = 3,
};

class Caution : public TaskEx {
 public:
  // kind: the enemy kind it announces; (x, y): the enemy's scripted entry.
  Caution(int32_t kind, int32_t x, int32_t y) noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  float scaleX = 2.0f;
  float scaleY = 2.0f;
};
