// The game takes its source rectangles from the shared sheet layout: every
// sprite the title scene draws from a start-up sheet (the logo, ship and
// enemy cells, pop-up glyphs, explosion frames) is exactly one cell of one
// region of that sheet's layout, the same cells the generator draws.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/data/sheets/all.h"
#include "core/graphics/draw.h"
#include "tests/harness/harness.h"

namespace {

// The region label and cell of a source rectangle on the sheet, "" when it
// is no cell of the sheet's layout.
std::string CellOf(const sheets::Sheet& sheet, const Rect& src) {
  for (const sheets::Region* r : sheet.regions)
    for (int i = 0; i < r->count; ++i) {
      const Rect cell = RegionRect(*r, i);
      if (cell.left == src.left && cell.top == src.top && cell.right == src.right && cell.bottom == src.bottom)
        return std::string(r->label) + " #" + std::to_string(i);
    }
  return "";
}

TEST(SheetLayout, TitleDrawsOnlyCellsOfTheLayout) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  std::map<int, const sheets::Sheet*> bySlot;
  for (const sheets::Sheet* s : sheets::kStartupSheets) bySlot[s->slot] = s;

  harness::Game game;
  harness::Options options;
  options.seed = 3;
  ASSERT_TRUE(game.Start(options));
  std::set<std::string> seen;
  for (int turn = 0; turn < 400; ++turn) {
    game.Turns(1);
    for (const auto& d : game.Sprites()) {
      ASSERT_TRUE(bySlot.count(d.slot)) << "a draw from slot " << d.slot;
      const std::string cell = CellOf(*bySlot[d.slot], d.src);
      ASSERT_FALSE(cell.empty()) << bySlot[d.slot]->name << ": (" << d.src.left << "," << d.src.top << ")-("
                                 << d.src.right << "," << d.src.bottom << ") is no cell of its layout";
      seen.insert(std::string(bySlot[d.slot]->name) + ": " + cell);
    }
  }
  // The draws the title makes come from these regions.
  for (const char* region : {"a-title1: logo #0", "a-player1: normal ship, bank cells #3",
                             "a-enemy1: kinds 52/53/62/63 #0", "a-moji1: glyphs 80-95 #3",
                             "a-explosion1: flash #0", "a-explosion1: fireball variant 0 #7"})
    EXPECT_TRUE(seen.count(region)) << region;
}

}  // namespace
