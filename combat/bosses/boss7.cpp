/*
 * Runs the final boss as many separate tasks of one class, EnemyBOSS, whose kind and link choose a
 * row of kKinds and a step function. Constructing the body creates the claws, arms, core and two
 * tentacles. Update handles contact, death and burning first, then the step of the part, then
 * firing and ageing. The parts look up the body or their tentacle neighbour on each call and copy
 * its look and state, so the body's intro, hits and loss spread through the task lists. Losing
 * both tentacle tips makes the core vulnerable, and losing the core lets the body launch drones.
 */
#include "combat/bosses/boss7.h"

#include <cmath>
#include <cstdlib>

#include "combat/bosses/laser.h"
#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/enemies/explosion.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/data/sheets/bosses.h"
#include "core/data/sheets/ui.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

namespace b7 = sheets::boss7;

constexpr float kPi = 3.14159265f;
// Turns an arm's sprite angle, where 0 points up, into a direction for cos and sin: 0 becomes
// about -1.57, which is up because y grows downwards.
constexpr float kQuarterTurn = 1.57075f;
constexpr int32_t kDroneKind = 16;
constexpr float kDronePriority = 0.6f;
constexpr float kArmShotPriority = 0.67f;
constexpr float kLaserPriority = 0.65f;
constexpr float kOrphanPriority = 0.65f;
constexpr float kTentacleBurstPriority = 0.55f;
constexpr uint32_t kRedArgb = 0xFFFF0000u;

enum class Step : uint8_t { Body, Claw, Arm, Head, Segment, Core, Other };

// The construction values of one kind (the constructor's defaults hold for
// what a row does not set); the tip is the segment row with tip = true.
struct KindRow {
  int32_t kind;
  bool tip;
  int32_t colour;  // colourR, colourG, colourB
  float hp;        // hp and maxHp
  float hitW, hitH;
  float rect[4];
  float pivotX, pivotY;
  float scale;
  float speed;
  int32_t score;
  int32_t enemyClass;
  Step step;
  // Zero for the body, heads and segments, which never call Orphan; heads and segments burst in
  // their own steps.
  float orphanScale;  // the explosion of a part that lost its body
};

constexpr KindRow kKinds[] = {
    {KIND_FINAL_BOSS, false, 0, 512, 16, 16, {0, 0, 128, 128}, 64, 64, 0.3f, 1.0f, 50000, 0, Step::Body, 0},
    {KIND_FINAL_CLAW_A, false, 0, 9999, 20, 40, {0, 128, 64, 224}, 32, 48, 0.3f, 1.5f, 5000, 0, Step::Claw, 2.5f},
    {KIND_FINAL_CLAW_B, false, 0, 9999, 20, 40, {256, 128, 320, 224}, 32, 48, 0.3f, 1.5f, 5000, 0, Step::Claw,
     1.5f},
    {KIND_FINAL_ARM, false, 0, 128, 24, 24, {0, 224, 64, 352}, 32, 128, 0.3f, 1.5f, 5000, 0, Step::Arm, 1.5f},
    {KIND_FINAL_TENTACLE_HEAD, false, 255, 9999, 8, 8, {96, 480, 128, 512}, 16, 16, 1.0f, 1.5f, 10, 4, Step::Head,
     0},
    {KIND_FINAL_TENTACLE, true, 0, 256, 24, 24, {256, 224, 320, 352}, 32, 64, 0.3f, 1.5f, 25000, 1, Step::Segment,
     0},
    {KIND_FINAL_TENTACLE, false, 0, 9999, 8, 8, {0, 488, 24, 512}, 12, 12, 0.3f, 1.5f, 10, 4, Step::Segment, 0},
    {KIND_FINAL_CORE, false, 0, 9999, 32, 64, {0, 352, 128, 480}, 64, 64, 0.3f, 1.5f, 15000, 0, Step::Core, 2.5f},
};

// The link matters only for KIND_FINAL_TENTACLE, which has one row for the tip and one for the
// rest. Null means an unlisted kind.
const KindRow* RowOf(int32_t kind, int32_t link) {
  for (const KindRow& row : kKinds) {
    if (row.kind == kind && (row.kind != KIND_FINAL_TENTACLE || row.tip == IsTentacleTip(kind, link))) return &row;
  }
  return nullptr;
}

// The 45 parts in the order the body makes them, their position arguments
// (offsets from the body), links and priorities.
struct PartRow {
  int32_t kind;
  float x, y;
  int32_t link;
  float priority;
};
// The two claws of a kind sit diagonally opposite each other; link 1 is also turned by half a
// circle in the constructor.
constexpr PartRow kFixedParts[] = {
    {KIND_FINAL_CORE, 0, 0, 0, 0.49515f},
    {KIND_FINAL_CLAW_A, -56, -48, 0, 0.4952f},
    {KIND_FINAL_CLAW_A, 56, 48, 1, 0.4952f},
    {KIND_FINAL_CLAW_B, 56, -48, 0, 0.4952f},
    {KIND_FINAL_CLAW_B, -56, 48, 1, 0.4952f},
};
constexpr int32_t kArms = 8;
constexpr float kArmPriority = 0.4651f;
constexpr float kTentaclePriority = 0.5651f;

