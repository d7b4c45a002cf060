#include "scenes/stages/stage1/stage1.h"

#include <cstdlib>

#include "combat/large/enemy_m.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/music.h"
#include "core/audio/sound.h"
#include "core/data/sheets/tiles.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"
#include "platform/sprite.h"
#include "scenes/front/control_message.h"
#include "scenes/stages/stage_bg.h"

namespace {

constexpr SceneSetup kSetup = [] {
  SceneSetup s;
  s.stageNo = STAGE_1;
  s.brightness = 255;
  s.scrollSpeed = 1.0f;
  s.progressStage = 0;  // stage 1 raises no progress digit
  s.startPhase = PHASE_IDLE;
  s.tune = "DATA/music/STAGE1-1.ogg";
  s.tuneParam = 500.0f;
  s.placeShip = 0;  // the ship glides in from below on its own
  s.parallaxDivisor = -10;
  return s;
}();

inline constexpr int32_t kScreenRows = 16;
inline constexpr int32_t kColumns = 22;
inline constexpr float kTile = 32.0f;

// The clouds of frame 0: kind, x, y, speed, colour, priority.
struct CloudRow {
  int32_t kind;
  float x, y, speed;
  int32_t colour;
  float priority;
};
constexpr CloudRow kOpeningClouds[] = {
    {0, 410.0f, 100.0f, 3.5f, 250, 0.42f}, {0, 250.0f, 100.0f, 3.75f, 255, 0.48f},
    {6, 510.0f, 280.0f, 3.25f, 250, 0.42f}, {1, 200.0f, 450.0f, 3.0f, 240, 0.41f},
    {2, 150.0f, 350.0f, 3.0f, 240, 0.41f},  {4, 300.0f, 150.0f, 2.5f, 230, 0.40f},
};

// The clouds that keep coming, by r = rand() % 13: speed and priority.
struct RandomCloud {
  float speed;
  float priority;
};
constexpr RandomCloud kRandomClouds[13] = {
    {4.0f, 0.43f},  {3.0f, 0.41f},   {3.0f, 0.41f},   {3.0f, 0.41f},   {2.75f, 0.40f},
    {2.75f, 0.40f}, {3.5f, 0.42f},   {2.0f, 0.301f},  {2.0f, 0.301f},  {2.0f, 0.301f},
    {2.0f, 0.301f}, {4.25f, 0.44f},  {4.25f, 0.44f},
};

// The edge pieces of the fold: sheet columns from the top row, left to right.
constexpr int32_t kEdgeColumns[8] = {7, 6, 5, 4, 4, 3, 3, 3};

// The carrier picture: 8 x 12 cells, rows 6-11 the cells 16-63 in order.
constexpr int32_t kMotherTop[6][8] = {
    {0, 0, 2, 3, 4, 0, 0, 0},     {0, 0, 10, 11, 12, 13, 0, 0}, {0, 0, 18, 19, 20, 21, 0, 0},
    {0, 0, 10, 11, 20, 29, 0, 0}, {0, 0, 18, 19, 20, 37, 0, 0}, {0, 9, 10, 11, 28, 29, 0, 0},
};

int32_t Triangle(int32_t k) { return k * (k + 1) / 2; }

Rect TileRect(int32_t t) { return CellRect(t, 32, 32, 8); }

ControlMessage* MessageWindow() { return TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0); }
Player* Ship() { return TaskFind<Player>(TASK_PLAYER, 0); }

void Show(int32_t index, float x, float y, int32_t frames, int32_t perChar, int32_t centred) {
  if (ControlMessage* w = MessageWindow()) w->Show(index, x, y, frames, perChar, centred);
}

}  // namespace

Stage1::Stage1(int32_t mode) noexcept : Scene(SCENE_STAGE1, mode, kSetup) {
  g_runFlag = RUN_FROM_STAGE1;
  LoadTexture("DATA/KDAT/a-bg1-1.kdat", 256, 256, TEX_BG_A);
  LoadTexture("DATA/KDAT/a-kumo1.kdat", 512, 512, TEX_CLOUD);
  LoadTexture("DATA/KDAT/a-kumo1-s.kdat", 512, 512, TEX_BG_D);
  LoadTexture(g_difficulty == DIFF_EASY ? "DATA/KDAT/a-mother1.kdat" : "DATA/KDAT/a-mother1-3.kdat", 256, 256,
              TEX_BG_C);
  LoadTexture("DATA/KDAT/a-boss1.kdat", 256, 256, TEX_BOSS);
  // A floor shorter than the screen cannot be drawn: it is refused like a
  // broken file.
  if (LoadSceneMap("DATA/map/stage1-1.kmap", &map.cell[0][0], map.kRows, map.kCols, &map.w, &map.h,
                   sheets::kTileCount - 1) &&
      map.h < kScreenRows) {
    map.h = 0;
    g_gameMode = MODE_LOAD_ERROR;
  }
  mapRow = map.h;
  y = 0.0f;
  StartScene();
}

