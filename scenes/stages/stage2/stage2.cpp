/*
 * Runs the second stage as a table of frame events plus a few steps repeated in each update. The
 * constructor loads a ground map and a wall map; Update then plays the events due, lays wall rows
 * as separate StageBG2 tasks, scrolls the ground and the four side-wall layers, and tests the ship
 * against the lethal edges. The events act on the rest through g_stagePhase, g_bossStartFrame, the
 * brightness and endUpdate, which Update clears before RunTimeline and reads right after it. Draw
 * paints only the ground and the side walls, since laid wall tiles are tasks of their own.
 */
#include "scenes/stages/stage2/stage2.h"

#include "combat/enemies/caution.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/music.h"
#include "core/audio/sound.h"
#include "core/data/sheets/backgrounds.h"
#include "core/data/sheets/bosses.h"
#include "core/data/sheets/tiles.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"
#include "platform/sprite.h"
#include "scenes/front/control_message.h"
#include "scenes/stages/stage_bg.h"
#include "scenes/stages/stage_bg2.h"

namespace {

// The cloud sheet goes into slot 11 too: an earlier run may have left
// another picture there, and two of the cloud shadows draw from it.
constexpr SceneSheet kSheets[] = {
    {TEX_BG_A, &sheets::bg2_1::kSheet},   {TEX_BG_B, &sheets::bil1::kSheet},
    {TEX_BG_C, &sheets::bg2_2::kSheet},   {TEX_BOSS, &sheets::boss2::kSheet},
    {TEX_BG_D, &sheets::kumo1_s::kSheet}, {TEX_CLOUD, &sheets::kumo1::kSheet},
};

// Both maps must span the 22 columns the stage draws and lays.
constexpr ScrollModel kGround = [] {
  ScrollModel m = kDrawnGround;
  m.minColumns = 22;
  return m;
}();
constexpr ScrollModel kWallRows = [] {
  ScrollModel m = kSpawnMap;
  m.minRows = 2;
  m.minColumns = 22;
  return m;
}();

constexpr int32_t KIND_CAUTION_ONLY = 999;
Player* Ship() { return TaskFind<Player>(TASK_PLAYER, 0); }
// The cast is unchecked. It holds because kTimeline reaches a scene only through kSetup, which
// only the Stage2 constructor passes on.
Stage2& Director(Scene& s) { return static_cast<Stage2&>(s); }

void Cautions(std::initializer_list<int32_t> xs, int32_t y = 0) {
  for (int32_t x : xs) TaskNew<Caution>(kCautionPriority, KIND_CAUTION_ONLY, x, y);
}

// Drifting particles, one frame in five on average, across the columns
// from `left` over 400 px.
void Particles(int32_t left) {
  if (std::rand() % 5 != 2) return;
  // The start x runs from left to left + 399, so 240 to 639 for the first shower and 0 to 399 for
  // the second.
  TaskNew<EnemyShot>(0.7f, SHOT_DRIFT, static_cast<float>(left + std::rand() % 400), 0.0f, 0.0f, 0.0f, 0, 0.0f);
}

void Darken(Scene& s, int32_t floor) {
  // One step per call, stopping exactly on the floor: from 255 it takes 35 calls to reach 220, and
  // the later row needs 20 more to reach 200.
  if (s.kind == STAGE_MODE_PLAY && s.brightness > floor) --s.brightness;
}

// The hidden bonus: paid when the special counter is exactly 368.
void SpecialBonus(Scene& s) {
  // g_bossStartFrame doubles as the special counter here; the boss request at frame 10600
  // overwrites it.
  if (g_bossStartFrame != kStage2SpecialCount) return;
  const bool hard = g_difficulty == DIFF_HARD;
  PlaySe(SE_ONEUP, 0, 1);
  Scene::ShowBanner(MSG_STYLE_BANNER, "SPECIAL BONUS!!", 100.0f, 1300);
  TaskNew<message>(0.9f, MSG_STYLE_BIG, hard ? "5 0 0 0 0 0" : "2 0 0 0 0 0", 320.0f, 150.0f, 1300, 1);
  Score* score = FindScore();
  if (score == nullptr) {
    // Without a score task the sound and both texts are already out, but no points are paid. The
    // flag makes Update return before the hand-over, the scrolling and CountFrame.
    Director(s).endUpdate = 1;
    return;
  }
  // It counts as a kill (for the combo too).
  score->AddPoints(hard ? 500000u : 200000u, POINTS_KILL, s.x, s.y);
}

constexpr TimelineRow kTimeline[] = {
    {0,
     [](Scene& s) {
       if (Player* ship = Ship()) {
         ship->SetState(STATE_NORMAL);
         ship->SetShadowMode(SHADOW_LOW);
       }
       s.ShowMessage(6, 24.0f, 100.0f, 400, 1, 0);
       g_frameLag = 0;
     }},
    {400, [](Scene& s) { s.ShowMessage(5, 0.0f, 200.0f, 500, 2, 1); }},
    {540, [](Scene&) { Scene::ShowBanner(MSG_STYLE_BANNER, "- STAGE 02 -", 190.0f, 1300); }},
    {3750, [](Scene&) { Cautions({50, 150, 250, 490, 540, 590}); }},
    {3775, [](Scene&) { Cautions({100, 200, 440, 540}); }},
    {3800, [](Scene&) { Cautions({50, 150, 250, 490, 540, 590}); }},
    {3825, [](Scene&) { Cautions({100, 200, 440, 540}); }},
    {3850, [](Scene&) { Cautions({50, 150, 250, 490, 540, 590}); }},
    {3950, SpecialBonus},
    {4001, [](Scene&) { Particles(240); }, 4199},
    {4001, [](Scene& s) { Darken(s, 220); }, kEveryFrameOn},
    {8301, [](Scene&) { Particles(0); }, 8599},
    {9800, [](Scene&) { SendMusicCommand(MUSIC_FADE_OUT, nullptr, 0.0f); }},
    {10001, [](Scene& s) { Darken(s, 200); }, kEveryFrameOn},
    {10000,
     [](Scene&) {
       g_stagePhase = PHASE_WARNING;
       Scene::ShowBanner(MSG_STYLE_WARNING, "WARNING", 200.0f, 2500);
     }},
    {10100,
     [](Scene& s) {
       if (TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0) == nullptr) {
         Director(s).endUpdate = 1;
         return;
       }
       s.ShowMessage(8, 0.0f, 208.0f, 600, 2, 1);
     }},
    {10298, [](Scene&) { SendMusicCommand(MUSIC_STOP, nullptr, 0.0f); }},
    {10299, [](Scene&) { SendMusicCommand(MUSIC_LOAD, "DATA/music/boss2.ogg", 0.0f); }},
    {10300,
     [](Scene&) {
       SendMusicCommand(MUSIC_PLAY, nullptr, 0.0f);
       SendMusicCommand(MUSIC_G, nullptr, 0.0f);
     }},
    {10500,
     [](Scene&) {
       // The signs alternate between y 0 and 32, which Cautions cannot do because it takes one y
       // for the whole row.
       constexpr int32_t kAt[5][2] = {{320, 0}, {370, 32}, {420, 0}, {470, 32}, {520, 0}};
       for (const auto& p : kAt) TaskNew<Caution>(kCautionPriority, KIND_CAUTION_ONLY, p[0], p[1]);
     }},
    // The boss request: the spawner answers it in the same frame.
    {10600,
     [](Scene&) {
       g_stagePhase = PHASE_BOSS_REQUEST;
       g_bossStartFrame = 10400;
     }},
};

