/*
 * Runs a stage over the sea with two tasks that meet through globals and hold no pointer to each
 * other. Stage3 steps a table of frame-keyed events, which change g_scrollSpeed and g_stagePhase,
 * spawn craft and send music commands, and it draws the water surface. StageBG3 adds the same
 * g_scrollSpeed to its own offsets, so a speed ramp in the table moves the layers of both tasks.
 * Updates wrap an offset first and advance it afterwards, so Draw can see a value slightly past
 * its wrap point.
 */
#include "scenes/stages/stage3/stage3.h"

#include <cstdlib>

#include "combat/bosses/boss3.h"
#include "combat/enemies/caution.h"
#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/large/enemy_m.h"
#include "combat/player/player.h"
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
#include "scenes/front/control_message.h"
#include "scenes/stages/object.h"

namespace {

namespace bg = sheets::bg3_1;

constexpr SceneSheet kSheets[] = {
    {TEX_BG_A, &bg::kSheet},
    {TEX_BG_B, &sheets::bil1::kSheet},
    {TEX_BG_C, &sheets::fune::kSheet},
    {TEX_BOSS, &sheets::boss3::kSheet},
};

constexpr int32_t kCautionOnly = 999;
constexpr uint32_t kNoWindowFrame = 9500;  // without the message window the update ends here

Player* Ship() { return TaskFind<Player>(TASK_PLAYER, 0); }

// A falling particle of the sea spray: x = 240 + rand() % 400.
void Particle(float y) {
  const auto x = static_cast<float>(240 + std::rand() % 400);
  TaskNew<EnemyShot>(0.38f, SHOT_PARTICLE, x, y, 0.0f, 0.0f, 0, 0.0f);
}
void Spray(Scene&) {
  if (std::rand() % 5 == 2) Particle(0.0f);
}

void SendMusic(int32_t command, const char* path = nullptr) { SendMusicCommand(command, path, 0.0f); }

// The bars that drift down the sea: at x 120, 320 or 520 by the frame.
void Bar(Scene&) {
  // Frame 6000 leaves remainder 0 and gives x 120, 7000 leaves 1 and gives 320, 8000 leaves 2 and
  // gives 520, so bars started 1000 frames apart change lanes.
  TaskNew<Object>(0.5f, OBJ_BAR, 120.0f + 200.0f * static_cast<float>(g_stageFrame % 3u), -16.0f, 1.0f);
}

// A row holds a start frame, an action and, for a repeated action, the last frame or
// kEveryFrameOn. Rows are not sorted by frame: the one at 5001 stands before those at 1601.
constexpr TimelineRow kTimeline[] = {
    {0,
     [](Scene&) {
       if (Player* ship = Ship()) {
         ship->SetState(STATE_NORMAL);
         ship->SetShadowMode(SHADOW_LOW);
       }
       TaskNew<Object>(0.5f, OBJ_BAR, 120.0f, 60.0f, 1.0f);
       TaskNew<Object>(0.5f, OBJ_BAR, 560.0f, 220.0f, 1.0f);
       g_frameLag = 0;
     }},
    {1,
     [](Scene&) {
       const auto y = static_cast<float>(std::rand() % 300);  // drawn before x
       Particle(y);
     },
     29},
    {5, [](Scene& s) { s.ShowMessage(10, 24.0f, 100.0f, 400, 1, 0); }},
    {500, [](Scene& s) { s.ShowMessage(9, 0.0f, 200.0f, 500, 2, 1); }},
    {600, [](Scene&) { SendMusic(MUSIC_PLAY); }},
    {650, [](Scene&) { Scene::ShowBanner(MSG_STYLE_BANNER, "- STAGE 03 -", 190.0f, 1400); }},
    {1401, Spray, 1599},
    {3401, Spray, 3599},
    {5001,
     [](Scene& s) {
       // From 5001 on the bursts fall on 6401 to 6599, 8401 to 8599 and so on; 5401 is outside,
       // since 5401 % 2000 is 1401.
       const uint32_t m = g_stageFrame % 2000u;
       if (m >= 401 && m <= 599) Spray(s);
     },
     kEveryFrameOn},
    {1601,
     [](Scene&) {
       // Steps of 0.1 take the speed from 0.8 to 7.8 in about 70 frames, and the rest of the
       // window leaves it alone. The test precedes the addition, so the last step may overshoot
       // slightly.
       if (g_scrollSpeed < kStage3DashSpeed) g_scrollSpeed += 0.1f;
     },
     1999},
    {1611, [](Scene&) { PlaySe(SE_MK_DASH, 0, 1); }},
    {1601,
     [](Scene&) {
       // The period follows the current speed, so a ramp changes which frames qualify: at 7.8 it
       // is 900 and frame 1800 spawns.
       if (g_stageFrame % static_cast<uint32_t>(Stage3DrifterPeriod(g_scrollSpeed)) != 0u) return;
       TaskNew<Enemy>(0.36f, kStage3Drifter, static_cast<float>(300 + std::rand() % 340), -16.0f, 0.0f);
     },
     kEveryFrameOn},
    // The serpent: the spawner makes it and goes back to PHASE_PLAY.
    {1900,
     [](Scene& s) {
       g_stagePhase = PHASE_BOSS_REQUEST;
       g_bossStartFrame = 1900;
       s.ShowMessage(11, 224.0f, 100.0f, 450, 1, 0);
     }},
    {4801,
     [](Scene&) {
       if (g_scrollSpeed > kStage3CruiseSpeed) g_scrollSpeed -= 0.025f;
     },
     5399},
    {6000, Bar},
    {7000, Bar},
    {8000, Bar},
    {9000, Bar},
    {5001,
     [](Scene& s) {
       if (g_stagePhase == PHASE_BOSS && g_stageFrame % 500u == 0u) Bar(s);
     },
     kEveryFrameOn},
    {6600, [](Scene&) { TaskNew<EnemyM>(0.491f, KIND_LONG_SHIP, 480.0f, -256.0f, 0); }},
    {8800, [](Scene&) { SendMusic(MUSIC_FADE_OUT); }},
    {9398, [](Scene&) { SendMusic(MUSIC_STOP); }},
    {9399, [](Scene&) { SendMusic(MUSIC_LOAD, "DATA/music/boss3.ogg"); }},
    {9400,
     [](Scene&) {
       SendMusic(MUSIC_PLAY);
       SendMusic(MUSIC_G);
     }},
    {9401,
     [](Scene&) {
       g_stagePhase = PHASE_WARNING;
       Scene::ShowBanner(MSG_STYLE_WARNING, "WARNING", 200.0f, 2500);
     }},
    {9401,
     [](Scene& s) {
       if (s.kind == STAGE_MODE_PLAY && s.brightness > 148) --s.brightness;
       if (g_scrollSpeed < 4.0f) g_scrollSpeed += 0.025f;
     },
     10998},
    {9425, [](Scene&) { PlaySe(SE_MK_DASH, 0, 1); }},
    {kNoWindowFrame, [](Scene& s) { s.ShowMessage(14, 0.0f, 208.0f, 600, 2, 1); }},
    {9690, [](Scene&) { TaskNew<EnemyM>(0.7f, KIND_GIANT_SHIP, 832.0f, 100.0f, 0); }},
    {9850,
     [](Scene&) {
       // The rows at 9875 and 9900 repeat these five points, so a moved mark has to be changed in
       // all three.
       constexpr int32_t kAt[5][2] = {{220, 420}, {270, 388}, {320, 420}, {370, 388}, {420, 420}};
       for (const auto& p : kAt) TaskNew<Caution>(0.9f, kCautionOnly, p[0], p[1]);
     }},
    {9875,
     [](Scene&) {
       constexpr int32_t kAt[5][2] = {{220, 420}, {270, 388}, {320, 420}, {370, 388}, {420, 420}};
       for (const auto& p : kAt) TaskNew<Caution>(0.9f, kCautionOnly, p[0], p[1]);
     }},
    {9900,
     [](Scene&) {
       constexpr int32_t kAt[5][2] = {{220, 420}, {270, 388}, {320, 420}, {370, 388}, {420, 420}};
       for (const auto& p : kAt) TaskNew<Caution>(0.9f, kCautionOnly, p[0], p[1]);
     }},
    {12000,
     [](Scene&) {
       // Stage3::Update compares with the same literal 12000 to postpone the hand-over, so the two
       // must move together.
       g_stagePhase = PHASE_BOSS_REQUEST;
       g_bossStartFrame = 12000;
     }},
};

constexpr SceneSetup kSetup = [] {
  SceneSetup s;
  s.sheets = kSheets;
  s.timeline = kTimeline;
  s.stageNo = STAGE_3;
  s.brightness = 192;
  s.scrollSpeed = kStage3CruiseSpeed;
  s.progressStage = 3;
  s.startPhase = PHASE_PLAY;
  s.tune = nullptr;  // loaded below, played at 600
  s.parallaxDivisor = -10;
  return s;
}();

constexpr float kTile = 32.0f;

uint32_t Grey(int32_t grey, uint8_t a = 255) { return Argb(a, grey, grey, grey); }

// Cell c of the sea row: the surface (32 texels high) or the overlay (31).
Rect SeaCell(int32_t c, int32_t height) {
  Rect r = RegionRect(bg::kSeaSurfaceOverlayFrames0_7, c & 7);
  r.bottom = r.top + height;
  return r;
}

int32_t ShipParallax(int32_t current) {
  TaskInfo ship;
  // Without a ship the last shift is kept, so the layers do not jump. A ship at x 420 gives 100 /
  // -10 = -10 and one at 220 gives 10: the scenery moves against the ship.
  if (!ShipInfo(&ship)) return current;
  return static_cast<int32_t>(ship.x - 320.0f) / -10;
}

}  // namespace

