// Movement of kinds 80-224: ground turrets, tanks, launchers and the
// layered structure of the scrolling stages, the pieces that escort the
// stage-1 and stage-2 bosses, the turrets on the stage-3 set piece and the
// background battleship. The bosses the pieces follow are found anew every
// frame by type and kind.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "combat/bosses/boss1.h"
#include "combat/bosses/boss2.h"
#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_common.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/enemies/explosion.h"
#include "combat/player/myshot.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

using Frame = Enemy::Frame;

float F(int32_t v) { return static_cast<float>(v); }
float Aim(const Enemy& e, const Frame& f) { return AimAngle(e.x, e.y, f.ship.x, f.ship.y); }

// --- Ground enemies: anchored at (homeX, homeY), shifted by the parallax --------

// The anchor has moved: place the enemy there, then shift it by the
// parallax of the ship's x (stored in counter2). False without a ship.
bool Anchor(Enemy& e, const Frame& f, int32_t divisor) {
  e.x = e.homeX;
  e.y = e.homeY;
  if (f.player == nullptr) return false;
  const int32_t p = static_cast<int32_t>(f.ship.x - 320.0f) / divisor;
  e.counter2 = p;
  e.x += F(p);
  return true;
}
constexpr int32_t kParallax = -10;
constexpr int32_t kParallaxDecor = -20;  // the layered structure seen from above

bool Kind80(Enemy& e, Frame& f) {
  e.homeY += e.speed;
  if (!Anchor(e, f, kParallax)) return false;
  e.turretAngle = Aim(e, f) - kPi / 2.0f;
  EnemyFireWhenClear(e, 96.0f, 0, 999);  // fires once
  return true;
}

bool Kind88(Enemy& e, Frame& f) {
  e.homeX += e.speed;
  e.homeY += g_scrollSpeed;
  if (!Anchor(e, f, kParallax)) return false;
  e.turretAngle = Aim(e, f) - kPi / 2.0f;
  EnemyFireWhenClear(e, 96.0f, 0, 999);  // fires once
  return true;
}

bool Kind85(Enemy& e, Frame& f) {
  e.homeY += e.speed;
  if (!Anchor(e, f, kParallax)) return false;
  if (--e.fireTimer < 0) {  // launches one missile
    e.fireRequest = 1;
    e.fireTimer = 999;
  }
  return true;
}

bool Kind86(Enemy& e, Frame& f) {
  e.homeY += g_stageNo == STAGE_6 ? g_scrollSpeed : e.speed;
  if (!Anchor(e, f, kParallax)) return false;
  e.angle = Aim(e, f) - kPi / 2.0f;
  EnemyFireWhenClear(e, 96.0f, 100, 200);
  return true;
}

bool Kind87(Enemy& e, Frame& f) {
  e.homeY += e.speed;
  return Anchor(e, f, kParallax);
}

bool Kind89(Enemy& e, Frame& f) {
  e.homeY += e.speed;
  if (!Anchor(e, f, kParallax)) return false;
  EnemyFireWhenClear(e, 96.0f, 500, 0);
  return true;
}

// Every layer of the layered structure; the small negative speeds of the
// upper layers make them lag behind the scroll.
bool Kind81(Enemy& e, Frame& f) {
  const float s = g_scrollSpeed;
  if (g_stageNo == STAGE_2) e.homeY += s + e.speed * s * 0.25f;
  if (g_stageNo == STAGE_3) e.homeY += s + (s / 0.8f) * e.speed;
  return Anchor(e, f, e.type == TASK_DECOR ? kParallaxDecor : kParallax);
}

// --- The stage-1 boss's satellites ----------------------------------------------

constexpr int32_t kBoss1 = KIND_BOSS1;
constexpr int32_t kSetPiece3 = 3102;
constexpr int32_t kStateFollowing = 6;  // a piece that found its boss this frame

