/*
 * Runs the ship as an action machine and its parts as separate tasks that find it by lookup.
 * Entry, dive, back-off and climb pass once in that order; from then on attack, wait and the moves
 * take turns. The actions share counter, counter2 and fireTimer, so each hand-over has to leave
 * them as the next action expects. A part saves its spawn position as an offset at init and is
 * then placed from its leader on each update. In an arm or claw counter is the swing direction and
 * counter2 the fuse, unlike in the ship.
 */
#include "combat/bosses/boss2.h"

#include <cmath>
#include <cstdlib>

#include "combat/enemies/enemy.h"
#include "combat/large/enemy_m.h"
#include "combat/player/lifebar.h"
#include "core/audio/sound.h"
#include "core/data/sheets/bosses.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"

namespace {

// The thruster at rest shares its texels with two of the turret's cells.
constexpr Rect kThrusterAtRest{256, 0, 352, 96};
// The pictures of the arms and claws are 48 by 128, so the pivot lies at half their width and 24
// pixels above the lower edge: they turn about one end.
constexpr float kPivotX = 24.0f;
constexpr float kPivotY = 104.0f;
constexpr int32_t KIND_LAUNCHED_CRAFT = 32;

// Who joins the ship, and when (the ship's entry counter), as offsets from
// it that each part keeps.
enum class PartClass { Escort, Large, Gauge };
struct Assembly {
  int32_t atCounter;
  PartClass cls;
  int32_t kind;
  float x, y;
  float priority;
};
// atCounter has to lie between 1 and 50, the values the entry action passes to Assemble, each
// once. A row with 0 or 51 would not spawn.
constexpr Assembly kAssembly[] = {
    {1, PartClass::Escort, 201, 80.0f, 72.0f, 0.40f},
    {1, PartClass::Escort, 201, 80.0f, -72.0f, 0.40f},
    {1, PartClass::Escort, 203, 64.0f, 72.0f, 0.41f},
    {1, PartClass::Escort, 203, 64.0f, -72.0f, 0.41f},
    {1, PartClass::Escort, 202, -80.0f, 72.0f, 0.40f},
    {1, PartClass::Escort, 202, -80.0f, -72.0f, 0.40f},
    {1, PartClass::Escort, 204, -64.0f, 72.0f, 0.41f},
    {1, PartClass::Escort, 204, -64.0f, -72.0f, 0.41f},
    {1, PartClass::Escort, 205, 0.0f, -16.0f, 0.511f},
    {1, PartClass::Large, KIND_BOSS2_THRUSTER, -64.0f, 64.0f, 0.51f},
    {1, PartClass::Large, KIND_BOSS2_THRUSTER, 64.0f, 64.0f, 0.51f},
    {1, PartClass::Large, KIND_BOSS2_LEFT_ARM, 48.0f, -64.0f, 0.42f},
    {1, PartClass::Large, KIND_BOSS2_LEFT_CLAW, 0.0f, -64.0f, 0.415f},
    {1, PartClass::Large, KIND_BOSS2_RIGHT_ARM, -48.0f, -64.0f, 0.42f},
    {1, PartClass::Large, KIND_BOSS2_RIGHT_CLAW, 0.0f, -64.0f, 0.415f},
    {1, PartClass::Gauge, LIFEBAR_BOSS, 0.0f, 0.0f, 0.9f},
    {24, PartClass::Escort, 201, 64.0f, 0.0f, 0.39f},
    {24, PartClass::Escort, 202, -64.0f, 0.0f, 0.39f},
    {24, PartClass::Escort, 203, 48.0f, 0.0f, 0.40f},
    {24, PartClass::Escort, 204, -48.0f, 0.0f, 0.40f},
};

// Sixteen rows match at counter 1 and four at 24. The counter rises on each entry frame, so no row
// needs a flag to spawn just once. The gauge's x and y are not read.
void Assemble(int32_t atCounter) {
  for (const Assembly& a : kAssembly) {
    if (a.atCounter != atCounter) continue;
    switch (a.cls) {
      case PartClass::Escort:
        TaskNew<Enemy>(a.priority, a.kind, a.x, a.y, 0.0f);
        break;
      case PartClass::Large:
        TaskNew<EnemyM>(a.priority, a.kind, a.x, a.y, 0);
        break;
      case PartClass::Gauge:
        TaskNew<LifeBar>(a.priority, a.kind);
        break;
    }
  }
}

// The constructor values of the parts that differ by kind.
struct PartValues {
  int32_t kind;
  float hit;
  float hp;
  int32_t score;
  Rect src;
  float angle;
  int32_t counter;  // swing direction (1: rising)
  float shadow;
  int32_t pivot;
};
// The right arm starts at 2.0, above its upper bound of 1.57 in kSwings: its first step, to 2.02,
// flips the direction and it swings down into its range.
constexpr PartValues kParts[] = {
    {KIND_BOSS2_THRUSTER, 48.0f, 200.0f, 20000, kThrusterAtRest, 0.0f, 0, 1.0f, 0},
    {KIND_BOSS2_LEFT_ARM, 64.0f, 128.0f, 10000, {192, 256, 240, 384}, 5.0f, 1, 2.0f, 1},
    {KIND_BOSS2_LEFT_CLAW, 24.0f, 128.0f, 10000, {320, 128, 368, 256}, 1.0f, 1, 2.0f, 1},
    {KIND_BOSS2_RIGHT_ARM, 64.0f, 128.0f, 10000, {192, 256, 240, 384}, 2.0f, 1, 2.0f, 1},
    {KIND_BOSS2_RIGHT_CLAW, 24.0f, 128.0f, 10000, {320, 256, 368, 384}, 5.0f, 1, 2.0f, 1},
};

// The swing of the arms and claws: between the bounds by the step.
struct SwingRow {
  int32_t kind;
  float step, lower, upper;
};
// Angles are in radians and are not wrapped, so each range stays within one turn, 0 to 6.28.
constexpr SwingRow kSwings[] = {
    {KIND_BOSS2_LEFT_ARM, 0.02f, 4.71f, 6.28f},
    {KIND_BOSS2_LEFT_CLAW, 0.015f, 0.0f, 1.27f},
    {KIND_BOSS2_RIGHT_ARM, 0.02f, 0.0f, 1.57f},
    {KIND_BOSS2_RIGHT_CLAW, 0.025f, 5.01f, 6.28f},
};

void Swing(EnemyM& part) {
  for (const SwingRow& s : kSwings) {
    if (s.kind != part.kind) continue;
    // The left arm climbs from 5.0 by 0.02 and reaches 6.28 after about 64 frames; counter then
    // becomes 0 and it falls back towards 4.71. A thruster matches no row and keeps its angle.
    if (part.counter == 1) {
      part.angle += s.step;
      if (part.angle >= s.upper) part.counter = 0;
    } else {
      part.angle -= s.step;
      if (part.angle <= s.lower) part.counter = 1;
    }
    return;
  }
}

// The breath of the ship and the thrusters: 19 frames growing, 19
// shrinking, one at rest.
void Pulse(EnemyM& e) {
  // Growth and shrinkage must take the same number of frames, or the scale would creep away with
  // each breath.
  e.extraF += 1.0f;
  if (e.extraF < 20.0f) {
    e.scaleX += 0.001f;
    e.scaleY += 0.001f;
  } else if (e.extraF < 39.0f) {
    e.scaleX -= 0.001f;
    e.scaleY -= 0.001f;
  } else {
    e.extraF = 0.0f;
  }
}

struct ShipValues {
  float hp;
  int32_t score;
};
ShipValues ShipValuesNow() {
  switch (g_difficulty) {
    case DIFF_EASY: return {1000.0f, 40000};
    case DIFF_HARD: return {1200.0f, 60000};
    default: return {1100.0f, 50000};
  }
}

// Each range starts above the launch window in Attack: even the lowest value, 130 on hard, leaves
// 20 frames before the first craft at 110.
int32_t NextAttackTimer() {
  switch (g_difficulty) {
    case DIFF_EASY: return 150 + std::rand() % 50;
    case DIFF_HARD: return 130 + std::rand() % 30;
    default: return 140 + std::rand() % 40;
  }
}

// What the wait leads to, by rand() % 8.
constexpr int32_t kAfterWait[8] = {
    BOSS2_MOVE_RIGHT, BOSS2_MOVE_LEFT, BOSS2_MOVE_DOWN, BOSS2_MOVE_UP,
    BOSS2_MOVE_UP,    BOSS2_ATTACK,    BOSS2_ATTACK,    BOSS2_ATTACK,
};

// A move: one pixel a frame towards its bound, for at most `frames`
// frames; it ends early at the bound.
struct MoveRow {
  int32_t action;
  float dx, dy;
  int32_t frames;
  float bound;  // in the direction of the move
};
constexpr MoveRow kMoves[] = {
    {BOSS2_MOVE_LEFT, -1.0f, 0.0f, 100, 96.0f},
    {BOSS2_MOVE_RIGHT, 1.0f, 0.0f, 100, 544.0f},
    {BOSS2_MOVE_DOWN, 0.0f, 1.0f, 50, 480.0f},
    {BOSS2_MOVE_UP, 0.0f, -1.0f, 150, 150.0f},
};

// Whether the position has reached the bound of the move.
bool AtBound(const EnemyM& ship, const MoveRow& m) {
  // A row moves along one axis, and the sign of its step tells which side of the bound counts as
  // reached.
  if (m.dx < 0.0f) return ship.x <= m.bound;
  if (m.dx > 0.0f) return ship.x >= m.bound;
  if (m.dy > 0.0f) return ship.y >= m.bound;
  return ship.y <= m.bound;
}

void Move(EnemyM& ship, const MoveRow& m) {
  ++ship.counter2;
  if (!AtBound(ship, m)) {
    ship.x += m.dx;
    ship.y += m.dy;
  }
  // Tested again after the step, so the frame that reaches the bound also ends the move. From x
  // 150 a left move stops at 96 after 54 frames; from x 400 the frame limit stops it at 300.
  if (ship.counter2 >= m.frames || AtBound(ship, m)) {
    ship.action = BOSS2_ATTACK;
    ship.counter2 = 0;
  }
}

void Attack(EnemyM& ship) {
  --ship.fireTimer;
  // The timer meets 110, 100 and so on down to 50, which makes seven craft per attack; the strict
  // bounds shut out 120 and 40.
  if (ship.fireTimer > 40 && ship.fireTimer < 120 && ship.fireTimer % 10 == 0) {
    ship.fireRequest = 1;
    TaskNew<Enemy>(0.66f, KIND_LAUNCHED_CRAFT, ship.x, ship.y - 80.0f, 0.0f);
  }
  // The timer for the next attack is drawn now, since neither the wait nor the moves touch
  // fireTimer.
  if (ship.fireTimer < 0) {
    ship.action = BOSS2_WAIT;
    ship.counter2 = 0;
    ship.fireTimer = NextAttackTimer();
  }
}

void RunAction(EnemyM& ship) {
  switch (ship.action) {
    case BOSS2_ENTRY:
      if (ship.counter == 50) {
        ship.action = BOSS2_DIVE;
        ship.counter = 0;
        ship.counter2 = 240;
        return;
      }
      ++ship.counter;
      ship.y += g_scrollSpeed;
      Assemble(ship.counter);
      return;
    case BOSS2_DIVE:
      ++ship.counter;
      // counter2 comes in as 240, so the speed starts near 3.7 and falls evenly to 0 over 241
      // frames, about 445 pixels in all.
      ship.speed = static_cast<float>(ship.counter2) / 65.0f;
      --ship.counter2;
      ship.y += ship.speed;
      if (ship.speed <= 0.0f) {
        ship.action = BOSS2_BACK_OFF;
        ship.counter = 0;
        ship.counter2 = 0;
      }
      return;
    case BOSS2_BACK_OFF:
      ++ship.counter;
      // Rises about 75 pixels in 149 steps, then hangs still until counter passes 400.
      if (ship.counter < 150) ship.y -= 0.5f;
      if (ship.counter > 400) {
        ship.action = BOSS2_CLIMB;
        ship.counter = 0;
      }
      return;
    case BOSS2_CLIMB:
      ++ship.counter;
      // 219 steps take the ship about 274 pixels up, and it then holds until frame 301. fireTimer
      // is still the 300 from init, which makes the first attack the longest.
      if (ship.counter < 220) ship.y -= 1.25f;
      if (ship.counter > 300) {
        ship.action = BOSS2_ATTACK;
        ship.counter = 0;
        ship.counter2 = 0;
      }
      return;
    case BOSS2_ATTACK:
      Attack(ship);
      return;
    case BOSS2_WAIT:
      ++ship.counter2;
      // The roll gives up 2 chances in 8, each other move 1 and a new attack 3. counter2 must be 0
      // by then, as Move counts its frames in it.
      if (ship.counter2 > 150) {
        ship.counter2 = 0;
        ship.action = kAfterWait[std::rand() % 8];
      }
      return;
    default:
      for (const MoveRow& m : kMoves) {
        // Move may switch the action to BOSS2_ATTACK inside the loop; no row has that action, so
        // at most one move runs per frame.
        if (m.action == ship.action) Move(ship, m);
      }
      return;  // any other action: nothing
  }
}

// The leader a part follows: the ship for the thrusters and arms, its arm
// for a claw.
int32_t LeaderKind(int32_t kind) {
  if (kind == KIND_BOSS2_LEFT_CLAW) return KIND_BOSS2_LEFT_ARM;
  if (kind == KIND_BOSS2_RIGHT_CLAW) return KIND_BOSS2_RIGHT_ARM;
  return KIND_BOSS2;
}

bool IsClaw(int32_t kind) { return kind == KIND_BOSS2_LEFT_CLAW || kind == KIND_BOSS2_RIGHT_CLAW; }

// Follows the leader; false when it is gone.
bool Follow(EnemyM& part) {
  // Marked lost before the lookup, so the early return leaves the right value behind.
  part.action = kBoss2PartLost;
  LargeEnemy* leader = FindLeader({TASK_ENEMY}, {LeaderKind(part.kind)});
  if (leader == nullptr) return false;
  if (IsClaw(part.kind)) {
    // Minus 1.57 makes angle 0 point straight up: an arm at (272, 176) with angle 0 has its claw
    // at about (272, 96). The claw's own homeX and homeY play no part here.
    part.x = leader->x + 80.0f * std::cos(leader->angle - 1.57f);
    part.y = leader->y + 80.0f * std::sin(leader->angle - 1.57f);
  } else {
    // homeX is subtracted, so a positive offset lies left of the ship. The last term slides the
    // parts with the ship's height: with the ship at (320, 240) the left arm (48, -64) sits at
    // (272, 176); at y 480 it sits 10 pixels lower against the ship.
    part.x = leader->x - part.homeX;
    part.y = leader->y + part.homeY + (leader->y - 240.0f) / 24.0f;
  }
  part.action = kBoss2PartFound;
  // It flashes red while the ship burns.
  const LargeEnemy* ship = IsClaw(part.kind) ? FindLeader({TASK_ENEMY}, {KIND_BOSS2}) : leader;
  if (ship != nullptr && ship->state == STATE_BURNING) part.state = STATE_HIT;
  return true;
}

// The part's end once its leader is gone: it drifts with the scroll for the
// rest of its fuse, then explodes without points.
constexpr OrphanRule kFuseOut{0, false, SE_BOMB05, 2.5f, 0.5f, false};
bool FuseOut(EnemyM& part) {
  // The fuse burns while no leader is found. It starts at 0 to 49, so the parts blow up at
  // scattered times, after 1 to 50 frames.
  --part.counter2;
  part.y += g_scrollSpeed;
  return part.counter2 < 0 && RunOrphanRule(part, kFuseOut);
}

void CellCycles(EnemyM& part) {
  // Wrapping the timer before the division holds the cell index at 0 to 3. The arms keep the
  // picture from their init.
  ++part.animTimer;
  if (part.kind == KIND_BOSS2_THRUSTER) {
    if (part.animTimer >= 24) part.animTimer = 0;
    part.SetSrcRect(RegionRect(sheets::boss2::kThrusterCycle1010, part.animTimer / 6));
  } else if (IsClaw(part.kind)) {
    if (part.animTimer >= 32) part.animTimer = 0;
    const sheets::Region& claw =
        part.kind == KIND_BOSS2_LEFT_CLAW ? sheets::boss2::kLeftClaw1012 : sheets::boss2::kRightClaw1014;
    part.SetSrcRect(RegionRect(claw, part.animTimer / 8));
  }
}

}  // namespace

