// The map reader: a bounded scanner over the de-scrambled text.
#include "core/data/map.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/data/read.h"
#include "platform/system.h"

namespace {

// The longest number accepted: nine digits always fit an i32.
constexpr int kMaxDigits = 9;

class MapScanner {
 public:
  MapScanner(const uint8_t* begin, const uint8_t* end) : p_(begin), end_(end) {}

  // Reads the next comma-ended number. False when the text ends before the
  // comma, or the number holds too many digits or anything but digits,
  // CR and LF.
  bool Next(int32_t* value) {
    int32_t v = 0;
    int digits = 0;
    for (;;) {
      if (p_ == end_) return false;
      const uint8_t c = *p_++;
      if (c == ',') break;
      if (c == '\r' || c == '\n') continue;
      if (c < '0' || c > '9' || ++digits > kMaxDigits) return false;
      v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// One pass over the text. With a null grid it only checks the text and
// writes nothing.
bool Scan(const uint8_t* bytes, size_t n, int32_t* grid, int rows, int cols, int32_t* w, int32_t* h,
          int32_t maxCell) {
  const void* comma = std::memchr(bytes, ',', n);
  if (!comma) return false;
  MapScanner scan(static_cast<const uint8_t*>(comma) + 1, bytes + n);
  int32_t width = 0, height = 0;
  if (!scan.Next(&width) || !scan.Next(&height)) return false;
  if (width > cols || height > rows) return false;
  for (int32_t r = 0; r < height; ++r) {
    for (int32_t c = 0; c < width; ++c) {
      int32_t v = 0;
      if (!scan.Next(&v) || v > maxCell) return false;
      if (grid) grid[size_t(r) * size_t(cols) + size_t(c)] = v;
    }
  }
  if (grid) {
    *w = width;
    *h = height;
  }
  return true;
}

void ShowMapBox(const char* path, const char* what) {
  const std::string text = std::string("[") + (path ? path : "") + "]" + what;
  plat::ShowMessageBox(text.c_str(), "確認");
}

}  // namespace

bool ParseMap(const uint8_t* bytes, size_t n, int32_t* grid, int rows, int cols, int32_t* w, int32_t* h,
              int32_t maxCell) {
  if (!bytes || n == 0 || !grid || !w || !h || rows < 0 || cols < 0) return false;
  // Check the whole text first, so that a refused file changes nothing.
  if (!Scan(bytes, n, nullptr, rows, cols, w, h, maxCell)) return false;
  return Scan(bytes, n, grid, rows, cols, w, h, maxCell);
}

int32_t LoadMap(const char* path, int32_t* grid, int rows, int cols, int32_t* w, int32_t* h, int32_t maxCell) {
  std::vector<uint8_t> plain;
  if (!ReadScrambledFile(path, kMaxMapFileBytes, plain)) {
    ShowMapBox(path, "のロードに失敗");
    return 0;
  }
  if (!ParseMap(plain.data(), plain.size(), grid, rows, cols, w, h, maxCell)) {
    ShowMapBox(path, "のロードに失敗（マップの形式が不正）");
    return 0;
  }
  return 1;
}
