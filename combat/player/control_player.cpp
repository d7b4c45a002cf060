// The player controller: lives, entry and re-entry of the ship, the
// invulnerable period, game over, the return to the title, the letterbox,
// the spare-life icons and the debug frame rate.
#include "combat/player/control_player.h"

#include <cstdio>

#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/data/sheets/player.h"
#include "core/data/sheets/ui.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"
#include "scenes/factory.h"

namespace {

inline constexpr float kShipSpeed = 4.0f;
inline constexpr uint32_t kShipMaxHp = 255;
inline constexpr int32_t kStartLives = 3;

// Where the first ship starts: below the screen on stage 1, in place elsewhere.
inline constexpr float kEntryX = 502.0f;
inline constexpr float kEntryY = 496.0f;
inline constexpr float kSceneX = 320.0f;
inline constexpr float kSceneY = 300.0f;

// The timed phases count 16 a step.
inline constexpr int32_t kTimerStep = 16;
inline constexpr int32_t kTimerDone = 1000;          // 63 updates
inline constexpr int32_t kInvulnerableDone = 3000;   // above it: 188 updates
inline constexpr uint32_t kEntryWaitFrames = 100;
inline constexpr float kEntryStep = -0.768f;
inline constexpr float kReentryStep = -1.536f;
inline constexpr float kFallStep = 6.0f;
inline constexpr float kFallenY = 480.0f;

// The final escape: a loss this early means the escape failed.
inline constexpr uint32_t kEscapeLostUntil = 3149;

inline constexpr float kGameOverPriority = 1.0f;

// Letterbox bars.
inline constexpr int32_t kLetterboxOpen = 192;
inline constexpr int32_t kLetterboxEndings = 32;
inline constexpr int32_t kEndingScenesFrom = STAGE_ENDING2;
// Tile centres: with no shift the three 32-pixel rows cover y 0 to 96 at the top and 384 to 480 at
// the bottom.
inline constexpr float kTopRows[] = {16.0f, 48.0f, 80.0f};
inline constexpr float kBottomRows[] = {400.0f, 432.0f, 464.0f};
inline constexpr int32_t kTilesPerRow = 20;

// Spare-life icons.
// The level ship picture of each ship.
inline constexpr int32_t kLevelCell = 3;
inline constexpr int32_t kLivesPerBigIcon = 10;
inline constexpr float kSmallIcon = 0.75f;

// Debug display.
inline constexpr float kFpsX = 620.0f;
inline constexpr float kFpsY = 440.0f;
inline constexpr float kLagX = 600.0f;
inline constexpr float kLagY = 420.0f;

void DrawSmallText(SpriteBatch* sprite, const char* text, float x, float y) {
  for (int32_t i = 0; text[i] != '\0'; ++i) {
    // Glyphs 16 texels apart before the scale, 12 pixels on screen.
    DrawSpriteScaled(sprite, TEX_FONT, FontGlyph(text[i]), kGlyphWidth / 2.0f, kGlyphHeight / 2.0f,
                     x + static_cast<float>(kGlyphWidth * i) * kSmallIcon, y, kSmallIcon, kSmallIcon, 0.0f,
                     0xFFFFFFFFu);
  }
}

}  // namespace

ControlPlayer::ControlPlayer(int32_t) noexcept {
  type = TASK_CONTROL_PLAYER;
  g_playState = PLAY_NORMAL;
  shipVariant = g_difficulty == DIFF_EASY ? SHIP_EASY : SHIP_NORMAL;
  if (g_stageNo == STAGE_1) {
    phase = CONTROL_ENTRY;
    TaskNew<Player>(kPlayerPriority, kEntryX, kEntryY, kShipSpeed, kShipMaxHp, PLAYER_START_ENTRY, 0, shipVariant);
  } else {
    phase = CONTROL_PLAY;
    TaskNew<Player>(kPlayerPriority, kSceneX, kSceneY, kShipSpeed, kShipMaxHp, PLAYER_START_SCENE, 0, shipVariant);
  }
  phaseTimer = 0;
  lives = kStartLives;
  // Just the last decimal digit of g_extraLives counts here: 12 adds 2, giving 5 lives.
  if (g_difficulty == DIFF_EASY) lives += g_extraLives % 10;
  counter = 0;
}

