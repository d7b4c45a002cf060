// Explosions: creation near the ship, the drift with the view, the
// animation, the smoke a large explosion leaves, and the three layers.
#include "combat/enemies/explosion.h"

#include <cmath>
#include <cstdlib>

#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "platform/sprite.h"

namespace {

// Blasts this close to the ship on both axes are drawn half transparent.
inline constexpr float kNearShip = 128.0f;
inline constexpr uint8_t kNearShipAlpha = 128;

// The wide view of stage 4 wraps every 960 pixels.
inline constexpr float kWrapRight = 784.0f;
inline constexpr float kWrapLeft = -176.0f;
inline constexpr float kWrapWidth = 960.0f;

// Smoke is gone once it passes this y.
inline constexpr float kSmokeBottom = 500.0f;

// The animation timer: a frame ends when it reaches kTickFrame.
inline constexpr int32_t kTickStep = 16;
inline constexpr int32_t kTickFrame = 50;

// The scene whose small explosions stay where they were made.
inline constexpr int32_t kSceneStill = STAGE_ENDING2;

// The smoke a large explosion leaves behind.
struct SmokeRow {
  float dy;      // below the explosion's y (negative: above)
  float shrink;  // taken from both scales
  float priority;
};
inline constexpr SmokeRow kSmokeElsewhere{-14.0f, 0.125f, 0.49f};
inline constexpr SmokeRow kSmokeStage4{-24.0f, 0.1f, 0.499f};

// The layers, bottom first.
enum class LayerColour : uint8_t { Alpha, AlphaLess64, Smoke };
struct Layer {
  bool fireOnly;      // small and large explosions only
  int32_t row;        // sheet row
  bool addVariant;    // + variant
  float offsetY;      // times scaleY
  LayerColour colour;
};
constexpr Layer kLayers[] = {
    {true, kExplosionFireballRow, true, 0.0f, LayerColour::Alpha},        // fireball
    {true, kExplosionFlashRow, false, -16.0f, LayerColour::AlphaLess64},  // flash
    {false, kExplosionSmokeRow, true, 20.0f, LayerColour::Smoke},         // smoke
};
inline constexpr uint32_t kSmokeColour = 0xC0FFFFFFu;

bool HasFire(int32_t kind) { return kind == EXPLOSION_SMALL || kind == EXPLOSION_LARGE; }
bool Drifts(int32_t kind) { return kind == EXPLOSION_LARGE || kind == EXPLOSION_SMOKE; }

// The sideways offset for a ship at shipX: a tenth of its distance from the
// middle, the other way, in whole pixels.
int32_t ShipOffset(float shipX) { return static_cast<int32_t>(shipX - 320.0f) / -10; }

}  // namespace

Explosion::Explosion(int32_t explosionKind, float px, float py, float sx, float sy) noexcept {
  type = TASK_EXPLOSION;
  kind = explosionKind;
  x = px;
  y = py;
  originX = px;
  alpha = 255;
  frame = 0;
  tick = 0;
  scaleX = sx;
  scaleY = sy;

  if (HasFire(kind)) {
    TaskInfo ship;
    if (ShipInfo(&ship) && std::fabs(ship.x - x) < kNearShip && std::fabs(ship.y - y) < kNearShip) {
      alpha = kNearShipAlpha;  // the ship stays visible through nearby blasts
    }
    variant = static_cast<uint8_t>(std::rand() % 2);
  } else if (kind == EXPLOSION_SMOKE) {
    variant = static_cast<uint8_t>(std::rand() % 2 + 2);
  }

  if (Drifts(kind)) {
    if (g_stageNo == STAGE_4) {
      x += g_scrollX;
    } else {
      ApplyShipOffset();
    }
  }
}

void Explosion::ApplyShipOffset() {
  // Without a ship the offset last applied stays.
  TaskInfo ship;
  if (ShipInfo(&ship)) counter2 = ShipOffset(ship.x);
  x = originX + static_cast<float>(counter2);
}

void Explosion::Update() {
  if (kind == EXPLOSION_SMALL) {
    if (g_stageNo == STAGE_4) {
      y += 2.0f * g_scrollSpeed;
    } else if (g_stageNo != kSceneStill) {
      y += g_scrollSpeed;
    }
  } else if (Drifts(kind)) {
    if (g_stageNo == STAGE_4) {
      x = originX + g_scrollX;
      if (x > kWrapRight) {
        x -= kWrapWidth;
      } else if (x < kWrapLeft) {
        x += kWrapWidth;
      }
      y += 2.0f * g_scrollSpeed;
      if (kind == EXPLOSION_SMOKE && y > kSmokeBottom) {
        Delete();
        return;
      }
    } else {
      y += g_scrollSpeed;
      if (kind == EXPLOSION_SMOKE && y > kSmokeBottom) {
        Delete();
        return;
      }
      ApplyShipOffset();
    }
  }

  tick += kTickStep;
  if (tick < kTickFrame) return;
  ++frame;
  tick = 0;
  if (frame < kExplosionFrames) return;

  if (kind == EXPLOSION_SMOKE) {
    frame = 0;  // smoke loops until it leaves through the bottom
    return;
  }
  if (kind == EXPLOSION_LARGE) {
    const SmokeRow& smoke = g_stageNo == STAGE_4 ? kSmokeStage4 : kSmokeElsewhere;
    TaskNew<Explosion>(smoke.priority, EXPLOSION_SMOKE, originX, y + smoke.dy, scaleX - smoke.shrink,
                       scaleY - smoke.shrink);
  }
  // Small, large and any other kind end here.
  Delete();
}

void Explosion::DrawLayer(SpriteBatch* sprite, int32_t row, float px, float py, uint32_t argb) const {
  const sheets::Region* region = sheets::explosion1::kRows[row];
  if (region == nullptr) return;
  DrawSpriteScaled(sprite, TEX_EXPLOSION, RegionRect(*region, frame), region->w / 2.0f, region->h / 2.0f, px,
                   py, scaleX, scaleY, 0.0f, argb);
}

void Explosion::Draw(SpriteBatch* sprite) {
  // A blast shrunk to nothing (or past it) shows nothing; the positions
  // below divide by the scales.
  if (sprite == nullptr || !(scaleX > 0.0f) || !(scaleY > 0.0f)) return;

  for (const Layer& layer : kLayers) {
    if (layer.fireOnly && !HasFire(kind)) continue;
    uint32_t argb = kSmokeColour;
    if (layer.colour == LayerColour::Alpha) {
      argb = Argb(alpha);
    } else if (layer.colour == LayerColour::AlphaLess64) {
      argb = Argb(static_cast<uint8_t>(alpha > 64 ? alpha - 64 : 0));
    }
    const int32_t row = layer.row + (layer.addVariant ? variant : 0);
    DrawLayer(sprite, row, x, y + layer.offsetY * scaleY, argb);
  }
}
