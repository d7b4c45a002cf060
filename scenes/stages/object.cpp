/*
 * Runs the stages' scenery and decoration as one object type driven by a table of kinds. The
 * constructor sets defaults, copies the kind's row over them, then lets the row's setup function
 * override both. Each update outside pause runs contact, the kind's behaviour, the sideways
 * movement and the off-screen removal in that order, and stops once the object is no longer alive.
 * Fields such as counter, counter2, homeX, homeY and mode change meaning from kind to kind, so a
 * setup and its behaviour must be read and changed together. Ship, boss and wreck are looked up
 * anew through the task lists on each update.
 */
#include "scenes/stages/object.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/enemies/explosion.h"
#include "combat/large/kinds.h"
#include "combat/player/item.h"
#include "combat/player/myshot.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/data/sheets/all.h"
#include "core/graphics/draw.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

// A whole number from 0 to n - 1 as a float; n must be above 0, since it is the divisor of the
// remainder. Rnd(5) / 10.0f + 1.5f therefore gives 1.5, 1.6, 1.7, 1.8 or 1.9.
float Rnd(int32_t n) { return static_cast<float>(std::rand() % n); }
// Stage numbers are compared by size here and in many tests below, so the ending stages have to
// stay numbered after the ordinary ones and in order among themselves.
bool InEnding() { return g_stageNo >= STAGE_ENDING1; }

// ---- What the contact test and the draw read --------------------------------

// Enemy kinds that a solid object wears down by 1200 (and that count the
// stage's special bonus through g_bossStartFrame): these ordinary kinds and
// the large kinds whose rows say so.
constexpr int32_t kWornByScenery[] = {651, 669};
bool HeavyEnemy(int32_t kind) {
  for (int32_t k : kWornByScenery)
    if (k == kind) return true;
  return LargeKindWornByScenery(kind);
}
constexpr int32_t kBouncerEnemy = 652;
constexpr int32_t kStage5Boss = 10007;
constexpr float kHeavyBlow = 1200.0f;

// ---- The kinds ---------------------------------------------------------------

// A source rectangle of the kind table: left, top, right, bottom.
struct RectRow {
  float v[4];
};
// Cell `cell` of a region of the inventory's sheets.
constexpr RectRow At(const sheets::Region& r, int cell = 0) {
  return {{static_cast<float>(r.CellX(cell)), static_cast<float>(r.CellY(cell)),
           static_cast<float>(r.CellX(cell) + r.w), static_cast<float>(r.CellY(cell) + r.h)}};
}
constexpr const sheets::Region& kHatch = sheets::mboss1::kHatch651ClosedOpen;
constexpr const sheets::Region& kDebris = sheets::mboss1::kDebris653;
constexpr const sheets::Region& kFlyDebrisNear = sheets::bg7_2::kDebris697Approaching;
constexpr const sheets::Region& kFlyDebrisClose = sheets::bg7_2::kDebris697CloseAndDeadly;

using Setup = void (*)(Object& o, float arg);
using Behave = void (*)(Object& o);

enum class ScaleFrom : int32_t {
  kFixed,     // the row's scaleX, scaleY
  kArgument,  // both the argument
  kStreak,    // the argument, 16 / (argument + 0.3)
};

// One kind's starting values and functions. setup may be null, but behave is called without a
// test, so every row needs one. The lookup returns the first row with a matching kind, so a second
// row for the same kind would never be reached.
struct ObjectRow {
  int32_t kind;
  int32_t slot;
  RectRow rect;
  ScaleFrom scaleFrom;
  float scaleX, scaleY;
  float boxW, boxH;
  float hp;
  int32_t enemyClass;
  float speed;
  int32_t state;
  int32_t home;       // 1: homeX, homeY = the position arguments
  Setup setup;        // the kind's other construction values (after the columns)
  Behave behave;      // one update of the kind
};

// -- Construction steps --

