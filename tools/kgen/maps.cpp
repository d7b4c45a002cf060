// The default maps: floor maps of varied tiles, and spawn or wall maps that
// are mostly empty with walls at the sides, a few set pieces and turrets.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/inventory.h"
#include "kgen/gen.h"
#include "kgen/rng.h"

namespace {

using kgen::Rng;

struct Grid {
  int w, h;
  std::vector<int> cells;
  Grid(int width, int height, int fill) : w(width), h(height), cells(width * height, fill) {}
  int& at(int r, int c) { return cells[r * w + c]; }
  bool inside(int r, int c) const { return r >= 0 && r < h && c >= 0 && c < w; }
};

template <size_t N>
int Pick(Rng& rng, const int (&set)[N]) {
  return set[rng.Below(static_cast<int>(N))];
}

// A drawn floor: a base range of tiles with rarer layers of detail. Each
// layer is {first tile, last tile, percent of the cells}.
struct Layer {
  int first, last, percent;
};

template <size_t N>
Grid Floor(int w, int h, int baseFirst, int baseLast, const Layer (&layers)[N], uint64_t seed) {
  Rng rng(seed);
  Grid g(w, h, baseFirst);
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      int t = rng.Range(baseFirst, baseLast);
      for (const Layer& l : layers)
        if (rng.Chance(l.percent)) t = rng.Range(l.first, l.last);
      g.at(r, c) = t;
    }
  }
  return g;
}

// Open sea with whitecaps, reefs, islets and the odd ship; tiles 3-7 are
// the fold's edge pieces and stay out of the map. As long as the stage's
// grid allows, so that the rows wrap (at about frame 4300) long after the
// fold has settled.
Grid Stage1Floor() {
  static constexpr Layer kDetail[] = {{16, 31, 14}, {32, 47, 3}, {48, 55, 1}, {56, 63, 1}};
  return Floor(22, 150, 8, 15, kDetail, 0x5101);
}
// City ground; 16-23 are the side-wall layers.
Grid Stage2Ground() {
  static constexpr Layer kDetail[] = {{24, 63, 18}};
  return Floor(22, 32, 0, 15, kDetail, 0x5201);
}
// The bonus stage's ground scrolls a row every 32 px: about 205 rows
// before the clock runs out at any speed, so it never shows a row twice.
Grid BonusGround() {
  static constexpr Layer kDetail[] = {{16, 63, 15}};
  return Floor(22, 220, 0, 15, kDetail, 0xB001);
}

// Puts the 3x3 block whose north-west tile is `nw` (tiles nw..nw+2 in each
// of three sheet rows) with its top-left cell at (r, c), if it fits.
void PutBlock(Grid& g, int r, int c, int nw) {
  if (!g.inside(r, c) || !g.inside(r + 2, c + 2)) return;
  for (int dr = 0; dr < 3; ++dr)
    for (int dc = 0; dc < 3; ++dc) g.at(r + dr, c + dc) = nw + dr * 8 + dc;
}

