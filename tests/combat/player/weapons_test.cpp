// The fire block: the laser burst's arming and cycle, the volley's cost and
// targets, the main shot by level with its periods, the shots the pods add,
// and the power-ups with the penalty of a lost ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "combat/player/option.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/text/message.h"
#include "tests/combat/player/ship_fixture.h"

namespace {

using shiptest::ShipTest;
using shiptest::SittingEnemy;
using K = plat::KeyCode;

using WeaponsTest = ShipTest;

// Recordings hold one entry per sound played, so a count of 1 shows that a sound came once and not
// once per shot or per update.
int CountSound(const std::vector<int>& sounds, int slot) {
  int n = 0;
  for (int s : sounds) n += s == slot ? 1 : 0;
  return n;
}

// The arming limit of 36 equals the cost of a whole burst, 12 firing updates at 3 each. Exactly 36
// must leave the ship unarmed with its energy untouched, while 37 must arm it and end at 1.
TEST_F(WeaponsTest, BurstArmsAboveThirtySixAndRunsTwelvePlusTwentyOne) {
  Player* p = Ship();
  p->hp = 36.0f;
  Hold({K::KEY_Z});
  Frames(40);
  EXPECT_EQ(TaskCount(TASK_MYSHOT), 0u);
  EXPECT_EQ(p->laserArmed, 0);
  EXPECT_EQ(p->laserFrame, 0);
  EXPECT_FLOAT_EQ(p->hp, 36.0f);

  p->hp = 37.0f;
  // One entry per update of the 33 in a burst: 12 that fire, then 21 that fire nothing before the
  // frame counter returns to 0.
  std::vector<int> segmentsPerFrame;
  for (int i = 0; i < 33; ++i) {
    if (i == 1) Hold({});  // released at once: the burst runs on
    const int before = static_cast<int>(Shots().size());
    // Clearing before the update leaves only the segments born in it, so the count is per update
    // and not a running total.
    ClearShots();
    Frame();
    (void)before;
    segmentsPerFrame.push_back(static_cast<int>(Shots().size()));
    if (i < 12) {
      EXPECT_FLOAT_EQ(p->speed, 2.5f);
    }
  }
  for (int i = 0; i < 33; ++i) EXPECT_EQ(segmentsPerFrame[i], i < 12 ? 2 : 0) << "update " << i;
  EXPECT_FLOAT_EQ(p->hp, 1.0f);  // 36 over the 12 firing updates
  EXPECT_EQ(p->laserFrame, 0);
  EXPECT_EQ(p->laserArmed, 0);
  // The sound belongs to the start of the burst: 24 segments were fired, yet it is heard once.
  EXPECT_EQ(CountSound(Sounds(), SE_LASER), 1);
}

TEST_F(WeaponsTest, SegmentsByLevelCarryTheBurstFrame) {
  struct Row {
    int32_t level;
    std::vector<int32_t> kinds;
  };
  // The kinds are compared as an ordered list, so a change in the order of creation fails too. At
  // level 2 the outer right segment comes before the outer left.
  const Row rows[] = {
      {0, {MYSHOT_LASER_LEFT, MYSHOT_LASER_RIGHT}},
      {1, {MYSHOT_LASER_LEFT, MYSHOT_LASER_RIGHT, MYSHOT_LASER_CENTER}},
      {2,
       {MYSHOT_LASER_LEFT, MYSHOT_LASER_RIGHT, MYSHOT_LASER_CENTER, MYSHOT_LASER_OUTER_RIGHT,
        MYSHOT_LASER_OUTER_LEFT}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    Reset();
    Player* p = Ship(300.0f, 400.0f);
    p->laserLevel = r.level;
    p->hp = 200.0f;
    Hold({K::KEY_Z});
    // These three updates are burst frames 0, 1 and 2. Their segments are cleared so that what
    // remains afterwards carries frame 3 alone.
    Frames(3);
    ClearShots();
    Frame();  // burst frame 3
    std::vector<int32_t> kinds;
    for (MyShot* s : Shots()) {
      kinds.push_back(s->kind);
      EXPECT_EQ(s->param, 3);
    }
    EXPECT_EQ(kinds, r.kinds);
  }
}

// Follows one burst through its 33 updates while other weapons are asked for: 2 with Z, 10 with X
// alone, a pause during the volleys, then the last 21.
TEST_F(WeaponsTest, BurstBlocksTheMainShotAndWaitsForAVolley) {
  Player* p = Ship();
  p->hp = 100.0f;
  // Far past the firing interval, so the main shot is due at once and its absence can only come
  // from the running burst.
  p->shotTimer = 200;
  Hold({K::KEY_Z});
  Frames(2);
  ASSERT_EQ(p->laserFrame, 2);
  ClearShots();
  Hold({K::KEY_X});
  Frames(10);
  EXPECT_EQ(ShotsOfKind(MYSHOT_NORMAL), 0);
  EXPECT_EQ(p->laserFrame, 12);

  Hold({K::KEY_Z, K::KEY_X});
  // Volleys hold the burst counter where it is and do not cancel it. It stays at 12 for these six
  // updates and goes on once Z is let go.
  Frames(6);
  EXPECT_EQ(p->laserFrame, 12);  // the volley branch ran instead
  EXPECT_GT(ShotsOfKind(MYSHOT_MISSILE), 0);

  Hold({K::KEY_X});
  // 12 + 21 = 33 completes the cycle, and the counter wraps to 0.
  Frames(21);
  EXPECT_EQ(p->laserFrame, 0);
  ClearShots();
  p->shotTimer = 200;
  Frame();
  EXPECT_GT(ShotsOfKind(MYSHOT_NORMAL), 0);  // the burst is over
}

// A volley in mid-burst spends energy that the arming check had counted on, so the burst can
// outlast the gauge. 37 - 3 - 2 leaves 32 for firing updates that want 33.
TEST_F(WeaponsTest, EnergyStopsAtZeroWhenVolleysRunDuringABurst) {
  Player* p = Ship();
  p->hp = 37.0f;
  Hold({K::KEY_Z});
  Frame();  // arms: 34
  p->shotTimer = 200;
  Hold({K::KEY_Z, K::KEY_X});
  Frame();  // a volley: 32
  ASSERT_FLOAT_EQ(p->hp, 32.0f);
  Hold({});
  float lowest = p->hp;
  for (int i = 0; i < 40; ++i) {
    Frame();
    // The minimum is taken after each update, so a dip below zero would be caught even if the
    // energy rose again later.
    lowest = std::min(lowest, p->hp);
  }
  // 11 more firing updates cost 33 of the 32 left: the gauge stops at 0.
  EXPECT_FLOAT_EQ(lowest, 0.0f);
  EXPECT_GE(p->hp, 0.0f);
}

// Energy must be strictly above 3: at 3.0 nothing fires, at 3.5 the volley goes out and leaves
// 1.5. The cost stays 2 whatever the level, though the missiles go from 2 to 3 to 5.
TEST_F(WeaponsTest, VolleyNeedsMoreThanThreeAndCostsTwo) {
  struct Row {
    float hp;
    uint32_t timer;
    int32_t level;
    int missiles;
    float hpAfter;
  };
  const Row rows[] = {
      {3.0f, 200, 0, 0, 3.0f}, {3.5f, 200, 0, 2, 1.5f}, {50.0f, 89, 0, 0, 50.0f},  // timer short of 90
      {50.0f, 200, 1, 3, 48.0f}, {50.0f, 200, 2, 5, 48.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "hp " << r.hp << " level " << r.level);
    Reset();
    plat::ClearRecordedSounds();
    Player* p = Ship();
    p->hp = r.hp;
    p->missileLevel = r.level;
    // The timer is unsigned, so a row's value must be at least 16. The row with 89 starts at 73
    // and is one short of the interval when the ship checks it.
    p->shotTimer = r.timer - 16;  // the update adds 16 first
    Hold({K::KEY_Z, K::KEY_X});
    Frame();
    EXPECT_EQ(ShotsOfKind(MYSHOT_MISSILE), r.missiles);
    EXPECT_FLOAT_EQ(p->hp, r.hpAfter);
    EXPECT_EQ(CountSound(Sounds(), SE_MYSHOT04), r.missiles > 0 ? 1 : 0);
    if (r.missiles > 0) {
      EXPECT_EQ(p->shotTimer, 0u);
      EXPECT_FLOAT_EQ(p->speed, 3.0f);
    }
  }
}

// Missile targets of one volley, in creation order.
std::vector<int32_t> VolleyTargets() {
  std::vector<int32_t> out;
  // For a missile, param is the index of the enemy it was aimed at when fired.
  for (MyShot* s : ShipTest::Shots())
    if (s->kind == MYSHOT_MISSILE) out.push_back(s->param);
  return out;
}

TEST_F(WeaponsTest, VolleyTargetsByRandomDrawsAndThePodsUseUpADrawEach) {
  // One enemy: every missile on enemy 0.
  Player* p = Ship();
  p->missileLevel = 2;
  TaskNew<SittingEnemy>(0.6f, 100.0f, 50.0f, 100.0f);
  p->hp = 100.0f;
  p->shotTimer = 200;
  Hold({K::KEY_Z, K::KEY_X});
  Frame();
  EXPECT_EQ(VolleyTargets(), (std::vector<int32_t>{0, 0, 0, 0, 0}));

  // Two enemies: the first missile never takes the last one, the others do.
  TaskNew<SittingEnemy>(0.6f, 500.0f, 50.0f, 100.0f);
  // One seed could send all five missiles to enemy 0 by chance, so it is enough that a later
  // missile takes enemy 1 somewhere in the 20 seeds. The rule for the first missile is checked on
  // each seed.
  bool laterTookLast = false;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    ClearShots();
    std::srand(seed);
    p->shotTimer = 200;
    p->hp = 100.0f;
    Frame();
    const auto t = VolleyTargets();
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0], 0);
    for (size_t i = 1; i < t.size(); ++i) laterTookLast = laterTookLast || t[i] == 1;
  }
  EXPECT_TRUE(laterTookLast);

  // Live pods in the front formation fire nothing but draw a target each:
  // the random sequence runs two draws further.
  auto nextDrawAfterVolley = [&](int32_t pods) {
    // Returns the first random number left after a volley from a fixed seed. That number marks how
    // far the volley advanced the sequence, so two runs can be compared by position.
    ClearShots();
    // Just the alive flags are set and no pod task is made, as the ship's fire goes by these
    // flags.
    p->optionRightAlive = p->optionLeftAlive = pods;
    p->formation = FORMATION_FRONT;
    p->shotTimer = 200;
    p->hp = 100.0f;
    std::srand(11);
    Frame();
    EXPECT_EQ(ShotsOfKind(MYSHOT_MISSILE), 5);
    return std::rand();
  };
  const int withPods = nextDrawAfterVolley(1);
  const int withoutPods = nextDrawAfterVolley(0);
  // Replays the same seed to find where the run without pods stopped. The run with two pods must
  // have stopped two places later.
  std::srand(11);
  std::vector<int> seq;
  for (int i = 0; i < 40; ++i) seq.push_back(std::rand());
  const auto at = std::find(seq.begin(), seq.end(), withoutPods);
  ASSERT_NE(at, seq.end());
  ASSERT_LT(at + 2, seq.end());
  EXPECT_EQ(*(at + 2), withPods);
}

