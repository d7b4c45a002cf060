// Stage 4's director. Its title modes draw the scrolling background of the
// title screen: two copies of one picture scrolling down, faded in from
// black (mode 0) or at full brightness (mode 77).
#pragma once
#include <cstdint>

#include "scenes/front/scene.h"

class Stage4 : public Scene {
 public:
  explicit Stage4(int32_t mode) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;
  void SetFullBrightness() { brightness = 255; }

  float scrollA = 256.0f;
  float scrollB = -256.0f;
  float scaleX = 1.4f;
  float scaleY = 1.0f;
};
