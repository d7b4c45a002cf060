/*
 * Plays the picture scenes between the escape and the game-over screen from constant tables: each
 * ending pairs a SceneSetup (sheets, speed, timeline) with an EndingRules, and its constructor
 * hands both to Ending before placing any objects or craft of its own. Ending::Update runs the
 * timeline, then the extra events, decides on the fade-out, lets the hand-over act and only then
 * counts the frame and moves the backdrop. g_stageFrame, zeroed on construction, is the clock for
 * all of this, while g_scrollSpeed drives both the backdrop and the sparks. Ending8 replaces
 * Update and Draw, so it has neither timeline nor scrolling.
 */
#include "scenes/endings/endings.h"

#include <cstdlib>

#include "combat/enemies/control_enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/enemies/explosion.h"
#include "core/data/sheets/backgrounds.h"
#include "core/data/sheets/bosses.h"
#include "core/data/sheets/tiles.h"
#include "core/data/sheets/ui.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "platform/sprite.h"
#include "scenes/endings/ending1.h"
#include "scenes/front/fade.h"
#include "scenes/stages/object.h"
#include "scenes/stages/stage_bg.h"

namespace {

// Gives 0 to 639, the width of the screen. It draws from the shared std::rand sequence, so adding
// or reordering calls changes what the later draws yield.
int32_t RandX() { return std::rand() % 640; }

// The priorities of the ambient effects (ending 5 has its own).
struct AmbientPriorities {
  float spark, explosion, streak;
};
constexpr AmbientPriorities kAmbient{0.35f, 0.41f, 0.39f};
constexpr AmbientPriorities kAmbient5{0.301f, 0.31f, 0.39f};

void Spark(float priority) {
  const int32_t x = RandX();
  // Adds 0.0 to 1.9 to the scroll speed, so no spark gets less than the scroll itself: at speed
  // 3.0 the range is 3.0 to 4.9.
  const float v = static_cast<float>(std::rand() % 20) / 10.0f + g_scrollSpeed;
  TaskNew<EnemyShot>(priority, SHOT_FALL, static_cast<float>(x), 0.0f, 0.0f, v, 0, 0.0f);
}

// Rule A: a spark on one frame in ten.
void RuleA(Scene&) {
  if (std::rand() % 10 == 7) Spark(kAmbient.spark);
}

// Rule B: sparks on 9 frames in 50, streaks on 5, a small explosion on 1.
void RuleBWith(const AmbientPriorities& p) {
  // One draw decides all three effects: 41 to 49 give a spark, 0 to 4 a streak, and 1 an
  // explosion. As 1 is also below 5, an explosion always comes with a streak on the same frame.
  const int32_t r = std::rand() % 50;
  if (r > 40) Spark(p.spark);
  if (r == 1) {
    const int32_t x = RandX();
    const int32_t y = std::rand() % 480;
    TaskNew<Explosion>(p.explosion, EXPLOSION_SMALL, static_cast<float>(x), static_cast<float>(y), 0.2f, 0.2f);
  }
  if (r < 5) {
    const int32_t x = RandX();
    const int32_t y = std::rand() % 480;
    const int32_t a = std::rand() % 10;
    TaskNew<EnemyShot>(p.streak, SHOT_STREAK, static_cast<float>(x), static_cast<float>(y), static_cast<float>(a),
                       8.0f, 0, 0.0f);
  }
}
void RuleB(Scene&) { RuleBWith(kAmbient); }
void RuleB5(Scene&) { RuleBWith(kAmbient5); }

// An object at (x, y) with its scale (or parameter) at a priority.
struct Placed {
  float x, y, scale, priority;
};
// Rows keep the priority last, though TaskNew takes it first. Whole numbers may stand in a row
// only as constants, since brace initialization refuses to narrow an int variable to float.
void PlaceAll(int32_t kind, std::initializer_list<Placed> rows) {
  for (const Placed& p : rows) TaskNew<Object>(p.priority, kind, p.x, p.y, p.scale);
}

struct Craft {
  int32_t kind;
  float x, y, angle, priority;
};
void CraftAll(std::initializer_list<Craft> rows) {
  for (const Craft& c : rows) SpawnEnemy(c.priority, c.kind, c.x, c.y, c.angle);
}

// The setup keeps only views of the two tables, so these must have static storage, as the
// constexpr arrays here do. Brightness 224 becomes the grey in the Draw methods' colour, and the
// play phase is the starting phase for every ending.
constexpr SceneSetup Setup(int32_t stageNo, float speed, std::span<const SceneSheet> sheets,
                           std::span<const TimelineRow> timeline) {
  SceneSetup s;
  s.stageNo = stageNo;
  s.brightness = 224;
  s.scrollSpeed = speed;
  s.progressStage = 0;
  s.startPhase = PHASE_PLAY;
  s.placeShip = 0;
  s.keepsPlayState = 1;
  s.sheets = sheets;
  s.timeline = timeline;
  return s;
}

// ---- Ending 2: the battleship blows up over the clouds ----

constexpr SceneSheet kSheets2[] = {
    {TEX_BG_A, &sheets::senkan1::kSheet}, {TEX_BG_D, &sheets::ending1_3::kSheet},
    {TEX_BG_E, &sheets::bg5_1::kSheet},   {TEX_BG_F, &sheets::bg5_3::kSheet},
};
constexpr TimelineRow kTimeline2[] = {
    {0, RuleA, kEveryFrameOn},
    {0,
     [](Scene&) {
       // Each priority is 0.752 plus a hundredth of the scale (scale 0.2 gives 0.754), so the
       // banks are ordered by their size. Keep the two in step when changing a row.
       PlaceAll(OBJ_CLOUD_BANK, {{80, 150, 0.04f, 0.7524f},
                                 {-110, 210, 0.05f, 0.7525f},
                                 {-40, 180, 0.03f, 0.7523f},
                                 {280, 140, 0.05f, 0.7525f},
                                 {220, 240, 0.1f, 0.753f},
                                 {120, 220, 0.2f, 0.754f},
                                 {350, 210, 0.15f, 0.7535f}});
     }},
    // The climbing band of small explosions, as in the escape.
    {1001,
     [](Scene&) {
       const int32_t x = RandX();
       // The band rises one pixel every ten frames: at frame 1001 y lies between 281 and 380, at
       // frame 1300 between 251 and 350. The unsigned frame is divided and cast before the
       // subtraction, which keeps the result signed.
       const int32_t y = 480 - std::rand() % 100 - static_cast<int32_t>(g_stageFrame / 10u);
       const float s = static_cast<float>(std::rand() % 10) / 10.0f;
       TaskNew<Explosion>(0.41f, EXPLOSION_SMALL, static_cast<float>(x), static_cast<float>(y), s, s);
     },
     3149},
};

// ---- Ending 3: the fleet parked on the coast ----

constexpr SceneSheet kRocketSheets[] = {
    {TEX_BG_D, &sheets::mother1_2::kSheet},
    {TEX_BG_E, &sheets::bg5_1::kSheet},
    {TEX_BG_F, &sheets::ending1_1::kSheet},
};
// Four of the 200 possible draws make a craft, so one appears about every 50 frames, entering at
// the bottom edge. The draws in the table differ, so a frame brings at most one; kind 300 alone
// goes at 0.41.
void Craft3(Scene&) {
  const int32_t r = std::rand() % 200;
  constexpr int32_t kByDraw[][2] = {{10, 300}, {20, 301}, {30, 302}, {40, 303}};
  for (const auto& row : kByDraw) {
    if (r != row[0]) continue;
    const int32_t x = RandX();
    SpawnEnemy(row[1] == 300 ? 0.41f : 0.441f, row[1], static_cast<float>(x), 480.0f, 0.0f);
  }
}
constexpr TimelineRow kTimeline3[] = {
    {0, RuleA, kEveryFrameOn},
    {0, Craft3, kEveryFrameOn},
    {350, [](Scene& s) { s.ShowMessage(31, 0.0f, 340.0f, 520, 2, 1); }},
    {450, [](Scene&) { TaskNew<Object>(0.49f, OBJ_ROCKET_B, 220.0f, 780.0f, 1.2f); }},
};

// ---- Ending 4: more rockets lifting ----

constexpr TimelineRow kTimeline4[] = {
    {0, RuleB, kEveryFrameOn},
};

// ---- Ending 6: the ship flies home, or the pilot is missed ----

constexpr SceneSheet kSheets6[] = {
    {TEX_BOSS, &sheets::ending1_2::kSheet},
    {TEX_BG_D, &sheets::mother1_2::kSheet},
    {TEX_BG_E, &sheets::bg5_1::kSheet},
    {TEX_BG_F, &sheets::ending1_1::kSheet},
};
// The two outcomes exclude each other: the rows at 0 and 250 act only if the ship escaped, the row
// at 500 only if it was lost. EscapeLost is asked when the row fires, not when the table is built.
constexpr TimelineRow kTimeline6[] = {
    {0, RuleB, kEveryFrameOn},
    {0,
     [](Scene&) {
       if (!EscapeLost()) TaskNew<Object>(0.75f, OBJ_FLYBY, 184.0f, 432.0f, 0.4f);
     }},
    {250,
     [](Scene&) {
       if (!EscapeLost()) TaskNew<StageBG>(0.65f, SBG_CLOSING, 256.0f, 180.0f, 0.2f, 255);
     }},
    {500,
     [](Scene& s) {
       if (EscapeLost()) s.ShowMessage(34, 24.0f, 100.0f, 700, 1, 0);
     }},
};

// ---- Ending 5: the launch ----

void Rocket5(float x, float scale) { TaskNew<Object>(0.45f, OBJ_ROCKET, x, 780.0f, scale); }
constexpr TimelineRow kTimeline5[] = {
    {0, RuleB5, kEveryFrameOn},
    {400, [](Scene&) { Rocket5(340.0f, 1.0f); }},
    {401,
     [](Scene&) {
       // From 3.5 the speed gains 0.01 a frame and nears 6 after some 250 frames, around frame
       // 651; the last step may pass 6 by less than 0.01. The sparks speed up with it, because
       // Spark adds g_scrollSpeed.
       if (g_scrollSpeed < 6.0f) g_scrollSpeed += 0.01f;
     },
     kEveryFrameOn},
    {450, [](Scene&) { Rocket5(140.0f, 1.2f); }},
    {650, [](Scene&) { Rocket5(400.0f, 1.3f); }},
    {750, [](Scene&) { Rocket5(600.0f, 1.1f); }},
    {950, [](Scene&) { Rocket5(250.0f, 1.4f); }},
    {1050, [](Scene&) { TaskNew<Object>(0.45f, OBJ_ROCKET_B, 400.0f, 880.0f, 1.8f); }},
    // Under the darkening screen, 30 frames into the fade-out.
    {1250, [](Scene&) { Rocket5(180.0f, 1.3f); }},
};

// ---- Ending 7: the staff roll ----

constexpr SceneSheet kSheets7[] = {
    {TEX_BG_A, &sheets::staff2::kSheet},   {TEX_BG_B, &sheets::count_4::kSheet},
    {TEX_BG_C, &sheets::staff3::kSheet},   {TEX_BOSS, &sheets::title_c2::kSheet},
    {TEX_BG_D, &sheets::ending1_3::kSheet}, {TEX_BG_E, &sheets::bg5_1::kSheet},
    {TEX_BG_F, &sheets::bg5_3::kSheet},
};
constexpr TimelineRow kTimeline7[] = {
    {0, RuleA, kEveryFrameOn},
};

// One event of the roll at T + offset.
struct RollEvent {
  int32_t offset;
  void (*event)();
};
// Offsets count from Shift(), which can change during the scene, so these events cannot stand in
// the fixed timeline. A row's index is its bit in Ending7::fired; the rows need not be sorted,
// since each one is tested on every update.
constexpr RollEvent kRoll[] = {
    {350, [] { TaskNew<StageBG>(0.755f, SBG_STAFF_WIDE, -256.0f, 350.0f, 0.325f, 255); }},
    {600, [] { TaskNew<Object>(0.412f, OBJ_TITLE_PICTURE, 350.0f, -200.0f, 2.0f); }},
    {805, [] { TaskNew<Object>(0.7f, OBJ_WHITE_FLASH, 320.0f, 240.0f, 1.5f); }},
    {1500,
     [] {
       // After a lost escape the craft are left out, yet the event still counts as fired and is
       // not tried again.
       if (EscapeLost()) return;
       CraftAll({{301, 200, 430, 0, 0.41f}, {301, 210, 440, 0, 0.441f}, {302, 214, 450, 0, 0.441f},
                 {301, 182, 465, 0, 0.441f}});
     }},
    {1600,
     [] {
       if (EscapeLost()) return;
       CraftAll({{301, 190, 430, 0, 0.41f}, {301, 230, 480, 0, 0.441f}, {302, 264, 450, 0, 0.441f},
                 {301, 322, 465, 0, 0.441f}});
     }},
    {1750, [] { TaskNew<StageBG>(0.755f, SBG_STAFF_RIGHT, -224.0f, 350.0f, 0.325f, 255); }},
    {2650, [] { TaskNew<StageBG>(0.755f, SBG_STAFF_LEFT, -32.0f, 350.0f, 0.325f, 255); }},
};
// fired has 32 bits; shifting it by 32 or more would be undefined.
static_assert(sizeof(kRoll) / sizeof(kRoll[0]) <= 32);

// ---- Ending 8: the last picture ----

constexpr SceneSheet kSheets8[] = {
    {TEX_BG_D, &sheets::staff4::kSheet},
};

constexpr SceneSetup kSetup2 = Setup(STAGE_ENDING2, 3.0f, kSheets2, kTimeline2);
constexpr SceneSetup kSetup3 = Setup(STAGE_ENDING3, 1.0f, kRocketSheets, kTimeline3);
constexpr SceneSetup kSetup4 = Setup(STAGE_ENDING4, 3.0f, kRocketSheets, kTimeline4);
constexpr SceneSetup kSetup6 = Setup(STAGE_ENDING6, 1.0f, kSheets6, kTimeline6);
constexpr SceneSetup kSetup5 = Setup(STAGE_ENDING5, 3.5f, kRocketSheets, kTimeline5);
constexpr SceneSetup kSetup7 = Setup(STAGE_ENDING7, 0.5f, kSheets7, kTimeline7);
constexpr SceneSetup kSetup8 = Setup(STAGE_ENDING8, 3.0f, kSheets8, {});

constexpr EndingRules kRules2{1300, 1};
constexpr EndingRules kRules3{850, 0};
constexpr EndingRules kRules4{1600, 0};
constexpr EndingRules kRules6{1200, 0};
constexpr EndingRules kRules5{1220, 0};
constexpr EndingRules kRules7{0, 0};  // the roll's end moves with T
constexpr EndingRules kRules8{500, 0};

}  // namespace

