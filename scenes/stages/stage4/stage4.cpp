/*
 * Directs a stage that begins with a fast dash and also serves, in its title modes, as a plain
 * scrolling backdrop. In play mode an update runs the timeline, then the special bonus, then the
 * phase hand-over, and scrolls last; either of two early exits leaves g_stageFrame where it was.
 * The timeline creates the ground, the floating pieces and the map rows as separate tasks, which
 * afterwards follow g_scrollSpeed, g_scrollX and g_stagePhase by themselves. g_bossStartFrame has
 * two uses: a bonus counter from frame 7000 and the boss's start frame later.
 */
#include "scenes/stages/stage4/stage4.h"

#include <cstdlib>

#include "combat/enemies/caution.h"
#include "combat/enemies/enemy.h"
#include "combat/large/enemy_m.h"
#include "combat/player/option.h"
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
#include "scenes/stages/object.h"
#include "scenes/stages/stage_bg2.h"

namespace {

// The two copies of the picture are 512 apart and wrap by 1023.
inline constexpr float kWrapAt = 768.0f;
inline constexpr float kWrapBy = 1023.0f;

constexpr int32_t KIND_CAUTION_ONLY = 999;
constexpr int32_t KIND_BATTLESHIP = 220;
constexpr int32_t KIND_ESCORT = 600;
constexpr int32_t KIND_MAP_ENEMY = 651;

Player* Ship() { return TaskFind<Player>(TASK_PLAYER, 0); }
// The cast is unchecked. It holds because kTimeline is put into kPlaySetup alone, and that setup
// is passed to Scene by Stage4.
Stage4& Director(Scene& s) { return static_cast<Stage4&>(s); }

void Cautions(std::initializer_list<int32_t> xs, int32_t y) {
  for (int32_t x : xs) TaskNew<Caution>(kCautionPriority, KIND_CAUTION_ONLY, x, y);
}

void SendMusic(int32_t command, const char* path = nullptr, float param = 0.0f) {
  SendMusicCommand(command, path, param);
}

constexpr TimelineRow kTimeline[] = {
    {0,
     [](Scene& s) {
       if (Player* ship = Ship()) {
         ship->SetState(STATE_PLAYER_ESCAPE);
         ship->SetShadowMode(SHADOW_NONE);
       }
       TaskNew<option>(kBoosterPriority, OPTION_BOOSTER_RIGHT, 0.0f, 0.0f, 0);
       TaskNew<option>(kBoosterPriority, OPTION_BOOSTER_LEFT, 0.0f, 0.0f, 0);
       g_frameLag = 0;
       s.ShowMessage(16, 24.0f, 100.0f, 400, 1, 0);
     }},
    // The dash brakes to the slow scroll (8.0 to 0.5 by frame 600).
    {kStage4BrakeFrom,
     [](Scene&) {
       if (g_scrollSpeed > 0.5f) g_scrollSpeed -= 0.025f;
     },
     999},
    {601,
     [](Scene&) {
       // The ship leaves the escape state set at frame 0 one frame after braking ends: 7.5 at
       // 0.025 a frame takes the 300 frames from 301 to 600.
       if (Player* ship = Ship()) ship->SetState(STATE_NORMAL);
     }},
    {350, [](Scene&) { TaskNew<StageBG4_2>(0.45f, 1, 96.0f, 96.0f, 1.0f, TEX_BG_C); }},
    {400, [](Scene& s) { s.ShowMessage(12, 0.0f, 200.0f, 500, 2, 1); }},
    {530, [](Scene&) { Scene::ShowBanner(MSG_STYLE_BANNER, "- STAGE 04 -", 190.0f, 1400); }},
    {650, [](Scene&) { TaskNew<Enemy>(0.44f, KIND_BATTLESHIP, 320.0f, 608.0f, 0.0f); }},
    {700, [](Scene&) { Cautions({30, 130, 230, 330, 430, 530, 630}, 0); }},
    {720, [](Scene&) { Cautions({80, 180, 280, 380, 480, 580}, 16); }},
    // Eleven formations, on 1599, 1999, ... 5599.
    {1501,
     [](Scene&) {
       if ((g_stageFrame + 1u) % 400u == 0u) Stage4::Formation(static_cast<float>(std::rand() % 640));
     },
     5799},
    {2501,
     [](Scene& s) {
       if (s.kind == STAGE_MODE_PLAY && s.brightness > 192) --s.brightness;
     },
     kEveryFrameOn},
    {kStage4MapFrom,
     [](Scene& s) {
       // Multiples of 63 in the window run from 6363 to 13797. At the slow scroll of 0.5 the field
       // moves 31.5 pixels in 63 frames, just under one 32-pixel cell, so rows join without a gap.
       if (g_stageFrame % kStage4MapEvery == 0u) Director(s).LayMapRow();
     },
     kStage4MapTo},
    {7000, [](Scene&) { g_bossStartFrame = kStage4SpecialStart; }},
    {kStage4WarningFrame,
     [](Scene&) {
       g_stagePhase = PHASE_WARNING;
       Scene::ShowBanner(MSG_STYLE_WARNING, "WARNING", 200.0f, 2500);
     }},
    {13700,
     [](Scene& s) {
       // With no message window the update stops before ++g_stageFrame. The stage therefore stays
       // on 13700 and tries this row again in the next update.
       if (TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0) == nullptr) {
         Director(s).endUpdate = 1;
         return;
       }
       s.ShowMessage(15, 0.0f, 208.0f, 600, 2, 1);
     }},
    {13701,
     [](Scene&) {
       if (g_scrollSpeed < 4.0f) g_scrollSpeed += 0.025f;
     },
     14699},
    {13898, [](Scene&) { SendMusic(MUSIC_STOP); }},
    {13899, [](Scene&) { SendMusic(MUSIC_LOAD, "DATA/music/boss4.ogg"); }},
    {13900,
     [](Scene&) {
       SendMusic(MUSIC_PLAY);
       SendMusic(MUSIC_G);
     }},
    {kStage4BossFrame,
     [](Scene&) {
       g_stagePhase = PHASE_BOSS_REQUEST;
       g_bossStartFrame = static_cast<int32_t>(kStage4BossFrame);
     }},
};

