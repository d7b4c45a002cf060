// The score keeper: the combo table and chain timing, extends and option
// level-ups with the jump quirk, statistics, the score line and the
// hi-score's way into the save file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "combat/player/control_player.h"
#include "combat/player/option.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/data/save.h"
#include "platform/system.h"
#include "tests/combat/control/control_fixture.h"

namespace control_test {
namespace {

// Plays a Score task through point awards and frames, then checks its fields, the messages and
// sounds that follow, the lives gained and the glyphs drawn. ScoreTest creates the Score and its
// Kills feeds in evenly spaced kills; ExtendTest adds the ControlPlayer whose lives the extends
// raise. A combo bonus is paid when a chain ends, so tests run idle frames after the last kill
// before reading the score. The hi-score and the extends move inside AddPoints and not when a
// combo bonus is paid, so the order of awards and frames decides the expected values.
struct ComboCase {
  int32_t kills;
  int32_t stage;
  uint32_t bonus;
};

TEST(ComboBonus, TableOfChains) {
  // The bonus does not rise steadily with the chain: 15 kills pay 88000 but 16 pay 87500, and 27
  // pay 180000 but 28 pay 156000. Those neighbours pin the places where the rate changes. The
  // STAGE_5 rows are half of their STAGE_1 twins, 7500 against 15000.
  const ComboCase cases[] = {
      {5, STAGE_1, 0},         {6, STAGE_1, 15000},  {6, STAGE_5, 7500},    {7, STAGE_1, 20000},
      {8, STAGE_1, 27000},     {11, STAGE_1, 54000}, {12, STAGE_1, 56000},  {15, STAGE_1, 88000},
      {16, STAGE_1, 87500},    {27, STAGE_1, 180000}, {28, STAGE_1, 156000}, {30, STAGE_1, 180000},
      {30, STAGE_5, 90000},    {0, STAGE_1, 0},
  };
  for (const ComboCase& c : cases) {
    EXPECT_EQ(ComboBonus(c.kills, c.stage), c.bonus) << c.kills << " kills on stage " << c.stage;
  }
}

class ScoreTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    score = TaskNew<Score>(0.995f);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use the pointer
    // without a null check.
    ASSERT_NE(score, nullptr);
  }
  // n kills of 100 points, `gap` updates apart (the first this frame).
  void Kills(int n, int gap) {
    for (int i = 0; i < n; ++i) {
      // The Frame that closes the previous round counts towards the gap, hence one less here: a
      // gap of 10 is that frame plus nine more, and a gap of 1 adds none.
      if (i > 0) Frames(gap - 1);
      score->AddPoints(100, POINTS_KILL, 0.0f, 0.0f);
      Frame();
    }
  }
  Score* score = nullptr;
};

TEST_F(ScoreTest, SixKillsPayAChainBonusFiveDoNot) {
  Kills(5, 1);
  Frames(20);
  EXPECT_EQ(score->score, 500u);
  StageStats stats;
  score->GetStats(&stats);
  EXPECT_EQ(stats.kills, 5);
  // A chain too short for a bonus is not recorded as the longest combo either.
  EXPECT_EQ(stats.maxCombo, 0);
  EXPECT_EQ(SoundCount(SE_BONUS), 0);

  Kills(6, 1);
  Frames(20);
  // The two bursts add 500 and 600 points, and only the second chain pays, 15000 for six kills.
  EXPECT_EQ(score->score, 500u + 600u + 15000u);
  score->GetStats(&stats);
  EXPECT_EQ(stats.kills, 11);
  EXPECT_EQ(stats.maxCombo, 6);
  EXPECT_EQ(SoundCount(SE_BONUS), 1);
}

TEST_F(ScoreTest, ChainEndsOnTheEleventhUpdateWithoutAKill) {
  // Kills ten updates apart keep one chain going.
  Kills(6, 10);
  // Kills has already run the last kill's own frame, so these are the ten updates after it, and
  // the chain must still be open at the end of them.
  Frames(10);
  EXPECT_EQ(score->score, 600u);
  EXPECT_EQ(score->counter2, 6);
  Frame();  // the 11th update since the last kill
  EXPECT_EQ(score->score, 600u + 15000u);
  EXPECT_EQ(score->counter2, 0);
  const auto texts = Messages();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "  6HIT COMBO BONUS!");
}

