// The ground objects 150, 151 and 170 and the two enemy chains (tentacle
// 155 + 156, column 157 + 158): start values, fire, the chains' trailing,
// their unravelling when the last segment dies, and their leaving the
// screen, with points and escapes counted once.
#include <algorithm>
#include <cmath>

#include "combat/large/fire_pattern.h"
#include "combat/large/kinds_chain.h"
#include "combat/large/kinds_ground.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/data/sheets/slots.h"
#include "large_fixture.h"

namespace large_test {
namespace {

class ChainTest : public LargeTest {
 protected:
  void SetUp() override {
    LargeTest::SetUp();
    g_difficulty = DIFF_NORMAL;
    g_scrollSpeed = 1.0f;
  }
  void TearDown() override {
    LargeTest::TearDown();
    g_difficulty = DIFF_NORMAL;
  }
  static Score* MakeScore() { return TaskNew<Score>(0.9f); }
  // The large enemy of this kind and link, or null.
  static EnemyM* Piece(int32_t kind, int32_t link) {
    for (uint32_t i = 0; i < TaskCount(TASK_ENEMY); ++i) {
      auto* e = dynamic_cast<EnemyM*>(TaskFind(TASK_ENEMY, static_cast<int32_t>(i)));
      if (e != nullptr && e->kind == kind && e->link == link) return e;
    }
    return nullptr;
  }
  // Frames (from 1) on which each piece of a chain was gone for the first time.
  struct Gone {
    int32_t link;
    int frame = 0;
  };
};

TEST_F(ChainTest, StartValuesTable) {
  g_scrollSpeed = 2.0f;
  EnemyM* tentacle = Make(155, 200.0f, 100.0f, 0.45f);
  EnemyM* column = Make(157, 300.0f, 50.0f, 0.45f);
  EnemyM* turret = Make(150, 100.0f, 60.0f, 0.45f);
  EnemyM* hatch = Make(151, 100.0f, 60.0f, 0.45f);
  EnemyM* triple = Make(170, 100.0f, 60.0f, 0.45f);
  struct Row {
    const EnemyM* e;
    int32_t kind, link, slot;
    float hitW, hitH, speed, hp;
    int32_t score, pattern, age;
    float rect[4];
    float scale, shadow;
    int32_t enemyClass, state;
  };
  const Row rows[] = {
      {turret, 150, 0, TEX_MBOSS, 30, 30, 2.0f, 32, 300, 10, -32, {0, 192, 64, 256}, 1.25f, 99, 11, 2},
      {hatch, 151, 0, TEX_MBOSS, 30, 30, 4.0f, 24, 1800, 10, -24, {0, 192, 64, 256}, 1.2f, 99, 11, 2},
      {triple, 170, 0, TEX_MBOSS, 16, 32, 3.0f, 24, 300, 9, -24, {256, 192, 288, 256}, 1.25f, 99, 11, 2},
      {tentacle, 155, 6, TEX_ENEMY, 15, 15, 2.0f, 9999, 200, 10, -9999, {128, 288, 160, 320}, 1.2f, 0, 11, 2},
      {Piece(156, 7), 156, 7, TEX_ENEMY, 15, 15, 2.0f, 9999, 200, 11, -9999, {0, 288, 32, 320}, 1.0f, 0, 3, 2},
      {Piece(156, 11), 156, 11, TEX_ENEMY, 15, 15, 2.0f, 32, 200, 11, -32, {0, 224, 32, 256}, 1.0f, 0, 0, 2},
      {column, 157, 6, TEX_BG_A, 24, 24, 3.0f, 1, 800, 10, -1, {0, 192, 64, 256}, 0.1f, 0, 4, 41},
      {Piece(158, 7), 158, 7, TEX_BG_A, 15, 15, 3.0f, 1, 5000, 11, -1, {0, 192, 64, 256}, 0.3f, 0, 4, 41},
      {Piece(158, 10), 158, 10, TEX_BG_A, 15, 15, 3.0f, 1, 5000, 11, -1, {0, 192, 64, 256}, 0.6f, 0, 4, 41},
      {Piece(158, 11), 158, 11, TEX_BG_A, 15, 15, 3.0f, 32, 5000, 11, -32, {0, 192, 64, 256}, 0.7f, 0, 0, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << r.kind << " link " << r.link);
    ASSERT_NE(r.e, nullptr);
    EXPECT_EQ(r.e->kind, r.kind);
    EXPECT_EQ(r.e->link, r.link);
    EXPECT_EQ(r.e->textureSlot, r.slot);
    EXPECT_EQ(r.e->hitW, r.hitW);
    EXPECT_EQ(r.e->hitH, r.hitH);
    EXPECT_FLOAT_EQ(r.e->speed, r.speed);
    EXPECT_EQ(r.e->hp, r.hp);
    EXPECT_EQ(r.e->maxHp, r.hp);
    EXPECT_EQ(r.e->scoreValue, r.score);
    EXPECT_EQ(r.e->firePattern, r.pattern);
    EXPECT_EQ(r.e->onScreenAge, r.age);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.e->srcRect[i], r.rect[i]) << i;
    EXPECT_FLOAT_EQ(r.e->scaleX, r.scale);
    EXPECT_EQ(r.e->shadowMode, r.shadow);
    EXPECT_EQ(r.e->enemyClass, r.enemyClass);
    EXPECT_EQ(r.e->state, r.state);
    EXPECT_EQ(r.e->homeX, r.e->x);
    EXPECT_EQ(r.e->homeY, r.e->y);
  }
  // Drawn timers, the rings, and the drop rules by difficulty.
  EXPECT_GE(triple->fireTimer, 20);
  EXPECT_LT(triple->fireTimer, 70);
  EXPECT_GE(Piece(156, 9)->fireTimer, 100);
  EXPECT_LT(Piece(156, 9)->fireTimer, 150);
  EXPECT_FLOAT_EQ(tentacle->HistoryAngle(77), std::atan2(320.0f, 480.0f));
  EXPECT_FLOAT_EQ(Piece(156, 8)->HistoryAngle(5), 1.5707964f);
  EXPECT_EQ(Piece(156, 8)->HistoryX(127), 200.0f);
  EXPECT_EQ(turret->dropItem, 1);
  EXPECT_EQ(hatch->dropItem, 0);
  g_difficulty = DIFF_HARD;
  EXPECT_EQ(Make(150, 0.0f, 0.0f)->dropItem, 0);
  g_difficulty = DIFF_EASY;
  EXPECT_EQ(Make(151, 0.0f, 0.0f)->dropItem, 1);
  EXPECT_EQ(Make(170, 0.0f, 0.0f)->dropItem, 1);
}

TEST_F(ChainTest, HatchReleasesItsBurstOnConsecutiveFrames) {
  struct Row {
    int32_t difficulty;
    int released;
  };
  for (const Row& r : {Row{DIFF_EASY, 5}, Row{DIFF_NORMAL, 9}, Row{DIFF_HARD, 16}}) {
    SCOPED_TRACE(r.difficulty);
    Reset();
    g_difficulty = r.difficulty;
    g_stagePhase = PHASE_BOSS;  // outside a fight some released craft leave at once
    EnemyM* hatch = Make(151, 320.0f, -200.0f, 0.45f);
    std::vector<int> frames;
    for (int f = 1; f <= 800; ++f) {
      const int before = CountKind(TASK_ENEMY, 32);
      Frame(false);
      for (int n = CountKind(TASK_ENEMY, 32) - before; n > 0; --n) frames.push_back(f);
      hatch->homeY = -200.0f;  // kept on its spot
    }
    ASSERT_EQ(static_cast<int>(frames.size()), r.released);
    EXPECT_EQ(frames.front(), 351 - (r.released - 1));
    EXPECT_EQ(frames.back(), 351);
    EXPECT_EQ(frames.back() - frames.front(), r.released - 1);  // one a frame
  }
}

TEST_F(ChainTest, TurretsFireByTheirClocks) {
  Player* ship = Ship(320.0f, 440.0f);
  // 150 fires once on its 101st update, the next would be 1000 frames later.
  EnemyM* turret = Make(150, 100.0f, 0.0f, 0.45f);
  int shots = 0, first = 0;
  for (int f = 1; f <= 300; ++f) {
    turret->homeY = 100.0f;  // kept on its spot
    const int before = CountType(TASK_ENEMYSHOT);
    Frame(false);
    if (CountType(TASK_ENEMYSHOT) > before && shots++ == 0) first = f;
  }
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(first, 101);
  EXPECT_EQ(turret->fireTimer, 999 - 199);
  turret->Delete();

  // 170 on EASY: once, as soon as the ship is outside +-160, and never again.
  g_difficulty = DIFF_EASY;
  ship->x = turret->x = 100.0f;
  EnemyM* triple = Make(170, 100.0f, 400.0f, 0.45f);
  triple->fireTimer = 0;
  std::vector<int> volleys;
  for (int f = 1; f <= 400; ++f) {
    if (f == 50) ship->y = 200.0f;  // out of range from then on (the turret is at y 450)
    triple->homeY = 450.0f - triple->speed;
    const int before = CountType(TASK_ENEMYSHOT);
    Frame(false);
    if (CountType(TASK_ENEMYSHOT) > before) volleys.push_back(f);
  }
  ASSERT_EQ(volleys.size(), 1u);
  EXPECT_EQ(volleys[0], 50);
}

TEST_F(ChainTest, TentaclesTakeTheirOwnBlocksAndTrailTheirLeadersHeadings) {
  Ship(320.0f, 440.0f);
  EnemyM* a = Make(155, 160.0f, 40.0f, 0.45f);
  EnemyM* b = Make(155, 480.0f, 40.0f, 0.45f);
  EXPECT_EQ(a->link, 6);
  EXPECT_EQ(b->link, 18);
  for (int f = 0; f < 80; ++f) Frame(false);
  for (const EnemyM* head : {a, b}) {
    SCOPED_TRACE(head->link);
    const EnemyM* leader = head;
    for (int32_t k = 1; k <= 5; ++k) {
      const EnemyM* s = Piece(156, head->link + k);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->extraF, 30.0f);
      // Hung 30 px from its leader along the leader's heading of 28 - 4k
      // frames ago (the segment's ring index has moved on by one since).
      const float heading = leader->HistoryAngle(s->counter2 - 1 - 28 + 4 * k);
      EXPECT_NEAR(s->homeX, 30.0f * std::cos(heading), 1e-4f) << k;
      EXPECT_NEAR(s->homeY, 30.0f * std::sin(heading), 1e-4f) << k;
      leader = s;
    }
    // The tentacle reaches towards the ship: its tip is nearer the middle.
    const EnemyM* tip = Piece(156, head->link + 5);
    EXPECT_LT(std::fabs(tip->x - 320.0f), std::fabs(head->x - 320.0f));
    EXPECT_GT(tip->y, head->y + 100.0f);
  }
}

