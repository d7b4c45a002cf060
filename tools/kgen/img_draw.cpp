// The drawing kit shared by every sheet family.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "images.h"

namespace img {

// ---------------------------------------------------------------- basics

uint64_t Rng::Next() {
  // This is SplitMix64: the state itself only steps by a fixed odd constant, wrapping at 64 bits,
  // and the shifts and multiplies below scramble a copy. Neighbouring seeds therefore still give
  // unrelated output.
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result is
// at least 0 and always below 1.
double Rng::Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
// For n of zero or less it returns 0 without drawing a number, so the sequence does not advance.
// The remainder bias is negligible for small n.
int Rng::Below(int n) { return n <= 0 ? 0 : int(Next() % uint64_t(n)); }

// Mixes in one byte at a time, xor before multiply in the FNV-1a manner. A salt of 0 leaves the
// starting value alone, an empty name returns that starting value, and text must be a valid
// terminated string.
uint64_t HashName(const char* text, uint64_t salt) {
  uint64_t h = 1469598103934665603ull ^ (salt * 0x9E3779B97F4A7C15ull);
  // The uint8_t cast stops bytes above 127 from being sign-extended where char is signed, which
  // would make the hash differ between platforms.
  for (const char* p = text; *p; ++p) h = (h ^ uint8_t(*p)) * 1099511628211ull;
  return h;
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate past them.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }
void Source(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// ---------------------------------------------------------------- paths

void PathPolygon(cairo_t* cr, std::span<const double> xy) {
  // Numbers are read as x, y pairs, and a trailing odd number is ignored. The path is only
  // appended, so the caller still has to fill or stroke it.
  cairo_new_sub_path(cr);
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    if (i == 0) cairo_move_to(cr, xy[0], xy[1]);
    else cairo_line_to(cr, xy[i], xy[i + 1]);
  }
  cairo_close_path(cr);
}

// Takes the right half of a symmetric outline, top to bottom, and walks back up with x negated.
// For example (0,-1), (0.2,0.5), (0,0.9) continues with (0,0.9), (-0.2,0.5), (0,-1). Points on the
// axis are visited twice, which adds only zero-length segments.
void PathMirrored(cairo_t* cr, std::span<const double> half) {
  cairo_new_sub_path(cr);
  const size_t n = half.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    if (i == 0) cairo_move_to(cr, half[0], half[1]);
    else cairo_line_to(cr, half[2 * i], half[2 * i + 1]);
  }
  // Testing before decrementing lets the unsigned index run from n-1 down to 0 without wrapping,
  // and an empty list skips the loop.
  for (size_t i = n; i-- > 0;) cairo_line_to(cr, -half[2 * i], half[2 * i + 1]);
  cairo_close_path(cr);
}

void PathRoundRect(cairo_t* cr, Box b, double r) {
  // Caps the radius at half the shorter side so opposite corners cannot overlap. At exactly that
  // limit, as with a 0.28 by 1.6 box and radius 0.14, the shape becomes a capsule.
  r = std::min(r, std::min(b.w, b.h) / 2);
  cairo_new_sub_path(cr);
  // Only the corners are drawn explicitly: cairo_arc joins the current point to the start of each
  // arc with a line, and those lines are the straight sides.
  cairo_arc(cr, b.R() - r, b.y + r, r, -kPi / 2, 0);
  cairo_arc(cr, b.R() - r, b.B() - r, r, 0, kPi / 2);
  cairo_arc(cr, b.x + r, b.B() - r, r, kPi / 2, kPi);
  cairo_arc(cr, b.x + r, b.y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void PathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A zero scale would make the matrix singular and put the context into a permanent error state,
  // so a flat ellipse adds no path at all.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  // The path survives the restore but the scale does not, so a later stroke has even width all
  // round instead of being stretched with the ellipse.
  cairo_restore(cr);
}

// ---------------------------------------------------------------- shading

void FillShaded(cairo_t* cr, Box b, Rgb light, Rgb dark, double alpha) {
  // The box sets only where the gradient runs, from top left to bottom right. The shape filled is
  // the current path, which is gone on return, so callers that also want an outline must copy or
  // rebuild it.
  cairo_pattern_t* p = cairo_pattern_create_linear(b.x, b.y, b.R(), b.B());
  cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, alpha);
  // A 45% mix placed at 55% of the way is a little lighter than a straight blend would be there,
  // so the light tone reaches further across the shape.
  const Rgb mid = Mix(light, dark, 0.45);
  cairo_pattern_add_color_stop_rgba(p, 0.55, mid.r, mid.g, mid.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, dark.r, dark.g, dark.b, alpha);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_new_path(cr);
}

void FillSphere(cairo_t* cr, Box b, Rgb light, Rgb dark, double alpha) {
  // The gradient starts at a small circle up and left of the middle and ends at a centred circle.
  // For a box from -1 to 1 the outer radius is 1.24 and the highlight sits at (-0.28, -0.36) with
  // radius 0.062. Like FillShaded, this uses up the current path.
  const double r = std::max(b.w, b.h) * 0.62;
  cairo_pattern_t* p = cairo_pattern_create_radial(b.x + b.w * 0.36, b.y + b.h * 0.32, r * 0.05,
                                                   b.Cx(), b.Cy(), r);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.18, light.r, light.g, light.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, dark.r, dark.g, dark.b, alpha);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_new_path(cr);
}

// Leaves its line width and colour set on the context, and strokes any path still pending along
// with the new line.
void StrokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c,
                double alpha) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_set_line_width(cr, width);
  Source(cr, c, alpha);
  cairo_stroke(cr);
}

