// Map tile sheets (32-px cells, 8 a row, tile t at ((t%8)*32, (t/8)*32)) and
// the sheets that share their grid with larger pictures.
//
// Ground sheets that are drawn cell by cell over the whole screen use one
// base texture that repeats every cell, so any arrangement of their tiles is
// seamless; each tile adds its own detail away from the cell edges.
//
// Tile sets with edges are laid out as 3 x 3 blocks (north-west .. south-east)
// so that maps can build rectangular platforms from them.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "images.h"
#include "core/data/sheets/tiles.h"

namespace img {
namespace {

using namespace sheets;

constexpr Rgb kWhite{1, 1, 1};

int TileOf(const Cell& c) { return int(c.box.y) / 32 * 8 + int(c.box.x) / 32; }
bool InMask(uint64_t mask, int t) { return (mask >> t) & 1; }

// ---------------------------------------------------------------- ground textures

enum class Ground { kOcean, kCity, kBonus, kHull, kSea3, kRock, kCarrier };

struct GroundCtx {
  Ground g;
  uint32_t seed;
  double repeatX, repeatY;  // texels per repeat of the pattern
  double w, h;              // size of the painted box
  double phase;             // 0..1 animation loop
};

void GroundTexel(double u, double v, const void* p, double out[4]) {
  const auto& c = *static_cast<const GroundCtx*>(p);
  const double x = u * c.w, y = v * c.h;
  const double pu = x / c.repeatX, pv = y / c.repeatY;
  const double fu = pu - std::floor(pu), fv = pv - std::floor(pv);
  const double ax = std::cos(c.phase * 2 * kPi) * 0.25, ay = std::sin(c.phase * 2 * kPi) * 0.25;
  auto mix = [&](Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    out[0] = a.r + (b.r - a.r) * t;
    out[1] = a.g + (b.g - a.g) * t;
    out[2] = a.b + (b.b - a.b) * t;
  };
  out[3] = 1;
  switch (c.g) {
    case Ground::kOcean: {
      const double n = Fbm(fu, fv, 2, 4, c.seed);
      const double w = Fbm(fu, fv, 4, 3, c.seed + 5);
      mix({0.06, 0.22, 0.4}, {0.09, 0.32, 0.5}, n * 0.9 + 0.05);
      const double glint = std::max(0.0, w - 0.66) * 1.2;
      out[0] += glint * 0.3, out[1] += glint * 0.35, out[2] += glint * 0.35;
      break;
    }
    case Ground::kCity: {
      const double n = Fbm(fu, fv, 4, 4, c.seed);
      mix({0.3, 0.31, 0.33}, {0.46, 0.46, 0.47}, n);
      break;
    }
    case Ground::kBonus: {
      const double n = Fbm(fu, fv, 2, 3, c.seed);
      mix({0.08, 0.1, 0.22}, {0.14, 0.2, 0.36}, n);
      const double ex = std::min(fu, 1 - fu) * c.repeatX, ey = std::min(fv, 1 - fv) * c.repeatY;
      const double line = std::max(0.0, 1 - std::min(ex, ey) / 1.2);
      out[0] += line * 0.25, out[1] += line * 0.6, out[2] += line * 0.7;
      break;
    }
    case Ground::kHull:
    case Ground::kCarrier: {
      const double n = Fbm(fu, fv, 4, 3, c.seed);
      const bool carrier = c.g == Ground::kCarrier;
      mix(carrier ? Rgb{0.5, 0.52, 0.5} : Rgb{0.45, 0.47, 0.52},
          carrier ? Rgb{0.64, 0.66, 0.62} : Rgb{0.6, 0.62, 0.66}, n);
      // plate seams on the cell edges: dark on the left/top, light inside
      const double ex = fu * c.repeatX, ey = fv * c.repeatY;
      if (ex < 1 || ey < 1) out[0] *= 0.6, out[1] *= 0.6, out[2] *= 0.6;
      else if (ex < 2 || ey < 2) out[0] *= 1.15, out[1] *= 1.15, out[2] *= 1.15;
      break;
    }
    case Ground::kSea3: {
      const double n = Fbm(fu + ax, fv + ay, 2, 4, c.seed);
      const double w = Fbm(fu - ay * 0.5, fv + ax * 0.5, 4, 3, c.seed + 9);
      mix({0.08, 0.28, 0.45}, {0.22, 0.55, 0.68}, n * 1.4 - 0.2);
      const double crest = std::max(0.0, w - 0.6) * 3.2;
      out[0] += crest * 0.6, out[1] += crest * 0.55, out[2] += crest * 0.45;
      break;
    }
    case Ground::kRock: {
      const double n = Fbm(fu, fv, 3, 5, c.seed);
      const double r = Fbm(fu, fv, 6, 2, c.seed + 3);
      mix({0.25, 0.2, 0.17}, {0.58, 0.5, 0.4}, n * 1.3 - 0.15);
      if (r > 0.68) out[0] *= 0.7, out[1] *= 0.72, out[2] *= 0.75;
      break;
    }
  }
}

void PaintGround(cairo_t* cr, Box b, Ground g, uint32_t seed, double repeatX, double repeatY,
                 double phase = 0) {
  const GroundCtx ctx{g, seed, repeatX, repeatY, b.w, b.h, phase};
  PaintTexels(cr, b, GroundTexel, &ctx);
}

// ---------------------------------------------------------------- ground details

// Stage-1 floor: open sea far below. Details: whitecaps, reefs, islets, ships.
void OceanCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const int t = TileOf(c);
  PaintGround(cr, c.box, Ground::kOcean, 11, 32, 32);
  Rng& r = *c.rng;
  const double cx = c.box.x + r.Range(11, 21), cy = c.box.y + r.Range(11, 21);
  switch (t / 8) {
    case 0:  // open sea (row 0 tiles 0-2; 3-7 are drawn by the edge painter)
    case 1:
    default:
      break;
    case 2:  // whitecaps
    case 3:
      for (int i = 0; i < 3; ++i) {
        const double x = c.box.x + r.Range(7, 25), y = c.box.y + r.Range(7, 25);
        StrokeLine(cr, x - 3, y, x + 3, y - 1, 1, {0.85, 0.92, 1}, 0.6);
      }
      break;
    case 4:  // reef rings
    case 5:
      PathEllipse(cr, cx, cy, r.Range(5, 9), r.Range(4, 8));
      cairo_set_line_width(cr, 2);
      Source(cr, {0.35, 0.75, 0.75}, 0.7);
      cairo_stroke(cr);
      break;
    case 6: {  // islets
      PathEllipse(cr, cx, cy, r.Range(6, 10), r.Range(5, 9));
      Source(cr, {0.85, 0.8, 0.6});
      cairo_fill(cr);
      PathEllipse(cr, cx, cy - 0.5, r.Range(4, 7), r.Range(3, 6));
      FillShaded(cr, c.box, {0.35, 0.6, 0.3}, {0.15, 0.35, 0.15});
      break;
    }
  }
  if (t >= 56) {  // row 7: a small ship and its wake
    StrokeLine(cr, cx, cy + 3, cx, cy + 12, 2, {0.8, 0.9, 1}, 0.5);
    PathRoundRect(cr, {cx - 2, cy - 5, 4, 9}, 2);
    Source(cr, {0.85, 0.85, 0.82});
    cairo_fill(cr);
  }
}

// The fold's edge pieces (sheet columns 3-7 of row 0): column 7 is the lit
// rim next to the floor, columns 6..3 the face falling away into shadow.
void FoldEdgeCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const int col = int(c.box.x) / 32;
  const double depth = (7 - col) / 4.0;  // 0 rim .. 1 deepest
  cairo_pattern_t* p = cairo_pattern_create_linear(c.box.x, 0, c.box.R(), 0);
  const Rgb top = Mix({0.55, 0.6, 0.68}, {0.08, 0.1, 0.16}, depth);
  const Rgb bottom = Mix({0.55, 0.6, 0.68}, {0.08, 0.1, 0.16}, std::min(1.0, depth + 0.25));
  cairo_pattern_add_color_stop_rgb(p, 0, bottom.r, bottom.g, bottom.b);
  cairo_pattern_add_color_stop_rgb(p, 1, top.r, top.g, top.b);
  cairo_rectangle(cr, c.box.x, c.box.y, c.box.w, c.box.h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  for (int i = 0; i < 4; ++i)  // girders of the folding plate
    StrokeLine(cr, c.box.x, c.box.y + 4 + 8 * i, c.box.R(), c.box.y + 4 + 8 * i, 1.5,
               Scale(top, 0.6), 0.8);
  if (col == 7) {
    cairo_rectangle(cr, c.box.R() - 5, c.box.y, 5, c.box.h);
    Source(cr, {0.85, 0.88, 0.92});
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
      cairo_rectangle(cr, c.box.R() - 5, c.box.y + 8 * i, 5, 4);
      Source(cr, {1, 0.75, 0.2});
      cairo_fill(cr);
    }
  }
}

