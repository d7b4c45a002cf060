/*
 * Drives a scripted escape scene in which timed events and a looping tile map share one scroll
 * speed. Each update runs the event table, spawns a map row when the scroll has covered a tile,
 * may jump back in the map, tries the hand-over, and then advances the scroll for the next update.
 * Events change g_scrollSpeed, which moves both the map and the backdrop layers. A lost escape
 * keeps the same timetable but silences some of its rows. Drawing reads only what the updates left
 * behind.
 */
#include "scenes/endings/ending1.h"

#include <cstdlib>

#include "combat/enemies/control_enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/enemies/explosion.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/data/sheets/backgrounds.h"
#include "core/data/sheets/tiles.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"
#include "platform/sprite.h"
#include "scenes/stages/object.h"
#include "scenes/stages/stage_bg.h"
#include "scenes/stages/stage_bg2.h"

bool EscapeLost() { return g_runFlag == RUN_ESCAPE_LOST; }

namespace {

// Draw takes the backdrop from the TEX_BOSS slot, so cut_1 must stay in it.
constexpr SceneSheet kSheets[] = {
    {TEX_BG_A, &sheets::bg6_1::kSheet}, {TEX_BG_B, &sheets::bg6_2::kSheet}, {TEX_BG_C, &sheets::ami::kSheet},
    {TEX_BOSS, &sheets::cut_1::kSheet}, {TEX_BG_E, &sheets::bg5_1::kSheet},
};

// The cast is unchecked. It holds because kTimeline reaches the base class through kSetup, which
// Ending1's constructor passes.
Ending1& Director(Scene& s) { return static_cast<Ending1&>(s); }
// May be null, so callers test the result before using it.
Player* Ship() { return TaskFind<Player>(TASK_PLAYER, 0); }

int32_t RandX() { return std::rand() % 640; }

// A small explosion at (x, y) with scale s on both axes.
void Blast(float priority, float x, float y, float s) {
  TaskNew<Explosion>(priority, EXPLOSION_SMALL, x, y, s, s);
}

// A falling grate of the crumbling ceiling.
void Grate(float x, float speed) { TaskNew<StageBG>(0.7f, SBG_GRATE, x, -128.0f, speed, 255); }

void SystemText(const char* text) { TaskNew<message>(0.92f, MSG_STYLE_COMBO, text, 320.0f, 240.0f, 100, 1); }

// The band of explosions that climbs the screen: y 480 less up to 99, less
// a tenth of the frame (whole pixels).
void ClimbingBand() {
  // Each random number is drawn in a statement of its own, because C++ does not fix the order in
  // which call arguments are evaluated.
  const int32_t x = RandX();
  // The division is done on whole numbers first: at frame 1001 it gives 100, so y lies in 281 to
  // 380; at frame 3000 it gives 300, so y lies in 81 to 180.
  const int32_t y = 480 - std::rand() % 100 - static_cast<int32_t>(g_stageFrame / 10u);
  // Ranges from 0.0 to 0.9 in tenths, so a blast can have scale zero.
  const float s = static_cast<float>(std::rand() % 10) / 10.0f;
  Blast(0.41f, static_cast<float>(x), static_cast<float>(y), s);
}

// A row of large explosions y0 less up to spread - 1 pixels.
void BlastRow(int32_t y0, int32_t spread) {
  // With y0 480 and spread 100 the blasts fall on y 381 to 480. The spread must be above zero, as
  // it is used as a modulus.
  const int32_t x = RandX();
  Blast(0.71f, static_cast<float>(x), static_cast<float>(y0 - std::rand() % spread), 2.0f);
}

void Alarm(Scene& s) {
  Ending1& e = Director(s);
  // The timer counts calls, not frames, and keeps counting while the period is 0.
  ++e.alarmTimer;
  const int32_t period = Ending1::AlarmPeriod(g_stageFrame);
  // The comparison is strict, so a period of 10 sounds the alarm on every 11th call. The period is
  // read afresh each time, so a shorter one takes effect at once.
  if (period > 0 && e.alarmTimer > period) {
    PlaySe(SE_ALART, 0, 1);
    e.alarmTimer = 0;
  }
}

// The events; a row whose event returns at once after a lost escape is one
// the lost escape leaves out, all others are kept.
constexpr TimelineRow kTimeline[] = {
    {0,
     [](Scene&) {
       if (Player* ship = Ship()) {
         ship->SetShadowMode(SHADOW_SCALED);
         ship->SetPosition(320.0f, 400.0f);
       }
     }},
    {251,
     [](Scene&) {
       if (g_stageFrame % 32u != 0u) return;
       // Places the three grates at x 0, 256 and 512.
       for (int32_t i = 0; i < 3; ++i) Grate(static_cast<float>(256 * i), 8.0f);
     },
     499},
    {551,
     [](Scene&) {
       if (g_stageFrame % 32u != 0u) return;
       Grate(96.0f, 8.0f);
       Grate(550.0f, 8.0f);
     },
     899},
    {850, [](Scene&) { TaskNew<Object>(0.713f, OBJ_ALARM_FLASH, 320.0f, 240.0f, 1.0f); }},
    {871,
     [](Scene&) {
       // From 6.0 the ramp needs about 400 calls to reach 10.0. The test comes before the
       // addition, so rounding can leave the speed slightly above 10.
       if (g_scrollSpeed < 10.0f) g_scrollSpeed += 0.01f;
     },
     2999},
    {1001, [](Scene&) { ClimbingBand(); }, 3149},
    {1700,
     [](Scene&) {
       if (EscapeLost()) return;
       TaskNew<message>(0.92f, MSG_STYLE_BLINK, "FULL BOOST", 320.0f, 80.0f, 1400, 1);
     }},
    {1701, [](Scene&) { BlastRow(480, 100); }, 3149},
    {1701,
     [](Scene& s) {
       if (EscapeLost()) return;
       Alarm(s);
     },
     3149},
    {1850,
     [](Scene&) {
       TaskNew<Object>(0.92f, OBJ_ESCAPE_BEAM, 320.0f, 450.0f, 1.0f);
       TaskNew<Object>(0.92f, OBJ_ESCAPE_LABEL, 588.0f, 440.0f, 1.0f);
     }},
    {2200,
     [](Scene&) {
       if (!EscapeLost()) SystemText("LASER SYSTEM DOWN");
     }},
    {2201,
     [](Scene&) {
       if (g_stageFrame % 16u != 0u) return;
       // Gives 32 to 63, so the left grate lands at x 32 to 63 and the right one at x 577 to 608,
       // leaving the middle open.
       const int32_t a = std::rand() % 32 + 32;
       const int32_t b = std::rand() % 32 + 32;
       Grate(static_cast<float>(a), 16.0f);
       Grate(static_cast<float>(640 - b), 16.0f);
     },
     2799},
    {2301, [](Scene&) { BlastRow(380, 100); }, 3149},
    {2400,
     [](Scene&) {
       if (!EscapeLost()) SystemText("HOMING LAUNCHER DOWN");
     }},
    {2700,
     [](Scene&) {
       if (!EscapeLost()) SystemText("SMART GUN SYSTEM DOWN");
     }},
    {2801,
     [](Scene&) {
       if (EscapeLost()) return;
       if (Player* ship = Ship()) ship->Shake();
     },
     3109},
    {2801, [](Scene&) { BlastRow(280, 100); }, 3149},
    {2801,
     [](Scene&) {
       // Lets through one call in ten on average.
       if (std::rand() % 10 != 7) return;
       const int32_t x = RandX();
       // Adds 0.25 to 2.15 to the scroll speed, so the value stays above zero even when the scroll
       // stands still.
       const float v = static_cast<float>(std::rand() % 20) / 10.0f + g_scrollSpeed + 0.25f;
       TaskNew<EnemyShot>(0.291f, SHOT_FALL, static_cast<float>(x), 0.0f, 0.0f, v, 0, 0.0f);
     },
     kEveryFrameOn},
    {3001,
     [](Scene&) {
       if (EscapeLost()) return;
       TaskInfo ship;
       if (!ShipInfo(&ship)) return;
       // The blasts alternate every 10 frames: first 64 to 95 pixels right of the ship, then 65 to
       // 96 pixels left of it, both 64 to 95 pixels above.
       if (g_stageFrame % 20u == 0u) {
         const int32_t a = std::rand() % 32 + 64;
         const int32_t b = std::rand() % 32 + 64;
         Blast(0.71f, ship.x + static_cast<float>(a), ship.y - static_cast<float>(b), 2.5f);
       } else if (g_stageFrame % 20u == 10u) {
         const int32_t c = std::rand() % 32;
         const int32_t b = std::rand() % 32 + 64;
         Blast(0.71f, ship.x - 96.0f + static_cast<float>(c), ship.y - static_cast<float>(b), 2.5f);
       }
     },
     3199},
    {3150,
     [](Scene&) {
       // The two pictures start 480 pixels apart, one above the other.
       TaskNew<StageBG>(0.29f, SBG_ESCAPE_PICTURE, 320.0f, -240.0f, 0.0f, 0);
       TaskNew<StageBG>(0.29f, SBG_ESCAPE_PICTURE, 320.0f, -720.0f, 0.0f, 0);
     }},
    {3151, [](Scene&) { BlastRow(480, 96); }, 3229},
    {3210,
     [](Scene&) {
       PlaySe(SE_BOMB02, 0, 1);
       TaskNew<EnemyShot>(0.651f, SHOT_FLASH, 320.0f, 480.0f, 0.0f, 1.0f, 0, 0.0f);
     }},
    {kEscapeStandstill, [](Scene&) { g_scrollSpeed = 0.0f; }, kEveryFrameOn},
    {3400,
     [](Scene&) { TaskNew<message>(0.9f, MSG_STYLE_BANNER, "CONGRATULATIONS", 320.0f, 180.0f, 1800, 1); }},
    {3410,
     [](Scene&) {
       TaskNew<message>(0.9f, MSG_STYLE_BANNER, "YOU COMPLETED ALL STAGE!!", 320.0f, 220.0f, 1800, 1);
     }},
};

constexpr SceneSetup kSetup = [] {
  SceneSetup s;
  s.sheets = kSheets;
  s.timeline = kTimeline;
  s.stageNo = STAGE_ENDING1;
  s.brightness = 224;
  s.scrollSpeed = 6.0f;
  s.progressStage = 0;
  s.startPhase = PHASE_PLAY;
  s.placeShip = 0;
  s.parallaxDivisor = -10;
  return s;
}();

// What a map cell brings: the turrets, the ground guns and shutters of the
// stage-6 base, or a tile.
enum class CellMakes : int32_t { kNothing, kEnemyM, kEnemy, kObject };
// dx is added to the cell's x, while y is the spawn height itself and ignores the scroll offset.
// link is used for kEnemyM alone, and a kNothing row uses none of the fields after makes.
struct CellRow {
  int32_t value;
  CellMakes makes;
  int32_t kind;
  float dx, y;
  int32_t link;
  float priority;
  bool counted;
};
// A value missing from this table is spawned as a tile, so a cell that must stay empty needs a
// kNothing row. Values must be unique, since the first match wins.
constexpr CellRow kCells[] = {
    {2, CellMakes::kNothing, 0, 0, 0, 0, 0.0f, false},
    {0, CellMakes::kEnemyM, 99, 2, -48, 2, 0.645f, true},
    {63, CellMakes::kEnemyM, 98, 2, -48, 2, 0.645f, true},
    {1, CellMakes::kEnemyM, 99, -2, -48, 0, 0.645f, true},
    {55, CellMakes::kEnemyM, 98, -2, -48, 0, 0.645f, true},
    {9, CellMakes::kEnemyM, 99, 0, -34, 3, 0.645f, true},
    {15, CellMakes::kEnemyM, 98, 0, -34, 3, 0.645f, true},
    {8, CellMakes::kEnemyM, 99, 0, -30, 1, 0.645f, true},
    {7, CellMakes::kEnemyM, 98, 0, -30, 1, 0.645f, true},
    {10, CellMakes::kEnemyM, 155, 0, -304, 0, 0.65f, true},
    {41, CellMakes::kEnemyM, 100, 0, -48, 0, 0.491f, true},
    {48, CellMakes::kEnemyM, 103, -1, -32, 0, 0.491f, true},
    {49, CellMakes::kEnemyM, 104, 1, -32, 0, 0.491f, true},
    {50, CellMakes::kEnemy, 653, 0, -36, 0, 0.491f, true},
    {16, CellMakes::kObject, OBJ_SHUTTER_RIGHT, -32, -160, 0, 0.491f, false},
    {17, CellMakes::kObject, OBJ_SHUTTER_LEFT, 32, -160, 0, 0.491f, false},
    // The stage-6 boss does not come here: its pictures are in the slot that
    // holds this scene's backdrop. Its cell brings nothing (the map leaves
    // it out as well).
    {24, CellMakes::kNothing, 0, 0, 0, 0, 0.0f, false},
};

// Null means a plain tile; otherwise the pointer is into the constant table and stays valid.
const CellRow* CellOf(int32_t v) {
  for (const CellRow& row : kCells) {
    if (row.value == v) return &row;
  }
  return nullptr;
}

}  // namespace

