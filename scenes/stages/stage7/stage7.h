// Stage 7: the last stage. No ground scrolls: the background is a rotating
// tunnel of thirteen zooming copies of one picture, through which debris
// flies at the ship. The final boss is requested almost at once and wakes
// at frame 1600. After it the tally turns the ship's spare lives into points
// and the run branches: a run begun at stage 1 (or any run once the game
// was completed on HARD) goes on to the "Last Sequence", the ship's take-off
// and the final escape; any other run ends in "TO BE CONTINUED" and the
// game-over screen.
#pragma once
#include <cstdint>

#include "scenes/front/scene.h"

// The frames of the stage's timeline that others rely on.
inline constexpr uint32_t kStage7BossRequestFrame = 161;
inline constexpr uint32_t kStage7DebrisFrom = 301;
inline constexpr uint32_t kStage7WarningFrame = 1000;
inline constexpr uint32_t kStage7BossStartFrame = 1600;
// The kill-speed multiplier and the time-out of the boss count from here.
inline constexpr int32_t kStage7BossClock = 11600;
// The lives bonus: a life every 35 tally frames from 701, at most 33 lives.
inline constexpr int32_t kStage7LivesFrom = 701;
inline constexpr int32_t kStage7LivesTo = 1888;
inline constexpr int32_t kStage7LifeEvery = 35;
inline constexpr int32_t kStage7LifePoints = 100000;
inline constexpr int32_t kStage7LifePointsHard = 200000;
inline constexpr int32_t kStage7TunnelRings = 13;

class Stage7 : public Scene {
 public:
  explicit Stage7(int32_t mode) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // Whether the run goes on to the ending (by g_runFlag and g_hardCleared).
  static bool GoesToEnding();

  float zoom = 0.0f;         // base scale offset of the rings
  int32_t livesTimer = 0;    // tally frames of the lives bonus
  float debrisOffset = 0.0f;  // priority offset of the debris
  int32_t tunnelOn = 1;      // while 1 the rings' zoom cycles; 0 from the take-off
  int32_t endUpdate = 0;     // a timeline event ended this update's phase handling

 protected:
  void TallyLine(int32_t frame) override;

 private:
  void Debris();
  void LivesBonus();
};

// The grey of tunnel ring k at the brightness phase: 20k + phase - 9, at
// least 0, its low 8 bits.
uint8_t Stage7RingGrey(int32_t k, int32_t phase);
// The scale of ring k at the zoom.
float Stage7RingScale(int32_t k, float zoom);
