// Textures with CPU copies, the 2D matrix and the sprite batch over
// SDL_RenderGeometry.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/seam.h"
#include "platform/render_internal.h"
#include "platform/sprite.h"

// --- Matrix --------------------------------------------------------------

Matrix2D Matrix2D::operator*(const Matrix2D& b) const {
  Matrix2D r;
  r._11 = _11 * b._11 + _12 * b._21;
  r._12 = _11 * b._12 + _12 * b._22;
  r._21 = _21 * b._11 + _22 * b._21;
  r._22 = _21 * b._12 + _22 * b._22;
  r._31 = _31 * b._11 + _32 * b._21 + b._31;
  r._32 = _31 * b._12 + _32 * b._22 + b._32;
  return r;
}

namespace {

Matrix2D Translation(float x, float y) {
  Matrix2D m;
  m._31 = x;
  m._32 = y;
  return m;
}

Matrix2D Rotation(float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  Matrix2D m;
  m._11 = c;
  m._12 = s;
  m._21 = -s;
  m._22 = c;
  return m;
}

Matrix2D Scaling(float x, float y) {
  Matrix2D m;
  m._11 = x;
  m._22 = y;
  return m;
}

}  // namespace

Matrix2D MatrixTransformation2D(const Vec2* scalingCentre, float scalingRotation, const Vec2* scaling,
                                const Vec2* rotationCentre, float rotation, const Vec2* translation) {
  Matrix2D m;
  if (scaling) {
    const Vec2 sc = scalingCentre ? *scalingCentre : Vec2{};
    const Matrix2D toCentre = Translation(-sc.x, -sc.y);
    const Matrix2D fromCentre = Translation(sc.x, sc.y);
    if (scalingRotation != 0.0f) {
      m = toCentre * Rotation(-scalingRotation) * Scaling(scaling->x, scaling->y) * Rotation(scalingRotation) *
          fromCentre;
    } else {
      m = toCentre * Scaling(scaling->x, scaling->y) * fromCentre;
    }
  }
  if (rotation != 0.0f) {
    const Vec2 rc = rotationCentre ? *rotationCentre : Vec2{};
    m = m * Translation(-rc.x, -rc.y) * Rotation(rotation) * Translation(rc.x, rc.y);
  }
  if (translation) m = m * Translation(translation->x, translation->y);
  return m;
}

// --- Textures ------------------------------------------------------------

namespace {
Texture* g_textureHead = nullptr;
constexpr int kMaxTextureSide = 16384;
}  // namespace

namespace plat::detail {

bool UploadTexture(Texture* t) {
  SDL_Renderer* r = Renderer();
  if (!r || !t) return false;
  plat::detail::FlushSprites();
  if (t->native) {
    SDL_DestroyTexture(t->native);
    t->native = nullptr;
  }
  SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t->width, t->height);
  if (!tex) return false;
  if (SDL_UpdateTexture(tex, nullptr, t->pixels.data(), t->width * 4) != 0) {
    SDL_DestroyTexture(tex);
    return false;
  }
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  t->native = tex;
  t->blend = SDL_BLENDMODE_INVALID;
  return true;
}

void UploadAllTextures() {
  for (Texture* t = g_textureHead; t; t = t->next) UploadTexture(t);
}

void DropAllNativeTextures() {
  plat::detail::FlushSprites();
  for (Texture* t = g_textureHead; t; t = t->next) {
    if (t->native) SDL_DestroyTexture(t->native);
    t->native = nullptr;
  }
}

}  // namespace plat::detail

Texture* CreateTexture(int width, int height, const uint32_t* argb) {
  if (!plat::detail::Renderer() || !argb || width <= 0 || height <= 0 || width > kMaxTextureSide ||
      height > kMaxTextureSide)
    return nullptr;
  Texture* t = new Texture;
  t->width = width;
  t->height = height;
  t->pixels.assign(argb, argb + size_t(width) * size_t(height));
  if (!plat::detail::UploadTexture(t)) {
    delete t;
    return nullptr;
  }
  t->next = g_textureHead;
  if (g_textureHead) g_textureHead->prev = t;
  g_textureHead = t;
  return t;
}

