// Death, kill-speed multiplier, special bonuses, wrecks, burning and the
// boss time-out.
#include <cmath>

#include "combat/enemies/explosion.h"
#include "combat/large/multiplier.h"
#include "core/audio/sound.h"
#include "large_fixture.h"

namespace large_test {
namespace {

// Kills large enemies and checks what each death leaves behind: score, stage phase, pop-ups,
// items, explosions and wrecks, then how burning and the boss time-out lead up to it. Most tests
// walk a table, setting an enemy's fields by hand and then either calling Die for the death alone
// or Frame for a whole update. g_bossStartFrame has three uses here: the start of the fight, the
// multiplier stored by a boss death, and a kill counter for the special bonus. Rows that kill
// therefore begin with Reset and set the globals they depend on afterwards.
int CountAnyType(int32_t kind) {
  int n = 0;
  for (const TaskDumpRow& r : TaskDump()) n += r.alive && r.kind == kind;
  return n;
}

class DeathTest : public LargeTest {};

// The rows follow 16 - age / 10 in whole numbers, capped at 16: age 149 gives 16 - 14 = 2. Only a
// result above 1 changes the score and pops up, so age 200 stores 16 - 20 = -4 while the 1000
// points stay.
TEST_F(DeathTest, AgeMultiplierTable) {
  struct Row {
    int32_t age;
    int32_t stored;  // onScreenAge after the death
    int32_t score;   // from 1000
    const char* popUp;
  };
  const Row rows[] = {
      {-50, 16, 16000, "x16"},  // grace period: 21, clamped
      {0, 16, 16000, "x16"},    {9, 16, 16000, "x16"},  {10, 15, 15000, "x15"},
      {149, 2, 2000, "x2"},     {150, 1, 1000, nullptr}, {200, -4, 1000, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.age);
    Reset();
    EnemyM* e = Make(105, 320.0f, 200.0f);
    e->onScreenAge = r.age;
    Die(e);
    EXPECT_EQ(e->onScreenAge, r.stored);
    EXPECT_EQ(e->scoreValue, r.score);
    const std::vector<std::string> pops = PopUps();
    if (r.popUp == nullptr) {
      EXPECT_TRUE(pops.empty());
    } else {
      ASSERT_EQ(pops.size(), 1u);
      EXPECT_EQ(pops[0], r.popUp);
    }
  }
}

// The rows follow 36 - frames / 100, capped at 16, so 2100 frames give 36 - 21 = 15. A start 500
// frames ahead must count as a negative length, giving 41 and then 16; an unsigned difference
// would turn it into a very long fight. The phase advances only from PHASE_BOSS, so
// PHASE_NO_CONTROL survives the kill.
TEST_F(DeathTest, BossMultiplierTableUsesTheSignedFightLength) {
  struct Row {
    uint32_t frame;
    int32_t start;
    int32_t phaseBefore;
    int32_t stored;  // g_bossStartFrame afterwards
    int32_t score;
    int32_t phaseAfter;
  };
  const Row rows[] = {
      {5000, 5000, PHASE_BOSS, 16, 16000, PHASE_BOSS_DESTROYED},
      {7099, 5000, PHASE_BOSS, 16, 16000, PHASE_BOSS_DESTROYED},  // 2099 frames: 36 - 20
      {7100, 5000, PHASE_BOSS, 15, 15000, PHASE_BOSS_DESTROYED},
      {8500, 5000, PHASE_BOSS, 1, 1000, PHASE_BOSS_DESTROYED},  // 3500 frames: x1, no pop-up
      {10000, 5000, PHASE_BOSS, -14, 1000, PHASE_BOSS_DESTROYED},  // not clamped to 1
      {1000, 1500, PHASE_BOSS, 16, 16000, PHASE_BOSS_DESTROYED},   // start frame ahead
      {5000, 5000, PHASE_NO_CONTROL, 16, 16000, PHASE_NO_CONTROL},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frame);
    Reset();
    g_stageFrame = r.frame;
    g_bossStartFrame = r.start;
    g_stagePhase = r.phaseBefore;
    EnemyM* e = Make(10001, 320.0f, 200.0f);
    e->scoreValue = 1000;
    Die(e);
    EXPECT_EQ(g_bossStartFrame, r.stored);
    EXPECT_EQ(e->scoreValue, r.score);
    EXPECT_EQ(g_stagePhase, r.phaseAfter);
    EXPECT_EQ(PopUps().size(), r.score > 1000 ? 1u : 0u);
  }
}

// By the boss rule 9000 frames would store 36 - 90 = -54 in g_bossStartFrame. The 0 left there and
// the -4 in onScreenAge show that only the age rule ran.
TEST_F(DeathTest, KindWithoutTheBossRuleTakesTheAgeMultiplierAndLeavesThePhase) {
  g_stagePhase = PHASE_BOSS;
  g_stageFrame = 9000;
  EnemyM* e = Make(TK_PART, 320.0f, 200.0f);
  e->onScreenAge = 200;
  Die(e);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS);
  EXPECT_EQ(e->onScreenAge, -4);
  EXPECT_EQ(g_bossStartFrame, 0);
}

