// The player's shots and the effect sprites that share their code.
#include "combat/player/myshot.h"

#include <cmath>
#include <cstdlib>

#include "combat/player/weapons.h"
#include "core/audio/sound.h"
#include "core/data/sheets/player.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/tasks/find.h"
#include "core/state/globals.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr int32_t kDirAbove = 38;  // the enemy was level with or below the shot
constexpr int32_t kDirBelow = 40;

// How the draw angle follows from the constructor's angle.
enum class Facing : uint8_t {
  Along,    // angle - pi/2
  Across,   // angle + pi/2
  Upright,  // 0
  Trail,    // the speed argument (kind 52)
  TrailUp,  // 1.57 (kind 53)
};

namespace shot = sheets::myshot1;
namespace fx = sheets::player1;

struct Src {
  float left, top, right, bottom;
};
constexpr Src FirstCell(const sheets::Region& r) {
  return {float(r.x), float(r.y), float(r.x + r.w), float(r.y + r.h)};
}

// One kind's starting values. power ends up as both hp and maxHp: maxHp is the damage of a hit,
// and hp tells whether the shot is used up. A firstState of MYSHOT_STATE_FIRED earns a muzzle
// flash on the first Draw, except for missiles.
struct KindRow {
  int32_t kind;
  int32_t type;
  int32_t firstState;
  Src src;
  float hitW, hitH;
  float power;
  uint8_t alpha;
  Facing facing;
  float scale;
};

constexpr KindRow kKinds[] = {
    {MYSHOT_NORMAL, TASK_MYSHOT, MYSHOT_STATE_FIRED, FirstCell(shot::kNormalShot), 4, 16, 2.0f, 255, Facing::Along, 1.0f},
    {MYSHOT_MISSILE, TASK_MYSHOT, MYSHOT_STATE_FIRED, FirstCell(shot::kMissileFrames), 12, 12, 1.0f, 255, Facing::Across,
     1.0f},
    {MYSHOT_LASER_CENTER, TASK_MYSHOT, MYSHOT_STATE_FLYING, FirstCell(shot::kLaserSegment), 6, 32, 1.5f, 255,
     Facing::Across, 1.0f},
    {MYSHOT_LASER_LEFT, TASK_MYSHOT, MYSHOT_STATE_FLYING, FirstCell(shot::kLaserSegment), 6, 32, 1.75f, 255,
     Facing::Across, 1.0f},
    {MYSHOT_LASER_RIGHT, TASK_MYSHOT, MYSHOT_STATE_FLYING, FirstCell(shot::kLaserSegment), 6, 32, 1.75f, 255,
     Facing::Across, 1.0f},
    {MYSHOT_LASER_OUTER_RIGHT, TASK_MYSHOT, MYSHOT_STATE_FLYING, FirstCell(shot::kLaserSegment), 6, 32, 1.25f, 255,
     Facing::Across, 1.0f},
    {MYSHOT_LASER_OUTER_LEFT, TASK_MYSHOT, MYSHOT_STATE_FLYING, FirstCell(shot::kLaserSegment), 6, 32, 1.25f, 255,
     Facing::Across, 1.0f},
    {MYSHOT_FX_EXHAUST, TASK_DECOR, MYSHOT_STATE_FLYING, FirstCell(fx::kExhaustPuff50), 0, 0, 10.0f, 192,
     Facing::Upright, 1.0f},
    {MYSHOT_FX_SMOKE, TASK_DECOR, MYSHOT_STATE_FLYING, FirstCell(fx::kSmokePuff51), 0, 0, 10.0f, 192,
     Facing::Upright, 2.0f},
    {MYSHOT_FX_TRAIL, TASK_DECOR, MYSHOT_STATE_FLYING, FirstCell(fx::kTrail52_53), 0, 0, 10.0f, 192,
     Facing::Trail, 1.0f},
    {MYSHOT_FX_TRAIL_UP, TASK_DECOR, MYSHOT_STATE_FLYING, FirstCell(fx::kTrail52_53), 0, 0, 10.0f, 192,
     Facing::TrailUp, 1.0f},
    {MYSHOT_FX_OPTION_LOST, TASK_DECOR, MYSHOT_STATE_FLYING, FirstCell(fx::kOptionLost54), 0, 0, 1.0f, 255,
     Facing::Upright, 1.0f},
    {MYSHOT_FX_OPTION_BACK, TASK_DECOR, MYSHOT_STATE_FLYING, FirstCell(fx::kOptionBack55), 0, 0, 1.0f, 0,
     Facing::Upright, 6.4f},
};

