// The ship's fire block (missile volley, laser burst, main shot and the shots
// the pods add), the power-ups with the penalty of a lost ship, and the
// ship's links to the classes around it.
#include "combat/player/weapons.h"

#include <cstdlib>

#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/player/myshot.h"
#include "combat/player/option.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/input/input.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"
#include "scenes/stages/object.h"

namespace {

// One shot of a volley or a salvo, relative to the ship's centre; angle in
// degrees.
struct ShotRow {
  float dx, dy, speed, angle;
};

float Radians(float degrees) { return degrees * kDegree; }

void Fire(int32_t kind, float x, float y, const ShotRow& r, int32_t param) {
  TaskNew<MyShot>(kMyShotPriority, kind, x + r.dx, y + r.dy, r.speed, param, Radians(r.angle));
}

// Missile volley: two always, one more from level 1, two more at level 2.
constexpr ShotRow kVolley[] = {
    {-8.0f, -4.0f, 12.0f, 240.0f}, {8.0f, -4.0f, 12.0f, 300.0f},                                  // always
    {0.0f, -4.0f, 16.0f, 270.0f},                                                                  // level >= 1
    {-12.0f, -12.0f, 16.0f, 260.0f}, {12.0f, -12.0f, 16.0f, 280.0f},                               // level 2
};
constexpr int32_t kVolleyCount[] = {2, 3, 5};

// What a live pod adds, by formation (front adds nothing): the volley's
// missile and the main shot's bullet. Right pod first, then left.
struct PodShots {
  int32_t podKind;
  ShotRow missile[3];
  ShotRow bullet[3];
  int32_t bulletParam[3];
};
constexpr ShotRow kNone{0.0f, 0.0f, 0.0f, 0.0f};
constexpr PodShots kPodShots[] = {
    {OPTION_RIGHT,
     {kNone, {32.0f, -16.0f, -16.0f, 105.0f}, {12.0f, 32.0f, -16.0f, 270.0f}},
     {kNone, {32.0f, -28.0f, -16.0f, 105.0f}, {12.0f, 44.0f, -16.0f, 270.0f}},
     {0, 0, kMyShotRearParam}},
    {OPTION_LEFT,
     {kNone, {-32.0f, -16.0f, -16.0f, 75.0f}, {-12.0f, 32.0f, -16.0f, 270.0f}},
     {kNone, {-32.0f, -28.0f, -16.0f, 75.0f}, {-12.0f, 44.0f, -16.0f, 270.0f}},
     {0, 0, kMyShotRearParam}},
};

// Laser segments of one firing update of a burst, by level.
struct LaserRow {
  int32_t kind;
  float dx, dy, angle;
};
constexpr LaserRow kLaser[] = {
    {MYSHOT_LASER_LEFT, -14.0f, 0.0f, 270.0f},       {MYSHOT_LASER_RIGHT, 14.0f, 0.0f, 270.0f},   // always
    {MYSHOT_LASER_CENTER, 0.0f, -2.0f, 270.0f},                                                   // level >= 1
    {MYSHOT_LASER_OUTER_RIGHT, -10.0f, 0.0f, 110.0f}, {MYSHOT_LASER_OUTER_LEFT, 10.0f, 0.0f, 70.0f},  // level 2
};
constexpr int32_t kLaserCount[] = {2, 3, 5};
constexpr float kLaserSpeed = 30.0f;
constexpr float kLaserArmAbove = 36.0f;
constexpr float kLaserCost = 3.0f;
constexpr int32_t kLaserFiringUpdates = 12;
constexpr int32_t kLaserLastFrame = 32;

// Main shot by level: the ship's speed while firing and the bullets.
struct SalvoLevel {
  float shipSpeed;
  int32_t count;
  ShotRow shots[5];
};
constexpr SalvoLevel kSalvo[] = {
    {3.5f, 2, {{-8.0f, -16.0f, -16.0f, 90.0f}, {8.0f, -16.0f, -16.0f, 90.0f}}},
    {3.0f,
     4,
     {{-8.0f, -16.0f, -16.0f, 90.0f},
      {8.0f, -16.0f, -16.0f, 90.0f},
      {-10.0f, -14.0f, -16.0f, 75.0f},
      {10.0f, -14.0f, -16.0f, 105.0f}}},
    {3.0f,
     5,
     {{-12.0f, -16.0f, -16.0f, 90.0f},
      {0.0f, -20.0f, -16.0f, 90.0f},
      {12.0f, -16.0f, -16.0f, 90.0f},
      {-10.0f, -14.0f, -16.0f, 75.0f},
      {10.0f, -14.0f, -16.0f, 105.0f}}},
};

// Fire thresholds of the easy ship by level (shotTimer rises 16 an update).
constexpr uint32_t kShotIntervalEasy[] = {90, 85, 80};
constexpr uint32_t kVolleyIntervalEasy[] = {100, 95, 90};

constexpr float kVolleyCost = 2.0f;
constexpr float kVolleyNeedsAbove = 3.0f;
// The final escape shuts the weapons one by one.
constexpr uint32_t kEscapeLaserUntil = 2200;
constexpr uint32_t kEscapeVolleyUntil = 2400;
constexpr uint32_t kEscapeShotUntil = 2700;

// A level as a table row: levels stay 0..2, but a row is never read outside.
int32_t Row(int32_t level) { return level < 0 ? 0 : level > 2 ? 2 : level; }

bool EscapeAfter(uint32_t frame) { return g_stageNo == STAGE_ENDING1 && g_stageFrame > frame; }

}  // namespace