// The ship alone gives 2 missiles and 2 bullets at level 0. Outside the front formation a live pod
// adds one of each, so the rear formation with the left pod alone gives 3 and 3, one of those
// bullets being the strong rear shot.
TEST_F(WeaponsTest, PodsAddMissilesAndShotsByFormation) {
  struct Row {
    int32_t formation;
    bool right, left;
    int missiles, bullets, strong;
  };
  const Row rows[] = {
      {FORMATION_FRONT, true, true, 2, 2, 0},
      {FORMATION_WIDE, true, true, 4, 4, 0},
      {FORMATION_REAR, true, true, 4, 4, 2},
      {FORMATION_REAR, false, true, 3, 3, 1},
      {FORMATION_WIDE, true, false, 3, 3, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "formation " << r.formation);
    Reset();
    Player* p = Ship();
    p->hp = 100.0f;
    p->formation = r.formation;
    p->optionRightAlive = r.right ? 1 : 0;
    p->optionLeftAlive = r.left ? 1 : 0;
    p->shotTimer = 200;
    Hold({K::KEY_Z, K::KEY_X});
    Frame();
    EXPECT_EQ(ShotsOfKind(MYSHOT_MISSILE), r.missiles);
    ClearShots();
    // The volley has just put the timer back to 0, so it must be raised again before the main shot
    // can fire.
    p->shotTimer = 200;
    Hold({K::KEY_X});
    Frame();
    EXPECT_EQ(ShotsOfKind(MYSHOT_NORMAL), r.bullets);
    int strong = 0;
    for (MyShot* s : Shots()) {
      if (s->param != kMyShotRearParam) continue;
      ++strong;
      EXPECT_FLOAT_EQ(s->maxHp, 3.0f);
      EXPECT_GT(s->vy, 0.0f);  // the rear shot flies backwards
    }
    EXPECT_EQ(strong, r.strong);
  }
}

