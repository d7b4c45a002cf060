// Interface sheets: the bitmap font a-moji1, the title sheet a-title1, the gauges a-lifebar1, the controls
// screen a-sousa, the title art a-title_c2 and the bonus timer a-count-4.
//
// Pure data shared by the game (source rectangles) and the generator (what
// it draws where): a region is a run of equal cells.
#pragma once

#include "core/data/sheets/sheet.h"

namespace sheets {

// a-moji1: the bitmap font, printable ASCII from ' ' (32) to '~' (126),
// sixteen glyphs a row.
namespace moji1 {
inline constexpr int kGlyphWidth = 16;
inline constexpr int kGlyphHeight = 24;
inline constexpr int kGlyphsPerRow = 16;
inline constexpr int kFirstGlyph = 32;  // ' '
inline constexpr int kLastGlyph = 126;  // '~'
// Glyph row `row`: `n` glyphs from character 32 + 16 * row.
constexpr Region GlyphRow(int row, int n, const char* label, Ink ink = Ink::EachCell) {
  return {0, row * kGlyphHeight, kGlyphWidth, kGlyphHeight, n, kGlyphWidth, 0, label, ink};
}
// (The space is blank.)
inline constexpr Region kGlyphs32_47 = GlyphRow(0, 16, "glyphs 32-47", Ink::Somewhere);
inline constexpr Region kGlyphs48_63 = GlyphRow(1, 16, "glyphs 48-63");
inline constexpr Region kGlyphs64_79 = GlyphRow(2, 16, "glyphs 64-79");
inline constexpr Region kGlyphs80_95 = GlyphRow(3, 16, "glyphs 80-95");
inline constexpr Region kGlyphs96_111 = GlyphRow(4, 16, "glyphs 96-111");
inline constexpr Region kGlyphs112_126 = GlyphRow(5, kLastGlyph - 112 + 1, "glyphs 112-126");
inline constexpr Region kEscapeLabel699{160, 240, 96, 16, 1, 0, 0, "escape label 699"};
// The glyph rows in order: glyph g (character - kFirstGlyph) is cell
// g % kGlyphsPerRow of row g / kGlyphsPerRow.
inline constexpr const Region* kGlyphRows[] = {&kGlyphs32_47, &kGlyphs48_63,  &kGlyphs64_79,
                                               &kGlyphs80_95, &kGlyphs96_111, &kGlyphs112_126};
inline constexpr const Region* kRegions[] = {
    &kGlyphs32_47,  &kGlyphs48_63,   &kGlyphs64_79,    &kGlyphs80_95,
    &kGlyphs96_111, &kGlyphs112_126, &kEscapeLabel699,
};
inline constexpr Sheet kSheet{"a-moji1", 256, TEX_FONT, kRegions};
}  // namespace moji1

// a-title1
namespace title1 {
inline constexpr Region kLogo{0, 0, 256, 64, 1, 0, 0, "logo"};
inline constexpr Region kCautionTipLeft{0, 64, 32, 32, 1, 0, 0, "caution tip, left"};
inline constexpr Region kCautionBanner{32, 64, 96, 32, 1, 0, 0, "caution banner"};
inline constexpr Region kCautionTipRight{128, 64, 32, 32, 1, 0, 0, "caution tip, right"};
inline constexpr Region kCautionLowerPartOfTheBottomSign{
    33, 96, 95, 32, 1, 0, 0, "caution, lower part of the bottom sign"};
inline constexpr Region kOpaqueBlackCell{0, 96, 32, 32, 1, 0, 0, "opaque black cell"};
inline constexpr Region kBossFlames{0, 160, 32, 96, 6, 32, 0, "boss flames"};
inline constexpr Region kGreenGlow{192, 160, 64, 64, 1, 0, 0, "green glow (tinted)"};
inline constexpr Region kTitleBeam{224, 240, 16, 16, 1, 0, 0, "title beam"};
inline constexpr Region kTitleStreak{240, 240, 16, 16, 1, 0, 0, "title streak"};
inline constexpr const Region* kRegions[] = {
    &kLogo,
    &kCautionTipLeft,
    &kCautionBanner,
    &kCautionTipRight,
    &kCautionLowerPartOfTheBottomSign,
    &kOpaqueBlackCell,
    &kBossFlames,
    &kGreenGlow,
    &kTitleBeam,
    &kTitleStreak,
};
inline constexpr Sheet kSheet{"a-title1", 256, TEX_TITLE, kRegions};
}  // namespace title1

// a-lifebar1
namespace lifebar1 {
inline constexpr Region kGaugeBar{0, 0, 256, 16, 1, 0, 0, "gauge bar (pure white)"};
inline constexpr Region kShipGaugeFrame{0, 16, 256, 32, 1, 0, 0, "ship gauge frame"};
inline constexpr Region kBossGaugeFrame{0, 48, 256, 32, 1, 0, 0, "boss gauge frame"};
inline constexpr Region kWreckGlow663_668{0, 128, 128, 128, 1, 0, 0, "wreck glow 663/668"};
inline constexpr Region kLargeBulletShot15{224, 128, 32, 64, 1, 0, 0, "large bullet, shot 15"};
inline constexpr Region kEnteringGlow{128, 192, 64, 64, 1, 0, 0, "entering glow"};
inline constexpr Region kAlarmFlash664{224, 224, 32, 32, 1, 0, 0, "alarm flash 664"};
inline constexpr const Region* kRegions[] = {
    &kGaugeBar,          &kShipGaugeFrame, &kBossGaugeFrame, &kWreckGlow663_668,
    &kLargeBulletShot15, &kEnteringGlow,   &kAlarmFlash664,
};
inline constexpr Sheet kSheet{"a-lifebar1", 256, TEX_LIFEBAR, kRegions};
}  // namespace lifebar1

// a-sousa
namespace sousa {
inline constexpr Region kPicture{0, 0, 512, 512, 1, 0, 0, "whole picture", Ink::Somewhere};
inline constexpr const Region* kRegions[] = {
    &kPicture,
};
inline constexpr Sheet kSheet{"a-sousa", 512, kNoSlot, kRegions};
}  // namespace sousa

// a-title_c2
namespace title_c2 {
inline constexpr Region kPicture{0, 0, 512, 512, 1, 0, 0, "whole picture", Ink::Somewhere};
inline constexpr Region kTitleArt{0, 0, 512, 128, 1, 0, 0, "title art", Ink::Somewhere};
inline constexpr const Region* kRegions[] = {
    &kPicture,
    &kTitleArt,
};
inline constexpr Sheet kSheet{"a-title_c2", 512, kNoSlot, kRegions};
}  // namespace title_c2

// a-count-4
namespace count_4 {
inline constexpr Region kTimerDigits0_9{0, 0, 32, 40, 10, 32, 0, "timer digits 0-9"};
inline constexpr Region kSeparator{320, 0, 32, 40, 1, 0, 0, "separator"};
inline constexpr Region kLastMark{352, 0, 32, 40, 1, 0, 0, "last mark"};
inline constexpr Region kTimerPanel{0, 64, 360, 96, 1, 0, 0, "timer panel"};
inline constexpr Region kDriftingBands{0, 160, 512, 256, 1, 0, 0, "drifting bands"};
inline constexpr Region kTumblerFramesPlate{0, 448, 32, 32, 14, 32, 0, "tumbler frames, plate"};
inline constexpr Region kTumblerFramesCube{0, 480, 32, 32, 14, 32, 0, "tumbler frames, cube"};
inline constexpr const Region* kRegions[] = {
    &kTimerDigits0_9, &kSeparator,          &kLastMark,          &kTimerPanel,
    &kDriftingBands,  &kTumblerFramesPlate, &kTumblerFramesCube,
};
inline constexpr Sheet kSheet{"a-count-4", 512, kNoSlot, kRegions};
}  // namespace count_4

}  // namespace sheets
