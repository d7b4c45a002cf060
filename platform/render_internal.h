// Shared between the platform's own video, sprite and font sources: the
// renderer, the texture objects and the texture registry. Nothing outside
// platform/ includes this.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/sprite.h"

// The part of a source rectangle that holds ink, in texels: a convex
// polygon (at most eight corners, clockwise on screen, on whole and half
// texels) that covers every point whose sampling, nearest or linear, reads a
// texel with alpha; and its bounding box. No corners: nothing shows. The
// sprite batch clips a large sprite to the screen box of this outline.
struct InkShape {
  int count = 0;
  float x[8] = {}, y[8] = {};
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool whole = false;  // the box is the whole rectangle
};

// A texture with its CPU copy: the renderer's texture can be thrown away and
// rebuilt at any time (device reset, device re-creation).
class Texture {
 public:
  SDL_Texture* native = nullptr;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // ARGB words, rows top first
  SDL_BlendMode blend = SDL_BLENDMODE_INVALID;  // the mode last set on native
  // The ink of each source rectangle (on the texture) met so far, by its
  // corners: worked out once, from the pixels, which never change.
  std::unordered_map<uint64_t, InkShape> ink;
  Texture* prev = nullptr;
  Texture* next = nullptr;
};

namespace plat::detail {

// The renderer, or null without a device.
SDL_Renderer* Renderer();

// (Re)creates the renderer's texture of t from its pixels. False on failure.
bool UploadTexture(Texture* t);
// The live textures, most recent first (each next through Texture::next).
const Texture* FirstTexture();
// Every live texture: rebuilt / dropped as a group.
void UploadAllTextures();
void DropAllNativeTextures();

// The ink of the rectangle [l, r) x [t, b) on the texture, worked out the
// first time it is asked for.
const InkShape& InkOf(Texture& texture, int32_t l, int32_t t, int32_t r, int32_t b);

// Sends the sprite batch's held quads to the renderer (before anything else
// uses the renderer's target).
void FlushSprites();
// True while a double has the renderer draw nothing (see seam.h).
bool DrawsNothing();

// A laid-out, rendered text: white glyphs with coverage alpha, to be
// modulated by the draw colour.
struct TextBlock {
  Texture* texture = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};
// Converts, lays out and renders (or finds in the font's cache) the text.
// False when there is nothing to draw or no device.
bool LayoutText(Font* font, const char* sjisBytes, int count, const Rect* rect, uint32_t format, TextBlock& out);

}  // namespace plat::detail
