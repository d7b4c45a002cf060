/*
 * Drives two separate bosses: a core ringed by swarms of satellites, and a fighter that crosses
 * the screen in runs. Parts of both look up their leader by kind every frame, follow it, and burst
 * or vanish without it. The fighter is a state machine on action: a finished run calls EndRun,
 * which draws a successor from a table; Boss5StartRelocation prepares it and Relocate flies to its
 * start point before the run begins. Below a tenth of the hit points the last stand replaces the
 * runs, and the pieces drop off at falling hit-point marks.
 */
#include "combat/bosses/boss5.h"

#include <cmath>
#include <cstdlib>

#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/enemies/explosion.h"
#include "combat/large/enemy_m.h"
#include "combat/player/lifebar.h"
#include "core/audio/sound.h"
#include "core/data/sheets/bosses.h"
#include "core/data/sheets/player.h"
#include "core/data/sheets/ui.h"
#include "core/graphics/draw.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/stages/object.h"

namespace {

constexpr float kPi = 3.14159265f;
// The fighter flies close to one of these two angles. NoseDown compares with 3.0, which leaves
// room for the slow turn in the last stand: that adds at most 0.524, so a nose-up craft still
// reads as nose up.
constexpr float kNoseDown = kPi;
constexpr float kNoseUp = 0.0f;
constexpr float kPartPriority = 0.64f;

void Burst(const EnemyM& e, float scale) {
  TaskNew<Explosion>(0.65f, EXPLOSION_SMALL, e.x, e.y, scale, scale);
}

// ===================================================================== easy boss

LargeEnemy* FindCore() { return FindLeader({TASK_ENEMY}, {KIND_BOSS5_EASY}); }

// Sets only the left and right edges. The row of the sheet is in srcRect[1] and srcRect[3], which
// Arrive changes when the core opens.
void CoreRect(EnemyM& core, int32_t cell) {
  core.srcRect[0] = 256.0f + 64.0f * static_cast<float>(cell);
  core.srcRect[2] = 320.0f + 64.0f * static_cast<float>(cell);
}

// The 24 satellites of a swarm: ring i (radius 64 (i + 1)), four per ring
// a quarter turn apart.
void Swarm(int32_t kind, float y) {
  for (int32_t i = 0; i < kBoss5Rings; ++i) {
    for (int32_t j = 0; j < kBoss5PerRing; ++j) {
      // The x argument is not a place but the start angle in degrees: 0, 90, 180 or 270.
      // Boss5EasyPartInit moves it to counter, and Satellite works out the real position from it;
      // link carries the ring.
      TaskNew<EnemyM>(kPartPriority, kind, 90.0f * static_cast<float>(j), y, i);
    }
  }
}

// The sway below half the hit points: right, left, right over 400 frames.
constexpr ScheduleRow kSway[] = {
    {1, 100, 0.5f, 0.0f, 0},
    {100, 300, -0.5f, 0.0f, 0},
    {300, 400, 0.5f, 0.0f, 0},
};

void Arrive(EnemyM& core) {
  // Counts frames once the core has come down to y 240. Frame 5 releases the first swarm, frames
  // 81, 88, 95 and 102 show the four opening cells, and frame 120 opens the core. The count rises
  // by exactly 1, so each equality test matches once.
  core.extraF += 1.0f;
  const auto f = static_cast<int32_t>(core.extraF);
  if (f == 5) {
    Swarm(KIND_BOSS5_EASY_SWARM1, 0.0f);
    TaskNew<LifeBar>(0.9f, LIFEBAR_BOSS);
    core.animTimer = 0;
    core.cell = 0;
  }
  if (f >= 81 && core.cell < 4 && (f - 81) % 7 == 0) {
    CoreRect(core, core.cell);
    ++core.cell;
  }
  if (f == 120 && core.hp == 9999.0f) {
    core.SetPrioritySameKind(0.49f);
    core.state = STATE_NORMAL;
    // The new maxHp also tells Boss5EasyBehave that the core is open, and the state set above ends
    // the calls to Arrive.
    core.hp = core.maxHp = kBoss5EasyOpenHp;
    core.srcRect[1] = 448.0f;
    core.srcRect[3] = 512.0f;
  }
}

void Sway(EnemyM& core) {
  // Boss5EasyInit leaves 999 as the mark of the first call. Afterwards the counter restarts at
  // 400, so the mark cannot come back. The first swarm breaks up below the same half of the hit
  // points, so this one takes its place.
  if (core.counter2 == 999) {
    Swarm(KIND_BOSS5_EASY_SWARM2, 1.0f);
    core.state = STATE_NORMAL;
    core.counter2 = 0;
    core.counter = 1;
  }
  core.counter2 += 1;
  // The sway goes into homeX because Boss5EasyBehave recomputes x from the scroll and homeX on
  // every frame; a change to x itself would be lost.
  if (const ScheduleRow* row = ScheduleAt(kSway, core.counter2)) core.homeX += row->dx;
  if (core.counter2 >= 400) {
    core.counter2 = 0;
    core.y += 0.5f;
  }
}

// A satellite's (or the hull's) orphan: sound, explosion, gone.
KindFlow Orphan(EnemyM& part, bool sound) {
  if (sound) PlaySe(SE_BOMB05, 0, 1);
  Burst(part, 1.5f);
  part.Delete();
  return KindFlow::EndUpdate;
}

KindFlow Satellite(EnemyM& s) {
  s.state = STATE_NORMAL;
  LargeEnemy* core = FindCore();
  if (core == nullptr) return Orphan(s, true);
  s.state = kBoss5FoundState;
  // The first swarm ends below half of the core's hit points, the second below 16. The rings burst
  // from the inside out, 8 frames apart: ring 0 on the first frame, ring 1 on the 9th, ring 5 on
  // the 41st.
  const bool ended = s.kind == KIND_BOSS5_EASY_SWARM1 ? core->hp < core->maxHp / 2.0f : core->hp < 16.0f;
  if (ended) {
    s.extraF += 1.0f;
    if (s.extraF > 8.0f * static_cast<float>(s.link)) {
      PlaySe(SE_BOMB02, 0, 1);
      Burst(s, 1.5f);
      s.Delete();
      return KindFlow::EndUpdate;
    }
  }
  // Here counter is the angle in degrees and counter2 the radius in pixels. The sign of dx differs
  // between the swarms, which makes them turn in opposite directions.
  const float theta = static_cast<float>(s.counter) * kPi / 180.0f;
  const auto r = static_cast<float>(s.counter2);
  const float dx = r * std::cos(theta);
  s.x = s.kind == KIND_BOSS5_EASY_SWARM2 ? core->x + dx : core->x - dx;
  s.y = core->y + r * std::sin(theta);
  // The satellites start at the core and spread by 1 px a frame: ring 0 stops at 64 after 64
  // frames, ring 5 at 384 after 384.
  if (s.counter2 < 64 * (s.link + 1)) ++s.counter2;
  // One degree every second frame, so a full turn takes about 720 frames.
  if (g_stageFrame % 2u == 0u) {
    ++s.counter;
    if (s.counter > 360) s.counter = 0;
  }
  if (++s.animTimer >= 13) {
    s.animTimer = 0;
    s.cell = (s.cell + 1) % 4;
    s.SetSrcRect(RegionRect(sheets::boss5::kSatellites1051_1053, s.cell));
  }
  return KindFlow::Continue;
}

KindFlow Hull(EnemyM& hull) {
  LargeEnemy* core = FindCore();
  if (core == nullptr) return Orphan(hull, true);
  hull.x = core->x;
  hull.y = core->y;
  hull.state = kBoss5FoundState;
  return KindFlow::Continue;
}

void BladeCell(EnemyM& blade) { blade.SetSrcRect(RegionRect(sheets::senkan1::kBlades1054, blade.cell)); }

KindFlow Blade(EnemyM& blade) {
  LargeEnemy* core = FindCore();
  if (core == nullptr) return Orphan(blade, false);
  blade.x = core->x;
  blade.y = core->y;
  // Even and odd links turn against each other, so blades that start 45 degrees apart keep
  // crossing. At 0.005 a frame a turn takes about 1257 frames; the wrap keeps the angle between 0
  // and 6.283.
  if (blade.link % 2 == 0) {
    blade.angle += 0.005f;
    if (blade.angle > 6.283f) blade.angle = 0.0f;
  } else {
    blade.angle -= 0.005f;
    if (blade.angle < 0.0f) blade.angle = 6.283f;
  }
  if (++blade.animTimer >= 13) {
    blade.animTimer = 0;
    blade.cell = (blade.cell + 1) % 4;
    BladeCell(blade);
  }
  return KindFlow::Continue;
}

// ================================================================ rival fighter

bool NoseDown(float angle) { return angle > 3.0f; }

void Bank(EnemyM& f, int32_t step) {
  // The bank is a signed step count, negative to the left. It moves one step per call, so after a
  // change of direction the craft has to roll back through level before it leans the other way.
  f.extraI += step;
  if (f.extraI > kBoss5MaxBank) f.extraI = kBoss5MaxBank;
  if (f.extraI < -kBoss5MaxBank) f.extraI = -kBoss5MaxBank;
}
// The runs move sideways through this function and FlyRight, which keeps direction and bank in
// step with the motion; Entry alone changes x directly.
void FlyLeft(EnemyM& f, float dx) {
  f.x -= dx;
  f.direction = kBoss5Left;
  Bank(f, -1);
}
void FlyRight(EnemyM& f, float dx) {
  f.x += dx;
  f.direction = kBoss5Right;
  Bank(f, 1);
}
int32_t Direction(const EnemyM& f) { return f.direction; }

// The bank eases one step back towards level.
void EaseBank(EnemyM& f) {
  if (f.extraI > 0) --f.extraI;
  if (f.extraI < 0) ++f.extraI;
}

void SetScales(EnemyM& f, float s) { f.scaleX = f.scaleY = s; }

// A fan shot: an Enemy of the kind at (x + dx, y + 28) heading `angle`.
void Fan(const EnemyM& f, int32_t kind, float dx, float angle) {
  TaskNew<Enemy>(kPartPriority, kind, f.x + dx, f.y + 28.0f, angle);
}
void Large(float x, float y, float angle) { TaskNew<EnemyShot>(kPartPriority, SHOT_LARGE, x, y, angle, 16.0f, 0, 1.0f); }

// The start point of each run and what else the relocation sets.
void StartPoint(EnemyM& f, int32_t run, int32_t fromRun) {
  auto rnd = [](int32_t n) { return static_cast<float>(std::rand() % n); };
  // These values apply from the start of the relocation, so the craft already flies to its start
  // point at scale 1.5 and in the entering state. The shrinking in the run itself ends both.
  auto rise = [&](float speed, float counter2) {
    f.state = STATE_ENTERING;
    f.angle = kNoseUp;
    SetScales(f, 1.5f);
    f.speed = speed;
    f.counter2 = static_cast<int32_t>(counter2);
  };
  auto pass = [&](float angle) {
    f.angle = angle;
    // The speed only has to exceed 4 so that BrakingPass begins to brake; the first Brake replaces
    // it with 320 / 30 = 10.67.
    f.speed = 8.0f;
    f.counter2 = 320;
  };
  switch (run) {
    case BOSS5_SWEEP_LEFT:
      f.homeX = 500.0f + rnd(140);
      f.homeY = -128.0f;
      f.counter2 = 0;
      f.angle = kNoseDown;
      break;
    case BOSS5_SWEEP_RIGHT:
      f.homeX = rnd(140);
      f.homeY = -128.0f;
      f.counter2 = 0;
      f.angle = kNoseDown;
      break;
    case BOSS5_HIGH_LEFT: {
      // A high pass that follows one of the rises starts 32 px lower, at y 96 to 127 instead of 64
      // to 95.
      const bool low = fromRun == BOSS5_RISE_FAN || fromRun == BOSS5_RISE_HOMING || fromRun == BOSS5_SLOW_RISE;
      f.homeX = 768.0f;
      f.homeY = (low ? 96.0f : 64.0f) + rnd(32);
      pass(kNoseDown);
      break;
    }
    case BOSS5_HIGH_RIGHT:
      f.homeX = -128.0f;
      f.homeY = 96.0f + rnd(32);
      pass(kNoseDown);
      break;
    case BOSS5_RISE_FAN:
      f.homeX = rnd(640);
      f.homeY = 640.0f;
      rise(8.0f, 500.0f);
      break;
    case BOSS5_DROP_ZIGZAG:
      f.homeX = 64.0f + rnd(160);
      f.homeY = -256.0f;
      f.state = STATE_ENTERING;
      f.angle = kNoseDown;
      SetScales(f, 1.5f);
      f.speed = 8.0f;
      // The random part varies how far the craft drops before the zigzag begins.
      f.counter2 = 450 + std::rand() % 50;
      f.counter = 0;
      break;
    case BOSS5_RISE_HOMING:
      f.homeX = rnd(640);
      // Pulls the outer start points inwards: 0 to 159 becomes 150 to 309 and 481 to 639 becomes
      // 331 to 489, so this rise never starts near a side edge.
      if (f.homeX < 160.0f) f.homeX += 150.0f;
      if (f.homeX > 480.0f) f.homeX -= 150.0f;
      f.homeY = 640.0f;
      rise(8.0f, 500.0f);
      break;
    case BOSS5_SLOW_RISE:
      f.homeX = 220.0f + rnd(200);
      f.homeY = 680.0f;
      rise(4.0f, 650.0f);
      break;
    case BOSS5_LOW_RIGHT:
      f.homeX = -192.0f;
      f.homeY = 400.0f + rnd(32);
      pass(kNoseUp);
      break;
    case BOSS5_LOW_LEFT:
      f.homeX = 832.0f;
      f.homeY = 400.0f + rnd(32);
      pass(kNoseUp);
      break;
    default:
      break;
  }
}

// The successor rows: the runs chosen by r = rand() % n at a run's end.
struct SuccessorRow {
  int32_t run;
  int32_t edge;  // 560 only: 0 left edge (x < 0), 1 right edge; -1 any
  int32_t n;
  int32_t choices[5];
};
// Zero also fills the unused places of shorter rows; the check of r against n keeps those from
// being chosen.
constexpr int32_t kWait = 0;  // no change: the run waits and draws again
constexpr int32_t kHighByX = -1;  // 554 when x >= 320, else 555
constexpr int32_t kHighByXLeft = -2;  // 555 when x < 320, else 554
constexpr SuccessorRow kSuccessors[] = {
    {BOSS5_SWEEP_LEFT, -1, 5, {BOSS5_RISE_FAN, BOSS5_RISE_HOMING, BOSS5_SLOW_RISE, BOSS5_LOW_RIGHT, BOSS5_HIGH_LEFT}},
    {BOSS5_SWEEP_RIGHT, -1, 5, {BOSS5_HIGH_LEFT, BOSS5_RISE_FAN, BOSS5_SLOW_RISE, BOSS5_LOW_LEFT, BOSS5_RISE_HOMING}},
    {BOSS5_HIGH_LEFT, -1, 3, {BOSS5_SWEEP_LEFT, BOSS5_SWEEP_RIGHT, BOSS5_LOW_RIGHT}},
    {BOSS5_HIGH_RIGHT, -1, 2, {BOSS5_SWEEP_LEFT, BOSS5_LOW_LEFT}},
    {BOSS5_RISE_FAN, -1, 2, {BOSS5_DROP_ZIGZAG, kHighByXLeft}},
    {BOSS5_DROP_ZIGZAG, -1, 2, {BOSS5_SWEEP_LEFT, BOSS5_SWEEP_RIGHT}},
    {BOSS5_RISE_HOMING, -1, 2, {BOSS5_DROP_ZIGZAG, kHighByX}},
    {BOSS5_SLOW_RISE, 0, 3, {BOSS5_LOW_RIGHT, BOSS5_RISE_FAN, BOSS5_RISE_HOMING}},
    {BOSS5_SLOW_RISE, 1, 3, {BOSS5_LOW_LEFT, BOSS5_HIGH_LEFT, BOSS5_RISE_FAN}},
    {BOSS5_LOW_RIGHT, -1, 2, {BOSS5_HIGH_LEFT, kWait}},
    {BOSS5_LOW_LEFT, -1, 2, {BOSS5_HIGH_LEFT, kWait}},
};

// Only the slow rise has two rows, because it can leave on either side; x tells them apart. For
// the other runs the edge is -1 and x plays no part here.
const SuccessorRow* SuccessorsOf(int32_t run, float x) {
  const int32_t edge = x < 0.0f ? 0 : 1;
  for (const SuccessorRow& row : kSuccessors) {
    if (row.run == run && (row.edge < 0 || row.edge == edge)) return &row;
  }
  return nullptr;
}

// The run's end: the next run through a relocation (or, for a low pass's
// second choice, nothing: it waits at the edge and draws again).
void EndRun(EnemyM& f, int32_t run) {
  const int32_t n = Boss5SuccessorCount(run, f.x);
  // A run without a row counts 0 successors, which must be caught before it becomes the divisor of
  // the draw.
  if (n <= 0) return;
  const int32_t next = Boss5Successor(run, std::rand() % n, f.x);
  // For a low pass this is one choice of two. The craft is still past the edge on the next frame,
  // so the pass calls here again until the other choice comes up.
  if (next == run) return;
  Boss5StartRelocation(f, next, run);
}

void Relocate(EnemyM& f) {
  if (++f.fireTimer > 12) {
    f.firePattern = FIRE_AIMED_K9;
    f.fireRequest = 1;
    f.fireTimer = 0;
  }
  // Each axis moves by a fixed step and can overshoot, then swings around the target by at most
  // 3.5 px. The tolerance of 4.5 below must stay larger than the step, or the arrival could be
  // missed for good. From 10 px away the gap runs 6.5, then 3.0, which counts as arrived.
  constexpr float kStep = 3.5f;
  if (f.x < f.homeX) FlyRight(f, kStep);
  else if (f.x > f.homeX) FlyLeft(f, kStep);
  if (f.y < f.homeY) f.y += kStep;
  else if (f.y > f.homeY) f.y -= kStep;
  if (std::fabs(f.x - f.homeX) < 4.5f && std::fabs(f.y - f.homeY) < 4.5f) {
    // Boss5StartRelocation stored the coming run in subPhase. The timer is cleared as well,
    // because the runs count their firing schedule from 0.
    f.action = f.subPhase;
    f.fireTimer = 0;
    f.direction = kBoss5Level;
  }
}

// speed = (counter2 += 2) x 5.5 / 200; y += 2.75.
void Sweep(EnemyM& f, bool left) {
  if (f.state == STATE_ENTERING) f.state = STATE_NORMAL;
  // The sideways speed grows by 0.055 px a frame while the descent stays steady, which bends the
  // path. A start at x 500 passes -160 on the 155th frame.
  f.counter2 += 2;
  f.speed = static_cast<float>(f.counter2) * 5.5f / 200.0f;
  f.y += 2.75f;
  if (left) FlyLeft(f, f.speed);
  else FlyRight(f, f.speed);
  ++f.fireTimer;
  if (f.fireTimer < 200 && f.fireTimer % 6 == 0) {
    Fan(f, 801, -16.0f, kPi / 2.0f);
    Fan(f, 801, 16.0f, kPi / 2.0f);
    // These are 75 and 105 degrees, 15 to either side of the two parallel shots at 90.
    Fan(f, 801, 14.0f, 1.309f);
    Fan(f, 801, -14.0f, 1.8326f);
  }
  if (left ? f.x <= -160.0f : f.x >= 800.0f) EndRun(f, left ? BOSS5_SWEEP_LEFT : BOSS5_SWEEP_RIGHT);
}

// Braking: speed = counter2 / divisor, counter2 -= trunc(speed).
void Brake(EnemyM& f, float divisor) {
  // The counter is the momentum left: 500 with a divisor of 40 gives speed 12.5 and loses 12, then
  // 488 gives 12.2. Once the speed is below 1 nothing more is taken off and it stays constant.
  f.speed = static_cast<float>(f.counter2) / divisor;
  f.counter2 -= static_cast<int32_t>(f.speed);
}

// The braking pass of the high and the low passes.
void BrakingPass(EnemyM& f, bool left) {
  // From a counter of 320 the speed falls from 10.67 to 3.9 in 33 frames. It then keeps that value
  // for the rest of the pass while the craft climbs by 0.5 px a frame.
  if (f.speed > 4.0f) Brake(f, 30.0f);
  else f.y -= 0.5f;
  if (left) FlyLeft(f, f.speed);
  else FlyRight(f, f.speed);
}

void HighPass(EnemyM& f, bool left) {
  BrakingPass(f, left);
  // Relocate cleared the timer and the pass never resets it, so the equality gives a single volley
  // per pass.
  if (++f.fireTimer == 50) {
    PlaySe(SE_LLASER, 0, 1);
    constexpr float kAt[4][2] = {{-16, 64}, {16, 64}, {48, 32}, {-48, 32}};
    for (const auto& p : kAt) TaskNew<Enemy>(kPartPriority, 803, p[0], f.y + p[1], kPi / 2.0f);
  }
  if (left ? f.x <= -160.0f : f.x >= 800.0f) EndRun(f, left ? BOSS5_HIGH_LEFT : BOSS5_HIGH_RIGHT);
}

void LowPass(EnemyM& f, bool right) {
  BrakingPass(f, !right);
  ++f.fireTimer;
  const int32_t t = f.fireTimer;
  // The two divisors give ten volleys in pairs that drift apart: 35 and 37, 70 and 74, 105 and
  // 111, 140 and 148, 175 and 185.
  if (t >= 26 && t <= 199 && (t % 35 == 0 || t % 37 == 0)) {
    PlaySe(SE_LLASER, 0, 1);
    constexpr float kUp = 4.71239f;
    Large(f.x + 16.0f, f.y - 64.0f, kUp);
    Large(f.x - 16.0f, f.y - 64.0f, kUp);
    Large(f.x + 48.0f, f.y - 32.0f, kUp);
    Large(f.x - 48.0f, f.y - 32.0f, kUp);
  }
  if (right ? f.x >= 800.0f : f.x <= -160.0f) EndRun(f, right ? BOSS5_LOW_RIGHT : BOSS5_LOW_LEFT);
}

// Shrinks from its large entry scale by `step`; at 1.0 it can be hit.
void Shrink(EnemyM& f, float step) {
  if (f.state != STATE_ENTERING) return;
  if (f.scaleX > 1.0f) {
    SetScales(f, f.scaleX - step);
  }
  // A separate test, so the frame that reaches 1.0 also sets the exact scale and the normal state.
  // From 1.5 a step of 0.01 takes about 50 frames and a step of 0.005 about 100.
  if (!(f.scaleX > 1.0f)) {
    SetScales(f, 1.0f);
    f.state = STATE_NORMAL;
  }
}

// Away from the centre: right from x >= 320.
void Outwards(EnemyM& f, float dx) {
  // The motion leads away from 320, so the chosen side cannot change in the middle of a run.
  if (f.x >= 320.0f) FlyRight(f, dx);
  else FlyLeft(f, dx);
}

void RiseFan(EnemyM& f) {
  Shrink(f, 0.01f);
  if (f.speed > 1.5f) {
    Brake(f, 40.0f);
    f.y -= f.speed;
  } else {
    f.y -= 1.5f;
    // Any value up to 1.5 keeps the craft in this branch until the run ends, so the braking does
    // not start again.
    f.speed = 1.0f;
    Outwards(f, 1.0f);
    ++f.fireTimer;
    // Sixteen volleys, at timer 6 to 96. The angles are 240, 260, 280 and 300 degrees, spread
    // evenly about 270.
    if (f.fireTimer < 100 && f.fireTimer % 6 == 0) {
      Fan(f, 802, -16.0f, 4.18879f);
      Fan(f, 802, 16.0f, 4.53786f);
      Fan(f, 802, 14.0f, 4.88692f);
      Fan(f, 802, -14.0f, 5.23599f);
    }
  }
  if (f.y <= -128.0f) EndRun(f, BOSS5_RISE_FAN);
}

// The rise with the homing volley. Its braking ends where trunc(counter2 /
// 40) reaches 0 (counter2 39, speed 0.975), above the 0.5 that ends the
// rise: the fighter keeps rising at that speed and leaves at the top
// without its volley.
void RiseHoming(EnemyM& f) {
  if (f.state == STATE_ENTERING) {
    SetScales(f, f.scaleX - 0.02f);
    if (!(f.scaleX > 1.0f)) {
      SetScales(f, 1.0f);
      f.state = STATE_NORMAL;
    }
  }
  if (f.speed > 0.5f) {
    Brake(f, 40.0f);
    f.y -= f.speed;
  } else {
    f.y -= 1.5f;
    f.speed = 1.5f;
    Outwards(f, 1.5f);
    if (--f.fireTimer < 0 && f.x > 0.0f && f.x < 640.0f) {
      f.fireTimer = 5;
      f.firePattern = FIRE_FORWARD3_HOMING;
      f.fireRequest = 1;
    }
  }
  if (f.y <= -96.0f) EndRun(f, BOSS5_RISE_HOMING);
}

void SlowRise(EnemyM& f) {
  Shrink(f, 0.005f);
  // Between 310 and 330 the direction is level, which the movement below treats like left. The
  // craft therefore always drifts off the centre and leaves by one of the side edges.
  if (f.x < 310.0f) f.direction = kBoss5Left;
  else if (f.x > 330.0f) f.direction = kBoss5Right;
  else f.direction = kBoss5Level;
  // The braking comes to rest at counter2 19, where the whole part of 19 / 20 is 0, so the speed
  // stays at 0.95 and this branch goes on. The craft then gains 0.475 px a frame here and loses
  // 0.25 below, a net rise of 0.225.
  if (f.speed > 0.5f) {
    Brake(f, 20.0f);
    f.y -= f.speed / 2.0f;
  }
  if (Direction(f) == kBoss5Right) FlyRight(f, 1.5f);
  else FlyLeft(f, 1.5f);
  f.y += 0.25f;
  ++f.fireTimer;
  // Twenty-five volleys, from timer 78 to 222.
  if (f.fireTimer >= 76 && f.fireTimer <= 224 && f.fireTimer % 6 == 0) {
    Fan(f, 801, -16.0f, 4.71239f);
    Fan(f, 801, 16.0f, 4.71239f);
    Fan(f, 801, -14.0f, 4.45059f);
    Fan(f, 801, 14.0f, 4.97419f);
  }
  if (f.x <= -160.0f || f.x >= 800.0f) EndRun(f, BOSS5_SLOW_RISE);
}

void DropZigzag(EnemyM& f) {
  if (f.state == STATE_ENTERING) {
    if (f.speed > 1.5f) {
      Brake(f, 40.0f);
      f.y += f.speed;
    }
    SetScales(f, f.scaleX - 0.01f);
    if (!(f.scaleX > 1.0f)) {
      SetScales(f, 1.0f);
      f.state = STATE_NORMAL;
      f.counter2 = 500;
      f.speed = 7.5f;
      // The counter tells the direction: below 1000 the craft flies right, from 1000 on it flies
      // left. It sets out towards the farther side.
      f.counter = f.x >= 320.0f ? 1000 : 0;
    }
  } else {
    // A leg lasts at most about 120 frames, since counter2 loses at least 3 a frame between 500
    // and 140. The count therefore does not reach the next thousand by itself; the end of a leg
    // moves it there.
    ++f.counter;
    const bool right = f.counter < 1000;
    Brake(f, 40.0f);
    if (right) FlyRight(f, f.speed);
    else FlyLeft(f, f.speed);
    // The turn. The refilled counter2 gives the next leg the same course, from 500 / 40 = 12.5 px
    // a frame down to 3.5.
    if (f.speed <= 3.5f) {
      f.counter2 = 500;
      f.speed = 7.5f;
      f.counter = right ? 1000 : 2000;
    }
    if (f.counter >= 2000) f.counter = 0;
    f.y -= 0.1f;
    if (++f.fireTimer >= 250) f.fireTimer = 0;
    const int32_t t = f.fireTimer;
    // The inner pair fires at timer 110 to 170 and the outer pair at 170 to 230, in steps of 10,
    // so at 170 both fire. Then there is a pause until the timer has wrapped at 250 and climbed to
    // 110 again.
    if (t % 10 == 0 && t >= 101 && t <= 179) {
      PlaySe(SE_LLASER, 0, 1);
      Large(f.x - 16.0f, f.y + 64.0f, kPi / 2.0f);
      Large(f.x + 16.0f, f.y + 64.0f, kPi / 2.0f);
    }
    if (t % 10 == 0 && t >= 161 && t <= 239) {
      PlaySe(SE_LLASER, 0, 1);
      Large(f.x - 48.0f, f.y + 32.0f, kPi / 2.0f);
      Large(f.x + 48.0f, f.y + 32.0f, kPi / 2.0f);
    }
  }
  // The climb of 0.1 px a frame is what ends this run. The state check is needed because the drop
  // itself begins at y -256, already above the limit.
  if (f.y < 64.0f && f.state != STATE_ENTERING) EndRun(f, BOSS5_DROP_ZIGZAG);
}

void Entry(EnemyM& f) {
  // The exact comparison holds because steps of 0.5 add up without rounding error. It requires a
  // start at or left of 320 on a multiple of 0.5; from elsewhere the entry would never get past
  // this branch.
  if (f.x != 320.0f) {
    f.x += 0.5f;
    f.y += 0.6f;
    ++f.counter;
    if (f.counter == 300) {
      PlaySe(SE_TARGET, 0, 1);
      TaskNew<Object>(0.8f, OBJ_BOSS_BEAM_V, 320.0f, 240.0f, 0.0f);
      TaskNew<Object>(0.8f, OBJ_BOSS_BEAM_H, 320.0f, 240.0f, 0.0f);
    }
    if (f.counter == 370) PlaySe(SE_TARGET_3, 0, 1);
    return;
  }
  // Growing from 0.3 to 1.0 takes about 140 frames, in which the craft climbs about 70 px.
  if (f.scaleX < 1.0f) {
    f.state = STATE_ENTERING_GLOW;
    SetScales(f, f.scaleX + 0.005f);
    f.y -= 0.5f;
    return;
  }
  f.type = TASK_ENEMY;
  f.direction = kBoss5Level;
  f.state = STATE_NORMAL;
  // The first run starts where the entry ended, without a relocation.
  f.action = BOSS5_SWEEP_RIGHT;
  TaskNew<LifeBar>(0.9f, LIFEBAR_BOSS);
}

void LastStand(EnemyM& f) {
  // With more than 80 hit points left and a direction that is not level, the fighter glides to the
  // box of x 310 to 330 and y 230 to 250. Once the direction is set to level below, this branch
  // stays closed.
  if (f.hp > 80.0f && Direction(f) != kBoss5Level) {
    if (f.x < 310.0f) {
      FlyRight(f, 1.0f);
    } else if (f.x > 330.0f) {
      FlyLeft(f, 1.0f);
    } else {
      EaseBank(f);
    }
    if (f.y < 230.0f) f.y += 1.5f;
    else if (f.y > 250.0f) f.y -= 1.5f;
    return;
  }
  f.direction = kBoss5Level;
  // Levels the bank only to within 2 steps, which is what the next test accepts; the rest is
  // cleared when the fall begins.
  if (f.extraI >= 3) --f.extraI;
  else if (f.extraI <= -3) ++f.extraI;
  if (f.extraI < -2 || f.extraI > 2 || !(f.hp < 18.0f)) return;
  // The mark left by Boss5TimeOut: a timed-out fighter ends here at once and skips the long fall.
  if (f.onScreenAge == 9999) {
    f.hp = 0.0f;
    return;
  }
  f.state = STATE_ENTERING;
  f.extraI = 0;
  // Boss5Behave cleared the counter when the last stand began, so it counts the frames of the
  // fall: sound and wreck picture at 501, hit points to 0 at 524.
  ++f.counter;
  f.angle += 0.001f;
  if (f.counter == 501) {
    PlaySe(SE_CRASH, 0, 1);
    const Rect wreck = RegionRect(sheets::player1::kRivalWreckCells, 0);
    f.srcRect[1] = static_cast<float>(wreck.top);
    f.srcRect[3] = static_cast<float>(wreck.bottom);
  }
  if (f.counter == 524) f.hp = 0.0f;
}

// ======================================================== the fighter's pieces

LargeEnemy* FindFighter() { return FindLeader({TASK_ENEMY_INTANGIBLE, TASK_ENEMY}, {KIND_BOSS5}); }

// Where a piece sits, nose up; nose down mirrors both offsets.
void Place(EnemyM& piece, const EnemyM& body, float dx, float dy) {
  const float s = body.scaleX;
  // Nose down is half a turn, so both offsets change sign. At scale 1 the left wing's offset of
  // (-64, 16) becomes (64, -16).
  const float m = NoseDown(body.angle) ? -1.0f : 1.0f;
  piece.x = body.x + m * dx * s;
  piece.y = body.y + m * dy * s;
}

void PieceCell(EnemyM& piece, int32_t which, float width) {
  // Reads the piece's own bank and angle, so the callers copy them from the body first.
  const int32_t c = Boss5PieceCell(which, piece.extraI, piece.angle);
  piece.srcRect[0] = width * static_cast<float>(c);
  piece.srcRect[2] = piece.srcRect[0] + width;
}

// The fuselage or a wing: placed while the body holds `keep` hit points,
// then it drops off, shrinking by `shrink` a frame, and bursts below `burst`.
KindFlow Plate(EnemyM& piece, const EnemyM& body, float keep, float shrink, float burst) {
  piece.state = body.state;
  if (body.hp >= keep) {
    piece.extraI = body.extraI;
    SetScales(piece, body.scaleX);
    piece.angle = body.angle;
    const int32_t which = piece.kind == KIND_BOSS5_FUSELAGE ? 0 : piece.kind == KIND_BOSS5_LEFT_WING ? 1 : 2;
    const float dx = which == 0 ? 0.0f : which == 1 ? -64.0f : 64.0f;
    Place(piece, body, dx, 16.0f);
    PieceCell(piece, which, 80.0f);
    // The wing on the far side of the bank shows wider.
    const int32_t bank = piece.extraI;
    const bool down = NoseDown(piece.angle);
    const bool far = which == 1 ? (down ? bank < 0 : bank > 0) : which == 2 ? (down ? bank > 0 : bank < 0) : false;
    if (far) {
      const auto b = static_cast<float>(bank < 0 ? -bank : bank);
      // At a full bank of 24 this adds 0.12 to the width and 0.06 to the height. It does not build
      // up, as SetScales resets both on every frame.
      piece.scaleX += 0.005f * b;
      piece.scaleY += 0.0025f * b;
    }
    return KindFlow::Continue;
  }
  // The mark limits the sound to the first frame of the fall. From here on the piece is no longer
  // placed, so it stays where it came off.
  if (piece.subPhase != 1) {
    piece.subPhase = 1;
    PlaySe(SE_DASH1, 0, 1);
  }
  SetScales(piece, piece.scaleX - shrink);
  // From scale 1.0 the fuselage and the left wing take about 40 frames to get here, the right wing
  // about 30.
  if (piece.scaleX < burst) {
    TaskNew<EnemyShot>(0.651f, SHOT_FLASH, piece.x, piece.y, 0.0f, 1.0f, 0, 0.0f);
    Burst(piece, 2.5f);
    PlaySe(SE_BOMB02, 0, 1);
    piece.Delete();
    return KindFlow::EndUpdate;
  }
  return KindFlow::Continue;
}

KindFlow Pod(EnemyM& pod, const EnemyM& body) {
  pod.action = body.action;
  pod.state = body.state;
  // Makes the pods targets at the same time as the body, after its entry.
  pod.type = body.type;
  if (body.hp < 64.0f) {
    Burst(pod, 2.5f);
    PlaySe(SE_BOMB02, 0, 1);
    pod.Delete();
    return KindFlow::EndUpdate;
  }
  pod.extraI = body.extraI;
  SetScales(pod, body.scaleX);
  pod.angle = body.angle;
  Place(pod, body, pod.homeX, 48.0f);
  PieceCell(pod, 0, 64.0f);
  // The pods fire only on the way between two runs. Their timer is not cleared in between, so a
  // relocation can open with a partly elapsed wait.
  if (body.action == BOSS5_RELOCATE) {
    if (++pod.fireTimer >= 16) {
      pod.fireTimer = 0;
      TaskNew<Enemy>(kPartPriority, 32, pod.x, pod.y, 0.0f);
    }
  }
  return KindFlow::Continue;
}

KindFlow Flame(EnemyM& flame, const EnemyM& body) {
  // This mark lies above both the start of the last stand and the 150 hit points left by a
  // time-out, so either one finds the flames out or puts them out.
  if (body.hp < 192.0f) {
    flame.Delete();
    return KindFlow::EndUpdate;
  }
  flame.scaleX = body.scaleX;
  flame.scaleY = body.scaleY;
  flame.angle = body.angle;
  Place(flame, body, flame.homeX, flame.homeY);
  if (++flame.animTimer >= 3) {
    flame.animTimer = 0;
    flame.cell = std::rand() % 6;
    flame.alpha = static_cast<uint8_t>(5 * (flame.cell + 16));
    flame.SetSrcRect(RegionRect(sheets::title1::kBossFlames, flame.cell));
  }
  return KindFlow::Continue;
}

}  // namespace