// The special bonus: thirty counted events after the counter is set at 7000.
void SpecialBonus(Scene& s) {
  // The count starts at 100, so 130 stands for thirty events. Setting it to 0 after paying keeps
  // the next update from paying again.
  if (g_stageFrame == 7000 || g_bossStartFrame != kStage4SpecialCount) return;
  PlaySe(SE_ONEUP, 0, 1);
  Scene::ShowBanner(MSG_STYLE_BANNER, "SPECIAL BONUS!!", 100.0f, 1300);
  // The text is fixed and has to agree with the 500000 points added below.
  TaskNew<message>(0.9f, MSG_STYLE_BIG, "5 0 0 0 0 0", 320.0f, 150.0f, 1300, 1);
  // It counts as a kill (for the combo too).
  if (Score* score = FindScore()) score->AddPoints(500000u, POINTS_KILL, s.x, s.y);
  g_bossStartFrame = 0;
}

constexpr SceneSheet kPlaySheets[] = {
    {TEX_BG_A, &sheets::bg4_1::kSheet},   {TEX_BG_B, &sheets::bg4_3::kSheet},
    {TEX_BG_C, &sheets::bg4_2::kSheet},   {TEX_BOSS, &sheets::boss4::kSheet},
    {TEX_BG_D, &sheets::mother1_2::kSheet},
};
constexpr SceneSheet kTitleSheets[] = {
    {TEX_BG_A, &sheets::titel_bg::kSheet},
};

constexpr SceneSetup kPlaySetup = [] {
  SceneSetup s;
  s.sheets = kPlaySheets;
  s.timeline = kTimeline;
  s.stageNo = STAGE_4;
  s.scrollSpeed = 8.0f;
  s.progressStage = 4;
  s.startPhase = PHASE_PLAY;
  s.tune = "DATA/music/STAGE4-1.ogg";
  s.tuneParam = 500.0f;
  s.parallaxDivisor = -4;
  return s;
}();

constexpr SceneSetup kTitleSetup = [] {
  SceneSetup s;
  s.sheets = kTitleSheets;
  s.stageNo = STAGE_4;
  s.scrollSpeed = 0.5f;
  s.parallaxDivisor = -4;
  return s;
}();

