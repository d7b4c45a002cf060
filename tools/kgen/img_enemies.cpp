// The enemies' start-up sheets: a-enemy1 (the 32-px cell grid of the small
// craft, ground units and pieces), a-enemyshot8x16 and a-enemyshot16x16 (the
// bullets), and a-Mboss1 (the large enemies).
#include <cmath>

#include "images.h"
#include "core/data/sheets/enemies.h"

namespace img {
namespace {

using namespace sheets;

constexpr Rgb kWhite{1, 1, 1};

// Draws a craft fitted into a box (non-square boxes stretch it), nose up or
// down; with an exhaust, a flame flickering by the phase trails it.
void CraftInBox(cairo_t* cr, Box b, Design d, const CraftLook& look, double bank, double phase,
                bool noseDown, bool exhaust = false) {
  cairo_save(cr);
  cairo_translate(cr, b.Cx(), b.Cy());
  if (noseDown) cairo_rotate(cr, kPi);
  cairo_scale(cr, b.w / 2, b.h / 2);
  if (exhaust) Flame(cr, 0, 0.7, 0.26 * (1 - 0.4 * std::fabs(bank)), 0.34, phase, {1, 0.95, 0.8}, {1, 0.7, 0.5});
  DrawCraft(cr, d, 0, 0, 1, noseDown ? -bank : bank, phase, look);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- a-enemy1

// How the cells of a block are used: eight frames in the bank layout (two
// banked left, four straight, two banked right), or a plain loop.
enum class Frames { kBank8, kLoop };

struct CraftArt {
  Design design;
  const CraftLook* look;
  bool noseDown;
  Frames frames;
  double fill;    // part of the cell the craft spans
  bool exhaust;   // a flickering flame (craft whose picture barely changes)
  bool rim = false;  // a dark rim: pale craft that fly over the grey clouds
};

// Blocks that a bank count reads (0/1/2, 7, 54..., 70, 73) keep the bank
// layout; those that an 8-cell rule runs through (3, 8, 29/55/69/79 once
// they dive, 30, 16) are plain loops.
constexpr CraftArt kCraftArt[] = {
    {Design::kDart, &kLookEnemyA, true, Frames::kBank8, 0.92, true},       // 0: kinds 52/53/62/63
    {Design::kDelta, &kLookEnemyB, true, Frames::kLoop, 0.92, true},       // 1: kinds 3/5/6
    {Design::kSaucer, &kLookEnemyC, true, Frames::kBank8, 0.9, false},     // 2: kind 2
    {Design::kTwinBoom, &kLookEnemyD, true, Frames::kBank8, 0.92, true},   // 3: kind 4
    {Design::kBomber, &kLookEnemyA, false, Frames::kBank8, 0.94, true},    // 4: kind 70 (rushes up)
    {Design::kGunship, &kLookEnemyB, true, Frames::kLoop, 0.92, true},     // 5: kind 8
    {Design::kBeetle, &kLookEnemyC, true, Frames::kLoop, 0.9, false},      // 6: kinds 10/71
    {Design::kCross, &kLookEnemyD, true, Frames::kLoop, 0.94, false},      // 7: kinds 31/33/35
    {Design::kCrescent, &kLookEnemyA, true, Frames::kBank8, 0.92, true},   // 8: kind 9
    {Design::kRotor, &kLookEnemyB, true, Frames::kLoop, 0.94, false},      // 9: kind 12
    {Design::kPod, &kLookEnemyC, true, Frames::kLoop, 0.9, true},          // 10: kind 30
    {Design::kFighter, &kLookEnemyD, true, Frames::kBank8, 0.92, true},    // 11: kinds 0/1/7
    {Design::kOrb, &kLookEnemyB, true, Frames::kLoop, 0.9, false},         // 12: kind 321
    {Design::kGunship, &kLookEnemyD, true, Frames::kBank8, 0.92, true},    // 13: kinds 74/654
    {Design::kDelta, &kLookEnemyC, true, Frames::kBank8, 0.92, true},      // 14: kinds 54/56/59/68
    {Design::kRotor, &kLookEnemyA, true, Frames::kLoop, 0.94, false},      // 15: kind 652 drone
    {Design::kTwinBoom, &kLookEnemyB, false, Frames::kBank8, 0.94, true},  // 16: kind 73 (rises)
    {Design::kCrescent, &kLookEnemyB, true, Frames::kLoop, 0.92, true},    // 17: kinds 29/55/69/79
    {Design::kBeetle, &kLookEnemyA, true, Frames::kBank8, 0.88, false, true},  // 18: kind 200, the boss's escorts
    {Design::kDart, &kLookEnemyD, true, Frames::kLoop, 0.8, true},         // 19: kind 16 darts
    {Design::kOrb, &kLookEnemyD, true, Frames::kLoop, 0.92, false},        // 20: kind 322
};

void CraftCell(const Cell& c) {
  const CraftArt& a = kCraftArt[c.style];
  double bank = 0, phase = double(c.index) / c.count;
  if (a.frames == Frames::kBank8) {
    static constexpr double kBank[8] = {-1, -0.5, 0, 0, 0, 0, 0.5, 1};
    bank = kBank[c.index % 8];
    phase = (c.index % 8 >= 2 && c.index % 8 <= 5) ? (c.index % 8 - 2) / 4.0 : 0;
  }
  const double s = a.fill;
  const Box b{c.art.Cx() - c.art.w * s / 2, c.art.Cy() - c.art.h * s / 2, c.art.w * s, c.art.h * s};
  if (!a.rim) {
    CraftInBox(c.cr, b, a.design, *a.look, bank, phase, a.noseDown, a.exhaust);
    return;
  }
  struct Craft {
    const CraftArt* art;
    Box box;
    double bank, phase;
  };
  const Craft craft{&a, b, bank, phase};
  WithRim(
      c.cr,
      [](cairo_t* cr, const void* ctx) {
        const Craft& k = *static_cast<const Craft*>(ctx);
        CraftInBox(cr, k.box, k.art->design, *k.art->look, k.bank, k.phase, k.art->noseDown, k.art->exhaust);
      },
      &craft, kRimDark, 1.5);
}

// Ground vehicles. style 0: driving down the screen; 1: driving sideways.
void TankCell(const Cell& c) {
  cairo_t* cr = c.cr;
  cairo_save(cr);
  cairo_translate(cr, c.art.Cx(), c.art.Cy());
  if (c.style == 1) cairo_rotate(cr, kPi / 2);
  DrawTank(cr, 0, 0, c.art.w / 2 - 0.5, double(c.index) / c.count, kLookEnemyC);
  cairo_restore(cr);
}

// Gun barrel of the tanks, turned about the cell centre; points down at rest.
void BarrelCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const CraftLook& l = kLookEnemyC;
  const double cx = c.art.Cx(), cy = c.art.Cy();
  PathRoundRect(cr, {cx - 2, cy, 4, c.art.h / 2 - 0.5}, 1.5);
  FillShaded(cr, {cx - 3, cy, 6, c.art.h / 2}, l.hull, l.shade);
  PathRoundRect(cr, {cx - 2.6, c.art.B() - 4, 5.2, 3.5}, 1);
  Source(cr, Scale(l.shade, 0.6));
  cairo_fill(cr);
  PathEllipse(cr, cx, cy, 5.5, 5.5);
  FillSphere(cr, {cx - 5.5, cy - 5.5, 11, 11}, l.hull, l.shade);
}

// Turrets seen from above; style 0 alive (barrel down), 1 wreck, 2 launcher.
void TurretCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const double r = c.art.w / 2 - 0.5;
  if (c.style == 1) {
    const CraftLook burnt{{0.62, 0.58, 0.55}, {0.3, 0.28, 0.28}, {1, 0.5, 0.2}};
    DrawTurret(cr, c.art.Cx(), c.art.Cy(), r, 0.3 * c.index, false, burnt);
    Glow(cr, c.art.Cx() + c.rng->Range(-4, 4), c.art.Cy() + c.rng->Range(-4, 4), 5 + c.index,
         {1, 0.8, 0.4}, {1, 0.3, 0.1}, 0.5 + 0.1 * (c.index % 2));
    return;
  }
  if (c.style == 2) {
    const CraftLook& l = kLookEnemyA;
    const Box b = c.art.Inset(2);
    PathRoundRect(cr, b, 4);
    FillShaded(cr, b, l.hull, l.shade);
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        const double x = b.x + b.w * (0.3 + 0.4 * i), y = b.y + b.h * (0.3 + 0.4 * j);
        PathEllipse(cr, x, y, 3.5, 3.5);
        Source(cr, Scale(l.shade, 0.5));
        cairo_fill(cr);
        const bool lit = (i + 2 * j + c.index) % 4 == 0;
        Glow(cr, x, y, lit ? 4 : 2, kWhite, l.accent, lit ? 0.95 : 0.5);
      }
    return;
  }
  DrawTurret(cr, c.art.Cx(), c.art.Cy(), r, 0, true, c.style == 3 ? kLookEnemyB : kLookEnemyA);
}