void SetupHatch(Object& o, float) {
  // Only x takes the scroll. homeX keeps the unscrolled position from the row's home flag, and
  // SidewaysFollow rebuilds x from it in the scrolling stages.
  o.x += g_scrollX;
  o.scoreValue = 10000;
  o.delay = 100;
  o.cell = 216;
}
void SetupBar(Object& o, float) {
  o.shadowMode = 2;
  o.cell = 0;
}
void SetupDebris(Object& o, float) {
  const RectRow r = At(kDebris, std::rand() % 2);
  o.SetRect(r.v[0], r.v[1], r.v[2], r.v[3]);
  o.scaleX = Rnd(5) / 10.0f + 1.5f;
  o.scaleY = Rnd(5) / 10.0f + 1.5f;
  // The box is recomputed from the random scale so that it matches the drawn size; the row's own
  // 16 x 20 would fit only a scale of 1.
  o.hitW = 16.0f * o.scaleX;
  o.hitH = 20.0f * o.scaleY;
  o.speed = Rnd(20) / 10.0f + 3.5f;
  o.y -= 128.0f;
  o.homeX = o.x;
  o.homeY = o.y;
}
void SetupCloudBank(Object& o, float arg) {
  if (!InEnding()) {
    o.textureSlot = TEX_BG_E;
    o.scaleX = o.scaleY = 2.0f;
    o.speed = Rnd(20) / 10.0f + 0.5f;
    o.y -= 256.0f;
    o.state = STATE_ENTERING;
    o.brightness = 192;
    o.angle = 2.0f;
    return;
  }
  o.textureSlot = TEX_BG_A;
  o.speed = arg - 0.05f;
  o.brightness = 224;
  o.angle = 2.0f * arg + 3.0f;
}
// This kind has no home flag, so homeX is free to carry the priority that BehaveShip gives to its
// explosions and shots. An argument of 1 gives 0.4601, starts the ship 256 px higher and, through
// the row, also sets its scale.
void SetupShip(Object& o, float arg) {
  o.speed = Rnd(10) / 10.0f + 0.5f;
  o.y -= 256.0f * arg;
  o.brightness = 160;
  o.angle = 3.14f;
  o.homeX = arg / 100.0f + 0.4501f;
}
void SetupStreakDown(Object& o, float) {
  o.y = -300.0f;
  o.alpha = static_cast<uint8_t>(std::rand() % 64 + 64);
}
void SetupStreakUp(Object& o, float) { o.alpha = static_cast<uint8_t>(std::rand() % 64 + 64); }
// counter is not a count here but the y at which BehavePanel stops the panel. The near panel is
// recognised by an exact comparison with 0.4f, so a caller must pass that very literal; any other
// value gets the far panel's height and brightness.
void SetupPanel(Object& o, float arg) {
  o.y -= 240.0f;
  o.speed = arg;
  const bool near = arg == 0.4f;
  o.counter = near ? 272 : 220;
  o.brightness = near ? 128 : 96;
}
// homeX is the sideways drift per update, from -0.4 to 0.5, not a position. The two rectangles are
// two strips of the sheet, and BehaveTumbler keeps the top and bottom chosen here while it steps
// the cell.
void SetupTumbler(Object& o, float) {
  if (std::rand() % 2 == 0) {
    o.SetRect(0.0f, 480.0f, 32.0f, 512.0f);
  } else {
    o.SetRect(0.0f, 448.0f, 32.0f, 480.0f);
  }
  o.scaleX = (Rnd(10) + 1.0f) / 15.0f;
  o.scaleY = (Rnd(10) + 1.0f) / 15.0f;
  const float base = g_stageNo < STAGE_ENDING2 ? 2.5f : 0.5f;
  // Drawn in a statement of its own so that the order of the two random calls is fixed; C++ leaves
  // the order of calls within one sum open.
  const float whole = Rnd(3);
  o.speed = whole + base + (Rnd(10) + 1.0f) / 10.0f;
  o.homeX = (Rnd(10) + 1.0f) / 10.0f - 0.5f;
  o.alpha = static_cast<uint8_t>(std::rand() % 70 + 130);
  o.cell = 0;
}
void SetupBackdrop(Object& o, float) {
  o.speed = g_difficulty == DIFF_EASY ? 0.05f : 0.058f;
  o.angle = 0.15f;
}
void SetupWreckPicture(Object& o, float) {
  // This stage must be tested before InEnding, which is true for it as well and would otherwise
  // give it the general ending scale.
  if (g_stageNo == STAGE_ENDING7) {
    o.textureSlot = TEX_BG_D;
    o.scaleX = 0.4f;
    o.scaleY = 0.3f;
    o.speed = 0.02f;
  } else if (InEnding()) {
    o.scaleX = 1.0f;
    o.scaleY = 0.75f;
  }
  o.brightness = 192;
  o.angle = 0.5f;
}
void SetupGlow(Object& o, float) {
  o.alpha = 0;
  o.brightness = 0;
  o.angle = 0.5f;
}
void SetupGlowBig(Object& o, float) {
  o.alpha = 128;
  o.angle = 0.5f;
}
void SetupFaded(Object& o, float) { o.alpha = 0; }
void SetupTitlePicture(Object& o, float) {
  o.alpha = 0;
  o.angle = 0.4f;
}
// The argument is the link's number in its chain, kept in counter2. Only link 1 waits; the later
// ones are created by the link before them at the right moment and start with no delay. In stage 6
// the wait of link 1 depends on the frame: 50 before 10000, 25 at exactly 10000 or 14000, 150
// after 14000, and none between the two.
void SetupShutter(Object& o, float arg) {
  o.x += g_scrollX;
  o.speed = g_scrollSpeed;
  o.scoreValue = 0;
  o.counter2 = static_cast<int32_t>(arg);
  if (o.counter2 != 1) {
    o.delay = 0;
  } else if (g_stageNo != STAGE_6) {
    o.delay = 25;
  } else if (g_stageFrame == 10000 || g_stageFrame == 14000) {
    o.delay = 25;
  } else if (g_stageFrame < 10000) {
    o.delay = 50;
  } else if (g_stageFrame > 14000) {
    o.delay = 150;
  } else {
    o.delay = 0;
  }
}
void SetupRocket(Object& o, float arg) {
  // The row's box is for scale 1, while the row takes its scale from the argument, so the box is
  // scaled here to match. At 0.5 it becomes 14 by 120.
  o.hitW = 28.0f * arg;
  o.hitH = 240.0f * arg;
  o.speed = 0.5f * arg;
  o.mode = g_stageNo == STAGE_ENDING3 ? OBJ_MODE_PLAIN : OBJ_MODE_FLAME;
}
void SetupFlyby(Object& o, float) {
  const bool ending6 = g_stageNo == STAGE_ENDING6;
  o.scaleX = o.scaleY = ending6 ? 1.2f : 0.5f;
  o.speed = ending6 ? 0.35f : 0.4f;
  o.angle = ending6 ? 0.5415f : 4.1415f;
  o.homeX = ending6 ? 0.0f : 0.2f;
}
void SetupWhiteFlash(Object& o, float) {
  o.state = 1;
  o.alpha = 0;
}
// homeX and homeY hold the velocity, at first a random -5 to 4 px on each axis. The row's
// rectangle is empty, so Draw returns early and the object is never seen.
void SetupAttractor(Object& o, float) {
  o.speed = Rnd(5) + 1.0f;
  o.direction = o.x >= 320.0f ? 51 : 50;
  o.homeX = Rnd(10) - 5.0f;
  o.homeY = Rnd(10) - 5.0f;
  o.cell = 0;
}
// A quarter turn in radians. The horizontal beams share the vertical beam's cell, and BossBeam and
// BehaveEscapeBeam still grow them through scaleY.
void SetupBeamH(Object& o, float) { o.angle = 1.5708f; }
void SetupFlyDebris(Object& o, float) { o.brightness = 0; }

// -- Updates --

void SetCell(Object& o, const sheets::Region& r, int cell) {
  const RectRow rect = At(r, cell);
  o.SetRect(rect.v[0], rect.v[1], rect.v[2], rect.v[3]);
}

