/*
 * Runs a boss fight in a tunnel of rotating rings and then settles how the run ends. The timeline
 * requests the boss and writes some of the phases; Update reacts to the phase, sheds debris, hands
 * over and keeps the rings moving. The tally is a script keyed to its frame number, in which spare
 * lives become points. GoesToEnding splits both that script and the hand-over: one way leads to
 * the ending, the other to the game-over screen.
 */
#include "scenes/stages/stage7/stage7.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "combat/player/control_player.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/music.h"
#include "core/audio/sound.h"
#include "core/data/sheets/backgrounds.h"
#include "core/data/sheets/bosses.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"
#include "scenes/front/game_over.h"
#include "scenes/stages/object.h"

namespace {

constexpr SceneSheet kSheets[] = {
    {TEX_BG_A, &sheets::bg7_1::kSheet},
    {TEX_BG_B, &sheets::bg7_2::kSheet},
    {TEX_BG_C, &sheets::cut_1::kSheet},
    {TEX_BOSS, &sheets::boss7::kSheet},
};

constexpr float kAttractorPriority = 0.95f;
constexpr float kDebrisPriority = 0.46f;
constexpr float kBranchTextPriority = 0.991f;
constexpr float kCutInPriority = 0.29f;

Player* Ship() { return TaskFind<Player>(TASK_PLAYER, 0); }

void SendMusic(int32_t command, const char* path = nullptr, float param = 0.0f) {
  SendMusicCommand(command, path, param);
}

// The boss is fighting (or still to wake): the phases in which the
// timeline's boss events may still write the phase and the tally.
bool FightOn() { return g_stagePhase == PHASE_BOSS || g_stagePhase == PHASE_WARNING; }

void BranchText(const char* text, float y, int32_t frames) {
  TaskNew<message>(kBranchTextPriority, MSG_STYLE_BANNER, text, 320.0f, y, frames, 1);
}

constexpr TimelineRow kTimeline[] = {
    {0,
     [](Scene& s) {
       if (Player* ship = Ship()) ship->SetState(STATE_NORMAL);
       s.ShowMessage(28, 24.0f, 100.0f, 400, 1, 0);
       g_frameLag = 0;
       TaskNew<Object>(kAttractorPriority, OBJ_ATTRACTOR, 120.0f, 40.0f, 1.0f);
       TaskNew<Object>(kAttractorPriority, OBJ_ATTRACTOR, 420.0f, 340.0f, 1.0f);
     }},
    {kStage7BossRequestFrame,
     [](Scene& s) {
       g_stagePhase = PHASE_BOSS_REQUEST;
       // Keeps the rest of this update from shedding debris or running the hand-over on the phase
       // just set; the rings and the frame count still go on.
       static_cast<Stage7&>(s).endUpdate = 1;
     }},
    {400, [](Scene& s) { s.ShowMessage(27, 0.0f, 200.0f, 500, 2, 1); }},
    {500, [](Scene&) { Scene::ShowBanner(MSG_STYLE_BANNER, "- STAGE 07 -", 190.0f, 1300); }},
    {600,
     [](Scene&) {
       SendMusic(MUSIC_LOAD_PLAY, "DATA/music/boss7.ogg");
       SendMusic(MUSIC_G);
     }},
    // WARNING in place of the boss phase while the boss fights; a boss
    // already gone leaves the tally alone.
    {kStage7WarningFrame,
     [](Scene&) {
       if (!FightOn()) return;
       g_stagePhase = PHASE_WARNING;
       Scene::ShowBanner(MSG_STYLE_WARNING, "WARNING", 200.0f, 2650);
     }},
    {1100, [](Scene& s) { s.ShowMessage(33, 0.0f, 208.0f, 600, 2, 1); }},
    {kStage7BossStartFrame,
     [](Scene& s) {
       if (!FightOn()) return;
       g_bossStartFrame = kStage7BossClock;
       s.tallyCounter = 0;
     }},
};

constexpr SceneSetup kSetup = [] {
  SceneSetup s;
  s.sheets = kSheets;
  s.timeline = kTimeline;
  s.stageNo = STAGE_7;
  s.scrollSpeed = 0.0f;
  s.progressStage = 7;
  s.startPhase = PHASE_PLAY;
  s.tune = nullptr;  // silent until the boss tune at 600
  s.placeShip = 0;   // the ship starts lower than on other stages
  s.parallaxDivisor = -5;
  return s;
}();

}  // namespace

