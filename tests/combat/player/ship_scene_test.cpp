// The ship in the running program: it flies and banks, fires the main shot,
// the laser burst and the missile volley at each level that weapon items
// raise, takes a shield item, is hit, and explodes; checked through the draw
// list of each frame-loop turn, with a screenshot.
//
//   KV_PLAYER_SHOT=/tmp/ship_scene.png ./build/tests/test_combat_player --gtest_filter='ShipScene*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "combat/player/control_player.h"
#include "combat/player/item.h"
#include "combat/player/lifebar.h"
#include "combat/player/myshot.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/graphics/draw.h"
#include "core/data/sheets/player.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/front/title_run.h"
#include "tests/harness/harness.h"

namespace {

using harness::SpriteDraw;

// The scene at the head of the list: it runs the scene clock, as a stage's
// director does.
class Clock : public TaskEx {
 public:
  Clock() noexcept { type = TASK_SCENE; }
  void Update() override { ++g_stageFrame; }
  void Draw(SpriteBatch*) override {}
};

// A target that only sits and shows itself; too strong to be destroyed.
class Target : public TaskEx {
 public:
  Target(float px, float py) noexcept {
    type = TASK_ENEMY;
    x = px;
    y = py;
    hitW = 16.0f;
    hitH = 16.0f;
    hp = maxHp = 1.0e7f;
  }
  void Update() override {}
  void Draw(SpriteBatch* sprite) override {
    DrawSprite(sprite, TEX_ENEMY, CellRect(88, 32, 32, 16), 16.0f, 16.0f, x, y, 0xFFFFFFFFu);
  }
};

// The ship, looked up afresh: a task is never held across turns.
Player* Ship() { return TaskFind<Player>(TASK_PLAYER, 0); }

Vec2 ScreenCentre(const SpriteDraw& d) { return d.transform.Apply({d.position.x, d.position.y}); }

int CountDraws(const std::vector<SpriteDraw>& sprites, int slot, Rect src) {
  int n = 0;
  for (const auto& d : sprites) {
    n += d.slot == slot && d.src.left == src.left && d.src.top == src.top && d.src.right == src.right &&
                 d.src.bottom == src.bottom
             ? 1
             : 0;
  }
  return n;
}

// What was drawn over some turns: each picture of the shot sheet at least once.
struct Seen {
  int mainShot = 0, muzzle = 0, spark = 0, laser = 0, missile = 0;
  void Add(const std::vector<SpriteDraw>& s) {
    mainShot += CountDraws(s, TEX_MYSHOT, {0, 0, 8, 32});
    muzzle += CountDraws(s, TEX_MYSHOT, {8, 0, 32, 24});
    spark += CountDraws(s, TEX_MYSHOT, {32, 0, 56, 24});
    laser += CountDraws(s, TEX_MYSHOT, {56, 0, 64, 32});
    for (int f = 0; f < 4; ++f) missile += CountDraws(s, TEX_MYSHOT, {24 * f, 64, 24 * f + 24, 88});
  }
};

class Scene {
 public:
  explicit Scene(harness::Game& g) : game(g) {}
  // One turn (photographed when a path is given).
  std::vector<SpriteDraw> Turn(const std::string& photo = "") {
    EXPECT_TRUE(game.Photograph(photo));
    return game.Sprites();
  }
  Seen Hold(std::initializer_list<int> keys, int turns) {
    game.HoldKeys(keys);
    Seen seen;
    for (int i = 0; i < turns; ++i) seen.Add(Turn());
    return seen;
  }
  harness::Game& game;
};

const SpriteDraw* ShipSprite(const std::vector<SpriteDraw>& sprites) {
  for (const auto& d : sprites)
    if (d.slot == TEX_PLAYER && d.src.top == 128 && (d.argb >> 24) != 0x40) return &d;
  return nullptr;
}

TEST(ShipScene, FliesBanksFiresEveryWeaponPicksUpItemsAndExplodes) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  harness::Options options;
  options.seed = 3;
  ASSERT_TRUE(harness::StartWithoutTitle(game, options));

