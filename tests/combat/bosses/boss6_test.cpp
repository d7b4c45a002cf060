// The stage-6 boss in its wide field: the body's patrol and its turrets'
// seekers, the endless belts with their wrecks, the sinking core and its
// rings of satellites (with a core lost before they draw in), the backdrop
// pieces, and the parts' end when the body falls.
#include <cmath>
#include <cstdlib>

#include "../large/large_fixture.h"
#include "combat/bosses/boss6.h"
#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"

namespace large_test {
namespace {

class Boss6Test : public LargeTest {
 protected:
  void SetUp() override {
    LargeTest::SetUp();
    Field();
    Ship(320.0f, 400.0f);
  }
  // The globals of stage 6 at its boss fight.
  static void Field() {
    g_stageNo = STAGE_6;
    g_scrollSpeed = 0.0f;
    g_scrollX = 0.0f;
    g_stageFrame = 15000;
    g_bossStartFrame = 25000;  // as the map cell sets it: no time-out in these fights
    g_difficulty = DIFF_NORMAL;
  }
  static EnemyM* Find(int32_t kind) { return static_cast<EnemyM*>(TaskFindKind(TASK_ENEMY, kind)); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++g_stageFrame;
      Frame();
    }
  }
  // The seekers alive now.
  static int Seekers() {
    int n = 0;
    for (TaskEx& s : TasksOf(TASK_ENEMYSHOT)) n += s.kind == SHOT_SEEKER;
    return n;
  }
  static int Sounds(int32_t slot) {
    int n = 0;
    for (const auto& s : plat::RecordedSounds()) n += s.slot == slot;
    return n;
  }
};

TEST_F(Boss6Test, TheBodyBringsTwoBeltsOfFiveAndTwoTurretsWithItsValuesByDifficulty) {
  EnemyM* body = Make(KIND_BOSS6, 400.0f, -308.0f, 0.6f);
  EXPECT_EQ(body->hp, 480.0f);
  EXPECT_EQ(body->scoreValue, 30000);
  EXPECT_EQ(body->homeX, 400.0f);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS6_BLOCK), 10);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS6_TURRET), 2);
  float xs[2][5] = {};
  int n[2] = {};
  for (TaskEx& t : TasksOf(TASK_ENEMY)) {
    if (t.kind != KIND_BOSS6_BLOCK) continue;
    auto& b = static_cast<EnemyM&>(t);
    ASSERT_LT(n[b.link], 5);
    xs[b.link][n[b.link]++] = b.homeX;
    EXPECT_EQ(b.y, b.link == 0 ? -212.0f : -84.0f);
    EXPECT_EQ(b.priority, 0.601f);
    EXPECT_EQ(b.onScreenAge, 200);  // never a quick kill
  }
  for (int belt = 0; belt < 2; ++belt)
    for (int i = 0; i < 5; ++i) EXPECT_EQ(xs[belt][i], 16.0f + 184.0f * float(i));
  g_difficulty = DIFF_HARD;
  EnemyM* hard = Make(KIND_BOSS6, 400.0f, -308.0f, 0.6f);
  EXPECT_EQ(hard->hp, 512.0f);
  EXPECT_EQ(hard->scoreValue, 50000);
}