Ending::Ending(SceneId id, int32_t mode, const SceneSetup& setup, const EndingRules& rules) noexcept
    : Scene(id, mode, setup), endFrame(rules.endFrame), stepLessTwo(rules.stepLessTwo) {
  x = 320.0f;
  y = 240.0f;
  angle = 0.0f;
  alpha = 255;
  g_scrollX = 0.0f;
  counter = 0;
  counter2 = -18;  // the backdrop's fixed offset: there is no ship to follow
  // The frame numbers in the timelines, the rules and the roll count from this zero. Without it a
  // count left over from the scene before could already lie past endFrame, and the equality in
  // EndsNow would not be met.
  g_stageFrame = 0;
  g_stagePhase = PHASE_PLAY;
  SetFadeState(FADE_IN);
}

// Equality matters: this holds on one frame, and the phase carries the fade from there. With >=
// the base Update would write PHASE_FADE_OUT again on each later update and undo the phases that
// the hand-over moves on to.
bool Ending::EndsNow() const { return g_stageFrame == endFrame; }

void Ending::Update() {
  // Both event sources run before CountFrame, so they see the same frame number as the end test
  // below.
  RunTimeline();
  RunOwnEvents();
  if (EndsNow() || g_stagePhase == PHASE_BOSS_DESTROYED || g_stagePhase == PHASE_TALLY) {
    g_stagePhase = PHASE_FADE_OUT;
  }
  // On a stop the frame is not counted and the backdrop stays where it is.
  if (RunHandOver() == HANDOVER_STOP) return;
  if (g_stageFrame < kEscapeWrapUntil) {
    for (float& fy : farY) {
      // A copy is 512 pixels tall, so at centre 768 its top edge is at 512, below the screen.
      // Going back 1023 instead of 1024 makes it overlap the other copy by one row: with the
      // copies at 768 and 256, the first lands at -255 and its lower edge at 1, while the other
      // starts at 0.
      if (fy >= 768.0f) fy -= 1023.0f;
    }
  }
  CountFrame();
  // The test is on the scroll speed, not on the step: at speed 0 ending 2 would otherwise drift
  // upwards by 2 a frame. At its usual 3.0 its backdrop moves 1 pixel while the sparks still use
  // the full speed.
  if (g_scrollSpeed != 0.0f) {
    const float step = stepLessTwo != 0 ? g_scrollSpeed - 2.0f : g_scrollSpeed;
    for (float& fy : farY) fy += step;
  }
}