// Kind 72: a rocket rising nose up; 255: missiles, nose down.
void MissileCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const bool up = c.style == 0;
  cairo_save(cr);
  cairo_translate(cr, c.art.Cx(), c.art.Cy());
  if (!up) cairo_rotate(cr, kPi);
  Flame(cr, 0, 9, 5, 6, 0.3, {1, 0.95, 0.8}, {1, 0.7, 0.5});
  DrawCraft(cr, Design::kMissile, 0, -2, 11, 0, 0, kLookEnemyB);
  cairo_restore(cr);
}

// Flame overlay 14, drawn 28 px above a diving craft: exhaust pointing up.
void OverlayFlame(const Cell& c) {
  cairo_t* cr = c.cr;
  cairo_save(cr);
  cairo_translate(cr, c.box.Cx(), c.box.B());
  cairo_rotate(cr, kPi);
  Flame(cr, 0, 1, 9, 22 + 3 * c.index, c.index / 3.0, {1, 0.95, 0.8}, {1, 0.8, 0.6});
  cairo_restore(cr);
}

void DebrisCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const double cx = c.art.Cx(), cy = c.art.Cy();
  double pts[14];
  for (int k = 0; k < 7; ++k) {
    const double a = k * 2 * kPi / 7, r = c.rng->Range(6, 13);
    pts[2 * k] = cx + std::cos(a) * r;
    pts[2 * k + 1] = cy + std::sin(a) * r;
  }
  PathPolygon(cr, pts);
  FillShaded(cr, c.art, {0.92, 0.9, 0.88}, {0.45, 0.43, 0.42});
  StrokeLine(cr, cx - 6, cy - 2, cx + 5, cy + 3, 1, {0.4, 0.38, 0.36}, 0.8);
}

