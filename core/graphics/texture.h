// The 18 texture slots and the loader of scrambled image files.
#pragma once
#include <cstdint>

#include "core/data/sheets/sheet.h"
#include "core/data/sheets/slots.h"

class Texture;

extern Texture* g_textures[TEX_SLOT_COUNT];

// Loads a scrambled image into a slot, scaled to width x height. A file that
// is missing, no regular file or longer than plat::kMaxImageFileBytes shows
// "[path]のロードに失敗" / "確認" and leaves the slot as it was;
// an image that cannot be decoded leaves it as it was too.
void LoadTexture(const char* path, int32_t width, int32_t height, int32_t slot);
// Loads a sheet of the inventory (core/data/sheets/) into a slot: the file
// DATA/KDAT/<name>.kdat at the sheet's side, as LoadTexture does.
//   LoadSheet(sheets::sousa::kSheet, TEX_BG_E);
void LoadSheet(const sheets::Sheet& sheet, int32_t slot);
// The start-up textures, in slot order 0, 1, 2, 3, 4, 7, 8, 10, 11, 12, 17.
void LoadStartupTextures();
// Releases and clears all 18 slots.
void ReleaseTextures();
// The slot that holds texture, -1 for null or a texture in no slot.
int32_t TextureSlotOf(const Texture* texture);
