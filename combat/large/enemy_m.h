// EnemyM: the class of every large enemy (kinds 90-190 of the stage
// scripts), of the bosses of stages 1-6 (10001-10008), their parts
// (1000-1074) and the stage-3 long ship (3102, 3103).
//
//   TaskNew<EnemyM>(0.5f, 90, x, y - 64.0f, 0);
//
// The update runs the same steps for every kind (contact, death, burning,
// the kind's behaviour, fire, trails, the stage-4/6 sideways wrap, off-screen
// removal, time-out, age); what a kind does, and which of the shared rules
// apply to it, is in its row of the kind table (combat/large/kinds.h). The
// steps take the row as an argument: the game's update and draw pass the
// kind's own row.
#pragma once
#include <cstdint>

#include "combat/large/kinds.h"
#include "combat/large/large_enemy.h"
#include "core/graphics/draw.h"

class EnemyM : public LargeEnemy {
 public:
  EnemyM(int32_t kind, float x, float y, int32_t link) noexcept;
  // Constructed by the given row (its init, or the plain enemy's values).
  EnemyM(const LargeKindRow& row, int32_t kind, float x, float y, int32_t link) noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;
  // One update or draw by the rules of the given row.
  void UpdateWith(const LargeKindRow& row);
  void DrawWith(SpriteBatch* sprite, const LargeKindRow& row);

  // The body contact of one frame: bullet erasing for the kinds that erase,
  // then the ships.
  void CollidePlayer();
  void CollidePlayer(const LargeKindRow& row);

  // The death sequence (run when hp <= 0): bonuses, item, sound, flash and
  // explosions, multiplier, points, then a wreck or deletion.
  void Die(const LargeKindRow& row);
  // The burning step; true when the update ends here.
  bool Burn(const LargeKindRow& row);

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
  void RunSteps(const LargeKindRow& row);
  void Wreck(const WreckRow* wreck);
  // Stage 4; false when the update ends (no ship).
  bool SideScroll(const LargeKindRow& row);
  void WrapStage6(const LargeKindRow& row);
  void RemoveOffScreen(const LargeKindRow& row);
  void CountAge();
  void DrawShadow(SpriteBatch* sprite, const LargeKindRow& row, const Rect& src, float cx, float cy) const;
  void DrawGlow(SpriteBatch* sprite) const;
};

// The special-bonus announcement: sound 19, "SPECIAL BONUS!!" and the amount
// text, and the points (flag 1) at (x, y).
void SpecialBonusAnnouncement(const char* amountText, int32_t points, float x, float y);