// The tentacle's tip: a ring like the segments above it (it joins them at
// the top of its cell), a claw tapering down to a glowing muzzle, and two
// pincers that open and close over the four cells.
void TentacleTip(const Cell& c) {
  cairo_t* cr = c.cr;
  const double cx = c.art.Cx(), cy = c.art.Cy(), r = c.art.w / 2 - 1;
  const CraftLook& l = kLookEnemyD;
  const double open = 0.5 + 0.5 * std::sin(double(c.index) / 4 * 2 * kPi);
  for (int side : {-1, 1}) {
    cairo_save(cr);
    cairo_translate(cr, cx + side * r * 0.3, cy + r * 0.2);
    cairo_rotate(cr, side * (0.25 + 0.35 * open));
    cairo_move_to(cr, -r * 0.16, 0);
    cairo_curve_to(cr, -r * 0.2, r * 0.45, side * r * 0.1, r * 0.7, side * r * 0.05, r * 0.78);
    cairo_curve_to(cr, r * 0.2, r * 0.45, r * 0.16, r * 0.1, r * 0.16, 0);
    cairo_close_path(cr);
    FillShaded(cr, {-r * 0.2, 0, r * 0.4, r * 0.8}, l.hull, Scale(l.shade, 0.6));
    cairo_restore(cr);
  }
  constexpr double body[] = {0, -1, 0.72, -0.8, 0.8, -0.2, 0.45, 0.45, 0.18, 0.62, 0, 0.64};
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, r, r);
  PathMirrored(cr, body);
  FillShaded(cr, {-1, -1, 2, 2}, l.hull, l.shade);
  cairo_restore(cr);
  PathEllipse(cr, cx, cy - r * 0.45, r * 0.42, r * 0.3);
  FillSphere(cr, {cx - r * 0.42, cy - r * 0.75, r * 0.84, r * 0.6}, l.hull, Scale(l.shade, 0.8));
  Glow(cr, cx, cy + r * 0.42, r * 0.34, kWhite, l.accent, 0.95);
}

// The tentacle chain, all in one look so that its pieces read as one limb:
// style 0 the ring segment (the head and the inner segments cycle through
// these), 1 the tip (the last segment, the one that can be shot: a claw
// pointing down, turned towards the ship by the game), 2 the head's socket.
void SegmentCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const double cx = c.art.Cx(), cy = c.art.Cy(), r = c.art.w / 2 - 1;
  const CraftLook& l = kLookEnemyD;
  const double ph = double(c.index) / 4;
  if (c.style == 2) {
    constexpr double jaw[] = {0, -1, 0.55, -0.6, 0.9, 0.2, 0.5, 0.95, 0, 0.6};
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, kPi);
    cairo_scale(cr, r, r);
    PathMirrored(cr, jaw);
    FillShaded(cr, {-1, -1, 2, 2}, l.hull, l.shade);
    cairo_restore(cr);
    Glow(cr, cx - r * 0.35, cy + r * 0.1, r * 0.3, kWhite, l.accent, 0.9);
    Glow(cr, cx + r * 0.35, cy + r * 0.1, r * 0.3, kWhite, l.accent, 0.9);
    return;
  }
  if (c.style == 1) {
    TentacleTip(c);
    return;
  }
  // Knuckles around the ring reach the cell's edge, so rings 30 px apart
  // touch their neighbours whichever way the limb bends.
  for (int k = 0; k < 6; ++k) {
    const double a = k * kPi / 3 + ph * kPi / 3;
    const double sx = cx + std::cos(a) * r * 0.78, sy = cy + std::sin(a) * r * 0.78;
    PathEllipse(cr, sx, sy, r * 0.24, r * 0.24);
    FillSphere(cr, {sx - r * 0.24, sy - r * 0.24, r * 0.48, r * 0.48}, l.hull, Scale(l.shade, 0.7));
  }
  const double core = r * 0.66;
  PathEllipse(cr, cx, cy, core, core);
  FillSphere(cr, {cx - core, cy - core, 2 * core, 2 * core}, l.hull, l.shade);
  PathEllipse(cr, cx, cy, core * 0.62, core * 0.62);
  cairo_set_line_width(cr, 1.2);
  Source(cr, Scale(l.shade, 0.6), 0.9);
  cairo_stroke(cr);
  Glow(cr, cx, cy, core * 0.45, kWhite, l.accent, 0.5 + 0.4 * std::cos(ph * 2 * kPi));
}