// The wall map spans the 30 columns of the field: a missing column would
// read as a wall.
constexpr ScrollModel kWallMap = [] {
  ScrollModel m = kSpawnMap;
  m.minRows = 2;
  m.minColumns = 30;
  return m;
}();

constexpr float kCell = 32.0f;
constexpr float kRowY = -128.0f;

}  // namespace

Stage4::Stage4(int32_t mode) noexcept
    : Scene(SCENE_STAGE4, mode, mode == STAGE_MODE_PLAY ? kPlaySetup : kTitleSetup) {
  x = 320.0f;
  y = 240.0f;
  alpha = 255;
  g_scrollX = 0.0f;
  if (mode == STAGE_MODE_PLAY) {
    LoadSceneMap("DATA/map/stage4-1.kmap", walls, kWallMap);
    StartScene();
    return;
  }
  // The title modes.
  brightness = mode == STAGE_MODE_TITLE_BG ? 0 : 255;
  counter = 0;
  counter2 = 0;
  // The title modes run no timeline; 99999 puts the shared frame counter far beyond the stage's
  // fixed frames.
  g_stageFrame = 99999;
  tallyCounter = 99999;
  g_stagePhase = PHASE_IDLE;
}

void Stage4::Formation(float fx) {
  struct Layer {
    float y, slower, priority;
  };
  constexpr Layer kLayers[4] = {
      {-228.0f, 0.0f, 0.49f}, {-196.0f, 0.025f, 0.489f}, {-164.0f, 0.05f, 0.488f}, {-132.0f, 0.075f, 0.487f}};
  for (int32_t layer = 0; layer < 4; ++layer) {
    // Higher layers start lower but fall more slowly. StageBG4::Update doubles the speed, so at a
    // scroll of 0.5 layer 0 moves 1.0 a frame and layer 3 moves 0.85. After 640 frames both are at
    // y 412 (-228 + 640 and -132 + 544), and the stack lines up there. The speed is fixed at
    // creation.
    const Layer& l = kLayers[layer];
    TaskNew<StageBG4>(l.priority, layer, fx, l.y, g_scrollSpeed - l.slower, 255);
  }
  // The x values are relative to the formation's centre, the y values are absolute.
  constexpr float kEscorts[8][2] = {{112, -180}, {112, -276}, {-112, -180}, {-112, -276},
                                    {48, -128},  {-48, -128}, {48, -340},   {-48, -340}};
  for (const auto& e : kEscorts) TaskNew<Enemy>(0.491f, KIND_ESCORT, fx + e[0], e[1], 0.0f);
  TaskNew<EnemyM>(0.491f, 151, fx, -228.0f, 0);
  // Nine appearances: the eight escorts and the one EnemyM.
  for (int32_t i = 0; i < 9; ++i) CountStat(STAT_APPEARED);
}

void Stage4::LayMapRow() {
  const int32_t row = walls.TakeRow();
  if (row < 0) return;
  const int32_t* cells = walls.Row(row);
  for (int32_t c = 0; c < walls.Columns(); ++c) {
    const int32_t t = cells[c];
    const float cx = kCell * static_cast<float>(c);
    // This test must come first, because the empty value 40 is also below kStage4Hatch and would
    // be laid as a wall. Other values below 61 are tile numbers, 61 is a hatch, 62 an enemy, and
    // anything higher is ignored.
    if (t == kStage4Empty) continue;
    if (t < kStage4Hatch) {
      TaskNew<StageBG2>(kTilePriority, t, cx - 16.0f, kRowY, 0.5f, 255);
    } else if (t == kStage4Hatch) {
      TaskNew<Object>(0.491f, OBJ_HATCH, cx, kRowY, 1.0f);
    } else if (t == kStage4MapEnemy) {
      TaskNew<Enemy>(0.491f, KIND_MAP_ENEMY, cx - 16.0f, kRowY, 0.0f);
      CountStat(STAT_APPEARED);
    }
  }
}