void Player::FireBlock(const InputState& in) {
  const bool z = in.Held(BTN_Z) != 0;
  const bool xb = in.Held(BTN_X) != 0;
  if (z && xb) {
    FireVolley();
  } else if (z || laserFrame > 0) {
    FireLaser();
  } else if (xb) {
    FireMainShot();
  } else {
    const bool pod = optionRightAlive == 1 || optionLeftAlive == 1;
    speed = formation == FORMATION_FRONT && pod ? 5.0f : 4.5f;
  }
}

void Player::FireVolley() {
  if (EscapeAfter(kEscapeVolleyUntil) || !(hp > kVolleyNeedsAbove) || shotTimer < volleyInterval) return;
  speed = 3.0f;
  shotTimer = 0;
  // Targets by list place; the first missile never picks the last enemy.
  const int32_t n = static_cast<int32_t>(TaskCount(TASK_ENEMY));
  int32_t target = n >= 2 ? std::rand() % (n - 1) : 0;
  const int32_t count = kVolleyCount[Row(missileLevel)];
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0 && n >= 2) target = std::rand() % n;
    Fire(MYSHOT_MISSILE, x, y, kVolley[i], target);
  }
  for (const PodShots& pod : kPodShots) {
    const int32_t alive = pod.podKind == OPTION_RIGHT ? optionRightAlive : optionLeftAlive;
    if (alive != 1) continue;
    // The pod draws its target even in the front formation, where it fires nothing.
    if (n >= 2) target = std::rand() % n;
    if (formation == FORMATION_WIDE || formation == FORMATION_REAR)
      Fire(MYSHOT_MISSILE, x, y, pod.missile[formation], target);
  }
  PlaySe(SE_MYSHOT04, 0, 1);
  hp -= kVolleyCost;
}

void Player::FireLaser() {
  if (hp > kLaserArmAbove) laserArmed = 1;
  if (EscapeAfter(kEscapeLaserUntil) || laserArmed == 0) return;
  speed = 2.5f;
  if (laserFrame < kLaserFiringUpdates) {
    if (laserFrame == 1) PlaySe(SE_LASER, 0, 1);
    const int32_t count = kLaserCount[Row(laserLevel)];
    for (int32_t i = 0; i < count; ++i) {
      const LaserRow& r = kLaser[i];
      TaskNew<MyShot>(kMyShotPriority, r.kind, x + r.dx, y + r.dy, kLaserSpeed, laserFrame, Radians(r.angle));
    }
    // An armed burst runs to its end whatever the energy; the gauge stops at 0.
    hp = hp > kLaserCost ? hp - kLaserCost : 0.0f;
  }
  if (++laserFrame > kLaserLastFrame) {
    laserFrame = 0;
    laserArmed = 0;
  }
}