bool Stage1::Opening() {
  if (openingDone == 0) {
    openingDone = 1;
    for (const CloudRow& c : kOpeningClouds) TaskNew<StageBG>(c.priority, c.kind, c.x, c.y, c.speed, c.colour);
    TaskNew<mother>(0.49f, 520.0f, 320.0f);
    Show(g_difficulty == DIFF_EASY ? 0 : 30, 24.0f, 100.0f, 500, 1, 0);
    if (Player* ship = Ship()) ship->SetShadowMode(SHADOW_NEAR);
    g_frameLag = 0;
  }
  return MessageWindow() != nullptr && Ship() != nullptr;
}

void Stage1::LaunchGlide(Player* ship) {
  const uint32_t f = g_stageFrame;
  if (ship == nullptr) return;
  if (f >= 300 && f <= 357) {
    y -= 0.1f;
    ship->Move(0.0f, y);
  } else if (f >= 358 && f <= 449) {
    y += 0.1f;
    ship->Move(-1.2f, y);
    ship->SetShadowMode(SHADOW_NONE);
  } else if (f >= 450 && f <= 600 && g_stagePhase == PHASE_NO_CONTROL) {
    if (ship->x >= 320.0f) {
      ship->Move(-1.25f, y);
    } else {
      ship->Move(0.0f, 2.0f);
      if (ship->counter == 0) g_stagePhase = PHASE_PLAY;
    }
  } else if (f == 601 && g_stagePhase == PHASE_NO_CONTROL) {
    // The glide always hands control back, even if it ended away from the
    // middle with the ship still banking.
    g_stagePhase = PHASE_PLAY;
  }
}

void Stage1::Timeline() {
  const uint32_t f = g_stageFrame;
  Player* ship = Ship();
  if (f < 255 && ship != nullptr) ship->Recharge();
  if (f == 300) {
    g_stagePhase = PHASE_NO_CONTROL;
    PlaySe(SE_KASOKU, 0, 1);
  }
  LaunchGlide(ship);
  if (f == 500) Show(1, 0.0f, 200.0f, 500, 2, 1);
  if (f == 650) TaskNew<message>(0.9f, 2, "- STAGE 01 -", 320.0f, 190.0f, 1300, 1);
  if (f == 1200) state = 1;
  if (f == 4400 && g_bossStartFrame == 3) {
    TaskNew<EnemyM>(0.65f, 101, 320.0f, -48.0f, 0);
    if (auto* score = TaskFind<Score>(TASK_SCORE, 0)) score->Count(STAT_APPEARED);
  }
  if (f >= 5401 && kind == STAGE_MODE_PLAY && brightness > 200) --brightness;
  if (f == 5500) {
    g_stagePhase = PHASE_WARNING;
    TaskNew<message>(0.9f, 8, "WARNING", 320.0f, 200.0f, 2500, 1);
  }
  if (f == 5600) Show(7, 0.0f, 208.0f, 600, 2, 1);
  if (f == 5998) SendMusicCommand(MUSIC_STOP, nullptr, 0.0f);
  if (f == 5999) SendMusicCommand(MUSIC_LOAD, "DATA/music/boss1.ogg", 0.0f);
}

void Stage1::SpawnScenery() {
  const uint32_t f = g_stageFrame;
  if (f >= 51 && std::rand() % 20 == 7 && TaskCount(TASK_BACKGROUND) < 40) {
    const int32_t r = std::rand() % 13;
    const RandomCloud& c = kRandomClouds[r];
    TaskNew<StageBG>(c.priority, r, 0.0f, 0.0f, c.speed, brightness);
  }
  if (f >= 1201 && std::rand() % 20 == 7 && TaskCount(TASK_DECOR) < 80) {
    const float px = static_cast<float>(std::rand() % 240);
    TaskNew<StageBG>(0.31f, static_cast<int32_t>(SBG_DRIFT), px, -32.0f, g_scrollSpeed, brightness);
  }
}

void Stage1::FoldStep() {
  if (state != 1) return;
  ++foldTimer;
  if (foldTimer <= 1) return;
  foldTimer = 0;
  if (foldPos < foldLimit) {
    ++foldPos;
    return;
  }
  if (foldLimit > 0) {
    foldShift += foldPos + 1;
    foldPos = 0;
    --foldLimit;
  }
  if (foldCount < 22) {
    foldSpread += foldCount + 1;
    ++foldCount;
  }
}

void Stage1::Update() {
  // The opening runs once; while the ship or the message window is still
  // missing the frame stays at 0 and nothing else runs.
  if (g_stageFrame == 0 && !Opening()) return;
  Timeline();
  if (g_stageFrame == 6000) {
    SendMusicCommand(MUSIC_PLAY, nullptr, 0.0f);
    SendMusicCommand(MUSIC_G, nullptr, 0.0f);
    g_bossStartFrame = static_cast<int32_t>(g_stageFrame) - 500;
    g_stagePhase = PHASE_BOSS_REQUEST;
  } else if (RunHandOver() == HANDOVER_STOP) {
    return;
  }
  SpawnScenery();
  if (map.h > 0 && scrollOffset == kTile) {
    --mapRow;
    scrollOffset = 0.0f;
    if (mapRow < 0) mapRow = map.h - 1;
  }
  Player* ship = Ship();
  if (ship == nullptr) return;
  if (kind == STAGE_MODE_PLAY && ship->state != STATE_PLAYER_DOWN) CountFrame();
  scrollOffset += g_scrollSpeed;
  FoldStep();
  UpdateParallax();
}

