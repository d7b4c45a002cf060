// The option pods: construction per kind, hits and destruction, the
// regeneration and restoration, the tint, following the ship in each
// formation, the missing ship, the boosters of stage 4 and the bonus chain.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/player/myshot.h"
#include "combat/player/option.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "tests/combat/control/control_fixture.h"

namespace control_test {
namespace {

class OptionTest : public ControlTest {
 protected:
  // A ship that stays put: a re-entering ship does not run its own update.
  Player* MakeShip(float sx = 320.0f, float sy = 300.0f) {
    // The respawn start matters to the tests that write the ship's history, cell or counter2 by
    // hand: as the ship does not update itself, those values are still there when the pods read
    // them.
    ship = TaskNew<Player>(kPlayerPriority, sx, sy, 4.0f, 255u, PLAYER_START_RESPAWN, 0, SHIP_NORMAL);
    if (ship != nullptr) ship->SetPosition(sx, sy);
    return ship;
  }
  option* Pod(int32_t kind, float px = 300.0f, float py = 300.0f, int32_t index = 0) {
    // Chain pods run at their own priority, so a pod made here has the same place in the update
    // order as its constant gives it.
    const float prio = kind == OPTION_POD_BONUS ? kBonusPodPriority : kOptionPriority;
    return TaskNew<option>(prio, kind, px, py, index);
  }
  // Packs both channels into one number for a single comparison; full health is 0 << 8 | 255. It
  // cannot be used where green is -1, since the sign bits would hide the red, so TintFromHealth
  // compares the fields one by one.
  static int32_t Tint(const option* p) { return p->red << 8 | p->green; }
  // Updates until the pod's state changes (at most limit); how many it took.
  int UpdatesUntilState(const option* pod, int32_t wanted, int limit) {
    // Counts from 1 and looks after each frame, so a pod already in the wanted state returns 1. If
    // the limit is reached the result is -1, which fails a lower bound such as the 5120 below.
    for (int n = 1; n <= limit; ++n) {
      Frame();
      if (pod->state == wanted) return n;
    }
    return -1;
  }
  Player* ship = nullptr;
};

// No frame runs here, so all values come from the constructor, and the pods left in the list by
// earlier cases cannot affect later ones. A bonus pod ignores the y it is given and starts at 172,
// and its counter is 8 + 8 * index: 8, 24 and 40 for the indexes 0, 2 and 4.
TEST_F(OptionTest, ConstructionByKind) {
  struct KindCase {
    int32_t kind;
    int32_t index;
    int32_t difficulty;
    float src[4];
    int32_t red, green;
    float hp, scaleX, scaleY, hitW, hitH, speed, y;
    int32_t cell, counter;
  };
  const KindCase cases[] = {
      {OPTION_RIGHT, 0, DIFF_NORMAL, {0, 96, 24, 120}, 0, 255, 1024, 1.0f, 1.0f, 11, 4, 2, 300, 0, 0},
      {OPTION_LEFT, 0, DIFF_NORMAL, {0, 96, 24, 120}, 0, 255, 1024, 1.0f, 1.0f, 11, 4, 2, 300, 0, 0},
      {OPTION_BOOSTER_RIGHT, 0, DIFF_NORMAL, {112, 96, 128, 128}, 255, 255, 1024, 1.2f, 1.0f, 11, 4, 2, 300, 1, 0},
      {OPTION_BOOSTER_LEFT, 0, DIFF_NORMAL, {112, 96, 128, 128}, 255, 255, 1024, 1.2f, 1.0f, 11, 4, 2, 300, 1, 0},
      {OPTION_POD_BONUS, 0, DIFF_NORMAL, {32, 160, 64, 192}, 255, 255, 1800, 0.75f, 0.75f, 8, 8, 0, 172, 2, 8},
      {OPTION_POD_BONUS, 2, DIFF_NORMAL, {32, 160, 64, 192}, 255, 255, 1200, 0.75f, 0.75f, 8, 8, 0, 172, 2, 24},
      {OPTION_POD_BONUS, 2, DIFF_HARD, {32, 160, 64, 192}, 255, 255, 1800, 0.75f, 0.75f, 8, 8, 0, 172, 2, 24},
      {OPTION_POD_BONUS, 4, DIFF_EASY, {32, 160, 64, 192}, 255, 255, 1200, 0.75f, 0.75f, 8, 8, 0, 172, 2, 40},
  };
  for (const KindCase& c : cases) {
    g_difficulty = c.difficulty;
    const option* p = Pod(c.kind, 300.0f, 300.0f, c.index);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, TASK_OPTION);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p->srcRect[i], c.src[i]) << c.kind;
    EXPECT_EQ(p->red, c.red) << c.kind;
    EXPECT_EQ(p->green, c.green) << c.kind;
    EXPECT_EQ(p->hp, c.hp) << c.kind << " " << c.index;
    EXPECT_EQ(p->maxHp, c.hp);
    EXPECT_EQ(p->scaleX, c.scaleX);
    EXPECT_EQ(p->scaleY, c.scaleY);
    EXPECT_EQ(p->hitW, c.hitW);
    EXPECT_EQ(p->hitH, c.hitH);
    EXPECT_EQ(p->speed, c.speed);
    EXPECT_EQ(p->y, c.y);
    EXPECT_EQ(p->state, STATE_NORMAL);
    EXPECT_EQ(p->chainState, kChainLinked);
    EXPECT_EQ(p->optionLevel, 0);
    EXPECT_EQ(p->GetIndex(), c.index);
    if (c.kind != OPTION_POD_BONUS) {
      EXPECT_EQ(p->cell, c.cell) << c.kind;
    }
    EXPECT_EQ(p->counter, c.counter);
  }
}

