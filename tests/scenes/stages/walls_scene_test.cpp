// Walls and scenery in the running program: a stage-2 city ground from its
// map, walls and floor props laid from the wall sheet, and the scenery
// objects on top (a bar, debris, a hatch letting out a bouncer, a shutter
// chain closing, the escape's floating wreck), with the ship in the corridor;
// and stage 6's walls with its three large pieces over its lower deck.
// Checked through the draw list; photographed on request:
//
//   KV_WALLS_SHOT=/tmp/walls.png KV_WALLS6_SHOT=/tmp/walls6.png ctest --test-dir build -R WallsScene
#include <gtest/gtest.h>

#include "combat/player/player.h"
#include "core/audio/sound.h"
#include "core/data/sheets/tiles.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/stages/map_ground.h"
#include "scenes/stages/object.h"
#include "scenes/stages/stage_bg2.h"
#include "tests/harness/harness.h"

namespace {

// Lays the rows of a picture as tiles of the wall sheet (rows top first:
// '#' a wall, any other mark a tile that does not collide, '.' nothing);
// tileAt(mark, row, column) picks each one's tile. Counts both kinds.
template <size_t N, typename TileAt>
void LayTiles(const char* const (&layout)[N], int32_t stage, TileAt tileAt, int* walls, int* others) {
  for (int r = 0; r < static_cast<int>(N); ++r) {
    for (int c = 0; c < 20; ++c) {
      const char k = layout[r][c];
      if (k == '.') continue;
      const int32_t tile = tileAt(k, r, c);
      ASSERT_TRUE(TileIsSolid(stage, tile) == (k == '#')) << tile;
      ASSERT_NE(TaskNew<StageBG2>(kTilePriority, tile, 32.0f * c + 16.0f, 32.0f * r + 16.0f, 0.0f, 255), nullptr);
      (k == '#' ? *walls : *others) += 1;
    }
  }
}

// The city ground of stage 2, standing still.
class CityGround : public TaskEx {
 public:
  CityGround() noexcept { type = TASK_BACKGROUND; }
  void Update() override {}
  void Draw(SpriteBatch* sprite) override {
    ground.ForEachRow([&](const int32_t* cells, float cy) {
      for (int32_t c = 0; c < 20; ++c) DrawMapTile(sprite, TEX_BG_A, cells[c], 32.0f * c + 16.0f, cy, 255);
    });
  }
  MapGround<150, 22> ground;
};

// Rows of the picture, top first: '#' a wall, '+' a floor prop (a tile
// that does not collide), '.' nothing. Walls and props each cycle through
// some of the sheet's tiles of their kind.
constexpr const char* kLayout[] = {
    "##..............####",
    "##......+.......####",
    "##..............####",
    "###.............+.##",
    "####.....##.......##",
    "####.....##..+....##",
    "##.......##.......##",
    "##..+.............##",
    "##.......+.....#####",
    "###............#####",
    "###..............+##",
    "##.........###....##",
    "##..+......###....##",
    "##................##",
    "##.....+..........##",
};
constexpr int32_t kWalls[] = {17, 25, 33, 27, 43, 56, 59, 62};
constexpr int32_t kProps[] = {8, 16, 24, 34, 41, 42};

TEST(WallsScene, WallsAndObjectsOverTheCityGround) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  harness::Options options;
  options.seed = 5;
  ASSERT_TRUE(harness::StartWithoutTitle(game, options));
  g_stageNo = STAGE_2;
  LoadSheet(sheets::bg2_1::kSheet, TEX_BG_A);
  LoadSheet(sheets::bg2_2::kSheet, TEX_BG_C);

  auto* ground = TaskNew<CityGround>(0.1f);
  ASSERT_NE(ground, nullptr);
  ASSERT_TRUE(LoadGroundMap("DATA/map/stage2-1.kmap", ground->ground, kDrawnGround));
  ground->ground.Start(kDrawnGround);

