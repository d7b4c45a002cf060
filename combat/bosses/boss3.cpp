/*
 * Moves the stage-3 machines: a serpent of head and segments, a wide ship with two tentacles and a
 * hanging core, a long ship in two halves and a giant ship. Each follower is a task of its own
 * that looks its leader up again on every update. The chains work through history rings: a link
 * reads delayed entries from the link before it and records its own for the next. counter,
 * counter2, extraF and homeX/homeY change meaning from kind to kind, so read an init together with
 * its behave function. The serpent's head also sets g_stagePhase and g_stageFrame for the stage.
 */
#include "combat/bosses/boss3.h"

#include <cmath>
#include <cstdlib>

#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/enemies/explosion.h"
#include "combat/large/enemy_m.h"
#include "combat/large/kind_idioms.h"
#include "combat/player/lifebar.h"
#include "combat/player/myshot.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/data/sheets/bosses.h"
#include "core/graphics/draw.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"

namespace {

namespace b3 = sheets::boss3;

constexpr float kPi = 3.14159265f;
constexpr float kDegree = kPi / 180.0f;
constexpr int32_t kActionLost = 2;   // no leader found this frame
constexpr int32_t kActionFound = 6;  // following its leader
// The bow's state while it follows the stern (no state the shared steps know:
// its body contact is on, but its empty box touches nothing).
constexpr int32_t kStateFollowing = 6;

float Deg(float degrees) { return degrees * kDegree; }

void Puff(float priority, float x, float y, int32_t param, float angle) {
  TaskNew<MyShot>(priority, MYSHOT_FX_TRAIL, x, y, 0.0f, param, angle);
}

// The five exhaust puffs of the serpent while it surfaces.
void SurfacePuffs(const EnemyM& e) {
  constexpr float kAt[5][2] = {{0, -30}, {20, -10}, {-20, -10}, {40, 10}, {-40, 10}};
  for (const auto& p : kAt) Puff(0.499f, e.x + p[0], e.y + p[1], 0, 2.0f);
}

// The chains' orphan rule: ten frames on counter, then an explosion at scale
// 2 with its sound, and the part is gone without points. True when deleted.
bool ChainOrphan(EnemyM& e) {
  // The tenth leaderless frame removes the part. The link behind it then loses its own leader and
  // starts the same count, so a chain breaks up from the front, about ten frames per link.
  ++e.counter;
  if (e.counter < 10) return false;
  TaskNew<Explosion>(0.55f, EXPLOSION_SMALL, e.x, e.y, 2.0f, 2.0f);
  PlaySe(SE_BOMB02, 0, 1);
  e.Delete();
  return true;
}

// Common values of the stage-3 boss machines.
void Machine(EnemyM& e, float hitW, float hitH, float speed, float hp, int32_t score) {
  // Call this first in an init: it clears counter and counter2, which WideShipInit and
  // HangingCoreInit then set to values of their own.
  e.hitW = hitW;
  e.hitH = hitH;
  e.speed = speed;
  e.hp = e.maxHp = hp;
  e.scoreValue = score;
  e.textureSlot = TEX_BOSS;
  e.counter = 0;
  e.counter2 = 0;
  e.animBase = 0;
}

// The callers read the struct only after a true result.
bool Ship(TaskInfo* ship) { return ShipInfo(ship); }

// ----------------------------------------------------------------- the serpent

void SerpentRings(EnemyM& e) {
  // A segment reads its leader's ring from its first update, before the leader has written ten
  // entries, and then gets these values: x 0 and y 480, plus its own 70 pixels per link.
  for (int32_t i = 0; i < kHistorySize; ++i) {
    e.historyX[i] = 0.0f;
    e.historyY[i] = 480.0f;
    e.historyAngle[i] = 0.0f;
  }
}

// The next of four cells within animBase..animBase+3, forwards or backwards.
int32_t StepCell(const EnemyM& e, int32_t step) {
  // A cell outside the range counts as the first, which covers a change of animBase: cell 2 with
  // base 4 gives -2, taken as 0, and a step of 1 leads to cell 5. The + 4 keeps a step back from 0
  // positive: 0 - 1 + 4 is 3.
  int32_t c = e.cell - e.animBase;
  if (c < 0 || c > 3) c = 0;
  c = (c + step + 4) % 4;
  return e.animBase + c;
}

void SegmentPicture(EnemyM& e) {
  // Cells 0 to 3 are the intact pictures, 4 and up the wrecks: cell 6 shows wreck 2.
  const int32_t c = e.cell;
  e.SetSrcRect(c < 4 ? RegionRect(b3::kSerpentSegments1020, c) : RegionRect(b3::kSerpentSegmentWrecks, (c - 4) & 3));
}

// The head steers towards the ship: it turns its velocity (homeX, homeY) by
// at most a small step each frame.
void Steer(EnemyM& head, const TaskInfo& ship) {
  const float dx = ship.x - head.x;
  const float dy = ship.y - head.y;
  const float a = std::atan2(dy, dx);
  const float len = std::sqrt(dx * dx + dy * dy);
  // With the ship exactly on the head there is no direction to work out, and a division by zero to
  // avoid; the wanted velocity is then straight down.
  float wx = 0.0f, wy = head.speed;
  if (len != 0.0f) {
    wx = dx / len * head.speed;
    wy = dy / len * head.speed;
  }
  // The step: the angle in radians read as degrees (about 3 degrees at most).
  const float t = a * kPi / 180.0f;
  const float vx = head.homeX, vy = head.homeY;
  const float c = std::cos(t), s = std::sin(t);
  // r1 and r2 are the current velocity turned by t to one side and to the other, with its length
  // unchanged.
  const float r1x = vx * c - vy * s, r1y = vx * s + vy * c;
  const float r2x = vx * c + vy * s, r2y = -vx * s + vy * c;
  // The vectors are equally long, so the dot products compare angles: a wanted direction no
  // further off than one step is taken outright. On the first call homeX and homeY are 0, both
  // sides come to 0 and the head takes the wanted velocity at once.
  if (wx * vx + wy * vy >= r1x * vx + r1y * vy) {
    head.homeX = wx;
    head.homeY = wy;
  } else if (dx * r2x + dy * r2y <= dx * r1x + dy * r1y) {
    // Otherwise the turned velocity that points more towards the ship wins; a tie goes to r1.
    head.homeX = r1x;
    head.homeY = r1y;
  } else {
    head.homeX = r2x;
    head.homeY = r2y;
  }
  head.x += head.homeX;
  head.y += head.homeY;
}

void Wiggle(EnemyM& head) {
  // Needs counter in 0 to 59, which SerpentHeadBehave keeps. The first 30 frames carry the head 45
  // pixels right and turn it by -0.3, from 0.15 to -0.15; the next 30 undo both, so the sway
  // leaves no drift.
  const int32_t k = head.counter;
  if (k < 15) {
    head.x += static_cast<float>(k) / 5.0f;
    head.angle -= 0.01f;
  } else if (k < 30) {
    head.x += static_cast<float>(30 - k) / 5.0f;
    head.angle -= 0.01f;
  } else if (k < 45) {
    head.x -= static_cast<float>(k - 30) / 5.0f;
    head.angle += 0.01f;
  } else {
    head.x -= static_cast<float>(60 - k) / 5.0f;
    head.angle += 0.01f;
  }
}

// The timer restarts at 0 to 49, so the gap between shots varies: a delay of 150 means 102 to 151
// frames.
int32_t SegmentFireDelay() {
  switch (g_difficulty) {
    case DIFF_EASY: return 250;
    case DIFF_HARD: return 100;
    default: return 150;
  }
}

// ----------------------------------------------------------------- the wide ship

struct ShipValues {
  float hp;
  int32_t score;
};
ShipValues WideShipValues() {
  if (g_difficulty == DIFF_HARD) return {1400.0f, 40000};
  return {1280.0f, 30000};
}

void BuildTentacle(int32_t shoulderKind, int32_t linkKind, float x) {
  // The shoulder is link 0, so link 1 finds it when it looks for n - 1. The last number,
  // kTentacleLinks, is the tip.
  TaskNew<EnemyM>(0.467f, shoulderKind, x, -80.0f, 0);
  // A larger kTentacleLinks would need more entries here, as missing ones become 0.
  constexpr float kLinkPriority[kTentacleLinks] = {0.466f, 0.465f, 0.464f, 0.463f, 0.462f};
  for (int32_t n = 1; n <= kTentacleLinks; ++n) TaskNew<EnemyM>(kLinkPriority[n - 1], linkKind, x, -80.0f, n);
}

bool LeftSide(int32_t kind) { return kind == KIND_BOSS3B_LEFT_SHOULDER || kind == KIND_BOSS3B_LEFT_LINK; }

void ShoulderCell(EnemyM& e) {
  ++e.animTimer;
  if (e.animTimer <= 6) return;
  e.animTimer = 0;
  e.cell = (e.cell + 1) % 4;
  e.SetSrcRect(RegionRect(b3::kShouldersLinks1029_1040, e.cell));
}

// ----------------------------------------------------------------- the long ship

struct TurretRow {
  int32_t counter;
  // Only the first count entries are placed; the rest are zero filler.
  float offsets[4][2];
  int32_t count;
  bool mirrored;  // each offset also with -x
};
// PlaceTurrets runs for counter values 1 to 149, so a row outside these would not appear.
constexpr TurretRow kTurrets[] = {
    {1, {{24, 72}, {-24, 72}, {0, 128}}, 3, false},
    {2, {{24, 8}, {-24, 8}}, 2, false},
    {3, {{24, -56}, {-24, -56}}, 2, false},
    {4, {{24, -120}, {-24, -120}}, 2, false},
    {12, {{104, -112}}, 1, true},
    {23, {{104, -208}}, 1, true},
    {33, {{104, -304}}, 1, true},
    {43, {{104, -400}}, 1, true},
    {53, {{32, -184}}, 1, true},
    {63, {{32, -248}}, 1, true},
    {73, {{32, -312}}, 1, true},
    {83, {{32, -376}}, 1, true},
    {93, {{32, -440}}, 1, true},
    {103, {{32, -504}}, 1, true},
    {113, {{20, -586}, {-20, -586}}, 2, false},
    {123, {{0, -632}}, 1, false},
};
constexpr int32_t CountTurrets() {
  int32_t n = 0;
  // The first four rows give 9, the ten mirrored ones 20 and the last two 3, which makes 32.
  for (const TurretRow& r : kTurrets) n += r.count * (r.mirrored ? 2 : 1);
  return n;
}
// LongShipBehave reports the constant to CountStat on its first frame, when just three turrets are
// placed, so table and constant must agree.
static_assert(CountTurrets() == kLongShipTurrets);

constexpr int32_t KIND_TURRET = 207;
constexpr int32_t KIND_GIANT_SHIP_DART = 34;

void PlaceTurrets(int32_t counter) {
  for (const TurretRow& r : kTurrets) {
    if (r.counter != counter) continue;
    for (int32_t i = 0; i < r.count; ++i) {
      // The offsets are handed over as they are, without the ship's position added.
      TaskNew<Enemy>(0.4912f, KIND_TURRET, r.offsets[i][0], r.offsets[i][1], 0.0f);
      if (r.mirrored) TaskNew<Enemy>(0.4912f, KIND_TURRET, -r.offsets[i][0], r.offsets[i][1], 0.0f);
    }
  }
}

// Exhaust puffs of the long ship by g_stageFrame % 6 (none: no entry).
struct PuffAt {
  bool on;
  float dx, dy;
};
// One puff per frame, from right to left across the stern, then a frame without.
constexpr PuffAt kSternPuffs[6] = {{true, 80, 112}, {true, 40, 160}, {true, 0, 192},
                                   {true, -40, 160}, {true, -80, 112}, {false, 0, 0}};
constexpr PuffAt kBowPuffs[6] = {{true, 70, -112}, {true, 40, -160}, {false, 0, 0},
                                 {true, -40, -160}, {true, -70, -112}, {false, 0, 0}};
void LongShipPuff(const EnemyM& e, const PuffAt (&table)[6]) {
  // The parameter accepts arrays of exactly six entries, which keeps the table in step with the
  // modulus.
  const PuffAt& p = table[g_stageFrame % 6u];
  if (p.on) Puff(0.3891f, e.x + p.dx, e.y + p.dy, 128, 3.5f);
}

void SetPieceInit(EnemyM& e) {
  // The leader searches for TASK_ENEMY pass a set piece by; the bow relies on this type to find
  // its stern.
  e.type = TASK_DECOR;
  e.state = STATE_ENTERING;
  e.counter = 0;
  e.counter2 = 0;
}

}  // namespace

