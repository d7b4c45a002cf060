// Image decoding from memory through libpng and libjpeg, a small parser of
// uncompressed BMP files, and bilinear resampling.
//
// Both libraries report errors by calling a handler that must not return;
// ours jump back with longjmp. The functions that call setjmp keep no C++
// objects of their own (everything with a destructor lives in the caller),
// so the jump never skips a destructor.
#include "platform/image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace plat {

namespace {

// Each argument must already lie in 0..255, since nothing is masked here and a larger value would
// spill into the channel above it. For example a=255, r=16, g=32, b=48 gives 0xFF102030.
inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

inline uint32_t ReadU16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
// Builds the little-endian word byte by byte, so p needs no alignment. The casts come before the
// shifts so that a top byte of 0x80 or more is not shifted into the sign bit of an int.
inline uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// --- PNG -------------------------------------------------------------------

struct PngSource {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
};

// libpng calls this for its input while ReadPng runs. pos never passes size, so the subtraction
// cannot wrap. A short read ends in png_error, which jumps back to the setjmp in ReadPng and does
// not return here.
void PngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (n > src->size - src->pos) png_error(png, "image data ends early");
  std::memcpy(out, src->data + src->pos, n);
  src->pos += n;
}

[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// Reads the whole image as RGBA bytes into rgba. Everything that outlives a
// jump is owned by the caller.
bool ReadPng(png_structp png, png_infop info, int maxSide, std::vector<uint8_t>* rgba,
             std::vector<png_bytep>* rows, int* width, int* height) {
  // Must come before the libpng calls below: an error in one of them lands here a second time, and
  // the false result lets DecodePng free the structures.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, png_uint_32(maxSide), png_uint_32(maxSide));
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colour, nullptr, nullptr, nullptr);
  if (w == 0 || h == 0 || w > png_uint_32(maxSide) || h > png_uint_32(maxSide)) return false;

  // The transformations bring every colour type to four bytes per pixel, R G B A. 16-bit samples
  // keep their high byte, palette and grey images become RGB, and a tRNS chunk becomes a real
  // alpha channel.
  if (depth == 16) png_set_strip_16(png);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // only acts where there is no alpha
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row pointers below are spaced w * 4 bytes apart, so libpng must agree on that row length
  // or it would write past a row.
  if (png_get_rowbytes(png, info) != size_t(w) * 4) return false;

  rgba->assign(size_t(w) * h * 4, 0);
  rows->resize(h);
  // Taken only after assign has sized the buffer, because a reallocation would leave these
  // pointers dangling. Interlaced images visit the rows several times, so all of them must be in
  // place together.
  for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = rgba->data() + size_t(y) * w * 4;
  png_read_image(png, rows->data());
  *width = int(w);
  *height = int(h);
  return true;
}

bool DecodePng(const uint8_t* bytes, size_t size, int maxSide, Image& out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngSource src{bytes, size, 0};
  // libpng keeps the address of src, so src has to live until the read is over.
  png_set_read_fn(png, &src, PngRead);
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  int w = 0, h = 0;
  const bool ok = ReadPng(png, info, maxSide, &rgba, &rows, &w, &h);
  // Runs after success and failure alike, and frees info together with png.
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) return false;

  out.width = w;
  out.height = h;
  out.pixels.resize(size_t(w) * h);
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const uint8_t* p = &rgba[i * 4];
    out.pixels[i] = Argb(p[3], p[0], p[1], p[2]);
  }
  return true;
}

// --- JPEG ------------------------------------------------------------------

// A progressive file may hold any number of scans, each a full pass over
// the image; real files have a dozen or so.
constexpr int kMaxJpegScans = 256;
constexpr long kMaxJpegMemory = 512L * 1024 * 1024;

// mgr must stay the first member: libjpeg hands back only a pointer to it, and JpegErrorExit casts
// that pointer to the whole struct to reach jump.
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); }
void JpegMessage(j_common_ptr) {}
// libjpeg calls this as decoding advances, which gives a place to stop a file with too many scans.
// Scan 257 leaves through the same jump as a library error, so ReadJpeg cleans up in one place.
void JpegProgress(j_common_ptr c) {
  if (c->is_decompressor && reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > kMaxJpegScans)
    JpegErrorExit(c);
}

