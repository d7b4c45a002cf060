// a-explosion1: 64-px cells, eight frames across. Rows 0-1 the smoke that
// follows a blast (thinning out), rows 2-3 looping smoke, row 5 the flash,
// rows 6-7 two fireballs that grow and burn out. Row 4 is not used.
#include <algorithm>
#include <cmath>

#include "images.h"
#include "core/data/sheets/explosion.h"

namespace img {
namespace {

using namespace sheets;

// Computes the colour and alpha of each texel of the blast pictures from noise, distance to the
// cell centre and frame number. The run table passes a row number as c.style to BlastCell, which
// turns it into a kind of blast and a noise seed and hands both to BlastTexel through PaintTexels.
// BlastTexel shapes each kind with Smooth, a smooth step that also runs downwards when e0 is
// greater than e1; the two edges must differ, as their difference is the divisor.
double Smooth(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

enum class Blast { kFireball, kFlash, kSmoke, kSmokeLoop };

struct BlastCtx {
  Blast what;
  int frame;      // 0..7
  uint32_t seed;  // per row
};

// Fire colour by temperature 0 (cold soot) .. 1 (white hot).
void FireColour(double heat, double out[3]) {
  struct Stop {
    double t, r, g, b;
  };
  // The t values must rise strictly from 0 to 1: their differences are divisors, and the clamped
  // heat must always meet a stop. Heat 0.5 lies halfway between the stops 0.4 and 0.6 and gives
  // 0.975, 0.485, 0.115.
  static constexpr Stop ramp[] = {{0.0, 0.22, 0.18, 0.16}, {0.2, 0.55, 0.16, 0.06},
                                  {0.4, 0.95, 0.35, 0.08}, {0.6, 1.0, 0.62, 0.15},
                                  {0.8, 1.0, 0.9, 0.45},   {1.0, 1.0, 1.0, 0.92}};
  heat = std::clamp(heat, 0.0, 1.0);
  for (size_t i = 1; i < std::size(ramp); ++i) {
    if (heat <= ramp[i].t) {
      const double k = (heat - ramp[i - 1].t) / (ramp[i].t - ramp[i - 1].t);
      out[0] = ramp[i - 1].r + (ramp[i].r - ramp[i - 1].r) * k;
      out[1] = ramp[i - 1].g + (ramp[i].g - ramp[i - 1].g) * k;
      out[2] = ramp[i - 1].b + (ramp[i].b - ramp[i - 1].b) * k;
      return;
    }
  }
}

void BlastTexel(double u, double v, const void* p, double out[4]) {
  const BlastCtx& c = *static_cast<const BlastCtx*>(p);
  const double x = u * 2 - 1, y = v * 2 - 1;
  const double d = std::sqrt(x * x + y * y);
  // Frame 7 gives exactly 1, the end of the blast.
  const double t = c.frame / 7.0;
  const double rim = 1 - Smooth(0.86, 0.97, d);  // keeps the cell edge clear
  switch (c.what) {
    case Blast::kFireball: {
      const double n = Fbm(u + 0.13 * t, v - 0.21 * t, 4, 4, c.seed);
      // The seed is 7000 + 131 * style, so it is odd just when the style is: row 6 gets 0.55 and
      // row 7 gets 0.8. Changing the seed formula can change the shapes too.
      const double lumpy = c.seed % 2 ? 0.8 : 0.55;  // variant 1 is more ragged
      const double radius = 0.42 + 0.42 * std::sqrt(t);
      const double edge = radius * (1 - lumpy / 2 + lumpy * n);
      const double body = Smooth(edge, edge - 0.22, d);
      const double heat = (1 - d / std::max(edge, 0.05)) * (1.15 - 0.95 * t) + 0.45 * (n - 0.5) + 0.25 * (1 - t);
      FireColour(heat, out);
      // Frames 0 to 4 stay opaque, then the ball fades. Dividing by 0.45 rather than 0.4 leaves
      // the last frame at 0.11 instead of empty.
      out[3] = body * rim * (t < 0.6 ? 1.0 : 1 - (t - 0.6) / 0.45);
      break;
    }
    case Blast::kFlash: {
      const double a = std::atan2(y, x);
      // The factor 4 under fabs gives eight rays, and 0.4 per frame turns them by 0.1 radian.
      const double rays = 0.55 + 0.45 * std::pow(std::fabs(std::cos(a * 4 + c.frame * 0.4)), 6);
      const double radius = (1.0 - 0.5 * t) * rays;
      // The base is held at 0 because pow of a negative number to 1.6 is NaN.
      const double glow = std::pow(std::max(0.0, 1 - d / std::max(radius, 0.05)), 1.6);
      const double core = std::pow(std::max(0.0, 1 - d / (0.35 * (1 - 0.6 * t) + 0.05)), 2);
      out[0] = 1;
      out[1] = 0.96 - 0.1 * (1 - core);
      out[2] = 0.85 - 0.35 * (1 - core);
      const double halo = 0.55 * std::pow(std::max(0.0, 1 - d / (0.9 - 0.3 * t)), 2);
      out[3] = std::min(1.0, glow + core + halo) * rim * (1 - 0.9 * t);
      break;
    }
    case Blast::kSmoke: {
      const double n = Fbm(u - 0.05 * t, v + 0.12 * t, 4, 4, c.seed);
      const double radius = 0.45 + 0.45 * t;
      const double edge = radius * (0.7 + 0.6 * n);
      const double body = Smooth(edge, edge - 0.35, d);
      const double shade = 0.7 + 0.25 * (1 - v) + 0.2 * (n - 0.5);
      out[0] = out[1] = out[2] = shade;
      out[2] = shade * 1.02;
      out[3] = body * rim * 0.9 * std::pow(1 - 0.92 * t, 1.4) * (0.6 + 0.6 * n);
      break;
    }
    case Blast::kSmokeLoop: {
      // Three billows turn about the centre and the noise drifts on a circle:
      // frame 7 leads back into frame 0.
      const double ph = c.frame / 8.0 * 2 * kPi;
      double body = 0;
      for (int k = 0; k < 3; ++k) {
        // A whole loop turns the billows by only a third of a circle, where each takes the place
        // of the next; as they are alike, the loop closes.
        const double a = ph / 3 + k * 2 * kPi / 3;
        const double bx = 0.28 * std::cos(a), by = 0.28 * std::sin(a);
        const double db = std::sqrt((x - bx) * (x - bx) + (y - by) * (y - by));
        body = std::max(body, Smooth(0.62, 0.1, db));
      }
      const double n = Fbm(u + 0.2 * std::cos(ph), v + 0.2 * std::sin(ph), 4, 4, c.seed);
      const double shade = 0.72 + 0.22 * (1 - v) + 0.25 * (n - 0.5);
      out[0] = out[1] = shade;
      out[2] = shade * 1.03;
      out[3] = body * rim * (0.35 + 0.6 * n);
      break;
    }
  }
}

void BlastCell(const Cell& c) {
  static constexpr Blast kRow[] = {Blast::kSmoke, Blast::kSmoke, Blast::kSmokeLoop, Blast::kSmokeLoop,
                                   Blast::kSmoke, Blast::kFlash, Blast::kFireball, Blast::kFireball};
  // The style indexes kRow, so it must be 0 to 7.
  const BlastCtx ctx{kRow[c.style], c.index, 7000u + 131u * uint32_t(c.style)};
  PaintTexels(c.cr, c.box, BlastTexel, &ctx);
}

constexpr Run kExplosion[] = {
    {&explosion1::kSmoke0, 0, BlastCell, 0},
    {&explosion1::kSmoke1, 0, BlastCell, 1},
    {&explosion1::kSmokeLoop2, 0, BlastCell, 2},
    {&explosion1::kSmokeLoop3, 0, BlastCell, 3},
    {&explosion1::kFlash, 0, BlastCell, 5},
    {&explosion1::kFireball0, 0, BlastCell, 6},
    {&explosion1::kFireball1, 0, BlastCell, 7},
};

constexpr SheetDef kSheets[] = {
    {&explosion1::kSheet, nullptr, kExplosion},
};

}  // namespace

std::span<const SheetDef> ExplosionSheets() { return kSheets; }

}  // namespace img
