// The bonus stage (between stages 3 and 4 on NORMAL and HARD): a long ground
// under two layers of drifting bands, tumbling scenery streaming past, and
// a chain of five pods trailing the ship. The ship's height sets the speed
// (the upper half speeds the field up, the lower half slows it), and the
// countdown (StageBG7), which runs faster the faster the field goes, ends
// the stage. The tally pays for the pods still flying; a ship lost here
// costs no life.
#pragma once
#include <cstdint>

#include "scenes/front/scene.h"
#include "scenes/stages/map_ground.h"

class Bonus : public Scene {
 public:
  explicit Bonus(int32_t mode) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // The pods of the chain still flying.
  static int32_t PodsLeft();

  float bandOffsetA = 0.0f;
  float bandOffsetB = 0.0f;
  float bandScaleX = 1.0f;
  float bandScaleY = 1.0f;
  MapGround<1100, 22> ground;

 protected:
  void TallyLine(int32_t frame) override;
  void BeforeCleanUp() override;
};

// The speeds the ship's height keeps the field between.
inline constexpr float kBonusStartSpeed = 2.5f;
inline constexpr float kBonusTopSpeed = 4.0f;
inline constexpr float kBonusLowSpeed = 1.0f;
inline constexpr int32_t kBonusPodPoints = 200000;

// The countdown: minutes, seconds and hundredths, losing trunc(speed)
// hundredths a frame; once the time is up it sets PHASE_BOSS_DESTROYED and
// counts up from zero in red.
class StageBG7 : public TaskEx {
 public:
  StageBG7() noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  static constexpr int32_t kCounting = 2;
  static constexpr int32_t kTimeUp = 7;

  int32_t textureSlot = 6;
  int32_t brightness = 255;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  int32_t minutes = 1;
  int32_t seconds = 5;
  int32_t hundredths = 59;
};