// A level 0 pod holds 1024, so four hits of 255 leave 4, plus 0.4 regained in each of the four
// updates: 5.6. The fifth hit stops at 0 and does not go negative. Each hit, the last one
// included, is worth 5000 points.
TEST_F(OptionTest, FiveBulletsDestroyALevelZeroPodEachWorthPoints) {
  ASSERT_NE(MakeShip(), nullptr);
  auto* score = TaskNew<Score>(0.995f);
  option* pod = Pod(OPTION_RIGHT);
  ASSERT_TRUE(score && pod);
  // Set by hand so that the 0 found after the loss is a real change made by the pod.
  ship->optionRightAlive = 1;
  for (int i = 0; i < 4; ++i) {
    pod->Damage(255.0f);
    Frame();
  }
  EXPECT_EQ(pod->state, STATE_NORMAL);
  EXPECT_NEAR(pod->hp, 4.0f + 4 * 0.4f, 1e-3);
  pod->Damage(255.0f);
  EXPECT_EQ(pod->hp, 0.0f);
  EXPECT_EQ(score->score, 25000u);
  EXPECT_EQ(score->kills, 0);  // points, not kills
  EXPECT_EQ(SoundCount(SE_OPT_HIT), 5);
  // Damage only empties the pod. The change of state, the effect and the cleared flag on the ship
  // come with the pod's next update.
  Frame();
  EXPECT_EQ(pod->state, STATE_PLAYER_DOWN);
  EXPECT_EQ(pod->alpha, 64);
  EXPECT_EQ(ship->optionRightAlive, 0);  // no pod shots, no speed bonus
  EXPECT_EQ(SoundCount(SE_OPT_OFF), 1);
  EXPECT_EQ(CountKind(TASK_DECOR, MYSHOT_FX_OPTION_LOST), 1);
  // A destroyed pod keeps following the ship, faded.
  Frame();
  EXPECT_EQ(pod->state, STATE_PLAYER_DOWN);
  DrawOnly();
  bool drawn = false;
  // Six updates have run by now, so the animation has left the constructor's picture at row 96 for
  // the level 0 row at 288. The alpha of 64 then shows that the pod is still drawn, but faded.
  for (const auto& d : Draws()) drawn |= d.src.top >= 288 && (d.argb >> 24) == 64u;
  EXPECT_TRUE(drawn);
}

