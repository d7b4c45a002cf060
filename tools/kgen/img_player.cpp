// The player's sheets: a-player1 (ship, pods, items, effects, friendly craft)
// and a-myshot1 (shots, laser, missiles).
#include <cmath>

#include "images.h"
#include "core/data/sheets/player.h"

namespace img {
namespace {

using namespace sheets;

// Paints the cells of two sprite sheets with cairo, using one small painter for each kind of
// picture. The run tables pair an area of a sheet with a painter and a number that reaches it as
// c.style, while c.index picks the frame. Painters lay their shapes from back to front, so the
// order of calls inside them decides what covers what. Those that change the transform or the
// operator restore it before they end. PlayerSheets hands both tables to the caller.
constexpr Rgb kWhite{1, 1, 1};

// ---------------------------------------------------------------- ship

// The ship, with a dark rim: light grey and white, it must read over the
// white clouds as well as over the sea.
void ShipPicture(cairo_t* cr, const void* ctx) {
  // ctx is the Cell that ShipCell passes to WithRim; the drawing goes to the cr given here, not to
  // c.cr.
  const Cell& c = *static_cast<const Cell*>(ctx);
  // Index 3 is level flight, 0 a full bank one way and 6 a full bank the other; index 5 gives
  // 0.67.
  const double bank = (c.index - 3) / 3.0;
  const CraftLook& look = c.style == 0 ? kLookPlayerEasy : kLookPlayer;
  DrawCraft(cr, Design::kFighter, c.art.Cx(), c.art.Cy() + 0.5, c.art.w / 2 - 2.0, bank, 0.0, look);
  if (bank == 0.0) return;
  // Rolling, the low wing falls into shadow and the high one catches the
  // light, so that a bank to the left and one to the right read apart.
  const double half = c.art.w / 2;
  // A positive bank lowers the right half of the picture, a negative one the left half.
  const double low = bank > 0 ? c.art.Cx() : c.art.x;
  const double high = bank > 0 ? c.art.x : c.art.Cx();
  cairo_save(cr);
  // ATOP tints only pixels the ship already covers and keeps their alpha. With the default
  // operator the two rectangles would show as boxes around the ship. At index 5 the shadow has
  // alpha 0.33 and the light 0.2.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  cairo_rectangle(cr, low, c.art.y, half, c.art.h);
  cairo_set_source_rgba(cr, 0.05, 0.05, 0.12, 0.5 * std::fabs(bank));
  cairo_fill(cr);
  cairo_rectangle(cr, high, c.art.y, half, c.art.h);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.3 * std::fabs(bank));
  cairo_fill(cr);
  cairo_restore(cr);
}

void ShipCell(const Cell& c) { WithRim(c.cr, ShipPicture, &c, kRimDark, 1.5); }

// The rival's crashing body: a scorched, broken fighter.
void ShipWreck(const Cell& c) {
  cairo_t* cr = c.cr;
  const CraftLook burnt{{0.78, 0.72, 0.68}, {0.35, 0.3, 0.3}, {1.0, 0.5, 0.2}};
  cairo_save(cr);
  cairo_translate(cr, c.art.Cx(), c.art.Cy());
  // The wreck turns a quarter radian per frame about its centre and stands upright at index 4. The
  // restore below ends this turn, so the sparks and soot are placed in plain cell coordinates, at
  // fixed pixel offsets that do not scale with the art box.
  cairo_rotate(cr, 0.25 * (c.index - 4));
  DrawCraft(cr, Design::kFighter, 0, 0, c.art.w / 2 - 1, 0.3, 0.5, burnt);
  cairo_restore(cr);
  for (int i = 0; i < 5; ++i)
    Glow(cr, c.art.x + c.rng->Range(6, 24), c.art.y + c.rng->Range(6, 24), c.rng->Range(2, 4),
         {1, 0.9, 0.6}, {1, 0.4, 0.1}, 0.8);
  for (int i = 0; i < 4; ++i)
    Glow(cr, c.art.x + c.rng->Range(8, 22), c.art.y + c.rng->Range(8, 22), c.rng->Range(3, 6),
         {0.2, 0.18, 0.18}, {0.2, 0.18, 0.18}, 0.5);
}

// Exhaust below the ship (drawn 31 px under its centre, so it starts at the top).
void ExhaustCell(const Cell& c) {
  const double phase = c.index / 5.0;
  // The length swings between 15 and 25 px and closes its loop after five frames. The two flames
  // get phases 0.25 either side of this one, half a cycle apart, so they do not flicker together.
  const double len = 20 + 5 * std::sin(phase * 2 * kPi);
  for (double dx : {-2.5, 2.5})
    Flame(c.cr, c.box.Cx() + dx, c.box.y + 1, 4.5, len, phase + dx * 0.1, {1.0, 0.95, 0.75},
          {1.0, 0.75, 0.55});
  Glow(c.cr, c.box.Cx(), c.box.y + 3, 6, kWhite, {1, 0.8, 0.6}, 0.8);
}

void ShieldRing(const Cell& c) {
  cairo_t* cr = c.cr;
  const double cx = c.art.Cx(), cy = c.art.Cy(), rx = c.art.w / 2 - 1, ry = c.art.h / 2 - 1;
  // The strokes are 2.4, 1.8 and 1.2 px wide but only 1.5 px apart, so they overlap into one band
  // that fades inwards.
  for (int k = 0; k < 3; ++k) {
    PathEllipse(cr, cx, cy, rx - k * 1.5, ry - k * 1.5);
    cairo_set_line_width(cr, 2.4 - k * 0.6);
    Source(cr, kWhite, 0.9 - k * 0.25);
    cairo_stroke(cr);
  }
  GlowEllipse(cr, cx, cy - ry * 0.6, rx * 0.6, ry * 0.25, kWhite, kWhite, 0.35);
}

// Power-up capsules: k 0 weapon, k 1 spare, k 2 shield.
void ItemCell(const Cell& c) {
  cairo_t* cr = c.cr;
  static constexpr Rgb tint[] = {{1.0, 0.78, 0.55}, {0.8, 1.0, 0.7}, {0.7, 0.9, 1.0}};
  static constexpr const char* letter[] = {"P", "M", "S"};
  // The same remainder picks tint and letter, so they stay matched and inside their tables if the
  // run has more than three frames.
  const Rgb t = tint[c.index % 3];
  Glow(cr, c.art.Cx(), c.art.Cy(), c.art.w / 2, kWhite, t, 0.45);
  const Box body = c.art.Inset(4, 6);
  // A corner radius of half the height makes the ends full half circles.
  PathRoundRect(cr, body, body.h / 2);
  FillSphere(cr, body, Mix(t, kWhite, 0.6), Scale(t, 0.7));
  PathRoundRect(cr, body, body.h / 2);
  cairo_set_line_width(cr, 1.2);
  Source(cr, kWhite, 0.9);
  cairo_stroke(cr);
  TextCentred(cr, body, letter[c.index % 3], kFontSans, 15, kWhite);
}

// Option pods: a glowing sphere in a spinning ring, bigger per level.
void PodCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const int level = c.style;
  const double phase = c.index / 4.0;
  const double cx = c.art.Cx(), cy = c.art.Cy(), r = c.art.w / 2 - 0.5;
  // The core grows from 0.45 of the radius at level 0 to 0.61 at level 2.
  const double core = r * (0.45 + 0.08 * level);
  Glow(cr, cx, cy, r, kWhite, {0.85, 1, 0.85}, 0.35 + 0.1 * level);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Four frames make half a turn, which is enough to loop because an ellipse looks the same after
  // 180 degrees. The highlight on the core is not symmetrical and so makes a whole turn in the
  // same time.
  cairo_rotate(cr, phase * kPi);
  for (int k = 0; k <= level; ++k) {
    cairo_save(cr);
    // Level + 1 rings share the half circle evenly: at level 2 they lie at 0, 60 and 120 degrees.
    cairo_rotate(cr, k * kPi / (level + 1));
    PathEllipse(cr, 0, 0, r * 0.95, r * 0.35);
    cairo_set_line_width(cr, 1.3);
    Source(cr, kWhite, 0.85);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  PathEllipse(cr, cx, cy, core, core);
  FillSphere(cr, {cx - core, cy - core, 2 * core, 2 * core}, kWhite, {0.72, 0.8, 0.76});
  Glow(cr, cx + std::cos(phase * 2 * kPi) * core * 0.4, cy + std::sin(phase * 2 * kPi) * core * 0.4,
       core * 0.5, kWhite, kWhite, 0.9);
}

void PodStill(const Cell& c) {
  // A copy, since c is const. It still draws through the same cr, and fixing index and style gives
  // the first frame of level 0 whatever the run passes.
  Cell still = c;
  still.index = 0;
  still.style = 0;
  PodCell(still);
}

// Rings of light for a pod lost (style 0, bursting) or coming back (style 1).
void RingFx(const Cell& c) {
  cairo_t* cr = c.cr;
  const double cx = c.art.Cx(), cy = c.art.Cy(), r = c.art.w / 2 - 0.5;
  Glow(cr, cx, cy, r, kWhite, kWhite, c.style == 0 ? 0.35 : 0.2);
  for (int k = 0; k < 3; ++k) {
    PathEllipse(cr, cx, cy, r * (0.9 - 0.25 * k), r * (0.9 - 0.25 * k));
    cairo_set_line_width(cr, 2.0 - 0.5 * k);
    Source(cr, kWhite, 0.9 - 0.2 * k);
    cairo_stroke(cr);
  }
  // Only the burst gets the eight spokes; they start at 0.3 of the radius, inside the smallest
  // ring at 0.4.
  if (c.style == 0)
    for (int k = 0; k < 8; ++k) {
      const double a = k * kPi / 4;
      StrokeLine(cr, cx + std::cos(a) * r * 0.3, cy + std::sin(a) * r * 0.3, cx + std::cos(a) * r,
                 cy + std::sin(a) * r, 1.2, kWhite, 0.8);
    }
}

// Stage-4 booster pods (banked left, level, banked right).
void BoosterCell(const Cell& c) {
  cairo_t* cr = c.cr;
  // The pod shifts by just 0.8 px to either side of the level frame at index 1.
  const double lean = (c.index - 1) * 0.8;
  const Box body{c.art.Cx() - 4 + lean, c.art.y + 1, 8, 19};
  PathRoundRect(cr, body, 4);
  FillShaded(cr, body, kLookPlayer.hull, kLookPlayer.shade);
  StrokeLine(cr, body.x + 1, body.y + 7, body.R() - 1, body.y + 7, 1, kLookPlayer.accent);
  // The flame starts 1 px above the foot of the body, so no gap shows between them.
  Flame(cr, body.Cx(), body.B() - 1, 6, 11, c.index * 0.3, {1, 0.95, 0.8}, {1, 0.7, 0.5});
}

// Small effect puffs on the player sheet.
void PuffCell(const Cell& c) {
  const double r = c.art.w / 2;
  switch (c.style) {
    case 0:  // exhaust puff
      Glow(c.cr, c.art.Cx(), c.art.Cy(), r, kWhite, {0.85, 0.9, 1}, 0.9);
      break;
    case 1:  // smoke puff
      // Six puffs of radius 0.6 r sit 0.35 r from the centre and so reach 0.95 r, just inside the
      // art box.
      for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3;
        Glow(c.cr, c.art.Cx() + std::cos(a) * r * 0.35, c.art.Cy() + std::sin(a) * r * 0.35,
             r * 0.6, {0.92, 0.92, 0.92}, {0.8, 0.8, 0.8}, 0.45);
      }
      Glow(c.cr, c.art.Cx(), c.art.Cy(), r * 0.7, kWhite, {0.85, 0.85, 0.85}, 0.6);
      break;
    case 2:  // trail streak
      GlowEllipse(c.cr, c.art.Cx(), c.art.Cy(), c.art.w / 2, c.art.h / 2, kWhite, {0.8, 0.9, 1}, 0.95);
      break;
    case 3:  // exhaust field frames of the large craft
      // Both radii come from the width of the art box. From index 0 to 2 the field widens from 0.7
      // to 1.0 r while its alpha falls from 0.9 to 0.6.
      GlowEllipse(c.cr, c.art.Cx(), c.art.Cy(), r * (0.7 + 0.15 * c.index), r * (0.9 + 0.1 * c.index),
                  kWhite, {1, 0.8, 0.6}, 0.9 - 0.15 * c.index);
      break;
  }
}

