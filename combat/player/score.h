// The score keeper: points, the hi-score, the option pods' level-ups, the
// extends, the combo chains with their bonus, the five stage statistics the
// stage directors tally, and the score line at the top of the screen.
//
// One task of type TASK_SCORE at priority 0.995 (it updates after every
// enemy and shot of the frame), created with a game's standing tasks and
// kept across all its scenes. Everyone else finds it with
// TaskFind(TASK_SCORE, 0) and does nothing when it is missing.
#pragma once
#include <cstdint>

#include "core/tasks/task.h"
#include "platform/sprite.h"

// The five stage statistics, in this order.
struct StageStats {
  int32_t kills = 0;      // enemies destroyed (points added with flag 0)
  int32_t appeared = 0;   // enemies that appeared
  int32_t escaped = 0;    // enemies that left the screen undestroyed
  int32_t maxCombo = 0;   // longest chain that paid a bonus
  int32_t hitsTaken = 0;  // hits the ship took (shield hits included)
};

// The argument of Score::Count; any other value n adds n appearances.
enum StatEvent : int32_t {
  STAT_APPEARED = 0,
  STAT_ESCAPED = 1,
  STAT_HIT = 2,
};

// The flag of Score::AddPoints: 0 a kill (counts for kills and the combo),
// anything else plain points.
enum PointsFlag : int32_t {
  POINTS_KILL = 0,
  POINTS_BONUS = 1,
  POINTS_OPTION_HIT = 99,
};

class Score : public TaskEx {
 public:
  Score() noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // Adds points (x, y: where it happened; not used here).
  void AddPoints(uint32_t points, int32_t flag, float x, float y);
  // Counts one StatEvent, or what appearances at once for any other value.
  void Count(int32_t what);
  // Copies the five statistics; nothing when out is null.
  void GetStats(StageStats* out) const;
  // The five statistics back to 0 (the score, the steps and the chain stay).
  void ResetStats();

  // counter is the combo timer (updates since the last kill), counter2 the
  // kills of the current chain, state 1 when a kill came since the last
  // update.
  uint32_t score = 0;
  int32_t kills = 0;
  int32_t appeared = 0;
  int32_t escaped = 0;
  int32_t maxCombo = 0;
  int32_t hitsTaken = 0;
  uint32_t extendStep = 1;  // next extend at extendStep x 1,000,000
  uint32_t optionStep = 1;  // next option level-up at optionStep x 2,500,000

 private:
  void PayComboBonus(int32_t chain);
};

// The score keeper (TASK_SCORE), or null; valid for the current call only.
Score* FindScore();
// Score::Count and Score::AddPoints on the score keeper; nothing without one.
void CountStat(int32_t what);
void AddScorePoints(uint32_t points, int32_t flag, float x, float y);

// The source rectangle of character c on the font sheet (slot 10).
Rect FontGlyph(char c);
// Draws the decimal digits of value from the units leftwards, digit i at
// (unitsX - step * i, y): at least minDigits (leading zeros), further digits
// while value / 10^i is not 0, at most maxDigits. Returns the count drawn.
int32_t DrawDigits(SpriteBatch* sprite, uint32_t value, float unitsX, float y, float step, int32_t minDigits,
                   int32_t maxDigits, uint32_t argb);

// The bonus of a chain of n kills (0 below 6), halved on stage 5.
uint32_t ComboBonus(int32_t n, int32_t stageNo);