// Calls the multiplier directly, without an enemy. The score is changed in place and the
// multiplier returned: 100 frames give 36 - 1 = 35, capped at 16, and 3000 x 16 = 48000.
TEST_F(DeathTest, KindSixMultiplierEntryForOrdinaryEnemies) {
  g_stageFrame = 100;
  g_bossStartFrame = 0;
  int32_t score = 3000;
  EXPECT_EQ(ApplyBossKillMultiplier(score, 100.0f, 132.0f), 16);
  EXPECT_EQ(score, 48000);
  EXPECT_EQ(g_bossStartFrame, 16);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS_DESTROYED);
}

// Kind 100 counts its deaths in g_bossStartFrame: the twentieth pays the bonus and sets the
// counter back to 0. Kind 101 pays at any count tried here and leaves the counter at 5.
TEST_F(DeathTest, SpecialBonusCounters) {
  struct Step {
    int32_t kind;
    int32_t counterBefore;
    int32_t counterAfter;
    bool bonus;
    const char* amount;
  };
  const Step steps[] = {
      {100, 18, 19, false, nullptr},
      {100, 19, 0, true, "2 0 0 0 0 0"}, {101, 5, 5, true, "1 0 0 0 0 0"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.kind << " at " << s.counterBefore);
    Reset();
    plat::ClearRecordedSounds();
    g_bossStartFrame = s.counterBefore;
    EnemyM* e = Make(s.kind, 320.0f, 200.0f);
    e->onScreenAge = 200;  // no multiplier pop-up
    Die(e);
    EXPECT_EQ(g_bossStartFrame, s.counterAfter);
    const std::vector<std::string> pops = PopUps();
    if (s.bonus) {
      ASSERT_EQ(pops.size(), 2u);
      EXPECT_EQ(pops[0], "SPECIAL BONUS!!");
      EXPECT_EQ(pops[1], s.amount);
      EXPECT_EQ(SoundCount(SE_ONEUP), 1);
    } else {
      EXPECT_TRUE(pops.empty());
      EXPECT_EQ(SoundCount(SE_ONEUP), 0);
    }
  }
}

