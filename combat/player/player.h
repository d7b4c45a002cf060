// The player's ship: one task of type TASK_PLAYER at priority 0.652, made by
// the player controller and carried from scene to scene. Every other class
// finds it as TaskFind(TASK_PLAYER, 0), reads it through GetInfo and hits it
// through Player::Damage (999 for ordinary bullets, 9999 for everything else).
//
//   TaskNew<Player>(0.652f, 320.0f, 300.0f, 4.0f, 255u, PLAYER_START_SCENE, 0, SHIP_NORMAL);
//
// Common fields: hp is the weapon energy and the life at once; counter is the
// sideways bank (-24..24), counter2 the write index of the position history.
// The update (player.cpp) moves the ship; the fire block and the power-ups
// are in weapons.cpp.
#pragma once
#include <cstdint>

#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"

struct InputState;

// The constructor's mode.
enum PlayerStart : int32_t {
  PLAYER_START_ENTRY = 0,    // game begun on stage 1: 1 energy, normal state
  PLAYER_START_RESPAWN = 1,  // after a lost ship: blinking, surviving pods re-linked
  PLAYER_START_SCENE = 2,    // game begun in any other scene
};

// Formation of the two option pods.
enum Formation : int32_t {
  FORMATION_FRONT = 0,
  FORMATION_WIDE = 1,
  FORMATION_REAR = 2,
};

// Value of shadowMode. The offset is added to both x and y.
enum PlayerShadow : int32_t {
  SHADOW_NONE = 0,
  SHADOW_NEAR = 1,    // offset 8
  SHADOW_LOW = 2,     // offset 12
  SHADOW_HIGH = 3,    // offset 32 at scale 0.5
  SHADOW_SCALED = 4,  // offset 16 at shadowScale
};
// SetShadowMode(SHADOW_SCALED_ZERO): SHADOW_SCALED with shadowScale 0.
inline constexpr int32_t SHADOW_SCALED_ZERO = 99;

// First argument of Player::PowerUp.
enum PowerUpKind : int32_t {
  POWER_SHOT = 0,
  POWER_MISSILE = 1,
  POWER_LASER = 2,
  POWER_PENALTY = 4,  // a lost ship: every level above 0 drops by one
  POWER_SHIELD = 5,
};

// Value of shipVariant.
enum ShipVariant : int32_t {
  SHIP_EASY = 0,     // the easy-difficulty ship (slower main shot at low levels)
  SHIP_NORMAL = 1,
  SHIP_ESCAPE = 99,  // the escape sprite of the final escape
};

// The ship's hit amounts.
inline constexpr float kDamageBullet = 999.0f;  // absorbed by a shield charge
inline constexpr float kDamageHeavy = 9999.0f;  // bodies, lasers, walls, scenery, big bullets

inline constexpr int32_t kPlayerHistory = 128;
inline constexpr float kPlayerPriority = 0.652f;

class Player : public TaskEx {
 public:
  Player(float x, float y, float speed, uint32_t maxHp, int32_t mode, int32_t level, int32_t shipVariant) noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // A hit of the given amount: a shield charge takes a 999 hit, anything
  // else empties the energy and destroys the ship.
  void Damage(float amount);
  // kind: a PowerUpKind; cap 1 stops the levels at 2 (weapons.cpp).
  void PowerUp(int32_t kind, int32_t cap);
  // Places the ship and fills the whole history with the point (the write
  // index stays).
  void SetPosition(float px, float py);
  // A controlled step with edge limits, banking and tilt, and a history record.
  void Move(float dx, float dy);
  // A plain step with no limit and no banking, and a history record.
  void MoveBy(float dx, float dy);
  // One step of the automatic exit towards x 320 and off the top.
  void AutoFly();
  // One more energy point unless full.
  void Recharge();
  // A random jolt of -1..1 on each axis.
  void Shake();
  void SetShadowMode(int32_t mode);
  void AddShadowScale(float delta);
  // Entry i of the history rings; any i is taken modulo 128, so a reader can
  // never leave the ring (HistoryX(HistoryIndex() - 2) is two updates ago).
  float HistoryX(int32_t i) const;
  float HistoryY(int32_t i) const;
  // The slot the next record goes to; the latest is HistoryIndex() - 1.
  int32_t HistoryIndex() const;
  // optionKind: OPTION_RIGHT or OPTION_LEFT (option.h).
  void OptionLost(int32_t optionKind);
  void OptionRestored(int32_t optionKind);
  int32_t GetFormation() const;
  int32_t GetShotLevel() const;

  uint32_t shotTimer = 0;       // +16 per update below 200; 0 when a shot or volley fires
  int32_t shipVariant = SHIP_NORMAL;
  int32_t shotLevel = 0;        // 0-2
  int32_t missileLevel = 0;     // 0-2
  int32_t laserLevel = 0;       // 0-2
  int32_t laserArmed = 0;       // 1 from arming to the end of a burst
  int32_t formationLatch = 0;   // formation button seen held, not yet released
  uint32_t shotInterval = 80;   // shotTimer threshold of the main shot
  uint32_t volleyInterval = 90; // shotTimer threshold of the missile volley
  int32_t laserFrame = 0;       // 0..32 through a burst
  int32_t optionRightAlive = 0; // right pod (77) exists and is not destroyed
  int32_t optionLeftAlive = 0;  // left pod (88) likewise
  int32_t formation = FORMATION_FRONT;
  int32_t shadowMode = SHADOW_NONE;
  int32_t shieldCount = 0;
  int32_t shieldPulse = 0;      // -1..49, the shield ring's alpha
  int32_t shieldPulseUp = 1;
  float shadowScale = 1.0f;
  int32_t escapeEnded = 0;      // 1: the final escape's own end destroyed the ship, no loss
  float historyX[kPlayerHistory] = {};
  float historyY[kPlayerHistory] = {};

 private:
  // Update steps.
  void Steer(const InputState& in, float* dx, float* dy);
  void SideScroll(float step, bool left);
  void StageEffects(float* dx, float* dy);
  void RecordHistory();
  // Weapons (weapons.cpp).
  void FireBlock(const InputState& in);
  void FireVolley();
  void FireLaser();
  void FireMainShot();
  void DeriveIntervals();
  // Drawing.
  void DrawShadow(SpriteBatch* sprite);
  void DrawFlame(SpriteBatch* sprite) const;
  void DrawShield(SpriteBatch* sprite) const;
};

// The ships an enemy body or shot can hit now. Walks the ships (TASK_PLAYER)
// in list order; a ship that is down, respawning or invulnerable ends the
// walk, and so does a cleared stage (PLAY_CLEARED). For each ship whose box
// overlaps `body` (one box test each) calls hit(ship) (a TaskEx&: the ship's
// class is the caller's to read), which returns false to stop. Returns true
// when the walk ran past the last ship. The ships are valid for the call only.
template <class Hit>
bool ForEachShipHit(const TaskEx& body, Hit&& hit) {
  bool walked = true;
  ShipSnapshot().ForEach([&](TaskEx& ship) {
    if (ship.state == STATE_PLAYER_DOWN || ship.state == STATE_PLAYER_RESPAWN ||
        ship.state == STATE_PLAYER_INVULNERABLE || g_playState == PLAY_CLEARED) {
      walked = false;
      return false;
    }
    TaskInfo info;
    ship.GetInfo(&info);
    if (TaskHitTest(body, info) && !hit(ship)) {
      walked = false;
      return false;
    }
    return true;
  });
  return walked;
}
