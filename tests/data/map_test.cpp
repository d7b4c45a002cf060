// The map reader: the text format, refused files, the file loader.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "core/data/map.h"
#include "core/data/scramble.h"
#include "platform/doubles/doubles.h"
#include "platform/system.h"

namespace {

// No accepted text can produce this value, because the parser refuses a minus sign, so a cell that
// still holds it was not written.
constexpr int32_t kUntouched = -7;

// A rows x cols grid with guard cells before and after it, all set to
// kUntouched, so that any write outside the grid shows.
struct GuardedGrid {
  static constexpr int kGuard = 64;
  int rows, cols;
  std::vector<int32_t> store;
  // These start at the sentinel too, so a refused parse that had already stored a size would show.
  // AllUntouched looks only at store, so the tests check w and h separately.
  int32_t w = kUntouched, h = kUntouched;

  // The 4 x 5 grid used below makes 20 + 2 * 64 = 148 slots: the guards are 0 to 63 and 84 to 147,
  // the grid is 64 to 83.
  GuardedGrid(int r, int c) : rows(r), cols(c), store(size_t(r * c + 2 * kGuard), kUntouched) {}
  int32_t* Grid() { return store.data() + kGuard; }
  // Rows are cols apart, the grid's capacity, however narrow the parsed map is: in a 4 x 5 grid,
  // At(1, 0) is slot 69 even for a map three cells wide.
  int32_t At(int r, int c) const { return store[size_t(kGuard + r * cols + c)]; }
  // The length comes from text.size(), so a zero byte inside the text reaches the parser instead
  // of ending it.
  bool Parse(const std::string& text) {
    return ParseMap(reinterpret_cast<const uint8_t*>(text.data()), text.size(), Grid(), rows, cols, &w, &h);
  }
  // One index walks both guards: i counts up from the front and down from the back, so i = 63
  // checks slots 63 and 84 of 148.
  bool GuardsIntact() const {
    for (int i = 0; i < kGuard; ++i)
      if (store[size_t(i)] != kUntouched || store[store.size() - 1 - size_t(i)] != kUntouched) return false;
    return true;
  }
  bool AllUntouched() const {
    for (int32_t v : store)
      if (v != kUntouched) return false;
    return true;
  }
};

struct AcceptedMap {
  const char* name;
  std::string text;
  int32_t w, h;
  // Packed by the map's own width, unlike the grid, whose rows are as long as its capacity.
  std::vector<int32_t> cells;  // h rows of w cells
};

// Line breaks vanish before digits are joined, so "1\r\n2," is the single cell 12. An empty cell
// counts as 0, and text after the last needed cell is not looked at, even where it would be
// refused as a cell.
const AcceptedMap kAccepted[] = {
    {"three_by_two", "map,3,2,1,2,3,4,5,6,", 3, 2, {1, 2, 3, 4, 5, 6}},
    {"crlf_after_every_number", "map,\r\n3,\r\n2,\r\n1,\r\n2,\r\n3,\r\n4,\r\n5,\r\n6,\r\n", 3, 2, {1, 2, 3, 4, 5, 6}},
    {"one_text_row_per_map_row", "map,3,2,\n1,2,3,\n4,5,6,\n", 3, 2, {1, 2, 3, 4, 5, 6}},
    {"breaks_inside_a_number", "map,3,2,1\r\n2,\n3,\r4,5,6,7,", 3, 2, {12, 3, 4, 5, 6, 7}},
    {"lead_in_holds_anything", "\xEF\xBB\xBF" "ステージ-1 x 9\r\n\t,2,1,8,9,", 2, 1, {8, 9}},
    {"empty_lead_in", ",2,1,8,9,", 2, 1, {8, 9}},
    {"leading_zeros_and_empty_cells", "m,4,1,007,,0,,", 4, 1, {7, 0, 0, 0}},
    {"nine_digits", "m,2,1,999999999,000000001,", 2, 1, {999999999, 1}},
    {"rest_ignored", "m,1,1,4,garbage -x 12345678901", 1, 1, {4}},
    {"full_capacity", "m,5,4,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,", 5, 4,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
    {"no_cells", "m,0,0,", 0, 0, {}},
};

TEST(MapParse, AcceptedTextsFillOnlyTheirCells) {
  for (const AcceptedMap& m : kAccepted) {
    SCOPED_TRACE(m.name);
    GuardedGrid g(4, 5);
    ASSERT_TRUE(g.Parse(m.text));
    EXPECT_EQ(g.w, m.w);
    EXPECT_EQ(g.h, m.h);
    EXPECT_TRUE(g.GuardsIntact());
    for (int r = 0; r < g.rows; ++r) {
      for (int c = 0; c < g.cols; ++c) {
        // Two strides meet here: for a 3 x 2 map, cell (1,0) is expected from cells[3] but sits
        // five slots after the grid's start. The test on inside also keeps the index within
        // m.cells.
        const bool inside = r < m.h && c < m.w;
        EXPECT_EQ(g.At(r, c), inside ? m.cells[size_t(r * m.w + c)] : kUntouched) << "cell " << r << "," << c;
      }
    }
  }
}

TEST(MapParse, BreaksOrNoBreaksGiveTheSameGrid) {
  GuardedGrid plain(4, 5), broken(4, 5);
  ASSERT_TRUE(plain.Parse("title,5,3,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,"));
  ASSERT_TRUE(broken.Parse("title,\r\n5,\r\n3,\r\n1,2,3,4,5,\r\n6,7,8,9,10,\r\n11,12,13,14,15,\r\n"));
  // Comparing the whole store covers the guards and the unused fourth row as well as the 15 cells.
  EXPECT_EQ(plain.store, broken.store);
  EXPECT_EQ(plain.w, broken.w);
  EXPECT_EQ(plain.h, broken.h);
}

struct RefusedMap {
  const char* name;
  std::string text;
};

// Each text breaks one rule for a 4 x 5 grid. The digit limit counts digits, not value, so
// 0000000001 is refused though it equals 1. The zero-byte text needs its explicit length of 11, or
// the string would stop at the zero. The byte-order mark is a separate literal because a hex
// escape would swallow the digit 2 after it.
const RefusedMap kRefused[] = {
    {"width_over_capacity", "m,6,1,1,2,3,4,5,6,"},
    {"height_over_capacity", "m,1,5,1,2,3,4,5,"},
    {"huge_width", "m,999999999,1,1,"},
    {"ten_digit_cell", "m,1,1,1234567890,"},
    {"ten_digit_width", "m,0000000001,1,5,"},
    {"minus_sign", "m,2,1,-3,4,"},
    {"space", "m,2,1,3, 4,"},
    {"letter", "m,2,1,3a,4,"},
    {"tab", "m,2,1,3\t,4,"},
    {"bom_after_lead_in", "m,\xEF\xBB\xBF" "2,1,3,4,"},
    {"nul_byte", std::string("m,2,1,3\0,4,", 11)},
    {"bad_height", "m,2,x,3,4,"},
    {"one_cell_missing", "m,2,2,1,2,3,"},
    {"last_comma_missing", "m,2,1,1,2"},
    {"height_missing", "m,2,"},
    {"no_comma_at_all", "label only"},
    {"empty", ""},
    {"bad_cell_after_many_good_ones", "m,5,4,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,2O,"},
};

// A fault may come as late as the twentieth cell, where "2O" ends in a letter after 19 good cells,
// so the parser must not leave the earlier ones in the grid.
TEST(MapParse, RefusedTextsWriteNothing) {
  for (const RefusedMap& m : kRefused) {
    SCOPED_TRACE(m.name);
    GuardedGrid g(4, 5);
    EXPECT_FALSE(g.Parse(m.text));
    EXPECT_TRUE(g.AllUntouched());
    EXPECT_EQ(g.w, kUntouched);
    EXPECT_EQ(g.h, kUntouched);
  }
}

TEST(MapParse, NeverReadsPastTheBuffer) {
  // Every prefix of a good map is parsed from an exactly sized heap copy, so
  // a read past the end would be caught by the address sanitiser.
  const std::string text = "m,\r\n3,2,\r\n10,20,30,\r\n40,50,60,\r\n";
  // Starting at 1 keeps copy.data() pointing at real bytes, since an empty vector may return null.
  for (size_t n = 1; n <= text.size(); ++n) {
    std::vector<uint8_t> copy(text.begin(), text.begin() + long(n));
    int32_t grid[2][3] = {};
    int32_t w = 0, h = 0;
    const bool ok = ParseMap(copy.data(), copy.size(), &grid[0][0], 2, 3, &w, &h);
    // The text is 32 bytes and ends in a comma, CR and LF, so the prefixes of 30, 31 and 32 bytes
    // pass and the shorter ones fail.
    EXPECT_EQ(ok, n >= text.size() - 2) << n;  // complete from the last cell's comma
  }
}

// --- Files ------------------------------------------------------------------

class MapFile : public ::testing::Test {
 protected:
  // The test's name is part of the folder's name, so two tests of one run do not share files. The
  // recorded boxes outlive a test and are cleared here, or an earlier test's box would be counted.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kv_map_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    plat::ClearRecordedMessageBoxes();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string WriteScrambled(const char* name, const std::string& plain) {
    std::vector<uint8_t> stored(plain.size());
    Scramble(reinterpret_cast<const uint8_t*>(plain.data()), stored.data(), plain.size());
    const std::string path = (dir_ / name).string();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // be used in a function that returns a string.
    EXPECT_EQ(plat::WriteFileAtomic(path.c_str(), stored.data(), stored.size()), plat::WriteResult::Ok);
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(MapFile, ScrambledFileIsReadIntoAMapGrid) {
  static_assert(std::is_trivially_copyable_v<MapGrid<150, 22>>);
  const std::string path = WriteScrambled("stage.kmap", "stage,3,2,\r\n1,2,3,\r\n4,5,600,\r\n");
  // Plain new does not promise zeroed cells, so the zeros checked below must come from MapGrid.
  // The later checks are all EXPECT, so a failure still reaches the delete.
  auto* grid = new MapGrid<4, 5>;
  EXPECT_EQ(grid->Load(path.c_str()), 1);
  EXPECT_EQ(grid->w, 3);
  EXPECT_EQ(grid->h, 2);
  EXPECT_EQ(grid->cell[0][2], 3);
  EXPECT_EQ(grid->cell[1][2], 600);
  // The nearest cells outside the 3 x 2 map: one column past its width, then one row past its
  // height.
  EXPECT_EQ(grid->cell[0][3], 0);
  EXPECT_EQ(grid->cell[2][0], 0);
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
  delete grid;
}

// A missing file, a FIFO (not waited on) and a file longer than the longest
// map each show the loading box.
TEST_F(MapFile, MissingFileShowsTheBoxAndFails) {
  const std::string fifo = (dir_ / "fifo.kmap").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = WriteScrambled("big.kmap", "m,1,1,1,");
  // The file starts as a valid map and text after the last cell is ignored, so its size is the
  // only reason left to refuse it.
  std::filesystem::resize_file(big, kMaxMapFileBytes + 1);
  for (const std::string& path : {(dir_ / "none.kmap").string(), fifo, big}) {
    SCOPED_TRACE(path);
    plat::ClearRecordedMessageBoxes();
    GuardedGrid g(4, 5);
    EXPECT_EQ(LoadMap(path.c_str(), g.Grid(), 4, 5, &g.w, &g.h), 0);
    EXPECT_TRUE(g.AllUntouched());
    const auto boxes = plat::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "[" + path + "]のロードに失敗");
    EXPECT_EQ(boxes[0].caption, "確認");
  }
}

TEST_F(MapFile, RefusedFileShowsABoxAndFails) {
  const std::string path = WriteScrambled("wide.kmap", "m,6,1,1,2,3,4,5,6,");
  GuardedGrid g(4, 5);
  EXPECT_EQ(LoadMap(path.c_str(), g.Grid(), 4, 5, &g.w, &g.h), 0);
  EXPECT_TRUE(g.AllUntouched());
  const auto boxes = plat::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // rfind with position 0 tests for a prefix, so this holds with or without a reason after the
  // common message.
  EXPECT_EQ(boxes[0].text.rfind("[" + path + "]のロードに失敗", 0), 0u) << boxes[0].text;
  EXPECT_EQ(boxes[0].caption, "確認");
}

// A tile map's cells name tiles of its sheet: one past the last tile, or a
// number whose tile place would overflow (from 536,870,904 on, cell * 32
// passes 2^31), is refused as a whole with the format box; the last tile
// reads.
TEST_F(MapFile, CellsPastTheSheetsLastTileAreRefused) {
  constexpr int32_t kLastTile = 63;
  GuardedGrid ok(4, 5);
  // 11 is the text's length without its closing zero. The last argument is the highest cell value
  // allowed, so 63 itself passes.
  ASSERT_TRUE(ParseMap(reinterpret_cast<const uint8_t*>("m,2,1,0,63,"), 11, ok.Grid(), 4, 5, &ok.w, &ok.h, kLastTile));
  EXPECT_EQ(ok.Grid()[1], 63);
  // The two large values have nine digits, which the format allows, so it is the tile limit that
  // refuses them.
  for (const char* text : {"m,2,1,0,64,", "m,1,1,536870904,", "m,1,1,999999999,"}) {
    SCOPED_TRACE(text);
    plat::ClearRecordedMessageBoxes();
    const std::string path = WriteScrambled("tiles.kmap", text);
    GuardedGrid g(4, 5);
    EXPECT_EQ(LoadMap(path.c_str(), g.Grid(), 4, 5, &g.w, &g.h, kLastTile), 0);
    EXPECT_TRUE(g.AllUntouched());
    const auto boxes = plat::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "[" + path + "]のロードに失敗（マップの形式が不正）");
  }
}

// The generated game maps fit the grids of their users.
TEST(GameMaps, EveryMapFitsItsUser) {
  struct User {
    const char* path;
    int rows, cols;
  };
  static constexpr User kUsers[] = {
      {"DATA/map/stage-b.kmap", 1100, 22},  {"DATA/map/stage1-1.kmap", 150, 22},
      {"DATA/map/stage2-1.kmap", 150, 22},  {"DATA/map/stage2-2.kmap", 1000, 22},
      {"DATA/map/stage4-1.kmap", 100, 30},  {"DATA/map/stage5-1.kmap", 20, 22},
      {"DATA/map/stage6-1.kmap", 1000, 40}, {"DATA/map/stage3-1.kmap", 150, 22},
      {"DATA/map/mother.kmap", 30, 20},     {"DATA/map/stage6-2.kmap", 120, 22},
      {"DATA/map/ending1.kmap", 300, 22},
  };
  // The paths are relative, so the maps are found only from a working directory that holds DATA.
  // One map stands for the set: if it exists and another does not, the test fails rather than
  // skips.
  if (!std::filesystem::exists("DATA/map/stage1-1.kmap")) GTEST_SKIP() << "no generated maps";
  plat::ClearRecordedMessageBoxes();
  for (const User& u : kUsers) {
    SCOPED_TRACE(u.path);
    std::vector<int32_t> grid(size_t(u.rows) * u.cols);
    int32_t w = 0, h = 0;
    // No tile limit is passed, so this checks format and size but not whether the cells suit a
    // sheet.
    EXPECT_EQ(LoadMap(u.path, grid.data(), u.rows, u.cols, &w, &h), 1);
    // A 0 x 0 map loads successfully, so the return value alone would let an empty map through.
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
  }
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
}

}  // namespace
