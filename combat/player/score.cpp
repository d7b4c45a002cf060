// The score keeper: points, hi-score, level-ups, extends, combo chains,
// stage statistics and the score line.
#include "combat/player/score.h"

#include <cstdio>

#include "combat/player/control_player.h"
#include "combat/player/option.h"
#include "core/audio/sound.h"
#include "core/data/sheets/ui.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"

namespace {

// The first extend comes at 1,000,000 points; extendStep then scales this into each later
// threshold.
inline constexpr uint32_t kExtendEvery = 1000000u;
inline constexpr uint32_t kOptionEvery = 2500000u;
// Level-ups stop here: two of them, at 2.5 and 5 million.
inline constexpr uint32_t kOptionLast = 7500000u;
// The extends stop in the last sequence and the endings.
inline constexpr int32_t kNoExtendFrom = STAGE_ENDING1;

inline constexpr float kNoticePriority = 0.8f;
inline constexpr int32_t kNoticeLife = 500;

// A chain ends once this many updates passed without a kill, and pays a
// bonus from this many kills on.
inline constexpr int32_t kComboWindow = 10;
// This equals the smallest `from` in kComboTable, so a chain that passes this test always finds a
// row; lowering it alone would give the shorter chains a multiplier of 0.
inline constexpr int32_t kComboMin = 6;

// The combo multiplier: chains of at least `from` kills.
struct ComboRow {
  int32_t from;
  uint32_t k;
};
// Rows must stay in descending order of `from`, because the lookup stops at the first row the
// chain reaches.
inline constexpr ComboRow kComboTable[] = {
    {28, 2000}, {24, 2500}, {20, 3000}, {16, 3500}, {12, 4000}, {8, 4500}, {6, 5000},
};

// The score line.
inline constexpr float kLineY = 12.0f;
inline constexpr float kGlyphStep = 16.0f;
inline constexpr float kScoreLabelX = 402.0f;
inline constexpr float kHiLabelX = 30.0f;
inline constexpr float kScoreUnitsX = 610.0f;
inline constexpr float kHiUnitsX = 290.0f;
inline constexpr int32_t kMinDigits = 8;
// Ten digits hold the largest uint32_t value, 4294967295, so no score is cut short.
inline constexpr int32_t kMaxDigits = 10;

void DrawText(SpriteBatch* sprite, const char* text, float x, float y, uint32_t argb) {
  for (int32_t i = 0; text[i] != '\0'; ++i) {
    DrawSprite(sprite, TEX_FONT, FontGlyph(text[i]), kGlyphWidth / 2.0f, kGlyphHeight / 2.0f,
               x + kGlyphStep * static_cast<float>(i), y, argb);
  }
}

}  // namespace

Rect FontGlyph(char c) {
  int32_t g = static_cast<unsigned char>(c) - kFirstGlyph;
  if (g < 0 || c > kLastGlyph) g = 0;  // outside the font: the blank space
  // The quotient picks the row of the sheet and the remainder the cell within that row.
  return RegionRect(*sheets::moji1::kGlyphRows[g / kGlyphsPerRow], g % kGlyphsPerRow);
}

int32_t DrawDigits(SpriteBatch* sprite, uint32_t value, float unitsX, float y, float step, int32_t minDigits,
                   int32_t maxDigits, uint32_t argb) {
  uint32_t rest = value;
  int32_t i = 0;
  // With minDigits 8, the value 1234 draws 4, 3, 2, 1 from the right and then four zeros, and the
  // result is 8.
  for (; i < maxDigits && (i < minDigits || rest != 0); ++i) {
    DrawSprite(sprite, TEX_FONT, FontGlyph(static_cast<char>('0' + rest % 10)), kGlyphWidth / 2.0f,
               kGlyphHeight / 2.0f, unitsX - step * static_cast<float>(i), y, argb);
    rest /= 10;
  }
  return i;
}

uint32_t ComboBonus(int32_t n, int32_t stageNo) {
  if (n < kComboMin) return 0;
  uint32_t k = 0;
  for (const ComboRow& row : kComboTable) {
    if (n >= row.from) {
      k = row.k;
      break;
    }
  }
  // The integer division drops the fraction before the multiplication: 6 kills give 36 / 10 = 3,
  // times 5000 = 15000, while 10 kills give 10 * 4500 = 45000.
  uint32_t points = static_cast<uint32_t>(n * n / 10) * k;
  if (stageNo == STAGE_5) points /= 2;
  return points;
}

