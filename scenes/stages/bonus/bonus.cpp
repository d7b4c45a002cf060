/*
 * Plays a timed stage. The timeline readies the ship, creates the countdown and five pods and
 * drops tumblers; from then on g_scrollSpeed links the parts. Update sets it from the ship's
 * height and moves the ground and bands by it, while the countdown takes it, truncated, off the
 * time. When the time is up the countdown sets g_stagePhase, and Update holds the hand-over back
 * until the enemies are gone; TallyLine pays for the pods left.
 */
#include "scenes/stages/bonus/bonus.h"

#include <cstdio>
#include <cstdlib>

#include "combat/player/option.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/music.h"
#include "core/audio/sound.h"
#include "core/data/sheets/backgrounds.h"
#include "core/data/sheets/bosses.h"
#include "core/data/sheets/tiles.h"
#include "core/data/sheets/ui.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"
#include "platform/sprite.h"
#include "scenes/stages/object.h"

namespace {

constexpr SceneSheet kSheets[] = {
    {TEX_BG_A, &sheets::bg_bonus::kSheet}, {TEX_BG_B, &sheets::count_4::kSheet},
    {TEX_BG_C, &sheets::bg2_2::kSheet},    {TEX_BOSS, &sheets::boss2::kSheet},
    {TEX_BG_D, &sheets::kumo1_s::kSheet},
};

Player* Ship() { return TaskFind<Player>(TASK_PLAYER, 0); }

// A tumbler streaming down: y drawn first, then x.
void Tumbler(int32_t ySpan) {
  // A span of 32 gives y from -64 to -33, above the screen; the constructor's 400 gives -64 to
  // 335, so the field is not empty at the start.
  const auto y = static_cast<float>(std::rand() % ySpan - 64);
  const auto x = static_cast<float>(std::rand() % 640);
  TaskNew<Object>(0.9f, OBJ_TUMBLER, x, y, 1.0f);
}

constexpr TimelineRow kTimeline[] = {
    {0,
     [](Scene& s) {
       if (Player* ship = Ship()) {
         ship->SetState(STATE_NORMAL);
         ship->SetShadowMode(SHADOW_NONE);
       }
       s.ShowMessage(25, 24.0f, 100.0f, 400, 1, 0);
       g_frameLag = 0;
       TaskNew<StageBG7>(0.9f);
       for (int32_t i = 0; i < 5; ++i) TaskNew<option>(kBonusPodPriority, OPTION_POD_BONUS, -32.0f, -32.0f, i);
     }},
    {0, [](Scene&) { Tumbler(32); }, kEveryFrameOn},
    {400, [](Scene& s) { s.ShowMessage(26, 0.0f, 200.0f, 500, 2, 1); }},
    {550, [](Scene&) { Scene::ShowBanner(MSG_STYLE_BANNER, "- BONUS STAGE -", 190.0f, 1300); }},
};

constexpr SceneSetup kSetup = [] {
  SceneSetup s;
  s.sheets = kSheets;
  s.timeline = kTimeline;
  s.stageNo = STAGE_BONUS;
  s.brightness = 128;
  s.scrollSpeed = kBonusStartSpeed;
  s.progressStage = 4;
  s.startPhase = PHASE_PLAY;
  s.tune = nullptr;  // loaded and played in one command below
  s.parallaxDivisor = -10;
  return s;
}();

// The ground steps a row whenever the offset reaches 32, keeping the rest:
// at the bonus stage's speeds the offset never lands on 32 exactly.
constexpr ScrollModel kGround = [] {
  ScrollModel m = kDrawnGround;
  m.exactStep = 0;
  // 22 columns of 32 pixels make 704, 64 more than the screen's 640, which leaves room for the -16
  // start and the sideways shift in Draw.
  m.minColumns = 22;
  return m;
}();

// Draw takes its remainder by the same 736, so the two must change together.
constexpr float kBandWrap = 736.0f;
constexpr float kTile = 32.0f;

void TallyText(const char* text, float x, float y, int32_t centred) {
  TaskNew<message>(0.8f, MSG_STYLE_BANNER, text, x, y, 1500, centred);
}

}  // namespace