void Stage4::Update() {
  endUpdate = 0;
  const bool request = g_stageFrame == kStage4BossFrame;
  if (kind == STAGE_MODE_TITLE_BG && brightness < 255) ++brightness;
  if (kind == STAGE_MODE_PLAY) {
    RunTimeline();
    if (endUpdate != 0) return;
    SpecialBonus(*this);
    // The boss request's frame leaves the phase steps to the next one.
    if (!request && RunHandOver() == HANDOVER_STOP) return;
  }
  // A copy that reaches 768 returns to -255. Its lower edge is then at 1 while the other copy, at
  // 256, begins at 0, so the pictures overlap by a pixel and leave no gap.
  if (scrollA >= kWrapAt) scrollA -= kWrapBy;
  if (scrollB >= kWrapAt) scrollB -= kWrapBy;
  ++g_stageFrame;
  scrollA += g_scrollSpeed;
  scrollB += g_scrollSpeed;
  UpdateParallax();
}

void Stage4::Draw(SpriteBatch* sprite) {
  const Rect whole{0, 0, 512, 512};
  const uint32_t colour = Argb(alpha, brightness, brightness, brightness);
  // The transform scales the position too, hence the division: 320 / 1.4 is about 228.6 and lands
  // on 320 again. The picture becomes 716.8 wide, which leaves about 38 pixels beyond each side of
  // a 640-pixel field for the parallax.
  const float px = (x + static_cast<float>(counter2)) / scaleX;
  for (float py : {scrollA, scrollB}) {
    DrawSpriteTransformed(sprite, TEX_BG_A, whole, 256.0f, 256.0f, px, py, scaleX, scaleY, x, y, angle, colour);
  }
}

// --- The ground ------------------------------------------------------------------

StageBG4_2::StageBG4_2(int32_t kind_, float w, float h, float speed_, int32_t slot) noexcept
    : width(w), height(h), textureSlot(slot) {
  type = TASK_BACKGROUND;
  kind = kind_;
  x = 0.0f;
  // The ground starts far above the field and rolls in while the dash is braking.
  y = -1000.0f;
  speed = speed_;
  cell = 0;
  alpha = 255;
  srcRect[0] = 0.0f;
  srcRect[1] = 0.0f;
  srcRect[2] = w;
  srcRect[3] = h;
}

void StageBG4_2::Update() {
  y += g_scrollSpeed * 1.2f;
  // Until 14500 the ground repeats by jumping back one cell height. After that it is no longer
  // wrapped, so it runs off the bottom and the task deletes itself.
  if (g_stageFrame < 14500u) {
    if (y > height) y -= height;
  } else if (y > 1500.0f) {
    Delete();
    return;
  }
  // The ship stands at a scroll stop while the field slides sideways.
  if (const Player* ship = Ship(); ship != nullptr && ship->state != STATE_PLAYER_DOWN) {
    // The comparison is exact, so it works for a ship whose x is set to precisely 256 or 384. The
    // ground then moves against the ship at half its speed, and the wrap keeps x within one cell
    // width.
    if (ship->x == 256.0f && ship->direction == 37) {
      x += ship->speed / 2.0f;
      if (x > width) x -= width;
    } else if (ship->x == 384.0f && ship->direction == 39) {
      x -= ship->speed / 2.0f;
      if (x < -width) x += width;
    }
  }
  cell = g_stageFrame % 48u >= 24u ? 1 : 0;
  if (g_stagePhase == PHASE_TALLY && brightness > 64) --brightness;
}

void StageBG4_2::Draw(SpriteBatch* sprite) {
  namespace bg = sheets::bg4_2;
  // Full brightness 255 gives 205 and the tally's floor of 64 gives 14. Below 50 the mask would
  // wrap round to a bright value, so that floor must stay at 50 or more.
  const int32_t grey = (brightness - 50) & 255;
  const uint32_t colour = Argb(alpha, grey, grey, grey);
  // The edge strips finish the lower border while the ground rolls in. The last cell row ends at
  // 480 and a strip 32 high is centred on 496, directly below it.
  const bool edges = g_stageFrame < 700u;
  const Rect far = RegionRect(bg::kFarGroundLayer, 0);
  const Rect near = RegionRect(bg::kNearLayerFrames, cell);
  const Rect farEdge = RegionRect(bg::kFarEdgeStrip, 0);
  const Rect nearEdge = RegionRect(bg::kNearEdgeStrip, 0);
  auto layer = [&](const Rect& src, float ox, float oy) {
    for (int32_t i = -1; i <= 8; ++i) {
      for (int32_t j = -1; j <= 4; ++j) {
        DrawSprite(sprite, textureSlot, src, 48.0f, 48.0f, ox + 96.0f * i, 96.0f * j + 48.0f + oy, colour);
      }
    }
  };
  auto edge = [&](const Rect& src, float ox, float oy) {
    for (int32_t i = -1; i <= 29; ++i) DrawSprite(sprite, textureSlot, src, 16.0f, 16.0f, ox + 32.0f * i, oy + 496.0f, colour);
  };
  layer(far, 0.5f * x, 0.5f * y);
  if (edges) edge(farEdge, 0.5f * x, 0.5f * y);
  layer(near, x, y);
  if (edges) edge(nearEdge, x, y);
}

