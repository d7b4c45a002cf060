/*
 * Drives the stage 6 boss, its belts and turrets, the sinking core with its satellites, and the
 * backdrop, as independent EnemyM tasks. An Init function fills the fields of a new task and may
 * create its dependent parts; the matching Behave function then advances it by one step per call.
 * Parts keep no pointer to their leader: they look it up again on each call, so a failed lookup is
 * how they learn it is gone. The body passes orders through its action field, which the turrets
 * copy. A Behave that deletes its own task returns KindFlow::EndUpdate at once.
 */
#include "combat/bosses/boss6.h"

#include <cmath>
#include <cstdlib>

#include "combat/enemies/enemy_shot.h"
#include "combat/enemies/explosion.h"
#include "combat/large/enemy_m.h"
#include "combat/large/kind_idioms.h"
#include "core/audio/sound.h"
#include "core/data/sheets/bosses.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

namespace sheet = sheets::boss6;

constexpr float kPartPriority = 0.601f;
constexpr float kSatellitePriority = 0.646f;
constexpr float kShotPriority = 0.67f;
constexpr float kExplosionPriority = 0.65f;
constexpr float kPi = 3.1415927f;

// The state a part takes while its body is there.
constexpr int32_t kFoundBody = 6;
// Written before the body is looked up, to state by blocks and to subPhase by turrets, so a value
// left from the previous call cannot pass for a find.
constexpr int32_t kBodyMissing = 2;

// The field of stage 6 wraps by 1280 outside [-304, 944].
constexpr float kFieldRight = 944.0f;
constexpr float kFieldLeft = -304.0f;
constexpr float kFieldWidth = 1280.0f;

bool Normal() { return g_difficulty == DIFF_NORMAL; }

// The body's cycle on counter2 (after its increment).
enum PatrolEvent : int32_t { PATROL_MOVE, PATROL_FIRE, PATROL_RESTART };
// The body drifts about 200 pixels right, returns, drifts as far left and returns, pausing to fire
// after each leg.
constexpr ScheduleRow kPatrol[] = {
    {1, 200, 1.0f, 0.0f, PATROL_MOVE},    {200, 250, 0.0f, 0.0f, PATROL_FIRE},
    {250, 450, -1.0f, 0.0f, PATROL_MOVE}, {450, 500, 0.0f, 0.0f, PATROL_FIRE},
    {500, 700, -1.0f, 0.0f, PATROL_MOVE}, {700, 750, 0.0f, 0.0f, PATROL_FIRE},
    {750, 950, 1.0f, 0.0f, PATROL_MOVE},  {950, 1000, 0.0f, 0.0f, PATROL_FIRE},
    {1000, 1001, 0.0f, 0.0f, PATROL_RESTART},
};

// The frames of the cycle on which each turret fires.
struct TurretCue {
  int32_t at;
  int32_t action;
};
// Cues are compared only during PATROL_FIRE rows, so a frame outside 200-250, 450-500, 700-750 or
// 950-1000 would never match. As set, the first and third pauses have no turret fire.
constexpr TurretCue kTurretCues[] = {
    {475, kBoss6LeftTurretFires},
    {485, kBoss6RightTurretFires},
    {975, kBoss6LeftTurretFires},
    {985, kBoss6RightTurretFires},
};

// Each turret's seekers: the one it fires on HARD first, then the one on
// every difficulty (radian values, as the shot takes them).
struct TurretVolley {
  int32_t link;
  int32_t action;
  float hardAngle;
  float angle;
};
// On HARD both turrets fire the same two angles in opposite order; on other difficulties the left
// fires only -45 and the right only -90.
constexpr TurretVolley kVolleys[] = {
    {0, kBoss6LeftTurretFires, -90.0f, -45.0f},
    {1, kBoss6RightTurretFires, -45.0f, -90.0f},
};

