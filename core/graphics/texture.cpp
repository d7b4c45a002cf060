// The 18 texture slots and the loader of scrambled image files.
#include "core/graphics/texture.h"

#include <string>
#include <vector>

#include "core/data/read.h"
#include "core/data/sheets/all.h"
#include "core/graphics/draw.h"
#include "platform/image.h"
#include "platform/sprite.h"
#include "platform/system.h"

Texture* g_textures[TEX_SLOT_COUNT] = {};

void LoadTexture(const char* path, int32_t width, int32_t height, int32_t slot) {
  if (slot < 0 || slot >= TEX_SLOT_COUNT) return;
  std::vector<uint8_t> plain;
  if (!ReadScrambledFile(path, plat::kMaxImageFileBytes, plain)) {
    const std::string text = std::string("[") + (path ? path : "") + "]のロードに失敗";
    plat::ShowMessageBox(text.c_str(), "確認");
    return;
  }
  // From here on every failure is silent and keeps what the slot held.
  if (plain.empty() || width <= 0 || height <= 0 || width > plat::kMaxImageSide || height > plat::kMaxImageSide)
    return;

  plat::Image image;
  if (!plat::DecodeImage(plain.data(), plain.size(), image)) return;
  std::vector<uint32_t> scaled;
  // Points into either image or scaled; both live to the end of the function, so the pixels are
  // still valid when CreateTexture reads them.
  const uint32_t* pixels = image.pixels.data();
  if (image.width != width || image.height != height) {
    scaled = plat::ResampleLinear(image.pixels.data(), image.width, image.height, width, height);
    if (scaled.empty()) return;
    pixels = scaled.data();
  }
  // The new texture is made before the old one is released, so a failure here leaves the slot
  // usable.
  Texture* texture = CreateTexture(width, height, pixels);
  if (!texture) return;
  // Nothing else holds the slot's previous texture.
  if (g_textures[slot]) ReleaseTexture(g_textures[slot]);
  g_textures[slot] = texture;
}

void LoadSheet(const sheets::Sheet& sheet, int32_t slot) {
  const std::string path = std::string("DATA/KDAT/") + sheet.name + ".kdat";
  // LoadTexture returns nothing, so a changed pointer is the sign of success. The old texture
  // still exists while the new one is created, so the two cannot share an address.
  const Texture* before = slot >= 0 && slot < TEX_SLOT_COUNT ? g_textures[slot] : nullptr;
  LoadTexture(path.c_str(), sheet.side, sheet.side, slot);
  if (slot < 0 || slot >= TEX_SLOT_COUNT || g_textures[slot] == before) return;
  // The ink of every cell, worked out once: large sprites are clipped to it.
  std::vector<Rect> cells;
  // Regions may overlap, as the whole picture and the title art of a-title_c2 do; each cell still
  // gets its own rectangle.
  for (const sheets::Region* region : sheet.regions)
    for (int32_t i = 0; i < region->count; ++i) cells.push_back(RegionRect(*region, i));
  PrepareInkBounds(g_textures[slot], cells.data(), int(cells.size()));
}

void LoadStartupTextures() {
  for (const sheets::Sheet* sheet : sheets::kStartupSheets) LoadSheet(*sheet, sheet->slot);
}

void ReleaseTextures() {
  // The loop variable is a reference so that the null reaches the array itself; a second call then
  // finds nothing to release, and LoadTexture does not release a stale pointer.
  for (Texture*& t : g_textures) {
    if (t) ReleaseTexture(t);
    t = nullptr;
  }
}

int32_t TextureSlotOf(const Texture* texture) {
  // Empty slots hold null, so a null argument would otherwise match the first empty slot.
  if (!texture) return -1;
  for (int32_t i = 0; i < TEX_SLOT_COUNT; ++i)
    if (g_textures[i] == texture) return i;
  return -1;
}