// Each ring is 20 brighter than the one before. Low sums are clamped but high ones wrap: k 0 at
// phase 0 gives -9 and so 0, while a sum of 261 comes out as 5, nearly black.
uint8_t Stage7RingGrey(int32_t k, int32_t phase) {
  int32_t b = 20 * k + phase - 9;
  if (b < 0) b = 0;
  return static_cast<uint8_t>(b & 0xFF);
}

float Stage7RingScale(int32_t k, float zoom) { return zoom + 0.45f + 0.24f * static_cast<float>(k + 1); }

// TallyLine asks this on each call and Update asks again at the hand-over, so both globals must
// hold still from the tally on, or the texts would announce one end and the stage take the other.
bool Stage7::GoesToEnding() { return g_runFlag == RUN_FROM_STAGE1 || g_hardCleared == 1; }

Stage7::Stage7(int32_t mode) noexcept : Scene(SCENE_STAGE7, mode, kSetup) {
  x = 320.0f;
  y = 240.0f;
  angle = 1.0f;
  g_scrollX = 0;
  tally.fadeAt = -1;  // the tally lines below end it
  StartScene();
  if (Player* ship = Ship()) {
    ship->SetPosition(320.0f, 400.0f);
    counter2 = static_cast<int32_t>(ship->x - 320.0f) / -10;
  }
}

void Stage7::Update() {
  endUpdate = 0;
  RunTimeline();
  if (endUpdate == 0 && g_stageFrame >= kStage7DebrisFrom &&
      (g_stagePhase < PHASE_BOSS_DESTROYED || g_stagePhase > PHASE_NEXT_SCENE)) {
    Debris();
  }
  bool handOver = endUpdate == 0;
  if (handOver && g_stagePhase == PHASE_BOSS_LOW) {
    SendMusic(MUSIC_FADE_OUT, nullptr, 4000.0f);
    g_stagePhase = PHASE_BOSS_FINALE;
    handOver = false;
  }
  if (handOver && g_stagePhase == PHASE_NEXT_SCENE && !GoesToEnding()) {
    // The run ends here: the game-over screen (it takes the phase), over the
    // tunnel that goes on until it returns to the title.
    CreateScene(SCENE_GAME_OVER, 0);
    handOver = false;
  }
  // Handed over to the ending, or waiting for a fade task that is missing.
  if (handOver && RunHandOver() == HANDOVER_STOP) return;
  // Rings stand 0.24 apart in scale, and zoom restarts after 12 steps of 0.02. Ring k has then
  // grown to the size from which ring k + 1 starts, so the jump does not show; the greys nearly
  // match too, 20k + 15 against 20k + 13. Changing the step, the spacing or this limit alone
  // breaks the loop.
  if (tunnelOn == 1 && zoom >= 0.23f) {
    zoom = 0.0f;
    counter = 0;
  }
  if (zoom < 3.1f) {
    zoom += 0.02f;
    counter += 2;
  }
  CountFrame();
  angle += 0.001f;
  TaskInfo ship;
  if (ShipInfo(&ship)) counter2 = static_cast<int32_t>(ship.x - 320.0f) / -5;
}

// Acts in about one update of 50. The pieces trail to the left, closer together the nearer the
// first is to the centre: a first x of 20 gives a step of 3 and pieces at 20, 17 and 14, each 4 px
// lower.
void Stage7::Debris() {
  if (std::rand() % 50 != 7) return;
  const auto first = static_cast<float>(std::rand() % 640);
  const auto d = static_cast<float>(std::rand() % 128 + 176);
  const float step = std::fabs(320.0f - first) / 100.0f;
  float px = first;
  for (int32_t i = 0; i < 3; ++i) {
    debrisOffset += 0.00001f;
    TaskNew<Object>(kDebrisPriority - debrisOffset, OBJ_FLY_DEBRIS, px, d + 4.0f * static_cast<float>(i), 0.5f);
    px -= step;
  }
  // Each piece gets a slightly lower priority than the last; starting over here keeps them all
  // above 0.45.
  if (debrisOffset > 0.0095f) debrisOffset = 0.0f;
}