// Draws the picture once into a group and reuses that image for both the rim and the final paint,
// so draw runs a single time. alpha fades the rim only, and state changes made by draw end with
// its group.
void WithRim(cairo_t* cr, DrawFn draw, const void* ctx, Rgb rim, double width, double alpha) {
  cairo_push_group(cr);
  draw(cr, ctx);
  cairo_pattern_t* picture = cairo_pop_group(cr);
  // The rim: the picture's coverage, stamped in the rim colour around a
  // circle of the rim's width (and half of it, for a solid band).
  cairo_push_group(cr);
  Source(cr, rim);
  for (double r : {width, width / 2}) {
    for (int k = 0; k < 16; ++k) {
      const double a = k * kPi / 8;
      cairo_matrix_t m;
      // A pattern matrix maps from the target into the picture, so translating it by minus the
      // offset moves the stamp by plus the offset. Sixteen stamps per radius lie 22.5 degrees
      // apart.
      cairo_matrix_init_translate(&m, -r * std::cos(a), -r * std::sin(a));
      cairo_pattern_set_matrix(picture, &m);
      cairo_mask(cr, picture);
    }
  }
  cairo_pattern_t* band = cairo_pop_group(cr);
  cairo_set_source(cr, band);
  // The stamps are collected at full strength in their own group and faded here once. Fading each
  // stamp instead would leave darker patches where they overlap.
  cairo_paint_with_alpha(cr, alpha);
  cairo_pattern_destroy(band);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  // The picture still carries the offset of the last stamp, so the matrix must be reset or the
  // picture would land beside its rim.
  cairo_pattern_set_matrix(picture, &identity);
  cairo_set_source(cr, picture);
  cairo_paint(cr);
  cairo_pattern_destroy(picture);
}

void Glow(cairo_t* cr, double cx, double cy, double r, Rgb core, Rgb edge, double alpha) {
  GlowEllipse(cr, cx, cy, r, r, core, edge, alpha);
}

void GlowEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb core, Rgb edge,
                 double alpha) {
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  // The gradient is built for a unit circle and the scale above stretches it into an ellipse. Its
  // last stop has zero alpha at radius 1, so the filled disc shows no edge.
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0, core.r, core.g, core.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.25, core.r, core.g, core.b, alpha * 0.85);
  cairo_pattern_add_color_stop_rgba(p, 0.55, edge.r, edge.g, edge.b, alpha * 0.4);
  cairo_pattern_add_color_stop_rgba(p, 1, edge.r, edge.g, edge.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void Canopy(cairo_t* cr, double cx, double cy, double rx, double ry) {
  PathEllipse(cr, cx, cy, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy - ry, cx, cy + ry);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.80, 0.93, 1.0);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 0.45, 0.62, 0.85);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.30, 0.40, 0.62);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The reflection is centred up and left but stays within the glass: it spans -0.6 to 0.1 of rx
  // and -0.65 to -0.05 of ry.
  PathEllipse(cr, cx - rx * 0.25, cy - ry * 0.35, rx * 0.35, ry * 0.3);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_fill(cr);
}

void Flame(cairo_t* cr, double cx, double top, double width, double length, double phase,
           Rgb core, Rgb outer, double alpha) {
  // The tip sways once per unit of phase, by up to 12% of the width, while the length pulses twice
  // between 70% and 100%. At phase 0 the flame is full length and upright, at 0.25 it is 70% long
  // with the tip at +0.12 width. Whole phases match, so an animation can loop.
  const double wob = std::sin(phase * 2 * kPi) * 0.12;
  const double len = length * (0.85 + 0.15 * std::cos(phase * 2 * kPi * 2));
  cairo_save(cr);
  // outer tongue
  cairo_move_to(cr, cx - width / 2, top);
  // Both curves end at the same swayed tip while the root corners stay fixed at top, so the flame
  // bends without coming away from its nozzle.
  cairo_curve_to(cr, cx - width / 2, top + len * 0.45, cx + width * wob, top + len * 0.75,
                 cx + width * wob, top + len);
  cairo_curve_to(cr, cx + width * wob, top + len * 0.75, cx + width / 2, top + len * 0.45,
                 cx + width / 2, top);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(cx, top, cx, top + len);
  cairo_pattern_add_color_stop_rgba(p, 0, outer.r, outer.g, outer.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.6, outer.r, outer.g * 0.8, outer.b * 0.6, alpha * 0.6);
  cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g * 0.6, outer.b * 0.4, 0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // inner core
  const double iw = width * 0.45, il = len * 0.55;
  // The core has 45% of the width and 55% of the length, and its tip stays on the centre line
  // while the outer tongue moves round it.
  cairo_move_to(cr, cx - iw / 2, top);
  cairo_curve_to(cr, cx - iw / 2, top + il * 0.5, cx, top + il * 0.8, cx, top + il);
  cairo_curve_to(cr, cx, top + il * 0.8, cx + iw / 2, top + il * 0.5, cx + iw / 2, top);
  cairo_close_path(cr);
  p = cairo_pattern_create_linear(cx, top, cx, top + il);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.5, core.r, core.g, core.b, alpha * 0.9);
  cairo_pattern_add_color_stop_rgba(p, 1, core.r, core.g, core.b, 0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- noise

static double Lattice(int x, int y, int px, int py, uint32_t seed) {
  // Wraps the coordinate into 0 to px-1, negatives included: with px 8, -1 becomes 7. This wrap is
  // what makes the noise tile, and the period must be positive because it is a divisor.
  x = ((x % px) + px) % px;
  y = ((y % py) + py) % py;
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Keeps 24 bits of the hash and divides by 2^24, giving a value from 0 up to but not including
  // 1.
  return double(h & 0xFFFFFF) / double(0x1000000);
}

double Noise(double x, double y, int period, uint32_t seed) { return NoiseXY(x, y, period, period, seed); }

// x and y count whole tiles, not cells: 0 to 1 spans px cells across and py down, and the pattern
// repeats at 1. With x 0.3 and px 8, fx is 2.4, so the sample lies 0.4 of the way from column 2 to
// column 3.
double NoiseXY(double x, double y, int px, int py, uint32_t seed) {
  const double fx = x * px, fy = y * py;
  // floor rather than a plain cast, which would round negative coordinates toward zero and leave a
  // fold at the origin.
  const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  double tx = fx - ix, ty = fy - iy;
  // Smoothstep flattens the slope at lattice points and so hides the grid: 0.4 becomes 0.352,
  // while 0 and 1 stay put.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = Lattice(ix, iy, px, py, seed), b = Lattice(ix + 1, iy, px, py, seed);
  const double c = Lattice(ix, iy + 1, px, py, seed), d = Lattice(ix + 1, iy + 1, px, py, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double Fbm(double x, double y, int period, int octaves, uint32_t seed) {
  return FbmXY(x, y, period, period, octaves, seed);
}

// Sums octaves of halving strength and doubling frequency. Because the periods stay whole numbers
// every octave still tiles at 1, and the sum does too. At least one octave is required, since the
// result is divided by the total weight.
double FbmXY(double x, double y, int px, int py, int octaves, uint32_t seed) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // Shifting the seed gives each octave its own lattice, so the layers do not line up with one
    // another.
    sum += amp * NoiseXY(x, y, px, py, seed + 101u * o);
    norm += amp;
    amp *= 0.5;
    px *= 2;
    py *= 2;
  }
  // Brings the sum back to the 0 to 1 range: three octaves weigh 0.5 + 0.25 + 0.125 = 0.875.
  return sum / norm;
}

// Calls f once per texel and paints the result at the box corner. One texel is made per user-space
// unit, so the texels match pixels only when the context is unscaled.
void PaintTexels(cairo_t* cr, Box b, TexelFn f, const void* ctx) {
  const int w = int(std::lround(b.w)), h = int(std::lround(b.h));
  if (w <= 0 || h <= 0) return;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // Cairo requires a flush before its pixels are touched directly and cairo_surface_mark_dirty
  // afterwards, or it may work from stale contents.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  double out[4];
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      // Reset for every texel, so a callback that writes only colour stays opaque and nothing
      // leaks in from the previous texel. Coordinates are passed at texel centres.
      out[0] = out[1] = out[2] = 0;
      out[3] = 1;
      f((x + 0.5) / w, (y + 0.5) / h, ctx, out);
      const double a = std::clamp(out[3], 0.0, 1.0);
      // ARGB32 stores colour premultiplied by alpha. A value of 0.5 at alpha 0.5 is stored as 64,
      // next to an alpha byte of 128. Clamping before multiplying keeps each channel from
      // exceeding alpha.
      auto q = [a](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * a * 255)); };
      row[x] = (uint32_t(std::lround(a * 255)) << 24) | (q(out[0]) << 16) | (q(out[1]) << 8) |
               q(out[2]);
    }
  }
  cairo_surface_mark_dirty(s);
  cairo_save(cr);
  cairo_rectangle(cr, b.x, b.y, w, h);
  cairo_clip(cr);
  cairo_set_source_surface(cr, s, b.x, b.y);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

