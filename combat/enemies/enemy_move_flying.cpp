// Movement of the flying kinds 0-79: divers, weavers, brakers, swingers,
// carriers, missiles, hoverers, entering kinds, dashers, rising craft and the
// final boss's drone. Each step may raise a fire request; a step that
// returns false ends the update before the common tail.
#include <cmath>
#include <cstdlib>

#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_common.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/enemies/explosion.h"
#include "core/audio/sound.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

using Frame = Enemy::Frame;

constexpr float kCentreX = 320.0f;
constexpr float kAfterImagePriority = 0.67f;

float F(int32_t v) { return static_cast<float>(v); }

// speed = counter2 / n; counter2 -= (or +=) the whole part of speed.
void Dec(Enemy& e, int32_t n) {
  // The division keeps the fraction but the subtraction drops it: with n = 20 and counter2 = 100,
  // speed is 5.0 and counter2 becomes 95, then speed is 4.75 and counter2 becomes 91. Once
  // counter2 is below n the whole part is 0 and the braking stalls just under speed 1, so a caller
  // that waits for a limit needs one that is not lower than that.
  e.speed = F(e.counter2) / F(n);
  e.counter2 -= static_cast<int32_t>(e.speed);
}
void Acc(Enemy& e, int32_t n) {
  // Growth needs counter2 to be at least n. A smaller positive value has a whole part of 0 and the
  // speed stays constant, which is why steps that hand over to an accelerating kind seed counter2
  // first.
  e.speed = F(e.counter2) / F(n);
  e.counter2 += static_cast<int32_t>(e.speed);
}
void FireOnce(Enemy& e) {
  e.fireRequest = 1;
  // The countdown from 999 puts the next request about a thousand frames away, so in practice the
  // enemy fires once.
  e.fireTimer = 999;
}
void GlowGrow(Enemy& e, float g) {
  // Adds to the scale without a cap; the callers compare scaleX with their own limit, usually
  // 1.25, and stop calling. The task type is left alone, so growing does not make the enemy
  // shootable.
  e.state = STATE_ENTERING_GLOW;
  e.scaleX += g;
  e.scaleY += g;
}
// An entering enemy arrives: solid and shootable, with its sound.
void Arrive(Enemy& e) {
  PlaySe(SE_TARGET_2, 0, 1);
  e.state = STATE_NORMAL;
  e.type = TASK_ENEMY;
}
// One pixel away from the centre of the screen.
void AwayFromCentre(Enemy& e, float by) { e.x += e.x <= kCentreX ? -by : by; }
float AimAt(const Enemy& e, const Frame& f) { return AimAngle(e.x, e.y, f.ship.x, f.ship.y); }
void AfterImage(const Enemy& e, float angle, float speed) {
  TaskNew<EnemyShot>(kAfterImagePriority, SHOT_AFTERIMAGE, e.x, e.y, angle, speed, 0, 0.0f);
}

// --- Divers with a drift --------------------------------------------------

bool Kind0(Enemy& e, Frame&) {
  e.counter2 += 1;
  e.animMode += 1;
  e.y += e.speed;
  // The sideways step grows by 0.01 pixel each frame, so the path bends further to the right the
  // longer the dive lasts.
  e.x += F(e.counter2) / 100.0f;
  if (--e.fireTimer < 0) FireOnce(e);
  return true;
}

bool Kind1(Enemy& e, Frame&) {
  e.counter2 += 1;
  e.animMode -= 1;
  e.fireTimer -= 1;
  e.y += e.speed;
  // The step equals counter2 * speed / 200, so the drift per pixel fallen is counter2 / 200
  // whatever the speed.
  e.x -= F(e.counter2) / (200.0f / e.speed);
  if (e.fireTimer < 0) FireOnce(e);
  return true;
}

// 29, 55, 69 and 79 brake by dec(n) while faster than `limit`, moving by
// (dx, dy) times their speed; then they dive as kind `becomes` (0 or 3).
void BecomeDiver(Enemy& e, float speed, int32_t becomes) {
  e.speed = speed;
  e.firePattern = Enemy::FIRE_ROUND_B;
  // Both dive kinds decrement before testing for a negative value, so 1 gives 0 and then -1: the
  // shot comes on the second step of the dive.
  e.fireTimer = 1;
  // The braking count is still in counter2. Kind 0 reads it as drift and kind 3 as its place in
  // the weave, so both must start from 0.
  e.counter2 = 0;
  e.animMode = Enemy::ANIM_LOOP8_FAST;
  e.kind = becomes;
}
bool BrakeThenDive(Enemy& e, float limit, int32_t n, float dx, float dy, float diveSpeed, int32_t becomes) {
  // Tests the speed left by the previous step, so the spawned speed must already be above the
  // limit for any braking to happen. With n = 20 and limit 2, a step at counter2 = 40 still moves
  // 2.0 pixels, and the next one switches kind without moving.
  if (e.speed > limit) {
    Dec(e, n);
    e.x += dx * e.speed;
    e.y += dy * e.speed;
  } else {
    BecomeDiver(e, diveSpeed, becomes);
  }
  return true;
}
bool Kind55(Enemy& e, Frame&) { return BrakeThenDive(e, 2.0f, 20, 1.0f, 0.0f, 3.0f, 0); }
bool Kind69(Enemy& e, Frame&) { return BrakeThenDive(e, 2.0f, 20, -1.0f, 0.0f, 3.0f, 0); }
bool Kind79(Enemy& e, Frame&) { return BrakeThenDive(e, 2.5f, 50, 0.0f, -1.0f, 1.0f, 0); }
bool Kind29(Enemy& e, Frame&) { return BrakeThenDive(e, 2.0f, 20, 0.0f, 1.0f, 3.0f, 3); }