Step StepOf(int32_t kind, int32_t link) {
  const KindRow* row = RowOf(kind, link);
  return row != nullptr ? row->step : Step::Other;
}

// The state a part shows of its body: a hit the body's update has already
// turned back still counts as a hit for the parts that follow it.
int32_t ShownState(const LargeEnemy& e) {
  // Without this a part updated after the body would miss the hit, because the body's state
  // already reads normal again by then.
  if (e.state == STATE_NORMAL && e.hitFlash == LargeEnemy::kFlashOwed) return STATE_HIT;
  return e.state;
}

EnemyBOSS* AsBoss(Task* t) { return dynamic_cast<EnemyBOSS*>(t); }

// Every link a type-1/2 task answers with: a large enemy its own, any other
// task (the drones, say) none.
int32_t LinkOf(TaskEx& t) {
  const LargeEnemy* e = AsLarge(&t);
  return e != nullptr ? e->GetLink() : -1;
}

// The body, searched among the type-2 tasks and then the type-1 ones.
EnemyBOSS* FindBody() {
  // The body moves from the first type to the second when its intro ends, so both lists have to be
  // searched.
  for (int32_t type : {TASK_ENEMY_INTANGIBLE, TASK_ENEMY}) {
    for (TaskEx& t : TasksOf(type)) {
      if (t.kind == KIND_FINAL_BOSS) {
        if (EnemyBOSS* b = AsBoss(&t)) return b;
      }
    }
  }
  return nullptr;
}

// Leaves out type, state and scale, which the parts take over in differing ways.
void CopyLook(EnemyBOSS& part, const EnemyBOSS& from) {
  part.alpha = from.alpha;
  part.colourR = from.colourR;
  part.colourG = from.colourG;
  part.colourB = from.colourB;
}

// Does not clamp: a value less than one step from its goal passes it and comes back on the next
// call.
void StepToward(float& v, float goal, float step) {
  if (v < goal) {
    v += step;
  } else if (v > goal) {
    v -= step;
  }
}

void SetRect(EnemyBOSS& e, const Rect& r) {
  e.srcRect[0] = static_cast<float>(r.left);
  e.srcRect[1] = static_cast<float>(r.top);
  e.srcRect[2] = static_cast<float>(r.right);
  e.srcRect[3] = static_cast<float>(r.bottom);
}

// animTimer counts up; past `frames` the cell steps on (0-3) and the picture
// follows.
bool CellTick(EnemyBOSS& e, int32_t frames) {
  // The cell changes on every (frames + 1)th call, so 4 means every fifth. The true result marks
  // just those calls, and callers change the picture only then.
  ++e.animTimer;
  if (e.animTimer <= frames) return false;
  e.animTimer = 0;
  e.cell = (e.cell + 1) % 4;
  return true;
}

}  // namespace

LaunchRule FinalBossLaunchRule(int32_t difficulty) {
  return difficulty == DIFF_HARD ? LaunchRule{10, 20} : LaunchRule{8, 40};
}