// Stage-2 ground: a city from above. Rooftops, yards and plazas.
void CityCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const int t = TileOf(c);
  PaintGround(cr, c.box, Ground::kCity, 21, 32, 32);
  Rng& r = *c.rng;
  if (t % 4 == 3) return;  // open street
  const double w = r.Range(14, 22), h = r.Range(14, 22);
  const Box roof{c.box.Cx() - w / 2, c.box.Cy() - h / 2, w, h};
  cairo_rectangle(cr, roof.x + 3, roof.y + 3, roof.w, roof.h);
  Source(cr, {0, 0, 0}, 0.35);
  cairo_fill(cr);
  static constexpr Rgb roofs[] = {{0.7, 0.68, 0.62}, {0.55, 0.6, 0.66}, {0.66, 0.52, 0.45}, {0.4, 0.55, 0.38}};
  cairo_rectangle(cr, roof.x, roof.y, roof.w, roof.h);
  FillShaded(cr, roof, Mix(roofs[t % 4], kWhite, 0.25), Scale(roofs[t % 4], 0.8));
  if (t % 4 != 3) {
    cairo_rectangle(cr, roof.x + 3, roof.y + 3, 5, 4);
    Source(cr, Scale(roofs[t % 4], 0.6));
    cairo_fill(cr);
  }
}

// Side walls of stage 2, four depth layers a side (16-19 left, 20-23 right).
void SideWallCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const int t = TileOf(c);
  const bool left = t < 20;
  const int layer = (t - 16) % 4;  // 0 far .. 3 near
  const double lit = 0.55 + 0.15 * layer;
  const Rgb base{0.55 * lit, 0.58 * lit, 0.66 * lit};
  cairo_pattern_t* p = cairo_pattern_create_linear(c.box.x, 0, c.box.R(), 0);
  const Rgb inner = Mix(base, kWhite, 0.35), outer = Scale(base, 0.55);
  const Rgb a = left ? outer : inner, b = left ? inner : outer;
  cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
  cairo_rectangle(cr, c.box.x, c.box.y, c.box.w, c.box.h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  for (int i = 0; i < 2; ++i)
    StrokeLine(cr, c.box.x, c.box.y + 0.5 + 16 * i, c.box.R(), c.box.y + 0.5 + 16 * i, 1,
               Scale(base, 0.4), 0.9);
  const double ex = left ? c.box.R() - 2 : c.box.x + 2;
  StrokeLine(cr, ex, c.box.y, ex, c.box.B(), 2, {1, 0.8, 0.35}, 0.5 + 0.12 * layer);
}

// Bonus stage ground: a lit runway grid.
void BonusCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const int t = TileOf(c);
  PaintGround(cr, c.box, Ground::kBonus, 31, 32, 32);
  switch (t % 5) {
    case 0:
      Glow(cr, c.box.Cx(), c.box.Cy(), 6, kWhite, {0.4, 0.9, 1}, 0.8);
      break;
    case 1:
      for (int k = 0; k < 2; ++k) {
        const double y = c.box.y + 8 + 10 * k;
        cairo_move_to(cr, c.box.Cx() - 7, y + 6);
        cairo_line_to(cr, c.box.Cx(), y);
        cairo_line_to(cr, c.box.Cx() + 7, y + 6);
        cairo_set_line_width(cr, 2);
        Source(cr, {1, 0.85, 0.3}, 0.8);
        cairo_stroke(cr);
      }
      break;
    case 2: {
      cairo_new_path(cr);
      for (int k = 0; k < 6; ++k) {
        const double a = k * kPi / 3;
        cairo_line_to(cr, c.box.Cx() + 9 * std::cos(a), c.box.Cy() + 9 * std::sin(a));
      }
      cairo_close_path(cr);
      cairo_set_line_width(cr, 1.5);
      Source(cr, {0.5, 0.8, 1}, 0.7);
      cairo_stroke(cr);
      break;
    }
    default:
      break;
  }
}

