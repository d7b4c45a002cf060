// The stage-2 boss: its assembly, its action machine, the parts that follow
// it (thrusters, swinging arms, claws along the arms) and their fuse once
// the ship is gone.
#include <cmath>
#include <cstdlib>

#include "../large/large_fixture.h"
#include "combat/bosses/boss2.h"
#include "combat/enemies/control_enemy.h"
#include "combat/enemies/enemy.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"

namespace large_test {
namespace {

// Drives the stage-2 boss one frame at a time and checks where it stands, what it does and what
// its parts do. Tests either bring the whole assembly in with Request and advance it with Frames,
// or place a lone ship in a chosen action with ShipIn. Find then looks parts up by kind after each
// step, because a part can be gone from one frame to the next. SetUp must run first: the expected
// positions rest on its scroll speed and many tests on its player ship.
class Boss2Test : public LargeTest {
 protected:
  void SetUp() override {
    LargeTest::SetUp();
    g_stageNo = STAGE_2;
    // Expected positions are built on this value: the entry covers 50 x 4 = 200 px, and an
    // orphaned claw moves 4 px for each frame of its fuse.
    g_scrollSpeed = 4.0f;
    Ship(320.0f, 400.0f);
  }
  // The boss as the spawner brings it on the stage's request.
  void Request() {
    // A failed ASSERT here leaves only this helper, not the calling test, so callers still have to
    // expect that Find returns null.
    ASSERT_EQ(RequestBoss(STAGE_2), PHASE_BOSS);
  }
  // Gives a single task even where several share the kind, as the two thrusters do; counting or
  // checking both needs CountKind or a walk over the list.
  static EnemyM* Find(int32_t kind) { return static_cast<EnemyM*>(TaskFindKind(TASK_ENEMY, kind)); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A lone ship in an action (no parts: the entry is over).
  EnemyM* ShipIn(int32_t action, float x = 320.0f, float y = 200.0f) {
    EnemyM* ship = Make(KIND_BOSS2, x, y, 0.45f);
    ship->action = action;
    // The actions are timed by these counters, so they start from zero and the frame counts in the
    // tests begin at the first Frame.
    ship->counter = ship->counter2 = 0;
    return ship;
  }
  // A seed whose first rand() % 8 is r.
  static unsigned SeedFor(int r) {
    // The search itself uses up the first rand() of the seed it returns, so the caller has to call
    // srand again with that seed before the frame under test.
    for (unsigned s = 1;; ++s) {
      std::srand(s);
      if (std::rand() % 8 == r) return s;
    }
  }
};

TEST_F(Boss2Test, TheRequestBringsTheShipWithItsValuesByDifficulty) {
  Request();
  EnemyM* ship = Find(KIND_BOSS2);
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->x, 420.0f);
  EXPECT_EQ(ship->y, -128.0f);
  EXPECT_EQ(ship->priority, 0.45f);
  EXPECT_EQ(ship->state, STATE_NORMAL);  // a target from its first frame
  EXPECT_EQ(ship->action, BOSS2_ENTRY);
  EXPECT_EQ(ship->textureSlot, TEX_BOSS);
  EXPECT_EQ(ship->srcRect[2], 192.0f);
  struct Row {
    int32_t difficulty;
    float hp;
    int32_t score;
  };
  for (const Row& r : {Row{DIFF_EASY, 1000, 40000}, Row{DIFF_NORMAL, 1100, 50000}, Row{DIFF_HARD, 1200, 60000}}) {
    // The difficulty is set before Make, since the hit points and the score are checked on the
    // fresh enemy without running a frame.
    g_difficulty = r.difficulty;
    EnemyM* e = Make(KIND_BOSS2, 0.0f, 0.0f);
    EXPECT_EQ(e->maxHp, r.hp);
    EXPECT_EQ(e->scoreValue, r.score);
  }
}

TEST_F(Boss2Test, AssemblesOnItsFirstFrameAndBringsFourMoreEscortsOnThe24th) {
  Request();
  Frame();
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS2_THRUSTER), 2);
  for (int32_t kind : {KIND_BOSS2_LEFT_ARM, KIND_BOSS2_LEFT_CLAW, KIND_BOSS2_RIGHT_ARM, KIND_BOSS2_RIGHT_CLAW}) {
    EXPECT_EQ(CountKind(TASK_ENEMY, kind), 1) << kind;
  }
  EXPECT_EQ(CountType(TASK_LIFEBAR), 1);
  auto escorts = [&] {
    int n = 0;
    // Escorts are the live tasks of kinds 201 to 205, whatever their type; each match adds 1.
    for (const TaskDumpRow& r : TaskDump()) n += r.alive && r.kind >= 201 && r.kind <= 205;
    return n;
  };
  EXPECT_EQ(escorts(), 9);
  EXPECT_EQ(CountKind(TASK_ENEMY, 205), 1);
  // One frame has already run, so these make 23 and the next Frame is the 24th, which takes the
  // count from 9 to 13.
  Frames(22);
  EXPECT_EQ(escorts(), 9);
  Frame();  // the 24th
  EXPECT_EQ(escorts(), 13);
  Frames(30);
  EXPECT_EQ(escorts(), 13);
}

