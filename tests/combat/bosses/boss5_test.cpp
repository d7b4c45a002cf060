// The stage-5 bosses: the easy core with its hull, blades and two swarms;
// the rival fighter's entry, pieces, last stand and crash; and its attack
// runs (the relocation, the successors, the stalled braking of run 559).
#include <cmath>
#include <cstdlib>

#include "../large/large_fixture.h"
#include "combat/bosses/boss5.h"
#include "combat/enemies/control_enemy.h"
#include "combat/player/myshot.h"
#include "core/audio/sound.h"

namespace large_test {
namespace {

// Runs the stage-5 bosses frame by frame and checks their positions, states, task types and the
// stage phase after each stretch. A fight starts in one of two ways: Request brings the boss in
// through RequestBoss with its entry and parts, while FighterIn puts a lone fighter straight into
// an action. Tests then write fields such as hp or action by hand and call Frames to see the
// answer. The globals g_stagePhase, g_stageFrame and g_difficulty are shared with the code under
// test, so loops that try several cases call Reset and then set up the ship and phase again.
class Boss5Test : public LargeTest {
 protected:
  void SetUp() override {
    LargeTest::SetUp();
    g_stageNo = STAGE_5;
    g_stagePhase = PHASE_BOSS;
    Ship(320.0f, 440.0f);
  }
  // The difficulty must be set before RequestBoss, because it decides which boss comes: the core
  // on DIFF_EASY, the rival fighter on DIFF_NORMAL. A failed ASSERT here leaves only this helper,
  // so callers still check for null themselves.
  void Request(int32_t difficulty) {
    g_difficulty = difficulty;
    ASSERT_EQ(RequestBoss(STAGE_5), PHASE_BOSS);
  }
  static EnemyM* Find(int32_t kind, int32_t type = TASK_ENEMY) {
    return static_cast<EnemyM*>(TaskFindKind(type, kind));
  }
  // The fighter is intangible during its entry and a target later, so both types are tried. A null
  // result means that it is in neither list, which the tests take as its death.
  static EnemyM* Fighter() {
    EnemyM* f = Find(KIND_BOSS5);
    return f != nullptr ? f : Find(KIND_BOSS5, TASK_ENEMY_INTANGIBLE);
  }
  // The frame runs before the clock advances, so the first update sees exactly the g_stageFrame
  // that a test has set.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Frame();
      ++g_stageFrame;
    }
  }
  // A lone fighter (no pieces) in an action.
  EnemyM* FighterIn(int32_t action, float x, float y) {
    EnemyM* f = Make(KIND_BOSS5, x, y, 0.59f);
    // The kinds from KIND_BOSS5_FUSELAGE to KIND_BOSS5_POD are walked as one number range. Each is
    // looked for under three types, and the inner loop repeats until the search finds no more,
    // since a kind such as the pod occurs twice.
    for (int32_t kind = KIND_BOSS5_FUSELAGE; kind <= KIND_BOSS5_POD; ++kind) {
      for (int32_t type : {TASK_ENEMY_INTANGIBLE, TASK_DECOR, TASK_ENEMY}) {
        while (TaskEx* p = TaskFindKind(type, kind)) p->Delete();
      }
    }
    // Type, state and scale are set by hand to what the entry would have left, so that the action
    // starts on a full-size target.
    f->type = TASK_ENEMY;
    f->state = STATE_NORMAL;
    f->action = action;
    SetScalesTo(f, 1.0f);
    return f;
  }
  static void SetScalesTo(EnemyM* e, float s) { e->scaleX = e->scaleY = s; }
};

// ----------------------------------------------------------------- easy boss

