// Boss sheets (a-boss1 .. a-boss7), the stage-5 battleship sheet a-senkan1,
// the stage-3 long ship a-fune and the stage-2/3 structures a-bil1.
//
// Every boss is put together from the same few pieces: hulls (mirrored
// outlines with armour detail), wings, arms, claws, cores, satellites,
// blades, engines and wrecks; the tables below say which piece fills which
// region of each sheet.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "images.h"
#include "core/data/sheets/bosses.h"

namespace img {
namespace {

using namespace sheets;

constexpr Rgb kWhite{1, 1, 1};

// Looks per boss (light colours so tints and the red hit flash read).
constexpr CraftLook kBoss1{{0.95, 0.93, 0.88}, {0.5, 0.48, 0.46}, {1.0, 0.55, 0.3}};
constexpr CraftLook kBoss2{{0.9, 0.94, 0.96}, {0.45, 0.52, 0.58}, {1.0, 0.75, 0.3}};
constexpr CraftLook kBoss3{{0.92, 0.96, 0.9}, {0.46, 0.54, 0.46}, {1.0, 0.85, 0.35}};
constexpr CraftLook kBoss4{{0.96, 0.9, 0.86}, {0.55, 0.45, 0.42}, {1.0, 0.5, 0.5}};
constexpr CraftLook kBoss5{{0.97, 0.97, 1.0}, {0.55, 0.58, 0.7}, {1.0, 0.6, 0.35}};
constexpr CraftLook kBoss6{{0.9, 0.9, 0.96}, {0.45, 0.45, 0.55}, {0.6, 1.0, 0.85}};
constexpr CraftLook kBoss7{{0.96, 0.9, 0.98}, {0.5, 0.42, 0.55}, {1.0, 0.45, 0.7}};
constexpr CraftLook kBurnt{{0.6, 0.56, 0.53}, {0.25, 0.23, 0.23}, {1.0, 0.45, 0.15}};

constexpr const CraftLook* kLooks[] = {&kBoss1, &kBoss2, &kBoss3, &kBoss4, &kBoss5, &kBoss6, &kBoss7};

// Hull outlines: the right half from the nose down, in units of the cell
// (x 0..1 from the centre line to the edge, y -1..1 nose to tail).
struct Outline {
  double pts[16];
  int n;  // points used
};
constexpr Outline kOutlines[] = {
    {{0, -1, 0.5, -0.85, 0.9, -0.4, 1, 0.2, 0.75, 0.8, 0.35, 1, 0, 0.9}, 7},         // 0 round fortress
    {{0, -1, 0.3, -0.7, 0.55, -0.1, 1, 0.35, 0.95, 0.7, 0.45, 0.8, 0.3, 1, 0, 0.9}, 8}, // 1 arrow ship
    {{0, -0.85, 0.35, -1, 0.9, -0.9, 1, -0.2, 0.9, 0.9, 0.4, 1, 0, 0.85}, 7},        // 2 wide ship
    {{0, -1, 0.25, -0.8, 0.35, -0.2, 0.9, 0.2, 0.85, 0.6, 0.3, 0.75, 0.2, 1, 0, 0.95}, 8}, // 3 winged body
    {{0, -1, 0.2, -0.9, 0.3, -0.5, 0.35, 0.5, 0.25, 0.95, 0, 1}, 6},                 // 4 slim fuselage
    {{0, -1, 0.6, -0.95, 1, -0.6, 1, 0.6, 0.6, 0.95, 0, 1}, 6},                      // 5 block body
    {{0, -1, 0.45, -0.9, 0.8, -0.55, 0.95, 0, 0.8, 0.55, 0.45, 0.9, 0, 1}, 7},       // 6 round body
};

// Fills a hull outline scaled into `b`; `frame` animates its lamps.
void HullIn(cairo_t* cr, Box b, const Outline& o, const CraftLook& l, Rng& rng, double lamps,
            bool noseDown) {
  cairo_save(cr);
  cairo_translate(cr, b.Cx(), b.Cy());
  if (noseDown) cairo_rotate(cr, kPi);
  const double hw = b.w / 2, hh = b.h / 2;
  double half[16];
  for (int i = 0; i < o.n; ++i) half[2 * i] = o.pts[2 * i] * hw, half[2 * i + 1] = o.pts[2 * i + 1] * hh;
  PathMirrored(cr, std::span<const double>(half, 2 * o.n));
  cairo_path_t* path = cairo_copy_path(cr);
  FillShaded(cr, {-hw, -hh, b.w, b.h}, l.hull, l.shade);
  cairo_save(cr);
  cairo_append_path(cr, path);
  cairo_clip(cr);
  // armour bands, a spine and vents
  for (int i = 1; i < 6; ++i) {
    const double y = -hh + b.h * i / 6 + rng.Range(-3, 3);
    StrokeLine(cr, -hw, y, hw, y, 1.2, Scale(l.shade, 0.75), 0.7);
  }
  StrokeLine(cr, 0, -hh, 0, hh, 1.5, Scale(l.shade, 0.7), 0.7);
  for (double s : {-1.0, 1.0}) {
    const double vx = s * hw * 0.45, vy = hh * 0.25;
    for (int k = 0; k < 4; ++k)
      StrokeLine(cr, vx - hw * 0.12, vy + k * 4, vx + hw * 0.12, vy + k * 4, 1.6, Scale(l.shade, 0.55), 0.9);
    PathRoundRect(cr, {s * hw * 0.55 - hw * 0.12, -hh * 0.55, hw * 0.24, hh * 0.3}, 3);
    FillShaded(cr, {s * hw * 0.55 - hw * 0.12, -hh * 0.55, hw * 0.24, hh * 0.3}, Mix(l.hull, kWhite, 0.3), l.shade);
  }
  cairo_restore(cr);
  cairo_append_path(cr, path);
  cairo_set_line_width(cr, 2);
  Source(cr, Scale(l.shade, 0.6));
  cairo_stroke(cr);
  cairo_path_destroy(path);
  // cockpit and lamps
  Canopy(cr, 0, -hh * 0.55, hw * 0.12, hh * 0.12);
  const double core = std::min(hw, hh) * 0.22;
  PathEllipse(cr, 0, hh * 0.05, core, core);
  Source(cr, Scale(l.shade, 0.45));
  cairo_fill(cr);
  Glow(cr, 0, hh * 0.05, core * 1.3, kWhite, l.accent, 0.5 + 0.5 * lamps);
  for (double s : {-1.0, 1.0}) Glow(cr, s * hw * 0.7, hh * 0.1, 4, kWhite, l.accent, 0.4 + 0.6 * lamps);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- piece painters
// Most painters read a look from `style` / 10 (the boss) and a variant from
// `style` % 10.

const CraftLook& LookOf(const Cell& c) { return *kLooks[std::clamp(c.style / 10, 0, 6)]; }

// style % 10: outline; index animates lamps. Nose down, but bosses 4 and 5
// fly nose up.
void BossHull(const Cell& c) {
  const bool noseUp = c.style / 10 == 3 || c.style / 10 == 4;
  const double lamps = 0.5 + 0.5 * std::cos(2 * kPi * c.index / std::max(2, c.count));
  HullIn(c.cr, c.art.Inset(2), kOutlines[c.style % 10 % 7], LookOf(c), *c.rng, lamps, !noseUp);
}

// Side pod / wing pieces: style % 10 = 0 left, 1 right; index is the bank.
void WingPiece(const Cell& c) {
  cairo_t* cr = c.cr;
  const CraftLook& l = LookOf(c);
  const bool left = c.style % 10 == 0;
  const Box b = c.art.Inset(2);
  const double bank = c.count > 1 ? double(c.index) / (c.count - 1) : 0.5;  // 0..1 across the run
  const double span = 0.55 + 0.45 * (left ? bank : 1 - bank);             // the near wing is long
  cairo_save(cr);
  cairo_translate(cr, left ? b.R() : b.x, b.Cy());
  cairo_scale(cr, left ? -1 : 1, 1);
  const double w = b.w * span, h = b.h / 2;
  cairo_move_to(cr, 0, -h * 0.6);
  cairo_line_to(cr, w * 0.9, -h * 0.05);
  cairo_line_to(cr, w, h * 0.45);
  cairo_line_to(cr, w * 0.55, h * 0.55);
  cairo_line_to(cr, 0, h * 0.9);
  cairo_close_path(cr);
  FillShaded(cr, {0, -h, w, 2 * h}, l.hull, l.shade);
  StrokeLine(cr, w * 0.15, -h * 0.2, w * 0.85, h * 0.2, 2, l.accent, 0.9);
  StrokeLine(cr, w * 0.1, h * 0.3, w * 0.7, h * 0.45, 1.2, Scale(l.shade, 0.7), 0.8);
  Glow(cr, w * 0.92, h * 0.4, 4, kWhite, l.accent, 0.9);
  PathRoundRect(cr, {w * 0.3, -h * 0.05, w * 0.25, h * 0.5}, 3);
  FillShaded(cr, {w * 0.3, -h * 0.05, w * 0.25, h * 0.5}, Mix(l.hull, kWhite, 0.3), l.shade);
  cairo_restore(cr);
}

// Arms: style % 10 = 0 pointing up with the pivot at the bottom, 1 pointing
// left (pivot on the right), 2 pointing right (pivot on the left).
void ArmPiece(const Cell& c) {
  cairo_t* cr = c.cr;
  const CraftLook& l = LookOf(c);
  const Box b = c.art.Inset(2);
  const int dir = c.style % 10;
  cairo_save(cr);
  double len, thick;
  if (dir == 0) {
    cairo_translate(cr, b.Cx(), b.B() - b.w * 0.3);
    cairo_rotate(cr, -kPi / 2);
    len = b.h - b.w * 0.3;
    thick = b.w;
  } else {
    cairo_translate(cr, dir == 1 ? b.R() - b.h * 0.3 : b.x + b.h * 0.3, b.Cy());
    if (dir == 1) cairo_scale(cr, -1, 1);
    len = b.w - b.h * 0.3;
    thick = b.h;
  }
  const double sway = 0.05 * std::sin(c.index * 1.3);
  cairo_rotate(cr, sway);
  // upper segment, joint, forearm
  PathRoundRect(cr, {0, -thick * 0.22, len * 0.55, thick * 0.44}, thick * 0.2);
  FillShaded(cr, {0, -thick / 2, len * 0.55, thick}, l.hull, l.shade);
  PathRoundRect(cr, {len * 0.45, -thick * 0.17, len * 0.55, thick * 0.34}, thick * 0.15);
  FillShaded(cr, {len * 0.45, -thick / 2, len * 0.55, thick}, Mix(l.hull, kWhite, 0.2), l.shade);
  for (double x : {0.0, len * 0.5}) {
    PathEllipse(cr, x, 0, thick * 0.3, thick * 0.3);
    FillSphere(cr, {x - thick * 0.3, -thick * 0.3, thick * 0.6, thick * 0.6}, l.hull, l.shade);
    Glow(cr, x, 0, thick * 0.12, kWhite, l.accent, 0.9);
  }
  Glow(cr, len * 0.95, 0, thick * 0.2, kWhite, l.accent, 0.9);
  cairo_restore(cr);
}

// Claws (pincers) opening and closing over the run; style % 10 = 1 mirrors.
void ClawPiece(const Cell& c) {
  cairo_t* cr = c.cr;
  const CraftLook& l = LookOf(c);
  const Box b = c.art.Inset(2);
  const double open = 0.15 + 0.35 * (0.5 - 0.5 * std::cos(2 * kPi * c.index / std::max(1, c.count)));
  cairo_save(cr);
  cairo_translate(cr, b.Cx(), b.y + b.h * 0.3);
  if (c.style % 10 == 1) cairo_scale(cr, -1, 1);
  const double w = b.w / 2, h = b.h;
  for (double s : {-1.0, 1.0}) {
    cairo_save(cr);
    cairo_rotate(cr, s * open);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, s * w * 0.9, h * 0.1, s * w * 0.8, h * 0.5, s * w * 0.15, h * 0.68);
    cairo_curve_to(cr, s * w * 0.45, h * 0.45, s * w * 0.4, h * 0.2, 0, h * 0.12);
    cairo_close_path(cr);
    FillShaded(cr, {-w, 0, 2 * w, h}, l.hull, l.shade);
    cairo_restore(cr);
  }
  PathEllipse(cr, 0, 0, w * 0.5, w * 0.5);
  FillSphere(cr, {-w * 0.5, -w * 0.5, w, w}, l.hull, l.shade);
  Glow(cr, 0, 0, w * 0.22, kWhite, l.accent, 0.9);
  cairo_restore(cr);
}

// Cores: an armoured shell that opens over the run (style % 10: 0 opening,
// 1 open and pulsing, 2 damaged).
void CorePiece(const Cell& c) {
  cairo_t* cr = c.cr;
  const CraftLook& l = LookOf(c);
  const Box b = c.art.Inset(2);
  const double cx = b.Cx(), cy = b.Cy(), r = std::min(b.w, b.h) / 2;
  const int kind = c.style % 10;
  const double open = kind == 0 ? double(c.index) / std::max(1, c.count - 1) : 1.0;
  const double pulse = 0.6 + 0.4 * std::cos(2 * kPi * c.index / std::max(1, c.count));
  PathEllipse(cr, cx, cy, r * 0.95, r * 0.95);
  FillSphere(cr, b, Scale(l.shade, 0.8), Scale(l.shade, 0.35));
  Glow(cr, cx, cy, r * (0.35 + 0.45 * open), kWhite, l.accent, (kind == 2 ? 0.5 : 0.9) * pulse);
  PathEllipse(cr, cx, cy, r * 0.3 * (0.4 + 0.6 * open), r * 0.3 * (0.4 + 0.6 * open));
  Source(cr, kWhite, 0.9 * open);
  cairo_fill(cr);
  cairo_save(cr);
  PathEllipse(cr, cx, cy, r * 0.95, r * 0.95);
  cairo_clip(cr);
  for (int k = 0; k < 4; ++k) {  // shutters slide outward as it opens
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, k * kPi / 2 + kPi / 4);
    cairo_translate(cr, 0, -r * 0.45 * open);
    cairo_move_to(cr, 0, 0);
    cairo_arc(cr, 0, 0, r * 0.95, -kPi * 0.75, -kPi * 0.25);
    cairo_close_path(cr);
    FillShaded(cr, {-r, -r, 2 * r, r}, l.hull, l.shade);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  PathEllipse(cr, cx, cy, r * 0.95, r * 0.95);
  cairo_set_line_width(cr, 2);
  Source(cr, Scale(l.shade, 0.6));
  cairo_stroke(cr);
  if (kind == 2)
    for (int i = 0; i < 4; ++i) {
      const double x = cx + c.rng->Range(-r, r) * 0.6, y = cy + c.rng->Range(-r, r) * 0.6;
      Glow(cr, x, y, 4, {1, 0.8, 0.4}, {1, 0.3, 0.1}, 0.9);
      StrokeLine(cr, x, y, x + c.rng->Range(-8, 8), y + c.rng->Range(-8, 8), 1.5, {0.15, 0.12, 0.1}, 0.8);
    }
}

// Satellites and orbiting pods: a spiked orb that turns over the run.
void SatellitePiece(const Cell& c) {
  cairo_t* cr = c.cr;
  const CraftLook& l = LookOf(c);
  const Box b = c.art.Inset(2);
  const double cx = b.Cx(), cy = b.Cy(), r = std::min(b.w, b.h) / 2;
  const double turn = 2 * kPi * c.index / std::max(1, c.count) / 3;
  for (int k = 0; k < 3; ++k) {
    const double a = turn + k * 2 * kPi / 3;
    cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    cairo_line_to(cr, cx + std::cos(a + 0.5) * r * 0.45, cy + std::sin(a + 0.5) * r * 0.45);
    cairo_line_to(cr, cx + std::cos(a - 0.5) * r * 0.45, cy + std::sin(a - 0.5) * r * 0.45);
    cairo_close_path(cr);
    FillShaded(cr, b, l.hull, l.shade);
  }
  PathEllipse(cr, cx, cy, r * 0.5, r * 0.5);
  FillSphere(cr, {cx - r * 0.5, cy - r * 0.5, r, r}, l.hull, l.shade);
  Glow(cr, cx, cy, r * 0.25, kWhite, l.accent, 0.6 + 0.4 * std::cos(turn * 3));
}

// Long blades turned by the game about the sheet cell's centre.
void BladePiece(const Cell& c) {
  cairo_t* cr = c.cr;
  const CraftLook& l = LookOf(c);
  const Box b = c.art.Inset(3, 2);
  const double twist = 0.5 + 0.5 * std::cos(2 * kPi * c.index / std::max(1, c.count));
  const double w = b.w * (0.45 + 0.55 * twist);
  cairo_move_to(cr, b.Cx(), b.y);
  cairo_curve_to(cr, b.Cx() + w / 2, b.y + b.h * 0.3, b.Cx() + w / 2, b.B() - b.h * 0.3, b.Cx(), b.B());
  cairo_curve_to(cr, b.Cx() - w / 2, b.B() - b.h * 0.3, b.Cx() - w / 2, b.y + b.h * 0.3, b.Cx(), b.y);
  cairo_close_path(cr);
  FillShaded(cr, b, l.hull, l.shade);
  StrokeLine(cr, b.Cx(), b.y + 6, b.Cx(), b.B() - 6, 1.2, l.accent, 0.8);
  PathEllipse(cr, b.Cx(), b.Cy(), 6, 6);
  FillSphere(cr, {b.Cx() - 6, b.Cy() - 6, 12, 12}, l.hull, l.shade);
}

// Engine pods: a nozzle with a flame that flickers over the run.
void ThrusterPiece(const Cell& c) {
  cairo_t* cr = c.cr;
  const CraftLook& l = LookOf(c);
  const Box b = c.art.Inset(2);
  const double flame = c.count > 1 ? 0.6 + 0.4 * std::sin(2 * kPi * c.index / c.count) : 0.3;
  Flame(cr, b.Cx(), b.y + b.h * 0.55, b.w * 0.45, b.h * 0.45 * flame + 6, c.index / 4.0, {1, 0.95, 0.8},
        {1, 0.7, 0.5});
  PathRoundRect(cr, {b.Cx() - b.w * 0.3, b.y, b.w * 0.6, b.h * 0.58}, b.w * 0.15);
  FillShaded(cr, {b.Cx() - b.w * 0.3, b.y, b.w * 0.6, b.h * 0.58}, l.hull, l.shade);
  PathRoundRect(cr, {b.Cx() - b.w * 0.22, b.y + b.h * 0.5, b.w * 0.44, b.h * 0.1}, 3);
  Source(cr, Scale(l.shade, 0.5));
  cairo_fill(cr);
  Glow(cr, b.Cx(), b.y + b.h * 0.2, 5, kWhite, l.accent, 0.8);
}

// Mechanical legs stepping over the run (pivot at the top).
void LegPiece(const Cell& c) {
  cairo_t* cr = c.cr;
  const CraftLook& l = LookOf(c);
  const Box b = c.art.Inset(3);
  const double step = std::sin(2 * kPi * c.index / std::max(1, c.count));
  const double kneeX = b.Cx() + step * b.w * 0.3, kneeY = b.y + b.h * 0.5;
  const double footX = b.Cx() - step * b.w * 0.15, footY = b.B() - 6;
  StrokeLine(cr, b.Cx(), b.y + 8, kneeX, kneeY, 10, l.shade);
  StrokeLine(cr, b.Cx(), b.y + 8, kneeX, kneeY, 6, l.hull);
  StrokeLine(cr, kneeX, kneeY, footX, footY, 8, l.shade);
  StrokeLine(cr, kneeX, kneeY, footX, footY, 4, l.hull);
  for (auto [x, y] : {std::pair{b.Cx(), b.y + 8.0}, std::pair{kneeX, kneeY}}) {
    PathEllipse(cr, x, y, 7, 7);
    FillSphere(cr, {x - 7, y - 7, 14, 14}, l.hull, l.shade);
  }
  PathRoundRect(cr, {footX - 12, footY - 5, 24, 8}, 3);
  FillShaded(cr, {footX - 12, footY - 5, 24, 8}, l.hull, l.shade);
}

// Small dropping pods (16 px), style % 10 = 1 the wreck row.
void SmallPod(const Cell& c) {
  const bool wreck = c.style % 10 == 1;
  const CraftLook& l = wreck ? kBurnt : LookOf(c);
  const Box b = c.art;
  PathEllipse(c.cr, b.Cx(), b.Cy(), b.w / 2, b.h / 2);
  FillSphere(c.cr, b, l.hull, l.shade);
  Glow(c.cr, b.Cx(), b.Cy(), 2.5, kWhite, l.accent, wreck ? 0.3 : 0.5 + 0.5 * ((c.index % 2) ? 1 : 0));
}

// Belt blocks of stage 6 (style % 10 = 1: wreck).
void BeltBlock(const Cell& c) {
  const bool wreck = c.style % 10 == 1;
  const CraftLook& l = wreck ? kBurnt : LookOf(c);
  DrawArmour(c.cr, c.art.Inset(3), l, *c.rng, wreck ? 0.2 : 0.5 + 0.5 * std::cos(c.index * kPi / 2));
  if (wreck) Glow(c.cr, c.art.Cx(), c.art.Cy(), 10, {1, 0.8, 0.4}, {1, 0.3, 0.1}, 0.6);
}

void TurretPiece(const Cell& c) {
  DrawTurret(c.cr, c.art.Cx(), c.art.Cy(), std::min(c.art.w, c.art.h) / 2 - 2, kPi * 0.25 * (c.index - 1),
             true, LookOf(c));
}

// Serpent / tentacle segments: style % 10 = 0 plain, 1 wreck, 2 head, 3 tip.
void SegmentPiece(const Cell& c) {
  cairo_t* cr = c.cr;
  const int kind = c.style % 10;
  const CraftLook& l = kind == 1 ? kBurnt : LookOf(c);
  const Box b = c.art.Inset(1);
  const double cx = b.Cx(), cy = b.Cy(), r = std::min(b.w, b.h) / 2;
  const double ph = 2 * kPi * c.index / std::max(1, c.count);
  if (kind == 2 || kind == 3) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, kPi);
    const double hw = b.w / 2, hh = b.h / 2;
    const double jaw[] = {0, -hh, hw * 0.55, -hh * 0.6, hw * 0.95, hh * 0.1, hw * 0.6 + 3 * std::sin(ph), hh,
                          0, hh * 0.55};
    PathMirrored(cr, jaw);
    FillShaded(cr, {-hw, -hh, b.w, b.h}, l.hull, l.shade);
    cairo_restore(cr);
    Glow(cr, cx - r * 0.35, cy + r * 0.1, r * 0.28, kWhite, l.accent, 0.9);
    Glow(cr, cx + r * 0.35, cy + r * 0.1, r * 0.28, kWhite, l.accent, 0.9);
    return;
  }
  for (int k = 0; k < 6; ++k) {
    const double a = k * kPi / 3 + ph / 6;
    PathEllipse(cr, cx + std::cos(a) * r * 0.78, cy + std::sin(a) * r * 0.78, r * 0.2, r * 0.2);
    Source(cr, Scale(l.shade, 0.8));
    cairo_fill(cr);
  }
  PathEllipse(cr, cx, cy, r * 0.68, r * 0.68);
  FillSphere(cr, {cx - r * 0.68, cy - r * 0.68, 1.36 * r, 1.36 * r}, l.hull, l.shade);
  Glow(cr, cx, cy, r * 0.3, kWhite, l.accent, kind == 1 ? 0.3 : 0.5 + 0.4 * std::cos(ph));
  if (kind == 1) Glow(cr, cx + r * 0.2, cy - r * 0.1, r * 0.3, {1, 0.7, 0.3}, {1, 0.3, 0.1}, 0.8);
}

