// The game takes its source rectangles from the shared sheet layout: every
// sprite that the title, explosions of each kind and pop-ups of every glyph
// draw from a start-up sheet is exactly one cell of one region of that
// sheet's layout, the same cells the generator draws and the checker checks.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "combat/enemies/explosion.h"
#include "core/data/sheets/all.h"
#include "core/graphics/draw.h"
#include "core/state/globals.h"
#include "core/text/message.h"
#include "tests/harness/harness.h"
#include "tests/support/fresh_state.h"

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

TEST(SheetLayout, ExplosionsAndPopUpsDrawOnlyCellsOfTheLayout) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  std::map<int, const sheets::Sheet*> bySlot;
  for (const sheets::Sheet* s : sheets::kStartupSheets) bySlot[s->slot] = s;

  harness::Game game;
  harness::Options options;
  options.seed = 3;
  ASSERT_TRUE(harness::StartWithoutTitle(game, options));
  ASSERT_NE(TaskNew<support::Backdrop>(0.0f), nullptr);
  // Every glyph of the sheet, in rows of 24.
  char text[kLastGlyph - kFirstGlyph + 2] = {};
  for (int c = kFirstGlyph; c <= kLastGlyph; ++c) text[c - kFirstGlyph] = static_cast<char>(c);
  for (int from = 0; from <= kLastGlyph - kFirstGlyph; from += 24) {
    char row[25] = {};
    for (int i = 0; i < 24 && text[from + i] != '\0'; ++i) row[i] = text[from + i];
    ASSERT_NE(TaskNew<message>(0.8f, MSG_STYLE_BLINK, row, 20.0f, 30.0f + 2.0f * from, 300, 0), nullptr);
  }

  std::set<std::string> seen;
  for (int turn = 0; turn < 120; ++turn) {
    if (turn % 10 == 0) {
      for (int32_t kind : {EXPLOSION_SMALL, EXPLOSION_LARGE, EXPLOSION_SMOKE})
        ASSERT_NE(TaskNew<Explosion>(0.6f, kind, 100.0f + 150.0f * kind / 5, 300.0f, 1.0f, 1.0f), nullptr);
    }
    game.Turns(1);
    for (const auto& d : game.Sprites()) {
      ASSERT_TRUE(bySlot.count(d.slot)) << "a draw from slot " << d.slot;
      const std::string cell = CellOf(*bySlot[d.slot], d.src);
      ASSERT_FALSE(cell.empty()) << bySlot[d.slot]->name << ": (" << d.src.left << "," << d.src.top << ")-("
                                 << d.src.right << "," << d.src.bottom << ") is no cell of its layout";
      seen.insert(std::string(bySlot[d.slot]->name) + ": " + cell);
    }
  }
  for (const char* cell : {"a-moji1: glyphs 32-47 #1", "a-moji1: glyphs 112-126 #14", "a-explosion1: flash #0",
                           "a-explosion1: fireball variant 0 #7", "a-explosion1: smoke of kinds 0/1, variant 1 #7",
                           "a-explosion1: looping smoke of kind 10, variant 2 #7"})
    EXPECT_TRUE(seen.count(cell)) << cell;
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