// General defaults come first and the kKinds row then overrides them. Only the Body case creates
// more tasks, so making one KIND_FINAL_BOSS builds the whole boss.
EnemyBOSS::EnemyBOSS(int32_t kind_, float x_, float y_, int32_t link_) noexcept {
  kind = kind_;
  link = link_;
  type = TASK_ENEMY;
  state = STATE_NORMAL;
  angle = 0.0f;
  counter = 100;
  counter2 = 200;
  fireRequest = 0;
  scoreValue = 1000;
  action = 0;
  enemyClass = 0;
  subPhase = 2;
  animTimer = 0;
  textureSlot = TEX_BOSS;
  x = offsetX = drawX = x_;
  y = offsetY = drawY = y_;

  const KindRow* row = RowOf(kind_, link_);
  if (row == nullptr) {
    // A kind nothing makes.
    firePattern = FIRE_RING8_HALF;
    hitW = hitH = 16.0f;
    speed = 5.0f;
    hp = maxHp = 2.0f;
    srcRect[0] = srcRect[1] = 0.0f;
    srcRect[2] = srcRect[3] = 32.0f;
    fireTimer = std::rand() % 20 + 20;
    return;
  }
  type = TASK_ENEMY_INTANGIBLE;
  state = STATE_ENTERING;
  // Parts start fully transparent and appear by copying the body's alpha as its intro raises it.
  alpha = 0;
  colourR = colourG = colourB = row->colour;
  hp = maxHp = row->hp;
  hitW = row->hitW;
  hitH = row->hitH;
  for (int i = 0; i < 4; ++i) srcRect[i] = row->rect[i];
  pivotX = row->pivotX;
  pivotY = row->pivotY;
  scaleX = scaleY = row->scale;
  speed = row->speed;
  scoreValue = row->score;
  enemyClass = row->enemyClass;
  firePattern = FIRE_AIMED_PUFF;
  action = ACTION_INTRO;
  fireTimer = 0;
  counter = 0;
  counter2 = 0;

  switch (row->step) {
    case Step::Body: {
      angle = 3.1415f;
      cell = 0;
      const auto dy = static_cast<float>(std::rand() % 20 - 10);  // the first draw is the y argument
      const auto dx = static_cast<float>(std::rand() % 20 - 10);
      const float a = std::atan2(dy, dx);
      // In the body, offsetX and offsetY hold its velocity, here of length 1 in a random
      // direction; in claws and the core they are a distance from the body.
      offsetX = std::cos(a) * speed;
      offsetY = std::sin(a) * speed;
      for (const PartRow& p : kFixedParts) TaskNew<EnemyBOSS>(p.priority, p.kind, p.x, p.y, p.link);
      for (int32_t l = 0; l < kArms; ++l) TaskNew<EnemyBOSS>(kArmPriority, KIND_FINAL_ARM, 16.0f, -16.0f, l);
      TaskNew<EnemyBOSS>(kTentaclePriority, KIND_FINAL_TENTACLE_HEAD, 36.0f, 0.0f, kRightTentacleHead);
      TaskNew<EnemyBOSS>(kTentaclePriority, KIND_FINAL_TENTACLE_HEAD, -36.0f, 0.0f, kLeftTentacleHead);
      // Links run on from the head's own, so a segment finds its predecessor at link - 1 and its
      // follower at link + 1.
      for (int32_t k = 1; k <= kTentacleTipPlace; ++k) {
        TaskNew<EnemyBOSS>(kTentaclePriority, KIND_FINAL_TENTACLE, 32.0f, 0.0f, kRightTentacleHead + k);
        TaskNew<EnemyBOSS>(kTentaclePriority, KIND_FINAL_TENTACLE, -32.0f, 0.0f, kLeftTentacleHead + k);
      }
      break;
    }
    case Step::Claw:
      subPhase = 41;
      angle = link_ == 0 ? 0.0f : 3.1415f;
      break;
    case Step::Arm:
      // 0.78875 a link, not a quarter of pi: the arms stand a little unevenly.
      angle = static_cast<float>(link_) * 0.78875f;
      // Odd arms start 50 counts ahead, so their bursts fall between those of the even arms.
      fireTimer = link_ % 2 == 1 ? 50 : 0;
      offsetX = x_;
      offsetY = -y_;
      break;
    case Step::Head:
      goalX = static_cast<float>(std::rand() % 640 - 320);
      goalY = static_cast<float>(std::rand() % 480 - 240);
      reachX = static_cast<float>(std::rand() % 640 - 320);
      reachY = static_cast<float>(std::rand() % 480 - 240);
      break;
    case Step::Core:
      // Phase 0 waits for the tentacle tips to go; phase 1 is the exposed core that fires lasers.
      subPhase = 0;
      break;
    default:
      break;
  }
}

// --- The update ----------------------------------------------------------------

void EnemyBOSS::Update() {
  BeginHitFlash();
  if (g_gameMode == MODE_PAUSED) return;
  CollidePlayer();
  if (hp <= 0.0f) {
    // Without a score keeper the boss waits at 0 hit points. The death ends
    // the update: a dead task neither burns (its burning would write over
    // the phase the death set) nor acts.
    if (FindScore() == nullptr) return;
    Die();
    return;
  }
  // True only for a burning body, which then skips its movement, launches and shots. Other burning
  // parts go on to their step, so they stay attached.
  if (Burn()) {
    EndHitFlash();
    return;
  }
  switch (StepOf(kind, link)) {
    case Step::Body: BodyStep(); break;
    case Step::Claw: ClawStep(); break;
    case Step::Arm: ArmStep(); break;
    case Step::Core: CoreStep(); break;
    case Step::Head: HeadStep(); break;
    case Step::Segment: SegmentStep(); break;
    case Step::Other: y += speed; break;
  }
  // The bursts in HeadStep and SegmentStep also end here; going on would fire from a deleted task.
  if (!alive) return;  // an orphan exploded
  FireStep(FireClass::Boss);
  if (kind == KIND_FINAL_BOSS) TimeOutToOneHp(*this);
  CountAge();
  // A normal state shows the full colour; the parts copy it from here.
  if (state == STATE_NORMAL) {
    colourR = colourG = colourB = 255;
    alpha = 255;
  }
  EndHitFlash();
}

void EnemyBOSS::CollidePlayer() {
  if (ContactOff()) return;
  ContactShips();
}

// Drop, burst and score all come before Delete, while the part still stands in the game.
void EnemyBOSS::Die() {
  DropItemTowardsShip();
  PlaySe(SE_BOMB02, 0, 1);
  DeathBurst(true, 0.651f);
  ApplyDeathMultiplier(kind == KIND_FINAL_BOSS);
  AwardPoints();
  Delete();
}