// The stage-6 backdrop band: a fortress skyline that repeats across (the
// game reads 128 texels past the right edge, which wrap to the left).
struct SkylineCtx {
  uint32_t seed;
};
// The stage-6 backdrop is designed 640 texels wide but its sheet holds 512:
// it is drawn here squeezed into the sheet (towers and windows counted for
// the 640 width), and the game stretches it back by 640 / 512.
constexpr int kSkylineTowers = 16 * 640 / 512;    // 20 across the sheet
constexpr int kSkylineWindows = 128 * 640 / 512;  // 160
void SkylineTexel(double u, double v, const void* p, double out[4]) {
  const auto& c = *static_cast<const SkylineCtx*>(p);
  const double towers = NoiseXY(u, 0.5, kSkylineTowers, 1, c.seed);
  const double top = 0.25 + 0.45 * std::floor(towers * 5) / 5;
  if (v < top) {
    out[3] = 0;
    return;
  }
  const double n = FbmXY(u, v, 8, 2, 3, c.seed + 3);
  const double win = (std::fmod(u * kSkylineWindows, 1.0) < 0.4 && std::fmod(v * 24, 1.0) < 0.4 &&
                      NoiseXY(u, v, kSkylineWindows, 24, c.seed + 5) > 0.72)
                         ? 1.0
                         : 0.0;
  const double k = 0.45 + 0.3 * n;
  out[0] = 0.45 * k + win * 0.6;
  out[1] = 0.5 * k + win * 0.55;
  out[2] = 0.62 * k + win * 0.35;
  out[3] = 1;
}
void SkylinePiece(const Cell& c) {
  const SkylineCtx ctx{uint32_t(c.rng->Next())};
  PaintTexels(c.cr, c.box, SkylineTexel, &ctx);
}

