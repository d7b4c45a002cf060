// The title scene.
//
// For now a stand-in: it shows the start-up sheets, a line of text, the
// input blocks, pop-ups and explosions, and plays one tune, so that the window, drawing, input, sound
// and the pause menu can be seen working. The real title menu replaces it.
#pragma once
#include <cstdint>

#include "core/tasks/task.h"

class Title : public TaskEx {
 public:
  explicit Title(int32_t mode);
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

 private:
  void StartMusic();

  int32_t mode_ = 0;
  float shipX_ = 320.0f;
  float shipY_ = 360.0f;
};