const KindRow* RowOf(int32_t kind) {
  for (const KindRow& r : kKinds) {
    if (r.kind == kind) return &r;
  }
  return nullptr;
}

// Power of the lasers and missiles against the stage-5 boss.
float BossFivePower(int32_t kind, float power) {
  // Applied once, in the constructor, so a shot already in the air when the boss phase begins
  // keeps its table power. A centre laser goes from 1.5 to 4.5 unless the difficulty is easy; a
  // missile drops from 1 to 0.5 on hard alone.
  if (g_stagePhase != PHASE_BOSS || g_stageNo != STAGE_5) return power;
  if (kind == MYSHOT_MISSILE) return g_difficulty == DIFF_HARD ? 0.5f : power;
  if (g_difficulty == DIFF_EASY) return power;
  switch (kind) {
    case MYSHOT_LASER_CENTER: return 4.5f;
    case MYSHOT_LASER_LEFT:
    case MYSHOT_LASER_RIGHT: return 3.5f;
    case MYSHOT_LASER_OUTER_RIGHT:
    case MYSHOT_LASER_OUTER_LEFT: return 2.5f;
    default: return power;
  }
}

bool IsLaser(int32_t kind) { return kind >= MYSHOT_LASER_CENTER && kind <= MYSHOT_LASER_OUTER_LEFT; }
bool Silent(int32_t kind) { return kind != MYSHOT_NORMAL && kind != MYSHOT_MISSILE; }

// The main shot draws a drop shadow on the low-flying scenes.
bool ShadowScene() {
  // Sampled once per shot at creation: one fired at frame 399 of stage 6 keeps its shadow after
  // frame 400.
  return g_stageNo == STAGE_2 || g_stageNo == STAGE_3 || g_stageNo > 97 ||
         (g_stageNo == STAGE_6 && g_stageFrame < 400);
}

// The homing turn step: 4 degrees in radians.
constexpr float kTurn = 0.0698132f;
// The count drops before it is tested, so 50 gives at most 49 steered updates.
constexpr int32_t kHomingUpdates = 50;

// Off-screen margins: 16 on every side; missiles (not on stage 6) fly on
// far beyond the sides and the top.
constexpr float kMargin = 16.0f;
constexpr float kMissileMargin = 144.0f;
constexpr float kMissileTopMargin = 244.0f;

// Enemy bullets a laser segment of the erasing frame leaves alone.
constexpr int32_t kUnerasable[] = {7, 10};
constexpr float kEraseReach = 32.0f;

// Calls f on every linked task of the type, in list order, until it returns
// false.
template <class F>
void ForEachOfType(int32_t type, F&& f) {
  for (TaskEx& task : TasksOf(type))
    if (!f(&task)) return;
}

}  // namespace