TEST_F(ScoreTest, KillsElevenUpdatesApartNeverChain) {
  // Each new kill is added just before the eleventh update after the previous kill's own, the one
  // that closes a chain, so twelve kills never build up to six.
  Kills(12, 11);
  Frames(20);
  EXPECT_EQ(score->score, 1200u);
  EXPECT_EQ(SoundCount(SE_BONUS), 0);
}

TEST_F(ScoreTest, ThirtyKillsOnStageFivePayHalf) {
  g_stageNo = STAGE_5;
  Kills(30, 2);
  Frames(20);
  EXPECT_EQ(score->score, 3000u + 90000u);
  StageStats stats;
  score->GetStats(&stats);
  EXPECT_EQ(stats.maxCombo, 30);
}

TEST_F(ScoreTest, ComboBonusSkipsTheHiScoreUntilTheNextPoints) {
  g_hiScore = 10000;
  Kills(6, 1);
  Frames(20);
  // Six kills give 600 and the chain 15000. The kills alone stay below the hi-score of 10000, so
  // only the bonus carries the score past it.
  EXPECT_EQ(score->score, 15600u);
  EXPECT_EQ(g_hiScore, 10000u);  // shown larger than the hi-score for now
  score->AddPoints(1, POINTS_BONUS, 0.0f, 0.0f);
  EXPECT_EQ(g_hiScore, 15601u);
}

class ExtendTest : public ScoreTest {
 protected:
  void SetUp() override {
    ScoreTest::SetUp();
    control = TaskNew<ControlPlayer>(0.8f, 0);
    ASSERT_NE(control, nullptr);
  }
  ControlPlayer* control = nullptr;
};

TEST_F(ExtendTest, OneExtendPerMillion) {
  score->AddPoints(999999, POINTS_BONUS, 0.0f, 0.0f);
  EXPECT_EQ(control->GetLives(), 3);
  score->AddPoints(1, POINTS_BONUS, 0.0f, 0.0f);
  EXPECT_EQ(control->GetLives(), 4);
  EXPECT_EQ(SoundCount(SE_ONEUP), 1);
  score->AddPoints(500000, POINTS_BONUS, 0.0f, 0.0f);
  EXPECT_EQ(control->GetLives(), 4);
  score->AddPoints(500000, POINTS_BONUS, 0.0f, 0.0f);
  EXPECT_EQ(control->GetLives(), 5);
  // The step is the number of the next million to reward: it starts at 1 and each of the two
  // extends moved it on by one.
  EXPECT_EQ(score->extendStep, 3u);
  const auto texts = Messages();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "1UP EXTEND!"), 2);
}

TEST_F(ExtendTest, AJumpPastTwiceTheNextStepStopsExtendsForTheRun) {
  // Kept as the game has it: the test is an equality with the next step.
  score->AddPoints(2000000, POINTS_BONUS, 0.0f, 0.0f);
  // After the first award the score is already at two million while the step still waits for the
  // first, so none of these awards can match it.
  for (int i = 0; i < 60; ++i) score->AddPoints(100000, POINTS_BONUS, 0.0f, 0.0f);
  EXPECT_EQ(score->score, 8000000u);
  EXPECT_EQ(control->GetLives(), 3);
  EXPECT_EQ(score->extendStep, 1u);
}

TEST_F(ExtendTest, AComboBonusCrossingAMillionExtendsOnTheNextPoints) {
  score->AddPoints(990000, POINTS_BONUS, 0.0f, 0.0f);
  Kills(6, 1);
  Frames(20);
  // 990000 plus 600 for the kills stays under the million; the 15000 bonus crosses it without an
  // extend check.
  EXPECT_EQ(score->score, 1005600u);
  EXPECT_EQ(control->GetLives(), 3);
  score->AddPoints(1, POINTS_BONUS, 0.0f, 0.0f);
  EXPECT_EQ(control->GetLives(), 4);
}