// ============================================================== the tables

int32_t Boss5BodyCell(int32_t bank, float angle) {
  if (bank > kBoss5MaxBank) bank = kBoss5MaxBank;
  if (bank < -kBoss5MaxBank) bank = -kBoss5MaxBank;
  // Seven cells of a roll with 3 as level; each side is split into 1 to 8, 9 to 16 and above 16.
  // Nose down the order is reversed: a bank of 10 gives cell 5 nose up and cell 1 nose down.
  int32_t up = 3;
  if (bank < -16) up = 0;
  else if (bank <= -9) up = 1;
  else if (bank <= -1) up = 2;
  else if (bank == 0) up = 3;
  else if (bank <= 8) up = 4;
  else if (bank <= 16) up = 5;
  else up = 6;
  return NoseDown(angle) ? 6 - up : up;
}

int32_t Boss5PieceCell(int32_t piece, int32_t bank, float angle) {
  // Rows: bank -24, -23..-1, 0, 1..23, 24; columns: nose up, nose down.
  constexpr int32_t kCells[3][5][2] = {
      {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}},  // fuselage and pods
      {{0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}},  // left wing
      {{3, 5}, {3, 4}, {3, 3}, {4, 3}, {5, 3}},  // right wing
  };
  // Only level and full bank have rows of their own; the steps between share one. The left wing at
  // bank 24 uses the last row: cell 2 nose up, cell 0 nose down.
  int32_t row = 2;
  if (bank <= -kBoss5MaxBank) row = 0;
  else if (bank < 0) row = 1;
  else if (bank == 0) row = 2;
  else if (bank < kBoss5MaxBank) row = 3;
  else row = 4;
  if (piece < 0 || piece > 2) piece = 0;
  return kCells[piece][row][NoseDown(angle) ? 1 : 0];
}

