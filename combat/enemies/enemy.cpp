// Ordinary enemies: construction from the kinds table, drawing, damage, the
// three deaths, the parting shot and the body contact with the ship.
#include "combat/enemies/enemy.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "combat/enemies/enemy_common.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/enemies/explosion.h"
#include "combat/large/kinds.h"
#include "combat/large/multiplier.h"
#include "combat/player/option.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/data/sheets/enemies.h"
#include "core/data/sheets/player.h"
#include "core/data/sheets/ui.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"

namespace {

// ---------------------------------------------------------------------------
// The kinds table.

constexpr int32_t kKeep = INT32_MIN;

// base + rand() % mod (no draw when mod is 0); kKeep leaves the field alone.
struct Roll {
  // A default-constructed Roll, as in the grey field of a row that names none, therefore means
  // "leave the field as it is", while base 0 is a real value that gets stored.
  int32_t base = kKeep;
  int32_t mod = 0;
};
constexpr Roll Set(int32_t v) { return {v, 0}; }
// The modulus comes first and the base second, and the base is the lowest result: Rnd(300, 10)
// gives 10 to 309, Rnd(100, 100) gives 100 to 199.
constexpr Roll Rnd(int32_t mod, int32_t base = 0) { return {base, mod}; }

// The kKeep test comes first, so a row that leaves a field alone takes nothing from rand(). A
// rolled field takes exactly one draw, a fixed one none, so turning a Set into a Rnd shifts the
// draws that everything after it receives.
int32_t Apply(const Roll& r, int32_t current) {
  if (r.base == kKeep) return current;
  return r.mod > 0 ? std::rand() % r.mod + r.base : r.base;
}

// speed = S * scroll + add + (rand() % mod) / div (no draw when mod is 0).
struct SpeedRule {
  // A factor on g_scrollSpeed, so that ground kinds can keep pace with the background. Kind 80 has
  // {1.0, -0.5, 5, 10}: at a scroll speed of 2 it gets 2 - 0.5 plus 0 to 0.4, that is 1.5 to 1.9.
  float scroll = 0.0f;
  float add = 0.0f;
  int32_t mod = 0;
  float div = 1.0f;
};
constexpr SpeedRule Fixed(float v) { return {0.0f, v, 0, 1.0f}; }

// The scroll speed is read here once, when the enemy is built; a later change of g_scrollSpeed
// does not reach the stored speed through this rule.
float Apply(const SpeedRule& r) {
  float v = g_scrollSpeed * r.scroll + r.add;
  // The remainder is converted to float before the division, so the steps are fractions: mod 5 and
  // div 10 give 0, 0.1, 0.2, 0.3 or 0.4.
  if (r.mod > 0) v += static_cast<float>(std::rand() % r.mod) / r.div;
  return v;
}

// scale = base + (rand() % mod) / div, one draw for both axes unless apart.
struct ScaleRule {
  // The base of each axis. With mod 0 the two are used as they stand, which is how the Scale
  // helpers build stretched pictures such as 3.0 by 3.5.
  float x = 1.0f;
  float y = 1.0f;
  int32_t mod = 0;
  float div = 1.0f;
  bool apart = false;  // one draw for each axis
};
constexpr ScaleRule Scale(float x, float y) { return {x, y, 0, 1.0f, false}; }
constexpr ScaleRule Scale(float s) { return {s, s, 0, 1.0f, false}; }

// Where homeX/homeY start.
enum class Home : uint8_t {
  // homeX and homeY have no fixed meaning: depending on this value they hold an anchor point, a
  // velocity or an explosion priority. Code that reads them has to know which kind of enemy it is
  // dealing with.
  None,
  Spawn,     // the position (after the row's offsets)
  Falling,   // 8 (cos 1.5, sin 1.5): a missile's velocity
  Rising,    // (cos 4.71, sin 4.71)
  Jitter,    // ((r(10) - 5) * 0.5, -1.75)
  Priority,  // homeX = the row's explosion priority
  Parked,    // the given offset; the piece waits at (-100, -100)
  Aim8,      // 8 (cos a, sin a) of the angle argument
  Aim12,     // 12 (cos a, sin a)
  Beam,      // homeX = x, homeY 0
};

// One row describes how a kind starts. The initial values below are the ordinary enemy, so a row
// in the table names only what differs from them; changing a default here changes every row that
// does not name that field.
struct KindRow {
  // Both ends belong to the range, so the row with first 5 and last 6 serves two kinds.
  int32_t first;
  int32_t last;
  // The number the enemy carries after construction, so that several asked kinds share the
  // behaviour of one. Tests on kind elsewhere see only this number; the asked one survives just
  // long enough to be passed to Extras.
  int32_t becomes = kKeep;
  float hp = 0.0f;
  SpeedRule speed = Fixed(0.0f);
  float hitW = 16.0f;
  float hitH = 16.0f;
  int32_t firePattern = 0;
  Roll fireTimer = Set(0);
  int32_t points = 100;
  int32_t animMode = 0;
  int32_t animBase = 0;
  Roll cell = Set(2);
  int32_t type = TASK_ENEMY;
  // The type decides when no state is given: TASK_ENEMY_INTANGIBLE starts in STATE_ENTERING, other
  // types in STATE_NORMAL. A background row of type TASK_DECOR that must start as entering has to
  // say so itself.
  int32_t state = kKeep;  // kKeep: 41 for type 2 rows, else 2
  int32_t enemyClass = 0;
  Roll counter = Set(100);
  Roll counter2 = Set(200);
  Roll grey{};
  ScaleRule scale{};
  int32_t variant = 2;
  int32_t shadowMode = kKeep;  // kKeep: 2 in stages 2 and 3, else 0
  int32_t textureSlot = TEX_ENEMY;
  float src[4] = {0.0f, 0.0f, 32.0f, 32.0f};
  Home home = Home::None;
  float homePriority = 0.0f;
  float angle = 0.0f;
  float dx = 0.0f;  // moves the spawn point (and the anchor with it)
  float dy = 0.0f;
  bool addScrollX = false;  // x = x + g_scrollX (after the anchor)
  int32_t alpha = kKeep;
  // Negative means that the kind has no speed of its own for the endings. Zero counts as a real
  // speed and would hold the craft still there.
  float endingSpeed = -1.0f;  // the speed in scenes above 100 (the endings), when >= 0
};

constexpr int32_t kNoFire = Enemy::FIRE_NONE;
constexpr int32_t kNoAnim = Enemy::ANIM_NONE;

// Shared values of the background craft.
constexpr int32_t kDecor = TASK_DECOR;
constexpr int32_t kEntering = STATE_ENTERING;

// Rows that differ in a few values only.
// The stage-2 boss's arms: fire, timer and picture.
constexpr KindRow Arm(int32_t kind, int32_t pattern, Roll timer, float l, float t, float r, float b) {
  // With Home::Parked the place asked for ends up in homeX and homeY while the arm itself starts
  // at (-100, -100). Its rotation centre is not half its width but comes from kPieceCentres, which
  // is keyed by these kind numbers.
  return {.first = kind, .last = kind, .hp = 600, .speed = Fixed(0.1f), .firePattern = pattern,
          .fireTimer = timer, .animMode = Enemy::ANIM_NONE, .animBase = 999, .cell = Set(999), .type = TASK_DECOR,
          .enemyClass = 1, .counter = Set(0), .counter2 = Set(0), .variant = 1, .shadowMode = 5,
          .textureSlot = TEX_BOSS, .src = {l, t, r, b}, .home = Home::Parked, .angle = -0.5f};
}
// The background battleship (221-224 become 220): its speed, grey, scale
// and the priority of its explosions.
constexpr KindRow Battleship(int32_t kind, SpeedRule speed, int32_t grey, float sx, float sy, float priority) {
  // The priority is stored in homeX, so a battleship has no anchor point. Since the carried kind
  // is 220 for all of them, speed, grey and scale are what still tells them apart after
  // construction.
  return {.first = kind, .last = kind, .becomes = 220, .speed = speed, .animMode = Enemy::ANIM_NONE,
          .animBase = 14, .cell = Set(14), .type = TASK_DECOR, .state = STATE_ENTERING, .enemyClass = 1,
          .counter = Set(0), .counter2 = Set(0), .grey = Set(grey), .scale = Scale(sx, sy), .variant = 0,
          .textureSlot = TEX_BG_D, .src = {0, 0, 128, 256}, .home = Home::Priority, .homePriority = priority};
}
// The small background craft (301-303 and 315 become 300): speed on stage
// and in the endings, scale, explosion priority.
constexpr KindRow Craft(int32_t kind, float speed, float endingSpeed, float scale, float priority) {
  // Variant 15 selects the single exhaust flame in Draw, and the carried kind 300 lies in the
  // range that gives that flame its white tint.
  return {.first = kind, .last = kind, .becomes = 300, .speed = Fixed(speed), .animMode = Enemy::ANIM_NONE,
          .animBase = 83, .cell = Set(83), .type = TASK_DECOR, .state = STATE_ENTERING, .enemyClass = 1,
          .counter = Set(0), .counter2 = Set(0), .scale = Scale(scale), .variant = 15, .textureSlot = TEX_PLAYER,
          .home = Home::Priority, .homePriority = priority, .endingSpeed = endingSpeed};
}
// The large background craft (305, 306 become 304).
constexpr KindRow LargeCraft(int32_t kind, float speed, float scale, float priority) {
  // Variant 16 selects the whole field of exhaust in Draw. The source is 160 by 64, so the
  // rotation centre works out as (80, 32).
  return {.first = kind, .last = kind, .becomes = 304, .speed = Fixed(speed), .animMode = Enemy::ANIM_NONE,
          .animBase = 0, .cell = Set(0), .type = TASK_DECOR, .state = STATE_ENTERING, .enemyClass = 1,
          .counter = Set(0), .counter2 = Set(0), .scale = Scale(scale), .variant = 16, .textureSlot = TEX_PLAYER,
          .src = {0, 192, 160, 256}, .home = Home::Priority, .homePriority = priority};
}

// Rows are searched from the top and the first match wins, so a new row must not sit behind one
// whose range already covers its kind. The number of rolled fields in a row also sets how many
// rand() draws its enemy uses up.
constexpr KindRow kKinds[] = {
    // Divers, weavers, brakers and swingers.
    {.first = 0, .last = 0, .hp = 1, .speed = Fixed(2.25f), .firePattern = 3, .fireTimer = Rnd(300, 10),
     .animBase = 88, .cell = Set(90), .counter2 = Set(0), .variant = 14},
    {.first = 1, .last = 1, .hp = 1, .speed = Fixed(3.75f), .firePattern = 3, .fireTimer = Rnd(300, 20),
     .animBase = 88, .cell = Set(90), .counter2 = Set(0), .variant = 14},
    {.first = 2, .last = 2, .hp = 4, .speed = Fixed(5), .firePattern = 0, .fireTimer = Set(1), .animBase = 16,
     .cell = Set(18), .counter2 = Set(0)},
    {.first = 3, .last = 3, .hp = 3, .speed = Fixed(3), .firePattern = 3, .fireTimer = Set(1), .animMode = 9999,
     .animBase = 8, .cell = Set(10), .counter2 = Set(0)},
    {.first = 4, .last = 4, .hp = 3, .speed = Fixed(5), .firePattern = 2, .animBase = 24, .cell = Set(26),
     .counter2 = Set(150)},
    {.first = 5, .last = 6, .hp = 4, .speed = Fixed(5), .firePattern = 3, .fireTimer = Rnd(10), .animBase = 8,
     .cell = Set(10), .counter = Rnd(20)},
    {.first = 7, .last = 7, .hp = 4, .speed = Fixed(1.5f), .firePattern = 3, .fireTimer = Rnd(10), .animBase = 88,
     .cell = Set(90), .counter = Rnd(100, 100), .counter2 = Set(100)},
    {.first = 8, .last = 8, .hp = 10, .speed = Fixed(5), .firePattern = 3, .fireTimer = Set(999),
     .animMode = kNoAnim, .animBase = 40, .cell = Set(40), .counter = Set(1000), .counter2 = Set(200)},
    {.first = 9, .last = 9, .hp = 8, .speed = Fixed(3), .firePattern = 0, .fireTimer = Rnd(20, 20), .animBase = 64,
     .cell = Set(66)},
    {.first = 10, .last = 10, .hp = 5, .speed = Fixed(3), .firePattern = 9, .fireTimer = Rnd(10), .animMode = 9999,
     .animBase = 48, .cell = Set(50), .counter = Set(0), .counter2 = Rnd(100, 100)},
    // Missiles.
    {.first = 11, .last = 11, .hp = 1, .speed = Fixed(8), .hitW = 2, .hitH = 16, .firePattern = kNoFire,
     .fireTimer = Set(999), .animMode = kNoAnim, .animBase = 255, .cell = Set(255), .enemyClass = 2,
     .counter = Set(0), .counter2 = Set(0), .home = Home::Falling},
    {.first = 12, .last = 12, .hp = 3, .speed = Fixed(5), .firePattern = kNoFire, .fireTimer = Set(999),
     .points = 5000, .animMode = 9998, .animBase = 72, .cell = Set(74), .counter2 = Rnd(200, 50),
     .scale = Scale(1.2f)},
    {.first = 14, .last = 14, .hp = 3, .speed = Fixed(8), .hitW = 2, .hitH = 16, .firePattern = kNoFire,
     .fireTimer = Set(999), .points = 50, .animMode = kNoAnim, .animBase = 255, .cell = Set(255), .enemyClass = 2,
     .counter = Set(0), .counter2 = Set(0), .home = Home::Falling},
    {.first = 15, .last = 15, .becomes = 11, .hp = 1, .speed = Fixed(8), .hitW = 2, .hitH = 16,
     .firePattern = kNoFire, .fireTimer = Set(999), .animMode = kNoAnim, .animBase = 255, .cell = Set(255),
     .enemyClass = 2, .counter = Set(0), .counter2 = Set(0), .home = Home::Falling, .angle = 3.14f},
    // The final boss's drone (target and velocity in DroneTarget).
    {.first = 16, .last = 16, .hp = 4, .speed = Fixed(4), .firePattern = 3, .fireTimer = Rnd(10), .animMode = 9999,
     .animBase = 184, .cell = Set(186), .type = TASK_ENEMY_INTANGIBLE, .state = STATE_NORMAL, .enemyClass = 1,
     .counter = Rnd(20), .scale = Scale(0.5f), .variant = 5},
    // Entering kinds and the craft of the warning signs.
    {.first = 29, .last = 29, .hp = 2, .speed = Fixed(3), .animBase = 152, .cell = Set(154), .counter = Set(0)},
    {.first = 69, .last = 69, .hp = 2, .speed = Fixed(3), .animBase = 152, .cell = Set(154), .counter = Set(0)},
    {.first = 79, .last = 79, .hp = 2, .speed = Fixed(3), .animBase = 152, .cell = Set(154), .counter = Set(0)},
    {.first = 30, .last = 30, .hp = 4, .speed = Fixed(3), .firePattern = 9, .animMode = 9999, .animBase = 80,
     .cell = Set(82), .type = TASK_ENEMY_INTANGIBLE, .counter = Set(0), .counter2 = Set(0), .scale = Scale(0.65f)},
    {.first = 31, .last = 31, .hp = 4, .speed = Fixed(3), .firePattern = 3, .fireTimer = Set(5), .animMode = 9999,
     .animBase = 56, .cell = Set(58), .type = TASK_ENEMY_INTANGIBLE, .counter = Rnd(20, 30), .counter2 = Set(180),
     .scale = Scale(0.5f)},
    {.first = 32, .last = 32, .hp = 1, .speed = Fixed(8), .hitW = 2, .hitH = 14, .firePattern = kNoFire,
     .fireTimer = Set(999), .animMode = kNoAnim, .animBase = 255, .cell = Set(255), .state = STATE_ENTERING,
     .enemyClass = 2, .counter = Set(0), .counter2 = Set(0), .scale = Scale(0.3f), .home = Home::Jitter},
    {.first = 33, .last = 33, .hp = 4, .speed = Fixed(1), .firePattern = 3, .fireTimer = Set(0), .animMode = 9999,
     .animBase = 56, .cell = Set(58), .type = TASK_ENEMY_INTANGIBLE, .counter2 = Set(0), .scale = Scale(0.5f),
     .home = Home::Spawn},
    {.first = 34, .last = 34, .hp = 1, .speed = Fixed(8), .hitW = 2, .hitH = 14, .firePattern = kNoFire,
     .fireTimer = Set(999), .animMode = kNoAnim, .animBase = 255, .cell = Set(255), .state = STATE_NO_CONTACT,
     .enemyClass = 2, .counter = Set(0), .counter2 = Set(0), .scale = Scale(2.0f), .home = Home::Jitter,
     .angle = 3.14f},
    {.first = 35, .last = 35, .hp = 4, .speed = {0.0f, 0.3f, 5, 10.0f}, .firePattern = 3, .fireTimer = Set(5),
     .animMode = 9999, .animBase = 56, .cell = Set(58), .type = TASK_ENEMY_INTANGIBLE, .counter = Rnd(200, 200),
     .counter2 = Set(180), .scale = Scale(0.5f)},
    // Dashers and loopers.
    {.first = 52, .last = 52, .hp = 2, .speed = Fixed(3), .counter = Set(0), .counter2 = Set(0)},
    {.first = 62, .last = 62, .hp = 2, .speed = Fixed(3), .counter = Set(0), .counter2 = Set(0)},
    {.first = 53, .last = 53, .hp = 2, .speed = Fixed(1), .counter = Set(0), .counter2 = Set(0)},
    {.first = 63, .last = 63, .hp = 2, .speed = Fixed(1), .counter = Set(0), .counter2 = Set(0)},
    {.first = 54, .last = 54, .hp = 2, .speed = Fixed(4), .animBase = 120, .cell = Set(122), .counter = Set(0),
     .counter2 = Set(0)},
    {.first = 56, .last = 56, .hp = 2, .speed = Fixed(4), .animBase = 120, .cell = Set(122), .counter = Set(0),
     .counter2 = Set(0)},
    {.first = 59, .last = 59, .hp = 2, .speed = Fixed(4), .animBase = 120, .cell = Set(122), .counter = Set(0),
     .counter2 = Set(0)},
    {.first = 68, .last = 68, .hp = 2, .speed = Fixed(4), .animBase = 120, .cell = Set(122), .counter = Set(0),
     .counter2 = Set(0)},
    {.first = 55, .last = 55, .hp = 2, .speed = Fixed(3), .animBase = 152, .cell = Set(154), .counter = Set(0),
     .counter2 = Rnd(64, 120)},
    // Rising large craft, climbers, followers and the turret of the boss fight.
    {.first = 70, .last = 70, .hp = 6, .speed = Fixed(8), .firePattern = 12, .fireTimer = Set(1), .animBase = 32,
     .cell = Set(34), .type = TASK_ENEMY_INTANGIBLE, .counter = Set(0), .counter2 = Rnd(100, 550),
     .scale = Scale(3.0f, 3.5f), .variant = 15},
    {.first = 71, .last = 71, .becomes = 9, .hp = 6, .speed = Fixed(2), .firePattern = 0, .fireTimer = Rnd(20, 20),
     .animBase = 48, .cell = Set(50)},
    {.first = 72, .last = 72, .hp = 2, .speed = Fixed(1), .hitW = 4, .hitH = 16, .firePattern = 0,
     .fireTimer = Rnd(50, 50), .animMode = kNoAnim, .animBase = 254, .cell = Set(254), .enemyClass = 2,
     .counter = Set(0), .counter2 = Set(0), .variant = 72, .home = Home::Rising, .dy = 8.0f},
    {.first = 73, .last = 73, .hp = 4, .speed = Fixed(1), .firePattern = 3, .fireTimer = Rnd(50, 50),
     .animBase = 136, .cell = Set(138), .type = TASK_ENEMY_INTANGIBLE, .counter = Set(64), .counter2 = Set(0),
     .scale = Scale(2.5f), .variant = 15},
    {.first = 74, .last = 74, .hp = 24, .speed = Fixed(0.4f), .firePattern = 12, .fireTimer = Rnd(100, 20),
     .points = 3000, .animBase = 104, .cell = Set(106), .counter = Set(300), .counter2 = Set(0),
     .home = Home::Spawn, .angle = 1.57f},
    {.first = 75, .last = 75, .becomes = 74, .hp = 24, .speed = Fixed(0.4f), .firePattern = 12,
     .fireTimer = Rnd(120, 20), .points = 3000, .animBase = 104, .cell = Set(106), .counter = Set(240),
     .angle = -1.57f},
    // Ground turrets, tanks and the layered structure.
    {.first = 80, .last = 80, .hp = 4, .speed = {1.0f, -0.5f, 5, 10.0f}, .hitW = 8, .hitH = 8, .firePattern = 3,
     .fireTimer = Rnd(40, 10), .animMode = 7777, .animBase = 224, .cell = Set(224), .enemyClass = 10,
     .scale = Scale(1.2f), .shadowMode = 3, .home = Home::Spawn},
    {.first = 81, .last = 81, .hp = 0.75f, .speed = Fixed(0), .hitW = 64, .hitH = 64, .firePattern = kNoFire,
     .fireTimer = Set(999), .animMode = kNoAnim, .animBase = 0, .cell = Set(0), .enemyClass = 12,
     .counter = Set(0), .variant = 81, .shadowMode = 3, .textureSlot = TEX_BG_B, .src = {0, 0, 128, 128},
     .home = Home::Spawn},
    {.first = 82, .last = 82, .becomes = 81, .hp = 2, .speed = Fixed(-0.08f), .hitW = 64, .hitH = 64,
     .firePattern = kNoFire, .fireTimer = Set(999), .animMode = kNoAnim, .animBase = 1, .cell = Set(1),
     .enemyClass = 12, .counter = Set(0), .scale = Scale(0.98f), .variant = 82, .shadowMode = 5,
     .textureSlot = TEX_BG_B, .src = {128, 0, 256, 128}, .home = Home::Spawn},
    {.first = 83, .last = 83, .becomes = 81, .hp = 2, .speed = Fixed(-0.16f), .hitW = 64, .hitH = 64,
     .firePattern = kNoFire, .fireTimer = Set(999), .animMode = kNoAnim, .animBase = 1, .cell = Set(1),
     .enemyClass = 12, .counter = Set(0), .scale = Scale(0.96f), .variant = 83, .shadowMode = 2,
     .textureSlot = TEX_BG_B, .src = {128, 0, 256, 128}, .home = Home::Spawn},
    {.first = 84, .last = 84, .becomes = 81, .hp = 2.5f, .speed = Fixed(-0.24f), .hitW = 64, .hitH = 64,
     .firePattern = kNoFire, .fireTimer = Set(999), .animMode = kNoAnim, .animBase = 1, .cell = Set(1),
     .enemyClass = 12, .counter = Set(0), .scale = Scale(0.94f), .variant = 84, .shadowMode = 4,
     .textureSlot = TEX_BG_B, .src = {128, 0, 256, 128}, .home = Home::Spawn, .dy = -64.0f},
    {.first = 85, .last = 85, .hp = 4, .speed = {1.0f, 0.0f}, .firePattern = 7, .fireTimer = Rnd(30),
     .animMode = kNoAnim, .animBase = 250, .cell = Set(250), .enemyClass = 10, .scale = Scale(1.2f),
     .shadowMode = 3, .home = Home::Spawn},
    {.first = 86, .last = 86, .hp = 4, .speed = {1.0f, 0.0f}, .firePattern = 8, .fireTimer = Rnd(10),
     .animMode = kNoAnim, .animBase = 251, .cell = Set(251), .enemyClass = 10, .scale = Scale(1.2f),
     .shadowMode = 5, .home = Home::Spawn},
    {.first = 87, .last = 87, .hp = 6, .speed = {1.0f, 0.5f}, .hitW = 32, .hitH = 32, .firePattern = kNoFire,
     .fireTimer = Set(999), .animMode = kNoAnim, .animBase = 2, .cell = Set(2), .type = kDecor, .enemyClass = 11,
     .counter = Set(0), .scale = Scale(1.0f, 1.2f), .variant = 87, .shadowMode = 6, .textureSlot = TEX_BG_B,
     .src = {0, 128, 64, 192}, .home = Home::Spawn, .dx = -32.0f, .dy = -32.0f},
    {.first = 88, .last = 88, .hp = 4, .speed = {0.0f, 0.5f, 5, 10.0f}, .hitW = 8, .hitH = 8, .firePattern = 3,
     .fireTimer = Rnd(40, 10), .animMode = 7777, .animBase = 208, .cell = Set(208), .enemyClass = 10,
     .scale = Scale(1.2f), .shadowMode = 3, .home = Home::Spawn},
    {.first = 89, .last = 89, .hp = 5, .speed = {1.0f, 0.0f}, .firePattern = 12, .fireTimer = Rnd(10),
     .animMode = 8888, .animBase = 216, .cell = Set(216), .enemyClass = 10, .scale = Scale(1.25f),
     .shadowMode = 3, .home = Home::Spawn, .dy = -16.0f},
    // Pieces of the stage-2 boss and the turret on the set piece.
    {.first = 200, .last = 200, .hp = 6, .speed = Fixed(0.1f), .firePattern = 3, .fireTimer = Rnd(10),
     .animBase = 176, .cell = Set(178), .enemyClass = 3, .counter2 = Set(0)},
    Arm(201, 11, Rnd(100), 0, 256, 96, 320),
    Arm(202, 11, Rnd(100), 96, 256, 192, 320),
    Arm(203, 3, Set(1), 192, 192, 288, 256),
    Arm(204, 3, Set(1), 192, 128, 288, 192),
    {.first = 205, .last = 205, .hp = 600, .speed = Fixed(0.1f), .hitW = 48, .hitH = 48, .firePattern = 11,
     .fireTimer = Set(200), .points = 50000, .animMode = kNoAnim, .animBase = 999, .cell = Set(999),
     .enemyClass = 2, .counter = Set(0), .counter2 = Set(0), .variant = 1, .shadowMode = 4,
     .textureSlot = TEX_BOSS, .src = {192, 0, 256, 127}, .home = Home::Parked},
    {.first = 207, .last = 207, .hp = 32, .speed = {1.0f, 0.0f}, .firePattern = 8, .fireTimer = Rnd(100),
     .animMode = kNoAnim, .animBase = 169, .cell = Set(169), .scale = Scale(1.2f), .shadowMode = 5,
     .home = Home::Spawn, .addScrollX = true},
    // The background battleship.
    Battleship(220, {1.2f, 0.0f}, 192, 0.8f, 1.06f, 0.431f),
    Battleship(221, Fixed(0.8f), 186, 0.6f, 0.8f, 0.421f),
    Battleship(222, Fixed(0.7f), 178, 0.5f, 0.66f, 0.411f),
    Battleship(223, {0.0f, 0.4f, 2, 10.0f}, 170, 0.3f, 0.4f, 0.401f),
    Battleship(224, {0.0f, 0.4f, 2, 10.0f}, 228, 1.5f, 2.0f, 0.441f),
    // Background craft (drawn from the ship sheet).
    Craft(300, 2.5f, 1.0f, 0.3f, 0.39f),
    Craft(301, 3.0f, 1.5f, 0.4f, 0.4f),
    Craft(302, 3.5f, 2.0f, 0.5f, 0.41f),
    Craft(303, 3.75f, 2.25f, 0.6f, 0.42f),
    Craft(315, 4.75f, 3.25f, 1.25f, 0.691f),
    // 313: speed, scale and (in the endings) counter2 are drawn in Extras.
    {.first = 313, .last = 313, .becomes = 300, .animMode = kNoAnim, .animBase = 0, .cell = Set(3),
     .type = kDecor, .state = kEntering, .enemyClass = 1, .counter = Set(0), .counter2 = Set(0), .variant = 15,
     .textureSlot = TEX_PLAYER, .home = Home::Priority, .homePriority = 0.7f},
    LargeCraft(304, 1.6f, 0.6f, 0.41f),
    LargeCraft(305, 1.8f, 0.8f, 0.42f),
    LargeCraft(306, 2.0f, 1.0f, 0.43f),
    {.first = 310, .last = 310, .speed = Fixed(1), .animMode = kNoAnim, .animBase = 0, .cell = Set(3),
     .type = kDecor, .state = kEntering, .enemyClass = 1, .counter = Rnd(200, 200), .counter2 = Set(0),
     .scale = {1.0f, 1.0f, 20, 100.0f, false}, .variant = 15, .textureSlot = TEX_PLAYER, .home = Home::Priority,
     .homePriority = 0.42f},
    {.first = 311, .last = 311, .speed = Fixed(0), .animMode = kNoAnim, .animBase = 64, .cell = Set(67),
     .type = kDecor, .state = kEntering, .enemyClass = 1, .counter = Rnd(200, 200), .counter2 = Set(0),
     .variant = 2, .shadowMode = 3, .textureSlot = TEX_PLAYER, .home = Home::Priority, .homePriority = 0.6f},
    {.first = 312, .last = 312, .becomes = 311, .speed = Fixed(0), .animMode = kNoAnim, .animBase = 80,
     .cell = Set(83), .type = kDecor, .state = kEntering, .enemyClass = 1, .counter = Rnd(200, 200),
     .counter2 = Set(0), .variant = 2, .shadowMode = 3, .textureSlot = TEX_PLAYER, .home = Home::Priority,
     .homePriority = 0.6f},
    // 320: speed (by the scene clock) and scales are drawn in Extras.
    {.first = 320, .last = 320, .animMode = kNoAnim, .animBase = 214, .cell = Set(214), .type = kDecor,
     .state = kEntering, .enemyClass = 1, .counter2 = Set(0), .grey = Set(192), .variant = 0, .src = {192, 416, 224, 448}, .home = Home::Priority,
     .homePriority = 0.43f},
    // The chain formation of stage 5.
    {.first = 321, .last = 321, .hp = 36, .speed = Fixed(1.5f), .hitW = 32, .hitH = 32, .points = 10000,
     .animMode = 9998, .animBase = 96, .cell = Rnd(8, 96), .counter = Set(0), .counter2 = Set(0),
     .grey = Rnd(55, 200), .scale = Scale(2.2f), .variant = 0, .home = Home::Priority, .homePriority = 0.6f},
    {.first = 322, .last = 322, .hp = 128, .speed = Fixed(1.5f), .hitW = 32, .hitH = 32, .points = 100,
     .animMode = 8887, .animBase = 220, .cell = Set(220), .counter = Set(0), .counter2 = Set(0),
     .scale = Scale(2.2f), .variant = 0, .home = Home::Priority, .homePriority = 0.6f},
    // Ground kinds of stages 4 and 6.
    {.first = 600, .last = 600, .hp = 5, .speed = {2.0f, 0.0f}, .firePattern = 12, .fireTimer = Rnd(10),
     .animMode = 9998, .animBase = 160, .cell = Set(160), .enemyClass = 10, .scale = Scale(1.25f),
     .shadowMode = 3, .home = Home::Spawn},
    {.first = 650, .last = 650, .hp = 5, .speed = Fixed(0.5f), .hitW = 12, .hitH = 12, .firePattern = 12,
     .fireTimer = Rnd(10), .animMode = 8888, .animBase = 9999, .cell = Set(9999), .shadowMode = 0,
     .home = Home::Spawn},
    {.first = 651, .last = 651, .hp = 4, .speed = {1.0f, 0.0f}, .firePattern = 13, .fireTimer = Rnd(100),
     .animMode = kNoAnim, .animBase = 232, .cell = Set(232), .scale = Scale(1.2f), .shadowMode = 0,
     .home = Home::Spawn, .addScrollX = true},
    {.first = 652, .last = 652, .hp = 5, .speed = Fixed(3), .firePattern = 0, .fireTimer = Set(0),
     .animMode = 8888, .animBase = 128, .cell = Set(128), .enemyClass = 2, .scale = Scale(1.2f), .shadowMode = 0,
     .src = {0, 256, 32, 288}, .home = Home::Spawn, .addScrollX = true, .alpha = 255},
    {.first = 653, .last = 653, .hp = 4, .speed = {1.0f, 0.0f}, .firePattern = 13, .fireTimer = Rnd(100),
     .animMode = kNoAnim, .animBase = 232, .cell = Set(232), .scale = Scale(1.2f), .shadowMode = 0,
     .home = Home::Spawn},
    {.first = 654, .last = 654, .hp = 24, .speed = Fixed(0.4f), .firePattern = 12, .fireTimer = Rnd(100, 20),
     .points = 300, .animBase = 104, .cell = Set(106), .counter = Set(300), .counter2 = Set(0),
     .home = Home::Spawn, .angle = 1.57f},
    {.first = 655, .last = 655, .becomes = 654, .hp = 24, .speed = Fixed(0.4f), .firePattern = 12,
     .fireTimer = Rnd(120, 20), .points = 300, .animBase = 104, .cell = Set(106), .counter = Set(240),
     .home = Home::Spawn, .angle = -1.57f},
    // The stage-5 boss's weapons (the angle argument aims them).
    {.first = 801, .last = 801, .hp = 1.5f, .speed = Fixed(8), .hitW = 4, .hitH = 16, .firePattern = kNoFire,
     .fireTimer = Set(999), .animMode = kNoAnim, .animBase = 100, .cell = Set(100), .enemyClass = 2,
     .counter = Set(0), .counter2 = Set(0), .src = {128, 224, 160, 256}, .home = Home::Aim8},
    {.first = 802, .last = 802, .hp = 1, .speed = Fixed(12), .hitW = 12, .hitH = 12, .firePattern = kNoFire,
     .fireTimer = Set(999), .animMode = kNoAnim, .animBase = 100, .cell = Set(100), .enemyClass = 2,
     .counter = Set(0), .counter2 = Set(0), .src = {128, 256, 160, 288}, .home = Home::Aim12},
    {.first = 803, .last = 803, .hp = 9997, .speed = Fixed(12), .hitW = 10, .hitH = 32, .firePattern = kNoFire,
     .fireTimer = Set(999), .animMode = kNoAnim, .animBase = 100, .cell = Set(100), .type = TASK_ENEMYSHOT,
     .state = STATE_PASS_SHOTS, .enemyClass = 2, .counter = Set(0), .counter2 = Set(0), .scale = Scale(2.0f, 1.0f),
     .src = {160, 224, 192, 288}, .home = Home::Beam, .alpha = 192},
};

// Kinds without a row.
constexpr KindRow kDefaultKind{.first = -1, .last = -1, .hp = 2, .speed = Fixed(5), .firePattern = 0,
                               .fireTimer = Rnd(20, 20)};

// Looks the kind up by a plain scan and always yields a row. An unlisted kind such as 13 gets
// kDefaultKind, whose becomes is kKeep, so the enemy keeps its number 13 but has 2 hp and speed 5.
const KindRow& FindKind(int32_t kind) {
  for (const KindRow& row : kKinds) {
    if (kind >= row.first && kind <= row.last) return row;
  }
  return kDefaultKind;
}

// The layered structure in stage 3 sits lower and smaller, seen from above.
struct LayerStage3 {
  // The key is the variant and not the kind, because kinds 82, 83 and 84 all carry the kind 81
  // after construction and only the variant still separates the layers.
  int32_t variant;
  float speed;
  float scale;
};
constexpr LayerStage3 kLayersStage3[] = {
    {81, -0.02f, 0.8f}, {82, -0.04f, 0.78f}, {83, -0.06f, 0.76f}, {84, -0.08f, 0.74f}};
constexpr float kLayerAngleStage3 = 1.75f;

// Kind 84 in stages 2 and 3 builds the layers under it: kind, y offset.
struct LowerLayer {
  // Passed to the Enemy constructor as the asked kind, so each layer gets its own row and, in
  // stage 3, its own entry of kLayersStage3.
  int32_t kind;
  float dy;
};
// The offsets are added to the y of kind 84 after its row has moved it by -64. Asked for at y 100,
// the top layer stands at 36 and the others at 26, 16 and 6.
constexpr LowerLayer kLowerLayers[] = {{83, -10.0f}, {82, -20.0f}, {81, -30.0f}};

// Kind 205's hit points by difficulty.
float CoreHp() {
  // Only the easy and the hard settings are tested, so any other difficulty gets 600, the same
  // number the row of kind 205 holds.
  if (g_difficulty == DIFF_EASY) return 500.0f;
  if (g_difficulty == DIFF_HARD) return 700.0f;
  return 600.0f;
}

// ---------------------------------------------------------------------------
// Drawing.

struct ShadowOffset {
  float x, y;
};
// By shadowMode; mode 7 is computed from the scales (and mode 1 has no offset).
constexpr ShadowOffset kShadowOffsets[] = {{0, 0}, {0, 0}, {12, 12}, {4, 4}, {16, 16}, {8, 8}, {32, 32}};
// One past the last index of kShadowOffsets, which has entries for modes 0 to 6. A mode added to
// the table would collide with this number, so both must be changed together.
constexpr int32_t kShadowStretched = 7;
// Black at alpha 0x40, about a quarter opaque. The same sprite drawn in this colour gives its
// silhouette.
constexpr uint32_t kShadowColour = 0x40000000u;

// The sprite centre of the stage-2 boss pieces (x; y is half the height
// unless given).
struct PieceCentre {
  // Compared with the carried kind in Draw; a kind without an entry turns around the middle of its
  // source rectangle.
  int32_t kind;
  float x;
  float y;  // < 0: half the height
};
// The x values are in source pixels. Kind 201 is 96 wide and turns at 96, its right edge, while
// kind 202 turns at 0, its left edge, so the two arms swing from opposite sides.
constexpr PieceCentre kPieceCentres[] = {
    {201, 96, -1}, {202, 0, -1}, {203, 80, -1}, {204, 16, -1}, {205, 32, 32}, {206, 32, 32}};


// Overlay 16, the exhaust field of the large background craft.
float ExhaustShift(int32_t dx) {
  // The shifts make the eight columns symmetrical about the craft and pull the inner ones
  // together. For dx 0, 24, 48, 72, 96, 120, 144 and 168 the results dx - shift are -64, -40, -16,
  // -4, 4, 16, 40 and 64.
  if (dx < 72) return 64.0f;
  if (dx < 96) return 76.0f;
  if (dx <= 119) return 92.0f;
  return 104.0f;
}

// Five explosions around (cx, cy): right, below, left, above at r = r(32) + 16
// drawn anew, then one anywhere within 64 (its y drawn first).
void ExplosionRing(int32_t kind, float cx, float cy, float scale, float priority) {
  // Unit steps with y growing downwards. Each is multiplied by its own radius of 16 to 47, so the
  // four explosions do not form an even ring.
  constexpr float kDirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (const auto& d : kDirs) {
    const float r = static_cast<float>(std::rand() % 32 + 16);
    TaskNew<Explosion>(priority, kind, cx + d[0] * r, cy + d[1] * r, scale, scale);
  }
  // The two draws are separate statements because C++ does not fix the order in which function
  // arguments are evaluated. With both calls inside the argument list, which draw became x could
  // differ between compilers. The offsets run from -64 to 63.
  const float oy = static_cast<float>(std::rand() % 128);
  const float ox = static_cast<float>(std::rand() % 128);
  TaskNew<Explosion>(priority, kind, cx - 64.0f + ox, cy - 64.0f + oy, scale, scale);
}

bool InClassRange(int32_t c, int32_t lo, int32_t hi) { return c >= lo && c <= hi; }

// Kinds whose own update handles their end at 0 hp: the large kinds, the
// stage-1 boss's satellites and the stage-5 boss's beam.
constexpr int32_t KIND_SATELLITE = 200;
constexpr int32_t KIND_BEAM = 803;
// For these kinds Damage stops once hp is 0 and neither awards points nor deletes anything. A kind
// added here must therefore notice hp 0 in its own update, or it stays in the scene.
bool EndsOnItsOwn(int32_t kind) { return InLargeKindRange(kind) || kind == KIND_SATELLITE || kind == KIND_BEAM; }

// Kinds that never leave the parting shot.
constexpr int32_t kNoPartingShot[] = {801, 802, 11, 14, 15, 32, 72};

}  // namespace