// General defaults come first, then the table row, then the per-kind exceptions, later values
// overriding earlier ones. The arguments change meaning with the kind: exhaust takes sp as its
// sideways drift, while both trails take a as the scale and p as the alpha, with 0 standing for
// 0.75 and 192.
MyShot::MyShot(int32_t shotKind, float px, float py, float sp, int32_t p, float a) noexcept {
  kind = shotKind;
  x = px;
  y = py;
  speed = sp;
  param = p;
  vx = std::cos(a) * sp;
  vy = std::sin(a) * sp;
  angle = a - kHalfPi;
  state = MYSHOT_STATE_FIRED;
  alpha = 255;
  textureSlot = TEX_MYSHOT;
  scale = 1.0f;

  const KindRow* row = RowOf(kind);
  if (row == nullptr) {
    // A kind the game does not make: a spent effect that leaves at once.
    type = TASK_DECOR;
    state = MYSHOT_STATE_DONE;
    return;
  }
  type = row->type;
  state = row->firstState;
  srcRect[0] = row->src.left;
  srcRect[1] = row->src.top;
  srcRect[2] = row->src.right;
  srcRect[3] = row->src.bottom;
  hitW = row->hitW;
  hitH = row->hitH;
  // Shots are cut from their own sheet, effects from the ship's.
  textureSlot = type == TASK_MYSHOT ? TEX_MYSHOT : TEX_PLAYER;
  alpha = row->alpha;
  scale = row->scale;
  float power = row->power;
  switch (row->facing) {
    case Facing::Along: break;
    case Facing::Across: angle = a + kHalfPi; break;
    case Facing::Upright: angle = 0.0f; break;
    case Facing::Trail: angle = sp; break;
    case Facing::TrailUp: angle = 1.57f; break;
  }
  switch (kind) {
    case MYSHOT_NORMAL:
      if (param == kMyShotRearParam) power = 3.0f;
      dropShadow = ShadowScene() ? 1 : 0;
      break;
    case MYSHOT_MISSILE:
      counter = kHomingUpdates;
      missileFrame = std::rand() % 4;
      break;
    case MYSHOT_LASER_OUTER_RIGHT:
    case MYSHOT_LASER_OUTER_LEFT: counter = 0; break;
    case MYSHOT_FX_EXHAUST: vx = sp; break;
    case MYSHOT_FX_TRAIL:
    case MYSHOT_FX_TRAIL_UP:
      scale = a == 0.0f ? 0.75f : a;
      alpha = param != 0 ? static_cast<uint8_t>(param) : uint8_t{192};
      break;
    default: break;
  }
  power = BossFivePower(kind, power);
  hp = power;
  maxHp = power;
}

// The state machine is shared with Draw. A hit leaves the shot SPENT, Update then idles, Draw
// shows the spark and sets DONE, and the next Update deletes it. Were Draw not to run, a spent
// shot would stay in the list.
void MyShot::Update() {
  if (state == MYSHOT_STATE_DONE) {
    Delete();
    return;
  }
  if (state != MYSHOT_STATE_FIRED && state != MYSHOT_STATE_FLYING) return;
  // Shot kinds are numbered below the effects. The hit test comes before the move, and a spent
  // shot returns at once, so its spark appears where it struck.
  if (kind < MYSHOT_FX_EXHAUST) {
    HitTest();
    if (hp <= 0.0f) {
      state = MYSHOT_STATE_SPENT;
      return;
    }
  } else {
    // Effects follow their own course whether or not there is a ship.
    MoveEffect();
    return;
  }

  TaskInfo target;
  auto* targetTask = kind == MYSHOT_MISSILE ? TaskFind<TaskEx>(TASK_ENEMY, param) : nullptr;
  TaskInfo ship;
  const bool haveShip = ShipInfo(&ship);
  // Without a target a missile goes straight: its steering count and animation pause and the
  // narrow margins apply. Lasers without a ship carry on with their own vx and vy.
  if ((kind == MYSHOT_MISSILE && targetTask == nullptr) || !haveShip) {
    x += vx;
    y += vy;
    RemoveOffScreen(kMargin, kMargin);
    return;
  }
  if (targetTask != nullptr) targetTask->GetInfo(&target);

  switch (kind) {
    case MYSHOT_NORMAL:
      x += vx;
      y += vy;
      break;
    case MYSHOT_MISSILE:
      if (--counter > 0) Home(target);
      x += vx;
      y += vy;
      if (++missileTick > 4) {
        missileTick = 0;
        missileFrame = (missileFrame + 1) % 4;
        const Rect cell = RegionRect(shot::kMissileFrames, missileFrame);
        srcRect[0] = static_cast<float>(cell.left);
        srcRect[2] = static_cast<float>(cell.right);
      }
      break;
    case MYSHOT_LASER_CENTER:
    case MYSHOT_LASER_LEFT:
    case MYSHOT_LASER_RIGHT: {
      // Indexed by distance from the centre kind, so centre, left and right must keep consecutive
      // numbers in this order. The beam follows the ship sideways while y climbs by speed.
      static constexpr float kOffset[] = {0.0f, -14.0f, 14.0f};
      y -= speed;
      x = ship.x + kOffset[kind - MYSHOT_LASER_CENTER];
      break;
    }
    case MYSHOT_LASER_OUTER_RIGHT:
    case MYSHOT_LASER_OUTER_LEFT: {
      const float side = kind == MYSHOT_LASER_OUTER_RIGHT ? 26.0f : -26.0f;
      // The counter steps through three stages: one update along the firing angle, one that snaps
      // the segment beside the ship without raising it, then the climb. Setting vy to -speed in
      // the second lets the segment go on upwards if the ship disappears.
      if (counter == 0) {
        x += vx;
        y += vy;
        counter = 1;
      } else if (counter == 1) {
        x = ship.x + side;
        angle = 0.0f;
        vx = 0.0f;
        vy = -speed;
        counter = 2;
      } else {
        y -= speed;
        x = ship.x + side;
      }
      break;
    }
    default: break;
  }
  const bool farMissile = kind == MYSHOT_MISSILE && g_stageNo != STAGE_6;
  RemoveOffScreen(farMissile ? kMissileMargin : kMargin, farMissile ? kMissileTopMargin : kMargin);
}