TEST_F(OptionTest, DestroyedPodIsRestoredAfter5120Updates) {
  ASSERT_NE(MakeShip(), nullptr);
  option* pod = Pod(OPTION_LEFT);
  ASSERT_NE(pod, nullptr);
  pod->Damage(2000.0f);
  Frame();
  ASSERT_EQ(pod->state, STATE_PLAYER_DOWN);
  // 0.2 an update up to 1024, then one more update to come back.
  const int n = UpdatesUntilState(pod, STATE_NORMAL, 6000);
  // 5120 steps of 0.2 make 1024, but 0.2 has no exact float form, so the sum may get there an
  // update earlier or later. The range allows for that, while hp must end at exactly 1024.
  EXPECT_GE(n, 5120);
  EXPECT_LE(n, 5122);
  EXPECT_EQ(pod->hp, 1024.0f);
  EXPECT_EQ(pod->alpha, 255);
  EXPECT_EQ(ship->optionLeftAlive, 1);
  EXPECT_EQ(Tint(pod), 0 << 8 | 255);
  EXPECT_EQ(SoundCount(SE_OPT_ON), 1);
  EXPECT_EQ(CountKind(TASK_DECOR, MYSHOT_FX_OPTION_BACK), 1);
}

TEST_F(OptionTest, LevelRaisesRegenerationBothWays) {
  ASSERT_NE(MakeShip(), nullptr);
  option* pod = Pod(OPTION_RIGHT);
  ASSERT_NE(pod, nullptr);
  pod->LevelUp();
  EXPECT_EQ(SoundCount(SE_ONEUP), 1);
  pod->hp = 1000.0f;
  Frame();
  // Level 1 raises a live pod's gain from 0.4 to 0.6 an update.
  EXPECT_NEAR(pod->hp, 1000.6f, 1e-3);
  pod->Damage(2000.0f);
  Frame();
  Frame();
  // The first update after the hit takes the pod down, and the second adds the raised 0.4 where a
  // level 0 pod would gain 0.2.
  EXPECT_NEAR(pod->hp, 0.4f, 1e-6);
}

// The gain is given whenever hp is below the maximum and is not cut off there: 1023.9 + 0.4 =
// 1024.3. The next update finds the pod above the maximum and adds nothing, so the excess stays
// below one step.
TEST_F(OptionTest, LivePodRegenerationIsNotLimited) {
  ASSERT_NE(MakeShip(), nullptr);
  option* pod = Pod(OPTION_RIGHT);
  ASSERT_NE(pod, nullptr);
  pod->hp = 1023.9f;
  Frame();
  EXPECT_NEAR(pod->hp, 1024.3f, 1e-3);
  EXPECT_EQ(Tint(pod), 0 << 8 | 255);
  Frame();
  EXPECT_NEAR(pod->hp, 1024.3f, 1e-3);
}

