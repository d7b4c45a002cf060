// Explosions: the animated fireball and smoke left wherever something is hit
// or destroyed. Eight frames of four updates each from the explosion sheet
// (slot 4, 64 x 64 cells, column = frame, one region per row).
//
//   TaskNew<Explosion>(0.651f, EXPLOSION_SMALL, x, y, 1.5f, 1.5f);
#pragma once
#include <cstdint>

#include "core/data/sheets/explosion.h"
#include "core/tasks/task.h"

enum ExplosionKind : int32_t {
  EXPLOSION_SMALL = 0,   // fireball, flash and smoke; ends after 32 updates
  EXPLOSION_LARGE = 1,   // as the small one, drifts with the view, then leaves smoke
  EXPLOSION_SMOKE = 10,  // smoke only; loops until it passes the bottom
};

// The explosion sheet (its layout: core/data/sheets/explosion.h).
inline constexpr int32_t kExplosionCell = sheets::explosion1::kFlash.w;
inline constexpr int32_t kExplosionFrames = sheets::explosion1::kFrames;
inline constexpr int32_t kExplosionFlashRow = sheets::explosion1::kFlash.y / kExplosionCell;
inline constexpr int32_t kExplosionFireballRow = sheets::explosion1::kFireball0.y / kExplosionCell;  // + variant (0 or 1)
inline constexpr int32_t kExplosionSmokeRow = sheets::explosion1::kSmoke0.y / kExplosionCell;  // + variant (0-1 small/large, 2-3 smoke)

class Explosion : public TaskEx {
 public:
  Explosion(int32_t kind, float x, float y, float scaleX, float scaleY) noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // counter2 holds the sideways offset last applied (kinds 1 and 10).
  uint8_t frame = 0;    // 0-7, the column of the sheet
  uint8_t variant = 0;  // picture row
  int32_t tick = 0;     // animation timer
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float originX = 0.0f;  // x at creation, before any offset

 private:
  // Kinds 1 and 10 away from stage 4: the offset from the ship's x.
  void ApplyShipOffset();
  void DrawLayer(SpriteBatch* sprite, int32_t row, float px, float py, uint32_t argb) const;
};
