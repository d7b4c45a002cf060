// The final boss of stage 7: EnemyBOSS, one body (10009) and the 45 parts
// its constructor makes, every one a task of this class with a kind of its
// own: two pairs of claws swaying beside the body, eight arms turning round
// it and spraying bullets, two tentacles (a head fixed beside the body and
// fifteen segments trailing through the recorded history, the last one a
// shootable tip that fires) and the core in the body's centre, shielded
// while a tentacle tip lives, then firing the boss laser.
//
//   TaskNew<EnemyBOSS>(0.47f, KIND_FINAL_BOSS, 320.0f, 240.0f, 0);
//
// No part keeps a pointer to another: each update a part finds the body by
// its kind (a segment its neighbours by their links); a part that finds
// nothing explodes. What a kind is made with and does each update is its row
// of the kind table (boss7.cpp); death, burning and the time-out are the
// shared large-enemy rules.
#pragma once
#include <cstdint>

#include "combat/large/large_enemy.h"

inline constexpr int32_t KIND_FINAL_BOSS = 10009;
inline constexpr int32_t KIND_FINAL_CLAW_A = 1110;
inline constexpr int32_t KIND_FINAL_CLAW_B = 1111;
inline constexpr int32_t KIND_FINAL_ARM = 1112;
inline constexpr int32_t KIND_FINAL_TENTACLE_HEAD = 1113;
inline constexpr int32_t KIND_FINAL_TENTACLE = 1114;  // segments, and the tips (link % 20 == 15)
inline constexpr int32_t KIND_FINAL_CORE = 1115;

inline constexpr float kFinalBossPriority = 0.47f;
inline constexpr int32_t kFinalBossParts = 45;
// The tentacles' links: head 40 (right) or 60 (left), then the segments.
inline constexpr int32_t kRightTentacleHead = 40;
inline constexpr int32_t kLeftTentacleHead = 60;
inline constexpr int32_t kTentacleTipPlace = 15;  // link % 20 of the tip
// The frame after which the boss grows into view.
inline constexpr uint32_t kFinalBossWakeFrame = 1600;
// The core's hit points once both tips are gone (until then it holds 9999).
inline constexpr float kFinalCoreHp = 512.0f;
// Which attractor (Object 673, its direction) each tentacle reaches for.
inline constexpr int32_t kRightAttractor = 50;
inline constexpr int32_t kLeftAttractor = 51;
// The scenery object kind of the attractors (OBJ_ATTRACTOR).
inline constexpr int32_t kAttractorKind = 673;

// Whether a task of kind 1114 with this link is a tentacle's tip.
constexpr bool IsTentacleTip(int32_t kind, int32_t link) {
  return kind == KIND_FINAL_TENTACLE && link % 20 == kTentacleTipPlace;
}
// A non-negative index into a 128-entry ring for any int (the tentacle
// lags, k + counter2 - 16, go below 0 on the first frames of a ring).
constexpr int32_t RingIndex(int32_t i) { return ((i % kHistorySize) + kHistorySize) % kHistorySize; }

class EnemyBOSS : public LargeEnemy {
 public:
  EnemyBOSS(int32_t kind, float x, float y, int32_t link) noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // Body contact with the ship: the body, claws, arms and core kill on
  // contact, the tentacles never do.
  void CollidePlayer();

  // The body's action machine's phases.
  static constexpr int32_t ACTION_INTRO = 4;
  static constexpr int32_t ACTION_PICK = 64;
  static constexpr int32_t ACTION_BOUNCE = 550;
  static constexpr int32_t ACTION_HOME_IN = 551;
  static constexpr int32_t ACTION_RETURN = 560;
  // A part's search for its body (or a segment's for its predecessor): lost
  // before the search, found after it.
  static constexpr int32_t kLost = 2;
  static constexpr int32_t kFound = 6;

  float offsetX = 0.0f;  // a part's offset from the body; the body's velocity
  float offsetY = 0.0f;
  float drawX = 0.0f;  // where the sprite is drawn
  float drawY = 0.0f;
  float pivotX = 0.0f;  // the sprite's centre within its source rectangle
  float pivotY = 0.0f;
  float goalX = 0.0f;  // a tentacle head's reach: where it heads, where it is
  float goalY = 0.0f;
  float reachX = 0.0f;
  float reachY = 0.0f;
  int32_t colourR = 255;
  int32_t colourG = 255;
  int32_t colourB = 255;
  float age = 0.0f;       // a tentacle part's updates, held at 20
  float goalTimer = 0.0f;  // a tentacle head's updates since its last goal
  // What a tentacle last worked out from its attractor: the head's bearing,
  // a segment's spacing factors (kept while there is no ship or attractor).
  float reachAngle = 0.0f;
  float spacingX = 0.0f;
  float spacingY = 0.0f;

 private:
  void Die();
  bool Burn();
  void BodyStep();
  void ClawStep();
  void ArmStep();
  void CoreStep();
  void HeadStep();
  void SegmentStep();
  void Orphan(float scale);
  void CountAge();
  void DrawGlow(SpriteBatch* sprite) const;
};

// The body's launch rule: the limit of enemy tasks (types 1 and 2 together)
// below which it launches drones once the core is gone, and the wait.
struct LaunchRule {
  int32_t limit;
  int32_t wait;
};
LaunchRule FinalBossLaunchRule(int32_t difficulty);