bool Kind200(Enemy& e, Frame&) {
  e.state = STATE_NORMAL;
  TaskEx* boss = TaskFindKind(TASK_ENEMY, kBoss1);
  if (boss == nullptr) {  // the boss is gone: falls, drawn red, and bursts
    if (std::rand() % 20 == 7) {
      PlaySe(SE_BOMB05, 0, 1);
      TaskNew<Explosion>(0.5f, EXPLOSION_SMALL, e.x, e.y, 1.0f, 1.0f);
      e.Delete();
    }
    e.state = STATE_HIT;
    e.y += 4.0f;
    return false;
  }
  e.state = kStateFollowing;
  if (boss->state == STATE_BURNING) e.fireTimer = 0;
  const float a = F(e.counter) * kDeg;
  e.x = boss->x + std::cos(a) * F(e.counter2);
  e.y = boss->y + std::sin(a) * F(e.counter2);
  if (g_difficulty != DIFF_EASY) {
    const int32_t every = g_difficulty == DIFF_HARD ? 75 : 150;
    if (++e.fireTimer == every) {
      if (std::rand() % 3 == 1) e.fireRequest = 1;
      e.fireTimer = 0;
    }
  }
  if (e.counter2 < 100) e.counter2 += 2;
  if (++e.counter > 360) {
    e.counter2 += 2;
    e.counter = 0;
  }
  return true;
}

// --- The stage-2 boss's arms and core ------------------------------------------

constexpr int32_t kParamFound = 6;
constexpr int32_t kSwingUp = 1;
constexpr int32_t kSwingDown = 0;
constexpr float kSwingStep = 0.05f;
constexpr float kSwingEnd = 0.5f;

void SmokePuff(float x, float y) {
  if (g_stageFrame % 8 == 0) TaskNew<MyShot>(0.31f, MYSHOT_FX_SMOKE, x, y, 0.0f, 0, 0.0f);
}
void AddScale(Enemy& e, float d) {
  e.scaleX += d;
  e.scaleY += d;
}

// One swing row of an arm: the scale change while the arm is on the lower
// half (angle <= 0) and after, and what happens at each end.
struct Swing {
  int32_t kind;
  float upGrow;        // swinging up: scale change while angle <= 0 (the other half the opposite)
  float upEndScale;    // scale at the top end (< 0: unchanged)
  bool upEndSound;
  float puffUpX;       // smoke puff on the upward swing at x + this (0: none)
  float downGrow;
  float downEndScale;
  float puffDownX;
};
constexpr Swing kSwings[] = {
    {201, 0.02f, -1.0f, true, 0.0f, 0.0f, 0.75f, -68.0f},
    {202, 0.0f, 0.75f, false, 68.0f, -0.02f, -1.0f, 0.0f},
    {203, 0.0f, 1.0f, false, 0.0f, 0.01f, -1.0f, 0.0f},
    {204, 0.0f, 1.0f, false, 0.0f, -0.01f, -1.0f, 0.0f},
};

void SwingArm(Enemy& e) {
  for (const Swing& s : kSwings) {
    if (s.kind != e.kind) continue;
    if (e.variant == kSwingUp) {
      if (e.angle >= kSwingEnd) {
        e.variant = kSwingDown;
        if (s.upEndSound) PlaySe(SE_ASIOTO, 0, 1);
        if (s.upEndScale >= 0.0f) e.scaleX = e.scaleY = s.upEndScale;
      } else {
        const float grow = e.angle <= 0.0f ? s.upGrow : -s.upGrow;
        e.angle += kSwingStep;
        AddScale(e, grow);
      }
      if (s.puffUpX != 0.0f) SmokePuff(e.x + s.puffUpX, e.y + 16.0f);
    } else if (e.variant == kSwingDown) {
      if (e.angle <= -kSwingEnd) {
        e.variant = kSwingUp;
        if (s.downEndScale >= 0.0f) e.scaleX = e.scaleY = s.downEndScale;
      } else {
        const float grow = e.angle <= 0.0f ? s.downGrow : -s.downGrow;
        e.angle -= kSwingStep;
        AddScale(e, grow);
      }
      if (s.puffDownX != 0.0f) SmokePuff(e.x + s.puffDownX, e.y + 16.0f);
    }
  }
}

void CopyBossState(Enemy& e, const TaskEx& boss) {
  if (boss.state != STATE_NORMAL) e.state = boss.state;
}

bool Arm(Enemy& e, Frame&) {
  e.param = 2;
  TaskEx* boss = TaskFindKind(TASK_ENEMY, KIND_BOSS2);
  if (boss == nullptr) {
    TaskNew<Explosion>(0.5f, EXPLOSION_SMALL, e.x, e.y, 2.0f, 2.0f);
    e.Delete();
    return false;
  }
  e.param = kParamFound;
  e.x = (boss->x - e.homeX) - (boss->x - 320.0f) / 32.0f;
  e.y = (boss->y + e.homeY) + (boss->y - 240.0f) / 32.0f;
  CopyBossState(e, *boss);
  SwingArm(e);
  return true;
}