// A wreck outlives its own death with new hit points and a normal state. maxHp becomes 9999 even
// for kinds 1000 and 1001, whose hp is 99999, so hp may exceed maxHp.
TEST_F(DeathTest, WreckTableAndDeletion) {
  struct Row {
    int32_t kind;
    float hp;
    int32_t animBase;
    int32_t brightness;
    float rect[4];  // all 0: the rect is kept
  };
  const Row rows[] = {
      {TK_WRECK, 9999.0f, 4, 255, {}},
      {TK_WRECK_DIMMED, 9999.0f, 1, 224, {0, 128, 128, 192}},
      {1000, 99999.0f, 1, 255, {0, 128, 128, 192}},
      {1001, 99999.0f, 1, 255, {128, 128, 256, 192}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    Reset();
    EnemyM* e = Make(r.kind, 320.0f, 200.0f);
    // Starts from burning so that the STATE_NORMAL expected below proves the death cleared it.
    e->state = STATE_BURNING;
    Die(e);
    EXPECT_TRUE(e->alive);
    EXPECT_EQ(e->hp, r.hp);
    EXPECT_EQ(e->maxHp, 9999.0f);
    EXPECT_EQ(e->animBase, r.animBase);
    EXPECT_EQ(e->brightness, r.brightness);
    EXPECT_EQ(e->state, STATE_NORMAL);
    // The right edge tells whether a row has a rectangle, since a real one cannot end at 0.
    if (r.rect[2] != 0.0f) {
      for (int i = 0; i < 4; ++i) EXPECT_EQ(e->srcRect[i], r.rect[i]);
    }
  }
  TaskSystemInit();
  EnemyM* plain = Make(105, 320.0f, 200.0f);
  Die(plain);
  EXPECT_FALSE(plain->alive);
}

// An item needs both dropItem and a ship in play. Its position is held within 1 to 639 and 1 to
// 479, so a death at 700, 500 drops it at 639, 479. Losing the flash affects neither the item nor
// the five explosions.
TEST_F(DeathTest, ItemFlashAndExplosions) {
  struct Row {
    int32_t kind;
    float x, y;
    bool ship;
    int32_t dropItem;
    float itemX, itemY;  // < 0: no item
    bool flash;
  };
  const Row rows[] = {
      {105, 320, 200, true, 1, 320, 200, true},  {105, 700, 500, true, 1, 639, 479, true},
      {105, -5, 0, true, 1, 1, 1, true},         {105, 320, 200, false, 1, -1, -1, true},
      {105, 320, 200, true, 0, -1, -1, true},    {93, 320, 200, true, 1, 320, 200, false},
      {TK_NO_FLASH, 320, 200, true, 1, 320, 200, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.kind << " at " << r.x << "," << r.y);
    Reset();
    plat::ClearRecordedSounds();
    if (r.ship) TaskNew<StandInShip>(0.652f, 100.0f, 400.0f);
    EnemyM* e = Make(r.kind, r.x, r.y);
    e->dropItem = r.dropItem;
    Die(e);
    auto* item = TaskFind<TaskEx>(TASK_ITEM, 0);
    if (r.itemX < 0.0f) {
      EXPECT_EQ(item, nullptr);
    } else {
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->x, r.itemX);
      EXPECT_EQ(item->y, r.itemY);
    }
    EXPECT_EQ(CountAnyType(999), r.flash ? 1 : 0);
    EXPECT_EQ(CountType(TASK_EXPLOSION), 5);
    EXPECT_EQ(SoundCount(SE_BOMB02), 1);
  }
}

// The log must read exactly "bla", which fixes the order of the hooks as well as their number. The
// single explosion stands in place of the usual five, and the flash is gone, but the item still
// drops.
TEST_F(DeathTest, HooksRunInTheirStepsAndTheBlastReplacesTheBurst) {
  TaskNew<StandInShip>(0.652f, 100.0f, 400.0f);
  EnemyM* e = Make(TK_HOOKED, 300.0f, 200.0f);
  e->scoreValue = 500;
  e->onScreenAge = 200;
  Die(e);
  EXPECT_EQ(g_hookLog, "bla");
  ASSERT_EQ(CountType(TASK_EXPLOSION), 1);
  EXPECT_EQ(TaskFind<Explosion>(TASK_EXPLOSION, 0)->x, 284.0f);
  EXPECT_EQ(CountAnyType(999), 0);
  EXPECT_NE(TaskFind<TaskEx>(TASK_ITEM, 0), nullptr);
  EXPECT_FALSE(e->alive);
}

// Burning starts strictly below the limit: 20 of 100 does not burn, 19.9 does. TK_BURN_HOOK has a
// lower limit of its own, since 30 of 300 would already be under a fifth, which is 60.
TEST_F(DeathTest, BurningThresholds) {
  struct Row {
    int32_t kind;
    float maxHp;
    float hp;
    bool burns;
  };
  const Row rows[] = {
      {105, 100.0f, 20.0f, false}, {105, 100.0f, 19.9f, true},    {TK_BURN_HOOK, 300.0f, 30.0f, false},
      {TK_BURN_HOOK, 300.0f, 29.0f, true}, {10001, 100.0f, 19.0f, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.kind << " hp " << r.hp);
    Reset();
    EnemyM* e = Make(r.kind, 320.0f, 200.0f);
    e->maxHp = r.maxHp;
    e->hp = r.hp;
    Frame();
    EXPECT_EQ(e->state == STATE_BURNING, r.burns);
  }
}

// 15 of 1000 is low enough to burn, yet no hit points drain in 30 frames. The hook instead moves
// the enemy to the intangible type and the state ends up normal.
TEST_F(DeathTest, BurnHookReplacesTheBurningStep) {
  EnemyM* e = Make(TK_BURN_HOOK, 320.0f, 200.0f);
  e->maxHp = 1000.0f;
  e->hp = 15.0f;
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(e->type, TASK_ENEMY_INTANGIBLE);
  EXPECT_EQ(e->state, STATE_NORMAL);
  EXPECT_EQ(e->hp, 15.0f);
}

