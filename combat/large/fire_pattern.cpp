// The fire step shared by the large enemies and the bosses, one row per
// pattern.
#include <cmath>
#include <cstdlib>

#include "combat/enemies/enemy_shot.h"
#include "combat/large/large_enemy.h"
#include "core/audio/sound.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

constexpr float kDegree = 3.14159265f / 180.0f;

// Where a pattern's angles come from.
enum class Aim : uint8_t {
  Fixed,    // base + step * i degrees
  Ship,     // the aim at the ship + base + step * i degrees
  Heading,  // the enemy's angle + base + step * i degrees
  Random,   // rand() % 360 degrees, per shot
  Spiral,   // 24 * g_stageFrame degrees
  None,     // angle 0
};

// What a few patterns do besides their shots.
enum class Extra : uint8_t {
  None,
  Puff,        // 3: a puff before the bullet, one spread for both
  Distance,    // 4: timer = distance to the ship / 4
  SideMuzzle,  // 6: from the muzzle on the ship's side
  TwinMuzzle,  // 12: from two muzzles, each aimed from its own point
  Marker,      // 18: placed at the ship
  ParkTimer,   // 11, 23: request off and fireTimer 999 before the shot
  Spin,        // 21: kind and speed by class
};

struct FireRow {
  bool needsShip;
  int32_t kind;
  int8_t count;
  int8_t firstI;  // i runs firstI .. firstI + count - 1
  Aim aim;
  float baseDeg;
  float stepDeg;
  bool spread;  // + (rand() % 31 - 15) degrees per shot
  float speed;
  int32_t speedRand;  // + rand() % speedRand per shot (0: none)
  int32_t timer;
  int32_t timerRand;  // + rand() % timerRand per shot (0: none)
  int32_t sound;      // -1: none
  bool soundPerShot;
  Extra extra;
};

// clang-format off
constexpr FireRow kFireRows[FIRE_PATTERN_COUNT] = {
  // ship  kind                n   i0  aim           base   step spread speed rand timer trand sound            each   extra
  {false, SHOT_SMALL,          8,  0, Aim::Fixed,  -22.5f, 45.0f, false, 3.0f,  0,   0,   0,  -1,              false, Extra::None},        // 0
  {false, SHOT_SMALL,          8,  0, Aim::Fixed,    0.0f, 45.0f, false, 4.0f,  0,   0,   0,  -1,              false, Extra::None},        // 1
  {true,  SHOT_HOMING,         1,  0, Aim::Ship,     0.0f,  0.0f, false, 8.0f,  0, 350,   0,  SE_YUUDOU2,      false, Extra::None},        // 2
  {true,  SHOT_SMALL,          1,  0, Aim::Ship,     0.0f,  0.0f, true,  4.0f,  3,   0,   0,  -1,              false, Extra::Puff},        // 3
  {true,  SHOT_TRACKING,       1,  0, Aim::Ship,     0.0f,  0.0f, false, 3.0f,  0,   0,   0,  -1,              false, Extra::Distance},    // 4
  {false, SHOT_SMALL_B,        5,  0, Aim::Fixed,   70.0f, 10.0f, false, 4.0f,  0,   0,   0,  -1,              false, Extra::None},        // 5
  {true,  SHOT_SMALL_B,        5, -2, Aim::Ship,     0.0f, 10.0f, false, 3.0f,  0,   0,   0,  SE_MM_SHOOT18,   true,  Extra::SideMuzzle},  // 6
  {false, SHOT_ROUND,          2,  0, Aim::Random,   0.0f,  0.0f, false, 1.25f, 3,   0,   0,  -1,              false, Extra::None},        // 7
  {true,  SHOT_SMALL_B,        3, -1, Aim::Ship,     0.0f, 20.0f, false, 1.5f,  0,   0,   0,  -1,              false, Extra::None},        // 8
  {true,  SHOT_SMALL_B,        3, -1, Aim::Ship,     0.0f, 20.0f, false, 3.0f,  0,   0,   0,  -1,              false, Extra::None},        // 9
  {true,  SHOT_ROUND_B,        1,  0, Aim::Ship,     0.0f,  0.0f, true,  3.0f,  0,   0,   0,  -1,              false, Extra::None},        // 10
  {true,  SHOT_SEEKER,         1,  0, Aim::Ship,     0.0f,  0.0f, false, 8.0f,  0, 250,   0,  -1,              false, Extra::ParkTimer},   // 11
  {true,  SHOT_BRAKE,          2,  0, Aim::Ship,     0.0f,  0.0f, true,  4.0f,  3,   0,   0,  -1,              false, Extra::TwinMuzzle},  // 12
  {true,  SHOT_ROUND_C,        1,  0, Aim::Ship,     0.0f,  0.0f, true,  2.0f,  0,   0,   0,  -1,              false, Extra::None},        // 13
  {false, SHOT_DROP_DASH,      1,  0, Aim::Fixed,    0.0f,  0.0f, false, 6.0f,  0,   0,   0,  SE_LLASER,       false, Extra::None},        // 14
  {false, SHOT_BRAKE,          1,  0, Aim::Spiral,   0.0f,  0.0f, false, 4.0f,  0,   0,   0,  -1,              false, Extra::None},        // 15
  {true,  SHOT_HOMING,         3, -1, Aim::Heading,  0.0f, 20.0f, false, 4.0f,  0,  50, 150,  -1,              false, Extra::None},        // 16
  {true,  SHOT_SMALL,          3, -1, Aim::Heading,  0.0f, 20.0f, false, 4.0f,  0,   0,   0,  -1,              false, Extra::None},        // 17
  {true,  SHOT_MARKER,         1,  0, Aim::None,     0.0f,  0.0f, false, 50.0f, 0,  25,   0,  -1,              false, Extra::Marker},      // 18
  {true,  19,                  1,  0, Aim::Ship,     0.0f,  0.0f, true,  0.5f,  3,   0,   0,  -1,              false, Extra::None},        // 19
  {true,  SHOT_SPINNER_SMALL,  1,  0, Aim::Ship,     0.0f,  0.0f, false, 1.5f,  0,   0,   0,  -1,              false, Extra::None},        // 20
  {true,  SHOT_SPINNER,        3, -1, Aim::Heading,  0.0f, 20.0f, false, 1.5f,  0,   0,   0,  -1,              false, Extra::Spin},        // 21
  {true,  SHOT_SPINNER,        1,  0, Aim::Ship,     0.0f,  0.0f, true,  1.25f, 0,   0,   0,  -1,              false, Extra::None},        // 22
  {true,  SHOT_SEEKER,         1,  0, Aim::Ship,     0.0f,  0.0f, true,  6.0f,  0, 100,   0,  -1,              false, Extra::ParkTimer},   // 23
};
// clang-format on