// At level 0 the upper half fades red in and the lower half fades green out. From 600, the update
// gives 600.4, and (600.4 - 512) / 2 = 44 makes red 255 - 44 = 211. From 300, 300.4 / 2 - 1 gives
// green 149. Level 1 divides by 3 in place of 2, so 300.6 gives green 99.
TEST_F(OptionTest, TintFromHealth) {
  struct TintCase {
    int32_t levels;
    float hp;  // before the update's regeneration
    int32_t red, green;
  };
  const TintCase cases[] = {
      {0, 1021.7f, 0, 255},  // within 2 of full
      {0, 1000.0f, 11, 255}, {0, 600.0f, 211, 255}, {0, 512.0f, 255, 255},
      {0, 300.0f, 255, 149}, {1, 1000.0f, 135, 255}, {1, 300.0f, 255, 99},
      {2, 1500.0f, 72, 255},
      // Below 2 the green goes to -1 as the game computes it; only its low
      // byte is drawn.
      {0, 1.5f, 255, -1},
  };
  ASSERT_NE(MakeShip(), nullptr);
  for (const TintCase& c : cases) {
    option* pod = Pod(OPTION_RIGHT);
    ASSERT_NE(pod, nullptr);
    for (int i = 0; i < c.levels; ++i) pod->LevelUp();
    pod->hp = c.hp;
    Frame();
    EXPECT_EQ(pod->red, c.red) << c.levels << " " << c.hp;
    EXPECT_EQ(pod->green, c.green) << c.levels << " " << c.hp;
    DrawOnly();
    // Each case needs a new pod, because levels only add up; the old one goes so that the count of
    // drawn pods at the end is exactly one.
    pod->Delete();
  }
  // A pod emptied by a hit shows pure red, with no blue.
  option* pod = Pod(OPTION_RIGHT);
  pod->Damage(5000.0f);
  Frame();
  EXPECT_EQ(Tint(pod), 255 << 8 | 0);
  DrawOnly();
  int pods = 0;
  for (const auto& d : Draws()) {
    // This pod has had one update, too few for an animation step, so it still shows the
    // constructor's picture at rows 96 to 120.
    if (d.src.left != 0 || d.src.top != 96 || d.src.bottom != 120) continue;  // not the lost ring
    // The top byte 0x40 is the alpha of 64 that a lost pod gets.
    EXPECT_EQ(d.argb, 0x40FF0000u);
    ++pods;
  }
  EXPECT_EQ(pods, 1);
}

// The pods take their place from the ship's recorded path and not from where it is now, so the
// ship stands at (300, 200) while the record says (250, 190). Offsets from the record are 12 to
// each side and 24 up in front, 32 and 16 up when wide, and 12 and 32 down at the rear.
TEST_F(OptionTest, PodsTrailTheShipInEachFormation) {
  ASSERT_NE(MakeShip(300.0f, 200.0f), nullptr);
  option* right = Pod(OPTION_RIGHT);
  option* left = Pod(OPTION_LEFT);
  ASSERT_TRUE(right && left);
  // Where the ship was two records ago, with the write index near the wrap.
  ship->counter2 = 1;
  ship->historyX[127] = 250.0f;
  ship->historyY[127] = 190.0f;
  struct FormationCase {
    int32_t formation;
    float rx, ry, lx, ly;
  };
  const FormationCase cases[] = {
      {FORMATION_FRONT, 262, 166, 238, 166},
      {FORMATION_WIDE, 282, 174, 218, 174},
      {FORMATION_REAR, 262, 222, 238, 222},
  };
  for (const FormationCase& c : cases) {
    ship->formation = c.formation;
    Frame();
    EXPECT_EQ(right->x, c.rx) << c.formation;
    EXPECT_EQ(right->y, c.ry) << c.formation;
    EXPECT_EQ(left->x, c.lx) << c.formation;
    EXPECT_EQ(left->y, c.ly) << c.formation;
  }
}

// The picture changes on the sixth update: x is 24 * cell, and y is 288 + 24 * level, so level 1
// uses row 312. Three more steps in 18 updates bring cell 1 round to 0, which makes four cells in
// the cycle.
TEST_F(OptionTest, AnimationStepsEverySixUpdatesOnTheLevelRow) {
  ASSERT_NE(MakeShip(), nullptr);
  option* pod = Pod(OPTION_RIGHT);
  ASSERT_NE(pod, nullptr);
  pod->LevelUp();
  Frames(5);
  EXPECT_EQ(pod->srcRect[1], 96.0f);  // the constructor's picture until the first step
  Frame();
  EXPECT_EQ(pod->cell, 1);
  EXPECT_EQ(pod->srcRect[0], 24.0f);
  EXPECT_EQ(pod->srcRect[1], 312.0f);
  EXPECT_EQ(pod->srcRect[2], 48.0f);
  EXPECT_EQ(pod->srcRect[3], 336.0f);
  Frames(18);
  EXPECT_EQ(pod->cell, 0);
}

