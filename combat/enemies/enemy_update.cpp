// The ordinary enemy's frame: contact, the kind's movement, then the common
// tail (fire, cell animation, jet trail, stage drift, off-screen removal,
// entering glow).
#include <cmath>
#include <cstdlib>

#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_common.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/player/myshot.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

// ---------------------------------------------------------------------------
// The fire patterns.

enum class Aim : uint8_t { Fixed, Ship };
enum class Timer : uint8_t { Zero, Homing, Distance };
enum class Shape : uint8_t { Spread, Missile, TwinMuzzle };

// One row describes a whole volley: bullet i leaves at first + i * step, and Aim::Ship adds the
// aim angle and the jitter. Row 6 starts at -20 degrees and steps by 10, so its five bullets fan
// out at -20, -10, 0, 10 and 20 degrees around the line to the ship.
struct PatternRow {
  Shape shape;
  int32_t shotKind;
  int32_t count;
  Aim aim;
  float first;  // radians: the angle (Fixed) or the offset from the aim (Ship)
  float step;   // radians between bullets
  bool jitter;  // + j, (rand() % 11 - 5) degrees, drawn once
  float speed;
  Timer timer;
  int32_t sound;  // < 0: none
  float priority;
  bool needsPlayer;
};

constexpr float kShotPriority = 0.67f;
constexpr int32_t kHomingTimer = 300;

// Fire uses firePattern as the index, so the order of the rows matters. A row that aims at the
// ship needs needsPlayer set, because without a ship the aim falls back to 0.
constexpr PatternRow kPatterns[] = {
    /* 0 */ {Shape::Spread, SHOT_HEAVY, 1, Aim::Fixed, kPi / 2.0f, 0, false, 4, Timer::Zero, -1, kShotPriority, false},
    /* 1 */ {Shape::Spread, SHOT_SMALL_B, 16, Aim::Fixed, 0, 22.5f * kDeg, false, 4, Timer::Zero, -1, kShotPriority,
             false},
    /* 2 */ {Shape::Spread, SHOT_HOMING, 1, Aim::Ship, 0, 0, false, 8, Timer::Homing, SE_YUUDOU2, kShotPriority, true},
    /* 3 */ {Shape::Spread, SHOT_SMALL, 1, Aim::Ship, 0, 0, true, 6, Timer::Zero, -1, kShotPriority, true},
    /* 4 */ {Shape::Spread, SHOT_TRACKING, 1, Aim::Ship, 0, 0, false, 3, Timer::Distance, -1, kShotPriority, true},
    /* 5 */ {Shape::Spread, SHOT_SMALL_B, 5, Aim::Fixed, 70 * kDeg, 10 * kDeg, false, 4, Timer::Zero, -1,
             kShotPriority, false},
    /* 6 */ {Shape::Spread, SHOT_SMALL_B, 5, Aim::Ship, -20 * kDeg, 10 * kDeg, false, 3, Timer::Zero, -1,
             kShotPriority, true},
    /* 7 */ {Shape::Missile, KIND_MISSILE, 1, Aim::Fixed, 0, 0, false, 0, Timer::Zero, -1, 0.65f, false},
    /* 8 */ {Shape::TwinMuzzle, SHOT_SMALL, 2, Aim::Ship, 0, 0, true, 6, Timer::Zero, -1, kShotPriority, true},
    /* 9 */ {Shape::Spread, SHOT_SMALL, 3, Aim::Ship, -10 * kDeg, 10 * kDeg, false, 3, Timer::Zero, -1,
             kShotPriority, true},
    /* 10 */ {Shape::Spread, SHOT_ROUND_B, 1, Aim::Ship, 0, 0, true, 3, Timer::Zero, -1, kShotPriority, true},
    /* 11 */ {Shape::Spread, SHOT_CHARGE, 1, Aim::Ship, 0, 0, true, 3, Timer::Zero, SE_MM_POWER11, 0.71f, true},
    /* 12 */ {Shape::Spread, SHOT_SPINNER, 1, Aim::Ship, 0, 0, true, 3, Timer::Zero, -1, kShotPriority, true},
    /* 13 */ {Shape::Spread, SHOT_ROUND_C, 1, Aim::Ship, 0, 0, true, 3, Timer::Zero, -1, kShotPriority, true},
};

