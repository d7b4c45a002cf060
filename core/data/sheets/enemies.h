// The enemy sheets: a-enemy1 (ordinary enemies, 32-px cells), the bullet sheets a-enemyshot8x16 and
// a-enemyshot16x16, and a-Mboss1 (large enemies).
//
// Pure data shared by the game (source rectangles) and the generator (what
// it draws where): a region is a run of equal cells.
#pragma once

#include "core/data/sheets/sheet.h"

namespace sheets {

// A run of `n` cells of the 32-px grid (16 a row) from cell `first`.
constexpr Region Cells(int first, int n, const char* label) {
  // The modulo gives the column and the integer division the row, so cell 116 lands at x = 116 %
  // 16 * 32 = 128, y = 116 / 16 * 32 = 224. The run steps in x alone and does not wrap: first % 16
  // + n must stay at 16 or less, as with Cells(88, 8), which ends exactly at the right edge. The
  // ink is left at its default, so every cell needs a visible texel.
  return {first % 16 * 32, first / 16 * 32, 32, 32, n, 32, 0, label};
}

// a-enemy1
namespace enemy1 {
inline constexpr Region kKinds52_53_62_63 = Cells(0, 8, "kinds 52/53/62/63");
inline constexpr Region kKinds3_5_6 = Cells(8, 8, "kinds 3/5/6");
inline constexpr Region kKind2 = Cells(16, 8, "kind 2");
inline constexpr Region kKind4 = Cells(24, 8, "kind 4");
inline constexpr Region kKind70 = Cells(32, 8, "kind 70");
inline constexpr Region kKind8 = Cells(40, 8, "kind 8");
inline constexpr Region kKinds10_71 = Cells(48, 8, "kinds 10/71");
inline constexpr Region kKinds31_33_35 = Cells(56, 8, "kinds 31/33/35");
inline constexpr Region kKind9 = Cells(64, 8, "kind 9");
inline constexpr Region kKind12 = Cells(72, 8, "kind 12");
inline constexpr Region kKind30 = Cells(80, 8, "kind 30");
inline constexpr Region kKinds0_1_7 = Cells(88, 8, "kinds 0/1/7");
inline constexpr Region kKind321 = Cells(96, 8, "kind 321");
inline constexpr Region kKinds74_654 = Cells(104, 8, "kinds 74/654");
inline constexpr Region kChainSegmentsLast = Cells(112, 4, "chain segments, last (row y 224)");
inline constexpr Region kBolt801 = Cells(116, 1, "bolt 801");
// Written in texels because Cells makes only 32 x 32 cells. At 64 high it covers grid cells 117
// and 133, which is why the runs on the row below stop at 132 and resume at 136.
inline constexpr Region kBeam803{160, 224, 32, 64, 1, 0, 0, "beam 803"};
// This is grid cell 118 (row 7, column 6), directly right of the beam.
inline constexpr Region kLaserStrip{192, 224, 32, 32, 1, 0, 0, "laser strip (193,224,225,256)"};
inline constexpr Region kKinds54_56_59_68 = Cells(120, 8, "kinds 54/56/59/68");
inline constexpr Region kDrone652 = Cells(128, 4, "drone 652");
inline constexpr Region kHomingOrb802 = Cells(132, 1, "homing orb 802");
inline constexpr Region kKind73 = Cells(136, 8, "kind 73");
inline constexpr Region kChainSegments = Cells(144, 4, "chain segments (row y 288)");
// Cell 148 follows the four chain segments 144-147 on the same row, at x = 128, y = 288.
inline constexpr Region kChainHead155 = Cells(148, 1, "chain head 155");
inline constexpr Region kKinds29_55_69_79 = Cells(152, 8, "kinds 29/55/69/79");
inline constexpr Region kKind600GroundVehicle = Cells(160, 8, "kind 600 ground vehicle");
inline constexpr Region kKind207Turret = Cells(168, 4, "kind 207 turret");
inline constexpr Region kKind207Wreck = Cells(172, 4, "kind 207 wreck");
inline constexpr Region kKind200 = Cells(176, 8, "kind 200");
inline constexpr Region kKind16 = Cells(184, 8, "kind 16");
inline constexpr Region kEnemyM103 = Cells(192, 4, "EnemyM 103");
inline constexpr Region kEnemyM104 = Cells(196, 4, "EnemyM 104");
inline constexpr Region kKind88 = Cells(208, 6, "kind 88 (sideways)");
inline constexpr Region kDebris320 = Cells(214, 1, "debris 320");
inline constexpr Region kKind89Launcher = Cells(216, 4, "kind 89 launcher");
inline constexpr Region kKind322 = Cells(220, 4, "kind 322");
inline constexpr Region kKind80Tank = Cells(224, 6, "kind 80 tank");
// One cell shared by both kinds. It follows the six tank cells 224-229, so lengthening the tank's
// run would take in the barrel.
inline constexpr Region kGunBarrelOf80_88 = Cells(230, 1, "gun barrel of 80/88");
inline constexpr Region kKinds651_653 = Cells(232, 1, "kinds 651/653");
// The texel position is that of grid cell 14 * 16 + 11 = 235.
inline constexpr Region kShutterLink665_666{352, 448, 32, 32, 1, 0, 0, "shutter link 665/666"};
inline constexpr Region kFlameOverlay14 = Cells(240, 3, "flame overlay 14");
inline constexpr Region kKind85Silo = Cells(250, 1, "kind 85 silo");
inline constexpr Region kKind86Turret = Cells(251, 1, "kind 86 turret");
inline constexpr Region kKind72Rocket = Cells(254, 1, "kind 72 rocket");
// The last cell of the grid: 255 gives (480, 480), and its 32 texels end at 512, the side of the
// sheet.
inline constexpr Region kMissiles = Cells(255, 1, "missiles");
// The list holds pointers to the named regions, so a changed rectangle needs no second edit here.
// A new region does need an entry: without one it can be used by name but is not reached through
// kSheet.
inline constexpr const Region* kRegions[] = {
    &kKinds52_53_62_63,
    &kKinds3_5_6,
    &kKind2,
    &kKind4,
    &kKind70,
    &kKind8,
    &kKinds10_71,
    &kKinds31_33_35,
    &kKind9,
    &kKind12,
    &kKind30,
    &kKinds0_1_7,
    &kKind321,
    &kKinds74_654,
    &kChainSegmentsLast,
    &kBolt801,
    &kBeam803,
    &kLaserStrip,
    &kKinds54_56_59_68,
    &kDrone652,
    &kHomingOrb802,
    &kKind73,
    &kChainSegments,
    &kChainHead155,
    &kKinds29_55_69_79,
    &kKind600GroundVehicle,
    &kKind207Turret,
    &kKind207Wreck,
    &kKind200,
    &kKind16,
    &kEnemyM103,
    &kEnemyM104,
    &kKind88,
    &kDebris320,
    &kKind89Launcher,
    &kKind322,
    &kKind80Tank,
    &kGunBarrelOf80_88,
    &kKinds651_653,
    &kShutterLink665_666,
    &kFlameOverlay14,
    &kKind85Silo,
    &kKind86Turret,
    &kKind72Rocket,
    &kMissiles,
};
// The side of 512 is the 16 cells of 32 px that Cells assumes, so the two must change together.
// The span takes its length from the array and only views it, which works because kRegions has
// static storage.
inline constexpr Sheet kSheet{"a-enemy1", 512, TEX_ENEMY, kRegions};
}  // namespace enemy1

// a-enemyshot8x16
namespace enemyshot8x16 {
// Four cells of 8 texels fill x 0-31, and kind 1 starts at 32, so the two runs share the top row
// without a gap.
inline constexpr Region kKind3{0, 0, 8, 16, 4, 8, 0, "kind 3 (and kind 4 pairs)"};
inline constexpr Region kKind1{32, 0, 8, 16, 4, 8, 0, "kind 1 (and kind 4 pairs)"};
inline constexpr Region kKind0Heavy{0, 16, 8, 16, 4, 8, 0, "kind 0 heavy"};
inline constexpr Region kStreak994{0, 48, 8, 16, 4, 8, 0, "streak 994"};
// These cells are only 8 high, half the height of the streaks beside them, which leaves y 56-63
// below them for the spinner.
inline constexpr Region kSparks993{32, 48, 8, 8, 4, 8, 0, "sparks 993"};
// Sits under the last spark, whose cell is at x = 32 + 3 * 8 = 56, y = 48, and ends in the sheet's
// bottom right corner at 64.
inline constexpr Region kKind14Spinner{56, 56, 8, 8, 1, 0, 0, "kind 14 spinner"};
inline constexpr const Region* kRegions[] = {
    &kKind3, &kKind1, &kKind0Heavy, &kStreak994, &kSparks993, &kKind14Spinner,
};
inline constexpr Sheet kSheet{"a-enemyshot8x16", 64, TEX_ENEMYSHOT8X16, kRegions};
}  // namespace enemyshot8x16

// a-enemyshot16x16
namespace enemyshot16x16 {
inline constexpr Region kKind6{0, 0, 16, 16, 4, 16, 0, "kind 6"};
inline constexpr Region kKinds2_5PuffStart{0, 16, 16, 16, 4, 16, 0, "kinds 2/5, puff start"};
// Counting from 0, frame 1 is the cell at x = 0 + 1 * 16 = 16, y = 32, so redrawing that frame
// also changes the flash.
inline constexpr Region kKind12{0, 32, 16, 16, 4, 16, 0, "kind 12 (frame 1 is flash 999)"};
inline constexpr Region kKind9{64, 32, 16, 16, 4, 16, 0, "kind 9"};
inline constexpr Region kKind8Spinner{64, 48, 16, 16, 4, 16, 0, "kind 8 spinner"};
inline constexpr Region kAfterImage998{0, 48, 8, 8, 4, 8, 0, "after-image 998"};
// An odd rectangle, 9 high from y = 50, so it covers y 50-58 and does not line up with the
// after-image cells at y = 48 to its left.
inline constexpr Region kSeeker7_11AndTrail997{32, 50, 8, 9, 4, 8, 0, "seeker 7/11 and trail 997"};
inline constexpr Region kKinds10_991_995_996{0, 64, 16, 16, 4, 16, 0, "kinds 10/991/995/996"};
// Only 15 high: it covers y 80-94 and leaves row 95 free above the streaks, which start at y = 96.
inline constexpr Region kBeams695_696_698{0, 80, 16, 15, 1, 0, 0, "beams 695/696/698"};
inline constexpr Region kLockOnMarker13{32, 80, 32, 32, 1, 0, 0, "lock-on marker 13"};
// Two cells are all that fit here. They end at x = 32, where the lock-on marker begins, and the
// marker reaches down to y = 111 beside them.
inline constexpr Region kStreaks656_690{0, 96, 16, 16, 2, 16, 0, "streaks 656/690"};
inline constexpr Region kDrift992{0, 112, 16, 16, 4, 16, 0, "drift 992"};
inline constexpr const Region* kRegions[] = {
    &kKind6,
    &kKinds2_5PuffStart,
    &kKind12,
    &kKind9,
    &kKind8Spinner,
    &kAfterImage998,
    &kSeeker7_11AndTrail997,
    &kKinds10_991_995_996,
    &kBeams695_696_698,
    &kLockOnMarker13,
    &kStreaks656_690,
    &kDrift992,
};
inline constexpr Sheet kSheet{"a-enemyshot16x16", 128, TEX_ENEMYSHOT16X16, kRegions};
}  // namespace enemyshot16x16

// a-Mboss1
namespace mboss1 {
// Four cells of 128 take the full width of 512, so this run cannot grow sideways.
inline constexpr Region kKind90{0, 0, 128, 64, 4, 128, 0, "kind 90"};
inline constexpr Region kKind93{0, 128, 64, 64, 4, 64, 0, "kind 93"};
inline constexpr Region kKinds150_151{0, 192, 64, 64, 4, 64, 0, "kinds 150/151"};
inline constexpr Region kKind170{256, 192, 32, 64, 4, 32, 0, "kind 170"};
inline constexpr Region kKind94{384, 192, 32, 64, 4, 32, 0, "kind 94"};
inline constexpr Region kKind92{0, 256, 96, 96, 1, 0, 0, "kind 92"};
// The step picks the state: cell 0 at x = 96 is closed and cell 1 at x = 160 is open, in the order
// of the label.
inline constexpr Region kHatch651ClosedOpen{96, 256, 64, 64, 2, 64, 0, "hatch 651 closed / open"};
inline constexpr Region kKind96{256, 256, 32, 128, 4, 32, 0, "kind 96"};
inline constexpr Region kDebris653{384, 256, 64, 64, 2, 64, 0, "debris 653"};
inline constexpr Region kKind91{192, 320, 64, 64, 1, 0, 0, "kind 91"};
inline constexpr Region kKinds97_98{384, 320, 32, 64, 4, 32, 0, "kinds 97/98"};
// Lies directly under kind 92, which ends at y = 351, but is wider: 128 texels against 96.
inline constexpr Region kBar652{0, 352, 128, 32, 1, 0, 0, "bar 652"};
inline constexpr Region kKind95{0, 384, 64, 64, 4, 64, 0, "kind 95"};
inline constexpr Region kKind99{384, 384, 32, 64, 4, 32, 0, "kind 99"};
inline constexpr Region kKind102{0, 448, 96, 64, 4, 96, 0, "kind 102"};
inline constexpr Region kKind101{384, 448, 64, 64, 1, 0, 0, "kind 101"};
inline constexpr Region kKind100{448, 448, 64, 64, 1, 0, 0, "kind 100"};
// A run of zero cells: it gives a source rectangle but claims no cell of its own, since its texels
// belong to the first cell of kind 90. A loop up to count does nothing here.
inline constexpr Region kDefaultKind{0, 0, 32, 32, 0, 0, 0, "default kind (inside kind 90)"};
inline constexpr const Region* kRegions[] = {
    &kKind90,  &kKind93,    &kKinds150_151, &kKind170,     &kKind94, &kKind92, &kHatch651ClosedOpen,
    &kKind96,  &kDebris653, &kKind91,       &kKinds97_98,  &kBar652, &kKind95, &kKind99,
    &kKind102, &kKind101,   &kKind100,      &kDefaultKind,
};
inline constexpr Sheet kSheet{"a-Mboss1", 512, TEX_MBOSS, kRegions};
}  // namespace mboss1

}  // namespace sheets