// The timer gains 16 per update, so an interval of 80 is met in exactly 5 updates (80), while the
// easy ship's 90 or 85 needs a sixth (96).
TEST_F(WeaponsTest, MainShotByLevelAndItsFirePeriods) {
  struct Row {
    int32_t variant, level;
    int shots;
    float shipSpeed;
    int period;
  };
  const Row rows[] = {
      {SHIP_NORMAL, 0, 2, 3.5f, 5}, {SHIP_NORMAL, 1, 4, 3.0f, 5}, {SHIP_NORMAL, 2, 5, 3.0f, 5},
      {SHIP_EASY, 0, 2, 3.5f, 6},   {SHIP_EASY, 1, 4, 3.0f, 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "variant " << r.variant << " level " << r.level);
    Reset();
    plat::ClearRecordedSounds();
    Player* p = Ship(320.0f, 300.0f, r.level, r.variant);
    Hold({K::KEY_X});
    std::vector<int> fired;
    for (int i = 0; i < 30; ++i) {
      ClearShots();
      Frame();
      if (ShotsOfKind(MYSHOT_NORMAL) > 0) {
        fired.push_back(i);
        EXPECT_EQ(ShotsOfKind(MYSHOT_NORMAL), r.shots);
        EXPECT_FLOAT_EQ(p->speed, r.shipSpeed);
      }
    }
    // Three firings give at least two gaps. Without this check the loop below could pass with
    // nothing to compare.
    ASSERT_GE(fired.size(), 3u);
    // Gaps are measured between firings, so the wait before the first one, which depends on the
    // starting timer, does not count.
    for (size_t i = 1; i < fired.size(); ++i) EXPECT_EQ(fired[i] - fired[i - 1], r.period);
    EXPECT_EQ(CountSound(Sounds(), SE_MYSHOT02), static_cast<int>(fired.size()));
  }
  // The easy ship's volley at level 0 comes every 7 updates.
  Reset();
  Player* p = Ship(320.0f, 300.0f, 0, SHIP_EASY);
  // At 2 per volley, the few volleys that fit in 30 updates cannot bring the energy near the limit
  // of 3, so the timer alone sets the rhythm.
  p->hp = 250.0f;
  Hold({K::KEY_Z, K::KEY_X});
  std::vector<int> volleys;
  for (int i = 0; i < 30; ++i) {
    ClearShots();
    Frame();
    if (ShotsOfKind(MYSHOT_MISSILE) > 0) volleys.push_back(i);
  }
  ASSERT_GE(volleys.size(), 3u);
  // Six updates bring the timer to 96, which is still short here; the seventh makes 112.
  for (size_t i = 1; i < volleys.size(); ++i) EXPECT_EQ(volleys[i] - volleys[i - 1], 7);
}