int32_t Boss5SuccessorCount(int32_t run, float x) {
  const SuccessorRow* row = SuccessorsOf(run, x);
  return row != nullptr ? row->n : 0;
}

int32_t Boss5Successor(int32_t run, int32_t r, float x) {
  const SuccessorRow* row = SuccessorsOf(run, x);
  // Returning the run itself means no change, which EndRun takes as a wait.
  if (row == nullptr || r < 0 || r >= row->n) return run;
  const int32_t c = row->choices[r];
  if (c == kWait) return run;
  if (c == kHighByX) return x >= 320.0f ? BOSS5_HIGH_LEFT : BOSS5_HIGH_RIGHT;
  if (c == kHighByXLeft) return x < 320.0f ? BOSS5_HIGH_RIGHT : BOSS5_HIGH_LEFT;
  return c;
}

void Boss5StartRelocation(EnemyM& f, int32_t run, int32_t fromRun) {
  f.action = BOSS5_RELOCATE;
  // Keeps the coming run until Relocate has arrived and copies it to action.
  f.subPhase = run;
  f.direction = kBoss5Level;
  f.fireTimer = 0;
  f.extraI = 0;
  StartPoint(f, run, fromRun);
}

// ---------------------------------------------------------------- easy boss

void Boss5EasyInit(EnemyM& core) {
  core.type = TASK_ENEMY;
  core.state = kBoss5EasyArrivingState;
  core.hitW = core.hitH = 24.0f;
  core.speed = 1.5f;
  core.hp = core.maxHp = 9999.0f;
  core.scoreValue = 50000;
  core.enemyClass = 0;
  core.textureSlot = TEX_BOSS;
  core.srcRect[0] = 256.0f;
  core.srcRect[1] = 384.0f;
  core.srcRect[2] = 319.0f;
  core.srcRect[3] = 447.0f;
  core.homeX = core.x;
  core.homeY = core.y;
  core.counter2 = 999;
  core.extraF = 0.0f;
  core.firePattern = 0;
  TaskNew<EnemyM>(kPartPriority, KIND_BOSS5_EASY_HULL, core.x, core.y, 0);
  for (int32_t i = 0; i < 4; ++i) TaskNew<EnemyM>(0.43f, KIND_BOSS5_EASY_BLADE, core.x, core.y, i);
}

