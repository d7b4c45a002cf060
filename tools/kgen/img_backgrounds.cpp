// Full pictures and large scenery: skies and star fields (repeating down the
// screen where the game stacks them), clouds, the floating pieces, the tunnel,
// the wrecks, the ending pictures and the staff roll.
#include <algorithm>
#include <cmath>

#include "images.h"
#include "core/data/sheets/backgrounds.h"

namespace img {
namespace {

using namespace sheets;

constexpr Rgb kWhite{1, 1, 1};
constexpr const char* kSans = kFontSans;

double Smooth(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// ---------------------------------------------------------------- skies

// A night sky that repeats every picture height: nebula banks and stars.
struct SkyCtx {
  Rgb deep, mid, glow;
  uint32_t seed;
  double nebula;  // 0..1 strength of the nebula
};
void SkyTexel(double u, double v, const void* p, double out[4]) {
  const auto& c = *static_cast<const SkyCtx*>(p);
  const double n = Fbm(u, v, 3, 5, c.seed);
  const double m = Fbm(u + 0.37, v, 5, 4, c.seed + 11);
  const double neb = std::pow(Smooth(0.45, 0.8, n), 1.3) * c.nebula;
  Rgb col = Mix(c.deep, c.mid, std::clamp(m * 1.2 - 0.2, 0.0, 1.0) * 0.6);
  col = Mix(col, c.glow, neb);
  // stars: a sparse hash per texel, brighter where the hash is rarer
  const uint32_t ix = uint32_t(u * 4096), iy = uint32_t(v * 4096);
  uint32_t h = ix * 73856093u ^ iy * 19349663u ^ c.seed * 83492791u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  const double s = double(h & 0xFFFF) / 65535.0;
  if (s > 0.9975) col = Mix(col, kWhite, (s - 0.9975) / 0.0025 * 0.9 + 0.1);
  out[0] = col.r;
  out[1] = col.g;
  out[2] = col.b;
  out[3] = 1;
}

// A few large stars; each is drawn again one height up and down so the
// picture still repeats.
void BigStars(cairo_t* cr, int size, Rng& rng, int count) {
  for (int i = 0; i < count; ++i) {
    const double x = rng.Range(0, size), y = rng.Range(0, size), r = rng.Range(2, 5);
    for (double dy : {-double(size), 0.0, double(size)}) {
      Glow(cr, x, y + dy, r * 2.5, kWhite, {0.7, 0.8, 1}, 0.7);
      StrokeLine(cr, x - r * 3, y + dy, x + r * 3, y + dy, 0.8, kWhite, 0.6);
      StrokeLine(cr, x, y + dy - r * 3, x, y + dy + r * 3, 0.8, kWhite, 0.6);
    }
  }
}

void TitleBackground(cairo_t* cr, int size, Rng& rng) {
  const SkyCtx sky{{0.02, 0.03, 0.1}, {0.08, 0.06, 0.22}, {0.35, 0.3, 0.7}, 3, 0.8};
  PaintTexels(cr, {0, 0, double(size), double(size)}, SkyTexel, &sky);
  BigStars(cr, size, rng, 14);
}

// The column orb's cell is see-through (the pieces show the orb alone), so
// the sky darkens to black space around it: the cell then reads as a planet
// in a dark patch of the sky, not as a hole.
void DarkSpaceAroundOrb(cairo_t* cr) {
  const sheets::Region& orb = bg4_1::kColumnOrb;
  const double cx = orb.x + orb.w / 2.0, cy = orb.y + orb.h / 2.0;
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, orb.w * 0.72, cx, cy, orb.w * 1.9);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

void Stage4Sky(cairo_t* cr, int size, Rng& rng) {
  const SkyCtx sky{{0.1, 0.05, 0.06}, {0.3, 0.12, 0.08}, {0.8, 0.45, 0.25}, 5, 0.9};
  PaintTexels(cr, {0, 0, double(size), double(size)}, SkyTexel, &sky);
  DarkSpaceAroundOrb(cr);
  BigStars(cr, size, rng, 6);
}

// The falling column's orb, set into the stage-4 sky: the cell is cleared
// first, so that the column's pieces, drawn from 0.1 to 0.7 of its size,
// show the orb alone. A hot core in a ringed shell, the stage's orange.
void ColumnOrb(const Cell& c) {
  cairo_t* cr = c.cr;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_restore(cr);
  const double cx = c.art.Cx(), cy = c.art.Cy(), r = c.art.w / 2 - 3;
  Glow(cr, cx, cy, r + 2, {1, 0.75, 0.45}, {0.8, 0.3, 0.1}, 0.55);
  PathEllipse(cr, cx, cy, r * 0.82, r * 0.82);
  FillSphere(cr, {cx - r * 0.82, cy - r * 0.82, r * 1.64, r * 1.64}, {1, 0.85, 0.6}, {0.5, 0.15, 0.08});
  PathEllipse(cr, cx, cy, r * 0.6, r * 0.6);
  cairo_set_line_width(cr, 2.5);
  Source(cr, {0.45, 0.12, 0.05}, 0.8);
  cairo_stroke(cr);
  Glow(cr, cx, cy, r * 0.42, kWhite, {1, 0.6, 0.2}, 1.0);
}

void Stage5Sky(cairo_t* cr, int size, Rng& rng) {
  const SkyCtx sky{{0.01, 0.02, 0.06}, {0.04, 0.1, 0.2}, {0.2, 0.5, 0.6}, 7, 0.6};
  PaintTexels(cr, {0, 0, double(size), double(size)}, SkyTexel, &sky);
  BigStars(cr, size, rng, 10);
}

// ---------------------------------------------------------------- clouds

// A cumulus: a row of round puffs on a flat base, biggest in the middle,
// broken up by noise at a grain that suits the cell's size, lit from above
// and greyer underneath. The rim of the cell stays clear.
constexpr int kMaxPuffs = 9;
struct CloudCtx {
  uint32_t seed;
  double w, h;
  int puffs;
  double px[kMaxPuffs], py[kMaxPuffs], pr[kMaxPuffs];
  int grainX, grainY;  // noise cells across and down the cell
};
void CloudTexel(double u, double v, const void* p, double out[4]) {
  const auto& c = *static_cast<const CloudCtx*>(p);
  const double x = u * c.w, y = v * c.h;
  // body: the strongest puff; top: the puffs' height at this texel, blended
  // by their weight (-1 at a puff's top, 1 at its bottom), so the light has
  // no seams where two puffs meet.
  double body = 0, top = 0, weight = 0;
  for (int i = 0; i < c.puffs; ++i) {
    const double dx = (x - c.px[i]) / c.pr[i], dy = (y - c.py[i]) / c.pr[i];
    const double q = 1 - (dx * dx + dy * dy);
    if (q <= 0) continue;
    body = std::max(body, q);
    top += q * q * dy;
    weight += q * q;
  }
  if (weight > 0) top /= weight;
  const double n = FbmXY(u, v, c.grainX, c.grainY, 4, c.seed);
  const double base = 1 - Smooth(0.74, 0.9, v);
  // The noise frays the puffs' edges but makes nothing away from them.
  const double d = body * 1.3 * base + (n - 0.5) * 0.75 * Smooth(0.0, 0.35, body);
  const double a = Smooth(0.06, 0.42, d);
  const double edge = 1 - Smooth(0.9, 1.0, std::max(std::fabs(u * 2 - 1), std::fabs(v * 2 - 1)));
  const double lit = 1 - Smooth(-0.9, 0.7, top);
  const double shade = std::clamp(0.74 + 0.26 * lit - 0.1 * Smooth(0.55, 0.9, v) + (n - 0.5) * 0.12, 0.0, 1.0);
  out[0] = shade * 0.98;
  out[1] = shade;
  out[2] = std::min(1.0, shade * 1.04 + 0.02);
  out[3] = a * edge;
}
void CloudCell(const Cell& c) {
  Rng& r = *c.rng;
  CloudCtx ctx{};
  ctx.seed = uint32_t(r.Next());
  ctx.w = c.box.w;
  ctx.h = c.box.h;
  ctx.puffs = std::clamp(int(std::lround(c.box.w / c.box.h * 2.0)) + 1, 2, kMaxPuffs);
  for (int i = 0; i < ctx.puffs; ++i) {
    const double t = (i + 0.5) / ctx.puffs;
    const double bell = 0.7 + 0.4 * std::sin(kPi * t);
    const double rad = std::min(c.box.h * (0.26 + 0.08 * r.Unit()) * bell, c.box.w * 0.3);
    ctx.pr[i] = rad;
    ctx.px[i] = std::clamp(c.box.w * (0.14 + 0.72 * t) + r.Range(-1.0, 1.0) * rad * 0.25, rad * 0.9, c.box.w - rad * 0.9);
    ctx.py[i] = std::max(c.box.h * 0.66 - rad * 0.6 + r.Range(-1.0, 1.0) * rad * 0.12, rad + c.box.h * 0.07);
  }
  // Larger cells get a finer grain, small ones still some.
  ctx.grainX = std::max(3, int(c.box.w / 22));
  ctx.grainY = std::max(2, int(c.box.h / 22));
  PaintTexels(c.cr, c.box, CloudTexel, &ctx);
}

// ---------------------------------------------------------------- floating piece, grate, tunnel, debris

// Stage 4's floating piece: a rock with a fort on top, turned by the game.
void FloatingPiece(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art.Inset(6);
  Rng& r = *c.rng;
  cairo_new_path(cr);
  const int n = 14;
  for (int k = 0; k < n; ++k) {
    const double a = k * 2 * kPi / n;
    const double rad = r.Range(0.8, 1.0) * (std::sin(a) > 0 ? 1.0 : 0.85);
    cairo_line_to(cr, b.Cx() + std::cos(a) * b.w / 2 * rad, b.Cy() + std::sin(a) * b.h / 2 * rad);
  }
  cairo_close_path(cr);
  cairo_path_t* rock = cairo_copy_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(b.Cx() - 30, b.Cy() - 40, 10, b.Cx(), b.Cy(), b.w * 0.6);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.75, 0.6);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.28, 0.22);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_save(cr);
  cairo_append_path(cr, rock);
  cairo_clip(cr);
  for (int k = 0; k < 14; ++k) {
    const double x = b.x + r.Range(0.1, 0.9) * b.w, y = b.y + r.Range(0.1, 0.9) * b.h;
    StrokeLine(cr, x, y, x + r.Range(-40, 40), y + r.Range(-40, 40), 2, {0.25, 0.2, 0.16}, 0.6);
  }
  const CraftLook fort{{0.9, 0.9, 0.92}, {0.45, 0.46, 0.52}, {1, 0.55, 0.3}};
  DrawArmour(cr, {b.Cx() - 50, b.Cy() - 40, 100, 80}, fort, r, 0.9);
  for (double dx : {-70.0, 70.0}) DrawTurret(cr, b.Cx() + dx, b.Cy() + 10, 16, kPi, true, fort);
  cairo_restore(cr);
  cairo_append_path(cr, rock);
  cairo_set_line_width(cr, 3);
  Source(cr, {0.25, 0.2, 0.16});
  cairo_stroke(cr);
  cairo_path_destroy(rock);
}

// Ending 1's falling grate: a frame with a lattice of bars.
void Grate(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art.Inset(4);
  const Rgb bar{0.78, 0.78, 0.82}, dark{0.35, 0.35, 0.4};
  for (int i = 0; i <= 10; ++i) {
    const double t = b.x + b.w * i / 10, s = b.y + b.h * i / 10;
    cairo_rectangle(cr, t - 2.5, b.y, 5, b.h);
    FillShaded(cr, {t - 2.5, b.y, 5, b.h}, bar, dark);
    cairo_rectangle(cr, b.x, s - 2.5, b.w, 5);
    FillShaded(cr, {b.x, s - 2.5, b.w, 5}, bar, dark);
  }
  PathRoundRect(cr, b, 6);
  cairo_set_line_width(cr, 8);
  Source(cr, Scale(bar, 0.9));
  cairo_stroke(cr);
  for (double x : {b.x + 6, b.R() - 6})
    for (double y : {b.y + 6, b.B() - 6}) Glow(cr, x, y, 6, kWhite, {1, 0.4, 0.3}, 0.9);
}

// Stage 7's tunnel ring, drawn thirteen times zoomed and turned: a
// mechanical ring with a clear centre and clear corners.
void TunnelRing(const Cell& c) {
  cairo_t* cr = c.cr;
  const double cx = c.box.Cx(), cy = c.box.Cy(), ro = c.box.w / 2 - 2, ri = ro * 0.66;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, ro, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, ri, 2 * kPi, 0);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, ri, cx, cy, ro);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.92, 1);
  cairo_pattern_add_color_stop_rgb(p, 0.35, 0.6, 0.55, 0.7);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.26, 0.38);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  for (int k = 0; k < 16; ++k) {  // ribs and lamps
    const double a = k * kPi / 8;
    StrokeLine(cr, cx + std::cos(a) * ri, cy + std::sin(a) * ri, cx + std::cos(a) * ro,
               cy + std::sin(a) * ro, k % 2 ? 2 : 4, {0.25, 0.2, 0.3}, 0.9);
    if (k % 2 == 0)
      Glow(cr, cx + std::cos(a + kPi / 16) * (ri + 8), cy + std::sin(a + kPi / 16) * (ri + 8), 5, kWhite,
           {1, 0.5, 0.8}, 0.9);
  }
  for (double rr : {ri, ro}) {
    PathEllipse(cr, cx, cy, rr, rr);
    cairo_set_line_width(cr, 2);
    Source(cr, {0.95, 0.9, 1}, 0.9);
    cairo_stroke(cr);
  }
}