void ControlPlayer::AddLife() {
  ++lives;
  PlaySe(SE_ONEUP, 0, 1);
}

// Stops at 0 and leaves the phase alone, so using up the last life here does not start the game
// over; ShipLost decides that at the next lost ship.
void ControlPlayer::LoseLife() {
  if (lives > 0) --lives;
}

void ControlPlayer::Update() {
  if (g_gameMode == MODE_TO_TITLE) {
    ReturnToTitle(this);
    return;
  }
  if (g_gameMode == MODE_PAUSED) return;
  UpdateLetterbox();
  UpdatePhase();
}

// At 192 the bars are fully off the screen, and two steps of counter move them one pixel. The
// tally closes them again; the ending scenes pin counter at 32, which leaves bars 80 pixels deep.
void ControlPlayer::UpdateLetterbox() {
  if (g_stagePhase == PHASE_TALLY) {
    if (counter > 0) --counter;
  } else if (g_stageNo >= kEndingScenesFrom) {
    counter = kLetterboxEndings;
  } else if (counter < kLetterboxOpen) {
    ++counter;
  }
}

// The usual course is entry, play, then after a loss re-entry, invulnerable and play again;
// ShipLost picks between re-entry, game over and stopped. The timed phases share phaseTimer, so a
// phase that ends must leave it at 0 for the next one.
void ControlPlayer::UpdatePhase() {
  if (phase == CONTROL_GAME_OVER) {
    // Counts without needing a ship, since this branch comes before the lookup. 62 steps reach 992
    // and the 63rd reaches 1008, which brings up the scene.
    if (phaseTimer < kTimerDone) phaseTimer += kTimerStep;
    if (phaseTimer >= kTimerDone) {
      CreateScene(SCENE_GAME_OVER, 0);
      Delete();
    }
    return;
  }
  if (phase == CONTROL_STOPPED) return;

  auto* ship = TaskFind<Player>(TASK_PLAYER, 0);
  if (ship == nullptr) return;
  // A ship shot down while it glides in falls and is lost as in play: the
  // stage clock stands still while it is down and would never end the entry.
  if (phase == CONTROL_ENTRY && ship->state == STATE_PLAYER_DOWN) {
    // Re-entry starts from whatever the timer holds, and ShipLost does not reset it; a
    // half-finished entry left in it would cut the new ship's glide short.
    phaseTimer = 0;
    phase = CONTROL_PLAY;
  }
  switch (phase) {
    case CONTROL_ENTRY:
      if (g_stageFrame <= kEntryWaitFrames) break;
      // Moves first and counts after, so the glide has 63 moves; re-entry counts first and gets
      // 62.
      if (phaseTimer < kTimerDone) {
        ship->Move(0.0f, kEntryStep);
        phaseTimer += kTimerStep;
      }
      if (phaseTimer >= kTimerDone) {
        phaseTimer = 0;
        phase = CONTROL_PLAY;
      }
      break;
    case CONTROL_PLAY:
      if (ship->state != STATE_PLAYER_DOWN) break;
      if (ship->y < kFallenY) ship->MoveBy(0.0f, kFallStep);
      if (ship->y >= kFallenY) ShipLost(ship);
      break;
    case CONTROL_REENTRY:
      phaseTimer += kTimerStep;
      if (phaseTimer < kTimerDone) {
        ship->Move(0.0f, kReentryStep);
      } else {
        ship->SetState(STATE_PLAYER_INVULNERABLE);
        phaseTimer = 0;
        phase = CONTROL_INVULNERABLE;
      }
      break;
    case CONTROL_INVULNERABLE:
      phaseTimer += kTimerStep;
      if (phaseTimer > kInvulnerableDone) {
        phaseTimer = 0;
        phase = CONTROL_PLAY;
        ship->SetState(STATE_PLAYER_READY);
      }
      break;
    default:
      break;
  }
}