// The core's four 64 x 128 pictures, 6 ticks each.
void CorePicture(Enemy& e) {
  e.animTimer += 1;
  if (e.animTimer >= 24) {
    e.animTimer = 0;
    return;
  }
  const float left = 192.0f + 64.0f * F(e.animTimer / 6);
  e.srcRect[0] = left;
  e.srcRect[1] = 0.0f;
  e.srcRect[2] = left + 64.0f;
  e.srcRect[3] = 128.0f;
}

bool Kind205(Enemy& e, Frame& f) {
  CorePicture(e);
  e.state = STATE_NORMAL;
  e.param = 2;
  TaskEx* boss = TaskFindKind(TASK_ENEMY, KIND_BOSS2);
  if (boss == nullptr) {  // it breaks free
    e.kind = 206;
    e.scaleX = e.scaleY = 1.2f;
    e.shadowMode = 5;
    e.counter = 0;
    e.counter2 = 200;
    e.variant = 50;
    e.fireTimer = 50;
    return false;
  }
  e.param = kParamFound;
  e.x = boss->x - e.homeX;
  e.y = (boss->y + e.homeY) + (boss->y - 240.0f) / 24.0f;
  CopyBossState(e, *boss);
  if (f.player == nullptr) return false;
  e.angle = Aim(e, f) - kPi / 2.0f;
  if (--e.fireTimer < 0) {
    e.fireRequest = 1;
    e.fireTimer = std::rand() % 150 + 200;
  }
  return true;
}

constexpr uint32_t kCoreTimeOut = 6000;

bool Kind206(Enemy& e, Frame& f) {
  CorePicture(e);
  e.counter += 1;
  if (e.counter < 81) {
    e.y += e.y <= 100.0f ? 1.0f : -1.0f;
    if (--e.fireTimer < 0) {
      e.fireRequest = 1;
      e.fireTimer = g_difficulty == DIFF_EASY ? 100 : 50;
    }
  } else {
    e.counter2 -= 5;
    if (e.counter2 < 1) {
      e.counter = 0;
      e.fireTimer = 0;
      e.counter2 = std::rand() % 50 + 200;
      e.variant = e.variant == 50 ? 51 : 50;
    } else if (e.variant == 50 && e.x > 32.0f) {
      e.x -= F(e.counter2 / 20);
    } else if (e.variant == 51 && e.x < 608.0f) {
      e.x += F(e.counter2 / 20);
    }
  }
  if (f.player == nullptr) return false;
  e.angle = Aim(e, f) - kPi / 2.0f;
  if (g_stageFrame % 8 == 0) TaskNew<MyShot>(0.31f, MYSHOT_FX_SMOKE, e.x + 32.0f, e.y, 0.0f, 0, 0.0f);
  if (e.hp < e.maxHp / 5.0f) {  // it burns
    // The draw of r(15) that sets off a blast, and where it goes.
    struct Burn {
      int32_t roll;
      float sx, sy;  // (x + sx a, y + sy b)
    };
    static constexpr Burn kBurns[] = {{7, -1, 1}, {10, 1, -1}, {1, 1, 1}, {3, -1, -1}};
    const int32_t r = std::rand() % 15;
    for (const Burn& burn : kBurns) {
      if (burn.roll != r) continue;
      const float b = F(std::rand() % 48);
      const float a = F(std::rand() % 48);
      PlaySe(SE_BOMB05, 0, 1);
      TaskNew<Explosion>(0.55f, EXPLOSION_SMALL, e.x + burn.sx * a, e.y + burn.sy * b, 1.25f, 1.25f);
      if (e.hp > 0.0f) e.hp -= 1.0f;
    }
  }
  if (g_stageFrame - static_cast<uint32_t>(g_bossStartFrame) > kCoreTimeOut) e.hp = 0.0f;  // the next hit ends it
  // Burnt down to its last point it destroys itself; burning takes whole
  // points, so a core left with a fractional point is caught here too.
  if (e.hp <= 1.0f && e.hp != 0.0f) Enemy::Damage(&e, 100.0f);
  return true;
}

// --- The turrets on the stage-3 set piece ---------------------------------------