void ReleaseTexture(Texture* t) {
  if (!t) return;
  plat::detail::FlushSprites();
  if (t->prev) t->prev->next = t->next;
  if (t->next) t->next->prev = t->prev;
  if (g_textureHead == t) g_textureHead = t->next;
  if (t->native) SDL_DestroyTexture(t->native);
  delete t;
}

int TextureWidth(const Texture* t) { return t ? t->width : 0; }

namespace plat::detail {
const Texture* FirstTexture() { return g_textureHead; }
}  // namespace plat::detail
int TextureHeight(const Texture* t) { return t ? t->height : 0; }

// --- Ink ---------------------------------------------------------------

namespace {

uint64_t InkKey(int32_t l, int32_t t, int32_t r, int32_t b) {
  return uint64_t(uint16_t(l)) | uint64_t(uint16_t(t)) << 16 | uint64_t(uint16_t(r)) << 32 |
         uint64_t(uint16_t(b)) << 48;
}

// The ink of the rectangle [l, r) x [t, b) (on the texture). A texel with
// alpha is read by nearest sampling inside itself and by linear sampling up
// to half a texel beyond it, and the texels just outside the rectangle are
// read at its edge: so each such texel, inside or one outside, reaches one
// texel further on every side, and the outline is the octagon (box and
// diagonals) around those reaches, cut to the rectangle.
InkShape MeasureInk(const Texture& tex, int32_t l, int32_t t, int32_t r, int32_t b) {
  InkShape ink;
  const int32_t x0 = std::max(l - 1, 0), x1 = std::min(r + 1, tex.width);
  const int32_t y0 = std::max(t - 1, 0), y1 = std::min(b + 1, tex.height);
  int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
  int32_t minSum = INT32_MAX, maxSum = INT32_MIN, minDiff = INT32_MAX, maxDiff = INT32_MIN;
  for (int32_t y = y0; y < y1; ++y) {
    const uint32_t* row = tex.pixels.data() + size_t(y) * size_t(tex.width);
    for (int32_t x = x0; x < x1; ++x) {
      if ((row[x] >> 24) == 0) continue;
      minX = std::min(minX, x - 1);
      maxX = std::max(maxX, x + 2);
      minY = std::min(minY, y - 1);
      maxY = std::max(maxY, y + 2);
      minSum = std::min(minSum, x + y - 2);
      maxSum = std::max(maxSum, x + y + 4);
      minDiff = std::min(minDiff, x - y - 3);
      maxDiff = std::max(maxDiff, x - y + 3);
    }
  }
  ink.left = std::max(minX, l);
  ink.right = std::min(maxX, r);
  ink.top = std::max(minY, t);
  ink.bottom = std::min(maxY, b);
  if (minX == INT32_MAX || ink.right <= ink.left || ink.bottom <= ink.top) return InkShape{};
  ink.whole = ink.left == l && ink.top == t && ink.right == r && ink.bottom == b;

  // The box, then each diagonal cut: keep where sign * (x + k * y) <= limit.
  std::vector<Vec2> poly{{float(ink.left), float(ink.top)},
                         {float(ink.right), float(ink.top)},
                         {float(ink.right), float(ink.bottom)},
                         {float(ink.left), float(ink.bottom)}};
  struct Cut {
    float k, sign, limit;
  };
  const Cut cuts[4] = {{1.0f, -1.0f, -float(minSum)},
                       {1.0f, 1.0f, float(maxSum)},
                       {-1.0f, -1.0f, -float(minDiff)},
                       {-1.0f, 1.0f, float(maxDiff)}};
  for (const Cut& c : cuts) {
    std::vector<Vec2> out;
    auto f = [&](Vec2 p) { return double(c.sign) * (double(p.x) + double(c.k) * p.y) - c.limit; };
    for (size_t i = 0; i < poly.size(); ++i) {
      const Vec2 a = poly[i], bb = poly[(i + 1) % poly.size()];
      const double fa = f(a), fb = f(bb);
      if (fa <= 0.0) out.push_back(a);
      if ((fa < 0.0 && fb > 0.0) || (fa > 0.0 && fb < 0.0)) {
        const double u = fa / (fa - fb);
        out.push_back({float(a.x + (bb.x - a.x) * u), float(a.y + (bb.y - a.y) * u)});
      }
    }
    poly.swap(out);
  }
  // Corners met twice where a cut passes through one.
  std::vector<Vec2> corners;
  for (const Vec2& p : poly)
    if (corners.empty() || p.x != corners.back().x || p.y != corners.back().y) corners.push_back(p);
  while (corners.size() > 1 && corners.front().x == corners.back().x && corners.front().y == corners.back().y)
    corners.pop_back();
  if (corners.size() < 3 || corners.size() > 8) {
    // Cannot happen for an octagon; the box is always safe.
    corners = {{float(ink.left), float(ink.top)},
               {float(ink.right), float(ink.top)},
               {float(ink.right), float(ink.bottom)},
               {float(ink.left), float(ink.bottom)}};
  }
  ink.count = int(corners.size());
  for (int i = 0; i < ink.count; ++i) {
    ink.x[i] = corners[size_t(i)].x;
    ink.y[i] = corners[size_t(i)].y;
  }
  if (ink.count != 4) ink.whole = false;
  return ink;
}

}  // namespace

