// The picture half of the data generator: every sheet of DATA/KDAT is drawn
// here with cairo into an RGBA image and written as PNG bytes.
//
// A sheet is a table row { layout, base painter, runs }. The layout (name,
// size, named regions) is shared with the game in core/data/sheets/; each run
// draws one of its regions with the painter for one cell. Every cell is
// drawn clipped to its own rectangle, so a cell can never spill into a
// neighbour; cells that the game draws scaled or rotated are painted inside a
// transparent gutter as well.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/data/sheets/sheet.h"

namespace img {

// ---------------------------------------------------------------- basics

// Small deterministic generator (splitmix64); every sheet and every cell gets
// its own seed, so editing one picture never changes another.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t Next();
  double Unit();                               // [0, 1)
  double Range(double lo, double hi);          // [lo, hi)
  int Below(int n);                            // 0 .. n-1
 private:
  uint64_t s_;
};
uint64_t HashName(const char* text, uint64_t salt = 0);

struct Rgb {
  double r, g, b;
};
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb c, double k);
void Source(cairo_t* cr, Rgb c, double alpha = 1.0);

struct Box {
  double x, y, w, h;
  double Cx() const { return x + w / 2; }
  double Cy() const { return y + h / 2; }
  double R() const { return x + w; }
  double B() const { return y + h; }
  Box Inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
  Box Inset(double dx, double dy) const { return {x + dx, y + dy, w - 2 * dx, h - 2 * dy}; }
};

// One cell being painted: where, which one of its run, and the run's style.
struct Cell {
  cairo_t* cr;
  Box box;     // the whole region of the cell
  Box art;     // the region minus the gutter: where the picture goes
  int index;   // 0 .. count-1 within the run
  int count;   // cells in the run
  int style;   // free parameter of the run
  Rng* rng;    // seeded for this cell alone
};
using Painter = void (*)(const Cell&);

// One region of the sheet's layout (core/data/sheets/), drawn cell by cell
// by `paint`. `gutter` texels around each cell stay transparent.
struct Run {
  const sheets::Region* region;
  int gutter;
  Painter paint;
  int style;
};

// Paints what lies under the regions (a whole picture, or nothing).
using BasePainter = void (*)(cairo_t* cr, int size, Rng& rng);

struct SheetDef {
  const sheets::Sheet* sheet;  // name, size and regions
  BasePainter base;            // may be null
  std::span<const Run> runs;
};

// Every sheet of the game, in the order they are written.
std::span<const SheetDef> AllSheets();

// The generator's table row of a sheet, null when it has none.
const SheetDef* FindSheet(const sheets::Sheet* sheet);
// Whether the tables agree with the shared layout: every sheet of the
// inventory drawn once, every run on a region of its own sheet, and every
// region that must show ink drawn by a run (or by the sheet's base picture).
// Prints each disagreement.
bool TablesMatchLayout();

// Draws one sheet into a new ARGB32 surface (the caller destroys it).
cairo_surface_t* RenderSheet(const SheetDef& sheet);
// PNG bytes of a surface.
std::vector<uint8_t> EncodePng(cairo_surface_t* surface);

// The family tables (one per source file).
std::span<const SheetDef> PlayerSheets();
std::span<const SheetDef> EnemySheets();
std::span<const SheetDef> ExplosionSheets();
std::span<const SheetDef> UiSheets();
std::span<const SheetDef> BossSheets();
std::span<const SheetDef> TileSheets();
std::span<const SheetDef> BackgroundSheets();

// ---------------------------------------------------------------- drawing kit
// Shared by every family: paths, shading, glows, noise, plates and text.

constexpr double kPi = 3.14159265358979323846;

// Paths (they only build the path; the caller fills or strokes).
void PathPolygon(cairo_t* cr, std::span<const double> xy);  // x0,y0,x1,y1,...
// A shape symmetric about x = 0: `half` lists the right-hand outline from top
// to bottom (x >= 0); the left half is its mirror.
void PathMirrored(cairo_t* cr, std::span<const double> half);
void PathRoundRect(cairo_t* cr, Box b, double r);
void PathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// Draws what `draw` paints with a rim of `width` texels in `rim` around its
// silhouette (the silhouette grown in every direction), so a light picture
// reads over light ground too. `draw` gets the context and `ctx`.
using DrawFn = void (*)(cairo_t* cr, const void* ctx);
void WithRim(cairo_t* cr, DrawFn draw, const void* ctx, Rgb rim, double width, double alpha = 0.9);
inline constexpr Rgb kRimDark{0.04, 0.05, 0.12};

// Fills the current path with a light-from-top-left gradient over `b`.
void FillShaded(cairo_t* cr, Box b, Rgb light, Rgb dark, double alpha = 1.0);
// Fills the current path with a radial "sphere" shading centred in `b`.
void FillSphere(cairo_t* cr, Box b, Rgb light, Rgb dark, double alpha = 1.0);
void StrokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c,
                double alpha = 1.0);
