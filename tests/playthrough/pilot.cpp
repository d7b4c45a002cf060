#include "tests/playthrough/pilot.h"

#include <algorithm>
#include <cmath>

#include "combat/bosses/boss1.h"
#include "combat/bosses/boss2.h"
#include "combat/enemies/enemy.h"
#include "combat/bosses/boss3.h"
#include "combat/bosses/boss4.h"
#include "combat/bosses/boss5.h"
#include "combat/bosses/boss6.h"
#include "combat/bosses/boss7.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/player/control_player.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "platform/doubles/doubles.h"
#include "scenes/stages/stage2/stage2.h"
#include "scenes/stages/object.h"
#include "scenes/stages/stage_bg2.h"

namespace playthrough {
namespace {

// How far ahead the dodge looks, and the room it keeps around the ship's
// own hit box.
constexpr int kLookAhead = 14;
constexpr float kShipHalf = 4.0f;
constexpr float kRoom = 7.0f;
// Where the ship waits: low on the screen, under its target.
constexpr float kHomeY = 400.0f;
constexpr float kBossY = 380.0f;
// A boss part whose hit points are this high cannot be hit yet.
constexpr float kShieldedHp = 9999.0f;

void Press(uint8_t* keys, int dik) { keys[dik] = 0x80; }

TaskEx* Ex(Task* t) { return static_cast<TaskEx*>(t); }

// The boss part to shoot at: a piece while one can be hit, then the body.
}  // namespace

// Stage 3: a live serpent segment, then the head; the tentacle tips and the
// core, then the wide ship. Only a part well above the ship is a target: the
// serpent hunts the ship down, and under a low part is inside its body.
constexpr float kStage3TargetBelow = 280.0f;
TaskEx* Stage3Target() {
  TaskEx* last = nullptr;
  for (int32_t kind : {KIND_BOSS3A_SEGMENT, KIND_BOSS3A, KIND_BOSS3B_LEFT_LINK, KIND_BOSS3B_RIGHT_LINK,
                       KIND_BOSS3B_CORE, KIND_BOSS3B}) {
    for (TaskEx& part : TasksOf(TASK_ENEMY)) {
      if (part.kind != kind || !(part.hp < kShieldedHp)) continue;
      if (part.y < 0.0f || part.y > kStage3TargetBelow) continue;
      if (kind == KIND_BOSS3A || kind == KIND_BOSS3B) last = &part;
      else return &part;
    }
  }
  if (last != nullptr) return last;
  if (TaskEx* ship = TaskFindKind(TASK_ENEMY, KIND_BOSS3B)) return ship;
  return nullptr;
}

// Stage 7: the tentacle tips, then the core once they are gone (until then
// it shields the body from below), then the body.
TaskEx* Stage7Target() {
  for (TaskEx& part : TasksOf(TASK_ENEMY)) {
    if (part.kind == KIND_FINAL_TENTACLE && part.hp < kShieldedHp) return &part;
  }
  for (TaskEx& part : TasksOf(TASK_ENEMY)) {
    if (part.kind == KIND_FINAL_CORE && part.hp < kShieldedHp) return &part;
  }
  return TaskFindKind(TASK_ENEMY, KIND_FINAL_BOSS);
}

// Stage 6: the body; once it is gone, the core when it has sunk bare.
TaskEx* Stage6Target() {
  if (TaskEx* body = TaskFindKind(TASK_ENEMY, KIND_BOSS6)) return body;
  TaskEx* core = TaskFindKind(TASK_ENEMY, KIND_BOSS6_CORE);
  if (core != nullptr && g_stagePhase != PHASE_PLAY && g_stagePhase != PHASE_WARNING && core->hp < 2000.0f)
    return core;
  return nullptr;
}

TaskEx* BossTarget() {
  if (g_stageNo == STAGE_3) return Stage3Target();
  // Stage 5: the rival fighter while it can be hit, the easy core once open.
  if (g_stageNo == STAGE_5) {
    if (TaskEx* fighter = TaskFindKind(TASK_ENEMY, KIND_BOSS5)) return fighter;
    TaskEx* core = TaskFindKind(TASK_ENEMY, KIND_BOSS5_EASY);
    return core != nullptr && core->hp < kShieldedHp ? core : nullptr;
  }
  if (g_stageNo == STAGE_6) return Stage6Target();
  // Stage 4: the body, once it can be hit (its legs hang below it).
  if (g_stageNo == STAGE_4) return TaskFindKind(TASK_ENEMY, KIND_BOSS4);
  if (g_stageNo == STAGE_7) return Stage7Target();
  TaskEx* body = nullptr;
  for (int32_t kind : {KIND_BOSS1_LEFT, KIND_BOSS1_RIGHT, KIND_BOSS1}) {
    TaskEx* part = TaskFindKind(TASK_ENEMY, kind);
    if (part == nullptr) part = TaskFindKind(TASK_ENEMY_INTANGIBLE, kind);
    if (part == nullptr) continue;
    if (kind == KIND_BOSS1) body = part;
    if (part->hp < kShieldedHp) return part;
  }
  if (body != nullptr) return body;
  if (TaskEx* ship = TaskFindKind(TASK_ENEMY, KIND_BOSS2)) return ship;
  return TaskFindKind(TASK_ENEMY, Enemy::KIND_FREED_CORE);
}

std::vector<Wall> WallsOnField() {
  std::vector<Wall> walls;
  for (TaskEx& t : TasksOf(TASK_TILE)) {
    const auto& tile = static_cast<const StageBG2&>(t);
    // Stage 4's walls are points but for a few: the ship must not hold one.
    if (tile.solid == 0 || (tile.hitW <= 0.0f && g_stageNo != STAGE_4)) continue;
    walls.push_back({tile.x + float(tile.counter2), tile.y, 0.0f, tile.speed, tile.hitW, tile.hitH});
  }
  // Solid scenery (stage 5's falling debris) is a wall that moves: the ship
  // breaks on it as on a wall tile.
  for (TaskEx& t : TasksOf(TASK_DECOR)) {
    const auto* o = dynamic_cast<const Object*>(&t);
    if (o == nullptr || o->kind == OBJ_ESCAPE_BEAM || o->hitW <= 0.0f || o->hitH <= 0.0f) continue;
    const int32_t c = o->enemyClass;
    if (c == 1 || c == 4 || (c >= 10 && c <= 19)) continue;  // no contact
    walls.push_back({o->x, o->y, 0.0f, o->speed, o->hitW, o->hitH});
  }
  // The escape's dead line: everything below it destroys the ship; it climbs
  // a pixel every 4 frames.
  for (TaskEx& t : TasksOf(TASK_DECOR)) {
    if (t.kind != OBJ_ESCAPE_BEAM || t.y >= 480.0f) continue;
    walls.push_back({320.0f, (t.y + 480.0f) / 2.0f, 0.0f, -0.25f, 320.0f, (480.0f - t.y) / 2.0f + 8.0f});
  }
  if (g_stageNo == STAGE_2 && g_stageFrame >= kStage2EdgesFrom && g_stageFrame <= kStage2EdgesTo) {
    walls.push_back({kStage2EdgeLeft - 32.0f, 240.0f, 0.0f, 0.0f, 32.0f, 480.0f});
    walls.push_back({kStage2EdgeRight + 32.0f, 240.0f, 0.0f, 0.0f, 32.0f, 480.0f});
  }
  return walls;
}

bool StartStage1OnNormal(harness::Game& game, const harness::Options& options) {
  return harness::StartRunOnNormal(game, options);
}

void Pilot::Gather(float* targetX) {
  threats_.clear();
  TaskInfo ship;
  ShipInfo(&ship);
  float nearest = 1e9f;
  Task* head = g_taskHead;
  if (head == nullptr) return;
  Task* t = head;
  do {
    TaskEx* e = Ex(t);
    if (e->type == TASK_ENEMYSHOT) {
      // Most are bullets; the stage-5 rival's beams are enemies that hurt as bullets do.
      const auto* s = dynamic_cast<const EnemyShot*>(e);
      const float vx = s != nullptr ? s->velX : 0.0f, vy = s != nullptr ? s->velY : 0.0f;
      threats_.push_back({e->x, e->y, vx, vy, std::max(e->hitW, 3.0f), std::max(e->hitH, 3.0f)});
    } else if (e->type == TASK_ENEMY) {
      threats_.push_back({e->x, e->y, 0.0f, 0.0f, e->hitW, e->hitH});
      // Go for the lowest enemy in front of the ship.
      const float d = std::fabs(e->x - ship.x) + 2.0f * std::max(0.0f, e->y - ship.y + 60.0f);
      if (e->y < ship.y - 40.0f && e->y > 0.0f && d < nearest) {
        nearest = d;
        *targetX = e->x;
      }
    }
    t = t->next;
  } while (t != head);
  for (const Wall& w : WallsOnField()) threats_.push_back({w.x, w.y, w.vx, w.vy, w.halfW, w.halfH});
}

// Weighted overlaps of the ship, moving by (dx, dy) a frame, with every
// threat moving straight on: near ones count most.
float Pilot::Danger(float x, float y, float dx, float dy) const {
  float danger = 0.0f;
  for (int f = 1; f <= kLookAhead; ++f) {
    const float sx = std::clamp(x + dx * float(f), 16.0f, 624.0f);
    const float sy = std::clamp(y + dy * float(f), 16.0f, 464.0f);
    const float weight = float(kLookAhead + 1 - f);
    for (const Threat& th : threats_) {
      const float tx = th.x + th.vx * float(f);
      const float ty = th.y + th.vy * float(f);
      if (std::fabs(tx - sx) < th.halfW + kShipHalf + kRoom && std::fabs(ty - sy) < th.halfH + kShipHalf + kRoom)
        danger += weight;
    }
  }
  return danger;
}

void Pilot::Steer() {
  uint8_t keys[plat::kKeyCount] = {};
  // Not once an easy run has ended: its lives are being counted.
  auto* control = TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0);
  if (control != nullptr && g_stagePhase != PHASE_EASY_END) {
    if (control->GetLives() <= 1) {
      control->AddLife();
      ++livesAdded_;
    }
  }
  TaskInfo ship;
  if (!ShipInfo(&ship)) {
    plat::InjectKeyboard(keys);
    return;
  }
  if (fire_) Press(keys, harness::kDikX);