// ---------------------------------------------------------------- whole pictures

// Boss 3's wide ship: drawn 512 x 256 and put into its half-size cell.
cairo_surface_t* WideShip() {
  static std::once_flag once;
  static cairo_surface_t* ship;
  std::call_once(once, [] {
    ship = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 512, 256);
    cairo_t* cr = cairo_create(ship);
    Rng rng(HashName("wide ship"));
    HullIn(cr, {4, 4, 504, 248}, kOutlines[2], kBoss3, rng, 0.8, true);
    for (double x : {96.0, 416.0}) DrawTurret(cr, x, 40, 22, 0, true, kBoss3);
    cairo_destroy(cr);
  });
  return ship;
}

void WideShipPart(const Cell& c) {
  cairo_save(c.cr);
  cairo_rectangle(c.cr, c.box.x, c.box.y, c.box.w, c.box.h);
  cairo_clip(c.cr);
  cairo_translate(c.cr, c.box.x, c.box.y);
  cairo_scale(c.cr, c.box.w / 512.0, c.box.h / 256.0);
  cairo_set_source_surface(c.cr, WideShip(), 0, 0);
  cairo_paint(c.cr);
  cairo_restore(c.cr);
}

// The stage-3 long ship, drawn once 1023 texels long and cut into its two
// halves: the upper half (the bow) in the sheet's right column, the lower
// half in the left; the halves are drawn 511 apart, so they share a row.
cairo_surface_t* LongShip() {
  static std::once_flag once;
  static cairo_surface_t* ship;
  std::call_once(once, [] {
    ship = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 256, 1023);
    cairo_t* cr = cairo_create(ship);
    Rng rng(HashName("long ship"));
    const CraftLook l{{0.9, 0.9, 0.88}, {0.45, 0.46, 0.48}, {1, 0.6, 0.3}};
    cairo_new_path(cr);
    cairo_move_to(cr, 128, 6);
    cairo_curve_to(cr, 190, 90, 226, 200, 228, 330);
    cairo_line_to(cr, 230, 930);
    cairo_curve_to(cr, 226, 990, 200, 1012, 128, 1016);
    cairo_curve_to(cr, 56, 1012, 30, 990, 26, 930);
    cairo_line_to(cr, 28, 330);
    cairo_curve_to(cr, 30, 200, 66, 90, 128, 6);
    cairo_close_path(cr);
    cairo_path_t* hull = cairo_copy_path(cr);
    FillShaded(cr, {0, 0, 256, 1023}, l.hull, l.shade);
    cairo_save(cr);
    cairo_append_path(cr, hull);
    cairo_clip(cr);
    const PlateStyle deck{{0.62, 0.6, 0.55}, 0, 0, false, 0.5};
    MetalPlate(cr, {56, 180, 144, 780}, deck, rng);
    for (double y = 200; y < 960; y += 40) StrokeLine(cr, 56, y, 200, y, 1, {0.4, 0.38, 0.35}, 0.8);
    for (int k = 0; k < 3; ++k)  // superstructure blocks
      DrawArmour(cr, {78, 300.0 + k * 190, 100, 120}, l, rng, k == 1 ? 0.8 : 0);
    for (double y = 60; y < 1000; y += 26) {
      Glow(cr, 36, y, 2.5, kWhite, l.accent, 0.7);
      Glow(cr, 220, y, 2.5, kWhite, l.accent, 0.7);
    }
    cairo_restore(cr);
    cairo_append_path(cr, hull);
    cairo_set_line_width(cr, 3);
    Source(cr, Scale(l.shade, 0.6));
    cairo_stroke(cr);
    cairo_path_destroy(hull);
    cairo_destroy(cr);
  });
  return ship;
}

