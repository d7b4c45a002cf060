// Text pop-ups: lifetimes, zoom, fades, the alarm beeps, the blink, the
// glyph draws and the guarded inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/audio/sound.h"
#include "core/text/message.h"
#include "tests/fx/fx_fixture.h"

namespace {

using fx::EffectsTest;
using fx::ScreenCentre;

using MessageTest = EffectsTest;

// Updates until the pop-up is gone; the number of updates it lived.
int UpdatesUntilGone(int limit = 100000) {
  // Returns the number of the update on which the last TASK_NONE task disappears, or -1 at the
  // limit, which no expected lifetime can equal. Any other task of that type would lengthen the
  // count, so the tests must not have one.
  for (int n = 1; n <= limit; ++n) {
    TaskRunAll();
    if (TaskCount(TASK_NONE) == 0) return n;
  }
  return -1;
}

TEST_F(MessageTest, LifetimeBelongsToTheStyleOrTheDuration) {
  struct Case {
    int32_t style;
    int32_t duration;
    int updates;
  };
  // The life counter falls by 4 per update, except for the blink style, which loses 1. A banner of
  // 1500 lasts 1500 / 4 = 375 updates. Combo and flat have a fixed life of 500, so 125 updates,
  // and power-up one of 400, so 100. Blink at 100 needs 101 updates, since 0 still counts as
  // alive.
  const Case cases[] = {
      {MSG_STYLE_COMBO, 100, 125},       // the duration does not set its life
      {MSG_STYLE_COMBO, 5000, 125},
      {MSG_STYLE_POWER_UP, 1500, 100},
      {MSG_STYLE_BANNER, 1500, 375},
      {MSG_STYLE_BANNER, 300, 75},
      {MSG_STYLE_FLAT, 9, 125},
      {MSG_STYLE_BIG, 800, 200},
      {MSG_STYLE_WARNING, 2500, 625},
      {MSG_STYLE_BLINK, 100, 101},       // -1 a frame, gone once negative
      {3, 1000, 250},                    // unused styles behave as the banner
      {6, 1000, 250},
      {42, 400, 100},
  };
  for (const Case& c : cases) {
    TaskSystemInit();
    ASSERT_NE(TaskNew<message>(0.8f, c.style, "TEXT", 100.0f, 100.0f, c.duration, 0), nullptr);
    EXPECT_EQ(UpdatesUntilGone(), c.updates) << "style " << c.style << " duration " << c.duration;
  }
}

TEST_F(MessageTest, ZoomGrowsToTheStylesSize) {
  struct Case {
    int32_t style;
    float startX, startY, endX, endY;
  };
  // The flat style grows in y only, and the blink style starts at full size. The expected ends are
  // where the stepping stops, so a new step size can change them: the banner goes up by 0.25 and
  // reaches 1.25 after five updates.
  const Case cases[] = {
      {MSG_STYLE_COMBO, 0.0f, 0.0f, 1.25f, 1.25f},
      {MSG_STYLE_POWER_UP, 0.0f, 0.0f, 1.25f, 1.25f},
      {MSG_STYLE_BANNER, 0.0f, 0.0f, 1.25f, 1.25f},
      {MSG_STYLE_FLAT, 0.5f, 0.0f, 0.5f, 0.6f},  // six f32 steps of 0.1: 0.5 still grows
      {MSG_STYLE_BIG, 0.0f, 0.0f, 2.0f, 2.0f},
      {MSG_STYLE_WARNING, 0.0f, 0.0f, 1.25f, 1.25f},
      {MSG_STYLE_BLINK, 1.0f, 1.0f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    TaskSystemInit();
    message* m = TaskNew<message>(0.8f, c.style, "A", 0.0f, 0.0f, 2000, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->scaleX, c.startX) << "style " << c.style;
    EXPECT_EQ(m->scaleY, c.startY) << "style " << c.style;
    // 30 updates are enough for each style to finish growing and too few for any of them to
    // expire; the shortest life here is 100 updates.
    for (int i = 0; i < 30; ++i) TaskRunAll();
    EXPECT_FLOAT_EQ(m->scaleX, c.endX) << "style " << c.style;
    EXPECT_FLOAT_EQ(m->scaleY, c.endY) << "style " << c.style;
  }
}

TEST_F(MessageTest, CounterTwoKeepsTheDurationOnlyWhereTheLifeIsFixedOrBig) {
  struct Case {
    int32_t style;
    int32_t counter, counter2;
  };
  // 777 differs from the fixed lives of 500 and 400, so it shows which field received the
  // duration. counter is the remaining life. counter2 holds the duration for combo, power-up, flat
  // and big and starts at 0 for the others; the warning uses it to time its beeps.
  const Case cases[] = {
      {MSG_STYLE_COMBO, 500, 777},  {MSG_STYLE_POWER_UP, 400, 777}, {MSG_STYLE_BANNER, 777, 0},
      {MSG_STYLE_FLAT, 500, 777},   {MSG_STYLE_BIG, 777, 777},      {MSG_STYLE_WARNING, 777, 0},
      {MSG_STYLE_BLINK, 777, 0},
  };
  for (const Case& c : cases) {
    message* m = TaskNew<message>(0.8f, c.style, "A", 0.0f, 0.0f, 777, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->counter, c.counter) << "style " << c.style;
    EXPECT_EQ(m->counter2, c.counter2) << "style " << c.style;
    EXPECT_EQ(m->alpha, 0) << "style " << c.style;
    EXPECT_EQ(m->type, TASK_NONE);
    EXPECT_EQ(m->kind, c.style);
  }
}

TEST_F(MessageTest, FadesInWhileRisingWaitsAndFadesOutWhileRising) {
  // Life 1500: above 300 for 299 updates, below 100 for the last 25.
  message* m = TaskNew<message>(0.8f, MSG_STYLE_BANNER, "GO", 200.0f, 200.0f, 1500, 0);
  ASSERT_NE(m, nullptr);
  // Each fading step adds 16 to the alpha and lifts the text by one pixel.
  for (int n = 1; n <= 15; ++n) {
    TaskRunAll();
    EXPECT_EQ(m->alpha, 16 * n);
    EXPECT_EQ(m->y, 200.0f - n);
  }
  TaskRunAll();  // 240 is past 238: straight to full, no more rising
  EXPECT_EQ(m->alpha, 255);
  EXPECT_EQ(m->y, 185.0f);
  // 350 updates x 4 = 1400, which leaves exactly 100. Fading out needs less than 100, so the text
  // must still be full and at rest.
  for (int n = 17; n <= 350; ++n) TaskRunAll();
  EXPECT_EQ(m->counter, 100);
  EXPECT_EQ(m->alpha, 255);
  EXPECT_EQ(m->y, 185.0f);

  std::vector<int> alphas;
  std::vector<float> ys;
  // The remaining 25 updates take the counter from 96 down to 0, and the last of them also removes
  // the pop-up.
  while (TaskCount(TASK_NONE) != 0) {
    TaskRunAll();
    alphas.push_back(m->alpha);  // the block stays readable until compaction
    ys.push_back(m->y);
  }
  ASSERT_EQ(alphas.size(), 25u);
  // 255 - 16 k while above 16, then 0 without moving.
  for (size_t k = 0; k < alphas.size(); ++k) {
    // The 15th step gives 255 - 240 = 15. One more step would go below zero, so the 16th sets 0
    // and leaves y alone.
    const int expected = 255 - 16 * int(k + 1) > 0 ? 255 - 16 * int(k + 1) : 0;
    EXPECT_EQ(alphas[k], expected) << k;
  }
  EXPECT_EQ(ys[14], 185.0f - 15.0f);  // 15 fading steps rise
  EXPECT_EQ(ys.back(), 185.0f - 15.0f);
}

// The first update already brings the counter to 296, so the fade-in, which needs more than 300,
// never runs. The alpha stays 0 through all 300 / 4 = 75 updates.
TEST_F(MessageTest, TextStartingAtThreeHundredNeverShows) {
  TaskNew<message>(0.8f, MSG_STYLE_BANNER, "HIDDEN", 320.0f, 240.0f, 300, 1);
  int frames = 0;
  size_t drawn = 0;
  while (TaskCount(TASK_NONE) != 0) {
    Frame();
    drawn += Draws().size();
    ++frames;
  }
  EXPECT_EQ(frames, 75);
  EXPECT_EQ(drawn, 0u);
}

TEST_F(MessageTest, WarningCentresBeepsFourTimesAndFadesSlowly) {
  message* m = TaskNew<message>(0.9f, MSG_STYLE_WARNING, "WARNING", 320.0f, 240.0f, 2500, 1);
  ASSERT_NE(m, nullptr);
  // x is the centre of the first glyph, not the left edge of the text, hence the 8 added back:
  // half of a 16-pixel glyph.
  EXPECT_EQ(m->x, 272.0f);  // 320 - 56 + 8: the text spans 264..376

  std::vector<int> beepUpdates;
  std::vector<int> fadeAlphas;
  std::vector<float> fadeYs;
  int updates = 0;
  while (TaskCount(TASK_NONE) != 0) {
    // Cleared before each update, so every recorded sound can be tied to the update that played
    // it.
    plat::ClearRecordedSounds();
    TaskRunAll();
    ++updates;
    for (const plat::RecordedSound& s : plat::RecordedSounds()) {
      EXPECT_EQ(s.slot, SE_ALART);
      EXPECT_FALSE(s.loop);
      beepUpdates.push_back(updates);
    }
    // Collects the fade-out only. m is read once more after the update that removes it, which
    // works because its memory is not reused before the next compaction.
    if (m->counter < 100) {
      fadeAlphas.push_back(m->alpha);
      fadeYs.push_back(m->y);
    }
  }
  EXPECT_EQ(updates, 625);
  EXPECT_EQ(beepUpdates, (std::vector<int>{50, 100, 150, 200}));
  // The beep counter stops at 200, after the fourth beep, which is why no more follow in the
  // remaining 425 updates.
  EXPECT_EQ(m->counter2, 200);
  ASSERT_EQ(fadeAlphas.size(), 25u);
  // The warning loses 4 alpha per update, where the banner loses 16: 251 on the first step and 155
  // on the 25th.
  for (size_t k = 0; k < fadeAlphas.size(); ++k) EXPECT_EQ(fadeAlphas[k], 255 - 4 * int(k + 1));
  EXPECT_EQ(fadeAlphas.back(), 155);  // it vanishes still fairly visible
  // There are 24 steps between the first and the last of the 25 samples, each a quarter pixel, so
  // 6 pixels in all.
  EXPECT_FLOAT_EQ(fadeYs.front() - fadeYs.back(), 24 * 0.25f);
}

TEST_F(MessageTest, ShortWarningStopsBeepingWhenItEnds) {
  // Life 120 lasts 30 updates: the alarm never reaches 50.
  TaskNew<message>(0.9f, MSG_STYLE_WARNING, "WARNING", 320.0f, 240.0f, 120, 1);
  // Runs well past the 50th update, where the first beep would come if the alarm outlived its
  // text.
  for (int i = 0; i < 100; ++i) TaskRunAll();
  EXPECT_EQ(TaskCount(TASK_NONE), 0u);
  EXPECT_TRUE(plat::RecordedSounds().empty());
}

TEST_F(MessageTest, GlyphsComeFromTheFontSheetCentredOnTheirPlaces) {
  message* m = TaskNew<message>(0.9f, MSG_STYLE_BANNER, " W~!", 100.0f, 50.0f, 2000, 0);
  ASSERT_NE(m, nullptr);
  for (int i = 0; i < 3; ++i) TaskRunAll();  // zoom 0.75, alpha 48, y 47
  g_spriteCount = 0;
  DrawOnly();
  const auto draws = Draws();
  ASSERT_EQ(draws.size(), 4u);
  // The sheet starts at the space, code 32, with 16 glyphs of 16 x 24 to a row. 'W' is 87 - 32 =
  // 55, so row 3, column 7: left 112, top 72. '~' is 94, so row 5, column 14: left 224, top 120.
  const Rect expected[] = {{0, 0, 16, 24}, {112, 72, 128, 96}, {224, 120, 240, 144}, {16, 0, 32, 24}};
  for (size_t i = 0; i < draws.size(); ++i) {
    const auto& d = draws[i];
    EXPECT_EQ(d.src.left, expected[i].left) << i;
    EXPECT_EQ(d.src.top, expected[i].top) << i;
    EXPECT_EQ(d.src.right, expected[i].right) << i;
    EXPECT_EQ(d.src.bottom, expected[i].bottom) << i;
    EXPECT_EQ(d.centre.x, 8.0f);
    EXPECT_EQ(d.centre.y, 12.0f);
    EXPECT_EQ(d.argb, 0x30FFFFFFu);
    // The position is divided by the zoom because the transform multiplies it again. Without the
    // division the letters would crowd toward the screen's corner while the text grows.
    EXPECT_FLOAT_EQ(d.position.x, (100.0f + 16.0f * i) / 0.75f);
    EXPECT_FLOAT_EQ(d.position.y, 47.0f / 0.75f);
    EXPECT_EQ(d.transform._11, 0.75f);
    EXPECT_EQ(d.transform._22, 0.75f);
    EXPECT_EQ(d.transform._31, 0.0f);
    // Glyph centres 16 apart whatever the zoom.
    const Vec2 at = ScreenCentre(d);
    EXPECT_NEAR(at.x, 100.0f + 16.0f * i, 1e-4);
    EXPECT_NEAR(at.y, 47.0f, 1e-4);
  }
  EXPECT_EQ(g_spriteCount, 8u);  // two per glyph
  const Matrix2D after = recorder.GetTransform();
  // Whatever is drawn after the text must not inherit its zoom.
  EXPECT_EQ(after._11, 1.0f);
  EXPECT_EQ(after._22, 1.0f);
}

TEST_F(MessageTest, OverlongTextIsCutToTwoHundredFiftyFive) {
  const std::string longText(400, 'A');
  message* m = TaskNew<message>(0.8f, MSG_STYLE_BANNER, longText.c_str(), 2048.0f, 100.0f, 2000, 1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(std::string(m->text), std::string(255, 'A'));
  // Centring uses the length after the cut: 2048 - 2032 = 16. The full 400 characters would put x
  // at -1144.
  EXPECT_EQ(m->x, 2048.0f - (8.0f * 255 - 8.0f));
  for (int i = 0; i < 5; ++i) TaskRunAll();
  DrawOnly();
  EXPECT_EQ(Draws().size(), 255u);
}

TEST_F(MessageTest, CharactersWithoutAGlyphKeepTheirPlaceButDrawNothing) {
  // Covers codes on both sides of the font: a newline below 32, 0x7F just after the last glyph
  // '~', and 0xC8, which is negative where char is signed. Any of them used as an index unchecked
  // would give a cell outside the glyphs.
  const char text[] = {'A', '\n', 'B', '\x7f', static_cast<char>(0xC8), 'C', '\0'};
  message* m = TaskNew<message>(0.8f, MSG_STYLE_BANNER, text, 100.0f, 100.0f, 2000, 1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->x, 100.0f - (8.0f * 6 - 8.0f));  // centring counts every character
  for (int i = 0; i < 20; ++i) TaskRunAll();
  DrawOnly();
  const auto draws = Draws();
  ASSERT_EQ(draws.size(), 3u);
  // Places of A, B and C in the text. x starts at 60, so they appear at 60, 92 and 140, with gaps
  // where the skipped characters stand.
  const int indices[] = {0, 2, 5};
  for (size_t k = 0; k < draws.size(); ++k) {
    EXPECT_GE(draws[k].src.left, 0);
    EXPECT_GE(draws[k].src.top, 0);
    EXPECT_LE(draws[k].src.bottom, 144);  // inside the six rows of glyphs
    EXPECT_NEAR(ScreenCentre(draws[k]).x, m->x + 16.0f * indices[k], 1e-3);
  }
}

TEST_F(MessageTest, NothingIsDrawnAtZeroZoomOrZeroAlpha) {
  // Before its first update a pop-up has zoom 0 and alpha 0; the alpha is
  // raised here to show the zoom alone stops the draw.
  message* zero = TaskNew<message>(0.8f, MSG_STYLE_BANNER, "ZERO", 100.0f, 100.0f, 2000, 0);
  // The flat style starts at x zoom 0.5 but y zoom 0.
  message* flat = TaskNew<message>(0.8f, MSG_STYLE_FLAT, "10000", 100.0f, 100.0f, 500, 0);
  ASSERT_NE(zero, nullptr);
  ASSERT_NE(flat, nullptr);
  zero->alpha = 200;
  flat->alpha = 200;
  // Full size, but alpha 0.
  TaskNew<message>(0.8f, MSG_STYLE_BLINK, "FULL BOOST", 100.0f, 100.0f, 500, 0);
  g_spriteCount = 0;
  DrawOnly();
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(g_spriteCount, 0u);
  // Also holds when nothing was drawn: a skipped pop-up must not leave a zero zoom behind in the
  // transform.
  const Matrix2D t = recorder.GetTransform();
  EXPECT_EQ(t._11, 1.0f);
  EXPECT_EQ(t._22, 1.0f);
}

TEST_F(MessageTest, EmptyOrMissingTextDrawsNothing) {
  TaskNew<message>(0.8f, MSG_STYLE_BANNER, "", 100.0f, 100.0f, 2000, 1);
  message* none = TaskNew<message>(0.8f, MSG_STYLE_BANNER, nullptr, 100.0f, 100.0f, 2000, 1);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->text[0], '\0');
  EXPECT_EQ(none->x, 108.0f);  // length 0: x - (0 - 8)
  // After 20 updates a banner is at full zoom and full alpha, so the empty text is the only thing
  // left that can prevent a draw.
  for (int i = 0; i < 20; ++i) TaskRunAll();
  DrawOnly();
  EXPECT_TRUE(Draws().empty());
}

TEST_F(MessageTest, CentringOnlyForExactlyOne) {
  // 2 and -1 would count as true in a plain condition. The flag has to be compared with 1;
  // centred, the text would start at 300 - 16 = 284.
  const int32_t flags[] = {0, 2, -1};
  for (int32_t flag : flags) {
    message* m = TaskNew<message>(0.8f, MSG_STYLE_BANNER, "ABC", 300.0f, 100.0f, 2000, flag);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->x, 300.0f) << flag;
  }
}

TEST_F(MessageTest, BlinkRisesAndFallsEverySixtyTwoFrames) {
  message* m = TaskNew<message>(0.8f, MSG_STYLE_BLINK, "FULL BOOST", 320.0f, 240.0f, 1000, 1);
  ASSERT_NE(m, nullptr);
  // State 1 is the rising half of the blink, as the first alphas show.
  EXPECT_EQ(m->state, 1);
  std::vector<int> alphas;
  for (int i = 0; i < 124; ++i) {
    TaskRunAll();
    alphas.push_back(m->alpha);
  }
  // Index i holds the alpha after update i + 1, in steps of 8. Update 30 gives 240, and update 31
  // would give 248 but goes to 255. The way down starts at 247 and reaches 15 at update 61; the
  // next step would be 7 and goes to 0 instead.
  EXPECT_EQ(alphas[29], 240);
  EXPECT_EQ(alphas[30], 255);  // 248 passed 245
  EXPECT_EQ(alphas[31], 247);
  EXPECT_EQ(alphas[60], 7 + 8);
  EXPECT_EQ(alphas[61], 0);  // a full blink: 62 frames
  EXPECT_EQ(alphas[62], 8);
  EXPECT_EQ(alphas[123], 0);
  EXPECT_EQ(m->y, 240.0f);  // no rising
  EXPECT_EQ(m->scaleX, 1.0f);
  // The blink style loses 1 per update instead of 4.
  EXPECT_EQ(m->counter, 1000 - 124);
}

TEST_F(MessageTest, BlinkEndsAtOnceWhenTheEscapeIsLost) {
  TaskNew<message>(0.8f, MSG_STYLE_BLINK, "FULL BOOST", 320.0f, 240.0f, 1000, 1);
  // A banner with the same duration shows that the flag ends the blinking style alone and does not
  // clear every pop-up.
  TaskNew<message>(0.8f, MSG_STYLE_BANNER, "STAYS", 320.0f, 240.0f, 1000, 1);
  TaskRunAll();
  EXPECT_EQ(TaskCount(TASK_NONE), 2u);
  // Set with nearly the whole life left, so only the flag can explain the removal on the next
  // update.
  g_runFlag = RUN_ESCAPE_LOST;
  TaskRunAll();
  EXPECT_EQ(TaskCount(TASK_NONE), 1u);  // only the blinking text goes
}

}  // namespace