TEST_F(Boss5Test, TheEasyCoreSinksOpensAfter120FramesAndPutsOutItsFirstSwarm) {
  Request(DIFF_EASY);
  EnemyM* core = Find(KIND_BOSS5_EASY);
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->x, 320.0f);
  EXPECT_EQ(core->state, kBoss5EasyArrivingState);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS5_EASY_HULL), 1);
  EXPECT_EQ(CountKind(TASK_DECOR, KIND_BOSS5_EASY_BLADE), 4);
  // The blades show their first cell from the start.
  const EnemyM* blade = Find(KIND_BOSS5_EASY_BLADE, TASK_DECOR);
  EXPECT_EQ(blade->srcRect[0], 192.0f);
  EXPECT_EQ(blade->srcRect[3], 192.0f);
  // 336 px at 1.5 a frame: 224 frames to mid-screen.
  int frames = 0;
  while (Find(KIND_BOSS5_EASY)->y < 240.0f && frames < 400) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 224);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS5_EASY_SWARM1), 0);
  Frames(5);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS5_EASY_SWARM1), kBoss5Rings * kBoss5PerRing);
  EXPECT_EQ(Find(KIND_BOSS5_EASY)->maxHp, 9999.0f);
  // With the 5 frames above this makes the 120 after arrival at which the core opens. Until then
  // its maxHp reads 9999, so a test that wants to hurt it has to wait for kBoss5EasyOpenHp.
  Frames(115);
  core = Find(KIND_BOSS5_EASY);
  EXPECT_EQ(core->maxHp, kBoss5EasyOpenHp);
  EXPECT_EQ(core->state, STATE_NORMAL);
  EXPECT_EQ(core->srcRect[1], 448.0f);
  // The rings reach their radii 64 to 384.
  Frames(400);
  // Only the farthest satellite is measured: the maximum distance from the core is the radius of
  // the outermost ring.
  float far = 0.0f;
  for (TaskEx& s : TasksOf(TASK_ENEMY)) {
    if (s.kind != KIND_BOSS5_EASY_SWARM1) continue;
    far = std::max(far, std::hypot(s.x - Find(KIND_BOSS5_EASY)->x, s.y - Find(KIND_BOSS5_EASY)->y));
  }
  EXPECT_NEAR(far, 384.0f, 0.5f);
}

TEST_F(Boss5Test, BelowHalfTheFirstSwarmDissolvesRingByRingAndTheSecondComesEvenWhileFlashing) {
  Request(DIFF_EASY);
  // 224 frames of sinking, then 125, which is 5 more than the core needs to open.
  Frames(224 + 125);
  EnemyM* core = Find(KIND_BOSS5_EASY);
  ASSERT_EQ(core->maxHp, kBoss5EasyOpenHp);
  core->hp = 255.0f;
  // The change to the second swarm must depend on the hit points alone; if it waited for
  // STATE_NORMAL, a core under steady fire would put it off.
  core->state = STATE_HIT;  // a hit on this very frame
  Frames(1);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS5_EASY_SWARM2), 24);
  // Ring 0 goes on the first frame, each further ring 8 frames later.
  const int afterOne = CountKind(TASK_ENEMY, KIND_BOSS5_EASY_SWARM1);
  // 20 left now and 16 after 8 more frames means four satellites to a ring. Five rings remain
  // after ring 0, so the last goes 5 * 8 = 40 frames after the first, within the 48 that follow.
  EXPECT_EQ(afterOne, 20);
  Frames(8);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS5_EASY_SWARM1), 16);
  Frames(40);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS5_EASY_SWARM1), 0);
  // The sway: right for 99 frames, then left.
  const float home = Find(KIND_BOSS5_EASY)->homeX;
  // By the end of this wait 1 + 8 + 40 + 50 = 99 updates have run since the hit points dropped. A
  // longer wait could run into the leftward leg and spoil the comparison.
  Frames(50);
  EXPECT_GT(Find(KIND_BOSS5_EASY)->homeX, home);
}

TEST_F(Boss5Test, ASatelliteAbsorbsTheShotAimedAtTheCoreAndWithoutTheCoreEveryPartExplodes) {
  Request(DIFF_EASY);
  Frames(224 + 125);
  EnemyM* core = Find(KIND_BOSS5_EASY);
  ASSERT_EQ(core->maxHp, kBoss5EasyOpenHp);
  // A shot rising under the core meets a satellite first.
  int hits = 0;
  // One shot a frame goes straight up (-pi/2, as y grows downwards), from the core's current x
  // because the core may sway. Once the core is hurt every later frame would count too, so only a
  // total of 0 has a meaning.
  for (int i = 0; i < 60; ++i) {
    auto* shot = TaskNew<MyShot>(0.2f, MYSHOT_NORMAL, Find(KIND_BOSS5_EASY)->x, 470.0f, 12.0f, 0, -1.5707963f);
    ASSERT_NE(shot, nullptr);
    Frames(1);
    if (Find(KIND_BOSS5_EASY)->hp < kBoss5EasyOpenHp) ++hits;
  }
  EXPECT_EQ(hits, 0);
  // The core is deleted outright, without a death of its own, so the parts can end only by
  // noticing that it is gone.
  Find(KIND_BOSS5_EASY)->Delete();
  Frames(2);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS5_EASY_SWARM1), 0);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS5_EASY_HULL), 0);
  EXPECT_EQ(CountKind(TASK_DECOR, KIND_BOSS5_EASY_BLADE), 0);
}