void LongShipHalf(const Cell& c) {
  // style 0: the lower half (ship rows 511..1022), 1: the upper half (0..511)
  const double top = c.style == 0 ? 511 : 0;
  cairo_set_source_surface(c.cr, LongShip(), c.box.x, c.box.y - top);
  cairo_rectangle(c.cr, c.box.x, c.box.y, c.box.w, c.box.h);
  cairo_fill(c.cr);
}

// Stage-2/3 layered structure: the ground floor (81) and the upper floors
// (82-84, one picture drawn smaller and shifted to build a tower).
void StructureFloor(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art.Inset(8);
  if (c.style == 0) {
    const PlateStyle roof{{0.78, 0.76, 0.72}, 3, 2, true, 0.5};
    MetalPlate(cr, b, roof, *c.rng);
    DrawHatch(cr, b.Inset(b.w * 0.3), 0, kLookEnemyA);
    return;
  }
  // an upper floor: a frame of girders with an open middle
  for (int k = 0; k < 4; ++k) {
    const Box side = k == 0 ? Box{b.x, b.y, b.w, 12} : k == 1 ? Box{b.x, b.B() - 12, b.w, 12}
                   : k == 2 ? Box{b.x, b.y, 12, b.h} : Box{b.R() - 12, b.y, 12, b.h};
    cairo_rectangle(cr, side.x, side.y, side.w, side.h);
    FillShaded(cr, side, {0.9, 0.88, 0.84}, {0.5, 0.48, 0.46});
  }
  for (double s : {0.0, 1.0}) StrokeLine(cr, b.x + 6, b.y + 6 + s * (b.h - 12), b.R() - 6, b.B() - 6 - s * (b.h - 12), 3, {0.6, 0.58, 0.55});
  for (double x : {b.x + 6, b.R() - 6})
    for (double y : {b.y + 6, b.B() - 6}) Glow(cr, x, y, 4, kWhite, {1, 0.6, 0.3}, 0.8);
}

