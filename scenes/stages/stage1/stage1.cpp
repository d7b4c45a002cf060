#include "scenes/stages/stage1/stage1.h"

#include "combat/large/enemy_m.h"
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

namespace {

constexpr SceneSheet kSheets[] = {
    {TEX_BG_A, &sheets::bg1_1::kSheet},
    {TEX_CLOUD, &sheets::kumo1::kSheet},
    {TEX_BG_D, &sheets::kumo1_s::kSheet},
    {TEX_BG_C, &sheets::mother1_3::kSheet, &sheets::mother1::kSheet},
    {TEX_BOSS, &sheets::boss1::kSheet},
};

Player* Ship() { return TaskFind<Player>(TASK_PLAYER, 0); }

// The launch: the ship flies out of the carrier and glides to the middle
// (the glide speed is the director's y). A ship shot down meanwhile is left
// to the player controller; the glide goes on with the next one.
void LaunchGlide(Scene& s) {
  const uint32_t f = g_stageFrame;
  Player* ship = Ship();
  if (ship == nullptr || ship->state == STATE_PLAYER_DOWN) return;
  if (f <= 357) {
    s.y -= 0.1f;
    ship->Move(0.0f, s.y);
  } else if (f <= 449) {
    s.y += 0.1f;
    ship->Move(-1.2f, s.y);
    ship->SetShadowMode(SHADOW_NONE);
  } else if (f <= 600 && g_stagePhase == PHASE_NO_CONTROL) {
    if (ship->x >= 320.0f) {
      ship->Move(-1.25f, s.y);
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

constexpr TimelineRow kTimeline[] = {
    {0,
     [](Scene&) {
       if (Player* ship = Ship()) ship->Recharge();
     },
     254},
    {300,
     [](Scene&) {
       g_stagePhase = PHASE_NO_CONTROL;
       PlaySe(SE_KASOKU, 0, 1);
     }},
    {300, LaunchGlide, 601},
    {500, [](Scene& s) { s.ShowMessage(1, 0.0f, 200.0f, 500, 2, 1); }},
    {650, [](Scene&) { Scene::ShowBanner(MSG_STYLE_BANNER, "- STAGE 01 -", 190.0f, 1300); }},
    {1200, [](Scene& s) { s.state = 1; }},  // the fold starts
    {4400,
     [](Scene&) {
       // The large carrier comes only after exactly three of the special kills.
       if (g_bossStartFrame != 3) return;
       TaskNew<EnemyM>(0.65f, 101, 320.0f, -48.0f, 0);
       if (auto* score = TaskFind<Score>(TASK_SCORE, 0)) score->Count(STAT_APPEARED);
     }},
    {5401,
     [](Scene& s) {
       if (s.kind == STAGE_MODE_PLAY && s.brightness > 200) --s.brightness;
     },
     kEveryFrameOn},
    {5500,
     [](Scene&) {
       g_stagePhase = PHASE_WARNING;
       Scene::ShowBanner(MSG_STYLE_WARNING, "WARNING", 200.0f, 2500);
     }},
    {5600, [](Scene& s) { s.ShowMessage(7, 0.0f, 208.0f, 600, 2, 1); }},
    {5998, [](Scene&) { SendMusicCommand(MUSIC_STOP, nullptr, 0.0f); }},
    {5999, [](Scene&) { SendMusicCommand(MUSIC_LOAD, "DATA/music/boss1.ogg", 0.0f); }},
    // The boss request: the spawner answers it in the same frame, and the
    // phase leaves the hand-over nothing to do in it.
    {6000,
     [](Scene&) {
       SendMusicCommand(MUSIC_PLAY, nullptr, 0.0f);
       SendMusicCommand(MUSIC_G, nullptr, 0.0f);
       g_bossStartFrame = static_cast<int32_t>(g_stageFrame) - 500;
       g_stagePhase = PHASE_BOSS_REQUEST;
     }},
};

// The clouds of frame 0.
constexpr PiecePlacement kOpeningClouds[] = {
    {0, 410.0f, 100.0f, 3.5f, 250, 0.42f}, {0, 250.0f, 100.0f, 3.75f, 255, 0.48f},
    {6, 510.0f, 280.0f, 3.25f, 250, 0.42f}, {1, 200.0f, 450.0f, 3.0f, 240, 0.41f},
    {2, 150.0f, 350.0f, 3.0f, 240, 0.41f},  {4, 300.0f, 150.0f, 2.5f, 230, 0.40f},
};

// The clouds that keep coming, by r = rand() % 13, and the drift pieces.
constexpr PieceChoice kRandomClouds[13] = {
    {0, 4.0f, 0.43f},   {1, 3.0f, 0.41f},   {2, 3.0f, 0.41f},   {3, 3.0f, 0.41f},   {4, 2.75f, 0.40f},
    {5, 2.75f, 0.40f},  {6, 3.5f, 0.42f},   {7, 2.0f, 0.301f},  {8, 2.0f, 0.301f},  {9, 2.0f, 0.301f},
    {10, 2.0f, 0.301f}, {11, 4.25f, 0.44f}, {12, 4.25f, 0.44f},
};
constexpr PieceChoice kDrift[] = {{SBG_DRIFT, 0.0f, 0.31f}};
constexpr PieceRule kPieces[] = {
    {51, 20, TASK_BACKGROUND, 40, kRandomClouds, 0, 0.0f, 0, kSceneBrightness},
    {1201, 20, TASK_DECOR, 80, kDrift, 240, -32.0f, 1, kSceneBrightness},
};

constexpr SceneSetup kSetup = [] {
  SceneSetup s;
  s.sheets = kSheets;
  s.timeline = kTimeline;
  s.pieces = kPieces;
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

inline constexpr int32_t kColumns = 22;
inline constexpr float kTile = 32.0f;

// The edge pieces of the fold: sheet columns from the top row, left to right.
constexpr int32_t kEdgeColumns[8] = {7, 6, 5, 4, 4, 3, 3, 3};

// The carrier picture: 8 x 12 cells, rows 6-11 the cells 16-63 in order.
constexpr int32_t kMotherTop[6][8] = {
    {0, 0, 2, 3, 4, 0, 0, 0},     {0, 0, 10, 11, 12, 13, 0, 0}, {0, 0, 18, 19, 20, 21, 0, 0},
    {0, 0, 10, 11, 20, 29, 0, 0}, {0, 0, 18, 19, 20, 37, 0, 0}, {0, 9, 10, 11, 28, 29, 0, 0},
};

int32_t Triangle(int32_t k) { return k * (k + 1) / 2; }

ControlMessage* MessageWindow() { return TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0); }

}  // namespace

Stage1::Stage1(int32_t mode) noexcept : Scene(SCENE_STAGE1, mode, kSetup) {
  g_runFlag = RUN_FROM_STAGE1;
  LoadSceneMap("DATA/map/stage1-1.kmap", ground, kDrawnGround);
  y = 0.0f;
  StartScene();
}

bool Stage1::Opening() {
  if (openingDone == 0) {
    openingDone = 1;
    CreatePieces(kOpeningClouds);
    TaskNew<mother>(0.49f, 520.0f, 320.0f);
    ShowMessage(g_difficulty == DIFF_EASY ? 0 : 30, 24.0f, 100.0f, 500, 1, 0);
    if (Player* ship = Ship()) ship->SetShadowMode(SHADOW_NEAR);
    g_frameLag = 0;
  }
  return MessageWindow() != nullptr && Ship() != nullptr;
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
  RunTimeline();
  if (RunHandOver() == HANDOVER_STOP) return;
  SpawnPieces();
  ground.Step();
  Player* ship = Ship();
  if (ship == nullptr) return;
  if (kind == STAGE_MODE_PLAY && ship->state != STATE_PLAYER_DOWN) CountFrame();
  ground.offset += g_scrollSpeed;
  FoldStep();
  UpdateParallax();
}

void Stage1::DrawTile(SpriteBatch* sprite, int32_t tile, float cx, float cy) const {
  DrawMapTile(sprite, TEX_BG_A, tile, cx, cy, brightness);
}

void Stage1::DrawRow(SpriteBatch* sprite, const int32_t* cells, float cy) const {
  const float parallax = static_cast<float>(counter2);
  const int32_t width = ground.Columns();
  if (state == 0) {
    for (int32_t c = 0; c < width; ++c) DrawTile(sprite, cells[c], kTile * c - 16.0f + parallax, cy);
    return;
  }
  if (ground.mapRow >= kMapScreenRows) {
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
  ground.ForEachRow([&](const int32_t* cells, float cy) { DrawRow(sprite, cells, cy); });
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
      DrawSprite(sprite, TEX_BG_C, MapTileRect(t), 16.0f, 16.0f, x / scaleX + kTile * c, y / scaleY + kTile * r,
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
