// The sprite idiom every Draw uses: one draw from a texture slot with a
// source rectangle, a centre, a position and an ARGB colour (top byte the
// task's alpha), under an optional 2D transform that goes back to the
// identity afterwards; each draw adds 1 to g_spriteCount.
#pragma once
#include <cstdint>

#include "core/data/sheets/sheet.h"
#include "platform/sprite.h"

// A float source rectangle (left, top, right, bottom, as TaskEx::srcRect)
// in whole texels, truncated towards zero; values beyond the texel range
// are clamped, so no conversion overflows.
Rect SrcRect(const float rect[4]);
Rect SrcRect(float left, float top, float right, float bottom);
// The rectangle of a cell of a sheet of w x h cells laid perColumns a row.
Rect CellRect(int32_t cell, int32_t w, int32_t h, int32_t perRow);

// Cell `cell` of a region of a sheet's layout (core/data/sheets/); cells
// past the region's run continue its step.
Rect RegionRect(const sheets::Region& region, int32_t cell);

// alpha << 24 | rgb.
inline uint32_t Argb(uint8_t alpha, uint32_t rgb = 0xFFFFFFu) {
  return (static_cast<uint32_t>(alpha) << 24) | (rgb & 0xFFFFFFu);
}
inline uint32_t Argb(uint8_t alpha, int32_t r, int32_t g, int32_t b) {
  return (static_cast<uint32_t>(alpha) << 24) | ((static_cast<uint32_t>(r) & 0xFFu) << 16) |
         ((static_cast<uint32_t>(g) & 0xFFu) << 8) | (static_cast<uint32_t>(b) & 0xFFu);
}

// A plain draw without a transform: the sprite's centre (cx, cy) lands at
// (x, y).
void DrawSprite(SpriteBatch* sprite, int32_t slot, const Rect& src, float cx, float cy, float x, float y,
                uint32_t argb);

// A scaled and rotated draw, as the game writes it: transform with scaling
// (sx, sy) about the origin and rotation by `rotation` radians about (x, y),
// centre (cx, cy), position (x / sx, y / sy); the identity afterwards.
// A scale at or below 0 on either axis (or not finite) draws nothing and
// counts nothing.
void DrawSpriteScaled(SpriteBatch* sprite, int32_t slot, const Rect& src, float cx, float cy, float x, float y,
                      float sx, float sy, float rotation, uint32_t argb);

// The same with an explicit rotation centre (rx, ry) and position (px, py)
// (already divided by the scale where the class does so). Same guard.
void DrawSpriteTransformed(SpriteBatch* sprite, int32_t slot, const Rect& src, float cx, float cy, float px,
                           float py, float sx, float sy, float rx, float ry, float rotation, uint32_t argb);