// ---------------------------------------------------------------- plates

struct GrimeCtx {
  Rgb base;
  double grime;
  uint32_t seed;
  // Box size, used to turn the 0 to 1 texel coordinates back into pixels so the grain has the same
  // scale on plates of any size.
  double w, h;
};

static void GrimeTexel(double u, double v, const void* ctx, double out[4]) {
  const auto& g = *static_cast<const GrimeCtx*>(ctx);
  // Eight cells per 64 pixels makes the coarsest blotches 8 pixels wide, with the two further
  // octaves at 4 and 2 pixels.
  const double n = Fbm(u * g.w / 64.0, v * g.h / 64.0, 8, 3, g.seed);
  // Grime only darkens, by up to 35% at full strength, and the fine noise adds at most 2% either
  // way. The slight overshoot above 1 is clamped in PaintTexels.
  const double k = 1.0 - g.grime * 0.35 * n + 0.04 * (Noise(u * g.w / 4, v * g.h / 4, 64, g.seed + 7) - 0.5);
  out[0] = g.base.r * k;
  out[1] = g.base.g * k;
  out[2] = g.base.b * k;
  out[3] = 1;
}

// Replaces what is there, alpha included, instead of blending over it, so alpha 0 erases the box.
// With antialiasing off the edges stay hard and do not mix with neighbouring pixels.
void SolidBox(cairo_t* cr, Box b, Rgb c, double alpha) {
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  Source(cr, c, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Takes exactly one number from rng whatever the style, so changing bevel, seams or rivets does
// not shift what later users of the same generator get.
void MetalPlate(cairo_t* cr, Box b, const PlateStyle& s, Rng& rng) {
  const GrimeCtx g{s.base, s.grime, uint32_t(rng.Next()), b.w, b.h};
  PaintTexels(cr, b, GrimeTexel, &g);
  const Rgb hi = Mix(s.base, {1, 1, 1}, 0.45), lo = Scale(s.base, 0.55);
  if (s.bevel > 0) {
    // The lines are inset by half their width so the bevel lies wholly inside the box. The left
    // and top edges are light and the right and bottom dark, as if lit from the top left.
    const double d = s.bevel;
    cairo_set_line_width(cr, d);
    Source(cr, hi, 0.9);
    cairo_move_to(cr, b.x + d / 2, b.B() - d / 2);
    cairo_line_to(cr, b.x + d / 2, b.y + d / 2);
    cairo_line_to(cr, b.R() - d / 2, b.y + d / 2);
    cairo_stroke(cr);
    Source(cr, lo, 0.9);
    cairo_move_to(cr, b.R() - d / 2, b.y + d / 2);
    cairo_line_to(cr, b.R() - d / 2, b.B() - d / 2);
    cairo_line_to(cr, b.x + d / 2, b.B() - d / 2);
    cairo_stroke(cr);
  }
  // The levels add up: 1 gives a horizontal seam, 2 or more a vertical one as well. Each is a dark
  // line with a faint light line one unit beside it, which reads as a groove.
  if (s.seams >= 1) {
    StrokeLine(cr, b.x + 2, b.Cy(), b.R() - 2, b.Cy(), 1, lo, 0.8);
    StrokeLine(cr, b.x + 2, b.Cy() + 1, b.R() - 2, b.Cy() + 1, 1, hi, 0.35);
  }
  if (s.seams >= 2) {
    StrokeLine(cr, b.Cx(), b.y + 2, b.Cx(), b.B() - 2, 1, lo, 0.8);
    StrokeLine(cr, b.Cx() + 1, b.y + 2, b.Cx() + 1, b.B() - 2, 1, hi, 0.35);
  }
  if (s.rivets) {
    // Keeps rivets clear of the bevel: a bevel of 1 puts them 3.5 in from the edges, and no bevel
    // gives the minimum of 3.
    const double m = std::max(3.0, s.bevel + 2.5);
    for (double x : {b.x + m, b.R() - m})
      for (double y : {b.y + m, b.B() - m}) {
        PathEllipse(cr, x, y, 1.2, 1.2);
        Source(cr, lo, 0.9);
        cairo_fill(cr);
        PathEllipse(cr, x - 0.4, y - 0.4, 0.6, 0.6);
        Source(cr, hi, 0.9);
        cairo_fill(cr);
      }
  }
}

// ---------------------------------------------------------------- text

cairo_font_face_t* FontFace(const char* pattern) {
  // One cache for the whole process, with the lock held through the fontconfig lookup so a pattern
  // is resolved only once. The cache keeps its reference, so callers borrow the face and must not
  // destroy it.
  static std::mutex lock;
  static std::map<std::string, cairo_font_face_t*> faces;
  std::lock_guard<std::mutex> guard(lock);
  auto it = faces.find(pattern);
  if (it != faces.end()) return it->second;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  // Fontconfig needs both substitution steps before matching, as they fill in the configured
  // aliases and defaults that FcFontMatch compares.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  cairo_font_face_t* face = nullptr;
  if (match) {
    face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
  } else {
    // When nothing matches, a built-in cairo face stands in, and it is cached under the requested
    // pattern like any other result.
    face = cairo_toy_font_face_create("monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  }
  faces[pattern] = face;
  return face;
}

static void SetFont(cairo_t* cr, const char* font, double px) {
  cairo_set_font_face(cr, FontFace(font));
  cairo_set_font_size(cr, px);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
  // Unhinted metrics grow in proportion to the size, which the shrink step in TextCentred relies
  // on to fit in one correction.
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

void TextCentred(cairo_t* cr, Box b, const char* text, const char* font, double px, Rgb c,
                 double alpha) {
  cairo_save(cr);
  SetFont(cr, font, px);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  // Text is shrunk to fit the width but never enlarged, and height is not checked. An 80 wide text
  // at size 20 in a 60 wide box is redone at size 15. The extents must then be measured again for
  // centring.
  if (e.width > b.w && e.width > 0) {
    px *= b.w / e.width;
    SetFont(cr, font, px);
    cairo_text_extents(cr, text, &e);
  }
  // Centres the ink rather than the text origin by taking off the bearings. With height 10 and
  // y_bearing -10, the baseline lands 5 below the middle of the box.
  cairo_move_to(cr, b.Cx() - e.width / 2 - e.x_bearing, b.Cy() - e.height / 2 - e.y_bearing);
  Source(cr, c, alpha);
  cairo_show_text(cr, text);
  cairo_restore(cr);
}

void TextAt(cairo_t* cr, double x, double y, const char* text, const char* font, double px, Rgb c,
            double alpha) {
  cairo_save(cr);
  SetFont(cr, font, px);
  // x and y give the start of the baseline, not a top left corner, and the text is not fitted to
  // any width.
  cairo_move_to(cr, x, y);
  Source(cr, c, alpha);
  cairo_show_text(cr, text);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- craft

const CraftLook kLookPlayer{{0.97, 0.98, 1.0}, {0.62, 0.67, 0.78}, {1.0, 0.55, 0.35}};
// The looks share one pattern, a pale tone, a darker one and a strong accent, so a design can be
// recoloured without touching its geometry.
const CraftLook kLookPlayerEasy{{0.98, 0.98, 0.95}, {0.66, 0.70, 0.66}, {0.55, 0.95, 0.55}};
const CraftLook kLookEnemyA{{0.92, 0.92, 0.90}, {0.55, 0.55, 0.58}, {1.0, 0.62, 0.25}};
const CraftLook kLookEnemyB{{1.0, 0.96, 0.86}, {0.70, 0.60, 0.50}, {1.0, 0.35, 0.35}};
const CraftLook kLookEnemyC{{0.90, 0.97, 0.88}, {0.52, 0.62, 0.52}, {1.0, 0.9, 0.4}};
const CraftLook kLookEnemyD{{0.96, 0.90, 1.0}, {0.62, 0.55, 0.70}, {1.0, 0.6, 0.85}};

namespace {

// Craft are modelled in coordinates from -1 to 1 with the nose toward negative y. Parts shaded
// against this one box share a single light direction instead of each having its own gradient.
const Box kUnit{-1, -1, 2, 2};

// Fills the current path shaded in the craft's colours, then outlines it.
void ShadeAndOutline(cairo_t* cr, const CraftLook& l, double fillAlpha = 1, double outlineAlpha = 1) {
  // FillShaded clears the path, so a copy is kept for the outline.
  cairo_path_t* path = cairo_copy_path(cr);
  FillShaded(cr, kUnit, l.hull, l.shade, fillAlpha);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
  // Widths here are in model units and grow with the craft: 0.05 at a radius of 40 is a 2 pixel
  // line.
  cairo_set_line_width(cr, 0.05);
  Source(cr, Scale(l.shade, 0.7), outlineAlpha);
  cairo_stroke(cr);
}

void Hull(cairo_t* cr, std::span<const double> half, const CraftLook& l, double alpha = 1) {
  PathMirrored(cr, half);
  ShadeAndOutline(cr, l, alpha, 0.9 * alpha);
}

// xy describes the right-hand part, and the second pass draws it again with x flipped. The shading
// flips as well, because the gradient is set up inside the flipped space.
void Poly(cairo_t* cr, std::span<const double> xy, const CraftLook& l, bool mirrored = true) {
  for (int side = 0; side < (mirrored ? 2 : 1); ++side) {
    cairo_save(cr);
    if (side) cairo_scale(cr, -1, 1);
    PathPolygon(cr, xy);
    ShadeAndOutline(cr, l, 1, 0.9);
    cairo_restore(cr);
  }
}

// on runs from 0 to 1. Even at 0 a faint glow remains, with radius 1.6r and alpha 0.35, rising to
// 2.6r and 0.85 when fully lit, while the bulb moves 60% toward white.
void Lamp(cairo_t* cr, double x, double y, double r, Rgb c, double on) {
  Glow(cr, x, y, r * (1.6 + on), c, c, 0.35 + 0.5 * on);
  PathEllipse(cr, x, y, r * 0.55, r * 0.55);
  Source(cr, Mix(c, {1, 1, 1}, 0.6 * on), 1);
  cairo_fill(cr);
}

void Stripe(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c) {
  for (double s : {1.0, -1.0}) StrokeLine(cr, s * x0, y0, s * x1, y1, 0.07, c, 0.9);
}

void Nozzles(cairo_t* cr, std::initializer_list<double> xs, double y, double w, const CraftLook& l) {
  for (double x : xs) {
    PathRoundRect(cr, {x - w / 2, y, w, 0.14}, 0.04);
    Source(cr, Scale(l.shade, 0.55));
    cairo_fill(cr);
  }
}

}  // namespace

void DrawCraft(cairo_t* cr, Design d, double cx, double cy, double r, double bank, double phase,
               const CraftLook& l) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Banking narrows the craft across its width only, to 60% at a bank of 1 or -1. The magnitude
  // must stay below 2.5, where the width would reach zero.
  cairo_scale(cr, r * (1 - 0.4 * std::fabs(bank)), r);
  const double sh = 0.2 * bank;  // top features slide toward the roll
  // Full at phase 0, dark at 0.5 and full again at 1. Lamps given 1 - blink flash in alternation
  // with those given blink.
  const double blink = 0.5 + 0.5 * std::cos(phase * 2 * kPi);
  // Parts are painted back to front, so the order of calls within a case decides what covers what.
  // There is no default, so a new design needs its own case.
  switch (d) {
    case Design::kFighter: {
      constexpr double wing[] = {0.14, -0.05, 0.86, 0.42, 0.9, 0.62, 0.55, 0.6, 0.16, 0.5};
      constexpr double canard[] = {0.1, -0.46, 0.34, -0.26, 0.32, -0.16, 0.12, -0.24};
      Poly(cr, wing, l);
      Poly(cr, canard, l);
      Stripe(cr, 0.3, 0.2, 0.75, 0.5, l.accent);
      // Placed before the hull, which then covers their upper part and leaves just the ends
      // showing.
      Nozzles(cr, {-0.11, 0.11}, 0.8, 0.13, l);
      constexpr double hull[] = {0, -1, 0.1, -0.7, 0.16, -0.25, 0.2, 0.3, 0.19, 0.78, 0.1, 0.9, 0, 0.86};
      Hull(cr, hull, l);
      StrokeLine(cr, sh, -0.15, sh, 0.75, 0.05, Scale(l.shade, 0.9), 0.6);
      Canopy(cr, sh, -0.42, 0.075, 0.2);
      Lamp(cr, 0.84, 0.55, 0.06, l.accent, blink);
      Lamp(cr, -0.84, 0.55, 0.06, {0.5, 1, 0.6}, blink);
      break;
    }
    case Design::kDart: {
      constexpr double fin[] = {0.12, 0.1, 0.6, 0.72, 0.56, 0.86, 0.14, 0.62};
      Poly(cr, fin, l);
      constexpr double hull[] = {0, -1, 0.14, -0.4, 0.2, 0.3, 0.16, 0.8, 0, 0.92};
      Hull(cr, hull, l);
      Stripe(cr, 0.22, 0.4, 0.52, 0.76, l.accent);
      Canopy(cr, sh, -0.35, 0.07, 0.17);
      Lamp(cr, sh, 0.55, 0.09, l.accent, blink);
      break;
    }
    case Design::kDelta: {
      constexpr double hull[] = {0, -0.95, 0.22, -0.45, 0.92, 0.62, 0.86, 0.78, 0.36, 0.62, 0.12, 0.8, 0, 0.72};
      Hull(cr, hull, l);
      Stripe(cr, 0.25, -0.2, 0.8, 0.6, l.accent);
      StrokeLine(cr, sh, -0.6, sh, 0.6, 0.06, Scale(l.shade, 0.9), 0.5);
      Canopy(cr, sh, -0.3, 0.1, 0.2);
      Lamp(cr, 0.5, 0.5, 0.07, l.accent, blink);
      Lamp(cr, -0.5, 0.5, 0.07, l.accent, 1 - blink);
      break;
    }
    case Design::kSaucer: {
      PathEllipse(cr, 0, 0, 0.95, 0.95);
      FillSphere(cr, kUnit, l.hull, l.shade);
      // The fill used up the first ellipse, so it is built again for the outline.
      PathEllipse(cr, 0, 0, 0.95, 0.95);
      cairo_set_line_width(cr, 0.05);
      Source(cr, Scale(l.shade, 0.7));
      cairo_stroke(cr);
      PathEllipse(cr, 0, 0, 0.62, 0.62);
      cairo_set_line_width(cr, 0.06);
      Source(cr, Scale(l.shade, 0.8), 0.8);
      cairo_stroke(cr);
      for (int i = 0; i < 8; ++i) {
        // The ring turns by one lamp spacing, 45 degrees, per unit of phase, and neighbouring
        // lamps blink in opposition.
        const double a = (i + phase) * kPi / 4;
        Lamp(cr, 0.78 * std::cos(a), 0.78 * std::sin(a), 0.07, l.accent, (i % 2) ? blink : 1 - blink);
      }
      Canopy(cr, sh, 0, 0.34, 0.34);
      break;
    }
    case Design::kTwinBoom: {
      constexpr double wing[] = {0.1, 0.0, 0.7, 0.05, 0.7, 0.3, 0.1, 0.35};
      Poly(cr, wing, l);
      for (double s : {-1.0, 1.0}) {
        PathRoundRect(cr, {s * 0.58 - 0.14, -0.85, 0.28, 1.6}, 0.14);
        ShadeAndOutline(cr, l);
        Lamp(cr, s * 0.58, -0.72, 0.08, l.accent, blink);
      }
      constexpr double pod[] = {0, -0.7, 0.2, -0.45, 0.24, 0.3, 0.12, 0.6, 0, 0.62};
      Hull(cr, pod, l);
      Canopy(cr, sh, -0.3, 0.1, 0.2);
      break;
    }
    case Design::kBeetle: {
      for (int i = 0; i < 3; ++i) {
        // Each pair of legs swings one radian after the pair before it, and the sign is opposite
        // on the two sides, so one leg moves back as its partner moves forward. The body drawn
        // next hides where they join.
        const double y = -0.35 + 0.35 * i, sw = 0.12 * std::sin(phase * 2 * kPi + i);
        StrokeLine(cr, 0.5, y, 0.92, y + 0.1 + sw, 0.08, Scale(l.shade, 0.8));
        StrokeLine(cr, -0.5, y, -0.92, y + 0.1 - sw, 0.08, Scale(l.shade, 0.8));
      }
      PathEllipse(cr, 0, 0.05, 0.62, 0.88);
      FillSphere(cr, kUnit, l.hull, l.shade);
      StrokeLine(cr, sh, -0.55, sh, 0.9, 0.05, Scale(l.shade, 0.6), 0.9);
      PathEllipse(cr, 0, -0.7, 0.35, 0.22);
      Source(cr, Scale(l.shade, 0.75));
      cairo_fill(cr);
      Lamp(cr, -0.15, -0.74, 0.07, l.accent, blink);
      Lamp(cr, 0.15, -0.74, 0.07, l.accent, blink);
      break;
    }
    case Design::kOrb: {
      // Varies from 0.1 to 0.6, so the ring never collapses to a flat line. It also turns half a
      // revolution per phase unit, after which an ellipse looks the same, so the motion loops.
      const double tilt = 0.35 + 0.25 * std::sin(phase * 2 * kPi);
      cairo_save(cr);
      cairo_rotate(cr, phase * kPi);
      PathEllipse(cr, 0, 0, 0.95, 0.95 * tilt);
      cairo_set_line_width(cr, 0.12);
      Source(cr, l.accent, 0.85);
      cairo_stroke(cr);
      cairo_restore(cr);
      PathEllipse(cr, 0, 0, 0.58, 0.58);
      FillSphere(cr, kUnit.Inset(0.4), l.hull, l.shade);
      Lamp(cr, sh * 2, 0, 0.16, l.accent, blink);
      break;
    }
    case Design::kCross: {
      cairo_save(cr);
      // A quarter turn per phase unit brings four blades at right angles back onto each other, so
      // the spin loops without a jump.
      cairo_rotate(cr, phase * kPi / 2);
      constexpr double blade[] = {0, -0.95, 0.18, -0.4, 0.12, -0.15, -0.12, -0.15, -0.18, -0.4};
      for (int k = 0; k < 4; ++k) {
        Poly(cr, blade, l, false);
        cairo_rotate(cr, kPi / 2);
      }
      cairo_restore(cr);
      PathEllipse(cr, 0, 0, 0.3, 0.3);
      FillSphere(cr, kUnit.Inset(0.7), l.hull, l.shade);
      Lamp(cr, 0, 0, 0.12, l.accent, blink);
      break;
    }
    case Design::kGunship: {
      for (double s : {-1.0, 1.0}) {
        PathRoundRect(cr, {s * 0.62 - 0.2, -0.5, 0.4, 1.2}, 0.12);
        FillShaded(cr, kUnit, l.hull, l.shade);
        StrokeLine(cr, s * 0.62, -0.85, s * 0.62, -0.5, 0.1, Scale(l.shade, 0.6));
      }
      constexpr double hull[] = {0, -0.9, 0.2, -0.75, 0.42, -0.3, 0.42, 0.6, 0.25, 0.9, 0, 0.9};
      Hull(cr, hull, l);
      for (int i = 0; i < 3; ++i)
        StrokeLine(cr, -0.3, -0.1 + 0.25 * i, 0.3, -0.1 + 0.25 * i, 0.04, Scale(l.shade, 0.7), 0.8);
      Canopy(cr, sh, -0.5, 0.12, 0.16);
      Lamp(cr, 0.62, 0.6, 0.08, l.accent, blink);
      Lamp(cr, -0.62, 0.6, 0.08, l.accent, blink);
      break;
    }
    case Design::kCrescent: {
      cairo_new_sub_path(cr);
      // The outer arc runs over the top, the inner one returns the opposite way, and closing the
      // path joins the horns. The outer circle peaks at y -0.4 and the inner at 0, so the band is
      // 0.4 thick in the middle and thins toward the tips.
      cairo_arc(cr, 0, 0.55, 0.95, kPi * 1.08, kPi * 1.92);
      cairo_arc_negative(cr, 0, 0.85, 0.85, kPi * 1.85, kPi * 1.15);
      cairo_close_path(cr);
      ShadeAndOutline(cr, l);
      constexpr double body[] = {0, -0.75, 0.18, -0.5, 0.2, 0.3, 0, 0.55};
      Hull(cr, body, l);
      Lamp(cr, 0.8, 0.1, 0.08, l.accent, blink);
      Lamp(cr, -0.8, 0.1, 0.08, l.accent, 1 - blink);
      Canopy(cr, sh, -0.3, 0.08, 0.15);
      break;
    }
    case Design::kRotor: {
      constexpr double body[] = {0, -0.6, 0.25, -0.35, 0.3, 0.3, 0.15, 0.7, 0, 0.75};
      Hull(cr, body, l);
      cairo_save(cr);
      cairo_rotate(cr, phase * kPi);
      for (int k = 0; k < 3; ++k) {
        // Each blade reaches from the hub at 0 to the tip at -1, and is part transparent so the
        // body shows through.
        PathEllipse(cr, 0, -0.5, 0.09, 0.5);
        Source(cr, Scale(l.shade, 0.9), 0.55);
        cairo_fill(cr);
        cairo_rotate(cr, 2 * kPi / 3);
      }
      cairo_restore(cr);
      PathEllipse(cr, 0, 0, 0.12, 0.12);
      Source(cr, l.accent);
      cairo_fill(cr);
      Lamp(cr, 0, 0.62, 0.08, l.accent, blink);
      break;
    }
    case Design::kPod: {
      constexpr double fin[] = {0.2, 0.3, 0.62, 0.7, 0.6, 0.88, 0.2, 0.7};
      Poly(cr, fin, l);
      PathRoundRect(cr, {-0.32, -0.85, 0.64, 1.6}, 0.32);
      FillSphere(cr, kUnit, l.hull, l.shade);
      StrokeLine(cr, -0.3, -0.1, 0.3, -0.1, 0.05, Scale(l.shade, 0.7));
      Canopy(cr, sh, -0.45, 0.16, 0.2);
      Lamp(cr, 0, 0.5, 0.1, l.accent, blink);
      break;
    }
    case Design::kMissile: {
      constexpr double fin[] = {0.1, 0.45, 0.36, 0.85, 0.36, 0.98, 0.1, 0.85};
      // Nothing in this design depends on phase, so it looks the same in every animation frame.
      Poly(cr, fin, l);
      constexpr double hull[] = {0, -1, 0.08, -0.8, 0.13, -0.55, 0.13, 0.9, 0, 0.9};
      Hull(cr, hull, l);
      StrokeLine(cr, -0.12, -0.55, 0.12, -0.55, 0.06, l.accent);
      break;
    }
    case Design::kBomber: {
      constexpr double hull[] = {0, -0.7, 0.3, -0.45, 0.96, 0.15, 0.96, 0.35, 0.7, 0.42, 0.5, 0.62, 0.3, 0.5, 0, 0.62};
      Hull(cr, hull, l);
      Stripe(cr, 0.35, -0.2, 0.9, 0.2, l.accent);
      Nozzles(cr, {-0.2, 0.2}, 0.45, 0.14, l);
      Canopy(cr, sh, -0.35, 0.12, 0.16);
      Lamp(cr, 0.9, 0.28, 0.07, l.accent, blink);
      Lamp(cr, -0.9, 0.28, 0.07, l.accent, 1 - blink);
      break;
    }
  }
  // Banking: the side that rolls away from the light darkens.
  if (bank != 0) {
    cairo_pattern_t* p = cairo_pattern_create_linear(-1, 0, 1, 0);
    // At full bank the far side darkens by 0.42 and the near side lightens by about 0.25, both
    // fading to nothing at the centre line.
    const double a = 0.42 * std::fabs(bank);
    if (bank > 0) {
      cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, a);
      cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0, 0);
      cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, a * 0.6);
    } else {
      cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, a * 0.6);
      cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0, 0);
      cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, a);
    }
    cairo_set_source(cr, p);
    // ATOP tints only where something is already painted, and the paint covers the whole clip. The
    // craft therefore has to be drawn on a transparent surface or group, or the background would
    // be tinted too.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
  }
  cairo_restore(cr);
}

