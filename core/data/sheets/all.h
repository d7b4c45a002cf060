// Every sheet of DATA/KDAT, and the ones loaded at start-up.
#pragma once
#include <iterator>

#include "core/data/sheets/backgrounds.h"
#include "core/data/sheets/bosses.h"
#include "core/data/sheets/enemies.h"
#include "core/data/sheets/explosion.h"
#include "core/data/sheets/player.h"
#include "core/data/sheets/tiles.h"
#include "core/data/sheets/ui.h"

namespace sheets {

// The sheets that stay loaded for the whole run, in loading order (slots 0,
// 1, 2, 3, 4, 7, 8, 10, 11, 12, 17).
inline constexpr const Sheet* kStartupSheets[] = {
    &player1::kSheet,    &myshot1::kSheet,        &enemy1::kSheet,   &enemyshot8x16::kSheet,
    &explosion1::kSheet, &enemyshot16x16::kSheet, &mboss1::kSheet,   &moji1::kSheet,
    &kumo1::kSheet,      &title1::kSheet,         &lifebar1::kSheet,
};

// All 56 sheets: the start-up ones, then the scene sheets.
inline constexpr const Sheet* kAllSheets[] = {
    &player1::kSheet,
    &myshot1::kSheet,
    &enemy1::kSheet,
    &enemyshot8x16::kSheet,
    &explosion1::kSheet,
    &enemyshot16x16::kSheet,
    &mboss1::kSheet,
    &moji1::kSheet,
    &kumo1::kSheet,
    &title1::kSheet,
    &lifebar1::kSheet,
    // The scene sheets.
    &sousa::kSheet,
    &title_c2::kSheet,
    &titel_bg::kSheet,
    &bg1_1::kSheet,
    &kumo1_s::kSheet,
    &mother1::kSheet,
    &mother1_3::kSheet,
    &boss1::kSheet,
    &bg2_1::kSheet,
    &bil1::kSheet,
    &bg2_2::kSheet,
    &boss2::kSheet,
    &bg3_1::kSheet,
    &fune::kSheet,
    &boss3::kSheet,
    &bg4_1::kSheet,
    &bg4_3::kSheet,
    &bg4_2::kSheet,
    &boss4::kSheet,
    &mother1_2::kSheet,
    &bg_bonus::kSheet,
    &count_4::kSheet,
    &bg5_1::kSheet,
    &mother2::kSheet,
    &bg5_2::kSheet,
    &staff1::kSheet,
    &boss5::kSheet,
    &senkan1::kSheet,
    &bg5_3::kSheet,
    &bg6_1::kSheet,
    &bg6_2::kSheet,
    &bg6_3::kSheet,
    &boss6::kSheet,
    &bg6_4::kSheet,
    &bg7_1::kSheet,
    &bg7_2::kSheet,
    &cut_1::kSheet,
    &boss7::kSheet,
    &ami::kSheet,
    &ending1_3::kSheet,
    &ending1_1::kSheet,
    &ending1_2::kSheet,
    &staff2::kSheet,
    &staff3::kSheet,
    &staff4::kSheet,
};
// Stops the build when an entry is added or dropped without the number being changed too: 11
// start-up sheets plus 45 scene sheets make 56. Only the count is tested, so a sheet listed twice
// in place of another would still pass. The start-up sheets are written out again at the head of
// kAllSheets rather than taken from kStartupSheets, so a new start-up sheet has to be entered in
// both arrays, and the number here raised by one. The namespace names carry the sheet names with
// underscores for hyphens, as in kumo1_s for "a-kumo1-s".
static_assert(std::size(kAllSheets) == 56);

}  // namespace sheets