// Bonus-stage pods by steering direction (left, centre, right).
void BonusPod(const Cell& c) {
  cairo_t* cr = c.cr;
  const double bank = (c.index - 1) * 0.7;
  DrawCraft(cr, Design::kPod, c.art.Cx(), c.art.Cy(), c.art.w / 2 - 2, bank, 0.2, kLookPlayerEasy);
}

void BackgroundCraft(const Cell& c) {
  DrawCraft(c.cr, Design::kBomber, c.art.Cx(), c.art.Cy(), c.art.w / 2 - 0.5, 0, 0.3, kLookPlayer);
}

// The ship in its escape state: full thrust.
void EscapeShip(const Cell& c) {
  // Drawn before the ship, so that the hull covers the upper part of the glow.
  Glow(c.cr, c.art.Cx(), c.art.B() - 5, 5, kWhite, {1, 0.8, 0.6}, 0.8);
  DrawCraft(c.cr, Design::kFighter, c.art.Cx(), c.art.Cy() - 1, c.art.w / 2 - 1, 0, 0.0, kLookPlayer);
}

void FloaterCell(const Cell& c) {
  cairo_t* cr = c.cr;
  Glow(cr, c.art.Cx(), c.art.Cy(), c.art.w / 2, kWhite, {0.8, 0.95, 1}, 0.4);
  DrawCraft(cr, Design::kOrb, c.art.Cx(), c.art.Cy(), c.art.w / 2 - 3, 0, 0.25, kLookPlayer);
}