// A belt: where it rides under the body, which way it runs, where it ends
// and how far back its replacement starts.
struct Belt {
  float belowBody;
  float step;  // homeX per frame, by the block's speed's sign
  float endAt;
};
constexpr Belt kBelts[2] = {
    {96.0f, 1.0f, 1024.0f},
    {160.0f, -1.0f, 192.0f},
};
constexpr float kBeltSpeeds[2] = {2.0f, 1.5f};
// Holds only until a block's first behave call, which sets y from kBelts: belt 1 is created 224
// below the body and then rides at 160.
constexpr float kBeltCreatedBelow[2] = {96.0f, 224.0f};

// The backdrop pieces by depth: speed, grey, scale, where they stop and the
// divisor of the ship's height.
struct Depth {
  float speed;
  int32_t brightness;
  float scaleX;
  int32_t parallaxDivisor;
};
// The divisors are negative, so a ship low on the screen lifts the pieces, the nearest one most.
constexpr Depth kDepths[3] = {
    {1.0f, 255, 1.2f, -10},
    {0.75f, 224, 1.0f, -20},
    {0.5f, 192, 0.8f, -30},
};
constexpr uint32_t kBackdropBurnsAfter = 15500;
// The backdrop's picture is 640 texels wide in the design, wider than its
// 512 sheet: the rectangle stops at the sheet's edge and the scale grows by
// 640 / 512, so the piece covers the same 640 x scale pixels on screen.
constexpr float kBackdropDesignWidth = 640.0f;

void Explode(float x, float y, float scale) {
  TaskNew<Explosion>(kExplosionPriority, EXPLOSION_SMALL, x, y, scale, scale);
}

// Returns null when no TASK_ENEMY task of the body's kind is found. Callers use the pointer within
// the same call and do not store it.
LargeEnemy* Body() { return FindLeader({TASK_ENEMY}, {KIND_BOSS6}, kAnyLink, LeaderPick::Last); }

void SetCommon(EnemyM& e) {
  e.textureSlot = TEX_BOSS;
  e.scaleX = e.scaleY = 1.0f;
  e.shadowMode = 0.0f;
}

}  // namespace

void Boss6BodyInit(EnemyM& body) {
  SetCommon(body);
  body.hitW = body.hitH = 24.0f;
  body.hp = body.maxHp = Normal() ? 480.0f : 512.0f;
  body.scoreValue = Normal() ? 30000 : 50000;
  body.dropItem = 1;
  body.enemyClass = 0;
  body.firePattern = FIRE_AIMED_PUFF;
  body.fireTimer = 0;
  body.SetSrcRect(RegionRect(sheet::kBody10008, 0));
  body.homeX = body.x;
  body.homeY = body.y;
  body.counter2 = 0;
  body.action = kBoss6Patrol;
  for (int32_t belt = 0; belt < 2; ++belt) {
    for (int32_t i = 0; i < 5; ++i) {
      // The five blocks start at -384, -200, -16, 168 and 352 from the body's x. Five steps of 184
      // make 920, the same distance a replacement block is set back, so the row stays evenly
      // spaced.
      TaskNew<EnemyM>(kPartPriority, KIND_BOSS6_BLOCK, body.x - 384.0f + 184.0f * static_cast<float>(i),
                      body.y + kBeltCreatedBelow[belt], belt);
    }
  }
  // The turrets place themselves: their arguments are never read.
  TaskNew<EnemyM>(kPartPriority, KIND_BOSS6_TURRET, 63.0f, 8.0f, 0);
  TaskNew<EnemyM>(kPartPriority, KIND_BOSS6_TURRET, -63.0f, 8.0f, 1);
}