  ASSERT_NE(TaskNew<Clock>(0.3f), nullptr);
  for (float tx : {200.0f, 320.0f, 440.0f}) ASSERT_NE(TaskNew<Target>(0.6f, tx, 90.0f), nullptr);
  ASSERT_NE(TaskNew<Player>(kPlayerPriority, 320.0f, 380.0f, 4.0f, 255u, PLAYER_START_SCENE, 0, SHIP_NORMAL), nullptr);
  Scene scene(game);

  // The first turn readies the ship; a direction held before a turn shows
  // in that turn's own drawing.
  scene.Turn();
  const float x0 = Ship()->x;
  game.HoldKeys({harness::kDikLeft});
  const auto first = scene.Turn();
  const SpriteDraw* drawn = ShipSprite(first);
  ASSERT_NE(drawn, nullptr);
  EXPECT_LT(Ship()->x, x0);
  EXPECT_FLOAT_EQ(ScreenCentre(*drawn).x, Ship()->x);

  // Banking: hard left, then back through level to hard right.
  scene.Hold({harness::kDikLeft}, 24);
  ASSERT_NE(ShipSprite(game.Sprites()), nullptr);
  EXPECT_EQ(ShipSprite(game.Sprites())->src.left, 0);
  scene.Hold({harness::kDikRight}, 60);
  EXPECT_EQ(ShipSprite(game.Sprites())->src.left, 6 * 32);
  scene.Hold({}, 30);
  EXPECT_EQ(ShipSprite(game.Sprites())->src.left, 3 * 32);
  Ship()->SetPosition(320.0f, 380.0f);

  for (int level = 0; level <= 2; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    ASSERT_EQ(Ship()->shotLevel, level);
    ASSERT_EQ(Ship()->missileLevel, level);
    ASSERT_EQ(Ship()->laserLevel, level);
    Ship()->hp = Ship()->maxHp;
    const Seen shots = scene.Hold({harness::kDikX}, 40);
    EXPECT_GT(shots.mainShot, 0);
    EXPECT_GT(shots.muzzle, 0);
    EXPECT_GT(shots.spark, 0);  // the targets are hit
    scene.Hold({}, 10);
    const Seen laser = scene.Hold({harness::kDikZ}, 34);
    EXPECT_GT(laser.laser, 0);
    const Seen volley = scene.Hold({harness::kDikZ, harness::kDikX}, 30);
    EXPECT_GT(volley.missile, 0);
    scene.Hold({}, 40);
    // A weapon item dropped on the ship raises every level.
    ASSERT_NE(TaskNew<Item>(kItemPriority, Ship()->x, Ship()->y - 40.0f, 1.5707964f), nullptr);
    const auto withItem = scene.Turn();
    EXPECT_EQ(CountDraws(withItem, TEX_PLAYER, {0, 64, 32, 96}), 1);
    scene.Hold({}, 30);
    EXPECT_EQ(game.CountTasks(TASK_ITEM), 0);
  }
  EXPECT_EQ(Ship()->shotLevel, 2);

  // A shield item: the ring shows.
  auto* shield = TaskNew<Item>(kItemPriority, Ship()->x, Ship()->y - 30.0f, 1.5707964f);
  ASSERT_NE(shield, nullptr);
  shield->cell = ITEM_SHIELD;
  scene.Hold({}, 20);
  EXPECT_EQ(Ship()->shieldCount, 3);
  EXPECT_EQ(CountDraws(game.Sprites(), TEX_PLAYER, {160, 32, 192, 72}), 1);

  // Full power for the picture: every weapon's shots in the air at once.
  Ship()->hp = Ship()->maxHp;
  scene.Hold({harness::kDikX}, 12);
  scene.Hold({harness::kDikZ, harness::kDikX}, 6);
  scene.Hold({harness::kDikZ}, 3);
  // The pop-ups of the pickups would cover the ship.
  while (Task* popUp = TaskFind(TASK_NONE, 0)) popUp->Delete();
  const auto picture = scene.Turn(harness::ShotPath("KV_PLAYER_SHOT"));
  EXPECT_GT(CountDraws(picture, TEX_MYSHOT, {0, 0, 8, 32}), 0);
  EXPECT_GT(CountDraws(picture, TEX_MYSHOT, {56, 0, 64, 32}), 0);
  int missiles = 0;
  for (int f = 0; f < 4; ++f) missiles += CountDraws(picture, TEX_MYSHOT, {24 * f, 64, 24 * f + 24, 88});
  EXPECT_GT(missiles, 0);
  EXPECT_EQ(CountDraws(picture, TEX_PLAYER, {160, 32, 192, 72}), 1);
  scene.Hold({}, 40);

