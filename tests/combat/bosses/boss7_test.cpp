// The final boss: its 46 tasks, the wait and the intro, the action machine's
// edge rules, the core's shield held by the tentacle tips, the tentacles'
// lag and unravelling, the launches, burning, its death to the tally; and
// the boss laser on a stand-in core.
#include <cmath>

#include "../large/large_fixture.h"
#include "combat/bosses/boss7.h"
#include "combat/bosses/laser.h"
#include "combat/enemies/enemy.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"

namespace large_test {
namespace {

class Boss7Test : public LargeTest {
 protected:
  void SetUp() override {
    LargeTest::SetUp();
    g_stageNo = STAGE_7;
    g_difficulty = DIFF_NORMAL;
    g_stagePhase = PHASE_BOSS;
  }
  static EnemyBOSS* Find(int32_t kind, int32_t link = kAnyLink) {
    for (int32_t type : {TASK_ENEMY, TASK_ENEMY_INTANGIBLE}) {
      for (TaskEx& t : TasksOf(type)) {
        auto* e = dynamic_cast<EnemyBOSS*>(&t);
        if (e != nullptr && e->kind == kind && (link == kAnyLink || e->link == link)) return e;
      }
    }
    return nullptr;
  }
  static int Count(int32_t kind) {
    int n = 0;
    for (int32_t type : {TASK_ENEMY, TASK_ENEMY_INTANGIBLE}) n += CountKind(type, kind);
    return n;
  }
  EnemyBOSS* MakeBoss() {
    auto* body = TaskNew<EnemyBOSS>(kFinalBossPriority, KIND_FINAL_BOSS, 320.0f, 240.0f, 0);
    EXPECT_NE(body, nullptr);
    return body;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Frame();
      ++g_stageFrame;
    }
  }
  // Frames until the body is of type 1 (the intro over); false after limit.
  bool WakeUp(int limit = 400) {
    g_stageFrame = kFinalBossWakeFrame + 1;
    for (int i = 0; i < limit; ++i) {
      Frames(1);
      if (Find(KIND_FINAL_BOSS)->type == TASK_ENEMY) return true;
    }
    return false;
  }
  static void KillTip(int32_t head) {
    EnemyBOSS* tip = Find(KIND_FINAL_TENTACLE, head + kTentacleTipPlace);
    ASSERT_NE(tip, nullptr);
    Enemy::Damage(tip, 1000.0f);
  }
  // Draws of the last frame from a source rectangle at (left, top).
  int DrawsFrom(int32_t left, int32_t top) const {
    int n = 0;
    for (const auto& c : Draws()) n += c.src.left == left && c.src.top == top;
    return n;
  }
  static int Sounds(int slot) {
    int n = 0;
    for (const auto& s : plat::RecordedSounds()) n += s.slot == slot;
    return n;
  }
};

TEST_F(Boss7Test, TheBodyMakesItsPartsInOrderAndWaitsUnseenUntilFrame1601) {
  ASSERT_NE(MakeBoss(), nullptr);
  struct Row {
    int32_t kind;
    int count;
    float priority;
  };
  const Row rows[] = {{KIND_FINAL_BOSS, 1, 0.47f},           {KIND_FINAL_CORE, 1, 0.49515f},
                      {KIND_FINAL_CLAW_A, 2, 0.4952f},        {KIND_FINAL_CLAW_B, 2, 0.4952f},
                      {KIND_FINAL_ARM, 8, 0.4651f},           {KIND_FINAL_TENTACLE_HEAD, 2, 0.5651f},
                      {KIND_FINAL_TENTACLE, 30, 0.5651f}};
  for (const Row& r : rows) {
    EXPECT_EQ(Count(r.kind), r.count) << r.kind;
    EXPECT_FLOAT_EQ(Find(r.kind)->priority, r.priority) << r.kind;
  }
  EXPECT_EQ(TaskCount(TASK_ENEMY_INTANGIBLE), 46u);
  // The tips are the shootable ends of the two chains; the rest absorbs shots.
  EXPECT_FLOAT_EQ(Find(KIND_FINAL_TENTACLE, 55)->hp, 256.0f);
  EXPECT_FLOAT_EQ(Find(KIND_FINAL_TENTACLE, 75)->hp, 256.0f);
  EXPECT_FLOAT_EQ(Find(KIND_FINAL_TENTACLE, 54)->maxHp, 9999.0f);
  EXPECT_FLOAT_EQ(Find(KIND_FINAL_CORE)->maxHp, 9999.0f);

  g_stageFrame = 100;
  Frames(kFinalBossWakeFrame + 1 - 100);  // through frame 1600
  const EnemyBOSS* body = Find(KIND_FINAL_BOSS);
  EXPECT_EQ(body->type, TASK_ENEMY_INTANGIBLE);
  EXPECT_EQ(body->alpha, 0);
  EXPECT_FLOAT_EQ(body->x, 320.0f);
  EXPECT_FLOAT_EQ(body->y, 240.0f);
  EXPECT_FLOAT_EQ(body->scaleX, 0.3f);
  EXPECT_EQ(TaskCount(TASK_ENEMY_INTANGIBLE), 46u);
}

// The intro: about 140 frames of growth and 105 pixels of rise, glowing;
// then the body and its tips are targets and the machine picks its moves.
TEST_F(Boss7Test, TheIntroGrowsRaisesAndFadesInTheBoss) {
  ASSERT_NE(MakeBoss(), nullptr);
  g_stageFrame = kFinalBossWakeFrame + 1;
  Frames(10);
  EXPECT_EQ(Find(KIND_FINAL_BOSS)->state, STATE_ENTERING_GLOW);
  EXPECT_EQ(Find(KIND_FINAL_CLAW_A)->state, STATE_ENTERING_GLOW) << "the parts copy the body's state";
  const int glows = DrawsFrom(128, 192);
  EXPECT_GT(glows, 6) << "the body and its parts glow (not the plain segments)";
  EXPECT_LT(glows, 30);
  int frames = 10;
  while (Find(KIND_FINAL_BOSS)->type != TASK_ENEMY && frames < 400) {
    Frames(1);
    ++frames;
  }
  EXPECT_GE(frames, 139);
  EXPECT_LE(frames, 142);
  const EnemyBOSS* body = Find(KIND_FINAL_BOSS);
  EXPECT_NEAR(body->y, 240.0f - 105.0f, 2.0f);
  Frames(2);
  EXPECT_EQ(Find(KIND_FINAL_TENTACLE, 55)->type, TASK_ENEMY);
  EXPECT_EQ(Find(KIND_FINAL_TENTACLE, 54)->type, TASK_ENEMY_INTANGIBLE);
  const int32_t action = Find(KIND_FINAL_BOSS)->action;
  EXPECT_TRUE(action == EnemyBOSS::ACTION_BOUNCE || action == EnemyBOSS::ACTION_HOME_IN ||
              action == EnemyBOSS::ACTION_RETURN)
      << action;
}

// A corner crossed in one frame turns the vertical velocity first, the
// horizontal one a frame later, and the body comes back into the field
// instead of clinging to the edge.
TEST_F(Boss7Test, ABounceAtACornerTurnsOneAxisAtATime) {
  ASSERT_TRUE((MakeBoss(), WakeUp()));
  EnemyBOSS* body = Find(KIND_FINAL_BOSS);
  body->action = EnemyBOSS::ACTION_BOUNCE;
  body->counter = 0;
  body->subPhase = 2;
  body->x = 48.5f;
  body->y = 48.5f;
  body->offsetX = body->offsetY = -0.70710678f;
  Frames(1);
  body = Find(KIND_FINAL_BOSS);
  EXPECT_EQ(body->subPhase, 53) << "the later test, the top edge, wins";
  Frames(1);
  body = Find(KIND_FINAL_BOSS);
  EXPECT_GT(body->offsetY, 0.0f);
  EXPECT_LT(body->offsetX, 0.0f) << "the horizontal turn comes later";
  Frames(1);
  body = Find(KIND_FINAL_BOSS);
  EXPECT_GT(body->offsetX, 0.0f);
  Frames(20);
  body = Find(KIND_FINAL_BOSS);
  EXPECT_GT(body->x, 48.0f);
  EXPECT_GT(body->y, 48.0f);
  EXPECT_GT(body->offsetX, 0.0f);
  EXPECT_GT(body->offsetY, 0.0f);
}

TEST_F(Boss7Test, TheReturnHomeEndsWhenEitherAxisIsNear) {
  ASSERT_TRUE((MakeBoss(), WakeUp()));
  struct Case {
    float x, y;
    bool ends;
  } cases[] = {{320.0f, 400.0f, true}, {40.0f, 140.0f, true}, {40.0f, 400.0f, false}};
  for (const Case& c : cases) {
    EnemyBOSS* body = Find(KIND_FINAL_BOSS);
    body->action = EnemyBOSS::ACTION_RETURN;
    body->counter = 0;
    body->x = c.x;
    body->y = c.y;
    Frames(1);
    EXPECT_EQ(Find(KIND_FINAL_BOSS)->action == EnemyBOSS::ACTION_PICK, c.ends) << c.x << ", " << c.y;
  }
}

// The tips hold the core's shield: one tip down leaves the other tentacle
// and the shield; its own tentacle unravels from the tip inward. With both
// gone the core has 512 hit points and fires the laser 151 frames later,
// then every 101 frames.
TEST_F(Boss7Test, TheTipsHoldTheCoresShieldThenTheCoreFiresTheLaser) {
  ASSERT_NE(Ship(320.0f, 420.0f), nullptr);
  ASSERT_NE(TaskNew<Score>(0.95f), nullptr);
  ASSERT_TRUE((MakeBoss(), WakeUp()));
  Frames(5);
  // A maximum of 9999: the ship's shots are spent on it without damage.
  EXPECT_FLOAT_EQ(Find(KIND_FINAL_CORE)->maxHp, 9999.0f);
  EXPECT_EQ(Find(KIND_FINAL_CORE)->type, TASK_ENEMY);
  KillTip(kRightTentacleHead);
  Frames(1);
  EXPECT_EQ(Find(KIND_FINAL_TENTACLE, 55), nullptr);
  int frames = 1;
  while (Count(KIND_FINAL_TENTACLE_HEAD) == 2 && frames < 200) {
    Frames(1);
    ++frames;
  }
  EXPECT_GE(frames, 70);
  EXPECT_LE(frames, 90) << "15 steps of 5 frames and the head's 10";
  EXPECT_EQ(Find(KIND_FINAL_TENTACLE, 41), nullptr);
  EXPECT_NE(Find(KIND_FINAL_TENTACLE_HEAD, kLeftTentacleHead), nullptr);
  EXPECT_EQ(Count(KIND_FINAL_TENTACLE), 15);
  EXPECT_EQ(Find(KIND_FINAL_CORE)->subPhase, 0) << "still shielded";
  EXPECT_EQ(Find(KIND_FINAL_CORE)->maxHp, 9999.0f);

  KillTip(kLeftTentacleHead);
  Frames(1);
  Frames(1);
  const EnemyBOSS* core = Find(KIND_FINAL_CORE);
  EXPECT_EQ(core->subPhase, 1);
  EXPECT_FLOAT_EQ(core->hp, kFinalCoreHp);
  std::vector<int> laserFrames;
  for (int i = 0; i < 400; ++i) {
    const uint32_t before = TaskCount(TASK_LASER);
    Frames(1);
    if (TaskCount(TASK_LASER) > before) laserFrames.push_back(i + 1);
  }
  ASSERT_GE(laserFrames.size(), 3u);
  EXPECT_EQ(laserFrames[0], 151);
  EXPECT_EQ(laserFrames[1] - laserFrames[0], 101);
  EXPECT_EQ(laserFrames[2] - laserFrames[1], 101);
}

// Segment k shows its predecessor's angle of 16 - k frames before; the
// index stays in the ring on the first frames (k + counter2 - 16 < 0).
TEST_F(Boss7Test, SegmentsLagTheirPredecessorsAngleBySixteenMinusTheirPlace) {
  EXPECT_EQ(RingIndex(-15), 113);
  EXPECT_EQ(RingIndex(-128), 0);
  EXPECT_EQ(RingIndex(130), 2);
  ASSERT_NE(MakeBoss(), nullptr);
  Frames(40);
  for (int32_t k : {1, 8, 14}) {
    const EnemyBOSS* seg = Find(KIND_FINAL_TENTACLE, kRightTentacleHead + k);
    const EnemyBOSS* pred = Find(k == 1 ? KIND_FINAL_TENTACLE_HEAD : KIND_FINAL_TENTACLE, kRightTentacleHead + k - 1);
    ASSERT_NE(seg, nullptr);
    ASSERT_NE(pred, nullptr);
    // The segment wrote its angle at counter2 - 1 this frame, from its
    // predecessor's entry written 16 - k updates earlier.
    const int32_t written = RingIndex(seg->counter2 - 1);
    EXPECT_FLOAT_EQ(seg->HistoryAngle(written), pred->HistoryAngle(RingIndex(k + written - 16))) << k;
  }
  // The heads' sprites stay beside the body; only their boxes move.
  const EnemyBOSS* head = Find(KIND_FINAL_TENTACLE_HEAD, kRightTentacleHead);
  EXPECT_FLOAT_EQ(head->drawX, 320.0f + 36.0f);
  EXPECT_FLOAT_EQ(head->drawY, 240.0f);
}

// Once the core is gone the body launches drones while fewer than L enemy
// tasks of either type are on the field (its own claws and arms count).
TEST_F(Boss7Test, LaunchesDronesOnceTheCoreIsGoneAndTheFieldThinsOut) {
  EXPECT_EQ(FinalBossLaunchRule(DIFF_HARD).limit, 10);
  EXPECT_EQ(FinalBossLaunchRule(DIFF_HARD).wait, 20);
  EXPECT_EQ(FinalBossLaunchRule(DIFF_NORMAL).limit, 8);
  EXPECT_EQ(FinalBossLaunchRule(DIFF_EASY).wait, 40);
  ASSERT_NE(TaskNew<Score>(0.95f), nullptr);
  ASSERT_TRUE((MakeBoss(), WakeUp()));
  KillTip(kRightTentacleHead);
  KillTip(kLeftTentacleHead);
  Frames(120);  // the tentacles unravel
  Enemy::Damage(Find(KIND_FINAL_CORE), 1000.0f);
  Frames(2);
  ASSERT_EQ(Find(KIND_FINAL_CORE), nullptr);
  // Body, four claws and eight arms: 13, no launch.
  Frames(300);
  EXPECT_EQ(CountKind(TASK_ENEMY_INTANGIBLE, 16) + CountKind(TASK_ENEMY, 16), 0);
  for (int l = 0; l < 8; ++l) Enemy::Damage(Find(KIND_FINAL_ARM, l), 1000.0f);
  Frames(2);
  // Body and four claws: after the wait of 40, a drone at every fourth cell
  // step (nine frames each), one a frame's step at a time.
  std::vector<int> launches;
  for (int i = 0; i < 400; ++i) {
    const int before = CountKind(TASK_ENEMY_INTANGIBLE, 16) + CountKind(TASK_ENEMY, 16);
    Frames(1);
    if (CountKind(TASK_ENEMY_INTANGIBLE, 16) + CountKind(TASK_ENEMY, 16) > before) launches.push_back(i);
  }
  ASSERT_GE(launches.size(), 2u);
  EXPECT_EQ(launches[1] - launches[0], 76) << "40 frames' wait and four steps of 9";
  EXPECT_LE(CountKind(TASK_ENEMY_INTANGIBLE, 16) + CountKind(TASK_ENEMY, 16) + 5, 8) << "none while 8 are on the field";
}

// The death frame leaves PHASE_BOSS_DESTROYED for the director; a
// burning body freezes while its parts go on; without a score keeper the
// body waits at 0 hit points.
TEST_F(Boss7Test, ABurningBodyFreezesAndItsDeathLeavesTheDestroyedPhase) {
  ASSERT_TRUE((MakeBoss(), WakeUp()));
  EnemyBOSS* body = Find(KIND_FINAL_BOSS);
  body->hp = 60.0f;  // below 512 / 8
  body->action = EnemyBOSS::ACTION_BOUNCE;
  const float bx = body->x, by = body->y;
  const float armAngle = Find(KIND_FINAL_ARM, 0)->angle;
  Frames(30);
  body = Find(KIND_FINAL_BOSS);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS_LOW);
  EXPECT_EQ(body->state, STATE_BURNING);
  EXPECT_FLOAT_EQ(body->x, bx);
  EXPECT_FLOAT_EQ(body->y, by);
  EXPECT_NE(Find(KIND_FINAL_ARM, 0)->angle, armAngle) << "the arms go on turning";
  EXPECT_LT(body->hp, 60.0f) << "drained by 0.4 at a time";
  g_stagePhase = PHASE_BOSS_FINALE;