// ----------------------------------------------------------------- serpent

void SerpentHeadInit(EnemyM& head) {
  Machine(head, 30.0f, 30.0f, 1.0f, 300.0f, 5000);
  head.firePattern = FIRE_AIMED_K9;
  head.fireTimer = 10;
  head.enemyClass = 4;
  head.SetSrcRect(RegionRect(b3::kSerpentHead10003, 0));
  head.scaleX = head.scaleY = 1.5f;
  head.shadowMode = 0.0f;
  head.state = STATE_ENTERING;
  head.type = TASK_ENEMY_INTANGIBLE;
  head.angle = 0.15f;
  head.homeX = head.homeY = 0.0f;
  SerpentRings(head);
}

KindFlow SerpentHeadBehave(EnemyM& head) {
  TaskInfo ship;
  if (head.state == STATE_ENTERING) {
    // Rises with a slight drift to the left until y 32 and stays there, swaying, until the entry
    // is over.
    if (head.y > 32.0f) {
      head.y -= head.speed;
      head.x -= 0.2f;
    }
  } else if (!Ship(&ship)) {
    head.y -= 0.5f;
  } else {
    Steer(head, ship);
  }
  Wiggle(head);
  // Recorded after the sway, so the segments copy it along with the path.
  head.RecordHistory();
  if (++head.counter >= 60) head.counter = 0;

  if (head.state != STATE_NORMAL) {
    // The clock of the entry: puffs after 500, a new priority at 600, a target at 750. It grows by
    // exactly 1.0, so each equality test matches once.
    head.extraF += 1.0f;
    if (head.extraF > 500.0f && g_stageFrame % 6u == 0u) SurfacePuffs(head);
    if (head.extraF == 600.0f) {
      head.SetPrioritySameKind(0.49f);
      head.shadowMode = 2.5f;
    }
    if (head.extraF == 750.0f) {
      head.state = STATE_NORMAL;
      head.type = TASK_ENEMY;
      head.enemyClass = 0;
      // PHASE_NO_CONTROL is left standing, both here and after the head's death.
      if (g_stagePhase != PHASE_NO_CONTROL) g_stagePhase = PHASE_BOSS;
    }
  }
  if (++head.animTimer > 6) {
    head.animTimer = 0;
    head.cell = StepCell(head, 1);
  }
  head.SetSrcRect(RegionRect(b3::kSerpentHead10003, head.cell & 3));
  // The time limit. A death from this frame on earns no chain bonus, because SerpentHeadAfterDeath
  // asks for an earlier frame.
  if (g_stageFrame == kSerpentEndFrame) head.hp = 0.0f;
  return KindFlow::Continue;
}