// Stage-5 mother-ship hull tiles (columns 3-7 of a-mother2). Cell 3 is the
// transparent blank: the hull map draws every cell, so its empty places use 3.
void HullCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const int t = TileOf(c);
  if (t == 3) return;
  PaintGround(cr, c.box, Ground::kHull, 41, 32, 31);
  Rng& r = *c.rng;
  switch (t % 6) {
    case 0:
      DrawHatch(cr, c.box.Inset(6), 0, {{0.7, 0.72, 0.76}, {0.4, 0.42, 0.46}, {1, 0.6, 0.3}});
      break;
    case 1:
      for (int k = 0; k < 4; ++k)
        StrokeLine(cr, c.box.x + 8, c.box.y + 9 + 4 * k, c.box.R() - 8, c.box.y + 9 + 4 * k, 1.5,
                   {0.25, 0.26, 0.3}, 0.9);
      break;
    case 2:
      Glow(cr, c.box.Cx() + r.Range(-6, 6), c.box.Cy() + r.Range(-6, 6), 4, kWhite, {1, 0.5, 0.3}, 0.9);
      break;
    case 3:
      cairo_rectangle(cr, c.box.x + 6, c.box.Cy() - 3, 20, 6);
      Source(cr, {0.95, 0.8, 0.25}, 0.85);
      cairo_fill(cr);
      break;
    default:
      break;
  }
}

// Side pieces of the mother ship (0,0)-(96,256): towers along the hull.
void MotherSide(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art;
  const CraftLook l{{0.82, 0.84, 0.88}, {0.42, 0.44, 0.5}, {1, 0.55, 0.3}};
  constexpr double hull[] = {0, -126, 20, -110, 36, -60, 40, 40, 34, 110, 20, 126, 0, 126};
  cairo_save(cr);
  cairo_translate(cr, b.Cx(), b.Cy());
  PathMirrored(cr, hull);
  FillShaded(cr, {-48, -128, 96, 256}, l.hull, l.shade);
  for (int i = 0; i < 7; ++i) {
    const double y = -90 + i * 30;
    PathRoundRect(cr, {-22, y, 44, 18}, 3);
    FillShaded(cr, {-22, y, 44, 18}, Scale(l.hull, 0.95), l.shade);
    Glow(cr, 0, y + 9, 4, kWhite, l.accent, i % 2 ? 0.9 : 0.5);
  }
  StrokeLine(cr, 0, -120, 0, 120, 1.5, Scale(l.shade, 0.7), 0.8);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- wall tiles

struct WallSet {
  uint64_t solid;      // tiles that collide
  uint64_t reserved;   // tiles that are not wall art on this sheet (left alone)
  Rgb base;
  Rgb trim;
};

// A raised block: bevelled plate, hazard corners, a rivet in each corner.
void RaisedBlock(cairo_t* cr, Box b, Rgb base, Rgb trim, Rng& rng, int variant) {
  const PlateStyle s{base, 2.5, variant % 3 == 0 ? 2 : (variant % 3 == 1 ? 1 : 0), true, 0.6};
  MetalPlate(cr, b, s, rng);
  if (variant % 4 == 1) {
    for (double x = b.x + 4; x < b.R() - 6; x += 6) {
      cairo_move_to(cr, x, b.B() - 4);
      cairo_line_to(cr, x + 3, b.B() - 4);
      cairo_line_to(cr, x + 6, b.B() - 8);
      cairo_line_to(cr, x + 3, b.B() - 8);
      cairo_close_path(cr);
      Source(cr, trim, 0.85);
      cairo_fill(cr);
    }
  } else if (variant % 4 == 2) {
    Glow(cr, b.Cx(), b.Cy(), 5, kWhite, trim, 0.8);
  }
}

// A low deck piece: a grate or a rail, with see-through gaps.
void LowPiece(cairo_t* cr, Box b, Rgb base, Rgb trim, int variant) {
  switch (variant % 4) {
    case 0:  // grate
      PathRoundRect(cr, b.Inset(2), 3);
      Source(cr, Scale(base, 0.7), 0.9);
      cairo_fill(cr);
      for (int i = 0; i < 5; ++i) {
        const double x = b.x + 5 + i * 5.5;
        StrokeLine(cr, x, b.y + 4, x, b.B() - 4, 1.5, Scale(base, 0.35), 1);
      }
      break;
    case 1:  // rail
      for (double y : {b.y + 9, b.B() - 9}) {
        cairo_rectangle(cr, b.x, y - 2, b.w, 4);
        FillShaded(cr, {b.x, y - 2, b.w, 4}, Mix(base, kWhite, 0.3), Scale(base, 0.6));
      }
      for (double x : {b.x + 8, b.R() - 8}) StrokeLine(cr, x, b.y + 7, x, b.B() - 7, 2, Scale(base, 0.5));
      break;
    case 2:  // marker light
      PathEllipse(cr, b.Cx(), b.Cy(), 7, 7);
      Source(cr, Scale(base, 0.6));
      cairo_fill(cr);
      Glow(cr, b.Cx(), b.Cy(), 6, kWhite, trim, 0.9);
      break;
    case 3:  // pipe
      cairo_rectangle(cr, b.x, b.Cy() - 4, b.w, 8);
      FillShaded(cr, {b.x, b.Cy() - 4, b.w, 8}, Mix(base, kWhite, 0.4), Scale(base, 0.5));
      cairo_rectangle(cr, b.Cx() - 3, b.Cy() - 6, 6, 12);
      Source(cr, Scale(base, 0.55));
      cairo_fill(cr);
      break;
  }
}

constexpr uint64_t Bits(std::initializer_list<int> tiles) {
  uint64_t m = 0;
  for (int t : tiles) m |= uint64_t(1) << t;
  return m;
}
constexpr uint64_t Range(int lo, int hi) {
  uint64_t m = 0;
  for (int t = lo; t <= hi; ++t) m |= uint64_t(1) << t;
  return m;
}

constexpr WallSet kWallSets[] = {
    // 0: stage-2 walls (a-bg2-2); tile 0 is "none"
    {Bits({17, 21, 25, 27, 28, 30, 32, 33, 35, 36, 40, 43, 44, 47, 48, 50, 51, 52, 53}) | Range(56, 63),
     Bits({0}), {0.62, 0.64, 0.7}, {1, 0.75, 0.25}},
    // 1: stage-4 walls (a-bg4-2; its runs cover only the cells free of the
    //    ground pictures; every tile collides)
    {~uint64_t(0), 0, {0.7, 0.64, 0.56}, {1, 0.55, 0.25}},
    // 2: stage-6 / escape walls (a-bg6-1); 2 is empty, enemy codes and the
    // tile-40 picture are not tiles
    {Bits({3, 4, 5, 6, 11, 14, 26, 31, 34, 39, 51, 54, 59, 60, 61, 62}),
     Bits({0, 1, 2, 7, 8, 9, 10, 15, 16, 17, 24, 32, 33, 41, 48, 49, 50, 55, 63}) | Bits({19, 20, 21, 22, 27, 28, 29, 30, 35, 36, 37, 38, 40, 43, 44, 45, 46}),
     {0.58, 0.6, 0.66}, {0.5, 1, 0.8}},
    // 3: stage-5 tiles in rows 6-7 of a-mother1-2's right half (63 empty, 62 an enemy)
    {0, Bits({62, 63}), {0.6, 0.62, 0.68}, {1, 0.6, 0.3}},
};

// A wall as the ship sees it from above: a raised block whose top face
// stands up and to the left of its foot, so the dark side faces and the
// outline read as height against any ground around it.
void WallBlock(cairo_t* cr, Box b, Rgb base, Rgb trim, Rng& rng, int variant) {
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  Source(cr, Scale(base, 0.32));
  cairo_fill(cr);
  // the side faces, lit a little from the top left
  cairo_move_to(cr, b.R() - 4, b.y + 1);
  cairo_line_to(cr, b.R(), b.y + 4);
  cairo_line_to(cr, b.R(), b.B());
  cairo_line_to(cr, b.x + 4, b.B());
  cairo_line_to(cr, b.x + 1, b.B() - 4);
  cairo_line_to(cr, b.R() - 4, b.B() - 4);
  cairo_close_path(cr);
  Source(cr, Scale(base, 0.5));
  cairo_fill(cr);
  RaisedBlock(cr, {b.x + 1, b.y + 1, b.w - 5, b.h - 5}, Mix(base, kWhite, 0.1), trim, rng, variant);
  cairo_rectangle(cr, b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1);
  cairo_set_line_width(cr, 1);
  Source(cr, Scale(base, 0.2), 0.9);
  cairo_stroke(cr);
}

// A floor prop: flat on the ground, which shows through it, and without
// the walls' height and outline.
void FloorProp(cairo_t* cr, Box b, Rgb base, Rgb trim, int variant) {
  cairo_push_group(cr);
  LowPiece(cr, b, base, trim, variant);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.7);
}