TEST_F(OptionTest, WithoutAShipPodsParkAndExplodeEveryUpdate) {
  option* right = Pod(OPTION_RIGHT, 100.0f, 100.0f);
  option* left = Pod(OPTION_LEFT, 200.0f, 100.0f);
  ASSERT_TRUE(right && left);
  Frames(3);
  EXPECT_EQ(right->x, 999.0f);
  EXPECT_EQ(left->y, 999.0f);
  // Kept as the game has it: one explosion per pod and update, off screen.
  EXPECT_EQ(TaskCount(TASK_EXPLOSION), 6u);
  EXPECT_NE(TaskFindKind(TASK_EXPLOSION, 0), nullptr);

  // A down ship parks them too, without explosions.
  TaskSystemInit();
  // The list was rebuilt, so the earlier pod pointers are stale and the pod has to be made again.
  ASSERT_NE(MakeShip(), nullptr);
  right = Pod(OPTION_RIGHT, 100.0f, 100.0f);
  ship->SetState(STATE_PLAYER_DOWN);
  Frames(3);
  EXPECT_EQ(right->x, 999.0f);
  EXPECT_EQ(right->y, 999.0f);
  EXPECT_EQ(TaskCount(TASK_EXPLOSION), 0u);
}

TEST_F(OptionTest, HardDifficultySpinsThePodsBothWays) {
  g_difficulty = DIFF_HARD;
  ASSERT_NE(MakeShip(), nullptr);
  option* right = Pod(OPTION_RIGHT);
  option* left = Pod(OPTION_LEFT);
  ASSERT_TRUE(right && left);
  Frame();
  EXPECT_FLOAT_EQ(right->angle, 0.04f);
  EXPECT_FLOAT_EQ(left->angle, -0.04f);
  // A full turn takes 6.283 / 0.04, about 157 updates. The 201 run in all are enough to pass the
  // wrap once, and without it the angle would be about 8.04.
  Frames(200);
  EXPECT_GE(right->angle, 0.0f);
  EXPECT_LE(right->angle, 6.283f);
  EXPECT_LT(right->angle, 200 * 0.04f);  // it went back to 0 on the way
}

TEST_F(OptionTest, HealLimitsAndRemoveDeletes) {
  option* pod = Pod(OPTION_RIGHT);
  ASSERT_NE(pod, nullptr);
  pod->hp = 100.0f;
  // Marks the tint by hand to show when Heal touches it. 100 + 512 = 612 leaves it alone; the
  // second call would reach 1124, is cut to 1024 and sets the colour back to green.
  pod->red = 255;
  pod->Heal(512);
  EXPECT_EQ(pod->hp, 612.0f);
  EXPECT_EQ(pod->red, 255);
  pod->Heal(512);
  EXPECT_EQ(pod->hp, 1024.0f);
  EXPECT_EQ(Tint(pod), 0 << 8 | 255);

  pod->Remove();
  // Remove only changes the kind. The task stays in the list until its next update deletes it, so
  // a caller can still read the pod in between.
  EXPECT_EQ(pod->kind, OPTION_REMOVED);
  EXPECT_EQ(TaskCount(TASK_OPTION), 1u);
  Frame();
  EXPECT_EQ(TaskCount(TASK_OPTION), 0u);
}

