// Interface sheets: the bitmap font a-moji1, the title sheet a-title1 (logo,
// caution signs, black cell, flames, glows), the gauges a-lifebar1, the
// controls screen a-sousa, the title art a-title_c2 and the bonus timer
// a-count-4.
#include <cmath>
#include <cstdio>

#include "images.h"
#include "core/data/sheets/ui.h"

namespace img {
namespace {

using namespace sheets;

// Draws the interface sheets with cairo calls and hands them to the generator through UiSheets.
// Each entry of kSheets has either one painter for the whole sheet, for free layouts, or a table
// of runs, each tying a region to a cell drawer and a style. A drawer reads its context, boxes,
// index, style and random source from the Cell it is given, so one function can serve several
// regions. Within a drawer the order of calls is the order of layers: shadows, rims and halos come
// first, faces and highlights over them.
constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kBlack{0, 0, 0};
constexpr const char* kMono = kFontMono;
constexpr const char* kSans = kFontSans;

// ---------------------------------------------------------------- a-moji1

// Glyphs of printable ASCII, 16 x 24 cells, 16 a row from character 32 (the
// run's style is the row's first character less 32). All
// glyphs share one baseline; each is centred on its cell by its advance.
void GlyphCell(const Cell& c) {
  // Style 32 with index 1 gives 32 + 32 + 1 = 65, the letter A.
  const int ch = 32 + c.style + c.index;
  // A space has no ink, so its cell is left untouched.
  if (ch == ' ') return;
  cairo_t* cr = c.cr;
  const char text[2] = {char(ch), 0};
  cairo_set_font_face(cr, FontFace(kMono));
  cairo_set_font_size(cr, 20);
  // The options must be in place before the text is measured, as hinting changes the extents. The
  // context keeps its own copy, so the object can be destroyed right after it is set.
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  // Centre the ink horizontally on whole texels; the baseline is fixed.
  const double x = std::round(c.box.x + (c.box.w - e.width) / 2 - e.x_bearing);
  // One fixed line for all glyphs: 18 of the 24 texels lie above it and 6 are left for descenders.
  // Centring each glyph vertically would make words dance.
  const double baseline = c.box.y + 18;
  // White in a dark outline: the pop-up texts stand over cloud and sea.
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, text);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Half of the stroke falls outside the letter shape. The white fill that follows covers the
  // inner half, which leaves a rim of about 1.3 texels, so the stroke has to come first and keep
  // the path.
  cairo_set_line_width(cr, 2.6);
  Source(cr, kRimDark, 0.9);
  cairo_stroke_preserve(cr);
  Source(cr, kWhite);
  cairo_fill(cr);
}

void EscapeLabel(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art;
  PathRoundRect(cr, b, 3);
  Source(cr, kWhite, 0.25);
  cairo_fill(cr);
  // The half-texel inset puts the centre of the 1-texel line in the middle of a texel row, so the
  // frame stays crisp when the box lies on whole texels.
  PathRoundRect(cr, b.Inset(0.5), 3);
  cairo_set_line_width(cr, 1);
  Source(cr, kWhite);
  cairo_stroke(cr);
  TextCentred(cr, b.Inset(4, 1), "DEAD LINE", kSans, 11, kWhite);
}

// The last number of a run becomes the cell's style. In the tables of this file, drawers that use
// c.box have 0 in the second field and those that use c.art have 1; keep the pair matched when
// adding a run.
constexpr Run kMoji[] = {
    {&moji1::kGlyphs32_47, 0, GlyphCell, 0},
    {&moji1::kGlyphs48_63, 0, GlyphCell, 16},
    {&moji1::kGlyphs64_79, 0, GlyphCell, 32},
    {&moji1::kGlyphs80_95, 0, GlyphCell, 48},
    {&moji1::kGlyphs96_111, 0, GlyphCell, 64},
    {&moji1::kGlyphs112_126, 0, GlyphCell, 80},
    {&moji1::kEscapeLabel699, 1, EscapeLabel, 0},
};

// ---------------------------------------------------------------- title logo

// The game's name set large in a chrome face (used by the logo cell and the
// title art).
void Wordmark(cairo_t* cr, Box b, double px, bool glow) {
  const char* name = "KelvasH";
  cairo_save(cr);
  cairo_set_font_face(cr, FontFace(kFontLogo));
  cairo_set_font_size(cr, px);
  cairo_text_extents_t e;
  cairo_text_extents(cr, name, &e);
  // Shrinks the name to at most 92% of the box width and never enlarges it. With a box 400 wide
  // and a name measuring 460, k is 368 / 460 = 0.8, so 96 px becomes 76.8. The name is then
  // measured again, because the position below needs the extents at the final size.
  const double k = std::min(1.0, b.w * 0.92 / e.width);
  cairo_set_font_size(cr, px * k);
  cairo_text_extents(cr, name, &e);
  const double x = b.Cx() - e.width / 2 - e.x_bearing, y = b.Cy() - e.height / 2 - e.y_bearing;
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, name);
  // Stroking and filling use up the current path, so the letters are copied once and appended
  // again for each layer. The copy belongs to this function and is destroyed at its end.
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  if (glow) {
    // Strokes from 13.2 down to 2.2 wide are laid over each other at 7% each. Near the letters all
    // six overlap to about 35%, further out fewer do, and this makes the soft falloff.
    for (int i = 6; i >= 1; --i) {
      cairo_append_path(cr, path);
      cairo_set_line_width(cr, i * 2.2);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      Source(cr, {0.45, 0.75, 1.0}, 0.07);
      cairo_stroke(cr);
    }
  }
  cairo_append_path(cr, path);
  cairo_set_line_width(cr, 3.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Source(cr, {0.08, 0.12, 0.25});
  cairo_stroke(cr);
  cairo_append_path(cr, path);
  // The gradient spans the ink and not the box, so its steep drop between 0.45 and 0.52, the
  // horizon of the chrome, crosses the letters at mid height whatever their size.
  const double top = y + e.y_bearing, bottom = top + e.height;
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(p, 0.45, 0.78, 0.86, 0.98);
  cairo_pattern_add_color_stop_rgb(p, 0.52, 0.38, 0.48, 0.68);
  cairo_pattern_add_color_stop_rgb(p, 0.7, 0.72, 0.8, 0.94);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.95, 0.97, 1);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // a thin highlight along the top of the letters
  cairo_append_path(cr, path);
  // Limits the highlight to the inside of the letters. Only the restore at the end lifts this
  // clip; without it the caller's later drawing would be cut to the name.
  cairo_clip(cr);
  cairo_rectangle(cr, b.x, top, b.w, e.height * 0.18);
  Source(cr, kWhite, 0.35);
  cairo_fill(cr);
  cairo_path_destroy(path);
  cairo_restore(cr);
}

