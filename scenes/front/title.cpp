/*
 * Runs the front screen as a state machine: the logo leads to the animation, the animation to the
 * menu, and a long idle spell to the controls screen, which then replays the animation. Update
 * handles input first and then steps whatever phase results; Draw picks its picture from the same
 * state. The phases share alpha, artAlpha and the timers for different purposes, so they must be
 * handed over reset. A confirmed choice starts a fade, and once the screen is black the other
 * tasks are deleted and the run, or the quit, begins.
 */
#include "scenes/front/title.h"

#include <cstdio>

#include "core/audio/music.h"
#include "core/audio/sound.h"
#include "core/data/sheets/ui.h"
#include "core/graphics/device.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/input/input.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "platform/sprite.h"
#include "scenes/front/scene.h"
#include "scenes/front/title_run.h"
#include "scenes/stages/stage4/stage4.h"

namespace {

inline constexpr float kBackgroundPriority = 0.3f;

constexpr SceneSheet kSheets[] = {
    {TEX_BG_E, &sheets::sousa::kSheet},
    {TEX_BG_F, &sheets::title_c2::kSheet},
};
// The idle fade begins above this value, so on the 601st frame without a direction held.
inline constexpr int32_t kIdleFrames = 600;
inline constexpr int32_t kControlsFrames = 1000;
inline constexpr uint32_t kFormatCentred = DT_CENTER | DT_WORDBREAK;  // 0x11
inline constexpr uint32_t kFormatNoClip = 0x100;

// The menu rows: the label, its rectangle, the value's rectangle.
struct MenuRow {
  const char* label;
  Rect rect;
  Rect value;
  int32_t cursorX;
};
// Indexed by counter2, so the order must follow MenuItem. The tops must also keep to 280 + 20 *
// row, the formula DrawMenu uses for the marker: VOLUME, row 3, gives 340.
constexpr MenuRow kMenuRows[] = {
    {"EASY MODE", {490, 280, 640, 300}, {620, 280, 640, 300}, 462},
    {"NORMAL MODE", {490, 300, 640, 320}, {620, 300, 640, 320}, 462},
    {"HARD MODE", {490, 320, 640, 340}, {620, 320, 640, 340}, 462},
    {"VOLUME", {510, 340, 640, 361}, {580, 340, 640, 360}, 480},
    {"EXIT", {510, 360, 640, 380}, {0, 0, 0, 0}, 480},
};

// The help texts at y 320, 340 and 360 for each cursor row (null: none).
struct HelpRow {
  const char* lines[3];
};
constexpr const char* kPickStage = "■←→キーにて到達したステージまで選択可能です。";
constexpr HelpRow kHelp[] = {
    {{"■難易度：低", "■全５ステージ", kPickStage}},
    {{"■難易度：中", "■全７ステージ＋BONUSステージ。", kPickStage}},
    {{"■難易度：高", "■全７ステージ＋BONUSステージ。", kPickStage}},  // the third line only once HARD is cleared
    {{nullptr, nullptr, "■←→キーにて音量設定ができます。"}},
    {{nullptr, nullptr, "■ゲームを終了します。"}},
};

constexpr const char* kNotice = "KelvasH  2026  a free game for Linux";

// The place of each row's digit (0 EASY, 1 NORMAL, 2 HARD) in a
// three-digit number laid out like g_stageReached.
constexpr int32_t kPlace[] = {1, 10, 100};

// The start-stage digit of a row in such a number.
int32_t RowDigit(int32_t value, int32_t row) { return value / kPlace[row] % 10; }

// Digit 8 is the bonus stage in StartRun, hence the B on the NORMAL and HARD rows.
char DigitChar(int32_t row, int32_t digit) {
  if (digit == 8 && row != MENU_EASY) return 'B';
  return static_cast<char>('0' + digit);
}

// A text in grey one pixel right and down, then in white.
void DrawShadowed(SpriteBatch* sprite, const char* text, int count, const Rect& r, uint32_t format, int32_t alpha,
                  bool shadowOnly = false, int32_t shadowLeft = 1) {
  if (g_font == nullptr || sprite == nullptr || text == nullptr) return;
  const uint8_t a = static_cast<uint8_t>(alpha);
  const Rect shadow{r.left + shadowLeft, r.top + 1, r.right + 1, r.bottom + 1};
  sprite->DrawText(g_font, text, count, &shadow, format, Argb(a, 0x808080u));
  if (!shadowOnly) sprite->DrawText(g_font, text, count, &r, format, Argb(a));
}

// A help text: its shadow one pixel down, its right edge one pixel further.
void DrawHelp(SpriteBatch* sprite, const char* text, const Rect& r, int32_t alpha) {
  if (g_font == nullptr || sprite == nullptr || text == nullptr) return;
  const uint8_t a = static_cast<uint8_t>(alpha);
  const Rect shadow{r.left, r.top + 1, r.right + 1, r.bottom + 1};
  sprite->DrawText(g_font, text, -1, &shadow, kFormatNoClip, Argb(a, 0x808080u));
  sprite->DrawText(g_font, text, -1, &r, kFormatNoClip, Argb(a));
}

// Writes a clamped copy and leaves g_volume alone. The limit of 100 also fits the buffer: three
// digits and the terminator fill its four bytes.
void WriteVolumeText(char (&text)[4]) {
  const int32_t v = g_volume < 0 ? 0 : (g_volume > 100 ? 100 : g_volume);
  std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
}

// Lowers an alpha by 4 while it is above 3; true when it is below 4.
bool FadeDown(int32_t& a) {
  // Can't go negative: 255 takes 63 steps to reach 3, and 192 takes 48 to reach 0. A remainder of
  // up to 3 is left for the caller to clear.
  if (a > 3) a -= 4;
  return a < 4;
}

}  // namespace