void WallCell(const Cell& c) {
  const WallSet& s = kWallSets[c.style];
  const int t = TileOf(c);
  if (InMask(s.reserved, t)) return;
  if (InMask(s.solid, t)) {
    WallBlock(c.cr, c.box, s.base, s.trim, *c.rng, t);
  } else {
    FloorProp(c.cr, c.box, s.base, s.trim, t);
  }
}

// Stage-4 wall tiles with a small box: 41 an upright post, 48 a beam, 49 a stud.
void PostCell(const Cell& c) {
  const Box b = c.style == 0 ? Box{c.box.Cx() - 8, c.box.y, 16, 32}
                : c.style == 1 ? Box{c.box.x, c.box.Cy() - 8, 32, 16}
                               : Box{c.box.Cx() - 8, c.box.Cy() - 8, 16, 16};
  const PlateStyle s{{0.74, 0.68, 0.58}, 2, 0, true, 0.4};
  MetalPlate(c.cr, b, s, *c.rng);
}

// A 3 x 3 platform block: style picks the look; the cell's place in its
// block (run index 0..8) decides which sides are the platform's edge.
struct PlatformLook {
  Ground ground;
  Rgb rim;
  double alpha;
};
constexpr PlatformLook kPlatforms[] = {
    {Ground::kHull, {0.9, 0.8, 0.55}, 1},    // 0: stage-3 sea platforms
    {Ground::kRock, {0.75, 0.65, 0.5}, 1},   // 1: stage-6 lower layer
    {Ground::kHull, {0.6, 0.9, 1.0}, 1},     // 2: stage-6 walls (bg6-1)
};

void PlatformTile(cairo_t* cr, Box box, const PlatformLook& l, int col, int row, int style) {
  PaintGround(cr, box, l.ground, 50 + style, 32, 32);
  const double m = 3;
  auto edge = [&](double x0, double y0, double x1, double y1, bool lit) {
    StrokeLine(cr, x0, y0, x1, y1, m, lit ? l.rim : Scale(l.rim, 0.35), 1);
  };
  if (row == 0) edge(box.x, box.y + m / 2, box.R(), box.y + m / 2, true);
  if (row == 2) edge(box.x, box.B() - m / 2, box.R(), box.B() - m / 2, false);
  if (col == 0) edge(box.x + m / 2, box.y, box.x + m / 2, box.B(), true);
  if (col == 2) edge(box.R() - m / 2, box.y, box.R() - m / 2, box.B(), false);
  if (row == 1 && col == 1) Glow(cr, box.Cx(), box.Cy(), 4, kWhite, l.rim, 0.6);
}

// The run covers the 96 x 96 block; each of its nine tiles is drawn in its
// own 32-px cell.
void PlatformBlock(const Cell& c) {
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const Box tile{c.box.x + 32 * col, c.box.y + 32 * row, 32, 32};
      cairo_save(c.cr);
      cairo_rectangle(c.cr, tile.x, tile.y, 32, 32);
      cairo_clip(c.cr);
      PlatformTile(c.cr, tile, kPlatforms[c.style], col, row, c.style);
      cairo_restore(c.cr);
    }
}

// Loose pieces with transparent surroundings: buoys, crates, pylons.
void LooseCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const int t = TileOf(c);
  const Box b = c.box.Inset(5);
  switch (t % 3) {
    case 0:
      PathEllipse(cr, b.Cx(), b.Cy(), b.w / 2, b.h / 2);
      FillSphere(cr, b, {0.95, 0.85, 0.7}, {0.55, 0.4, 0.3});
      Glow(cr, b.Cx(), b.Cy(), 3, kWhite, {1, 0.4, 0.3}, 0.9);
      break;
    case 1: {
      const PlateStyle s{{0.66, 0.6, 0.5}, 2, 2, true, 0.5};
      MetalPlate(cr, b, s, *c.rng);
      break;
    }
    case 2:
      DrawTurret(cr, b.Cx(), b.Cy(), b.w / 2, 0, false, kLookEnemyA);
      break;
  }
}

// ---------------------------------------------------------------- a-bg3-1

// Sea surface frames (row 0): the surface is laid every 31 texels, so the
// pattern repeats every 31; the same cells are the half-transparent overlay.
void SeaFrame(const Cell& c) { PaintGround(c.cr, c.box, Ground::kSea3, 61, 31, 31, c.index / 8.0); }

// Strips (repeat every 64 down) and the column piece (every 32).
void StripCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.box;
  PaintGround(cr, b, Ground::kHull, 71, b.w, b.h);
  cairo_pattern_t* p = cairo_pattern_create_linear(b.x, 0, b.R(), 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.45);
  cairo_pattern_add_color_stop_rgba(p, 0.45, 1, 1, 1, 0.15);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.45);
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  for (double y = b.y + 6; y < b.B(); y += 16) {
    cairo_rectangle(cr, b.x + b.w * 0.3, y, b.w * 0.4, 4);
    Source(cr, {0.95, 0.8, 0.3}, 0.8);
    cairo_fill(cr);
  }
}

