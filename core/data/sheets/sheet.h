// The layout of the picture sheets, shared by the game and the data tools.
//
// A sheet is one square image of DATA/KDAT; a region is a run of equal cells
// on it, the first at (x, y), each next one moved by (dx, dy). The game takes
// its source rectangles from the regions, the generator (tools/kgen) draws
// each region's cells, and the checker (tools/kcheck) checks each region of
// the generated image. Pure constexpr data: no game or system headers.
//
// To add a region: name it in its sheet's header (core/data/sheets/<family>.h),
// list it in the sheet's kRegions, draw it with a Run of the generator's
// table for that sheet, and read it in the game through RegionRect
// (core/graphics/draw.h).
#pragma once
#include <cstdint>
#include <span>

#include "core/data/sheets/slots.h"

namespace sheets {

// What the checker asks of a region's texels.
enum class Ink : uint8_t {
  EachCell,   // every cell has some visible texel
  Somewhere,  // the region as a whole has some visible texel
  Clear,      // every texel is fully transparent
};

struct Region {
  int x, y, w, h;  // the first cell
  int count;       // cells in the run
  int dx, dy;      // from one cell to the next
  const char* label;
  Ink ink = Ink::EachCell;

  constexpr int CellX(int i) const { return x + i * dx; }
  constexpr int CellY(int i) const { return y + i * dy; }
};

// A sheet not loaded at start-up has no fixed slot: its scene loads it into
// a background slot.
inline constexpr int kNoSlot = -1;

struct Sheet {
  const char* name;  // file name without folder and extension
  int side;          // texels a side, as loaded
  int slot;          // the start-up slot, or kNoSlot
  std::span<const Region* const> regions;
};

}  // namespace sheets