void SerpentHeadAfterDeath(EnemyM& head) {
  // The chain bonus: every segment already a wreck, entering ones included.
  bool segmentLeft = false;
  // Segments still in their entry have the intangible type, so one list would miss them.
  for (int32_t type : {TASK_ENEMY, TASK_ENEMY_INTANGIBLE}) {
    for (TaskEx& t : TasksOf(type)) {
      if (t.kind == KIND_BOSS3A_SEGMENT && t.hp < 9000.0f) segmentLeft = true;
    }
  }
  // A chain with no segments left at all counts as cleared too.
  if (!segmentLeft && g_stageFrame < kSerpentEndFrame) {
    PlaySe(SE_ONEUP, 0, 1);
    TaskNew<message>(0.9f, MSG_STYLE_BANNER, "SPECIAL BONUS!!", 320.0f, 100.0f, 1300, 1);
    TaskNew<message>(0.9f, MSG_STYLE_BIG, "2 5 0 0 0 0", 320.0f, 150.0f, 1300, 1);
    TaskInfo ship;
    // The banners appear either way; the points need a player ship. The number in the banner is
    // plain text, so a change of kChainBonus has to be made there as well.
    if (Ship(&ship)) AddScorePoints(kChainBonus, POINTS_BONUS, head.x, head.y);
  }
  // The fight is over either way: the stage goes on from the frame after it.
  if (g_stagePhase != PHASE_NO_CONTROL) g_stagePhase = PHASE_PLAY;
  g_stageFrame = kSerpentEndFrame;
}