// Stage 2 walls, laid one row every 6 frames from the last row up (row 999
// at frame 3882, row 1 at about 9870): the highway's walls along both edges,
// from the first row on,
// (columns 0-1 and 20-21, outside x 32..608, where the screen edges kill
// anyway) and, while the edges kill (to about row 160), barricades that
// jut in from one side or both by two or three columns (to x 96 or 128 on
// the left, 512 or 544 on the right), short enough that a ship under one
// has time to slip aside, so a corridor of at least 12 columns stays open. A barricade is
// built of tiles of one speed, so it holds together as it scrolls; trims
// (41, not solid) lie along its foot.
Grid Stage2Walls() {
  Rng rng(0x5202);
  Grid g(22, 1000, 0);
  static constexpr int kSolid[] = {17, 25, 33};
  static constexpr int kTrim = 41;
  // The walls close in at once when the rows begin, then come and go.
  for (int start = 999; start > 40; start -= rng.Range(60, 120)) {
    const int len = start == 999 ? 40 : rng.Range(12, 36);
    for (int r = start; r > start - len && r > 0; --r) {
      const int left = rng.Chance(80) ? Pick(rng, kSolid) : kTrim;
      const int right = rng.Chance(80) ? Pick(rng, kSolid) : kTrim;
      g.at(r, 0) = left;
      g.at(r, 21) = right;
      if (rng.Chance(50)) g.at(r, 1) = Pick(rng, kSolid);
      if (rng.Chance(50)) g.at(r, 20) = Pick(rng, kSolid);
    }
  }
  // Barricades: {tiles of one speed}.
  static constexpr int kSlow[] = {17, 21, 47};
  static constexpr int kFast[] = {25, 33, 43, 50, 58};
  for (int top = 960; top > 180; top -= rng.Range(45, 80)) {
    const int rows = rng.Range(2, 5);
    const int side = rng.Below(3);  // 0 left, 1 right, 2 both
    const int depth = side == 2 ? 2 : rng.Range(2, 3);
    const bool slow = rng.Chance(40);
    for (int r = top; r > top - rows; --r) {
      for (int d = 0; d < depth; ++d) {
        const int t = slow ? Pick(rng, kSlow) : Pick(rng, kFast);
        if (side != 1) g.at(r, 2 + d) = t;
        if (side != 0) g.at(r, 19 - d) = slow ? Pick(rng, kSlow) : Pick(rng, kFast);
      }
    }
    if (side != 1 && top - rows > 0 && !slow) g.at(top - rows, 2) = kTrim;
    if (side != 0 && top - rows > 0 && !slow) g.at(top - rows, 19) = kTrim;
  }
  return g;
}

// Stage 3 surface (0 empty): platform blocks and loose pieces on the sea;
// sheet row 0, the strips, the column piece and the mine stay out.
Grid Stage3Surface() {
  Rng rng(0x5301);
  Grid g(22, 64, 0);
  static constexpr int kLoose[] = {11, 12, 13, 14, 15, 19, 20, 21, 22, 23, 27, 28, 30, 31,
                                   32, 33, 34, 35, 36, 37, 40, 41, 42, 43, 44, 45,
                                   50, 51, 52, 53, 54, 55, 58, 59, 60, 61, 62, 63};
  for (int r = 2; r < 60; r += rng.Range(7, 12)) PutBlock(g, r, rng.Range(0, 19), 8);
  for (int n = 0; n < 70; ++n) {
    const int r = rng.Below(64), c = rng.Below(22);
    if (g.at(r, c) == 0) g.at(r, c) = Pick(rng, kLoose);
  }
  return g;
}

// Stage 4 wall map (40 empty): small structures, hatches (61) and mines (62)
// scattered over the 960-px field.
Grid Stage4Walls() {
  Rng rng(0x5401);
  Grid g(30, 100, 40);
  static constexpr int kWall[] = {3,  4,  11, 12, 19, 20, 24, 25, 26, 27, 28, 32, 33, 34, 35,
                                  36, 42, 43, 44, 50, 51, 52, 53, 56, 57, 58, 59, 60};
  static constexpr int kBoxed[] = {41, 48, 49};
  for (int r = 96; r > 4; r -= rng.Range(4, 8)) {
    const int c0 = rng.Below(27);
    const int rh = rng.Range(1, 3), cw = rng.Range(1, 3);
    for (int rr = r; rr > r - rh; --rr)
      for (int c = c0; c < c0 + cw; ++c) g.at(rr, c) = Pick(rng, kWall);
    if (rng.Chance(40)) g.at(r - rh, rng.Below(30)) = Pick(rng, kBoxed);
    if (rng.Chance(25)) g.at(r - 1, rng.Below(30)) = 61;
    if (rng.Chance(20)) g.at(r - 2, rng.Below(30)) = 62;
  }
  return g;
}

// Stage 5 hull (easy): the mother ship's sides close in, 63 empty, a few
// guns (62) on the hull; the centre stays open.
Grid Stage5Hull() {
  Rng rng(0x5501);
  Grid g(22, 20, 63);
  static constexpr int kHull[] = {4, 5, 6, 7, 13, 14, 21, 22};
  for (int r = 1; r < 20; ++r) {
    const int depth = r < 3 ? 2 : (r > 16 ? 3 : 5);
    for (int c = 0; c < depth; ++c) {
      g.at(r, c) = Pick(rng, kHull);
      g.at(r, 21 - c) = Pick(rng, kHull);
    }
    g.at(r, 0) = 12;
    g.at(r, 21) = 15;
  }
  static constexpr int kGunRows[] = {4, 7, 10, 13};
  for (int r : kGunRows) {
    g.at(r, 3) = 62;
    g.at(r, 18) = 62;
  }
  return g;
}