  int walls = 0, props = 0;
  ASSERT_NO_FATAL_FAILURE(LayTiles(
      kLayout, STAGE_2,
      [](char k, int r, int c) {
        return k == '#' ? kWalls[(r + c) % std::size(kWalls)] : kProps[(r * 3 + c) % std::size(kProps)];
      },
      &walls, &props));
  {
    Player* ship = TaskNew<Player>(kPlayerPriority, 240.0f, 420.0f, 4.0f, 255u, PLAYER_START_SCENE, 0, SHIP_NORMAL);
    ASSERT_NE(ship, nullptr);
    ship->SetPosition(240.0f, 420.0f);
  }

  // The scenery stands still (but for the floating wreck, which rises and
  // sinks by itself).
  auto place = [](int32_t kind, float x, float y, float priority) {
    Object* o = TaskNew<Object>(priority, kind, x, y, 1.0f);
    ASSERT_NE(o, nullptr);
    if (kind != OBJ_FLOATER) o->speed = 0.0f;
  };
  place(OBJ_BAR, 180.0f, 90.0f, 0.495f);
  place(OBJ_DEBRIS, 420.0f, 250.0f + 128.0f, 0.495f);
  place(OBJ_HATCH, 470.0f, 140.0f, 0.495f);
  place(OBJ_SHUTTER_RIGHT, 84.0f, 300.0f, 0.491f);
  place(OBJ_FLOATER, 240.0f, 380.0f, 0.651f);

  // The hatch lets its first bouncer out at its 101st update; the chain
  // closes over about 350.
  game.Turns(380);
  EXPECT_TRUE(game.Photograph(harness::ShotPath("KV_WALLS_SHOT")));

  int tileDraws = 0, shutterLinks = 0, shadows = 0, hatchDraws = 0, groundDraws = 0;
  for (const harness::SpriteDraw& d : game.Sprites()) {
    tileDraws += d.slot == TEX_BG_C;
    groundDraws += d.slot == TEX_BG_A;
    shutterLinks += d.slot == TEX_ENEMY && d.src.left == 352 && d.src.top == 448 && d.argb != 0x40000000u;
    shadows += d.argb == 0x40000000u;
    hatchDraws += d.slot == TEX_MBOSS && d.src.top == 256 && d.src.left <= 160 && d.argb != 0x40000000u;
  }
  EXPECT_EQ(tileDraws, walls + props);
  EXPECT_GE(groundDraws, 20 * 15);
  EXPECT_EQ(shutterLinks, 5);
  EXPECT_EQ(hatchDraws, 1);
  EXPECT_GE(shadows, 1 + 1 + 1 + 5 + 1);  // every object of stage 2 casts one
  EXPECT_EQ(game.CountTasks(TASK_ENEMY), 1);  // the first bouncer
  int shutterSounds = 0;
  for (const auto& s : game.SoundsSinceStart()) shutterSounds += s.second == SE_SHUTT;
  EXPECT_EQ(shutterSounds, 1);
  const auto* ship = TaskFind<Player>(TASK_PLAYER, 0);
  ASSERT_NE(ship, nullptr);
  EXPECT_NE(ship->state, STATE_PLAYER_DOWN);

  game.Stop();
}

// Stage 6's lower deck, standing still: the cells of its map but the empty 0.
class LowerDeck : public TaskEx {
 public:
  LowerDeck() noexcept { type = TASK_BACKGROUND; }
  void Update() override {}
  void Draw(SpriteBatch* sprite) override {
    ground.ForEachRow([&](const int32_t* cells, float cy) {
      for (int32_t c = 0; c < 20; ++c)
        if (cells[c] != 0) DrawMapTile(sprite, TEX_BG_D, cells[c], 32.0f * c + 16.0f, cy, 160);
    });
  }
  MapGround<120, 22> ground;
};

