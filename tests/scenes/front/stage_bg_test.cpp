// Background pieces: placement and the kind table, movement, growth, fades,
// the tally's darkening, deletion, and where the draw puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "platform/doubles/doubles.h"
#include "scenes/stages/stage_bg.h"

namespace {

// Angles in these tests are radians. A cloud's jitter of 2.5 degrees is 2.5 * kDeg, about 0.0436.
constexpr float kDeg = 3.14159265358979f / 180.0f;

// A player task that stays where a test puts it. Both overrides are empty, so x changes only when
// a test writes it, and the parallax offsets can be worked out by hand.
class Ship : public TaskEx {
 public:
  explicit Ship(float px) noexcept {
    type = TASK_PLAYER;
    x = px;
    y = 400.0f;
  }
  void Update() override {}
  void Draw(SpriteBatch*) override {}
};

// Each test starts with an empty task list and known stage globals. Tests that loop over cases
// call SetUp and TearDown themselves, so that every case has the list to itself.
class StageBGTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TaskSystemInit();
    g_stagePhase = PHASE_PLAY;
    g_stageFrame = 0;
    g_scrollSpeed = 2.0f;
  }
  void TearDown() override {
    TaskSystemShutdown();
    g_stagePhase = PHASE_PLAY;
  }
  // The task system holds the piece and may delete it during TaskRunAll, so after an update that
  // can end it, ask Alive() before reading the pointer.
  static StageBG* Make(int32_t kind, float x, float y, float speed, int32_t colour) {
    auto* p = TaskNew<StageBG>(0.4f, kind, x, y, speed, colour);
    EXPECT_NE(p, nullptr);
    return p;
  }
  // Clouds are TASK_BACKGROUND and the scene kinds TASK_DECOR, so both are counted. The answer
  // covers the whole list, and speaks for one piece only when no other was made.
  static bool Alive() { return TaskCount(TASK_BACKGROUND) + TaskCount(TASK_DECOR) > 0; }
  // The top of the piece's picture on screen this frame (the least y of its
  // four corners).
  static float DrawnTop(StageBG* p) {
    // The piece must have a scale above 0, because it records no draw otherwise and there would be
    // no first entry to read.
    plat::RecordingSpriteBatch rec;
    EXPECT_TRUE(rec.Begin(SPRITE_ALPHABLEND));
    p->Draw(&rec);
    rec.End();
    EXPECT_EQ(rec.Draws().size(), 1u);
    const auto d = rec.Draws()[0];
    // The sprite's centre is pinned to position, so the corner before the transform is position
    // minus centre. Scale and rotation come in only through Apply.
    const float left = d.position.x - d.centre.x, top = d.position.y - d.centre.y;
    const float w = static_cast<float>(d.src.right - d.src.left), hh = static_cast<float>(d.src.bottom - d.src.top);
    float least = 1e9f;
    // A turned picture can have any corner highest, so all four are transformed before the least y
    // is taken.
    for (Vec2 corner : {Vec2{left, top}, Vec2{left + w, top}, Vec2{left, top + hh}, Vec2{left + w, top + hh}}) {
      least = std::min(least, d.transform.Apply(corner).y);
    }
    return least;
  }
  // The screen point where the piece's picture is centred this frame.
  static Vec2 DrawnCentre(StageBG* p) {
    plat::RecordingSpriteBatch rec;
    EXPECT_TRUE(rec.Begin(SPRITE_ALPHABLEND));
    p->Draw(&rec);
    rec.End();
    EXPECT_EQ(rec.Draws().size(), 1u);
    const auto d = rec.Draws()[0];
    return d.transform.Apply({d.position.x, d.position.y});
  }
};