struct JpegState {
  jpeg_decompress_struct cinfo;
  JpegError err;
  jpeg_progress_mgr progress;
};

bool ReadJpeg(JpegState* s, const uint8_t* bytes, size_t size, int maxSide, std::vector<uint8_t>* row,
              Image* out) {
  j_decompress_ptr cinfo = &s->cinfo;
  // The error manager and the jump target are set before jpeg_create_decompress, since that call
  // can already report an error.
  cinfo->err = jpeg_std_error(&s->err.mgr);
  s->err.mgr.error_exit = JpegErrorExit;
  s->err.mgr.output_message = JpegMessage;
  if (setjmp(s->err.jump)) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  jpeg_create_decompress(cinfo);
  // Set after jpeg_create_decompress, which creates the memory manager and clears the other fields
  // of cinfo; the progress pointer below has to wait for the same reason.
  cinfo->mem->max_memory_to_use = kMaxJpegMemory;
  s->progress.progress_monitor = JpegProgress;
  cinfo->progress = &s->progress;
  jpeg_mem_src(cinfo, bytes, static_cast<unsigned long>(size));
  jpeg_read_header(cinfo, TRUE);
  if (cinfo->image_width == 0 || cinfo->image_height == 0 || cinfo->image_width > JDIMENSION(maxSide) ||
      cinfo->image_height > JDIMENSION(maxSide)) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  // libjpeg turns YCCK into CMYK but not CMYK into RGB, so four-channel files are read as CMYK and
  // converted in the loop below.
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(cinfo);
  const int comps = cinfo->output_components;
  const JDIMENSION w = cinfo->output_width, h = cinfo->output_height;
  if (comps != (cmyk ? 4 : 3) || w != cinfo->image_width || h != cinfo->image_height) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  const bool inverted = cinfo->saw_Adobe_marker;  // Adobe writes CMYK inverted
  row->resize(size_t(w) * comps);
  out->width = int(w);
  out->height = int(h);
  out->pixels.resize(size_t(w) * h);
  while (cinfo->output_scanline < h) {
    // Read before jpeg_read_scanlines, which advances output_scanline.
    const JDIMENSION y = cinfo->output_scanline;
    JSAMPROW rp = row->data();
    if (jpeg_read_scanlines(cinfo, &rp, 1) != 1) break;
    uint32_t* dst = out->pixels.data() + size_t(y) * w;
    const uint8_t* p = row->data();
    for (JDIMENSION x = 0; x < w; ++x, p += comps) {
      if (!cmyk) {
        dst[x] = Argb(255, p[0], p[1], p[2]);
      } else {
        uint32_t c = p[0], m = p[1], yy = p[2], k = p[3];
        // After this step 255 means no ink in both variants, so each colour is simply the product
        // of its channel and k. With c=255 and k=128, red is (255 * 128 + 127) / 255 = 128.
        if (!inverted) c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
        dst[x] = Argb(255, (c * k + 127) / 255, (m * k + 127) / 255, (yy * k + 127) / 255);
      }
    }
  }
  jpeg_destroy_decompress(cinfo);
  return true;
}

bool DecodeJpeg(const uint8_t* bytes, size_t size, int maxSide, Image& out) {
  JpegState state;
  // The zeroed mem pointer lets jpeg_destroy_decompress do nothing if creation fails before there
  // is anything to free.
  std::memset(&state, 0, sizeof state);
  std::vector<uint8_t> row;
  return ReadJpeg(&state, bytes, size, maxSide, &row, &out);
}

// --- BMP -------------------------------------------------------------------

enum : uint32_t { BI_RGB = 0, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6 };

// One channel of a bit-field pixel, scaled to 0..255; an empty mask reads
// as fallback.
struct Channel {
  uint32_t mask = 0;
  uint32_t shift = 0;
  uint64_t max = 0;

  // shift counts the zero bits below the mask and max is the largest value it can hold: 0x7C00
  // gives shift 10 and max 31. The early return for an empty mask also keeps the loop from running
  // without end.
  explicit Channel(uint32_t m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1u)) ++shift;
    max = m >> shift;
  }
  uint32_t Get(uint32_t pixel, uint32_t fallback) const {
    if (!mask) return fallback;
    // Scales with rounding: with max 31, a value of 16 gives (16 * 255 + 15) / 31 = 132. The
    // product is 64-bit because a mask may cover all 32 bits.
    return uint32_t((uint64_t((pixel & mask) >> shift) * 255 + max / 2) / max);
  }
};