// BurnStep runs for all parts, but only the body lets its result end the update and move the stage
// phase.
bool EnemyBOSS::Burn() {
  const bool body = kind == KIND_FINAL_BOSS;
  if (!BurnStep(8, body ? 0.4f : 1.0f, body)) return false;
  if (!body) return false;
  // A run already lost (the game-over delay) starts no finale.
  if (g_stagePhase != PHASE_BOSS_FINALE && g_stagePhase != PHASE_NO_CONTROL) g_stagePhase = PHASE_BOSS_LOW;
  return true;
}

void EnemyBOSS::CountAge() {
  if (onScreenAge < 200 && state == STATE_NORMAL && y > 0.0f && y < 480.0f) ++onScreenAge;
}

// Callers must return straight afterwards, since the task is deleted. Heads and segments do not
// use it because they wait several calls before bursting.
void EnemyBOSS::Orphan(float scale) {
  TaskNew<Explosion>(kOrphanPriority, EXPLOSION_SMALL, x, y, scale, scale);
  Delete();
}

// --- The body ------------------------------------------------------------------

void EnemyBOSS::BodyStep() {
  angle += 0.01f;
  if (angle > 3.1415f) angle = 0.0f;

  // The edge the body crossed (noted by the last step) turns its velocity
  // back inside: away from the right edge (50), the left (51), the bottom
  // (52), the top (53). A corner notes only its vertical edge; the other
  // follows on a later frame, and a velocity already turned inside stays.
  auto bounce = [this] {
    // Taking the absolute value instead of flipping the sign means a body still outside on the
    // next call is not turned outwards again.
    if (subPhase == 50) offsetX = -std::fabs(offsetX);
    if (subPhase == 51) offsetX = std::fabs(offsetX);
    if (subPhase == 52) offsetY = -std::fabs(offsetY);
    if (subPhase == 53) offsetY = std::fabs(offsetY);
    subPhase = 2;
    x += offsetX;
    y += offsetY;
    if (x < 48.0f) subPhase = 51;
    if (x > 592.0f) subPhase = 50;
    if (y < 48.0f) subPhase = 53;
    if (y > 432.0f) subPhase = 52;
    ++counter;
    if (counter > 500) action = ACTION_PICK;
  };

  switch (action) {
    case ACTION_INTRO:
      // Until the wake frame the body neither moves nor grows. From then on it goes from scale 0.3
      // to 1 in about 140 steps of 0.005, rising some 105 pixels.
      if (g_stageFrame <= kFinalBossWakeFrame) break;
      state = STATE_ENTERING_GLOW;
      scaleX += 0.005f;
      scaleY += 0.005f;
      y -= 0.75f;
      drawY -= 0.75f;
      if (colourR < 254) {
        colourR += 2;
        colourG += 2;
        colourB += 2;
      }
      // The limit stops alpha at 254; another step of 2 would wrap the 8-bit value round to 0.
      if (alpha < 253) alpha = static_cast<uint8_t>(alpha + 2);
      if (scaleX >= 1.0f) {
        // This change wakes the other parts: claws, arms and the core copy the type, arms begin to
        // fire on it, and the tips switch themselves once they find a body of type TASK_ENEMY.
        type = TASK_ENEMY;
        state = STATE_NORMAL;
        subPhase = 1;
        counter = 0;
        counter2 = 0;
        action = ACTION_PICK;
      }
      break;
    case ACTION_PICK:
      switch (std::rand() % 3) {
        case 0:
          action = ACTION_BOUNCE;
          subPhase = 1;
          break;
        case 1:
          action = ACTION_HOME_IN;
          subPhase = 2;
          break;
        default:
          action = ACTION_RETURN;
          subPhase = 2;
          age = 0.0f;
          break;
      }
      state = STATE_NORMAL;
      counter = 0;
      counter2 = 0;
      // The pick has just overwritten any noted edge, so this first step keeps the old velocity;
      // the edge tests after the move note the edge again if it still applies.
      bounce();
      break;
    case ACTION_BOUNCE:
      bounce();
      break;
    case ACTION_HOME_IN: {
      speed = 0.25f;
      TaskInfo ship;
      // The turned velocity stays in offsetX and offsetY, so a bounce picked later carries on with
      // it.
      if (ShipInfo(&ship)) {
        const float theta = HomingBearing(x, y, ship.x, ship.y) * (kPi / 180.0f);
        const float dx = ship.x - x;
        const float dy = ship.y - y;
        float wx = 0.0f, wy = speed;
        const float dist = std::sqrt(dx * dx + dy * dy);
        // With the body exactly on the ship the division would be by zero; the wanted velocity
        // then stays straight down.
        if (dist != 0.0f) {
          wx = speed * (dx / dist);
          wy = speed * (dy / dist);
        }
        const HomingTurn turn = TurnHoming(offsetX, offsetY, theta, dx, dy, wx, wy);
        offsetX = turn.vx;
        offsetY = turn.vy;
        x = std::fmin(std::fmax(x + offsetX, 0.0f), 640.0f);
        y = std::fmin(std::fmax(y + offsetY, 0.0f), 480.0f);
      } else {
        y -= 3.0f;
      }
      ++counter;
      if (counter > 500) action = ACTION_PICK;
      break;
    }
    case ACTION_RETURN:
      // Drifts towards 320, 140 by half a pixel per axis, with a dead band of 5 either side so
      // that it does not jitter.
      if (x > 325.0f) {
        x -= 0.5f;
      } else if (x < 315.0f) {
        x += 0.5f;
      }
      if (y > 145.0f) {
        y -= 0.5f;
      } else if (y < 135.0f) {
        y += 0.5f;
      }
      ++counter;
      // One axis near the centre is enough: at x 320, y 400 the return ends on its first call. The
      // count of 500 bounds it otherwise.
      if ((x > 310.0f && x < 330.0f) || (y > 130.0f && y < 150.0f) || counter > 500) action = ACTION_PICK;
      break;
    default:
      action = ACTION_PICK;
      fireTimer = 0;
      break;
  }

  // The launches: once the core is gone and the field thins out, a drone at
  // every fourth animation step after the wait.
  bool core = false;
  // Both types are searched because the core takes over the body's type and so changes lists with
  // it.
  for (int32_t t : {TASK_ENEMY_INTANGIBLE, TASK_ENEMY}) {
    if (!core && TaskFindKind(t, KIND_FINAL_CORE) != nullptr) core = true;
  }
  const LaunchRule rule = FinalBossLaunchRule(g_difficulty);
  // Counts all tasks of the two types, the boss and its remaining parts included, so launches need
  // most of the tentacles and arms to be gone as well as the core.
  const auto n = static_cast<int32_t>(TaskCount(TASK_ENEMY_INTANGIBLE) + TaskCount(TASK_ENEMY));
  // A full field shows the first cell and pauses the launch, but leaves fireTimer as it stands.
  if (n >= rule.limit) {
    cell = 0;
  } else if (!core) {
    ++fireTimer;
    // One step a frame while the wait is over (not a loop within the frame).
    if (fireTimer > rule.wait) {
      // Each cell lasts nine calls, so a drone appears 36 calls after the wait ends, when the
      // opening animation completes. Clearing fireTimer then starts the next wait.
      ++animTimer;
      if (animTimer > 8) {
        animTimer = 0;
        ++cell;
        if (cell > 3) {
          cell = 0;
          TaskNew<Enemy>(kDronePriority, kDroneKind, x, y, 0.0f);
          fireTimer = 0;
        }
      }
    }
  }
  SetRect(*this, RegionRect(b7::kBody10009_4Frames, cell));
  drawX = x;
  drawY = y;
}

