/*
 * Directs a stage that launches from a mother ship's deck and splits by g_difficulty into two
 * endings. Both branches share one timeline, with wrappers that test the difficulty when a row
 * runs. An update steps the timeline, lays the battleship's hull on EASY, runs the phases and
 * finally scrolls; endUpdate, set by the phase code, suppresses the scroll together with the frame
 * count. The EASY ending has its own phase that waits for the remaining enemies, shows the tally,
 * turns spare lives into points and fades to the game over task. StageBG5_m draws the mother ship
 * and deletes itself once she has passed.
 */
#include "scenes/stages/stage5/stage5.h"

#include <cstdlib>

#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/enemies/explosion.h"
#include "combat/large/enemy_m.h"
#include "combat/player/control_player.h"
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
#include "scenes/front/fade.h"
#include "scenes/front/game_over.h"
#include "scenes/stages/object.h"
#include "scenes/stages/stage_bg.h"
#include "scenes/stages/stage_bg2.h"

namespace {

constexpr SceneSheet kSheets[] = {
    {TEX_BG_A, &sheets::bg5_1::kSheet},     {TEX_BG_B, &sheets::mother2::kSheet},
    {TEX_BG_C, &sheets::bg5_2::kSheet},     {TEX_CLOUD, &sheets::staff1::kSheet},
    {TEX_BOSS, &sheets::boss5::kSheet},     {TEX_BG_D, &sheets::mother1_2::kSheet},
    {TEX_BG_E, &sheets::senkan1::kSheet},   {TEX_BG_F, &sheets::bg5_3::kSheet},
};

// The battleship's hull: 22 columns, read from its last row up to row 1.
constexpr ScrollModel kHullRows = [] {
  ScrollModel m = kSpawnMap;
  m.minRows = 2;
  m.minColumns = 22;
  return m;
}();
// The mother ship's deck: 20 columns; fewer than 17 rows are never drawn.
constexpr ScrollModel kDeck = [] {
  ScrollModel m = kSpawnMap;
  m.minRows = 17;
  m.minColumns = 20;
  return m;
}();

constexpr int32_t kHullEnemyCell = 62;
constexpr int32_t kHullEmptyCell = 63;
constexpr int32_t kHullEnemyKind = 97;
constexpr float kHullPriority = 0.645f;
constexpr float kBackgroundWrapAt = 768.0f;
constexpr float kBackgroundWrapBy = 1024.0f;

Player* Ship() { return TaskFind<Player>(TASK_PLAYER, 0); }
bool Easy() { return g_difficulty == DIFF_EASY; }
void Music(int32_t command, const char* path = nullptr, float param = 0.0f) {
  SendMusicCommand(command, path, param);
}
float Rand(int32_t n) { return static_cast<float>(std::rand() % n); }

void NewEnemy(float priority, int32_t kind, float x, float y) { TaskNew<Enemy>(priority, kind, x, y, 0.0f); }

// The craft parked on the deck at the start.
void ParkedCraft() {
  struct Parked {
    int32_t kind;
    float x, y, priority;
  };
  constexpr Parked kParked[] = {
      {220, 28, 312, 0.43f},  {220, 510, 500, 0.43f}, {220, 360, 630, 0.43f}, {221, 140, 200, 0.42f},
      {222, 550, 430, 0.41f}, {223, 110, 280, 0.4f},  {223, 450, 330, 0.4f},  {223, 250, 140, 0.4f},
      {224, 280, 140, 0.44f}, {312, 420, -50, 0.6f},  {312, 420, 0, 0.6f},    {312, 420, 50, 0.6f},
  };
  for (const Parked& p : kParked) NewEnemy(p.priority, p.kind, p.x, p.y);
  if (Easy()) NewEnemy(0.6f, 311, 420.0f, 300.0f);
  // Seven craft in a column at x 220, from y -50 down to 250.
  for (int32_t i = 0; i < 7; ++i) NewEnemy(0.6f, 312, 220.0f, -50.0f + 50.0f * static_cast<float>(i));
  TaskNew<Object>(0.306f, OBJ_BACKDROP, 64.0f, 0.0f, 0.5f);
}

// A scale of (rand() % 5) tenths above `base`.
float Tenths(float base) { return Rand(5) / 10.0f + base; }

// The traffic and scenery that keep coming, by frame windows.
void RandomSpawns(Scene&) {
  const uint32_t f = g_stageFrame;
  // One draw serves several tests, so the explosion (r = 1) and the craft (r = 3 to 5) exclude
  // each other within a frame.
  const int32_t r = std::rand() % 50;
  if (r == 1) {
    // Drawn into a variable first because C++ does not fix the order in which arguments are
    // evaluated; two rand() calls in one argument list could swap x and y.
    const float x = Rand(640);
    TaskNew<Explosion>(0.41f, EXPLOSION_SMALL, x, Rand(480), 0.2f, 0.2f);
  }
  constexpr float kCraftPriority[3] = {0.43f, 0.441f, 0.442f};
  if (f < 3000) {
    if (r >= 3 && r <= 5) NewEnemy(kCraftPriority[r - 3], 300 + (r - 3), Rand(640), 496.0f);
    if (std::rand() % 20 == 7) {
      const float x = Rand(640);
      // The scale also sets the priority, so larger streaks rank higher: 0.1 gives 0.38 and 0.5
      // gives 0.42.
      const float s = Tenths(0.1f);
      TaskNew<Object>(s / 10.0f + 0.37f, OBJ_STREAK_DOWN, x, 0.0f, s);
    }
  }
  if (f >= 3001 && f <= 4999) {
    if (std::rand() % 20 == 7) NewEnemy(0.49f, 320, Rand(640), 0.0f);
    if (std::rand() % 25 == 7) TaskNew<Object>(0.5f, OBJ_DEBRIS, Rand(640), 0.0f, 1.0f);
  }
  if (std::rand() % 10 == 7) {
    const float x = Rand(640);
    const float v = Rand(20) / 10.0f + g_scrollSpeed;
    TaskNew<EnemyShot>(0.305f, SHOT_FALL, x, 0.0f, 0.0f, v, 0, 0.0f);
  }
  if (f % 10u == 0u) {
    const float x = Rand(640);
    const float y = Rand(480);
    TaskNew<EnemyShot>(0.39f, SHOT_STREAK, x, y, Rand(10), 8.0f, 0, 0.0f);
  }
  if (f >= 5001 && f <= 9999) {
    // Drawn from 100 rather than 50, so these craft come half as often as before frame 3000: three
    // chances in 100 instead of three in 50.
    const int32_t c = std::rand() % 100;
    if (c >= 3 && c <= 5) NewEnemy(kCraftPriority[c - 3], 300 + (c - 3), Rand(640), 496.0f);
    if (f % 300u == 0u) {
      const float x = Rand(640);
      const float s = Tenths(0.3f);
      TaskNew<Object>(s / 100.0f + 0.45f, OBJ_SHIP, x, 0.0f, s);
    }
    if (std::rand() % 20 == 7) {
      const float x = Rand(640);
      const float s = Tenths(0.1f);
      TaskNew<Object>(s / 10.0f + 0.37f, OBJ_STREAK_UP, x, 608.0f, s);
    }
  }
}

// A row of ten wall enemies: two of kind 322 where i = k or k + 5.
void WallRow(Scene&) {
  if (!Stage5WallRowFrame(g_stageFrame)) return;
  const int32_t k = std::rand() % 10;
  for (int32_t i = 0; i < 10; ++i) {
    // With k = 2 the special craft stand at 2 and 7. With k = 7 there is one, at 7, because k + 5
    // is past the end of the row.
    const int32_t kind = i == k || i == k + 5 ? 322 : 321;
    NewEnemy(0.6f, kind, 32.0f + 64.0f * static_cast<float>(i), -64.0f);
    CountStat(STAT_APPEARED);
  }
}

void SpecialBonus(Scene&) {
  // Until the boss request g_bossStartFrame serves as a counter of wall enemies. Clearing it after
  // the payment keeps the next frame from paying again.
  if (g_bossStartFrame != kStage5WallEnemies) return;
  PlaySe(SE_ONEUP, 0, 1);
  Scene::ShowBanner(MSG_STYLE_BANNER, "SPECIAL BONUS!!", 100.0f, 1300);
  TaskNew<message>(0.9f, MSG_STYLE_BIG, "1 0 0 0 0 0", 320.0f, 150.0f, 1300, 1);
  AddScorePoints(100000u, POINTS_KILL, 320.0f, 240.0f);
  g_bossStartFrame = 0;
}

void Darken(Scene& s) {
  if (s.brightness > 192) --s.brightness;
}

// The pair of gun craft that the easy boss fight brings.
void GunPair() {
  NewEnemy(0.65f, 74, 80.0f, 496.0f);
  CountStat(STAT_APPEARED);
  NewEnemy(0.65f, 75, 560.0f, 496.0f);
  CountStat(STAT_APPEARED);
}

// The action is a template argument, so the wrapper is a plain function without captured state and
// fits a constexpr table. The difficulty is read when the row runs, not when the table is built.
template <void (*F)(Scene&)>
void OnEasy(Scene& s) {
  if (Easy()) F(s);
}
template <void (*F)(Scene&)>
void NotEasy(Scene& s) {
  if (!Easy()) F(s);
}

constexpr TimelineRow kTimeline[] = {
    {0,
     [](Scene& s) {
       if (Player* ship = Ship()) {
         ship->SetShadowMode(SHADOW_NEAR);
         ship->SetPosition(320.0f, 400.0f);
       }
       // This overrides the setup's PHASE_PLAY. The launch row moves on to PHASE_NO_CONTROL, and
       // play begins at frame 320.
       g_stagePhase = PHASE_IDLE;
       g_frameLag = 0;
       s.ShowMessage(17, 24.0f, 100.0f, 400, 1, 0);
       TaskNew<StageBG5_m>(kStage5MotherPriority);
       ParkedCraft();
     }},
    {kStage5Launch,
     [](Scene&) {
       g_stagePhase = PHASE_NO_CONTROL;
       PlaySe(SE_KASOKU, 0, 1);
     }},
    {320,
     [](Scene&) {
       if (Player* ship = Ship()) ship->SetShadowMode(SHADOW_NONE);
       g_stagePhase = PHASE_PLAY;
     }},
    {400, [](Scene& s) { s.ShowMessage(18, 0.0f, 200.0f, 500, 2, 1); }},
    {540, [](Scene&) { Scene::ShowBanner(MSG_STYLE_BANNER, "- STAGE 05 -", 190.0f, 1400); }},
    {4200, [](Scene& s) { s.ShowMessage(20, 24.0f, 100.0f, 400, 1, 0); }},
    {4400, [](Scene&) { TaskNew<Object>(0.471f, OBJ_CLOUD_BANK, 0.0f, 0.0f, 1.0f); }},
    {4600, [](Scene&) { TaskNew<Object>(0.471f, OBJ_CLOUD_BANK, 0.0f, 0.0f, 1.0f); }},
    {4800, [](Scene&) { TaskNew<Object>(0.471f, OBJ_CLOUD_BANK, 0.0f, 0.0f, 1.0f); }},
    {7501, WallRow, 9819},
    {10000, [](Scene&) { Music(MUSIC_FADE_OUT); }},
    {kStage5Warning,
     [](Scene&) {
       g_stagePhase = PHASE_WARNING;
       Scene::ShowBanner(MSG_STYLE_WARNING, "WARNING", 200.0f, Easy() ? 2500 : 2800);
     }},
    {10500,
     [](Scene& s) {
       if (Easy()) s.ShowMessage(19, 0.0f, 208.0f, 600, 2, 1);
       else s.ShowMessage(21, 0.0f, 208.0f, 650, 2, 1);
     }},
    // The random spawns, the special bonus and the dimming, every frame.
    {0, RandomSpawns, kEveryFrameOn},
    {0, SpecialBonus, kEveryFrameOn},
    {2501, Darken, kEveryFrameOn},
    // EASY.
    {10600, OnEasy<[](Scene&) {
       TaskNew<Object>(0.444f, OBJ_PARALLAX_PANEL, 16.0f, -96.0f, 0.4f);
       TaskNew<Object>(0.444f, OBJ_PARALLAX_PANEL, 624.0f, -96.0f, 0.4f);
       TaskNew<Object>(0.443f, OBJ_PARALLAX_PANEL, 32.0f, 0.0f, 0.3f);
       TaskNew<Object>(0.443f, OBJ_PARALLAX_PANEL, 608.0f, 0.0f, 0.3f);
     }>},
    {10698, OnEasy<[](Scene&) { Music(MUSIC_STOP); }>},
    {10699, OnEasy<[](Scene&) { Music(MUSIC_LOAD, "DATA/music/boss5-1.ogg"); }>},
    {10700, OnEasy<[](Scene&) {
       Music(MUSIC_PLAY);
       Music(MUSIC_G);
     }>},
    {11000, OnEasy<[](Scene&) { TaskNew<StageBG>(0.8f, 21, 112.0f, 736.0f, 0.2f, 255); }>},
    {kStage5EasyBossRequest, OnEasy<[](Scene& s) {
       g_bossStartFrame = static_cast<int32_t>(kStage5EasyBossRequest);
       // EasyEnd counts its tally up from this zero.
       s.tallyCounter = 0;
       g_stagePhase = PHASE_BOSS_REQUEST;
     }>},
    {12100, OnEasy<[](Scene&) { GunPair(); }>},
    {12101, OnEasy<[](Scene&) {
       if (g_stagePhase == PHASE_BOSS && g_stageFrame % 2000u == 0u) GunPair();
     }>, kEveryFrameOn},
    {13300, OnEasy<[](Scene&) { TaskNew<StageBG>(0.8f, 29, 96.0f, 544.0f, 0.2f, 255); }>},
    {13800, OnEasy<[](Scene&) { TaskNew<StageBG>(0.8f, 22, 96.0f, 544.0f, 0.2f, 255); }>},
    // NORMAL and HARD.
    {10001, NotEasy<[](Scene&) {
       // From 0.5 the speed needs about 750 frames to reach 8.0, so the climb ends near frame
       // 10750. The row itself goes on, because the spawn below shares it.
       if (g_scrollSpeed < 8.0f) g_scrollSpeed += 0.01f;
       if (std::rand() % 20 == 7) NewEnemy(0.49f, 320, Rand(640), 0.0f);
     }>, kEveryFrameOn},
    {10051, NotEasy<[](Scene&) { TaskNew<Object>(0.412f, OBJ_WRECK_PICTURE, 450.0f, -480.0f, 1.5f); }>},
    {10748, NotEasy<[](Scene&) { Music(MUSIC_STOP); }>},
    {10749, NotEasy<[](Scene&) { Music(MUSIC_LOAD, "DATA/music/boss5-2.ogg"); }>},
    {10990, NotEasy<[](Scene&) {
       Music(MUSIC_PLAY);
       Music(MUSIC_G);
     }>},
    // The boss's clock starts 5000 frames after the request: its time bonus
    // and its time-out count from then.
    {kStage5BossRequest, NotEasy<[](Scene& s) {
       g_stagePhase = PHASE_BOSS_REQUEST;
       g_bossStartFrame = kStage5BossStart;
       s.tallyCounter = 0;
     }>},
    {11160, NotEasy<[](Scene& s) { s.ShowMessage(22, 24.0f, 200.0f, 500, 2, 0); }>},
    {13551, NotEasy<[](Scene&) { TaskNew<Object>(0.413f, OBJ_WRECK_GLOW, 450.0f, -480.0f, 1.5f); }>},
};

constexpr SceneSetup kSetup = [] {
  SceneSetup s;
  s.sheets = kSheets;
  s.timeline = kTimeline;
  s.stageNo = STAGE_5;
  s.brightness = 255;
  s.scrollSpeed = 0.5f;
  s.progressStage = 5;
  s.startPhase = PHASE_PLAY;
  s.tune = "DATA/music/STAGE5-1.ogg";
  s.tuneParam = 1200.0f;
  s.placeShip = 0;  // at (320, 400) below
  s.parallaxDivisor = -10;
  return s;
}();

// Multiples of 48 fall into these windows 6, 7, 6, 7 and 7 times, which makes 33 rows or 330
// enemies. The special bonus depends on a count of wall enemies, so changed windows have to be
// checked against kStage5WallEnemies.
constexpr uint32_t kWallBursts[5][2] = {{7501, 7819}, {8001, 8319}, {8501, 8819}, {9001, 9319}, {9501, 9819}};

}  // namespace