// The fraction is dropped before the sum: 0.8 gives (0 + 2) * 100 = 200 and 7.8 gives (7 + 2) *
// 100 = 900, so a faster scroll spawns less often. The + 2 keeps this divisor above zero for
// speeds above -2.
int32_t Stage3DrifterPeriod(float scrollSpeed) { return (static_cast<int32_t>(scrollSpeed) + 2) * 100; }

Stage3::Stage3(int32_t mode) noexcept : Scene(SCENE_STAGE3, mode, kSetup) {
  tally.brightnessFloor = 128;
  surfaceCell = 0;
  alpha = 255;
  scrollOffset = 0.0f;
  driftOffset = 32.0f;
  TaskNew<StageBG3>(0.39f, 0);
  StartScene();
  SendMusic(MUSIC_LOAD, "DATA/music/STAGE3-1.ogg");
}

void Stage3::Update() {
  const uint32_t frame = g_stageFrame;
  const bool request = frame == 12000;
  RunTimeline();
  // While no window task exists, leaving here skips the hand-over, the scrolling and CountFrame.
  if (frame == kNoWindowFrame && TaskFind(TASK_CONTROL_MESSAGE, 0) == nullptr) return;
  // The boss request's frame leaves the phase steps to the next one.
  if (!request && RunHandOver() == HANDOVER_STOP) return;
  if (scrollOffset >= 32.0f) scrollOffset -= 32.0f;
  if (driftOffset <= 0.0f) driftOffset += 32.0f;
  CountFrame();
  if (g_stageFrame % 8u == 0u) surfaceCell = (surfaceCell + 1) % 8;
  scrollOffset += g_scrollSpeed + 0.2f;
  driftOffset -= 0.1f;
  UpdateParallax();
}