// The phase selects where the sequence starts. Both latches begin at 1, so a key still held from
// before does nothing until it is released.
Title::Title(int32_t phase) noexcept {
  type = TASK_TITLE;
  state = phase;
  g_stagePhase = PHASE_IDLE;
  g_stageNo = STAGE_TITLE;
  g_runFlag = RUN_NONE;
  x = 320.0f;
  y = 240.0f;
  alpha = 0;
  // Start stage 1 in all three rows, in step with the characters in digits; StepRow changes both
  // together.
  counter = 111;
  counter2 = MENU_EASY;
  WriteVolumeText(volumeText);
  g_secondMs = 0.0;
  g_hitTestCount = 0;
  g_fps = 0;
  g_tileTestCount = 0;
  LoadSceneSheets(kSheets);
  TaskNew<Ogg_music>(kMusicTaskPriority);
  if (phase == TITLE_ANIMATION) {
    x = 500.0f;
    y = 196.0f;
    alpha = 0;
    StartBackground(STAGE_MODE_TITLE_BG);
    phaseTimer = 0;
  }
}

// Called from the constructor and on the two ways out of the logo. Nothing here returns to the
// logo, so a title creates one background at most and later phases reuse it.
void Title::StartBackground(int32_t mode) {
  TaskNew<Stage4>(kBackgroundPriority, mode);
  CreateTitleScore();
}

void Title::Update() {
  if (state == TITLE_LEAVING) {
    Leave();
    return;
  }
  if (g_input != nullptr) g_input->Poll();
  // Confirm comes first because it may change the state: X on the logo moves to the menu, whose
  // input and fades then run in this same frame, while a confirmed row skips them.
  Confirm();
  if (state == TITLE_MENU) {
    Directions();
    MenuFades();
  }
  switch (state) {
    case TITLE_LOGO: Logo(); break;
    case TITLE_ANIMATION: Animation(); break;
    case TITLE_CONTROLS: Controls(); break;
    default: break;
  }
}

void Title::Leave() {
  if (!FadeIsBlack()) return;
  DeleteAllOthers();
  if (counter2 == MENU_EXIT) {
    DeleteAllOthers();
    g_gameMode = MODE_QUIT;
    Delete();
    return;
  }
  // Must come after DeleteAllOthers, which would otherwise remove the new run's tasks. Confirm has
  // already cut counter down to a single stage digit.
  StartRun(counter);
  Delete();
}