constexpr const char* kLayout6[] = {
    "###..............###",
    "##....f.......f...##",
    "##..........####..##",
    "###f........####..##",
    "###.........f.....##",
    "##....f...........##",
    "##..........f.....##",
    "##................##",
    "####...f.......f####",
    "####............####",
    "##..f.........f...##",
    "##................##",
    "###......f.......###",
    "##................##",
    "##..f.........f...##",
};
constexpr int32_t kWalls6[] = {3, 4, 5, 6, 11, 14, 26, 31, 34, 39, 51, 54, 59, 60, 61, 62};
constexpr int32_t kFloors6[] = {12, 13, 18, 23, 25, 42, 47, 52, 53};

TEST(WallsScene, Stage6WallsAndItsLargePieces) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  harness::Options options;
  options.seed = 9;
  ASSERT_TRUE(harness::StartWithoutTitle(game, options));
  g_stageNo = STAGE_6;
  LoadSheet(sheets::bg6_1::kSheet, TEX_BG_A);
  LoadSheet(sheets::bg6_2::kSheet, TEX_BG_B);
  LoadSheet(sheets::bg6_4::kSheet, TEX_BG_D);

  auto* deck = TaskNew<LowerDeck>(0.1f);
  ASSERT_NE(deck, nullptr);
  ASSERT_TRUE(LoadGroundMap("DATA/map/stage6-2.kmap", deck->ground, kEndingLayer));
  deck->ground.Start(kEndingLayer);

  int solid = 0, floors = 0;
  ASSERT_NO_FATAL_FAILURE(LayTiles(
      kLayout6, STAGE_6,
      [](char k, int r, int c) {
        return k == '#' ? kWalls6[(r * 5 + c) % std::size(kWalls6)] : kFloors6[(r + c) % std::size(kFloors6)];
      },
      &solid, &floors));
  const int tiles = solid + floors;
  // The large pieces (made at their foot: each stands up by its lift).
  ASSERT_NE(TaskNew<StageBG2>(kTilePriority, 32, 200.0f, 200.0f + 64.0f, 0.0f, 255), nullptr);
  ASSERT_NE(TaskNew<StageBG2>(kTilePriority, 33, 470.0f, 330.0f + 32.0f, 0.0f, 255), nullptr);
  ASSERT_NE(TaskNew<StageBG2>(kTilePriority, 40, 430.0f, 110.0f + 32.0f, 0.0f, 255), nullptr);
  // A shutter chain closing across the channel, and the ship below it.
  ASSERT_NE(TaskNew<Object>(0.491f, OBJ_SHUTTER_LEFT, 560.0f, 400.0f, 1.0f), nullptr);
  {
    Player* ship = TaskNew<Player>(kPlayerPriority, 320.0f, 440.0f, 4.0f, 255u, PLAYER_START_SCENE, 0, SHIP_NORMAL);
    ASSERT_NE(ship, nullptr);
    ship->SetPosition(320.0f, 440.0f);
  }
  game.Turns(400);
  EXPECT_TRUE(game.Photograph(harness::ShotPath("KV_WALLS6_SHOT")));

  int walls = 0, turned = 0, generator = 0, links = 0;
  for (const harness::SpriteDraw& d : game.Sprites()) {
    walls += d.slot == TEX_BG_A && d.src.right - d.src.left == 32;
    turned += d.slot == TEX_BG_B && (d.transform._12 != 0.0f || d.transform._21 != 0.0f);
    generator += d.slot == TEX_BG_A && d.src.left == 112 && d.src.top == 80;
    links += d.slot == TEX_ENEMY && d.src.left == 352 && d.src.top == 448;
  }
  EXPECT_EQ(walls, tiles);
  EXPECT_EQ(turned, 2);  // pieces 32 and 33, drawn under their turn
  EXPECT_EQ(generator, 1);
  EXPECT_EQ(links, 5);
  const auto* ship = TaskFind<Player>(TASK_PLAYER, 0);
  ASSERT_NE(ship, nullptr);
  EXPECT_NE(ship->state, STATE_PLAYER_DOWN);

  game.Stop();
}

}  // namespace