// --- Weavers ----------------------------------------------------------------

bool Kind2(Enemy& e, Frame&) {
  e.counter2 += 1;
  e.fireTimer -= 1;
  e.y += e.speed;
  // The side is chosen anew each frame, but the movement leads away from the centre, so the enemy
  // stays on the side where it started. Exactly 320 counts as left.
  if (e.x <= kCentreX) {
    e.animMode -= 1;
    e.x -= F(e.counter2) / 30.0f;
  } else {
    e.animMode += 1;
    e.x += F(e.counter2) / 30.0f;
  }
  if (e.fireTimer < 0) {
    e.fireRequest = 1;
    e.firePattern = Enemy::FIRE_ROUND_B;
    e.fireTimer = 999;
  }
  return true;
}

bool Kind3(Enemy& e, Frame&) {
  const int32_t t = ++e.counter2;
  e.y += e.speed;
  // One weave lasts 60 steps. Steps 1-14 add 105 / 5 and steps 15-29 add 120 / 5, 45 pixels to the
  // right in all; steps 30-59 take the same 45 back. Step 60 only resets the count, so the enemy
  // returns to its column. Changing one limit alone would make it wander sideways.
  if (t < 15) {
    e.x += F(t) / 5.0f;
  } else if (t < 30) {
    e.x += F(30 - t) / 5.0f;
  } else if (t < 45) {
    e.x += -F(t - 30) / 5.0f;
  } else if (t < 60) {
    e.x += -F(60 - t) / 5.0f;
  } else {
    e.counter2 = 0;
  }
  if (--e.fireTimer < 0) FireOnce(e);
  return true;
}

// --- Brake, fire and turn away ----------------------------------------------

bool Kind4(Enemy& e, Frame&) {
  if (e.speed <= 1.0f) {
    e.fireRequest = 1;
    e.kind = 66;
    e.fireTimer = 999;
    // Kind 66 accelerates with Acc(e, 20), and 20 is the smallest count that grows there: 20 / 20
    // gives speed 1.0 and counter2 21.
    e.counter2 = 20;
  } else {
    Dec(e, 20);
    e.y += e.speed;
  }
  return true;
}

// 50 (right) and 60 (left).
bool SideBrake(Enemy& e, float dir) {
  if (e.speed <= 2.0f) {
    e.fireRequest = 1;
    e.kind = 66;
    e.fireTimer = 999;
    e.firePattern = Enemy::FIRE_ROUND_B;
    // Unlike kind 4, the switching step still moves, so the sideways glide has no one-frame stop.
    e.x += dir * e.speed;
    e.counter2 = 20;
  } else {
    Dec(e, 20);
    e.x += dir * e.speed;
  }
  return true;
}
bool Kind50(Enemy& e, Frame&) { return SideBrake(e, 1.0f); }
bool Kind60(Enemy& e, Frame&) { return SideBrake(e, -1.0f); }

// 51 (right, becomes 64) and 61 (left, becomes 65).
bool SideDive(Enemy& e, float dir, int32_t becomes) {
  if (e.speed <= 1.0f) {
    e.kind = becomes;
    e.fireRequest = 1;
    e.fireTimer = 999;
    e.firePattern = Enemy::FIRE_ROUND_B;
    // Climb moves sideways by counter2 * 0.0625, and 16 * 0.0625 = 1.0 matches the speed at which
    // braking ended. Its first step uses 17, or 1.0625 pixels, so the motion carries on without a
    // jerk.
    e.counter2 = 16;
  } else {
    e.speed = F(e.counter2) / 20.0f;
    // Integer division makes the fall whole pixels that fade out before the sideways motion does:
    // counter2 = 100 falls 2 pixels a frame, 69 falls 1, and below 35 the path is level. It is
    // taken before counter2 is reduced.
    e.counter = e.counter2 / 35;
    e.counter2 -= static_cast<int32_t>(e.speed);
  }
  // Runs on the switching step too, with the speed and counter kept from the step before.
  e.x += dir * e.speed;
  e.y += F(e.counter);
  return true;
}
bool Kind51(Enemy& e, Frame&) { return SideDive(e, 1.0f, 64); }
bool Kind61(Enemy& e, Frame&) { return SideDive(e, -1.0f, 65); }