// Stage 7's flying debris: row 0 while approaching, row 1 glowing hot.
void FlyingDebris(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art.Inset(4);
  const double a = c.index * kPi / 8;
  cairo_save(cr);
  cairo_translate(cr, b.Cx(), b.Cy());
  cairo_rotate(cr, a);
  Rng shape(HashName("debris", c.style));
  cairo_new_path(cr);
  for (int k = 0; k < 7; ++k) {
    const double t = k * 2 * kPi / 7, rad = shape.Range(0.6, 1.0) * b.w / 2;
    cairo_line_to(cr, std::cos(t) * rad, std::sin(t) * rad * (0.6 + 0.4 * std::fabs(std::cos(a))));
  }
  cairo_close_path(cr);
  FillShaded(cr, {-b.w / 2, -b.h / 2, b.w, b.h}, {0.92, 0.88, 0.95}, {0.4, 0.36, 0.45});
  StrokeLine(cr, -b.w * 0.3, 0, b.w * 0.3, 0, 1.5, {0.3, 0.26, 0.34}, 0.8);
  cairo_restore(cr);
  if (c.style == 1) Glow(cr, b.Cx(), b.Cy(), b.w * 0.45, {1, 0.9, 0.7}, {1, 0.4, 0.5}, 0.55);
}