// The hatch's and the bar's slow pulse.
void Pulse(Object& o) {
  // counter runs from 1 to 400 and starts again. The scale changes only on each tenth update,
  // growing below 200 and shrinking from there on. BehaveHatch calls this too, so the hatch must
  // not use counter for anything else.
  o.counter += 1;
  o.y += o.speed;
  if (o.counter % 10 == 0) {
    if (o.counter < 200) {
      o.scaleX += 0.005f;
      o.scaleY += 0.005f;
    } else if (o.counter < 400) {
      o.scaleX -= 0.005f;
      o.scaleY -= 0.005f;
    }
  }
  if (o.counter == 400) o.counter = 0;
}
void BehaveHatch(Object& o) {
  Pulse(o);
  // counter2 counts the launches. After the third the hatch only pulses and falls, and it stays
  // closed because the launch itself set the closed cell.
  if (o.counter2 >= 3) return;
  // With the starting delay of 100 the first enemy comes on update 101, when the delay falls to
  // -1. The open cell shows during the updates before a launch, while the delay is under 20; the
  // reset to 500 then makes the test below fail, so the hatch closes at once.
  o.delay -= 1;
  if (o.delay < 0) {
    o.delay = 500;
    TaskNew<Enemy>(0.495f, kBouncerEnemy, o.homeX, o.y, 0.0f);
    o.counter2 += 1;
    SetCell(o, kHatch, 0);
  }
  if (o.delay < 20) SetCell(o, kHatch, 1);  // open
}
void Fall(Object& o) { o.y += o.speed; }
void Rise(Object& o) { o.y -= o.speed; }
void BehaveCloudBank(Object& o) {
  o.y += o.speed;
  o.x += g_stageNo < STAGE_ENDING1 ? 0.5f : 0.25f;
}
// Sinks until it is set off, then burns for 101 updates and goes in a larger burst. In stage 5,
// after frame 5000, each update on screen has a 1 in 400 chance to set it off. OBJ_MODE_ANCHORED
// marks the burning, and nothing here takes it back.
void BehaveShip(Object& o) {
  o.y += o.speed;
  if (g_stageNo == STAGE_5 && g_stageFrame > 5000 && o.y > 0.0f && o.y < 480.0f && std::rand() % 400 == 7)
    o.mode = OBJ_MODE_ANCHORED;
  if (o.mode != OBJ_MODE_ANCHORED) return;
  const float priority = o.homeX;
  const float ex = o.x + (Rnd(192) - 96.0f) * o.scaleX;
  const float ey = o.y + (Rnd(512) - 256.0f) * o.scaleY;
  TaskNew<Explosion>(priority, EXPLOSION_SMALL, ex, ey, o.scaleX, o.scaleY);
  o.counter += 1;
  // Draw turns this state into one red frame and resets it to normal, so it is set again on each
  // update to keep the ship red while it burns.
  o.state = STATE_HIT;
  if (o.counter <= 100) return;
  PlaySe(SE_BOMB02, 0, 1);
  TaskNew<EnemyShot>(priority, SHOT_FLASH, o.x, o.y, 0.0f, 1.0f, 0, 0.0f);
  TaskNew<Explosion>(priority, EXPLOSION_SMALL, o.x, o.y, o.scaleX, o.scaleY);
  for (const auto& d : {std::pair{32.0f, 32.0f}, std::pair{32.0f, -32.0f}, std::pair{-32.0f, 32.0f},
                        std::pair{-32.0f, -32.0f}})
    TaskNew<Explosion>(priority, EXPLOSION_SMALL, o.x + d.first, o.y + d.second, o.scaleX + 1.0f, o.scaleY + 1.0f);
  o.Delete();
}
void BehavePanel(Object& o) {
  TaskInfo ship;
  if (!ShipInfo(&ship)) return;
  // Sinks to the resting height kept in counter, then stays there.
  if (o.y < static_cast<float>(o.counter)) o.y += o.speed;
  // Parallax against the ship: the panel shifts the opposite way by the ship's distance from x 320
  // over 100 times the speed. At speed 0.4 a ship at x 360 moves it 40 / 40 = 1 px to the left.
  // The speed divides, so the panel's argument must not be 0.
  o.x = o.homeX - (ship.x - 320.0f) / (o.speed * 100.0f);
}
void BehaveTumbler(Object& o) {
  o.y += o.speed;
  o.angle += o.speed / 100.0f;
  o.x += o.homeX;
  // Tested before the shrinking, so an object whose scale reaches 0 lasts until its next update;
  // Draw skips it in between.
  if (o.scaleX <= 0.0f || o.scaleY <= 0.0f) {
    o.Delete();
    return;
  }
  o.scaleX -= o.speed / 1000.0f;
  o.scaleY -= o.speed / 1000.0f;
  // The cell steps every fourth update through its 14 frames.
  o.animTimer += 1;
  if (o.animTimer > 3) {
    o.animTimer = 0;
    o.cell = (o.cell + 1) % 14;
    o.SetRect(32.0f * static_cast<float>(o.cell), o.srcRect[1], 32.0f * static_cast<float>(o.cell) + 32.0f,
              o.srcRect[3]);
  }
}
// Puts one burst at a whole-pixel offset within the range on each side: a range of 50 gives
// Rnd(101) - 50, so -50 to 50 inclusive. A range of 0 is allowed and gives no offset, but a
// negative one could make the divisor in Rnd zero.
void SmallBurstOn(const Object& o, float rangeX, float rangeY) {
  const float ex = o.x + (Rnd(static_cast<int32_t>(2.0f * rangeX) + 1) - rangeX);
  const float ey = o.y + (Rnd(static_cast<int32_t>(2.0f * rangeY) + 1) - rangeY);
  const float s = Rnd(10) / 20.0f + 0.1f;
  TaskNew<Explosion>(0.61f, EXPLOSION_SMALL, ex, ey, s, s);
}
void BehaveWreckPicture(Object& o) {
  o.y += o.speed;
  // Made signed and wide because the ending 7 times below are built from t, which can be negative.
  const auto f = static_cast<int64_t>(g_stageFrame);
  if (g_stageNo == STAGE_ENDING2) {
    if (f == 95) TaskNew<EnemyShot>(0.651f, SHOT_FLASH, o.x, o.y, 0.0f, 1.0f, 0, 0.0f);
    if (f == 96) TaskNew<Explosion>(0.61f, EXPLOSION_SMALL, o.x, o.y, 1.0f, 1.0f);
    if (f == 99) {
      TaskNew<EnemyShot>(0.651f, SHOT_FLASH, o.x, o.y, 0.0f, 1.0f, 0, 0.0f);
      o.textureSlot = TEX_BG_D;
    }
    if (f > 100 && f % 4 == 0) SmallBurstOn(o, 256.0f * o.scaleX, 256.0f * o.scaleY);
    return;
  }
  if (g_stageNo != STAGE_ENDING7) return;
  // The wreck keeps its own lag offset, clamped wider than the scene's.
  const int64_t t = std::clamp<int64_t>(35 - static_cast<int64_t>(g_frameLag), -120, 120);
  // Every time in this stage is counted from t, so the whole sequence shifts with the frame lag.
  // With a lag of 0, t is 35: puffs run from frame 565 to 735, small bursts from 635 to 840, and
  // the picture goes at 848.
  if (f >= t + 530 && f <= t + 700 && f % 2 == 0) {
    const float px = o.x + Rnd(81) - 40.0f;
    const float py = o.y + Rnd(81) - 40.0f;
    TaskNew<EnemyShot>(0.751f, SHOT_PUFF, px, py, 0.0f, 0.0f, 0, Rnd(10) / 20.0f + 1.0f);
  }
  if (f >= t + 600 && f <= t + 805) SmallBurstOn(o, 50.0f, 50.0f);
  if (f == t + 804 || f == t + 809) TaskNew<EnemyShot>(0.651f, SHOT_FLASH, o.x, o.y, 0.0f, 1.0f, 0, 0.0f);
  if (f == t + 806)
    for (float dx : {0.0f, -48.0f, 48.0f}) TaskNew<Explosion>(0.61f, EXPLOSION_SMALL, o.x + dx, o.y, 3.0f, 3.0f);
  // The steps test for exact frames, so this removal happens only if an update runs on that very
  // frame.
  if (f == t + 813) {
    for (float dx : {-64.0f, 0.0f, 64.0f, 160.0f})
      TaskNew<Explosion>(0.61f, EXPLOSION_SMALL, o.x + dx, o.y, 3.0f, 3.0f);
    o.Delete();
  }
}
// Kinds 663 and 668 sit on the wreck picture; without it they go.
bool FollowWreck(Object& o) {
  o.mode = OBJ_MODE_PLAIN;
  TaskEx* wreck = TaskFindKind(TASK_DECOR, OBJ_WRECK_PICTURE);
  // The wreck is looked up on each update and no pointer is kept, so its removal cannot leave a
  // stale one. After a false return the object is already deleted and the caller must stop at
  // once.
  if (wreck == nullptr) {
    o.Delete();
    return false;
  }
  o.mode = OBJ_MODE_ANCHORED;
  o.x = wreck->x;
  o.y = wreck->y;
  o.counter += 1;
  return true;
}
void BehaveGlow(Object& o) {
  if (!FollowWreck(o)) return;
  if (o.scaleX < 9.0f) {
    o.scaleX += 0.01f;
    o.scaleY += 0.01f;
  }
  // counter is advanced by FollowWreck. Alpha and brightness both start at 0 and rise together by
  // 1 every fourth update, so reaching 128 takes 512 updates.
  if (o.counter % 4 == 0 && o.alpha < 128) {
    o.alpha = static_cast<uint8_t>(o.alpha + 1);
    o.brightness += 1;
  }
}
void BehaveGlowBig(Object& o) {
  if (!FollowWreck(o)) return;
  if (g_stageFrame <= 150) return;
  // The height shrinks at three quarters of the width's rate. From 6.25 the width needs about 625
  // updates to reach 0, and Draw leaves the glow out from then on.
  if (o.scaleX > 0.0f) {
    o.scaleX -= 0.01f;
    o.scaleY -= 0.0075f;
  }
  if (o.counter % 6 == 0 && o.alpha > 1) {
    o.alpha = static_cast<uint8_t>(o.alpha - 1);
    o.brightness -= 1;
  }
}
// mode is the direction of the fade: OBJ_MODE_PLAIN rises and 0 falls. From 0 in steps of 4 the
// alpha turns at 100, the first value above 96, and turns back at 0.
void BehaveAlarm(Object& o) {
  if (o.mode == OBJ_MODE_PLAIN) {
    o.alpha = static_cast<uint8_t>(std::min(255, o.alpha + 4));
    if (o.alpha > 96) o.mode = 0;
  } else {
    o.alpha = static_cast<uint8_t>(std::max(0, o.alpha - 4));
    if (o.alpha < 4) o.mode = OBJ_MODE_PLAIN;
  }
  if (g_stageFrame > 3200) o.Delete();
}
// One link of a shutter chain: after its delay it slides 32 px out of its
// side; at the end of the slide it starts the next link; it rides the
// scroll and goes once it is below the screen.
void BehaveShutter(Object& o) {
  const bool right = o.kind == OBJ_SHUTTER_RIGHT;
  o.delay -= 1;
  if (o.delay < 0) {
    // The delay passes -1 only once, so the sound plays a single time, and only for link 1 of the
    // right-hand chain; a pair of chains closing together does not double it.
    if (o.delay == -1 && right && o.counter2 == 1) PlaySe(SE_SHUTT, 0, 1);
    o.counter += 1;
    if (o.counter < 64) {
      // The slide moves homeX, not x, because SidewaysFollow derives x from homeX in the scrolling
      // stages. 63 steps of 0.5 make 31.5 px.
      o.homeX += right ? 0.5f : -0.5f;
    } else if (o.counter == 64) {
      // The next link gets an unscrolled position, to which its own setup adds the scroll. A chain
      // ends at link 5. Setting counter to 999 keeps this branch from running again, since 64
      // cannot come back.
      if (o.counter2 < 5)
        TaskNew<Object>(0.491f, o.kind, right ? o.homeX - 1.0f : o.homeX + 1.0f, o.y,
                        static_cast<float>(o.counter2 + 1));
      o.counter = 999;
    }
  }
  o.y += g_scrollSpeed;
  if (o.y > 496.0f) o.Delete();
}
// speed counts upward here. From 2.0, less 0.02 per update, the object climbs ever more slowly,
// stops after about 100 updates and then sinks at about 0.2 px per update.
void BehaveFloater(Object& o) {
  const float step = g_stageFrame < 3200 ? 0.02f : 0.01f;
  if (o.speed > -0.2f) o.speed -= step;
  o.y -= o.speed;
}
// Ignition also starts the acceleration: 0.01 per update up to a cap of 3 or 5. Until then the
// rocket climbs at the constant speed from its setup.
void BehaveRocket(Object& o) {
  if (g_stageNo == STAGE_ENDING3 && g_stageFrame > 400) {
    o.mode = OBJ_MODE_FLAME;
    o.speed = std::min(3.0f, o.speed + 0.01f);
  } else if (g_stageNo == STAGE_ENDING5 && g_stageFrame > 300) {
    o.mode = OBJ_MODE_LONG_FLAME;
    o.speed = std::min(5.0f, o.speed + 0.01f);
  }
  o.y -= o.speed;
}
void BehaveFlyby(Object& o) {
  if (g_stageNo == STAGE_ENDING6) {
    o.angle += 0.0005f;
    o.y -= o.speed;
    o.x += o.homeX;
  } else {
    o.y += o.speed;
    o.x -= o.homeX;
  }
}
void BehaveTitlePicture(Object& o) {
  o.y += o.speed;
  if (o.alpha < 255) o.alpha = static_cast<uint8_t>(o.alpha + 1);
}
// State 1 fades in by 4 per update, so alpha reaches 252 after 63 updates and the next one
// switches to state 0. The fade out takes 1 off on even stage frames only, which makes it about
// eight times slower.
void BehaveWhiteFlash(Object& o) {
  if (o.state == 1) {
    if (o.alpha < 250) {
      o.alpha = static_cast<uint8_t>(std::min(255, o.alpha + 4));
    } else {
      o.state = 0;
    }
    return;
  }
  if (g_stageFrame % 2u == 0u) o.alpha = static_cast<uint8_t>(std::max(0, o.alpha - 1));
  if (o.alpha < 2) o.Delete();
}
// Flies in a straight line and picks a new course only once it has left the screen. It then aims
// at the ship, or at the centre (320, 240) if there is no ship or it is down, with a new speed of
// 1 to 4.
void BehaveAttractor(Object& o) {
  if (o.x > 640.0f || o.x <= 0.0f || o.y >= 480.0f || o.y <= 0.0f) {
    o.speed = Rnd(4) + 1.0f;
    float tx = 320.0f, ty = 240.0f;
    TaskInfo ship;
    if (ShipInfo(&ship) && ship.state != STATE_PLAYER_DOWN) {
      tx = ship.x;
      ty = ship.y;
    }
    const float a = AimAngle(o.x, o.y, tx, ty);
    o.homeX = o.speed * std::cos(a);
    o.homeY = o.speed * std::sin(a);
  }
  o.x += o.homeX;
  o.y += o.homeY;
}
// The stage-5 boss's beams ride on it and grow while it is strong.
void BossBeam(Object& o, bool vertical) {
  o.state = STATE_NORMAL;
  TaskEx* boss = TaskFindKind(TASK_ENEMY, kStage5Boss);
  // The boss can be in either of two task lists, so both are searched before the beam gives up and
  // goes.
  if (boss == nullptr) boss = TaskFindKind(TASK_ENEMY_INTANGIBLE, kStage5Boss);
  if (boss == nullptr) {
    o.Delete();
    return;
  }
  o.x = vertical ? std::clamp(boss->x, 32.0f, 608.0f) : boss->x;
  o.y = vertical ? boss->y : std::clamp(boss->y, 32.0f, 448.0f);
  o.state = 6;
  // Growth is 1 per update up to the cap. At 160 hp or less the beam shrinks by 0.5 per update, so
  // one at 80 needs 160 updates to vanish. Should the boss's hp rise above 160 again, the beam
  // would grow back.
  if (boss->hp > 160.0f) {
    o.scaleY = std::min(vertical ? 80.0f : 110.0f, o.scaleY + 1.0f);
    return;
  }
  o.scaleY -= 0.5f;
  if (o.alpha > 1) o.alpha = static_cast<uint8_t>(o.alpha - 1);
  if (o.scaleY <= 0.0f) o.Delete();
}
void BehaveBeamV(Object& o) { BossBeam(o, true); }
void BehaveBeamH(Object& o) { BossBeam(o, false); }
// Pieces fly out of the centre, growing; they turn deadly as they come close.
void BehaveFlyDebris(Object& o) {
  if (o.brightness < 255) o.brightness += 1;
  // Position follows from the scale and the fixed home point, not from the last position. A piece
  // whose homeX is 420 stands at x 370 at scale 0.5 and at 440 at scale 1.2.
  o.scaleX += 0.006f;
  o.scaleY += 0.006f;
  const float s = o.scaleX;
  o.x = o.x >= 320.0f ? 320.0f + s * (o.homeX - 320.0f) : 320.0f - s * o.homeX;
  o.y = o.y >= 240.0f ? 240.0f + s * (o.homeY - 240.0f) : 240.0f - s * o.homeY;
  o.animTimer += 1;
  if (s <= 1.2f) {
    if (o.animTimer > 10) {
      o.animTimer = 0;
      o.animCell = (o.animCell + 1) % 4;
    }
    SetCell(o, kFlyDebrisNear, o.animCell);
  } else {
    o.alpha = static_cast<uint8_t>(std::max(0, o.alpha - 4));
    // Class 1 is not solid and class 2 is, so this line is what switches the contact test on.
    // Update runs Collide before the behaviour, so the first contact can come on the next update.
    // Damage also gives no score for class 2.
    if (s > 1.4f) o.enemyClass = 2;
    if (o.alpha < 8) {
      o.Delete();
      return;
    }
    if (o.animTimer > 6) {
      o.animTimer = 0;
      o.animCell = (o.animCell + 1) % 4;
    }
    SetCell(o, kFlyDebrisClose, o.animCell);
  }
  o.angle += o.x <= 320.0f ? -0.01f : 0.01f;
}
// The escape's beam rises up the screen and kills a ship left behind it.
void BehaveEscapeBeam(Object& o) {
  o.scaleY = std::min(110.0f, o.scaleY + 1.0f);
  o.counter += 1;
  // Nothing moves for the first 199 updates; then the beam climbs 1 px on every fourth stage
  // frame. BehaveEscapeLabel repeats the same rule and fades from the same frame, so a label
  // created together with the beam keeps its distance. Change both or neither.
  if (o.counter >= 200 && g_stageFrame % 4u == 0u) o.y -= 1.0f;
  if (g_stageFrame > 3140) {
    o.alpha = static_cast<uint8_t>(std::max(0, o.alpha - 4));
    if (o.alpha < 5) {
      o.Delete();
      return;
    }
  }
  // The beam's class is not solid, so Collide does nothing for it and the ship is tested here. The
  // test is on height alone: any ship in its normal state level with or below the beam is hit,
  // whatever its x.
  for (Player& ship : TasksOf<Player>(TASK_PLAYER))
    if (ship.state == STATE_NORMAL && ship.y >= o.y && ship.y < 480.0f) ship.Damage(kDamageHeavy);
}
void BehaveEscapeLabel(Object& o) {
  o.counter += 1;
  if (o.counter >= 200 && g_stageFrame % 4u == 0u) o.y -= 1.0f;
  if (g_stageFrame < 3141) {
    if (o.alpha < 255) o.alpha = static_cast<uint8_t>(o.alpha + 1);
    return;
  }
  o.alpha = static_cast<uint8_t>(std::max(0, o.alpha - 4));
  if (o.alpha < 5) o.Delete();
}