// 52/53/62/63/64/65: faster and faster sideways while climbing.
bool Climb(Enemy& e, float dir, int32_t climbDiv) {
  e.counter2 += 1;
  e.x += dir * (F(e.counter2) * 0.0625f);
  // The division is between integers, so the climb comes in steps: with climbDiv 30 there is no
  // rise until counter2 reaches 30, then 1 pixel a frame, and 2 from 60. With 60 the same climb
  // takes twice as long to build up.
  e.y -= F(e.counter2 / climbDiv);
  return true;
}
bool Kind52(Enemy& e, Frame&) { return Climb(e, 1.0f, 30); }
bool Kind53(Enemy& e, Frame&) { return Climb(e, 1.0f, 60); }
bool Kind62(Enemy& e, Frame&) { return Climb(e, -1.0f, 30); }
bool Kind63(Enemy& e, Frame&) { return Climb(e, -1.0f, 60); }
bool Kind64(Enemy& e, Frame&) { return Climb(e, 1.0f, 30); }
bool Kind65(Enemy& e, Frame&) { return Climb(e, -1.0f, 30); }

bool Kind66(Enemy& e, Frame&) {
  Acc(e, 20);
  e.y -= e.speed;
  AwayFromCentre(e, 1.0f);
  return true;
}

bool Kind67(Enemy& e, Frame&) {
  // The else branch does not touch speed, so once braking ends this test keeps failing and the
  // climb is final.
  if (e.speed > 2.0f) {
    Dec(e, 20);
    e.y += e.speed;
  } else {
    e.counter2 += 1;
    // Braking from a count above 40 leaves counter2 at 38, so the climb starts at once with 39 /
    // 16 = 2 pixels a frame and reaches 3 at 48.
    e.y -= F(e.counter2 / 16);
    AwayFromCentre(e, 1.0f);
  }
  return true;
}

// --- Swingers -----------------------------------------------------------------

// The arc after 20 frames of descent; dir +1 swings right.
void Swing(Enemy& e, float dir) {
  // Reads counter but does not advance it; the caller must add 1 after the call.
  const int32_t i = e.counter;
  if (i < 20) {
    e.y += e.speed;
  } else {
    // Both sines share a half period of 160 frames but are 90 frames apart. At i = 20 the sideways
    // part is 0 and the fall is near its full rate; at i = 90 the fall reaches 0 and, for speeds
    // above 1, turns into a climb; after i = 180 the sideways motion reverses.
    e.x += dir * (std::sin(F(i - 20) * kPi / 160.0f) * e.speed);
    e.y += (e.speed - 1.0f) * std::sin(F(i + 70) * kPi / 160.0f);
  }
}
bool SwingOnce(Enemy& e, float dir) {
  Swing(e, dir);
  // This timer counts up and is not reset here, so equality gives a single request; a timer that
  // starts above 20 gives none.
  if (e.fireTimer == 20) e.fireRequest = 1;
  e.fireTimer += 1;
  e.counter += 1;
  return true;
}
bool Kind5(Enemy& e, Frame&) { return SwingOnce(e, 1.0f); }
bool Kind6(Enemy& e, Frame&) { return SwingOnce(e, -1.0f); }

// 54 (dir +1) and 68 (dir -1): a climbing dash under a swing the other way.
bool DashSwing(Enemy& e, float dir) {
  const int32_t c = ++e.counter2;
  e.fireTimer += 1;
  e.animMode += static_cast<int32_t>(dir) * 3;
  // For the first 20 counts Swing adds speed back to y, so the two cancel and the net climb is
  // just c / 30. After that the arc's shrinking fall lets the climb take over.
  e.y -= F(c) / 30.0f + e.speed;
  e.x += dir * (e.speed + F(c) / 30.0f);
  // Requests come at 52, 56, 60 and so on, for as long as the step runs.
  if (e.fireTimer > 50 && e.fireTimer % 4 == 0) e.fireRequest = 1;
  Swing(e, -dir);
  e.counter += 1;
  return true;
}
bool Kind54(Enemy& e, Frame&) { return DashSwing(e, 1.0f); }
bool Kind68(Enemy& e, Frame&) { return DashSwing(e, -1.0f); }

// --- Slow entry, one shot, then away --------------------------------------------