KindFlow Boss5EasyBehave(EnemyM& core) {
  core.x = g_scrollX + core.homeX;
  // This maxHp is written only when the core opens, so the steady four-cell animation cannot
  // disturb the opening cells shown by Arrive.
  if (core.maxHp == kBoss5EasyOpenHp) {
    if (++core.animTimer > 6) {
      core.animTimer = 0;
      core.cell = (core.cell + 1) % 4;
      CoreRect(core, core.cell);
    }
  }
  // Nothing else happens until the core is down at y 240. Later steps only add to y, so it does
  // not come back into this branch.
  if (core.y < 240.0f) {
    core.y += core.speed;
    return KindFlow::Continue;
  }
  if (core.state == kBoss5EasyArrivingState) {
    Arrive(core);
  } else if (core.hp < core.maxHp / 2.0f) {
    Sway(core);
  }
  return KindFlow::Continue;
}

void Boss5EasyPartInit(EnemyM& part) {
  part.type = TASK_ENEMY;
  part.hp = part.maxHp = 9999.0f;
  part.firePattern = 0;
  part.scaleX = part.scaleY = 1.0f;
  switch (part.kind) {
    case KIND_BOSS5_EASY_HULL:
      part.state = kBoss5EasyArrivingState;
      part.hitW = part.hitH = 24.0f;
      part.speed = 1.5f;
      part.scoreValue = 50000;
      part.enemyClass = 0;
      part.textureSlot = TEX_BG_E;
      part.SetSrcRect(RegionRect(sheets::senkan1::kHull1052, 0));
      part.counter2 = 999;
      break;
    case KIND_BOSS5_EASY_BLADE:
      part.type = TASK_DECOR;
      part.state = STATE_ENTERING;
      part.hitW = part.hitH = 30.0f;
      part.speed = 0.5f;
      part.scoreValue = 0;
      part.enemyClass = 4;
      part.textureSlot = TEX_BG_E;
      part.scaleY = 1.5f;
      part.angle = static_cast<float>(part.link) * 0.785375f;
      // The first cell from the start, not only after the first step.
      part.cell = 0;
      BladeCell(part);
      break;
    default:  // the satellites
      part.state = STATE_NORMAL;
      part.hitW = part.hitH = 30.0f;
      part.speed = 0.5f;
      part.scoreValue = 1000;
      part.enemyClass = 3;
      part.textureSlot = TEX_BOSS;
      part.SetSrcRect(RegionRect(sheets::boss5::kSatellites1051_1053, 0));
      part.counter = static_cast<int32_t>(part.x);
      part.counter2 = 0;
      break;
  }
}