TEST_F(ChainTest, ADestroyedLastSegmentUnravelsItsChainWithoutPoints) {
  struct Row {
    int32_t head, segment;
    int headFrame;         // frames after the one on which the last segment died
    int segmentFrames[4];  // segments 1-4 (the tentacle's count that frame: they update after the tip)
    uint32_t points;       // the last segment's, x16 (killed at once)
  };
  const Row rows[] = {
      {155, 156, 30, {24, 19, 14, 9}, 200u * 16u},
      {157, 158, 20, {42, 27, 15, 6}, 5000u * 16u},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.head);
    Reset();
    plat::ClearRecordedSounds();
    Ship(320.0f, 440.0f);
    Score* score = MakeScore();
    ASSERT_NE(score, nullptr);
    EnemyM* head = Make(r.head, 320.0f, 100.0f, 0.45f);
    Make(155, 100.0f, 100.0f, 0.45f);  // another chain, left whole
    for (int f = 0; f < 5; ++f) Frame(false);
    const int32_t link = head->link;
    Piece(r.segment, link + 5)->hp = 0.0f;
    std::vector<int> gone(6, 0);  // head, segments 1-4
    for (int f = 1; f <= 60; ++f) {
      Frame(false);
      if (gone[0] == 0 && Piece(r.head, link) == nullptr) gone[0] = f;
      for (int k = 1; k <= 4; ++k)
        if (gone[k] == 0 && Piece(r.segment, link + k) == nullptr) gone[k] = f;
    }
    // Frames counted from the one on which the last segment died (frame 1).
    EXPECT_EQ(gone[0] - 1, r.headFrame);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(gone[k] - 1, r.segmentFrames[k - 1]) << "segment " << k;
    EXPECT_EQ(score->score, r.points);
    EXPECT_EQ(SoundCount(SE_BOMB02), 6);  // the death and five bursts
    EXPECT_EQ(CountKind(TASK_ENEMY, 156), 5);  // the other tentacle is whole
    EXPECT_EQ(score->escaped, 0);
  }
}