TEST_F(StageBGTest, PlacementAndKindTable) {
  // A cloud with x or y 0 takes a random whole x and y 0, then its jitter.
  std::srand(7);
  // These two calls repeat the constructor's draws in its order, x first and then jitter. One more
  // rand() call there, or a swapped order, breaks the expected values below.
  const int rx = std::rand() % 640;
  // The remainder 0 to 5 gives -2.5, -1.5 and so on up to 2.5 degrees, so the jitter is never
  // exactly zero.
  const float j = (static_cast<float>(std::rand() % 6) - 2.5f) * kDeg;
  std::srand(7);
  StageBG* cloud = Make(SBG_CLOUD_0, 0.0f, 0.0f, 3.0f, 240);
  EXPECT_EQ(cloud->x, static_cast<float>(rx));
  EXPECT_EQ(cloud->y, 0.0f);
  EXPECT_EQ(cloud->originX, cloud->x);
  EXPECT_FLOAT_EQ(cloud->angle, 0.2f + j);
  // One jitter value drives both angle and speed: at 2.5 degrees the speed is 3 + 8 * 0.0436 =
  // 3.35, at -2.5 degrees 2.65.
  EXPECT_FLOAT_EQ(cloud->speed, 3.0f + 8.0f * j);
  EXPECT_EQ(cloud->alpha, 255);

  struct Case {
    int32_t kind;
    float x, y, speed;
    int32_t colour;
    int32_t type, slot;
    float src[4];
    float scaleX, scaleY, angle, speed2;  // speed2 < -100: jittered
    int32_t alpha, colourAfter;
  };
  // Colour 0 makes cloud 11 a faint shadow with alpha 32, while kind 23 keeps colour 0 at full
  // alpha. Kinds 24 and 30 replace the given 7 and 9 with 255, and kind 20 turns speed 1 into 8.
  const Case cases[] = {
      {4, 10, 20, 1.0f, 255, TASK_BACKGROUND, TEX_BG_D, {0, 384, 128, 448}, 0.4f, 0.4f, -999, -999, 255, 255},
      {11, 10, 20, 1.0f, 0, TASK_BACKGROUND, TEX_CLOUD, {0, 0, 512, 256}, 0.75f, 0.75f, -999, -999, 32, 0},
      {20, 5, 6, 1.0f, 200, TASK_DECOR, TEX_BG_B, {0, 0, 224, 64}, 1.0f, 0.25f, 0, 8.0f, 255, 200},
      {21, 0, 600, 0.5f, 255, TASK_DECOR, TEX_CLOUD, {0, 0, 192, 512}, 1.0f, 1.0f, 0, 0.5f, 255, 255},
      {23, 320, 240, 5.0f, 0, TASK_DECOR, TEX_BG_C, {0, 0, 512, 512}, 0.625f, 0.5f, 0, 0, 255, 0},
      {24, 320, 0, 5.0f, 7, TASK_DECOR, TEX_BG_E, {0, 0, 512, 512}, 1.5f, 1.0f, 0, 0, 255, 255},
      {25, 256, 180, 0.2f, 255, TASK_DECOR, TEX_BOSS, {0, 0, 512, 512}, 1.1f, 1.1f, 0, 0.2f, 0, 255},
      {27, -224, 350, 0.325f, 255, TASK_DECOR, TEX_BG_C, {64, 0, 512, 512}, 1.0f, 1.0f, 0, 0.325f, 255, 255},
      {30, 320, -100, 2.0f, 9, TASK_DECOR, TEX_BG_C, {0, 0, 256, 256}, 1.0f, 1.0f, 0, 2.0f, 255, 255},
  };
  for (const Case& c : cases) {
    StageBG* p = Make(c.kind, c.x, c.y, c.speed, c.colour);
    EXPECT_EQ(p->x, c.x) << c.kind;  // kinds 20-30 keep a 0 as given
    EXPECT_EQ(p->y, c.y) << c.kind;
    EXPECT_EQ(p->type, c.type) << c.kind;
    EXPECT_EQ(p->textureSlot, c.slot) << c.kind;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p->srcRect[i], c.src[i]) << c.kind;
    EXPECT_EQ(p->scaleX, c.scaleX) << c.kind;
    EXPECT_EQ(p->scaleY, c.scaleY) << c.kind;
    // Rows with -999 hold a jittered value and are not compared.
    if (c.angle > -100) {
      EXPECT_EQ(p->angle, c.angle) << c.kind;
    }
    if (c.speed2 > -100) {
      EXPECT_EQ(p->speed, c.speed2) << c.kind;
    }
    EXPECT_EQ(p->alpha, c.alpha) << c.kind;
    EXPECT_EQ(p->colour, c.colourAfter) << c.kind;
  }
}