TEST_F(DeathTest, BurnDrainStopsBelowZeroAndTheEnemyDiesNextFrame) {
  EnemyM* e = Make(105, 320.0f, 200.0f);
  e->speed = 0.0f;
  e->maxHp = 100.0f;
  e->hp = 0.5f;
  int frames = 0;
  // The drain does not come on every frame, so the loop waits for the first change. One point is
  // taken, 0.5 to -0.5; both values are exact in binary, so comparing with == is sound.
  while (e->hp == 0.5f && frames < 500) {
    Frame();
    ++frames;
  }
  ASSERT_LT(frames, 500);
  EXPECT_EQ(e->hp, -0.5f);
  // The drain comes after the death check of the same update, so an enemy below zero lives until
  // the next frame.
  EXPECT_TRUE(e->alive);
  EXPECT_GE(SoundCount(SE_BOMB05), 1);
  Frame();
  EXPECT_EQ(CountKind(TASK_ENEMY, 105), 0);
}

// Both enemies are at 10 of 100 and so burn on this frame, but only kind 10001 stops; the other
// still moves its 5 px.
TEST_F(DeathTest, BurningStageOneBossFreezesButOthersMove) {
  EnemyM* boss = Make(10001, 320.0f, 200.0f);
  boss->maxHp = 100.0f;
  boss->hp = 10.0f;
  EnemyM* other = Make(105, 100.0f, 200.0f);
  other->maxHp = 100.0f;
  other->hp = 10.0f;
  Frame();
  EXPECT_EQ(boss->y, 200.0f);
  EXPECT_EQ(other->y, 205.0f);
}

// Zero hit points also lie below the burning limit, so death has to take precedence. The stored 16
// is 36 - 5 = 31, capped.
TEST_F(DeathTest, DeathFrameKeepsTheDestroyedPhase) {
  g_stagePhase = PHASE_BOSS;
  g_stageFrame = 500;
  EnemyM* boss = Make(10001, 320.0f, 200.0f);
  boss->maxHp = 100.0f;
  boss->hp = 0.0f;
  Frame();
  EXPECT_EQ(g_stagePhase, PHASE_BOSS_DESTROYED);
  EXPECT_EQ(g_bossStartFrame, 16);
  EXPECT_NE(boss->state, STATE_BURNING);  // no burning on the frame of the death
  EXPECT_EQ(SoundCount(SE_BOMB05), 0);
  EXPECT_EQ(CountKind(TASK_ENEMY, 10001), 0);
}

// The rows fit an unsigned test of frame - start + 10000 > 16000. A start 500 ahead gives 9500 and
// passes as not timed out, while 10001 ahead gives -1, which wraps to a huge value.
TEST_F(DeathTest, TimeOutIsUnsignedSixThousandFrames) {
  struct Row {
    uint32_t frame;
    int32_t start;
    bool timedOut;
  };
  const Row rows[] = {
      {6000, 0, false},  {6001, 0, true},   {106000, 100000, false}, {106001, 100000, true},
      {500, 1000, false},  // start ahead: not timed out
      {0, 10001, true},    // more than 10000 ahead wraps round
      {0xFFFFFFF0u, -100, false},  // the frame counter wraps as well
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frame);
    g_stageFrame = r.frame;
    g_bossStartFrame = r.start;
    EXPECT_EQ(BossTimedOut(), r.timedOut);
  }
}

// A time-out cuts a boss to 1 hit point instead of killing it, and one already at 1 stays there.
// Parts and ordinary enemies keep theirs.
TEST_F(DeathTest, TimeOutByKind) {
  struct Row {
    int32_t kind;
    float hp;
    float hpAfter;
    int32_t ageAfter;
  };
  const Row rows[] = {
      {10001, 500, 1, 0}, {TK_BOSS, 500, 1, 0}, {TK_BOSS, 1, 1, 0}, {TK_PART, 500, 500, 0}, {105, 500, 500, 0},
  };
  // Set once for all rows, so the boss rows rely on Reset leaving both clocks alone.
  g_stageFrame = 6001;
  g_bossStartFrame = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    Reset();
    EnemyM* e = Make(r.kind, 320.0f, -100.0f);  // above the screen: no age
    e->speed = 0.0f;
    // Full hit points keep the enemy from burning, so any loss comes from the time-out.
    e->maxHp = e->hp = r.hp;
    Frame();
    EXPECT_EQ(e->hp, r.hpAfter);
    EXPECT_EQ(e->onScreenAge, r.ageAfter);
  }
}

}  // namespace
}  // namespace large_test
