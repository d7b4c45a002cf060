// Image files: decoding never reads past the buffer, and a decoded image has
// the size it claims and resamples, up to the game's own side limit.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  plat::Image img;
  if (!plat::DecodeImage(bytes.data(), bytes.size(), img)) {
    if (!img.pixels.empty()) std::abort();
    return 0;
  }
  if (img.width <= 0 || img.height <= 0 || img.width > plat::kMaxImageSide ||
      img.height > plat::kMaxImageSide ||
      img.pixels.size() != size_t(img.width) * size_t(img.height))
    std::abort();
  const std::vector<uint32_t> scaled = plat::ResampleLinear(img.pixels.data(), img.width, img.height, 7, 5);
  if (scaled.size() != 35) std::abort();
  return 0;
}