// ---------------------------------------------------------------- stage-5 pictures

// Object 661: a ringed planet on a clear background.
struct PlanetCtx {
  uint32_t seed;
  double r;  // radius in 0..1 of the half box
};
void PlanetTexel(double u, double v, const void* p, double out[4]) {
  const auto& c = *static_cast<const PlanetCtx*>(p);
  const double x = (u * 2 - 1) / c.r, y = (v * 2 - 1) / c.r;
  const double d2 = x * x + y * y;
  if (d2 > 1.0) {  // atmosphere halo
    const double halo = std::max(0.0, 1 - (std::sqrt(d2) - 1) * 12);
    out[0] = 0.6, out[1] = 0.8, out[2] = 1;
    out[3] = halo * 0.6;
    return;
  }
  const double z = std::sqrt(1 - d2);
  const double lat = y, lon = x / (z + 0.2);
  const double bands = std::sin(lat * 9 + 2 * Fbm(u, v, 4, 4, c.seed)) * 0.5 + 0.5;
  const double light = std::clamp(0.25 + 0.85 * (-0.5 * x - 0.45 * y + 0.75 * z), 0.05, 1.0);
  Rgb col = Mix({0.75, 0.55, 0.35}, {0.95, 0.85, 0.65}, bands);
  col = Mix(col, {0.6, 0.4, 0.3}, Smooth(0.6, 0.8, Fbm(u + lon * 0.05, v, 8, 3, c.seed + 4)) * 0.5);
  const double rim = std::pow(1 - z, 3) * 0.6;
  out[0] = col.r * light + rim * 0.4;
  out[1] = col.g * light + rim * 0.6;
  out[2] = col.b * light + rim * 0.9;
  out[3] = 1;
}
void PlanetPicture(cairo_t* cr, int size, Rng&) {
  const double s = size;
  // the far half of the ring behind the planet
  auto ring = [&](bool front) {
    cairo_save(cr);
    cairo_translate(cr, s / 2, s / 2);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 1, 0.28);
    cairo_rectangle(cr, -s, front ? 0 : -s, 2 * s, s);
    cairo_clip(cr);
    for (int k = 0; k < 5; ++k) {
      cairo_arc(cr, 0, 0, s * (0.34 + 0.025 * k), 0, 2 * kPi);
      cairo_set_line_width(cr, s * 0.02);
      Source(cr, Mix({0.9, 0.8, 0.65}, {0.6, 0.5, 0.45}, k / 4.0), 0.75);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  };
  ring(false);
  const PlanetCtx ctx{21, 0.6};
  PaintTexels(cr, {s * 0.1, s * 0.1, s * 0.8, s * 0.8}, PlanetTexel, &ctx);
  ring(true);
}