void Ending::Draw(SpriteBatch* sprite) {
  const Rect whole{0, 0, 512, 512};
  const uint32_t colour = Argb(static_cast<uint8_t>(alpha), brightness & 0xFF, brightness & 0xFF, brightness & 0xFF);
  // The position is divided by the scale before it is passed on: (320 - 18) / 1.4 is about 215.7.
  // py goes in undivided, which comes to the same only while bgScaleY is 1.0.
  const float px = (x + static_cast<float>(counter2)) / bgScaleX;
  for (float py : farY) {
    DrawSpriteTransformed(sprite, TEX_BG_E, whole, 256.0f, 256.0f, px, py, bgScaleX, bgScaleY, x, y, angle, colour);
  }
}

Ending2::Ending2(int32_t mode) noexcept : Ending(SCENE_ENDING2, mode, kSetup2, kRules2) {
  // The battleship picture and its glow; they blow up from frame 95.
  TaskNew<Object>(0.412f, OBJ_WRECK_PICTURE, 330.0f, 140.0f, 1.5f);
  TaskNew<Object>(0.413f, OBJ_WRECK_GLOW_BIG, 330.0f, 140.0f, 1.5f);
}

Ending3::Ending3(int32_t mode) noexcept : Ending(SCENE_ENDING3, mode, kSetup3, kRules3) {
  // The parked battleships (the angle is their draw angle).
  CraftAll({{223, 110, 280, 0.43f, 0.4f},
            {223, 450, 330, 0.52f, 0.4f},
            {223, 250, 140, 0.43f, 0.4f},
            {222, 550, 430, 0.45f, 0.41f},
            {221, 140, 200, 0.47f, 0.42f},
            {220, 28, 312, 0.42f, 0.43f},
            {220, 510, 500, 0.48f, 0.43f},
            {220, 360, 630, 0.44f, 0.43f},
            {224, 280, 140, 0.42f, 0.44f}});
  // The background craft.
  CraftAll({{300, 328, 420, 0, 0.41f},
            {301, 378, 460, 0, 0.441f},
            {302, 128, 480, 0, 0.441f},
            {303, 578, 450, 0, 0.441f},
            {313, 228, 280, 0, 0.7f},
            {313, 428, 380, 0, 0.7f},
            {313, 128, 140, 0, 0.7f}});
  // The rockets; they lift off after frame 400.
  PlaceAll(OBJ_ROCKET, {{320, 500, 0.5f, 0.482f}, {120, 200, 0.8f, 0.483f}, {520, 400, 0.4f, 0.481f}});
}