bool Stage5WallRowFrame(uint32_t frame) {
  if (frame % 48u != 0u) return false;
  for (const auto& b : kWallBursts) {
    if (frame >= b[0] && frame <= b[1]) return true;
  }
  return false;
}

Stage5::Stage5(int32_t mode) noexcept : Scene(SCENE_STAGE5, mode, kSetup) {
  x = 320.0f;
  y = 240.0f;
  g_scrollX = 0.0f;
  livesTimer = 0;
  LoadSceneMap("DATA/map/stage5-1.kmap", hull, kHullRows);
  StartScene();
  if (Player* ship = Ship()) ship->SetPosition(320.0f, 400.0f);
  UpdateParallax();
  // From now on the parallax is half as strong.
  parallaxDivisor = -20;
}

void Stage5::LayHullRow() {
  // The first multiple of 63 in the range is 10962. Update calls this on EASY alone, after the
  // timeline has run.
  if (g_stageFrame < 10901 || g_stageFrame > 29999 || g_stageFrame % 63u != 0u) return;
  const int32_t row = hull.TakeRow();
  if (row < 0) return;
  const int32_t* cells = hull.Row(row);
  for (int32_t c = 0; c < hull.Columns(); ++c) {
    const int32_t v = cells[c];
    // 22 columns run from x -16 to 656, so the hull reaches past both sides of a 640-pixel field.
    const float cx = 32.0f * static_cast<float>(c) - 16.0f;
    if (v == kHullEnemyCell) {
      TaskNew<EnemyM>(kHullPriority, kHullEnemyKind, cx, -65.0f, row);
      CountStat(STAT_APPEARED);
    } else if (v != kHullEmptyCell) {
      TaskNew<StageBG2>(kHullPriority, v, cx, -64.0f, 0.5f, row);
    }
  }
}