// Soft radial glow: `core` at the centre fading to transparent `edge` at r.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb core, Rgb edge, double alpha = 1.0);
// An elongated glow (ellipse) with the same falloff.
void GlowEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb core, Rgb edge,
                 double alpha = 1.0);
// A canopy / lens: dark glass with a bright reflection.
void Canopy(cairo_t* cr, double cx, double cy, double rx, double ry);
// A flame pointing down from (cx, top): length, width, flicker phase 0..1.
void Flame(cairo_t* cr, double cx, double top, double width, double length, double phase,
           Rgb core, Rgb outer, double alpha = 1.0);

// Tileable value noise in [0, 1): `period` cells across the unit square.
double Noise(double x, double y, int period, uint32_t seed);
double Fbm(double x, double y, int period, int octaves, uint32_t seed);
// The same with separate periods across (px) and down (py).
double NoiseXY(double x, double y, int px, int py, uint32_t seed);
double FbmXY(double x, double y, int px, int py, int octaves, uint32_t seed);

// Writes a per-texel picture into `b` of the target: `f(u, v, out)` gets the
// texel centre in 0..1 over the box and sets r, g, b, a (straight, 0..1).
using TexelFn = void (*)(double u, double v, const void* ctx, double out[4]);
void PaintTexels(cairo_t* cr, Box b, TexelFn f, const void* ctx);

// A metal deck plate filling `b`: base colour, bevel, panel seams, rivets.
struct PlateStyle {
  Rgb base;
  double bevel;     // texels
  int seams;        // 0 none, 1 one seam, 2 cross
  bool rivets;
  double grime;     // 0..1 noise darkening
};
void MetalPlate(cairo_t* cr, Box b, const PlateStyle& s, Rng& rng);
// Opaque solid colour over the whole box (no anti-aliasing at its edges).
void SolidBox(cairo_t* cr, Box b, Rgb c, double alpha = 1.0);

// Text from TrueType faces found through fontconfig. These are every face
// the sheets use; they are looked up once before the sheets are drawn.
inline constexpr const char* kFontMono = "DejaVu Sans Mono:bold";
inline constexpr const char* kFontSans = "DejaVu Sans:bold";
inline constexpr const char* kFontLogo = "DejaVu Sans:bold:oblique";
cairo_font_face_t* FontFace(const char* pattern);
// Draws `text` centred in `b` at pixel size `px` (shrunk to fit the width).
void TextCentred(cairo_t* cr, Box b, const char* text, const char* font, double px, Rgb c,
                 double alpha = 1.0);
// Left-aligned on the baseline at (x, y).
void TextAt(cairo_t* cr, double x, double y, const char* text, const char* font, double px,
            Rgb c, double alpha = 1.0);

// ---------------------------------------------------------------- craft
// Flying machines drawn nose up about (cx, cy) within radius r; `bank` -1..1
// narrows the wing on the side the craft rolls toward; `phase` 0..1 animates
// lights and engines. The caller rotates for nose-down sheets.

struct CraftLook {
  Rgb hull;     // light hull colour
  Rgb shade;    // darker hull colour
  Rgb accent;   // trim and lights
};
enum class Design {
  kFighter,   // the player's type: pointed hull, swept wings, twin engines
  kDart,      // narrow arrowhead
  kDelta,     // broad delta wing
  kSaucer,    // disc with a dome
  kTwinBoom,  // central pod with two booms
  kBeetle,    // rounded shell with side fins
  kOrb,       // sphere in a ring
  kCross,     // four blades
  kGunship,   // heavy body with pods
  kCrescent,  // crescent wing
  kRotor,     // drone with a spinning rotor
  kPod,       // capsule with fins
  kMissile,   // a missile
  kBomber,    // wide flying wing
};
void DrawCraft(cairo_t* cr, Design d, double cx, double cy, double r, double bank, double phase,
               const CraftLook& look);
// A ground vehicle seen from above (tracks and a hull; turret drawn apart).
void DrawTank(cairo_t* cr, double cx, double cy, double r, double phase, const CraftLook& look);
// A round gun turret base seen from above with an optional barrel.
void DrawTurret(cairo_t* cr, double cx, double cy, double r, double barrelAngle, bool barrel,
                const CraftLook& look);
// An armoured hatch, `open` 0 (shut) .. 1 (wide open).
void DrawHatch(cairo_t* cr, Box b, double open, const CraftLook& look);
// A boss body block: armour plates, vents, a core lamp.
void DrawArmour(cairo_t* cr, Box b, const CraftLook& look, Rng& rng, double lamp);

// Common looks.
extern const CraftLook kLookPlayer;
extern const CraftLook kLookPlayerEasy;
extern const CraftLook kLookEnemyA;   // pale grey with orange trim
extern const CraftLook kLookEnemyB;   // ivory with red trim
extern const CraftLook kLookEnemyC;   // pale green-grey
extern const CraftLook kLookEnemyD;   // pale lilac

}  // namespace img