// EnemyM 157/158 (scaled up from 0.1): a sea mine with spikes.
void MineCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const double cx = c.art.Cx(), cy = c.art.Cy(), r = c.art.w / 2 - 2;
  for (int k = 0; k < 8; ++k) {
    const double a = k * kPi / 4;
    StrokeLine(cr, cx, cy, cx + std::cos(a) * r, cy + std::sin(a) * r, 3, {0.7, 0.68, 0.7});
  }
  PathEllipse(cr, cx, cy, r * 0.7, r * 0.7);
  FillSphere(cr, {cx - r * 0.7, cy - r * 0.7, 1.4 * r, 1.4 * r}, {0.95, 0.9, 0.95}, {0.45, 0.4, 0.5});
  Glow(cr, cx, cy, r * 0.3, kWhite, {1, 0.4, 0.5}, 0.9);
}

// ---------------------------------------------------------------- a-bg4-2

// Far ground (96 x 96, repeating) and the two near frames: a girder lattice
// with see-through gaps and blinking lamps.
void FarGround(const Cell& c) { PaintGround(c.cr, c.box, Ground::kRock, 81, 96, 96); }

void NearLattice(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.box;
  const Rgb beam{0.72, 0.68, 0.6};
  for (int k = 0; k < 2; ++k) {
    const double x = b.x + 16 + k * 48, y = b.y + 16 + k * 48;
    cairo_rectangle(cr, x - 5, b.y, 10, b.h);
    FillShaded(cr, {x - 5, b.y, 10, b.h}, Mix(beam, kWhite, 0.3), Scale(beam, 0.55));
    cairo_rectangle(cr, b.x, y - 4, b.w, 8);
    FillShaded(cr, {b.x, y - 4, b.w, 8}, Mix(beam, kWhite, 0.3), Scale(beam, 0.55));
  }
  // Diagonal braces inside the squares; the second square runs over the
  // edge, so it is drawn again one period back to keep the repeat seamless.
  for (int k = 0; k < 2; ++k)
    for (double ox : {0.0, -96.0})
      for (double oy : {0.0, -96.0}) {
        const double x0 = b.x + 21 + k * 48 + ox, y0 = b.y + 20 + k * 48 + oy;
        StrokeLine(cr, x0, y0, x0 + 38, y0 + 40, 2.5, Scale(beam, 0.7), 0.9);
      }
  for (int k = 0; k < 4; ++k) {
    const double x = b.x + 16 + (k % 2) * 48, y = b.y + 16 + (k / 2) * 48;
    const bool on = (k + c.index) % 2 == 0;
    Glow(cr, x, y, on ? 5 : 3, kWhite, {1, 0.5, 0.25}, on ? 1.0 : 0.45);
  }
}

// Front edge strips: style 0 far, 1 near; they repeat every 32 across.
void EdgeStrip(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.box;
  const double lit = c.style == 0 ? 0.7 : 1.0;
  cairo_pattern_t* p = cairo_pattern_create_linear(0, b.y, 0, b.B());
  cairo_pattern_add_color_stop_rgba(p, 0, 0.75 * lit, 0.7 * lit, 0.62 * lit, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.3, 0.45 * lit, 0.4 * lit, 0.36 * lit, 1);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.08, 0.08, 0);
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  StrokeLine(cr, b.x, b.y + 1, b.R(), b.y + 1, 2, {1, 0.8, 0.4}, 0.7 * lit);
  StrokeLine(cr, b.x + 8, b.y + 4, b.x + 8, b.y + 14, 2, {0.3, 0.28, 0.25}, 0.8);
  StrokeLine(cr, b.x + 24, b.y + 4, b.x + 24, b.y + 14, 2, {0.3, 0.28, 0.25}, 0.8);
}

// ---------------------------------------------------------------- a-mother1-2

// Background battleship 220-224 (drawn tinted grey), nose down.
void Battleship(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art;
  const CraftLook l{{0.9, 0.9, 0.92}, {0.45, 0.46, 0.52}, {1, 0.6, 0.35}};
  cairo_save(cr);
  cairo_translate(cr, b.Cx(), b.Cy());
  const double hw = b.w / 2 - 2, hh = b.h / 2 - 2;
  const double hull[] = {0, -hh, hw * 0.55, -hh * 0.75, hw, -hh * 0.3, hw, hh * 0.7, hw * 0.7, hh, 0, hh * 0.96};
  PathMirrored(cr, hull);
  FillShaded(cr, {-hw, -hh, 2 * hw, 2 * hh}, l.hull, l.shade);
  // deck structures and turrets
  PathRoundRect(cr, {-hw * 0.35, -hh * 0.1, hw * 0.7, hh * 0.45}, 4);
  FillShaded(cr, {-hw * 0.35, -hh * 0.1, hw * 0.7, hh * 0.45}, Mix(l.hull, kWhite, 0.3), l.shade);
  for (double y : {-hh * 0.55, -hh * 0.3, hh * 0.5, hh * 0.72}) {
    const bool bow = y < 0;
    DrawTurret(cr, 0, y, hw * 0.28, bow ? 0 : kPi, true, l);
  }
  for (int i = 0; i < 6; ++i) Glow(cr, (i % 2 ? 1 : -1) * hw * 0.8, -hh * 0.2 + i * hh * 0.15, 3, kWhite, l.accent, 0.7);
  cairo_restore(cr);
}

// The hull panel: also the stage-5 tiles with t % 8 >= 4 in rows 0-5. Its
// side columns (4 and 7) and bottom row are the solid armour.
void HullPanel(const Cell& c) {
  cairo_t* cr = c.cr;
  const int t = TileOf(c);
  const int col = t % 8, row = t / 8;
  static constexpr uint64_t kSolid = Bits({12, 15, 20, 23, 28, 31, 36, 39, 44, 45, 46, 47});
  if (InMask(kSolid, t)) {
    RaisedBlock(cr, c.box, {0.66, 0.68, 0.74}, {1, 0.75, 0.3}, *c.rng, t);
    if (row < 5) {  // armour rail facing the deck
      const double x = col == 4 ? c.box.R() - 3 : c.box.x + 3;
      StrokeLine(cr, x, c.box.y, x, c.box.B(), 3, {1, 0.8, 0.35}, 0.8);
    }
    return;
  }
  PaintGround(cr, c.box, Ground::kHull, 91, 32, 32);
  if (row == 0) {
    cairo_rectangle(cr, c.box.x, c.box.y, 32, 6);
    Source(cr, {0.3, 0.32, 0.36});
    cairo_fill(cr);
  } else {
    Glow(cr, col == 5 ? c.box.R() - 2 : c.box.x + 2, c.box.Cy(), 4, kWhite, {0.5, 0.9, 1}, 0.7);
  }
}