void Boss2ShipInit(EnemyM& ship) {
  const ShipValues v = ShipValuesNow();
  ship.hitW = 64.0f;
  ship.hitH = 88.0f;
  ship.speed = 1.5f;
  ship.hp = ship.maxHp = v.hp;
  ship.scoreValue = v.score;
  ship.firePattern = FIRE_SIDE_FAN5;
  ship.fireTimer = 300;
  ship.SetSrcRect(RegionRect(sheets::boss2::kShip10002, 0));
  ship.angle = 0.0f;
  ship.counter = 0;
  ship.counter2 = 80;
  ship.action = BOSS2_ENTRY;
  ship.shadowMode = 3.0f;
  ship.pivotMode = 0;
  ship.textureSlot = TEX_BOSS;
}

void Boss2PartInit(EnemyM& part) {
  for (const PartValues& v : kParts) {
    if (v.kind != part.kind) continue;
    part.hitW = part.hitH = v.hit;
    part.speed = 0.0f;
    part.hp = part.maxHp = v.hp;
    part.scoreValue = v.score;
    part.firePattern = FIRE_AIMED_PUFF;
    part.fireTimer = 999;
    part.SetSrcRect(v.src);
    part.angle = v.angle;
    part.counter = v.counter;
    part.counter2 = std::rand() % 50;
    part.action = 1;
    part.shadowMode = v.shadow;
    // The spawn position is the offset from the ship; it has to be saved before the first Follow
    // writes over x and y.
    part.homeX = part.x;
    part.homeY = part.y;
    part.pivotMode = v.pivot;
    part.textureSlot = TEX_BOSS;
  }
}

KindFlow Boss2ShipBehave(EnemyM& ship) {
  RunAction(ship);
  Pulse(ship);
  return KindFlow::Continue;
}

KindFlow Boss2PartBehave(EnemyM& part) {
  // A lost part goes on animating and swinging while its fuse burns; the update ends early once
  // FuseOut returns true.
  if (!Follow(part) && FuseOut(part)) return KindFlow::EndUpdate;
  CellCycles(part);
  if (part.kind == KIND_BOSS2_THRUSTER) Pulse(part);
  Swing(part);
  return KindFlow::Continue;
}

void Boss2PartPivot(const EnemyM& part, float* cx, float* cy) {
  // With pivotMode 0 the caller's cx and cy stay as they are.
  if (part.pivotMode == 0) return;
  *cx = kPivotX;
  *cy = kPivotY;
}
