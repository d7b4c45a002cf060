// Text pop-ups: a short ASCII text drawn with the 16 x 24 bitmap font of
// slot 10 (TEX_FONT) that zooms in, fades in while rising, waits, fades out
// and deletes itself. Stage banners, "WARNING", "GAME OVER", tally texts,
// combo and power-up notices and bonus amounts all use it.
//
//   TaskNew<message>(0.8f, MSG_STYLE_BANNER, "GAME OVER", 320.0f, 240.0f, 1500, 1);
//
// The task's type stays TASK_NONE: no other task looks for it.
#pragma once
#include <cstdint>

#include "core/data/sheets/ui.h"
#include "core/tasks/task.h"

// The values of kind (the style) the game uses; 3, 5 and 6 are not used.
// A style without a rule of its own behaves as MSG_STYLE_BANNER.
enum MessageStyle : int32_t {
  MSG_STYLE_COMBO = 0,         // life 500, zoom to 1.25
  MSG_STYLE_POWER_UP = 1,      // life 400, zoom to 1.25
  MSG_STYLE_BANNER = 2,        // life = the duration, zoom to 1.25
  MSG_STYLE_FLAT = 4,          // life 500, x zoom 0.5, y zoom to 0.6
  MSG_STYLE_BIG = 7,           // life = the duration, zoom to 2.0
  MSG_STYLE_WARNING = 8,       // as the banner, slow fade-out, four alarm beeps
  MSG_STYLE_BLINK = 9,         // full size, blinks for the duration
};

// Glyphs of the font sheet: 16 a row from character 32, each 16 x 24 (its
// layout: core/data/sheets/ui.h).
inline constexpr int32_t kGlyphWidth = sheets::moji1::kGlyphWidth;
inline constexpr int32_t kGlyphHeight = sheets::moji1::kGlyphHeight;
inline constexpr int32_t kGlyphsPerRow = sheets::moji1::kGlyphsPerRow;
inline constexpr int32_t kFirstGlyph = sheets::moji1::kFirstGlyph;  // ' '
inline constexpr int32_t kLastGlyph = sheets::moji1::kLastGlyph;    // '~'
// The longest text kept; a longer one is cut.
inline constexpr int32_t kMessageMaxLength = 255;

class message : public TaskEx {
 public:
  // style: a MessageStyle; x, y: the centre of the first glyph (of the whole
  // text when centred is exactly 1); duration: the life of the styles that
  // take it (the others keep it in counter2).
  message(int32_t style, const char* text, float x, float y, int32_t duration, int32_t centred) noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // counter is the remaining life, counter2 the alarm counter of the
  // warning style, state the blink direction (1 rising, 0 falling).
  char text[kMessageMaxLength + 1] = {};
  float scaleX = 0.0f;
  float scaleY = 0.0f;

 private:
  void UpdateStandard();
  void UpdateBlink();
};
