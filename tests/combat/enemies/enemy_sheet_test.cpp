// The enemy sheet as the class reads it: every cell an animation reaches
// holds a picture, the frames of one animation differ, and each kind's block
// shows its own craft.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/data/read.h"
#include "platform/image.h"

namespace {

class EnemySheet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<uint8_t> plain;
    if (!ReadScrambledFile("DATA/KDAT/a-enemy1.kdat", plat::kMaxImageFileBytes, plain)) return;
    plat::DecodeImage(plain.data(), plain.size(), image_);
  }
  void SetUp() override {
    if (image_.width != 512 || image_.height != 512) GTEST_SKIP() << "no generated enemy sheet";
  }

  // The texels of a cell of the 32-px grid.
  static std::vector<uint32_t> Cell(int cell) {
    std::vector<uint32_t> out;
    const int left = cell % 16 * 32, top = cell / 16 * 32;
    for (int y = top; y < top + 32; ++y)
      for (int x = left; x < left + 32; ++x) out.push_back(image_.pixels[y * 512 + x]);
    return out;
  }
  static int Visible(const std::vector<uint32_t>& texels) {
    int n = 0;
    for (uint32_t t : texels) n += (t >> 24) > 16 ? 1 : 0;
    return n;
  }

  static plat::Image image_;
};
plat::Image EnemySheet::image_;

// The cells each kind's animation shows: a bank count (mode 0 moving or
// not) reads b+2..b+5 and, once banked, b, b+1, b+6, b+7; the 9999/9998
// loops read all eight; 8888 and 8887 (4 cells from b), 7777 (6 cells).
struct Block {
  const char* kinds;
  int base;
  int frames;     // cells read from `first`
  int first;      // offset from base
  bool banked;    // the bank pairs are read too
};
constexpr Block kBlocks[] = {
    {"52/53/62/63", 0, 4, 2, false},  {"3/5/6", 8, 8, 0, false},    {"2", 16, 4, 2, true},
    {"4", 24, 4, 2, false},           {"70/71", 32, 4, 2, true},    {"8", 40, 7, 0, false},
    {"10", 48, 8, 0, false},          {"31/33/35", 56, 8, 0, false}, {"9", 64, 4, 2, false},
    {"12", 72, 8, 0, false},          {"30", 80, 8, 0, false},      {"0/1/7", 88, 4, 2, true},
    {"321", 96, 8, 0, false},         {"74/654", 104, 4, 2, false}, {"54/56/59/68", 120, 4, 2, true},
    {"652", 128, 4, 0, false},        {"73", 136, 4, 2, true},      {"29/55/69/79", 152, 8, 0, false},
    {"600", 160, 8, 0, false},        {"200", 176, 4, 2, false},    {"16", 184, 8, 0, false},
    {"88", 208, 6, 0, false},         {"89", 216, 4, 0, false},     {"322", 220, 4, 0, false},
    {"80", 224, 6, 0, false},
};

TEST_F(EnemySheet, AnimationFramesAreDrawnAndDistinct) {
  for (const Block& b : kBlocks) {
    SCOPED_TRACE(testing::Message() << "kinds " << b.kinds);
    std::vector<int> cells;
    for (int i = 0; i < b.frames; ++i) cells.push_back(b.base + b.first + i);
    if (b.banked)
      for (int i : {0, 1, 6, 7}) cells.push_back(b.base + i);
    std::set<std::vector<uint32_t>> seen;
    for (int c : cells) {
      const auto texels = Cell(c);
      EXPECT_GT(Visible(texels), 40) << "cell " << c;
      EXPECT_TRUE(seen.insert(texels).second) << "cell " << c << " repeats another frame";
    }
  }
}

TEST_F(EnemySheet, SingleCellsAndEachBlockOwnPicture) {
  for (int c : {169, 214, 230, 232, 240, 241, 242, 250, 251, 254, 255, 116, 132}) {
    EXPECT_GT(Visible(Cell(c)), 20) << "cell " << c;
  }
  // No two blocks share their first straight frame.
  std::set<std::vector<uint32_t>> firsts;
  for (const Block& b : kBlocks) EXPECT_TRUE(firsts.insert(Cell(b.base + b.first)).second) << b.kinds;
}

}  // namespace