TEST_F(ExtendTest, NoExtendInTheEndings) {
  g_stageNo = STAGE_ENDING1;
  score->AddPoints(1000000, POINTS_BONUS, 0.0f, 0.0f);
  EXPECT_EQ(control->GetLives(), 3);
  EXPECT_EQ(score->extendStep, 1u);
  g_stageNo = STAGE_7;
  // The step was left at 1 in the ending, so the first award back in a normal stage still finds
  // the million due: it is postponed, not lost.
  score->AddPoints(1, POINTS_BONUS, 0.0f, 0.0f);
  EXPECT_EQ(control->GetLives(), 4);
}

TEST_F(ScoreTest, OptionLevelUpsOnlyAtTwoAndAHalfAndFiveMillion) {
  auto* right = TaskNew<option>(kOptionPriority, OPTION_RIGHT, 0.0f, 0.0f, 0);
  auto* left = TaskNew<option>(kOptionPriority, OPTION_LEFT, 0.0f, 0.0f, 0);
  auto* bonus = TaskNew<option>(kBonusPodPriority, OPTION_POD_BONUS, 0.0f, 0.0f, 0);
  ASSERT_TRUE(right && left && bonus);
  // Lowered so that the check for 1280 below proves the level-up also refills the hit points, not
  // just the maximum.
  right->hp = 10.0f;

  score->AddPoints(2499999, POINTS_BONUS, 0.0f, 0.0f);
  EXPECT_EQ(right->optionLevel, 0);
  score->AddPoints(1, POINTS_BONUS, 0.0f, 0.0f);
  EXPECT_EQ(right->optionLevel, 1);
  EXPECT_EQ(left->optionLevel, 1);
  EXPECT_EQ(bonus->optionLevel, 0);
  EXPECT_FLOAT_EQ(right->maxHp, 1280.0f);
  EXPECT_FLOAT_EQ(right->hp, 1280.0f);
  EXPECT_FLOAT_EQ(right->hitW, 12.0f);
  EXPECT_FLOAT_EQ(right->hitH, 6.0f);
  const auto texts = Messages();
  // Two pods rose a level, yet the message appears once.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "OPTION LEVEL UP!"), 1);

  score->AddPoints(2500000, POINTS_BONUS, 0.0f, 0.0f);
  EXPECT_EQ(right->optionLevel, 2);
  score->AddPoints(2500000, POINTS_BONUS, 0.0f, 0.0f);  // 7.5 million: no third
  EXPECT_EQ(right->optionLevel, 2);
  EXPECT_EQ(score->optionStep, 3u);
}

TEST_F(ScoreTest, StatisticsCountAndReset) {
  struct CountCase {
    int32_t what;
    StageStats after;  // kills, appeared, escaped, maxCombo, hitsTaken
  };
  // The rows share one Score, so each expectation is a running total. A value that is none of the
  // named statistics is added to appeared as it stands: 1 + 7 = 8, then 8 - 3 = 5.
  const CountCase cases[] = {
      {STAT_APPEARED, {0, 1, 0, 0, 0}},
      {STAT_ESCAPED, {0, 1, 1, 0, 0}},
      {STAT_HIT, {0, 1, 1, 0, 1}},
      {7, {0, 8, 1, 0, 1}},
      {-3, {0, 5, 1, 0, 1}},
  };
  for (const CountCase& c : cases) {
    score->Count(c.what);
    StageStats s;
    score->GetStats(&s);
    EXPECT_EQ(s.appeared, c.after.appeared) << c.what;
    EXPECT_EQ(s.escaped, c.after.escaped) << c.what;
    EXPECT_EQ(s.hitsTaken, c.after.hitsTaken) << c.what;
  }
  score->AddPoints(10, POINTS_KILL, 0.0f, 0.0f);
  score->AddPoints(10, POINTS_BONUS, 0.0f, 0.0f);
  score->AddPoints(5000, POINTS_OPTION_HIT, 0.0f, 0.0f);
  StageStats s;
  score->GetStats(&s);
  // Of the three awards only the one marked POINTS_KILL counts as a kill, though the score takes
  // the points of each.
  EXPECT_EQ(s.kills, 1);
  score->GetStats(nullptr);

  score->ResetStats();
  score->GetStats(&s);
  EXPECT_EQ(s.kills + s.appeared + s.escaped + s.maxCombo + s.hitsTaken, 0);
  EXPECT_EQ(score->score, 5020u);
  EXPECT_EQ(score->counter2, 1);  // the chain goes on
}