int32_t Ending1::AlarmPeriod(uint32_t frame) {
  if (frame < kEscapeAlarmFrom || frame >= kEscapeLostBefore) return 0;
  // The guard above keeps the frame below the limit, so the unsigned subtraction cannot wrap and t
  // is at least 1.
  const int32_t t = static_cast<int32_t>(kEscapeLostBefore - frame);
  // Limits must ascend because the first one above t decides: 300 frames left gives period 20, 249
  // gives 10, and 1450 or more gives no alarm.
  constexpr int32_t kSteps[][2] = {{250, 10}, {500, 20}, {750, 30}, {1000, 40}, {1450, 50}};
  for (const auto& step : kSteps) {
    if (t < step[0]) return step[1];
  }
  return 0;
}

Ending1::Ending1(int32_t mode) noexcept : Scene(SCENE_ENDING1, mode, kSetup) {
  x = 320.0f;
  y = 240.0f;
  g_scrollX = 0.0f;
  if (map.Load("DATA/map/ending1.kmap", sheets::kTileCount - 1) == 0) FailLoad();
  mapRows = map.h < kEscapeMapRows ? map.h : kEscapeMapRows;
  // Starts one past the last row, as SpawnMapRow reads row mapRow - 1 and works from the bottom of
  // the map upwards.
  mapRow = mapRows;
  StartScene();
  if (Player* ship = Ship()) ship->SetPosition(320.0f, 400.0f);
  UpdateParallax();
}