void Stage1::DrawTile(SpriteBatch* sprite, int32_t tile, float cx, float cy) const {
  DrawSprite(sprite, TEX_BG_A, TileRect(tile), 16.0f, 16.0f, cx, cy, Argb(255, brightness, brightness, brightness));
}

void Stage1::DrawRow(SpriteBatch* sprite, int32_t row, float cy) const {
  const float parallax = static_cast<float>(counter2);
  const int32_t* cells = map.cell[row];
  const int32_t width = map.w < kColumns ? map.w : kColumns;
  if (state == 0) {
    for (int32_t c = 0; c < width; ++c) DrawTile(sprite, cells[c], kTile * c - 16.0f + parallax, cy);
    return;
  }
  if (mapRow >= kScreenRows) {
    int32_t c = 0;
    for (; c < foldLimit - foldPos && c < width; ++c) {
      DrawTile(sprite, cells[c], static_cast<float>((33 - foldCount) * c - 16 + foldPos + foldShift) + parallax, cy);
    }
    for (; c < 22 - foldCount && c < width; ++c) {
      DrawTile(sprite, cells[c],
               kTile * c - 16.0f + parallax + static_cast<float>((22 - foldCount - c) * foldCount + foldSpread), cy);
    }
    for (c = 22 - foldCount; c < width; ++c) {
      DrawTile(sprite, cells[c], kTile * c - 16.0f + parallax + static_cast<float>(Triangle(22 - c)), cy);
    }
  } else {
    for (int32_t c = 0; c < width; ++c) {
      DrawTile(sprite, cells[c], kTile * c - 16.0f + parallax + static_cast<float>(Triangle(22 - c)), cy);
    }
  }
  for (int32_t k = 0; k < 8; ++k) {
    const float ex = static_cast<float>(foldPos + foldShift - 47 - 32 * k) + parallax;
    DrawTile(sprite, kEdgeColumns[k], ex, cy);
  }
}

void Stage1::Draw(SpriteBatch* sprite) {
  if (map.h <= 0) return;
  for (int32_t r = 0; r < kScreenRows; ++r) {
    int32_t row = mapRow - kScreenRows + r;
    if (row < 0) row += map.h;  // the first rows wrap to the map's end
    if (row < 0 || row >= map.h) continue;
    DrawRow(sprite, row, kTile * r - 16.0f + scrollOffset);
  }
}

mother::mother(float px, float py) noexcept {
  type = TASK_BACKGROUND;
  x = px - 112.0f;
  y = py - 112.0f;
  alpha = 0;
  counter = 0;
  counter2 = 0;
  srcRect[2] = 256.0f;
  srcRect[3] = 256.0f;
}

void mother::Update() {
  if (scaleX > 1.0f) {
    scaleX -= 0.02f;
    scaleY -= 0.02f;
    y -= 0.75f;
  }
  if (g_stageFrame > 300) {
    ++counter;
    y += 3.0f;
    x += 0.2f;
  }
  if (counter > 150) Delete();
}

void mother::Draw(SpriteBatch* sprite) {
  if (sprite == nullptr || scaleX <= 0.0f || scaleY <= 0.0f) return;
  const Vec2 scaling{scaleX, scaleY};
  sprite->SetTransform(MatrixTransformation2D(nullptr, 0.0f, &scaling, nullptr, 0.0f, nullptr));
  for (int32_t r = 0; r < 12; ++r) {
    for (int32_t c = 0; c < 8; ++c) {
      const int32_t t = r < 6 ? kMotherTop[r][c] : 16 + 8 * (r - 6) + c;
      DrawSprite(sprite, TEX_BG_C, TileRect(t), 16.0f, 16.0f, x / scaleX + kTile * c, y / scaleY + kTile * r,
                 0xFFFFFFFFu);
    }
  }
  // The lamps pulse with a period of 101 frames (the pulse runs in the draw).
  ++counter2;
  if (counter2 <= 50) {
    alpha = static_cast<uint8_t>(alpha + 5);
  } else if (counter2 <= 100) {
    alpha = static_cast<uint8_t>(alpha - 5);
  } else {
    alpha = 0;
    counter2 = 0;
  }
  for (int32_t i = 0; i < 10; ++i) {
    DrawSprite(sprite, TEX_BG_C, Rect{224, 0, 256, 32}, 16.0f, 16.0f, x / scaleX + 94.0f,
               y / scaleY + 16.0f + kTile * i, Argb(0x80, alpha, 255, 255));
  }
  sprite->SetTransform(Matrix2D::Identity());
}