  // Hit: a bullet is absorbed by a charge, a body is not.
  Ship()->Damage(kDamageBullet);
  EXPECT_EQ(Ship()->shieldCount, 2);
  scene.Turn();
  EXPECT_NE(ShipSprite(game.Sprites()), nullptr);
  Ship()->Damage(kDamageHeavy);
  EXPECT_EQ(Ship()->state, STATE_PLAYER_DOWN);
  const auto down = scene.Turn();
  EXPECT_EQ(ShipSprite(down), nullptr);
  int fire = 0;
  for (const auto& d : down) fire += d.slot == TEX_EXPLOSION ? 1 : 0;
  EXPECT_GT(fire, 0);
  bool boom = false;
  for (const auto& [turn, slot] : game.SoundsSinceStart()) boom = boom || slot == SE_BOMB06;
  EXPECT_TRUE(boom);
  game.Stop();
}

}  // namespace

namespace {

// Every picture the ship, its shots and the items show, at the size the game
// draws them, in rows: the two ships' seven bank cells with their flames,
// the items, the shots, muzzle flash, hit spark, laser segment, the missile
// frames and the shield ring at its faintest and brightest.
//
//   KV_PLAYER_SHEET=/tmp/ship_pictures.png ./build/tests/test_combat_player --gtest_filter='ShipScene.Pictures*'
TEST(ShipScene, PicturesAtTheSizeTheGameDrawsThem) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  ASSERT_TRUE(harness::StartWithoutTitle(game));
  g_stagePhase = PHASE_NO_CONTROL;  // the ships stand still with the cells given
  g_stageFrame = 2;
  ASSERT_NE(TaskNew<Clock>(0.3f), nullptr);
  for (int32_t variant : {SHIP_EASY, SHIP_NORMAL}) {
    for (int32_t c = 0; c < 7; ++c) {
      auto* p = TaskNew<Player>(kPlayerPriority, 80.0f + 80.0f * c, variant == SHIP_EASY ? 50.0f : 130.0f, 4.0f,
                                255u, PLAYER_START_ENTRY, 0, variant);
      ASSERT_NE(p, nullptr);
      p->cell = c;
    }
  }
  while (Task* pod = TaskFind(TASK_OPTION, 0)) pod->Delete();
  auto* faint = TaskNew<Player>(kPlayerPriority, 520.0f, 420.0f, 4.0f, 255u, PLAYER_START_ENTRY, 0, SHIP_NORMAL);
  faint->shieldCount = 3;
  faint->shieldPulse = -1;
  auto* bright = TaskNew<Player>(kPlayerPriority, 600.0f, 420.0f, 4.0f, 255u, PLAYER_START_ENTRY, 0, SHIP_NORMAL);
  bright->shieldCount = 1;
  bright->shieldPulse = 49;
  while (Task* pod = TaskFind(TASK_OPTION, 0)) pod->Delete();

  auto* weapon = TaskNew<Item>(kItemPriority, 80.0f, 220.0f, 0.0f);
  auto* shield = TaskNew<Item>(kItemPriority, 140.0f, 220.0f, 0.0f);
  weapon->vx = weapon->vy = shield->vx = shield->vy = 0.0f;
  shield->cell = ITEM_SHIELD;

  TaskNew<MyShot>(kMyShotPriority, MYSHOT_NORMAL, 220.0f, 220.0f, 0.0f, 0, 90.0f * kDegree);
  auto* spent = TaskNew<MyShot>(kMyShotPriority, MYSHOT_NORMAL, 280.0f, 240.0f, 0.0f, 0, 90.0f * kDegree);
  spent->state = MYSHOT_STATE_SPENT;
  spent->direction = 40;
  for (int f = 0; f < 4; ++f) {
    auto* m = TaskNew<MyShot>(kMyShotPriority, MYSHOT_MISSILE, 340.0f + 40.0f * f, 220.0f, 0.0f, 0, 270.0f * kDegree);
    const Rect cell = RegionRect(sheets::myshot1::kMissileFrames, f);
    m->srcRect[0] = static_cast<float>(cell.left);
    m->srcRect[2] = static_cast<float>(cell.right);
  }
  // A laser segment rides beside the first ship.
  TaskNew<MyShot>(kMyShotPriority, MYSHOT_LASER_RIGHT, 94.0f, 50.0f, 0.0f, 0, 270.0f * kDegree);
  for (int32_t k : {MYSHOT_FX_EXHAUST, MYSHOT_FX_SMOKE, MYSHOT_FX_TRAIL, MYSHOT_FX_OPTION_LOST})
    TaskNew<MyShot>(0.41f, k, 80.0f + 60.0f * (k - MYSHOT_FX_EXHAUST), 320.0f, 0.0f, 0, 0.0f);

