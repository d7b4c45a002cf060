/*
 * Drives the stage-4 boss and the parts that hang on it. Boss4Behave picks a routine each frame:
 * the entry while the state is not normal, the calm swoop loop above two thirds of the hit points,
 * and the flight from there down. Parts hold no pointer to the boss; they look it up by kind and
 * copy its position plus an offset. Spawning is a chain: Boss4Init makes wings and legs, an
 * activated wing makes its first shield, the left wing lights the flames, and a wing that has
 * swung down makes pods and a second shield.
 */
#include "combat/bosses/boss4.h"

#include <cstdint>
#include <cstdlib>

#include "combat/enemies/enemy_shot.h"
#include "combat/enemies/explosion.h"
#include "combat/large/enemy_m.h"
#include "combat/player/lifebar.h"
#include "combat/player/myshot.h"
#include "core/audio/sound.h"
#include "core/data/sheets/bosses.h"
#include "core/data/sheets/ui.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

namespace pic = sheets::boss4;

// From 500 down to 200 the boss climbs for 300 frames at speed 3, which is 900 px. The 200 left
// over must outlast the shrinking: (2.5 - 1.0) / 0.008 takes 188 frames, and the activation
// follows on the next one. With a smaller reserve the counter would reach 0 first and Entry would
// return before activating.
constexpr int32_t kEntryCounter = 500;
constexpr int32_t kSinkFrom = 200;  // the entry counter from which it sinks and shrinks
constexpr float kTopSpeed = 3.5f;
constexpr float kSlowSpeed = 0.5f;

// The calm swoop loop on counter2 (after its increment). A slow-down that
// ends jumps to 400 or 900; the next increment takes it past 900, which
// starts the loop again like 900 itself.
enum CalmEvent : int32_t { CALM_SPEED_UP, CALM_SLOW_DOWN, CALM_HOLD, CALM_RESTART };
// Both ends of a row are inclusive. Only the vertical step is scaled by the speed; dx is added as
// it stands.
struct CalmRow {
  int32_t from, to;  // counter2 in [from, to]
  float dy;          // y += dy x speed
  float dx;
  int32_t event;
  int32_t jumpTo;    // CALM_SLOW_DOWN: counter2 once slow
};
// The fourth and fifth rows undo the first two, so a loop brings the boss back close to where it
// began. The ranges leave no gap from 1 upwards, so Calm finds a row for each value of the
// counter.
constexpr CalmRow kCalmLoop[] = {
    {1, 199, 1.0f, 0.5f, CALM_SPEED_UP, 0},
    {200, 399, 1.0f, -0.5f, CALM_SLOW_DOWN, 400},
    {400, 499, 0.0f, 0.0f, CALM_HOLD, 0},
    {500, 699, -1.0f, -0.5f, CALM_SPEED_UP, 0},
    {700, 899, -1.0f, 0.5f, CALM_SLOW_DOWN, 900},
    {900, INT32_MAX, 0.0f, 0.0f, CALM_RESTART, 0},
};

// The flight's sway once it has climbed to y 96 (counter2 after its increment).
constexpr ScheduleRow kFlightLoop[] = {
    {1, 200, -1.0f, 0.5f, 0},
    {200, 400, 1.0f, -0.5f, 0},
    {400, kBoss4FlightLoop, 0.0f, 0.0f, 0},
};

struct BossValues {
  float hp;
  int32_t score;
};
// A difficulty other than easy or hard gets the middle values.
BossValues BossValuesNow() {
  switch (g_difficulty) {
    case DIFF_EASY: return {1284.0f, 30000};
    case DIFF_HARD: return {1484.0f, 50000};
    default: return {1384.0f, 40000};
  }
}