void SerpentSegmentInit(EnemyM& segment) {
  Machine(segment, 30.0f, 30.0f, 2.0f, 100.0f, 10000);
  segment.firePattern = FIRE_AIMED_PUFF;
  // Counts up to SegmentFireDelay, while the ships' fire timers count down.
  segment.fireTimer = 0;
  segment.enemyClass = 4;
  segment.SetSrcRect(RegionRect(b3::kSerpentSegments1020, 0));
  segment.scaleX = segment.scaleY = 1.5f;
  segment.shadowMode = 0.0f;
  segment.state = STATE_ENTERING;
  segment.type = TASK_ENEMY_INTANGIBLE;
  segment.homeX = segment.x;
  segment.homeY = segment.y;
  SerpentRings(segment);
}

KindFlow SerpentSegmentBehave(EnemyM& segment) {
  const int32_t n = segment.link;
  segment.action = kActionLost;
  LargeEnemy* leader =
      FindLeader({TASK_ENEMY, TASK_ENEMY_INTANGIBLE}, {KIND_BOSS3A, KIND_BOSS3A_SEGMENT}, n - 1);
  if (leader != nullptr) {
    // Ten entries back from the leader's write index. While that index is below ten the result is
    // negative, and the History functions have to bring it into the ring.
    const int32_t i = leader->counter2 - 10;
    segment.x = leader->HistoryX(i);
    segment.y = leader->HistoryY(i);
    segment.angle = leader->HistoryAngle(i);
    const int32_t own = segment.counter2 & kHistoryMask;
    segment.historyX[own] = segment.x;
    segment.historyY[own] = segment.y;
    segment.historyAngle[own] = segment.angle;
    // Added after the recording, so the ring holds the path without the spacing. Recorded with it,
    // the offsets would add up along the chain: link 3 would hang 70 + 140 + 210 = 420 pixels down
    // instead of 210.
    segment.y += 70.0f * static_cast<float>(n);
    segment.action = kActionFound;
  } else if (ChainOrphan(segment)) {
    return KindFlow::EndUpdate;
  }
  segment.counter2 = (segment.counter2 + 1) & kHistoryMask;

  if (segment.state != STATE_NORMAL) {
    segment.extraF += 1.0f;
    // The same entry as the head's, 20 frames later per link: link 1 puffs after 520, gets its
    // priority at 620 and becomes a target at 770.
    const float f = segment.extraF;
    if (f > static_cast<float>((n + 25) * 20) && g_stageFrame % 6u == 0u) SurfacePuffs(segment);
    if (f == static_cast<float>((5 * n + 150) * 4)) {
      // Each link ranks 0.001 below the one before: the head has 0.49, link 3 has 0.487.
      segment.SetPriority(0.49f - static_cast<float>(n) / 1000.0f);
      segment.shadowMode = 5.0f;
    }
    if (f == static_cast<float>(20 * n + 750)) {
      segment.state = STATE_NORMAL;
      segment.enemyClass = 0;
      segment.type = TASK_ENEMY;
    }
  }
  if (++segment.animTimer > 6) {
    segment.animTimer = 0;
    // Neighbouring segments run through their cells in opposite directions.
    segment.cell = StepCell(segment, n % 2 == 0 ? 1 : -1);
  }
  SegmentPicture(segment);
  if (segment.state == STATE_NORMAL && segment.hp != kBoss3WreckHp) {
    if (++segment.fireTimer > SegmentFireDelay()) {
      segment.fireRequest = 1;
      segment.fireTimer = std::rand() % 50;
    }
  }
  return KindFlow::Continue;
}

