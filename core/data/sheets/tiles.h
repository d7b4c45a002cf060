// The map tile sheets: 256 px, 32-px tiles numbered 0-63, eight a row.
//
// Pure data shared by the game (source rectangles) and the generator (what
// it draws where): a region is a run of equal cells.
#pragma once

#include "core/data/sheets/sheet.h"

namespace sheets {

// Tile t of a map sheet: 32 px, eight a row.
inline constexpr int kTile = 32;
// Both the tile helpers and kTileCount build on this, so it has to stay equal to the sheet side
// divided by kTile: 256 / 32 = 8.
inline constexpr int kTilesPerRow = 8;
// The tiles a 256-px map sheet holds: a map cell above the last names none.
inline constexpr int kTileCount = kTilesPerRow * kTilesPerRow;
// `n` tiles from tile t.
constexpr Region Tiles(int t, int n, const char* label, Ink ink = Ink::EachCell) {
  // Tile 19 gives column 19 % 8 = 3 and row 19 / 8 = 2, so x = 96, y = 64. The run moves right
  // only and does not wrap, so t % 8 + n must not exceed 8; Tiles(11, 5) just fits, since 3 + 5 =
  // 8.
  return {t % kTilesPerRow * kTile, t / kTilesPerRow * kTile, kTile, kTile, n, kTile, 0, label, ink};
}
// A whole row of eight tiles.
constexpr Region Row8(int row, const char* label, Ink ink = Ink::EachCell) {
  // Row 2 starts at tile 16, so y = 64. Rows run from 0 to 7; a larger one would lie below the
  // sheet. Tiles fills in its default ink, which the next statement replaces with the caller's.
  Region r = Tiles(row * kTilesPerRow, kTilesPerRow, label);
  r.ink = ink;
  return r;
}
// A 3 x 3 platform block with its north-west tile at t.
constexpr Region Block(int t, const char* label) {
  // The block is one cell of 96 x 96, not nine tiles, so the ink rule is met by a single visible
  // texel anywhere in it. Block(8) starts at (0, 32) and covers tiles 8-10, 16-18 and 24-26. The
  // block fits only if t is in columns 0-5 and rows 0-5.
  return {t % kTilesPerRow * kTile, t / kTilesPerRow * kTile, 3 * kTile, 3 * kTile, 1, 0, 0, label};
}

// a-bg1-1
namespace bg1_1 {
inline constexpr Region kOpenSea0_2 = Tiles(0, 3, "open sea 0-2");
// Starts at column 3 and takes the five tiles left in the row, so together with the open sea tiles
// 0-2 it fills row 0.
inline constexpr Region kFoldEdgePieces = Tiles(3, 5, "fold edge pieces (columns 3-7)");
inline constexpr Region kOpenSea8_15 = Row8(1, "open sea 8-15");
inline constexpr Region kWhitecaps16_23 = Row8(2, "whitecaps 16-23");
inline constexpr Region kWhitecaps24_31 = Row8(3, "whitecaps 24-31");
inline constexpr Region kReefs32_39 = Row8(4, "reefs 32-39");
inline constexpr Region kReefs40_47 = Row8(5, "reefs 40-47");
inline constexpr Region kIslets48_55 = Row8(6, "islets 48-55");
inline constexpr Region kShips56_63 = Row8(7, "ships 56-63");
inline constexpr const Region* kRegions[] = {
    &kOpenSea0_2, &kFoldEdgePieces, &kOpenSea8_15, &kWhitecaps16_23, &kWhitecaps24_31,
    &kReefs32_39, &kReefs40_47,     &kIslets48_55, &kShips56_63,
};
// With kNoSlot there is no fixed index to look up: the slot must come from the scene that loads
// the sheet. Using this value as an array index would be out of range.
inline constexpr Sheet kSheet{"a-bg1-1", 256, kNoSlot, kRegions};
}  // namespace bg1_1

// a-mother1
namespace mother1 {
// Somewhere lets single tiles of the row be fully transparent as long as one texel of the whole
// row is visible. The default ink would reject a row with even one blank tile.
inline constexpr Region kCarrierRow0 = Row8(0, "carrier cells, row 0", Ink::Somewhere);
inline constexpr Region kCarrierRow1 = Row8(1, "carrier cells, row 1", Ink::Somewhere);
inline constexpr Region kCarrierRow2 = Row8(2, "carrier cells, row 2", Ink::Somewhere);
inline constexpr Region kCarrierRow3 = Row8(3, "carrier cells, row 3", Ink::Somewhere);
inline constexpr Region kCarrierRow4 = Row8(4, "carrier cells, row 4", Ink::Somewhere);
inline constexpr Region kCarrierRow5 = Row8(5, "carrier cells, row 5", Ink::Somewhere);
inline constexpr Region kCarrierRow6 = Row8(6, "carrier cells, row 6", Ink::Somewhere);
inline constexpr Region kCarrierRow7 = Row8(7, "carrier cells, row 7", Ink::Somewhere);
// The same texels as tile 7, the last cell of carrier row 0. Its own entry has the default ink, so
// this tile must have a visible texel even though the row as a whole may contain blanks.
inline constexpr Region kLamp{224, 0, 32, 32, 1, 0, 0, "lamp (tinted)"};
// a-mother1-3 views this same array, so a region added, moved or removed here changes the layout
// of both sheets.
inline constexpr const Region* kRegions[] = {
    &kCarrierRow0, &kCarrierRow1, &kCarrierRow2, &kCarrierRow3, &kCarrierRow4,
    &kCarrierRow5, &kCarrierRow6, &kCarrierRow7, &kLamp,
};
inline constexpr Sheet kSheet{"a-mother1", 256, kNoSlot, kRegions};
}  // namespace mother1

// a-mother1-3
namespace mother1_3 {
// The layout of a-mother1, in other colours.
inline constexpr Sheet kSheet{"a-mother1-3", 256, kNoSlot, mother1::kRegions};
}  // namespace mother1_3

// a-bg2-1
namespace bg2_1 {
inline constexpr Region kCityGround0_7 = Row8(0, "city ground 0-7");
inline constexpr Region kCityGround8_15 = Row8(1, "city ground 8-15");
// Row 2 is split in half: tiles 16-19 take x 0-127 for the left wall and tiles 20-23 take x
// 128-255 for the right, both at y = 64.
inline constexpr Region kLeftSideWallLayers16_19 = Tiles(16, 4, "left side-wall layers 16-19");
inline constexpr Region kRightSideWallLayers20_23 = Tiles(20, 4, "right side-wall layers 20-23");
inline constexpr Region kCityGround24_31 = Row8(3, "city ground 24-31");
inline constexpr Region kCityGround32_39 = Row8(4, "city ground 32-39");
inline constexpr Region kCityGround40_47 = Row8(5, "city ground 40-47");
inline constexpr Region kCityGround48_55 = Row8(6, "city ground 48-55");
inline constexpr Region kCityGround56_63 = Row8(7, "city ground 56-63");
inline constexpr const Region* kRegions[] = {
    &kCityGround0_7,   &kCityGround8_15,  &kLeftSideWallLayers16_19, &kRightSideWallLayers20_23,
    &kCityGround24_31, &kCityGround32_39, &kCityGround40_47,         &kCityGround48_55,
    &kCityGround56_63,
};
inline constexpr Sheet kSheet{"a-bg2-1", 256, kNoSlot, kRegions};
}  // namespace bg2_1

// a-bg2-2
namespace bg2_2 {
// Tile 0 draws nothing, so the row cannot ask for ink in every cell. The looser rule also stops
// checking tiles 1-7 one by one.
inline constexpr Region kWalls0_7 = Row8(0, "walls 0-7 (0 none)", Ink::Somewhere);
inline constexpr Region kWalls8_15 = Row8(1, "walls 8-15");
inline constexpr Region kWalls16_23 = Row8(2, "walls 16-23");
inline constexpr Region kWalls24_31 = Row8(3, "walls 24-31");
inline constexpr Region kWalls32_39 = Row8(4, "walls 32-39");
inline constexpr Region kWalls40_47 = Row8(5, "walls 40-47");
inline constexpr Region kWalls48_55 = Row8(6, "walls 48-55");
inline constexpr Region kWalls56_63 = Row8(7, "walls 56-63");
inline constexpr const Region* kRegions[] = {
    &kWalls0_7,   &kWalls8_15,  &kWalls16_23, &kWalls24_31,
    &kWalls32_39, &kWalls40_47, &kWalls48_55, &kWalls56_63,
};
inline constexpr Sheet kSheet{"a-bg2-2", 256, kNoSlot, kRegions};
}  // namespace bg2_2

// a-bg3-1
namespace bg3_1 {
inline constexpr Region kSeaSurfaceOverlayFrames0_7 = Row8(0, "sea surface / overlay frames 0-7");
// The block takes columns 0-2 of rows 1 to 3, which is why the loose pieces on those rows start at
// tiles 11, 19 and 27.
inline constexpr Region kPlatformBlock8_10_16_18_24_26 = Block(8, "platform block 8-10, 16-18, 24-26");
inline constexpr Region kLoosePieces11_15 = Tiles(11, 5, "loose pieces 11-15");
inline constexpr Region kLoosePieces19_23 = Tiles(19, 5, "loose pieces 19-23");
inline constexpr Region kLoosePieces27_28 = Tiles(27, 2, "loose pieces 27-28");
// This is tile 29: column 160 / 32 = 5, row 96 / 32 = 3, and 3 * 8 + 5 = 29. It fills the gap
// between the loose pieces 27-28 and 30-31.
inline constexpr Region kColumnPiece{160, 96, 32, 32, 1, 0, 0, "column piece (160,96)"};
inline constexpr Region kLoosePieces30_31 = Tiles(30, 2, "loose pieces 30-31");
inline constexpr Region kLoosePieces32_37 = Tiles(32, 6, "loose pieces 32-37");
// One cell of 64 x 64 over tiles 38, 39, 46 and 47, so the loose pieces on rows 4 and 5 stop at
// tiles 37 and 45.
inline constexpr Region kStripsNearFar{192, 128, 64, 64, 1, 0, 0, "strips (192,128)-(256,192), near/far"};
inline constexpr Region kLoosePieces40_45 = Tiles(40, 6, "loose pieces 40-45");
// Takes tiles 48, 49, 56 and 57 as one picture; the loose pieces on the last two rows therefore
// start at 50 and 58.
inline constexpr Region kEnemyM157_158{0, 192, 64, 64, 1, 0, 0, "EnemyM 157/158"};
inline constexpr Region kLoosePieces50_55 = Tiles(50, 6, "loose pieces 50-55");
inline constexpr Region kLoosePieces58_63 = Tiles(58, 6, "loose pieces 58-63");
inline constexpr const Region* kRegions[] = {
    &kSeaSurfaceOverlayFrames0_7,
    &kPlatformBlock8_10_16_18_24_26,
    &kLoosePieces11_15,
    &kLoosePieces19_23,
    &kLoosePieces27_28,
    &kColumnPiece,
    &kLoosePieces30_31,
    &kLoosePieces32_37,
    &kStripsNearFar,
    &kLoosePieces40_45,
    &kEnemyM157_158,
    &kLoosePieces50_55,
    &kLoosePieces58_63,
};
inline constexpr Sheet kSheet{"a-bg3-1", 256, kNoSlot, kRegions};
}  // namespace bg3_1

// a-bg4-2
namespace bg4_2 {
inline constexpr Region kFarGroundLayer{0, 0, 96, 96, 1, 0, 0, "far ground layer"};
// The frames run downwards: dx is 0 and dy is 96, so frame 1 is at (160, 96). Code that picks a
// frame must use CellY; CellX gives 160 for both.
inline constexpr Region kNearLayerFrames{160, 0, 96, 96, 2, 0, 96, "near layer frames"};
// Tile 55, in the last column. The near edge strip is tile 54 just left of it, so the far strip
// comes second on the sheet.
inline constexpr Region kFarEdgeStrip{224, 192, 32, 32, 1, 0, 0, "far edge strip"};
inline constexpr Region kNearEdgeStrip{192, 192, 32, 32, 1, 0, 0, "near edge strip"};
// The walls on rows 0 to 2 have just two tiles each, x 96-159, because the far layer ends at 96
// and the near layer frames begin at 160.
inline constexpr Region kWalls3_4{96, 0, 32, 32, 2, 32, 0, "walls 3-4"};
inline constexpr Region kWalls11_12{96, 32, 32, 32, 2, 32, 0, "walls 11-12"};
inline constexpr Region kWalls19_20{96, 64, 32, 32, 2, 32, 0, "walls 19-20"};
// Five tiles are the most that fit: the run ends at x = 160, where the second near layer frame
// covers y 96-191.
inline constexpr Region kWalls24_28{0, 96, 32, 32, 5, 32, 0, "walls 24-28"};
inline constexpr Region kWalls32_36{0, 128, 32, 32, 5, 32, 0, "walls 32-36"};
// The row starts at tile 41, not 40, because tile 40 is empty and the default ink would demand a
// visible texel in it.
inline constexpr Region kWall41UprightPost{32, 160, 32, 32, 1, 0, 0, "wall 41, upright post"};
inline constexpr Region kWalls42_44{64, 160, 32, 32, 3, 32, 0, "walls 42-44 (40 is empty)"};
inline constexpr Region kWall48Beam{0, 192, 32, 32, 1, 0, 0, "wall 48, beam"};
inline constexpr Region kWall49Stud{32, 192, 32, 32, 1, 0, 0, "wall 49, stud"};
// Tiles 50-53 end at x = 64 + 4 * 32 = 192, right where the near edge strip starts.
inline constexpr Region kWalls50_53{64, 192, 32, 32, 4, 32, 0, "walls 50-53"};
// Stops at tile 60, so the hatch and enemy tiles 61 and 62 are not part of the wall run.
inline constexpr Region kWalls56_60{0, 224, 32, 32, 5, 32, 0, "walls 56-60 (61 hatch, 62 enemy)"};
inline constexpr const Region* kRegions[] = {
    &kFarGroundLayer, &kNearLayerFrames, &kFarEdgeStrip, &kNearEdgeStrip, &kWalls3_4,
    &kWalls11_12,     &kWalls19_20,      &kWalls24_28,   &kWalls32_36,    &kWall41UprightPost,
    &kWalls42_44,     &kWall48Beam,      &kWall49Stud,   &kWalls50_53,    &kWalls56_60,
};
inline constexpr Sheet kSheet{"a-bg4-2", 256, kNoSlot, kRegions};
}  // namespace bg4_2

// a-mother1-2
namespace mother1_2 {
// A single picture of 128 x 256, the whole left half of the sheet, so the tiles in columns 0-3
// have no regions of their own.
inline constexpr Region kBackgroundBattleship220_224{0, 0, 128, 256,
                                                     1, 0, 0,   "background battleship 220-224"};
// The panel takes columns 4-7, right of the battleship. Each row's first tile is 8 more than the
// one above, from 4 to 44, so the six rows join into one 128 x 192 area.
inline constexpr Region kHullPanelRow0 = Tiles(4, 4, "hull panel row 0 (tiles 4-7)");
inline constexpr Region kHullPanelRow1 = Tiles(12, 4, "hull panel row 1 (tiles 12-15)");
inline constexpr Region kHullPanelRow2 = Tiles(20, 4, "hull panel row 2 (tiles 20-23)");
inline constexpr Region kHullPanelRow3 = Tiles(28, 4, "hull panel row 3 (tiles 28-31)");
inline constexpr Region kHullPanelRow4 = Tiles(36, 4, "hull panel row 4 (tiles 36-39)");
inline constexpr Region kHullPanelRow5 = Tiles(44, 4, "hull panel row 5 (tiles 44-47)");
inline constexpr Region kStage5Tiles52_55 = Tiles(52, 4, "stage-5 tiles 52-55");
// The run covers all four tiles 60-63, though the label names 60-61 as the stage's tiles. Tile 63
// is empty, so the ink has to be Somewhere.
inline constexpr Region kStage5Tiles60_61 =
    Tiles(60, 4, "stage-5 tiles 60-61 (62 enemy, 63 empty)", Ink::Somewhere);
inline constexpr const Region* kRegions[] = {
    &kBackgroundBattleship220_224,
    &kHullPanelRow0,
    &kHullPanelRow1,
    &kHullPanelRow2,
    &kHullPanelRow3,
    &kHullPanelRow4,
    &kHullPanelRow5,
    &kStage5Tiles52_55,
    &kStage5Tiles60_61,
};
inline constexpr Sheet kSheet{"a-mother1-2", 256, kNoSlot, kRegions};
}  // namespace mother1_2

// a-bg-bonus
namespace bg_bonus {
// The eight rows cover the sheet with no overlap, so tile t lies in row t / 8: tile 42 is in row
// 5, the run 40-47.
inline constexpr Region kBonusGround0_7 = Row8(0, "bonus ground 0-7");
inline constexpr Region kBonusGround8_15 = Row8(1, "bonus ground 8-15");
inline constexpr Region kBonusGround16_23 = Row8(2, "bonus ground 16-23");
inline constexpr Region kBonusGround24_31 = Row8(3, "bonus ground 24-31");
inline constexpr Region kBonusGround32_39 = Row8(4, "bonus ground 32-39");
inline constexpr Region kBonusGround40_47 = Row8(5, "bonus ground 40-47");
inline constexpr Region kBonusGround48_55 = Row8(6, "bonus ground 48-55");
inline constexpr Region kBonusGround56_63 = Row8(7, "bonus ground 56-63");
inline constexpr const Region* kRegions[] = {
    &kBonusGround0_7,   &kBonusGround8_15,  &kBonusGround16_23, &kBonusGround24_31,
    &kBonusGround32_39, &kBonusGround40_47, &kBonusGround48_55, &kBonusGround56_63,
};
inline constexpr Sheet kSheet{"a-bg-bonus", 256, kNoSlot, kRegions};
}  // namespace bg_bonus

// a-mother2
namespace mother2 {
// One cell of 96 x 256 over columns 0-2, so the hull runs below start at column 3 (x = 96) and
// have five tiles a row.
inline constexpr Region kSidePieces{0, 0, 96, 256, 1, 0, 0, "side pieces"};
// Because tile 3 is blank, the run asks for ink only as a whole. The clear tile region covers that
// same cell and asks for no ink at all, so the visible texel has to come from tiles 4-7.
inline constexpr Region kHullTiles3_7{
    96, 0, 32, 32, 5, 32, 0, "hull tiles 3-7 (3 is the transparent blank)", Ink::Somewhere};
// The clear cell every empty place of the mother map draws.
inline constexpr Region kClearTile = Tiles(3, 1, "clear tile 3", Ink::Clear);
// The position is tile 11 written in texels: 11 % 8 * 32 = 96 and 11 / 8 * 32 = 32. Five steps of
// 32 end at 256, the right edge.
inline constexpr Region kHullTiles11_15{96, 32, 32, 32, 5, 32, 0, "hull tiles 11-15"};
inline constexpr Region kHullTiles19_23{96, 64, 32, 32, 5, 32, 0, "hull tiles 19-23"};
inline constexpr Region kHullTiles27_31{96, 96, 32, 32, 5, 32, 0, "hull tiles 27-31"};
inline constexpr Region kHullTiles35_39{96, 128, 32, 32, 5, 32, 0, "hull tiles 35-39"};
inline constexpr Region kHullTiles43_47{96, 160, 32, 32, 5, 32, 0, "hull tiles 43-47"};
inline constexpr Region kHullTiles51_55{96, 192, 32, 32, 5, 32, 0, "hull tiles 51-55"};
inline constexpr Region kHullTiles59_63{96, 224, 32, 32, 5, 32, 0, "hull tiles 59-63"};
// The clear tile is listed beside the run that contains it because the two ask different things of
// the same texels. Drawing anything visible in tile 3 breaks the rule of the clear tile, not that
// of the run.
inline constexpr const Region* kRegions[] = {
    &kSidePieces,     &kHullTiles3_7,   &kClearTile,      &kHullTiles11_15, &kHullTiles19_23,
    &kHullTiles27_31, &kHullTiles35_39, &kHullTiles43_47, &kHullTiles51_55, &kHullTiles59_63,
};
inline constexpr Sheet kSheet{"a-mother2", 256, kNoSlot, kRegions};
}  // namespace mother2

// a-bg6-1
namespace bg6_1 {
// Every row of this sheet uses Somewhere, so one blank or partly drawn tile does not fail a row;
// only a row without a visible texel does.
inline constexpr Region kWalls0_7 = Row8(0, "walls 0-7 (2 empty; 0, 1, 7 enemies)", Ink::Somewhere);
inline constexpr Region kWalls8_15 = Row8(1, "walls 8-15 (8-10, 15 enemies)", Ink::Somewhere);
inline constexpr Region kWalls16_23 = Row8(2, "walls 16-23", Ink::Somewhere);
inline constexpr Region kWalls24_31 = Row8(3, "walls 24-31", Ink::Somewhere);
inline constexpr Region kWalls32_39 = Row8(4, "walls 32-39", Ink::Somewhere);
inline constexpr Region kWalls40_47 = Row8(5, "walls 40-47", Ink::Somewhere);
inline constexpr Region kWalls48_55 = Row8(6, "walls 48-55", Ink::Somewhere);
inline constexpr Region kWalls56_63 = Row8(7, "walls 56-63", Ink::Somewhere);
// Off the tile grid: x 112-207 and y 80-175 start half a tile into column 3 and row 2. The picture
// therefore shares texels with tiles 19-22, 27-30, 35-38 and 43-46, and changes to those rows can
// show in it. Tile 40's own cell is elsewhere, at (0, 160).
inline constexpr Region kTile40Picture{112, 80, 96, 96, 1, 0, 0, "tile 40 picture (over 19-22 .. 43-46)"};
inline constexpr const Region* kRegions[] = {
    &kWalls0_7,   &kWalls8_15,  &kWalls16_23, &kWalls24_31,    &kWalls32_39,
    &kWalls40_47, &kWalls48_55, &kWalls56_63, &kTile40Picture,
};
inline constexpr Sheet kSheet{"a-bg6-1", 256, kNoSlot, kRegions};
}  // namespace bg6_1

// a-bg6-2
namespace bg6_2 {
// The cell is square, 160 x 160, so a quarter turn keeps its outline and the turned picture covers
// the same area.
inline constexpr Region kTile32{0, 0, 160, 160, 1, 0, 0, "tile 32 (turned by quarter turns)"};
// The two pictures are stacked: dy is 96, so the second is at (160, 96). They start where tile 32
// ends and reach the right edge, 160 + 96 = 256.
inline constexpr Region kTile33TwoPictures{160, 0, 96, 96, 2, 0, 96, "tile 33, two pictures"};
inline constexpr const Region* kRegions[] = {
    &kTile32,
    &kTile33TwoPictures,
};
inline constexpr Sheet kSheet{"a-bg6-2", 256, kNoSlot, kRegions};
}  // namespace bg6_2

// a-bg6-3
namespace bg6_3 {
inline constexpr Region kLayer0Channel4Frames{0, 0, 64, 64, 4, 64, 0, "layer 0 channel, 4 frames"};
// At 62 high from y = 65 the frames cover y 65-126. That leaves one texel row free at the top and
// bottom of the 64-px band 64-127, so the channel frames above, which end at y = 63, do not touch
// them.
inline constexpr Region kLayer2FarWalls4Frames{0, 65, 64, 62, 4, 64, 0, "layer 2 far walls, 4 frames"};
// Cell 0 at x = 0 is the left wall and cell 1 at x = 64 the right one. Both layers read the same
// cells, so a redraw changes both.
inline constexpr Region kLayers1And3WallsLeftRight{0, 160, 64, 64,
                                                   2, 64,  0,  "layers 1 and 3 walls, left/right"};
// Continues the same row: the left wall at x = 128 and the right at x = 192, ending at 256.
inline constexpr Region kLayer4WallsLeftRight{128, 160, 64, 64, 2, 64, 0, "layer 4 walls, left/right"};
inline constexpr const Region* kRegions[] = {
    &kLayer0Channel4Frames,
    &kLayer2FarWalls4Frames,
    &kLayers1And3WallsLeftRight,
    &kLayer4WallsLeftRight,
};
inline constexpr Sheet kSheet{"a-bg6-3", 256, kNoSlot, kRegions};
}  // namespace bg6_3

// a-bg6-4
namespace bg6_4 {
inline constexpr Region kLowerPlatformBlock8_10_16_18_24_26 =
    Block(8, "lower platform block 8-10, 16-18, 24-26");
// Tile 11 is column 3, so this block starts at x = 96, where the block from tile 8 ends. The two
// fill columns 0-5 of rows 1 to 3.
inline constexpr Region kLowerPlatformBlock11_13_19_21_27_29 =
    Block(11, "lower platform block 11-13, 19-21, 27-29");
inline constexpr Region kLowerPlatformBlock32_34_40_42_48_50 =
    Block(32, "lower platform block 32-34, 40-42, 48-50");
// Starts at tile 1 because tile 0 is empty and each cell of this run must have a visible texel; 1
// + 7 = 8 ends it at the row's edge.
inline constexpr Region kLoosePieces1_7 = Tiles(1, 7, "loose pieces 1-7 (0 is empty)");
inline constexpr Region kLoosePieces14_15 = Tiles(14, 2, "loose pieces 14-15");
// The five tiles right of the block at 32: columns 3-7 of row 4 only, while the block itself goes
// on down to row 6.
inline constexpr Region kLoosePieces35_39 = Tiles(35, 5, "loose pieces 35-39");
inline constexpr Region kLoosePieces56_63 = Tiles(56, 8, "loose pieces 56-63");
inline constexpr const Region* kRegions[] = {
    &kLowerPlatformBlock8_10_16_18_24_26,
    &kLowerPlatformBlock11_13_19_21_27_29,
    &kLowerPlatformBlock32_34_40_42_48_50,
    &kLoosePieces1_7,
    &kLoosePieces14_15,
    &kLoosePieces35_39,
    &kLoosePieces56_63,
};
inline constexpr Sheet kSheet{"a-bg6-4", 256, kNoSlot, kRegions};
}  // namespace bg6_4

}  // namespace sheets
