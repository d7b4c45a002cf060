// The ship's sheets: a-player1 (the ship, its items, option pods and the craft drawn with it) and a-myshot1
// (its shots).
//
// Pure data shared by the game (source rectangles) and the generator (what
// it draws where): a region is a run of equal cells.
#pragma once

#include "core/data/sheets/sheet.h"

namespace sheets {

// a-player1
namespace player1 {
// The normal ship's run at y = 128 has the same cell size, step and count, so one bank index from
// 0 to 6 fits both ships.
inline constexpr Region kEasyShipBankCells{0, 0, 32, 32, 7, 32, 0, "easy ship, bank cells"};
inline constexpr Region kExhaustFlames{0, 32, 32, 32, 5, 32, 0, "exhaust flames"};
// At 40 high the ring reaches y = 71, so its last eight rows share texels with the third rival
// wreck cell at (160, 64). Redrawing either one can alter the other.
inline constexpr Region kShieldRing{160, 32, 32, 40, 1, 0, 0, "shield ring"};
inline constexpr Region kExhaustPuff50{192, 32, 16, 16, 1, 0, 0, "exhaust puff 50"};
inline constexpr Region kItemsWeaponSpareShield{0, 64, 32, 32, 3, 32, 0, "items weapon/spare/shield"};
inline constexpr Region kRivalWreckCells{96, 64, 32, 32, 3, 32, 0, "rival wreck cells"};
inline constexpr Region kSmokePuff51{192, 64, 32, 32, 1, 0, 0, "smoke puff 51"};
inline constexpr Region kOptionPodStill{0, 96, 24, 24, 1, 0, 0, "option pod still"};
inline constexpr Region kOptionLost54{48, 96, 24, 24, 1, 0, 0, "option lost 54"};
inline constexpr Region kOptionBack55{72, 96, 24, 24, 1, 0, 0, "option back 55"};
inline constexpr Region kStage4Boosters{96, 96, 16, 32, 3, 16, 0, "stage-4 boosters"};
// The cell covers y 97-126, which leaves one texel row free between it and the smoke puff above
// and the ship cell below.
inline constexpr Region kTrail52_53{192, 97, 16, 30, 1, 0, 0, "trail 52/53"};
inline constexpr Region kLargeCraftExhaustField{208, 104, 16, 16, 3, 16, 0, "large craft exhaust field"};
inline constexpr Region kNormalShipBankCells{0, 128, 32, 32, 7, 32, 0, "normal ship, bank cells"};
inline constexpr Region kBonusPodsByDirection{0, 160, 32, 32, 3, 32, 0, "bonus pods by direction"};
// Cell 83 counts 32-px cells, 16 a row: 83 % 16 * 32 = 96 and 83 / 16 * 32 = 160.
inline constexpr Region kBackgroundCraft{96, 160, 32, 32, 1, 0, 0, "background craft (cell 83)"};
inline constexpr Region kEscapeShipVariant99{128, 160, 32, 32, 1, 0, 0, "escape ship, variant 99"};
inline constexpr Region kFloater667Flyby670{160, 160, 32, 32, 1, 0, 0, "floater 667 / flyby 670"};
// Each craft is 160 wide, so the three start at x = 0, 160 and 320 and end at 480.
inline constexpr Region kLargeCraft304_306{0, 192, 160, 64, 3, 160, 0, "large craft 304-306"};
// The three levels stack without gaps, each row 24 lower: level n starts at y = 288 + 24 * n, so
// level 2 is at 336.
inline constexpr Region kOptionPodsLevel0{0, 288, 24, 24, 4, 24, 0, "option pods level 0"};
inline constexpr Region kOptionPodsLevel1{0, 312, 24, 24, 4, 24, 0, "option pods level 1"};
inline constexpr Region kOptionPodsLevel2{0, 336, 24, 24, 4, 24, 0, "option pods level 2"};
// The block spans x 3-10 and y 499-502, so both named points have at least one texel of the block
// on every side. The default ink asks only for a visible texel, not for white.
inline constexpr Region kWhiteTexels{3, 499, 8, 4, 1, 0, 0, "white texels (4,500) and (8,500)"};
inline constexpr const Region* kRegions[] = {
    &kEasyShipBankCells,      &kExhaustFlames,       &kShieldRing,           &kExhaustPuff50,
    &kItemsWeaponSpareShield, &kRivalWreckCells,     &kSmokePuff51,          &kOptionPodStill,
    &kOptionLost54,           &kOptionBack55,        &kStage4Boosters,       &kTrail52_53,
    &kLargeCraftExhaustField, &kNormalShipBankCells, &kBonusPodsByDirection, &kBackgroundCraft,
    &kEscapeShipVariant99,    &kFloater667Flyby670,  &kLargeCraft304_306,    &kOptionPodsLevel0,
    &kOptionPodsLevel1,       &kOptionPodsLevel2,    &kWhiteTexels,
};
inline constexpr Sheet kSheet{"a-player1", 512, TEX_PLAYER, kRegions};
}  // namespace player1

// a-myshot1
namespace myshot1 {
inline constexpr Region kNormalShot{0, 0, 8, 32, 1, 0, 0, "normal shot"};
inline constexpr Region kMuzzleFlash{8, 0, 24, 24, 1, 0, 0, "muzzle flash"};
inline constexpr Region kHitSpark{32, 0, 24, 24, 1, 0, 0, "hit spark"};
inline constexpr Region kLaserSegment{56, 0, 8, 32, 1, 0, 0, "laser segment"};
inline constexpr Region kMissileFrames{0, 64, 24, 24, 4, 24, 0, "missile frames"};
// Fills the bottom right corner: 120 + 8 = 128, the side of the sheet.
inline constexpr Region kWhiteFlashBlock{120, 120, 8, 8, 1, 0, 0, "white flash block"};
inline constexpr const Region* kRegions[] = {
    &kNormalShot, &kMuzzleFlash, &kHitSpark, &kLaserSegment, &kMissileFrames, &kWhiteFlashBlock,
};
inline constexpr Sheet kSheet{"a-myshot1", 128, TEX_MYSHOT, kRegions};
}  // namespace myshot1

}  // namespace sheets