// Object 662 and its exploded state (a-bg5-3, a-ending1-3): a derelict
// battle station. The exploded version is the same station broken apart, so
// the switch between the two pictures keeps the outline.
void Station(cairo_t* cr, double s, bool broken, Rng& rng) {
  const CraftLook l = broken ? CraftLook{{0.6, 0.55, 0.52}, {0.22, 0.2, 0.2}, {1, 0.45, 0.15}}
                             : CraftLook{{0.88, 0.88, 0.92}, {0.42, 0.43, 0.5}, {1, 0.6, 0.35}};
  const double cx = s / 2, cy = s / 2;
  // Both pictures draw the same parts from the same seeds; the broken one
  // pushes the outer pods away and loses two spars.
  for (int k = 0; k < 4; ++k) {
    Rng part(HashName("station pod", k));
    const double a = k * kPi / 2 + kPi / 4;
    const double drift = part.Range(10, 30);
    const double reach = s * 0.36 + (broken ? drift : 0);
    const double px = cx + std::cos(a) * reach, py = cy + std::sin(a) * reach;
    if (!broken || k % 2) StrokeLine(cr, cx, cy, px, py, s * 0.035, l.shade);
    DrawArmour(cr, {px - s * 0.08, py - s * 0.06, s * 0.16, s * 0.12}, l, part, broken ? 0.2 : 0.8);
  }
  PathEllipse(cr, cx, cy, s * 0.3, s * 0.3);
  cairo_set_line_width(cr, s * 0.05);
  Source(cr, l.shade);
  cairo_stroke(cr);
  PathEllipse(cr, cx, cy, s * 0.3, s * 0.3);
  cairo_set_line_width(cr, s * 0.03);
  Source(cr, l.hull);
  cairo_stroke(cr);
  Rng core(HashName("station core"));
  DrawArmour(cr, {cx - s * 0.16, cy - s * 0.2, s * 0.32, s * 0.4}, l, core, broken ? 0.3 : 1.0);
  if (broken) {
    for (int i = 0; i < 18; ++i) {
      const double x = cx + rng.Range(-0.35, 0.35) * s, y = cy + rng.Range(-0.35, 0.35) * s;
      Glow(cr, x, y, rng.Range(8, 26), {1, 0.9, 0.6}, {1, 0.35, 0.1}, 0.85);
    }
    for (int i = 0; i < 10; ++i) {
      const double x = cx + rng.Range(-0.3, 0.3) * s, y = cy + rng.Range(-0.3, 0.3) * s;
      StrokeLine(cr, x, y, x + rng.Range(-60, 60), y + rng.Range(-60, 60), 3, {0.1, 0.08, 0.08}, 0.8);
    }
  }
}
void StationIntact(cairo_t* cr, int size, Rng& rng) { Station(cr, size, false, rng); }
void StationBroken(cairo_t* cr, int size, Rng& rng) { Station(cr, size, true, rng); }

