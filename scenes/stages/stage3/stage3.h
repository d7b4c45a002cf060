// Stage 3: over an animated sea. The director draws the surface of one
// repeated cell under everything and runs the timeline (the serpent early,
// the speed ramps, the long and the giant ship, the boss late); StageBG3,
// which the director creates, draws the parallax strips, the tile map with
// its offset copy (its shadow) and the translucent overlay between them.
#pragma once
#include <cstdint>

#include "scenes/front/scene.h"
#include "scenes/stages/map_ground.h"

class Stage3 : public Scene {
 public:
  explicit Stage3(int32_t mode) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  float scrollOffset = 0.0f;  // wraps at 32
  float driftOffset = 32.0f;  // wraps at 0 by adding 32
  int32_t surfaceCell = 0;    // the surface animation cell 0 to 7
};

class StageBG3 : public TaskEx {
 public:
  explicit StageBG3(int32_t kind) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  float overlayOffset = 0.0f;  // wraps at 32
  float overlayDrift = 32.0f;  // wraps at 0
  float stripOffsetNear = 0.0f;  // wraps at 64
  float stripOffsetFar = 0.0f;   // wraps at 64
  int32_t brightness = 255;
  int32_t overlayCell = 1;  // the overlay animation cell 0 to 7
  // The tile map: its offset within the row is the map offset (wraps at 32
  // and steps the row); mapRow is the lowest map row on screen.
  MapGround<150, 22> ground;
};

// The scroll speed the stage climbs to after 1600 and the one it keeps.
inline constexpr float kStage3DashSpeed = 7.8f;
inline constexpr float kStage3CruiseSpeed = 0.8f;
// The enemy that keeps coming after 1600, every (trunc(speed) + 2) x 100 frames.
inline constexpr int32_t kStage3Drifter = 84;
int32_t Stage3DrifterPeriod(float scrollSpeed);