void Stage5::Update() {
  endUpdate = 0;
  RunTimeline();
  if (Easy()) LayHullRow();
  RunPhases();
  if (endUpdate != 0) return;
  Scroll();
}

void Stage5::RunPhases() {
  // Leaving the phase at once makes the fade go out a single time. endUpdate stays 0, so the field
  // keeps scrolling.
  if (g_stagePhase == PHASE_BOSS_LOW) {
    Music(MUSIC_FADE_OUT, nullptr, 4000.0f);
    g_stagePhase = PHASE_BOSS_FINALE;
    return;
  }
  // On EASY this catches the boss's end before RunHandOver can see it, and the next test then
  // starts EasyEnd in the same update. Other difficulties fall through to RunHandOver.
  if (g_stagePhase == PHASE_BOSS_DESTROYED && Easy()) {
    g_stagePhase = PHASE_EASY_END;
    g_playState = PLAY_CLEARED;
    DeleteOthersOfType(TASK_ENEMYSHOT);
    DeleteOthersOfType(TASK_ITEM);
  }
  if (g_stagePhase == PHASE_EASY_END) {
    EasyEnd();
    return;
  }
  if (RunHandOver() == HANDOVER_STOP) endUpdate = 1;
}

// Called once per update, it passes through its steps by returning early: wait until no enemy is
// left, count the tally to 650, wait for kStage5LivesFrom, pay out the lives, then fade. The
// dimming and the copy of the score statistics come before the first return, so they go on while
// enemies remain.
void Stage5::EasyEnd() {
  if (--brightness < 96) brightness = 96;
  const uint32_t left = TaskCount(TASK_ENEMY);
  if (const Score* score = FindScore()) score->GetStats(&stats);
  if (left > 0) return;
  if (Player* ship = Ship()) ship->AutoFly();
  if (tallyCounter < 650) {
    ++tallyCounter;
    const int32_t t = tallyCounter;
    if (t == 150 || t == 200 || t == 210 || t == 220 || t == 230) StandardTallyLine(t);
    return;
  }
  if (g_stageFrame <= kStage5LivesFrom) return;
  auto* control = TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0);
  if (control != nullptr && control->GetLives() > 1) {
    // The increment comes first, so the first life goes after 30 updates. Three lives cost 60
    // updates and bring 20 points, and the last life is kept.
    if (++livesTimer % 30 == 0) {
      control->LoseLife();
      AddScorePoints(10u, POINTS_BONUS, 320.0f, 240.0f);
      PlaySe(SE_PON1, 0, 1);
    }
    return;
  }
  const int32_t fade = FadeStateNow();
  // A negative fade state holds the stage: endUpdate makes Update skip Scroll and with it
  // CountFrame.
  if (fade < 0) {
    endUpdate = 1;
    return;
  }
  if (fade == FADE_CLEAR) SetFadeState(FADE_OUT);
  if (fade == FADE_BLACK) {
    // The tally left the counter at 650, so the screen stays black for 50 updates. Testing for
    // exactly 700 creates the game over task once, although the count goes on.
    if (++tallyCounter == 700) {
      g_playState = PLAY_NORMAL;
      TaskNew<GameOver>(kGameOverPriority);
    }
  }
}