// ---------------------------------------------------------------- a-mother1 / a-mother1-3

// The carrier is one picture of 8 x 12 cells; the sheet holds its cells as
// the drawing code asks for them: rows 6-11 are sheet cells 16-63 in order,
// and the bow and the upper spine reuse cells 2-4, 9-13, 18-21, 28, 29, 37.
struct CarrierLook {
  Rgb deck, rim, light;
};
constexpr CarrierLook kCarrier[] = {
    {{0.62, 0.66, 0.6}, {0.9, 0.92, 0.86}, {0.55, 1, 0.6}},   // easy
    {{0.56, 0.58, 0.64}, {0.88, 0.9, 0.95}, {1, 0.55, 0.35}},  // normal and hard
};

void DrawCarrier(cairo_t* cr, const CarrierLook& l, uint32_t seed) {
  // x 0..256 (columns 0-7), y 0..384 (rows 0-11). The spine runs down columns
  // 2-5; the bow fills columns 2-4 of row 0; the wide stern, rows 6-11.
  cairo_new_path(cr);
  cairo_move_to(cr, 112, 2);
  cairo_curve_to(cr, 140, 8, 158, 20, 160, 32);
  cairo_line_to(cr, 190, 40);
  cairo_line_to(cr, 190, 192);
  cairo_line_to(cr, 252, 200);
  cairo_line_to(cr, 254, 360);
  cairo_line_to(cr, 224, 382);
  cairo_line_to(cr, 32, 382);
  cairo_line_to(cr, 2, 360);
  cairo_line_to(cr, 4, 200);
  cairo_line_to(cr, 34, 166);
  cairo_line_to(cr, 66, 160);
  cairo_line_to(cr, 66, 32);
  cairo_curve_to(cr, 70, 18, 90, 6, 112, 2);
  cairo_close_path(cr);
  cairo_path_t* outline = cairo_copy_path(cr);
  cairo_save(cr);
  cairo_clip(cr);
  PaintGround(cr, {0, 0, 256, 384}, Ground::kCarrier, seed, 32, 32);
  // flight deck stripe and runway marks along the spine
  cairo_rectangle(cr, 96, 0, 64, 384);
  Source(cr, {0.25, 0.27, 0.3}, 0.55);
  cairo_fill(cr);
  for (double y = 12; y < 384; y += 32) {
    cairo_rectangle(cr, 126, y, 4, 14);
    Source(cr, {1, 1, 0.9}, 0.85);
    cairo_fill(cr);
  }
  // hangar bays in the stern
  for (int k = 0; k < 3; ++k) {
    DrawHatch(cr, {12.0 + k * 84, 250, 64, 52}, 0, {l.rim, Scale(l.deck, 0.7), l.light});
  }
  for (int i = 0; i < 12; ++i) {
    Glow(cr, 70, 20 + i * 30, 3, kWhite, l.light, 0.8);
    Glow(cr, 186, 20 + i * 30, 3, kWhite, l.light, 0.8);
  }
  cairo_restore(cr);
  cairo_append_path(cr, outline);
  cairo_set_line_width(cr, 3);
  Source(cr, l.rim);
  cairo_stroke(cr);
  cairo_path_destroy(outline);
}

cairo_surface_t* CarrierPicture(int look) {
  static std::once_flag once[2];
  static cairo_surface_t* pictures[2];
  std::call_once(once[look], [look] {
    pictures[look] = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 256, 384);
    cairo_t* cr = cairo_create(pictures[look]);
    DrawCarrier(cr, kCarrier[look], 101 + look);
    cairo_destroy(cr);
  });
  return pictures[look];
}

// Where a sheet cell of the carrier sits in the picture (column, row).
struct CarrierCellAt {
  int cell, col, row;
};
constexpr CarrierCellAt kCarrierUpper[] = {
    {2, 2, 0}, {3, 3, 0}, {4, 4, 0}, {9, 1, 5}, {10, 2, 1}, {11, 3, 1}, {12, 4, 1}, {13, 5, 1},
};

void CarrierCell(const Cell& c) {
  const int t = TileOf(c);
  int col = t % 8, row = t / 8 + 4;
  if (t < 16) {
    bool found = false;
    for (const CarrierCellAt& a : kCarrierUpper)
      if (a.cell == t) col = a.col, row = a.row, found = true;
    if (!found) return;
  }
  cairo_set_source_surface(c.cr, CarrierPicture(c.style), c.box.x - col * 32, c.box.y - row * 32);
  cairo_rectangle(c.cr, c.box.x, c.box.y, 32, 32);
  cairo_fill(c.cr);
}

void LampCell(const Cell& c) { Glow(c.cr, c.art.Cx(), c.art.Cy(), c.art.w / 2, kWhite, kWhite, 1); }

// ---------------------------------------------------------------- a-bg6-1 / 6-2 / 6-3 / 6-4

// Tile 40's picture (112,80)-(208,176): a shield generator block.
void GeneratorCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.box.Inset(2);
  const CraftLook l{{0.8, 0.84, 0.9}, {0.4, 0.42, 0.5}, {0.5, 1, 0.85}};
  DrawArmour(cr, b, l, *c.rng, 0.9);
  for (int k = 0; k < 4; ++k) {
    const double a = k * kPi / 2 + kPi / 4;
    Glow(cr, b.Cx() + std::cos(a) * b.w * 0.33, b.Cy() + std::sin(a) * b.h * 0.33, 5, kWhite, l.accent, 0.8);
  }
}

// Big rubble blocks of stage 6 (tile 32: 160 px; tile 33: two 96-px pieces).
void RubbleCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art.Inset(4);
  Rng& r = *c.rng;
  cairo_new_path(cr);
  const int n = 9;
  for (int k = 0; k < n; ++k) {
    const double a = k * 2 * kPi / n + r.Range(-0.15, 0.15);
    const double rad = r.Range(0.82, 1.0);
    cairo_line_to(cr, b.Cx() + std::cos(a) * b.w / 2 * rad, b.Cy() + std::sin(a) * b.h / 2 * rad);
  }
  cairo_close_path(cr);
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_save(cr);
  cairo_clip(cr);
  PaintGround(cr, c.box, Ground::kRock, 111 + c.index, b.w / 2, b.h / 2);
  for (int k = 0; k < 5; ++k) {
    const double x = b.x + r.Range(0.2, 0.8) * b.w, y = b.y + r.Range(0.2, 0.8) * b.h;
    StrokeLine(cr, x, y, x + r.Range(-30, 30), y + r.Range(-30, 30), 1.5, {0.2, 0.16, 0.14}, 0.7);
  }
  cairo_restore(cr);
  cairo_append_path(cr, path);
  cairo_set_line_width(cr, 2);
  Source(cr, {0.85, 0.75, 0.6}, 0.9);
  cairo_stroke(cr);
  cairo_path_destroy(path);
}