constexpr ScaleFrom kFix = ScaleFrom::kFixed;
constexpr ScaleFrom kArg = ScaleFrom::kArgument;
constexpr ScaleFrom kStreak = ScaleFrom::kStreak;
constexpr int32_t kEnt = STATE_ENTERING;
constexpr int32_t kNrm = STATE_NORMAL;

// kind, slot, rect, scale, box, hp, class, speed, state, home, setup, update
constexpr ObjectRow kRows[] = {
    {OBJ_HATCH, TEX_MBOSS, At(kHatch), kFix, 1.5f, 1.5f, 44, 44, 9999, 0, 0.5f, kNrm, 1, SetupHatch, BehaveHatch},
    {OBJ_BAR, TEX_MBOSS, At(sheets::mboss1::kBar652), kFix, 1.5f, 1.0f, 96, 4, 9999, 3, 0.5f, kNrm, 1, SetupBar, Pulse},
    {OBJ_DEBRIS, TEX_MBOSS, At(kDebris), kFix, 1.5f, 1.5f, 16, 20, 9999, 3, 3.5f, kNrm, 0, SetupDebris, Fall},
    {OBJ_CLOUD_BANK, TEX_BG_E, At(sheets::senkan1::kCloudBankShip654_655), kArg, 1, 1, 32, 36, 999, 1, 0.5f, kNrm, 0, SetupCloudBank, BehaveCloudBank},
    {OBJ_SHIP, TEX_BG_E, At(sheets::senkan1::kCloudBankShip654_655), kArg, 1, 1, 32, 36, 999, 1, 0.5f, kEnt, 0, SetupShip, BehaveShip},
    {OBJ_STREAK_DOWN, TEX_ENEMYSHOT16X16, At(sheets::enemyshot16x16::kStreaks656_690, 0), kStreak, 1, 1, 2, 4, 999, 1, 16, kEnt, 0, SetupStreakDown, Fall},
    {OBJ_PARALLAX_PANEL, TEX_BG_D, {{128, 0, 256, 192}}, kFix, 1.0f, 2.5f, 32, 36, 999, 1, 0, kEnt, 1, SetupPanel, BehavePanel},
    {OBJ_TUMBLER, TEX_BG_B, {{0, 480, 32, 512}}, kFix, 1, 1, 0, 0, 999, 1, 2.5f, kEnt, 0, SetupTumbler, BehaveTumbler},
    {OBJ_BACKDROP, TEX_BG_C, {{0, 0, 512, 512}}, kFix, 0.5f, 0.5f, 0, 0, 999, 1, 0.058f, kEnt, 0, SetupBackdrop, Fall},
    {OBJ_WRECK_PICTURE, TEX_BG_F, {{0, 0, 512, 512}}, kFix, 1.5f, 1.25f, 0, 0, 999, 1, 0.2f, kEnt, 0, SetupWreckPicture, BehaveWreckPicture},
    {OBJ_WRECK_GLOW, TEX_LIFEBAR, {{0, 128, 128, 256}}, kFix, 0.75f, 0.625f, 0, 0, 999, 1, 0.2f, kEnt, 0, SetupGlow, BehaveGlow},
    {OBJ_ALARM_FLASH, TEX_LIFEBAR, {{224, 224, 256, 256}}, kFix, 21, 16, 0, 0, 999, 1, 0.2f, kEnt, 0, SetupFaded, BehaveAlarm},
    {OBJ_SHUTTER_RIGHT, TEX_ENEMY, At(sheets::enemy1::kShutterLink665_666), kFix, 1, 1, 14, 14, 9999, 2, 0, kNrm, 1, SetupShutter, BehaveShutter},
    {OBJ_SHUTTER_LEFT, TEX_ENEMY, At(sheets::enemy1::kShutterLink665_666), kFix, 1, 1, 14, 14, 9999, 2, 0, kNrm, 1, SetupShutter, BehaveShutter},
    {OBJ_FLOATER, TEX_PLAYER, At(sheets::player1::kFloater667Flyby670), kFix, 1, 1, 16, 16, 9999, 1, 2.0f, kNrm, 1, nullptr, BehaveFloater},
    {OBJ_WRECK_GLOW_BIG, TEX_LIFEBAR, {{0, 128, 128, 256}}, kFix, 6.25f, 5.0f, 0, 0, 999, 1, 0.2f, kEnt, 0, SetupGlowBig, BehaveGlowBig},
    {OBJ_ROCKET, TEX_BG_F, At(sheets::ending1_1::kRocket669), kArg, 1, 1, 28, 240, 99999, 2, 0.5f, kNrm, 1, SetupRocket, BehaveRocket},
    {OBJ_FLYBY, TEX_PLAYER, At(sheets::player1::kFloater667Flyby670), kFix, 1, 1, 16, 16, 9999, 1, 0.4f, kNrm, 0, SetupFlyby, BehaveFlyby},
    {OBJ_TITLE_PICTURE, TEX_BOSS, {{0, 0, 512, 128}}, kFix, 1.5f, 1.5f, 0, 0, 999, 1, 0.3f, kEnt, 0, SetupTitlePicture, BehaveTitlePicture},
    {OBJ_WHITE_FLASH, TEX_MYSHOT, At(sheets::myshot1::kWhiteFlashBlock), kFix, 90, 50, 0, 0, 999, 1, 0, kNrm, 0, SetupWhiteFlash, BehaveWhiteFlash},
    {OBJ_ATTRACTOR, TEX_PLAYER, {{0, 0, 0, 0}}, kFix, 1, 1, 0, 0, 999, 1, 1, kEnt, 0, SetupAttractor, BehaveAttractor},
    {OBJ_ROCKET_B, TEX_BG_F, At(sheets::ending1_1::kRocket674), kArg, 1, 1, 28, 240, 99999, 2, 0.5f, kNrm, 1, SetupRocket, BehaveRocket},
    {OBJ_STREAK_UP, TEX_ENEMYSHOT16X16, At(sheets::enemyshot16x16::kStreaks656_690, 1), kStreak, 1, 1, 2, 4, 999, 1, 16, kEnt, 0, SetupStreakUp, Rise},
    {OBJ_BOSS_BEAM_V, TEX_ENEMYSHOT16X16, At(sheets::enemyshot16x16::kBeams695_696_698), kFix, 1, 1, 2, 4, 999, 1, 16, kEnt, 0, nullptr, BehaveBeamV},
    {OBJ_BOSS_BEAM_H, TEX_ENEMYSHOT16X16, At(sheets::enemyshot16x16::kBeams695_696_698), kFix, 1, 1, 2, 4, 999, 1, 16, kEnt, 0, SetupBeamH, BehaveBeamH},
    {OBJ_FLY_DEBRIS, TEX_BG_B, At(kFlyDebrisNear), kFix, 0.1f, 0.1f, 32, 32, 1, 1, 0, kEnt, 1, SetupFlyDebris, BehaveFlyDebris},
    {OBJ_ESCAPE_BEAM, TEX_ENEMYSHOT16X16, At(sheets::enemyshot16x16::kBeams695_696_698), kFix, 1, 1, 2, 4, 999, 1, 16, kEnt, 0, SetupBeamH, BehaveEscapeBeam},
    {OBJ_ESCAPE_LABEL, TEX_FONT, {{160, 240, 256, 256}}, kFix, 1, 1, 2, 4, 999, 1, 16, kEnt, 0, SetupFaded, BehaveEscapeLabel},
};