void Stage5::Scroll() {
  for (float* layer : {farY, nearY}) {
    for (int32_t i = 0; i < 2; ++i) {
      // Two copies share each layer: one that reaches 768 goes back 1024, to -256. A single
      // subtraction will do, since a step is far smaller than that.
      if (layer[i] >= kBackgroundWrapAt) layer[i] -= kBackgroundWrapBy;
    }
  }
  CountFrame();
  for (float& f : farY) f += g_scrollSpeed;
  for (float& n : nearY) n += g_scrollSpeed + 0.1f;
  UpdateParallax();
}

void Stage5::Draw(SpriteBatch* sprite) {
  const Rect whole{0, 0, 512, 512};
  const uint32_t colour = Argb(255, brightness, brightness, brightness);
  // The far layer takes half the parallax, as a whole number. The division by bgScaleX cancels the
  // scaling that the transform applies to the position.
  const float farX = (320.0f + static_cast<float>(counter2 / 2)) / bgScaleX;
  const float nearX = (320.0f + static_cast<float>(counter2)) / bgScaleX;
  for (float fy : farY) {
    DrawSpriteTransformed(sprite, TEX_BG_A, whole, 256.0f, 256.0f, farX, fy, bgScaleX, bgScaleY, 0.0f, 0.0f, 0.0f,
                          colour);
  }
  for (float ny : nearY) {
    DrawSpriteTransformed(sprite, TEX_BG_A, whole, 256.0f, 256.0f, nearX, ny, bgScaleX, bgScaleY, 0.0f, 0.0f, 0.0f,
                          colour);
  }
}

