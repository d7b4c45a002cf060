// The inventory of the game's data tree: every file the game loads from
// DATA/, with the sizes and limits its loaders rely on. The game reads its
// layouts from here, the generator (tools/kgen) writes from these tables and
// the checker (tools/kcheck) checks against them, so the three cannot drift
// apart. Pure constexpr data: no game or system headers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "core/data/sheets/all.h"

namespace inv {

// ---- Images: DATA/KDAT/<name>.kdat, scrambled PNG, square ---------------
// The sheets, their sizes, slots and regions: core/data/sheets/.

// ---- Maps: DATA/map/<name>.kmap, scrambled text ---------------------------

inline constexpr int kNoEmpty = -1;  // every cell is drawn: no "empty" value

// What the value 24 means in a map: an ordinary tile, or the stage-6 boss
// (which a map then holds exactly once, or not at all).
enum class BossCell { Tile, Absent, Once };
inline constexpr int kBossCellValue = 24;

struct Map {
  const char* name;
  int capRows, capCols;  // the grid of the map's user
  int width;             // the only width the user reads correctly
  int minRows, maxRows;  // the rows the user needs (maxRows <= capRows)
  int empty;             // the cell value that spawns or draws nothing
  BossCell boss;
  int bossRowFirst, bossRowLast;  // file rows allowed for the boss cell
  // Tiles of this map must come from sheet columns minTileColumn..7; the
  // empty value and the codes codeFirst..codeLast are not tiles.
  int minTileColumn;
  int codeFirst, codeLast;
  // Sheet cells that hold other art of the scene (edge or wall pieces the
  // scene draws itself): no cell of the map may name them.
  int reservedFirst = -1, reservedLast = -1;
};

// Stage 1's floor: from frame 1200 its columns fold, a step every second
// frame, and settle after 253 steps. The map scrolls a row every 32 frames
// and, once fewer than 16 rows are left above the screen, wraps to its end
// drawn unfolded beside the edge pieces: the map must be long enough for
// that to come after the fold has settled.
inline constexpr int kStage1FoldStart = 1200;
inline constexpr int kStage1FoldSettled = kStage1FoldStart + 2 * 253;
inline constexpr int kStage1FloorMinRows = 16 + kStage1FoldSettled / 32 + 2;
static_assert(kStage1FloorMinRows == 71);

inline constexpr Map kMaps[] = {
    // Sheet cells 3-7 are the fold's edge pieces.
    {"stage1-1", 150, 22, 22, kStage1FloorMinRows, 150, kNoEmpty, BossCell::Tile, 0, 0, 0, -1, -1, 3, 7},
    // Sheet cells 16-23 are the side walls.
    {"stage2-1", 150, 22, 22, 16, 150, kNoEmpty, BossCell::Tile, 0, 0, 0, -1, -1, 16, 23},
    {"stage2-2", 1000, 22, 22, 2, 1000, 0, BossCell::Tile, 0, 0, 0, -1, -1},
    {"stage3-1", 150, 22, 22, 17, 150, 0, BossCell::Tile, 0, 0, 0, -1, -1},
    // 61 is a hatch, 62 a mine; 63 spawns nothing.
    {"stage4-1", 100, 30, 30, 2, 100, 40, BossCell::Tile, 0, 0, 0, 61, 63},
    // The hull tiles lie in the right half of their sheet; 62 is a gun.
    {"stage5-1", 20, 22, 22, 2, 20, 63, BossCell::Tile, 0, 0, 4, 62, 62},
    // Every cell is drawn; sheet columns 0-2 hold the side pieces.
    {"mother", 30, 20, 20, 30, 30, kNoEmpty, BossCell::Tile, 0, 0, 3, -1, -1},
    // The scroll reaches file row ~47 at the warning (frame 14300) and row ~4
    // when it stops. The boss body rides down with the map until then, 32 px
    // a row: from a row in 10-25 it comes to rest in the upper half of the
    // screen with its belts below it (from row 17, at about y 100).
    {"stage6-1", 1000, 40, 40, 1000, 1000, 2, BossCell::Once, 10, 25, 0, -1, -1},
    {"stage6-2", 120, 22, 22, 27, 120, 0, BossCell::Tile, 0, 0, 0, -1, -1},
    {"stage-b", 1100, 22, 22, 16, 1100, kNoEmpty, BossCell::Tile, 0, 0, 0, -1, -1},
    // The escape scene draws its sprites of the stage-6 boss from the slot
    // that holds its backdrop, so its map brings no boss.
    {"ending1", 300, 22, 22, 41, 300, 2, BossCell::Absent, 0, 0, 0, -1, -1},
};
static_assert(sizeof(kMaps) / sizeof(kMaps[0]) == 11);

// Tile numbers are cells of a 256-px sheet of 32-px cells: 0 to 63.
inline constexpr int kMaxCellValue = 63;
inline constexpr int kMaxDigits = 9;

// The tile numbers each map uses, as the sheets draw them.
//  stage1-1 (a-bg1-1): sea 8-15, whitecaps 16-31, reefs, islets, ships 32-63;
//    3-7 are the fold's edge pieces and stay out.
//  stage2-1 (a-bg2-1): city ground 0-15 and 24-63; 16-23 are side walls.
//  stage2-2 (a-bg2-2): walls 17, 25, 33, trim 41, at columns 0-1 and 20-21.
//  stage3-1 (a-bg3-1): the 3x3 platform block 8/16/24 and loose pieces;
//    row 0, the strips, the column piece and the mine cells stay out.
//  stage4-1 (a-bg4-2): walls 3-4, 11-12, 19-20, 24-28, 32-36, 41-44,
//    48-53, 56-60; 61 hatch, 62 mine.
//  stage5-1 (a-mother1-2): hull 4-7, 13, 14, 21, 22, edge walls 12/15, 62 guns.
//  mother (a-mother2): hull tiles of sheet columns 3-7; 3 is the clear cell.
//  stage6-1, ending1 (a-bg6-1): floor 12, 13, 18, 23, 25, 42, 47, 52, 53;
//    walls 3-6, 11, 14, 26, 51, 54; turrets 0, 1, 9, 8, 63, 55, 15, 7.
//  stage6-2 (a-bg6-4): 3x3 blocks 8, 11, 32 and loose pieces; 0 empty.
//  stage-b (a-bg-bonus): 0-63.
// Sheet cells a map must never name, where they are no one run of cells (a
// run is the map's reservedFirst..reservedLast): pictures that span several
// cells, strips and sprites that other classes draw from the same sheet. A
// map naming one would show a slice of that picture as a tile (or, in a
// spawn map, a wall made of it).
struct MapReservedCells {
  const char* map;
  uint64_t cells;  // bit t: sheet cell t
};
constexpr uint64_t CellBits(int first, int last) {
  uint64_t bits = 0;
  for (int t = first; t <= last; ++t) bits |= uint64_t{1} << t;
  return bits;
}
// A rectangle of cells: sheet columns c0..c1 of rows r0..r1.
constexpr uint64_t CellBlock(int c0, int r0, int c1, int r1) {
  uint64_t bits = 0;
  for (int r = r0; r <= r1; ++r) bits |= CellBits(r * 8 + c0, r * 8 + c1);
  return bits;
}
inline constexpr MapReservedCells kMapReservedCells[] = {
    // the overlay frames (0 is the empty cell), the column piece, the strips
    // and the mines' picture
    {"stage3-1", CellBits(1, 7) | CellBits(29, 29) | CellBlock(6, 4, 7, 5) | CellBlock(0, 6, 1, 7)},
    // the far ground layer, the near layer's two frames and the edge strips
    {"stage4-1", CellBlock(0, 0, 2, 2) | CellBlock(5, 0, 7, 5) | CellBits(54, 55)},
    // tile 40's picture spans these cells
    {"stage6-1", CellBlock(3, 2, 6, 5)},
    {"ending1", CellBlock(3, 2, 6, 5)},
};

inline constexpr int kMotherClearTile =
    sheets::mother2::kClearTile.y / sheets::kTile * sheets::kTilesPerRow + sheets::mother2::kClearTile.x / sheets::kTile;
static_assert(kMotherClearTile == 3);

// ---- Enemy scripts: DATA/script/<name>.kscr, scrambled text --------------

inline constexpr std::size_t kScriptMaxBytes = 12000;

struct FrameWindow {
  int first, last;
};

struct Script {
  const char* name;
  int number;                 // the spawner's script number
  FrameWindow windows[2];     // frames on which the spawner surely runs
  int windowCount;
  bool backgroundOnly;        // only uncounted background craft
  // The stage's special bonus: exactly bonusCount records of bonusKind on
  // or before frame bonusLastFrame (0: no such rule).
  int bonusKind = 0, bonusCount = 0, bonusLastFrame = 0;
};

// Every record places its enemy on the 640 x 480 screen (or on its edge).
inline constexpr int kScriptMaxX = 640;
inline constexpr int kScriptMaxY = 480;
// Kinds that come in behind a warning sign at the left edge (50-58) or the
// right edge (59-69): the sign stands 64 px in from the record's x, and the
// enemy comes in beyond the edge only while the sign stands within 100 px
// of it, so the record's x must lie at that edge.
inline constexpr int kLeftSignKinds[2] = {50, 58};
inline constexpr int kRightSignKinds[2] = {59, 69};
inline constexpr int kLeftSignMaxX = 35;
inline constexpr int kRightSignMinX = 605;
// Stage 1 pays its special craft at frame 4400 when exactly three bonus
// carriers (kind 8) got through; each counts 150 frames after it appears.
inline constexpr int kStage1BonusFrame = 4400;
inline constexpr int kBonusCarrierDelay = 150;

inline constexpr Script kScripts[] = {
    {"stage1", 1, {{1, 5999}, {0, 0}}, 1, false, 8, 3, kStage1BonusFrame - kBonusCarrierDelay - 1},
    {"stage2", 2, {{1, 10599}, {0, 0}}, 1, false},
    // 1900 brings the mid-boss; its fight stops the spawner and its end
    // moves the clock to 4800.
    {"stage3", 3, {{1, 1899}, {4801, 11999}}, 2, false},
    {"stage4", 4, {{1, 14199}, {0, 0}}, 1, false},
    {"stage5", 5, {{1, 11149}, {0, 0}}, 1, false},
    {"stage6", 6, {{1, 14299}, {0, 0}}, 1, false},
    // 161 requests the final boss: the spawner stands still until the
    // warning at 1000 and runs again from 1001 while the boss fights.
    {"stage7", 7, {{1, 161}, {1001, 17600}}, 2, false},
    // The bonus timer runs out after 1650 frames at the earliest.
    {"st-bonus", 8, {{1, 1600}, {0, 0}}, 1, false},
    {"st-ending1", 103, {{1, 1220}, {0, 0}}, 1, true},
};
static_assert(sizeof(kScripts) / sizeof(kScripts[0]) == 9);

struct KindRange {
  int first, last;
  int exceptScript;  // 0: every script; else not in that script number
  unsigned onlyIn = 0;  // 0: no other limit; else only the scripts whose bit (1 << number) is set
};

// The bits of onlyIn for the given script numbers (1-31).
constexpr unsigned InScripts(std::initializer_list<int> numbers) {
  unsigned bits = 0;
  for (int n : numbers) bits |= 1u << n;
  return bits;
}

// Whether a script of this number may name kinds of the range.
constexpr bool KindRangeAllows(const KindRange& k, int kind, int script) {
  if (kind < k.first || kind > k.last || k.exceptScript == script) return false;
  return k.onlyIn == 0 || (script >= 0 && script < 32 && ((k.onlyIn >> script) & 1u) != 0);
}

// The kinds a script may name: the kinds the spawner can make. A kind joins
// this list when its class is built; the large ground kinds (80-89, 600)
// join it with exceptScript 7: they do not belong in the unscrolled stage 7.
// Ordinary flying kinds below 80 that have a movement step (74 and 75 are
// left out: they destroy themselves outside a boss fight, giving free
// points); 50-79 come in behind a warning sign.
inline constexpr KindRange kSpawnableKinds[] = {
    {0, 16, 0},
    {29, 35, 0},
    {50, 56, 0},
    {59, 73, 0},
    {79, 79, 0},
    // The medium large enemies; 97 is left out (its slide comes from its
    // link, which a script record cannot give: it would never move), the
    // ground kinds that only ride the scroll not in stage 7.
    {90, 96, 0},
    {98, 100, 7},
    {101, 102, 0},
    {103, 104, 7},
    // The ground objects riding the scroll. The tentacle's head rides it
    // too: not in stage 4 either, whose sideways scroll would take its
    // segments off their leaders (and stage 6 places it from its map). The
    // falling column draws its orb from the stage sheet that holds one in
    // slot 5: stages 3 and 4. The segments come only from their heads.
    {150, 151, 7},
    {155, 155, 0, InScripts({1, 2, 3, 5, 6})},
    {157, 157, 0, InScripts({3, 4})},
    {170, 170, 7},
    {300, 303, 0},
};

// Background craft: not counted, harmless in the endings.
inline constexpr int kBackgroundKinds[] = {300, 301, 302, 303, 313};

// ---- Message file: DATA/msg/Message.kmsg, scrambled Shift-JIS ------------

inline constexpr const char* kMessageFile = "Message.kmsg";
inline constexpr std::size_t kMessageMaxBytes = 4000;
inline constexpr std::size_t kMessageBuffer = 512;  // extracted message, with its "@E"
inline constexpr int kMessageCount = 35;

// Where each message is shown: the Show of its scene, boxed (centred 0) or
// centred without a box, with its frames and frames per byte (the longest
// showing where a scene has two). Indices no scene shows are placeholders
// without text.
struct MessageUse {
  int index;
  int centred;
  int frames;
  int framesPerChar;
};
inline constexpr MessageUse kMessageUses[] = {
    {0, 0, 500, 1},  {1, 1, 500, 2},  {5, 1, 500, 2},  {6, 0, 400, 1},  {7, 1, 600, 2},  {8, 1, 600, 2},
    {9, 1, 500, 2},  {10, 0, 400, 1}, {11, 0, 450, 1}, {12, 1, 500, 2}, {14, 1, 600, 2}, {15, 1, 600, 2},
    {16, 0, 400, 1}, {17, 0, 400, 1}, {18, 1, 500, 2}, {19, 1, 600, 2}, {20, 0, 400, 1}, {21, 1, 650, 2},
    {22, 0, 500, 2}, {23, 0, 400, 1}, {24, 1, 500, 2}, {25, 0, 400, 1}, {26, 1, 500, 2}, {27, 1, 500, 2},
    {28, 0, 400, 1}, {30, 0, 500, 1}, {31, 1, 520, 2}, {32, 1, 600, 2}, {33, 1, 600, 2}, {34, 0, 700, 1},
};
inline constexpr int kMessageUnused[] = {2, 3, 4, 13, 29};
// The use of a message; null for a placeholder.
constexpr const MessageUse* MessageUseOf(int index) {
  for (const MessageUse& u : kMessageUses)
    if (u.index == index) return &u;
  return nullptr;
}
// Line limits in bytes (a full-width character takes two bytes and 16
// pixels): a boxed line stays inside the 420 x 140 box, a centred one on
// the screen's 640 pixels.
inline constexpr int kMessageBoxedMaxLine = 50;
inline constexpr int kMessageBoxedMaxLines = 6;
inline constexpr int kMessageCentredMaxLine = 80;
inline constexpr int kMessageCentredMaxLines = 4;
// The bytes typed before the fade begins, and the share of them a text may
// use so that it stays readable for a while.
constexpr int MessageTypedBytes(const MessageUse& u) { return (u.frames - 63) / (u.framesPerChar + 1); }
inline constexpr int kMessageTypingPercent = 60;

// ---- Sound effects: DATA/wav/<name>.wav, plain RIFF PCM ------------------

struct Sound {
  int slot;
  const char* name;  // file name without folder
};

inline constexpr Sound kSounds[] = {
    {1, "a-Bomb05.wav"},      {2, "a-Myshot02.wav"},    {3, "a-Bomb01.wav"},
    {4, "a-pause.wav"},       {5, "a-CHG6.wav"},        {6, "a-Myshot04.wav"},
    {7, "a-yuudou2.wav"},     {8, "a-laser.wav"},       {9, "a-Bomb02.wav"},
    {10, "a-Get.wav"},        {11, "a-kasoku.wav"},     {12, "a-up.wav"},
    {13, "a-bonus.wav"},      {14, "a-kinkin.wav"},     {15, "a-message.wav"},
    {16, "a-asioto.wav"},     {18, "a-CHG5.wav"},       {19, "a-oneUP.wav"},
    {21, "a-Bomb06.wav"},     {22, "a-caution.wav"},    {23, "a-mm-gun10.wav"},
    {24, "a-mm-shoot18.wav"}, {25, "a-mm-power11.wav"}, {26, "a-mk-dash.wav"},
    {27, "a-opt-off.wav"},    {28, "a-llock.wav"},      {29, "a-dash1.wav"},
    {30, "a-pon1.wav"},       {31, "a-lockon.wav"},     {32, "a-llaser.wav"},
    {33, "a-alart.wav"},      {34, "a-target.wav"},     {35, "a-target-2.wav"},
    {36, "a-select.wav"},     {37, "a-opt-hit.wav"},    {38, "a-opt-on.wav"},
    {39, "a-opt-on2.wav"},    {40, "a-logo.wav"},       {41, "a-hit1.wav"},
    {42, "a-CHG4.wav"},       {43, "a-target-3.wav"},   {44, "a-crash.wav"},
    {45, "a-Laser-1.wav"},    {46, "a-Laser-2.wav"},    {47, "a-shutt.wav"},
    {48, "a-warp.wav"},
};
static_assert(sizeof(kSounds) / sizeof(kSounds[0]) == 46);

// ---- Music: DATA/music/<name>, plain Ogg Vorbis --------------------------

inline constexpr const char* kMusic[] = {
    "STAGE1-1.ogg", "boss1.ogg",   "STAGE2-1.ogg", "boss2.ogg",
    "STAGE3-1.ogg", "boss3.ogg",   "STAGE4-1.ogg", "boss4.ogg",
    "bonus.ogg",    "STAGE5-1.ogg", "boss5-1.ogg", "boss5-2.ogg",
    "STAGE6-1.ogg", "boss6.ogg",   "boss7.ogg",   "ending-1.ogg",
};
static_assert(sizeof(kMusic) / sizeof(kMusic[0]) == 16);

}  // namespace inv