  ASSERT_TRUE(game.Photograph(harness::ShotPath("KV_PLAYER_SHEET")));
  const auto sprites = game.Sprites();
  EXPECT_EQ(CountDraws(sprites, TEX_MYSHOT, RegionRect(sheets::myshot1::kMuzzleFlash, 0)), 1);
  EXPECT_EQ(CountDraws(sprites, TEX_MYSHOT, RegionRect(sheets::myshot1::kHitSpark, 0)), 1);
  EXPECT_EQ(CountDraws(sprites, TEX_PLAYER, RegionRect(sheets::player1::kShieldRing, 0)), 2);
  for (int32_t c = 0; c < 7; ++c) {
    EXPECT_EQ(CountDraws(sprites, TEX_PLAYER, RegionRect(sheets::player1::kEasyShipBankCells, c)), 1);
    EXPECT_EQ(CountDraws(sprites, TEX_PLAYER, RegionRect(sheets::player1::kNormalShipBankCells, c)), c == 3 ? 3 : 1);
  }
  game.Stop();
}

}  // namespace


namespace {

// The standing tasks of a run, as the title makes them (the stage directors
// are not built yet, so the test holds the scene in play): the player
// controller brings the ship, which flies and fires.
TEST(ShipScene, ThePlayerControllerBringsAShipThatFliesAndFires) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  ASSERT_TRUE(harness::StartWithoutTitle(game));
  g_stageNo = STAGE_2;
  ASSERT_NE(TaskNew<Clock>(0.3f), nullptr);
  ASSERT_NE(TaskNew<ControlPlayer>(0.8f, 0), nullptr);
  ASSERT_NE(TaskNew<LifeBar>(0.9f, 0), nullptr);
  ASSERT_NE(TaskNew<Score>(0.995f), nullptr);
  ASSERT_TRUE(game.Turns(3));
  ASSERT_NE(Ship(), nullptr);
  EXPECT_EQ(Ship()->state, STATE_NORMAL);
  const float x = Ship()->x;
  game.HoldKeys({harness::kDikLeft, harness::kDikX});
  ASSERT_TRUE(game.Turns(12));
  ASSERT_NE(Ship(), nullptr);
  EXPECT_LT(Ship()->x, x);
  EXPECT_GT(game.CountTasks(TASK_MYSHOT), 0);
  EXPECT_NE(ShipSprite(game.Sprites()), nullptr);
  game.Stop();
}

}  // namespace

namespace {

// A run begun on stage 1 as the title begins one: the ship glides in from
// below the screen, the stage's launch takes it over, and once the stage
// hands control back it flies and fires.
TEST(ShipScene, ARunOnStageOneGlidesTheShipInAndItFires) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  ASSERT_TRUE(harness::StartWithoutTitle(game));
  StartRun(1);
  ASSERT_TRUE(game.Turns(2));
  ASSERT_NE(Ship(), nullptr);
  EXPECT_FLOAT_EQ(Ship()->y, 496.0f);
  ASSERT_TRUE(game.Turns(260));
  ASSERT_NE(Ship(), nullptr);
  EXPECT_LT(Ship()->y, 464.0f);
  ASSERT_TRUE(game.Turns(360));
  ASSERT_EQ(g_stagePhase, PHASE_PLAY);
  const float x = Ship()->x;
  game.HoldKeys({harness::kDikLeft, harness::kDikX});
  ASSERT_TRUE(game.Turns(12));
  ASSERT_NE(Ship(), nullptr);
  EXPECT_LT(Ship()->x, x);
  EXPECT_GT(game.CountTasks(TASK_MYSHOT), 0);
  game.Stop();
}

}  // namespace