// ---------------------------------------------------------------------------

Enemy::Enemy(int32_t kind_, float x_, float y_, float angle_) noexcept {
  // The constructor sets plain defaults, lays the table row over them, works out the anchor and
  // lets Extras have the last word. The rand() draws follow the order of the statements: speed,
  // fire timer, cell, counters, grey, scale, then anchor and extras. Moving a line that draws
  // changes which field gets which number.
  x = x_;
  y = y_;
  homeX = homeY = 0.0f;
  srcRect[0] = 0.0f;
  srcRect[1] = 0.0f;
  srcRect[2] = 32.0f;
  srcRect[3] = 32.0f;
  hitW = hitH = 16.0f;
  type = TASK_ENEMY;
  kind = kind_;
  state = STATE_NORMAL;
  counter = 100;
  counter2 = 200;
  // The stage decides the default shadow. A row that names a shadowMode replaces it further down,
  // and 0 there switches the shadow off even in stages 2 and 3.
  shadowMode = (g_stageNo == STAGE_2 || g_stageNo == STAGE_3) ? 2 : 0;

  // The row is found by the asked kind, before kind is replaced, since becomes would otherwise
  // send kind 84 to the row of 81.
  const KindRow& row = FindKind(kind_);
  if (row.becomes != kKeep) kind = row.becomes;
  // For kinds 0 and 1 the side of the screen decides which one is carried, whichever was asked.
  // The row stays that of the asked kind: kind 0 at x 400 becomes kind 1 but keeps the speed 2.25
  // of row 0.
  if (kind_ == 0 || kind_ == 1) kind = x_ < 320.0f ? 0 : 1;
  hp = maxHp = row.hp;
  speed = Apply(row.speed);
  // Applied after the row's rule, so a speed rule that draws still uses up its number in the
  // endings before the result is replaced.
  if (row.endingSpeed >= 0.0f && g_stageNo > 100) speed = row.endingSpeed;
  hitW = row.hitW;
  hitH = row.hitH;
  firePattern = row.firePattern;
  fireTimer = Apply(row.fireTimer, 0);
  scoreValue = row.points;
  animMode = row.animMode;
  animBase = row.animBase;
  cell = Apply(row.cell, cell);
  type = row.type;
  state = row.state != kKeep ? row.state : (row.type == TASK_ENEMY_INTANGIBLE ? STATE_ENTERING : STATE_NORMAL);
  enemyClass = row.enemyClass;
  counter = Apply(row.counter, counter);
  counter2 = Apply(row.counter2, counter2);
  // One draw serves all three channels, which keeps the tint a neutral grey. Kind 321 uses Rnd(55,
  // 200) and gets a brightness of 200 to 254. Rows without a grey leave the channels untouched.
  if (row.grey.base != kKeep) red = green = blue = Apply(row.grey, 255);
  {
    const ScaleRule& s = row.scale;
    if (s.mod > 0) {
      scaleX = s.x + static_cast<float>(std::rand() % s.mod) / s.div;
      // When the axes are not drawn apart, the random part of scaleX is recovered by subtracting
      // its base and then added to the base of y. Kind 310 with a draw of 7 becomes 1.07 on both
      // axes.
      scaleY = s.apart ? s.y + static_cast<float>(std::rand() % s.mod) / s.div : s.y + (scaleX - s.x);
    } else {
      scaleX = s.x;
      scaleY = s.y;
    }
  }
  variant = row.variant;
  if (row.shadowMode != kKeep) shadowMode = row.shadowMode;
  textureSlot = row.textureSlot;
  for (int i = 0; i < 4; ++i) srcRect[i] = row.src[i];
  angle = row.angle;
  if (row.alpha != kKeep) alpha = static_cast<uint8_t>(row.alpha);

  // The offsets go in before the anchor is taken, so both move together: kind 87 asked for at
  // (100, 50) has its position and its home at (68, 18).
  x += row.dx;
  y += row.dy;
  switch (row.home) {
    // homeX and homeY stay at the 0 they were given at the top.
    case Home::None: break;
    case Home::Spawn:
      homeX = x;
      homeY = y;
      break;
    case Home::Falling:
      // About (0.57, 7.98) per step, a fall that drifts slightly to the right.
      homeX = 8.0f * std::cos(1.5f);
      homeY = 8.0f * std::sin(1.5f);
      break;
    case Home::Rising:
      // 4.71 is just short of three quarters of a turn, so this is almost exactly (0, -1), a unit
      // vector pointing up.
      homeX = std::cos(4.71f);
      homeY = std::sin(4.71f);
      break;
    case Home::Jitter:
      // The draw gives whole numbers from -5 to 4, so the sideways part runs from -2.5 to 2.0 in
      // steps of 0.5.
      homeX = static_cast<float>(std::rand() % 10 - 5) * 0.5f;
      homeY = -1.75f;
      break;
    case Home::Priority: homeX = row.homePriority; break;
    case Home::Parked:
      // The asked position has to be saved before the next line overwrites it with the waiting
      // place; the other way round the anchor would be (-100, -100) as well.
      homeX = x;
      homeY = y;
      x = y = -100.0f;
      break;
    case Home::Aim8:
    case Home::Aim12: {
      const float v = row.home == Home::Aim8 ? 8.0f : 12.0f;
      homeX = v * std::cos(angle_);
      homeY = v * std::sin(angle_);
      // The angle argument is a direction of flight, the stored angle a rotation of the picture. A
      // shot aimed straight down has the direction pi / 2 and is drawn with rotation 0, so the art
      // is taken to point down.
      angle = angle_ - kPi / 2.0f;
      break;
    }
    case Home::Beam:
      homeX = x;
      homeY = 0.0f;
      angle = angle_ - kPi / 2.0f;
      break;
  }
  // Done after the switch so that homeX keeps the position without the scroll. Kind 207 asked for
  // at x 300 while g_scrollX is -20 has homeX 300 and x 280.
  if (row.addScrollX) x += g_scrollX;
  // Comes last so that it can overwrite any value from the table, and is given the asked kind
  // because kind may have been replaced by now.
  Extras(kind_, angle_);
}