  body->hp = 0.0f;
  Frames(3);
  ASSERT_NE(Find(KIND_FINAL_BOSS), nullptr) << "no score keeper: it waits";
  ASSERT_NE(TaskNew<Score>(0.95f), nullptr);
  Frames(1);
  EXPECT_EQ(Find(KIND_FINAL_BOSS), nullptr);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS_DESTROYED) << "burning must not write over the death";
  EXPECT_GE(g_bossStartFrame, 1);
  Frames(80);
  EXPECT_EQ(TaskCount(TASK_ENEMY) + TaskCount(TASK_ENEMY_INTANGIBLE), 0u) << "every part explodes";
}

// --- The laser, on a stand-in core ---------------------------------------------------

class StandInCore : public TaskEx {
 public:
  StandInCore(float px, float py) noexcept {
    type = TASK_ENEMY;
    kind = KIND_FINAL_CORE;
    x = px;
    y = py;
  }
  void Update() override {}
  void Draw(SpriteBatch*) override {}
};

class LaserTest : public Boss7Test {
 protected:
  // A laser aimed straight down from a core at (320, 100).
  Laser* Fire() {
    EXPECT_NE(TaskNew<StandInCore>(0.4f, 320.0f, 100.0f), nullptr);
    auto* laser = TaskNew<Laser>(0.65f, 0, 320.0f, 100.0f, 1.5707963f, 0);
    EXPECT_NE(laser, nullptr);
    return laser;
  }
  static Laser* Beam() { return TaskFind<Laser>(TASK_LASER, 0); }
  static TaskEx* Core() { return TaskFindKind(TASK_ENEMY, KIND_FINAL_CORE); }
};

