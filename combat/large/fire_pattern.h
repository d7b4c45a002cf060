// The shared fire patterns of the large enemies and bosses: a kind's own code
// only picks firePattern and raises fireRequest; the fire step of the update
// turns the request into enemy shots (priority 0.67).
#pragma once
#include <cstdint>

enum FirePattern : int32_t {
  FIRE_RING8_HALF = 0,
  FIRE_RING8 = 1,
  FIRE_AIMED_HOMING = 2,
  FIRE_AIMED_PUFF = 3,
  FIRE_AIMED_DISTANCE = 4,
  FIRE_FAN5_DOWN = 5,
  FIRE_SIDE_FAN5 = 6,
  FIRE_RANDOM_PAIR = 7,
  FIRE_AIMED3_SLOW = 8,
  FIRE_AIMED3 = 9,
  FIRE_AIMED_K6 = 10,
  FIRE_AIMED_BIG = 11,
  FIRE_TWIN_MUZZLE = 12,
  FIRE_AIMED_K9 = 13,
  FIRE_BEAM_RIGHT = 14,
  FIRE_SPIRAL = 15,
  FIRE_FORWARD3_HOMING = 16,
  FIRE_FORWARD3 = 17,
  FIRE_MARKER = 18,
  FIRE_AIMED_SLOW = 19,
  FIRE_AIMED_K14 = 20,
  FIRE_FORWARD3_SPIN = 21,
  FIRE_AIMED_K8 = 22,
  FIRE_AIMED_BIG_SPREAD = 23,
  FIRE_PATTERN_COUNT = 24,
  FIRE_NONE = 999,  // as any value above 23: fires nothing
};

// The two classes that share the step differ in pattern 21 only.
enum class FireClass : int32_t { Large, Boss };

// Shot priority of every pattern.
inline constexpr float kFireShotPriority = 0.67f;

struct TaskInfo;

// One enemy shot of a pattern, as its constructor takes it.
struct FireShot {
  int32_t kind = 0;
  float x = 0.0f;
  float y = 0.0f;
  float angle = 0.0f;  // radians
  float speed = 0.0f;
  int32_t timer = 0;
  float size = 0.0f;
};

inline constexpr int32_t kMaxFireShots = 8;

// What one fire request of a pattern does, worked out before anything is
// created (the random draws are made here, in the game's order).
struct FirePlan {
  FireShot shots[kMaxFireShots];
  int32_t count = 0;
  int32_t sound = -1;      // played soundPlays times
  int32_t soundPlays = 0;
  bool keepRequest = false;  // pattern 11 without a ship
  bool parkTimer = false;    // request off and fireTimer 999 (11, 23)
};

// The plan of `pattern` fired from (x, y) with heading (radians) at the ship
// (null: none) on stage frame `stageFrame`.
FirePlan PlanFire(int32_t pattern, float x, float y, float heading, const TaskInfo* ship, FireClass fireClass,
                  uint32_t stageFrame);