// One cycle: 199 px right, 200 left, 200 left, 200 right; the left turret
// fires at 475 and 975, the right one ten frames later, one seeker each on
// NORMAL and two on HARD.
TEST_F(Boss6Test, PatrolsInAThousandFrameCycleAndItsTurretsFireSeekersOnTheirCues) {
  for (int32_t difficulty : {DIFF_NORMAL, DIFF_HARD}) {
    SCOPED_TRACE(difficulty);
    Reset();
    Field();
    g_difficulty = difficulty;
    Ship(320.0f, 400.0f);
    Make(KIND_BOSS6, 400.0f, 100.0f, 0.6f);
    struct Mark {
      int32_t counter;
      float homeX;
    };
    const Mark marks[] = {{199, 599.0f}, {449, 399.0f}, {699, 199.0f}, {949, 399.0f}, {1000, 399.0f}};
    std::vector<int> seekerFrames;
    size_t next = 0;
    for (int32_t f = 1; f <= 1000; ++f) {
      Frames(1);
      for (TaskEx& s : TasksOf(TASK_ENEMYSHOT))
        if (s.kind == SHOT_SEEKER) s.Delete();  // counted as they come
      EnemyM* body = Find(KIND_BOSS6);
      ASSERT_NE(body, nullptr);
      if (next < std::size(marks) && marks[next].counter == f) {
        EXPECT_EQ(body->homeX, marks[next].homeX) << "at " << f;
        ++next;
      }
    }
    EXPECT_EQ(Find(KIND_BOSS6)->counter2, 0);
    // Seekers by cue: run one more cycle, counting them on their frames.
    plat::ClearRecordedSounds();
    for (int32_t f = 1; f <= 1000; ++f) {
      Frames(1);
      const int s = Seekers();
      if (s > 0) seekerFrames.push_back(f * 10 + s);
      for (TaskEx& shot : TasksOf(TASK_ENEMYSHOT))
        if (shot.kind == SHOT_SEEKER) shot.Delete();
    }
    const int per = difficulty == DIFF_HARD ? 2 : 1;
    EXPECT_EQ(seekerFrames, (std::vector<int>{4750 + per, 4850 + per, 9750 + per, 9850 + per}));
    EXPECT_EQ(Sounds(SE_MM_GUN10), 4);
  }
}

TEST_F(Boss6Test, BeltsStayFullAndABlockPastItsEndComesBackFreshAtTheStart) {
  Make(KIND_BOSS6, 400.0f, 100.0f, 0.6f);
  // A wreck at the end of belt 0: 1024.5 + 2 = 1026.5 passes 1024.
  EnemyM* last = nullptr;
  for (TaskEx& t : TasksOf(TASK_ENEMY)) {
    auto& b = static_cast<EnemyM&>(t);
    if (b.kind == KIND_BOSS6_BLOCK && b.link == 0) last = &b;
  }
  ASSERT_NE(last, nullptr);
  last->homeX = 1024.0f;
  Die(last);
  ASSERT_TRUE(last->alive);
  EXPECT_EQ(last->hp, kBoss6BlockWreckHp);
  EXPECT_EQ(last->brightness, 224);
  Frames(1);
  bool fresh = false;
  for (TaskEx& t : TasksOf(TASK_ENEMY)) {
    auto& b = static_cast<EnemyM&>(t);
    // Made at 1026 - 920 = 106, it runs its first update in the same pass.
    if (b.kind == KIND_BOSS6_BLOCK && b.link == 0 && b.homeX == 106.0f + 2.0f) fresh = b.hp == 96.0f;
  }
  EXPECT_TRUE(fresh) << "the replacement at homeX 106 with full hit points";
  for (int i = 0; i < 3000; ++i) {
    Frames(1);
    int counts[2] = {};
    for (TaskEx& t : TasksOf(TASK_ENEMY)) {
      if (t.kind != KIND_BOSS6_BLOCK) continue;
      auto& b = static_cast<EnemyM&>(t);
      counts[b.link]++;
      ASSERT_TRUE(b.link == 0 ? b.homeX <= 1026.0f : b.homeX >= 190.0f) << b.homeX;
    }
    ASSERT_EQ(counts[0], 5) << "frame " << i;
    ASSERT_EQ(counts[1], 5) << "frame " << i;
  }
}