// A pod: its offset from its wing and its first fire delay.
struct PodRow {
  // Written for the left wing; Unfold negates x for the right one. The y is only the start of the
  // slide-out.
  float x, y;
  // Travels as the pod's link, from which Boss4PartInit loads fireTimer. A delay of 30 fires on
  // the 31st countdown step, because the pod fires when the timer drops below 0.
  int32_t delay;
};
constexpr PodRow kPods[] = {
    {-199.0f, 0.0f, 30}, {-172.0f, 4.0f, 60},  {-145.0f, 8.0f, 90},
    {-118.0f, 12.0f, 120}, {-91.0f, 16.0f, 150}, {-64.0f, 20.0f, 180},
};
constexpr float kFlames[4][2] = {{-58.0f, 128.0f}, {58.0f, 128.0f}, {-20.0f, 100.0f}, {20.0f, 100.0f}};

// Strictly below, while Boss4Fleeing also accepts equality: on easy, at exactly 856 of 1284 hit
// points, the boss already flees but the wings and first shields do not react yet.
bool BelowTwoThirds(const TaskEx& boss) { return boss.hp < boss.maxHp * 2.0f / 3.0f; }

// The wings and legs rewrite action on every frame: kLost first, then kFound once the search
// succeeds.
constexpr int32_t kFound = 6;
constexpr int32_t kLost = 2;

bool IsLeft(const EnemyM& e) {
  return e.kind == KIND_BOSS4_LEFT_WING || e.kind == KIND_BOSS4_LEFT_LEG || e.kind == KIND_BOSS4_LEFT_POD ||
         e.kind == KIND_BOSS4_LEFT_SHIELD;
}

void SetRect(EnemyM& e, float left, float top, float right, float bottom) {
  e.srcRect[0] = left;
  e.srcRect[1] = top;
  e.srcRect[2] = right;
  e.srcRect[3] = bottom;
}

// The boss as the wings and legs look for it: a target first, then still entering.
LargeEnemy* FindBossAnyType() { return FindLeader({TASK_ENEMY, TASK_ENEMY_INTANGIBLE}, {KIND_BOSS4}); }

// The common end of a part without its boss: `fuse` more frames drifting
// with the scroll (counted down on counter2), then sound 1 and one
// explosion; true when it was deleted.
bool Drift(EnemyM& part, float sx, float sy) {
  // The counter is lowered before the test. The wings start at 40, so they drift for 40 frames and
  // burst on the 41st; legs, pods and shields start at 0 and burst on the first call. A caller has
  // to end its update when this returns true, since the part is deleted.
  --part.counter2;
  part.y += g_scrollSpeed;
  if (part.counter2 >= 0) return false;
  PlaySe(SE_BOMB05, 0, 1);
  TaskNew<Explosion>(0.5f, EXPLOSION_SMALL, part.x, part.y, sx, sy);
  part.Delete();
  return true;
}

// The calm loop's speed changes: growth or decay by a thirtieth a frame.
void SpeedUp(EnemyM& boss) {
  // Speed is extraF / 30 and extraF grows by that speed, so both gain a factor of 31/30 a frame.
  // From a seed of 1 the speed starts at 0.033 and passes 3.5 on about the 143rd frame, inside the
  // roughly 200 frames of a speed-up row.
  if (boss.speed >= kTopSpeed) return;
  boss.speed = boss.extraF / 30.0f;
  boss.extraF += boss.speed;
}
void SlowDown(EnemyM& boss) {
  // The decay starts from the extraF that the speed-up left, near 108.7, and takes a factor of
  // 29/30 a frame. Speed falls to 0.5 on about the 60th frame, near counter2 259 or 759, so the
  // jump in Calm comes long before the row runs out.
  if (boss.speed <= kSlowSpeed) return;
  boss.speed = boss.extraF / 30.0f;
  boss.extraF -= boss.speed;
}

// Once active its entry counter is spent: a frame of being hit (not in the
// normal state) then does nothing.
void Activate(EnemyM& boss) {
  boss.counter = 0;
  PlaySe(SE_TARGET_2, 0, 1);
  boss.SetPrioritySameKind(0.49f);
  boss.state = STATE_NORMAL;
  // From here the pods, shields and flames can find the boss, as they search TASK_ENEMY alone;
  // they are spawned after this point.
  boss.type = TASK_ENEMY;
  boss.enemyClass = 0;
  TaskNew<LifeBar>(0.9f, LIFEBAR_BOSS);
  // SpeedUp grows in proportion to extraF, so it needs a seed above 0; from 0 the boss would never
  // gain speed.
  boss.extraF = 1.0f;
  boss.speed = 0.0f;
}

