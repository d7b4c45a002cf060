/*
 * Flies the ship down a scrolling trench in which one value, g_scrollSpeed, drives all the
 * scrolling. The timeline steps that speed by stage frame, and the speed moves the five wall
 * layers, the spawn map's offset and the tile layer of StageBG6, a separate task. An update of
 * Stage6 runs the timeline, lays at most one map row, tries the hand-over and only then advances
 * the offsets. Map cells turn into enemies, scenery, tiles or the boss, and the boss cell itself
 * moves the stage into PHASE_BOSS.
 */
#include "scenes/stages/stage6/stage6.h"

#include "combat/bosses/boss6.h"
#include "combat/enemies/enemy.h"
#include "combat/large/enemy_m.h"
#include "combat/player/lifebar.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/music.h"
#include "core/audio/sound.h"
#include "core/data/sheets/bosses.h"
#include "core/data/sheets/tiles.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"
#include "platform/sprite.h"
#include "scenes/stages/object.h"
#include "scenes/stages/stage_bg2.h"

namespace {

namespace bg = sheets::bg6_3;

// Slot TEX_BG_E matters beyond this stage: StageBG6 draws from it while it lives on, and stage 7's
// own list leaves that slot out.
constexpr SceneSheet kSheets[] = {
    {TEX_BG_A, &sheets::bg6_1::kSheet},
    {TEX_BG_B, &sheets::bg6_2::kSheet},
    {TEX_BG_C, &bg::kSheet},
    {TEX_BOSS, &sheets::boss6::kSheet},
    {TEX_BG_E, &sheets::bg6_4::kSheet},
};

// The spawn map spans the field's 40 columns; the tile layer its 22 and
// must show more than 16 rows once its first 10 are off.
constexpr ScrollModel kSpawnRows = [] {
  ScrollModel m = kSpawnMap;
  m.minRows = 2;
  m.minColumns = kStage6Columns;
  return m;
}();
constexpr ScrollModel kTileLayer = [] {
  ScrollModel m = kEndingLayer;
  m.minRows = 27;
  m.minColumns = kStage6LayerColumns;
  return m;
}();

Player* Ship() { return TaskFind<Player>(TASK_PLAYER, 0); }

void SendMusic(int32_t command, const char* path = nullptr) { SendMusicCommand(command, path, 0.0f); }

// One rule of the scroll-speed script: every frame of its window the speed
// steps towards its limit while it has not reached it.
void SpeedTowards(float step, float limit) {
  // The test comes before the step, so the speed can pass its limit by less than one step and then
  // holds. From 8.0, steps of -0.01 need about 600 frames to reach 2.0, so the window up to 999 is
  // long enough.
  if (step < 0.0f ? g_scrollSpeed > limit : g_scrollSpeed < limit) g_scrollSpeed += step;
}

void Backdrop(float x, int32_t depth, float priority) {
  TaskNew<EnemyM>(priority, KIND_BOSS6_BACKDROP, x, -96.0f, depth);
}

constexpr TimelineRow kTimeline[] = {
    {0,
     [](Scene& s) {
       if (Player* ship = Ship()) {
         ship->SetShadowMode(SHADOW_LOW);
         ship->SetPosition(320.0f, kStage6ShipY);
       }
       g_frameLag = 0;
       s.ShowMessage(23, 24.0f, 100.0f, 400, 1, 0);
     }},
    // The ground ends: its edge comes down the screen, and past it the ship
    // flies over the trench without a shadow.
    {391,
     [](Scene& s) {
       auto& d = static_cast<Stage6&>(s);
       // By frame 391 the speed is down to about 4, so the edge needs some 115 frames to reach a
       // ship at y 400. The mode is chosen afresh on each frame of the window: a ship that moves
       // down past the edge gets its shadow back.
       if (d.shadowEdge < 480.0f) d.shadowEdge += g_scrollSpeed;
       Player* ship = Ship();
       if (ship == nullptr) return;
       ship->SetShadowMode(d.shadowEdge <= ship->y ? SHADOW_LOW : SHADOW_NONE);
     },
     549},
    {420, [](Scene& s) { s.ShowMessage(24, 0.0f, 200.0f, 500, 2, 1); }},
    {501,
     [](Scene& s) {
       // 224 falls to 160 in 64 frames and then stays.
       if (s.brightness > 160) --s.brightness;
     },
     kEveryFrameOn},
    {530, [](Scene&) { Scene::ShowBanner(MSG_STYLE_BANNER, "- STAGE 06 -", 190.0f, 1400); }},
    {590, [](Scene&) { SendMusic(MUSIC_PLAY); }},
    {999,
     [](Scene&) {
       if (g_scrollSpeed <= 2.0f) PlaySe(SE_GET, 0, 1);
     }},
    {kStage6CoreFrame, [](Scene&) { TaskNew<EnemyM>(0.65f, KIND_BOSS6_CORE, 592.0f, -96.0f, 0); }},
    {13500, [](Scene&) { SendMusic(MUSIC_FADE_OUT); }},
    {14100, [](Scene&) { SendMusic(MUSIC_STOP); }},
    {14101, [](Scene&) { SendMusic(MUSIC_LOAD, "DATA/music/boss6.ogg"); }},
    {14102,
     [](Scene&) {
       SendMusic(MUSIC_PLAY);
       SendMusic(MUSIC_G);
     }},
    // Only over the stage in play: a boss already fought leaves its tally
    // and fade alone.
    {kStage6WarningFrame,
     [](Scene&) {
       if (g_stagePhase != PHASE_PLAY) return;
       g_stagePhase = PHASE_WARNING;
       Scene::ShowBanner(MSG_STYLE_WARNING, "WARNING", 200.0f, 2500);
     }},
    {14400, [](Scene& s) { s.ShowMessage(32, 0.0f, 208.0f, 600, 2, 1); }},
    {15200, [](Scene&) { Backdrop(704.0f, 2, 0.599f); }},
    {15400,
     [](Scene&) {
       Backdrop(576.0f, 1, 0.595f);
       Backdrop(832.0f, 1, 0.595f);
     }},
    {15500, [](Scene&) { Backdrop(704.0f, 0, 0.599f); }},
    // The scroll-speed script.
    {0, [](Scene&) { SpeedTowards(-0.01f, 2.0f); }, 999},
    {3701, [](Scene&) { SpeedTowards(-0.01f, 1.2f); }, 3899},
    {6701, [](Scene&) { SpeedTowards(0.01f, 6.0f); }, 7999},
    {8651, [](Scene&) { SpeedTowards(-0.05f, 1.2f); }, 9899},
    {13001, [](Scene&) { SpeedTowards(0.02f, 5.0f); }, 13499},
    {13801, [](Scene&) { SpeedTowards(-0.02f, 1.0f); }, 14499},
    // The stage stops scrolling for the boss.
    {15641,
     [](Scene&) {
       // The last step can leave the speed a hair below zero, which would run the scroll
       // backwards, so it is cut to exactly 0.
       SpeedTowards(-0.01f, 0.0f);
       if (g_scrollSpeed <= 0.0f) g_scrollSpeed = 0.0f;
     },
     16499},
};

constexpr SceneSetup kSetup = [] {
  SceneSetup s;
  s.sheets = kSheets;
  s.timeline = kTimeline;
  s.stageNo = STAGE_6;
  s.brightness = 224;
  s.scrollSpeed = kStage6StartSpeed;
  s.progressStage = 6;
  s.startPhase = PHASE_PLAY;
  s.tune = nullptr;  // loaded below, played at 590
  s.placeShip = 0;   // at (320, 400) below
  s.parallaxDivisor = -10;
  return s;
}();

// What a map cell brings, by its value: an EnemyM, an Enemy or a scenery
// Object (at x + dx, y, with its link or scale), counted as appeared or not;
// the boss cell and the tiles are handled apart.
enum class CellClass { Large, Ordinary, Scenery };
struct CellRow {
  int32_t value;
  CellClass cls;
  int32_t kind;
  float dx, y;
  int32_t link;
  float priority;
  int32_t counted;
};
// Values 2 and 24 would have no effect here, since SpawnCell deals with them before it searches
// this table. Only the Large class passes link on; the other two get a fixed 0 or 1 instead.
constexpr CellRow kCells[] = {
    {0, CellClass::Large, 99, 3.0f, -48.0f, 2, 0.645f, 1},
    {63, CellClass::Large, 98, 3.0f, -48.0f, 2, 0.645f, 1},
    {1, CellClass::Large, 99, -3.0f, -48.0f, 0, 0.645f, 1},
    {55, CellClass::Large, 98, -3.0f, -48.0f, 0, 0.645f, 1},
    {9, CellClass::Large, 99, 0.0f, -35.0f, 3, 0.645f, 1},
    {15, CellClass::Large, 98, 0.0f, -35.0f, 3, 0.645f, 1},
    {8, CellClass::Large, 99, 0.0f, -29.0f, 1, 0.645f, 1},
    {7, CellClass::Large, 98, 0.0f, -29.0f, 1, 0.645f, 1},
    {10, CellClass::Large, 155, 0.0f, -304.0f, 0, 0.65f, 1},
    {41, CellClass::Large, 100, 0.0f, -48.0f, 0, 0.491f, 1},
    {48, CellClass::Large, 103, -2.0f, -32.0f, 0, 0.491f, 1},
    {49, CellClass::Large, 104, 2.0f, -32.0f, 0, 0.491f, 1},
    {50, CellClass::Ordinary, 653, 0.0f, -36.0f, 0, 0.491f, 1},
    {16, CellClass::Scenery, OBJ_SHUTTER_RIGHT, -32.0f, -32.0f, 0, 0.491f, 0},
    {17, CellClass::Scenery, OBJ_SHUTTER_LEFT, 32.0f, -32.0f, 0, 0.491f, 0},
};

const CellRow* CellRowOf(int32_t value) {
  for (const CellRow& row : kCells)
    if (row.value == value) return &row;
  return nullptr;
}

constexpr float kCell = 32.0f;
constexpr float kLayerCell = 64.0f;
// What each background layer lags behind the scroll.
constexpr float kLayerLag[5] = {0.9f, 0.8f, 0.6f, 0.4f, 0.2f};

// The cast and the division both round towards zero: a ship at 400 with divisor -10 gives -8, and
// less than 10 px from the centre gives 0. A negative divisor shifts the picture against the ship.
int32_t Parallax(float shipX, int32_t divisor) { return static_cast<int32_t>(shipX - 320.0f) / divisor; }

}  // namespace