bool Kind207(Enemy& e, Frame& f) {
  TaskEx* ship = TaskFindKind(TASK_DECOR, kSetPiece3);
  if (ship != nullptr) {
    e.x = e.homeX + ship->x;
    e.y = e.homeY + ship->y;
  }
  const bool tenth = g_stageFrame % 10 == 0;
  if (e.type == TASK_DECOR) {  // a wreck, smoking
    if (tenth) {
      if (++e.animBase > 175) e.animBase = 172;
      e.cell = e.animBase;
    }
    if (std::rand() % 10 == 4)
      TaskNew<MyShot>(0.5f, MYSHOT_FX_EXHAUST, e.x, e.y, F(std::rand() % 5) / 10.0f, 0, 0.0f);
  } else if (e.hp <= 0.0f) {
    e.animBase = e.cell = 172;
    e.type = TASK_DECOR;
    e.hp -= 100.0f;
    e.state = STATE_ENTERING;
  } else {
    EnemyFireWhenClear(e, 128.0f, 250, g_difficulty == DIFF_EASY ? 400 : 200);
    if (f.player == nullptr) return false;
    e.angle = Aim(e, f) - kPi / 2.0f;
    if (tenth) {
      if (++e.animBase > 171) e.animBase = 168;
      e.cell = e.animBase;
    }
  }
  if (e.y > 512.0f) {
    if (e.hp > 0.0f) {
      CountStat(STAT_ESCAPED);
    }
    e.Delete();
    return false;
  }
  return true;
}

// --- The background battleship --------------------------------------------------

constexpr int32_t kShipHit = 6;

// An explosion somewhere on the hull: offsets of up to 64 x 128 times
// (mx, my), the y offset drawn first.
void HullBlast(const Enemy& e, float mx, float my, float scaleX, float scaleY, float priority) {
  const float oy = F(std::rand() % 256) - 128.0f;
  const float ox = F(std::rand() % 128) - 64.0f;
  TaskNew<Explosion>(priority, EXPLOSION_SMALL, e.x + ox * mx, e.y + oy * my, scaleX, scaleY);
}

bool Kind220(Enemy& e, Frame&) {
  e.y -= e.speed - g_scrollSpeed;
  if (g_stageNo == STAGE_4 && std::rand() % 10 == 7) {
    HullBlast(e, 1.0f, 1.0f, 0.5f, 0.5f, e.homeX + 0.01f);
  } else if (g_stageNo == STAGE_5 && std::rand() % 30 == 7) {
    HullBlast(e, 1.0f, 1.0f, 0.5f, 0.5f, e.homeX);
  }
  if (e.y < -128.0f || e.y > 640.0f) {
    e.Delete();
    return false;
  }
  if (g_stageNo == STAGE_5 && g_stageFrame > 2500 && std::rand() % 200 == 7) e.variant = kShipHit;
  if (e.variant == kShipHit) {  // burns, then blows up
    HullBlast(e, e.scaleX, e.scaleY, e.scaleX, e.scaleY, e.homeX);
    e.counter += 1;
    e.state = STATE_HIT;
    if (e.counter > 100) {
      PlaySe(SE_BOMB02, 0, 1);
      TaskNew<EnemyShot>(e.homeX, SHOT_FLASH, e.x, e.y, 0.0f, 1.0f, 0, 0.0f);
      TaskNew<Explosion>(e.homeX, EXPLOSION_SMALL, e.x, e.y, e.scaleX, e.scaleY);
      constexpr float kCorners[4][2] = {{32, 32}, {32, -32}, {-32, 32}, {-32, -32}};
      for (const auto& c : kCorners)
        TaskNew<Explosion>(e.homeX, EXPLOSION_SMALL, e.x + c[0], e.y + c[1], e.scaleX + 1.0f, e.scaleY + 1.0f);
      e.Delete();
      return false;
    }
  }
  return true;
}

constexpr EnemyStepRow kSteps[] = {
    {80, 80, Kind80}, {81, 81, Kind81}, {85, 85, Kind85}, {86, 86, Kind86}, {87, 87, Kind87}, {88, 88, Kind88},
    {89, 89, Kind89}, {200, 200, Kind200}, {201, 204, Arm}, {205, 205, Kind205}, {206, 206, Kind206},
    {207, 207, Kind207}, {220, 220, Kind220},
};

}  // namespace

void EnemyFireWhenClear(Enemy& e, float range, int32_t restMod, int32_t restBase) {
  if (--e.fireTimer >= 0) return;
  if (PlayerOutsideRange(e, range) == 1) {
    e.fireRequest = 1;
    e.fireTimer = restMod > 0 ? std::rand() % restMod + restBase : restBase;
  } else {
    e.fireTimer = 0;
  }
}

bool Enemy::MoveGround(Frame& f) { return RunEnemyStep(kSteps, *this, f); }