void Entry(EnemyM& boss) {
  if (boss.counter > kSinkFrom) {
    boss.y -= boss.speed;
    --boss.counter;
    return;
  }
  if (boss.counter <= 0) return;  // a frame on which it has just been hit
  --boss.counter;
  if (boss.scaleX > 1.0f) {
    boss.y += 0.8f;
    boss.scaleX -= 0.008f;
    boss.scaleY -= 0.008f;
    // The wings and legs shrink only on frames where they see this state, which keeps them in step
    // with the boss. About 188 steps take a wing from 2.4 to 1.46 and a leg from 1.8 to 1.42.
    boss.state = STATE_ENTERING_GLOW;
    return;
  }
  Activate(boss);
}

// On easy the big shot is rare: Calm selects it on multiples of 10 and this also asks for a
// multiple of 6, so in the hold it comes every 30th stage frame and the other multiples of 10 pass
// without a shot. On the other difficulties the hold alternates big shots at 10, 20, 30 with puffs
// at 5, 15, 25.
void CalmFire(EnemyM& boss) {
  const uint32_t f = g_stageFrame;
  const bool big = boss.firePattern == FIRE_AIMED_BIG;
  if (g_difficulty == DIFF_EASY) {
    if (big && f % 6u == 0u) {
      boss.fireRequest = 1;
      PlaySe(SE_MM_GUN10, 0, 1);
    } else if (!big && f % 10u == 0u) {
      boss.fireRequest = 1;
    }
    return;
  }
  if (f % 5u != 0u) return;
  boss.fireRequest = 1;
  if (big) PlaySe(SE_MM_GUN10, 0, 1);
}

void Calm(EnemyM& boss) {
  // Set again on every frame, so the big pattern chosen during the hold lasts just for the
  // CalmFire call of that frame.
  boss.firePattern = FIRE_AIMED_PUFF;
  ++boss.counter2;
  for (const CalmRow& row : kCalmLoop) {
    if (boss.counter2 < row.from || boss.counter2 > row.to) continue;
    switch (row.event) {
      case CALM_SPEED_UP: SpeedUp(boss); break;
      case CALM_SLOW_DOWN: SlowDown(boss); break;
      case CALM_HOLD:
        if (g_stageFrame % 10u == 0u) boss.firePattern = FIRE_AIMED_BIG;
        break;
      case CALM_RESTART:
        boss.counter2 = 0;
        boss.extraF = 1.0f;
        break;
    }
    boss.y += row.dy * boss.speed;
    boss.x += row.dx;
    if (row.event == CALM_SLOW_DOWN && boss.speed <= kSlowSpeed) {
      // Seeds the next speed-up, which would otherwise start from the decayed value of about 14.
      boss.extraF = 1.0f;
      boss.counter2 = row.jumpTo;
    }
    // Leaves the row loop, not the switch. Without it a jump to 400 would also match the hold row
    // within the same frame.
    break;
  }
  CalmFire(boss);
}

// Runs whatever the boss's state is, so unlike the calm loop it keeps moving on frames where the
// boss has been hit.
void Flee(EnemyM& boss) {
  if (g_scrollSpeed < 8.0f) g_scrollSpeed += 0.025f;
  if (boss.y > 96.0f) {
    boss.y -= 1.0f;
  } else {
    // The sway counter runs only while y is 96 or less. A step that takes y past 96 is undone by
    // the climb on the next frame, and the counter waits meanwhile.
    ++boss.counter2;
    if (const ScheduleRow* row = ScheduleAt(kFlightLoop, boss.counter2)) {
      boss.x += row->dx;
      boss.y += row->dy;
    }
    // The calm loop may leave its counter past the flight's end: the loop
    // starts again from there too.
    if (boss.counter2 >= kBoss4FlightLoop) {
      boss.counter2 = 0;
      boss.state = STATE_NORMAL;
    }
  }
  const uint32_t f = g_stageFrame;
  bool fire = false;
  // On easy and normal the boss holds its own fire from the start of the flight, at 856 or about
  // 922 hit points, until it is below 500; on hard it fires at once.
  switch (g_difficulty) {
    case DIFF_EASY: fire = f % 20u == 0u && boss.hp < 500.0f; break;
    case DIFF_HARD: fire = f % 10u == 0u; break;
    default: fire = f % 10u == 0u && boss.hp < 500.0f; break;
  }
  if (fire) {
    boss.firePattern = FIRE_AIMED_PUFF;
    boss.fireRequest = 1;
  }
}

