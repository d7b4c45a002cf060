// Textures, the sprite batch, the 2D matrix and the text font.
//
// This is the drawing interface every task's Draw sees. It follows the
// conventions of the sprite batch the game was designed around:
//  - colours are ARGB words (0xAARRGGBB) that modulate the texture;
//  - a source rectangle is given in integer texels, left/top/right/bottom;
//  - a vertex lands at (texel - src.topleft - centre + position) x transform,
//    with row vectors: x' = x*_11 + y*_21 + _31, y' = x*_12 + y*_22 + _32.
#pragma once
#include <cstdint>

struct Vec2 {
  float x = 0.0f, y = 0.0f;
};
struct Vec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};
struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// A 2D affine transform in row-vector form (the 3x2 part of a 4x4 matrix).
struct Matrix2D {
  float _11 = 1.0f, _12 = 0.0f;
  float _21 = 0.0f, _22 = 1.0f;
  float _31 = 0.0f, _32 = 0.0f;

  static Matrix2D Identity() { return Matrix2D{}; }
  Vec2 Apply(Vec2 v) const { return {v.x * _11 + v.y * _21 + _31, v.x * _12 + v.y * _22 + _32}; }
  // this, then b.
  Matrix2D operator*(const Matrix2D& b) const;
};

// The transformation of D3DXMatrixTransformation2D: any pointer may be null
// (no scaling centre, no scaling, no rotation centre, no translation).
// M = Tsc^-1 * Rsr^-1 * S * Rsr * Tsc * Trc^-1 * R * Trc * Tt
Matrix2D MatrixTransformation2D(const Vec2* scalingCentre, float scalingRotation, const Vec2* scaling,
                                const Vec2* rotationCentre, float rotation, const Vec2* translation);

// A texture owned by the renderer, with a CPU copy so that it survives a
// device reset (the "managed pool").
class Texture;
// Creates a texture from w*h ARGB words (0xAARRGGBB), rows top first.
// Returns null when there is no device or the size is not positive.
Texture* CreateTexture(int width, int height, const uint32_t* argb);
void ReleaseTexture(Texture* texture);
// Works out now, from the texture's alpha, the part of each of these source
// rectangles that holds ink: the sprite batch holds a large sprite to the
// screen box around it (the same picture, fewer pixels filled). A rectangle
// not named here is worked out the first time it is drawn.
void PrepareInkBounds(Texture* texture, const Rect* rects, int count);
int TextureWidth(const Texture* texture);
int TextureHeight(const Texture* texture);

class Font;

// Text format flags, as the game passes them.
enum : uint32_t {
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_WORDBREAK = 0x10,
};

enum : uint32_t { SPRITE_ALPHABLEND = 16 };

// The one sprite batch of the frame. Every draw is issued in call order, so
// that later draws (sprites or text) cover earlier ones.
class SpriteBatch {
 public:
  virtual ~SpriteBatch() = default;
  virtual bool Begin(uint32_t flags) = 0;
  virtual bool End() = 0;
  virtual bool InBatch() const = 0;
  virtual void SetTransform(const Matrix2D& m) = 0;
  virtual Matrix2D GetTransform() const = 0;
  // Draws nothing for a null texture, a draw outside Begin/End, an empty
  // source rectangle or a degenerate transform. Null src = whole texture,
  // null centre / position = (0,0,0).
  virtual void Draw(Texture* texture, const Rect* src, const Vec3* centre, const Vec3* position,
                    uint32_t argb) = 0;
  // Text through the batch (see Font::DrawText). count -1 = up to the NUL.
  virtual void DrawText(Font* font, const char* sjisBytes, int count, const Rect* rect, uint32_t format,
                        uint32_t argb) = 0;
  virtual void OnLostDevice() = 0;
  virtual void OnResetDevice() = 0;
};

// The sprite batch of the renderer; null before the device exists.
SpriteBatch* CreateSpriteBatch();
void ReleaseSpriteBatch(SpriteBatch* sprite);

// A bold Japanese gothic face of the given pixel height, found through
// fontconfig. Returns null when no face is available.
Font* CreateFont(int height, bool bold);
void ReleaseFont(Font* font);

class Font {
 public:
  // Draws Shift-JIS (CP932) text inside rect with the DT_ flags, through the
  // sprite batch so that it keeps its place in the draw order. Returns the
  // height of the drawn text, 0 when nothing was drawn.
  int DrawText(SpriteBatch* sprite, const char* sjisBytes, int count, const Rect* rect, uint32_t format,
               uint32_t argb);

  struct Impl;
  Impl* impl = nullptr;
};