Ending4::Ending4(int32_t mode) noexcept : Ending(SCENE_ENDING4, mode, kSetup4, kRules4) {
  // Here the priority is 0.45 plus a hundredth of the scale: scale 0.5 gives 0.455, so larger
  // rockets have higher priorities.
  PlaceAll(OBJ_ROCKET, {{320, 500, 0.5f, 0.455f},
                        {120, 200, 0.3f, 0.453f},
                        {520, 400, 0.4f, 0.454f},
                        {20, 120, 0.1f, 0.451f},
                        {52, 260, 0.1f, 0.451f},
                        {120, 380, 0.1f, 0.451f},
                        {210, 430, 0.1f, 0.451f},
                        {340, 350, 0.2f, 0.452f},
                        {430, 270, 0.2f, 0.452f},
                        {560, 110, 0.2f, 0.452f},
                        {580, 50, 0.2f, 0.452f}});
}

// Nothing is placed here, because what appears depends on EscapeLost and is left to the timeline.
Ending6::Ending6(int32_t mode) noexcept : Ending(SCENE_ENDING6, mode, kSetup6, kRules6) {}

Ending5::Ending5(int32_t mode) noexcept : Ending(SCENE_ENDING5, mode, kSetup5, kRules5) {
  // Its own spawner: the background craft of its script.
  CreateSpawner(STAGE_ENDING5);
  // The priorities follow the scale as in ending 4 (1.2 gives 0.462). The rockets of the timeline
  // share 0.45 whatever their scale, which is below all of these.
  PlaceAll(OBJ_ROCKET, {{320, 500, 1.2f, 0.462f},
                        {120, 200, 1.0f, 0.46f},
                        {520, 400, 0.8f, 0.458f},
                        {80, 200, 0.1f, 0.451f},
                        {160, 500, 0.1f, 0.451f},
                        {320, 100, 0.2f, 0.452f},
                        {620, 400, 0.2f, 0.452f},
                        {220, 300, 0.3f, 0.453f},
                        {420, 100, 0.3f, 0.453f}});
}