// ---------------------------------------------------------------- stage 7 / endings

// The stage-7 cut-in and the Ending-1 backdrop: the inside of the final
// fortress, a shaft that repeats every picture height.
void FortressShaft(cairo_t* cr, int size, Rng&) {
  const double s = size;
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, s, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.12, 0.08, 0.16);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 0.32, 0.24, 0.4);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.08, 0.16);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  const CraftLook wall{{0.62, 0.55, 0.7}, {0.25, 0.2, 0.3}, {1, 0.45, 0.75}};
  for (int col = 0; col < 2; ++col) {  // wall panels both sides, repeating down
    const double x = col == 0 ? 0 : s - 120;
    for (double y = 0; y < s; y += 128) {
      Rng r(HashName("shaft", uint64_t(y) * 2 + col));
      DrawArmour(cr, {x + 6, y + 4, 108, 120}, wall, r, 0.6);
    }
  }
  for (double y = 0; y < s; y += 64) {  // cross girders
    StrokeLine(cr, 120, y + 32, s - 120, y + 32, 4, {0.2, 0.16, 0.26}, 0.9);
    Glow(cr, s / 2, y + 32, 7, kWhite, wall.accent, 0.8);
  }
  for (int k = 0; k < 6; ++k) {  // pipes running the full height
    const double x = 140 + k * 46;
    cairo_rectangle(cr, x, 0, 10, s);
    FillShaded(cr, {x, 0, 10, s}, {0.7, 0.62, 0.78}, {0.3, 0.24, 0.36});
  }
}