// What the table does not say by itself: values that depend on the scene,
// on the spawn point or on several draws.
void Enemy::Extras(int32_t asked, float angleArg) {
  // Works on the asked kind, which still tells 313 from 300 and 84 from 81. Everything set here
  // replaces what the row gave.
  switch (asked) {
    case 16: {  // the drone's target near an edge, then its velocity
      if (std::rand() % 2 == 1) {
        // First half of the draws: a target near the left or right edge. Results of 0 to 59 stay
        // as they are, and -60 to -1 wrap round to 580 to 639. The height is free.
        homeX = static_cast<float>(std::rand() % 120 - 60);
        if (homeX < 0.0f) homeX += 640.0f;
        homeY = static_cast<float>(std::rand() % 480);
      } else {
        // The other half: the same folding for the top and bottom edges, giving a y of 0 to 59 or
        // 420 to 479 with a free x.
        homeY = static_cast<float>(std::rand() % 120 - 60);
        if (homeY < 0.0f) homeY += 480.0f;
        homeX = static_cast<float>(std::rand() % 640);
      }
      const float a = AimAngle(x, y, homeX, homeY);
      // Needs speed from the row and the target set above; the velocity is fixed here and has a
      // length equal to speed, 4 for this kind.
      velX = speed * std::cos(a);
      velY = speed * std::sin(a);
      break;
    }
    case 33:  // waits above the screen for as many frames as its spawn y
      // Must read y before the next line moves the craft above the screen. Spawned at y 120 it
      // waits 120 frames, and homeY still holds 120 because the row's Home::Spawn has already
      // saved it.
      counter = static_cast<int32_t>(y);
      y = -16.0f;
      break;
    case 70:
      // The stretched shadow is worked out from the scales, which suits this kind's 3.0 by 3.5
      // picture.
      if (g_stageNo == STAGE_3) shadowMode = 7;
      PlaySe(SE_DASH1, 0, 1);
      break;
    case 81:
    case 82:
    case 83:
    case 84:
      if (g_stageNo == STAGE_3) {
        for (const LayerStage3& l : kLayersStage3) {
          // Only the entry of this layer's own variant is applied. The type becomes TASK_DECOR but
          // enemyClass stays 12, the value that the death and contact code goes by.
          if (l.variant != variant) continue;
          speed = l.speed;
          scaleX = scaleY = l.scale;
          shadowMode = 0;
          type = TASK_DECOR;
          angle = kLayerAngleStage3;
        }
      }
      // Tests the asked kind, since the carried one is 81 for all four layers. The three enemies
      // created here are asked for as 83, 82 and 81, fail this test in their own constructors, and
      // so the nesting ends after one level.
      if (asked == 84 && (g_stageNo == STAGE_2 || g_stageNo == STAGE_3)) {
        const float priority = g_stageNo == STAGE_2 ? 0.4f : 0.36f;
        for (const LowerLayer& l : kLowerLayers) TaskNew<Enemy>(priority, l.kind, x, y + l.dy, 0.0f);
      }
      break;
    case 86:
      // Replaces the 0 to 9 drawn from the row, so in stage 6 this kind begins with a far longer
      // fire timer.
      if (g_stageNo == STAGE_6) fireTimer = 9999;
      break;
    case 200:  // an angle in degrees around its carrier
      counter = static_cast<int32_t>(x);
      break;
    // maxHp is set together with hp, as in the constructor, so the enemy still starts at full
    // strength.
    case 205: hp = maxHp = CoreHp(); break;
    case 220:
    case 221:
    case 222:
    case 223:
    case 224:
      // An angle argument of 0 means "none given" and leaves the row's angle in place.
      if (angleArg != 0.0f) angle = angleArg;
      break;
    case 313:
      // In scenes numbered 100 and up the craft crawls at 0.5 to 0.59, elsewhere it rushes past at
      // 6.5 to 6.89. Either way one number is drawn here and one for the scale, which comes out at
      // 1.2 to 1.59.
      speed = g_stageNo >= 100 ? 0.5f + static_cast<float>(std::rand() % 10) / 100.0f
                               : 6.5f + static_cast<float>(std::rand() % 40) / 100.0f;
      scaleX = scaleY = 1.2f + static_cast<float>(std::rand() % 40) / 100.0f;
      if (g_stageNo == STAGE_2) shadowMode = 6;
      if (g_stageNo >= 100) counter2 = std::rand() % 500;
      break;
    case 310:
      if (g_stageNo == STAGE_2) shadowMode = 6;
      break;
    case 320:
      // Before frame 10000 the speed is 1.0 to 2.9 whatever the scroll; from then on it is half
      // the scroll speed plus 0 to 3.9. The two scales are drawn separately, 0.3 to 0.7 each, so
      // the pieces differ in shape as well as size.
      speed = g_stageFrame < 10000 ? static_cast<float>(std::rand() % 20) / 10.0f + 1.0f
                                   : g_scrollSpeed * 0.5f + static_cast<float>(std::rand() % 40) / 10.0f;
      scaleX = static_cast<float>(std::rand() % 5) / 10.0f + 0.3f;
      scaleY = static_cast<float>(std::rand() % 5) / 10.0f + 0.3f;
      break;
    case 652:
      // Minus 45 degrees points up and to the right: about (2.12, -2.12), whose length 3 equals
      // the speed in the row. Change both together.
      velX = 3.0f * std::cos(-kPi / 4.0f);
      velY = 3.0f * std::sin(-kPi / 4.0f);
      break;
    default: break;
  }
}