void DrawTank(cairo_t* cr, double cx, double cy, double r, double phase, const CraftLook& l) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, r, r);
  for (double s : {-1.0, 1.0}) {
    const Box tr{s * 0.62 - 0.24, -0.9, 0.48, 1.8};
    PathRoundRect(cr, tr, 0.1);
    Source(cr, Scale(l.shade, 0.55));
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
      // Nine bars 0.2 apart fill the 1.8 long track. Phase moves them by up to one spacing, and
      // fmod sends a bar that passes the bottom back to the top, so phase 1 matches phase 0. Phase
      // must not be negative, as fmod keeps the sign.
      const double y = -0.9 + std::fmod(i * 0.2 + phase * 0.2, 1.8);
      StrokeLine(cr, tr.x + 0.04, y, tr.R() - 0.04, y, 0.05, Scale(l.shade, 0.85));
    }
  }
  // The body is 0.45 wide to each side and the tracks begin at 0.38, so it overlaps their inner
  // edges and leaves no gap.
  PathRoundRect(cr, {-0.45, -0.78, 0.9, 1.56}, 0.14);
  ShadeAndOutline(cr, l);
  StrokeLine(cr, -0.35, 0.55, 0.35, 0.55, 0.05, Scale(l.shade, 0.8));
  StrokeLine(cr, -0.35, -0.6, 0.35, -0.6, 0.05, Scale(l.shade, 0.8));
  PathEllipse(cr, 0, 0, 0.34, 0.34);
  FillSphere(cr, kUnit.Inset(0.66), l.hull, l.shade);
  PathEllipse(cr, 0, 0, 0.34, 0.34);
  cairo_set_line_width(cr, 0.05);
  Source(cr, Scale(l.shade, 0.6));
  cairo_stroke(cr);
  Lamp(cr, 0.3, -0.7, 0.07, l.accent, 0.5 + 0.5 * std::cos(phase * 2 * kPi));
  cairo_restore(cr);
}