// --- Claws, arms, core -----------------------------------------------------------

void EnemyBOSS::ClawStep() {
  // The claws close from 56 to 40 pixels in phase 41 and open again in phase 43, taking 64 calls
  // each way at 0.25 a call.
  if (subPhase == 41) {
    StepToward(offsetX, 0.0f, 0.25f);
    if (std::fabs(offsetX) <= 40.0f) subPhase = 43;
  } else if (subPhase == 43) {
    offsetX += offsetX < 0.0f ? -0.25f : 0.25f;
    if (std::fabs(offsetX) >= 56.0f) subPhase = 41;
  }
  // Here action records whether the body was found in this call; it starts as lost, so only a
  // fresh find keeps the part alive.
  action = kLost;
  if (const EnemyBOSS* body = FindBody()) {
    type = body->type;
    state = ShownState(*body);
    CopyLook(*this, *body);
    drawX = body->x + offsetX;
    drawY = body->y + offsetY;
    // The hit box sits nearer the body than the picture: at an offset of 56 it is 42 away.
    x = body->x + 0.75f * offsetX;
    y = body->y + offsetY;
    scaleY = body->scaleX;
    scaleX = body->scaleX + 0.25f;
    action = kFound;
  }
  if (action == kLost) {
    // RowOf cannot return null here, because Update reaches this step only through a listed row.
    Orphan(RowOf(kind, link)->orphanScale);
    return;
  }
  if (!CellTick(*this, 4)) return;
  if (kind == KIND_FINAL_CLAW_A) {
    SetRect(*this, RegionRect(b7::kClaws1110, cell));
  } else {
    // The second pair plays its cells backwards.
    SetRect(*this, RegionRect(b7::kClaws1111, 3 - cell));
  }
}