// While riding, the boosters sit 10 pixels to each side of the ship and 20 below it. When the ship
// banks, one booster moves 2 pixels inwards and the other narrows to 0.5. The picture's left edge
// is 96 + 16 * cell.
TEST_F(OptionTest, BoostersRideTheShipThenFallAway) {
  ASSERT_NE(MakeShip(300.0f, 300.0f), nullptr);
  option* right = Pod(OPTION_BOOSTER_RIGHT);
  option* left = Pod(OPTION_BOOSTER_LEFT);
  ASSERT_TRUE(right && left);
  g_stageFrame = 10;
  struct RideCase {
    int32_t shipCell;
    int32_t cell;
    float rx, lx, rScale, lScale;
  };
  const RideCase cases[] = {
      {3, 1, 310, 290, 1.2f, 1.2f},
      {1, 0, 308, 290, 1.2f, 0.5f},  // banking left
      {4, 1, 310, 290, 1.2f, 1.2f},
      {6, 2, 310, 292, 0.5f, 1.2f},  // banking right
  };
  for (const RideCase& c : cases) {
    ship->cell = c.shipCell;
    Frame();
    EXPECT_EQ(right->cell, c.cell) << c.shipCell;
    EXPECT_EQ(right->x, c.rx) << c.shipCell;
    EXPECT_EQ(left->x, c.lx) << c.shipCell;
    EXPECT_EQ(right->y, 320.0f);
    EXPECT_EQ(right->scaleX, c.rScale) << c.shipCell;
    EXPECT_EQ(left->scaleX, c.lScale) << c.shipCell;
    EXPECT_EQ(right->srcRect[0], 96.0f + 16.0f * c.cell);
    EXPECT_EQ(right->srcRect[2], 112.0f + 16.0f * c.cell);
  }

  ship->cell = 3;
  g_scrollSpeed = 2.0f;
  g_stageFrame = 600;
  Frame();
  EXPECT_EQ(SoundCount(SE_ASIOTO), 0);
  // At stage frame 600 the boosters let go of the ship: y grows by the scroll speed, 320 + 2, and
  // each drifts 0.1 outwards. The start sound belongs to frame 601, once for each booster.
  EXPECT_EQ(right->y, 322.0f);
  EXPECT_FLOAT_EQ(right->x, 310.1f);
  EXPECT_FLOAT_EQ(left->x, 291.9f);  // from where the last ride left it
  g_stageFrame = 601;
  Frame();
  EXPECT_EQ(SoundCount(SE_ASIOTO), 2);
  // 1.2 shrinking 0.005 an update is gone below 0.1: after 221 updates.
  int n = 2;
  while (TaskCount(TASK_OPTION) > 0 && n < 400) {
    Frame();
    ++n;
  }
  EXPECT_EQ(n, 221);
}

// Unlike the ordinary pods, which park and wait when the ship is down, a booster is deleted in the
// same update and leaves one explosion.
TEST_F(OptionTest, BoostersExplodeWithTheShip) {
  ASSERT_NE(MakeShip(), nullptr);
  ASSERT_NE(Pod(OPTION_BOOSTER_RIGHT), nullptr);
  ship->SetState(STATE_PLAYER_DOWN);
  Frame();
  EXPECT_EQ(TaskCount(TASK_OPTION), 0u);
  EXPECT_EQ(TaskCount(TASK_EXPLOSION), 1u);
}

class BonusChainTest : public OptionTest {
 protected:
  // The base set-up has to come first, since it prepares the task list that the ship and the pods
  // are added to.
  void SetUp() override {
    OptionTest::SetUp();
    ASSERT_NE(MakeShip(320.0f, 200.0f), nullptr);
    for (int i = 0; i < 3; ++i) {
      pods[i] = Pod(OPTION_POD_BONUS, 320.0f, 300.0f, i);
      ASSERT_NE(pods[i], nullptr);
    }
  }
  // Compares addresses and never reads through pods[i], because the pod may already be deleted.
  // This holds as long as a test makes no further pods that could reuse an address.
  bool Alive(int i) const {
    for (uint32_t k = 0; k < TaskCount(TASK_OPTION); ++k) {
      if (TaskFind<option>(TASK_OPTION, static_cast<int32_t>(k)) == pods[i]) return true;
    }
    return false;
  }
  option* pods[3] = {};
};