// The twin muzzles of pattern 8, either side of the aim.
constexpr float kMuzzleDistance = 12.0f;
constexpr float kMuzzleAngle = 0.785f;

// Fire requests wait until the enemy is this far down the screen.
constexpr float kFireLine = 32.0f;

// ---------------------------------------------------------------------------
// Removal bounds: w and h are half the source rectangle.

struct Bounds {
  float right, bottom, left, top;  // removed at x - w >= right, y - h >= bottom, x + w < left, y + h < top
};
// The whole sprite must be past the edge: a 32-pixel source rectangle has a half width of 16, so
// it goes at x >= 720 on the right and x < -80 on the left.
constexpr Bounds kScreenBounds{704.0f, 544.0f, -64.0f, -64.0f};
constexpr Bounds kWideBounds{896.0f, 544.0f, -256.0f, -64.0f};  // stages 4 and 6

bool BottomOnly(int32_t kind) { return (kind >= 600 && kind <= 700) || kind == 32 || kind == 11; }
// Honoured only outside stages 4 and 6; in those two the wide bounds apply to these kinds as well.
// BottomOnly is tested first and holds in every stage.
bool NeverRemoved(int32_t kind) { return kind == 34 || kind == 15 || kind == 803 || (kind >= 200 && kind <= 299); }
bool SideScrolling() { return g_stageNo == STAGE_4 || g_stageNo == STAGE_6; }

// The wrap of the ground kinds' wide view.
struct Wrap {
  float right, left, width;
};
constexpr Wrap kWrapStage4{784.0f, -176.0f, 960.0f};
constexpr Wrap kWrapStage6{944.0f, -304.0f, 1280.0f};

// Kinds that keep their own source rectangle.
bool OwnRect(int32_t kind) {
  return kind == 304 || kind == 81 || kind == 87 || kind == 220 || kind == 801 || kind == 802 || kind == 803 ||
         (kind >= 201 && kind <= 206);
}

constexpr int32_t kKeyLeft = 37;
constexpr int32_t kKeyRight = 39;
constexpr float kPushLeftX = 256.0f;
constexpr float kPushRightX = 384.0f;

constexpr int32_t kGlowMax = 184;

}  // namespace

// The order of the steps matters: shots leave from the position Move has just set, and Drift comes
// before the off-screen test so that the test sees the final x. Fire and Drift share the ship data
// gathered once in f.
void Enemy::Update() {
  if (g_gameMode == MODE_PAUSED) return;
  CollidePlayer();

  // Every enemy of a pass looks these up: found once per pass.
  static TaskSnapshot spawners(TASK_CONTROL_ENEMY);
  static TaskSnapshot backgrounds(TASK_BACKGROUND);
  Frame f;
  f.player = ShipSnapshot().First();
  if (f.player != nullptr) f.player->GetInfo(&f.ship);
  f.spawner = spawners.First() != nullptr;
  f.background = backgrounds.First();

  if (!Move(f)) return;
  // A deleted enemy (shot, rammed or self-destroyed this frame) neither
  // fires nor leaves: it would fire its pending shot or count as escaped.
  if (!alive) return;

  Fire(f);
  Animate();
  Trail();
  Drift(f);
  if (RemoveOffScreen()) return;
  Glow();
}

// Picks the movement by range of kind. Kinds in the gaps (negative, 225 to 299, above 803) are not
// moved here but return true, so they still fire, animate and can leave the screen. A false result
// skips all of that for this frame.
bool Enemy::Move(Frame& f) {
  if (kind >= 0 && kind < 80) return MoveFlying(f);
  if (kind >= 80 && kind <= 224) return MoveGround(f);
  if (kind >= 300 && kind <= 803) return MoveBackground(f);
  return true;
}