// Jumps to the picture Animation works towards; the values repeat the limits tested there and have
// to change with them. The streak's position and the beam's y and vertical scale are absent
// because Animation leaves them alone.
void Title::SetMenuEndValues() {
  artScaleX = 1.25f;
  artScaleY = 1.0f;
  x = 320.0f;
  y = 232.0f;
  animTimer = 600;
  alpha = 0;
  artAlpha = 255;
  bandAlpha = 255;
  menuAlpha = 255;
  streakScaleX = 45.0f;
  streakScaleY = 0.5f;
  streakAlpha = 192;
  beamScaleX = 0.5f;
  beamX = 450.0f;
  beamAlpha = 192;
  state = TITLE_MENU;
  phaseTimer = 0;
}

// Repeats the member initialisers in title.h so that the animation can play again after the
// controls screen; the two sets have to agree.
void Title::SetAnimationStartValues() {
  artScaleX = 2.25f;
  artScaleY = 2.0f;
  streakScaleX = 1.0f;
  streakScaleY = 4.0f;
  streakX = 320.0f;
  streakY = 300.0f;
  beamScaleX = 4.0f;
  beamScaleY = 40.0f;
  beamX = 280.0f;
  beamY = 240.0f;
  alpha = 0;
  artAlpha = 0;
  bandAlpha = 0;
  menuAlpha = 0;
  streakAlpha = 0;
  beamAlpha = 0;
  phaseTimer = 0;
  animTimer = 0;
  idleTimer = 0;
  direction = 0;
}

// Acts once per press, as confirmLatch stays set until X is released. The press skips the logo,
// animation or controls screen; in the menu it completes a fade or takes the row.
void Title::Confirm() {
  const InputState& in = InputBlock(0);
  if (in.Held(BTN_X) == 0) {
    confirmLatch = 0;
    return;
  }
  if (confirmLatch != 0) return;
  confirmLatch = 1;
  // Must be read before idleTimer is cleared, or a press during the idle fade would bring back the
  // menu text and leave the art faded.
  const bool idleFade = state == TITLE_MENU && idleTimer > kIdleFrames;
  idleTimer = 0;
  switch (state) {
    case TITLE_LOGO:
      SetMenuEndValues();
      StartBackground(STAGE_MODE_TITLE_BG_LIT);
      break;
    case TITLE_ANIMATION:
    case TITLE_CONTROLS: {
      SetMenuEndValues();
      auto* background = TaskFind<TaskEx>(TASK_SCENE, 0);
      if (background != nullptr && background->kind != STAGE_MODE_PLAY) {
        static_cast<Stage4*>(background)->SetFullBrightness();
      }
      break;
    }
    case TITLE_MENU:
      // X during the idle fade brings the whole title back at once, as a
      // direction does.
      if (idleFade) {
        RestoreMenu();
        break;
      }
      // The animation hands over with menuAlpha at 0 and MenuFades raises it by 1 a frame, so an
      // early press completes the menu and a second one chooses.
      if (menuAlpha != 255) {
        menuAlpha = 255;
        break;
      }
      if (counter2 == MENU_VOLUME) break;
      PlaySe(SE_SELECT, 0, 1);
      CreateFadeOut();
      state = TITLE_LEAVING;
      if (counter2 <= MENU_HARD) {
        static constexpr int32_t kDifficulty[] = {DIFF_EASY, DIFF_NORMAL, DIFF_HARD};
        g_difficulty = kDifficulty[counter2];
        // Keeps just the chosen row's digit for Leave: 321 on NORMAL becomes 2.
        counter = RowDigit(counter, counter2);
      }
      break;
    default:
      break;
  }
}

// Moves one decimal digit of counter between 1 and the digit reached for that row, so its
// neighbours are not disturbed: NORMAL with step 1 turns 111 into 121 and its character into '2'.
// At a limit it returns without sound or latch.
void Title::StepRow(int32_t step) {
  const int32_t row = counter2;
  const int32_t digit = RowDigit(counter, row);
  const int32_t reached = RowDigit(g_stageReached, row);
  if (step > 0) {
    if (row == MENU_HARD && g_hardCleared != 1) return;
    if (digit >= reached) return;
  } else if (digit <= 1) {
    return;
  }
  counter += step * kPlace[row];
  digits[row] = DigitChar(row, digit + step);
  dirLatch = 1;
  PlaySe(SE_CAUTION, 0, 1);
}