// Null for a kind without a row. The constructor and Update both allow for that: such an object
// gets default values and no behaviour.
const ObjectRow* RowOf(int32_t kind) {
  for (const ObjectRow& r : kRows)
    if (r.kind == kind) return &r;
  return nullptr;
}

// Kinds the sideways follow leaves alone, and kinds never removed off screen.
bool KeepsItsX(int32_t kind) { return kind == OBJ_ALARM_FLASH || kind == OBJ_ESCAPE_BEAM || kind == OBJ_ESCAPE_LABEL; }
// These kinds remove themselves when the wreck or the boss they follow is gone, so their position
// must not end them earlier.
bool NeverRemoved(int32_t kind) {
  return kind == OBJ_WRECK_GLOW || kind == OBJ_BOSS_BEAM_V || kind == OBJ_BOSS_BEAM_H;
}

// The hatch is pushed when a shot strikes within this depth of a side.
constexpr float kPushDepth = 20.0f;
constexpr float kPushStep = 4.0f;
// Width of the field that stage 4 wraps around, equal to the distance from -176 to 784 that
// SidewaysFollow uses as its limits.
constexpr float kStage4Span = 960.0f;

}  // namespace

// The order matters: defaults first, then the row, then the setup function, each free to overwrite
// what came before. The scale must be set from the argument before the row is read, because
// kArgument rows keep it and kStreak rows keep its width.
Object::Object(int32_t k, float px, float py, float arg) noexcept {
  type = TASK_DECOR;
  kind = k;
  x = px;
  y = py;
  SetRect(0.0f, 0.0f, 32.0f, 32.0f);
  scaleX = scaleY = arg;
  homeX = homeY = 0.0f;
  state = STATE_NORMAL;
  cell = 2;
  counter = counter2 = 0;
  scoreValue = 100;
  animTimer = 0;
  hitW = hitH = 16.0f;
  angle = 0.0f;
  animCell = 0;
  mode = OBJ_MODE_PLAIN;
  enemyClass = 0;
  shadowMode = g_stageNo == STAGE_2 || g_stageNo == STAGE_3 ? 2 : 0;
  brightness = 255;

  const ObjectRow* row = RowOf(k);
  // Class 0 stays in place, so a block like this is still solid: it can be struck, destroyed and
  // counted as escaped.
  if (row == nullptr) {
    // A kind without a row: an inert block.
    speed = 5.0f;
    hp = maxHp = 2.0f;
    delay = std::rand() % 20 + 20;
    return;
  }
  textureSlot = row->slot;
  SetRect(row->rect.v[0], row->rect.v[1], row->rect.v[2], row->rect.v[3]);
  switch (row->scaleFrom) {
    case ScaleFrom::kFixed:
      scaleX = row->scaleX;
      scaleY = row->scaleY;
      break;
    case ScaleFrom::kArgument: break;
    case ScaleFrom::kStreak: scaleY = 16.0f / (arg + 0.3f); break;
  }
  hitW = row->boxW;
  hitH = row->boxH;
  hp = maxHp = row->hp;
  enemyClass = row->enemyClass;
  speed = row->speed;
  state = row->state;
  if (row->home != 0) {
    homeX = px;
    homeY = py;
  }
  if (row->setup != nullptr) row->setup(*this, arg);
}