void Enemy::Fire(const Frame& f) {
  // At or above the line the request stays set and goes off once the enemy is lower. Past this
  // test it is cleared on every path, so a volley that lacks its ship or has an unknown pattern
  // number is lost, not postponed.
  if (!(y > kFireLine) || fireRequest != 1) return;
  if (firePattern >= 0 && firePattern < static_cast<int32_t>(std::size(kPatterns))) {
    const PatternRow& p = kPatterns[firePattern];
    const TaskInfo& ship = f.ship;
    const bool hasShip = f.player != nullptr;
    if (hasShip || !p.needsPlayer) {
      if (firePattern == FIRE_CHARGE) fireRequest = 0;
      if (p.sound >= 0) PlaySe(p.sound, 0, 1);
      const float aim = hasShip ? AimAngle(x, y, ship.x, ship.y) : 0.0f;
      const float j = p.jitter ? static_cast<float>(std::rand() % 11 - 5) * kDeg : 0.0f;
      int32_t timer = 0;
      if (p.timer == Timer::Homing) timer = kHomingTimer;
      if (p.timer == Timer::Distance) {
        const float dx = ship.x - x;
        const float dy = ship.y - y;
        timer = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy)) / 4;
      }
      switch (p.shape) {
        case Shape::Spread:
          for (int32_t i = 0; i < p.count; ++i) {
            const float offset = p.first + static_cast<float>(i) * p.step;
            // Only ship-aimed bullets get the jitter, and a volley shares one j, so the spacing
            // between its bullets is kept.
            const float a = p.aim == Aim::Ship ? aim + offset + j : offset;
            TaskNew<EnemyShot>(p.priority, p.shotKind, x, y, a, p.speed, timer, 0.0f);
          }
          break;
        // For this shape shotKind holds an enemy kind: the missile is a new Enemy with this same
        // update, not a bullet.
        case Shape::Missile: TaskNew<Enemy>(p.priority, p.shotKind, x, y, 0.0f); break;
        case Shape::TwinMuzzle: {
          const float a = aim + j;
          // The muzzles sit about 45 degrees either side of the aim, but both bullets fly at a, so
          // their paths are parallel. With the ship straight below, they start roughly 8.5 pixels
          // to each side and 8.5 lower.
          for (const float side : {kMuzzleAngle, -kMuzzleAngle}) {
            TaskNew<EnemyShot>(p.priority, p.shotKind, x + kMuzzleDistance * std::cos(a + side),
                               y + kMuzzleDistance * std::sin(a + side), a, p.speed, 0, 0.0f);
          }
          break;
        }
      }
    }
  }
  fireRequest = 0;
}

// Modes from -63 to 63 are caught first, then ANIM_NONE, then the loop table; whatever is left
// counts as banked, its sign choosing the side. A new loop mode therefore needs a value outside
// that range and a row in kLoops.
void Enemy::Animate() {
  const int32_t m = animMode;
  int32_t& t = animTimer;
  int32_t& c = cell;
  const int32_t b = animBase;
  // The looping rules: ticks per step, and when the loop starts again.
  struct Loop {
    int32_t mode;
    int32_t ticks;  // a step once t exceeds this
    int32_t wrapAbove;  // c = b when c % 8 > wrapAbove (-1: when c % 8 == 0)
  };
  static constexpr Loop kLoops[] = {
      {ANIM_LOOP8_FAST, 1, -1}, {ANIM_LOOP8, 3, -1}, {ANIM_LOOP4, 8, 3}, {ANIM_LOOP8_SLOW, 8, -1}, {ANIM_LOOP6, 8, 5}};

  if (m >= -63 && m <= 63) {
    if (++t > 10) {
      ++c;
      t = 0;
      // With a base that is a multiple of 8 the cells run from base + 2 to base + 5: the step from
      // column 5 to 6 takes off 4 and lands on 2 again.
      if (c % 8 >= 6) {
        c -= 4;
      } else if (c % 8 <= 1) {
        c = b + 2;
      }
    }
  } else if (m == ANIM_NONE) {
  } else {
    bool looped = false;
    for (const Loop& l : kLoops) {
      if (l.mode != m) continue;
      looped = true;
      if (++t > l.ticks) {
        ++c;
        t = 0;
        // With base 16 and wrapAbove 3 the cells are 16 to 19, because 20 % 8 is 4. With -1 all
        // eight are used, up to 23, because 24 % 8 is 0.
        if (l.wrapAbove < 0 ? c % 8 == 0 : c % 8 > l.wrapAbove) c = b;
      }
    }
    if (!looped) {
      // Banked: the near cell, the far cell, then back to the near one.
      const int32_t nearCell = m < 0 ? b + 1 : b + 6;
      const int32_t farCell = m < 0 ? b : b + 7;
      ++t;
      if (t < 20) {
        c = nearCell;
      } else if (t < 40) {
        c = farCell;
      } else if (kind == 70 || kind == 71) {
        c = farCell;
      } else {
        c = nearCell;
        t = 0;
      }
    }
  }

  if (OwnRect(kind)) return;
  // The sheet has 16 cells of 32 pixels to a row: cell 35 is column 3 of row 2, so its corner is
  // (96, 64).
  srcRect[0] = static_cast<float>(c % 16 * 32);
  srcRect[1] = static_cast<float>(c / 16 * 32);
  srcRect[2] = srcRect[0] + 32.0f;
  srcRect[3] = srcRect[1] + 32.0f;
}