// Large friendly transport, three frames of its light sequence.
void LargeCraft(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art;
  const CraftLook& l = kLookPlayer;
  cairo_save(cr);
  // From here on the origin is the centre of the craft, and the sizes are fixed pixels that do not
  // follow the art box.
  cairo_translate(cr, b.Cx(), b.Cy());
  // wings
  constexpr double wing[] = {0, -10, 76, 6, 76, 14, 0, 12};
  PathMirrored(cr, wing);
  // The shading box is larger than the wings: it spans the height of the whole craft, -30 to 30,
  // as the fuselage's box does, so both are shaded over the same range.
  FillShaded(cr, {-78, -30, 156, 60}, l.hull, l.shade);
  // engine nacelles
  for (double x : {-52.0, -26.0, 26.0, 52.0}) {
    PathRoundRect(cr, {x - 5, -6, 10, 30}, 4);
    FillShaded(cr, {x - 5, -6, 10, 30}, l.hull, l.shade);
  }
  // fuselage
  constexpr double hull[] = {0, -30, 8, -22, 12, -4, 12, 24, 6, 30, 0, 30};
  PathMirrored(cr, hull);
  FillShaded(cr, {-14, -30, 28, 60}, l.hull, l.shade);
  Canopy(cr, 0, -19, 4, 6);
  for (int i = 0; i < 6; ++i) {
    const double x = -68 + i * 27.2;
    // Every third lamp is lit: 0 and 3 in frame 0, 2 and 5 in frame 1, 1 and 4 in frame 2. The
    // light thus runs to the left and repeats after three frames.
    const bool on = (i + c.index) % 3 == 0;
    Glow(cr, x, 9, on ? 4 : 2, kWhite, l.accent, on ? 0.9 : 0.4);
  }
  cairo_restore(cr);
}

