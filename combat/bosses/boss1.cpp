/*
 * Runs the first boss: a body with a left and a right piece that glide in, swell to full size and
 * then sway together while the body fires. The kinds share CommonInit, Entry and Sway, each task
 * counting on its own counter and counter2 from the same start values, which keeps pieces made
 * along with the body in step. The body becomes a real enemy through Activate; each piece looks
 * the body up every update, turns active after it and bursts when it burns or is gone.
 */
#include "combat/bosses/boss1.h"

#include "combat/enemies/enemy.h"
#include "combat/large/enemy_m.h"
#include "combat/large/kinds.h"
#include "combat/player/lifebar.h"
#include "combat/player/myshot.h"
#include "core/audio/sound.h"
#include "core/data/sheets/bosses.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

constexpr int32_t kEntryTimer = 220;  // counter at creation
constexpr int32_t kSwellFrom = 100;   // counter at which the swelling starts
constexpr int32_t kSatellites = 12;
constexpr int32_t KIND_SATELLITE = 200;

// The sway on counter2 (after its increment): a 500-frame cycle.
enum SwayEvent : int32_t { SWAY_MOVE, SWAY_FIRE, SWAY_RESTART };
// The three moving rows carry the boss sideways, the fourth holds it still while it asks for fire,
// and the last drops it 2 pixels and starts over, so it sinks a little each cycle.
constexpr ScheduleRow kSway[] = {
    {1, 100, 1.0f, 0.0f, SWAY_MOVE},     {100, 300, -1.0f, 0.0f, SWAY_MOVE},
    {300, 400, 1.0f, 0.0f, SWAY_MOVE},   {400, 500, 0.0f, 0.0f, SWAY_FIRE},
    {500, 501, 0.0f, 2.0f, SWAY_RESTART},
};

struct DifficultyValues {
  float hp;
  int32_t score;
};
DifficultyValues BodyValues() {
  switch (g_difficulty) {
    case DIFF_EASY: return {320.0f, 40000};
    case DIFF_HARD: return {412.0f, 60000};
    default: return {384.0f, 50000};
  }
}

// The settings the three kinds share.
void CommonInit(EnemyM& e) {
  e.speed = 1.5f;
  e.scaleX = e.scaleY = 0.5f;
  e.counter = kEntryTimer;
  e.counter2 = 0;
  e.state = STATE_ENTERING;
  e.type = TASK_ENEMY_INTANGIBLE;
  e.textureSlot = TEX_BOSS;
}

// Entry: glide down, then swell (the pieces drift outwards meanwhile).
void Entry(EnemyM& e) {
  // From 220 down to 100 this makes 120 steps of 1.5, a glide of 180 pixels.
  if (e.counter > kSwellFrom) {
    e.y += e.speed;
    --e.counter;
    return;
  }
  if (e.counter <= 0) return;
  // A hundred steps of 0.005 bring the scale from 0.5 to about 1.0, while each piece drifts 50
  // pixels outwards and 5 down.
  if (e.scaleX < 1.0f) {
    e.scaleX += 0.005f;
    e.scaleY += 0.005f;
  }
  if (e.kind == KIND_BOSS1_LEFT) {
    e.x -= 0.5f;
    e.y += 0.05f;
  } else if (e.kind == KIND_BOSS1_RIGHT) {
    e.x += 0.5f;
    e.y += 0.05f;
  } else if (e.state == STATE_ENTERING) {
    // Only the body gets here; the pieces stay in STATE_ENTERING, which Boss1PieceBehave tests
    // before it activates them.
    e.state = STATE_ENTERING_GLOW;
  }
  --e.counter;
}

void Sway(EnemyM& e) {
  // The sway waits until the entry has counted down to zero.
  if (e.counter > 0) return;
  ++e.counter2;
  const ScheduleRow* row = ScheduleAt(kSway, e.counter2);
  if (row == nullptr) return;
  e.x += row->dx;
  e.y += row->dy;
  if (row->event == SWAY_FIRE) e.fireRequest = 1;
  if (row->event == SWAY_RESTART) e.counter2 = 0;
}