TEST_F(Boss6Test, WhenTheBodyFallsItsPartsExplodeWithoutPoints) {
  EnemyM* body = Make(KIND_BOSS6, 400.0f, 100.0f, 0.6f);
  g_stagePhase = PHASE_BOSS;
  Frames(2);
  auto* score = TaskNew<Score>(0.95f);
  ASSERT_NE(score, nullptr);
  body = Find(KIND_BOSS6);
  body->hp = 0.0f;
  const uint32_t before = TaskFind<Score>(TASK_SCORE, 0)->score;
  plat::ClearRecordedSounds();
  Frames(1);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS_DESTROYED);
  // The parts update after the body: they find it gone in the same pass.
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS6_BLOCK), 0);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS6_TURRET), 0);
  // Only the body's points, at the top multiplier (its start frame lies
  // 10000 frames ahead).
  EXPECT_EQ(TaskFind<Score>(TASK_SCORE, 0)->score, before + 30000u * 16u);
  EXPECT_EQ(Sounds(SE_BOMB05), 10);  // each block; the turrets go silently
}

// 9999 while it arrives, 5256 from y -16; refilled in the frame it falls
// below 5000 (the sound twice: the refill and the shield coming back); the
// damaged picture and still rings below 5128; bare with 512 below y 448,
// firing on frames ending in 5 and following the ship.
TEST_F(Boss6Test, TheCoreArrivesArmouredRefillsItsShieldAndGoesBareNearTheBottom) {
  Make(KIND_BOSS6_CORE, 592.0f, -96.0f, 0.65f);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS6_SATELLITE), 24);
  EnemyM* core = Find(KIND_BOSS6_CORE);
  EXPECT_EQ(core->state, kBoss6CoreArriving);
  EXPECT_EQ(core->maxHp, kBoss6CoreArmouredHp);
  core->y = -15.95f;
  Frames(1);
  core = Find(KIND_BOSS6_CORE);
  EXPECT_EQ(core->state, STATE_NORMAL);
  EXPECT_EQ(core->hp, kBoss6CoreShieldHp);

  core->hp = 5100.0f;  // below 5128: damaged, the rings stand still
  Frames(1);
  core = Find(KIND_BOSS6_CORE);
  EXPECT_EQ(core->srcRect[1], 64.0f);
  EXPECT_EQ(core->subPhase, kBoss6ShieldDown);
  float angles[24];
  int i = 0;
  for (TaskEx& t : TasksOf(TASK_ENEMY))
    if (t.kind == KIND_BOSS6_SATELLITE) angles[i++] = static_cast<EnemyM&>(t).extraF;
  Frames(1);
  i = 0;
  for (TaskEx& t : TasksOf(TASK_ENEMY)) {
    if (t.kind == KIND_BOSS6_SATELLITE) {
      EXPECT_EQ(static_cast<EnemyM&>(t).extraF, angles[i++]);
    }
  }

  plat::ClearRecordedSounds();
  Find(KIND_BOSS6_CORE)->hp = 4999.0f;
  Frames(1);
  core = Find(KIND_BOSS6_CORE);
  EXPECT_EQ(core->hp, kBoss6CoreShieldHp);
  EXPECT_EQ(Sounds(SE_CHG4), 2);
  EXPECT_EQ(core->srcRect[1], 0.0f);

  core->y = 448.1f;
  Frames(1);
  core = Find(KIND_BOSS6_CORE);
  EXPECT_EQ(core->hp, kBoss6CoreBareHp);
  // It follows the ship (at x 320) and fires on frames ending in 5.
  const float homeX = core->homeX;
  int shots = 0;
  for (int f = 0; f < 20; ++f) {
    const uint32_t before = TaskCount(TASK_ENEMYSHOT);
    Frames(1);
    if (TaskCount(TASK_ENEMYSHOT) > before) {
      EXPECT_EQ(g_stageFrame % 10u, 5u);
      ++shots;
    }
  }
  EXPECT_EQ(shots, 2);
  EXPECT_EQ(Find(KIND_BOSS6_CORE)->homeX, homeX - 10.0f);
}