// The faster 5.0 needs both the front formation and a live pod; either one alone leaves 4.5.
TEST_F(WeaponsTest, IdleSpeedIsFasterWithAPodInFront) {
  struct Row {
    int32_t formation, pods;
    float speed;
  };
  const Row rows[] = {{FORMATION_FRONT, 0, 4.5f}, {FORMATION_FRONT, 1, 5.0f}, {FORMATION_WIDE, 1, 4.5f}};
  for (const Row& r : rows) {
    Player* p = Ship();
    p->formation = r.formation;
    p->optionRightAlive = r.pods;
    Hold({});
    Frame();
    EXPECT_FLOAT_EQ(p->speed, r.speed);
    p->Delete();
  }
}

// The texts of the pop-ups alive, oldest first.
std::vector<std::string> PopUps() {
  std::vector<std::string> out;
  for (const auto& row : TaskDump()) {
    if (row.type != TASK_NONE) continue;
    // The cast holds only while the tasks of type TASK_NONE in a test are messages. Another kind
    // of task with that type would be read as the wrong class.
    out.push_back(reinterpret_cast<message*>(g_taskArena + row.offset)->text);
  }
  return out;
}

// The easy ship's intervals shrink by 5 a level, the main shot from 90 to 80 and the volley down
// to 90. The steps build on one another, so their order matters.
TEST_F(WeaponsTest, PowerUpLevelsTopAndPenalty) {
  Player* p = Ship(320.0f, 300.0f, 0, SHIP_EASY);
  p->PowerUp(POWER_SHOT, 1);
  EXPECT_EQ(p->shotLevel, 1);
  EXPECT_EQ(p->shotInterval, 85u);
  p->PowerUp(POWER_SHOT, 1);
  EXPECT_EQ(p->shotInterval, 80u);
  EXPECT_EQ(PopUps(), (std::vector<std::string>{"WEAPON LEVEL UP!", "WEAPON LEVEL UP!"}));

  // At the top: full energy and the bonus (points, not a kill), no higher
  // level, and the damaged pods healed.
  auto* score = TaskNew<Score>(0.995f);
  auto* pod = TaskNew<option>(0.5f, OPTION_RIGHT, 0.0f, 0.0f, 0);
  pod->hp = 100.0f;
  p->hp = 10.0f;
  p->PowerUp(POWER_SHOT, 1);
  EXPECT_EQ(p->shotLevel, 2);
  EXPECT_FLOAT_EQ(p->hp, 255.0f);
  EXPECT_EQ(PopUps().back(), "10000");
  EXPECT_EQ(score->score, 10000u);
  EXPECT_EQ(score->kills, 0);
  // A damaged pod gains 128: 100 becomes 228.
  EXPECT_FLOAT_EQ(pod->hp, 228.0f);

  p->PowerUp(POWER_MISSILE, 1);
  EXPECT_EQ(p->volleyInterval, 95u);
  p->PowerUp(POWER_MISSILE, 1);
  p->PowerUp(POWER_MISSILE, 1);
  EXPECT_EQ(p->missileLevel, 2);
  EXPECT_EQ(p->volleyInterval, 90u);
  p->PowerUp(POWER_LASER, 1);
  EXPECT_EQ(p->laserLevel, 1);

  // A lost ship: each level above 0 drops by one, intervals follow.
  p->PowerUp(POWER_PENALTY, 0);
  EXPECT_EQ(p->shotLevel, 1);
  EXPECT_EQ(p->missileLevel, 1);
  EXPECT_EQ(p->laserLevel, 0);
  EXPECT_EQ(p->shotInterval, 85u);
  EXPECT_EQ(p->volleyInterval, 95u);
  p->PowerUp(POWER_PENALTY, 0);
  // The levels were 1, 1 and 0 after the first penalty, so the second brings them to 0 and this
  // third one must not push them below.
  p->PowerUp(POWER_PENALTY, 0);
  EXPECT_EQ(p->shotLevel + p->missileLevel + p->laserLevel, 0);
  EXPECT_EQ(p->shotInterval, 90u);

  // The normal ship keeps its intervals.
  Player* n = Ship(320.0f, 300.0f, 0, SHIP_NORMAL);
  n->PowerUp(POWER_SHOT, 1);
  n->PowerUp(POWER_MISSILE, 1);
  EXPECT_EQ(n->shotInterval, 80u);
  EXPECT_EQ(n->volleyInterval, 90u);
}