void GroundBuilding(const Cell& c) {
  const PlateStyle s{{0.74, 0.72, 0.68}, 3, 1, true, 0.5};
  MetalPlate(c.cr, c.art.Inset(4), s, *c.rng);
  Glow(c.cr, c.art.Cx(), c.art.Cy(), 6, kWhite, {1, 0.6, 0.3}, 0.7);
}

// Stage-3 particles (shot 888): spray drops, 16 x 32, four frames.
void SprayDrop(const Cell& c) {
  const Box b = c.art;
  const double len = 0.5 + 0.15 * c.index;
  GlowEllipse(c.cr, b.Cx(), b.Cy(), b.w * 0.3, b.h * 0.45 * len, kWhite, {0.8, 0.95, 1}, 0.8);
}

// The stage-5 cloud bank / long ship picture (Objects 654, 655): a long
// battleship, nose up, engines at the bottom.
void LongBattleship(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art.Inset(6, 4);
  static constexpr Outline kLong{{0, -1, 0.3, -0.85, 0.55, -0.5, 0.6, 0.7, 0.8, 0.85, 0.8, 0.98, 0, 0.95}, 7};
  HullIn(cr, b, kLong, kBoss5, *c.rng, 0.6, false);
  for (double s : {-0.3, 0.3}) Glow(cr, b.Cx() + s * b.w, b.B() - 6, 10, kWhite, {0.6, 1, 0.7}, 0.8);
}