// ------------------------------------------------------------ rival fighter

TEST_F(Boss5Test, TheRivalGlidesInShrinksToFullSizeAndStartsItsFirstRunAsATarget) {
  Request(DIFF_NORMAL);
  EnemyM* f = Fighter();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->type, TASK_ENEMY_INTANGIBLE);
  EXPECT_EQ(f->maxHp, 1280.0f);
  EXPECT_EQ(CountKind(TASK_ENEMY_INTANGIBLE, KIND_BOSS5_POD), 2);
  EXPECT_EQ(CountKind(TASK_DECOR, KIND_BOSS5_FLAME), 2);
  Frames(300);
  // Kinds 695 and 696 are counted under three task types because only their total matters here,
  // whichever type each has by now.
  EXPECT_EQ(CountKind(TASK_DECOR, 695) + CountKind(TASK_DECOR, 696) + CountKind(TASK_ENEMY, 695) +
                CountKind(TASK_ENEMY, 696) + CountKind(TASK_NONE, 695) + CountKind(TASK_NONE, 696),
            2);
  Frames(100);
  f = Fighter();
  EXPECT_EQ(f->x, 320.0f);
  EXPECT_NEAR(f->y, 144.0f, 0.05f);
  int shrink = 0;
  // 0.7 / 0.005 is 140 steps; the margin of one frame leaves room for rounding in the repeated
  // float addition. The limit of 200 keeps a fighter stuck in its entry from hanging the test.
  while (Fighter()->action == BOSS5_ENTRY && shrink < 200) {
    Frames(1);
    ++shrink;
  }
  EXPECT_NEAR(shrink, 141, 1);  // 0.3 to 1.0 by 0.005
  f = Fighter();
  EXPECT_EQ(f->type, TASK_ENEMY);
  EXPECT_EQ(f->state, STATE_NORMAL);
  EXPECT_EQ(f->action, BOSS5_SWEEP_RIGHT);
  // The pods (updated before it) are targets with it from the next frame;
  // the fuselage and wings never are.
  Frames(1);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS5_POD), 2);
  EXPECT_EQ(CountKind(TASK_ENEMY_INTANGIBLE, KIND_BOSS5_FUSELAGE), 1);
}

TEST_F(Boss5Test, BankCellsFollowTheTables) {
  struct Row {
    int32_t bank;
    int32_t body, fuselage, left, right;  // nose up
  };
  // The banks sit on the edges of steps 8 wide. The body cell is bank / 8 rounded down, plus 3,
  // held to 0 to 6: -9 gives -2 + 3 = 1, -1 gives 2 and not 3, and 40 stays at 6. With the nose
  // down (half a turn) the body cell is mirrored to 6 minus it.
  for (const Row& r : {Row{-24, 0, 0, 0, 3}, Row{-17, 0, 1, 1, 3}, Row{-9, 1, 1, 1, 3}, Row{-1, 2, 1, 1, 3},
                       Row{0, 3, 2, 2, 3}, Row{8, 4, 3, 2, 4}, Row{16, 5, 3, 2, 4}, Row{24, 6, 4, 2, 5},
                       Row{40, 6, 4, 2, 5}}) {
    EXPECT_EQ(Boss5BodyCell(r.bank, 0.0f), r.body) << r.bank;
    EXPECT_EQ(Boss5BodyCell(r.bank, 3.1415f), 6 - r.body) << r.bank;
    EXPECT_EQ(Boss5PieceCell(0, r.bank, 0.0f), r.fuselage) << r.bank;
    EXPECT_EQ(Boss5PieceCell(1, r.bank, 0.0f), r.left) << r.bank;
    EXPECT_EQ(Boss5PieceCell(2, r.bank, 0.0f), r.right) << r.bank;
  }
  // Upside down the wings trade places: the left one shows 5 minus the right one's nose-up cell,
  // here 5 - 5 = 0, and the right one 5 minus the left one's, here 5 - 0 = 5.
  EXPECT_EQ(Boss5PieceCell(1, 24, 3.1415f), 0);
  EXPECT_EQ(Boss5PieceCell(2, -24, 3.1415f), 5);
}