// ------------------------------------------------------------------ StageBG5_m

StageBG5_m::StageBG5_m() noexcept {
  type = TASK_BACKGROUND;
  kind = 5;
  x = 0.0f;
  y = -480.0f;
  speed = 0.0f;
  alpha = 255;
  if (!LoadGroundMap("DATA/map/mother.kmap", deck, kDeck)) g_gameMode = MODE_LOAD_ERROR;
  deck.Start(kDeck);
}

void StageBG5_m::Update() {
  // Until the launch nothing moves. Then the deck gains 0.25 a frame and reaches 8.0 after 32
  // updates, while the raised side pieces gain 0.125 and need 64, so they lag behind at first. The
  // deck covers the 960 pixels from -480 to 480 in about 136 updates.
  if (g_stageFrame > kStage5Launch) {
    if (speed < 8.0f) speed += 0.25f;
    if (underSpeed < 7.9f) underSpeed += 0.245f;
    if (overSpeed < 7.9f) overSpeed += 0.125f;
  }
  y += speed;
  underY += underSpeed;
  overY += overSpeed;
  if (y > 480.0f) Delete();
}

void StageBG5_m::Draw(SpriteBatch* sprite) {
  const Rect side = RegionRect(sheets::mother2::kSidePieces, 0);
  const uint32_t sideColour = Argb(alpha, 228, 228, 228);
  // These are positions before scaling: times 1.5 they become 600 and 50.
  for (float px : {400.0f, 100.0f / 3.0f}) {
    DrawSpriteTransformed(sprite, TEX_BG_B, side, 48.0f, 128.0f, px, underY + 110.0f, 1.5f, 2.0f, 0.0f, 0.0f, 0.0f,
                          sideColour);
  }
  // The deck: rows 31 px apart, so neighbours overlap by a pixel.
  if (deck.map.h > 16) {
    const uint32_t grey = Argb(255, 212, 212, 212);
    // Thirty rows are enough for the starting position: with y at -480 they run from -432 to 467.
    // Rows beyond that are not drawn, and a shorter map stops at its own height.
    const int32_t rows = deck.map.h < 30 ? deck.map.h : 30;
    for (int32_t r = 0; r < rows; ++r) {
      const int32_t* cells = deck.Row(r);
      for (int32_t c = 0; c < deck.Columns(); ++c) {
        DrawSprite(sprite, TEX_BG_B, MapTileRect(cells[c]), 16.0f, 16.0f, 32.0f * static_cast<float>(c) + 16.0f,
                   y + 31.0f * static_cast<float>(r) + 48.0f, grey);
      }
    }
  }
  const float oy = overY + 440.0f / 3.0f;
  const uint32_t shadow = Argb(64, 0, 0, 0);
  struct Piece {
    float shadowX, pieceX;
  };
  // Scaled by 1.75, the pieces stand at 600 and about 58, their shadows at 593 and about 65. Each
  // shadow is thus 7 pixels nearer the middle and 9 lower (4 * 2.25), and it is drawn first so
  // that the piece covers it.
  for (const Piece& p : {Piece{2372.0f / 7.0f, 2400.0f / 7.0f}, Piece{112.0f / 3.0f, 100.0f / 3.0f}}) {
    DrawSpriteTransformed(sprite, TEX_BG_B, side, 48.0f, 128.0f, p.shadowX, oy + 4.0f, 1.75f, 2.25f, 0.0f, 0.0f, 0.0f,
                          shadow);
    DrawSpriteTransformed(sprite, TEX_BG_B, side, 48.0f, 128.0f, p.pieceX, oy, 1.75f, 2.25f, 0.0f, 0.0f, 0.0f,
                          sideColour);
  }
}