const InkShape& plat::detail::InkOf(Texture& tex, int32_t l, int32_t t, int32_t r, int32_t b) {
  const uint64_t key = InkKey(l, t, r, b);
  auto it = tex.ink.find(key);
  if (it == tex.ink.end()) it = tex.ink.emplace(key, MeasureInk(tex, l, t, r, b)).first;
  return it->second;
}

void PrepareInkBounds(Texture* texture, const Rect* rects, int count) {
  if (!texture || !rects) return;
  for (int i = 0; i < count; ++i) {
    const int32_t l = std::max<int32_t>(rects[i].left, 0), t = std::max<int32_t>(rects[i].top, 0);
    const int32_t r = std::min<int32_t>(rects[i].right, texture->width);
    const int32_t b = std::min<int32_t>(rects[i].bottom, texture->height);
    if (r > l && b > t) plat::detail::InkOf(*texture, l, t, r, b);
  }
}

// --- Sprite batch --------------------------------------------------------

namespace {

bool Finite(float v) { return std::isfinite(v); }

constexpr float kQuarterTurnNudge = 1.0f / 256.0f;

// The picture's size (the renderer's logical size).
constexpr int kScreenW = 640, kScreenH = 480;
// A sprite is drawn clipped to the screen box of its ink (in a call of its
// own, which costs the renderer about as much as filling this many pixels)
// when that saves at least these many.
constexpr double kClipSavesPixels = 8192.0;

double QuadArea(const SDL_Vertex v[4]) {
  auto tri = [&](int a, int b, int c) {
    return std::fabs(double(v[b].position.x - v[a].position.x) * (v[c].position.y - v[a].position.y) -
                     double(v[c].position.x - v[a].position.x) * (v[b].position.y - v[a].position.y)) /
           2.0;
  };
  return tri(0, 1, 2) + tri(2, 1, 3);
}

bool UsableTransform(const Matrix2D& m) {
  if (!Finite(m._11) || !Finite(m._12) || !Finite(m._21) || !Finite(m._22) || !Finite(m._31) ||
      !Finite(m._32))
    return false;
  const float det = m._11 * m._22 - m._12 * m._21;
  return det != 0.0f && Finite(det);
}

class SdlSpriteBatch;
// The live batch (the game has one), told to flush when a texture changes
// under its held quads.
SdlSpriteBatch* g_liveBatch = nullptr;

// Sprites go to the renderer in runs, one geometry call each: a run holds
// one texture's quads (or one quad clipped to its ink). A sprite joins the
// latest held run of its texture when nothing held after that run may
// overlap it (their screen boxes are apart), so drawing it earlier changes
// no pixel; otherwise it starts a run of its own. The runs are sent, in
// order, before a sprite whose texture's blend mode changes while some are
// held on it, before a text
// (its layout may make or drop textures), at End, and whenever a texture is
// uploaded, dropped or released, or the renderer's target is used otherwise
// (clear, present, read-back). The transform is applied to the vertices as
// each sprite is drawn, so changing it needs no flush.
class SdlSpriteBatch final : public SpriteBatch {
 public:
  SdlSpriteBatch() { g_liveBatch = this; }
  ~SdlSpriteBatch() override {
    Discard();
    if (g_liveBatch == this) g_liveBatch = nullptr;
  }