void Object::SetRect(float left, float top, float right, float bottom) {
  srcRect[0] = left;
  srcRect[1] = top;
  srcRect[2] = right;
  srcRect[3] = bottom;
}

// Contact comes first, so an object acts only if it survived what it touched. Both alive tests
// rely on Delete leaving the object readable until this call has returned.
void Object::Update() {
  if (g_gameMode == MODE_PAUSED) return;
  Collide();
  if (!alive) return;  // destroyed by what it touched
  if (const ObjectRow* row = RowOf(kind)) row->behave(*this);
  if (!alive) return;
  SidewaysFollow();
  LeaveScreen();
}

// In stages 4 and 6 and the first ending, x is rewritten from homeX plus the scroll on each
// update, so a change made to x alone is lost and lasting moves must go into homeX. The stage 4
// branch comes before KeepsItsX, so there even those kinds follow the scroll.
void Object::SidewaysFollow() {
  if (g_stageNo == STAGE_4) {
    x = homeX + g_scrollX;
    // Wraps by one span at most. A homeX of 900 with no scroll lies beyond 784 and becomes -60,
    // which brings the object in from the left.
    if (x > 784.0f) {
      x -= kStage4Span;
    } else if (x < -176.0f) {
      x += kStage4Span;
    }
    return;
  }
  if (g_stageNo == STAGE_3 || g_stageNo == STAGE_5 || KeepsItsX(kind)) return;
  if (g_stageNo == STAGE_6 || g_stageNo == STAGE_ENDING1) {
    x = homeX + g_scrollX;
    if (x > 944.0f) {
      x -= 1280.0f;
    } else if (x < -304.0f) {
      x += 1280.0f;
    }
    return;
  }
  if (g_stageNo > STAGE_ENDING2) return;
  // Elsewhere an object keeps pace with a ship that pushes against the
  // side it stands at (decoration at a quarter of the pace).
  auto* ship = TaskFind<Player>(TASK_PLAYER, 0);
  if (ship == nullptr || ship->state == STATE_PLAYER_DOWN) return;
  const float pace = state == STATE_ENTERING ? ship->speed / 4.0f : ship->speed;
  if (ship->x == 256.0f && ship->direction == 37) {
    x += pace;
    if (x > 784.0f) x = -176.0f;
  } else if (ship->x == 384.0f && ship->direction == 39) {
    x -= pace;
    if (x < -176.0f) x = 784.0f;
  }
}