void Ending1::SpawnCell(int32_t v, float cellX) {
  const CellRow* row = CellOf(v);
  if (row == nullptr) {
    // The scroll offset carries the overshoot into the tile's position: an offset 3 pixels past
    // kMapTile starts the tile 3 pixels lower, which keeps the rows evenly spaced.
    TaskNew<StageBG2>(kTilePriority, v, cellX, scrollOffset - 64.0f, g_scrollSpeed, 255);
    return;
  }
  switch (row->makes) {
    case CellMakes::kNothing:
      return;
    case CellMakes::kEnemyM:
      SpawnEnemyM(row->priority, row->kind, cellX + row->dx, row->y, row->link);
      break;
    case CellMakes::kEnemy:
      SpawnEnemy(row->priority, row->kind, cellX + row->dx, row->y, 0.0f);
      break;
    case CellMakes::kObject:
      TaskNew<Object>(row->priority, row->kind, cellX + row->dx, row->y, 1.0f);
      break;
  }
  // Plain tiles and kNothing cells have returned by now, so they never reach the statistic.
  if (row->counted) CountStat(STAT_APPEARED);
}

void Ending1::SpawnMapRow() {
  if (g_stageFrame < kEscapeMapFrom || g_stageFrame > 49999u) return;
  // The last row spawned is row 1, when mapRow is 2; row 0 is never used. At most one row is
  // spawned per call.
  if (mapRow <= 1 || mapRow > mapRows || scrollOffset < static_cast<float>(kMapTile)) return;
  const int32_t row = mapRow - 1;
  const int32_t columns = map.w < kEscapeMapCols ? map.w : kEscapeMapCols;
  for (int32_t c = 0; c < columns; ++c) {
    SpawnCell(map.cell[row][c], static_cast<float>(kMapTile * c - 16));
  }
  --mapRow;
}