KindFlow Boss6BodyBehave(EnemyM& body) {
  // Resetting the action on each call makes a turret cue last for one step; otherwise the turrets
  // would repeat their volley.
  body.action = kBoss6Patrol;
  body.y += g_scrollSpeed;
  ++body.counter2;
  const ScheduleRow* row = ScheduleAt(kPatrol, body.counter2);
  // Only the row at 1000 resets the counter. Without it the body would run past the table and
  // merely ride with the scroll.
  if (row == nullptr) return KindFlow::Continue;
  switch (row->event) {
    case PATROL_MOVE:
      body.homeX += row->dx;
      break;
    case PATROL_FIRE:
      // About one call in four of a firing pause asks for a shot.
      if (std::rand() % 4 == 1) body.fireRequest = 1;
      for (const TurretCue& cue : kTurretCues) {
        if (cue.at == body.counter2) body.action = cue.action;
      }
      break;
    case PATROL_RESTART:
      // The next call increments before the lookup, so the cycle resumes at 1, where the first row
      // starts.
      body.counter2 = 0;
      break;
  }
  return KindFlow::Continue;
}

void Boss6BlockInit(EnemyM& block) {
  SetCommon(block);
  const int32_t belt = block.link == 0 ? 0 : 1;
  block.hitW = 60.0f;
  block.hitH = 30.0f;
  block.hp = block.maxHp = 96.0f;
  block.scoreValue = 10;
  block.dropItem = 0;
  block.enemyClass = 3;
  block.firePattern = FIRE_AIMED_K8;
  // The random start, 0 to 31, keeps the blocks of a belt from firing in step.
  block.fireTimer = std::rand() % 32;
  block.SetSrcRect(RegionRect(sheet::kBeltBlocks1072, 0));
  block.speed = kBeltSpeeds[belt];
  block.homeX = block.x;
  block.homeY = block.y;
  block.onScreenAge = 200;
}

KindFlow Boss6BlockBehave(EnemyM& block) {
  // Wrecks carry the wreck value in maxHp and so never count towards a shot.
  if (block.maxHp != kBoss6BlockWreckHp) {
    ++block.fireTimer;
    // The timer runs on past 100 while the distance test fails, so the shot comes on the first
    // call that passes it. The restart at 0 to 49 puts the next chance 52 to 101 calls later.
    if (block.fireTimer > 100 && kind_idioms::Outside(block, 128.0f)) {
      block.fireTimer = std::rand() % 50;
      block.fireRequest = 1;
    }
  }
  block.state = kBodyMissing;
  float bodyY = 0.0f;
  if (LargeEnemy* body = Body()) {
    block.state = kFoundBody;
    bodyY = body->y;
  }
  if (block.state != kFoundBody) {
    block.state = STATE_HIT;
    PlaySe(SE_BOMB05, 0, 1);
    Explode(block.x, block.y, 1.25f);
    block.Delete();
    return KindFlow::EndUpdate;
  }
  const int32_t beltNo = block.link == 0 ? 0 : 1;
  const Belt& belt = kBelts[beltNo];
  // Height is taken afresh from the body, so the belt follows its vertical movement; only homeX
  // belongs to the block itself.
  block.y = bodyY + belt.belowBody;
  block.homeX += belt.step * block.speed;
  // The direction of the belt decides which side of endAt counts as past the end. On belt 0 a
  // block stepping from 1024 to 1026 ends, and its replacement starts at 1026 - 920 = 106;
  // carrying the overshoot over keeps the gaps equal.
  const bool ended = belt.step > 0.0f ? block.homeX > belt.endAt : block.homeX < belt.endAt;
  if (ended) {
    // A fresh block at the belt's start, live even where a wreck ended.
    TaskNew<EnemyM>(kPartPriority, KIND_BOSS6_BLOCK, block.homeX - belt.step * kBoss6BeltPeriod, block.y,
                    block.link);
    block.Delete();
    return KindFlow::EndUpdate;
  }
  kind_idioms::StepCells(block, 10, 4);
  const sheets::Region& row = block.hp == kBoss6BlockWreckHp ? sheet::kBeltBlockWrecks : sheet::kBeltBlocks1072;
  block.SetSrcRect(RegionRect(row, block.cell));
  return KindFlow::Continue;
}

void Boss6TurretInit(EnemyM& turret) {
  SetCommon(turret);
  turret.hitW = turret.hitH = 16.0f;
  turret.hp = turret.maxHp = Normal() ? 64.0f : 96.0f;
  turret.scoreValue = Normal() ? 5000 : 10000;
  turret.dropItem = 1;
  turret.enemyClass = 0;
  turret.SetSrcRect(RegionRect(sheet::kTurret1074_3Frames, 0));
}