TEST_F(Boss2Test, EntryDiveBackOffAndClimbLastTheirFramesThenTheAttackBegins) {
  Request();
  // Entry: 50 frames down with the scroll, the switch on the 51st.
  Frames(50);
  EnemyM* ship = Find(KIND_BOSS2);
  EXPECT_EQ(ship->action, BOSS2_ENTRY);
  EXPECT_EQ(ship->y, -128.0f + 200.0f);
  Frame();
  EXPECT_EQ(ship->action, BOSS2_DIVE);
  // The dive brakes from 240/65 px a frame to 0 in 241 frames.
  Frames(240);
  EXPECT_EQ(ship->action, BOSS2_DIVE);
  Frame();
  EXPECT_EQ(ship->action, BOSS2_BACK_OFF);
  // The steps are 240/65, 239/65 and so on down to 0, which sum to 28920/65, about 444.9 px: the
  // dive ends near y 516.9. The tolerance covers the rounding of the many fractions.
  EXPECT_NEAR(ship->y, 72.0f + 240.0f * 241.0f / 2.0f / 65.0f, 0.05f);
  // Later heights are measured from here, so the rounding of the dive doesn't enter them.
  const float dived = ship->y;
  Frames(400);
  EXPECT_EQ(ship->action, BOSS2_BACK_OFF);
  Frame();
  EXPECT_EQ(ship->action, BOSS2_CLIMB);
  // The back-off takes 401 frames but rises only 149 half-pixel steps, 74.5 px, to about y 442.4.
  // The climb then rises 273.75 px in its 301 frames, to about 168.7.
  EXPECT_EQ(ship->y, dived - 149 * 0.5f);
  Frames(300);
  EXPECT_EQ(ship->action, BOSS2_CLIMB);
  Frame();
  EXPECT_EQ(ship->action, BOSS2_ATTACK);
  EXPECT_NEAR(ship->y, dived - 149 * 0.5f - 219 * 1.25f, 0.01f);
}

TEST_F(Boss2Test, AnAttackFiresSevenVolleysEachWithALaunchedCraftThenWaits) {
  for (int32_t difficulty : {DIFF_EASY, DIFF_NORMAL, DIFF_HARD}) {
    SCOPED_TRACE(difficulty);
    Reset();
    Ship(320.0f, 400.0f);
    g_difficulty = difficulty;
    EnemyM* ship = ShipIn(BOSS2_ATTACK);
    ship->fireTimer = 300;  // the constructor's: the first volley 190 frames in
    std::vector<int> volleyFrames;
    for (int f = 1; f <= 400 && ship->action == BOSS2_ATTACK; ++f) {
      // A volley is recognised by the craft launched with it: the number of kind 32 enemies grows
      // in that frame.
      const int before = CountKind(TASK_ENEMY, 32);
      Frame();
      if (CountKind(TASK_ENEMY, 32) > before) volleyFrames.push_back(f);
    }
    // The timer starts at 300, so frame 190 is timer value 110 and frame 250 is value 50, ten
    // apart for the seven volleys.
    EXPECT_EQ(volleyFrames, (std::vector<int>{190, 200, 210, 220, 230, 240, 250}));
    EXPECT_EQ(ship->action, BOSS2_WAIT);
    const int32_t lo = difficulty == DIFF_EASY ? 150 : difficulty == DIFF_HARD ? 130 : 140;
    const int32_t span = difficulty == DIFF_EASY ? 50 : difficulty == DIFF_HARD ? 30 : 40;
    EXPECT_GE(ship->fireTimer, lo);
    EXPECT_LT(ship->fireTimer, lo + span);
    // The next attack fires at the same timer values: only the pause differs.
    const int32_t pause = ship->fireTimer - 110;
    // Skips the wait by hand, so the timer is still the one read above when the attack starts.
    ship->action = BOSS2_ATTACK;
    int first = 0;
    for (int f = 1; f <= 300 && first == 0; ++f) {
      const int before = CountKind(TASK_ENEMY, 32);
      Frame();
      if (CountKind(TASK_ENEMY, 32) > before) first = f;
    }
    EXPECT_EQ(first, pause);
  }
}