// Ending 6's closing picture: dawn over a planet's rim.
void Dawn(cairo_t* cr, int size, Rng& rng) {
  const double s = size;
  const SkyCtx sky{{0.02, 0.03, 0.1}, {0.1, 0.08, 0.25}, {0.4, 0.35, 0.6}, 9, 0.4};
  PaintTexels(cr, {0, 0, s, s}, SkyTexel, &sky);
  BigStars(cr, size, rng, 6);
  cairo_arc(cr, s / 2, s * 1.9, s * 1.25, 0, 2 * kPi);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, s * 0.6, 0, s);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.25, 0.45, 0.7);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.1, 0.2);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  GlowEllipse(cr, s / 2, s * 0.66, s * 0.55, s * 0.08, {1, 0.95, 0.8}, {1, 0.6, 0.35}, 0.9);
  Glow(cr, s * 0.5, s * 0.64, s * 0.1, kWhite, {1, 0.85, 0.6}, 1);
}

// Ending 3-6 rockets (nose up) and their flames.
void Rocket(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art.Inset(6, 4);
  const CraftLook l = c.style == 0 ? CraftLook{{0.98, 0.97, 0.95}, {0.6, 0.58, 0.56}, {1, 0.4, 0.3}}
                                   : CraftLook{{0.95, 0.96, 1}, {0.55, 0.58, 0.68}, {0.4, 0.7, 1}};
  const double cx = b.Cx(), w = b.w / 2;
  for (double s : {-1.0, 1.0}) {  // fins
    cairo_move_to(cr, cx + s * w * 0.55, b.B() - 110);
    cairo_line_to(cr, cx + s * w, b.B() - 20);
    cairo_line_to(cr, cx + s * w, b.B());
    cairo_line_to(cr, cx + s * w * 0.55, b.B() - 30);
    cairo_close_path(cr);
    FillShaded(cr, b, l.hull, l.shade);
  }
  cairo_move_to(cr, cx, b.y);
  cairo_curve_to(cr, cx + w * 0.6, b.y + 60, cx + w * 0.62, b.y + 120, cx + w * 0.62, b.y + 170);
  cairo_line_to(cr, cx + w * 0.62, b.B() - 14);
  cairo_line_to(cr, cx - w * 0.62, b.B() - 14);
  cairo_line_to(cr, cx - w * 0.62, b.y + 170);
  cairo_curve_to(cr, cx - w * 0.62, b.y + 120, cx - w * 0.6, b.y + 60, cx, b.y);
  cairo_close_path(cr);
  FillShaded(cr, b, l.hull, l.shade);
  for (double y : {b.y + 90.0, b.y + 200.0, b.y + 330.0})
    StrokeLine(cr, cx - w * 0.62, y, cx + w * 0.62, y, 3, l.accent, 0.9);
  Canopy(cr, cx, b.y + 130, w * 0.18, w * 0.18);
  PathRoundRect(cr, {cx - w * 0.4, b.B() - 16, w * 0.8, 14}, 3);
  Source(cr, Scale(l.shade, 0.5));
  cairo_fill(cr);
}

void RocketFlame(const Cell& c) {
  Flame(c.cr, c.art.Cx(), c.art.y + 2, c.art.w * 0.7, c.art.h * (0.8 + 0.07 * c.index), c.index / 3.0,
        {1, 0.97, 0.8}, {1, 0.7, 0.45});
  Glow(c.cr, c.art.Cx(), c.art.y + 12, c.art.w * 0.45, kWhite, {1, 0.8, 0.55}, 0.8);
}