// The mother ship deck: a tapering nose over a full-width hull; cells
// outside the ship show the clear tile.
Grid MotherHull() {
  Rng rng(0x5502);
  Grid g(20, 30, inv::kMotherClearTile);
  static constexpr int kDeck[] = {4,  5,  6,  7,  11, 12, 13, 14, 15, 19, 20, 21, 22, 23,
                                  27, 28, 29, 30, 31, 35, 36, 37, 38, 39, 43, 44, 45, 46,
                                  47, 51, 52, 53, 54, 55, 59, 60, 61, 62, 63};
  for (int r = 0; r < 30; ++r) {
    const int margin = r < 8 ? 8 - r : 0;
    for (int c = margin; c < 20 - margin; ++c) g.at(r, c) = Pick(rng, kDeck);
  }
  return g;
}

// Turret cells of the stage-6 and escape maps.
constexpr int kTurrets[] = {0, 1, 9, 8, 63, 55, 15, 7};
constexpr int kLightTurrets[] = {0, 1, 9, 8};  // EnemyM 99; 63, 55, 15 and 7 are the armoured 98
constexpr int kFloor6[] = {12, 13, 18, 23, 25, 42, 47, 52, 53};
constexpr int kWall6[] = {3, 4, 5, 6, 11, 14, 26, 51, 54};

// Stage 6 (2 empty): floor patches, rare wall blocks, turrets and a few
// tanks over the 1280-px field. Rows 340-670 come while the scroll races at
// speed 6 (about frames 7000-9000): the trench is bare there but for its
// floor, so nothing rams the ship at that speed. Rows below 230 come from
// about frame 12400 on, while the sinking core lies bare at the bottom,
// following the ship and firing: they stay bare too, and so do the rows
// near the top for the boss, whose cell comes after the warning.
Grid Stage6Field() {
  Rng rng(0x5601);
  Grid g(40, 1000, 2);
  for (int r = 995; r > 48; --r) {
    const bool race = (r >= 340 && r <= 670) || r < 230;
    if (rng.Chance(22)) {
      const int c0 = rng.Below(40), cw = rng.Range(2, 6);
      for (int c = c0; c < c0 + cw; ++c) g.at(r, c % 40) = Pick(rng, kFloor6);
    }
    // No walls while the scroll speeds up into the race (rows 640-720).
    if (rng.Chance(3) && !race && (r < 640 || r > 720)) {
      const int c0 = rng.Below(39);
      g.at(r, c0) = Pick(rng, kWall6);
      g.at(r, c0 + 1) = Pick(rng, kWall6);
    }
    if (rng.Chance(4) && !race) g.at(r, rng.Below(40)) = Pick(rng, kTurrets);
    // The tanks come early, while the scroll is slow.
    if (r % 97 == 0 && r > 700) g.at(r, rng.Below(40)) = 41;
  }
  // The heavy craft (103 and 104, worth an extend when shot quickly) in the
  // slow stretches, and a few drifting mines (653).
  static constexpr int kHeavyRows[][3] = {{905, 8, 12}, {262, 9, 11}};
  for (const auto& h : kHeavyRows) {
    g.at(h[0], h[1]) = 48;
    g.at(h[0], h[2]) = 49;
  }
  for (int r : {930, 800, 720})
    for (int c = 14; c < 20; c += 2) g.at(r, c) = 50;
  // Before the core lies bare (about frame 11800): rows of small guns right
  // across the field, slow to open fire, each leaving a weapon item; a ship
  // that shoots them meets the core with its missiles up.
  for (int r : {296, 284, 272})
    for (int c = 1; c < 40; c += 4) g.at(r, c) = 8;
  // File row 17 comes about frame 15250, after the warning; the body rides
  // down with the rows left (about 13 of them) and stops near y 100, its
  // belts below it. Column 9 puts the body (x + 40) at the screen's centre.
  const int bossRow = 17;
  g.at(bossRow, 9) = inv::kBossCellValue;
  return g;
}