// Sets one field by number for callers that hold the enemy as a plain task. An unknown number
// changes nothing, and the value is stored without a range check.
void Enemy::SetParam(int32_t which, int32_t value) {
  switch (which) {
    case 1: state = value; break;
    case 2: variant = value; break;
    case 3: param = value; break;
    case 4: enemyClass = value; break;
    default: break;
  }
}

// ---------------------------------------------------------------------------

void Enemy::Draw(SpriteBatch* sprite) {
  uint32_t colour;
  if (state == STATE_HIT) {
    colour = 0xFFFF0000u;
    // Drawing is what ends the hit state, so it lasts until the next Draw and not for a set time.
    // The state from before the hit is not remembered: the enemy goes on in STATE_NORMAL.
    state = STATE_NORMAL;  // one red frame per hit
  } else if (state == STATE_BURNING) {
    // Unlike a hit this state is not reset here, so the enemy stays red for as long as something
    // keeps it burning.
    colour = 0xFFFF0000u;
  } else {
    colour = Argb(alpha, red, green, blue);
  }

  const Rect src = SrcRect(srcRect);
  // The centre is in unscaled source pixels: a 32 by 32 picture gives (16, 16) whatever its scale.
  float cx = (srcRect[2] - srcRect[0]) / 2.0f;
  float cy = (srcRect[3] - srcRect[1]) / 2.0f;
  for (const PieceCentre& p : kPieceCentres) {
    if (p.kind != kind) continue;
    cx = p.x;
    if (p.y >= 0.0f) cy = p.y;
  }

  // Drawn before everything else so that the shadow lies under the exhaust and the body.
  if (shadowMode != 0) {
    float sx = scaleX;
    float sy = scaleY;
    float ox = 0.0f;
    float oy = 0.0f;
    if (shadowMode == kShadowStretched) {
      // The offset grows with the size, as if a larger craft flew higher. At scale 3.0 by 3.5 it
      // is 2 * 96 + 12 = 204 to the right and 2.5 * 32 + 12 = 92 down.
      ox = (scaleX - 1.0f) * 96.0f + 12.0f;
      oy = (scaleY - 1.0f) * 32.0f + 12.0f;
      // The shadow uses the inverse scale and shrinks as the craft grows, to a third of its width
      // at scale 3.
      sx = 1.0f / scaleX;
      // A mode outside the table, a negative one included, skips the lookup and puts the shadow
      // directly under the sprite with offset 0. The bound check is what keeps the index inside
      // the array.
      sy = 1.0f / scaleY;
    } else if (shadowMode > 0 && shadowMode < static_cast<int32_t>(std::size(kShadowOffsets))) {
      ox = kShadowOffsets[shadowMode].x;
      oy = kShadowOffsets[shadowMode].y;
    }
    DrawSpriteTransformed(sprite, textureSlot, src, cx, cy, x / sx + ox, y / sy + oy, sx, sy, x + ox, y + oy, angle,
                          kShadowColour);
  }

  // Positions are handed over divided by the scale, so that position times scale is x again, while
  // the pivot is passed as x itself. Neither scale may be 0 here.
  const float px = x / scaleX;
  const float py = y / scaleY;
  // Draws one layer with the body's scale, angle and pivot, so overlays turn and grow with it. The
  // offsets are added to the divided position and so count in unscaled pixels: 30 at scale 0.5
  // ends up 15 away.
  const auto under = [&](int32_t slot, const Rect& r, float ccx, float ccy, float ox, float oy, uint32_t argb) {
    DrawSpriteTransformed(sprite, slot, r, ccx, ccy, px + ox, py + oy, scaleX, scaleY, x, y, angle, argb);
  };
  // The animation step comes from the stage clock and not from a counter in the enemy, so all
  // enemies with the same overlay flicker in step.
  const auto frameMod = [](uint32_t n) { return static_cast<int32_t>(g_stageFrame % n); };
  if (variant == 14) {
    const Rect r = RegionRect(sheets::enemy1::kFlameOverlay14, frameMod(3));
    // The flame is shifted 28 up, behind a craft that flies down the screen, and alternates
    // between alpha 0x80 on odd frames and 0x40 on even ones.
    under(TEX_ENEMY, r, 16, 16, 0, -28, Argb(frameMod(2) == 1 ? 0x80 : 0x40));
  } else if (variant == 15) {
    const Rect r = RegionRect(sheets::player1::kExhaustFlames, frameMod(5));
    // Kinds 300 to 310 get a white flame at half strength; the others with this variant, such as
    // 70 and 73, get a fainter green one.
    under(TEX_PLAYER, r, 16, 16, 0, 30, kind >= 300 && kind <= 310 ? 0x80FFFFFFu : 0x6040FF40u);
  } else if (variant == 16) {
    const Rect r = RegionRect(sheets::player1::kLargeCraftExhaustField, frameMod(3));
    // Eight columns of twelve rows, so one large craft costs 96 sprites a frame on top of its
    // body.
    for (int32_t dx = 0; dx <= 168; dx += 24) {
      for (int32_t dy = 0; dy <= 176; dy += 16) {
        // The row number fades the trail: alpha 128 at the craft down to 128 - 110 = 18 in the
        // twelfth row. More than twelve rows would soon take the value below 0 and wrap it in the
        // cast to a byte.
        const int32_t k = dy / 16;
        under(TEX_PLAYER, r, 8, 8, static_cast<float>(dx) - ExhaustShift(dx), static_cast<float>(dy) + 32.0f,
              Argb(static_cast<uint8_t>(128 - 10 * k)));
      }
    }
  }

  // The body follows the overlays so that it covers the root of the flames.
  under(textureSlot, src, cx, cy, 0, 0, colour);
  // These two turrets have a separate barrel, drawn over the body at the same place but turned by
  // turretAngle, so it can aim while the base keeps its own angle.
  if (kind == 80 || kind == 88) {
    DrawSpriteTransformed(sprite, textureSlot, RegionRect(sheets::enemy1::kGunBarrelOf80_88, 0), cx, cy, px, py, scaleX, scaleY, x, y, turretAngle,
                          colour);
  }

  if (state == STATE_ENTERING_GLOW) {
    // The glow is large while the craft is small and closes in as it grows: 3.5 at scale 0.65, 0.5
    // at scale 1.25. The factor reaches 0 at scale 1.35 and is a divisor below, so this state is
    // meant for smaller scales. The rotation also follows scaleX, which makes the glow turn as the
    // craft grows.
    const float gx = (1.25f - scaleX) * 5.0f + 0.5f;
    const float gy = (1.25f - scaleY) * 5.0f + 0.5f;
    DrawSpriteTransformed(sprite, TEX_LIFEBAR, RegionRect(sheets::lifebar1::kEnteringGlow, 0), 32, 32, x / gx, y / gy, gx, gy, x, y, scaleX + 0.32f,
                          Argb(static_cast<uint8_t>(glowAlpha)));
  }
}