bool SlowEntry(Enemy& e, bool banks) {
  const int32_t i = --e.counter;
  // The count goes down and meets 60 once, which gives the single shot. An enemy that starts at 60
  // or less skips it and turns away at once.
  if (i == 60) {
    e.fireRequest = 1;
    e.y += e.speed;
  } else if (i < 60) {
    if (banks) e.variant = 14;
    Acc(e, 60);
    // Acc has already updated counter2, which serves both the fall speed and this drift. The
    // divisor is drawn anew each frame from 200-299, so a count of 100 moves between about 0.33
    // and 0.5 pixel and the path trembles slightly.
    const float d = F(e.counter2) / F(std::rand() % 100 + 200);
    if (e.x > kCentreX) {
      e.x += d;
      if (banks) e.animMode += 1;
    } else {
      e.x -= d;
      if (banks) e.animMode -= 1;
    }
    e.y += e.speed;
  } else {
    e.y += e.speed;
  }
  return true;
}
bool Kind7(Enemy& e, Frame&) { return SlowEntry(e, true); }
bool Kind13(Enemy& e, Frame&) { return SlowEntry(e, false); }

bool Kind30(Enemy& e, Frame&) {
  const int32_t i = ++e.counter;
  // Climbs for 119 steps, then for 35 steps rises at half speed while growing by 0.525 in all,
  // then comes back down growing faster until the scale reaches 1.25.
  if (i < 120) {
    e.y -= e.speed;
  } else if (i < 155) {
    GlowGrow(e, 0.015f);
    e.y -= e.speed / 2.0f;
  } else if (e.scaleX < 1.25f) {
    e.y += e.speed / 2.0f;
    e.scaleX += 0.05f;
    e.scaleY += 0.05f;
    Arrive(e);
  } else {
    e.kind = 13;
    // SlowEntry decrements first, so 61 becomes 60 and the shot is requested on the first step as
    // kind 13. The 100 in counter2 is above the 60 that Acc(e, 60) needs to accelerate.
    e.counter = 61;
    e.counter2 = 100;
  }
  return true;
}

// --- Bonus carriers -------------------------------------------------------------

bool Kind8(Enemy& e, Frame& f) {
  // The whole visit is timed by this falling count: brake and descend down to 961, drift slowly
  // down to 811, hover down to 761, then climb away. The flash at 850 depends on the count passing
  // through that exact value.
  const int32_t i = --e.counter;
  if (i >= 961) {
    if (e.speed > 1.0f) Dec(e, 40);
    e.y += e.speed;
  } else if (i >= 811) {
    e.y += 0.25f;
    if (i == 850) {
      TaskNew<EnemyShot>(0.67f, SHOT_FLASH, e.x, e.y, 0.0f, 1.0f, 0, 0.0f);
      if (f.spawner) {
        g_bossStartFrame += 1;
        PlaySe(SE_BONUS, 0, 1);
      }
    }
  } else if (i >= 761) {
    // hovers
  } else {
    Acc(e, 40);
    e.y -= e.speed;
  }
  if (++e.animTimer > 10) {
    e.animTimer = 0;
    e.cell += 1;
    // The cell changes every 11 frames. Starting from a multiple of 8, stepping back at 2
    // alternates cells 0 and 1; once the count is below 811 the cell runs on to 6, and stepping
    // back at 7 alternates 5 and 6.
    if (i >= 811 ? e.cell % 8 == 2 : e.cell % 8 == 7) e.cell -= 2;
  }
  return true;
}

bool Kind12(Enemy& e, Frame&) {
  // Slows to the scroll speed and then moves with the scroll, which makes it look fixed to the
  // background.
  if (e.speed > g_scrollSpeed) {
    Dec(e, 20);
    e.y += e.speed;
  } else {
    e.y += g_scrollSpeed;
  }
  return true;
}

// --- Homing ---------------------------------------------------------------------

constexpr float kMissileTurn = kPi / 180.0f;

bool Kind11(Enemy& e, Frame& f) {
  // Here homeX and homeY hold the velocity, not a position. Without a player Steer is skipped and
  // the last velocity keeps carrying the missile straight on.
  if (f.player != nullptr) e.Steer(f.ship.x, f.ship.y, kMissileTurn, true);
  e.x += e.homeX;
  e.y += e.homeY;
  AfterImage(e, e.angle, 0.0f);
  return true;
}

bool Kind14(Enemy& e, Frame&) {
  e.y += e.speed;
  AfterImage(e, e.angle, 0.0f);
  return true;
}

bool Kind15(Enemy& e, Frame&) {
  e.kind = KIND_MISSILE;
  return true;
}

bool Kind9(Enemy& e, Frame& f) {
  if (f.player != nullptr) {
    // The same steering as kind 11, but the picture's angle is left as it is.
    e.Steer(f.ship.x, f.ship.y, kMissileTurn, false);
    e.x += e.homeX;
    e.y += e.homeY;
  } else {
    e.y -= 3.0f;
  }
  return true;
}