TEST_F(Boss6Test, SatellitesOrbitOutToTheirRingsAndDrawInWhenTheCoreSinksOrIsLost) {
  Make(KIND_BOSS6_CORE, 592.0f, 0.0f, 0.65f);
  Frames(500);  // the outer ring reaches 432 after 432 frames
  int full = 0;
  for (TaskEx& t : TasksOf(TASK_ENEMY)) {
    if (t.kind != KIND_BOSS6_SATELLITE) continue;
    auto& s = static_cast<EnemyM&>(t);
    EXPECT_EQ(s.counter2, 64 * s.link + 112);
    full += s.subPhase == kBoss6RingFull;
  }
  EXPECT_EQ(full, 24);
  // The core lost before the rings draw in: each keeps the last centre and
  // draws in from there.
  EnemyM* core = Find(KIND_BOSS6_CORE);
  const float cx = core->x, cy = core->y;
  core->Delete();
  Frames(1);
  for (TaskEx& t : TasksOf(TASK_ENEMY)) {
    auto& s = static_cast<EnemyM&>(t);
    EXPECT_EQ(s.subPhase, kBoss6RingDrawingIn);
    const float r = static_cast<float>(s.counter2 + 1);  // where it stood this frame
    // (they run before the core: the centre is the one of the frame before)
    EXPECT_NEAR(std::hypot(s.x - cx, s.y - cy), r, 0.2f);
  }
  Frames(431);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS6_SATELLITE), 4);  // the outer ring at its centre
  Frames(4);
  EXPECT_EQ(CountKind(TASK_ENEMY, KIND_BOSS6_SATELLITE), 0);
}

// They glide in to 90, 122 and 154, rise with the ship's height by depth
// (16, 8 and 5 px with the ship at y 400), and burn only once the body is
// gone after frame 15500.
TEST_F(Boss6Test, BackdropPiecesGlideToTheirDepthsShiftWithTheShipAndBurnAfterTheFight) {
  Make(KIND_BOSS6, 400.0f, 100.0f, 0.6f);
  for (int32_t link = 0; link < 3; ++link) Make(KIND_BOSS6_BACKDROP, 704.0f, -96.0f, 0.599f, link);
  Frames(600);
  const float lift[3] = {16.0f, 8.0f, 5.0f};
  const float speed[3] = {1.0f, 0.75f, 0.5f};
  for (TaskEx& t : TasksOf(TASK_ENEMY_INTANGIBLE)) {
    auto& p = static_cast<EnemyM&>(t);
    const float stop = 32.0f * float(p.link) + 90.0f;
    EXPECT_EQ(p.speed, 999.0f) << p.link;
    EXPECT_GE(p.homeY, stop);
    EXPECT_LT(p.homeY, stop + speed[p.link]);
    EXPECT_EQ(p.y, p.homeY - lift[p.link]);
    EXPECT_EQ(p.state, 6);
    // Its picture stops at the sheet's edge (512) and is stretched back to
    // the 640 texels of its design: drawn 640 x the depth's scale wide.
    EXPECT_EQ(p.srcRect[2], 512.0f);
    EXPECT_FLOAT_EQ(p.scaleX * 512.0f, 640.0f * (p.link == 0 ? 1.2f : p.link == 1 ? 1.0f : 0.8f));
  }
  // Without the body but before 15501: drawn as they are, no explosions.
  Find(KIND_BOSS6)->Delete();
  g_stageFrame = 15400;
  Frames(40);
  for (TaskEx& t : TasksOf(TASK_ENEMY_INTANGIBLE)) EXPECT_EQ(t.state, STATE_NORMAL);
  g_stageFrame = 15500;
  plat::ClearRecordedSounds();
  Frames(60);
  EXPECT_GT(Sounds(SE_BOMB05), 0);
  const auto draws = Draws();
  int red = 0;
  for (const auto& d : draws) red += d.argb == 0xFFFF0000u;
  EXPECT_EQ(red, 3);
}

}  // namespace
}  // namespace large_test