TEST_F(Boss5Test, APodCanBeShotDownWithoutHurtingTheBodyAndLaunchesCraftWhileItRelocates) {
  Request(DIFF_NORMAL);
  for (int i = 0; i < 600 && Fighter()->action == BOSS5_ENTRY; ++i) Frames(1);
  EnemyM* f = Fighter();
  ASSERT_EQ(f->type, TASK_ENEMY);
  // The second argument is the run that follows the relocation. The number of craft is taken
  // before the frames run, so that only new launches count.
  Boss5StartRelocation(*f, BOSS5_SWEEP_LEFT, BOSS5_SWEEP_RIGHT);
  const int craftBefore = CountKind(TASK_ENEMY, 32);
  Frames(17);
  EXPECT_GE(CountKind(TASK_ENEMY, 32), craftBefore + 2);
  EnemyM* pod = Find(KIND_BOSS5_POD);
  ASSERT_NE(pod, nullptr);
  pod->hp = 0.0f;
  Frames(1);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS5_POD), 1);
  // The pod has hit points of its own: its loss leaves the body at its full 1280.
  EXPECT_EQ(Fighter()->hp, 1280.0f);
}

TEST_F(Boss5Test, TheLastStandSignalsOnceFliesToTheCentreShedsItsPiecesAndCrashes) {
  Request(DIFF_NORMAL);
  // The entry as timed in the test above: 400 frames of gliding and 141 of shrinking.
  Frames(541);
  EnemyM* f = Fighter();
  f->x = 250.0f;
  f->y = 200.0f;
  // Just under a tenth of 1280, low enough to begin the last stand. The position set above lies
  // well off the centre, so the flight there can be measured.
  f->hp = 127.0f;
  Frames(1);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS_LOW);
  EXPECT_EQ(Fighter()->action, BOSS5_LAST_STAND);
  // The test plays the director's part. Were the fighter to signal again, PHASE_BOSS_LOW would
  // overwrite this value and the check after the flight would fail.
  g_stagePhase = PHASE_BOSS_FINALE;  // as the director answers
  Frames(100);
  f = Fighter();
  EXPECT_NEAR(f->x, 310.0f, 2.0f);
  EXPECT_NEAR(f->y, 230.0f, 2.0f);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS_FINALE) << "signalled once";
  // The burning wears it down; the wings and the fuselage break off.
  int frames = 0;
  while (Fighter() != nullptr && frames < 3000) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(Fighter(), nullptr);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS_DESTROYED);
  EXPECT_EQ(CountKind(TASK_ENEMY_INTANGIBLE, KIND_BOSS5_FUSELAGE), 0);
  EXPECT_EQ(CountKind(TASK_ENEMY_INTANGIBLE, KIND_BOSS5_LEFT_WING), 0);
  EXPECT_EQ(CountKind(TASK_ENEMY_INTANGIBLE, KIND_BOSS5_RIGHT_WING), 0);
  EXPECT_EQ(CountKind(TASK_DECOR, KIND_BOSS5_FLAME), 0);
}

TEST_F(Boss5Test, ADeathFrameThatSkipsTheLastStandLeavesTheDestroyedPhase) {
  EnemyM* f = FighterIn(BOSS5_SWEEP_RIGHT, 300.0f, 200.0f);
  f->hp = -5.0f;  // from full to nothing between two updates
  Frames(1);
  // The death has to set this phase itself and may not count on a last stand having gone before.
  EXPECT_EQ(g_stagePhase, PHASE_BOSS_DESTROYED);
}