// Stage-6 background layers: the centre channel (4 frames), the far walls
// (4 frames), and the three wall pairs; all repeat down the screen.
struct TrenchCtx {
  int layer;     // 0 channel, 1..4 walls
  double side;   // -1 a left wall, +1 a right wall, 0 lit from both sides
  double phase;  // 0..1 loop of the animated layers
};
void TrenchTexel(double u, double v, const void* p, double out[4]) {
  const auto& c = *static_cast<const TrenchCtx*>(p);
  out[3] = 1;
  if (c.layer == 0) {  // glowing energy channel far below
    const double n = FbmXY(u, v + c.phase, 2, 2, 3, 17);
    const double core = std::exp(-std::pow((u - 0.5) * 4.5, 2));
    out[0] = 0.15 + 0.6 * core * n + 0.2 * core;
    out[1] = 0.35 + 0.55 * core * n;
    out[2] = 0.5 + 0.4 * core;
    return;
  }
  const double n = FbmXY(u, v, 2, 2, 4, 23 + c.layer * 7);
  const double lit = 0.35 + 0.12 * c.layer;
  // walls face the channel: their inner side catches the light
  const double toward = c.side < 0 ? u : c.side > 0 ? 1 - u : 1 - std::fabs(u - 0.5) * 2;
  double k = lit * (0.55 + 0.6 * toward) * (0.8 + 0.4 * n);
  const double ribs = std::fmod(v * 4 + c.phase, 1.0);
  if (ribs < 0.08) k *= 0.6;
  out[0] = 0.55 * k + 0.05;
  out[1] = 0.6 * k + 0.05;
  out[2] = 0.72 * k + 0.08;
}

// style: 0 the channel, 2 the far walls (both animated over the run), 11 and
// 14 a left/right pair of walls of that layer.
void TrenchCell(const Cell& c) {
  TrenchCtx ctx{c.style, 0, c.index / 4.0};
  if (c.style >= 10) {
    ctx.layer = c.style - 10;
    ctx.side = c.index == 0 ? -1 : 1;
    ctx.phase = 0;
  }
  PaintTexels(c.cr, c.box, TrenchTexel, &ctx);
}

// ---------------------------------------------------------------- sheet tables


constexpr Run kBg1[] = {
    {&bg1_1::kOpenSea0_2, 0, OceanCell, 0},
    {&bg1_1::kFoldEdgePieces, 0, FoldEdgeCell, 0},
    {&bg1_1::kOpenSea8_15, 0, OceanCell, 0},
    {&bg1_1::kWhitecaps16_23, 0, OceanCell, 0},
    {&bg1_1::kWhitecaps24_31, 0, OceanCell, 0},
    {&bg1_1::kReefs32_39, 0, OceanCell, 0},
    {&bg1_1::kReefs40_47, 0, OceanCell, 0},
    {&bg1_1::kIslets48_55, 0, OceanCell, 0},
    {&bg1_1::kShips56_63, 0, OceanCell, 0},
};

constexpr Run kBg2_1[] = {
    {&bg2_1::kCityGround0_7, 0, CityCell, 0},
    {&bg2_1::kCityGround8_15, 0, CityCell, 0},
    {&bg2_1::kLeftSideWallLayers16_19, 0, SideWallCell, 0},
    {&bg2_1::kRightSideWallLayers20_23, 0, SideWallCell, 0},
    {&bg2_1::kCityGround24_31, 0, CityCell, 0},
    {&bg2_1::kCityGround32_39, 0, CityCell, 0},
    {&bg2_1::kCityGround40_47, 0, CityCell, 0},
    {&bg2_1::kCityGround48_55, 0, CityCell, 0},
    {&bg2_1::kCityGround56_63, 0, CityCell, 0},
};

constexpr Run kBg2_2[] = {
    {&bg2_2::kWalls0_7, 0, WallCell, 0},
    {&bg2_2::kWalls8_15, 0, WallCell, 0},
    {&bg2_2::kWalls16_23, 0, WallCell, 0},
    {&bg2_2::kWalls24_31, 0, WallCell, 0},
    {&bg2_2::kWalls32_39, 0, WallCell, 0},
    {&bg2_2::kWalls40_47, 0, WallCell, 0},
    {&bg2_2::kWalls48_55, 0, WallCell, 0},
    {&bg2_2::kWalls56_63, 0, WallCell, 0},
};

constexpr Run kBg3_1[] = {
    {&bg3_1::kSeaSurfaceOverlayFrames0_7, 0, SeaFrame, 0},
    {&bg3_1::kPlatformBlock8_10_16_18_24_26, 0, PlatformBlock, 0},
    {&bg3_1::kLoosePieces11_15, 0, LooseCell, 0},
    {&bg3_1::kLoosePieces19_23, 0, LooseCell, 0},
    {&bg3_1::kLoosePieces27_28, 0, LooseCell, 0},
    {&bg3_1::kColumnPiece, 0, StripCell, 0},
    {&bg3_1::kLoosePieces30_31, 0, LooseCell, 0},
    {&bg3_1::kLoosePieces32_37, 0, LooseCell, 0},
    {&bg3_1::kStripsNearFar, 0, StripCell, 0},
    {&bg3_1::kLoosePieces40_45, 0, LooseCell, 0},
    {&bg3_1::kEnemyM157_158, 1, MineCell, 0},
    {&bg3_1::kLoosePieces50_55, 0, LooseCell, 0},
    {&bg3_1::kLoosePieces58_63, 0, LooseCell, 0},
};

constexpr Run kBg4_2[] = {
    {&bg4_2::kFarGroundLayer, 0, FarGround, 0},
    {&bg4_2::kNearLayerFrames, 0, NearLattice, 0},
    {&bg4_2::kFarEdgeStrip, 0, EdgeStrip, 0},
    {&bg4_2::kNearEdgeStrip, 0, EdgeStrip, 1},
    {&bg4_2::kWalls3_4, 0, WallCell, 1},
    {&bg4_2::kWalls11_12, 0, WallCell, 1},
    {&bg4_2::kWalls19_20, 0, WallCell, 1},
    {&bg4_2::kWalls24_28, 0, WallCell, 1},
    {&bg4_2::kWalls32_36, 0, WallCell, 1},
    {&bg4_2::kWall41UprightPost, 0, PostCell, 0},
    {&bg4_2::kWalls42_44, 0, WallCell, 1},
    {&bg4_2::kWall48Beam, 0, PostCell, 1},
    {&bg4_2::kWall49Stud, 0, PostCell, 2},
    {&bg4_2::kWalls50_53, 0, WallCell, 1},
    {&bg4_2::kWalls56_60, 0, WallCell, 1},
};