void Stage3::Draw(SpriteBatch* sprite) {
  const Rect src = SeaCell(surfaceCell, 32);
  const uint32_t colour = Grey(brightness);
  const float px = static_cast<float>(counter2) + driftOffset;
  // Rows stand 31 apart under 32-texel cells, so neighbours overlap by one pixel and show no seam.
  // The columns beyond both sides leave room for the drift and the parallax.
  for (int32_t r = 0; r < 17; ++r) {
    for (int32_t c = -1; c <= 22; ++c) {
      DrawSprite(sprite, TEX_BG_A, src, 16.0f, 16.0f, 31.0f * c - 16.0f + px, 31.0f * r - 32.0f + scrollOffset, colour);
    }
  }
}

StageBG3::StageBG3(int32_t kind_) noexcept {
  type = TASK_BACKGROUND;
  kind = kind_;
  state = 0;
  alpha = 0;
  counter = 0;
  counter2 = 0;
  if (!LoadGroundMap("DATA/map/stage3-1.kmap", ground, kRepeatingLayer)) g_gameMode = MODE_LOAD_ERROR;
  ground.Start(kRepeatingLayer);
}

void StageBG3::Update() {
  if (overlayOffset >= 32.0f) overlayOffset -= 32.0f;
  if (overlayDrift <= 0.0f) overlayDrift += 32.0f;
  ground.Step();
  if (stripOffsetNear >= 64.0f) stripOffsetNear -= 64.0f;
  if (stripOffsetFar >= 64.0f) stripOffsetFar -= 64.0f;
  if (g_stageFrame % 12u == 0u) overlayCell = (overlayCell + 1) % 8;
  // This dims the map, its shadow and the overlay; the strips and the column are drawn with fixed
  // greys.
  if (g_stagePhase == PHASE_TALLY && brightness > 96) --brightness;
  // The layers get depth from different rates: at a scroll speed of 0.8 the overlay gains 1.0 a
  // frame, the map 0.8, the near strips 0.7 and the far strips 0.6.
  overlayOffset += g_scrollSpeed + 0.2f;
  overlayDrift -= 0.1f;
  ground.offset += g_scrollSpeed;
  stripOffsetNear += g_scrollSpeed - 0.1f;
  stripOffsetFar += g_scrollSpeed - 0.2f;
  counter2 = ShipParallax(counter2);
}

