// Movement of kinds 300-803: background craft, debris, the stage-5 chain
// formation, the ground kinds of stages 4 and 6, the wall bouncer and the
// stage-5 boss's weapons.
#include <cmath>
#include <cstdlib>

#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_common.h"
#include "combat/enemies/explosion.h"
#include "core/audio/sound.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

using Frame = Enemy::Frame;

float F(int32_t v) { return static_cast<float>(v); }

// --- Background craft (never hit, never touching the ship) -----------------

// A craft in the distance bursts; homeX is the priority of its explosion.
void BurstInTheDistance(Enemy& e, bool loud) {
  if (loud) PlaySe(SE_BOMB05, 0, 1);
  TaskNew<Explosion>(e.homeX, EXPLOSION_SMALL, e.x, e.y, e.scaleX + 0.2f, e.scaleY + 0.2f);
  e.Delete();
}

bool Kind300(Enemy& e, Frame&) {
  const bool ending = g_stageNo >= 100;
  if (g_stageNo == STAGE_5 && g_stageFrame > 2000) {
    if (std::rand() % 100 == 7) BurstInTheDistance(e, true);  // shot down
  } else if (!ending) {
    if (std::rand() % 5000 == 777) BurstInTheDistance(e, false);
  }
  if (!ending) {
    e.y -= e.speed - g_scrollSpeed;
  } else {
    e.y -= e.speed;
    if (g_stageNo == STAGE_ENDING3 && e.scaleX > 1.0f) {
      e.scaleX += 0.001f;
      e.scaleY += 0.001f;
    }
  }
  e.counter2 += 1;
  if (e.x > 330.0f) e.x += F(e.counter2) / 500.0f;
  if (e.x < 310.0f) e.x -= F(e.counter2) / 500.0f;
  return true;
}

// The large craft: one of three 160-px frames, stepping there and back.
constexpr float kLargeCraftFrame = 160.0f;

bool Kind304(Enemy& e, Frame&) {
  e.y -= e.speed - g_scrollSpeed;
  e.counter2 += 1;
  if (e.x > 400.0f) e.x += F(e.counter2) / 2000.0f;
  if (e.x < 200.0f) e.x -= F(e.counter2) / 2000.0f;
  e.animTimer += 1;
  if (e.animTimer % 8 == 0) {
    if (e.animTimer < 24) {
      e.animBase += 1;
    } else {
      e.animBase -= 1;
      if (e.animBase == 0) e.animTimer = 0;
    }
  }
  e.srcRect[0] = F(e.animBase) * kLargeCraftFrame;
  e.srcRect[2] = e.srcRect[0] + kLargeCraftFrame;
  return true;
}

bool Kind310(Enemy& e, Frame&) {
  e.counter -= 1;
  if (e.counter > 0) {  // hovering
    e.counter2 += 1;
    e.y -= 0.1f;
    if (e.x > 360.0f) e.x += F(e.counter2) / F(std::rand() % 400 + 2500);
    if (e.x < 280.0f) e.x -= F(e.counter2) / F(std::rand() % 400 + 2000);
  } else if (e.counter == 0) {
    e.counter2 = 0;
  } else {  // peeling off, banking as it goes
    const int32_t i = e.counter2;
    e.counter2 += 1;
    e.y += F(i) / 30.0f + e.speed;
    const bool leftward = e.x <= 320.0f;
    e.x += (leftward ? -1.0f : 1.0f) * (F(e.counter2) / 80.0f);
    if (e.counter2 == 20) e.cell = e.animBase + (leftward ? 1 : 4);
    if (e.counter2 == 30) e.cell = e.animBase + (leftward ? 0 : 5);
  }
  return true;
}

bool Kind311(Enemy& e, Frame& f) {
  if (f.background != nullptr) e.y += f.background->speed;  // rides on the background
  return true;
}

bool Fall(Enemy& e, Frame&) {  // 320 (debris), 500
  e.y += e.speed;
  return true;
}

// --- The chain formation of stage 5 --------------------------------------------

constexpr int32_t kBurst = 45;      // variant of a link told to burst
constexpr float kRowHeight = 8.0f;  // the links of one row lie within this
constexpr float kBurstBelow = 112.0f;

bool Kind321(Enemy& e, Frame&) {
  e.y += e.speed;
  if (e.variant == kBurst) {
    e.scoreValue = 100;
    Enemy::Damage(&e, 999.0f);
  }
  return true;
}

bool Kind322(Enemy& e, Frame&) {
  e.y += e.speed;
  if (e.hp < kBurstBelow) {
    e.variant = kBurst;
    for (TaskEx& t : TasksOf(TASK_ENEMY)) {
      auto* link = dynamic_cast<Enemy*>(&t);
      if (link == nullptr || (link->kind != 321 && link->kind != 322)) continue;
      if (std::fabs(link->y - e.y) < kRowHeight) link->SetParam(2, kBurst);
    }
  }
  if (e.variant == kBurst) Enemy::Damage(&e, 999.0f);
  return true;
}