TEST_F(Boss5Test, ThePendingGameOverKeepsItsPhaseWhenTheLastStandBegins) {
  EnemyM* f = FighterIn(BOSS5_SWEEP_RIGHT, 300.0f, 200.0f);
  f->hp = 100.0f;
  // Set before the fighter's update, which would otherwise announce PHASE_BOSS_LOW. The action
  // must still change; only the phase is left alone.
  g_stagePhase = PHASE_NO_CONTROL;
  Frames(1);
  EXPECT_EQ(g_stagePhase, PHASE_NO_CONTROL);
  EXPECT_EQ(Fighter()->action, BOSS5_LAST_STAND);
}

TEST_F(Boss5Test, TheTimeOutCutsItTo150AndTheLastStandThenEndsInAnInstantDeath) {
  EnemyM* f = FighterIn(BOSS5_SWEEP_RIGHT, 320.0f, 240.0f);
  g_bossStartFrame = 16150;
  // The fight has lasted 22151 - 16150 = 6001 frames when the next update runs.
  g_stageFrame = 22151;
  Frames(1);
  f = Fighter();
  EXPECT_EQ(f->hp, 150.0f);
  EXPECT_EQ(f->onScreenAge, 9999);
  // Puts the fighter at the last stand's mark, flying level, with hit points still left. After a
  // time-out it must be gone within two frames instead of burning down slowly.
  f->hp = 17.0f;
  f->action = BOSS5_LAST_STAND;
  f->subPhase = kBoss5LastStandMark;
  f->direction = kBoss5Level;
  Frames(2);
  EXPECT_EQ(Fighter(), nullptr);
}

// ------------------------------------------------------------------ the runs

TEST_F(Boss5Test, TheSuccessorsAreTheListedRuns) {
  struct Row {
    int32_t run;
    float x;
    int32_t n;
    int32_t next[5];
  };
  // The x matters for the rising runs: from 100 a fan or homing rise may lead to 555, from 500 to
  // 554. The values -160 and 800 lie 480 px to either side of x 320. Only the first n entries of
  // next are compared, and a low pass may follow itself.
  const Row rows[] = {
      {BOSS5_SWEEP_LEFT, -160, 5, {556, 559, 560, 562, 554}},
      {BOSS5_SWEEP_RIGHT, 800, 5, {554, 556, 560, 563, 559}},
      {BOSS5_HIGH_LEFT, -160, 3, {550, 551, 562}},
      {BOSS5_HIGH_RIGHT, 800, 2, {550, 563}},
      {BOSS5_RISE_FAN, 100, 2, {558, 555}},
      {BOSS5_RISE_FAN, 500, 2, {558, 554}},
      {BOSS5_DROP_ZIGZAG, 300, 2, {550, 551}},
      {BOSS5_RISE_HOMING, 500, 2, {558, 554}},
      {BOSS5_RISE_HOMING, 100, 2, {558, 555}},
      {BOSS5_SLOW_RISE, -160, 3, {562, 556, 559}},
      {BOSS5_SLOW_RISE, 800, 3, {563, 554, 556}},
      {BOSS5_LOW_RIGHT, 800, 2, {554, BOSS5_LOW_RIGHT}},
      {BOSS5_LOW_LEFT, -160, 2, {554, BOSS5_LOW_LEFT}},
  };
  for (const Row& r : rows) {
    ASSERT_EQ(Boss5SuccessorCount(r.run, r.x), r.n) << r.run;
    for (int32_t i = 0; i < r.n; ++i) EXPECT_EQ(Boss5Successor(r.run, i, r.x), r.next[i]) << r.run << " r " << i;
  }
}

