// The game takes its source rectangles from the shared sheet layout: every
// sprite the title draws from a start-up sheet (the logo, the light streak
// and beam, the letterbox cells) is exactly one cell of one region of that
// sheet's layout, the same cells the generator draws.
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
  auto look = [&](int turns) {
    for (int turn = 0; turn < turns; ++turn) {
      game.Turns(1);
      for (const auto& d : game.Sprites()) {
        if (!bySlot.count(d.slot)) continue;  // the scene sheets (title art, background)
        const std::string cell = CellOf(*bySlot[d.slot], d.src);
        ASSERT_FALSE(cell.empty()) << bySlot[d.slot]->name << ": (" << d.src.left << "," << d.src.top << ")-("
                                   << d.src.right << "," << d.src.bottom << ") is no cell of its layout";
        seen.insert(std::string(bySlot[d.slot]->name) + ": " + cell);
      }
    }
  };
  look(100);  // the logo
  game.HoldKeys({harness::kDikX});
  look(100);  // the menu over the title background
  for (const char* region : {"a-title1: logo #0", "a-title1: title beam #0", "a-title1: title streak #0",
                             "a-title1: opaque black cell #0"})
    EXPECT_TRUE(seen.count(region)) << region;
}

}  // namespace
