#include "scenes/front/title.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "combat/enemies/explosion.h"
#include "core/audio/music.h"
#include "core/data/sheets/enemies.h"
#include "core/data/sheets/player.h"
#include "core/data/sheets/ui.h"
#include "core/graphics/device.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/input/input.h"
#include "core/state/globals.h"
#include "core/text/message.h"
#include "platform/sprite.h"

namespace {

// Cell `cell` of a region, centred on (x, y).
void DrawCell(SpriteBatch* sprite, int32_t slot, const sheets::Region& region, int32_t cell, float x, float y,
              uint32_t colour) {
  DrawSprite(sprite, slot, RegionRect(region, cell), region.w / 2.0f, region.h / 2.0f, x, y, colour);
}

void DrawShadowedText(SpriteBatch* sprite, const char* text, const Rect& r, uint32_t format) {
  if (!g_font) return;
  const Rect shadow{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
  g_font->DrawText(sprite, text, -1, &shadow, format, 0xFF808080u);
  g_font->DrawText(sprite, text, -1, &r, format, 0xFFFFFFFFu);
}

}  // namespace

Title::Title(int32_t mode) : mode_(mode) {
  type = TASK_TITLE;
  kind = mode;
  // The stand-in behaves like a scene in play, so that the pause button and
  // the pause menu can be tried.
  g_stagePhase = PHASE_PLAY;
  g_stageNo = 0;
  StartMusic();
}

void Title::StartMusic() {
  if (TaskFind(TASK_MUSIC, 0) == nullptr) TaskNew<Ogg_music>(0.9951f);
  SendMusicCommand(MUSIC_LOAD_PLAY, "DATA/music/STAGE1-1.ogg", 0.0f);
}

void Title::Update() {
  if (g_gameMode == MODE_TO_TITLE) {
    g_gameMode = MODE_PLAY;
    DeleteAllOthers();
    g_stagePhase = PHASE_PLAY;
    StartMusic();
  }
  ++counter;
  // Pop-ups and explosions on a loop, as the stages will use them.
  switch (counter % 720) {
    case 1:
      TaskNew<message>(0.9f, MSG_STYLE_BANNER, "- STAGE 01 -", 320.0f, 160.0f, 800, 1);
      break;
    case 240:
      TaskNew<message>(0.9f, MSG_STYLE_WARNING, "WARNING", 320.0f, 160.0f, 1000, 1);
      break;
    case 540:
      TaskNew<message>(0.9f, MSG_STYLE_BIG, "GAME OVER", 320.0f, 160.0f, 600, 1);
      break;
    default:
      break;
  }
  if (counter % 24 == 0) {
    const float x = 120.0f + static_cast<float>(std::rand() % 400);
    const float y = 200.0f + static_cast<float>(std::rand() % 60);
    TaskNew<Explosion>(0.6f, (counter % 96 == 0) ? EXPLOSION_LARGE : EXPLOSION_SMALL, x, y, 1.0f, 1.0f);
  }
  if (g_input) {
    const InputState& in = g_input->state[0];
    shipX_ += 4.0f * in.axisX;
    shipY_ += 4.0f * in.axisY;
    if (shipX_ < 16.0f) shipX_ = 16.0f;
    if (shipX_ > 624.0f) shipX_ = 624.0f;
    if (shipY_ < 16.0f) shipY_ = 16.0f;
    if (shipY_ > 464.0f) shipY_ = 464.0f;
  }
}

void Title::Draw(SpriteBatch* sprite) {
  const float t = static_cast<float>(counter);
  DrawCell(sprite, TEX_TITLE, sheets::title1::kLogo, 0, 320.0f, 80.0f, 0xFFFFFFFFu);

  // A ring of enemies, turning, each in another tint.
  static constexpr uint32_t kTints[] = {0xFFFFFFFFu, 0xFFFF8080u, 0xFF80FF80u, 0xFF8080FFu,
                                        0xFFFFFF80u, 0xFF80FFFFu, 0xFFFF80FFu, 0xC0FFFFFFu};
  for (int i = 0; i < 8; ++i) {
    const float a = t * 0.01f + static_cast<float>(i) * 0.785398f;
    const float x = 320.0f + 150.0f * std::cos(a);
    const float y = 220.0f + 70.0f * std::sin(a);
    const sheets::Region& ring = sheets::enemy1::kKinds52_53_62_63;
    DrawSpriteScaled(sprite, TEX_ENEMY, RegionRect(ring, i % ring.count), ring.w / 2.0f, ring.h / 2.0f, x, y, 1.5f,
                     1.5f, a, kTints[i]);
  }

  // The ship, moved by the arrow keys or a stick.
  DrawCell(sprite, TEX_PLAYER, sheets::player1::kNormalShipBankCells, 3, shipX_, shipY_, 0xFFFFFFFFu);

  DrawShadowedText(sprite, "ただいま準備中です — KelvasH", Rect{0, 300, 640, 320}, DT_CENTER);
  DrawShadowedText(sprite, "Arrows: move   A: pause   Enter: full screen   Esc: quit", Rect{0, 324, 640, 344},
                   DT_CENTER);

  if (g_input) {
    const InputState& in = g_input->state[0];
    char line[160];
    std::snprintf(line, sizeof line, "U%d D%d L%d R%d  Z%d X%d C%d A%d Q%d  axis %.2f %.2f", in.up, in.down,
                  in.left, in.right, in.Held(BTN_Z), in.Held(BTN_X), in.Held(BTN_C), in.Held(BTN_A),
                  in.Held(BTN_Q), static_cast<double>(in.axisX), static_cast<double>(in.axisY));
    DrawShadowedText(sprite, line, Rect{8, 456, 632, 476}, DT_LEFT);
  }
  if (g_debugDisplay == 1) {
    char fps[64];
    std::snprintf(fps, sizeof fps, "FPS %u  LAG %d", g_fps, g_frameLag);
    DrawShadowedText(sprite, fps, Rect{8, 8, 300, 28}, DT_LEFT);
  }
}