KindFlow Boss5EasyPartBehave(EnemyM& part) {
  switch (part.kind) {
    case KIND_BOSS5_EASY_HULL:
      return Hull(part);
    case KIND_BOSS5_EASY_BLADE:
      return Blade(part);
    default:
      return Satellite(part);
  }
}

bool Boss5SatelliteErases(const EnemyM&) { return true; }

// ------------------------------------------------------------ rival fighter

void Boss5Init(EnemyM& f) {
  const bool hard = g_difficulty == DIFF_HARD;
  f.type = TASK_ENEMY_INTANGIBLE;
  f.state = STATE_ENTERING;
  f.hitW = f.hitH = 24.0f;
  f.hp = f.maxHp = hard ? 1400.0f : 1280.0f;
  f.scoreValue = hard ? 50000 : 30000;
  f.textureSlot = TEX_PLAYER;
  f.SetSrcRect(RegionRect(sheets::player1::kEasyShipBankCells, 3));
  // The pieces copy the body's scale while they are attached, so the craft grows as one during the
  // entry.
  SetScales(f, 0.3f);
  f.angle = 3.1415f;
  f.cell = 3;
  f.action = BOSS5_ENTRY;
  f.firePattern = FIRE_AIMED_PUFF;
  f.dropItem = 0;
  f.counter = 0;
  const float x = f.x, y = f.y;
  TaskNew<EnemyM>(0.495f, KIND_BOSS5_FUSELAGE, x, y, 0);
  TaskNew<EnemyM>(0.494f, KIND_BOSS5_LEFT_WING, x - 32.0f, y, 0);
  TaskNew<EnemyM>(0.494f, KIND_BOSS5_RIGHT_WING, x + 32.0f, y, 0);
  // For pods the x, and for flames both values, are offsets from the body, which Boss5PieceInit
  // keeps in homeX and homeY. Fuselage and wings get their offsets from Plate.
  TaskNew<EnemyM>(0.4951f, KIND_BOSS5_POD, -60.0f, y, 0);
  TaskNew<EnemyM>(0.4951f, KIND_BOSS5_POD, 60.0f, y, 0);
  TaskNew<EnemyM>(0.451f, KIND_BOSS5_FLAME, -68.0f, 132.0f, 0);
  TaskNew<EnemyM>(0.451f, KIND_BOSS5_FLAME, 68.0f, 132.0f, 0);
}

