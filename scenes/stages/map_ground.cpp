#include "scenes/stages/map_ground.h"

#include <string>

#include "core/data/sheets/tiles.h"
#include "core/graphics/draw.h"
#include "platform/system.h"

void GroundScroll::Start(const ScrollModel& m, int32_t mapRows) {
  model = m;
  rows = mapRows;
  mapRow = mapRows - m.startBelow;
  offset = 0.0f;
}

bool GroundScroll::Step() {
  if (rows <= 0) return false;
  if (model.exactStep != 0) {
    if (offset != static_cast<float>(kMapTile)) return false;
    offset = 0.0f;
  } else {
    if (offset < static_cast<float>(kMapTile)) return false;
    offset -= static_cast<float>(kMapTile);
  }
  --mapRow;
  if (mapRow < 0 && model.repeats != 0) mapRow = rows - 1;
  return true;
}

bool GroundScroll::Shown() const {
  return rows > 0 && (model.drawnAbove < 0 || mapRow > model.drawnAbove);
}

int32_t GroundScroll::RowOnScreen(int32_t r) const {
  int32_t row = mapRow - kMapScreenRows + r;
  // The top rows of a repeating map continue from its end.
  if (row < 0 && model.repeats != 0) row += rows;
  return row >= 0 && row < rows ? row : -1;
}

int32_t GroundScroll::TakeRow() {
  if (mapRow <= 1) return -1;
  return --mapRow;
}

bool LoadGroundMap(const char* path, const ScrollModel& model, int32_t* grid, int rows, int cols, int32_t* w,
                   int32_t* h) {
  // Every cell names a tile of the ground's sheet.
  if (LoadMap(path, grid, rows, cols, w, h, sheets::kTileCount - 1) == 0) return false;
  if (*h >= model.minRows && *w >= model.minColumns) return true;
  // Read, but too short to fill the screen or too narrow for its scene: as
  // broken as a file that could not be parsed.
  *h = 0;
  const std::string text = std::string("[") + (path ? path : "") + "]のロードに失敗（マップの形式が不正）";
  plat::ShowMessageBox(text.c_str(), "確認");
  return false;
}

Rect MapTileRect(int32_t tile) { return CellRect(tile, kMapTile, kMapTile, 8); }

void DrawMapTile(SpriteBatch* sprite, int32_t slot, int32_t tile, float cx, float cy, int32_t grey) {
  DrawSprite(sprite, slot, MapTileRect(tile), 16.0f, 16.0f, cx, cy, Argb(255, grey, grey, grey));
}