// The cloud shadows, by r = rand() % 13: the kind and its speed over the
// scroll.
constexpr PieceChoice kShadows[13] = {
    {0, 2.0f, 0.699f},   {1, 1.0f, 0.699f},  {2, 1.0f, 0.699f},   {3, 1.0f, 0.699f},  {4, 0.75f, 0.699f},
    {5, 0.75f, 0.699f},  {6, 2.5f, 0.699f},  {7, 0.0f, 0.699f},   {8, 0.0f, 0.699f},  {9, 0.0f, 0.699f},
    {10, 0.0f, 0.699f},  {11, 2.25f, 0.699f}, {12, 2.25f, 0.699f},
};
constexpr PieceRule kPieces[] = {
    {51, 50, TASK_BACKGROUND, 8, kShadows, 0, 0.0f, 1, 0},
};

constexpr SceneSetup kSetup = [] {
  SceneSetup s;
  s.sheets = kSheets;
  s.timeline = kTimeline;
  s.pieces = kPieces;
  s.stageNo = STAGE_2;
  s.brightness = 255;
  s.scrollSpeed = 4.0f;
  s.progressStage = 2;
  s.startPhase = PHASE_PLAY;
  s.tune = "DATA/music/STAGE2-1.ogg";
  s.tuneParam = 400.0f;
  s.parallaxDivisor = -10;
  return s;
}();