Bonus::Bonus(int32_t mode) noexcept : Scene(SCENE_BONUS, mode, kSetup) {
  bandOffsetA = bandOffsetB = 0.0f;
  LoadSceneMap("DATA/map/stage-b.kmap", ground, kGround);
  StartScene();
  SendMusicCommand(MUSIC_LOAD_PLAY, "DATA/music/bonus.ogg", 0.0f);
  for (int32_t i = 0; i < 20; ++i) Tumbler(400);
}

int32_t Bonus::PodsLeft() {
  int32_t n = 0;
  for (const option& pod : TasksOf<option>(TASK_OPTION)) n += pod.kind == OPTION_POD_BONUS ? 1 : 0;
  return n;
}

void Bonus::Update() {
  RunTimeline();
  // The time is up: the tally waits until every enemy has gone.
  const bool waiting = g_stagePhase == PHASE_BOSS_DESTROYED &&
                       (TaskCount(TASK_ENEMY) != 0 || TaskCount(TASK_ENEMY_INTANGIBLE) != 0);
  // While waiting, RunHandOver is not called at all, but the field below keeps scrolling.
  if (!waiting && RunHandOver() == HANDOVER_STOP) return;
  ground.Step();
  // One subtraction is enough, as a frame adds less than 5, and it keeps the remainder.
  if (bandOffsetA >= kBandWrap) bandOffsetA -= kBandWrap;
  if (bandOffsetB >= kBandWrap) bandOffsetB -= kBandWrap;
  if (kind == STAGE_MODE_PLAY) CountFrame();
  ground.offset += g_scrollSpeed;
  bandOffsetA += g_scrollSpeed + 0.4f;
  bandOffsetB += g_scrollSpeed + 0.8f;
  TaskInfo ship;
  // Without a ship the speed stays as it was.
  if (!ShipInfo(&ship)) return;
  UpdateParallax();
  if (ship.y < 240.0f && g_scrollSpeed < kBonusTopSpeed) {
    g_scrollSpeed += 0.05f;
  } else if (g_scrollSpeed > kBonusLowSpeed) {
    g_scrollSpeed -= 0.05f;
    // The exact floor matters to the countdown, which truncates the speed: 0.99 would give a step
    // of 0 and stop the clock.
    if (g_scrollSpeed < kBonusLowSpeed) g_scrollSpeed = kBonusLowSpeed;
  }
}

void Bonus::TallyLine(int32_t frame) {
  switch (frame) {
    case 50:
      g_playState = PLAY_CLEARED;
      return;
    case 150:
      TallyText("STAGE CLEAR", 320.0f, 150.0f, 1);
      return;
    case 200: {
      const int32_t n = PodsLeft();
      char text[64];
      if (n == 0) {
        TallyText("  SPECIAL BONUS   NOTHING", 100.0f, 240.0f, 0);
        return;
      }
      std::snprintf(text, sizeof text, "SPECIAL BONUS     %03d x 200000", n);
      TallyText(text, 100.0f, 240.0f, 0);
      // Widened before the multiplication; three pods give 600000. The figure in the text above is
      // written out by hand and has to follow kBonusPodPoints.
      AddTallyPoints(static_cast<int64_t>(n) * kBonusPodPoints, x, y);
      PlaySe(SE_GET, 0, 1);
      return;
    }
    default:
      return;
  }
}

void Bonus::BeforeCleanUp() {
  for (option& pod : TasksOf<option>(TASK_OPTION)) {
    // Removes the chain made by the timeline; options of other kinds stay.
    if (pod.kind == OPTION_POD_BONUS) pod.Remove();
  }
}

