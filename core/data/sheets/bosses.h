// The boss sheets a-boss1 to a-boss7 and the large set pieces a-senkan1, a-fune and a-bil1.
//
// Pure data shared by the game (source rectangles) and the generator (what
// it draws where): a region is a run of equal cells.
#pragma once

#include "core/data/sheets/sheet.h"

namespace sheets {

// a-boss1
namespace boss1 {
// A Region lists left, top, cell width, cell height, number of cells, then the step right and down
// between cells. These two frames start at x 0 and x 128 and fill the upper half of the 256-pixel
// sheet.
inline constexpr Region kBodyFrames{0, 0, 128, 128, 2, 128, 0, "body frames"};
// Each wreck lies 64 pixels above its intact piece at the same x, so the left piece goes from (0,
// 192) to (0, 128) when wrecked.
inline constexpr Region kLeftPieceWreck1000{0, 128, 128, 64, 1, 0, 0, "left piece wreck 1000"};
inline constexpr Region kRightPieceWreck1001{128, 128, 128, 64, 1, 0, 0, "right piece wreck 1001"};
inline constexpr Region kLeftPiece1000{0, 192, 128, 64, 1, 0, 0, "left piece 1000"};
inline constexpr Region kRightPiece1001{128, 192, 128, 64, 1, 0, 0, "right piece 1001"};
inline constexpr const Region* kRegions[] = {
    &kBodyFrames, &kLeftPieceWreck1000, &kRightPieceWreck1001, &kLeftPiece1000, &kRightPiece1001,
};
inline constexpr Sheet kSheet{"a-boss1", 256, kNoSlot, kRegions};
}  // namespace boss1

// a-boss2
namespace boss2 {
inline constexpr Region kShip10002{0, 0, 192, 256, 1, 0, 0, "ship 10002"};
// The frames start at x 192, 256, 320 and 384. The shared span in the label, x 256 to 352, takes
// in the second frame and half of the third, so redrawing those also changes the resting thruster.
inline constexpr Region kCore205_206FourFrames{
    192, 0, 64, 128, 4, 64, 0, "core 205/206, four frames (thruster at rest shares x 256-352)"};
inline constexpr Region kArm204{192, 128, 96, 64, 1, 0, 0, "arm 204 (pivot left)"};
inline constexpr Region kArm203{192, 192, 96, 64, 1, 0, 0, "arm 203 (pivot right)"};
inline constexpr Region kArm201{0, 256, 96, 64, 1, 0, 0, "arm 201 (pivot right)"};
inline constexpr Region kArm202{96, 256, 96, 64, 1, 0, 0, "arm 202 (pivot left)"};
// The pivot is counted from the cell's own corner, which puts it at (216, 360) on the sheet:
// centred across the 48 columns, with 24 rows of the cell below it. Moving the cell leaves the
// pivot numbers valid; resizing it may not.
inline constexpr Region kArm1011_1013PivotPointingUp{
    192, 256, 48, 128, 1, 0, 0, "arm 1011/1013, pivot (24,104), pointing up"};
// Four frames from x 320 to the right edge (320 + 4 * 48 = 512). The right claw repeats the layout
// 128 pixels lower.
inline constexpr Region kLeftClaw1012{320, 128, 48, 128, 4, 48, 0, "left claw 1012"};
inline constexpr Region kRightClaw1014{320, 256, 48, 128, 4, 48, 0, "right claw 1014"};
inline constexpr Region kThrusterCycle1010{0, 384, 96, 128, 4, 96, 0, "thruster cycle 1010"};
inline constexpr const Region* kRegions[] = {
    &kShip10002, &kCore205_206FourFrames,       &kArm204,       &kArm203,        &kArm201,
    &kArm202,    &kArm1011_1013PivotPointingUp, &kLeftClaw1012, &kRightClaw1014, &kThrusterCycle1010,
};
inline constexpr Sheet kSheet{"a-boss2", 512, kNoSlot, kRegions};
}  // namespace boss2

// a-boss3
namespace boss3 {
// The wide ship cannot keep a 512 x 256 rectangle at (0,0): it would cover the
// serpent's segment and head cells on the one sheet stage 3 loads. It has
// the free 256 x 128 block below the segments instead and is drawn at twice
// its size, so it still shows 512 x 256 on screen.
inline constexpr Region kShip10004{0, 128, 256, 128, 1, 0, 0, "ship 10004, drawn at 2x"};
// Tied to the size of kShip10004: 256 x 128 times 2 gives the 512 x 256 shown. A change to either
// one alters the ship's size on screen.
inline constexpr float kShip10004Scale = 2.0f;
// Segments and wrecks share the row at y 64, with the wrecks 256 pixels further right: segment
// frame 2 is at x 128 and its wreck at x 384.
inline constexpr Region kSerpentSegments1020{0, 64, 64, 64, 4, 64, 0, "serpent segments 1020"};
inline constexpr Region kSerpentSegmentWrecks{256, 64, 64, 64, 4, 64, 0, "serpent segment wrecks"};
inline constexpr Region kSerpentHead10003{256, 128, 64, 64, 4, 64, 0, "serpent head 10003"};
// The first of three rows of four 64-pixel cells, at y 256, 320 and 384. They end at x 256, clear
// of the core, which starts at x 320.
inline constexpr Region kShouldersLinks1029_1040{0, 256, 64, 64, 4, 64, 0, "shoulders / links 1029-1040"};
inline constexpr Region kTentacleTips{0, 320, 64, 64, 4, 64, 0, "tentacle tips"};
inline constexpr Region kTipWrecks{0, 384, 64, 64, 4, 64, 0, "tip wrecks"};
inline constexpr Region kCore1041GiantShip1042{320, 256, 192, 256, 1, 0, 0, "core 1041 / giant ship 1042"};
inline constexpr const Region* kRegions[] = {
    &kShip10004,        &kSerpentSegments1020,     &kSerpentSegmentWrecks, &kSerpentHead10003,
    &kShouldersLinks1029_1040, &kTentacleTips,      &kTipWrecks,            &kCore1041GiantShip1042,
};
inline constexpr Sheet kSheet{"a-boss3", 512, kNoSlot, kRegions};
}  // namespace boss3

// a-boss4
namespace boss4 {
inline constexpr Region kBoss10005{0, 0, 192, 192, 1, 0, 0, "boss 10005"};
// The cells are 191 high, not 192, so row 191 stays free between these frames and the legs that
// start at y 192. The right wing likewise ends at y 511, one row short of the sheet's edge. Five
// frames reach exactly x 512.
inline constexpr Region kLeftWing1060_5Frames{192, 0, 64, 191, 5, 64, 0, "left wing 1060, 5 frames"};
inline constexpr Region kRightWing1061_5Frames{192, 320, 64, 191, 5, 64, 0, "right wing 1061, 5 frames"};
// Six frames take x 0 to 383, running under both the body and the first three left wing frames.
// The row ends at y 320, where the right wing and the pods begin.
inline constexpr Region kLegs1062_1063_6Frames{0, 192, 64, 128, 6, 64, 0, "legs 1062/1063, 6 frames"};
// Ten cells of 16 pixels, with the wrecks in the row right below: pod 3 is at (48, 320) and its
// wreck at (48, 336).
inline constexpr Region kPods1064_1065{0, 320, 16, 16, 10, 16, 0, "pods 1064/1065"};
inline constexpr Region kPodWrecks{0, 336, 16, 16, 10, 16, 0, "pod wrecks"};
inline constexpr const Region* kRegions[] = {
    &kBoss10005, &kLeftWing1060_5Frames, &kRightWing1061_5Frames, &kLegs1062_1063_6Frames, &kPods1064_1065,
    &kPodWrecks,
};
inline constexpr Sheet kSheet{"a-boss4", 512, kNoSlot, kRegions};
}  // namespace boss4

// a-boss5
namespace boss5 {
// Each wing has three bank frames but the fuselage has five, so a fuselage frame number cannot be
// used for a wing as it stands: frame 3 of this run would start at x 240, on the right wing's
// first cell.
inline constexpr Region kRivalLeftWing1056ByBank{0, 0, 80, 192, 3, 80, 0, "rival left wing 1056 by bank"};
inline constexpr Region kRivalRightWing1057ByBank{240, 0, 80, 192, 3, 80, 0, "rival right wing 1057 by bank"};
inline constexpr Region kRivalFuselage1055ByBank{0, 192, 80, 192, 5, 80, 0, "rival fuselage 1055 by bank"};
inline constexpr Region kEasyCore10006Opening{256, 384, 64, 64, 4, 64, 0, "easy core 10006 opening"};
inline constexpr Region kEasyCoreOpen{256, 448, 64, 64, 4, 64, 0, "easy core open"};
inline constexpr Region kSatellites1051_1053{0, 448, 64, 64, 4, 64, 0, "satellites 1051/1053"};
inline constexpr const Region* kRegions[] = {
    &kRivalLeftWing1056ByBank,
    &kRivalRightWing1057ByBank,
    &kRivalFuselage1055ByBank,
    &kEasyCore10006Opening,
    &kEasyCoreOpen,
    &kSatellites1051_1053,
};
inline constexpr Sheet kSheet{"a-boss5", 512, kNoSlot, kRegions};
}  // namespace boss5

// a-boss6
namespace boss6 {
// The eight regions of this sheet fill all 512 x 512 pixels without overlap, so none can grow
// unless another gives up room.
inline constexpr Region kBody10008{0, 0, 192, 192, 1, 0, 0, "body 10008"};
// The one run in these sheets that steps down instead of across: x stays 192 while y goes 0, 64,
// 128. Code that picks a frame must apply both steps, not just the horizontal one.
inline constexpr Region kTurret1074_3Frames{192, 0, 64, 64, 3, 0, 64, "turret 1074, 3 frames"};
inline constexpr Region kSinkingCore1070{256, 0, 64, 64, 4, 64, 0, "sinking core 1070"};
inline constexpr Region kCoreDamaged{256, 64, 64, 64, 4, 64, 0, "core, damaged"};
inline constexpr Region kSatellites1071{256, 128, 64, 64, 4, 64, 0, "satellites 1071"};
// As wide as the sheet, so a repeat across joins column 511 to column 0.
inline constexpr Region kBackdrop1073{0, 192, 512, 192, 1, 0, 0, "backdrop 1073 (repeats across)"};
inline constexpr Region kBeltBlocks1072{0, 384, 128, 64, 4, 128, 0, "belt blocks 1072"};
inline constexpr Region kBeltBlockWrecks{0, 448, 128, 64, 4, 128, 0, "belt block wrecks"};
inline constexpr const Region* kRegions[] = {
    &kBody10008,      &kTurret1074_3Frames, &kSinkingCore1070, &kCoreDamaged,
    &kSatellites1071, &kBackdrop1073,       &kBeltBlocks1072,  &kBeltBlockWrecks,
};
inline constexpr Sheet kSheet{"a-boss6", 512, kNoSlot, kRegions};
}  // namespace boss6

// a-boss7
namespace boss7 {
inline constexpr Region kBody10009_4Frames{0, 0, 128, 128, 4, 128, 0, "body 10009, 4 frames"};
inline constexpr Region kClaws1110{0, 128, 64, 96, 4, 64, 0, "claws 1110"};
inline constexpr Region kClaws1111{256, 128, 64, 96, 4, 64, 0, "claws 1111"};
// The pivot y equals the cell height, so it lies on the bottom edge, centred across the 64
// columns. For frame 2, whose cell starts at (128, 224), that is sheet point (160, 352).
inline constexpr Region kArms1112PivotPointingUp{0, 224, 64, 128,
                                                 4, 64,  0,  "arms 1112, pivot (32,128), pointing up"};
inline constexpr Region kTentacleTips1114{256, 224, 64, 128, 4, 64, 0, "tentacle tips 1114"};
inline constexpr Region kCore1115{0, 352, 128, 128, 4, 128, 0, "core 1115"};
// Four 24-pixel cells end at x 96, where the head begins. Starting at y 488 puts their bottom edge
// at 512, level with the head's.
inline constexpr Region kTentacleSegments1114{0, 488, 24, 24, 4, 24, 0, "tentacle segments 1114"};
inline constexpr Region kTentacleHead1113{96, 480, 32, 32, 1, 0, 0, "tentacle head 1113"};
inline constexpr const Region* kRegions[] = {
    &kBody10009_4Frames,       &kClaws1110,        &kClaws1111,
    &kArms1112PivotPointingUp, &kTentacleTips1114, &kCore1115,
    &kTentacleSegments1114,    &kTentacleHead1113,
};
inline constexpr Sheet kSheet{"a-boss7", 512, kNoSlot, kRegions};
}  // namespace boss7

// a-senkan1
namespace senkan1 {
inline constexpr Region kHull1052{0, 0, 192, 192, 1, 0, 0, "hull 1052"};
inline constexpr Region kBlades1054{192, 0, 32, 192, 4, 32, 0, "blades 1054"};
// The cells are 62 wide but 64 apart, leaving two unused columns after each one. The step, not the
// width, gives a frame's place: frame 4 starts at x 256, where 4 * 62 would give 248.
inline constexpr Region kRivalSidePods1059ByBank{0, 192, 62, 128, 5, 64, 0, "rival side pods 1059 by bank"};
inline constexpr Region kCloudBankShip654_655{320, 0, 192, 512, 1, 0, 0, "cloud bank / ship 654/655"};
inline constexpr const Region* kRegions[] = {
    &kHull1052,
    &kBlades1054,
    &kRivalSidePods1059ByBank,
    &kCloudBankShip654_655,
};
inline constexpr Sheet kSheet{"a-senkan1", 512, kNoSlot, kRegions};
}  // namespace senkan1

// a-fune
namespace fune {
// The halves lie side by side on the sheet, lower half on the left, though they are the lower and
// upper parts of one ship.
inline constexpr Region kLongShipLowerHalf3102{0, 0, 256, 512, 1, 0, 0, "long ship, lower half 3102"};
inline constexpr Region kLongShipUpperHalf3103{256, 0, 256, 512, 1, 0, 0, "long ship, upper half 3103"};
inline constexpr const Region* kRegions[] = {
    &kLongShipLowerHalf3102,
    &kLongShipUpperHalf3103,
};
inline constexpr Sheet kSheet{"a-fune", 512, kNoSlot, kRegions};
}  // namespace fune

// a-bil1
namespace bil1 {
inline constexpr Region kLayeredStructure81{0, 0, 128, 128, 1, 0, 0, "layered structure 81"};
inline constexpr Region kUpperLayers82_84{128, 0, 128, 128, 1, 0, 0, "upper layers 82-84"};
inline constexpr Region kKind87{0, 128, 64, 64, 1, 0, 0, "kind 87"};
// Four cells in the bottom 32 rows, x 0 to 63; rows 192 to 223 between them and kind 87 are in no
// region.
inline constexpr Region kParticles888{0, 224, 16, 32, 4, 16, 0, "particles 888"};
inline constexpr const Region* kRegions[] = {
    &kLayeredStructure81,
    &kUpperLayers82_84,
    &kKind87,
    &kParticles888,
};
inline constexpr Sheet kSheet{"a-bil1", 256, kNoSlot, kRegions};
}  // namespace bil1

}  // namespace sheets