// The wall tiles that lie over the others.
constexpr uint64_t Bits(std::initializer_list<int32_t> tiles) {
  uint64_t b = 0;
  // Tile t becomes bit t, so numbers must stay within 0 to 63 to fit the 64-bit set.
  for (int32_t t : tiles) b |= uint64_t{1} << t;
  return b;
}
constexpr uint64_t kUpperTiles = Bits({27, 28, 30, 32, 35, 36, 40, 43, 44, 48, 49, 50, 51, 52, 53, 54, 57, 58, 59,
                                       60, 62, 63});

// The speeds of the wall tiles: some rows drift apart from the others.
struct TileSpeed {
  uint64_t tiles;
  float speed;
};
// The sets share no tile, so the order of the rows does not matter to the search in
// Stage2TileSpeed.
constexpr TileSpeed kTileSpeeds[] = {
    {Bits({16, 20, 55}), 4.4f}, {Bits({17, 21, 47}), 4.6f}, {Bits({18, 22, 39}), 4.8f},
    {Bits({19, 23, 31}), 5.0f},
};
constexpr float kOtherTileSpeed = 5.3f;

// The range test must come first, because shifting by a negative count or by 64 and more is
// undefined. A tile outside 0 to 63 is in no set and so gets priority 0.59 and speed 5.3.
bool InSet(uint64_t set, int32_t tile) { return tile >= 0 && tile < 64 && (set >> tile & 1u) != 0; }

constexpr float kCell = 32.0f;

}  // namespace

float Stage2TilePriority(int32_t tile) { return InSet(kUpperTiles, tile) ? 0.61f : 0.59f; }

float Stage2TileSpeed(int32_t tile) {
  for (const TileSpeed& row : kTileSpeeds) {
    if (InSet(row.tiles, tile)) return row.speed;
  }
  return kOtherTileSpeed;
}

Stage2::Stage2(int32_t mode) noexcept : Scene(SCENE_STAGE2, mode, kSetup) {
  LoadSceneMap("DATA/map/stage2-1.kmap", ground, kGround);
  LoadSceneMap("DATA/map/stage2-2.kmap", walls, kWallRows);
  StartScene();
}

void Stage2::LayWallRow() {
  // The first row comes at frame 3882, the first multiple of 6 past the limit, then 3888 and so
  // on. The interval goes with kOtherTileSpeed: 6 x 5.3 is 31.8, close to the 32 px of a cell.
  if (g_stageFrame <= kStage2WallsFrom - 1 || g_stageFrame % 6u != 0u) return;
  const int32_t row = walls.TakeRow();
  // A negative row means there is nothing to lay, and it must not be used as an index for Row.
  if (row < 0) return;
  const int32_t* cells = walls.Row(row);
  for (int32_t c = 0; c < walls.Columns(); ++c) {
    const int32_t t = cells[c];
    // Cell value 0 is an empty place, so tile 0 can never be laid as a wall.
    if (t == 0) continue;
    TaskNew<StageBG2>(Stage2TilePriority(t), t, kCell * static_cast<float>(c) - 16.0f, -32.0f, Stage2TileSpeed(t),
                      255);
  }
}