// The text a row of glyph draws spells (sorted by x), from their cells:
// only digits, or only the rest (a ten-digit score runs under its label).
std::string Row(const std::vector<plat::RecordingSpriteBatch::Call>& draws, float fromX, float toX, bool digits) {
  std::vector<std::pair<float, char>> glyphs;
  for (const auto& d : draws) {
    if (d.position.y != 12.0f || d.position.x < fromX || d.position.x > toX) continue;
    // The font sheet holds 16 glyphs a row in cells 16 wide and 24 high, starting at the space,
    // code 32. A cell at left 48, top 72 gives 32 + 3 * 16 + 3 = 83, the letter S.
    const char c = static_cast<char>(32 + d.src.top / 24 * 16 + d.src.left / 16);
    if ((c >= '0' && c <= '9') == digits) glyphs.emplace_back(d.position.x, c);
  }
  std::sort(glyphs.begin(), glyphs.end());
  std::string s;
  for (const auto& g : glyphs) s += g.second;
  return s;
}

TEST_F(ScoreTest, ScoreLineDigits) {
  struct DigitCase {
    uint32_t score;
    uint32_t hi;
    const char* scoreText;
    const char* hiText;
  };
  // Numbers are padded with zeros to eight digits, and longer ones are shown whole, up to the ten
  // digits of the largest 32-bit value.
  const DigitCase cases[] = {
      {123, 500000, "00000123", "00500000"},
      {0, 0, "00000000", "00000000"},
      {123456789, 1234567890, "123456789", "1234567890"},
      {4294967295u, 4294967295u, "4294967295", "4294967295"},
  };
  for (const DigitCase& c : cases) {
    score->score = c.score;
    g_hiScore = c.hi;
    DrawOnly();
    const auto draws = Draws();
    EXPECT_EQ(Row(draws, 400.0f, 500.0f, false), "SCORE:") << c.score;
    EXPECT_EQ(Row(draws, 30.0f, 158.0f, false), "HI-SCORE:") << c.hi;
    EXPECT_EQ(Row(draws, 466.0f, 610.0f, true), c.scoreText) << c.score;
    EXPECT_EQ(Row(draws, 146.0f, 290.0f, true), c.hiText) << c.hi;
    for (const auto& d : draws) {
      EXPECT_EQ(d.argb, 0xFFFFFFFFu);
      // The centre is the middle of a 16 by 24 glyph cell, so the positions Row filters on are
      // glyph middles, not corners.
      EXPECT_EQ(d.centre.x, 8.0f);
      EXPECT_EQ(d.centre.y, 12.0f);
    }
  }
}

TEST_F(ScoreTest, HiScoreReachesTheSaveFile) {
  g_hiScore = 500000;
  score->AddPoints(400000, POINTS_KILL, 0.0f, 0.0f);
  EXPECT_EQ(g_hiScore, 500000u);
  score->AddPoints(200000, POINTS_KILL, 0.0f, 0.0f);
  EXPECT_EQ(g_hiScore, 600000u);

  // A writable array, because mkstemp replaces the X characters in place with the name it picked.
  char path[] = "/tmp/kv_score_saveXXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  SaveData(path);
  // Cleared so that the value checked at the end can only have come from the file.
  g_hiScore = 0;
  LoadData(path);
  std::remove(path);
  EXPECT_EQ(g_hiScore, 600000u);
}

}  // namespace
}  // namespace control_test