void SerpentTrail(EnemyM& e) {
  if (e.state != STATE_NORMAL || g_stageFrame % 3u != 0u) return;
  Puff(0.48f, e.x - 40.0f, e.y + 30.0f, 0, 0.0f);
  Puff(0.48f, e.x + 40.0f, e.y + 30.0f, 0, 0.0f);
}

// ----------------------------------------------------------------- wide ship

void WideShipInit(EnemyM& ship) {
  const ShipValues v = WideShipValues();
  Machine(ship, 192.0f, 64.0f, 1.0f, v.hp, v.score);
  ship.firePattern = FIRE_RING8;
  ship.fireTimer = 10;
  ship.enemyClass = 3;
  ship.SetSrcRect(RegionRect(b3::kShip10004, 0));
  ship.scaleX = ship.scaleY = b3::kShip10004Scale;
  ship.shadowMode = 1.0f;
  ship.state = STATE_NORMAL;
  ship.type = TASK_ENEMY;
  ship.action = 1;
  // The side of the sway, 1 or 2. The 0 that Machine leaves in counter2 starts the entry.
  ship.counter = 1;
  ship.extraF = 0.0f;
  TaskNew<LifeBar>(0.9f, LIFEBAR_BOSS);
}

KindFlow WideShipBehave(EnemyM& ship) {
  // 500 frames of one pixel each. The parts are created on the first three, so they exist long
  // before the sway begins.
  if (ship.counter2 < 500) {
    ship.y += 1.0f;
    ++ship.counter2;
    if (ship.counter2 == 1) BuildTentacle(KIND_BOSS3B_LEFT_SHOULDER, KIND_BOSS3B_LEFT_LINK, 80.0f);
    if (ship.counter2 == 2) BuildTentacle(KIND_BOSS3B_RIGHT_SHOULDER, KIND_BOSS3B_RIGHT_LINK, 580.0f);
    if (ship.counter2 == 3) TaskNew<EnemyM>(0.4611f, KIND_BOSS3B_CORE, 0.0f, -128.0f, 0);
  } else {
    // extraF goes from 0 to 360 in half degrees, 721 frames a round. A round swings x about 344
    // pixels out and back, while y moves up to 57 below and above its start. Switching counter
    // mirrors the next round, which makes a figure eight on its side.
    const float s = 1.5f * std::sin(Deg(ship.extraF));
    ship.x += ship.counter == 1 ? -s : s;
    ship.y += 0.5f * std::sin(Deg(ship.extraF + 90.0f));
    ship.extraF += 0.5f;
    if (ship.extraF > 360.0f) {
      ship.extraF = 0.0f;
      ship.counter = ship.counter == 1 ? 2 : 1;
    }
  }
  --ship.fireTimer;
  // A full burst covers 96 down to 0 in steps of 8, 13 requests. The first one, from a timer of
  // 10, has just 8 and 0.
  if (ship.fireTimer >= 0 && ship.fireTimer < 100 && ship.fireTimer % 8 == 0) ship.fireRequest = 1;
  if (ship.fireTimer < 0) {
    // Starting at 200 to 299 leaves a pause of over 100 frames before the next burst, which uses
    // one of the patterns 0 to 3.
    ship.fireTimer = 200 + std::rand() % 100;
    ship.fireRequest = 0;
    ship.firePattern = std::rand() % 4;
  }
  // Nearly beaten, the ship sinks steadily, since the sway adds no height over a full round.
  if (ship.hp < 96.0f) ship.y += 0.5f;
  if (g_stageFrame % 6u == 0u) {
    constexpr float kAt[5][2] = {{160, 160}, {80, 128}, {0, 100}, {-80, 128}, {-160, 160}};
    for (const auto& p : kAt) Puff(0.391f, ship.x + p[0], ship.y + p[1], 128, 3.0f);
  }
  return KindFlow::Continue;
}