void LogoCell(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art;
  // a swept emblem behind the name
  cairo_move_to(cr, b.x + 8, b.B() - 10);
  // Out along one curve and back along another with slightly different control points: the fill is
  // a thin blade that tapers to nothing at both ends.
  cairo_curve_to(cr, b.x + 80, b.B() - 2, b.R() - 60, b.y + 30, b.R() - 6, b.y + 22);
  cairo_curve_to(cr, b.R() - 70, b.y + 38, b.x + 90, b.B() - 8, b.x + 8, b.B() - 10);
  Source(cr, {0.6, 0.82, 1.0}, 0.8);
  cairo_fill(cr);
  Wordmark(cr, {b.x, b.y + 2, b.w, b.h - 10}, 46, false);
}

// ---------------------------------------------------------------- caution signs

void HazardStripes(cairo_t* cr, Box b) {
  cairo_save(cr);
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  cairo_clip(cr);
  Source(cr, {1, 0.86, 0.2});
  cairo_paint(cr);
  // A stripe leans right by the full height of the band, so the first one starts that far left of
  // the box to fill the upper left corner; the clip trims the overhang. The pattern repeats every
  // 8 texels from the left edge, so side-by-side bands match only if their width is a multiple of
  // 8.
  for (double x = b.x - b.h; x < b.R() + b.h; x += 8) {
    cairo_move_to(cr, x, b.B());
    cairo_line_to(cr, x + 4, b.B());
    cairo_line_to(cr, x + 4 + b.h, b.y);
    cairo_line_to(cr, x + b.h, b.y);
    cairo_close_path(cr);
    Source(cr, {0.15, 0.12, 0.1});
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void CautionBanner(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.box;  // joins its tips seamlessly on both sides
  cairo_rectangle(cr, b.x, b.y + 1, b.w, b.h - 2);
  Source(cr, {0.2, 0.05, 0.05}, 0.8);
  cairo_fill(cr);
  HazardStripes(cr, {b.x, b.y + 1, b.w, 5});
  HazardStripes(cr, {b.x, b.B() - 6, b.w, 5});
  // The text gets the space between the two stripe bands, which end 6 texels from the top and
  // begin 6 from the bottom.
  TextCentred(cr, {b.x + 2, b.y + 6, b.w - 4, b.h - 12}, "CAUTION", kSans, 16, {1, 0.95, 0.85});
}

// Arrow tips of the signs: style 0 points left, 1 right, 2 down.
void CautionTip(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.box;
  const Rgb fill{1, 0.86, 0.2};
  cairo_new_path(cr);
  // The flat side of a left or right tip lies exactly on the cell edge, where the banner joins it,
  // while the point stops 3 texels short of the far edge to leave room for the outline.
  if (c.style == 0) {
    cairo_move_to(cr, b.R(), b.y + 1);
    cairo_line_to(cr, b.x + 3, b.Cy());
    cairo_line_to(cr, b.R(), b.B() - 1);
  } else if (c.style == 1) {
    cairo_move_to(cr, b.x, b.y + 1);
    cairo_line_to(cr, b.R() - 3, b.Cy());
    cairo_line_to(cr, b.x, b.B() - 1);
  } else {
    // Two chevrons, each 4 texels thick and 13 apart, in a single path so that one fill and one
    // outline serve both. The lower one reaches 31 texels below the top of the cell.
    for (int k = 0; k < 2; ++k) {
      const double y = b.y + 3 + k * 13;
      cairo_move_to(cr, b.Cx() - 24, y);
      cairo_line_to(cr, b.Cx(), y + 11);
      cairo_line_to(cr, b.Cx() + 24, y);
      cairo_line_to(cr, b.Cx() + 24, y + 4);
      cairo_line_to(cr, b.Cx(), y + 15);
      cairo_line_to(cr, b.Cx() - 24, y + 4);
      cairo_close_path(cr);
    }
  }
  cairo_close_path(cr);
  Source(cr, fill, 0.95);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  Source(cr, {0.3, 0.1, 0.05});
  cairo_stroke(cr);
}

void BlackCell(const Cell& c) { SolidBox(c.cr, c.box, kBlack); }
void WhiteCell(const Cell& c) { SolidBox(c.cr, c.box, kWhite); }

// Boss engine flames: six flicker pictures of a jet pointing down.
void JetFlame(const Cell& c) {
  const double ph = c.rng->Unit();
  // The jet grows with the picture number, from 0.72 of the height at index 0 to 0.92 at index 5,
  // and each picture draws its own random phase, so no two need look alike.
  const double len = c.art.h * (0.72 + 0.04 * c.index);
  Glow(c.cr, c.art.Cx(), c.art.y + 10, c.art.w / 2, kWhite, {1, 0.8, 0.55}, 0.7);
  Flame(c.cr, c.art.Cx(), c.art.y + 2, c.art.w * 0.8, len, ph, {1, 0.95, 0.75}, {1, 0.7, 0.45});
}

// Soft white discs (style 0) and the narrow beam/streak glows (1).
void SoftGlow(const Cell& c) {
  const Box b = c.art;
  if (c.style == 0) {
    Glow(c.cr, b.Cx(), b.Cy(), b.w / 2, kWhite, kWhite, 1);
  } else {
    GlowEllipse(c.cr, b.Cx(), b.Cy(), b.w / 2, b.h / 2, kWhite, kWhite, 1);
    // A second, round glow a quarter of the width in radius brightens the middle, so a long thin
    // ellipse keeps a visible core.
    Glow(c.cr, b.Cx(), b.Cy(), b.w / 4, kWhite, kWhite, 1);
  }
}

// The beam and the streak share one style and differ only in the shape of their regions; the three
// caution tips share one drawer and differ only in style.
constexpr Run kTitle1[] = {
    {&title1::kLogo, 1, LogoCell, 0},
    {&title1::kCautionTipLeft, 0, CautionTip, 0},
    {&title1::kCautionBanner, 0, CautionBanner, 0},
    {&title1::kCautionTipRight, 0, CautionTip, 1},
    {&title1::kCautionLowerPartOfTheBottomSign, 0, CautionTip, 2},
    {&title1::kOpaqueBlackCell, 0, BlackCell, 0},
    {&title1::kBossFlames, 1, JetFlame, 0},
    {&title1::kGreenGlow, 1, SoftGlow, 0},
    {&title1::kTitleBeam, 1, SoftGlow, 1},
    {&title1::kTitleStreak, 1, SoftGlow, 1},
};

// ---------------------------------------------------------------- a-lifebar1

// Gauge frames. The frame is drawn over the bar, so its window stays clear.
// style 0: the ship's (label above the window), 1: the boss's (label below).
void GaugeFrame(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.box;
  // The cell is split into two halves of 16 texels, window and label, and the style swaps them.
  // Everything below is placed from these two boxes, so both frames follow the same code.
  const Box window = c.style == 0 ? Box{b.x, b.y + 16, b.w, 16} : Box{b.x, b.y, b.w, 16};
  const Box label = c.style == 0 ? Box{b.x, b.y, b.w, 16} : Box{b.x, b.y + 16, b.w, 16};
  // window border
  PathRoundRect(cr, window.Inset(1), 3);
  cairo_set_line_width(cr, 2);
  Source(cr, kWhite);
  cairo_stroke(cr);
  // Seven tick pairs divide the window into eighths; a window 160 wide gets one every 20 texels.
  // The ends are left out because the border already marks them.
  for (int i = 1; i < 8; ++i) {
    const double x = window.x + i * window.w / 8;
    StrokeLine(cr, x, window.y + 1, x, window.y + 4, 1, kWhite, 0.7);
    StrokeLine(cr, x, window.B() - 4, x, window.B() - 1, 1, kWhite, 0.7);
  }
  // label tab
  const Box tab{label.x + 2, label.y + 1, 76, 14};
  cairo_new_path(cr);
  cairo_move_to(cr, tab.x, tab.y);
  cairo_line_to(cr, tab.R(), tab.y);
  cairo_line_to(cr, tab.R() + 8, tab.B());
  cairo_line_to(cr, tab.x, tab.B());
  cairo_close_path(cr);
  Source(cr, {0.2, 0.3, 0.5}, 0.85);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  Source(cr, kWhite);
  cairo_stroke(cr);
  TextCentred(cr, tab.Inset(3, 1.5), c.style == 0 ? "ENERGY" : "BOSS", kSans, 11, kWhite);
}

// Shot 15: a big glowing bullet pointing down.
void LargeBullet(const Cell& c) {
  // A pink body in a dark crimson rim (readable over light ground), in a
  // halo, with a hot white core towards its head (it flies head down).
  const Box b = c.art;
  constexpr Rgb kBody{1, 0.35, 0.6};
  constexpr Rgb kRim{0.38, 0, 0.12};
  GlowEllipse(c.cr, b.Cx(), b.Cy(), b.w / 2, b.h / 2, kBody, kBody, 0.6);
  PathEllipse(c.cr, b.Cx(), b.Cy(), b.w * 0.4, b.h * 0.46);
  Source(c.cr, kRim, 0.95);
  cairo_fill(c.cr);
  // Both radii lose a fixed 2 texels instead of being scaled, which keeps the rim about equally
  // thick all round. With a 40 x 60 box the rim has radii 16 and 27.6, the body 14 and 25.6.
  PathEllipse(c.cr, b.Cx(), b.Cy(), b.w * 0.4 - 2, b.h * 0.46 - 2);
  Source(c.cr, kBody);
  cairo_fill(c.cr);
  GlowEllipse(c.cr, b.Cx(), b.Cy() + 6, b.w * 0.22, b.h * 0.3, kWhite, kWhite, 1);
}

void AlarmCell(const Cell& c) { SolidBox(c.cr, c.box, {1, 0.12, 0.08}); }

constexpr Run kLifebar[] = {
    {&lifebar1::kGaugeBar, 0, WhiteCell, 0},
    {&lifebar1::kShipGaugeFrame, 0, GaugeFrame, 0},
    {&lifebar1::kBossGaugeFrame, 0, GaugeFrame, 1},
    {&lifebar1::kWreckGlow663_668, 1, SoftGlow, 0},
    {&lifebar1::kLargeBulletShot15, 1, LargeBullet, 0},
    {&lifebar1::kEnteringGlow, 1, SoftGlow, 0},
    {&lifebar1::kAlarmFlash664, 0, AlarmCell, 0},
};

// ---------------------------------------------------------------- a-sousa

void Keycap(cairo_t* cr, Box b, const char* text, double px) {
  PathRoundRect(cr, b.Inset(0, 0), 6);
  Source(cr, {0.1, 0.12, 0.2});
  cairo_fill(cr);
  // The face stands 2 px in from the top and sides but 5 px from the bottom; the dark base showing
  // there reads as the front of a raised key.
  const Box top = {b.x + 2, b.y + 2, b.w - 4, b.h - 7};
  PathRoundRect(cr, top, 5);
  FillShaded(cr, top, {0.98, 0.98, 1}, {0.72, 0.76, 0.86});
  TextCentred(cr, top.Inset(3), text, kSans, px, {0.12, 0.14, 0.25});
}

void Caption(cairo_t* cr, double x, double y, const char* text) {
  TextAt(cr, x + 1, y + 1, text, kSans, 15, kBlack, 0.6);
  TextAt(cr, x, y, text, kSans, 15, {1, 0.95, 0.7});
}

// A rounded panel shaded from top to bottom, with a 2 px frame.
void FramedPanel(cairo_t* cr, Box b, double radius, Rgb top, Rgb bottom, double alpha, Rgb frame) {
  PathRoundRect(cr, b, radius);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, b.y, 0, b.B());
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so it can be released here. The path is
  // still kept for the frame, whose stroke is centred on the edge and so reaches 1 px outside the
  // box.
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 2);
  Source(cr, frame);
  cairo_stroke(cr);
}