void Title::ChangeVolume(int32_t step) {
  if (step > 0 ? g_volume >= 100 : g_volume <= 0) return;
  g_volume += step * 10;
  // The clamp matters for volumes that are not multiples of 10: 95 goes to 105 and then to 100.
  if (g_volume > 100) g_volume = 100;
  if (g_volume < 0) g_volume = 0;
  dirLatch = 1;
  PlaySe(SE_CAUTION, 0, 1);
  SendMusicCommand(MUSIC_RELOAD_VOLUME, nullptr, 0.0f);
  WriteVolumeText(volumeText);
  SetSeVolume(g_volume);
}

// Takes one step per press; the latch opens when all four directions are up. Even a latched
// direction sets idleTimer to 0, which tells MenuFades to undo a fade in progress.
void Title::Directions() {
  ++idleTimer;
  const InputState& in = InputBlock(0);
  int32_t held = -1;
  for (int32_t d : {BTN_UP, BTN_DOWN, BTN_RIGHT, BTN_LEFT}) {
    if (in.Held(d) != 0) {
      held = d;
      break;
    }
  }
  if (held < 0) {
    dirLatch = 0;
    return;
  }
  idleTimer = 0;
  menuAlpha = 255;
  if (dirLatch != 0) return;
  switch (held) {
    case BTN_UP:
      // A value of 1 has no tens digit, so the cursor jumps over NORMAL, here and on the way down.
      if (g_stageReached == 1 && counter2 == MENU_HARD) {
        counter2 = MENU_EASY;
      } else if (counter2 > MENU_EASY) {
        --counter2;
      } else {
        return;
      }
      break;
    case BTN_DOWN:
      if (g_stageReached == 1 && counter2 == MENU_EASY) {
        counter2 = MENU_HARD;
      } else if (counter2 < MENU_EXIT) {
        ++counter2;
      } else {
        return;
      }
      break;
    case BTN_RIGHT:
    case BTN_LEFT: {
      const int32_t step = held == BTN_RIGHT ? 1 : -1;
      if (counter2 <= MENU_HARD) {
        StepRow(step);
      } else if (counter2 == MENU_VOLUME) {
        ChangeVolume(step);
      }
      // StepRow and ChangeVolume set the latch and play the sound themselves, as they may refuse
      // the step.
      return;
    }
    default:
      return;
  }
  dirLatch = 1;
  PlaySe(SE_CAUTION, 0, 1);
}

void Title::MenuFades() {
  if (state != TITLE_MENU) return;
  if (idleTimer > kIdleFrames) {
    direction = 1;
    bool done = true;
    // FadeDown stands before && so that it runs for all five values; the other way round, one
    // unfinished value would keep the rest from fading.
    for (int32_t* a : {&streakAlpha, &beamAlpha, &artAlpha, &bandAlpha, &menuAlpha}) done = FadeDown(*a) && done;
    int32_t a = alpha;
    done = FadeDown(a) && done;
    alpha = static_cast<uint8_t>(a);
    // Reached when the values that began at 255 are down to 3. Controls reuses alpha and artAlpha,
    // so the remainders are cleared here.
    if (done) {
      state = TITLE_CONTROLS;
      idleTimer = 0;
      streakAlpha = beamAlpha = artAlpha = bandAlpha = menuAlpha = 0;
      alpha = 0;
      direction = 0;
      phaseTimer = 0;
    }
    return;
  }
  // Without a held direction, Directions has already added 1 to idleTimer, so X does not get here
  // and Confirm restores the menu itself.
  if (idleTimer == 0 && direction == 1) {
    RestoreMenu();
    return;
  }
  if (menuAlpha < 255) ++menuAlpha;
  ++phaseTimer;
  // The prompt pulses over 101 frames: 50 steps of 5 take alpha from 0 to 250, 50 more take it
  // back, and one frame resets it.
  if (phaseTimer <= 50) {
    alpha = static_cast<uint8_t>(alpha + 5);
  } else if (phaseTimer <= 100) {
    alpha = static_cast<uint8_t>(alpha - 5);
  } else {
    alpha = 0;
    phaseTimer = 0;
  }
}