// Fills c.box right to its edges, not the smaller art box; both sheets use it.
void WhiteBlock(const Cell& c) { SolidBox(c.cr, c.box, kWhite); }

// ---------------------------------------------------------------- a-player1

constexpr Run kPlayer[] = {
    {&player1::kEasyShipBankCells, 1, ShipCell, 0},
    {&player1::kExhaustFlames, 0, ExhaustCell, 0},
    {&player1::kShieldRing, 1, ShieldRing, 0},
    {&player1::kExhaustPuff50, 1, PuffCell, 0},
    {&player1::kItemsWeaponSpareShield, 1, ItemCell, 0},
    {&player1::kRivalWreckCells, 1, ShipWreck, 0},
    {&player1::kSmokePuff51, 1, PuffCell, 1},
    {&player1::kOptionPodStill, 1, PodStill, 0},
    {&player1::kOptionLost54, 1, RingFx, 0},
    {&player1::kOptionBack55, 1, RingFx, 1},
    {&player1::kStage4Boosters, 1, BoosterCell, 0},
    {&player1::kTrail52_53, 1, PuffCell, 2},
    {&player1::kLargeCraftExhaustField, 1, PuffCell, 3},
    {&player1::kNormalShipBankCells, 1, ShipCell, 1},
    {&player1::kBonusPodsByDirection, 1, BonusPod, 0},
    {&player1::kBackgroundCraft, 1, BackgroundCraft, 0},
    {&player1::kEscapeShipVariant99, 1, EscapeShip, 0},
    {&player1::kFloater667Flyby670, 1, FloaterCell, 0},
    {&player1::kLargeCraft304_306, 1, LargeCraft, 0},
    {&player1::kOptionPodsLevel0, 1, PodCell, 0},
    {&player1::kOptionPodsLevel1, 1, PodCell, 1},
    {&player1::kOptionPodsLevel2, 1, PodCell, 2},
    {&player1::kWhiteTexels, 0, WhiteBlock, 0},
};

// ---------------------------------------------------------------- a-myshot1

// A white bolt in a dark rim, in a warm glow: it reads over cloud and sea.
void ShotCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art;
  GlowEllipse(cr, b.Cx(), b.Cy(), b.w / 2, b.h / 2, kWhite, {1, 0.85, 0.6}, 0.8);
  PathRoundRect(cr, b.Inset(0.6, 1.5), 2.5);
  Source(cr, {0.45, 0.16, 0.02}, 0.95);
  cairo_fill(cr);
  // The white bolt is inset further than the dark one beneath it, which leaves a rim of 1.2 px at
  // the sides and 1.5 px at the ends.
  PathRoundRect(cr, b.Inset(1.8, 3), 1.6);
  Source(cr, kWhite);
  cairo_fill(cr);
}