// --- The floating pieces -------------------------------------------------------

StageBG4::StageBG4(int32_t layer, float x_, float y_, float speed_, int32_t colour) noexcept
    : brightness(colour), originX(x_), originY(y_) {
  constexpr float kScales[4] = {1.25f, 1.2f, 1.15f, 1.1f};
  type = TASK_BACKGROUND;
  kind = layer;
  x = x_;
  y = y_;
  speed = speed_;
  hitW = hitH = kStage4PieceBox;
  srcRect[0] = 0.0f;
  srcRect[1] = 0.0f;
  srcRect[2] = 256.0f;
  srcRect[3] = 256.0f;
  alpha = colour == 0 ? 32 : 255;
  // A layer outside 0 to 3 gets scale 2.0 instead of reading past the table.
  scale = layer >= 0 && layer < 4 ? kScales[layer] : 2.0f;
}

void StageBG4::Update() {
  // Runs before the move, so hits are judged at the position last drawn.
  if (kind == 0) Collide();
  y += 2.0f * speed;
  // Rebuilding x from originX keeps rounding errors from piling up. The wrap spans the 960-pixel
  // field: 600 with a scroll of 200 gives 800, which becomes -160.
  x = originX + g_scrollX;
  if (x > 784.0f) {
    x -= 960.0f;
  } else if (x < -176.0f) {
    x += 960.0f;
  }
  if (y > 628.0f) {
    Delete();
    return;
  }
  if (g_stagePhase == PHASE_TALLY && brightness > 64) --brightness;
}

void StageBG4::Collide() {
  const float left = x - kStage4PieceBox, right = x + kStage4PieceBox;
  const float top = y - kStage4PieceBox, bottom = y + kStage4PieceBox;
  for (Player& ship : TasksOf<Player>(TASK_PLAYER)) {
    if (ship.state == STATE_PLAYER_DOWN || ship.state == STATE_PLAYER_RESPAWN ||
        ship.state == STATE_PLAYER_INVULNERABLE) {
      continue;
    }
    TaskInfo info;
    ship.GetInfo(&info);
    if (WallBoxesOverlapBy(left, right, top, bottom, info, 8.0f)) ship.Damage(kDamageHeavy);
  }
  for (TaskEx& enemy : TasksOf(TASK_ENEMY)) {
    const int32_t k = enemy.kind;
    // Formation places kinds 600 and 151 around this very piece, so without the skip they would be
    // damaged by their own wall.
    if (k == 600 || k == 700 || k == 151 || k == 32 || k == 11) continue;
    TaskInfo e;
    enemy.GetInfo(&e);
    if (WallBoxesOverlap(left, right, top, bottom, e)) Enemy::Damage(&enemy, kDamageHeavy);
  }
  for (TaskEx& shot : TasksOf(TASK_ENEMYSHOT)) {
    if (shot.kind == 7) continue;
    TaskInfo s;
    shot.GetInfo(&s);
    if (WallBoxesOverlap(left, right, top, bottom, s)) shot.Kill();
  }
  for (TaskEx& shot : TasksOf(TASK_MYSHOT)) {
    // Shots of kinds 2 to 7 pass through the piece; the others are stopped.
    if (shot.kind >= 2 && shot.kind <= 7) continue;
    TaskInfo s;
    shot.GetInfo(&s);
    if (WallBoxesOverlap(left, right, top, bottom, s)) shot.Kill();
  }
}

void StageBG4::Draw(SpriteBatch* sprite) {
  const Rect src = RegionRect(sheets::bg4_3::kFloatingPieceStageBG4, 0);
  DrawSpriteScaled(sprite, textureSlot, src, 128.0f, 128.0f, x, y, scale, scale, angle,
                   Argb(alpha, brightness, brightness, brightness));
}