// ---------------------------------------------------------------------------

void Enemy::Damage(TaskEx* target, float amount) {
  // A deleted task has had its end already; hitting it again would count
  // its death twice.
  if (target == nullptr || !target->alive) return;
  // Clamps at exactly 0, which is why the comparisons with 0.0f below are reliable. With 1.5 hp
  // and hits of 1 the first leaves 0.5 and a red frame, the second gives 0 and leads to a death.
  target->hp = target->hp > amount ? target->hp - amount : 0.0f;
  if (target->hp != 0.0f) {
    // A hit of amount 0 passes through without the red frame and without touching the state.
    if (amount != 0.0f) target->state = STATE_HIT;
    return;
  }
  // Comes before any of the deaths: these kinds stay alive at hp 0, and a further hit simply ends
  // here again.
  if (EndsOnItsOwn(target->kind)) return;
  auto* self = dynamic_cast<Enemy*>(target);
  if (self == nullptr) return;  // other classes end in their own update
  // May be null when the scene has no score task; each death checks for that before it adds
  // points, and the rest of the death runs all the same.
  TaskEx* score = TaskFind<TaskEx>(TASK_SCORE, 0);
  // The class is tested before the kind, so an enemy of class 10 to 19 dies as a large one even if
  // FightsAsBoss would accept its kind.
  if (InClassRange(self->enemyClass, 10, 19)) {
    self->DieLarge(score);
  } else if (FightsAsBoss(self->kind)) {
    self->DieBossLike(score);
  } else {
    self->DieOrdinary(score);
  }
}