float Spread() { return static_cast<float>(std::rand() % 31 - 15); }

}  // namespace

FirePlan PlanFire(int32_t pattern, float x, float y, float heading, const TaskInfo* ship, FireClass fireClass,
                  uint32_t stageFrame) {
  FirePlan plan;
  if (pattern < 0 || pattern >= FIRE_PATTERN_COUNT) return plan;
  const FireRow& row = kFireRows[pattern];
  if (row.needsShip && ship == nullptr) {
    // The big seeker waits for a ship; every other request lapses.
    plan.keepRequest = pattern == FIRE_AIMED_BIG;
    return plan;
  }
  plan.parkTimer = row.extra == Extra::ParkTimer;
  if (row.sound >= 0) {
    plan.sound = row.sound;
    plan.soundPlays = row.soundPerShot ? row.count : 1;
  }

  const float shipX = ship != nullptr ? ship->x : 0.0f;
  const float shipY = ship != nullptr ? ship->y : 0.0f;
  const float aim = ship != nullptr ? AimAngle(x, y, shipX, shipY) : 0.0f;
  int32_t kind = row.kind;
  float speedBase = row.speed;
  if (row.extra == Extra::Spin && fireClass == FireClass::Boss) {
    kind = SHOT_SPINNER_SMALL;
    speedBase = 1.25f;
  }

  for (int32_t n = 0; n < row.count; ++n) {
    const auto i = static_cast<float>(row.firstI + n);
    float sx = x, sy = y;
    if (row.extra == Extra::SideMuzzle) {
      sx = x - shipX > 0.0f ? x - 72.0f : x + 72.0f;
      sy = y - 45.0f;
    } else if (row.extra == Extra::TwinMuzzle) {
      sx = n == 0 ? x - 64.0f : x + 64.0f;
      sy = y + 16.0f;
    } else if (row.extra == Extra::Marker) {
      sx = shipX;
      sy = shipY;
    }

    // Random draws per shot: the angle (or spread), then the speed, then the timer.
    float angle = 0.0f;
    switch (row.aim) {
      case Aim::Fixed: angle = (row.baseDeg + row.stepDeg * i) * kDegree; break;
      case Aim::Ship: {
        const float from = row.extra == Extra::TwinMuzzle ? AimAngle(sx, sy, shipX, shipY) : aim;
        const float deg = row.baseDeg + row.stepDeg * i + (row.spread ? Spread() : 0.0f);
        angle = from + deg * kDegree;
        break;
      }
      case Aim::Heading: angle = heading + (row.baseDeg + row.stepDeg * i) * kDegree; break;
      case Aim::Random: angle = static_cast<float>(std::rand() % 360) * kDegree; break;
      case Aim::Spiral: angle = static_cast<float>(stageFrame * 24u) * kDegree; break;
      case Aim::None: break;
    }
    float speed = speedBase;
    if (row.speedRand > 0) speed += static_cast<float>(std::rand() % row.speedRand);
    int32_t timer = row.timer;
    if (row.timerRand > 0) timer += std::rand() % row.timerRand;
    if (row.extra == Extra::Distance) {
      const float dx = shipX - x, dy = shipY - y;
      timer = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy)) / 4;
    }

    if (row.extra == Extra::Puff) plan.shots[plan.count++] = FireShot{SHOT_PUFF, sx, sy, angle, 1.0f, 0, 0.5f};
    plan.shots[plan.count++] = FireShot{kind, sx, sy, angle, speed, timer, 0.0f};
  }
  return plan;
}

void LargeEnemy::FireStep(FireClass fireClass) {
  if (fireRequest != 1) return;
  TaskInfo ship;
  const bool haveShip = ShipInfo(&ship);
  const FirePlan plan = PlanFire(firePattern, x, y, angle, haveShip ? &ship : nullptr, fireClass, g_stageFrame);
  fireRequest = plan.keepRequest ? 1 : 0;
  if (plan.parkTimer) fireTimer = 999;
  for (int32_t i = 0; i < plan.soundPlays; ++i) PlaySe(plan.sound, 0, 1);
  for (int32_t i = 0; i < plan.count; ++i) {
    const FireShot& s = plan.shots[i];
    TaskNew<EnemyShot>(kFireShotPriority, s.kind, s.x, s.y, s.angle, s.speed, s.timer, s.size);
  }
}