void ControlsScreen(cairo_t* cr, int, Rng&) {
  // Only the upper part shows on screen: the prompt and logo sit below it.
  const Box panel{8, 8, 496, 316};
  FramedPanel(cr, panel, 14, {0.06, 0.1, 0.25}, {0.02, 0.04, 0.12}, 0.92, {0.55, 0.75, 1.0});
  TextCentred(cr, {panel.x, 16, panel.w, 30}, "CONTROLS", kSans, 24, kWhite);
  StrokeLine(cr, 40, 50, 472, 50, 1.5, {0.55, 0.75, 1.0}, 0.8);

  // arrow cluster
  const double kx = 34, ky = 70, k = 40;
  Keycap(cr, {kx + k, ky, k - 4, k - 4}, "\u2191", 20);
  Keycap(cr, {kx, ky + k, k - 4, k - 4}, "\u2190", 20);
  Keycap(cr, {kx + k, ky + k, k - 4, k - 4}, "\u2193", 20);
  Keycap(cr, {kx + 2 * k, ky + k, k - 4, k - 4}, "\u2192", 20);
  Caption(cr, kx + 4, ky + 2 * k + 22, "MOVE");

  // action keys, each with its meaning
  struct Row {
    const char* keys[2];
    const char* meaning;
  };
  static constexpr Row rows[] = {
      {{"X", nullptr}, "SHOT / CONFIRM"},
      {{"Z", nullptr}, "LASER"},
      {{"X", "Z"}, "MISSILES"},
      {{"C", nullptr}, "FORMATION"},
      {{"A", nullptr}, "PAUSE"},
  };
  // Rows step by 39 px, so the fifth starts at 216 and its key ends at 250, just above the line at
  // 262. A sixth row would run across that line unless the spacing changes.
  double y = 60;
  for (const Row& r : rows) {
    double x = 196;
    for (const char* key : r.keys) {
      if (!key) continue;
      // Only a second key gets a plus sign: it stands at x 231, in the gap between the first cap,
      // which ends at 230, and the second, which starts at 244.
      if (x > 196) TextAt(cr, x - 13, y + 24, "+", kSans, 18, kWhite);
      Keycap(cr, {x, y, 34, 34}, key, 17);
      x += 48;
    }
    Caption(cr, 300, y + 23, r.meaning);
    y += 39;
  }
  // system keys
  StrokeLine(cr, 40, 262, 472, 262, 1, {0.55, 0.75, 1.0}, 0.5);
  Keycap(cr, {34, 274, 70, 32}, "Enter", 14);
  Caption(cr, 114, 296, "FULL SCREEN");
  Keycap(cr, {290, 274, 70, 32}, "Esc", 14);
  Caption(cr, 370, 296, "QUIT");
}