TEST_F(Boss2Test, TheWaitLeadsToAMoveOrAnotherAttackByRandEight) {
  // Indexed by rand() % 8: one chance in eight each for right, left and down, two for up and three
  // for another attack.
  const int32_t next[8] = {BOSS2_MOVE_RIGHT, BOSS2_MOVE_LEFT, BOSS2_MOVE_DOWN, BOSS2_MOVE_UP,
                           BOSS2_MOVE_UP,    BOSS2_ATTACK,    BOSS2_ATTACK,    BOSS2_ATTACK};
  for (int r = 0; r < 8; ++r) {
    SCOPED_TRACE(r);
    Reset();
    EnemyM* ship = ShipIn(BOSS2_WAIT);
    // Puts the wait at its end, so the single Frame below makes the choice.
    ship->counter2 = 150;
    // Seeded directly before the frame, so the boss's choice draws the first value; another rand()
    // call in between would shift the result.
    std::srand(SeedFor(r));
    Frame();
    EXPECT_EQ(ship->action, next[r]);
    EXPECT_EQ(ship->counter2, 0);
  }
}

TEST_F(Boss2Test, AMoveLastsItsFramesOrEndsAtItsBound) {
  struct Row {
    int32_t action;
    float x, y;
    int frames;  // frames in the move
    float endX, endY;
  };
  // Moves go 1 px a frame, up to 100 frames sideways, 50 down and 150 up, within x 96 to 544 and y
  // 150 to 480. From x 150 the left bound is 54 px away, hence 54 frames; a ship already on its
  // bound spends one frame there without moving.
  const Row rows[] = {
      {BOSS2_MOVE_LEFT, 320, 200, 100, 220, 200},  {BOSS2_MOVE_LEFT, 96, 200, 1, 96, 200},
      {BOSS2_MOVE_LEFT, 150, 200, 54, 96, 200},    {BOSS2_MOVE_RIGHT, 320, 200, 100, 420, 200},
      {BOSS2_MOVE_RIGHT, 544, 200, 1, 544, 200},   {BOSS2_MOVE_DOWN, 320, 200, 50, 320, 250},
      {BOSS2_MOVE_DOWN, 320, 470, 10, 320, 480},   {BOSS2_MOVE_UP, 320, 400, 150, 320, 250},
      {BOSS2_MOVE_UP, 320, 150, 1, 320, 150},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.action << " from " << r.x << "," << r.y);
    Reset();
    EnemyM* ship = ShipIn(r.action, r.x, r.y);
    int n = 0;
    // The frame that changes the action is counted too; the limit of 400 keeps a move that never
    // ends from hanging the test.
    while (ship->action == r.action && n < 400) {
      Frame();
      ++n;
    }
    EXPECT_EQ(n, r.frames);
    EXPECT_EQ(ship->action, BOSS2_ATTACK);
    EXPECT_EQ(ship->x, r.endX);
    EXPECT_EQ(ship->y, r.endY);
  }
}

