// The explosion sheet a-explosion1: 64-px cells, eight frames across.
//
// Pure data shared by the game (source rectangles) and the generator (what
// it draws where): a region is a run of equal cells.
#pragma once

#include "core/data/sheets/sheet.h"

namespace sheets {

// a-explosion1
namespace explosion1 {
inline constexpr Region kSmoke0{0, 0, 64, 64, 8, 64, 0, "smoke of kinds 0/1, variant 0"};
inline constexpr Region kSmoke1{0, 64, 64, 64, 8, 64, 0, "smoke of kinds 0/1, variant 1"};
inline constexpr Region kSmokeLoop2{0, 128, 64, 64, 8, 64, 0, "looping smoke of kind 10, variant 2"};
inline constexpr Region kSmokeLoop3{0, 192, 64, 64, 8, 64, 0, "looping smoke of kind 10, variant 3"};
inline constexpr Region kFlash{0, 320, 64, 64, 8, 64, 0, "flash"};
inline constexpr Region kFireball0{0, 384, 64, 64, 8, 64, 0, "fireball variant 0"};
inline constexpr Region kFireball1{0, 448, 64, 64, 8, 64, 0, "fireball variant 1"};
// The sheet's rows top to bottom (row 4 is not used); the column is the
// animation frame.
inline constexpr int kFrames = 8;
inline constexpr const Region* kRows[] = {&kSmoke0, &kSmoke1, &kSmokeLoop2, &kSmokeLoop3,
                                          nullptr,  &kFlash,  &kFireball0,  &kFireball1};
inline constexpr const Region* kRegions[] = {
    &kSmoke0, &kSmoke1, &kSmokeLoop2, &kSmokeLoop3, &kFlash, &kFireball0, &kFireball1,
};
inline constexpr Sheet kSheet{"a-explosion1", 512, TEX_EXPLOSION, kRegions};
}  // namespace explosion1

}  // namespace sheets