// ---------------------------------------------------------------- a-title_c2

void TitleArt(cairo_t* cr, int, Rng&) {
  constexpr const Region& art = title_c2::kTitleArt;
  // Only the name follows this region. The speed lines, the swoosh and the small caption use fixed
  // sheet coordinates, so they have to be moved by hand if the region moves.
  const Box b{art.x, art.y, art.w, art.h};
  // speed lines behind the name
  for (int i = 0; i < 9; ++i) {
    const double y = 30 + i * 8.5;
    // The multiplier 5 modulo 7 scatters the starts without a random source: 0, 5, 3, 1, 6, 4, 2
    // and then again from 0. The fifth line, for example, starts at 20 + 37 * 6 = 242 and ends at
    // 452.
    const double x0 = 20 + 37 * ((i * 5) % 7), x1 = x0 + 180 + 30 * (i % 3);
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.6, 0.8, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 0.7, 0.88, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.7, 0.88, 1, 0);
    cairo_rectangle(cr, x0, y, x1 - x0, 2);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  Wordmark(cr, {b.x + 8, b.y + 6, b.w - 16, b.h - 30}, 96, true);
  // underline swoosh
  cairo_move_to(cr, 30, 108);
  cairo_curve_to(cr, 180, 96, 360, 100, 490, 92);
  cairo_curve_to(cr, 360, 104, 180, 106, 30, 108);
  Source(cr, {0.85, 0.93, 1}, 0.9);
  cairo_fill(cr);
  TextCentred(cr, {300, 108, 190, 16}, "VERTICAL SHOOTING", kSans, 11, {0.8, 0.9, 1}, 0.9);
}