void Player::FireMainShot() {
  if (EscapeAfter(kEscapeShotUntil) || shotTimer < shotInterval) return;
  shotTimer = 0;
  const SalvoLevel& salvo = kSalvo[Row(shotLevel)];
  speed = salvo.shipSpeed;
  for (int32_t i = 0; i < salvo.count; ++i) Fire(MYSHOT_NORMAL, x, y, salvo.shots[i], 0);
  for (const PodShots& pod : kPodShots) {
    const int32_t alive = pod.podKind == OPTION_RIGHT ? optionRightAlive : optionLeftAlive;
    if (alive != 1 || (formation != FORMATION_WIDE && formation != FORMATION_REAR)) continue;
    Fire(MYSHOT_NORMAL, x, y, pod.bullet[formation], pod.bulletParam[formation]);
  }
  PlaySe(SE_MYSHOT02, 0, 1);
}

void Player::DeriveIntervals() {
  if (shipVariant != SHIP_EASY) return;
  shotInterval = kShotIntervalEasy[Row(shotLevel)];
  volleyInterval = kVolleyIntervalEasy[Row(missileLevel)];
}

void Player::PowerUp(int32_t powerKind, int32_t cap) {
  switch (powerKind) {
    case POWER_SHOT:
      if (shotLevel + cap == 3) {
        // At the top: full energy, a bonus and healed pods instead.
        hp = maxHp;
        AddScorePoints(10000, POINTS_BONUS, x, y);
        TaskNew<message>(0.8f, MSG_STYLE_FLAT, "10000", x, y, 0, 1);
        ship_links::ForEachMainPod([](TaskEx* pod) {
          if (pod->hp < pod->maxHp) ship_links::HealPod(pod, pod->state == STATE_PLAYER_DOWN ? 256 : 128);
        });
      } else {
        ++shotLevel;
        TaskNew<message>(0.8f, MSG_STYLE_POWER_UP, "WEAPON LEVEL UP!", x, y, 0, 1);
        DeriveIntervals();
      }
      break;
    case POWER_MISSILE:
      if (missileLevel + cap != 3) {
        ++missileLevel;
        DeriveIntervals();
      }
      break;
    case POWER_LASER:
      if (laserLevel + cap != 3) ++laserLevel;
      break;
    case POWER_PENALTY:
      for (int32_t* level : {&shotLevel, &missileLevel, &laserLevel}) {
        if (*level > 0) --*level;
      }
      DeriveIntervals();
      break;
    case POWER_SHIELD:
      hp = maxHp;
      TaskNew<message>(0.8f, MSG_STYLE_POWER_UP, "SHIELD UP!", x, y, 0, 1);
      shieldCount = shieldCount >= 3 ? shieldCount + 1 : 3;
      break;
    default:
      break;
  }
}

// ------------------------------------------------------------------ links

namespace ship_links {

bool CreatePod(int32_t podKind, float x, float y) {
  return TaskNew<option>(kOptionPriority, podKind, x, y, 0) != nullptr;
}

void HealPod(TaskEx* pod, int32_t amount) {
  if (pod != nullptr && pod->type == TASK_OPTION) static_cast<option*>(pod)->Heal(amount);
}

void DamageEnemy(TaskEx* enemy, float amount) { Enemy::Damage(enemy, amount); }

void EscapeFlash(float x, float y) { TaskNew<EnemyShot>(0.651f, SHOT_FLASH, x, y, 0.0f, 1.0f, 0, 0.0f); }

void EscapeFloater(float x, float y) { TaskNew<Object>(0.651f, OBJ_FLOATER, x, y, 1.0f); }

}  // namespace ship_links
