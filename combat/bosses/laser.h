// The final boss's laser: the core fires one at the ship every 101 frames
// once it is armed. A thin guide strip blinks along the aim for about half a
// second (sound 46), then a wide beam fires along it for 100 updates (sound
// 45), killing the ship on contact and fading over its last 16. Its
// direction is fixed when it is made; its origin rides on the core, and a
// laser whose core is gone vanishes.
//
//   TaskNew<Laser>(0.65f, 0, core.x, core.y, std::atan2(ship.y - core.y, ship.x - core.x), 0);
#pragma once
#include <cstdint>

#include "core/tasks/task.h"

inline constexpr int32_t kLaserPoints = 40;

class Laser : public TaskEx {
 public:
  // kind: the phase (0 the guide, 1 the beam); aim in radians; the last
  // argument is not read.
  Laser(int32_t phase, float x, float y, float aim, int32_t unused) noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // The contact test: the beam's boxes against the ship. Nothing in the
  // guide phase (the boxes are placed only once the beam fires); at most one
  // hit a frame, however many boxes overlap the ship.
  void CollidePlayer();

  static constexpr int32_t PHASE_GUIDE = 0;
  static constexpr int32_t PHASE_BEAM = 1;
  // Updates of the guide before the beam starts (the beam starts on the
  // first update from this count that is not a blink frame).
  static int32_t GuideLimit(int32_t difficulty);

  float scaleX = 1.0f;
  float scaleY = 0.0f;
  int32_t enemyClass = 0;
  int32_t textureSlot = 0;
  float pointX[kLaserPoints] = {};
  float pointY[kLaserPoints] = {};
  int32_t colourR = 0;
  int32_t colourG = 255;
  int32_t colourB = 255;
  float originX = 0.0f;
  float originY = 0.0f;
  float pivotX = 16.0f;
  float pivotY = 0.0f;
};
