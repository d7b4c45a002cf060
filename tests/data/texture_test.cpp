// The texture slots and LoadTexture, on the headless device.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/data/scramble.h"
#include "core/data/sheets/all.h"
#include "core/graphics/texture.h"
#include "platform/doubles/doubles.h"
#include "platform/image.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "platform/video.h"

namespace {

// A 2 x 2 24-bit BMP: red, green / blue, white (top row first).
std::vector<uint8_t> TinyBmp() {
  // The file header takes 14 bytes and the info header 40, so the pixels start at offset 54, and
  // 54 + 16 pixel bytes give the stated file size of 70. All numbers are little-endian. A change
  // to the pixel array must be carried into both size fields.
  std::vector<uint8_t> b = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                            40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                            16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // BMP stores each pixel as blue, green, red and pads each row to a multiple of 4 bytes: 2 pixels
  // x 3 bytes = 6, padded to 8. The positive height in the header means the bottom row comes
  // first.
  const uint8_t pixels[16] = {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,  // bottom: blue, white
                              0, 0, 0xFF, 0, 0xFF, 0, 0, 0};       // top: red, green
  for (uint8_t p : pixels) b.push_back(p);
  return b;
}

class TextureSlots : public ::testing::Test {
 protected:
  // The window and the device are made once and shared by the whole suite, so the tests are kept
  // apart only by SetUp and TearDown emptying the slots.
  static void SetUpTestSuite() {
    ASSERT_EQ(plat::CreateMainWindow("KelvasH test", 640, 480), 0);
    ASSERT_TRUE(plat::CreateDevice(true, 640, 480));
  }
  static void TearDownTestSuite() {
    // The slots are emptied while the device that made their textures still exists.
    ReleaseTextures();
    plat::ReleaseDevice();
  }

  void SetUp() override {
    // The folder carries the running test's name, so tests run in parallel processes do not delete
    // or overwrite each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("kv_texture_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
    // Slots and recorded boxes are global. Several tests expect all slots but one to be null and
    // no box at all, so leftovers from an earlier test would fail them.
    ReleaseTextures();
    plat::ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    ReleaseTextures();
    std::filesystem::remove_all(dir_);
  }