// Stage 6 upper tile layer (0 empty): platform blocks and loose pieces.
Grid Stage6Layer() {
  Rng rng(0x5602);
  Grid g(22, 120, 0);
  static constexpr int kBlocks[] = {8, 11, 32};
  static constexpr int kLoose[] = {1, 2, 3, 4, 5, 6, 7, 14, 15, 35, 36, 37, 38, 39,
                                   56, 57, 58, 59, 60, 61, 62, 63};
  for (int r = 1; r < 116; r += rng.Range(6, 11)) PutBlock(g, r, rng.Range(0, 19), Pick(rng, kBlocks));
  for (int n = 0; n < 90; ++n) {
    const int r = rng.Below(120), c = rng.Below(22);
    if (g.at(r, c) == 0) g.at(r, c) = Pick(rng, kLoose);
  }
  return g;
}

// The escape (2 empty): the collapsing base's walls along both sides, three
// light turrets at its gate; the middle stays open.
Grid Ending1Walls() {
  Rng rng(0x9901);
  Grid g(22, 300, 2);
  for (int r = 1; r < 300; ++r) {
    const int depth = rng.Range(1, 3);
    for (int c = 0; c < depth; ++c) {
      g.at(r, c) = rng.Chance(60) ? Pick(rng, kWall6) : Pick(rng, kFloor6);
      g.at(r, 21 - c) = rng.Chance(60) ? Pick(rng, kWall6) : Pick(rng, kFloor6);
    }
    // The base's last guns stand only at its gate, in the rows played once
    // at the start (the loop replays the others): a ship lost in the escape
    // is not replaced, so no gun waits for it further on. They are the
    // light turrets, which the ship's shots destroy.
    if (r < 300 - 34) continue;
    if (r % 23 == 0) g.at(r, depth) = Pick(rng, kLightTurrets);
    if (r % 31 == 0) g.at(r, 21 - depth) = Pick(rng, kLightTurrets);
  }
  return g;
}

struct Builder {
  const char* name;
  Grid (*build)();
};

constexpr Builder kBuilders[] = {
    {"stage1-1", Stage1Floor}, {"stage2-1", Stage2Ground}, {"stage2-2", Stage2Walls},
    {"stage3-1", Stage3Surface}, {"stage4-1", Stage4Walls}, {"stage5-1", Stage5Hull},
    {"mother", MotherHull},     {"stage6-1", Stage6Field},  {"stage6-2", Stage6Layer},
    {"stage-b", BonusGround},   {"ending1", Ending1Walls},
};

// The text of a map: a label (no digits' meaning, no '-'), W, H, then one
// text row per map row, every value followed by a comma.
std::string MapText(const char* name, const Grid& g) {
  std::string label = "map ";
  for (const char* p = name; *p; ++p) label += (*p == '-') ? '_' : *p;
  std::string text = label + ",\r\n" + std::to_string(g.w) + "," + std::to_string(g.h) + ",\r\n";
  for (int r = 0; r < g.h; ++r) {
    for (int c = 0; c < g.w; ++c) {
      text += std::to_string(g.cells[r * g.w + c]);
      text += ',';
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace

bool GenerateMaps(const std::string& dataDir) {
  static_assert(sizeof(kBuilders) / sizeof(kBuilders[0]) ==
                sizeof(inv::kMaps) / sizeof(inv::kMaps[0]));
  bool ok = true;
  for (const inv::Map& m : inv::kMaps) {
    const Builder* builder = nullptr;
    for (const Builder& b : kBuilders)
      if (std::string_view(b.name) == m.name) builder = &b;
    if (!builder) {
      std::fprintf(stderr, "kgen: no builder for map %s\n", m.name);
      ok = false;
      continue;
    }
    const Grid g = builder->build();
    if (g.w != m.width || g.h < m.minRows || g.h > m.maxRows) {
      std::fprintf(stderr, "kgen: map %s built as %dx%d, outside its limits\n", m.name, g.w, g.h);
      ok = false;
      continue;
    }
    const std::string text = MapText(m.name, g);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    ok &= WriteDataFile(dataDir + "/map/" + m.name + ".kmap", bytes, true);
  }
  return ok;
}