// Bolts and beams of the stage-5 boss (801 bolt, 802 homing orb, 803 beam)
// and the final boss's laser strip.
void BoltCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art;
  switch (c.style) {
    case 0:  // long bolt pointing down
      GlowEllipse(cr, b.Cx(), b.Cy(), 5, b.h / 2, kWhite, {1, 0.7, 0.8}, 0.95);
      GlowEllipse(cr, b.Cx(), b.Cy() + 3, 2.5, b.h / 2 - 4, kWhite, kWhite, 1);
      break;
    case 1:  // homing orb
      Glow(cr, b.Cx(), b.Cy(), b.w / 2, kWhite, {1, 0.7, 0.9}, 0.9);
      PathEllipse(cr, b.Cx(), b.Cy(), 5, 5);
      Source(cr, kWhite);
      cairo_fill(cr);
      break;
    case 2: {  // beam column, uniform along its length
      cairo_pattern_t* p = cairo_pattern_create_linear(c.box.x, 0, c.box.R(), 0);
      cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.8, 0.9, 0);
      cairo_pattern_add_color_stop_rgba(p, 0.3, 1, 0.85, 0.95, 0.5);
      cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
      cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 0.85, 0.95, 0.5);
      cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.9, 0);
      cairo_rectangle(cr, c.box.x, c.box.y, c.box.w, c.box.h);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      break;
    }
  }
}

// Stage-4/5 gun emplacement 651/653 (barrel down, turned to aim) and the
// shutter link of stage 6.
void EmplacementCell(const Cell& c) {
  if (c.style == 0) {
    DrawTurret(c.cr, c.art.Cx(), c.art.Cy(), c.art.w / 2 - 0.5, 0, true, kLookEnemyD);
    return;
  }
  cairo_t* cr = c.cr;
  const Box b = c.box;  // the shutter links close edge to edge
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  FillShaded(cr, b, {0.9, 0.9, 0.86}, {0.5, 0.5, 0.48});
  for (int i = 0; i < 4; ++i) {
    const double y = b.y + 4 + i * 8;
    StrokeLine(cr, b.x, y, b.R(), y, 2, {0.45, 0.45, 0.42}, 0.9);
    StrokeLine(cr, b.x, y + 2, b.R(), y + 2, 1, kWhite, 0.5);
  }
  for (double x : {b.x + 3, b.R() - 3}) {
    cairo_rectangle(cr, x - 1.5, b.y, 3, b.h);
    Source(cr, {1, 0.8, 0.3});
    cairo_fill(cr);
  }
}