// Until now the body was TASK_ENEMY_INTANGIBLE; the life bar and the satellites appear with the
// change of type.
void Activate(EnemyM& body) {
  body.SetPrioritySameKind(0.49f);
  PlaySe(SE_TARGET_2, 0, 1);
  body.state = STATE_NORMAL;
  body.type = TASK_ENEMY;
  TaskNew<LifeBar>(0.9f, LIFEBAR_BOSS);
  for (int32_t i = 0; i < kSatellites; ++i) {
    // The twelve values run from 0 to 330 in steps of 30.
    TaskNew<Enemy>(0.65f, KIND_SATELLITE, 30.0f * static_cast<float>(i), 0.0f, 0.0f);
  }
}

// The piece's end when the body burns or is gone: five explosions at once,
// silent, no points.
constexpr OrphanRule kBurst{0, false, -1, 1.5f, 0.5f, true};
void Burst(EnemyM& piece) { RunOrphanRule(piece, kBurst); }

}  // namespace

void Boss1BodyInit(EnemyM& body) {
  CommonInit(body);
  const DifficultyValues v = BodyValues();
  body.hitW = body.hitH = 56.0f;
  body.hp = body.maxHp = v.hp;
  body.scoreValue = v.score;
  body.firePattern = FIRE_RANDOM_PAIR;
  body.SetSrcRect(RegionRect(sheets::boss1::kBodyFrames, 0));
}

void Boss1PieceInit(EnemyM& piece) {
  CommonInit(piece);
  piece.hitW = 64.0f;
  piece.hitH = 16.0f;
  piece.hp = piece.maxHp = 128.0f;
  piece.scoreValue = 25000;
  piece.firePattern = FIRE_NONE;
  piece.SetSrcRect(RegionRect(
      piece.kind == KIND_BOSS1_LEFT ? sheets::boss1::kLeftPiece1000 : sheets::boss1::kRightPiece1001, 0));
}

KindFlow Boss1BodyBehave(EnemyM& body) {
  Entry(body);
  // Tested after Entry has counted down, so it comes on the 219th update, one before the sway
  // begins.
  if (body.counter == 1 && body.state != STATE_NORMAL) Activate(body);
  Sway(body);
  ++body.animTimer;
  if (body.animTimer < 16) {
    body.SetSrcRect(RegionRect(sheets::boss1::kBodyFrames, 0));
  } else if (body.animTimer < 32) {
    body.SetSrcRect(RegionRect(sheets::boss1::kBodyFrames, 1));
  } else {
    // The second frame stays up on this update, so a cycle of 32 shows the first for 15 updates
    // and the second for 17.
    body.animTimer = 0;
  }
  return KindFlow::Continue;
}

KindFlow Boss1PieceBehave(EnemyM& piece) {
  Entry(piece);
  // The body, entering or active; without it the piece has nothing to follow.
  LargeEnemy* body = FindLeader({TASK_ENEMY, TASK_ENEMY_INTANGIBLE}, {KIND_BOSS1});
  // The pieces look for both types because the body changes its type in Activate; with one alone
  // they would burst during the entry or right after it.
  if (body == nullptr) {
    Burst(piece);
    return KindFlow::EndUpdate;
  }
  if (piece.state == STATE_ENTERING && body->type == TASK_ENEMY && body->state == STATE_NORMAL) {
    piece.SetPrioritySameKind(0.48f);
    piece.state = STATE_NORMAL;
    piece.type = TASK_ENEMY;
  }
  Sway(piece);
  if (body->type == TASK_ENEMY && body->state == STATE_BURNING) {
    Burst(piece);
    return KindFlow::EndUpdate;
  }
  // While hp equals exactly this value, three puffs of exhaust come every sixth stage frame.
  if (piece.hp == kBoss1WreckHp && g_stageFrame % 6u == 0u) {
    TaskNew<MyShot>(0.5f, MYSHOT_FX_EXHAUST, piece.x, piece.y - 2.0f, 0.0f, 0, 0.0f);
    TaskNew<MyShot>(0.5f, MYSHOT_FX_EXHAUST, piece.x - 36.0f, piece.y - 8.0f, 0.0f, 0, 0.0f);
    TaskNew<MyShot>(0.5f, MYSHOT_FX_EXHAUST, piece.x + 30.0f, piece.y - 4.0f, 0.0f, 0, 0.0f);
  }
  return KindFlow::Continue;
}