// Called from the play phase for a ship that has fallen to the bottom; each path leaves that
// phase, so one wreck costs at most one life.
void ControlPlayer::ShipLost(TaskEx* lost) {
  auto* ship = static_cast<Player*>(lost);
  if (g_stageNo != STAGE_BONUS) --lives;
  // Returns ahead of the lives test, so a loss in this stage leads neither to a game over nor to a
  // new ship.
  if (g_stageNo == STAGE_ENDING1) {
    phase = CONTROL_STOPPED;
    // The escape's own end (the ship blown up at its last frame, wherever
    // its drift has taken it) is no loss.
    if (g_stageFrame <= kEscapeLostUntil && ship->escapeEnded == 0) {
      g_stagePhase = PHASE_NO_CONTROL;
      g_runFlag = RUN_ESCAPE_LOST;
    }
    return;
  }
  // Below 0 is possible too: LoseLife may already have taken the count to 0 before the decrement
  // above.
  if (lives <= 0) {
    // The down ship stays where it fell.
    g_stagePhase = PHASE_NO_CONTROL;
    phase = CONTROL_GAME_OVER;
    return;
  }
  // The penalty comes before the level is read, so the replacement starts with the level the
  // penalty left.
  ship->PowerUp(POWER_PENALTY, 0);
  const int32_t level = ship->GetShotLevel();
  const float shipX = ship->x;
  // The old ship goes before the new one is created, because a deletion by type afterwards would
  // take the new one too. Its x and level are copied out first.
  DeleteOthersOfType(TASK_PLAYER);
  DeleteOthersOfType(TASK_ENEMYSHOT);
  TaskNew<Player>(kPlayerPriority, shipX, kFallenY, kShipSpeed, kShipMaxHp, PLAYER_START_RESPAWN, level,
                  shipVariant);
  phase = CONTROL_REENTRY;
}

void ControlPlayer::Draw(SpriteBatch* sprite) {
  DrawLetterbox(sprite);
  DrawLives(sprite);
  DrawDebug(sprite);
}

void ControlPlayer::DrawLetterbox(SpriteBatch* sprite) const {
  if (counter >= kLetterboxOpen) return;
  // At 192 the shift is 96: the lowest top row moves from 80 to -16 and the highest bottom row
  // from 400 to 496, both just outside, so the early return changes nothing visible.
  const float shift = static_cast<float>(counter / 2);
  const Rect tile = RegionRect(sheets::title1::kOpaqueBlackCell, 0);
  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t c = 0; c < kTilesPerRow; ++c) {
      const float tx = static_cast<float>(32 * c + 16);
      DrawSprite(sprite, TEX_TITLE, tile, 16.0f, 16.0f, tx, kTopRows[row] - shift, 0xFFFFFFFFu);
      DrawSprite(sprite, TEX_TITLE, tile, 16.0f, 16.0f, tx, kBottomRows[row] + shift, 0xFFFFFFFFu);
    }
  }
}

void ControlPlayer::DrawLives(SpriteBatch* sprite) const {
  // The count includes the ship in play. With 24 lives, 23 are spare: two large icons at x 624 and
  // 592, then three small ones at 560, 532 and 504.
  const int32_t spare = lives - 1;
  if (spare <= 0) return;
  const Rect icon = RegionRect(
      g_difficulty == DIFF_EASY ? sheets::player1::kEasyShipBankCells : sheets::player1::kNormalShipBankCells,
      kLevelCell);
  const int32_t big = spare / kLivesPerBigIcon;
  for (int32_t i = 0; i < big; ++i) {
    DrawSprite(sprite, TEX_PLAYER, icon, 16.0f, 16.0f, 624.0f - 32.0f * static_cast<float>(i), 460.0f,
               0xFFFFFFFFu);
  }
  const int32_t small = spare % kLivesPerBigIcon;
  for (int32_t i = 0; i < small; ++i) {
    const float ix = 620.0f - 28.0f * static_cast<float>(i) - 30.0f * static_cast<float>(big);
    DrawSpriteScaled(sprite, TEX_PLAYER, icon, 16.0f, 16.0f, ix, 464.0f, kSmallIcon, kSmallIcon, 0.0f,
                     0xFFFFFFFFu);
  }
}

void ControlPlayer::DrawDebug(SpriteBatch* sprite) const {
  if (g_debugDisplay != 1) return;
  char text[16];
  std::snprintf(text, sizeof text, "%u", g_fps);
  DrawSmallText(sprite, text, kFpsX, kFpsY);
  std::snprintf(text, sizeof text, "%d", g_frameLag);
  DrawSmallText(sprite, text, kLagX, kLagY);
}