void EnemyBOSS::ArmStep() {
  // Neighbouring arms turn in opposite directions, so they swing together and apart.
  angle += link % 2 == 0 ? 0.005f : -0.005f;
  action = kLost;
  if (const EnemyBOSS* body = FindBody()) {
    type = body->type;
    CopyLook(*this, *body);
    scaleX = scaleY = body->scaleX;
    drawX = body->x;
    drawY = body->y;
    // During the intro the arm keeps STATE_ENTERING, so unlike the claws it never shows the body's
    // glow.
    if (body->type == TASK_ENEMY) state = ShownState(*body);
    // The picture pivots on the body's centre, while the hit box is placed 96 pixels out along the
    // direction the arm points.
    const float b = angle - kQuarterTurn;
    x = body->x + 96.0f * std::cos(b);
    y = body->y + 96.0f * std::sin(b);
    action = kFound;
  }
  if (action == kLost) {
    Orphan(RowOf(kind, link)->orphanScale);
    return;
  }
  if (type == TASK_ENEMY) {
    // Ten bullets from 101 to 120, on the even frames, then a rest of 100.
    ++fireTimer;
    if (fireTimer > 120) fireTimer = 0;
    if (fireTimer > 100 && PlayerOutsideRange(*this, 128.0f) == 1 && g_stageFrame % 2u == 0u) {
      const float b = angle - kQuarterTurn;
      // The speed rises through the burst, from 4.2 at count 102 to 6.0 at 120, so later bullets
      // close up on earlier ones. The muzzle is 32 pixels past the hit box, 128 from the body's
      // centre.
      const float v = static_cast<float>(fireTimer - 100) / 10.0f + 4.0f;
      TaskNew<EnemyShot>(kArmShotPriority, SHOT_SMALL, x + 32.0f * std::cos(b), y + 32.0f * std::sin(b), b, v, 0,
                         0.0f);
    }
  }
  if (CellTick(*this, 8)) SetRect(*this, RegionRect(b7::kArms1112PivotPointingUp, cell));
}

void EnemyBOSS::CoreStep() {
  // The timer keeps falling while there is no ship, so a laser follows as soon as one returns.
  // Resetting to 100 puts the next shot 101 calls later.
  if (subPhase == 1) {
    --fireTimer;
    TaskInfo ship;
    if (fireTimer < 0 && ShipInfo(&ship)) {
      fireRequest = 0;
      fireTimer = 100;
      TaskNew<Laser>(kLaserPriority, 0, x, y, std::atan2(ship.y - y, ship.x - x), 0);
    }
  }
  action = kLost;
  int32_t tips = 0;
  const EnemyBOSS* body = nullptr;
  for (int32_t t : {TASK_ENEMY_INTANGIBLE, TASK_ENEMY}) {
    for (TaskEx& task : TasksOf(t)) {
      if (body == nullptr && task.kind == KIND_FINAL_BOSS) body = AsBoss(&task);
      // Tips are counted only in phase 0. The break comes after a whole list, never inside one, so
      // the count for the list that holds the body is complete.
      if (subPhase == 0 && IsTentacleTip(task.kind, LinkOf(task))) ++tips;
    }
    if (body != nullptr) break;  // found among the first type: the second is not scanned
  }
  if (body != nullptr) {
    type = body->type;
    CopyLook(*this, *body);
    state = ShownState(*body);
    scaleX = scaleY = body->scaleX;
    x = body->x + offsetX;
    y = body->y + offsetY;
    drawX = body->x + offsetX / 3.0f;
    drawY = body->y;
    action = kFound;
  }
  // The exchange of 9999 hit points for kFinalCoreHp happens once, as phase 1 shuts the test. The
  // first laser follows after 151 calls.
  if (subPhase != 1 && tips == 0) {
    subPhase = 1;
    hp = maxHp = kFinalCoreHp;
    fireTimer = 150;
  }
  if (action == kLost) {
    Orphan(RowOf(kind, link)->orphanScale);
    return;
  }
  if (CellTick(*this, 4)) SetRect(*this, RegionRect(b7::kCore1115, cell));
}

// --- The tentacles -----------------------------------------------------------------