Stage6::Stage6(int32_t mode) noexcept : Scene(SCENE_STAGE6, mode, kSetup) {
  // The attack rate counts the kills beyond the first 40.
  tally.rateOffset = 40;
  g_scrollX = 0.0f;
  LoadSceneMap("DATA/map/stage6-1.kmap", spawnMap, kSpawnRows);
  StartScene();
  TaskNew<StageBG6>(0.39f, 0);
  SendMusic(MUSIC_LOAD, "DATA/music/STAGE6-1.ogg");
  if (Player* ship = Ship()) {
    ship->SetPosition(320.0f, kStage6ShipY);
    counter2 = Parallax(ship->x, -10);
  }
}

// Sorts a cell by elimination: empty, boss, table row, and whatever is left is a tile number. The
// empty test has to precede the table search, or a 2 would be laid as a tile. Zero is not empty
// here, unlike in StageBG6's map: it spawns a Large task of kind 99.
void Stage6::SpawnCell(int32_t value, float cx) {
  if (value == kStage6EmptyCell) return;
  if (value == kStage6BossCell) {
    TaskNew<EnemyM>(0.6f, KIND_BOSS6, cx + 40.0f, -308.0f, 0);
    // A game over under way keeps its phase.
    if (g_stagePhase != PHASE_NO_CONTROL) g_stagePhase = PHASE_BOSS;
    g_bossStartFrame = static_cast<int32_t>(g_stageFrame) + 10000;
    tallyCounter = 0;
    TaskNew<LifeBar>(0.9f, LIFEBAR_BOSS);
    return;
  }
  const CellRow* row = CellRowOf(value);
  if (row == nullptr) {
    // A row is taken once scrollOffset has reached 32, so the tile starts at -32 plus the
    // overshoot: an offset of 35 gives y -29. Carrying those 3 px keeps the rows evenly spaced.
    TaskNew<StageBG2>(kTilePriority, value, cx, scrollOffset - 64.0f, g_scrollSpeed, 255);
    return;
  }
  const float px = cx + row->dx;
  switch (row->cls) {
    case CellClass::Large:
      TaskNew<EnemyM>(row->priority, row->kind, px, row->y, row->link);
      break;
    case CellClass::Ordinary:
      TaskNew<Enemy>(row->priority, row->kind, px, row->y, 0.0f);
      break;
    case CellClass::Scenery:
      TaskNew<Object>(row->priority, row->kind, px, row->y, 1.0f);
      break;
  }
  // Counted even when the task could not be made.
  if (row->counted != 0) CountStat(STAT_APPEARED);
}