bool DecodeBmp(const uint8_t* bytes, size_t size, int maxSide, Image& out) {
  constexpr size_t kFileHeader = 14;
  // Four bytes past the file header are enough to read the DIB header's size; each branch below
  // checks the rest of the header it reads.
  if (size < kFileHeader + 4) return false;
  const uint32_t offBits = ReadU32(bytes + 10);
  const uint32_t dibSize = ReadU32(bytes + 14);
  int64_t w = 0, h = 0;
  uint32_t planes = 0, bpp = 0, compression = BI_RGB;
  if (dibSize == 12) {
    if (size < kFileHeader + 12) return false;
    // The old core header holds unsigned sides: always bottom-up.
    w = ReadU16(bytes + 18);
    h = ReadU16(bytes + 20);
    planes = ReadU16(bytes + 22);
    bpp = ReadU16(bytes + 24);
  } else if (dibSize >= 40) {
    if (size < kFileHeader + 40) return false;
    w = int32_t(ReadU32(bytes + 18));
    h = int32_t(ReadU32(bytes + 22));
    planes = ReadU16(bytes + 26);
    bpp = ReadU16(bytes + 28);
    compression = ReadU32(bytes + 30);
  } else {
    return false;
  }
  if (planes != 1 || (bpp != 24 && bpp != 32)) return false;
  const bool topDown = h < 0;
  // The sides are 64-bit, so even the lowest 32-bit height can be negated without overflow.
  if (topDown) h = -h;
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) return false;

  bool masked = false;
  // The alpha mask stays 0 when the file supplies only three masks, and Channel::Get then returns
  // the fallback 255, making the pixels opaque.
  uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
  if (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) {
    if (bpp != 32 || dibSize == 12) return false;
    // The masks follow a 40-byte header, or lie inside a larger one.
    const bool withAlpha = compression == BI_ALPHABITFIELDS || dibSize >= 56;
    const size_t need = kFileHeader + 40 + (withAlpha ? 16 : 12);
    if (size < need) return false;
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i) masks[i] = ReadU32(bytes + kFileHeader + 40 + 4 * i);
    masked = true;
  } else if (compression != BI_RGB) {
    return false;
  }

  // Rows are padded to a multiple of four bytes: three 24-bit pixels take 9 bytes, and (72 + 31) /
  // 32 * 4 gives 12.
  const uint64_t stride = ((uint64_t(w) * bpp + 31) / 32) * 4;
  // offBits is compared first so that size - offBits cannot wrap. Together the two tests keep
  // every row read below inside the buffer.
  if (uint64_t(offBits) > size || stride * uint64_t(h) > size - offBits) return false;
  const uint8_t* pix = bytes + offBits;

  out.width = int(w);
  out.height = int(h);
  out.pixels.resize(size_t(w) * size_t(h));
  const Channel r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);
  bool anyAlpha = false;
  for (int64_t y = 0; y < h; ++y) {
    // Output rows run from the top, so a bottom-up file of height 3 supplies its row 2 for y = 0.
    const uint8_t* src = pix + stride * uint64_t(topDown ? y : h - 1 - y);
    uint32_t* dst = out.pixels.data() + size_t(y) * size_t(w);
    for (int64_t x = 0; x < w; ++x) {
      if (bpp == 24) {
        const uint8_t* p = src + x * 3;
        dst[x] = Argb(255, p[2], p[1], p[0]);
      } else if (masked) {
        const uint32_t v = ReadU32(src + x * 4);
        dst[x] = Argb(a.Get(v, 255), r.Get(v, 0), g.Get(v, 0), b.Get(v, 0));
      } else {
        const uint8_t* p = src + x * 4;
        dst[x] = Argb(p[3], p[2], p[1], p[0]);
        anyAlpha |= p[3] != 0;
      }
    }
  }
  // Plain 32-bit files often leave the fourth byte at zero: such a file is
  // opaque, not invisible.
  if (bpp == 32 && !masked && !anyAlpha)
    for (uint32_t& p : out.pixels) p |= 0xFF000000u;
  return true;
}

}  // namespace