// Paints back to front: strips, column, the map's shadow, the overlay, then the map. The shadow
// must come before the overlay to look sunk in the water, while the tiles stay clear of it.
void StageBG3::Draw(SpriteBatch* sprite) {
  const float parallax = static_cast<float>(counter2);
  const Rect nearStrip = RegionRect(bg::kStripsNearFar, 0);
  const Rect farStrip{nearStrip.left + 32, nearStrip.top, nearStrip.right, nearStrip.bottom};
  struct Strip {
    const Rect* src;
    float x;
    float offset;
    int32_t grey;
  };
  // Strips further away are darker and take a smaller share of the parallax. With counter2 = 20
  // the integer divisions give x 237, 230, 186 and 164.
  const Strip strips[4] = {
      {&farStrip, static_cast<float>(counter2 / 4 + 232), stripOffsetFar, 142},
      {&farStrip, static_cast<float>(counter2 / 3 + 224), stripOffsetFar, 160},
      {&nearStrip, static_cast<float>(counter2 / 2 + 176), stripOffsetNear, 192},
      {&nearStrip, parallax + 144.0f, stripOffsetNear, 212},
  };
  for (const Strip& s : strips) {
    for (int32_t i = 0; i < 9; ++i) {
      DrawSprite(sprite, TEX_BG_A, *s.src, 16.0f, 16.0f, s.x, 64.0f * i - 64.0f + s.offset, Grey(s.grey));
    }
  }
  const Rect column = RegionRect(bg::kColumnPiece, 0);
  for (int32_t k = 3; k <= 4; ++k) {
    for (int32_t i = 0; i < 16; ++i) {
      DrawSprite(sprite, TEX_BG_A, column, 16.0f, 16.0f, kTile * k - 16.0f + parallax, kTile * i - 16.0f, Grey(212));
    }
  }
  const int32_t width = ground.Columns();
  // The map's shadow: a tile with open sea two columns to its right.
  if (state == 0) {
    ground.ForEachRow([&](const int32_t* cells, float cy) {
      for (int32_t c = 0; c < 20 && c + 2 < width; ++c) {
        if (cells[c] == 0 || cells[c + 2] != 0) continue;
        DrawMapTile(sprite, TEX_BG_A, cells[c], kTile * c - 8.0f + parallax, cy + 8.0f, brightness);
      }
    });
  }
  // Cells 31 texels high meet the 31-pixel row step exactly. The veil is half transparent, so
  // overlapping rows would blend twice and show as lines.
  const Rect overlay = SeaCell(overlayCell, 31);
  const uint32_t veil = Grey(brightness, 128);
  for (int32_t r = 0; r < 17; ++r) {
    for (int32_t c = -1; c <= 21; ++c) {
      DrawSprite(sprite, TEX_BG_A, overlay, 16.0f, 16.0f, kTile * c - 16.0f + parallax + overlayDrift,
                 31.0f * r - 32.0f + overlayOffset, veil);
    }
  }
  if (state != 0) return;
  ground.ForEachRow([&](const int32_t* cells, float cy) {
    for (int32_t c = 0; c < width; ++c) {
      if (cells[c] != 0) DrawMapTile(sprite, TEX_BG_A, cells[c], kTile * c - 16.0f + parallax, cy, brightness);
    }
  });
}