// ---------------------------------------------------------------- a-count-4

void TimerDigit(const Cell& c) {
  char text[2] = {char('0' + c.index), 0};
  if (c.style == 1) text[0] = ':';
  // Slightly larger dark text at half strength goes down first as a soft edge for the white digit.
  // Both insets keep the same centre, so the two stay aligned.
  TextCentred(c.cr, c.box.Inset(1, 1), text, kMono, 38, {0, 0, 0}, 0.5);
  TextCentred(c.cr, c.box.Inset(2, 2), text, kMono, 36, kWhite);
}

// The last mark: a small stopwatch.
void StopwatchCell(const Cell& c) {
  cairo_t* cr = c.cr;
  // The dial is moved down 3 texels to make room for the button, whose top is 17 above the dial's
  // centre; the whole mark then sits nearly centred in the cell.
  const double cx = c.art.Cx(), cy = c.art.Cy() + 3, r = 11;
  cairo_rectangle(cr, cx - 3, cy - r - 6, 6, 4);
  Source(cr, kWhite);
  cairo_fill(cr);
  PathEllipse(cr, cx, cy, r, r);
  cairo_set_line_width(cr, 2.5);
  // The white set for the button is still the source here and colours the ring as well.
  cairo_stroke(cr);
  StrokeLine(cr, cx, cy, cx, cy - r + 3, 2, kWhite);
  StrokeLine(cr, cx, cy, cx + r - 4, cy, 2, kWhite);
}