// The boss laser: a beam centred between x 193 and 225, faded to nothing at
// both edges so the neighbouring column never shows.
void LaserStrip(const Cell& c) {
  cairo_t* cr = c.cr;
  cairo_pattern_t* p = cairo_pattern_create_linear(193, 0, 225, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.2, 0.85, 1, 1, 0.35);
  cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 0.9);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 0.9);
  cairo_pattern_add_color_stop_rgba(p, 0.8, 0.85, 1, 1, 0.35);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.85, 1, 1, 0);
  cairo_rectangle(cr, 193, c.box.y, 31, c.box.h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

constexpr Run kEnemy[] = {
    {&enemy1::kKinds52_53_62_63, 1, CraftCell, 0},
    {&enemy1::kKinds3_5_6, 1, CraftCell, 1},
    {&enemy1::kKind2, 1, CraftCell, 2},
    {&enemy1::kKind4, 1, CraftCell, 3},
    {&enemy1::kKind70, 1, CraftCell, 4},
    {&enemy1::kKind8, 1, CraftCell, 5},
    {&enemy1::kKinds10_71, 1, CraftCell, 6},
    {&enemy1::kKinds31_33_35, 1, CraftCell, 7},
    {&enemy1::kKind9, 1, CraftCell, 8},
    {&enemy1::kKind12, 1, CraftCell, 9},
    {&enemy1::kKind30, 1, CraftCell, 10},
    {&enemy1::kKinds0_1_7, 1, CraftCell, 11},
    {&enemy1::kKind321, 1, CraftCell, 12},
    {&enemy1::kKinds74_654, 1, CraftCell, 13},
    {&enemy1::kChainSegmentsLast, 1, SegmentCell, 0},
    {&enemy1::kBolt801, 1, BoltCell, 0},
    {&enemy1::kBeam803, 0, BoltCell, 2},
    {&enemy1::kLaserStrip, 0, LaserStrip, 0},
    {&enemy1::kKinds54_56_59_68, 1, CraftCell, 14},
    {&enemy1::kDrone652, 1, CraftCell, 15},
    {&enemy1::kHomingOrb802, 1, BoltCell, 1},
    {&enemy1::kKind73, 1, CraftCell, 16},
    {&enemy1::kChainSegments, 1, SegmentCell, 1},
    {&enemy1::kChainHead155, 1, SegmentCell, 2},
    {&enemy1::kKinds29_55_69_79, 1, CraftCell, 17},
    {&enemy1::kKind600GroundVehicle, 1, TankCell, 0},
    {&enemy1::kKind207Turret, 1, TurretCell, 0},
    {&enemy1::kKind207Wreck, 1, TurretCell, 1},
    {&enemy1::kKind200, 1, CraftCell, 18},
    {&enemy1::kKind16, 1, CraftCell, 19},
    {&enemy1::kEnemyM103, 1, CraftCell, 20},
    {&enemy1::kEnemyM104, 1, CraftCell, 12},
    {&enemy1::kKind88, 1, TankCell, 1},
    {&enemy1::kDebris320, 1, DebrisCell, 0},
    {&enemy1::kKind89Launcher, 1, TurretCell, 2},
    {&enemy1::kKind322, 1, CraftCell, 20},
    {&enemy1::kKind80Tank, 1, TankCell, 0},
    {&enemy1::kGunBarrelOf80_88, 1, BarrelCell, 0},
    {&enemy1::kKinds651_653, 1, EmplacementCell, 0},
    {&enemy1::kShutterLink665_666, 0, EmplacementCell, 1},
    {&enemy1::kFlameOverlay14, 1, OverlayFlame, 0},
    {&enemy1::kKind85Silo, 1, TurretCell, 2},
    {&enemy1::kKind86Turret, 1, TurretCell, 3},
    {&enemy1::kKind72Rocket, 1, MissileCell, 0},
    {&enemy1::kMissiles, 1, MissileCell, 1},
};

// ---------------------------------------------------------------- bullets

// The look of each bullet kind: a shape in its own colour, with a dark rim
// that keeps it readable over light ground and a faint halo and white core
// that keep it readable over dark ground. Effects (trails, puffs, sparks)
// are soft glows without a rim: they are drawn large or faint.
enum class ShotShape { Needle, Slug, Orb, Ring, Star, Teardrop, Glow, Streak };
struct ShotLook {
  ShotShape shape;
  Rgb body;
  Rgb rim;
  double size;  // of the cell's art box
};
constexpr ShotLook kShotLooks[] = {
    {ShotShape::Needle, {1, 0.22, 0.18}, {0.35, 0, 0}, 1.0},          // 0 kind 3: red needle
    {ShotShape::Needle, {1, 0.78, 0.1}, {0.4, 0.2, 0}, 1.0},          // 1 kind 1: amber needle
    {ShotShape::Slug, {0.78, 0.38, 1}, {0.2, 0, 0.38}, 1.0},          // 2 kind 0: violet slug
    {ShotShape::Ring, {0.2, 0.9, 1}, {0, 0.18, 0.35}, 0.9},           // 3 kind 6: cyan ring
    {ShotShape::Orb, {1, 0.3, 0.75}, {0.35, 0, 0.2}, 0.8},            // 4 kinds 2/5: magenta orb
    // Kind 12 is a soft lime glow: its second frame is also the flash that
    // grows to many times its size when a large craft blows up.
    {ShotShape::Glow, {0.72, 1, 0.2}, {0.72, 1, 0.2}, 0.8},           // 5 kind 12: lime glow
    {ShotShape::Orb, {1, 0.52, 0.08}, {0.42, 0.12, 0}, 1.0},          // 6 kind 9: large orange orb
    {ShotShape::Star, {0.4, 0.55, 1}, {0, 0.05, 0.32}, 1.0},          // 7 kind 8: blue star
    {ShotShape::Star, {1, 1, 0.35}, {0.38, 0.3, 0}, 1.0},             // 8 kind 14: yellow star
    {ShotShape::Teardrop, {1, 0.45, 0.1}, {0.45, 0.05, 0}, 1.0},      // 9 seekers' trail 997
    {ShotShape::Glow, {0.55, 0.75, 1}, {0.55, 0.75, 1}, 0.9},         // 10 row 64: 991/995/996
    {ShotShape::Glow, {0.6, 0.85, 1}, {0.6, 0.85, 1}, 1.0},           // 11 after-image 998
    {ShotShape::Glow, {1, 0.9, 0.4}, {1, 0.9, 0.4}, 0.8},             // 12 sparks 993
    {ShotShape::Glow, {1, 0.7, 0.8}, {1, 0.7, 0.8}, 0.9},             // 13 drift 992
    {ShotShape::Streak, {0.7, 1, 1}, {0.7, 1, 1}, 1.0},               // 14 streak 994
};

// Fills the current path in the rim colour, then shrunk in the body colour.
void RimmedEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, const ShotLook& look) {
  PathEllipse(cr, cx, cy, rx, ry);
  Source(cr, look.rim, 0.95);
  cairo_fill(cr);
  PathEllipse(cr, cx, cy, std::max(0.5, rx - 1.0), std::max(0.5, ry - 1.0));
  Source(cr, look.body);
  cairo_fill(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double r, double turn) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, turn);
  for (int k = 0; k < 4; ++k) {
    cairo_move_to(cr, 0, -r);
    cairo_line_to(cr, r * 0.32, 0);
    cairo_line_to(cr, 0, r * 0.32);
    cairo_line_to(cr, -r * 0.32, 0);
    cairo_close_path(cr);
    cairo_rotate(cr, kPi / 2);
  }
  cairo_restore(cr);
}

void BulletCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const ShotLook& look = kShotLooks[c.style];
  // One texel of margin inside the art so filtering never reaches the
  // neighbouring cell.
  const Box b = c.art.Inset(1.0);
  const double ph = double(c.index) / std::max(1, c.count);
  const double pulse = 0.85 + 0.15 * std::cos(ph * 2 * kPi);
  const double rx = b.w / 2 * look.size, ry = b.h / 2 * look.size;
  const double r = std::min(rx, ry);
  switch (look.shape) {
    case ShotShape::Needle:
    case ShotShape::Slug: {
      GlowEllipse(cr, b.Cx(), b.Cy(), rx, ry, look.body, look.body, 0.45 * pulse);
      const double w = look.shape == ShotShape::Slug ? 0.95 : 0.8;
      RimmedEllipse(cr, b.Cx(), b.Cy(), rx * w, ry * 0.92, look);
      PathEllipse(cr, b.Cx(), b.Cy() + ry * 0.15, std::max(0.6, rx * 0.3), ry * 0.35 * pulse);
      Source(cr, kWhite, 0.95);
      cairo_fill(cr);
      break;
    }
    case ShotShape::Orb:
    case ShotShape::Ring: {
      Glow(cr, b.Cx(), b.Cy(), r, look.body, look.body, 0.5 * pulse);
      RimmedEllipse(cr, b.Cx(), b.Cy(), r * 0.8, r * 0.8, look);
      if (look.shape == ShotShape::Ring) {
        PathEllipse(cr, b.Cx(), b.Cy(), r * 0.42, r * 0.42);
        Source(cr, look.rim, 0.95);
        cairo_fill(cr);
      }
      PathEllipse(cr, b.Cx(), b.Cy(), r * 0.28 * pulse, r * 0.28 * pulse);
      Source(cr, kWhite);
      cairo_fill(cr);
      break;
    }
    case ShotShape::Star: {
      const double turn = ph * kPi / 2;
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      StarPath(cr, b.Cx(), b.Cy(), r * 0.95, turn);
      cairo_set_line_width(cr, 1.5);
      Source(cr, look.rim, 0.95);
      cairo_stroke_preserve(cr);
      Source(cr, look.body);
      cairo_fill(cr);
      PathEllipse(cr, b.Cx(), b.Cy(), r * 0.2, r * 0.2);
      Source(cr, kWhite);
      cairo_fill(cr);
      break;
    }
    case ShotShape::Teardrop: {
      // Pointing down, the sprites' rest direction: the head low in the cell.
      const double fade = 1.0 - 0.5 * ph;
      GlowEllipse(cr, b.Cx(), b.Cy(), rx, ry, look.body, look.body, 0.5 * fade);
      RimmedEllipse(cr, b.Cx(), b.Cy() + ry * 0.2, rx * 0.85, ry * 0.75, look);
      PathEllipse(cr, b.Cx(), b.Cy() + ry * 0.3, std::max(0.6, rx * 0.35), ry * 0.3);
      Source(cr, kWhite, 0.9);
      cairo_fill(cr);
      break;
    }
    case ShotShape::Glow: {
      // Falls to nothing well inside the cell: these are drawn many times
      // their size (the charge at 10, the puffs growing).
      const double k = 0.7 + 0.3 * std::cos(ph * 2 * kPi);
      Glow(cr, b.Cx(), b.Cy(), r * 0.9 * k, kWhite, look.body, 0.9);
      break;
    }
    case ShotShape::Streak: {
      GlowEllipse(cr, b.Cx(), b.Cy(), rx * 0.6, ry, kWhite, look.body, 0.9 * pulse);
      break;
    }
  }
}

// 8 x 16 cells also read in 16 x 16 pairs, so each bullet sits in its own
// 8-px column.
constexpr Run kShot8x16[] = {
    {&enemyshot8x16::kKind3, 0, BulletCell, 0},
    {&enemyshot8x16::kKind1, 0, BulletCell, 1},
    {&enemyshot8x16::kKind0Heavy, 0, BulletCell, 2},
    {&enemyshot8x16::kStreak994, 0, BulletCell, 14},
    {&enemyshot8x16::kSparks993, 0, BulletCell, 12},
    {&enemyshot8x16::kKind14Spinner, 0, BulletCell, 8},
};

// Lock-on marker of shot 13: a red reticle outlined in dark red, readable
// over any ground.
void MarkerCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const double cx = c.art.Cx(), cy = c.art.Cy(), r = c.art.w / 2 - 2;
  constexpr Rgb kMarkerRed{1, 0.2, 0.15};
  constexpr Rgb kMarkerDark{0.3, 0, 0};
  for (int pass = 0; pass < 2; ++pass) {
    const Rgb colour = pass == 0 ? kMarkerDark : kMarkerRed;
    const double width = pass == 0 ? 3.0 : 1.5;
    PathEllipse(cr, cx, cy, r * 0.7, r * 0.7);
    cairo_set_line_width(cr, width);
    Source(cr, colour, 0.95);
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k) {
      const double a = k * kPi / 2;
      StrokeLine(cr, cx + std::cos(a) * r * 0.45, cy + std::sin(a) * r * 0.45, cx + std::cos(a) * r,
                 cy + std::sin(a) * r, width, colour, 0.95);
    }
  }
  Glow(cr, cx, cy, r * 0.2, kWhite, kMarkerRed, 0.9);
}