void EnemyBOSS::HeadStep() {
  // Two separate marks: action says the body was found, subPhase that the first segment is still
  // attached. Losing either one dissolves the head.
  action = kLost;
  subPhase = kLost;
  bool bodyOfType2 = false;
  for (TaskEx& t : TasksOf(TASK_ENEMY_INTANGIBLE)) {
    if (t.kind == KIND_FINAL_BOSS) {
      if (const EnemyBOSS* body = AsBoss(&t)) {
        drawX = body->x;
        drawY = body->y;
        scaleX = body->scaleX;
        scaleY = body->scaleY;
        CopyLook(*this, *body);
        state = body->state == STATE_BURNING ? STATE_HIT : ShownState(*body);
        action = kFound;
        bodyOfType2 = true;
      }
    }
    // The first calls, up to age 10, count the segment as present without looking for it.
    if (static_cast<int32_t>(age) <= 10 || LinkOf(t) == link + 1) subPhase = kFound;
  }
  if (!bodyOfType2) {
    for (TaskEx& t : TasksOf(TASK_ENEMY)) {
      // Only the age is tested here, since a plain segment never leaves TASK_ENEMY_INTANGIBLE and
      // would have been seen in the first loop.
      if (static_cast<int32_t>(age) <= 10) subPhase = kFound;
      if (t.kind != KIND_FINAL_BOSS) continue;
      if (const EnemyBOSS* body = AsBoss(&t)) {
        drawX = body->x;
        drawY = body->y;
        scaleX = body->scaleX;
        scaleY = body->scaleY;
        CopyLook(*this, *body);
        state = body->state == STATE_BURNING ? STATE_HIT : ShownState(*body);
        action = kFound;
      }
    }
  }
  // The counter is not cleared by a later find, so ten lost calls in total burst the head. Until
  // then it stays at its last position and still runs the code below.
  if (action == kLost || subPhase == kLost) {
    ++counter;
    if (counter >= 10) {
      TaskNew<Explosion>(kTentacleBurstPriority, EXPLOSION_SMALL, x, y, 1.0f, 1.0f);
      PlaySe(SE_BOMB02, 0, 1);
      Delete();
      return;
    }
  } else {
    drawX += offsetX;
    drawY += offsetY;
    x = drawX;
    y = drawY;
  }

  // The pull of its attractor moves the box and the history, not the
  // sprite. The bearing in radians is read as degrees: the step is nearly
  // straight down.
  if (TaskFind(TASK_PLAYER, 0) != nullptr) {
    // Each head answers only to the attractor of its own side; reachX and reachY shift the aim
    // point around it, which makes the tentacle wander.
    const int32_t wanted = link == kRightTentacleHead ? kRightAttractor : kLeftAttractor;
    for (TaskEx& o : TasksOf(TASK_DECOR)) {
      if (o.kind != kAttractorKind || o.direction != wanted) continue;
      const float a = std::atan2(o.y + reachY - y, o.x + reachX - x);
      x = x - 10.5f * std::sin(a * kPi / 180.0f);
      y = y + 10.5f * std::sin((a + 90.0f) * kPi / 180.0f);
      reachAngle = a;
    }
  }
  // The entry is written before the index moves on. The first segment reads these angles late,
  // which starts the wave that runs down the tentacle.
  const int32_t i = RingIndex(counter2);
  historyX[i] = x;
  historyY[i] = y;
  historyAngle[i] = reachAngle;
  counter2 = RingIndex(counter2 + 1);

  if (age < 20.0f) age += 1.0f;
  goalTimer += 1.0f;
  // Every 401 calls a new goal is drawn on the opposite side: a reachX of 0 or less gets 320 to
  // 639, a positive one -640 to -321. Vertically the ranges are 240 to 479 and -480 to -241.
  if (goalTimer > 400.0f) {
    goalTimer = 0.0f;
    goalX = static_cast<float>(reachX <= 0.0f ? std::rand() % 320 + 320 : std::rand() % 320 - 640);
    goalY = static_cast<float>(reachY <= 0.0f ? std::rand() % 240 + 240 : std::rand() % 240 - 480);
  }
  if (reachX == goalX) goalX = reachX;
  StepToward(reachX, goalX, 4.0f);
  StepToward(reachY, goalY, 4.0f);
}

