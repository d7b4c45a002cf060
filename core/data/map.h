// The map reader: scrambled text files of comma-ended numbers in
// "DATA/map/*.kmap".
//
// Format of the plain text: any lead-in up to and including the first comma
// (a free label), then the width W, the height H and H x W cells, row 0
// first and within a row column 0 first. Every number is a run of decimal
// digits ended by a comma; an empty run reads 0, "007" reads 7. CR and LF are
// skipped anywhere after the lead-in; anything after the last cell is
// ignored.
//
// A file that does not fit is refused as a whole, and then nothing at all is
// written: W or H above the grid's capacity, a number of more than nine
// digits, any other character inside a number (a sign, a space, a letter)
// or a file that ends before the last cell's comma. A reader of a tile map
// also names the last tile its sheet holds: a larger cell is refused too
// (the tile's place in the sheet is computed from it).
#pragma once
#include <cstddef>
#include <cstdint>

// Parses plain map text into grid, a rows x cols block of cells stored row
// by row (cell (r, c) at grid[r * cols + c]). On success writes *w, *h and
// the cells of rows 0..H-1, columns 0..W-1, and nothing else; on refusal
// writes nothing and returns false.
// Any cell a map can hold (nine digits).
inline constexpr int32_t kAnyMapCell = 999999999;
bool ParseMap(const uint8_t* bytes, size_t n, int32_t* grid, int rows, int cols, int32_t* w, int32_t* h,
              int32_t maxCell = kAnyMapCell);

// Reads and de-scrambles a map file and parses it as ParseMap does. Returns
// 1 when the map was read; 0 when the file is missing, no regular file or
// longer than kMaxMapFileBytes (the box
// "[path]のロードに失敗" / "確認") or refused (the box
// "[path]のロードに失敗（マップの形式が不正）" / "確認"). The caller then ends
// the run with MODE_LOAD_ERROR.
// The longest map file read: the largest grid (1100 x 22 cells) written with
// ten-digit cells and a line break after each fits many times over.
inline constexpr size_t kMaxMapFileBytes = size_t(1) << 20;

int32_t LoadMap(const char* path, int32_t* grid, int rows, int cols, int32_t* w, int32_t* h,
                int32_t maxCell = kAnyMapCell);

// A map grid with its width and height, made to sit inside a task object:
// plain arrays only, so it moves with the object's bytes.
template <int ROWS, int COLS>
struct MapGrid {
  static constexpr int kRows = ROWS;
  static constexpr int kCols = COLS;

  int32_t w = 0;
  int32_t h = 0;
  int32_t cell[ROWS][COLS] = {};

  int32_t Load(const char* path, int32_t maxCell = kAnyMapCell) {
    return LoadMap(path, &cell[0][0], ROWS, COLS, &w, &h, maxCell);
  }
  bool Parse(const uint8_t* bytes, size_t n, int32_t maxCell = kAnyMapCell) {
    return ParseMap(bytes, n, &cell[0][0], ROWS, COLS, &w, &h, maxCell);
  }
};