Ending7::Ending7(int32_t mode) noexcept : Ending(SCENE_ENDING7, mode, kSetup7, kRules7) {
  // The far battleship picture; it explodes during the roll.
  TaskNew<Object>(0.412f, OBJ_WRECK_PICTURE, 330.0f, 120.0f, 0.5f);
}

// More lag makes the events come earlier: lag 0 gives 35, lag 100 gives -65, and from lag 135 on
// the result stays at -100. A negative lag delays them, up to 120.
int32_t Ending7::Shift() {
  const int32_t t = kStaffLagBase - g_frameLag;
  return t < kStaffShiftMin ? kStaffShiftMin : t > kStaffShiftMax ? kStaffShiftMax : t;
}

// Since T can move between updates, an exact frame could be jumped over, hence >=. The phase test
// then keeps the fade from being started again once it has begun. With no lag the end is frame 35
// + 4680 = 4715.
bool Ending7::EndsNow() const {
  return g_stagePhase == PHASE_PLAY &&
         static_cast<int64_t>(g_stageFrame) >= static_cast<int64_t>(Shift()) + kStaffEnd;
}

void Ending7::RunOwnEvents() {
  const int32_t t = Shift();
  const int64_t frame = g_stageFrame;
  // The band of small explosions over the right half, narrowing as it
  // climbs; where it has no width left it stands at x 300.
  if (frame >= t + 101 && frame <= t + 549) {
    // With T at 35 the band starts at frame 136: h is 68, x runs from 300 to 531 and y from 313 to
    // 412. With T at 120 it lasts until frame 669, where the width is -34; the test for a positive
    // width also keeps rand() from a remainder by zero.
    const int32_t h = static_cast<int32_t>(g_stageFrame / 2u);
    const int32_t width = 300 - h;
    const int32_t bx = 300 + (width > 0 ? std::rand() % width : 0);
    const int32_t by = 480 - std::rand() % 100 - h;
    const float s = static_cast<float>(std::rand() % 10) / 50.0f;
    TaskNew<Explosion>(0.66f, EXPLOSION_SMALL, static_cast<float>(bx), static_cast<float>(by), s, s);
  }
  // The tumbling pieces: this threshold moves the other way with the lag.
  if (frame > 890 - t) {
    const int32_t px = RandX();
    const int32_t py = std::rand() % 32 - 64;
    TaskNew<Object>(0.699f, OBJ_TUMBLER, static_cast<float>(px), static_cast<float>(py), 1.0f);
  }
  for (uint32_t i = 0; i < sizeof(kRoll) / sizeof(kRoll[0]); ++i) {
    // The bit is what makes an event happen once, even if T rises again and its frame lies ahead
    // once more. If T drops suddenly, several events can be due in one update and run in table
    // order. With no lag the first comes at frame 385.
    if ((fired >> i & 1u) != 0u || frame < t + kRoll[i].offset) continue;
    fired |= 1u << i;
    kRoll[i].event();
  }
}