void Enemy::DieLarge(TaskEx* score) {
  PlaySe(SE_BOMB05, 0, 1);
  if (enemyClass != 12 && score != nullptr)
    static_cast<Score*>(score)->AddPoints(static_cast<uint32_t>(scoreValue), 0, x, y);
  // The blast appears at the anchor and the points at the current position. The table rows of
  // classes 10 to 12 use Home::Spawn, so homeX and homeY really are a place for them; a row of
  // these classes with another home would explode somewhere else.
  TaskNew<Explosion>(0.5f, EXPLOSION_LARGE, homeX, homeY, 1.0f, 1.0f);
  // Covers all four layers, as kinds 82 to 84 carry the kind 81 too. Each destroyed layer adds 1
  // to g_bossStartFrame, so a whole stack adds 4.
  if (kind == 81) {
    g_bossStartFrame += 1;
    ExplosionRing(EXPLOSION_LARGE, homeX, homeY, 1.25f, 0.5f);
  }
  Delete();
}

// Adds the boss effects and the multiplied award, then leaves the common part of the death to
// DieOrdinary. Deletion happens there, so this method must not delete the enemy itself.
void Enemy::DieBossLike(TaskEx* score) {
  ExplosionRing(EXPLOSION_SMALL, x, y, 1.25f, 0.5f);
  PlaySe(SE_BOMB02, 0, 1);
  TaskNew<EnemyShot>(0.55f, SHOT_FLASH, x, y, 0.0f, 1.0f, 0, 0.0f);
  ApplyBossKillMultiplier(scoreValue, x, y + 32.0f);  // the phase, the multiplier and its pop-up
  if (score != nullptr) static_cast<Score*>(score)->AddPoints(static_cast<uint32_t>(scoreValue), 1, x, y);
  DieOrdinary(nullptr);  // its class is 2: no second award
}