void ShoulderInit(EnemyM& shoulder) {
  Machine(shoulder, 30.0f, 30.0f, 1.0f, kBoss3WreckHp, 5000);
  shoulder.firePattern = FIRE_AIMED_K6;
  shoulder.fireTimer = 10;
  shoulder.enemyClass = 3;
  shoulder.SetSrcRect(RegionRect(b3::kShouldersLinks1029_1040, 0));
  shoulder.shadowMode = 1.0f;
  shoulder.homeX = shoulder.x;
  shoulder.homeY = shoulder.y;
  shoulder.ResetHistory();
}

KindFlow ShoulderBehave(EnemyM& shoulder) {
  shoulder.action = kActionLost;
  if (LargeEnemy* ship = FindLeader({TASK_ENEMY}, {KIND_BOSS3B})) {
    shoulder.homeX = ship->x + (LeftSide(shoulder.kind) ? -212.0f : 212.0f);
    shoulder.homeY = ship->y;
    shoulder.action = kActionFound;
    if (ship->state == STATE_BURNING) shoulder.state = STATE_HIT;
  } else if (ChainOrphan(shoulder)) {
    return KindFlow::EndUpdate;
  }
  // Set afresh from the ship's position each frame, so the nudge below does not pile up.
  shoulder.x = shoulder.homeX;
  shoulder.y = shoulder.homeY;
  TaskInfo player;
  if (Ship(&player)) {
    // The direction to the player; kept from the last frame without one.
    const float a = std::atan2(player.y - shoulder.y, player.x - shoulder.x);
    shoulder.extraF = a;
    if (shoulder.kind == KIND_BOSS3B_LEFT_SHOULDER) {
      shoulder.x -= 1.5f * std::sin(a * kPi / 180.0f);
      shoulder.y += 1.5f * std::sin((a + 90.0f) * kPi / 180.0f);
    }
  }
  const int32_t own = shoulder.counter2 & kHistoryMask;
  shoulder.historyX[own] = shoulder.x;
  shoulder.historyY[own] = shoulder.y;
  // The ring carries the direction to the player. The links read it with a delay, which makes the
  // tentacle bend after the player.
  shoulder.historyAngle[own] = shoulder.extraF;
  shoulder.counter2 = (own + 1) & kHistoryMask;
  ShoulderCell(shoulder);
  return KindFlow::Continue;
}

void TentacleLinkInit(EnemyM& link) {
  const bool tip = link.link == kTentacleLinks;
  // The tip alone has hit points of its own; the links before it carry the wreck value from the
  // start.
  Machine(link, 30.0f, 30.0f, 1.0f, tip ? 400.0f : kBoss3WreckHp, 5000);
  link.firePattern = FIRE_RANDOM_PAIR;
  link.fireTimer = 100;
  link.enemyClass = tip ? 0 : 3;
  link.SetSrcRect(RegionRect(tip ? b3::kTentacleTips : b3::kShouldersLinks1029_1040, 0));
  link.shadowMode = 1.0f;
  link.homeX = link.x;
  link.homeY = link.y;
  link.ResetHistory();
}

KindFlow TentacleLinkBehave(EnemyM& link) {
  const int32_t n = link.link;
  link.action = kActionLost;
  const bool left = LeftSide(link.kind);
  // Counted from the link's own index into the leader's ring: link 1 reads 24 entries back, link 5
  // only 8. The delays add up along the chain, 24 + 20 + 16 + 12 + 8, so the tip trails the
  // shoulder's aim by about 80 frames.
  const int32_t i = link.counter2 + 4 * n - 28;
  LargeEnemy* leader = left ? FindLeader({TASK_ENEMY}, {KIND_BOSS3B_LEFT_SHOULDER, KIND_BOSS3B_LEFT_LINK}, n - 1)
                            : FindLeader({TASK_ENEMY}, {KIND_BOSS3B_RIGHT_SHOULDER, KIND_BOSS3B_RIGHT_LINK}, n - 1);
  if (leader != nullptr) {
    const float theta = leader->HistoryAngle(i);
    // Each link lies 60 pixels from the one before in the delayed direction: with theta at pi / 2,
    // which is straight down, it hangs 60 pixels under it.
    link.homeX = 60.0f * std::cos(theta);
    link.homeY = 60.0f * std::sin(theta);
    link.x = leader->x + link.homeX;
    link.y = leader->y + link.homeY;
    const int32_t own = link.counter2 & kHistoryMask;
    link.historyX[own] = link.x;
    link.historyY[own] = link.y;
    link.historyAngle[own] = theta;
    link.counter2 = (own + 1) & kHistoryMask;
    link.action = kActionFound;
  } else if (ChainOrphan(link)) {
    return KindFlow::EndUpdate;
  }
  // The links before the tip neither shoot nor smoke.
  if (n != kTentacleLinks) {
    ShoulderCell(link);
    return KindFlow::Continue;
  }
  if (link.hp != kBoss3WreckHp) {
    --link.fireTimer;
    // Requests shots while the timer runs from 19 to 0, provided the tip is above y 300. A request
    // made at -1 is cleared again just below.
    if (link.fireTimer < 20 && link.y < 300.0f) link.fireRequest = 1;
    if (link.fireTimer < 0) {
      link.fireTimer = 100 + std::rand() % 100;
      link.fireRequest = 0;
    }
  } else if (g_stageFrame % 8u == 0u) {
    TaskNew<MyShot>(0.5f, MYSHOT_FX_SMOKE, link.x, link.y, 0.0f, 0, 0.0f);
  }
  kind_idioms::Tilt(link, 0.01f);
  kind_idioms::StepCells(link, 6, 4);
  // animBase 4 and up selects the wreck pictures; & 3 turns cell into an index for either sheet.
  link.SetSrcRect(RegionRect(link.animBase >= 4 ? b3::kTipWrecks : b3::kTentacleTips, link.cell & 3));
  return KindFlow::Continue;
}

