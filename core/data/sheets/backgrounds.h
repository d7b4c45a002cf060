// Backgrounds, clouds, set pieces, endings and the staff roll.
//
// Pure data shared by the game (source rectangles) and the generator (what
// it draws where): a region is a run of equal cells.
#pragma once

#include "core/data/sheets/sheet.h"

namespace sheets {

// a-kumo1
namespace kumo1 {
// The seven numbers of a Region are the left and top of its first cell, the cell's width and
// height, the number of cells, and the step right and down from one cell to the next. A single
// picture has count 1 and steps of 0. This one covers y 0 to 255 and kind 12 covers y 256 to 511,
// so the two fill the sheet.
inline constexpr Region kCloudKind11{0, 0, 512, 256, 1, 0, 0, "cloud kind 11"};
inline constexpr Region kCloudKind12{0, 256, 512, 256, 1, 0, 0, "cloud kind 12"};
// A region left out of this list cannot be reached through kSheet, so a new region has to be added
// here as well as defined above.
inline constexpr const Region* kRegions[] = {
    &kCloudKind11,
    &kCloudKind12,
};
// This is the one sheet in these namespaces that names a texture slot and stands in
// kStartupSheets; the others pass kNoSlot and are listed among the scene sheets.
inline constexpr Sheet kSheet{"a-kumo1", 512, TEX_CLOUD, kRegions};
}  // namespace kumo1

// a-kumo1-s
namespace kumo1_s {
// Kinds 0 to 10 cover the 512 x 512 sheet with no gap and no overlap: kind 0 has the upper half
// and the other ten share the lower. Growing or moving one rectangle therefore makes it take in
// pixels of a neighbour.
inline constexpr Region kCloudKind0{0, 0, 512, 256, 1, 0, 0, "cloud kind 0"};
inline constexpr Region kCloudKind1{0, 256, 128, 128, 1, 0, 0, "cloud kind 1"};
inline constexpr Region kCloudKind2{128, 256, 128, 96, 1, 0, 0, "cloud kind 2"};
inline constexpr Region kCloudKind3{320, 256, 192, 96, 1, 0, 0, "cloud kind 3"};
inline constexpr Region kCloudKind4{0, 384, 128, 64, 1, 0, 0, "cloud kind 4"};
inline constexpr Region kCloudKind5{0, 448, 128, 64, 1, 0, 0, "cloud kind 5"};
// Begins at y 352, where kinds 2, 3 and 10 end, and reaches both the right edge (128 + 384 = 512)
// and the bottom (352 + 160 = 512).
inline constexpr Region kCloudKind6{128, 352, 384, 160, 1, 0, 0, "cloud kind 6"};
// Kinds 7 to 10 fill the 64-pixel column between kinds 2 and 3. Kinds 8 and 9 lie side by side in
// its middle 32 rows, with kind 7 above and kind 10 below.
inline constexpr Region kCloudKind7{256, 256, 64, 32, 1, 0, 0, "cloud kind 7"};
inline constexpr Region kCloudKind8{256, 288, 32, 32, 1, 0, 0, "cloud kind 8 (and 13)"};
inline constexpr Region kCloudKind9{288, 288, 32, 32, 1, 0, 0, "cloud kind 9 (and 13)"};
inline constexpr Region kCloudKind10{256, 320, 64, 32, 1, 0, 0, "cloud kind 10"};
inline constexpr const Region* kRegions[] = {
    &kCloudKind0, &kCloudKind1, &kCloudKind2, &kCloudKind3, &kCloudKind4,  &kCloudKind5,
    &kCloudKind6, &kCloudKind7, &kCloudKind8, &kCloudKind9, &kCloudKind10,
};
inline constexpr Sheet kSheet{"a-kumo1-s", 512, kNoSlot, kRegions};
}  // namespace kumo1_s

// a-titel_BG
namespace titel_bg {
// The whole-picture regions are the ones here that spell out the last value, Ink::Somewhere; the
// rest leave it at its default.
inline constexpr Region kPicture{0, 0, 512, 512, 1, 0, 0, "whole picture", Ink::Somewhere};
inline constexpr const Region* kRegions[] = {
    &kPicture,
};
inline constexpr Sheet kSheet{"a-titel_BG", 512, kNoSlot, kRegions};
}  // namespace titel_bg

// a-bg4-1
namespace bg4_1 {
inline constexpr Region kPicture{0, 0, 512, 512, 1, 0, 0, "whole picture", Ink::Somewhere};
// The orb of the falling column chain (EnemyM 157/158), set into the sky.
inline constexpr Region kColumnOrb{0, 192, 64, 64, 1, 0, 0, "column orb (EnemyM 157/158)"};
// The orb's cell, x 0 to 63 and y 192 to 255, lies inside kPicture, so both regions share those
// pixels. Redrawing the orb changes the picture too, and moving its rectangle alone would cut out
// another part of the sky.
inline constexpr const Region* kRegions[] = {
    &kPicture,
    &kColumnOrb,
};
inline constexpr Sheet kSheet{"a-bg4-1", 512, kNoSlot, kRegions};
}  // namespace bg4_1

// a-bg4-3
namespace bg4_3 {
inline constexpr Region kFloatingPieceStageBG4{0, 0, 256, 256, 1, 0, 0, "floating piece StageBG4"};
inline constexpr const Region* kRegions[] = {
    &kFloatingPieceStageBG4,
};
inline constexpr Sheet kSheet{"a-bg4-3", 256, kNoSlot, kRegions};
}  // namespace bg4_3

// a-bg5-1
namespace bg5_1 {
inline constexpr Region kPicture{0, 0, 512, 512, 1, 0, 0, "whole picture", Ink::Somewhere};
inline constexpr const Region* kRegions[] = {
    &kPicture,
};
inline constexpr Sheet kSheet{"a-bg5-1", 512, kNoSlot, kRegions};
}  // namespace bg5_1

// a-bg5-2
namespace bg5_2 {
inline constexpr Region kPicture{0, 0, 512, 512, 1, 0, 0, "whole picture", Ink::Somewhere};
inline constexpr const Region* kRegions[] = {
    &kPicture,
};
inline constexpr Sheet kSheet{"a-bg5-2", 512, kNoSlot, kRegions};
}  // namespace bg5_2

// a-bg5-3
namespace bg5_3 {
inline constexpr Region kPicture{0, 0, 512, 512, 1, 0, 0, "whole picture", Ink::Somewhere};
inline constexpr const Region* kRegions[] = {
    &kPicture,
};
inline constexpr Sheet kSheet{"a-bg5-3", 512, kNoSlot, kRegions};
}  // namespace bg5_3

// a-ending1-3
namespace ending1_3 {
inline constexpr Region kPicture{0, 0, 512, 512, 1, 0, 0, "whole picture", Ink::Somewhere};
inline constexpr const Region* kRegions[] = {
    &kPicture,
};
inline constexpr Sheet kSheet{"a-ending1-3", 512, kNoSlot, kRegions};
}  // namespace ending1_3

// a-staff1
namespace staff1 {
// The three strips stand side by side: 192 + 160 + 160 = 512. Strip 21 has the full height, while
// strips 29 and 22 are 64 high, so the area below them belongs to no region.
inline constexpr Region kStaffStrip21{0, 0, 192, 512, 1, 0, 0, "staff strip 21"};
inline constexpr Region kStaffStrip29{192, 0, 160, 64, 1, 0, 0, "staff strip 29"};
inline constexpr Region kStaffStrip22{352, 0, 160, 64, 1, 0, 0, "staff strip 22"};
inline constexpr const Region* kRegions[] = {
    &kStaffStrip21,
    &kStaffStrip29,
    &kStaffStrip22,
};
inline constexpr Sheet kSheet{"a-staff1", 512, kNoSlot, kRegions};
}  // namespace staff1

// a-bg7-1
namespace bg7_1 {
inline constexpr Region kTunnelRing{0, 0, 256, 256, 1, 0, 0, "tunnel ring"};
inline constexpr const Region* kRegions[] = {
    &kTunnelRing,
};
inline constexpr Sheet kSheet{"a-bg7-1", 256, kNoSlot, kRegions};
}  // namespace bg7_1

// a-bg7-2
namespace bg7_2 {
// Four frames at x 0, 64, 128 and 192. The deadly row uses the same step 64 pixels lower, so a
// frame keeps its x when the debris changes state: frame 2 goes from (128, 0) to (128, 64).
inline constexpr Region kDebris697Approaching{0, 0, 64, 64, 4, 64, 0, "debris 697, approaching"};
inline constexpr Region kDebris697CloseAndDeadly{0, 64, 64, 64, 4, 64, 0, "debris 697, close and deadly"};
inline constexpr const Region* kRegions[] = {
    &kDebris697Approaching,
    &kDebris697CloseAndDeadly,
};
inline constexpr Sheet kSheet{"a-bg7-2", 256, kNoSlot, kRegions};
}  // namespace bg7_2

// a-cut-1
namespace cut_1 {
inline constexpr Region kPicture{0, 0, 512, 512, 1, 0, 0, "whole picture", Ink::Somewhere};
inline constexpr const Region* kRegions[] = {
    &kPicture,
};
inline constexpr Sheet kSheet{"a-cut-1", 512, kNoSlot, kRegions};
}  // namespace cut_1

// a-ami
namespace ami {
inline constexpr Region kFallingGrateStageBG30{0, 0, 256, 256, 1, 0, 0, "falling grate StageBG 30"};
inline constexpr const Region* kRegions[] = {
    &kFallingGrateStageBG30,
};
inline constexpr Sheet kSheet{"a-ami", 256, kNoSlot, kRegions};
}  // namespace ami

// a-ending1-1
namespace ending1_1 {
inline constexpr Region kRocket669{0, 0, 96, 512, 1, 0, 0, "rocket 669"};
inline constexpr Region kRocket674{96, 0, 96, 512, 1, 0, 0, "rocket 674"};
// Three frames at x 192, 256 and 320, starting where the second rocket ends (96 + 96) and standing
// on the bottom edge (384 + 128 = 512).
inline constexpr Region kFlameFrames{192, 384, 64, 128, 3, 64, 0, "flame frames"};
inline constexpr const Region* kRegions[] = {
    &kRocket669,
    &kRocket674,
    &kFlameFrames,
};
inline constexpr Sheet kSheet{"a-ending1-1", 512, kNoSlot, kRegions};
}  // namespace ending1_1

// a-ending1-2
namespace ending1_2 {
inline constexpr Region kPicture{0, 0, 512, 512, 1, 0, 0, "whole picture", Ink::Somewhere};
inline constexpr const Region* kRegions[] = {
    &kPicture,
};
inline constexpr Sheet kSheet{"a-ending1-2", 512, kNoSlot, kRegions};
}  // namespace ending1_2

// a-staff2
namespace staff2 {
inline constexpr Region kPicture{0, 0, 512, 512, 1, 0, 0, "whole picture", Ink::Somewhere};
inline constexpr const Region* kRegions[] = {
    &kPicture,
};
inline constexpr Sheet kSheet{"a-staff2", 512, kNoSlot, kRegions};
}  // namespace staff2

// a-staff3
namespace staff3 {
// Only the left 64 columns of the 512-pixel sheet are named.
inline constexpr Region kStrip28{0, 0, 64, 512, 1, 0, 0, "strip 28"};
inline constexpr const Region* kRegions[] = {
    &kStrip28,
};
inline constexpr Sheet kSheet{"a-staff3", 512, kNoSlot, kRegions};
}  // namespace staff3

// a-staff4
namespace staff4 {
// The sheet itself is just 64 pixels square, so this rectangle is too; the two sizes have to
// change together.
inline constexpr Region kPicture{0, 0, 64, 64, 1, 0, 0, "whole picture", Ink::Somewhere};
inline constexpr const Region* kRegions[] = {
    &kPicture,
};
inline constexpr Sheet kSheet{"a-staff4", 64, kNoSlot, kRegions};
}  // namespace staff4

}  // namespace sheets