// Beams stretched by the game along their length: an even column of light.
void StreakCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.box;
  cairo_pattern_t* p = cairo_pattern_create_linear(b.x, 0, b.R(), 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.6);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.65, 1, 1, 1, 0.6);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Light streaks: a narrow vertical glow.
void StreakMask(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art;
  cairo_pattern_t* p = cairo_pattern_create_radial(b.Cx(), b.Cy(), 0, b.Cx(), b.Cy(), b.w / 2);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_save(cr);
  cairo_translate(cr, b.Cx(), b.Cy());
  cairo_scale(cr, 0.35, 1);
  cairo_translate(cr, -b.Cx(), -b.Cy());
  cairo_set_source(cr, p);
  cairo_arc(cr, b.Cx(), b.Cy(), b.w / 2, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(p);
}

constexpr Run kShot16x16[] = {
    {&enemyshot16x16::kKind6, 0, BulletCell, 3},
    {&enemyshot16x16::kKinds2_5PuffStart, 0, BulletCell, 4},
    {&enemyshot16x16::kKind12, 0, BulletCell, 5},
    {&enemyshot16x16::kKind9, 0, BulletCell, 6},
    {&enemyshot16x16::kKind8Spinner, 0, BulletCell, 7},
    {&enemyshot16x16::kAfterImage998, 0, BulletCell, 11},
    {&enemyshot16x16::kSeeker7_11AndTrail997, 0, BulletCell, 9},
    {&enemyshot16x16::kKinds10_991_995_996, 0, BulletCell, 10},
    {&enemyshot16x16::kBeams695_696_698, 0, StreakCell, 0},
    {&enemyshot16x16::kLockOnMarker13, 1, MarkerCell, 0},
    {&enemyshot16x16::kStreaks656_690, 1, StreakMask, 0},
    {&enemyshot16x16::kDrift992, 0, BulletCell, 13},
};

// ---------------------------------------------------------------- a-Mboss1

struct LargeArt {
  Design design;
  const CraftLook* look;
  bool noseDown;
};
constexpr LargeArt kLargeArt[] = {
    {Design::kBomber, &kLookEnemyA, true},    // 0: kind 90
    {Design::kGunship, &kLookEnemyB, true},   // 1: kind 93
    {Design::kPod, &kLookEnemyC, true},       // 2: kind 94
    {Design::kSaucer, &kLookEnemyD, true},    // 3: kind 92
    {Design::kTwinBoom, &kLookEnemyA, true},  // 4: kind 91
    {Design::kDelta, &kLookEnemyB, true},     // 5: kind 102
    {Design::kOrb, &kLookEnemyC, true},       // 6: kind 101, the spinning bonus target
};

void LargeCraftCell(const Cell& c) {
  const LargeArt& a = kLargeArt[c.style];
  CraftInBox(c.cr, c.art.Inset(1), a.design, *a.look, 0, double(c.index) / std::max(1, c.count),
             a.noseDown);
}

// Ground tank 100 seen from above, nose down: tracks and hull with a big
// turret whose barrel points down the screen.
void HeavyTankCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art.Inset(2);
  const double r = b.w / 2;
  DrawTank(cr, b.Cx(), b.Cy(), r, 0.0, kLookEnemyA);
  DrawTurret(cr, b.Cx(), b.Cy(), r * 0.5, 0.0, true, kLookEnemyA);
}

// Long carrier 96: a narrow hull with bays that blink in turn.
void CarrierCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art.Inset(2, 1);
  const CraftLook& l = kLookEnemyB;
  cairo_save(cr);
  cairo_translate(cr, b.Cx(), b.Cy());
  const double hw = b.w / 2, hh = b.h / 2;
  const double hull[] = {0, hh, hw * 0.6, hh * 0.7, hw, hh * 0.2, hw, -hh * 0.8, hw * 0.5, -hh, 0, -hh * 0.95};
  PathMirrored(cr, hull);
  FillShaded(cr, {-hw, -hh, b.w, b.h}, l.hull, l.shade);
  for (int i = 0; i < 5; ++i) {
    const double y = -hh * 0.7 + i * hh * 0.33;
    PathRoundRect(cr, {-hw * 0.5, y, hw, hh * 0.18}, 2);
    Source(cr, Scale(l.shade, 0.6));
    cairo_fill(cr);
    Glow(cr, 0, y + hh * 0.09, 3.5, kWhite, l.accent, i == c.index + 1 ? 1.0 : 0.35);
  }
  cairo_restore(cr);
}