void Enemy::DieOrdinary(TaskEx* score) {
  // The ring is left out in one case only: on easy from stage frame 9500 on.
  if (kind == 12 && (g_difficulty != DIFF_EASY || g_stageFrame < 9500)) {
    // Sixteen shots 22.5 degrees apart close the full circle of 360, so changing one number means
    // changing the other.
    for (int i = 0; i < 16; ++i)
      TaskNew<EnemyShot>(0.67f, SHOT_SPINNER, x, y, static_cast<float>(i) * 22.5f * kDeg, 1.0f, 0, 0.0f);
  }
  // Scenes numbered 100 and up have neither the sound nor the points; the explosion below is still
  // shown.
  if (g_stageNo < 100) {
    PlaySe(SE_BOMB05, 0, 1);
    // Class 2, the missiles among others, pays nothing here whatever its row says in points.
    if (enemyClass != 2 && score != nullptr)
      static_cast<Score*>(score)->AddPoints(static_cast<uint32_t>(scoreValue), 0, x, y);
  }
  TaskNew<Explosion>(0.651f, EXPLOSION_SMALL, x, y, 1.25f, 1.25f);
  PartingShot();
  if (kind == 321 || kind == 322) g_bossStartFrame += 1;
  // Returns before Delete, so the wreck remains alive with 0 hp. What sets it apart from a
  // fighting enemy is the new type and state, and CollidePlayer ignores it because of
  // STATE_ENTERING.
  if (kind == 207) {
    type = TASK_DECOR;  // a wreck; its update goes on
    state = STATE_ENTERING;
    return;
  }
  Delete();
}