void DrawTurret(cairo_t* cr, double cx, double cy, double r, double barrelAngle, bool barrel,
                const CraftLook& l) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, r, r);
  cairo_new_sub_path(cr);
  for (int i = 0; i < 8; ++i) {
    // The half step turns the octagon so that flat sides, not corners, face up, down, left and
    // right.
    const double a = (i + 0.5) * kPi / 4;
    if (i == 0) cairo_move_to(cr, 0.9 * std::cos(a), 0.9 * std::sin(a));
    else cairo_line_to(cr, 0.9 * std::cos(a), 0.9 * std::sin(a));
  }
  cairo_close_path(cr);
  FillShaded(cr, kUnit, Scale(l.hull, 0.92), l.shade);
  if (barrel) {
    cairo_save(cr);
    // At angle 0 the barrel points down the sheet, and positive angles swing it clockwise, toward
    // the left. The dome painted afterwards covers its root, so the barrel seems to come out from
    // beneath.
    cairo_rotate(cr, barrelAngle);
    PathRoundRect(cr, {-0.11, 0.1, 0.22, 0.88}, 0.05);
    FillShaded(cr, {-0.2, 0, 0.4, 1}, l.hull, l.shade);
    PathRoundRect(cr, {-0.14, 0.82, 0.28, 0.14}, 0.04);
    Source(cr, Scale(l.shade, 0.6));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  PathEllipse(cr, 0, 0, 0.5, 0.5);
  FillSphere(cr, kUnit.Inset(0.5), l.hull, l.shade);
  PathEllipse(cr, 0, 0, 0.14, 0.14);
  Source(cr, l.accent);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawHatch(cairo_t* cr, Box b, double open, const CraftLook& l) {
  PathRoundRect(cr, b, b.w * 0.12);
  FillShaded(cr, b, l.hull, l.shade);
  const Box in = b.Inset(b.w * 0.14);
  PathRoundRect(cr, in, b.w * 0.06);
  Source(cr, {0.12, 0.1, 0.1});
  cairo_fill(cr);
  // Drawn before the doors so they cover it. Its alpha follows open, so a closed hatch gives off
  // no light.
  Glow(cr, in.Cx(), in.Cy(), in.w * 0.5 * (0.4 + open), {1, 0.85, 0.5}, {1, 0.4, 0.2}, 0.9 * open);
  // Each door keeps to its own side and narrows as open goes from 0 to 1: a 40 wide opening at
  // 0.25 has two doors 15 wide.
  const double half = in.w / 2 * (1 - open);
  for (double s : {-1.0, 1.0}) {
    const Box door = s < 0 ? Box{in.x, in.y, half, in.h} : Box{in.R() - half, in.y, half, in.h};
    // Skips doors too thin to show, which also covers the negative width that an open value above
    // 1 would give.
    if (door.w <= 0.5) continue;
    cairo_rectangle(cr, door.x, door.y, door.w, door.h);
    FillShaded(cr, door, Scale(l.hull, 0.95), l.shade);
    for (int i = 1; i < 4; ++i)
      StrokeLine(cr, door.x, door.y + door.h * i / 4, door.R(), door.y + door.h * i / 4, 1,
                 Scale(l.shade, 0.75), 0.8);
  }
  for (double x : {b.x + b.w * 0.07, b.R() - b.w * 0.07})
    for (double y : {b.y + b.h * 0.07, b.B() - b.h * 0.07}) {
      PathEllipse(cr, x, y, b.w * 0.03, b.w * 0.03);
      Source(cr, Scale(l.shade, 0.7));
      cairo_fill(cr);
    }
}

void DrawArmour(cairo_t* cr, Box b, const CraftLook& l, Rng& rng, double lamp) {
  PathRoundRect(cr, b, std::min(b.w, b.h) * 0.12);
  // Kept because the fill clears the path and the outline is needed twice more, as the clip for
  // the seams and as the final stroke.
  cairo_path_t* p = cairo_copy_path(cr);
  FillShaded(cr, b, l.hull, l.shade);
  // panel seams
  cairo_save(cr);
  cairo_append_path(cr, p);
  cairo_clip(cr);
  // Panels are about 22 units wide, so a width of 100 gives 4 columns and 3 seams, and below 44
  // there is none. The number of values drawn from rng therefore depends on the box size, which
  // affects whatever uses the generator next.
  const int cols = std::max(1, int(b.w / 22)), rows = std::max(1, int(b.h / 22));
  for (int i = 1; i < cols; ++i) {
    const double x = b.x + b.w * i / cols + rng.Range(-2, 2);
    StrokeLine(cr, x, b.y, x, b.B(), 1, Scale(l.shade, 0.8), 0.7);
  }
  for (int j = 1; j < rows; ++j) {
    const double y = b.y + b.h * j / rows + rng.Range(-2, 2);
    StrokeLine(cr, b.x, y, b.R(), y, 1, Scale(l.shade, 0.8), 0.7);
  }
  const int vents = 1 + rng.Below(3);
  for (int v = 0; v < vents; ++v) {
    // A vent starts at most 65% across and is at most 20% wide, so it ends by 85%. Its downward
    // extent is fixed in units, and on a small box the clip cuts it off.
    const double vx = b.x + rng.Range(0.15, 0.65) * b.w, vy = b.y + rng.Range(0.15, 0.75) * b.h;
    for (int k = 0; k < 4; ++k)
      StrokeLine(cr, vx, vy + k * 3, vx + std::min(14.0, b.w * 0.2), vy + k * 3, 1.4,
                 Scale(l.shade, 0.6), 0.9);
  }
  // The clip has to go before the outline is stroked, or the outer half of the line would be cut
  // away.
  cairo_restore(cr);
  cairo_append_path(cr, p);
  cairo_set_line_width(cr, 1.5);
  Source(cr, Scale(l.shade, 0.6));
  cairo_stroke(cr);
  cairo_path_destroy(p);
  // With lamp at 0 or below, the dark socket is left out too, not just the glow.
  if (lamp > 0) {
    const double r = std::min(b.w, b.h) * 0.14;
    PathEllipse(cr, b.Cx(), b.Cy(), r, r);
    Source(cr, Scale(l.shade, 0.5));
    cairo_fill(cr);
    Glow(cr, b.Cx(), b.Cy(), r * 1.6, {1, 0.95, 0.8}, l.accent, lamp);
  }
}

}  // namespace img