void Stage6::SpawnRow() {
  if (g_stageFrame < kStage6RowsFrom || g_stageFrame > kStage6RowsTo) return;
  // One row per update keeps up only while the speed stays below 32 px a frame; the script's
  // highest is 8.
  if (spawnMap.mapRow <= 1 || scrollOffset < kCell) return;
  const int32_t row = spawnMap.TakeRow();
  if (row < 0) return;
  const int32_t* cells = spawnMap.Row(row);
  for (int32_t c = 0; c < spawnMap.Columns(); ++c) SpawnCell(cells[c], kCell * static_cast<float>(c) - 16.0f);
}

void Stage6::EndOfUpdate() {
  for (float& l : layerY) {
    if (l >= kLayerCell) l -= kLayerCell;
  }
  // The wrap must come before the advance below. An update may leave scrollOffset at 32 or more,
  // the next SpawnRow sees that, and only then is 32 taken off. Wrapping after the advance would
  // hide each full cell from SpawnRow, and no row would come.
  if (scrollOffset >= kCell) scrollOffset -= kCell;
  CountFrame();
  for (int32_t k = 0; k < 5; ++k) {
    // A larger lag makes a slower, farther layer: at speed 5.0 layer 0 moves 4.1 px and layer 4
    // moves 4.8. When the speed is below a layer's lag the step is negative, so the layer slides
    // back until the clamp rests it at 0.
    layerY[k] += g_scrollSpeed - kLayerLag[k];
    if (layerY[k] < 0.0f) layerY[k] = 0.0f;
  }
  scrollOffset += g_scrollSpeed;
  if (scrollOffset < 0.0f) scrollOffset = 0.0f;
  TaskInfo ship;
  // Without a ship the wall animation below stands still too, not only the parallax.
  if (!ShipInfo(&ship)) return;
  // This stage's parallax is half the ship's offset.
  counter2 = -(static_cast<int32_t>(ship.x - 320.0f) / 2);
  ++counter;
  // Each animated cell lasts 13 updates, so the cycle of four takes 52.
  if (counter > 12) {
    cell = (cell + 1) % 4;
    counter = 0;
  }
}

