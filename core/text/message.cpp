// Text pop-ups: construction by style, the zoom, the fades and the draw.
#include "core/text/message.h"

#include <cstring>

#include "core/audio/sound.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "platform/sprite.h"

namespace {

// How a style moves and fades each update.
enum class Motion : uint8_t {
  Standard,  // fade in by 16 while rising, fade out by 16 while rising
  SlowFade,  // as Standard, but fades out by 4 and rises a quarter pixel
  Blink,     // fades up and down by 8 for its whole life
};

// The life a style starts with: a fixed number, or the creator's duration.
inline constexpr int32_t kLifeIsDuration = -1;

struct StyleRow {
  int32_t style;
  float zoomX, zoomY;   // start zoom
  int32_t life;         // start life, or kLifeIsDuration
  bool keepsDuration;   // the duration goes into counter2
  int32_t lifeStep;     // added to the life each update
  float growX, growY;   // added to the zoom while the watched axis is at most growLimit
  bool watchY;          // the watched axis: y (else x)
  float growLimit;
  Motion motion;
};

constexpr StyleRow kStyles[] = {
    // style              zoom        life             counter2 step grow          watch  limit Motion
    {MSG_STYLE_COMBO,     0.0f, 0.0f, 500,             true,   -4, 0.25f, 0.25f, false, 1.0f, Motion::Standard},
    {MSG_STYLE_POWER_UP,  0.0f, 0.0f, 400,             true,   -4, 0.25f, 0.25f, false, 1.0f, Motion::Standard},
    {MSG_STYLE_BANNER,    0.0f, 0.0f, kLifeIsDuration, false,  -4, 0.25f, 0.25f, false, 1.0f, Motion::Standard},
    {MSG_STYLE_FLAT,      0.5f, 0.0f, 500,             true,   -4, 0.0f,  0.1f,  true,  0.5f, Motion::Standard},
    {MSG_STYLE_BIG,       0.0f, 0.0f, kLifeIsDuration, true,   -4, 0.25f, 0.25f, false, 1.75f, Motion::Standard},
    {MSG_STYLE_WARNING,   0.0f, 0.0f, kLifeIsDuration, false,  -4, 0.25f, 0.25f, false, 1.0f, Motion::SlowFade},
    {MSG_STYLE_BLINK,     1.0f, 1.0f, kLifeIsDuration, false,  -1, 0.0f,  0.0f,  false, 0.0f, Motion::Blink},
};

// The row of a style; a style without a row of its own is a banner.
const StyleRow& RowOf(int32_t style) {
  for (const StyleRow& row : kStyles) {
    if (row.style == style) return row;
  }
  for (const StyleRow& row : kStyles) {
    if (row.style == MSG_STYLE_BANNER) return row;
  }
  return kStyles[0];
}

// The warning style beeps when its alarm counter reaches a multiple of this,
// up to kAlarmEnd.
inline constexpr int32_t kAlarmEvery = 50;
inline constexpr int32_t kAlarmEnd = 200;

bool IsGlyph(char c) {
  const int32_t code = static_cast<unsigned char>(c);
  return code >= kFirstGlyph && code <= kLastGlyph;
}

}  // namespace

message::message(int32_t style, const char* source, float px, float py, int32_t duration,
                 int32_t centred) noexcept {
  type = TASK_NONE;
  kind = style;
  x = px;
  y = py;
  if (source != nullptr) {
    // At most kMessageMaxLength characters, so the text always ends.
    std::strncpy(text, source, kMessageMaxLength);
    text[kMessageMaxLength] = '\0';
  }

  const StyleRow& row = RowOf(style);
  scaleX = row.zoomX;
  scaleY = row.zoomY;
  counter = row.life == kLifeIsDuration ? duration : row.life;
  counter2 = row.keepsDuration ? duration : 0;
  alpha = 0;
  if (row.motion == Motion::Blink) state = 1;

  if (centred == 1) {
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    x -= static_cast<float>(8 * length - 8);
  }
}

void message::Update() {
  if (RowOf(kind).motion == Motion::Blink) {
    UpdateBlink();
  } else {
    UpdateStandard();
  }
}

void message::UpdateStandard() {
  const StyleRow& row = RowOf(kind);
  counter += row.lifeStep;

  if ((row.watchY ? scaleY : scaleX) <= row.growLimit) {
    scaleX += row.growX;
    scaleY += row.growY;
  }

  if (counter > 300) {
    if (alpha < 239) {
      alpha = static_cast<uint8_t>(alpha + 16);
      y -= 1.0f;
    } else {
      alpha = 255;
    }
  }
  if (counter < 100) {
    if (row.motion == Motion::SlowFade) {
      if (alpha > 4) {
        alpha = static_cast<uint8_t>(alpha - 4);
        y -= 0.25f;
      } else {
        alpha = 0;
      }
    } else {
      if (alpha > 16) {
        alpha = static_cast<uint8_t>(alpha - 16);
        y -= 1.0f;
      } else {
        alpha = 0;
      }
    }
  }

  if (counter <= 0) Delete();

  // The alarm runs on in the update that ended the text.
  if (row.motion == Motion::SlowFade && counter2 < kAlarmEnd) {
    ++counter2;
    if (counter2 % kAlarmEvery == 0) PlaySe(SE_ALART, 0, 1);
  }
}

void message::UpdateBlink() {
  if (state == 1) {
    const int32_t a = alpha + 8;
    if (a > 245) {
      alpha = 255;
      state = 0;
    } else {
      alpha = static_cast<uint8_t>(a);
    }
  } else {
    const int32_t a = alpha - 8;
    if (a < 9) {
      alpha = 0;
      state = 1;
    } else {
      alpha = static_cast<uint8_t>(a);
    }
  }

  counter += RowOf(kind).lifeStep;
  if (counter < 0) {
    Delete();
  } else if (g_runFlag == RUN_ESCAPE_LOST) {
    Delete();
  }
}

void message::Draw(SpriteBatch* sprite) {
  // Nothing shows at zero zoom or zero alpha; the positions below divide by
  // the zoom.
  if (sprite == nullptr || scaleX == 0.0f || scaleY == 0.0f || alpha == 0) return;

  const Vec2 scaling{scaleX, scaleY};
  sprite->SetTransform(MatrixTransformation2D(nullptr, 0.0f, &scaling, nullptr, 0.0f, nullptr));

  const uint32_t colour = Argb(alpha);
  for (int32_t i = 0; text[i] != '\0'; ++i) {
    // A character the sheet has no glyph for keeps its place but draws nothing.
    if (!IsGlyph(text[i])) continue;
    const int32_t glyph = static_cast<unsigned char>(text[i]) - kFirstGlyph;
    const sheets::Region& row = *sheets::moji1::kGlyphRows[glyph / kGlyphsPerRow];
    // Each glyph counts twice; the whole text shares one transform.
    DrawSprite(sprite, TEX_FONT, RegionRect(row, glyph % kGlyphsPerRow), row.w / 2.0f, row.h / 2.0f,
               (x + static_cast<float>(row.w * i)) / scaleX, y / scaleY, colour);
    ++g_spriteCount;
  }

  sprite->SetTransform(Matrix2D::Identity());
}