// The decoders may leave out partly filled when they fail, so the final reset here is what keeps
// the promise of an empty result.
bool DecodeImage(const uint8_t* bytes, size_t size, Image& out, int maxSide) {
  out = Image{};
  if (maxSide > kMaxImageSide) maxSide = kMaxImageSide;
  if (!bytes || size < 2 || maxSide <= 0) return false;
  static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  bool ok = false;
  if (size >= 8 && std::memcmp(bytes, kPngSignature, 8) == 0)
    ok = DecodePng(bytes, size, maxSide, out);
  else if (bytes[0] == 0xFF && bytes[1] == 0xD8)
    ok = DecodeJpeg(bytes, size, maxSide, out);
  else if (bytes[0] == 'B' && bytes[1] == 'M')
    ok = DecodeBmp(bytes, size, maxSide, out);
  if (!ok) out = Image{};
  return ok;
}

// The sample positions depend on one axis at a time, so they are worked out once per column and
// once per row, then combined for each pixel. Only two texels per axis are read, even when
// shrinking: going from 8 to 2, the first output blends texels 1 and 2 alone.
std::vector<uint32_t> ResampleLinear(const uint32_t* src, int sw, int sh, int dw, int dh) {
  if (!src || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || sw > kMaxImageSide || sh > kMaxImageSide ||
      dw > kMaxImageSide || dh > kMaxImageSide)
    return {};
  if (sw == dw && sh == dh) return std::vector<uint32_t>(src, src + size_t(sw) * sh);

  // Where each destination column and row samples the source: the two
  // neighbours and the weight of the second.
  struct Tap {
    int i0 = 0, i1 = 0;
    float t = 0.0f;
  };
  auto taps = [](int s, int d) {
    std::vector<Tap> out(static_cast<size_t>(d));
    const float scale = float(s) / float(d);
    for (int i = 0; i < d; ++i) {
      // The half offsets align texel centres. Going from 2 to 4 gives -0.25, 0.25, 0.75 and 1.25:
      // the first is clamped to 0, the middle two blend both texels, and the last has i0 = i1 = 1,
      // so its weight has no effect.
      float f = (float(i) + 0.5f) * scale - 0.5f;
      if (f < 0.0f) f = 0.0f;
      int i0 = int(f);
      if (i0 > s - 1) i0 = s - 1;
      const int i1 = i0 + 1 < s ? i0 + 1 : s - 1;
      out[size_t(i)] = {i0, i1, f - float(i0)};
    }
    return out;
  };
  const std::vector<Tap> xs = taps(sw, dw), ys = taps(sh, dh);

  std::vector<uint32_t> dst(size_t(dw) * dh);
  for (int y = 0; y < dh; ++y) {
    const Tap ty = ys[size_t(y)];
    const uint32_t* row0 = src + size_t(ty.i0) * sw;
    const uint32_t* row1 = src + size_t(ty.i1) * sw;
    for (int x = 0; x < dw; ++x) {
      const Tap tx = xs[size_t(x)];
      const uint32_t p00 = row0[tx.i0], p01 = row0[tx.i1], p10 = row1[tx.i0], p11 = row1[tx.i1];
      uint32_t result = 0;
      // The four bytes are treated alike, alpha included, so their order in the word does not
      // matter.
      for (int shift = 0; shift < 32; shift += 8) {
        const float c00 = float((p00 >> shift) & 0xFF), c01 = float((p01 >> shift) & 0xFF);
        const float c10 = float((p10 >> shift) & 0xFF), c11 = float((p11 >> shift) & 0xFF);
        const float top = c00 + (c01 - c00) * tx.t;
        const float bottom = c10 + (c11 - c10) * tx.t;
        // The added half turns the truncating cast into rounding: 127.5 becomes 128. Full white
        // reaches 255.5, which the cap brings back to 255.
        float v = top + (bottom - top) * ty.t + 0.5f;
        if (v > 255.0f) v = 255.0f;
        result |= uint32_t(v) << shift;
      }
      dst[size_t(y) * dw + x] = result;
    }
  }
  return dst;
}

}  // namespace plat