// Leaves idleTimer alone: both callers arrive with it at 0, and a value above kIdleFrames would
// start the fade again.
void Title::RestoreMenu() {
  streakAlpha = 192;
  beamAlpha = 192;
  artAlpha = 255;
  bandAlpha = 255;
  menuAlpha = 255;
  direction = 0;
  alpha = 0;
  phaseTimer = 0;
}

void Title::Logo() {
  if (phaseTimer == 110) PlaySe(SE_LOGO, 0, 1);
  ++phaseTimer;
  // From 0, alpha climbs to 247 by frame 247, stands still through frame 253 because both lines
  // apply, then falls to 1 at frame 499; frame 500 clears it.
  if (phaseTimer < 254 && alpha < 255) ++alpha;
  if (phaseTimer >= 248 && phaseTimer <= 499 && alpha > 0) --alpha;
  if (phaseTimer >= 500) {
    x = 500.0f;
    y = 196.0f;
    alpha = 0;
    state = TITLE_ANIMATION;
    StartBackground(STAGE_MODE_TITLE_BG);
    phaseTimer = 0;
  }
}

// The step sizes are fitted to a run of about 600 frames: x covers 180 pixels at 0.3 a frame, and
// the art, which waits 100 frames, shrinks by 1.0 at 0.002 in 500. The menu moves nothing further,
// so a slower step would leave the art short of its place.
void Title::Animation() {
  if (animTimer > 600) {
    animTimer = 0;
    state = TITLE_MENU;
  } else {
    ++animTimer;
  }
  if (animTimer > 100) {
    if (artScaleX > 1.25f) artScaleX -= 0.002f;
    if (artScaleY > 1.0f) artScaleY -= 0.002f;
    if (artAlpha < 255) ++artAlpha;
  }
  if (bandAlpha < 255) ++bandAlpha;
  if (x > 320.0f) x -= 0.3f;
  if (y < 232.0f) y += 0.06f;
  if (streakScaleX < 45.0f) streakScaleX += 0.1f;
  if (streakScaleY > 0.5f) streakScaleY -= 0.025f;
  if (streakAlpha < 192) ++streakAlpha;
  if (beamX < 450.0f) beamX += 0.35f;
  if (beamScaleX > 0.5f) beamScaleX -= 0.0075f;
  if (beamAlpha < 192) ++beamAlpha;
}

void Title::Controls() {
  if (direction == 0) {
    // Adding 4 at 252 would wrap to 0 in 8 bits, so the rise ends there, after 63 frames.
    if (alpha < 252) {
      alpha = static_cast<uint8_t>(alpha + 4);
    }
    if (alpha >= 252) {
      direction = 1;
      animTimer = 0;
    }
  }
  ++idleTimer;
  if (idleTimer < kControlsFrames) {
    ++animTimer;
    if (animTimer <= 50) {
      artAlpha += 5;
    } else if (animTimer <= 100) {
      artAlpha -= 5;
    } else {
      artAlpha = 0;
      animTimer = 0;
    }
    return;
  }
  if (artAlpha > 4) artAlpha -= 4;
  if (alpha > 4) alpha = static_cast<uint8_t>(alpha - 4);
  if (alpha <= 4) {
    state = TITLE_ANIMATION;
    SetAnimationStartValues();
  }
}

// Most positions are divided by the scale before they are passed: 320 at scale 1.25 becomes 256.
// The scales must therefore stay above 0.
void Title::DrawTitleArt(SpriteBatch* sprite) const {
  const Rect art = RegionRect(sheets::title_c2::kTitleArt, 0);
  const uint32_t artColour = Argb(static_cast<uint8_t>(artAlpha));
  DrawSpriteTransformed(sprite, TEX_BG_F, art, 256.0f, 64.0f, x / artScaleX, y / artScaleY - 32.0f, artScaleX,
                        artScaleY, x, y, angle, artColour);
  DrawSpriteTransformed(sprite, TEX_TITLE, RegionRect(sheets::title1::kTitleStreak, 0), 8.0f, 8.0f, streakX / streakScaleX,
                        (streakY - 32.0f) / streakScaleY, streakScaleX, streakScaleY, streakX, streakY, angle,
                        Argb(static_cast<uint8_t>(streakAlpha)));
  DrawSpriteTransformed(sprite, TEX_TITLE, RegionRect(sheets::title1::kTitleBeam, 0), 8.0f, 8.0f, beamX / beamScaleX,
                        (beamY + 32.0f) / beamScaleY, beamScaleX, beamScaleY, beamX, beamY, angle,
                        Argb(static_cast<uint8_t>(beamAlpha)));
  // The second copy is drawn at its position without division.
  DrawSpriteTransformed(sprite, TEX_BG_F, art, 96.0f, 64.0f, x - 224.0f, y - 32.0f, artScaleX, artScaleY, 0.0f,
                        0.0f, 0.0f, artColour);
  const Rect band = RegionRect(sheets::title1::kOpaqueBlackCell, 0);
  // Rows 0-2 and 12-14 of a 20 by 15 grid of 32-pixel cells cover y 0-96 and 384-480. They are
  // drawn after the art and so cover it there.
  for (int32_t r : {0, 1, 2, 12, 13, 14}) {
    for (int32_t c = 0; c < 20; ++c) {
      DrawSprite(sprite, TEX_TITLE, band, 16.0f, 16.0f, 32.0f * c + 16.0f, 32.0f * r + 16.0f,
                 Argb(static_cast<uint8_t>(bandAlpha)));
    }
  }
}