// The guide blinks one frame in three, the beam starts on update 32 (25 on
// HARD) with its sound; its first step, with the whole row of boxes, comes
// on the next update.
TEST_F(LaserTest, TheBeamStartsOnUpdate32Or25OnHardAndStepsOnTheNextUpdate) {
  for (const auto& [difficulty, start] : {std::pair{DIFF_NORMAL, 32}, std::pair{DIFF_HARD, 25}}) {
    Reset();
    plat::ClearRecordedSounds();
    g_difficulty = difficulty;
    ASSERT_NE(Fire(), nullptr);
    int blinks = 0;
    for (int u = 1; u < start; ++u) {
      Frame();
      EXPECT_EQ(Beam()->kind, Laser::PHASE_GUIDE) << u;
      blinks += Beam()->alpha != 0;
      for (float px : Beam()->pointX) EXPECT_EQ(px, 0.0f);
    }
    EXPECT_EQ(blinks, (start - 1) / 3);
    EXPECT_EQ(Sounds(SE_LASER_2), 1);
    EXPECT_EQ(Sounds(SE_LASER_1), 0);
    Frame();
    EXPECT_EQ(Beam()->kind, Laser::PHASE_BEAM) << difficulty;
    EXPECT_EQ(Beam()->counter, 0) << "no beam step in the update that starts it";
    EXPECT_EQ(Sounds(SE_LASER_1), 1);
    Frame();
    EXPECT_EQ(Beam()->counter, 1);
    EXPECT_FLOAT_EQ(Beam()->scaleY, 1.0f);
    EXPECT_NEAR(Beam()->pointY[39], 100.0f + 624.0f, 0.01f) << "the row's full length on the first beam frame";
    EXPECT_NEAR(Beam()->pointX[39], 320.0f, 0.1f);
    EXPECT_EQ(Sounds(SE_LASER_2) + Sounds(SE_LASER_1), 2);
    // The origin rides on the core; the direction stays.
    const float aim = Beam()->angle;
    Core()->x += 50.0f;
    Frame();
    EXPECT_FLOAT_EQ(Beam()->originX, 370.0f);
    EXPECT_NEAR(Beam()->pointX[39], 370.0f, 0.1f);
    EXPECT_FLOAT_EQ(Beam()->angle, aim);
  }
}

