// The picture scenes after the final escape, played without a ship under
// the ending tune: ending 2 (the enemy battleship blows up over the cloud
// banks), 3 (the fleet parked on the coast, the rockets lifting), 4 (more
// rockets), 6 (the ship flying home, or the message of a lost pilot), 5
// (the launch, with its own spawner of background craft), 7 (the staff
// roll) and 8 (a last small picture), then the game-over screen and the
// title's logo.
//
// Endings 2 to 7 share one base: each scrolls two copies of a backdrop,
// runs an ambient rule of sparks, streaks and small explosions and its own
// timeline, fades out at its end frame and creates the next one. No ending
// sends a music command, positions a ship or raises the stage progress
// (ending 8 apart, which records a completed HARD game).
#pragma once
#include <cstdint>

#include "scenes/front/scene.h"

// What one ending does besides its setup.
struct EndingRules {
  uint32_t endFrame;     // the fade-out begins at this frame
  int32_t stepLessTwo;   // 1: the backdrop moves by g_scrollSpeed - 2 (ending 2)
};

class Ending : public Scene {
 public:
  Ending(SceneId id, int32_t mode, const SceneSetup& setup, const EndingRules& rules) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  float farY[2] = {256.0f, -256.0f};  // centre y of the backdrop's two copies
  float bgScaleX = 1.4f;
  float bgScaleY = 1.0f;
  uint32_t endFrame = 0;
  int32_t stepLessTwo = 0;

 protected:
  // Whether the fade-out begins this update (the end frame by default).
  virtual bool EndsNow() const;
  // Events beyond the timeline table (the staff roll's), run after it.
  virtual void RunOwnEvents() {}
};

class Ending2 : public Ending {
 public:
  explicit Ending2(int32_t mode) noexcept;
};
class Ending3 : public Ending {
 public:
  explicit Ending3(int32_t mode) noexcept;
};
class Ending4 : public Ending {
 public:
  explicit Ending4(int32_t mode) noexcept;
};
class Ending5 : public Ending {
 public:
  explicit Ending5(int32_t mode) noexcept;
};
class Ending6 : public Ending {
 public:
  explicit Ending6(int32_t mode) noexcept;
};

// The staff roll. Its events stand at T + n, T = 35 - g_frameLag clamped to
// -100..120, so that a game that lost frames since stage 7's lives bonus
// keeps the pictures in step with the tune. T may change from one update to
// the next: each event happens once, as soon as its frame is reached, and
// the roll ends at the first frame at or past its end.
inline constexpr int32_t kStaffLagBase = 35;
inline constexpr int32_t kStaffShiftMin = -100;
inline constexpr int32_t kStaffShiftMax = 120;
inline constexpr int32_t kStaffEnd = 4680;
class Ending7 : public Ending {
 public:
  explicit Ending7(int32_t mode) noexcept;
  // T for the current g_frameLag.
  static int32_t Shift();

  uint32_t fired = 0;  // bit i: event i of the roll has happened

 protected:
  bool EndsNow() const override;
  void RunOwnEvents() override;
};

// The last picture; on HARD it records the completed game (every start
// stage of every difficulty and the completed-HARD flag), then it hands
// over to the game-over screen and keeps drawing beside it.
inline constexpr int32_t kAllStagesReached = 885;
class Ending8 : public Ending {
 public:
  explicit Ending8(int32_t mode) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;
};