// ---------------------------------------------------------------- staff roll

struct Credit {
  const char* role;
  const char* name;
};
constexpr Credit kCredits[] = {
    {"GAME DESIGN", "THE KELVASH TEAM"}, {"PROGRAM", "THE KELVASH TEAM"},
    {"GRAPHICS", "THE KELVASH TEAM"},    {"MUSIC & SOUND", "THE KELVASH TEAM"},
    {"STAGE DESIGN", "THE KELVASH TEAM"}, {"TEST PLAY", "EVERY PILOT"},
};

void CreditLines(cairo_t* cr, Box b, int first, int n) {
  double y = b.y;
  for (int i = first; i < first + n && i < int(std::size(kCredits)); ++i) {
    TextCentred(cr, {b.x, y, b.w, 20}, kCredits[i].role, kSans, 15, {1, 0.85, 0.5});
    TextCentred(cr, {b.x, y + 22, b.w, 20}, kCredits[i].name, kSans, 14, kWhite);
    y += 64;
  }
}

// Stage 5's staff strips (a-staff1): a column of credits and two titles.
void StaffColumn(const Cell& c) { CreditLines(c.cr, c.art.Inset(6, 20), 0, 6); }
void StaffTitle(const Cell& c) {
  TextCentred(c.cr, c.art.Inset(6, 10), c.style == 0 ? "STAFF" : "THANK YOU", kSans, 30, kWhite);
  StrokeLine(c.cr, c.art.x + 14, c.art.B() - 8, c.art.R() - 14, c.art.B() - 8, 2, {1, 0.85, 0.5}, 0.9);
}

// Ending 7's staff pictures: scenes with the credits set in them.
void PictureFrame(cairo_t* cr, Box b, uint32_t seed, Rgb glow) {
  const SkyCtx sky{{0.02, 0.03, 0.1}, {0.06, 0.08, 0.2}, glow, seed, 0.7};
  PaintTexels(cr, b, SkyTexel, &sky);
  PathRoundRect(cr, b.Inset(3), 8);
  cairo_set_line_width(cr, 3);
  Source(cr, {0.7, 0.8, 1}, 0.9);
  cairo_stroke(cr);
}

void StaffPicture1(cairo_t* cr, int size, Rng&) {
  const Box b{0, 0, double(size), double(size)};
  PictureFrame(cr, b, 31, {0.3, 0.4, 0.8});
  DrawCraft(cr, Design::kFighter, 256, 392, 76, 0.2, 0, kLookPlayer);
  Glow(cr, 256, 482, 28, kWhite, {1, 0.75, 0.5}, 0.7);
  TextCentred(cr, {0, 30, b.w, 40}, "KelvasH", kFontLogo, 40, kWhite);
  CreditLines(cr, {40, 90, b.w - 80, 200}, 0, 3);
}

void StaffPicture2(cairo_t* cr, int size, Rng&) {
  const Box pic{64, 0, double(size) - 64, double(size)};
  PictureFrame(cr, pic, 37, {0.6, 0.35, 0.6});
  CreditLines(cr, {pic.x + 30, 60, pic.w - 60, 200}, 3, 3);
  TextCentred(cr, {pic.x, 300, pic.w, 40}, "AND YOU", kSans, 32, {1, 0.9, 0.6});
  DrawCraft(cr, Design::kFighter, pic.Cx(), 420, 50, 0, 0, kLookPlayer);
}

// The strip beside it: the words set down its length.
void StaffStrip(const Cell& c) {
  cairo_t* cr = c.cr;
  cairo_rectangle(cr, c.box.x, c.box.y, c.box.w, c.box.h);
  cairo_pattern_t* p = cairo_pattern_create_linear(c.box.x, 0, c.box.R(), 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.1, 0.15, 0.35);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.03, 0.05, 0.15);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_save(cr);
  cairo_translate(cr, c.box.Cx(), c.box.Cy());
  cairo_rotate(cr, -kPi / 2);
  TextCentred(cr, {-240, -20, 480, 40}, "THE END OF THE JOURNEY", kSans, 26, kWhite);
  cairo_restore(cr);
}

