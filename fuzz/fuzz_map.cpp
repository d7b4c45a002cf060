// Map text: the first two bytes choose the grid's capacity, the rest is the
// text. The grid is allocated to its exact size (the sanitiser sees any write
// past it); a refused text must leave every cell as it was, an accepted one
// must have written only the cells of its W x H.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/data/map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int rows = data[0] % 40;
  const int cols = data[1] % 40;
  data += 2;
  size -= 2;
  // An exact copy, so that a read past the text is caught too.
  std::vector<uint8_t> text(data, data + size);
  constexpr int32_t kSentinel = -123456;
  std::vector<int32_t> grid(size_t(rows) * size_t(cols), kSentinel);
  int32_t w = kSentinel, h = kSentinel;
  const bool ok = ParseMap(text.data(), text.size(), grid.data(), rows, cols, &w, &h);
  if (!ok) {
    if (w != kSentinel || h != kSentinel) std::abort();
    for (int32_t v : grid)
      if (v != kSentinel) std::abort();
    return 0;
  }
  if (w < 0 || h < 0 || w > cols || h > rows) std::abort();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int32_t v = grid[size_t(r) * size_t(cols) + size_t(c)];
      const bool inside = r < h && c < w;
      if (inside ? v < 0 : v != kSentinel) std::abort();
    }
  return 0;
}