// m serves the left, right and bottom edges, mt the top. The position is the sprite's centre, yet
// the full size is added, which gives extra slack: a cell 16 high with mt 16 goes once y is below
// -32.
void MyShot::RemoveOffScreen(float m, float mt) {
  const float w = srcRect[2] - srcRect[0];
  const float h = srcRect[3] - srcRect[1];
  if (x - w >= kScreenW + m || y - h >= kScreenH + m || x + w < -m || y + h < -mt) Delete();
}

void MyShot::Home(const TaskInfo& target) {
  const float dx = target.x - x;
  const float dy = target.y - y;
  const float bearing = HomingBearing(x, y, target.x, target.y);
  const float len = std::sqrt(dx * dx + dy * dy);
  // The velocity that would head straight for the target: an offset of (3, 4) at speed 10 gives
  // (6, 8). At zero distance the guard avoids a division by zero and picks straight down.
  const float wx = len != 0.0f ? dx / len * speed : 0.0f;
  const float wy = len != 0.0f ? dy / len * speed : speed;
  const HomingTurn turn = TurnHoming(vx, vy, bearing * kTurn, dx, dy, wx, wy);
  vx = turn.vx;
  vy = turn.vy;
}

// Alpha is worked out in an int and clamped at the end, because a byte would wrap: a trail started
// at alpha 4 would jump to 252 instead of ending at -4. From 192, exhaust lasts 23 updates and
// smoke 22.
void MyShot::MoveEffect() {
  const float fall = g_scrollSpeed + 2.0f;
  int32_t a = alpha;
  switch (kind) {
    case MYSHOT_FX_EXHAUST:
      a -= 8;
      y += fall;
      x += vx;
      scale += 0.05f;
      if (a <= 8) Delete();
      break;
    case MYSHOT_FX_SMOKE:
    case MYSHOT_FX_TRAIL:
      y += fall;
      a -= 8;
      scale += 0.1f;
      if (a <= 16) Delete();
      break;
    case MYSHOT_FX_TRAIL_UP:
      y -= fall * 0.5f;
      a -= 8;
      scale += 0.1f;
      if (a <= 16) Delete();
      break;
    case MYSHOT_FX_OPTION_LOST:
      FollowPod();
      a -= 8;
      scale += 0.2f;
      angle += 0.1f;
      if (a <= 16) Delete();
      break;
    case MYSHOT_FX_OPTION_BACK:
      FollowPod();
      a += 8;
      scale -= 0.2f;
      angle -= 0.1f;
      // Alpha starts at 0 and gains 8, so the 30th update reaches 240 and ends the effect, with
      // the scale down from 6.4 to about 0.4.
      if (a >= 239) {
        PlaySe(SE_OPT_ON2, 0, 1);
        Delete();
      }
      break;
    default: break;
  }
  alpha = static_cast<uint8_t>(a < 0 ? 0 : a > 255 ? 255 : a);
  RemoveOffScreen(kMargin, kMargin);
}

// When the pod is missing the position stays as it was, and MoveEffect ignores the result, so the
// effect plays on in place.
bool MyShot::FollowPod() {
  TaskEx* pod = TaskFindKind(TASK_OPTION, param);
  if (pod == nullptr) return false;
  x = pod->x;
  y = pod->y;
  return true;
}