// Sinking kinds, numbered 650 to 689, go below the screen and the others go above it. The half
// height comes from the source rectangle without the scale: a 32 px cell goes at y 624 when
// sinking and at y -112 when rising. Only classes 0 and 10 count as escaped.
void Object::LeaveScreen() {
  if (g_stageNo > STAGE_ENDING2 || NeverRemoved(kind)) return;
  const float h = (srcRect[3] - srcRect[1]) / 2.0f;
  bool gone = false;
  if (kind == OBJ_WRECK_PICTURE) {
    gone = y - h >= 736.0f;
  } else if (kind >= 650 && kind <= 689) {
    gone = y - h >= 608.0f;
  } else {
    gone = y - h <= -128.0f;
  }
  if (!gone) return;
  if (enemyClass == 0 || enemyClass == 10) CountStat(STAT_ESCAPED);
  Delete();
}

// Classes 1, 4 and 10 to 19 pass through everything; Collide returns at once for them. Of the
// classes in the table, 0, 2 and 3 are solid.
bool Object::Solid() const noexcept {
  return !(enemyClass == 1 || enemyClass == 4 || (enemyClass >= 10 && enemyClass <= 19));
}

// Tests the ship, the enemies, the enemy shots and the player's shots in turn. Shots are only
// removed: they take no hp from the object, and the hatch alone reacts, by being pushed.
void Object::Collide() {
  if (!Solid()) return;
  ForEachShipHit(*this, [](TaskEx& ship) {
    static_cast<Player&>(ship).Damage(kDamageHeavy);
    return true;
  });
  if (kind != OBJ_BAR) {
    for (TaskEx& enemy : TasksOf(TASK_ENEMY)) {
      // The hatch launches this kind at its own position, so without the skip the two could strike
      // each other straight away.
      if (enemy.kind == kBouncerEnemy) continue;
      TaskInfo info;
      enemy.GetInfo(&info);
      if (!TaskHitTest(*this, info)) continue;
      if (HeavyEnemy(enemy.kind)) {
        Enemy::Damage(&enemy, kHeavyBlow);
        g_bossStartFrame += 1;
      } else {
        // An ordinary enemy takes the object's remaining hp as damage, so a shutter with 9999
        // strikes for 9999. Heavy kinds take the fixed 1200 instead, on each update in which the
        // contact lasts.
        Enemy::Damage(&enemy, hp);
      }
      // Debris and shutters stay; anything else breaks on what it struck.
      if (kind != OBJ_DEBRIS && kind != OBJ_SHUTTER_RIGHT && kind != OBJ_SHUTTER_LEFT) Damage(kDamageHeavy);
      // The object may have been destroyed by its own blow, and a destroyed one must not go on to
      // hit further enemies or shots.
      if (!alive) return;
    }
  }
  for (TaskEx& shot : TasksOf(TASK_ENEMYSHOT)) {
    if (shot.kind == SHOT_SEEKER) continue;
    TaskInfo info;
    shot.GetInfo(&info);
    if (TaskHitTest(*this, info)) shot.Kill();
  }
  for (TaskEx& shot : TasksOf(TASK_MYSHOT)) {
    if ((shot.kind >= MYSHOT_LASER_CENTER && shot.kind <= 7) || shot.y <= 0.0f) continue;
    TaskInfo info;
    shot.GetInfo(&info);
    if (!TaskHitTest(*this, info)) continue;
    if (kind == OBJ_HATCH) {
      PushHatch(info);
      PlaySe(SE_BOMB01, 0, 1);
    } else {
      PlaySe(SE_KINKIN, 0, 1);
    }
    shot.Kill();
  }
}