TEST_F(StageBGTest, CloudsGrowDriftAndLeaveBelow) {
  StageBG* p = Make(SBG_CLOUD_7, 300.0f, 100.0f, 2.0f, 255);
  // Read back, because the jitter has already moved it away from the 2 passed in.
  const float speed = p->speed;
  float y = 100.0f, x = 300.0f, s = 0.75f;
  // The sums are built step by step like the piece's own, so they round alike and can be compared
  // exactly. A single 100 * 0.002f could differ in the last bits.
  for (int i = 0; i < 100; ++i) {
    TaskRunAll();
    y += speed;
    x -= 0.5f;
    s += 0.002f;
  }
  EXPECT_EQ(p->x, x);
  EXPECT_EQ(p->y, y);
  EXPECT_EQ(p->scaleX, s);
  EXPECT_EQ(p->scaleY, s);
  // Deleted once y passes 480 + 3 x its height (32), before it moves.
  p->y = 576.0f;
  // 576 is exactly 480 + 3 * 32 and does not count as past the limit, so this update only moves
  // the cloud and the next one deletes it.
  TaskRunAll();
  EXPECT_TRUE(Alive());
  TaskRunAll();
  EXPECT_FALSE(Alive());
}

// No cloud is deleted while its picture is still on screen: each kind, at
// the slowest speed a stage gives it and turned the furthest, leaves through
// the bottom edge first.
TEST_F(StageBGTest, CloudsLeaveThroughTheBottomEdgeBeforeTheyGo) {
  // Indexed by cloud kind, so the entries must stay in kind order.
  constexpr float kSlowest[13] = {3.5f, 3.0f, 3.0f, 3.0f, 2.5f, 2.75f, 3.25f, 2.0f, 2.0f, 2.0f, 2.0f, 4.25f, 4.25f};
  for (int32_t kind = SBG_CLOUD_0; kind <= SBG_CLOUD_12; ++kind) {
    SetUp();
    StageBG* p = Make(kind, 560.0f, 1.0f, 0.0f, 255);
    p->angle = 0.2f + 2.5f * kDeg;
    // Placement ties angle and speed to the same jitter, so the largest angle with the lowest
    // speed is harsher than any placed cloud. For kind 0 the speed is 3.5 - 0.35 = 3.15.
    p->speed = kSlowest[kind] - 8.0f * 2.5f * kDeg;
    float lastTop = -1e9f;
    bool seen = false;
    int frames = 0;
    while (Alive() && frames < 5000) {
      // Measured before the update, which may delete the piece. After the loop lastTop belongs to
      // the last frame in which it could be drawn.
      lastTop = DrawnTop(p);
      seen |= lastTop < 480.0f;
      TaskRunAll();
      ++frames;
    }
    // Without this, a cloud that never came on screen would pass the check on lastTop.
    EXPECT_TRUE(seen) << kind;
    EXPECT_FALSE(Alive()) << kind;
    EXPECT_GT(lastTop, 480.0f) << "cloud " << kind << " deleted on screen after " << frames << " frames";
    TearDown();
  }
  // The loop ended with a TearDown, so the system is started again for the fixture's own TearDown
  // to shut down.
  SetUp();
}

TEST_F(StageBGTest, TallyDarkensEveryKindButTheCutIn) {
  StageBG* shadow = Make(SBG_CLOUD_2, 100.0f, 100.0f, 0.0f, 0);
  StageBG* lit = Make(SBG_CLOUD_3, 100.0f, 100.0f, 0.0f, 70);
  StageBG* cutIn = Make(SBG_CUT_IN, 320.0f, 240.0f, 0.0f, 0);
  g_stagePhase = PHASE_TALLY;
  TaskRunAll();
  EXPECT_EQ(shadow->colour, 64);  // a black shadow turns grey at once
  EXPECT_EQ(shadow->alpha, 32);
  EXPECT_EQ(lit->colour, 69);
  EXPECT_EQ(cutIn->colour, 1);
  // Lit needs only five more steps to reach 64 and stays there. The cut-in brightens instead, one
  // step an update, and stops at 254.
  for (int i = 0; i < 300; ++i) TaskRunAll();
  EXPECT_EQ(lit->colour, 64);
  EXPECT_EQ(cutIn->colour, 254);
  plat::RecordingSpriteBatch rec;
  ASSERT_TRUE(rec.Begin(SPRITE_ALPHABLEND));
  shadow->Draw(&rec);
  rec.End();
  // Alpha 32 is 0x20, and colour 64 is 0x40 in each of the three channels.
  EXPECT_EQ(rec.Draws()[0].argb, 0x20404040u);
}