  // Sends the held quads to the renderer, run by run.
  void Flush() {
    SDL_Renderer* r = plat::detail::Renderer();
    const auto& hooks = plat::seam::g_hooks;
    for (size_t i = 0; i < runCount_; ++i) {
      const Run& run = runs_[i];
      if (!r || run.indices.empty() || !run.texture->native) continue;
      if (run.clipped) SDL_RenderSetClipRect(r, &run.clip);
      SDL_RenderGeometry(r, run.texture->native, vertices_.data(), int(vertices_.size()), run.indices.data(),
                         int(run.indices.size()));
      if (run.clipped) SDL_RenderSetClipRect(r, nullptr);
      if (hooks.deviceCalled) hooks.deviceCalled(plat::seam::DeviceCall::Geometry);
      if (hooks.geometrySent)
        hooks.geometrySent(run.texture->native, vertices_.data(), int(vertices_.size()), run.indices.data(),
                           int(run.indices.size()), run.clipped ? &run.clip : nullptr);
    }
    Discard();
  }

  bool Begin(uint32_t flags) override {
    if (inBatch_) return false;
    SDL_RendererInfo info;
    softwareRenderer_ = plat::detail::Renderer() && SDL_GetRendererInfo(plat::detail::Renderer(), &info) == 0 &&
                        (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    inBatch_ = true;
    flags_ = flags;
    return true;
  }

  bool End() override {
    if (!inBatch_) return false;
    Flush();
    inBatch_ = false;
    return true;
  }

  bool InBatch() const override { return inBatch_; }
  void SetTransform(const Matrix2D& m) override { transform_ = m; }
  Matrix2D GetTransform() const override { return transform_; }

  void Draw(Texture* texture, const Rect* src, const Vec3* centre, const Vec3* position, uint32_t argb) override {
    if (!texture || !inBatch_ || !texture->native || plat::detail::DrawsNothing()) return;
    SDL_Renderer* r = plat::detail::Renderer();
    if (!r) return;

    const Rect s = src ? *src : Rect{0, 0, texture->width, texture->height};
    if (s.right <= s.left || s.bottom <= s.top) return;
    // The part of the rectangle that lies on the texture.
    const int32_t l = std::max<int32_t>(s.left, 0);
    const int32_t t = std::max<int32_t>(s.top, 0);
    const int32_t rr = std::min<int32_t>(s.right, texture->width);
    const int32_t b = std::min<int32_t>(s.bottom, texture->height);
    if (rr <= l || b <= t) return;
    if (!UsableTransform(transform_)) return;

    // corner - centre + position, in that order.
    const float cx = centre ? centre->x : 0.0f, cy = centre ? centre->y : 0.0f;
    const float px = position ? position->x : 0.0f, py = position ? position->y : 0.0f;
    auto at = [&](float tx, float ty) {
      return transform_.Apply({(float(double(tx) - s.left) - cx) + px, (float(double(ty) - s.top) - cy) + py});
    };
    const float iw = 1.0f / float(texture->width);
    const float ih = 1.0f / float(texture->height);
    const SDL_Color colour{uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
    const float corner[4][2] = {{float(l), float(t)}, {float(rr), float(t)}, {float(l), float(b)}, {float(rr), float(b)}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
      const Vec2 p = at(corner[i][0], corner[i][1]);
      if (!Finite(p.x) || !Finite(p.y)) return;
      v[i].position = {p.x, p.y};
      v[i].color = colour;
      v[i].tex_coord = {corner[i][0] * iw, corner[i][1] * ih};
    }

    // Blended, a texel without alpha leaves the frame as it was: a large
    // sprite is drawn whole, as it always is, but the renderer is held to
    // the screen box around its ink (a clip changes no sampling: the picture
    // is the same, fewer pixels are filled). Not worth a call of its own for
    // a small sprite or one mostly inked; not on the software renderer,
    // which copies a clipped quad otherwise than a whole one.
    const auto& hooks = plat::seam::g_hooks;
    const SDL_BlendMode mode = (flags_ & SPRITE_ALPHABLEND) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    bool clipped = false;
    SDL_Rect clip{};
    const bool mayClip =
        mode == SDL_BLENDMODE_BLEND && !softwareRenderer_ && !(hooks.unclippedSprites && hooks.unclippedSprites());
    const double quadArea = mayClip ? QuadArea(v) : 0.0;
    if (mayClip && quadArea >= kClipSavesPixels) {
      const InkShape& ink = plat::detail::InkOf(*texture, l, t, rr, b);
      if (ink.count == 0) return;
      if (!ink.whole) {
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (int i = 0; i < ink.count; ++i) {
          const Vec2 p = at(ink.x[i], ink.y[i]);
          x0 = std::min(x0, p.x);
          y0 = std::min(y0, p.y);
          x1 = std::max(x1, p.x);
          y1 = std::max(y1, p.y);
        }
        // A pixel more all round: the renderer rounds the clip to its own
        // pixels when it scales the picture to the window.
        const float fx0 = std::max(std::floor(x0) - 1.0f, 0.0f), fy0 = std::max(std::floor(y0) - 1.0f, 0.0f);
        const float fx1 = std::min(std::ceil(x1) + 1.0f, float(kScreenW));
        const float fy1 = std::min(std::ceil(y1) + 1.0f, float(kScreenH));
        if (fx1 <= fx0 || fy1 <= fy0) return;  // the ink is off the screen
        clip = {int(fx0), int(fy0), int(fx1 - fx0), int(fy1 - fy0)};
        clipped = quadArea - double(clip.w) * clip.h >= kClipSavesPixels;
      }
    }

    // The software renderer draws an axis-aligned quad as a plain copy and
    // then loses a quarter turn (it keeps flips): a turned quad is nudged off
    // the axes by a hair so that it goes through the triangle path.
    if (softwareRenderer_ && v[0].position.x == v[1].position.x && v[0].position.y == v[2].position.y)
      v[3].position.x += kQuarterTurnNudge;

    if (texture->blend != mode) {
      // The texture's held quads were drawn in the old mode.
      for (size_t i = 0; i < runCount_; ++i)
        if (runs_[i].texture == texture) {
          Flush();
          break;
        }
      SDL_SetTextureBlendMode(texture->native, mode);
      texture->blend = mode;
    }
    Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const SDL_Vertex& q : v) {
      box.x0 = std::min(box.x0, q.position.x);
      box.y0 = std::min(box.y0, q.position.y);
      box.x1 = std::max(box.x1, q.position.x);
      box.y1 = std::max(box.y1, q.position.y);
    }
    Run* run = clipped ? nullptr : RunToJoin(texture, box);
    if (!run) run = NewRun(texture, clipped, clip);
    if (!run) {
      Flush();
      run = NewRun(texture, clipped, clip);
    }
    run->box.x0 = std::min(run->box.x0, box.x0);
    run->box.y0 = std::min(run->box.y0, box.y0);
    run->box.x1 = std::max(run->box.x1, box.x1);
    run->box.y1 = std::max(run->box.y1, box.y1);
    const int base = int(vertices_.size());
    vertices_.insert(vertices_.end(), v, v + 4);
    for (int k : {0, 1, 2, 2, 1, 3}) run->indices.push_back(base + k);
  }

  void DrawText(Font* font, const char* sjisBytes, int count, const Rect* rect, uint32_t format,
                uint32_t argb) override {
    if (!inBatch_ || !font || plat::detail::DrawsNothing()) return;
    Flush();
    plat::detail::TextBlock block;
    if (!plat::detail::LayoutText(font, sjisBytes, count, rect, format, block)) return;

    // Where the block lands, and the part of it inside the rectangle.
    int32_t bx = 0, by = 0;
    Rect clip{0, 0, block.width, block.height};
    if (rect) {
      const int64_t rectW = int64_t(rect->right) - rect->left;
      bx = rect->left + ((format & DT_CENTER) ? int32_t((rectW - block.width) / 2) : 0);
      by = rect->top;
      clip.left = int32_t(std::max<int64_t>(0, int64_t(rect->left) - bx));
      clip.top = int32_t(std::max<int64_t>(0, int64_t(rect->top) - by));
      clip.right = int32_t(std::min<int64_t>(block.width, int64_t(rect->right) - bx));
      clip.bottom = int32_t(std::min<int64_t>(block.height, int64_t(rect->bottom) - by));
      if (clip.right <= clip.left || clip.bottom <= clip.top) return;
    }
    const Vec3 pos{float(bx + clip.left), float(by + clip.top), 0.0f};
    Draw(block.texture, &clip, nullptr, &pos, argb);
  }

  // The frame is abandoned: the held quads go nowhere.
  void OnLostDevice() override {
    Discard();
    inBatch_ = false;
  }
  void OnResetDevice() override {}

 private:
  // A screen box, in the picture's pixels.
  struct Box {
    float x0, y0, x1, y1;
  };
  // Held quads sent in one geometry call: one texture, one clip, the box
  // around them all.
  struct Run {
    Texture* texture = nullptr;
    bool clipped = false;
    SDL_Rect clip{};
    Box box{};
    std::vector<int> indices;
  };
  // The runs held at most: a sprite seldom finds its texture's run further
  // back than this.
  static constexpr size_t kMaxRuns = 32;

  // Two boxes that may share a pixel (a pixel of margin all round, for the
  // renderer's rounding when it scales the picture).
  static bool MayMeet(const Box& a, const Box& b) {
    return a.x0 < b.x1 + 1.0f && b.x0 < a.x1 + 1.0f && a.y0 < b.y1 + 1.0f && b.y0 < a.y1 + 1.0f;
  }

  // The held run, unclipped and on the texture, that a quad in box may join:
  // one that nothing held after it may overlap, so that drawing the quad
  // with it (earlier than it was asked for) changes no pixel. Null when
  // there is none.
  Run* RunToJoin(const Texture* texture, const Box& box) {
    for (size_t i = runCount_; i-- > 0;) {
      Run& run = runs_[i];
      if (run.texture == texture && !run.clipped) return &run;
      if (MayMeet(run.box, box)) return nullptr;
    }
    return nullptr;
  }

  Run* NewRun(Texture* texture, bool clipped, const SDL_Rect& clip) {
    if (runCount_ == kMaxRuns) return nullptr;
    if (runCount_ == runs_.size()) runs_.emplace_back();
    Run& run = runs_[runCount_++];
    run.texture = texture;
    run.clipped = clipped;
    run.clip = clip;
    run.box = Box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    run.indices.clear();
    return &run;
  }

  void Discard() {
    vertices_.clear();
    for (size_t i = 0; i < runCount_; ++i) runs_[i].indices.clear();
    runCount_ = 0;
  }

  std::vector<Run> runs_;  // the first runCount_ are held, in draw order
  size_t runCount_ = 0;
  std::vector<SDL_Vertex> vertices_;
  bool inBatch_ = false;
  bool softwareRenderer_ = false;
  uint32_t flags_ = 0;
  Matrix2D transform_{};
};

}  // namespace

void plat::detail::FlushSprites() {
  if (g_liveBatch) g_liveBatch->Flush();
}

SpriteBatch* CreateSpriteBatch() {
  plat::DeviceResult answer;
  const auto& hooks = plat::seam::g_hooks;
  if (hooks.deviceResult && hooks.deviceResult(plat::seam::DeviceCall::CreateSpriteBatch, &answer) &&
      answer != plat::DeviceResult::Ok)
    return nullptr;
  if (!plat::detail::Renderer()) return nullptr;
  return new SdlSpriteBatch;
}

void ReleaseSpriteBatch(SpriteBatch* sprite) { delete sprite; }