void Enemy::Trail() {
  if (g_stageNo != STAGE_3 || g_stageFrame % 3 != 0) return;
  if (!(kind < 80 || (kind > 100 && kind != 207))) return;
  if (homeY > 0.0f) {
    TaskNew<MyShot>(0.41f, MYSHOT_FX_TRAIL, x, y + 30.0f, angle + 3.1415f, 0, 0.0f);
  } else {
    TaskNew<MyShot>(0.41f, MYSHOT_FX_TRAIL, x, y, angle, 0, 0.0f);
  }
}

void Enemy::Drift(const Frame& f) {
  if (!SideScrolling()) return;
  if ((kind >= 650 && kind <= 700 && kind != 652) || kind == 600) {
    const Wrap& w = g_stageNo == STAGE_4 ? kWrapStage4 : kWrapStage6;
    // x is rebuilt from homeX each frame, so a change Move made to x itself does not last for
    // these kinds. In stage 4, 700 + 100 gives 800, which wraps to -160.
    x = homeX + g_scrollX;
    if (x > w.right) x -= w.width;
    if (x < w.left) x += w.width;
    return;
  }
  if (f.player == nullptr || f.ship.state == STATE_PLAYER_DOWN) return;
  const bool entering = state == STATE_ENTERING || state == STATE_ENTERING_GLOW;
  const float push = entering ? f.ship.speed / 4.0f : f.ship.speed;
  // The comparison is exact, so the push works only while the ship stands at precisely this x. The
  // enemy then moves against the ship's direction. The jump from 800 to -200 stays inside
  // kWideBounds, so a pushed enemy comes round again instead of being removed.
  if (f.ship.x == kPushLeftX && f.ship.direction == kKeyLeft) {
    x += push;
    if (x > 800.0f) x = -200.0f;
  }
  if (f.ship.x == kPushRightX && f.ship.direction == kKeyRight) {
    x -= push;
    if (x < -200.0f) x = 800.0f;
  }
}

bool Enemy::RemoveOffScreen() {
  const float w = (srcRect[2] - srcRect[0]) / 2.0f;
  const float h = (srcRect[3] - srcRect[1]) / 2.0f;
  bool gone;
  if (BottomOnly(kind)) {
    gone = y - h >= kScreenBounds.bottom;
  } else if (!SideScrolling() && NeverRemoved(kind)) {
    gone = false;
  } else {
    const Bounds& b = SideScrolling() ? kWideBounds : kScreenBounds;
    gone = x - w >= b.right || y - h >= b.bottom || x + w < b.left || y + h < b.top;
  }
  if (!gone) return false;
  // Every class is deleted, but only classes 0 and 10 add to the escaped count.
  if (enemyClass == 0 || enemyClass == 10) {
    CountStat(STAT_ESCAPED);
  }
  Delete();
  return true;
}

void Enemy::Glow() {
  if (state == STATE_ENTERING_GLOW && glowAlpha < kGlowMax) glowAlpha += 8;
}