KindFlow Boss5Behave(EnemyM& f) {
  // The last stand; not on the frame its death ran (that set the phase).
  if (f.action != BOSS5_LAST_STAND && f.hp < f.maxHp / 10.0f && f.hp > 0.0f) {
    f.action = BOSS5_LAST_STAND;
    // The mark makes this set-up a single event. It overwrites the run stored for a relocation,
    // which the last stand no longer needs.
    if (f.subPhase != kBoss5LastStandMark) {
      f.subPhase = kBoss5LastStandMark;
      if (g_stagePhase != PHASE_NO_CONTROL) g_stagePhase = PHASE_BOSS_LOW;
      f.counter = 0;
      f.counter2 = 0;
      f.direction = kBoss5LastStandStart;
    }
  }
  switch (f.action) {
    case BOSS5_ENTRY: Entry(f); break;
    case BOSS5_RELOCATE: Relocate(f); break;
    case BOSS5_SWEEP_LEFT: Sweep(f, true); break;
    case BOSS5_SWEEP_RIGHT: Sweep(f, false); break;
    case BOSS5_HIGH_LEFT: HighPass(f, true); break;
    case BOSS5_HIGH_RIGHT: HighPass(f, false); break;
    case BOSS5_RISE_FAN: RiseFan(f); break;
    case BOSS5_DROP_ZIGZAG: DropZigzag(f); break;
    case BOSS5_RISE_HOMING: RiseHoming(f); break;
    case BOSS5_SLOW_RISE: SlowRise(f); break;
    case BOSS5_LOW_RIGHT: LowPass(f, true); break;
    case BOSS5_LOW_LEFT: LowPass(f, false); break;
    case BOSS5_LAST_STAND: LastStand(f); break;
    default:
      f.action = BOSS5_RELOCATE;
      f.fireTimer = 0;
      break;
  }
  if (f.extraI > kBoss5MaxBank) f.extraI = kBoss5MaxBank;
  if (f.extraI < -kBoss5MaxBank) f.extraI = -kBoss5MaxBank;
  // Chosen after the run has moved the craft, so the picture shows the bank of this frame.
  f.cell = Boss5BodyCell(f.extraI, f.angle);
  f.srcRect[0] = 32.0f * static_cast<float>(f.cell);
  f.srcRect[2] = f.srcRect[0] + 32.0f;
  return KindFlow::Continue;
}

