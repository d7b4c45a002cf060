#include "tests/playthrough/player_like_pilot.h"

#include <algorithm>
#include <cmath>

#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "platform/doubles/doubles.h"
#include "scenes/stages/object.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"

namespace playthrough {
namespace {

// How far past the present the pilot follows what it saw moving: a glance
// ahead along each bullet's line, as a player reads a stream coming in.
constexpr int kGlance = 8;
// Walls falling at least this fast are watched this far above the ship.
constexpr float kFallingWall = 2.0f;
constexpr float kFallingReach = 240.0f;
constexpr int kFallingTurns = 24;
constexpr float kSideStep = 8.0f;
constexpr float kShipHalf = 4.0f;
// The room it keeps: more than the scripted pilot, since what it sees is old.
constexpr float kRoom = 8.0f;
constexpr float kHomeY = 400.0f;
constexpr float kBossY = 380.0f;
// Kinds from here on are the large craft (ordinary enemies below).
constexpr int32_t kFirstLargeKind = 90;
// The half size of a lock-on sign as drawn.
constexpr float kMarkerHalf = 8.0f;
// Kinds from here on are the bosses' machines and their parts.
constexpr int32_t kFirstMachineKind = 1000;
// A machine is drawn bigger than the part of it that hurts, and a
// player keeps clear of what is drawn.
constexpr float kBodyRoom = 24.0f;
// The gap a player leaves between the ship and a large craft while waiting
// for a chance to shoot it (one that steers at the ship comes on slowly).
constexpr float kWantClear = 110.0f;
// The gap a player leaves below a gun (or any craft): close under one, its
// aimed shots come faster than a player reacts.
constexpr float kWantClearOfGuns = 100.0f;
// The giant see-through ship of stage 3: scenery, but it fires from its
// nose, so a player keeps clear of its drawn hull (nose 200 px above it).
constexpr int32_t kGiantShipKind = 1042;
constexpr float kGiantHalfW = 96.0f, kGiantHalfH = 150.0f, kGiantCentreUp = 100.0f;
constexpr float kNoseColumnHalf = 40.0f, kWantClearOfNose = 90.0f;
// Keeping this far from the side edges leaves a way out.
constexpr float kEdgeRoom = 100.0f;
// Guns that aim at the ship and hold their fire while it is close: a
// player seeing a few of them goes in under them and keeps moving sideways
// in steady sweeps, so that each shot from the far ones goes where the
// ship was.
constexpr int32_t kAimingGunKind = 207;
constexpr int kGunsToSweepFrom = 3;
constexpr float kSweepHalf = 80.0f;

// Missiles, known by their look (the giant ship's darts turn into them): a
// player knows one turns after the ship, so does not trust where it points.
constexpr int32_t kDartKind = 34;
bool Homing(int32_t kind) { return kind == KIND_MISSILE || kind == kDartKind; }
// A missile on the screen this near and coming on: a player keeps moving
// sideways across its path, never waiting in line with it.
constexpr float kMissileNear = 220.0f;
// The gap a player leaves around solid scenery drifting over the field.
constexpr float kWantClearOfScenery = 48.0f;

void Press(uint8_t* keys, int dik) { keys[dik] = 0x80; }

// Injects the main shot and the arrows for a move (-1, 0, 1 on each axis).
void Hold(uint8_t* keys, int mx, int my) {
  if (mx < 0) Press(keys, harness::kDikLeft);
  if (mx > 0) Press(keys, harness::kDikRight);
  if (my < 0) Press(keys, harness::kDikUp);
  if (my > 0) Press(keys, harness::kDikDown);
  plat::InjectKeyboard(keys);
}

}  // namespace

void PlayerLikePilot::Look(Picture& out) const {
  out = Picture{};
  Task* head = g_taskHead;
  if (head == nullptr) return;
  Task* t = head;
  do {
    const TaskEx* e = static_cast<const TaskEx*>(t);
    const auto* marker = e->kind == SHOT_MARKER ? dynamic_cast<const EnemyShot*>(e) : nullptr;
    if (marker != nullptr) {
      // A lock-on sign stands still and is armed where it stands a moment
      // later: a player leaves the spot it marks.
      out.threats.push_back({e->x, e->y, 0.0f, 0.0f, kMarkerHalf, kMarkerHalf, e->kind, false});
    } else if (e->type == TASK_ENEMYSHOT) {
      // Most are bullets; the stage-5 rival's beams are enemies that hurt as bullets do.
      const auto* s = dynamic_cast<const EnemyShot*>(e);
      const float vx = s != nullptr ? s->velX : 0.0f, vy = s != nullptr ? s->velY : 0.0f;
      out.threats.push_back(
          {e->x, e->y, vx, vy, std::max(e->hitW, 3.0f), std::max(e->hitH, 3.0f), e->kind, false});
    } else if (e->type == TASK_ENEMY) {
      out.targets.push_back({e->x, e->y, 0.0f, 0.0f, e->hitW, e->hitH, e->kind, e->kind >= kFirstMachineKind});
    } else if (e->type == TASK_ENEMY_INTANGIBLE && e->kind >= kFirstLargeKind) {
      // A large craft not yet a target is on screen all the same: a player
      // keeps clear of it, for it turns solid without warning.
      out.bodies.push_back({e->x, e->y, 0.0f, 0.0f, e->hitW, e->hitH, e->kind, e->kind >= kFirstMachineKind});
    } else if (e->type == TASK_DECOR && e->kind == kGiantShipKind) {
      out.bodies.push_back({e->x, e->y - kGiantCentreUp, 0.0f, 0.0f, kGiantHalfW, kGiantHalfH, e->kind, true});
    } else if (const auto* o = e->type == TASK_DECOR ? dynamic_cast<const Object*>(e) : nullptr) {
      // Solid scenery, as big as it is drawn (what is not drawn is not seen).
      const float w = (o->srcRect[2] - o->srcRect[0]) / 2.0f * o->scaleX;
      const float h = (o->srcRect[3] - o->srcRect[1]) / 2.0f * o->scaleY;
      if (o->Solid() && w > 0.0f && h > 0.0f) out.scenery.push_back({o->x, o->y, 0.0f, 0.0f, w, h, o->kind, false});
    }
    t = t->next;
  } while (t != head);
  // Walls it sees as they are: a wall moves as it always does.
  for (const Wall& w : WallsOnField()) out.walls.push_back({w.x, w.y, w.vx, w.vy, w.halfW, w.halfH, 0, false});
  if (TaskEx* boss = BossTarget()) {
    out.boss = true;
    out.bossX = boss->x;
  }
}

// A craft moves by its own rules: its motion is what it did between two
// pictures, found by matching it with the nearest craft of its kind.
void PlayerLikePilot::SeeMotion(const Picture& before, Picture& now) {
  auto see = [&](std::vector<Thing>& craft, const std::vector<Thing>& earlier, std::vector<Thing>& into) {
    for (Thing& t : craft) {
      float nearest = 16.0f;
      for (const Thing& b : earlier) {
        const float d = std::fabs(b.x - t.x) + std::fabs(b.y - t.y);
        if (b.kind == t.kind && d < nearest) {
          nearest = d;
          t.vx = t.x - b.x;
          t.vy = t.y - b.y;
        }
      }
      into.push_back(t);
    }
  };
  see(now.targets, before.targets, now.threats);
  see(now.bodies, before.bodies, now.threats);
  see(now.scenery, before.scenery, now.walls);
}

// Weighted overlaps of the ship, moving by (dx, dy) a turn from (x, y),
// with what the picture showed, each carried on along the line it was seen
// moving; the picture is `reaction_` turns old, so that much is added.
float PlayerLikePilot::Danger(const Picture& seen, float x, float y, float dx, float dy) const {
  const float age = float(std::min<size_t>(memory_.size() - 1, size_t(reaction_)));
  float danger = 0.0f;
  for (int f = 1; f <= kGlance; ++f) {
    const float sx = std::clamp(x + dx * float(f), 16.0f, 624.0f);
    const float sy = std::clamp(y + dy * float(f), 16.0f, 464.0f);
    const float weight = float(kGlance + 1 - f);
    for (const Thing& th : seen.threats) {
      const float tx = th.x + th.vx * (age + float(f));
      const float ty = th.y + th.vy * (age + float(f));
      const float room = kShipHalf + kRoom + (th.large ? kBodyRoom : 0.0f);
      if (std::fabs(tx - sx) < th.halfW + room && std::fabs(ty - sy) < th.halfH + room)
        danger += weight;
    }
    for (const Thing& th : seen.walls) {
      const float tx = th.x + th.vx * (age + float(f));
      const float ty = th.y + th.vy * (age + float(f));
      if (std::fabs(tx - sx) < th.halfW + kShipHalf + kRoom && std::fabs(ty - sy) < th.halfH + kShipHalf + kRoom)
        danger += 4.0f * weight;
    }
  }
  // A wall falling on the ship: fleeing down ahead of it ends at the bottom
  // edge, so a player steps out of its way; the column under it is danger.
  // The step out takes longer than a glance: the way is judged by where a
  // few more turns that way would take the ship.
  const float ex = std::clamp(x + dx * float(kFallingTurns), 16.0f, 624.0f);
  const float ey = std::clamp(y + dy * float(kGlance), 16.0f, 464.0f);
  for (const Thing& th : seen.walls) {
    if (th.vy < kFallingWall) continue;
    const float tx = th.x + th.vx * (age + float(kGlance));
    const float ty = th.y + th.vy * (age + float(kGlance));
    if (ty > ey) continue;
    if (std::fabs(tx - ex) < th.halfW + kShipHalf + kRoom && ey - ty < th.halfH + kFallingReach)
      danger += float(kGlance);
  }
  return danger;
}

void PlayerLikePilot::KeepClear(const Picture& seen, float shipX, float shipY, float* wantX, float* wantY,
                                bool craftToo) const {
  const float age = float(std::min<size_t>(memory_.size() - 1, size_t(reaction_)));
  struct Box {
    float x, y, halfW, halfH, want;
    bool machine;
  };
  std::vector<Box> boxes;
  // Scenery is solid, and the ship goes round it.
  for (const Thing& th : seen.scenery)
    boxes.push_back({th.x + th.vx * age, th.y + th.vy * age, th.halfW, th.halfH, kWantClearOfScenery, true});
  for (const std::vector<Thing>* craft : {&seen.targets, &seen.bodies}) {
    if (!craftToo) break;
    for (const Thing& th : *craft) {
      const float x = th.x + th.vx * age, y = th.y + th.vy * age;
      if (th.kind == kGiantShipKind) {
        // Its missiles come up from its nose: a player keeps out of the
        // column above it, and does not cross it under the missiles.
        const float top = y - th.halfH;
        if (top > 0.0f) boxes.push_back({x, top / 2.0f, kNoseColumnHalf, top / 2.0f, kWantClearOfNose, true});
        boxes.push_back({x, y, th.halfW + kBodyRoom, th.halfH + kBodyRoom, kWantClear, true});
      } else if (th.large) boxes.push_back({x, y, th.halfW + kBodyRoom, th.halfH + kBodyRoom, kWantClear, true});
      else boxes.push_back({x, y, th.halfW, th.halfH, kWantClearOfGuns, false});
    }
  }
  if (boxes.empty()) return;
  // How far short of the gap it wants a point is, the worst craft counting.
  auto shortfall = [&](float x, float y) {
    float worst = 0.0f;
    for (const Box& b : boxes)
      worst = std::max(worst, b.want - std::max(std::fabs(x - b.x) - b.halfW, std::fabs(y - b.y) - b.halfH));
    return worst;
  };
  // Whether a point is inside a machine's drawn body.
  auto inside = [&](float x, float y) {
    for (const Box& b : boxes)
      if (b.machine && std::fabs(x - b.x) < b.halfW + kShipHalf && std::fabs(y - b.y) < b.halfH + kShipHalf) return true;
    return false;
  };
  float best = 1e30f;
  float bestX = *wantX, bestY = *wantY;
  for (float y = 200.0f; y <= 440.0f; y += 20.0f) {
    for (float x = 40.0f; x <= 600.0f; x += 20.0f) {
      // A corner is where a craft that steers at the ship traps it.
      const float edge = std::max(0.0f, kEdgeRoom - std::min(x, 640.0f - x));
      float score = shortfall(x, y) * 10.0f + edge * 3.0f + std::fabs(x - *wantX) + std::fabs(y - *wantY);
      // The way there, in steps of about the ship's size.
      const float dx = x - shipX, dy = y - shipY;
      const int steps = int(std::max(std::fabs(dx), std::fabs(dy)) / 12.0f);
      for (int i = 1; i <= steps; ++i) {
        const float f = float(i) / float(steps);
        if (inside(shipX + dx * f, shipY + dy * f)) {
          score += 2000.0f;
          break;
        }
      }
      if (score < best) {
        best = score;
        bestX = x;
        bestY = y;
      }
    }
  }
  *wantX = bestX;
  *wantY = bestY;
}

void PlayerLikePilot::Steer() {
  memory_.emplace_back();
  Look(memory_.back());
  if (memory_.size() > 1) SeeMotion(memory_[memory_.size() - 2], memory_.back());
  while (memory_.size() > size_t(reaction_) + 1) memory_.pop_front();
  const Picture& seen = memory_.front();

  uint8_t keys[plat::kKeyCount] = {};
  TaskInfo ship;
  if (!ShipInfo(&ship)) {
    plat::InjectKeyboard(keys);
    return;
  }
  Press(keys, harness::kDikX);

  // Its own ship a player always knows: it is where the keys took it.
  float targetX = 320.0f, targetY = kHomeY;
  float nearest = 1e9f;
  for (const Thing& e : seen.targets) {
    const float d = std::fabs(e.x - ship.x) + 2.0f * std::max(0.0f, e.y - ship.y + 60.0f);
    if (e.y < ship.y - 40.0f && e.y > 0.0f && d < nearest) {
      nearest = d;
      targetX = e.x;
    }
  }
  if (seen.boss) {
    targetX = seen.bossX;
    targetY = kBossY;
  }
  int guns = 0;
  float gunsLeft = 640.0f, gunsRight = 0.0f;
  for (const Thing& e : seen.targets) {
    if (e.kind != kAimingGunKind || e.y < 0.0f || e.y > 480.0f) continue;
    ++guns;
    gunsLeft = std::min(gunsLeft, e.x);
    gunsRight = std::max(gunsRight, e.x);
  }
  // Lock-on signs fall where the ship is: a player seeing them keeps moving.
  bool marked = false;
  for (const Thing& th : seen.threats) marked = marked || th.kind == SHOT_MARKER;
  // So does a missile coming on near it, first away from the side it comes from.
  const Thing* missile = nullptr;
  for (const Thing& th : seen.threats) {
    if (OffScreen(th.x, th.y, 0.0f)) continue;  // not on the screen yet
    const float ax = ship.x - th.x, ay = ship.y - th.y;
    const float d = std::hypot(ax, ay);
    if (Homing(th.kind) && d < kMissileNear && th.vx * ax + th.vy * ay >= 0.0f &&
        (missile == nullptr || d < std::hypot(ship.x - missile->x, ship.y - missile->y)))
      missile = &th;
  }
  if (missile != nullptr && !dodging_) sweep_ = ship.x >= missile->x ? 1 : -1;
  dodging_ = missile != nullptr;
  marked = marked || dodging_;
  if (!seen.boss && marked && guns < kGunsToSweepFrom) {
    if (ship.x <= kEdgeRoom + 12.0f) sweep_ = 1;
    if (ship.x >= 640.0f - kEdgeRoom - 12.0f) sweep_ = -1;
    targetX = sweep_ > 0 ? 640.0f - kEdgeRoom : kEdgeRoom;
    // Across a missile's path it goes straight, at full speed.
    if (dodging_) targetY = ship.y;
  }
  const bool sweeping = !seen.boss && guns >= kGunsToSweepFrom;
  if (sweeping) {
    const float middle = (gunsLeft + gunsRight) / 2.0f;
    if (ship.x <= middle - kSweepHalf + 8.0f) sweep_ = 1;
    if (ship.x >= middle + kSweepHalf - 8.0f) sweep_ = -1;
    targetX = middle + float(sweep_) * kSweepHalf;
    targetY = kHomeY;
  }

  if (held_ > 0 && --held_ > 0) {
    Hold(keys, moveX_, moveY_);
    return;
  }
  if (!sweeping) KeepClear(seen, ship.x, ship.y, &targetX, &targetY, !dodging_);
  // Under a wall falling towards it a player makes for the nearer side of
  // its column.
  const float age = float(std::min<size_t>(memory_.size() - 1, size_t(reaction_)));
  for (const Thing& th : seen.walls) {
    if (th.vy < kFallingWall) continue;
    const float tx = th.x + th.vx * age, ty = th.y + th.vy * age;
    if (ty > ship.y || ship.y - ty > th.halfH + kFallingReach) continue;
    const float half = th.halfW + kShipHalf + kRoom + kSideStep;
    if (std::fabs(targetX - tx) >= half) continue;
    float side = ship.x < tx ? tx - half : tx + half;
    if (side < 24.0f || side > 616.0f) side = ship.x < tx ? tx + half : tx - half;
    targetX = side;
  }
  held_ = hold_;
  // Each way of the nine is held for the next few turns: the safest, and
  // among equally safe ones the one that brings the ship nearest its target.
  const float speed = ship.speed > 0.0f ? ship.speed : 4.0f;
  float best = 1e30f;
  for (int my = -1; my <= 1; ++my) {
    for (int mx = -1; mx <= 1; ++mx) {
      const float dx = float(mx) * speed, dy = float(my) * speed;
      const float score = Danger(seen, ship.x, ship.y, dx, dy) * 1000.0f + std::fabs(ship.x + dx * float(hold_) - targetX) +
                          std::fabs(ship.y + dy * float(hold_) - targetY);
      if (score < best) {
        best = score;
        moveX_ = mx;
        moveY_ = my;
      }
    }
  }
  Hold(keys, moveX_, moveY_);
}

}  // namespace playthrough