// Flash with the boss while it burns; the entry and activation of the wings
// and legs.
void FollowState(EnemyM& part, const LargeEnemy& boss, float shrink, float priority, int32_t cls) {
  if (part.state == STATE_NORMAL) return;
  if (boss.state == STATE_ENTERING_GLOW) {
    part.scaleX -= shrink;
    part.scaleY -= shrink;
    part.state = STATE_ENTERING_GLOW;
  } else if (boss.state == STATE_NORMAL) {
    part.SetPrioritySameKind(priority);
    part.state = STATE_NORMAL;
    part.type = TASK_ENEMY;
    part.enemyClass = cls;
    // The first shield has link 0, the tall box; Unfold later makes the wide one with link 1.
    if (part.kind == KIND_BOSS4_LEFT_WING) TaskNew<EnemyM>(0.974f, KIND_BOSS4_LEFT_SHIELD, 16.0f, 96.0f, 0);
    if (part.kind == KIND_BOSS4_RIGHT_WING) TaskNew<EnemyM>(0.974f, KIND_BOSS4_RIGHT_SHIELD, -16.0f, 96.0f, 0);
  }
}

void Unfold(EnemyM& wing) {
  const bool left = wing.kind == KIND_BOSS4_LEFT_WING;
  const float side = left ? 1.0f : -1.0f;
  const int32_t pod = left ? KIND_BOSS4_LEFT_POD : KIND_BOSS4_RIGHT_POD;
  for (const PodRow& p : kPods) TaskNew<EnemyM>(0.471f, pod, side * p.x, p.y, p.delay);
  TaskNew<EnemyM>(0.974f, left ? KIND_BOSS4_LEFT_SHIELD : KIND_BOSS4_RIGHT_SHIELD, side * -64.0f, 16.0f, 1);
}

void Swing(EnemyM& wing) {
  // Mode 1 starts the swing, which reaches 1.57 after about 79 frames at 0.02 each. The wing's
  // fireTimer then serves as a flag: without it a new set of pods would appear on every later
  // frame.
  if (wing.pivotMode != 1) return;
  if (wing.kind == KIND_BOSS4_LEFT_WING) {
    if (wing.angle < 1.57f) wing.angle += 0.02f;
    if (wing.angle < 1.57f) return;
  } else {
    if (wing.angle > -1.57f) wing.angle -= 0.02f;
    if (wing.angle > -1.57f) return;
  }
  if (wing.fireTimer != 0) return;
  wing.fireTimer = 1;
  Unfold(wing);
}

// The picture cycle: a step every five frames through `cells` cells.
void CycleCell(EnemyM& e, int32_t cells) {
  ++e.animTimer;
  if (e.animTimer <= 4) return;
  e.animTimer = 0;
  e.cell = (e.cell + 1) % cells;
}

}  // namespace

bool Boss4Fleeing(const LargeEnemy& boss) { return boss.hp <= boss.maxHp * 2.0f / 3.0f; }