void Stage6::Update() {
  RunTimeline();
  SpawnRow();
  if (RunHandOver() == HANDOVER_STOP) return;
  EndOfUpdate();
}

void Stage6::Draw(SpriteBatch* sprite) {
  const uint32_t grey = Argb(255, brightness, brightness, brightness);
  struct Layer {
    float sx, sy;
    float columns[2];
    int32_t columnCount;
    int32_t parallaxDivisor;  // counter2 / this
    const sheets::Region* region;
    int32_t firstCell;  // -1: the animated cell
  };
  // Painted back to front, each entry over the ones before it. The divisors spread one parallax: a
  // ship at 400 makes counter2 -40, so the layers shift by -8, -10, -13, -20 and -40.
  const Layer layers[5] = {
      {1.0f, 1.0f, {320.0f, 0.0f}, 1, 5, &bg::kLayer0Channel4Frames, -1},
      {1.2f, 1.0f, {256.0f, 384.0f}, 2, 4, &bg::kLayers1And3WallsLeftRight, 0},
      {1.4f, 1.1f, {184.0f, 456.0f}, 2, 3, &bg::kLayer2FarWalls4Frames, -1},
      {2.0f, 1.0f, {108.0f, 532.0f}, 2, 2, &bg::kLayers1And3WallsLeftRight, 0},
      {2.5f, 1.0f, {32.0f, 608.0f}, 2, 1, &bg::kLayer4WallsLeftRight, 0},
  };
  for (int32_t k = 0; k < 5; ++k) {
    const Layer& l = layers[k];
    bgScaleX = l.sx;
    bgScaleY = l.sy;
    const float shift = static_cast<float>(counter2 / l.parallaxDivisor);
    for (int32_t col = 0; col < l.columnCount; ++col) {
      const Rect src = RegionRect(*l.region, l.firstCell < 0 ? cell : l.firstCell + col);
      const float px = l.columns[col] + shift;
      // Ten cells 64 px apart start at -64 + layerY, so the last one stands at 512 or lower and
      // the 480 px of height stay covered.
      for (int32_t i = 0; i < 10; ++i) {
        const float py = kLayerCell * static_cast<float>(i) - kLayerCell + layerY[k];
        if (l.sx == 1.0f && l.sy == 1.0f) {
          DrawSprite(sprite, TEX_BG_C, src, 32.0f, 32.0f, px, py, grey);
        } else {
          DrawSpriteScaled(sprite, TEX_BG_C, src, 32.0f, 32.0f, px, py, bgScaleX, bgScaleY, 0.0f, grey);
        }
      }
    }
  }
  bgScaleX = bgScaleY = 1.0f;
}

StageBG6::StageBG6(int32_t kind_) noexcept {
  type = TASK_BACKGROUND;
  kind = kind_;
  state = 0;
  counter2 = 0;
  brightness = 255;
  if (!LoadGroundMap("DATA/map/stage6-2.kmap", ground, kTileLayer)) g_gameMode = MODE_LOAD_ERROR;
  ground.Start(kTileLayer);
}

void StageBG6::Update() {
  ground.Step();
  // The extra 0.2 keeps the layer creeping even at scroll speed 0, the speed stage 7 starts with:
  // 32 px then take 160 updates.
  ground.offset += g_scrollSpeed + 0.2f;
  TaskInfo ship;
  if (ShipInfo(&ship)) counter2 = Parallax(ship.x, -10);
}

void StageBG6::Draw(SpriteBatch* sprite) {
  if (state != 0) return;
  const float parallax = static_cast<float>(counter2);
  ground.ForEachRow([&](const int32_t* cells, float cy) {
    for (int32_t c = 0; c < ground.Columns(); ++c) {
      if (cells[c] != 0) DrawMapTile(sprite, TEX_BG_E, cells[c], kCell * static_cast<float>(c) - 16.0f + parallax, cy, brightness);
    }
  });
}