  float targetX = 320.0f;
  float targetY = kHomeY;
  Gather(&targetX);
  if (TaskEx* boss = BossTarget()) {
    targetX = boss->x;
    targetY = kBossY;
  }

  // Of the nine ways to go, the safest; among equally safe ones the one
  // that brings the ship nearest its target.
  const float speed = ship.speed > 0.0f ? ship.speed : 4.0f;
  int bestX = 0, bestY = 0;
  float best = 1e30f;
  for (int my = -1; my <= 1; ++my) {
    for (int mx = -1; mx <= 1; ++mx) {
      const float dx = float(mx) * speed, dy = float(my) * speed;
      const float nx = ship.x + dx, ny = ship.y + dy;
      const float score = Danger(ship.x, ship.y, dx, dy) * 1000.0f + std::fabs(nx - targetX) +
                          std::fabs(ny - targetY);
      if (score < best) {
        best = score;
        bestX = mx;
        bestY = my;
      }
    }
  }
  if (bestX < 0) Press(keys, harness::kDikLeft);
  if (bestX > 0) Press(keys, harness::kDikRight);
  if (bestY < 0) Press(keys, harness::kDikUp);
  if (bestY > 0) Press(keys, harness::kDikDown);
  plat::InjectKeyboard(keys);
}

}  // namespace playthrough