void Boss4Init(EnemyM& boss) {
  const BossValues v = BossValuesNow();
  boss.type = TASK_ENEMY_INTANGIBLE;
  boss.state = STATE_ENTERING;
  boss.hitW = 80.0f;
  boss.hitH = 72.0f;
  boss.speed = 3.0f;
  boss.hp = boss.maxHp = v.hp;
  boss.scoreValue = v.score;
  boss.firePattern = FIRE_RANDOM_PAIR;
  boss.fireTimer = 120;
  boss.enemyClass = 4;
  boss.SetSrcRect(RegionRect(pic::kBoss10005, 0));
  boss.scaleX = boss.scaleY = 2.5f;
  boss.counter = kEntryCounter;
  boss.counter2 = 0;
  boss.textureSlot = TEX_BOSS;
  // These places hold only until the parts update: whenever they find the boss they take their
  // position from it.
  TaskNew<EnemyM>(0.701f, KIND_BOSS4_LEFT_WING, 192.0f, -792.0f, 0);
  TaskNew<EnemyM>(0.701f, KIND_BOSS4_RIGHT_WING, 448.0f, -792.0f, 0);
  TaskNew<EnemyM>(0.7011f, KIND_BOSS4_LEFT_LEG, 240.0f, -704.0f, 0);
  TaskNew<EnemyM>(0.7011f, KIND_BOSS4_RIGHT_LEG, 400.0f, -704.0f, 0);
}

// Wings and legs receive x and y as a place; pods, shields and flames receive an offset, kept in
// homeX and homeY because x and y are overwritten later.
void Boss4PartInit(EnemyM& e) {
  e.textureSlot = TEX_BOSS;
  e.enemyClass = 4;
  e.counter = 0;
  e.counter2 = 0;
  e.speed = 0.0f;
  e.scoreValue = 0;
  e.hp = e.maxHp = 9999.0f;
  e.firePattern = FIRE_AIMED_K6;
  e.fireTimer = e.link;
  switch (e.kind) {
    case KIND_BOSS4_LEFT_WING:
    case KIND_BOSS4_RIGHT_WING:
      e.type = TASK_ENEMY_INTANGIBLE;
      e.state = STATE_ENTERING;
      e.hitW = e.hitH = 32.0f;
      e.speed = 2.5f;
      e.scoreValue = 5000;
      e.firePattern = FIRE_NONE;
      e.fireTimer = 0;
      if (e.kind == KIND_BOSS4_LEFT_WING) {
        SetRect(e, 192, 0, 255, 191);
      } else {
        SetRect(e, 192, 320, 255, 511);
      }
      e.scaleX = e.scaleY = 2.4f;
      e.counter = 220;
      e.counter2 = 40;
      e.homeX = e.x;
      e.homeY = e.y;
      e.pivotMode = 0;
      break;
    case KIND_BOSS4_LEFT_LEG:
    case KIND_BOSS4_RIGHT_LEG:
      e.type = TASK_ENEMY_INTANGIBLE;
      e.state = STATE_ENTERING;
      e.hitW = 32.0f;
      e.hitH = 80.0f;
      e.speed = 2.5f;
      e.hp = e.maxHp = 256.0f;
      e.scoreValue = 15000;
      e.firePattern = FIRE_NONE;
      e.fireTimer = 120;
      e.SetSrcRect(RegionRect(pic::kLegs1062_1063_6Frames, 0));
      e.scaleX = e.scaleY = 1.8f;
      e.counter = 220;
      break;
    case KIND_BOSS4_LEFT_POD:
    case KIND_BOSS4_RIGHT_POD:
      e.type = TASK_ENEMY;
      e.state = STATE_NORMAL;
      e.hitW = e.hitH = 3.0f;
      e.scoreValue = g_difficulty == DIFF_HARD ? 50000 : 5000;
      e.SetSrcRect(RegionRect(pic::kPods1064_1065, 0));
      e.scaleX = e.scaleY = 1.5f;
      e.homeX = e.x;
      e.homeY = e.y;
      e.dropItem = g_difficulty == DIFF_EASY ? 1 : 0;
      break;
    case KIND_BOSS4_LEFT_SHIELD:
    case KIND_BOSS4_RIGHT_SHIELD:
      e.type = TASK_ENEMY;
      e.state = STATE_NORMAL;
      // Link 0 is a narrow box below the hanging wing, link 1 a flat one along the unfolded pods.
      e.hitW = e.link == 0 ? 24.0f : 152.0f;
      e.hitH = e.link == 0 ? 120.0f : 20.0f;
      SetRect(e, 0, 0, 0, 0);
      e.homeX = e.x;
      e.homeY = e.y;
      break;
    default:  // the flames
      e.type = TASK_DECOR;
      e.state = STATE_NORMAL;
      e.hitW = e.hitH = 0.0f;
      e.textureSlot = TEX_TITLE;
      e.SetSrcRect(RegionRect(sheets::title1::kBossFlames, 0));
      e.scaleX = e.scaleY = 1.5f;
      e.homeX = e.x;
      e.homeY = e.y;
      e.alpha = 128;
      // Parked off the screen, so the offset is not taken for a position before the first update.
      e.x = e.y = -256.0f;
      break;
  }
}