void Bonus::Draw(SpriteBatch* sprite) {
  const float parallax = static_cast<float>(counter2);
  if (state == 0) {
    const int32_t width = ground.Columns();
    ground.ForEachRow([&](const int32_t* cells, float cy) {
      for (int32_t c = 0; c < width; ++c) {
        DrawMapTile(sprite, TEX_BG_A, cells[c], kTile * static_cast<float>(c) - 16.0f + parallax, cy, brightness);
      }
    });
  }
  bandScaleX = 1.3f;
  bandScaleY = 1.0f;
  const Rect bands = RegionRect(sheets::count_4::kDriftingBands, 0);
  struct Layer {
    float x;
    float offset;
    int32_t grey;
  };
  // The darker, slower layer is drawn first and so lies behind.
  const Layer layers[2] = {{320.0f, bandOffsetA, 200}, {310.0f, bandOffsetB, 255}};
  for (const Layer& l : layers) {
    // Three copies 256 apart go round a loop of 736, so the step from the third back to the first
    // is 224. With an offset of 300 the third stands at 812 % 736 - 128 = -52.
    for (int32_t k = 0; k <= 512; k += 256) {
      const float by = static_cast<float>(static_cast<int32_t>(static_cast<float>(k) + l.offset) % 736) - 128.0f;
      DrawSpriteTransformed(sprite, TEX_BG_B, bands, 256.0f, 128.0f, l.x / bandScaleX, by, bandScaleX, bandScaleY,
                            256.0f, 128.0f, angle, Argb(255, l.grey, l.grey, l.grey));
    }
  }
}

// --- The countdown ---------------------------------------------------------------

StageBG7::StageBG7() noexcept {
  type = TASK_BACKGROUND;
  state = kCounting;
  alpha = 255;
  x = 0.0f;
  y = -1000.0f;
  srcRect[0] = 0.0f;
  srcRect[1] = 0.0f;
  srcRect[2] = 256.0f;
  srcRect[3] = 256.0f;
  minutes = 1;
  // The clock starts at 1:15 on HARD and at 1:05 otherwise.
  seconds = g_difficulty == DIFF_HARD ? 15 : 5;
  hundredths = 59;
}

void StageBG7::Update() {
  const int32_t step = static_cast<int32_t>(g_scrollSpeed);
  if (state == kCounting) {
    hundredths -= step;
    // What falls below 0 is dropped, so a full second lasts 100 frames at step 1, 50 at step 2, 34
    // at step 3 and 25 at step 4.
    if (hundredths < 0) {
      --seconds;
      hundredths = 99;
    }
    if (seconds < 0) {
      --minutes;
      seconds = 59;
      hundredths = 99;
    }
    // Happens once, since the state leaves kCounting. The fields are zeroed because minutes is -1
    // here and the count-up starts from them.
    if (minutes < 0) {
      state = kTimeUp;
      g_stagePhase = PHASE_BOSS_DESTROYED;
      minutes = seconds = hundredths = 0;
    }
    return;
  }
  // A stopwatch once the time is up.
  hundredths += step;
  if (hundredths > 99) {
    ++seconds;
    hundredths = 0;
  }
  if (seconds > 59) {
    ++minutes;
    seconds = 0;
  }
}

void StageBG7::Draw(SpriteBatch* sprite) {
  namespace pic = sheets::count_4;
  x = 420.0f;
  y = 396.0f;
  DrawSprite(sprite, textureSlot, RegionRect(pic::kTimerPanel, 0), 180.0f, 48.0f, x, y, Argb(alpha, 255, 255, 255));
  const uint32_t colour = state == kCounting ? Argb(255, 255, 255, 255) : Argb(alpha, 255, 0, 0);
  // Right to left: hundredths, separator, seconds, separator, minutes, the last mark.
  const Rect digits[9] = {
      RegionRect(pic::kTimerDigits0_9, hundredths % 10), RegionRect(pic::kTimerDigits0_9, hundredths / 10 % 10),
      RegionRect(pic::kSeparator, 0),                     RegionRect(pic::kTimerDigits0_9, seconds % 10),
      RegionRect(pic::kTimerDigits0_9, seconds / 10 % 10), RegionRect(pic::kSeparator, 0),
      RegionRect(pic::kTimerDigits0_9, minutes % 10),     RegionRect(pic::kTimerDigits0_9, minutes / 10 % 10),
      RegionRect(pic::kLastMark, 0),
  };
  // Index 0 stands rightmost at x 604 and index 8 at 348. With 59 hundredths the first picture is
  // 9 and the second 5.
  for (int32_t i = 0; i < 9; ++i) {
    DrawSprite(sprite, textureSlot, digits[i], 16.0f, 20.0f, 604.0f - 32.0f * static_cast<float>(i), 422.0f, colour);
  }
}