// ---------------------------------------------------------------- sheet tables

// Boss 1's wrecked side pieces: the live piece scorched.
void WreckPiece(const Cell& c) {
  WingPiece(c);
  cairo_save(c.cr);
  cairo_set_operator(c.cr, CAIRO_OPERATOR_ATOP);
  Source(c.cr, {0.2, 0.15, 0.12}, 0.55);
  cairo_paint(c.cr);
  cairo_restore(c.cr);
  for (int i = 0; i < 5; ++i)
    Glow(c.cr, c.art.x + c.rng->Range(0.2, 0.8) * c.art.w, c.art.y + c.rng->Range(0.3, 0.7) * c.art.h,
         c.rng->Range(3, 6), {1, 0.85, 0.5}, {1, 0.35, 0.1}, 0.8);
}

constexpr Run kBoss1Fixed[] = {
    {&boss1::kBodyFrames, 1, BossHull, 0},
    {&boss1::kLeftPieceWreck1000, 1, WreckPiece, 0},
    {&boss1::kRightPieceWreck1001, 1, WreckPiece, 1},
    {&boss1::kLeftPiece1000, 1, WingPiece, 0},
    {&boss1::kRightPiece1001, 1, WingPiece, 1},
};

constexpr Run kBoss2Sheet[] = {
    {&boss2::kShip10002, 1, BossHull, 11},
    {&boss2::kCore205_206FourFrames, 1, CorePiece, 11},
    {&boss2::kArm204, 1, ArmPiece, 12},
    {&boss2::kArm203, 1, ArmPiece, 11},
    {&boss2::kArm201, 1, ArmPiece, 11},
    {&boss2::kArm202, 1, ArmPiece, 12},
    {&boss2::kArm1011_1013PivotPointingUp, 1, ArmPiece, 10},
    {&boss2::kLeftClaw1012, 1, ClawPiece, 10},
    {&boss2::kRightClaw1014, 1, ClawPiece, 11},
    {&boss2::kThrusterCycle1010, 1, ThrusterPiece, 10},
};