KindFlow Boss4Behave(EnemyM& boss) {
  if (!Boss4Fleeing(boss)) {
    if (boss.state != STATE_NORMAL) {
      Entry(boss);
    } else {
      Calm(boss);
    }
  } else {
    Flee(boss);
  }
  // A soft border: the push of 3 px a frame outweighs the 0.5 px sideways steps of both loops.
  if (boss.x < 32.0f) {
    boss.x += 3.0f;
  } else if (boss.x > 608.0f) {
    boss.x -= 3.0f;
  }
  return KindFlow::Continue;
}

KindFlow Boss4WingBehave(EnemyM& wing) {
  const bool left = wing.kind == KIND_BOSS4_LEFT_WING;
  wing.action = kLost;
  if (LargeEnemy* boss = FindBossAnyType()) {
    wing.action = kFound;
    wing.x = wing.homeX = boss->x + (left ? -128.0f : 128.0f);
    wing.y = boss->y - 8.0f;
    FollowState(wing, *boss, 0.005f, 0.4891f, 3);
    if (boss->state == STATE_BURNING) wing.state = STATE_HIT;
    if (wing.pivotMode == 0 && BelowTwoThirds(*boss)) {
      // Leaving mode 0 makes this a single event. The left wing alone lights the flames, or there
      // would be eight instead of four.
      wing.pivotMode = 1;
      if (left) {
        for (const auto& f : kFlames) TaskNew<EnemyM>(0.451f, KIND_BOSS4_FLAME, f[0], f[1], 0);
      }
    }
  } else {
    wing.angle += left ? -0.01f : 0.01f;
    // Stops Swing, so a wing without its boss turns only by the 0.01 above.
    wing.pivotMode = 0;
    if (Drift(wing, 4.5f, 2.5f)) return KindFlow::EndUpdate;
  }
  Swing(wing);
  CycleCell(wing, 5);
  wing.srcRect[0] = 192.0f + 64.0f * static_cast<float>(wing.cell);
  wing.srcRect[2] = 256.0f + 64.0f * static_cast<float>(wing.cell);
  return KindFlow::Continue;
}

KindFlow Boss4LegBehave(EnemyM& leg) {
  leg.action = kLost;
  LargeEnemy* boss = FindBossAnyType();
  if (boss == nullptr) {
    if (Drift(leg, 2.5f, 2.5f)) return KindFlow::EndUpdate;
  } else {
    leg.action = kFound;
    leg.x = boss->x + (leg.kind == KIND_BOSS4_LEFT_LEG ? -48.0f : 48.0f);
    leg.y = boss->y + 96.0f;
    FollowState(leg, *boss, 0.002f, 0.4892f, 0);
    if (boss->state == STATE_BURNING) leg.state = STATE_HIT;
  }
  CycleCell(leg, 6);
  const auto c = static_cast<float>(leg.cell);
  SetRect(leg, 64.0f * c, 192.0f, 64.0f * c + 64.0f, 320.0f);
  return KindFlow::Continue;
}

