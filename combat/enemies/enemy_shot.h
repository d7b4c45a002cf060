// Enemy shots: every enemy bullet (kinds 0-15, TASK_ENEMYSHOT) and the small
// bullet-like effects (kinds 888 and 991-999, TASK_DECOR) that enemies,
// bosses and scenes leave behind. A shot knows nothing of its shooter: once
// made it flies by its kind's rule, tests itself against the ship and the
// option pods, and ends by contact, by leaving the screen or by its own
// counter.
//
//   TaskNew<EnemyShot>(0.67f, SHOT_SMALL, x, y, angle, 3.0f, 0, 0.0f);
//
// Priorities the game uses: 0.67 for fire patterns, 0.66 for the trails
// shots leave, 0.6 for the bullet a charging sign fires.
#pragma once
#include <cstdint>

#include "core/tasks/task.h"

enum EnemyShotKind : int32_t {
  SHOT_HEAVY = 0,          // big slow ball, survives five contacts
  SHOT_SMALL_B = 1,
  SHOT_HOMING = 2,         // turns towards the ship for `timer` updates
  SHOT_SMALL = 3,          // also what any unknown kind becomes
  SHOT_TRACKING = 4,       // re-aims at the ship for `timer` updates
  SHOT_ROUND = 5,
  SHOT_ROUND_B = 6,
  SHOT_SEEKER = 7,         // invisible homing head seen by its trail; kills through the shield
  SHOT_SPINNER = 8,
  SHOT_ROUND_C = 9,
  SHOT_DROP_DASH = 10,     // falls to the ship's height, then dashes sideways
  SHOT_SEEKER_B = 11,
  SHOT_BRAKE = 12,         // slows down to 1 pixel a frame
  SHOT_MARKER = 13,        // lock-on sign: harmless, then armed, then gone
  SHOT_SPINNER_SMALL = 14,
  SHOT_LARGE = 15,
  SHOT_PARTICLE = 888,     // falling scenery particle (stage sheet)
  SHOT_TRAIL = 991,        // after-image of kind 10
  SHOT_DRIFT = 992,        // drifting, slowly pulsing glow
  SHOT_FALL = 993,         // falling spark
  SHOT_STREAK = 994,       // short streak
  SHOT_PUFF = 995,         // growing, fading puff
  SHOT_CHARGE = 996,       // shrinking charge that fires a kind 7
  SHOT_TRAIL_SCALED = 997, // after-image of kinds 7 and 11
  SHOT_AFTERIMAGE = 998,   // late after-image
  SHOT_FLASH = 999,        // screen-filling flash
};

// Drop-and-dash states of kind 10 (state 2 is the fall).
enum EnemyShotDashState : int32_t {
  SHOT_STATE_DASH_LEFT = 50,
  SHOT_STATE_DASH_RIGHT = 51,
};

class EnemyShot : public TaskEx {
 public:
  // angle in radians (0 right, pi/2 down); timer: frames of homing or
  // tracking, the marker's delay, an effect's life; size: kinds 995 and 997.
  EnemyShot(int32_t kind, float x, float y, float angle, float speed, int32_t timer, float size) noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // The contact test against the ship and the option pods (bullets only).
  void CollidePlayer();

  float velX = 0.0f;  // pixels per frame
  float velY = 0.0f;  // pixels per frame (kinds 888 and 992: a drift value)
  float scale = 1.0f;
  int32_t textureSlot = 0;  // TexSlot drawn from

 private:
  // The kind's motion; false when the shot deleted itself and the update
  // ends at once.
  bool Move();
  void MoveStraight();
  // Turns the velocity towards the ship while the timer runs (kinds 2, 7,
  // 11); heading also turns the draw angle (kinds 7, 11).
  void Home(const TaskInfo* ship, bool heading);
  // The 4-cell animation: one step every 7 updates.
  void Animate();
};

// The drop shadow's offset in scenes 2 and 3, by the shot's draw angle.
struct ShadowOffset {
  float dx;
  float dy;
};
ShadowOffset EnemyShotShadowOffset(float drawAngle);

// Sizes of the play field's removal margins (see EnemyShot::Update).
struct EnemyShotMargins {
  float sides;   // left, right and top
  float bottom;  // added below
};
// The margins in the current scene and phase.
EnemyShotMargins EnemyShotMarginsNow();
