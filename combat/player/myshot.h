// The player's shots (main shot, homing missiles, laser segments; type
// TASK_MYSHOT) and the short-lived effect sprites that share their code
// (exhaust and smoke puffs, jet trails, the pod rings; type TASK_DECOR, never
// hitting anything). Each shot tests itself against every enemy each update
// and damages it through Enemy::Damage.
//
//   TaskNew<MyShot>(0.65f, MYSHOT_NORMAL, x - 8, y - 16, -16.0f, 0, 90 * kDegree);
//
// The argument order is kind, x, y, speed, param, angle (radians); a negative
// speed flies against the angle. For the trails (52, 53) speed is the draw
// angle and angle the scale. Draw moves a fired shot to flying and a spent one
// to done.
#pragma once
#include <cstdint>

#include "core/tasks/task.h"

enum MyShotKind : int32_t {
  MYSHOT_NORMAL = 0,
  MYSHOT_MISSILE = 1,
  MYSHOT_LASER_CENTER = 2,
  MYSHOT_LASER_LEFT = 3,
  MYSHOT_LASER_RIGHT = 4,
  MYSHOT_LASER_OUTER_RIGHT = 5,
  MYSHOT_LASER_OUTER_LEFT = 6,
  MYSHOT_FX_EXHAUST = 50,
  MYSHOT_FX_SMOKE = 51,
  MYSHOT_FX_TRAIL = 52,
  MYSHOT_FX_TRAIL_UP = 53,
  MYSHOT_FX_OPTION_LOST = 54,
  MYSHOT_FX_OPTION_BACK = 55,
};

enum MyShotState : int32_t {
  MYSHOT_STATE_FIRED = 4,   // until the first draw (missiles stay here)
  MYSHOT_STATE_FLYING = 5,
  MYSHOT_STATE_SPENT = 6,   // power used up; the next draw shows the spark
  MYSHOT_STATE_DONE = 7,    // the next update deletes it
};

// The rear shot of the pods (param) hits harder.
inline constexpr int32_t kMyShotRearParam = 999;
// The laser segments of this burst frame erase enemy bullets.
inline constexpr int32_t kMyShotEraseFrame = 6;
inline constexpr float kDegree = 0.017453292f;
inline constexpr float kMyShotPriority = 0.65f;

class MyShot : public TaskEx {
 public:
  MyShot(int32_t kind, float x, float y, float speed, int32_t param, float angle) noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;
  // The hit pass against the enemies (kinds below 50).
  void HitTest();

  // Missile target index, laser burst frame, 999 for the pods' rear shot,
  // option kind for kinds 54/55, alpha for kinds 52/53.
  int32_t param = 0;
  float vx = 0.0f;
  float vy = 0.0f;
  int32_t textureSlot = 1;  // TEX_MYSHOT for shots, TEX_PLAYER for effects
  float scale = 1.0f;
  int32_t missileTick = 0;
  int32_t missileFrame = 0;
  int32_t dropShadow = 0;

 private:
  void Home(const TaskInfo& target);
  void MoveEffect();
  bool FollowPod();
  void EraseBullets();
  // Deleted once the sprite is past the screen by m (mt above the top).
  void RemoveOffScreen(float m, float mt);
};