bool Kind32(Enemy& e, Frame&) {
  if (e.scaleX >= 1.25f) {
    e.kind = KIND_MISSILE;
    PlaySe(SE_TARGET_2, 0, 1);
    e.state = STATE_NORMAL;
    // It has been flying along this velocity while growing; reversing it makes the missile come
    // back the way it went. This must happen once, at the change of kind.
    e.homeX = -e.homeX;
    e.homeY = -e.homeY;
  } else {
    e.x += e.homeX;
    e.y += e.homeY;
    e.scaleX += 0.01f;
    e.scaleY += 0.01f;
    if (e.scaleX > 0.75f) e.state = STATE_ENTERING_GLOW;
  }
  return true;
}

bool Kind34(Enemy& e, Frame&) {
  // Mirrors the growing entry: this one starts larger than 1.25 and shrinks to it, at 0.02 a
  // frame.
  if (e.scaleX <= 1.25f) {
    e.kind = KIND_MISSILE;
    e.state = STATE_NORMAL;
  } else {
    e.x -= e.homeX;
    e.y += e.homeY / 2.0f;
    e.state = STATE_ENTERING_GLOW;
    e.scaleX -= 0.02f;
    e.scaleY -= 0.02f;
  }
  return true;
}

bool Kind72(Enemy& e, Frame& f) {
  if (f.player != nullptr) {
    const float px = f.ship.x;
    e.counter += 1;
    // fireTimer is a phase length here, not a countdown to a shot. With 20, counts 1-19 climb
    // faster and faster, 20-59 weave under the ship's column, and 60 draws a new length of 10-59.
    if (e.counter < e.fireTimer) {
      e.counter2 += 1;
      e.angle = 0.0f;
      e.y -= F(e.counter2 / 20);
    } else if (e.counter < 3 * e.fireTimer) {
      e.y -= 0.5f;
      e.angle = AimAt(e, f) + 1.5f;
      // This test must come before the one against 0.25, which would otherwise catch these values
      // too and tilt the craft the wrong way.
      if (e.angle > 3.14f) {
        e.angle = -0.25f;
      } else if (e.angle > 0.25f) {
        e.angle = 0.25f;
      } else if (e.angle < -0.25f) {
        e.angle = -0.25f;
      }
      const int32_t r1 = std::rand() % 16;
      // The random margin blurs the choice of side. With the ship 8 pixels to the right, draws of
      // 9-15 still step left and 0-8 step right, so the craft jitters around the ship's column
      // instead of locking onto it. A ship to the left gives a left step for every draw.
      if (px - e.x < F(r1)) {
        e.x -= 3.0f;
      } else {
        const int32_t r2 = std::rand() % 16;
        if (px - e.x > -F(r2)) e.x += 3.0f;
      }
    } else {
      e.counter = 0;
      e.counter2 = 0;
      e.fireTimer = std::rand() % 50 + 10;
    }
    if (f.ship.y - e.y > 128.0f) {  // it has climbed past the ship
      TaskNew<Explosion>(0.599f, EXPLOSION_SMALL, e.x, e.y, 1.0f, 1.0f);
      PlaySe(SE_BOMB05, 0, 1);
      e.Delete();
    }
  }
  AfterImage(e, e.angle + 1.57f, 8.0f);
  return true;
}

// --- Hover and fire ---------------------------------------------------------------

bool Kind10(Enemy& e, Frame& f) {
  if (f.player != nullptr) e.angle = AimAt(e, f) - 1.5f;
  if (e.speed > 1.0f) {
    Dec(e, 50);
    e.y += e.speed;
  } else if (e.counter < 3) {
    e.speed = 0.25f;
    e.y -= 0.25f;
    e.x += e.x >= kCentreX ? 0.05f : -0.05f;
    if (--e.fireTimer < 0) {
      e.fireRequest = 1;
      e.counter += 1;
      e.fireTimer = std::rand() % 50 + 100;
    }
  } else {
    e.counter2 += 1;
    // Braking from above 50 left counter2 at 49, so the climb starts at once with 50 / 50 = 1
    // pixel a frame and reaches 2 at 100.
    e.y -= F(e.counter2 / 50);
  }
  return true;
}

// Fires on timer values of at least 61 divisible by `every`; wraps to 100.
void VolleyTimer(Enemy& e, int32_t every) {
  // From a wrap to 100 the first value tested is 99. With `every` 10 the requests fall on 90, 80
  // and 70, with 20 on 80 alone; the rest of the 101-frame cycle is a pause.
  e.fireTimer -= 1;
  if (e.fireTimer >= 61 && e.fireTimer % every == 0) e.fireRequest = 1;
  if (e.fireTimer < 0) e.fireTimer = 100;
}

