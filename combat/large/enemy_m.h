// EnemyM: the class of every large enemy (kinds 90-190 of the stage
// scripts), of the bosses of stages 1-6 (10001-10008), their parts
// (1000-1074) and the stage-3 long ship (3102, 3103).
//
//   TaskNew<EnemyM>(0.5f, 90, x, y - 64.0f, 0);
//
// The update runs the same steps for every kind (contact, death, burning,
// the kind's behaviour, fire, trails, the stage-4/6 sideways wrap, off-screen
// removal, time-out, age); what a kind does is in its row of the kind table
// (combat/large/kinds.h).
#pragma once
#include <cstdint>

#include "combat/large/large_enemy.h"
#include "core/graphics/draw.h"

class EnemyM : public LargeEnemy {
 public:
  EnemyM(int32_t kind, float x, float y, int32_t link) noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // The body contact of one frame: bullet erasing for the shield kinds, then
  // the ships.
  void CollidePlayer();

  // The death sequence (run when hp <= 0): bonuses, item, sound, flash and
  // explosions, multiplier, points, then a wreck or deletion.
  void Die();
  // The burning step of this class; true when the update ends here.
  bool Burn();

  // srcRect from a rectangle of a sheet region (core/data/sheets/).
  void SetSrcRect(const Rect& r);

  int32_t animBase = 0;
  int32_t brightness = 255;
  int32_t dropItem = 1;
  float homeX = 0.0f;
  float homeY = 0.0f;
  float shadowMode = 0.0f;
  int32_t pivotMode = 0;
  float extraF = 0.0f;
  int32_t extraI = 0;

 private:
  void RunSteps();
  void SpecialBonus();
  void Wreck();
  void Trails();
  // Stage 4; false when the update ends (no ship).
  bool SideScroll();
  void WrapStage6();
  void RemoveOffScreen();
  void CountAge();
  void DrawShadow(SpriteBatch* sprite, const Rect& src, float cx, float cy) const;
  void DrawGlow(SpriteBatch* sprite) const;
};

// The special-bonus announcement: sound 19, "SPECIAL BONUS!!" and the amount
// text, and the points (flag 1) at (x, y).
void SpecialBonusAnnouncement(const char* amountText, int32_t points, float x, float y);