KindFlow Boss4PodBehave(EnemyM& pod) {
  // Exactly 9999 hit points mark a pod that is still sliding out. At 0.4 px a frame the pod that
  // starts at 20 reaches 42 after about 55 frames and the one that starts at 0 after about 105, so
  // a wing's pods arm in turn from the inner one outwards.
  if (pod.homeY < kBoss4PodArmedAt && pod.hp == 9999.0f) pod.homeY += 0.4f;
  if (pod.homeY >= kBoss4PodArmedAt && pod.hp == 9999.0f) {
    PlaySe(SE_ASIOTO, 0, 1);
    // The new hp ends the slide, and the new maxHp lets the countdown below run.
    pod.hp = pod.maxHp = 64.0f;
  }
  if (pod.hp == kBoss4PodWreckHp && g_stageFrame % 4u == 0u) {
    TaskNew<MyShot>(0.5f, MYSHOT_FX_EXHAUST, pod.x, pod.y, 0.0f, 0, 0.0f);
  }
  const int32_t wingKind = pod.kind == KIND_BOSS4_LEFT_POD ? KIND_BOSS4_LEFT_WING : KIND_BOSS4_RIGHT_WING;
  bool bossFound = false;
  for (TaskEx& e : TasksOf(TASK_ENEMY)) {
    if (e.kind == KIND_BOSS4) {
      bossFound = true;
      pod.action = kFound;
      if (e.state == STATE_BURNING) pod.state = STATE_HIT;
    }
    if (e.kind == wingKind) {
      pod.x = e.x + pod.homeX;
      pod.y = e.y + pod.homeY;
    }
    if (e.counter2 > 400 && pod.maxHp != 9999.0f) {
      --pod.fireTimer;
      if (pod.fireTimer < 0) {
        TaskNew<EnemyShot>(0.67f, SHOT_DROP_DASH, pod.x, pod.y, 0.0f, 6.0f, 0, 0.0f);
        PlaySe(SE_MM_GUN10, 0, 1);
        pod.fireTimer = 180;
      }
    }
  }
  if (!bossFound) {
    if (Drift(pod, 1.0f, 1.0f)) return KindFlow::EndUpdate;
  }
  CycleCell(pod, 10);
  const auto c = static_cast<float>(pod.cell);
  const auto base = static_cast<float>(pod.animBase);
  SetRect(pod, 16.0f * c, 320.0f + 16.0f * base, 16.0f * c + 16.0f, 336.0f + 16.0f * base);
  return KindFlow::Continue;
}

KindFlow Boss4ShieldBehave(EnemyM& shield) {
  const int32_t wingKind = IsLeft(shield) ? KIND_BOSS4_LEFT_WING : KIND_BOSS4_RIGHT_WING;
  bool bossFound = false;
  for (TaskEx& e : TasksOf(TASK_ENEMY)) {
    if (e.kind == KIND_BOSS4) {
      bossFound = true;
      shield.action = kFound;
      if (e.state == STATE_BURNING) shield.state = STATE_HIT;
      // The tall box goes as the wings begin to swing, and the wide one comes only when the swing
      // is over. The return must follow the deletion at once, before the loop touches the shield
      // again.
      if (shield.link == 0 && BelowTwoThirds(e)) {
        shield.Delete();
        return KindFlow::EndUpdate;
      }
    }
    if (e.kind == wingKind) {
      shield.x = e.x + shield.homeX;
      shield.y = e.y + shield.homeY;
    }
  }
  if (!bossFound) {
    if (Drift(shield, 1.0f, 1.0f)) return KindFlow::EndUpdate;
  }
  return KindFlow::Continue;
}

KindFlow Boss4FlameBehave(EnemyM& flame) {
  LargeEnemy* boss = FindLeader({TASK_ENEMY}, {KIND_BOSS4});
  if (boss == nullptr) {
    flame.Delete();
    return KindFlow::EndUpdate;
  }
  flame.x = boss->x + flame.homeX;
  flame.y = boss->y + flame.homeY;
  if (g_stageFrame % 3u == 0u) {
    flame.cell = std::rand() % 6;
    // Cells 0 to 5 give an alpha of 80 to 105, so the opacity flickers with the picture.
    flame.alpha = 5 * (flame.cell + 16);
    const auto c = static_cast<float>(flame.cell);
    SetRect(flame, 32.0f * c, 160.0f, 32.0f * c + 32.0f, 256.0f);
  }
  return KindFlow::Continue;
}

void Boss4WingPivot(const EnemyM&, float* cx, float* cy) {
  *cx = 32.0f;
  *cy = 32.0f;
}