constexpr Run kBoss3Sheet[] = {
    {&boss3::kShip10004, 0, WideShipPart, 0},
    {&boss3::kSerpentSegments1020, 1, SegmentPiece, 20},
    {&boss3::kSerpentSegmentWrecks, 1, SegmentPiece, 21},
    {&boss3::kSerpentHead10003, 1, SegmentPiece, 22},
    {&boss3::kShouldersLinks1029_1040, 1, SegmentPiece, 20},
    {&boss3::kTentacleTips, 1, SegmentPiece, 23},
    {&boss3::kTipWrecks, 1, SegmentPiece, 21},
    {&boss3::kCore1041GiantShip1042, 1, BossHull, 26},
};

constexpr Run kBoss4Sheet[] = {
    {&boss4::kBoss10005, 1, BossHull, 33},
    {&boss4::kLeftWing1060_5Frames, 1, WingPiece, 30},
    {&boss4::kRightWing1061_5Frames, 1, WingPiece, 31},
    {&boss4::kLegs1062_1063_6Frames, 1, LegPiece, 30},
    {&boss4::kPods1064_1065, 0, SmallPod, 30},
    {&boss4::kPodWrecks, 0, SmallPod, 31},
};

constexpr Run kBoss5Sheet[] = {
    {&boss5::kRivalLeftWing1056ByBank, 1, WingPiece, 40},
    {&boss5::kRivalRightWing1057ByBank, 1, WingPiece, 41},
    {&boss5::kRivalFuselage1055ByBank, 1, BossHull, 44},
    {&boss5::kEasyCore10006Opening, 1, CorePiece, 40},
    {&boss5::kEasyCoreOpen, 1, CorePiece, 41},
    {&boss5::kSatellites1051_1053, 1, SatellitePiece, 40},
};