// Hatches and pods that open over four cells: style 0 vertical doors (97/98,
// 99, 170), 1 petals (95), 2 ground turret (150/151).
void OpeningCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const double open = double(c.index) / 3;
  const Box b = c.art.Inset(1);
  switch (c.style) {
    case 0:
      DrawHatch(cr, b, open, kLookEnemyA);
      break;
    case 1: {
      const double cx = b.Cx(), cy = b.Cy(), r = b.w / 2;
      PathEllipse(cr, cx, cy, r, r);
      FillSphere(cr, b, kLookEnemyD.shade, Scale(kLookEnemyD.shade, 0.5));
      Glow(cr, cx, cy, r * (0.3 + 0.5 * open), kWhite, kLookEnemyD.accent, 0.4 + 0.6 * open);
      for (int k = 0; k < 4; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, k * kPi / 2 + kPi / 4);
        cairo_translate(cr, 0, -r * 0.42 * open);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, -r * 0.72, -r * 0.72);
        cairo_arc(cr, 0, 0, r * 1.0, -kPi * 0.75, -kPi * 0.25);
        cairo_close_path(cr);
        FillShaded(cr, {-r, -r, 2 * r, r}, kLookEnemyD.hull, kLookEnemyD.shade);
        cairo_restore(cr);
      }
      break;
    }
    case 2:
      DrawTurret(cr, b.Cx(), b.Cy(), b.w / 2, kPi * 0.25 * c.index, true, kLookEnemyC);
      break;
  }
}

void HatchObject(const Cell& c) { DrawHatch(c.cr, c.art.Inset(2), c.style ? 1.0 : 0.0, kLookEnemyC); }

// Object 652: a long barrier bar.
void BarCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art.Inset(1, 6);
  PathRoundRect(cr, b, 4);
  FillShaded(cr, b, {0.95, 0.92, 0.85}, {0.55, 0.5, 0.45});
  for (int i = 0; i < 8; ++i) {
    const double x = b.x + 8 + i * (b.w - 16) / 7;
    cairo_move_to(cr, x - 4, b.y);
    cairo_line_to(cr, x + 4, b.y);
    cairo_line_to(cr, x, b.B());
    cairo_line_to(cr, x - 8, b.B());
    cairo_close_path(cr);
    Source(cr, {1, 0.8, 0.3}, 0.8);
    cairo_fill(cr);
  }
  for (double x : {b.x + 5, b.R() - 5}) Glow(cr, x, b.Cy(), 5, kWhite, {1, 0.5, 0.3}, 0.9);
}

void DebrisObject(const Cell& c) {
  cairo_t* cr = c.cr;
  const double cx = c.art.Cx(), cy = c.art.Cy();
  for (int piece = 0; piece < 3; ++piece) {
    double pts[12];
    const double ox = c.rng->Range(-10, 10), oy = c.rng->Range(-10, 10), s = c.rng->Range(10, 20);
    for (int k = 0; k < 6; ++k) {
      const double a = k * kPi / 3 + c.rng->Range(-0.3, 0.3), r = s * c.rng->Range(0.5, 1.0);
      pts[2 * k] = cx + ox + std::cos(a) * r;
      pts[2 * k + 1] = cy + oy + std::sin(a) * r;
    }
    PathPolygon(cr, pts);
    FillShaded(cr, c.art, {0.9, 0.88, 0.85}, {0.4, 0.38, 0.37});
  }
  Glow(cr, cx, cy, 8, {1, 0.9, 0.6}, {1, 0.4, 0.1}, 0.6);
}

constexpr Run kMboss[] = {
    {&mboss1::kKind90, 1, LargeCraftCell, 0},
    {&mboss1::kKind93, 1, LargeCraftCell, 1},
    {&mboss1::kKinds150_151, 1, OpeningCell, 2},
    {&mboss1::kKind170, 1, OpeningCell, 0},
    {&mboss1::kKind94, 1, LargeCraftCell, 2},
    {&mboss1::kKind92, 1, LargeCraftCell, 3},
    {&mboss1::kHatch651ClosedOpen, 1, HatchObject, 0},
    {&mboss1::kKind96, 1, CarrierCell, 0},
    {&mboss1::kDebris653, 1, DebrisObject, 0},
    {&mboss1::kKind91, 1, LargeCraftCell, 4},
    {&mboss1::kKinds97_98, 2, OpeningCell, 0},
    {&mboss1::kBar652, 1, BarCell, 0},
    {&mboss1::kKind95, 1, OpeningCell, 1},
    {&mboss1::kKind99, 1, OpeningCell, 0},
    {&mboss1::kKind102, 1, LargeCraftCell, 5},
    {&mboss1::kKind101, 1, LargeCraftCell, 6},
    {&mboss1::kKind100, 1, HeavyTankCell, 0},
    {&mboss1::kDefaultKind, 0, LargeCraftCell, 0},
};

constexpr SheetDef kSheets[] = {
    {&enemy1::kSheet, nullptr, kEnemy},
    {&enemyshot8x16::kSheet, nullptr, kShot8x16},
    {&enemyshot16x16::kSheet, nullptr, kShot16x16},
    {&mboss1::kSheet, nullptr, kMboss},
};

}  // namespace

std::span<const SheetDef> EnemySheets() { return kSheets; }

}  // namespace img