void Ending1::LoopMap() {
  // A map too short for the loop is played once.
  if (mapRows - kEscapeLoopRows < kEscapeLoopBelow) return;
  // state counts the jumps made. Once it reaches kEscapeLoops, the rows run on to the top of the
  // map.
  if (state < kEscapeLoops && mapRow < kEscapeLoopBelow) {
    mapRow = mapRows - kEscapeLoopRows;
    ++state;
  }
}

void Ending1::Update() {
  // The ship as it stands now: the hand-over deletes it in this update, and
  // the parallax at the end still follows where it was.
  TaskInfo ship;
  const bool haveShip = ShipInfo(&ship);
  RunTimeline();
  // Must run before EndOfUpdate, which takes the tile's height off scrollOffset; after that the
  // crossing could no longer be seen.
  SpawnMapRow();
  LoopMap();
  // The phase is set before RunHandOver so that the hand-over sees the fade-out in this same
  // update.
  if (g_stageFrame == kEscapeEndFrame || g_stagePhase == PHASE_BOSS_DESTROYED || g_stagePhase == PHASE_TALLY) {
    g_stagePhase = PHASE_FADE_OUT;
  }
  // Leaving here skips EndOfUpdate, so neither the frame count nor the scroll is advanced by it.
  if (RunHandOver() == HANDOVER_STOP) return;
  EndOfUpdate(haveShip, ship.x);
}