// Moves the hatch 4 px away from the side that was struck. With the right edge at 344 and a shot
// reaching in to 332 the depth is 12, under 20, so the hatch goes left. Each axis is tested by
// itself, so a hit near a corner can move it both ways. The rectangle is tested at its new place
// first, and a wall there cancels the step.
void Object::PushHatch(const TaskInfo& shot) {
  const float left = x - hitW, right = x + hitW, top = y - hitH, bottom = y + hitH;
  if (right - (shot.x - shot.hitW) < kPushDepth) {
    if (TouchesWall(left - kPushStep, right - kPushStep, top, bottom, 0) == 0) {
      // homeX is moved because SidewaysFollow overwrites x, and it is kept within 0 to 960: 2
      // becomes -2 and then 958. The vertical steps below change y itself, which nothing rebuilds.
      homeX -= kPushStep;
      if (homeX < 0.0f) homeX += kStage4Span;
    }
  } else if ((shot.x + shot.hitW) - left < kPushDepth) {
    if (TouchesWall(left + kPushStep, right + kPushStep, top, bottom, 1) == 0) {
      homeX += kPushStep;
      if (homeX >= kStage4Span) homeX -= kStage4Span;
    }
  }
  if (bottom - (shot.y - shot.hitH) < kPushDepth) {
    if (TouchesWall(left, right, top - kPushStep, bottom - kPushStep, 2) == 0) y -= kPushStep;
  } else if ((shot.y + shot.hitH) - top < kPushDepth) {
    if (TouchesWall(left, right, top + kPushStep, bottom + kPushStep, 3) == 0) y += kPushStep;
  }
}

// Returns 1 at the first tile that overlaps the rectangle. The comparisons are strict, so edges
// that merely meet do not count and the hatch can rest flush against a wall.
int32_t Object::TouchesWall(float left, float right, float top, float bottom, int32_t) {
  for (TaskEx& tile : TasksOf(TASK_TILE)) {
    g_hitTestCount += 1;
    if (right > tile.x - tile.hitW && tile.x + tile.hitW > left && bottom > tile.y - tile.hitH &&
        tile.y + tile.hitH > top)
      return 1;
  }
  return 0;
}

void Object::Damage(float amount) {
  hp = std::max(hp - amount, 0.0f);
  // Testing alive as well keeps an object struck again after its end from paying score, item and
  // explosions twice.
  if (hp > 0.0f || !alive) return;
  if (g_stageNo < STAGE_ENDING2) {
    PlaySe(SE_BOMB02, 0, 1);
    if (enemyClass != 2) AddScorePoints(static_cast<uint32_t>(scoreValue), 0, x, y);
    // On easy each destroyed object drops an item; otherwise only stage 4 does, one time in ten.
    // The random number is drawn only when the first two tests leave the answer open.
    const bool drops = g_difficulty == DIFF_EASY || (g_stageNo == STAGE_4 && std::rand() % 10 == 7);
    TaskInfo ship;
    if (drops && ShipInfo(&ship)) {
      // Kept inside the screen, so an object destroyed beyond the edge still drops its item where
      // it can be seen. The aim is taken from this corrected point.
      const float ix = std::clamp(x, 1.0f, 639.0f);
      const float iy = std::clamp(y, 1.0f, 479.0f);
      TaskNew<Item>(kItemPriority, ix, iy, AimAngle(ix, iy, ship.x, ship.y));
    }
  }
  TaskNew<Explosion>(0.61f, EXPLOSION_SMALL, x, y, 1.25f, 1.25f);
  for (int i = 0; i < 4; ++i) {
    // One distance from 32 to 63 per burst; the loop places them to the right, below, to the left
    // and above.
    const float d = Rnd(32) + 32.0f;
    const float dx = i == 0 ? d : (i == 2 ? -d : 0.0f);
    const float dy = i == 1 ? d : (i == 3 ? -d : 0.0f);
    TaskNew<Explosion>(0.61f, EXPLOSION_SMALL, x + dx, y + dy, 1.5f, 1.5f);
  }
  if (kind == OBJ_ROCKET) {
    for (int i = 0; i < 6; ++i) {
      const float e = (Rnd(32) + 64.0f) * scaleY;
      TaskNew<Explosion>(0.61f, EXPLOSION_SMALL, x, i % 2 == 0 ? y + e : y - e, scaleX + 1.5f, scaleY + 1.5f);
    }
    TaskNew<EnemyShot>(0.651f, SHOT_FLASH, x, y, 0.0f, 1.0f, 0, 0.0f);
  }
  Delete();
}

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kShadow = 0x40000000u;
constexpr uint32_t kFlameColour = 0x80FFFFFFu;

// Picks one of three flame cells, at x 192, 256 or 320, anew on each call, so the flame flickers
// from frame to frame.
Rect FlameRect() {
  const int32_t r = std::rand() % 3;
  return Rect{64 * (r + 3), 384, 64 * (r + 4), 512};
}

}  // namespace

void Object::Draw(SpriteBatch* sprite) {
  const Rect src = SrcRect(srcRect);
  // An empty rectangle (the attractors) is nothing to draw.
  if (src.right <= src.left || src.bottom <= src.top) return;
  uint32_t colour = Argb(alpha, brightness, brightness, brightness);
  // A hit shows for one drawn frame, since drawing it resets the state. The reset goes to normal,
  // so an object that was entering before the hit does not return to that state. Burning stays red
  // until something else changes it.
  if (state == STATE_HIT) {
    colour = kRed;
    state = STATE_NORMAL;
  } else if (state == STATE_BURNING) {
    colour = kRed;
  }
  const float cx = static_cast<float>(src.right - src.left) / 2.0f;
  const float cy = static_cast<float>(src.bottom - src.top) / 2.0f;
  // The flame and shadow are drawn before the object itself. Their positions are divided by the
  // scale, so each needs the test for a scale above 0.
  if (mode == OBJ_MODE_LONG_FLAME && scaleX > 0.0f && scaleY > 0.0f)
    DrawSpriteTransformed(sprite, TEX_BG_F, FlameRect(), 32.0f, 64.0f, x / scaleX, y / (3.0f * scaleY) + 117.0f,
                          scaleX, 3.0f * scaleY, x, y, angle, kFlameColour);
  if (shadowMode == 2 && scaleX > 0.0f && scaleY > 0.0f)
    DrawSpriteTransformed(sprite, textureSlot, src, cx, cy, x / scaleX + 12.0f, y / scaleY + 12.0f, scaleX, scaleY,
                          x + 12.0f, y + 12.0f, angle, kShadow);
  // Written as a negated test so that a scale that is not a number is refused along with zero and
  // negative ones. The draws below depend on it, as the glow and the flame also divide by the
  // scale.
  if (!(scaleX > 0.0f) || !(scaleY > 0.0f)) return;
  if (kind == OBJ_SHIP) {
    // One alpha per stage frame in a cycle of three, which makes the green glow flicker.
    static constexpr uint8_t kGlowAlpha[3] = {128, 64, 96};
    DrawSpriteTransformed(sprite, TEX_TITLE, Rect{192, 160, 256, 224}, 32.0f, 32.0f, x / scaleX, y / scaleY + 256.0f,
                          scaleX, scaleY, x, y, angle, Argb(kGlowAlpha[g_stageFrame % 3u], 0, 255, 0));
  }
  if (mode == OBJ_MODE_FLAME)
    DrawSpriteTransformed(sprite, TEX_BG_F, FlameRect(), 32.0f, 64.0f, x / scaleX, y / scaleY + 304.0f, scaleX,
                          scaleY, x, y, angle, kFlameColour);
  DrawSpriteScaled(sprite, textureSlot, src, cx, cy, x, y, scaleX, scaleY, angle, colour);
}