TEST_F(ChainTest, ChainsLeavingTheBottomGoWholeAndCountOnce) {
  struct Row {
    int32_t head, segment;
    int escapes;  // the tentacle counts its head; each column piece counts itself
  };
  for (const Row& r : {Row{155, 156, 1}, Row{157, 158, 5}}) {
   // The tentacle reaches down, then up past the ship (straight up: its head
   // leaves the screen first).
   for (float shipX : {40.0f, 319.0f, 600.0f}) {
    SCOPED_TRACE(testing::Message() << r.head << " ship x " << shipX);
    Reset();
    plat::ClearRecordedSounds();
    g_scrollSpeed = 3.0f;
    Ship(shipX, shipX < 320.0f ? 300.0f : 440.0f);
    Score* score = MakeScore();
    ASSERT_NE(score, nullptr);
    Make(r.head, 320.0f, 100.0f, 0.45f);
    int frames = 0;
    while ((CountKind(TASK_ENEMY, r.head) + CountKind(TASK_ENEMY, r.segment)) > 0 && frames < 2000) {
      Frame(false);
      ++frames;
      // No piece of the chain hangs on screen while the rest has gone.
      if (CountKind(TASK_ENEMY, r.head) == 0) {
        for (uint32_t i = 0; i < TaskCount(TASK_ENEMY); ++i) {
          auto* e = TaskFind<TaskEx>(TASK_ENEMY, static_cast<int32_t>(i));
          if (e->kind == r.segment) {
            EXPECT_GT(e->y, 480.0f) << "frame " << frames;
          }
        }
      }
    }
    EXPECT_LT(frames, 400);
    EXPECT_EQ(score->escaped, r.escapes);
    EXPECT_EQ(score->score, 0u);
   }
  }
}

TEST_F(ChainTest, HatchKillsBringTheSpecialBonusOnce) {
  Ship(320.0f, 440.0f);
  Score* score = MakeScore();
  ASSERT_NE(score, nullptr);
  g_bossStartFrame = 9;
  for (int n = 0; n < 3; ++n) {
    EnemyM* hatch = Make(151, 320.0f, 200.0f, 0.45f);
    hatch->hp = 0.0f;
    Frame(false);
  }
  EXPECT_EQ(g_bossStartFrame, 101);
  const std::vector<std::string> pops = PopUps();
  EXPECT_EQ(std::count(pops.begin(), pops.end(), std::string("SPECIAL BONUS!!")), 1);
  EXPECT_EQ(CountType(TASK_EXPLOSION), 3);  // one large explosion each, no flash
}

}  // namespace
}  // namespace large_test