bool Kind31(Enemy& e, Frame&) {
  const int32_t i = ++e.counter;
  if (i < 96) {
    e.y += e.speed;
  } else if (i < 170) {
    if (e.speed > 1.0f) {
      Dec(e, 50);
      e.y += e.speed;
    }
  } else if (i >= 191 && i <= 244) {
    if (e.scaleX >= 1.25f) {
      Arrive(e);
    } else {
      GlowGrow(e, 0.02f);
      e.y += 1.25f;
    }
  } else if (i >= 246) {
    VolleyTimer(e, 10);
    e.y -= 0.5f;
  }
  return true;
}

bool Kind33(Enemy& e, Frame&) {
  // The state doubles as the phase: Arrive sets STATE_NORMAL, so from the next step on the enemy
  // stands still and requests a shot every 100 frames.
  if (e.state == STATE_ENTERING || e.state == STATE_ENTERING_GLOW) {
    if (--e.counter > 0) {
      e.y += e.speed;
    } else if (e.scaleX >= 1.25f) {
      Arrive(e);
      e.counter = 0;
    } else {
      GlowGrow(e, 0.02f);
    }
  } else if (++e.fireTimer == 100) {
    e.fireTimer = 0;
    e.fireRequest = 1;
  }
  return true;
}

bool Kind35(Enemy& e, Frame&) {
  // Here the task type selects the phase, and Arrive switches it by setting TASK_ENEMY.
  if (e.type == TASK_ENEMY) {
    VolleyTimer(e, 20);
    e.y -= 0.25f;
    e.x += e.x <= kCentreX ? -0.1f : 0.1f;
  } else if (e.type == TASK_ENEMY_INTANGIBLE) {
    if (--e.counter < 1) {
      if (e.scaleX >= 1.25f) {
        Arrive(e);
      } else {
        GlowGrow(e, 0.02f);
        e.y += 0.5f;
      }
    } else {
      e.y += e.speed;
    }
  }
  return true;
}

bool Kind73(Enemy& e, Frame& f) {
  if (f.player == nullptr) return true;
  if (e.counter >= 1) {
    e.counter -= 1;
    e.y -= 2.0f;
    // Shrinking has priority over the arrival test, so the scale must be down to 1.25 before the
    // count reaches 5; otherwise Arrive is skipped.
    if (e.scaleX > 1.25f) {
      e.state = STATE_ENTERING_GLOW;
      e.scaleX -= 0.025f;
      e.scaleY -= 0.025f;
    } else if (e.counter == 5) {
      Arrive(e);
    }
    return true;
  }
  const float dx = f.ship.x - e.x;
  // The dead zone is 16 pixels wide and a step is 2.5, so the craft settles under a still ship
  // instead of swinging across it. The bank builds by 8 a frame, 32 frames to the full 256, and
  // drops to 0 at once inside the zone.
  if (dx < -8.0f) {
    e.x -= 2.5f;
    e.animMode = e.animMode - 8 < -256 ? -256 : e.animMode - 8;
  } else if (dx > 8.0f) {
    e.x += 2.5f;
    e.animMode = e.animMode + 8 > 256 ? 256 : e.animMode + 8;
  } else {
    e.animMode = 0;
  }
  // The upward nudge is drawn three times as often as the downward one, so the hover creeps up by
  // about one pixel in 15 frames.
  if (std::rand() % 30 == 7) e.y += 1.0f;
  if (std::rand() % 10 == 3) e.y -= 1.0f;
  if (--e.fireTimer < 0) {
    e.fireRequest = 1;
    e.counter2 += 1;
    e.fireTimer = std::rand() % 50 + 50;
  }
  if (e.counter2 > 6) e.y += 1.5f;  // leaves after seven volleys
  return true;
}

}  // namespace

// Kinds 74 and 654: rise, then follow the ship's height; outside the boss
// fight they destroy themselves.
bool EnemyFollowHeight(Enemy& e, Frame& f) {
  if (e.counter >= 1) {
    e.counter -= 1;
    e.y -= 0.75f;
    if (e.y < 100.0f) e.counter = 0;
  } else {
    // Leaves before the stage phase is checked below, so without a ship the self-destruction
    // waits.
    if (f.player == nullptr) return false;
    const float py = f.ship.y;
    if (py < e.y - 16.0f) {
      e.y -= e.speed;
    } else if (py > e.y + 16.0f) {
      // counter2 adds up the frames spent level with the ship and is not cleared when the ship
      // moves off, so the 101 frames need not be consecutive.
      e.y += e.speed;
    } else if (++e.counter2 > 100) {
      e.counter2 = 0;
      e.counter = std::rand() % 200 + 200;  // rise again
    }
    if (--e.fireTimer < 0) {
      e.fireRequest = 1;
      e.fireTimer = std::rand() % 50 + 200;
    }
  }
  if (g_stagePhase != PHASE_BOSS) Enemy::Damage(&e, 999.0f);
  return true;
}