void EnemyBOSS::SegmentStep() {
  // The place along the tentacle; this matches the constructor's numbering only while the head
  // links are multiples of 20.
  const int32_t k = link % 20;
  const bool tip = k == kTentacleTipPlace;
  action = kLost;
  subPhase = kLost;
  if (TaskFind(TASK_PLAYER, 0) != nullptr) {
    for (TaskEx& o : TasksOf(TASK_DECOR)) {
      if (o.kind != kAttractorKind) continue;
      if (o.direction == kRightAttractor && link < kLeftTentacleHead) {
        // The reach grows with the distance to the attractor and the place in the chain. With the
        // attractor 160 pixels to the right, place 4 gets 0.5 * 10 = 5 on the right tentacle and
        // 0.5 * 4 = 2 on the left. Without a player or attractor the last spacing stays.
        const auto f = static_cast<float>(k / 2 + 8);
        spacingX = (o.x - x) / 320.0f * f;
        spacingY = (o.y - y) / 240.0f * f;
      } else if (o.direction == kLeftAttractor && link >= kLeftTentacleHead) {
        spacingX = (o.x - x) / 320.0f * static_cast<float>(k);
        spacingY = (o.y - y) / 240.0f * static_cast<float>(k);
      }
    }
  }
  // Segment k shows its predecessor's angle of 16 - k frames ago.
  const int32_t h = RingIndex(k + counter2 - 16);
  // The predecessor is a head or a plain segment, both of which stay in this list, so it need not
  // be sought among the TASK_ENEMY tasks.
  for (TaskEx& t : TasksOf(TASK_ENEMY_INTANGIBLE)) {
    if (t.kind != KIND_FINAL_TENTACLE_HEAD && t.kind != KIND_FINAL_TENTACLE) continue;
    EnemyBOSS* other = AsBoss(&t);
    if (other == nullptr) continue;
    if (other->link == link - 1) {
      const float a = other->HistoryAngle(h);
      offsetX = std::cos(a) * spacingX;
      offsetY = std::sin(a) * spacingY;
      x = other->x + offsetX;
      y = other->y + offsetY;
      const int32_t i = RingIndex(counter2);
      historyX[i] = x;
      historyY[i] = y;
      // Storing the borrowed angle in its own history lets the next segment read it later still,
      // so a bend travels from head to tip.
      historyAngle[i] = a;
      CopyLook(*this, *other);
      scaleX = other->scaleX;
      scaleY = other->scaleY;
      state = ShownState(*other);
      action = kFound;
    }
    // A tip needs no follower, and a young segment is given 20 calls before its follower must
    // exist.
    if (static_cast<int32_t>(age) < 20 || tip || other->link == link + 1) subPhase = kFound;
  }
  // The follower may be a tip that has already become TASK_ENEMY, so the second list is searched
  // before the segment counts as cut off.
  if (subPhase == kLost) {
    for (TaskEx& t : TasksOf(TASK_ENEMY)) {
      if (LinkOf(t) == link + 1 && t.kind == KIND_FINAL_TENTACLE) subPhase = kFound;
    }
  }
  // Once a tip is destroyed, the segment before it bursts on its fifth lost call, then the one
  // before that, so the tentacle burns back to its head. A lost head starts the same chain from
  // the other end.
  if (action == kLost || subPhase == kLost) {
    ++counter;
    if (counter >= 5) {
      const float s = tip ? 1.25f : 0.75f;
      TaskNew<Explosion>(kTentacleBurstPriority, EXPLOSION_SMALL, x, y, s, s);
      PlaySe(SE_BOMB02, 0, 1);
      Delete();
      return;
    }
  }
  drawX = x;
  drawY = y;
  if (tip) {
    // Until the body finishes its intro the tip stays intangible and neither aims nor fires.
    if (type == TASK_ENEMY_INTANGIBLE && TaskFindKind(TASK_ENEMY, KIND_FINAL_BOSS) != nullptr) type = TASK_ENEMY;
    if (type == TASK_ENEMY) {
      --fireTimer;
      // During the last 40 counts about one call in five asks for a shot.
      if (fireTimer < 40 && std::rand() % 5 == 3) fireRequest = 1;
      // The timer starts at 0, so the first tangible call lands here, drops any request just made
      // and begins a wait of 100 to 199.
      if (fireTimer < 0) {
        fireRequest = 0;
        fireTimer = std::rand() % 100 + 100;
      }
      TaskInfo ship;
      if (ShipInfo(&ship)) {
        // Subtracting a quarter turn fits a picture that points down at angle 0.
        angle = std::atan2(ship.y - y, ship.x - x) - 1.57f;
        if (angle > 0.0f && angle < 3.14f) {
          angle += 0.01f;
        } else if (angle > -3.14f && angle < 0.0f) {
          angle -= 0.01f;
        }
      }
    }
    if (CellTick(*this, 4)) SetRect(*this, RegionRect(b7::kTentacleTips1114, cell));
  } else if (CellTick(*this, 6)) {
    SetRect(*this, RegionRect(b7::kTentacleSegments1114, cell));
  }
  if (age < 20.0f) age += 1.0f;
  // The index advances once per call in heads and segments alike, which keeps the delay computed
  // from counter2 constant.
  counter2 = RingIndex(counter2 + 1);
}

// --- Draw ------------------------------------------------------------------------------

void EnemyBOSS::Draw(SpriteBatch* sprite) {
  // The copied colour shows only in states other than normal; a red flash takes precedence over
  // both it and the plain white.
  uint32_t colour = Argb(alpha, colourR, colourG, colourB);
  if (DrawFlashRed()) {
    colour = kRedArgb;
  } else if (state == STATE_NORMAL) {
    colour = 0xFFFFFFFFu;
  }
  DrawSpriteScaled(sprite, textureSlot, SrcRect(srcRect), pivotX, pivotY, drawX, drawY, scaleX, scaleY, angle,
                   colour);
  // Plain segments are left out, so along a tentacle only the head and the tip glow.
  const bool plainSegment = kind == KIND_FINAL_TENTACLE && !IsTentacleTip(kind, link);
  if (state == STATE_ENTERING_GLOW && !plainSegment) DrawGlow(sprite);
}

// The glow shrinks and fades as the part grows and appears: scale 0.3 gives a size of 2.9, scale 1
// gives 1.5, and its alpha is the reverse of the sprite's. The growing scale also serves as the
// angle, so the glow turns during the intro.
void EnemyBOSS::DrawGlow(SpriteBatch* sprite) const {
  const float gx = (1.5f - scaleX) * 2.0f + 0.5f;
  const float gy = (1.5f - scaleY) * 2.0f + 0.5f;
  DrawSpriteScaled(sprite, TEX_LIFEBAR, RegionRect(sheets::lifebar1::kEnteringGlow, 0), 32.0f, 32.0f, drawX, drawY,
                   gx, gy, scaleX + 0.57f, Argb(static_cast<uint8_t>(255 - alpha)));
}
