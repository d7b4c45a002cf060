// The scrolling map grounds: each scroll model's row step and the rows it
// shows, the spawn map's rows, and a map too short for its model refused
// with the box of a broken file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/scramble.h"
#include "platform/doubles/doubles.h"
#include "scenes/stages/map_ground.h"

namespace {

// The map rows shown on screen rows 0 to screenRows - 1 (-1: none).
std::vector<int32_t> Shown(const GroundScroll& g) {
  std::vector<int32_t> rows;
  if (!g.Shown()) return rows;
  for (int32_t r = 0; r < g.model.screenRows; ++r) rows.push_back(g.RowOnScreen(r));
  return rows;
}

// Adds px to the offset, then steps; the mapRow after each of n turns.
std::vector<int32_t> Scroll(GroundScroll& g, float px, int n) {
  std::vector<int32_t> rows;
  for (int i = 0; i < n; ++i) {
    g.offset += px;
    g.Step();
    rows.push_back(g.mapRow);
  }
  return rows;
}

TEST(MapGround, DrawnGroundStepsAtExactly32AndRepeats) {
  GroundScroll g;
  g.Start(kDrawnGround, 20);
  EXPECT_EQ(g.mapRow, 20);
  EXPECT_EQ(g.RowY(0), -16.0f);
  // 16 px a turn: a row every second turn, the offset back to 0.
  EXPECT_EQ(Scroll(g, 16.0f, 4), (std::vector<int32_t>{20, 19, 19, 18}));
  EXPECT_EQ(g.offset, 0.0f);
  // An offset that passes 32 without landing on it never steps.
  g.offset = 31.5f;
  EXPECT_EQ(Scroll(g, 1.0f, 3), (std::vector<int32_t>{18, 18, 18}));
  // Below row 0 the map starts again from its last row.
  g.mapRow = 0;
  g.offset = 32.0f;
  EXPECT_TRUE(g.Step());
  EXPECT_EQ(g.mapRow, 19);
  // Screen rows show mapRow - 16 + r; the top ones wrap to the map's end.
  g.mapRow = 5;
  const std::vector<int32_t> rows = Shown(g);
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[0], 9);
  EXPECT_EQ(rows[10], 19);
  EXPECT_EQ(rows[11], 0);
  EXPECT_EQ(rows[15], 4);
  // No map, no step and nothing shown.
  GroundScroll empty;
  empty.Start(kDrawnGround, 0);
  empty.offset = 32.0f;
  EXPECT_FALSE(empty.Step());
  EXPECT_TRUE(Shown(empty).empty());
}

TEST(MapGround, LayersStepFrom32KeepingTheRest) {
  // The repeating layer: from the last row, 17 rows, wraps.
  GroundScroll layer;
  layer.Start(kRepeatingLayer, 20);
  EXPECT_EQ(layer.mapRow, 19);
  EXPECT_EQ(Scroll(layer, 12.5f, 6), (std::vector<int32_t>{19, 19, 18, 18, 18, 17}));
  EXPECT_FLOAT_EQ(layer.offset, 11.0f);
  EXPECT_EQ(layer.RowY(0), -32.0f + 11.0f);
  EXPECT_EQ(Shown(layer).size(), 17u);
  EXPECT_EQ(Shown(layer).back(), 17) << "the lowest row on screen is mapRow";
  layer.mapRow = 0;
  layer.offset = 40.0f;
  layer.Step();
  EXPECT_EQ(layer.mapRow, 19);
  EXPECT_EQ(layer.offset, 8.0f);

  // The stage-6 layer: 10 rows up from the end, no repeat, silent from
  // mapRow 16 on; row 0 is never shown.
  GroundScroll last;
  last.Start(kEndingLayer, 30);
  EXPECT_EQ(last.mapRow, 20);
  std::vector<int32_t> shown = Shown(last);
  ASSERT_EQ(shown.size(), 17u);
  EXPECT_EQ(shown.front(), 4);
  EXPECT_EQ(shown.back(), 20);
  Scroll(last, 32.0f, 3);
  EXPECT_EQ(last.mapRow, 17);
  EXPECT_EQ(Shown(last).front(), 1);
  Scroll(last, 32.0f, 20);
  EXPECT_EQ(last.mapRow, -3) << "no repeat";
  EXPECT_TRUE(Shown(last).empty());
}

TEST(MapGround, SpawnMapGivesItsRowsFromTheLastUpToRow1) {
  GroundScroll spawn;
  spawn.Start(kSpawnMap, 4);
  std::vector<int32_t> taken;
  for (int i = 0; i < 5; ++i) taken.push_back(spawn.TakeRow());
  EXPECT_EQ(taken, (std::vector<int32_t>{3, 2, 1, -1, -1}));
}

class MapGroundFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kv_ground_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir_);
    plat::ClearRecordedMessageBoxes();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // A map of the given rows of 22 columns of tile 9, scrambled.
  std::string WriteMap(int rows) {
    std::string plain = "floor,22," + std::to_string(rows) + ",";
    for (int i = 0; i < rows * 22; ++i) plain += "9,";
    std::vector<uint8_t> stored(plain.size());
    Scramble(reinterpret_cast<const uint8_t*>(plain.data()), stored.data(), plain.size());
    const std::string path = (dir_ / "floor.kmap").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(stored.data()),
                                                static_cast<std::streamsize>(stored.size()));
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(MapGroundFile, AMapShorterThanItsModelNeedsIsRefusedWithTheBox) {
  struct Case {
    const ScrollModel* model;
    int rows;
    bool used;
  };
  const Case cases[] = {
      {&kDrawnGround, 15, false}, {&kDrawnGround, 16, true},  {&kRepeatingLayer, 16, false},
      {&kRepeatingLayer, 17, true}, {&kEndingLayer, 2, true}, {&kSpawnMap, 1, true},
  };
  for (const Case& c : cases) {
    plat::ClearRecordedMessageBoxes();
    const std::string path = WriteMap(c.rows);
    MapGround<150, 22> ground;
    EXPECT_EQ(LoadGroundMap(path.c_str(), ground, *c.model), c.used) << c.rows;
    const auto boxes = plat::RecordedMessageBoxes();
    if (c.used) {
      EXPECT_TRUE(boxes.empty()) << c.rows;
      EXPECT_EQ(ground.map.h, c.rows);
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u) << c.rows;
    EXPECT_EQ(boxes[0].text, "[" + path + "]のロードに失敗（マップの形式が不正）");
    EXPECT_EQ(boxes[0].caption, "確認");
    ground.Start(*c.model);
    EXPECT_TRUE(Shown(ground).empty()) << "a refused map shows nothing";
  }
}

}  // namespace