void LastPicture(cairo_t* cr, int size, Rng&) {
  const double s = size;
  cairo_pattern_t* p = cairo_pattern_create_radial(s / 2, s / 2, 2, s / 2, s / 2, s * 0.7);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.2, 0.3, 0.6);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.02, 0.03, 0.1);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  DrawCraft(cr, Design::kFighter, s / 2, s * 0.42, s * 0.3, 0, 0, kLookPlayer);
  TextCentred(cr, {0, s * 0.75, s, s * 0.2}, "END", kSans, 13, kWhite);
}

// ---------------------------------------------------------------- tables

constexpr Run kKumo[] = {
    {&kumo1::kCloudKind11, 1, CloudCell, 0},
    {&kumo1::kCloudKind12, 1, CloudCell, 1},
};

constexpr Run kKumoS[] = {
    {&kumo1_s::kCloudKind0, 1, CloudCell, 0},
    {&kumo1_s::kCloudKind1, 1, CloudCell, 1},
    {&kumo1_s::kCloudKind2, 1, CloudCell, 0},
    {&kumo1_s::kCloudKind3, 1, CloudCell, 1},
    {&kumo1_s::kCloudKind4, 1, CloudCell, 0},
    {&kumo1_s::kCloudKind5, 1, CloudCell, 1},
    {&kumo1_s::kCloudKind6, 1, CloudCell, 0},
    {&kumo1_s::kCloudKind7, 1, CloudCell, 1},
    {&kumo1_s::kCloudKind8, 1, CloudCell, 0},
    {&kumo1_s::kCloudKind9, 1, CloudCell, 1},
    {&kumo1_s::kCloudKind10, 1, CloudCell, 0},
};

constexpr Run kBg4_3[] = {
    {&bg4_3::kFloatingPieceStageBG4, 1, FloatingPiece, 0},
};
constexpr Run kAmi[] = {
    {&ami::kFallingGrateStageBG30, 1, Grate, 0},
};
constexpr Run kBg7_1[] = {
    {&bg7_1::kTunnelRing, 0, TunnelRing, 0},
};
constexpr Run kBg7_2[] = {
    {&bg7_2::kDebris697Approaching, 1, FlyingDebris, 0},
    {&bg7_2::kDebris697CloseAndDeadly, 1, FlyingDebris, 1},
};
constexpr Run kStaff1[] = {
    {&staff1::kStaffStrip21, 1, StaffColumn, 0},
    {&staff1::kStaffStrip29, 1, StaffTitle, 0},
    {&staff1::kStaffStrip22, 1, StaffTitle, 1},
};
constexpr Run kStaff3[] = {
    {&staff3::kStrip28, 0, StaffStrip, 0},
};
constexpr Run kEnding1_1[] = {
    {&ending1_1::kRocket669, 1, Rocket, 0},
    {&ending1_1::kRocket674, 1, Rocket, 1},
    {&ending1_1::kFlameFrames, 1, RocketFlame, 0},
};

constexpr Run kBg4_1[] = {
    {&bg4_1::kColumnOrb, 0, ColumnOrb, 0},
};

constexpr SheetDef kSheets[] = {
    {&kumo1::kSheet, nullptr, kKumo},
    {&kumo1_s::kSheet, nullptr, kKumoS},
    {&titel_bg::kSheet, TitleBackground, {}},
    {&bg4_1::kSheet, Stage4Sky, kBg4_1},
    {&bg4_3::kSheet, nullptr, kBg4_3},
    {&bg5_1::kSheet, Stage5Sky, {}},
    {&bg5_2::kSheet, PlanetPicture, {}},
    {&bg5_3::kSheet, StationIntact, {}},
    {&ending1_3::kSheet, StationBroken, {}},
    {&staff1::kSheet, nullptr, kStaff1},
    {&bg7_1::kSheet, nullptr, kBg7_1},
    {&bg7_2::kSheet, nullptr, kBg7_2},
    {&cut_1::kSheet, FortressShaft, {}},
    {&ami::kSheet, nullptr, kAmi},
    {&ending1_1::kSheet, nullptr, kEnding1_1},
    {&ending1_2::kSheet, Dawn, {}},
    {&staff2::kSheet, StaffPicture1, {}},
    {&staff3::kSheet, StaffPicture2, kStaff3},
    {&staff4::kSheet, LastPicture, {}},
};

}  // namespace

std::span<const SheetDef> BackgroundSheets() { return kSheets; }

}  // namespace img