KindFlow Boss6TurretBehave(EnemyM& turret) {
  turret.action = kBoss6Patrol;
  // The found mark goes in subPhase because state is overwritten with the body's own.
  turret.subPhase = kBodyMissing;
  // The unchecked cast relies on tasks of the body's kind being EnemyM objects.
  if (auto* body = static_cast<EnemyM*>(Body())) {
    turret.state = body->state;
    turret.x = body->x + (turret.link == 0 ? -63.0f : 63.0f);
    turret.y = body->y + 8.0f;
    turret.action = body->action;
    turret.subPhase = kFoundBody;
  }
  // Runs before the missing-body test, yet an orphaned turret fires nothing: its action is still
  // kBoss6Patrol, which matches no volley.
  for (const TurretVolley& v : kVolleys) {
    if (v.link != turret.link || v.action != turret.action) continue;
    if (g_difficulty == DIFF_HARD)
      TaskNew<EnemyShot>(kShotPriority, SHOT_SEEKER, turret.x, turret.y, v.hardAngle, 4.5f, 100, 0.0f);
    TaskNew<EnemyShot>(kShotPriority, SHOT_SEEKER, turret.x, turret.y, v.angle, 4.5f, 100, 0.0f);
    PlaySe(SE_MM_GUN10, 0, 1);
  }
  if (turret.subPhase != kFoundBody) {
    Explode(turret.x, turret.y, 1.5f);
    turret.Delete();
    return KindFlow::EndUpdate;
  }
  kind_idioms::StepCells(turret, 8, 3);
  turret.SetSrcRect(RegionRect(sheet::kTurret1074_3Frames, turret.cell));
  return KindFlow::Continue;
}

void Boss6CoreInit(EnemyM& core) {
  SetCommon(core);
  core.state = kBoss6CoreArriving;
  core.hitW = core.hitH = 22.0f;
  core.hp = core.maxHp = kBoss6CoreArmouredHp;
  core.scoreValue = 50000;
  core.dropItem = 1;
  core.enemyClass = 0;
  core.firePattern = FIRE_AIMED_PUFF;
  core.fireTimer = 0;
  core.SetSrcRect(RegionRect(sheet::kSinkingCore1070, 0));
  core.homeX = core.x;
  core.homeY = core.y;
  core.subPhase = kBoss6ShieldUp;
  // Makes 24 satellites, four to a ring. The x argument carries the start angle (0, 90, 180 or
  // 270), not a position, and the ring number travels as the link.
  for (int32_t ring = 0; ring < 6; ++ring) {
    for (int32_t j = 0; j < 4; ++j)
      TaskNew<EnemyM>(kSatellitePriority, KIND_BOSS6_SATELLITE, 90.0f * static_cast<float>(j), 0.0f, ring);
  }
}