constexpr Run kMother1_2[] = {
    {&mother1_2::kBackgroundBattleship220_224, 1, Battleship, 0},
    {&mother1_2::kHullPanelRow0, 0, HullPanel, 0},
    {&mother1_2::kHullPanelRow1, 0, HullPanel, 0},
    {&mother1_2::kHullPanelRow2, 0, HullPanel, 0},
    {&mother1_2::kHullPanelRow3, 0, HullPanel, 0},
    {&mother1_2::kHullPanelRow4, 0, HullPanel, 0},
    {&mother1_2::kHullPanelRow5, 0, HullPanel, 0},
    {&mother1_2::kStage5Tiles52_55, 0, WallCell, 3},
    {&mother1_2::kStage5Tiles60_61, 0, WallCell, 3},
};

constexpr Run kBgBonus[] = {
    {&bg_bonus::kBonusGround0_7, 0, BonusCell, 0},
    {&bg_bonus::kBonusGround8_15, 0, BonusCell, 0},
    {&bg_bonus::kBonusGround16_23, 0, BonusCell, 0},
    {&bg_bonus::kBonusGround24_31, 0, BonusCell, 0},
    {&bg_bonus::kBonusGround32_39, 0, BonusCell, 0},
    {&bg_bonus::kBonusGround40_47, 0, BonusCell, 0},
    {&bg_bonus::kBonusGround48_55, 0, BonusCell, 0},
    {&bg_bonus::kBonusGround56_63, 0, BonusCell, 0},
};

constexpr Run kMother2[] = {
    {&mother2::kSidePieces, 1, MotherSide, 0},
    {&mother2::kHullTiles3_7, 0, HullCell, 0},
    {&mother2::kHullTiles11_15, 0, HullCell, 0},
    {&mother2::kHullTiles19_23, 0, HullCell, 0},
    {&mother2::kHullTiles27_31, 0, HullCell, 0},
    {&mother2::kHullTiles35_39, 0, HullCell, 0},
    {&mother2::kHullTiles43_47, 0, HullCell, 0},
    {&mother2::kHullTiles51_55, 0, HullCell, 0},
    {&mother2::kHullTiles59_63, 0, HullCell, 0},
};

constexpr Run kMother1[] = {
    {&mother1::kCarrierRow0, 0, CarrierCell, 0},
    {&mother1::kCarrierRow1, 0, CarrierCell, 0},
    {&mother1::kCarrierRow2, 0, CarrierCell, 0},
    {&mother1::kCarrierRow3, 0, CarrierCell, 0},
    {&mother1::kCarrierRow4, 0, CarrierCell, 0},
    {&mother1::kCarrierRow5, 0, CarrierCell, 0},
    {&mother1::kCarrierRow6, 0, CarrierCell, 0},
    {&mother1::kCarrierRow7, 0, CarrierCell, 0},
    {&mother1::kLamp, 1, LampCell, 0},
};
constexpr Run kMother1_3[] = {
    {&mother1::kCarrierRow0, 0, CarrierCell, 1},
    {&mother1::kCarrierRow1, 0, CarrierCell, 1},
    {&mother1::kCarrierRow2, 0, CarrierCell, 1},
    {&mother1::kCarrierRow3, 0, CarrierCell, 1},
    {&mother1::kCarrierRow4, 0, CarrierCell, 1},
    {&mother1::kCarrierRow5, 0, CarrierCell, 1},
    {&mother1::kCarrierRow6, 0, CarrierCell, 1},
    {&mother1::kCarrierRow7, 0, CarrierCell, 1},
    {&mother1::kLamp, 1, LampCell, 0},
};

constexpr Run kBg6_1[] = {
    {&bg6_1::kWalls0_7, 0, WallCell, 2},
    {&bg6_1::kWalls8_15, 0, WallCell, 2},
    {&bg6_1::kWalls16_23, 0, WallCell, 2},
    {&bg6_1::kWalls24_31, 0, WallCell, 2},
    {&bg6_1::kWalls32_39, 0, WallCell, 2},
    {&bg6_1::kWalls40_47, 0, WallCell, 2},
    {&bg6_1::kWalls48_55, 0, WallCell, 2},
    {&bg6_1::kWalls56_63, 0, WallCell, 2},
    {&bg6_1::kTile40Picture, 0, GeneratorCell, 0},
};

constexpr Run kBg6_2[] = {
    {&bg6_2::kTile32, 1, RubbleCell, 0},
    {&bg6_2::kTile33TwoPictures, 1, RubbleCell, 0},
};

constexpr Run kBg6_3[] = {
    {&bg6_3::kLayer0Channel4Frames, 0, TrenchCell, 0},
    {&bg6_3::kLayer2FarWalls4Frames, 0, TrenchCell, 2},
    {&bg6_3::kLayers1And3WallsLeftRight, 0, TrenchCell, 11},
    {&bg6_3::kLayer4WallsLeftRight, 0, TrenchCell, 14},
};

constexpr Run kBg6_4[] = {
    {&bg6_4::kLowerPlatformBlock8_10_16_18_24_26, 0, PlatformBlock, 1},
    {&bg6_4::kLowerPlatformBlock11_13_19_21_27_29, 0, PlatformBlock, 1},
    {&bg6_4::kLowerPlatformBlock32_34_40_42_48_50, 0, PlatformBlock, 1},
    {&bg6_4::kLoosePieces1_7, 0, LooseCell, 0},
    {&bg6_4::kLoosePieces14_15, 0, LooseCell, 0},
    {&bg6_4::kLoosePieces35_39, 0, LooseCell, 0},
    {&bg6_4::kLoosePieces56_63, 0, LooseCell, 0},
};

constexpr SheetDef kSheets[] = {
    {&bg1_1::kSheet, nullptr, kBg1},
    {&mother1::kSheet, nullptr, kMother1},
    {&mother1_3::kSheet, nullptr, kMother1_3},
    {&bg2_1::kSheet, nullptr, kBg2_1},
    {&bg2_2::kSheet, nullptr, kBg2_2},
    {&bg3_1::kSheet, nullptr, kBg3_1},
    {&bg4_2::kSheet, nullptr, kBg4_2},
    {&mother1_2::kSheet, nullptr, kMother1_2},
    {&bg_bonus::kSheet, nullptr, kBgBonus},
    {&mother2::kSheet, nullptr, kMother2},
    {&bg6_1::kSheet, nullptr, kBg6_1},
    {&bg6_2::kSheet, nullptr, kBg6_2},
    {&bg6_3::kSheet, nullptr, kBg6_3},
    {&bg6_4::kSheet, nullptr, kBg6_4},
};

}  // namespace

std::span<const SheetDef> TileSheets() { return kSheets; }

}  // namespace img