  // Stores the bytes in the scrambled form LoadTexture reads and returns the full path. The name
  // may contain subfolders, but they must exist already. A failed write is reported without
  // stopping the test, and the path is still returned.
  std::string WriteScrambled(const char* name, const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> stored(plain.size());
    Scramble(plain.data(), stored.data(), plain.size());
    const std::string path = (dir_ / name).string();
    EXPECT_EQ(plat::WriteFileAtomic(path.c_str(), stored.data(), stored.size()), plat::WriteResult::Ok);
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(TextureSlots, LoadScalesIntoTheSlot) {
  const std::string path = WriteScrambled("tiny.kdat", TinyBmp());
  // The arguments after the path are the wanted width and height, not those of the file: the 2 x 2
  // picture must come out as 64 x 64.
  LoadTexture(path.c_str(), 64, 64, TEX_BG_A);
  Texture* t = g_textures[TEX_BG_A];
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(TextureWidth(t), 64);
  EXPECT_EQ(TextureHeight(t), 64);
  EXPECT_EQ(TextureSlotOf(t), TEX_BG_A);
  EXPECT_EQ(TextureSlotOf(nullptr), -1);
  for (int i = 0; i < TEX_SLOT_COUNT; ++i) {
    if (i != TEX_BG_A) {
      EXPECT_EQ(g_textures[i], nullptr) << i;
    }
  }
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
}

TEST_F(TextureSlots, MissingFileShowsTheBoxAndKeepsTheSlot) {
  const std::string good = WriteScrambled("tiny.kdat", TinyBmp());
  // The slot is filled first, so that a failed load has something it could wrongly drop.
  LoadTexture(good.c_str(), 2, 2, TEX_BOSS);
  Texture* before = g_textures[TEX_BOSS];
  ASSERT_NE(before, nullptr);

  // Missing, a FIFO (not waited on), and longer than the longest image file.
  const std::string missing = (dir_ / "a-nothing.kdat").string();
  const std::string fifo = (dir_ / "a-fifo.kdat").string();
  // A plain blocking open of a FIFO for reading waits until a writer appears, and none ever does
  // here, so a loader that opened it that way would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = WriteScrambled("a-big.kdat", TinyBmp());
  // The file still begins with a valid scrambled image, so its length, one byte over the limit, is
  // the only ground for refusal.
  std::filesystem::resize_file(big, plat::kMaxImageFileBytes + 1);
  for (const std::string& path : {missing, fifo, big}) {
    SCOPED_TRACE(path);
    // Cleared for each path, so the count of 2 below covers just the two loads of this pass.
    plat::ClearRecordedMessageBoxes();
    LoadTexture(path.c_str(), 256, 256, TEX_BOSS);
    EXPECT_EQ(g_textures[TEX_BOSS], before);
    // The same failure on an empty slot must leave it null, and it shows a second box.
    LoadTexture(path.c_str(), 256, 256, TEX_BG_B);
    EXPECT_EQ(g_textures[TEX_BG_B], nullptr);
    const auto boxes = plat::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "[" + path + "]のロードに失敗");
    EXPECT_EQ(boxes[0].caption, "確認");
  }
}

// These files can all be read, which separates them from the missing ones: the load fails later,
// or the arguments are refused, and no box appears.
TEST_F(TextureSlots, UndecodableEmptyOrOutOfRangeLeavesTheSlotSilently) {
  const std::string good = WriteScrambled("tiny.kdat", TinyBmp());
  LoadTexture(good.c_str(), 2, 2, TEX_BG_C);
  Texture* before = g_textures[TEX_BG_C];
  ASSERT_NE(before, nullptr);

  // Eight bytes with a GIF signature and no complete image behind it, so decoding has to fail.
  const std::string garbage = WriteScrambled("garbage.kdat", {'G', 'I', 'F', '8', '9', 'a', 0, 0});
  const std::string empty = WriteScrambled("empty.kdat", {});
  LoadTexture(garbage.c_str(), 64, 64, TEX_BG_C);
  LoadTexture(empty.c_str(), 64, 64, TEX_BG_C);
  // The file is good here, so only the zero width can stop the load.
  LoadTexture(good.c_str(), 0, 64, TEX_BG_C);
  EXPECT_EQ(g_textures[TEX_BG_C], before);
  // An unscrambled image file is no image once de-scrambled.
  const std::vector<uint8_t> plainBmp = TinyBmp();
  const std::string plain = (dir_ / "plain.kdat").string();
  ASSERT_EQ(plat::WriteFileAtomic(plain.c_str(), plainBmp.data(), plainBmp.size()), plat::WriteResult::Ok);
  LoadTexture(plain.c_str(), 64, 64, TEX_BG_C);
  EXPECT_EQ(g_textures[TEX_BG_C], before);

  // Valid slots run from 0 to TEX_SLOT_COUNT - 1. The nearest index on each side must be ignored
  // without touching a neighbouring slot.
  LoadTexture(good.c_str(), 2, 2, -1);
  LoadTexture(good.c_str(), 2, 2, TEX_SLOT_COUNT);
  for (int i = 0; i < TEX_SLOT_COUNT; ++i) {
    if (i != TEX_BG_C) {
      EXPECT_EQ(g_textures[i], nullptr) << i;
    }
  }
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
}

TEST_F(TextureSlots, ReloadReplacesTheTextureAndReleaseClearsAll) {
  const std::string path = WriteScrambled("tiny.kdat", TinyBmp());
  LoadTexture(path.c_str(), 2, 2, TEX_CLOUD);
  // A second slot is filled to show that reloading one slot leaves the others alone.
  LoadTexture(path.c_str(), 2, 2, TEX_PLAYER);
  Texture* first = g_textures[TEX_CLOUD];
  ASSERT_NE(first, nullptr);
  // Counted with both textures loaded. The reload makes one and releases one, so the total must
  // not move. Comparing addresses would prove nothing, as a new texture may reuse the old one's
  // memory.
  const int live = plat::LiveTextureCount();
  LoadTexture(path.c_str(), 8, 8, TEX_CLOUD);
  EXPECT_EQ(plat::LiveTextureCount(), live) << "the slot's old texture is released";
  Texture* second = g_textures[TEX_CLOUD];
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(TextureWidth(second), 8);
  EXPECT_EQ(TextureSlotOf(second), TEX_CLOUD);
  EXPECT_NE(g_textures[TEX_PLAYER], nullptr);

  ReleaseTextures();
  for (Texture* t : g_textures) EXPECT_EQ(t, nullptr);
}

// What one start-up slot must hold: the file name without folder and extension, and the side of
// the square texture in pixels. It is separate from sheets::Sheet, which LoadSheet takes.
struct Sheet {
  int slot;
  const char* file;
  int side;
};
// Slots absent from this table, such as 5, 6 and 9, must stay empty after start-up, so a new
// start-up sheet needs a row here.
constexpr Sheet kStartupSheets[] = {
    {0, "a-player1", 512},        {1, "a-myshot1", 128}, {2, "a-enemy1", 512},  {3, "a-enemyshot8x16", 64},
    {4, "a-explosion1", 512},     {7, "a-enemyshot16x16", 128}, {8, "a-Mboss1", 512}, {10, "a-moji1", 256},
    {11, "a-kumo1", 512},         {12, "a-title1", 256}, {17, "a-lifebar1", 256},
};

// Checks both directions: each listed slot has its size, and each other slot is null. A failed
// ASSERT leaves only this helper, and the calling test goes on.
void ExpectStartupSlots() {
  bool loaded[TEX_SLOT_COUNT] = {};
  for (const Sheet& s : kStartupSheets) {
    SCOPED_TRACE(s.file);
    loaded[s.slot] = true;
    ASSERT_NE(g_textures[s.slot], nullptr);
    EXPECT_EQ(TextureWidth(g_textures[s.slot]), s.side);
    EXPECT_EQ(TextureHeight(g_textures[s.slot]), s.side);
  }
  for (int i = 0; i < TEX_SLOT_COUNT; ++i) {
    if (!loaded[i]) {
      EXPECT_EQ(g_textures[i], nullptr) << i;
    }
  }
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
}

TEST_F(TextureSlots, StartupSheetsFillTheirSlots) {
  // A game folder holding only the start-up sheets, under their exact names.
  std::filesystem::create_directories(dir_ / "DATA" / "KDAT");
  // Every file holds the same 2 x 2 picture, so the expected sides, such as 512 for a-player1, can
  // only come from the loader's own sizes.
  for (const Sheet& s : kStartupSheets)
    WriteScrambled((std::string("DATA/KDAT/") + s.file + ".kdat").c_str(), TinyBmp());
  // The loader opens paths relative to the working folder. The old folder is restored before the
  // checks, because TearDown deletes dir_ and other tests look for DATA/KDAT from the original
  // place.
  const std::filesystem::path gameDir = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  LoadStartupTextures();
  std::filesystem::current_path(gameDir);
  ExpectStartupSlots();
}

TEST_F(TextureSlots, SheetsLoadByTheirInventoryNameAndSide) {
  if (!std::filesystem::exists("DATA/KDAT/a-sousa.kdat")) GTEST_SKIP() << "no generated data";
  LoadSheet(sheets::sousa::kSheet, TEX_BG_E);
  LoadSheet(sheets::bg1_1::kSheet, TEX_BG_A);
  ASSERT_NE(g_textures[TEX_BG_E], nullptr);
  ASSERT_NE(g_textures[TEX_BG_A], nullptr);
  EXPECT_EQ(TextureWidth(g_textures[TEX_BG_E]), 512);
  EXPECT_EQ(TextureWidth(g_textures[TEX_BG_A]), 256);
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());

  // A sheet without its file names the path the game looked for.
  static constexpr sheets::Sheet kMissing{"a-none", 64, sheets::kNoSlot, {}};
  // The name a-none must become DATA/KDAT/a-none.kdat, which shows that LoadSheet adds the folder
  // and the extension itself.
  LoadSheet(kMissing, TEX_BG_B);
  EXPECT_EQ(g_textures[TEX_BG_B], nullptr);
  const auto boxes = plat::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "[DATA/KDAT/a-none.kdat]のロードに失敗");
}

TEST_F(TextureSlots, GeneratedStartupSheetsLoad) {
  if (!std::filesystem::exists("DATA/KDAT/a-player1.kdat")) GTEST_SKIP() << "no generated data";
  // Runs in the unchanged working folder, so it reads the generated files instead of tiny
  // substitutes.
  LoadStartupTextures();
  ExpectStartupSlots();
}

}  // namespace