// Below three charges the item fills up to 3, so 1 becomes 3 and not 4; from 3 on it adds one. The
// ship's energy is filled as well.
TEST_F(WeaponsTest, ShieldPowerUpRefillsAndStacksPastThree) {
  Player* p = Ship();
  struct Row {
    int32_t before, after;
  };
  for (const Row r : {Row{0, 3}, Row{1, 3}, Row{3, 4}, Row{4, 5}}) {
    p->shieldCount = r.before;
    p->hp = 5.0f;
    p->PowerUp(POWER_SHIELD, 255);
    EXPECT_EQ(p->shieldCount, r.after);
    EXPECT_FLOAT_EQ(p->hp, 255.0f);
  }
  EXPECT_EQ(PopUps().back(), "SHIELD UP!");
}

TEST_F(WeaponsTest, WeaponsShutInTurnDuringTheFinalEscape) {
  struct Row {
    uint32_t frame;
    std::initializer_list<uint8_t> keys;
    int32_t kind;
    bool fires;
  };
  // Rows come in pairs, the last stage frame on which a weapon still fires and the first on which
  // it is shut. The laser goes first, then the volley, then the main shot.
  const Row rows[] = {
      {2700, {K::KEY_X}, MYSHOT_NORMAL, true},          {2701, {K::KEY_X}, MYSHOT_NORMAL, false},
      {2400, {K::KEY_Z, K::KEY_X}, MYSHOT_MISSILE, true}, {2401, {K::KEY_Z, K::KEY_X}, MYSHOT_MISSILE, false},
      {2200, {K::KEY_Z}, MYSHOT_LASER_LEFT, true},       {2201, {K::KEY_Z}, MYSHOT_LASER_LEFT, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frame);
    Reset();
    g_stageNo = STAGE_ENDING1;
    g_stageFrame = r.frame;
    Player* p = Ship();
    // Energy and timer are ample for all three weapons, so a row that stays silent does so because
    // of the stage frame.
    p->hp = 100.0f;
    p->shotTimer = 200;
    Hold(r.keys);
    Frame();
    EXPECT_EQ(ShotsOfKind(r.kind) > 0, r.fires);
  }
}

}  // namespace