TEST_F(BonusChainTest, ChainTrailsTheShipAndFacesItsDirection) {
  // Each record holds its own index, so a pod's x tells directly which record it read.
  for (int k = 0; k < kPlayerHistory; ++k) ship->historyX[k] = static_cast<float>(k);
  ship->counter2 = 10;
  ship->direction = 37;
  Frame();
  for (int i = 0; i < 3; ++i) {
    // Each pod lags four records more than the one before it. With the write index at 10 the pods
    // read records 6, 2 and -2, the last wrapping to 126.
    EXPECT_EQ(pods[i]->x, static_cast<float>((10 - 4 - 4 * i + 128) % 128)) << i;
    EXPECT_EQ(pods[i]->y, 200.0f + 32.0f * (i + 1)) << i;
    EXPECT_EQ(pods[i]->srcRect[0], 0.0f);
  }
  ship->counter2 = 0;  // wraps below 0 by 128
  ship->direction = 39;
  Frame();
  EXPECT_EQ(pods[2]->x, 116.0f);
  EXPECT_EQ(pods[2]->srcRect[0], 64.0f);
  ship->direction = 8;
  Frame();
  EXPECT_EQ(pods[2]->srcRect[0], 32.0f);
  EXPECT_EQ(pods[2]->chainState, kChainLinked);
}

// Only the removal of pod 0 starts this; the rest follows by itself. A pod that finds the one
// ahead gone counts down its own counter, so the waits grow along the chain: pod 1 starts from 16
// and goes after 18 updates, pod 2 starts from 24 and takes 26.
TEST_F(BonusChainTest, BrokenChainBlowsUpPodByPodFromTheFront) {
  pods[0]->Remove();
  int n = 0;
  while (Alive(1) && n < 100) {
    Frame();
    ++n;
  }
  EXPECT_EQ(n, 18);
  EXPECT_TRUE(Alive(2));
  // Pod 2 has already noticed the loss in the very frame that removed pod 1. That frame is the
  // first of its 26 updates, so the loop below sees only 25.
  EXPECT_EQ(pods[2]->chainState, kChainBroken);
  int m = 0;
  while (Alive(2) && m < 100) {
    Frame();
    ++m;
  }
  EXPECT_EQ(m, 25);  // 26 updates from the one that found pod 1 gone
  EXPECT_EQ(SoundCount(SE_BOMB02), 2);
}

TEST_F(BonusChainTest, HitsRedAndDestroyThePod) {
  // On normal difficulty pod 2 has 1200, so this hit leaves 200 with the colour unchanged, and the
  // next, down to 199, turns it red.
  pods[2]->Damage(1000.0f);
  EXPECT_EQ(pods[2]->green, 255);
  pods[2]->Damage(1.0f);
  EXPECT_EQ(pods[2]->green, 0);
  EXPECT_EQ(SoundCount(SE_HIT1), 2);
  EXPECT_EQ(TaskCount(TASK_EXPLOSION), 2u);
  Frame();
  DrawOnly();
  bool red = false;
  for (const auto& d : Draws()) red |= d.src.top == 160 && (d.argb & 0xFFFFFFu) == 0xFF0000u;
  EXPECT_TRUE(red);
  pods[2]->Damage(1000.0f);
  EXPECT_EQ(pods[2]->hp, 0.0f);
  // The emptied pod blows up in its next update, without the countdown of a broken chain. The pod
  // ahead of it is not affected, as a break only spreads backwards.
  Frame();
  EXPECT_FALSE(Alive(2));
  EXPECT_EQ(SoundCount(SE_BOMB02), 1);
  EXPECT_TRUE(Alive(1));
}

TEST_F(BonusChainTest, ADownShipBreaksTheChainForGood) {
  ship->SetState(STATE_PLAYER_DOWN);
  Frame();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pods[i]->chainState, kChainBroken);
  ship->SetState(STATE_NORMAL);
  // One more update is well within pod 0's countdown from 8, so the pod still exists and its state
  // can be read.
  Frame();
  EXPECT_EQ(pods[0]->chainState, kChainBroken);
}

// With no ship in the list at all, the three pods go in one update, each with its own explosion
// and without waiting for its counter.
TEST_F(BonusChainTest, NoShipExplodesTheChain) {
  ship->Delete();
  Frame();
  EXPECT_EQ(TaskCount(TASK_OPTION), 0u);
  EXPECT_EQ(TaskCount(TASK_EXPLOSION), 3u);
}

}  // namespace
}  // namespace control_test