// The beam hits the ship once a frame however many boxes overlap it, never a
// ship that is down, respawning or invulnerable, never after the clear; its
// contact ends after beam update 85, it vanishes on update 101 or with its
// core.
TEST_F(LaserTest, TheBeamKillsOnceAFrameOnlyWhileItsContactIsOn) {
  struct Case {
    const char* name;
    int32_t shipState;
    int32_t play;
    bool hit;
  } cases[] = {
      {"normal", STATE_NORMAL, PLAY_NORMAL, true},
      {"down", STATE_PLAYER_DOWN, PLAY_NORMAL, false},
      {"respawning", STATE_PLAYER_RESPAWN, PLAY_NORMAL, false},
      {"invulnerable", STATE_PLAYER_INVULNERABLE, PLAY_NORMAL, false},
      {"cleared", STATE_NORMAL, PLAY_CLEARED, false},
  };
  for (const Case& c : cases) {
    Reset();
    g_playState = c.play;
    Player* ship = Ship(320.0f, 108.0f + 16.0f * 5);  // between two boxes: both overlap it
    ASSERT_NE(ship, nullptr);
    ship->shieldCount = 0;
    ASSERT_NE(Fire(), nullptr);
    for (int u = 0; u < 32; ++u) Frame();  // through the beam start
    ship = TaskFind<Player>(TASK_PLAYER, 0);
    ship->state = c.shipState;
    Frame();  // the first beam step places the boxes
    plat::ClearRecordedSounds();
    ship = TaskFind<Player>(TASK_PLAYER, 0);
    ship->state = c.shipState;
    const int32_t before = ship->state;
    Frame();
    ship = TaskFind<Player>(TASK_PLAYER, 0);
    EXPECT_EQ(ship->state != before, c.hit) << c.name;
    EXPECT_LE(Sounds(SE_BOMB06), 1) << c.name << ": one hit a frame";
  }

  Reset();
  ASSERT_NE(Fire(), nullptr);
  for (int u = 0; u < 32 + 85; ++u) Frame();
  EXPECT_EQ(Beam()->counter, 85);
  EXPECT_EQ(Beam()->state, STATE_ENTERING) << "contact off from the next update";
  for (int u = 0; u < 15; ++u) Frame();
  ASSERT_NE(Beam(), nullptr);
  Frame();
  EXPECT_EQ(Beam(), nullptr) << "gone on beam update 101";

  Reset();
  ASSERT_NE(Fire(), nullptr);
  Frame();
  Core()->Delete();
  Frame();
  EXPECT_EQ(Beam(), nullptr) << "gone with its core";
}

// A zero scale (the first update, the beam-start frame) draws nothing.
TEST_F(LaserTest, AZeroScaleDrawsNothing) {
  ASSERT_NE(Fire(), nullptr);
  Frame();
  EXPECT_EQ(DrawsFrom(193, 224), 0);
  for (int u = 0; u < 31; ++u) Frame();
  ASSERT_EQ(Beam()->kind, Laser::PHASE_BEAM);
  EXPECT_EQ(DrawsFrom(193, 224), 0);
  Frame();
  EXPECT_EQ(DrawsFrom(193, 224), 1);
}

}  // namespace
}  // namespace large_test