TEST_F(Boss2Test, PartsSitAtTheirOffsetsAndTheClawsAtTheEndOfTheirArms) {
  Request();
  Frames(60);  // diving
  // The arms and claws update before their leaders (lower priorities), so
  // they follow where the leader stood a frame earlier; the thrusters
  // update after the ship.
  struct Pose {
    float x, y, angle;
  };
  auto pose = [](int32_t kind) {
    const EnemyM* e = Find(kind);
    return Pose{e->x, e->y, e->angle};
  };
  const Pose ship0 = pose(KIND_BOSS2);
  const Pose arms0[2] = {pose(KIND_BOSS2_LEFT_ARM), pose(KIND_BOSS2_RIGHT_ARM)};
  Frame();
  const EnemyM* ship = Find(KIND_BOSS2);
  // If the ship stood still, its old and new positions would be equal and the checks could not
  // tell which of them a part follows.
  ASSERT_NE(ship->y, ship0.y);
  int thrusters = 0;
  // Both thrusters have the same kind, so the list is walked instead of using Find, passing over
  // tasks that are not an EnemyM.
  for (TaskEx& t : TasksOf(TASK_ENEMY)) {
    auto* e = dynamic_cast<EnemyM*>(&t);
    if (e == nullptr || e->kind != KIND_BOSS2_THRUSTER) continue;
    ++thrusters;
    EXPECT_EQ(e->action, kBoss2PartFound);
    EXPECT_NEAR(std::fabs(e->x - ship->x), 64.0f, 1e-3f);
    EXPECT_NEAR(e->y, ship->y + 64.0f + (ship->y - 240.0f) / 24.0f, 1e-3f);
  }
  EXPECT_EQ(thrusters, 2);
  // Shifts arms and thrusters alike with the ship's height: nothing at y 240, 3 px down at y 312,
  // and about 5.6 px up at the height of this test, near y 104.7.
  const float stretch0 = (ship0.y - 240.0f) / 24.0f;
  EXPECT_NEAR(Find(KIND_BOSS2_LEFT_ARM)->x, ship0.x - 48.0f, 1e-3f);
  EXPECT_NEAR(Find(KIND_BOSS2_RIGHT_ARM)->x, ship0.x + 48.0f, 1e-3f);
  EXPECT_NEAR(Find(KIND_BOSS2_LEFT_ARM)->y, ship0.y - 64.0f + stretch0, 1e-3f);
  const int32_t claws[2] = {KIND_BOSS2_LEFT_CLAW, KIND_BOSS2_RIGHT_CLAW};
  for (int i = 0; i < 2; ++i) {
    const EnemyM* claw = Find(claws[i]);
    // The claw sits 80 px from the arm's centre, a quarter turn back from the arm's angle: at
    // angle 0 it is straight above, at 1.57 level with it on the right.
    EXPECT_NEAR(claw->x, arms0[i].x + 80.0f * std::cos(arms0[i].angle - 1.57f), 1e-3f);
    EXPECT_NEAR(claw->y, arms0[i].y + 80.0f * std::sin(arms0[i].angle - 1.57f), 1e-3f);
  }
}

TEST_F(Boss2Test, ArmsAndClawsSwingBetweenTheirBounds) {
  struct Row {
    int32_t kind;
    float step, lower, upper;
  };
  const Row rows[] = {{KIND_BOSS2_LEFT_ARM, 0.02f, 4.71f, 6.28f},
                      {KIND_BOSS2_LEFT_CLAW, 0.015f, 0.0f, 1.27f},
                      {KIND_BOSS2_RIGHT_ARM, 0.02f, 0.0f, 1.57f},
                      {KIND_BOSS2_RIGHT_CLAW, 0.025f, 5.01f, 6.28f}};
  Request();
  Frames(200);  // every part swings from its start into its range
  float low[4], high[4];
  for (int i = 0; i < 4; ++i) low[i] = high[i] = Find(rows[i].kind)->angle;
  // Long enough for several full swings: the slowest, the left claw, needs about 85 frames for
  // 1.27 at 0.015 a frame.
  for (int f = 0; f < 600; ++f) {
    Frame();
    for (int i = 0; i < 4; ++i) {
      low[i] = std::min(low[i], Find(rows[i].kind)->angle);
      high[i] = std::max(high[i], Find(rows[i].kind)->angle);
    }
  }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(rows[i].kind);
    // A swing may turn up to one step away from its bound, so the left arm's lowest angle may lie
    // about 0.021 either side of 4.71.
    EXPECT_NEAR(low[i], rows[i].lower, rows[i].step + 1e-3f);
    EXPECT_NEAR(high[i], rows[i].upper, rows[i].step + 1e-3f);
  }
}