// --- Ground kinds of stages 4 and 6 (their x comes from the stage drift) -------

bool Kind600(Enemy& e, Frame&) {
  e.y += e.speed;
  e.homeY += e.speed;
  EnemyFireWhenClear(e, 64.0f, 1000, 0);
  return true;
}

bool Kind650(Enemy& e, Frame&) {
  e.fireTimer -= 1;
  e.y += e.speed;
  if (e.fireTimer < 0) e.fireTimer = std::rand() % 100 + 100;  // it never fires
  return true;
}

// The emplacements: they ride the scroll and turn to aim. 651 rests by the
// difficulty after a shot; 653 never fires in the first ending.
struct Rest {
  int32_t difficulty, mod, base;
};
constexpr Rest kRests651[] = {{DIFF_EASY, 150, 250}, {DIFF_NORMAL, 100, 150}, {DIFF_HARD, 50, 100}};

bool Aiming(Enemy& e, Frame& f) {
  if (f.player == nullptr) return false;
  e.angle = AimAngle(e.x, e.y, f.ship.x, f.ship.y) - kPi / 2.0f;
  return true;
}

bool Kind651(Enemy& e, Frame& f) {
  e.y += g_scrollSpeed;
  Rest rest = kRests651[1];
  for (const Rest& r : kRests651) {
    if (r.difficulty == g_difficulty) rest = r;
  }
  EnemyFireWhenClear(e, 160.0f, rest.mod, rest.base);
  return Aiming(e, f);
}

bool Kind653(Enemy& e, Frame& f) {
  e.y += g_scrollSpeed;
  if (g_stageNo != STAGE_ENDING1) {
    EnemyFireWhenClear(e, 128.0f, 50, 100);
  } else {
    e.fireTimer -= 1;
  }
  return Aiming(e, f);
}

bool Kind654(Enemy& e, Frame& f) { return EnemyFollowHeight(e, f); }

// The wall bouncer: the map tiles report a wall through variant 50-53.
bool Kind652(Enemy& e, Frame&) {
  if (e.variant == 50 || e.variant == 51) e.velX = -e.velX;
  if (e.variant == 52 || e.variant == 53) e.velY = -e.velY;
  if (e.variant != 2) e.variant = 2;
  if (e.y < -128.0f) {
    e.y = -128.0f;
    e.velY = -e.velY;
  }
  e.x += e.velX;
  e.y += e.velY;
  return true;
}

// --- The stage-5 boss's weapons -------------------------------------------------

bool Kind801(Enemy& e, Frame&) {
  e.x += e.homeX;
  e.y += e.homeY;
  return true;
}

constexpr float kOrbTurn = 2.0f * kPi / 180.0f;

bool Kind802(Enemy& e, Frame& f) {
  if (f.player != nullptr) e.Steer(f.ship.x, f.ship.y, kOrbTurn, true);
  e.x += e.homeX;
  e.y += e.homeY;
  return true;
}

constexpr int32_t kBoss5Kind = 10007;
constexpr float kBeamLength = 10.0f;  // scaleY at full length
constexpr int32_t kBeamLife = 70;

bool Kind803(Enemy& e, Frame&) {
  e.variant = 2;
  for (const TaskEx& t : TasksOf(TASK_ENEMY)) {
    if (t.kind != kBoss5Kind) continue;
    if (e.scaleY < kBeamLength) {  // grows downward from the boss
      e.y += e.speed;
      e.homeY = e.y - t.y;
      e.scaleY += e.speed / 32.0f;
      e.hitH += e.speed;
    } else {
      e.y = e.homeY + t.y;
    }
    e.x = e.homeX + t.x;
    e.variant = 6;
  }
  if (e.variant == 2) {  // no boss: the beam goes with it
    e.Delete();
    return false;
  }
  if (++e.counter > kBeamLife) {
    e.scaleX -= 0.05f;
    e.hitW -= 0.6f;
    if (e.hitW < 0.0f) {
      e.hitW = 0.0f;
      e.state = STATE_ENTERING;
    }
    if (e.scaleX < 0.0f) e.Delete();
    if (e.alpha > 11) e.alpha = static_cast<uint8_t>(e.alpha - 10);
  }
  return true;
}

constexpr EnemyStepRow kSteps[] = {
    {300, 300, Kind300}, {304, 304, Kind304}, {310, 310, Kind310}, {311, 311, Kind311}, {320, 320, Fall},
    {321, 321, Kind321}, {322, 322, Kind322}, {500, 500, Fall}, {600, 600, Kind600}, {650, 650, Kind650},
    {651, 651, Kind651}, {652, 652, Kind652}, {653, 653, Kind653}, {654, 654, Kind654}, {801, 801, Kind801},
    {802, 802, Kind802}, {803, 803, Kind803},
};

}  // namespace

bool Enemy::MoveBackground(Frame& f) { return RunEnemyStep(kSteps, *this, f); }