KindFlow Boss6CoreBehave(EnemyM& core) {
  core.x = core.homeX + g_scrollX;
  // The limits are 1248 apart but the shift is 1280, so 945 becomes -335, beyond the left limit.
  // The else keeps that result from being shifted straight back.
  if (core.x > kFieldRight) {
    core.x -= kFieldWidth;
  } else if (core.x < kFieldLeft) {
    core.x += kFieldWidth;
  }
  // Runs once, since the state leaves kBoss6CoreArriving here. It swaps the arrival hit points for
  // the shield's 5256.
  if (core.state == kBoss6CoreArriving && core.y > -16.0f) {
    core.hp = core.maxHp = kBoss6CoreShieldHp;
    core.state = STATE_NORMAL;
  }
  if (core.y <= kBoss6CoreBottom) {
    core.y += 0.15f;
    // While sinking, falling below 5000 restores the full 5256, so gradual damage cannot finish
    // the core before it reaches the bottom.
    if (core.hp < kBoss6CoreRefillBelow) {
      core.hp = core.maxHp;
      PlaySe(SE_CHG4, 0, 1);
    }
  }
  // A separate test rather than an else, so the step that carries the core past 448 also strips
  // its shield. The drop to 512 happens once, because 512 no longer exceeds 1000.
  if (core.y > kBoss6CoreBottom) {
    if (core.hp > 1000.0f) core.hp = kBoss6CoreBareHp;
    if (g_stageFrame % 10u == 5u) core.fireRequest = 1;
    TaskInfo ship;
    if (ShipInfo(&ship)) {
      // The chase moves homeX because x is rebuilt from it on the next call.
      if (core.x > ship.x) core.homeX -= 0.5f;
      if (core.x < ship.x) core.homeX += 0.5f;
    }
  }
  kind_idioms::StepCells(core, 8, 4);
  const bool intact = core.hp >= kBoss6CoreIntactFrom;
  core.SetSrcRect(RegionRect(intact ? sheet::kSinkingCore1070 : sheet::kCoreDamaged, core.cell));
  core.angle += 0.01f;
  // These two tests sound once per crossing of 5128. Worn from 5256 to 5100, the core switches to
  // kBoss6ShieldDown; below 5000 the refill above lifts it to 5256 and this test switches it back
  // in the same call.
  if (core.hp >= kBoss6CoreIntactFrom && core.subPhase == kBoss6ShieldDown) {
    PlaySe(SE_CHG4, 0, 1);
    core.subPhase = kBoss6ShieldUp;
  }
  // The 2000 limit leaves out the final drop to 512, which would otherwise count as one more
  // crossing.
  if (core.hp < kBoss6CoreIntactFrom && core.subPhase == kBoss6ShieldUp && core.hp > 2000.0f) {
    PlaySe(SE_CHG4, 0, 1);
    core.subPhase = kBoss6ShieldDown;
  }
  return KindFlow::Continue;
}

// True through arrival and the shielded descent, false from the moment the core is cut to 512.
bool Boss6CoreErasesBullets(const EnemyM& core) { return core.hp > 1000.0f; }

void Boss6SatelliteInit(EnemyM& satellite) {
  SetCommon(satellite);
  satellite.hitW = satellite.hitH = 22.0f;
  satellite.hp = satellite.maxHp = 128.0f;
  satellite.scoreValue = 1000;
  satellite.dropItem = 1;
  satellite.enemyClass = 3;
  satellite.SetSrcRect(RegionRect(sheet::kSatellites1071, 0));
  satellite.extraF = satellite.x;  // the start angle in degrees
  satellite.counter2 = 0;          // the radius
  satellite.subPhase = kBoss6RingGrowing;
}

KindFlow Boss6SatelliteBehave(EnemyM& satellite) {
  satellite.state = STATE_NORMAL;
  // The centre is the core's; a satellite whose core is gone keeps the last
  // one it had and draws in.
  if (LargeEnemy* core = FindLeader({TASK_ENEMY}, {KIND_BOSS6_CORE}, kAnyLink, LeaderPick::Last)) {
    satellite.homeX = core->x;
    satellite.homeY = core->y;
    satellite.state = core->hp >= kBoss6CoreIntactFrom ? kBoss6RingTurning : STATE_NORMAL;
    // Tested on each call, so it overrides a ring that is still growing or already full.
    if (core->y > kBoss6RetractBelow) satellite.subPhase = kBoss6RingDrawingIn;
  } else {
    satellite.subPhase = kBoss6RingDrawingIn;
  }
  const float theta = satellite.extraF * (kPi / 180.0f);
  const auto r = static_cast<float>(satellite.counter2);
  // Odd rings mirror dx, so they circle the opposite way to even ones at the same angle.
  const bool even = satellite.link % 2 == 0;
  const float dx = r * std::cos(theta);
  satellite.x = even ? satellite.homeX + dx : satellite.homeX - dx;
  satellite.y = satellite.homeY + r * std::sin(theta);
  satellite.angle += even ? -0.01f : 0.01f;
  if (satellite.subPhase == kBoss6RingGrowing) {
    // The radius grows by one per call up to 112, 176, 240, 304, 368 or 432 for rings 0 to 5.
    if (satellite.counter2 < 64 * satellite.link + 112) {
      ++satellite.counter2;
    } else {
      satellite.subPhase = kBoss6RingFull;
    }
  } else if (satellite.subPhase == kBoss6RingDrawingIn) {
    if (satellite.counter2 > 0) {
      --satellite.counter2;
    } else {
      satellite.Delete();
      return KindFlow::EndUpdate;
    }
  }
  // The orbit halts while the core is below 5128 or missing; growing and drawing in go on
  // regardless. A full turn takes about 2400 calls.
  if (satellite.state == kBoss6RingTurning) {
    satellite.extraF += 0.15f;
    if (satellite.extraF > 360.0f) satellite.extraF = 0.0f;
  }
  kind_idioms::StepCells(satellite, 12, 4);
  satellite.SetSrcRect(RegionRect(sheet::kSatellites1071, satellite.cell));
  return KindFlow::Continue;
}