namespace {

bool Kind74(Enemy& e, Frame& f) { return EnemyFollowHeight(e, f); }

// --- Dashers and loopers --------------------------------------------------------

// 56 (dir +1) and 59 (dir -1): a dash, then a loop, then dash again.
bool DashLoop(Enemy& e, float dir) {
  if (e.counter2 < 50) {
    const int32_t c = ++e.counter2;
    // The timer advances during dashes alone and is not reset. Starting from 0, the first dash
    // ends at 50 without a shot, and the second covers 51-100 and requests 13.
    e.fireTimer += 1;
    e.animMode += 3;
    e.y -= e.speed / 12.0f + F(c) / 30.0f;
    e.x += dir * (F(c) / 30.0f + e.speed);
    if (e.fireTimer > 50 && e.fireTimer % 4 == 0) e.fireRequest = 1;
  } else {
    const float a = F(e.counter) * kDeg;
    e.x += dir * (5.0f * std::cos(a));
    e.y -= 5.0f * std::sin(a);
    // counter is an angle in degrees and each step is 5 pixels long, so speed sets the size of the
    // loop: at 5 a turn takes 72 steps of 5 pixels, a circle with a radius of about 57. Only the
    // whole part counts, so a speed below 1 would not close the loop.
    e.counter += static_cast<int32_t>(e.speed);
    if (e.counter > 360) {
      e.counter = 0;
      e.counter2 = 0;
    }
  }
  return true;
}
bool Kind56(Enemy& e, Frame&) { return DashLoop(e, 1.0f); }
bool Kind59(Enemy& e, Frame&) { return DashLoop(e, -1.0f); }

// --- Rising large craft ---------------------------------------------------------

bool Kind70(Enemy& e, Frame&) {
  const int32_t v = e.counter2;
  if (v < 41) {
    // Near the end counter2 falls by 1 a step, so the last climbing step ran at 41 / 40. That
    // 1.025 stays in speed and becomes the falling speed of kind 71.
    e.y += e.speed;
    Arrive(e);
    e.kind = 71;
    // Joins the ordinary enemies' priority in mid-pass: the tasks between
    // the two priorities are updated once more this frame.
    e.SetPriority(0.65f);
    if (g_stageNo == STAGE_3) e.shadowMode = 2;
    return true;
  }
  e.speed = F(v) / 40.0f;
  // At 120 the speed is 3.0 and the count drops by the whole part of 4.5, to 116. The rise thus
  // slows down until the count is below 41.
  e.counter2 = v - static_cast<int32_t>(e.speed * 1.5f);
  e.y -= e.speed;
  if (e.counter2 < 120) {
    if (e.scaleX <= 1.25f) {
      e.state = STATE_NORMAL;
    } else {
      e.state = STATE_ENTERING_GLOW;
      e.scaleX -= 0.05f;
      e.scaleY -= 0.06f;
    }
  }
  if (e.x >= kCentreX) {
    // The sign of animMode outlives this step: kind 71 reads it to choose its sideways direction,
    // so the craft keeps drifting the way it last leaned.
    e.animMode -= 3;
    e.x -= 1.0f;
  } else {
    e.animMode += 3;
    e.x += 1.0f;
  }
  return true;
}

bool Kind71(Enemy& e, Frame&) {
  if (--e.fireTimer < 0) {
    e.fireRequest = 1;
    e.fireTimer = std::rand() % 100;
  }
  e.x += e.animMode < 0 ? -0.75f : 0.75f;
  e.y += e.speed;
  return true;
}

// --- The final boss's drone -----------------------------------------------------

bool Kind16(Enemy& e, Frame& f) {
  if (e.variant == 5) {  // arriving
    const int32_t off = static_cast<int32_t>(e.x - e.homeX);
    // The cast truncates toward zero, so the drone counts as arrived when it is less than 1 pixel
    // left or less than 2 right of homeX. Height is not tested: y stops wherever it is at that
    // moment.
    const bool there = off == 0 || off == 1;
    float share = 1.0f;
    if (e.scaleX < 0.8f) {
      GlowGrow(e, 0.008f);
      share = 0.25f;
    } else if (e.scaleX < 1.25f) {
      GlowGrow(e, 0.012f);
      share = 0.5f;
    } else {
      e.state = STATE_NORMAL;
      // The next block tests variant again, so the attack timer starts in this same update.
      if (there) e.variant = 2;
      e.enemyClass = 2;
      e.type = TASK_ENEMY;
    }
    if (!there) {
      e.x += e.velX * share;
      e.y += e.velY * share;
    }
  }
  if (e.variant == 2) {
    if (e.state == STATE_NORMAL) {
      e.fireTimer += 1;
      // The window is 19 frames wide and every fifth stage frame fires, which gives three or four
      // shots.
      if (e.fireTimer > 30 && e.fireTimer < 50 && g_stageFrame % 5 == 1) e.fireRequest = 1;
      if (e.fireTimer > 55) {
        if (e.fireTimer == 56) PlaySe(SE_WARP, 0, 1);
        e.alpha = static_cast<uint8_t>(e.alpha - 32);
        e.type = TASK_ENEMY_INTANGIBLE;
        e.enemyClass = 1;
        e.scaleX += 0.5f;
        e.scaleY -= 0.5f;
        // Starting from 255, seven steps of 32 leave 31, which ends the fade before the byte could
        // wrap round.
        if (e.alpha < 32) {
          e.scaleX = e.scaleY = 1.25f;
          e.alpha = 0;
          e.state = STATE_ENTERING;
          // A new place near an edge.
          if (std::rand() % 2 == 1) {
            e.x = F(std::rand() % 200 - 100);
            // Negative draws move to the far side: -100 to -1 becomes 540 to 639, while 0 to 99
            // stays at the left edge. The other branch does the same with the height.
            if (e.x < 0.0f) e.x += 640.0f;
            e.y = F(std::rand() % 480);
          } else {
            e.y = F(std::rand() % 200 - 100);
            if (e.y < 0.0f) e.y += 480.0f;
            e.x = F(std::rand() % 640);
          }
        }
      }
    } else if (e.state == STATE_ENTERING) {
      e.alpha = static_cast<uint8_t>(e.alpha + 32);
      // Seven steps from 0 reach 224; one more would wrap the byte to 0, so the value is set to
      // 255 here.
      if (e.alpha > 223) {
        e.alpha = 255;
        e.type = TASK_ENEMY;
        e.enemyClass = 2;
        e.state = STATE_NORMAL;
        e.fireTimer = 0;
      }
    }
  }
  if (f.player == nullptr) return false;
  e.angle = AimAt(e, f) - kPi / 2.0f;
  if (g_stagePhase == PHASE_BOSS_FINALE) Enemy::Damage(&e, 9999.0f);
  return true;
}

// --- Dispatch -------------------------------------------------------------------

constexpr EnemyStepRow kSteps[] = {
    {0, 0, Kind0}, {1, 1, Kind1}, {2, 2, Kind2}, {3, 3, Kind3}, {4, 4, Kind4}, {5, 5, Kind5}, {6, 6, Kind6},
    {7, 7, Kind7}, {8, 8, Kind8}, {9, 9, Kind9}, {10, 10, Kind10}, {11, 11, Kind11}, {12, 12, Kind12},
    {13, 13, Kind13}, {14, 14, Kind14}, {15, 15, Kind15}, {16, 16, Kind16}, {29, 29, Kind29}, {30, 30, Kind30},
    {31, 31, Kind31}, {32, 32, Kind32}, {33, 33, Kind33}, {34, 34, Kind34}, {35, 35, Kind35}, {50, 50, Kind50},
    {51, 51, Kind51}, {52, 52, Kind52}, {53, 53, Kind53}, {54, 54, Kind54}, {55, 55, Kind55}, {56, 56, Kind56},
    {59, 59, Kind59}, {60, 60, Kind60}, {61, 61, Kind61}, {62, 62, Kind62}, {63, 63, Kind63}, {64, 64, Kind64},
    {65, 65, Kind65}, {66, 66, Kind66}, {67, 67, Kind67}, {68, 68, Kind68}, {69, 69, Kind69}, {70, 70, Kind70},
    {71, 71, Kind71}, {72, 72, Kind72}, {73, 73, Kind73}, {74, 74, Kind74}, {79, 79, Kind79},
};

}  // namespace

// A row gives a first kind, a last kind and a step function, so a new kind needs a row in kSteps
// as well as its function.
bool Enemy::MoveFlying(Frame& f) { return RunEnemyStep(kSteps, *this, f); }

// Changes the velocity in homeX and homeY but not the position; the caller adds it to x and y
// afterwards.
void Enemy::Steer(float px, float py, float factor, bool setAngle) {
  // The angle in radians is taken as degrees for the turn step.
  const float theta = HomingBearing(x, y, px, py) * factor;
  const float dx = px - x;
  const float dy = py - y;
  const float len = std::sqrt(dx * dx + dy * dy);
  float tx = 0.0f;
  // Straight down at full speed is the fallback when the enemy sits exactly on the target, where
  // dividing by len would fail. Otherwise the wanted velocity has length speed: an offset of (30,
  // 40) at speed 5 gives (3, 4).
  float ty = speed;
  if (len != 0.0f) {
    tx = speed * dx / len;
    ty = speed * dy / len;
  }
  const HomingTurn turn = TurnHoming(homeX, homeY, theta, dx, dy, tx, ty);
  if (setAngle) angle = std::atan2(turn.headY, turn.headX) - 1.5f;
  homeX = turn.vx;
  homeY = turn.vy;
}