TEST_F(Boss5Test, EveryRunEndsAndRelocatesToAListedSuccessor) {
  // Each run from its start point, until it relocates (a low pass may wait).
  for (int32_t run : {550, 551, 554, 555, 556, 558, 559, 560, 562, 563}) {
    Reset();
    Ship(320.0f, 440.0f);
    g_stagePhase = PHASE_BOSS;
    // A fixed seed makes the draws from rand the same on every pass, so a failure can be repeated.
    std::srand(3);
    EnemyM* f = FighterIn(BOSS5_RELOCATE, 320.0f, 100.0f);
    Boss5StartRelocation(*f, run, BOSS5_SWEEP_LEFT);
    // The relocation keeps its goal, the start point of the run, in homeX and homeY. Standing
    // there already, the fighter arrives on the next update and the run begins.
    f->x = f->homeX;
    f->y = f->homeY;
    Frames(1);
    ASSERT_EQ(Fighter()->action, run);
    bool intangibleWhileLarge = true;
    int frames = 0;
    while (Fighter()->action == run && frames < 3000) {
      const EnemyM* now = Fighter();
      // The rule checked on every frame of the run: a fighter drawn larger than full size must
      // still be in STATE_ENTERING.
      if (now->scaleX > 1.0f && now->state != STATE_ENTERING) intangibleWhileLarge = false;
      Frames(1);
      ++frames;
    }
    f = Fighter();
    EXPECT_EQ(f->action, BOSS5_RELOCATE) << "run " << run << " still on after " << frames << " frames";
    EXPECT_TRUE(intangibleWhileLarge) << run;
    bool listed = false;
    // During a relocation subPhase holds the run to come, so it can be compared with the
    // successors and, after arrival, with the new action.
    for (int32_t i = 0; i < 5; ++i) listed = listed || Boss5Successor(run, i, f->x) == f->subPhase;
    EXPECT_TRUE(listed) << run << " -> " << f->subPhase;
    // The relocation arrives within 4.5 px of the start point.
    frames = 0;
    while (Fighter()->action == BOSS5_RELOCATE && frames < 2000) {
      Frames(1);
      ++frames;
    }
    EXPECT_EQ(Fighter()->action, f->subPhase);
  }
}

// The braking of run 559 stalls at counter2 39 (speed 0.975): the fighter
// never finishes its rise and never fires the homing volley, but it keeps
// rising at that speed and leaves at the top, so the chain goes on.
TEST_F(Boss5Test, TheHomingRiseStallsInItsBrakingButStillLeavesAtTheTopWithoutItsVolley) {
  EnemyM* f = FighterIn(BOSS5_RELOCATE, 320.0f, 100.0f);
  std::srand(3);
  Boss5StartRelocation(*f, BOSS5_RISE_HOMING, BOSS5_SWEEP_LEFT);
  f->x = f->homeX;
  f->y = f->homeY;
  Frames(1);
  int frames = 0, volleys = 0, lastCounter2 = 0;
  while (Fighter()->action == BOSS5_RISE_HOMING && frames < 5000) {
    if (Fighter()->firePattern == FIRE_FORWARD3_HOMING) ++volleys;
    // Read before the frame runs, so it ends up as the counter on the last frame still inside the
    // run, not a value left by the relocation.
    lastCounter2 = Fighter()->counter2;
    Frames(1);
    ++frames;
  }
  EXPECT_LT(frames, 1500);
  EXPECT_EQ(volleys, 0);
  EXPECT_EQ(lastCounter2, 39);
  EXPECT_EQ(Fighter()->action, BOSS5_RELOCATE);
}

TEST_F(Boss5Test, TheZigzagDashesFirstTowardsTheFarSide) {
  for (float startX : {100.0f, 500.0f}) {
    Reset();
    Ship(320.0f, 440.0f);
    g_stagePhase = PHASE_BOSS;
    EnemyM* f = FighterIn(BOSS5_DROP_ZIGZAG, startX, -256.0f);
    f->state = STATE_ENTERING;
    SetScalesTo(f, 1.5f);
    f->speed = 8.0f;
    f->counter2 = 470;
    f->counter = 0;
    int frames = 0;
    // The dash is measured only after the fighter has left STATE_ENTERING, so its descent from
    // above the screen does not count. From x 100 the far side is to the right, from 500 to the
    // left.
    while (Fighter()->state == STATE_ENTERING && frames < 200) {
      Frames(1);
      ++frames;
    }
    const float x0 = Fighter()->x;
    Frames(5);
    if (startX < 320.0f) EXPECT_GT(Fighter()->x, x0);
    else EXPECT_LT(Fighter()->x, x0);
  }
}

}  // namespace
}  // namespace large_test
