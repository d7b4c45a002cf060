// Image decoding (PNG, JPEG, BMP from memory) and bilinear resampling.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/scramble.h"
#include "platform/image.h"
#include "platform/system.h"

namespace {

// Reads a test picture from the source tree, so the working directory doesn't matter. The limit is
// 64 MiB. A failed read marks the test as failed but still returns, and the caller goes on with
// whatever bytes there are.
std::vector<uint8_t> Fixture(const char* name) {
  std::vector<uint8_t> bytes;
  const std::string path = std::string(KV_SOURCE_DIR) + "/tests/fixtures/" + name;
  EXPECT_TRUE(plat::ReadWholeFile(path.c_str(), size_t(64) << 20, bytes)) << path;
  return bytes;
}

// Appends the low 16 bits, low byte first, as BMP stores its numbers: 0x1234 becomes 34 12. Higher
// bits are dropped.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
// The low half goes first, which keeps all four bytes in little-endian order.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A BMP with a 40-byte header (plus bit-field masks when given) and the
// given rows of pixel bytes, each row padded to four bytes.
std::vector<uint8_t> MakeBmp(int32_t w, int32_t h, int bpp, uint32_t compression,
                             const std::vector<std::vector<uint8_t>>& rows, const std::vector<uint32_t>& masks = {}) {
  std::vector<uint8_t> pix;
  for (const auto& row : rows) {
    // Padding looks at the length of all rows so far, which works because each row starts at a
    // multiple of four: a row of 9 bytes gets three zeros and ends at 12.
    pix.insert(pix.end(), row.begin(), row.end());
    while (pix.size() % 4) pix.push_back(0);
  }
  // The pixels start after the 14-byte file header, the 40-byte info header and 4 bytes for each
  // mask: at 54 without masks, at 70 with four.
  const uint32_t offBits = 14 + 40 + uint32_t(masks.size()) * 4;
  std::vector<uint8_t> b = {'B', 'M'};
  Put32(b, offBits + uint32_t(pix.size()));
  Put32(b, 0);
  Put32(b, offBits);
  Put32(b, 40);
  Put32(b, uint32_t(w));
  // The cast keeps the bits of a negative height, which is how BMP marks rows stored from the top
  // down.
  Put32(b, uint32_t(h));
  // The number of colour planes, which is 1 in a BMP.
  Put16(b, 1);
  Put16(b, uint32_t(bpp));
  Put32(b, compression);
  Put32(b, uint32_t(pix.size()));
  // This and the next are the resolution in pixels per metre, across and down.
  Put32(b, 2835);
  Put32(b, 2835);
  // The two palette counts, colours used and colours important, are both 0 because no palette is
  // written.
  Put32(b, 0);
  Put32(b, 0);
  for (uint32_t m : masks) Put32(b, m);
  b.insert(b.end(), pix.begin(), pix.end());
  return b;
}

// For pictures that should decode. A refusal marks the test as failed but doesn't stop it, so
// callers that index into the pixels check the size first.
plat::Image Decode(const std::vector<uint8_t>& bytes) {
  plat::Image img;
  EXPECT_TRUE(plat::DecodeImage(bytes.data(), bytes.size(), img));
  return img;
}

TEST(DecodeBmp, TwentyFourBitBottomUpWithRowPadding) {
  // 3 x 2, stored bottom row first, B G R per pixel, rows padded to 12 bytes.
  const auto bmp = MakeBmp(3, 2, 24, 0,
                           {{0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00},    // bottom: red green blue
                            {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90}});  // top
  const plat::Image img = Decode(bmp);
  ASSERT_EQ(img.width, 3);
  ASSERT_EQ(img.height, 2);
  // The output runs from the top row down, so the row stored last comes first. Its first bytes 10
  // 20 30 are blue, green and red and become 0xFF302010, with full alpha added. The padding bytes
  // must not show up as pixels.
  const std::vector<uint32_t> want = {0xFF302010, 0xFF605040, 0xFF908070, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  EXPECT_EQ(img.pixels, want);
}

TEST(DecodeBmp, ThirtyTwoBitAlphaTopDownAndBitFields) {
  // Top-down (negative height), B G R A.
  const auto withAlpha = MakeBmp(2, -1, 32, 0, {{0x01, 0x02, 0x03, 0x80, 0x04, 0x05, 0x06, 0x00}});
  // The second pixel's alpha of 0 is kept, because the first pixel's 0x80 shows that the fourth
  // byte really holds alpha.
  EXPECT_EQ(Decode(withAlpha).pixels, (std::vector<uint32_t>{0x80030201, 0x00060504}));
  // A fourth byte that is zero everywhere means an opaque picture.
  const auto noAlpha = MakeBmp(2, 1, 32, 0, {{0x01, 0x02, 0x03, 0x00, 0x04, 0x05, 0x06, 0x00}});
  EXPECT_EQ(Decode(noAlpha).pixels, (std::vector<uint32_t>{0xFF030201, 0xFF060504}));
  // Bit fields: R G B A masks in an unusual order (R in the low byte).
  const auto fields = MakeBmp(1, 1, 32, 6, {{0x11, 0x22, 0x33, 0x44}},
                              {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000});
  // The masks read the bytes 11 22 33 44 as R, G, B and A, and the result puts alpha on top:
  // 0x44112233.
  EXPECT_EQ(Decode(fields).pixels, (std::vector<uint32_t>{0x44112233}));
}

TEST(DecodeBmp, CoreHeaderSidesAreUnsigned) {
  // The 12-byte header: 16-bit width and height, always stored bottom-up.
  auto core = [](uint32_t w, uint32_t h, const std::vector<uint8_t>& pix) {
    std::vector<uint8_t> b = {'B', 'M'};
    Put32(b, 26 + uint32_t(pix.size()));
    Put32(b, 0);
    // The pixels start at 14 + 12 = 26, right behind the short header.
    Put32(b, 26);
    Put32(b, 12);
    Put16(b, w);
    Put16(b, h);
    Put16(b, 1);
    Put16(b, 24);
    b.insert(b.end(), pix.begin(), pix.end());
    return b;
  };
  // One pixel of three bytes to a row, so each row ends in one byte of padding.
  const auto twoRows = core(1, 2, {0xFF, 0x00, 0x00, 0, 0x00, 0x00, 0xFF, 0});  // bottom blue, top red
  EXPECT_EQ(Decode(twoRows).pixels, (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF}));
  // 0xFFFF rows is far above the limit, not one row stored top-down.
  const auto tall = core(1, 0xFFFF, {0x01, 0x02, 0x03, 0});
  plat::Image img;
  EXPECT_FALSE(plat::DecodeImage(tall.data(), tall.size(), img));
}

TEST(DecodeBmp, DamagedOrUnsupportedFilesAreRefused) {
  // The sound file the damaged ones are cut or changed from. Its rows are 6 bytes padded to 8.
  const auto good = MakeBmp(2, 2, 24, 0, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
  std::vector<std::pair<const char*, std::vector<uint8_t>>> bad;
  // Only the last byte of padding is gone, so no colour is lost; the last row has to be there in
  // full, padding included.
  bad.push_back({"pixels cut short", {good.begin(), good.end() - 1}});
  bad.push_back({"header cut short", {good.begin(), good.begin() + 30}});
  bad.push_back({"eight bits per pixel", MakeBmp(2, 1, 8, 0, {{1, 2}})});
  bad.push_back({"run-length compressed", MakeBmp(2, 1, 24, 1, {{1, 2, 3, 4, 5, 6}})});
  bad.push_back({"zero width", MakeBmp(0, 1, 24, 0, {{}})});
  // The header promises rows of 300000 bytes but only four follow.
  bad.push_back({"huge width, no pixels", MakeBmp(100000, 1, 24, 0, {{1, 2, 3}})});
  bad.push_back({"side above the limit", MakeBmp(plat::kMaxImageSide + 1, 1, 24, 0, {{1, 2, 3}})});
  auto farOffset = good;
  // The pixel offset is in bytes 10 to 13, low byte first. It was 54 and is now 0xFF0000F0, far
  // past the end and negative if read as a signed number.
  farOffset[10] = 0xF0;
  farOffset[13] = 0xFF;
  bad.push_back({"pixel offset past the end", farOffset});
  for (const auto& [name, bytes] : bad) {
    plat::Image img;
    EXPECT_FALSE(plat::DecodeImage(bytes.data(), bytes.size(), img)) << name;
    // A refusal must also leave no pixels behind in the output.
    EXPECT_TRUE(img.pixels.empty()) << name;
  }
}

TEST(DecodePng, EveryColourTypeBecomesArgb) {
  // RGBA with partial and full transparency.
  EXPECT_EQ(Decode(Fixture("rgba-2x2.png")).pixels,
            (std::vector<uint32_t>{0xFFFF0000, 0x7F00FF00, 0xFF0000FF, 0x00000000}));
  // Palette with a transparent entry.
  const plat::Image pal = Decode(Fixture("palette-4x2.png"));
  ASSERT_EQ(pal.width, 4);
  ASSERT_EQ(pal.height, 2);
  // Pixels are stored row by row, four to a row here: 0 is the top left, 4 the start of the second
  // row and 7 the bottom right.
  EXPECT_EQ(pal.pixels[0], 0xFFC86432u);
  EXPECT_EQ(pal.pixels[4], 0x00000000u);
  EXPECT_EQ(pal.pixels[7], 0xFF0A141Eu);
  // 16-bit grey.
  EXPECT_EQ(Decode(Fixture("gray16-3x1.png")).pixels, (std::vector<uint32_t>{0xFF000000, 0xFF808080, 0xFFFFFFFF}));
  // Interlaced.
  const plat::Image lace = Decode(Fixture("interlaced-9x9.png"));
  ASSERT_EQ(lace.width, 9);
  ASSERT_EQ(lace.height, 9);
  EXPECT_EQ(lace.pixels[0], 0xFF0080FFu);
  // The index is y * 9 + x. The first pixel, one near the middle and the last are checked, because
  // interlacing spreads the pixels over several passes that have to land in the right places.
  EXPECT_EQ(lace.pixels[3 * 9 + 4], 0xFFFFFF00u);
  EXPECT_EQ(lace.pixels[8 * 9 + 8], 0x40FF0000u);
}

TEST(DecodePng, DamagedFilesAndOversizedImagesAreRefused) {
  const auto png = Fixture("interlaced-9x9.png");
  plat::Image img;
  for (size_t n : {size_t(8), size_t(20), size_t(33), png.size() / 2, png.size() - 13}) {
    // The lengths end after the signature (8), inside the header chunk (20) and right behind it
    // (33), then halfway. The last one drops the 12-byte end chunk and one byte of the chunk
    // before it.
    std::vector<uint8_t> cut(png.begin(), png.begin() + long(n));
    EXPECT_FALSE(plat::DecodeImage(cut.data(), cut.size(), img)) << n;
  }
  auto badCrc = png;
  // The signature takes 8 bytes, the chunk's length and type 8 and its data 13, so the CRC starts
  // at 29.
  badCrc[29] ^= 0xFF;  // inside IHDR's CRC
  EXPECT_FALSE(plat::DecodeImage(badCrc.data(), badCrc.size(), img));
  EXPECT_FALSE(plat::DecodeImage(png.data(), png.size(), img, 8));  // 9 x 9 over a limit of 8
  // The same img went through all the refusals above, so none of them may have left pixels in it.
  EXPECT_TRUE(img.pixels.empty());
}

TEST(DecodeJpeg, ColourGreyAndCmykAreOpaque) {
  struct Case {
    const char* file;
    int w, h;
    uint32_t r, g, b;
    // How far each channel may be off. JPEG is lossy, so an exact match can't be asked for.
    uint32_t tolerance;
  };
  const Case cases[] = {
      {"rgb-16x8.jpg", 16, 8, 40, 160, 220, 4},
      {"gray-8x8.jpg", 8, 8, 128, 128, 128, 2},
      {"cmyk-8x8.jpg", 8, 8, 250, 40, 40, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const plat::Image img = Decode(Fixture(c.file));
    ASSERT_EQ(img.width, c.w);
    ASSERT_EQ(img.height, c.h);
    for (uint32_t p : img.pixels) {
      EXPECT_EQ(p >> 24, 0xFFu);
      // The channels are compared as signed ints; an unsigned difference would wrap to a huge
      // number when the pixel is the darker one.
      EXPECT_LE(std::abs(int((p >> 16) & 0xFF) - int(c.r)), int(c.tolerance));
      EXPECT_LE(std::abs(int((p >> 8) & 0xFF) - int(c.g)), int(c.tolerance));
      EXPECT_LE(std::abs(int(p & 0xFF) - int(c.b)), int(c.tolerance));
    }
  }
}

TEST(DecodeJpeg, HeaderOnlyAndOversizedAreRefused) {
  const auto jpg = Fixture("rgb-16x8.jpg");
  plat::Image img;
  for (size_t n : {size_t(2), size_t(4), size_t(30)}) {
    // Two bytes are just the start marker, and the longer cuts still end before any picture data.
    std::vector<uint8_t> cut(jpg.begin(), jpg.begin() + long(n));
    EXPECT_FALSE(plat::DecodeImage(cut.data(), cut.size(), img)) << n;
  }
  // The limit of 15 is below the width of 16 but above the height of 8, so one side too long is
  // enough to refuse the picture.
  EXPECT_FALSE(plat::DecodeImage(jpg.data(), jpg.size(), img, 15));
}

TEST(DecodeImage, GarbageIsRefused) {
  // Besides an empty buffer and formats that aren't read, the list has bare PNG and BMP
  // signatures, and PNG and JPEG starts whose length fields claim far more than follows. These
  // must be refused without reading past the end.
  const std::vector<std::vector<uint8_t>> garbage = {
      {},
      {0x42},
      {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},
      {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A},
      {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 'I', 'H', 'D', 'R'},
      {0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF},
      {'B', 'M'},
      {'P', '6', ' ', '1', ' ', '1', ' ', '2', '5', '5', '\n', 0, 0, 0},
  };
  for (const auto& g : garbage) {
    plat::Image img;
    EXPECT_FALSE(plat::DecodeImage(g.data(), g.size(), img)) << g.size();
  }
  plat::Image img;
  // A null pointer is refused even when the size says there are 100 bytes.
  EXPECT_FALSE(plat::DecodeImage(nullptr, 100, img));
}

TEST(DecodeImage, GeneratedFontSheetDecodes) {
  std::vector<uint8_t> stored;
  if (!plat::ReadWholeFile("DATA/KDAT/a-moji1.kdat", size_t(64) << 20, stored)) GTEST_SKIP() << "no generated font sheet";
  std::vector<uint8_t> plain(stored.size());
  // The sheet is stored scrambled, so it has to be turned back before decoding; size in and size
  // out are the same.
  Descramble(stored.data(), plain.data(), stored.size());
  const plat::Image img = Decode(plain);
  EXPECT_EQ(img.width, 256);
  EXPECT_EQ(img.height, 256);
  // The scrambled bytes as they are are no image.
  plat::Image raw;
  EXPECT_FALSE(plat::DecodeImage(stored.data(), stored.size(), raw));
}

TEST(Resample, BilinearBetweenTexelCentres) {
  // Upscaling 2 x 1 to 4 x 1: the outer texels clamp, the inner ones blend
  // a quarter and three quarters; every channel (alpha too) on its own.
  const uint32_t row[2] = {0x00000000, 0xFFFF80FF};
  // Output pixel i samples at (i + 0.5) * 2 / 4 - 0.5, which gives -0.25, 0.25, 0.75 and 1.25. The
  // first and last clamp to the ends. The second takes a quarter of the right texel: 255 / 4 =
  // 63.75 rounds to 0x40, and green 0x80 / 4 is 0x20.
  EXPECT_EQ(plat::ResampleLinear(row, 2, 1, 4, 1),
            (std::vector<uint32_t>{0x00000000, 0x40402040, 0xBFBF60BF, 0xFFFF80FF}));
  // Halving averages each 2 x 2 block.
  const uint32_t block[16] = {
      0x00000000, 0x04040404, 0x10101010, 0x10101010,  //
      0x08080808, 0x0C0C0C0C, 0x10101010, 0x10101010,  //
      0xFF000000, 0xFF000000, 0x00FF0000, 0x00FF0000,  //
      0xFF000000, 0xFF000000, 0x00FF0000, 0x00FF0000,
  };
  // The first block is (0 + 4 + 8 + 12) / 4 = 6. The last block keeps its full red although its
  // alpha is 0, so colour isn't weighted by alpha.
  EXPECT_EQ(plat::ResampleLinear(block, 4, 4, 2, 2),
            (std::vector<uint32_t>{0x06060606, 0x10101010, 0xFF000000, 0x00FF0000}));
  // The same size is a copy; a solid image stays solid at any size.
  EXPECT_EQ(plat::ResampleLinear(block, 4, 4, 4, 4), std::vector<uint32_t>(block, block + 16));
  // 3 x 3 texels grow to 7 x 5 = 35. The blend weights must add up exactly, or rounding would
  // shift the solid colour.
  const std::vector<uint32_t> solid(9, 0x80123456);
  EXPECT_EQ(plat::ResampleLinear(solid.data(), 3, 3, 7, 5), std::vector<uint32_t>(35, 0x80123456));
}

// Zero or negative sides, a side over the limit and a null source all give an empty vector, which
// is the only sign of failure the caller gets.
TEST(Resample, BadSizesGiveNothing) {
  const uint32_t px[4] = {};
  EXPECT_TRUE(plat::ResampleLinear(px, 2, 2, 0, 4).empty());
  EXPECT_TRUE(plat::ResampleLinear(px, 2, 2, 4, -1).empty());
  EXPECT_TRUE(plat::ResampleLinear(px, 0, 2, 4, 4).empty());
  EXPECT_TRUE(plat::ResampleLinear(px, 2, 2, plat::kMaxImageSide + 1, 1).empty());
  EXPECT_TRUE(plat::ResampleLinear(nullptr, 2, 2, 4, 4).empty());
}

}  // namespace