void HangingCoreInit(EnemyM& core) {
  Machine(core, 64.0f, 120.0f, 0.0f, 500.0f, 10000);
  core.firePattern = FIRE_AIMED_PUFF;
  core.fireTimer = 999;
  core.enemyClass = 0;
  core.SetSrcRect(RegionRect(b3::kCore1041GiantShip1042, 0));
  core.shadowMode = 1.0f;
  core.homeX = 0.0f;
  core.homeY = 128.0f;
  core.action = 1;
  // The fuse for the time after the ship is gone. It has to come after Machine, which clears
  // counter2.
  core.counter2 = std::rand() % 50;
}

KindFlow HangingCoreBehave(EnemyM& core) {
  core.action = kActionLost;
  // Tested first, as a burning ship would otherwise turn the core's state back to STATE_HIT. A
  // burning core lets go of the ship and falls.
  if (core.state == STATE_BURNING) {
    core.y += 1.0f;
    return KindFlow::Continue;
  }
  if (LargeEnemy* ship = FindLeader({TASK_ENEMY}, {KIND_BOSS3B})) {
    core.x = ship->x - core.homeX;
    core.y = ship->y + core.homeY;
    core.action = kActionFound;
    if (ship->state == STATE_BURNING) core.state = STATE_HIT;
    return KindFlow::Continue;
  }
  // Reached without a ship, so the core drifts for 1 to 50 frames before it explodes.
  --core.counter2;
  core.y += g_scrollSpeed;
  if (core.counter2 < 0) {
    PlaySe(SE_BOMB05, 0, 1);
    TaskNew<Explosion>(0.5f, EXPLOSION_SMALL, core.x, core.y, 2.5f, 2.5f);
    core.Delete();
    return KindFlow::EndUpdate;
  }
  return KindFlow::Continue;
}

// ----------------------------------------------------------------- set pieces

// Either half of the long ship: untouchable scenery that remembers where it
// came in.
void LongShipHalfInit(EnemyM& half, const sheets::Region& region) {
  SetPieceInit(half);
  half.hitW = half.hitH = 0.0f;
  half.speed = 5.0f;
  half.hp = half.maxHp = kBoss3WreckHp;
  half.scoreValue = 100000;
  half.textureSlot = TEX_BG_C;
  half.SetSrcRect(RegionRect(region, 0));
  half.shadowMode = 123.0f;
  half.homeX = half.x;
  half.homeY = half.y;
}

void LongShipInit(EnemyM& ship) {
  LongShipHalfInit(ship, sheets::fune::kLongShipLowerHalf3102);
  TaskNew<EnemyM>(0.4901f, KIND_LONG_SHIP_BOW, ship.x, ship.y - 512.0f, 0);
}

KindFlow LongShipBehave(EnemyM& ship) {
  ++ship.counter;
  if (ship.counter < 150) {
    PlaceTurrets(ship.counter);
    if (ship.counter == 1) CountStat(kLongShipTurrets);
  }
  // Runs before the player test, so the ship keeps moving down without a player, while the
  // sideways shift, the puffs and the removal wait.
  ship.y += g_scrollSpeed - 0.1f;
  TaskInfo player;
  if (!Ship(&player)) return KindFlow::EndUpdate;
  // Shifts the ship against the player by one pixel in 20: player x 520 gives -10, x 120 gives 10.
  // The integer division drops the rest, so 301 to 339 gives 0.
  ship.counter2 = (static_cast<int32_t>(player.x) - 320) / -20;
  ship.x = ship.homeX + static_cast<float>(ship.counter2);
  if (ship.y < 480.0f) LongShipPuff(ship, kSternPuffs);
  // The bow then finds no stern and deletes itself as well.
  if (ship.y > 1280.0f) ship.Delete();
  return KindFlow::Continue;
}

