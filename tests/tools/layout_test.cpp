// The shared sheet layout ties the generator to the checker: the generator
// draws each region where the layout puts it (a changed cell size moves the
// picture), and the checker rejects an image whose regions are empty where
// the game draws, inked where they must stay clear, or outside the image.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/sheets/all.h"
#include "kcheck/check.h"
#include "kgen/images.h"

namespace {

// The alpha of texel (x, y) of an ARGB32 surface.
uint8_t AlphaAt(cairo_surface_t* s, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(s) + size_t(y) * cairo_image_surface_get_stride(s);
  return uint8_t(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
}

bool AnyInk(cairo_surface_t* s, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (AlphaAt(s, x, y) != 0) return true;
  return false;
}

std::string Joined(const kcheck::Problems& problems) {
  std::string all;
  for (const kcheck::Problem& p : problems) all += p.file + ": " + p.what + "\n";
  return all;
}

// A generator table row with its runs replaced.
struct Variant {
  sheets::Sheet sheet;
  std::vector<const sheets::Region*> regions;
  std::vector<img::Run> runs;
  img::SheetDef def() const { return {&sheet, img::FindSheet(base)->base, runs}; }
  const sheets::Sheet* base;
};

Variant Copy(const sheets::Sheet& sheet) {
  Variant v{sheet, {sheet.regions.begin(), sheet.regions.end()}, {}, &sheet};
  const img::SheetDef* def = img::FindSheet(&sheet);
  v.runs.assign(def->runs.begin(), def->runs.end());
  return v;
}

std::vector<uint8_t> Png(const img::SheetDef& def) {
  cairo_surface_t* s = img::RenderSheet(def);
  std::vector<uint8_t> png = img::EncodePng(s);
  cairo_surface_destroy(s);
  return png;
}

}  // namespace

TEST(SheetLayout, GeneratorTablesFollowTheLayout) { EXPECT_TRUE(img::TablesMatchLayout()); }

// The flash row of the explosion sheet with 32-px cells instead of 64: the
// generator draws eight small frames in the left half of the row's top and
// leaves the rest of the old row empty.
TEST(SheetLayout, ACellSizeChangeMovesTheGeneratorsDrawing) {
  using sheets::explosion1::kFlash;
  sheets::Region smaller = kFlash;
  smaller.w = smaller.h = smaller.dx = kFlash.w / 2;
  Variant v = Copy(sheets::explosion1::kSheet);
  for (img::Run& run : v.runs)
    if (run.region == &kFlash) run.region = &smaller;

  cairo_surface_t* s = img::RenderSheet(v.def());
  for (int i = 0; i < smaller.count; ++i)
    EXPECT_TRUE(AnyInk(s, smaller.CellX(i), smaller.CellY(i), smaller.CellX(i) + smaller.w,
                       smaller.CellY(i) + smaller.h))
        << "small frame " << i;
  const int right = smaller.CellX(smaller.count);
  EXPECT_FALSE(AnyInk(s, right, kFlash.y, 512, kFlash.y + kFlash.h)) << "old frames right of the new ones";
  EXPECT_FALSE(AnyInk(s, 0, kFlash.y + smaller.h, right, kFlash.y + kFlash.h)) << "old frames below the new ones";
  cairo_surface_destroy(s);

  // The checker reads the image by the same layout.
  v.regions = {&smaller};
  v.sheet.regions = v.regions;
  kcheck::Problems out;
  kcheck::CheckImageRegions("flash", Png(v.def()), v.sheet, out);
  EXPECT_TRUE(out.empty()) << Joined(out);
}

TEST(SheetLayout, CheckerRejectsRegionsAgainstTheirInk) {
  using namespace sheets;
  // A region the generator does not draw at all, one cell it leaves blank,
  // the clear tile painted over, and a region past the image's edge.
  const Region blankCell{0, 192, 64, 64, 2, 0, 64, "looping smoke and the unused row below"};
  const Region clearFlash{0, 320, 64, 64, 1, 0, 0, "flash frame 0", Ink::Clear};
  const Region outside{480, 480, 64, 64, 1, 0, 0, "past the edge", Ink::Somewhere};
  struct Case {
    const char* name;
    const Region* region;  // checked in place of the sheet's own regions
    bool dropFlashRun;
    const char* expect;
  } const cases[] = {
      {"undrawn region", &explosion1::kFlash, true, "region \"flash\": cell 0 is empty"},
      {"blank cell", &blankCell, false, "cell 1 is empty"},
      {"inked clear region", &clearFlash, false, "must stay clear"},
      {"outside", &outside, false, "reaches outside the image"},
  };
  for (const Case& c : cases) {
    Variant v = Copy(explosion1::kSheet);
    if (c.dropFlashRun) std::erase_if(v.runs, [](const img::Run& r) { return r.region == &explosion1::kFlash; });
    v.regions = {c.region};
    v.sheet.regions = v.regions;
    kcheck::Problems out;
    kcheck::CheckImageRegions("KDAT/a-explosion1.kdat", Png(v.def()), v.sheet, out);
    EXPECT_NE(Joined(out).find(c.expect), std::string::npos) << c.name << ":\n" << Joined(out);
  }
  // The whole sheet as generated passes.
  kcheck::Problems out;
  kcheck::CheckImageRegions("KDAT/a-explosion1.kdat", Png(*img::FindSheet(&explosion1::kSheet)), explosion1::kSheet,
                            out);
  EXPECT_TRUE(out.empty()) << Joined(out);
}

TEST(SheetLayout, CheckerReportsAnImageThatDoesNotDecode) {
  const std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a'};
  kcheck::Problems out;
  kcheck::CheckImageRegions("i", notPng, sheets::explosion1::kSheet, out);
  EXPECT_NE(Joined(out).find("does not decode"), std::string::npos) << Joined(out);
}