void Enemy::PartingShot() {
  if (g_difficulty != DIFF_HARD || g_stageNo == STAGE_ENDING1 || g_stageNo == STAGE_6) return;
  for (int32_t k : kNoPartingShot) {
    if (kind == k) return;
  }
  if (PlayerOutsideRange(*this, 160.0f) != 1) return;
  TaskInfo ship;
  if (!ShipInfo(&ship)) return;
  if (!(std::fabs(ship.y - y) > 256.0f || std::fabs(ship.x - x) > 320.0f)) return;
  const float d = static_cast<float>(std::rand() % 11 - 5) * kDeg;
  const float s = static_cast<float>(std::rand() % 4 + 3);
  TaskNew<EnemyShot>(0.67f, SHOT_SMALL, x, y, AimAngle(x, y, ship.x, ship.y) + d, s + d, 0, 0.0f);
}

// ---------------------------------------------------------------------------

void Enemy::CollidePlayer() {
  // Background craft (class 1), class 4 and the ground and large classes 10 to 19 never touch the
  // ship. An enemy that must ram the player needs a class outside these.
  if (enemyClass == 1 || enemyClass == 4 || InClassRange(enemyClass, 10, 19)) return;
  // An enemy that is still entering, or marked as without contact, passes through the ship and the
  // pods alike.
  if (state == STATE_ENTERING || state == STATE_ENTERING_GLOW || state == STATE_NO_CONTACT) return;

  ForEachShipHit(*this, [this](TaskEx& ship) {
    static_cast<Player&>(ship).Damage(kDamageHeavy);
    // The enemy takes the same heavy damage through Damage, so a ram that kills it runs the usual
    // death with its points and explosion.
    Damage(this, kDamageHeavy);
    return true;
  });

  if (g_stageNo != STAGE_BONUS) return;
  for (option& pod : TasksOf<option>(TASK_OPTION)) {
    // Only the bonus pods collide with enemies; other options are passed over.
    if (pod.kind != OPTION_POD_BONUS) continue;
    TaskInfo info;
    pod.GetInfo(&info);
    if (!TaskHitTest(*this, info)) continue;
    pod.Damage(kDamageHeavy);
    // A pod never kills: at 0 the enemy flies on and dies at its next hit.
    if (hp != 0.0f) {
      // Lowers hp directly and not through Damage, so a pod's touch gives no red frame, no points
      // and no explosion. The test above keeps hp that is already 0, for example after ramming the
      // ship, from going negative.
      hp -= 1.0f;
      if (hp == 0.0f) break;
    }
  }
}

// Measures a square and not a circle, each axis by itself. With range 160 a ship at (150, 150)
// from the enemy counts as inside although it is about 212 away, and one at (100, -170) as
// outside. Without a ship the result is 0, the same as for a ship in range, so a caller that needs
// the ship must ask ShipInfo too.
int PlayerOutsideRange(const TaskEx& enemy, float range) {
  TaskInfo ship;
  if (!ShipInfo(&ship)) return 0;
  const float dx = ship.x - enemy.x;
  const float dy = ship.y - enemy.y;
  return (dx > range || dx < -range || dy > range || dy < -range) ? 1 : 0;
}
