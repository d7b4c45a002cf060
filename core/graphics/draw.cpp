/*
 * Turns sheet cells and float rectangles into source rectangles, and draws them from a texture
 * slot through the sprite batch. Scaled draws go through DrawSpriteTransformed, which sets the
 * batch's transform for one sprite and then clears it, so plain draws rely on finding the identity
 * there.
 */
#include "core/graphics/draw.h"

#include <cmath>

#include "core/graphics/texture.h"
#include "core/state/globals.h"

namespace {

int32_t Texel(float v) {
  // Truncation towards zero, clamped well inside int32 (textures are at most
  // 8192 a side, so nothing real is clamped).
  if (!(v == v)) return 0;
  if (v > 1.0e6f) return 1000000;
  if (v < -1.0e6f) return -1000000;
  return static_cast<int32_t>(v);
}

// Rejects NaN and infinity as well as zero and negatives, so the divisions in DrawSpriteScaled
// stay defined.
bool GoodScale(float s) { return std::isfinite(s) && s > 0.0f; }

Texture* SlotTexture(int32_t slot) {
  return slot >= 0 && slot < TEX_SLOT_COUNT ? g_textures[slot] : nullptr;
}

}  // namespace

Rect SrcRect(float left, float top, float right, float bottom) {
  return Rect{Texel(left), Texel(top), Texel(right), Texel(bottom)};
}

Rect SrcRect(const float rect[4]) { return SrcRect(rect[0], rect[1], rect[2], rect[3]); }

Rect RegionRect(const sheets::Region& region, int32_t cell) {
  const int32_t left = region.CellX(cell), top = region.CellY(cell);
  return Rect{left, top, left + region.w, top + region.h};
}

// Cells count row by row: cell 18 of 16 x 24 cells, 16 a row, has its left edge at 2 * 16 = 32 and
// its top at 1 * 24 = 24. A perRow of 0 or less gives an empty rectangle instead of dividing by
// zero.
Rect CellRect(int32_t cell, int32_t w, int32_t h, int32_t perRow) {
  if (perRow <= 0) return Rect{};
  Rect r;
  r.left = cell % perRow * w;
  r.top = cell / perRow * h;
  r.right = r.left + w;
  r.bottom = r.top + h;
  return r;
}

void DrawSprite(SpriteBatch* sprite, int32_t slot, const Rect& src, float cx, float cy, float x, float y,
                uint32_t argb) {
  if (sprite == nullptr) return;
  const Vec3 centre{cx, cy, 0.0f};
  const Vec3 position{x, y, 0.0f};
  // An empty or out-of-range slot passes a null texture on, and the draw is still counted.
  sprite->Draw(SlotTexture(slot), &src, &centre, &position, argb);
  ++g_spriteCount;
}

void DrawSpriteTransformed(SpriteBatch* sprite, int32_t slot, const Rect& src, float cx, float cy, float px,
                           float py, float sx, float sy, float rx, float ry, float rotation, uint32_t argb) {
  if (sprite == nullptr || !GoodScale(sx) || !GoodScale(sy)) return;
  const Vec2 scaling{sx, sy};
  const Vec2 rotationCentre{rx, ry};
  sprite->SetTransform(MatrixTransformation2D(nullptr, 0.0f, &scaling, &rotationCentre, rotation, nullptr));
  const Vec3 centre{cx, cy, 0.0f};
  const Vec3 position{px, py, 0.0f};
  sprite->Draw(SlotTexture(slot), &src, &centre, &position, argb);
  // The transform stays with the batch, so without this the next DrawSprite would be scaled and
  // rotated too.
  sprite->SetTransform(Matrix2D::Identity());
  ++g_spriteCount;
}

void DrawSpriteScaled(SpriteBatch* sprite, int32_t slot, const Rect& src, float cx, float cy, float x, float y,
                      float sx, float sy, float rotation, uint32_t argb) {
  if (!GoodScale(sx) || !GoodScale(sy)) return;
  // Scaling about the origin multiplies the position as well, so dividing first cancels it: x =
  // 300 at sx = 2 is passed as 150 and lands on 300, the point the rotation turns about.
  DrawSpriteTransformed(sprite, slot, src, cx, cy, x / sx, y / sy, sx, sy, x, y, rotation, argb);
}