void Stage2::EdgesKill() const {
  if (g_stageFrame < kStage2EdgesFrom || g_stageFrame > kStage2EdgesTo) return;
  if (g_playState == PLAY_CLEARED) return;
  Player* ship = Ship();
  if (ship == nullptr) return;
  // A ship that is down, respawning or invulnerable is spared, even while it is beyond an edge.
  if (ship->state == STATE_PLAYER_DOWN || ship->state == STATE_PLAYER_RESPAWN ||
      ship->state == STATE_PLAYER_INVULNERABLE) {
    return;
  }
  // The limits themselves are still allowed: x 32 and 608 survive, anything further out does not.
  if (ship->x < kStage2EdgeLeft || ship->x > kStage2EdgeRight) ship->Damage(9999.0f);
}

void Stage2::Update() {
  // Cleared first because events only ever raise it; a 1 left from an earlier update would stop
  // all later ones.
  endUpdate = 0;
  RunTimeline();
  if (endUpdate != 0) return;
  if (RunHandOver() == HANDOVER_STOP) return;
  SpawnPieces();
  LayWallRow();
  ground.Step();
  // The wrap runs before this update's step is added. Layer 0 stands at 33.6 after eight steps of
  // 4.2 from 0; the ninth update takes it back to 1.6 and then adds 4.2. One subtraction is enough
  // because each step is far below 32.
  for (float& o : layerOffset) {
    if (o >= kCell) o -= kCell;
  }
  // Unlike stage 1, the count is not held while the ship is down or missing.
  if (kind == STAGE_MODE_PLAY) CountFrame();
  ground.offset += g_scrollSpeed;
  constexpr float kLayerSpeeds[4] = {4.2f, 4.4f, 4.6f, 4.8f};
  for (int32_t k = 0; k < 4; ++k) layerOffset[k] += kLayerSpeeds[k];
  // The scrolling and counting above go on without a ship; only the parallax and the edge test are
  // skipped.
  if (Ship() == nullptr) return;
  UpdateParallax();
  EdgesKill();
}

void Stage2::DrawSideWalls(SpriteBatch* sprite) const {
  for (int32_t k = 0; k < 4; ++k) {
    // Integer arithmetic, truncated towards zero: with counter2 at 5, layers 0 to 3 shift by 0, 2,
    // 5 and 7 px. Higher layers move more sideways and also scroll faster.
    const float shift = static_cast<float>(k * counter2 / 2);
    for (int32_t i = 0; i < kMapScreenRows; ++i) {
      const float cy = kCell * static_cast<float>(i) + layerOffset[k] - 16.0f;
      // Each layer sits 8 px further out than the one before and is drawn over it. Unshifted, the
      // left centres go from 56 to 32 and the right ones from 584 to 608, so the last layer is
      // centred on the lethal limits.
      DrawMapTile(sprite, TEX_BG_A, 16 + k, 56.0f - 8.0f * static_cast<float>(k) + shift, cy, brightness);
      DrawMapTile(sprite, TEX_BG_A, 20 + k, 584.0f + 8.0f * static_cast<float>(k) + shift, cy, brightness);
    }
  }
}

void Stage2::Draw(SpriteBatch* sprite) {
  const bool walled = g_stageFrame >= kStage2EdgesFrom && g_stageFrame <= kStage2SideWallsTo;
  const float parallax = static_cast<float>(counter2);
  // While the side walls stand, columns 0, 1, 20 and 21 of the ground are left out. Columns 2 to
  // 19 span x 32 to 608 before parallax, and the walls are drawn afterwards over their outer
  // parts.
  const int32_t first = walled ? 2 : 0;
  const int32_t last = walled ? 19 : ground.Columns() - 1;
  ground.ForEachRow([&](const int32_t* cells, float cy) {
    for (int32_t c = first; c <= last && c < ground.Columns(); ++c) {
      DrawMapTile(sprite, TEX_BG_A, cells[c], kCell * static_cast<float>(c) - 16.0f + parallax, cy, brightness);
    }
  });
  if (walled) DrawSideWalls(sprite);
}