void Stage7::TallyLine(int32_t frame) {
  const bool ending = GoesToEnding();
  switch (frame) {
    case 50:
    case 200:
    case 210:
    case 220:
    case 230:
      StandardTallyLine(frame);  // no "STAGE CLEAR" on this stage
      return;
    case 600:
      SendMusic(MUSIC_STOP);
      return;
    default:
      break;
  }
  if (frame >= kStage7LivesFrom && frame <= kStage7LivesTo) {
    LivesBonus();
    return;
  }
  if (frame == 2000) {
    if (ending) {
      SendMusic(MUSIC_LOAD_PLAY, "DATA/music/ending-1.ogg");
    } else {
      BranchText("TO BE CONTINUED", 200.0f, 1500);
    }
  } else if (frame == 2025 && !ending) {
    BranchText("CHALLENGE NO CONTINUE CLEAR!", 240.0f, 1500);
  } else if (frame == 2200 && ending) {
    BranchText("Last Sequence", 190.0f, 2250);
  } else if (frame == 2350 && ending) {
    TaskNew<StageBG>(kCutInPriority, SBG_CUT_IN, 320.0f, 240.0f, 0.0f, 0);
    TaskNew<StageBG>(kCutInPriority, SBG_CUT_IN, 320.0f, -330.0f, 0.0f, 0);
  } else if (frame == 2400 && ending) {
    if (Player* ship = Ship()) ship->SetShadowMode(SHADOW_SCALED_ZERO);
    g_stageNo = STAGE_LAST_SEQUENCE;
    // With the wrap off, zoom runs on to its cap just past 3.0, where Draw stops, so the rings
    // swell past the screen and stay gone.
    tunnelOn = 0;
  } else if (frame > 2400 && frame < 2520 && ending) {
    // 119 frames of 0.0075 add about 0.89 to the scale.
    if (Player* ship = Ship()) ship->AddShadowScale(0.0075f);
  } else if (frame == 2500 && !ending) {
    tallyCounter = 0;
    livesTimer = 0;
    g_stagePhase = PHASE_FADE_OUT;
  } else if (frame == 2700 && ending) {
    g_stagePhase = PHASE_FADE_OUT;
    tallyCounter = 0;
  }
}

// Pays one life every kStage7LifeEvery calls and keeps the last: three lives pay for two. With
// none to spare, or no ControlPlayer, it sets tallyCounter to 1900 at once, just short of the
// lines at 2000.
void Stage7::LivesBonus() {
  auto* control = TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0);
  if (control == nullptr || control->GetLives() <= 1) {
    g_frameLag = 0;
    tallyCounter = 1900;
    livesTimer = 0;
    return;
  }
  ++livesTimer;
  if (livesTimer % kStage7LifeEvery != 0) return;
  // The life goes even if no Score task is found to take the points.
  control->LoseLife();
  if (Score* score = FindScore()) {
    const int32_t points = g_difficulty == DIFF_HARD ? kStage7LifePointsHard : kStage7LifePoints;
    score->AddPoints(static_cast<uint32_t>(points), POINTS_BONUS, 320.0f, 240.0f);
  }
  PlaySe(SE_PON1, 0, 1);
}

void Stage7::Draw(SpriteBatch* sprite) {
  if (!(zoom < 3.0f)) return;
  const Rect src = RegionRect(sheets::bg7_1::kTunnelRing, 0);
  for (int32_t k = 0; k < kStage7TunnelRings; ++k) {
    const float s = Stage7RingScale(k, zoom);
    const uint8_t grey = Stage7RingGrey(k, counter);
    // Dividing the position by the ring's scale cancels the scaling, so the rings share one centre
    // at 320 + counter2, 240 whatever their size.
    DrawSpriteTransformed(sprite, TEX_BG_A, src, 128.0f, 128.0f, (320.0f + static_cast<float>(counter2)) / s,
                          240.0f / s, s, s, 320.0f, 240.0f, angle, Argb(255, grey, grey, grey));
  }
}
