#include "scenes/stages/stage4/stage4.h"

#include "core/data/sheets/backgrounds.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "platform/sprite.h"

namespace {

// The two copies of the picture are 512 apart and wrap by 1023.
inline constexpr float kWrapAt = 768.0f;
inline constexpr float kWrapBy = 1023.0f;

constexpr SceneSheet kSheets[] = {
    {TEX_BG_A, &sheets::titel_bg::kSheet},
};

constexpr SceneSetup kSetup = [] {
  SceneSetup s;
  s.sheets = kSheets;
  s.stageNo = STAGE_4;
  s.scrollSpeed = 0.5f;
  s.parallaxDivisor = -4;
  return s;
}();

}  // namespace

Stage4::Stage4(int32_t mode) noexcept : Scene(SCENE_STAGE4, mode, kSetup) {
  x = 320.0f;
  y = 240.0f;
  alpha = 255;
  g_scrollX = 0.0f;
  // The title modes.
  brightness = mode == STAGE_MODE_TITLE_BG ? 0 : 255;
  counter = 0;
  counter2 = 0;
  g_stageFrame = 99999;
  tallyCounter = 99999;
  g_stagePhase = PHASE_IDLE;
}

void Stage4::Update() {
  if (kind == STAGE_MODE_TITLE_BG && brightness < 255) ++brightness;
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
  const float px = (x + static_cast<float>(counter2)) / scaleX;
  for (float py : {scrollA, scrollB}) {
    DrawSpriteTransformed(sprite, TEX_BG_A, whole, 256.0f, 256.0f, px, py, scaleX, scaleY, x, y, angle, colour);
  }
}