Ending8::Ending8(int32_t mode) noexcept : Ending(SCENE_ENDING8, mode, kSetup8, kRules8) {
  // The base default of 1.4 suits the wide backdrops; here it would stretch the small picture
  // sideways.
  bgScaleX = 1.0f;
  // A completed HARD game: every start stage of every difficulty, and HARD
  // from the menu from now on (the save file keeps both).
  if (g_difficulty == DIFF_HARD) {
    // Recorded on creation, before the first update, so it does not depend on the picture being
    // watched to its end.
    g_hardCleared = 1;
    g_stageReached = kAllStagesReached;
  }
}

// Only the fade-out and the hand-over remain from the base. The equality test matters even more
// here: the scene stays alive and goes on counting past endFrame, and >= would pull it out of
// PHASE_IDLE into another fade and hand-over.
void Ending8::Update() {
  if (g_stageFrame == endFrame || g_stagePhase == PHASE_BOSS_DESTROYED || g_stagePhase == PHASE_TALLY) {
    g_stagePhase = PHASE_FADE_OUT;
  }
  // In PHASE_NEXT_SCENE the hand-over creates the game-over screen, counts
  // the frame and leaves this scene in PHASE_IDLE beside it.
  if (RunHandOver() == HANDOVER_STOP) return;
  CountFrame();
}

// Draws a 64 by 64 picture about its centre (32, 32) in the middle of the screen; no moving copies
// are involved, so farY is unused here.
void Ending8::Draw(SpriteBatch* sprite) {
  const Rect whole{0, 0, 64, 64};
  const uint32_t colour = Argb(static_cast<uint8_t>(alpha), brightness & 0xFF, brightness & 0xFF, brightness & 0xFF);
  DrawSpriteTransformed(sprite, TEX_BG_D, whole, 32.0f, 32.0f, x / bgScaleX, y / bgScaleY, bgScaleX, bgScaleY, x, y,
                        angle, colour);
}