Score::Score() noexcept {
  type = TASK_SCORE;
  counter = 0;
  counter2 = 0;
  state = 0;
  alpha = 255;
}

void Score::AddPoints(uint32_t points, int32_t flag, float, float) {
  score += points;
  if (score > g_hiScore) g_hiScore = score;

  // A jump past twice the next step misses the equality for good.
  if (score / (optionStep * kOptionEvery) == 1 && score < kOptionLast) {
    // Raising the step doubles the divisor from 2.5 to 5 million, so the quotient falls back to 0
    // and the level-up fires once per threshold.
    ++optionStep;
    TaskNew<message>(kNoticePriority, MSG_STYLE_BANNER, "OPTION LEVEL UP!", 320.0f, 400.0f, kNoticeLife, 1);
    for (option& pod : TasksOf<option>(TASK_OPTION))
      if (pod.kind == OPTION_RIGHT || pod.kind == OPTION_LEFT) pod.LevelUp();
  }

  // At 1,200,000 points with extendStep 1 the quotient is 1; the step becomes 2 and the test stays
  // false until 2,000,000. One call grants at most one extend.
  if (g_stageNo < kNoExtendFrom && score / (extendStep * kExtendEvery) == 1) {
    ++extendStep;
    TaskNew<message>(kNoticePriority, MSG_STYLE_BANNER, "1UP EXTEND!", 320.0f, 440.0f, kNoticeLife, 1);
    if (auto* control = TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0)) control->AddLife();
  }

  if (flag == POINTS_KILL) {
    ++kills;
    ++counter2;
    // Only marks the kill; the next Update sees the mark and restarts the combo timer.
    state = 1;
  }
}

Score* FindScore() { return TaskFind<Score>(TASK_SCORE, 0); }

void CountStat(int32_t what) {
  if (Score* score = FindScore()) score->Count(what);
}

void AddScorePoints(uint32_t points, int32_t flag, float x, float y) {
  if (Score* score = FindScore()) score->AddPoints(points, flag, x, y);
}

void Score::Count(int32_t what) {
  switch (what) {
    case STAT_APPEARED:
      ++appeared;
      break;
    case STAT_ESCAPED:
      ++escaped;
      break;
    case STAT_HIT:
      ++hitsTaken;
      break;
    default:
      // Since 0, 1 and 2 are taken by the named events, a group of one or two appearances has to
      // be counted with single STAT_APPEARED calls.
      appeared += what;
      break;
  }
}

void Score::GetStats(StageStats* out) const {
  if (out == nullptr) return;
  *out = StageStats{kills, appeared, escaped, maxCombo, hitsTaken};
}

void Score::ResetStats() {
  kills = appeared = escaped = maxCombo = hitsTaken = 0;
}

// The hi-score catches up at the next AddPoints, which compares the whole score and not just the
// points added.
void Score::PayComboBonus(int32_t chain) {
  char text[40];
  std::snprintf(text, sizeof text, "%3dHIT COMBO BONUS!", chain);
  PlaySe(SE_BONUS, 0, 1);
  TaskNew<message>(kNoticePriority, MSG_STYLE_COMBO, text, 160.0f, 64.0f, chain, 1);
  // Straight into the score: no hi-score, level-up or extend test here.
  score += ComboBonus(chain, g_stageNo);
  if (chain > maxCombo) maxCombo = chain;
}

void Score::Update() {
  ++counter;
  // After an update that saw a kill the counter is 0, so the chain ends on the eleventh update
  // without a new one. Chains below kComboMin are dropped without a bonus.
  if (counter > kComboWindow) {
    if (counter2 >= kComboMin) PayComboBonus(counter2);
    counter = 0;
    counter2 = 0;
  }
  // This comes after the expiry test, so a kill reported just before the eleventh update is still
  // paid as part of the old chain and does not start a new one.
  if (state == 1) {
    counter = 0;
    state = 0;
  }
}

void Score::Draw(SpriteBatch* sprite) {
  const uint32_t argb = Argb(alpha);
  DrawText(sprite, "SCORE:", kScoreLabelX, kLineY, argb);
  DrawText(sprite, "HI-SCORE:", kHiLabelX, kLineY, argb);
  DrawDigits(sprite, score, kScoreUnitsX, kLineY, kGlyphStep, kMinDigits, kMaxDigits, argb);
  DrawDigits(sprite, g_hiScore, kHiUnitsX, kLineY, kGlyphStep, kMinDigits, kMaxDigits, argb);
}