// Walks the enemies until one is struck. hp starts equal to maxHp, so subtracting maxHp brings it
// to exactly 0 and ends the walk: a shot damages at most one enemy, even where several overlap.
void MyShot::HitTest() {
  if (g_stagePhase == PHASE_BOSS_FINALE) return;
  ForEachOfType(TASK_ENEMY, [this](TaskEx* enemy) {
    if (enemy->state == STATE_ENTERING || enemy->state == STATE_ENTERING_GLOW || enemy->state == STATE_PASS_SHOTS)
      return true;
    TaskInfo info;
    enemy->GetInfo(&info);
    if (!TaskHitTest(*this, info)) return true;
    direction = info.y >= y ? kDirAbove : kDirBelow;
    // These targets swallow the shot without taking damage, so DamageEnemy is skipped and hp is
    // cleared by hand.
    if (info.kind == 200 || info.maxHp == 9999.0f) {
      if (!Silent(kind)) PlaySe(SE_KINKIN, 0, 1);
      hp = 0.0f;
      return false;
    }
    if (!Silent(kind)) PlaySe(SE_BOMB01, 0, 1);
    ship_links::DamageEnemy(enemy, maxHp);
    hp -= maxHp;
    return hp != 0.0f;
  });
  if (IsLaser(kind) && param == kMyShotEraseFrame && hp > 0.0f) EraseBullets();
}

void MyShot::EraseBullets() {
  // hitW and hitH act as half sizes. A laser's 6 by 32 becomes a box reaching 6 to the sides and
  // 64 up and down, and the test below adds the bullet's own half sizes.
  const float left = x - hitW;
  const float right = x + hitW;
  const float top = y - hitH - kEraseReach;
  const float bottom = y + hitH + kEraseReach;
  ForEachOfType(TASK_ENEMYSHOT, [&](TaskEx* bullet) {
    for (int32_t k : kUnerasable) {
      if (bullet->kind == k) return true;
    }
    g_hitTestCount += 1;
    if (bullet->x + bullet->hitW > left && bullet->x - bullet->hitW < right && bullet->y - bullet->hitH < bottom &&
        bullet->y + bullet->hitH > top)
      bullet->Kill();
    return true;
  });
}

void MyShot::Draw(SpriteBatch* sprite) {
  const Rect src = SrcRect(srcRect);
  if (state == MYSHOT_STATE_FIRED || state == MYSHOT_STATE_FLYING) {
    const float cx = static_cast<float>(src.right - src.left) / 2.0f;
    const float cy = static_cast<float>(src.bottom - src.top) / 2.0f;
    if (kind == MYSHOT_NORMAL && dropShadow == 1) {
      float ox = 0.0f;
      float oy = 0.0f;
      bool shadow = false;
      // The angle is compared unwrapped. A shot fired upwards with 3pi/2 has a draw angle of pi
      // and falls in the second range, while the same direction given as -pi/2 yields -pi and
      // casts no shadow.
      if (angle > -0.785f && angle < 0.785f) {
        ox = 12.0f;
        oy = 12.0f;
        shadow = true;
      } else if (angle >= 3.141f && angle <= 3.926f) {
        ox = -12.0f;
        oy = -8.0f;
        shadow = true;
      }
      if (shadow)
        DrawSpriteTransformed(sprite, textureSlot, src, cx, cy, x + ox, y + oy, scale, scale, x, y, angle,
                              0x40000000u);
    }
    DrawSpriteScaled(sprite, textureSlot, src, cx, cy, x, y, scale, scale, angle, Argb(alpha));
  }
  // The flash lasts one Draw because the state moves on here. Missiles are left out and stay FIRED
  // until they are spent or removed, which is why Update accepts FIRED alongside FLYING.
  if (state == MYSHOT_STATE_FIRED && kind != MYSHOT_MISSILE) {
    DrawSprite(sprite, textureSlot, RegionRect(shot::kMuzzleFlash, 0), 12.0f, 12.0f, x, y, 0xFFFFFFFFu);
    state = MYSHOT_STATE_FLYING;
  } else if (state == MYSHOT_STATE_SPENT) {
    DrawSprite(sprite, textureSlot, RegionRect(shot::kHitSpark, 0), 12.0f, 12.0f, x, direction == kDirAbove ? y + 20.0f : y - 20.0f,
               0xA0FFFFFFu);
    state = MYSHOT_STATE_DONE;
  }
}