TEST_F(Boss2Test, OrphanedPartsDriftAndExplodeOnTheirFuseWithoutPoints) {
  Request();
  Frames(60);
  // Gives the points a place to be counted, so that the zero at the end means none were awarded.
  Score* score = TaskNew<Score>(0.95f);
  const EnemyM* claw = Find(KIND_BOSS2_LEFT_CLAW);
  // The fuse length is read while the arm still exists, before the claw starts counting it down.
  const int32_t fuse = claw->counter2;
  const float clawY = claw->y;
  // The left arm goes first: its claw drifts for its fuse, then bursts.
  Find(KIND_BOSS2_LEFT_ARM)->Delete();
  plat::ClearRecordedSounds();
  for (int f = 0; f < fuse; ++f) {
    Frame();
    ASSERT_NE(Find(KIND_BOSS2_LEFT_CLAW), nullptr) << f;
  }
  EXPECT_EQ(Find(KIND_BOSS2_LEFT_CLAW)->action, kBoss2PartLost);
  EXPECT_NEAR(Find(KIND_BOSS2_LEFT_CLAW)->y, clawY + 4.0f * static_cast<float>(fuse), 1e-3f);
  // The claw outlives exactly as many frames as its fuse says and bursts on the one after.
  Frame();
  EXPECT_EQ(Find(KIND_BOSS2_LEFT_CLAW), nullptr);
  EXPECT_GE(SoundCount(SE_BOMB05), 1);
  // Then the ship: every part is gone within 50 frames, and none paid.
  Find(KIND_BOSS2)->Delete();
  Frames(51);
  // Relies on the part kinds being consecutive, from the thruster to the right claw.
  for (int32_t kind = KIND_BOSS2_THRUSTER; kind <= KIND_BOSS2_RIGHT_CLAW; ++kind) {
    EXPECT_EQ(CountKind(TASK_ENEMY, kind), 0) << kind;
  }
  EXPECT_EQ(score->score, 0u);
}

TEST_F(Boss2Test, TheShipsDeathLeavesThePhaseAndFreesTheCore) {
  Request();
  Frames(60);
  EnemyM* ship = Find(KIND_BOSS2);
  ship->hp = 0.0f;
  Frame();
  EXPECT_EQ(Find(KIND_BOSS2), nullptr);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS);
  // The core answers one frame after the ship is gone: the kind 205 escort disappears and a freed
  // core stands in its place.
  Frame();
  EXPECT_EQ(CountKind(TASK_ENEMY, 205), 0);
  EXPECT_EQ(CountKind(TASK_ENEMY, Enemy::KIND_FREED_CORE), 1);
}

TEST_F(Boss2Test, ABurningShipStandsStillAndItsPartsFlashWithIt) {
  Request();
  Frames(60);
  EnemyM* ship = Find(KIND_BOSS2);
  // Burning starts below a fifth of the full hit points; with 1100 that is 220, so 219 is enough.
  ship->hp = ship->maxHp / 5.0f - 1.0f;
  Frame();
  ASSERT_EQ(ship->state, STATE_BURNING);
  const float x = ship->x, y = ship->y, scale = ship->scaleX;
  const int32_t counter = ship->counter;
  Frames(10);
  EXPECT_EQ(ship->x, x);
  EXPECT_EQ(ship->y, y);
  EXPECT_EQ(ship->scaleX, scale);
  EXPECT_EQ(ship->counter, counter);
  // Each part saw it burn and owes the next draw a red frame.
  Frame(false);
  for (int32_t kind : {KIND_BOSS2_THRUSTER, KIND_BOSS2_LEFT_ARM, KIND_BOSS2_RIGHT_CLAW}) {
    EXPECT_EQ(Find(kind)->hitFlash, LargeEnemy::kFlashOwed) << kind;
  }
}

}  // namespace
}  // namespace large_test