constexpr Run kBoss6Sheet[] = {
    {&boss6::kBody10008, 1, BossHull, 55},
    {&boss6::kTurret1074_3Frames, 1, TurretPiece, 50},
    {&boss6::kSinkingCore1070, 1, CorePiece, 51},
    {&boss6::kCoreDamaged, 1, CorePiece, 52},
    {&boss6::kSatellites1071, 1, SatellitePiece, 50},
    {&boss6::kBackdrop1073, 0, SkylinePiece, 50},
    {&boss6::kBeltBlocks1072, 1, BeltBlock, 50},
    {&boss6::kBeltBlockWrecks, 1, BeltBlock, 51},
};

constexpr Run kBoss7Sheet[] = {
    {&boss7::kBody10009_4Frames, 1, BossHull, 66},
    {&boss7::kClaws1110, 1, ClawPiece, 60},
    {&boss7::kClaws1111, 1, ClawPiece, 61},
    {&boss7::kArms1112PivotPointingUp, 1, ArmPiece, 60},
    {&boss7::kTentacleTips1114, 1, SegmentPiece, 63},
    {&boss7::kCore1115, 1, CorePiece, 60},
    {&boss7::kTentacleSegments1114, 1, SegmentPiece, 60},
    {&boss7::kTentacleHead1113, 1, SegmentPiece, 62},
};

constexpr Run kSenkan[] = {
    {&senkan1::kHull1052, 1, BossHull, 45},
    {&senkan1::kBlades1054, 1, BladePiece, 40},
    {&senkan1::kRivalSidePods1059ByBank, 1, BossHull, 44},
    {&senkan1::kCloudBankShip654_655, 1, LongBattleship, 0},
};

constexpr Run kFune[] = {
    {&fune::kLongShipLowerHalf3102, 0, LongShipHalf, 0},
    {&fune::kLongShipUpperHalf3103, 0, LongShipHalf, 1},
};

constexpr Run kBil[] = {
    {&bil1::kLayeredStructure81, 1, StructureFloor, 0},
    {&bil1::kUpperLayers82_84, 1, StructureFloor, 1},
    {&bil1::kKind87, 1, GroundBuilding, 0},
    {&bil1::kParticles888, 1, SprayDrop, 0},
};

constexpr SheetDef kSheets[] = {
    {&boss1::kSheet, nullptr, kBoss1Fixed},
    {&boss2::kSheet, nullptr, kBoss2Sheet},
    {&boss3::kSheet, nullptr, kBoss3Sheet},
    {&boss4::kSheet, nullptr, kBoss4Sheet},
    {&boss5::kSheet, nullptr, kBoss5Sheet},
    {&boss6::kSheet, nullptr, kBoss6Sheet},
    {&boss7::kSheet, nullptr, kBoss7Sheet},
    {&senkan1::kSheet, nullptr, kSenkan},
    {&fune::kSheet, nullptr, kFune},
    {&bil1::kSheet, nullptr, kBil},
};

}  // namespace

std::span<const SheetDef> BossSheets() { return kSheets; }

}  // namespace img