void Ending1::EndOfUpdate(bool haveShip, float shipX) {
  if (g_stageFrame < kEscapeWrapUntil) {
    // The loop's y is a layer's position and hides the scene's own y. From kEscapeWrapUntil on,
    // layers are no longer brought back and scroll away for good.
    for (float& y : farY) {
      // A layer that reaches 768 continues at -255.
      if (y >= 768.0f) y -= 1023.0f;
    }
  }
  // Takes off one tile, matching the single row spawned per update, and keeps the remainder. This
  // comes before the new scroll step is added, so the next update's SpawnMapRow still sees a fresh
  // crossing.
  if (scrollOffset >= static_cast<float>(kMapTile)) scrollOffset -= static_cast<float>(kMapTile);
  CountFrame();
  // Without this test the backdrop would drift back by 2 pixels a frame while the scroll stands
  // still.
  if (g_scrollSpeed != 0.0f) {
    // The backdrop lags the map by 2 pixels a frame: at speed 6 it moves 4, at speed 10 it moves
    // 8.
    for (float& y : farY) y += g_scrollSpeed - 2.0f;
    scrollOffset += g_scrollSpeed;
    if (scrollOffset < 0.0f) scrollOffset = 0.0f;
  }
  // Uses the ship's position from the start of the update. With divisor -10 a ship at x 420 gives
  // 100 / -10 = -10, so the backdrop shifts against the ship; whole-number division drops offsets
  // under 10 pixels.
  if (haveShip) counter2 = static_cast<int32_t>(shipX - 320.0f) / parallaxDivisor;
}

void Ending1::Draw(SpriteBatch* sprite) {
  const Rect whole{0, 0, 512, 512};
  // Equal red, green and blue change the brightness without tinting the picture.
  const uint32_t colour = Argb(255, brightness, brightness, brightness);
  // The horizontal position is divided by the scale, whereas the farY values are passed on as they
  // are.
  const float px = (x + static_cast<float>(counter2)) / bgScaleX;
  for (float py : farY) {
    DrawSpriteTransformed(sprite, TEX_BOSS, whole, 256.0f, 256.0f, px, py, bgScaleX, bgScaleY, x, y, angle, colour);
  }
}