void TimerPanel(const Cell& c) {
  cairo_t* cr = c.cr;
  const Box b = c.art;
  FramedPanel(cr, b, 10, {0.15, 0.2, 0.4}, {0.04, 0.06, 0.16}, 0.85, {0.7, 0.85, 1});
  TextAt(cr, b.x + 14, b.y + 32, "BONUS TIME", kSans, 20, {1, 0.9, 0.5});
  StrokeLine(cr, b.x + 12, b.y + 42, b.R() - 12, b.y + 42, 1.5, {0.7, 0.85, 1}, 0.7);
}

// Drifting bands over the bonus field: soft light streaks that repeat
// every 256 texels down the picture.
struct BandCtx {
  uint32_t seed;
};
// Called through PaintTexels with an untyped context, which must be a BandCtx. The colour is a
// constant pale blue and only the alpha varies.
void BandTexel(double u, double v, const void* p, double out[4]) {
  const auto& c = *static_cast<const BandCtx*>(p);
  const double n = Fbm(u, v, 4, 4, c.seed);
  const double streak = FbmXY(u, v, 32, 4, 2, c.seed + 9);
  // The thresholds keep much of the field clear: the first term starts at n above about 0.51, the
  // second at streak above 0.45. Clamping before the cube matters, as a negative value would
  // otherwise eat into the bands. With n 0.7 the first term alone is 0.42 * 1.8 = 0.756, which the
  // cap below cuts to 0.75.
  const double band = std::max(0.0, n * 2.2 - 1.12) * 1.8 + 0.8 * std::pow(std::max(0.0, streak - 0.45) * 1.8, 3);
  out[0] = 0.92;
  out[1] = 0.96;
  out[2] = 1.0;
  out[3] = std::min(0.75, band);
}
void BandsCell(const Cell& c) {
  const BandCtx ctx{uint32_t(c.rng->Next())};
  PaintTexels(c.cr, c.box, BandTexel, &ctx);
}

