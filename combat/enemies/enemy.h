// Ordinary enemies: the small craft, ground turrets, tanks, missiles and
// background craft of every stage, and a few pieces the large enemies launch
// or carry. One class for about ninety kind numbers; the constructor takes
// each kind's starting values from one table, the update runs the kind's
// movement step and then the common tail (fire, animation, trail, drift,
// off-screen removal, glow).
//
//   TaskNew<Enemy>(0.65f, 3, 320.0f, -16.0f, 0.0f);
//
// Enemy::Damage is the one damage entry of every hittable enemy task,
// whatever its class (Enemy, EnemyM, EnemyBOSS).
#pragma once
#include <cstdint>

#include "core/tasks/task.h"

// Kind numbers that other classes name.
enum EnemyKind : int32_t {
  KIND_MISSILE = 11,  // the homing missile launched by fire pattern 7
};

class Enemy : public TaskEx {
 public:
  // The values of firePattern: what the fire step shoots when a request is
  // pending. Any other value fires nothing.
  enum EnemyFirePattern : int32_t {
    FIRE_HEAVY_DOWN = 0,  // one heavy bullet straight down
    FIRE_RING16 = 1,      // a ring of 16
    FIRE_HOMING = 2,      // one homing bullet at the ship
    FIRE_AIMED = 3,       // one small bullet at the ship, jittered
    FIRE_TRACKING = 4,    // one tracking bullet timed by the distance
    FIRE_FAN5_DOWN = 5,   // a fan of 5 downwards
    FIRE_AIMED5 = 6,      // 5 at the ship, 10 degrees apart
    FIRE_MISSILE = 7,     // launches one homing missile enemy
    FIRE_TWIN = 8,        // two bullets from two muzzles
    FIRE_AIMED3 = 9,      // 3 at the ship, 10 degrees apart
    FIRE_ROUND_B = 10,    // one round bullet at the ship
    FIRE_CHARGE = 11,     // a charge that fires its own bullet later
    FIRE_SPINNER = 12,    // one spinner at the ship
    FIRE_ROUND_C = 13,    // one large round bullet at the ship
    FIRE_NONE = 999,
  };

  // The animation rules of animMode besides a bank count (-64 to 64).
  enum AnimRule : int32_t {
    ANIM_NONE = 999,
    ANIM_LOOP8_FAST = 9999,  // 8 cells, a step every 2 frames
    ANIM_LOOP8 = 9998,       // 8 cells, every 4 frames
    ANIM_LOOP4 = 8888,       // 4 cells, every 9 frames
    ANIM_LOOP8_SLOW = 8887,  // 8 cells, every 9 frames
    ANIM_LOOP6 = 7777,       // 6 cells, every 9 frames
  };

  // angle (radians) is read only by kinds 220-224 (when not 0) and 801-803.
  Enemy(int32_t kind, float x, float y, float angle) noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // 1 sets state, 2 variant, 3 param, 4 enemyClass; anything else nothing.
  void SetParam(int32_t which, int32_t value);

  // The damage entry of every hittable enemy task (Enemy, EnemyM,
  // EnemyBOSS): takes amount from hp (not below 0), shows one red frame, and
  // at 0 hp runs the death of an ordinary enemy. The kinds whose own update
  // handles their end (large enemies, bosses, 200, 803) stay at 0. Null
  // does nothing.
  static void Damage(TaskEx* target, float amount);
  void Damage(float amount) { Damage(this, amount); }

  // Whether an ordinary enemy of this kind fights as a boss: the freed core
  // of the stage-2 boss (206) dies by the boss rule and drives the gauge.
  static constexpr bool FightsAsBoss(int32_t kind) { return kind == KIND_FREED_CORE; }
  static constexpr int32_t KIND_FREED_CORE = 206;

  // The body contact of one frame with the ship (and the bonus pods).
  void CollidePlayer();

  // Turns the velocity (homeX, homeY) towards the ship at (px, py) by at
  // most the turn step; setAngle also sets the draw angle from the turned
  // velocity.
  void Steer(float px, float py, float factor, bool setAngle);

  // The fields the class declares, in the game's order.
  int32_t firePattern = 0;   // EnemyFirePattern fired on a request
  int32_t fireTimer = 0;     // the countdown (or count-up) of the kind's fire
  int32_t fireRequest = 0;   // 1: fire in this frame's fire step
  int32_t scoreValue = 100;  // points for the kill
  int32_t animTimer = 0;     // tick counter of the cell animation
  int32_t animMode = 0;      // a bank count or an AnimRule
  int32_t animBase = 0;      // first cell of the animation
  int32_t variant = 2;       // overlay (14, 15, 16) or a kind's state word
  int32_t param = 2;         // per-kind parameter (SetParam 3)
  // 1, 4, 10-19: no body contact; 10-19: the large-enemy death; 12: no
  // points; 2: points given elsewhere; 0 and 10: counted as escaped.
  int32_t enemyClass = 0;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  // Per kind: a ground kind's anchor, a missile's velocity, kind 16's
  // target, or (homeX) the priority of a background craft's explosions.
  float homeX = 0.0f;
  float homeY = 0.0f;
  float velX = 0.0f;  // kinds 16 and 652
  float velY = 0.0f;
  int32_t textureSlot = 2;  // TEX_ENEMY
  int32_t shadowMode = 0;   // drop shadow offsets, 0 none
  int32_t red = 255;
  int32_t green = 255;
  int32_t blue = 255;
  int32_t glowAlpha = 0;      // the entering glow's alpha
  float turretAngle = 0.0f;   // gun barrel of kinds 80 and 88

  // What one update looks up before the movement step; any may be missing.
  // Valid for the current update only.
  struct Frame {
    TaskEx* player = nullptr;
    TaskInfo ship;              // filled when player is set
    bool spawner = false;       // the enemy spawner exists
    TaskEx* background = nullptr;
  };

 private:
  // Construction values the kinds table cannot give by itself.
  void Extras(int32_t asked, float angleArg);

  // The movement step of the kind; false ends the update there.
  bool Move(Frame& f);
  bool MoveFlying(Frame& f);      // kinds 0-79
  bool MoveGround(Frame& f);      // kinds 80-224
  bool MoveBackground(Frame& f);  // kinds 300-803

  // The common tail.
  void Fire(const Frame& f);
  void Animate();
  void Trail();
  void Drift(const Frame& f);
  bool RemoveOffScreen();
  void Glow();

  // The deaths (Damage at 0 hp).
  void DieLarge(TaskEx* score);
  void DieBossLike(TaskEx* score);
  void DieOrdinary(TaskEx* score);
  void PartingShot();
};

// 1 when the ship is farther than range from the task's centre along x or
// along y; 0 inside that square (border included) and without a ship.
int PlayerOutsideRange(const TaskEx& enemy, float range);