bool Boss5Burn(EnemyM& f) {
  // Near its end it can no longer be hit, and burns no more.
  if (f.hp < 16.0f) {
    f.state = STATE_NORMAL;
    // FindFighter also searches this type, so the pieces still find the body and do not burst as
    // orphans.
    f.type = TASK_ENEMY_INTANGIBLE;
    return false;
  }
  f.BurnStep(10, 1.0f, false);
  return false;
}

void Boss5TimeOut(LargeEnemy& f) {
  if (!BossTimedOut() || !(f.hp > 160.0f)) return;
  // 150 is still above a tenth of the full hit points, 128 or 140, so the runs go on until further
  // hits. It is also below the 160 tested above, which keeps this from acting twice.
  f.hp = 150.0f;
  f.onScreenAge = 9999;
}

void Boss5PieceInit(EnemyM& p) {
  p.type = TASK_ENEMY_INTANGIBLE;
  p.state = STATE_ENTERING;
  p.hitW = p.hitH = 24.0f;
  p.hp = p.maxHp = 9999.0f;
  p.scoreValue = 5000;
  p.textureSlot = TEX_BOSS;
  p.action = BOSS5_ENTRY;
  p.firePattern = 0;
  p.subPhase = 0;
  SetScales(p, 0.3f);
  switch (p.kind) {
    case KIND_BOSS5_FUSELAGE:
      p.SetSrcRect(RegionRect(sheets::boss5::kRivalFuselage1055ByBank, 2));
      break;
    case KIND_BOSS5_LEFT_WING:
      p.SetSrcRect(RegionRect(sheets::boss5::kRivalLeftWing1056ByBank, 2));
      break;
    case KIND_BOSS5_RIGHT_WING:
      p.SetSrcRect(RegionRect(sheets::boss5::kRivalRightWing1057ByBank, 0));
      break;
    case KIND_BOSS5_POD: {
      const bool hard = g_difficulty == DIFF_HARD;
      p.hitH = 56.0f;
      // Unlike the other pieces, which hold 9999, the pods get ordinary hit points that depend on
      // the difficulty.
      p.hp = p.maxHp = hard ? 384.0f : 256.0f;
      p.scoreValue = hard ? 5000 : 3000;
      p.textureSlot = TEX_BG_E;
      p.SetSrcRect(RegionRect(sheets::senkan1::kRivalSidePods1059ByBank, 0));
      p.homeX = p.x;
      p.homeY = p.y;
      p.fireTimer = 0;
      break;
    }
    default: {  // the flames
      p.type = TASK_DECOR;
      p.state = STATE_NORMAL;
      p.hitW = p.hitH = 0.0f;
      p.scoreValue = 0;
      p.enemyClass = 4;
      p.textureSlot = TEX_TITLE;
      p.SetSrcRect(RegionRect(sheets::title1::kBossFlames, 0));
      SetScales(p, 1.5f);
      p.homeX = p.x;
      p.homeY = p.y;
      p.alpha = 255;
      p.x = p.y = -256.0f;
      break;
    }
  }
}

KindFlow Boss5PieceBehave(EnemyM& p) {
  LargeEnemy* found = FindFighter();
  if (found == nullptr) {
    if (p.kind == KIND_BOSS5_FLAME) {
      p.Delete();
      return KindFlow::EndUpdate;
    }
    Burst(p, 1.5f);
    p.Delete();
    return KindFlow::EndUpdate;
  }
  // The fighter is looked up by its kind, which must stay an EnemyM for this cast to hold.
  const auto& body = static_cast<const EnemyM&>(*found);
  switch (p.kind) {
    // The second argument is the body's hit-point mark: the left wing comes off below 64, where
    // the pods burst too, the right wing below 48 and the fuselage below 32.
    case KIND_BOSS5_FUSELAGE: return Plate(p, body, 32.0f, 0.01f, 0.6f);
    case KIND_BOSS5_LEFT_WING: return Plate(p, body, 64.0f, 0.005f, 0.8f);
    case KIND_BOSS5_RIGHT_WING: return Plate(p, body, 48.0f, 0.005f, 0.85f);
    case KIND_BOSS5_POD: return Pod(p, body);
    default: return Flame(p, body);
  }
}