void Boss6BackdropInit(EnemyM& piece) {
  SetCommon(piece);
  // A link outside 0 to 2 falls back to depth 0 and so cannot index past kDepths.
  const int32_t depth = piece.link >= 0 && piece.link <= 2 ? piece.link : 0;
  const Depth& d = kDepths[depth];
  piece.type = TASK_ENEMY_INTANGIBLE;
  piece.state = STATE_ENTERING;
  piece.hitW = piece.hitH = 30.0f;
  piece.hp = piece.maxHp = 96.0f;
  piece.scoreValue = 10;
  piece.dropItem = 0;
  piece.enemyClass = 3;
  const Rect sheetRect = RegionRect(sheet::kBackdrop1073, 0);
  piece.SetSrcRect(sheetRect);
  piece.speed = d.speed;
  piece.brightness = d.brightness;
  piece.scaleX = d.scaleX * kBackdropDesignWidth / static_cast<float>(sheetRect.right - sheetRect.left);
  piece.scaleY = 1.0f;
  piece.homeX = piece.x;
  piece.homeY = piece.y;
}

KindFlow Boss6BackdropBehave(EnemyM& piece) {
  const int32_t depth = piece.link >= 0 && piece.link <= 2 ? piece.link : 0;
  // Takes off the ship offset added by the previous call; without this the offsets would pile up.
  piece.y = piece.homeY;
  if (piece.speed != 999.0f) {
    // The pieces stop at about 90, 122 and 154 for links 0 to 2. The speed 999 then only marks a
    // piece as stopped and is never added to y.
    if (piece.y >= 32.0f * static_cast<float>(piece.link) + 90.0f) {
      piece.speed = 999.0f;
    } else {
      piece.y += piece.speed;
    }
  }
  piece.homeY = piece.y;
  // Without a ship the piece stays at its own height.
  TaskInfo ship;
  if (ShipInfo(&ship)) {
    // Whole-number division moves the piece in full pixels: a ship at y 440 gives 200, hence
    // shifts of -20, -10 and -6 for the three depths.
    const auto n = static_cast<int32_t>(ship.y - 240.0f);
    piece.y += static_cast<float>(n / kDepths[depth].parallaxDivisor);
  }
  piece.state = STATE_NORMAL;
  if (Body() != nullptr) piece.state = kFoundBody;
  // Both conditions are needed, since the body is also absent before the fight. About one call in
  // five then sets an explosion within some 200 pixels sideways and 96 up or down of the piece.
  if (piece.state != kFoundBody && g_stageFrame > kBackdropBurnsAfter) {
    piece.state = STATE_HIT;
    if (std::rand() % 5 == 2) {
      PlaySe(SE_BOMB05, 0, 1);
      const auto ey = piece.y - 96.0f + static_cast<float>(std::rand() % 192);
      const auto ex = piece.x - 200.0f + static_cast<float>(std::rand() % 400);
      Explode(ex, ey, 1.25f);
    }
  }
  return KindFlow::Continue;
}
