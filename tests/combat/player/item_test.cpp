// The power-up item: pickup and its order of power-ups, the way back from
// off the screen, the easy difficulty's alternation, the fade and expiry.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/player/item.h"
#include "core/audio/sound.h"
#include "tests/combat/player/ship_fixture.h"

namespace {

using shiptest::ShipTest;

using ItemTest = ShipTest;

TEST_F(ItemTest, WeaponItemRaisesShotThenMissileThenLaser) {
  struct Row {
    int32_t shot, missile, laser;
    float hp;
    int32_t wantShot, wantMissile, wantLaser;
    float wantHp;
  };
  const Row rows[] = {
      {0, 0, 0, 100, 1, 1, 1, 100},
      {2, 1, 0, 100, 2, 2, 1, 255},  // at the top: full energy instead of a level
      {2, 2, 2, 10, 2, 2, 2, 255},
      {1, 2, 2, 10, 2, 2, 2, 10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.shot << r.missile << r.laser);
    Reset();
    plat::ClearRecordedSounds();
    Player* p = Ship(300.0f, 300.0f);
    p->shotLevel = r.shot;
    p->missileLevel = r.missile;
    p->laserLevel = r.laser;
    p->hp = r.hp;
    Item* item = TaskNew<Item>(kItemPriority, 310.0f, 290.0f, 0.0f);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->cell, ITEM_WEAPON);
    item->Update();
    EXPECT_EQ(item->alive, 0);
    EXPECT_FLOAT_EQ(item->x, 310.0f);  // taken: nothing more that update
    EXPECT_EQ(p->shotLevel, r.wantShot);
    EXPECT_EQ(p->missileLevel, r.wantMissile);
    EXPECT_EQ(p->laserLevel, r.wantLaser);
    EXPECT_FLOAT_EQ(p->hp, r.wantHp);
    EXPECT_EQ(Sounds(), std::vector<int>{SE_GET});
  }
}

TEST_F(ItemTest, ShieldItemAndTheBoxTest) {
  Player* p = Ship(300.0f, 300.0f);
  p->shieldCount = 3;
  p->hp = 20.0f;
  // Boxes of 4 and 16 half sizes touch only when they overlap strictly.
  Item* apart = TaskNew<Item>(kItemPriority, 320.0f, 300.0f, 0.0f);
  apart->cell = ITEM_SHIELD;
  apart->vx = apart->vy = 0.0f;
  apart->Update();
  EXPECT_NE(apart->alive, 0);
  apart->x = 319.5f;
  apart->Update();
  EXPECT_EQ(apart->alive, 0);
  EXPECT_EQ(p->shieldCount, 4);
  EXPECT_FLOAT_EQ(p->hp, 255.0f);

  // A destroyed ship takes nothing.
  p->state = STATE_PLAYER_DOWN;
  Item* over = TaskNew<Item>(kItemPriority, 300.0f, 300.0f, 0.0f);
  over->Update();
  EXPECT_NE(over->alive, 0);
}

TEST_F(ItemTest, OffTheScreenItComesBackTowardTheShip) {
  Player* p = Ship(320.0f, 240.0f);
  Item* item = TaskNew<Item>(kItemPriority, 700.0f, 240.0f, 0.0f);  // drifting right, outside
  item->Update();
  EXPECT_FLOAT_EQ(item->vx, -2.0f);
  EXPECT_NEAR(item->vy, 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(item->x, 698.0f);

  // Inside the screen it keeps its drift.
  Item* inside = TaskNew<Item>(kItemPriority, 100.0f, 100.0f, 0.0f);
  inside->Update();
  EXPECT_FLOAT_EQ(inside->vx, 2.0f);
  EXPECT_FLOAT_EQ(inside->x, 102.0f);

  // The edge is outside on the right and bottom, inside at 0.
  Item* edge = TaskNew<Item>(kItemPriority, 0.0f, 479.999f, 3.14159265f);
  edge->Update();
  EXPECT_NEAR(edge->vx, -2.0f, 1e-5);

  // While the ship is down it heads for the middle of the screen.
  p->state = STATE_PLAYER_DOWN;
  Item* lost = TaskNew<Item>(kItemPriority, 320.0f, -50.0f, 0.0f);
  lost->Update();
  EXPECT_NEAR(lost->vx, 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(lost->vy, 2.0f);

  // With no ship at all an item outside is gone, one inside stays.
  p->Delete();
  item->Update();
  EXPECT_EQ(item->alive, 0);
  inside->Update();
  EXPECT_NE(inside->alive, 0);
}

TEST_F(ItemTest, FadesAfterAThousandUpdatesAndExpiresAt1255) {
  Ship(600.0f, 460.0f);
  Item* item = TaskNew<Item>(kItemPriority, 100.0f, 100.0f, 0.0f);
  item->vx = item->vy = 0.0f;
  for (int i = 0; i < 1000; ++i) item->Update();
  EXPECT_EQ(item->alpha, 255);
  item->Update();
  EXPECT_EQ(item->alpha, 254);
  for (int i = 1001; i < 1254; ++i) item->Update();
  EXPECT_NE(item->alive, 0);
  EXPECT_EQ(item->alpha, 1);
  item->Update();
  EXPECT_EQ(item->alive, 0);

  DrawOnly();
  for (const auto& d : Draws()) EXPECT_NE(d.src.top, 64);  // a deleted item draws nothing
}

TEST_F(ItemTest, EasyDifficultyAlternatesTheKindEveryNinetyUpdates) {
  Ship(600.0f, 460.0f);
  for (int32_t difficulty : {DIFF_EASY, DIFF_NORMAL}) {
    SCOPED_TRACE(difficulty);
    g_difficulty = difficulty;
    Item* item = TaskNew<Item>(kItemPriority, 100.0f, 100.0f, 0.0f);
    item->vx = item->vy = 0.0f;
    std::vector<int32_t> kinds;
    for (int i = 1; i <= 270; ++i) {
      item->Update();
      if (i % 90 == 89 || i % 90 == 0) kinds.push_back(item->cell);
    }
    const bool easy = difficulty == DIFF_EASY;
    EXPECT_EQ(kinds, easy ? (std::vector<int32_t>{0, 2, 2, 0, 0, 2})
                          : (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
    DrawOnly();
    bool drawn = false;
    for (const auto& d : Draws()) {
      if (d.src.top != 64) continue;
      drawn = true;
      EXPECT_EQ(d.src.left, 32 * item->cell);
      EXPECT_EQ(d.src.right, 32 * item->cell + 32);
      EXPECT_EQ(d.argb, 0xFFFFFFFFu);
    }
    EXPECT_TRUE(drawn);
    item->Delete();
  }
}

}  // namespace