TEST_F(StageBGTest, RestingStripRisesRestsFadesAndGoes) {
  StageBG* p = Make(SBG_STAFF_REST, 320.0f, 544.0f, 0.2f, 255);
  int risen = 0, frame = 0;
  while (Alive() && frame < 5000) {
    TaskRunAll();
    ++frame;
    // Once risen is set, p is read only at the two frames checked below, both before the strip is
    // deleted.
    if (risen == 0 && p->y <= 400.0f) risen = frame;
    if (risen != 0 && frame == risen + 1500) {
      EXPECT_EQ(p->alpha, 255);
    }
    if (risen != 0 && frame == risen + 1501) {
      EXPECT_EQ(p->alpha, 254);
    }
  }
  // From 544 to 400 is 144 pixels, at 0.2 a frame 720 updates. The tolerance takes up float
  // rounding.
  EXPECT_NEAR(risen, 720, 2);
  // 1500 frames of rest, 255 to fade by one a frame, and one more update to delete it.
  EXPECT_EQ(frame, risen + 1500 + 255 + 1);
}

TEST_F(StageBGTest, ParallaxPiecesFollowTheShip) {
  std::srand(3);
  StageBG* drift = Make(SBG_DRIFT, 200.0f, -32.0f, 2.0f, 255);
  EXPECT_EQ(drift->x, 136.0f);
  EXPECT_EQ(drift->originX, 136.0f);
  EXPECT_EQ(drift->type, TASK_DECOR);
  EXPECT_EQ(drift->scaleX, drift->speed - 0.25f);
  EXPECT_EQ(drift->angle, 1.75f);
  // The piece picks one of two pictures at random, so either left edge is right.
  EXPECT_TRUE(drift->srcRect[0] == 256.0f || drift->srcRect[0] == 288.0f);
  StageBG* cutIn = Make(SBG_CUT_IN, 320.0f, -330.0f, 0.0f, 0);
  // No ship: the drift piece stands; the cut-in keeps its x.
  TaskRunAll();
  EXPECT_EQ(drift->y, -32.0f);
  EXPECT_EQ(drift->x, 136.0f);
  EXPECT_EQ(cutIn->x, 320.0f);
  auto* ship = TaskNew<Ship>(0.65f, 425.0f);
  ASSERT_NE(ship, nullptr);
  TaskRunAll();
  // The offset comes from the ship's distance to x 320: 425 - 320 = 105.
  EXPECT_EQ(drift->x, 136.0f - 10.0f);  // trunc(105) / -10 = -10
  EXPECT_EQ(drift->y, -32.0f + drift->speed);
  EXPECT_EQ(cutIn->x, 310.0f);
  ship->x = 211.0f;  // trunc(-109) / -10 = 10
  TaskRunAll();
  // Counted from originX, 136 + 10, and not from the last x of 126, so offsets do not add up over
  // frames.
  EXPECT_EQ(drift->x, 146.0f);
  ship->Delete();
  TaskRunAll();
  EXPECT_EQ(cutIn->x, 330.0f);  // its last x
}

