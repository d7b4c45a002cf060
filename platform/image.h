// Image decoding from memory: PNG, JPEG and uncompressed BMP, recognised
// from the content, into 32-bit ARGB words, plus bilinear resampling.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// No image side above this is accepted: the header is refused before any
// pixel memory is allocated.
inline constexpr int kMaxImageSide = 8192;

// The longest image file read: 64 MiB (PNG and JPEG files of the largest
// side fit; an uncompressed 32-bit BMP up to about 4000 x 4000 does).
inline constexpr size_t kMaxImageFileBytes = size_t(64) << 20;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // width * height words 0xAARRGGBB, rows top first
};

// Decodes a complete image file held in memory. The format comes from the
// first bytes: the PNG signature, FF D8 (JPEG) or "BM" (BMP, 24 or 32 bits
// per pixel, uncompressed or with bit-field masks). Anything else, a damaged
// file or an image with a side above maxSide fails; out is then empty.
// JPEG pixels are opaque; PNG of any colour type keeps its alpha.
bool DecodeImage(const uint8_t* bytes, size_t size, Image& out, int maxSide = kMaxImageSide);

// Scales sw x sh ARGB words to dw x dh by bilinear interpolation of the four
// neighbouring texels (texel centres aligned, edges clamped), each channel
// on its own. The same size gives a copy. Any side that is not positive or
// is above kMaxImageSide gives an empty result.
std::vector<uint32_t> ResampleLinear(const uint32_t* src, int sw, int sh, int dw, int dh);

}  // namespace plat