void Title::DrawMenu(SpriteBatch* sprite) const {
  DrawShadowed(sprite, "SELECT AND PUSH X BUTTON", -1, Rect{0, 400, 640, 420}, kFormatCentred, alpha);
  for (int32_t row = MENU_EASY; row <= MENU_EXIT; ++row) {
    const MenuRow& m = kMenuRows[row];
    DrawShadowed(sprite, m.label, -1, m.rect, kFormatNoClip, menuAlpha);
    if (row <= MENU_HARD) {
      DrawShadowed(sprite, &digits[row], 1, m.value, kFormatNoClip, menuAlpha,
                   row == MENU_HARD && g_hardCleared != 1);
    } else if (row == MENU_VOLUME) {
      int32_t n = 0;
      while (n < 4 && volumeText[n] != '\0') ++n;
      DrawShadowed(sprite, volumeText, n, m.value, kFormatNoClip, menuAlpha);
    }
  }
  const HelpRow& help = kHelp[counter2];
  for (int32_t i = 0; i < 3; ++i) {
    const char* line = help.lines[i];
    if (counter2 == MENU_HARD && i == 2 && g_hardCleared != 1) line = nullptr;
    DrawHelp(sprite, line, Rect{16, 320 + 20 * i, 400, 340 + 20 * i}, menuAlpha);
  }
  const int32_t cx = kMenuRows[counter2].cursorX;
  const int32_t top = 280 + 20 * counter2;
  DrawShadowed(sprite, ">>", -1, Rect{cx, top, cx + 38, top + 40}, kFormatNoClip, menuAlpha, false, 1);
}

void Title::Draw(SpriteBatch* sprite) {
  const Rect logo = RegionRect(sheets::title1::kLogo, 0);
  switch (state) {
    case TITLE_MENU:
    case TITLE_LEAVING:
    case TITLE_ANIMATION:
      DrawTitleArt(sprite);
      // The menu has to follow the art, whose lower band would otherwise hide the prompt at y 400.
      if (state != TITLE_ANIMATION) DrawMenu(sprite);
      if (g_font != nullptr && sprite != nullptr) {
        const Rect notice{0, 450, 640, 480};
        sprite->DrawText(g_font, kNotice, -1, &notice, kFormatCentred, Argb(static_cast<uint8_t>(artAlpha)));
      }
      break;
    case TITLE_LOGO:
      DrawSprite(sprite, TEX_TITLE, logo, 128.0f, 48.0f, 320.0f, 240.0f, Argb(alpha));
      break;
    case TITLE_CONTROLS:
      DrawSprite(sprite, TEX_BG_E, RegionRect(sheets::sousa::kPicture, 0), 256.0f, 256.0f, 288.0f, 300.0f, Argb(alpha));
      DrawSprite(sprite, TEX_TITLE, logo, 128.0f, 48.0f, 500.0f, 456.0f, Argb(alpha));
      DrawShadowed(sprite, "PUSH X BUTTON : RETURN TO MENU", -1, Rect{340, 380, 640, 400}, kFormatCentred,
                   artAlpha);
      break;
    default:
      break;
  }
}