void LongShipBowInit(EnemyM& bow) { LongShipHalfInit(bow, sheets::fune::kLongShipUpperHalf3103); }

KindFlow LongShipBowBehave(EnemyM& bow) {
  bow.state = STATE_NORMAL;
  TaskEx* stern = TaskFindKind(TASK_DECOR, KIND_LONG_SHIP);
  if (stern == nullptr) {
    bow.Delete();
    return KindFlow::EndUpdate;
  }
  bow.x = stern->x;
  // One pixel less than the 512 it was created at, so the bow closes up by that much on its first
  // update.
  bow.y = stern->y - 511.0f;
  bow.state = kStateFollowing;
  if (bow.y > 256.0f) LongShipPuff(bow, kBowPuffs);
  return KindFlow::Continue;
}

void GiantShipInit(EnemyM& ship) {
  SetPieceInit(ship);
  ship.hitW = 64.0f;
  ship.hitH = 120.0f;
  ship.speed = 0.0f;
  ship.hp = ship.maxHp = 500.0f;
  ship.scoreValue = 10000;
  ship.textureSlot = TEX_BOSS;
  ship.SetSrcRect(RegionRect(b3::kCore1041GiantShip1042, 0));
  ship.scaleX = ship.scaleY = 2.0f;
  ship.shadowMode = 1.0f;
  ship.alpha = 192;
  // The clock of the whole visit, counting down; GiantShipBehave picks the movement from it.
  // counter is the side of the sway.
  ship.counter2 = 1700;
  ship.counter = 1;
  ship.firePattern = FIRE_AIMED_PUFF;
  ship.fireTimer = 100;
  ship.enemyClass = 3;
  ship.homeX = 0.0f;
  ship.homeY = 128.0f;
  ship.extraF = 0.0f;
}

KindFlow GiantShipBehave(EnemyM& ship) {
  const int32_t k = ship.counter2;
  // 100 frames carry the ship 550 pixels left and 950 down; it then holds still until the clock
  // falls below 1300.
  if (k > 1600) {
    ship.x -= 5.5f;
    ship.y += 9.5f;
  } else if (k > 1000 && k < 1300) {
    // 299 frames of this lift it about 449 pixels.
    ship.y -= 1.5f;
  } else if (k > 0 && k < 1000) {
    // The wide ship's two-sided loop, smaller and quicker: about 76 pixels out and 241 frames a
    // round.
    const float s = std::sin(Deg(ship.extraF));
    ship.x += ship.counter == 1 ? -s : s;
    ship.y += std::sin(Deg(ship.extraF + 90.0f));
    ship.extraF += 1.5f;
    if (ship.extraF > 360.0f) {
      ship.extraF = 0.0f;
      ship.counter = ship.counter == 1 ? 2 : 1;
    }
  } else if (k == 0) {
    // The clock stays at 0 from here on, so the ship climbs and shrinks from 2.0 to about 1.51
    // until it is far enough above the screen to be deleted.
    ship.y -= 3.0f;
    if (ship.scaleX > 1.51f) {
      ship.scaleX -= 0.002f;
      ship.scaleY -= 0.002f;
    }
    if (ship.y < -450.0f) {
      ship.Delete();
      return KindFlow::EndUpdate;
    }
  }
  if (ship.counter2 > 0) --ship.counter2;

  if (ship.counter2 < 1500) {
    --ship.fireTimer;
    // Hard opens the window 50 frames earlier: 144 down to 0 in sixes makes 25 shots, against 17
    // from 96. The first burst, from a timer of 100, has 17 on each difficulty.
    const int32_t threshold = g_difficulty == DIFF_HARD ? 150 : 100;
    if (ship.fireTimer < threshold) {
      if (ship.fireTimer >= 0 && ship.fireTimer % 6 == 0) {
        TaskNew<EnemyShot>(0.67f, SHOT_PUFF, ship.x, ship.y - 200.0f, 1.0f, 1.0f, 0, 3.0f);
        ship.fireRequest = 1;
      }
      if (ship.fireTimer < 0) {
        ship.fireTimer = 200 + std::rand() % 100;
        ship.fireRequest = 0;
        // FIRE_AIMED_PUFF from the init serves the first burst; the later ones use this pattern.
        ship.firePattern = FIRE_MARKER;
      }
    } else if (g_stageFrame % 15u == 0u) {
      // Darts come between the bursts, while the timer is at or above the threshold.
      TaskNew<Enemy>(0.66f, KIND_GIANT_SHIP_DART, ship.x, ship.y - 80.0f, 0.0f);
    }
  }
  return KindFlow::Continue;
}
