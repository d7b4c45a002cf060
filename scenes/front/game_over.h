// The "GAME OVER" screen: holds the run in PHASE_NO_CONTROL until a fresh X
// press after 100 frames or 500 frames without one, then clears the run and
// goes back to the title.
#pragma once
#include <cstdint>

#include "core/tasks/task.h"

inline constexpr float kGameOverPriority = 1.0f;
inline constexpr int32_t kGameOverFrames = 500;
inline constexpr int32_t kGameOverFirstPress = 101;

class GameOver : public TaskEx {
 public:
  GameOver() noexcept;
  void Update() override;
  // Draws nothing (the text is a pop-up).
  void Draw(SpriteBatch* sprite) override;

  // 1 while X has been seen held since the last action.
  int32_t pressLatch = 1;

 private:
  void Leave();
};
