// Enemy shots: the table of kinds, the motion rules, contact with the ship
// and the option pods, the removal margins, the animation and the drawing.
#include "combat/enemies/enemy_shot.h"

#include <cmath>
#include <cstdlib>

#include "combat/player/myshot.h"
#include "combat/player/option.h"
#include "combat/player/player.h"
#include "core/audio/sound.h"
#include "core/data/sheets/bosses.h"
#include "core/data/sheets/enemies.h"
#include "core/data/sheets/ui.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "platform/sprite.h"

namespace {

inline constexpr float kPi = 3.14159265f;
// Converts between flight and draw angles: the draw angle is normally the flight angle less a
// quarter turn, and the braking motion adds it back.
inline constexpr float kHalfPi = kPi / 2.0f;
inline constexpr float kDegToRad = kPi / 180.0f;

// Damage of a pod contact (the ship takes kDamageBullet, kind 7
// kDamageHeavy, which gets through the shield).
inline constexpr float kPodDamage = 255.0f;

// Priorities of what shots create.
inline constexpr float kTrailPriority = 0.66f;
inline constexpr float kChargeShotPriority = 0.6f;
inline constexpr float kMarkerTrailPriority = 0.41f;

// The ship's direction values while the field scrolls sideways.
inline constexpr int32_t kDirLeft = 37;
inline constexpr int32_t kDirRight = 39;
// Update compares the ship's x with these two columns by exact equality, so a ship that stops a
// fraction of a pixel away does not scroll the shots.
inline constexpr float kScrollColumnLeft = 256.0f;
inline constexpr float kScrollColumnRight = 384.0f;

// How a kind moves each update.
enum class Motion : uint8_t {
  Straight,
  Homing,      // kind 2
  Seeker,      // kinds 7, 11: homing, heading, trail 997
  Tracking,    // kind 4
  Spin,        // kinds 8, 14
  DropDash,    // kind 10
  Brake,       // kind 12
  LockOn,      // kind 13
  Particle,    // 888
  Drift,       // 992
  Fall,        // 993
  Streak,      // 994
  Puff,        // 995
  Charge,      // 996
  AfterImage,  // 991, 997
  LateImage,   // 998
  Flash,       // 999
};

// A picture of the kind table: cell `cell` of a region of the shared sheet
// layout.
struct Pic {
  // Not owned. It has to point at a region that lives as long as the program, as the sheet
  // constants do.
  const sheets::Region* region;
  int32_t cell;
};

// One row describes one kind. The constructor copies most of it into the shot, but Move and
// Animate look the row up again by kind on each update, so `motion` and `frames` are never stored
// in the shot.
struct ShotRow {
  int32_t kind;
  int32_t type;
  int32_t slot;
  Pic rect;                       // at construction
  // Animate asks for cells 0 to 3 of this region, so a region named here has to provide four
  // cells.
  const sheets::Region* frames;   // what the animation steps through; null: unchanged
  float hitW;
  float hitH;
  // A starting value: the constructor replaces it for kinds 888, 992, 995 and 997.
  float scale;
  // Counts contacts, since each one takes 1. Kind 0 starts at 5 and is used up by its fifth. Keep
  // these whole numbers, because the end is found by comparing with exactly 0.
  float hp;
  uint8_t alpha;
  // When false the shot draws at the angle argument less a quarter turn. Kind 996 relies on the
  // raw value, because it passes its draw angle on as the flight angle of the shot it fires.
  bool rawAngle;     // the draw angle keeps the angle argument
  bool ageFromZero;  // counter2 starts at 0 instead of the timer
  Motion motion;
};

namespace s8 = sheets::enemyshot8x16;
namespace s16 = sheets::enemyshot16x16;

// Kind 4 reads 16 x 16 cells over the 8 x 16 pictures of kinds 3 and 1, so
// it shows them in pairs.
constexpr sheets::Region kTrackingPairs{0, 0, 16, 16, 4, 16, 0, "kind 4 pairs"};
constexpr sheets::Region kShot15 = sheets::lifebar1::kLargeBulletShot15;
constexpr sheets::Region kParticle888 = sheets::bil1::kParticles888;

// Keeps the address of `r`, so pass a named constant; the pointer to a temporary would dangle.
constexpr Pic At(const sheets::Region& r, int32_t cell = 0) { return Pic{&r, cell}; }

// clang-format off
constexpr ShotRow kShotRows[] = {
  // kind              type            slot                rect at construction          frames                       box       scale  hp     alpha raw    age0   motion
  {SHOT_HEAVY,         TASK_ENEMYSHOT, TEX_ENEMYSHOT8X16,  At(s8::kKind0Heavy),          &s8::kKind0Heavy,            2, 2,     2.0f,  5,     255, false, false, Motion::Straight},
  {SHOT_SMALL_B,       TASK_ENEMYSHOT, TEX_ENEMYSHOT8X16,  At(s8::kKind1),               &s8::kKind1,                 2, 2,     1.0f,  1,     255, false, false, Motion::Straight},
  {SHOT_HOMING,        TASK_ENEMYSHOT, TEX_ENEMYSHOT16X16, At(s16::kKinds2_5PuffStart),  &s16::kKinds2_5PuffStart,    4, 4,     1.0f,  1,     255, false, false, Motion::Homing},
  {SHOT_SMALL,         TASK_ENEMYSHOT, TEX_ENEMYSHOT8X16,  At(s8::kKind3),               &s8::kKind3,                 2, 2,     1.0f,  1,     255, false, false, Motion::Straight},
  {SHOT_TRACKING,      TASK_ENEMYSHOT, TEX_ENEMYSHOT8X16,  At(kTrackingPairs),           &kTrackingPairs,             4, 4,     1.0f,  1,     255, false, false, Motion::Tracking},
  {SHOT_ROUND,         TASK_ENEMYSHOT, TEX_ENEMYSHOT16X16, At(s16::kKinds2_5PuffStart),  &s16::kKinds2_5PuffStart,    4, 4,     1.0f,  1,     255, false, false, Motion::Straight},
  {SHOT_ROUND_B,       TASK_ENEMYSHOT, TEX_ENEMYSHOT16X16, At(s16::kKind6),              &s16::kKind6,                4, 4,     1.0f,  1,     255, false, false, Motion::Straight},
  {SHOT_SEEKER,        TASK_ENEMYSHOT, TEX_ENEMYSHOT16X16, At(s16::kSeeker7_11AndTrail997), nullptr,                  2, 2,     1.0f,  9999,  0,   true,  false, Motion::Seeker},
  {SHOT_SPINNER,       TASK_ENEMYSHOT, TEX_ENEMYSHOT16X16, At(s16::kKind8Spinner),       &s16::kKind8Spinner,         4, 4,     1.0f,  1,     255, false, false, Motion::Spin},
  {SHOT_ROUND_C,       TASK_ENEMYSHOT, TEX_ENEMYSHOT16X16, At(s16::kKind9),              &s16::kKind9,                4, 4,     1.0f,  1,     255, false, false, Motion::Straight},
  {SHOT_DROP_DASH,     TASK_ENEMYSHOT, TEX_ENEMYSHOT16X16, At(s16::kKinds10_991_995_996), nullptr,                    4, 4,     2.25f, 9999,  0,   true,  false, Motion::DropDash},
  {SHOT_SEEKER_B,      TASK_ENEMYSHOT, TEX_ENEMYSHOT16X16, At(s16::kSeeker7_11AndTrail997), nullptr,                  2, 2,     1.0f,  9999,  0,   true,  false, Motion::Seeker},
  {SHOT_BRAKE,         TASK_ENEMYSHOT, TEX_ENEMYSHOT16X16, At(s16::kKind12),             &s16::kKind12,               2, 2,     1.0f,  1,     255, false, false, Motion::Brake},
  {SHOT_MARKER,        TASK_DECOR,     TEX_ENEMYSHOT16X16, At(s16::kLockOnMarker13),     nullptr,                     0, 0,     2.0f,  9999,  255, true,  false, Motion::LockOn},
  {SHOT_SPINNER_SMALL, TASK_ENEMYSHOT, TEX_ENEMYSHOT8X16,  At(s8::kKind14Spinner),       nullptr,                     1, 1,     1.0f,  1,     255, false, false, Motion::Spin},
  {SHOT_LARGE,         TASK_ENEMYSHOT, TEX_LIFEBAR,        At(kShot15),                  nullptr,                     12, 30,   1.0f,  2,     192, false, false, Motion::Straight},
  {SHOT_PARTICLE,      TASK_DECOR,     TEX_BG_B,           At(kParticle888),             &kParticle888,               2, 4,     1.0f,  1,     255, false, false, Motion::Particle},
  {SHOT_TRAIL,         TASK_DECOR,     TEX_ENEMYSHOT16X16, At(s16::kKinds10_991_995_996), &s16::kKinds10_991_995_996, 2, 2,     1.0f,  1,     255, true,  true,  Motion::AfterImage},
  {SHOT_DRIFT,         TASK_DECOR,     TEX_ENEMYSHOT16X16, At(s16::kDrift992),           &s16::kDrift992,             2, 4,     1.0f,  1,     255, false, false, Motion::Drift},
  {SHOT_FALL,          TASK_DECOR,     TEX_ENEMYSHOT8X16,  At(s8::kSparks993),           nullptr,                     2, 4,     1.0f,  1,     255, false, true,  Motion::Fall},
  {SHOT_STREAK,        TASK_DECOR,     TEX_ENEMYSHOT8X16,  At(s8::kStreak994),           &s8::kStreak994,             2, 4,     0.6f,  1,     255, false, true,  Motion::Streak},
  {SHOT_PUFF,          TASK_DECOR,     TEX_ENEMYSHOT16X16, At(s16::kKinds2_5PuffStart),  &s16::kKinds10_991_995_996,  2, 4,     1.0f,  1,     64,  false, true,  Motion::Puff},
  {SHOT_CHARGE,        TASK_DECOR,     TEX_ENEMYSHOT16X16, At(s16::kKinds10_991_995_996), &s16::kKinds10_991_995_996, 2, 4,     10.0f, 1,     0,   true,  true,  Motion::Charge},
  {SHOT_TRAIL_SCALED,  TASK_DECOR,     TEX_ENEMYSHOT16X16, At(s16::kSeeker7_11AndTrail997), &s16::kSeeker7_11AndTrail997, 2, 2, 1.0f,  1,     255, true,  true,  Motion::AfterImage},
  {SHOT_AFTERIMAGE,    TASK_DECOR,     TEX_ENEMYSHOT16X16, At(s16::kAfterImage998),      &s16::kAfterImage998,        2, 4,     1.0f,  1,     0,   true,  true,  Motion::LateImage},
  {SHOT_FLASH,         TASK_DECOR,     TEX_ENEMYSHOT16X16, At(s16::kKind12, 1),          nullptr,                     2, 4,     1.0f,  1,     96,  false, false, Motion::Flash},
};
// clang-format on

// The picture of kinds 888 and 992 while their counter is below 64.
constexpr Pic kParticleQuiet = At(kParticle888, 0);
constexpr Pic kDriftQuiet = At(s16::kDrift992, 3);
// Compared with counter2, which the two kinds reload with 50 to 399 once it drops below 0. Each
// cycle therefore ends in a quiet stretch, and a reload below 64 begins in one.
inline constexpr int32_t kQuietBelow = 64;

// The box an unknown kind keeps (it flies as kind 3 otherwise).
inline constexpr float kDefaultHitW = 2.0f;
inline constexpr float kDefaultHitH = 4.0f;

// Returns null for a kind outside the table, which lets the constructor tell an unknown kind from
// a real kind 3.
const ShotRow* RowOf(int32_t kind) {
  for (const ShotRow& row : kShotRows) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// The fallback is dereferenced unchecked, so the SHOT_SMALL row must stay in the table.
const ShotRow& RowFor(int32_t kind) {
  const ShotRow* row = RowOf(kind);
  return row != nullptr ? *row : *RowOf(SHOT_SMALL);
}

// Copies the cell's edges into the shot as left, top, right, bottom. The picture then stays as it
// is until the next call.
void SetRect(float rect[4], const sheets::Region& region, int32_t cell) {
  const Rect r = RegionRect(region, cell);
  rect[0] = static_cast<float>(r.left);
  rect[1] = static_cast<float>(r.top);
  rect[2] = static_cast<float>(r.right);
  rect[3] = static_cast<float>(r.bottom);
}

// Alpha less step, stopping at 0 instead of wrapping.
uint8_t Faded(uint8_t alpha, uint8_t step) { return alpha > step ? static_cast<uint8_t>(alpha - step) : 0; }

// After-images end on their 32nd update.
inline constexpr int32_t kAfterImageLife = 32;

// Goes by task type and not by kind, because the lock-on marker starts as decor and becomes a
// bullet in mid-life.
bool IsBullet(int32_t type) { return type == TASK_ENEMYSHOT; }

// The kinds that draw from slot 3 with a drop shadow in scenes 2 and 3.
bool HasShadow(int32_t kind) {
  return kind == SHOT_HEAVY || kind == SHOT_SMALL_B || kind == SHOT_SMALL || kind == SHOT_TRACKING ||
         kind == SHOT_SPINNER_SMALL;
}
bool ShadowScene(int32_t scene) { return scene == STAGE_2 || scene == STAGE_3; }

// The drop shadow's offset by draw angle: the first row whose bound the
// angle lies below (or at, for the one inclusive bound).
struct ShadowRow {
  // Rows are tried from the top, so bounds must not decrease. The second row repeats the first
  // bound inclusively and so catches just an angle equal to it.
  float bound;
  bool inclusive;
  float dx;
  float dy;
};
constexpr ShadowRow kShadowRows[] = {
    {-0.785f, false, -8, 12}, {-0.785f, true, 8, -12}, {0.785f, false, 12, 12}, {2.355f, false, 8, -12},
    {3.141f, false, 4, -12}, {3.926f, false, -12, -8}, {4.71f, false, -12, 4},   {5.495f, false, 32, 4},
};
// Taken by angles of 5.495 and above. Angles are not wrapped first, so one that keeps growing
// stays on this row.
constexpr ShadowRow kShadowLast{0.0f, false, -32, -32};
inline constexpr uint32_t kShadowColour = 0x40000000u;

}  // namespace

// The contact calls into the ship and the pods.
namespace {

// The cast is unchecked: the task handed in must really be a Player.
void HitShip(TaskEx* ship, float damage) { static_cast<Player*>(ship)->Damage(damage); }

// Also an unchecked cast; it holds because the pods come from a snapshot of TASK_OPTION tasks.
void HitPod(TaskEx* pod, float damage) { static_cast<option*>(pod)->Damage(damage); }

void NewMarkerTrail(float px, float py) {
  TaskNew<MyShot>(kMarkerTrailPriority, MYSHOT_FX_TRAIL, px, py, 0.0f, 0, 0.0f);
}

}  // namespace

// Takes the draw angle, not the flight angle. A shot flying straight down has draw angle 0, fails
// the two -0.785 rows, lies below 0.785 and gets the offset (12, 12).
ShadowOffset EnemyShotShadowOffset(float a) {
  const float ad = a;
  for (const ShadowRow& row : kShadowRows) {
    if (row.inclusive ? ad <= row.bound : ad < row.bound) return ShadowOffset{row.dx, row.dy};
  }
  return ShadowOffset{kShadowLast.dx, kShadowLast.dy};
}

// The order of the tests matters: stage 6 comes last, so its 64 replaces the 96 of a boss phase
// instead of adding to it. The bottom margin is independent of both.
EnemyShotMargins EnemyShotMarginsNow() {
  EnemyShotMargins m{0.0f, 0.0f};
  if (g_stagePhase == PHASE_BOSS) m.sides = 96.0f;
  if (g_stageNo == STAGE_BONUS) m.bottom = 160.0f;
  if (g_stageNo == STAGE_6) m.sides = 64.0f;
  return m;
}

// Works in three layers, each overriding the one before: general defaults from the arguments, the
// kind's table row, then the switch for kinds with random or size-dependent values. Moving a layer
// would let defaults overwrite the kind's own values.
EnemyShot::EnemyShot(int32_t shotKind, float px, float py, float shotAngle, float shotSpeed, int32_t timer,
                     float size) noexcept {
  x = px;
  y = py;
  type = TASK_ENEMYSHOT;
  hitW = kDefaultHitW;
  hitH = kDefaultHitH;
  speed = shotSpeed;
  hp = maxHp = 1.0f;
  velX = std::cos(shotAngle) * shotSpeed;
  velY = std::sin(shotAngle) * shotSpeed;
  // Animate counts this down and steps once it falls below 0, so the first picture change comes on
  // the seventh update.
  counter = 6;
  cell = 0;
  // The meaning depends on the motion: steering time left for homing and tracking, the delay of
  // the marker, or an age that counts up for after-images and streaks.
  counter2 = timer;
  angle = shotAngle - kHalfPi;
  scale = 1.0f;

  const ShotRow* known = RowOf(shotKind);
  const ShotRow& row = known != nullptr ? *known : RowFor(SHOT_SMALL);
  // Stores the row's kind and not the argument, so an unknown kind is a true kind 3 in every later
  // lookup.
  kind = row.kind;
  type = row.type;
  textureSlot = row.slot;
  SetRect(srcRect, *row.rect.region, row.rect.cell);
  // An unknown kind skips this and keeps the default 2 by 4 box, where a real kind 3 gets 2 by 2.
  if (known != nullptr) {
    hitW = row.hitW;
    hitH = row.hitH;
  }
  scale = row.scale;
  hp = maxHp = row.hp;
  alpha = row.alpha;
  if (row.rawAngle) angle = shotAngle;
  if (row.ageFromZero) counter2 = 0;

  switch (kind) {
    case SHOT_PARTICLE: {
      // Gives 0.2, 0.3, 0.4 or 0.5. The scale is also added to the scroll speed, so larger
      // particles fall faster and look nearer.
      scale = static_cast<float>(std::rand() % 4) / 10.0f + 0.2f;
      speed = scale + g_scrollSpeed;
      velX = 0.15f - static_cast<float>(std::rand() % 5) / 20.0f;
      constexpr float kDrift[3] = {0.00015f, -0.0015f, 0.0f};
      velY = kDrift[std::rand() % 3];
      angle = 0.0f;
      counter2 = std::rand() % 300 + 50;
      break;
    }
    case SHOT_DRIFT: {
      // Gives 1.0 to 1.4 in steps of 0.1. Here the scale is subtracted from the scroll speed, so
      // larger glows fall more slowly, and they rise when the scroll speed is below their scale.
      scale = static_cast<float>(std::rand() % 5) / 10.0f + 1.0f;
      speed = g_scrollSpeed - scale;
      velX = 0.3f - static_cast<float>(std::rand() % 7) / 10.0f;
      constexpr float kDrift[3] = {0.0025f, -0.0025f, 0.0f};
      // Not a vertical speed for this kind: Move adds it to the scale, so the glow slowly grows,
      // shrinks or keeps its size.
      velY = kDrift[std::rand() % 3];
      angle = 0.0f;
      counter2 = std::rand() % 300 + 50;
      break;
    }
    case SHOT_FALL:
      // The row has no animation frames, so the cell picked here stays for the spark's whole life.
      cell = std::rand() % 4;
      SetRect(srcRect, *row.rect.region, cell);
      break;
    case SHOT_PUFF:
      scale = size;
      // Besides turning the picture, the angle serves as the size at which Move ends the puff. A
      // size of 2 grows from 2 to 3.
      angle = 1.5f * size;
      break;
    case SHOT_TRAIL_SCALED:
      scale = size;
      break;
    default:
      break;
  }
}

// Contact is tested before motion, at the place where the shot was last drawn. A shot used up by a
// contact is deleted on the same update, before it can move or leave another trail.
void EnemyShot::Update() {
  // Returning first freezes every counter too, so timers and fades resume where they stopped.
  if (g_gameMode == MODE_PAUSED) return;
  CollidePlayer();
  if (hp == 0.0f) {
    Delete();
    return;
  }
  // False means Delete has already been called, so nothing more may be done with the shot on this
  // update.
  if (!Move()) return;
  // In these stages the shots shift with the field. A ship at the left column and heading left
  // pushes them right by its own speed, and the right column mirrors this.
  if (g_stageNo == STAGE_4 || g_stageNo == STAGE_6) {
    TaskEx* ship = TaskFind<TaskEx>(TASK_PLAYER, 0);
    // This leaves the whole update: with no ship in these stages, the margin test and the
    // animation are skipped as well.
    if (ship == nullptr) return;
    if (ship->state != STATE_PLAYER_DOWN) {
      if (ship->x == kScrollColumnLeft && ship->direction == kDirLeft) x += ship->speed;
      if (ship->x == kScrollColumnRight && ship->direction == kDirRight) x -= ship->speed;
    }
  }
  const EnemyShotMargins m = EnemyShotMarginsNow();
  // Without margins a shot goes at x of 657 or more, y of 497 or more, x below -17 or y below -33.
  // A boss phase with 96 at the sides moves the x limits to 753 and -113 and the top to -129.
  if (x - 1.0f >= 656.0f + m.sides || y - 1.0f >= 496.0f + m.bottom || x + 1.0f < -16.0f - m.sides ||
      y + 1.0f < -32.0f - m.sides) {
    Delete();
    return;
  }
  Animate();
}

// Picks the rule from the kind's row. The ship is looked up once here, and each rule that needs it
// must cope with there being none.
bool EnemyShot::Move() {
  TaskInfo ship;
  const bool haveShip = ShipInfo(&ship);
  const ShotRow& row = RowFor(kind);
  switch (row.motion) {
    case Motion::Straight:
      MoveStraight();
      break;
    case Motion::Homing:
      Home(haveShip ? &ship : nullptr, false);
      MoveStraight();
      break;
    case Motion::Seeker:
      Home(haveShip ? &ship : nullptr, true);
      MoveStraight();
      // The seeker's own alpha is 0, so these pictures are all the player sees of it. They have
      // speed 0 and stay where they were left, one for each update.
      TaskNew<EnemyShot>(kTrailPriority, SHOT_TRAIL_SCALED, x, y, angle, 0.0f, 0, 1.0f);
      break;
    case Motion::Tracking:
      // Each re-aim spends one count, and the velocity then stays as last set, so the shot flies
      // on straight. Without a ship no count is spent. A negative timer never meets 0 and would
      // keep tracking.
      if (counter2 != 0 && haveShip) {
        const float a = AimAngle(x, y, ship.x, ship.y);
        velX = std::cos(a) * speed;
        velY = std::sin(a) * speed;
        counter2 -= 1;
      }
      MoveStraight();
      break;
    case Motion::Spin:
      MoveStraight();
      // Turns the picture alone; the flight path comes from velX and velY.
      angle += 0.1f;
      break;
    case Motion::DropDash:
      if (haveShip) {
        if (state == STATE_NORMAL) {
          // The band is 16 pixels high in all, so a fall of less than 16 per update cannot step
          // over it. Nothing else starts the dash.
          if (std::fabs(ship.y - y) < 8.0f) {
            angle = 1.57f;
            PlaySe(SE_LLOCK, 0, 1);
            // The side is chosen once and never corrected, so the ship can dodge by changing
            // height. An equal x goes left.
            state = x < ship.x ? SHOT_STATE_DASH_RIGHT : SHOT_STATE_DASH_LEFT;
          } else {
            y += speed;
          }
        } else if (state == SHOT_STATE_DASH_RIGHT) {
          x += speed;
        } else if (state == SHOT_STATE_DASH_LEFT) {
          x -= speed;
        }
      }
      TaskNew<EnemyShot>(kTrailPriority, SHOT_TRAIL, x, y, angle, 0.0f, 0, 2.0f);
      break;
    case Motion::Brake: {
      // A shot made at speed 3 needs about 80 updates to come down to 1. One made at 1 or slower
      // keeps its speed.
      if (speed > 1.0f) speed -= 0.025f;
      // Recovers the flight angle from the draw angle, so anything that turned the picture of this
      // kind would also turn its path.
      const float a = angle + kHalfPi;
      velX = std::cos(a) * speed;
      velY = std::sin(a) * speed;
      MoveStraight();
      break;
    }
    case Motion::LockOn:
      scale -= 0.03f;
      counter2 -= 1;
      // Arms the marker by changing its type, which CollidePlayer checks from the next update on.
      // With a timer of 30 this happens on update 25 and the marker goes on update 31. A timer of
      // 5 or less skips this value, and the marker never becomes a bullet.
      if (counter2 == 5) {
        type = TASK_ENEMYSHOT;
        PlaySe(SE_LOCKON, 0, 1);
      }
      if (counter2 < 0) {
        NewMarkerTrail(x - 8.0f, y);
        NewMarkerTrail(x + 8.0f, y);
        Delete();
        return false;
      }
      break;
    case Motion::Particle:
      // Read afresh each time, so particles follow a change of scroll speed, while the glows of
      // kind 992 keep the speed they were made with.
      speed = scale + g_scrollSpeed;
      y += speed;
      x += velX;
      counter2 -= 1;
      if (counter2 < 0) counter2 = std::rand() % 350 + 50;
      break;
    case Motion::Drift:
      counter2 -= 1;
      y += speed;
      x += velX;
      scale += velY;
      if (counter2 < 0) counter2 = std::rand() % 350 + 50;
      break;
    case Motion::Fall:
      // The margin test in Update normally acts first, at 497. This limit matters where the bonus
      // stage lowers that edge to 657.
      if (y >= 500.0f) {
        Delete();
        return false;
      }
      y += speed;
      break;
    case Motion::Streak:
      counter2 += 1;
      // Allows nine moves; the tenth update deletes the streak.
      if (counter2 >= 10) {
        Delete();
        return false;
      }
      MoveStraight();
      break;
    case Motion::Puff:
      // Below stage number 100 a puff is brief: size 1 grows to 1.5 in about five updates. From
      // 100 up it grows at half the rate to 4.5, in about 70 updates, and its alpha holds at 1
      // instead of reaching 0.
      if (g_stageNo < 100) {
        if (scale >= angle) {
          Delete();
          return false;
        }
        alpha = Faded(alpha, 5);
        scale += 0.1f;
      } else {
        if (scale >= angle + 3.0f) {
          Delete();
          return false;
        }
        scale += 0.05f;
        if (alpha > 1) alpha -= 1;
      }
      break;
    case Motion::Charge:
      // From scale 10 this shrinks for 19 updates, reaching 0.5 with alpha 95, and the twentieth
      // update fires the seeker and removes the sign.
      if (scale > 0.5f) {
        alpha = alpha < 250 ? static_cast<uint8_t>(alpha + 5) : 255;  // never wraps
        scale -= 0.5f;
      } else {
        TaskNew<EnemyShot>(kChargeShotPriority, SHOT_SEEKER, x, y, angle, 8.0f, 250, 0.0f);
        PlaySe(SE_MM_GUN10, 0, 1);
        Delete();
        return false;
      }
      break;
    case Motion::AfterImage:
    case Motion::LateImage:
      counter2 += 1;
      // The age is tested before moving and fading, so the picture is shown at ages 1 to 31. At 31
      // the alpha is still 32 for the bright kinds (212 less 30 times 6) and 12 for the late one.
      if (counter2 >= kAfterImageLife) {
        Delete();
        return false;
      }
      MoveStraight();
      if (row.motion == Motion::AfterImage) {
        // Bright at once, then fading.
        alpha = counter2 == 1 ? 212 : Faded(alpha, 6);
      } else {
        // Hidden for two updates, then fading from 96.
        alpha = counter2 < 3 ? 0 : counter2 == 3 ? 96 : Faded(alpha, 3);
      }
      break;
    case Motion::Flash:
      if (scale >= 80.0f) {
        Delete();
        return false;
      }
      counter2 += 2;
      alpha = Faded(alpha, 1);
      // The integer division makes the growth speed up in steps. From a timer of 0 the first four
      // updates add nothing, the next five add 1 each, the next five 2. Scale passes 80 on update
      // 30, and update 31 deletes the flash.
      scale += static_cast<float>(counter2 / 10);
      break;
  }
  return true;
}

void EnemyShot::MoveStraight() {
  x += velX;
  y += velY;
}

// Changes the velocity alone; the caller must follow with MoveStraight. The timer drops even
// without a ship, and a timer of 250 steers on 249 updates. Afterwards the last velocity stands.
void EnemyShot::Home(const TaskInfo* ship, bool heading) {
  counter2 -= 1;
  if (counter2 <= 0 || ship == nullptr) return;
  const float theta = HomingBearing(x, y, ship->x, ship->y) * kDegToRad;
  const float dx = ship->x - x;
  const float dy = ship->y - y;
  // The aim used when the shot lies exactly on the ship: straight down at full speed, which avoids
  // dividing by a distance of 0.
  float wx = 0.0f;
  float wy = speed;
  const float dist = std::sqrt(dx * dx + dy * dy);
  if (dist != 0.0f) {
    wx = speed * (dx / dist);
    wy = speed * (dy / dist);
  }
  // Passes the present velocity along with the one that would lead straight to the ship at full
  // speed; the result replaces the present one.
  const HomingTurn turn = TurnHoming(velX, velY, theta, dx, dy, wx, wy);
  velX = turn.vx;
  velY = turn.vy;
  // For seekers this matters through the trail, which copies the angle into each picture it
  // leaves.
  if (heading) angle = std::atan2(turn.headY, turn.headX) - 1.5f;
}

void EnemyShot::Animate() {
  counter -= 1;
  if (counter >= 0) return;
  // Advances even for kinds without frames, whose source rectangle is left alone by the return
  // below.
  cell = (cell + 1) % 4;
  counter = 6;
  const sheets::Region* frames = RowFor(kind).frames;
  if (frames == nullptr) return;
  const Pic* quiet = kind == SHOT_PARTICLE ? &kParticleQuiet : kind == SHOT_DRIFT ? &kDriftQuiet : nullptr;
  // Tested at an animation step and not on each update, so the change to or from the quiet picture
  // can lag the counter by up to six updates.
  if (quiet != nullptr && counter2 < kQuietBelow) {
    SetRect(srcRect, *quiet->region, quiet->cell);
  } else {
    SetRect(srcRect, *frames, cell);
  }
}

// Damage goes out first and then the shot loses 1 hp, so the contact that uses it up still hurts.
// No earlier contact is remembered: a shot with hp left that still overlaps on the next update
// hits again.
void EnemyShot::CollidePlayer() {
  if (!IsBullet(type)) return;
  const bool walked = ForEachShipHit(*this, [this](TaskEx& ship) {
    // Kind 11 moves just like kind 7 but deals the ordinary bullet damage.
    HitShip(&ship, kind == SHOT_SEEKER ? kDamageHeavy : kDamageBullet);
    if (hp != 0.0f) {
      hp -= 1.0f;
      // Returning false ends the walk, so a used-up shot hits nobody else.
      if (hp == 0.0f) return false;
    }
    return true;
  });
  // A shot used up on a ship must not go on to hit the pods.
  if (!walked) return;
  // Every bullet of a pass tests the same pods: found once per pass.
  static TaskSnapshot pods(TASK_OPTION);
  pods.ForEach([&](TaskEx& pod) {
    // Returning true passes over a downed pod and carries on with the next one.
    if (pod.state == STATE_PLAYER_DOWN) return true;
    TaskInfo info;
    pod.GetInfo(&info);
    if (!TaskHitTest(*this, info)) return true;
    HitPod(&pod, kPodDamage);
    if (hp != 0.0f) {
      hp -= 1.0f;
      if (hp == 0.0f) return false;
    }
    return true;
  });
}

void EnemyShot::Draw(SpriteBatch* sprite) {
  const Rect src = SrcRect(srcRect);
  // Half the source size, used as the sprite's centre so that x and y mark the middle of the
  // picture and rotation leaves it in place.
  const float cx = static_cast<float>(src.right - src.left) / 2.0f;
  const float cy = static_cast<float>(src.bottom - src.top) / 2.0f;
  const bool shadowed = HasShadow(kind);
  // The shadow's position is divided by the scale, so a scale of 0 has to be kept out here.
  if (shadowed && ShadowScene(g_stageNo) && scale > 0.0f) {
    const ShadowOffset off = EnemyShotShadowOffset(angle);
    // Drawn before the shot itself, so that the shot covers its shadow where they overlap.
    DrawSpriteTransformed(sprite, TEX_ENEMYSHOT8X16, src, cx, cy, (x + off.dx) / scale, (y + off.dy) / scale, scale,
                          scale, x, y, angle, kShadowColour);
  }
  DrawSpriteScaled(sprite, shadowed ? TEX_ENEMYSHOT8X16 : textureSlot, src, cx, cy, x, y, scale, scale, angle,
                   Argb(alpha));
}
