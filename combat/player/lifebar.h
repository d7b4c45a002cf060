// The two gauges: the ship's energy at the bottom of the screen and a boss's
// health at the top. Tasks of type TASK_LIFEBAR at priority 0.9, drawn from
// the gauge sheet (slot 17).
#pragma once
#include <cstdint>

#include "core/tasks/task.h"

enum LifeBarKind : int32_t {
  LIFEBAR_PLAYER = 0,
  LIFEBAR_BOSS = 1,
};

class LifeBar : public TaskEx {
 public:
  explicit LifeBar(int32_t kind) noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // cell (= kind) picks the frame picture; counter is the pulse timer.
  float ratio = 1.0f;  // 0..1
  int32_t red = 255;   // bar tint; only the low byte is drawn
  int32_t green = 0;
  int32_t blue = 0;
  // 1 once the over-full box was shown (it is shown once, not every update).
  uint8_t warned = 0;

 private:
  void UpdatePlayer();
  void UpdateBoss();
};