void MuzzleFlash(const Cell& c) {
  cairo_t* cr = c.cr;
  const double cx = c.art.Cx(), cy = c.art.Cy(), r = c.art.w / 2;
  Glow(cr, cx, cy, r, kWhite, {1, 0.9, 0.6}, 0.95);
  for (int k = 0; k < 6; ++k) {
    // The spikes fan out around straight up, as y grows downwards: 0.45 radian apart, up to 1.125
    // either side. The middle two, k 2 and 3, reach the full radius and the others three quarters
    // of it.
    const double a = -kPi / 2 + (k - 2.5) * 0.45;
    cairo_move_to(cr, cx + std::cos(a + 0.12) * r * 0.2, cy + std::sin(a + 0.12) * r * 0.2);
    cairo_line_to(cr, cx + std::cos(a) * r * (k == 2 || k == 3 ? 1.0 : 0.75),
                  cy + std::sin(a) * r * (k == 2 || k == 3 ? 1.0 : 0.75));
    cairo_line_to(cr, cx + std::cos(a - 0.12) * r * 0.2, cy + std::sin(a - 0.12) * r * 0.2);
    cairo_close_path(cr);
    Source(cr, kWhite, 0.85);
    cairo_fill(cr);
  }
}

void HitSpark(const Cell& c) {
  cairo_t* cr = c.cr;
  const double cx = c.art.Cx(), cy = c.art.Cy(), r = c.art.w / 2;
  // Drawn at 5/8 alpha: a hot core and thick rays keep it bright.
  Glow(cr, cx, cy, r, {1, 0.95, 0.7}, {1, 0.6, 0.2}, 1.0);
  for (int k = 0; k < 8; ++k) {
    // Long and short rays alternate, and the 0.2 radian keeps them off the pixel axes.
    const double a = k * kPi / 4 + 0.2, len = r * (k % 2 ? 0.65 : 0.98);
    StrokeLine(cr, cx, cy, cx + std::cos(a) * len, cy + std::sin(a) * len, 2.2, {1, 0.92, 0.6}, 1.0);
  }
  // Comes last to cover the point where the rays meet.
  Glow(cr, cx, cy, r * 0.45, kWhite, kWhite, 1.0);
}

void LaserSegment(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.box;  // tiles end to end along its length: no top or bottom gutter
  // The gradient runs only across the beam, so every pixel row is the same and segments join
  // without a seam. Its alpha is 0 at both sides and 1 in the middle.
  cairo_pattern_t* p = cairo_pattern_create_linear(b.x, 0, b.R(), 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.7, 0.9, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.2, 0.8, 0.95, 1, 0.6);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.8, 0.8, 0.95, 1, 0.6);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.7, 0.9, 1, 0);
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // cairo_set_source holds its own reference to the pattern, so the one from the create call must
  // be dropped here or it leaks.
  cairo_pattern_destroy(p);
}

void MissileCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art;
  // The flame is 6 px long in even frames and 8 px in odd ones; it goes first so that the missile
  // covers its root.
  Flame(cr, b.Cx(), b.Cy() + 6, 5, 6 + 2 * (c.index % 2), c.index / 4.0, {1, 0.95, 0.8},
        {1, 0.7, 0.5});
  DrawCraft(cr, Design::kMissile, b.Cx(), b.Cy() - 2, 9, 0, 0, kLookPlayer);
}

// Runs with 0 in the second field have painters that fill c.box to the edge; those with 1 keep to
// c.art. Keep the field and the painter's choice of box in step.
constexpr Run kMyShot[] = {
    {&myshot1::kNormalShot, 1, ShotCell, 0},
    {&myshot1::kMuzzleFlash, 1, MuzzleFlash, 0},
    {&myshot1::kHitSpark, 1, HitSpark, 0},
    {&myshot1::kLaserSegment, 0, LaserSegment, 0},
    {&myshot1::kMissileFrames, 1, MissileCell, 0},
    {&myshot1::kWhiteFlashBlock, 0, WhiteBlock, 0},
};

constexpr SheetDef kSheets[] = {
    {&player1::kSheet, nullptr, kPlayer},
    {&myshot1::kSheet, nullptr, kMyShot},
};

}  // namespace

// The span points at a table that lives as long as the program, so the caller may keep it and
// frees nothing.
std::span<const SheetDef> PlayerSheets() { return kSheets; }

}  // namespace img