TEST_F(StageBGTest, SceneKindsMoveAndEnd) {
  struct Case {
    int32_t kind;
    float x, y, speed;
    int frames;     // updates run
    float endX, endY;
    bool alive;
  };
  // Paired rows pin the update that ends a piece: SBG_STAFF_RISE is alive at y -255.5 after 256
  // updates and gone after 257. SBG_STAFF_LEFT reaches 320 after 5 updates and stays there for the
  // other 45. The end position of a row that is not alive is unused.
  const Case cases[] = {
      {SBG_STAFF_RISE, 100, 0.5f, 1.0f, 256, 100, -255.5f, true},
      {SBG_STAFF_RISE, 100, 0.5f, 1.0f, 257, 0, 0, false},
      {SBG_STAFF_TITLE, 100, 0.5f, 1.0f, 65, 0, 0, false},
      {SBG_STAFF_WIDE, 880, 10, 1.0f, 16, 896, 10, true},
      {SBG_STAFF_WIDE, 880, 10, 1.0f, 17, 0, 0, false},
      {SBG_STAFF_RIGHT, 860, 10, 1.0f, 5, 0, 0, false},
      {SBG_STAFF_LEFT, 300, 10, 4.0f, 50, 320, 10, true},
      {SBG_GRATE, 320, 10, 2.0f, 10, 320, 30, true},
  };
  for (const Case& c : cases) {
    SetUp();
    StageBG* p = Make(c.kind, c.x, c.y, c.speed, 255);
    for (int i = 0; i < c.frames; ++i) TaskRunAll();
    EXPECT_EQ(Alive(), c.alive) << c.kind << " " << c.frames;
    if (c.alive) {
      EXPECT_EQ(p->x, c.endX) << c.kind;
      EXPECT_EQ(p->y, c.endY) << c.kind;
    }
    TearDown();
  }
  SetUp();
  // The closing picture fades in to 160 while it moves down.
  StageBG* closing = Make(SBG_CLOSING, 256.0f, 180.0f, 0.25f, 255);
  for (int i = 0; i < 200; ++i) TaskRunAll();
  EXPECT_EQ(closing->alpha, 160);
  EXPECT_EQ(closing->y, 180.0f + 200 * 0.25f);
  // The escape picture follows the scroll until frame 3220.
  StageBG* escape = Make(SBG_ESCAPE_PICTURE, 320.0f, 10.0f, 0.0f, 255);
  g_scrollSpeed = 3.0f;
  g_stageFrame = 3219;
  TaskRunAll();
  EXPECT_EQ(escape->y, 13.0f);
  g_stageFrame = 3220;
  TaskRunAll();
  // From frame 3220 the step is 0.5, although g_scrollSpeed is still 3.
  EXPECT_EQ(escape->y, 13.5f);
}

TEST_F(StageBGTest, DrawPlacesThePicture) {
  // Scale 1, angle 0: centred on (x, y).
  StageBG* strip = Make(SBG_STAFF_RISE, 100.0f, 300.0f, 0.0f, 255);
  const Vec2 a = DrawnCentre(strip);
  EXPECT_NEAR(a.x, 100.0f, 1e-3f);
  EXPECT_NEAR(a.y, 300.0f, 1e-3f);
  // Scaled about the origin: a scene picture lands on (x, y) at any scale,
  // a cloud at (x, y) + R(angle) (0, -h s), its scaled height above.
  StageBG* cutIn = Make(SBG_CUT_IN, 300.0f, 200.0f, 0.0f, 0);
  const Vec2 z = DrawnCentre(cutIn);
  EXPECT_NEAR(z.x, 300.0f, 1e-3f);
  EXPECT_NEAR(z.y, 200.0f, 1e-3f);
  StageBG* cloud = Make(SBG_CLOUD_1, 200.0f, 100.0f, 1.0f, 230);
  const float s = cloud->scaleY, h = 128.0f, c = std::cos(cloud->angle), sn = std::sin(cloud->angle);
  const Vec2 b = DrawnCentre(cloud);
  // Turning (0, -h s) by the angle gives (sin * h s, -cos * h s). With angle 0.2 and h s = 100 the
  // centre would be at about (219.9, 2.0).
  EXPECT_NEAR(b.x, 200.0f + sn * h * s, 1e-2f);
  EXPECT_NEAR(b.y, 100.0f - c * h * s, 1e-2f);
  // A piece whose scale has run to 0 or below draws nothing.
  cloud->scaleX = 0.0f;
  // Only scaleX was set to 0, so one axis is enough to stop the draw.
  plat::RecordingSpriteBatch rec;
  ASSERT_TRUE(rec.Begin(SPRITE_ALPHABLEND));
  cloud->Draw(&rec);
  rec.End();
  EXPECT_TRUE(rec.Draws().empty());
}

}  // namespace