// Tumbling pieces: fourteen turns of a bent plate (style 0) or a cube (1).
void TumblerCell(const Cell& c) {
  cairo_t* cr = c.cr;
  // Fourteen steps of about 25.7 degrees make a full turn; index 14 would equal index 0, so the
  // pictures loop without a doubled frame.
  const double a = c.index * 2 * kPi / 14;
  const double cx = c.art.Cx(), cy = c.art.Cy(), r = c.art.w / 2 - 2;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, a);
  if (c.style == 0) {
    // Fakes a tilt by flattening the plate as it turns: full height at index 0 and 7, about half
    // at 3 and 4, and never under 0.35, so it does not vanish edge on. The scale comes after the
    // rotation and so acts along the plate's own short side.
    const double squash = 0.35 + 0.65 * std::fabs(std::cos(a));
    cairo_scale(cr, 1, squash);
    PathRoundRect(cr, {-r, -r * 0.7, 2 * r, 1.4 * r}, 2);
    FillShaded(cr, {-r, -r, 2 * r, 2 * r}, {1, 0.97, 0.9}, {0.6, 0.55, 0.5});
    StrokeLine(cr, -r * 0.8, 0, r * 0.8, 0, 1, {0.5, 0.45, 0.4});
  } else {
    // The half diagonal of this square is about 1.02 r, so its corners stay near the radius at
    // every angle.
    const double s = r * 0.72;
    PathRoundRect(cr, {-s, -s, 2 * s, 2 * s}, 2);
    FillShaded(cr, {-s, -s, 2 * s, 2 * s}, {0.95, 0.95, 1}, {0.5, 0.52, 0.6});
    cairo_move_to(cr, -s, -s);
    cairo_line_to(cr, s, s);
    cairo_set_line_width(cr, 1);
    Source(cr, {0.45, 0.45, 0.55});
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

constexpr Run kCount[] = {
    {&count_4::kTimerDigits0_9, 0, TimerDigit, 0},
    {&count_4::kSeparator, 0, TimerDigit, 1},
    {&count_4::kLastMark, 1, StopwatchCell, 0},
    {&count_4::kTimerPanel, 1, TimerPanel, 0},
    {&count_4::kDriftingBands, 0, BandsCell, 0},
    {&count_4::kTumblerFramesPlate, 1, TumblerCell, 0},
    {&count_4::kTumblerFramesCube, 1, TumblerCell, 1},
};

// An entry uses either the painter or the runs; the other is null or empty.
constexpr SheetDef kSheets[] = {
    {&moji1::kSheet, nullptr, kMoji},
    {&title1::kSheet, nullptr, kTitle1},
    {&lifebar1::kSheet, nullptr, kLifebar},
    {&sousa::kSheet, ControlsScreen, {}},
    {&title_c2::kSheet, TitleArt, {}},
    {&count_4::kSheet, nullptr, kCount},
};

}  // namespace

// The span refers to a constant array with static lifetime, so callers may keep it.
std::span<const SheetDef> UiSheets() { return kSheets; }

}  // namespace img
