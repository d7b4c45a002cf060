// A tile map under the field: the grid read from DATA/map, the row lowest on
// screen and the pixels scrolled within it. One helper for every map a stage
// holds, by its scroll model:
//
//   drawn grounds (stages 1, 2 and the bonus stage): the row steps when the
//     offset is exactly 32 and the map repeats without end;
//   the stage-3 tile layer: steps at 32 or more keeping the rest, repeats;
//   the stage-6 tile layer: the same step without repeat, drawn only while
//     more than 16 rows are left;
//   spawn maps: read one row at a time from the last row up to row 1.
//
// Screen row r shows map row mapRow - 16 + r at centre y 32r + rowY + offset;
// tile t is the 32 x 32 cell ((t mod 8) x 32, (t div 8) x 32) of a 256 sheet.
//
//   MapGround<150, 22> ground;                 // a field of the director
//   ground.Start(kDrawnGround);                // after LoadSceneMap
//   ground.Step();  ...  ground.offset += g_scrollSpeed;
//   ground.ForEachRow([&](const int32_t* cells, float cy) { ... });
#pragma once
#include <cstdint>

#include "core/data/map.h"
#include "platform/sprite.h"

struct ScrollModel {
  int32_t startBelow;  // mapRow starts at the row count minus this
  int32_t exactStep;   // 1: steps only at an offset of exactly 32, back to 0; 0: at 32 or more, less 32
  int32_t repeats;     // 1: below row 0 the map starts again from its last row
  int32_t screenRows;  // rows drawn
  float rowY;          // centre y of screen row 0 before the offset
  int32_t drawnAbove;  // drawn only while mapRow is above this (-1: always)
  int32_t minRows;     // a shorter map cannot be shown: it is refused like a broken file
  int32_t minColumns = 0;  // a narrower map is refused the same way (0: any width)
};

inline constexpr int32_t kMapTile = 32;
inline constexpr int32_t kMapScreenRows = 16;

inline constexpr ScrollModel kDrawnGround{0, 1, 1, 16, -16.0f, -1, kMapScreenRows};
inline constexpr ScrollModel kRepeatingLayer{1, 0, 1, 17, -32.0f, -1, 17};
inline constexpr ScrollModel kEndingLayer{10, 0, 0, 17, -32.0f, 16, 0};
inline constexpr ScrollModel kSpawnMap{0, 0, 0, 0, 0.0f, -1, 0};

// The scroll state of a map with `rows` rows, apart from its grid.
struct GroundScroll {
  ScrollModel model{kDrawnGround};
  int32_t rows = 0;
  int32_t mapRow = 0;
  float offset = 0.0f;  // pixels scrolled within the current row

  void Start(const ScrollModel& m, int32_t mapRows);
  // The model's row step; true when the row moved on.
  bool Step();
  // Whether the model draws the map now.
  bool Shown() const;
  // The map row on screen row r, -1 for none.
  int32_t RowOnScreen(int32_t r) const;
  float RowY(int32_t r) const { return static_cast<float>(kMapTile * r) + model.rowY + offset; }
  // A spawn map's next row (from the last up to row 1), -1 once used up.
  int32_t TakeRow();
};

template <int ROWS, int COLS>
struct MapGround : GroundScroll {
  MapGrid<ROWS, COLS> map;

  void Start(const ScrollModel& m) { GroundScroll::Start(m, map.h); }
  // Columns a row holds: the map's width, at most the grid's.
  int32_t Columns() const { return map.w < COLS ? map.w : COLS; }
  const int32_t* Row(int32_t row) const { return map.cell[row]; }
  // draw(cells, cy) for each screen row the model shows, top first.
  template <class F>
  void ForEachRow(F&& draw) const {
    if (!Shown()) return;
    for (int32_t r = 0; r < model.screenRows; ++r) {
      const int32_t row = RowOnScreen(r);
      if (row >= 0 && row < ROWS) draw(map.cell[row], RowY(r));
    }
  }
};

// Reads a map for a ground of this model. False (after the map reader's box,
// or the box of a map too short for its model) when it cannot be used.
bool LoadGroundMap(const char* path, const ScrollModel& model, int32_t* grid, int rows, int cols, int32_t* w,
                   int32_t* h);
template <int ROWS, int COLS>
bool LoadGroundMap(const char* path, MapGround<ROWS, COLS>& ground, const ScrollModel& model) {
  return LoadGroundMap(path, model, &ground.map.cell[0][0], ROWS, COLS, &ground.map.w, &ground.map.h);
}

// The source rectangle of map tile t.
Rect MapTileRect(int32_t tile);
// One map tile from a slot with its centre at (cx, cy), opaque grey.
void DrawMapTile(SpriteBatch* sprite, int32_t slot, int32_t tile, float cx, float cy, int32_t grey);
