// Map tiles and walls: what each scene's tiles are made of, the boxes (the
// stage-4 points, the 4-px graze), which family each frame of four tests and
// who passes, the bouncer's wall signals, the sideways wraps, stage 6's
// large pieces and centre band, the escape's crumbling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/player/myshot.h"
#include "core/audio/sound.h"
#include "core/data/sheets/slots.h"
#include "scenes/stages/stage_bg2.h"
#include "tests/scenes/stages/walls_fixture.h"

namespace {

using walls::Stand;

constexpr float kHalfPi = 3.14159265358979f / 2.0f;

class StageBG2Test : public walls::WallsTest {
 protected:
  static StageBG2* Tile(int32_t scene, int32_t tile, float x, float y, float speed = 0.0f, int32_t colour = 255) {
    g_stageNo = scene;
    auto* t = TaskNew<StageBG2>(kTilePriority, tile, x, y, speed, colour);
    EXPECT_NE(t, nullptr);
    return t;
  }
};

TEST_F(StageBG2Test, ConstructionByScene) {
  struct Case {
    int32_t scene, tile;
    float scrollX;
    uint32_t frame;
    int32_t slot;
    float hitW, hitH, x, y;
    int32_t solid, colour, counter;
    float rect[4];
  };
  const Case cases[] = {
      // stage 2: every tile 16 x 16; only the wall set collides
      {STAGE_2, 17, 50.0f, 0, TEX_BG_C, 16, 16, 100, 200, 1, 90, 0, {32, 64, 64, 96}},
      {STAGE_2, 18, 50.0f, 0, TEX_BG_C, 16, 16, 100, 200, 0, 90, 0, {64, 64, 96, 96}},
      // stage 4: three small boxes, every other tile a point; all collide; x with the scroll
      {STAGE_4, 41, 50.0f, 0, TEX_BG_C, 8, 16, 150, 200, 1, 90, 0, {32, 160, 64, 192}},
      {STAGE_4, 48, 50.0f, 0, TEX_BG_C, 16, 8, 150, 200, 1, 90, 0, {0, 192, 32, 224}},
      {STAGE_4, 49, 50.0f, 0, TEX_BG_C, 8, 8, 150, 200, 1, 90, 0, {32, 192, 64, 224}},
      {STAGE_4, 3, 50.0f, 0, TEX_BG_C, 0, 0, 150, 200, 1, 90, 0, {96, 0, 128, 32}},
      // stage 5: the colour argument is the move time; drawn at full grey
      {STAGE_5, 12, 0.0f, 0, TEX_BG_D, 16, 16, 100, 200, 1, 255, 90 * 64, {128, 32, 160, 64}},
      {STAGE_5, 13, 0.0f, 0, TEX_BG_D, 16, 16, 100, 200, 0, 255, 90 * 64, {160, 32, 192, 64}},
      // stage 6: x with the scroll; tile 40 is a large piece of the own sheet
      {STAGE_6, 3, 50.0f, 0, TEX_BG_A, 16, 16, 150, 200, 1, 90, 0, {96, 0, 128, 32}},
      {STAGE_6, 2, 50.0f, 0, TEX_BG_A, 16, 16, 150, 200, 0, 90, 0, {64, 0, 96, 32}},
      {STAGE_6, 40, 50.0f, 0, TEX_BG_A, 80, 80, 150, 168, 1, 90, 0, {112, 80, 208, 176}},
      // the escape: as stage 6 without the scroll
      {STAGE_ENDING1, 40, 50.0f, 2500, TEX_BG_A, 80, 80, 100, 168, 1, 90, 0, {112, 80, 208, 176}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene " << c.scene << " tile " << c.tile);
    g_scrollX = c.scrollX;
    g_stageFrame = c.frame;
    StageBG2* t = Tile(c.scene, c.tile, 100.0f, 200.0f, 1.5f, 90);
    EXPECT_EQ(t->type, TASK_TILE);
    EXPECT_EQ(t->kind, c.tile);
    EXPECT_EQ(t->cell, c.tile);
    EXPECT_EQ(t->textureSlot, c.slot);
    EXPECT_EQ(t->hitW, c.hitW);
    EXPECT_EQ(t->hitH, c.hitH);
    EXPECT_EQ(t->x, c.x);
    EXPECT_EQ(t->originX, 100.0f);
    EXPECT_EQ(t->y, c.y);
    EXPECT_EQ(t->solid, c.solid);
    EXPECT_EQ(t->colour, c.colour);
    EXPECT_EQ(t->counter, c.counter);
    EXPECT_EQ(t->state, 2);
    EXPECT_EQ(t->speed, 1.5f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t->srcRect[i], c.rect[i]);
    t->Delete();
  }
  // The escape's tiles crumble below a height that rises as it goes on.
  g_stageFrame = 2509;
  EXPECT_EQ(Tile(STAGE_ENDING1, 3, 0, 0)->crumbleY, 150.0f);

  // Pieces 32 and 33 come from slot 6, lifted, turned by a random quarter
  // turn plus a quarter; 33 shows one of its two pictures.
  for (int seed : {1, 2, 3, 4, 5}) {
    std::srand(seed);
    const int turn = std::rand() % 4;
    const int picture = std::rand() % 2;
    std::srand(seed);
    StageBG2* big = Tile(STAGE_6, 32, 320, 100);
    EXPECT_EQ(big->textureSlot, TEX_BG_B);
    EXPECT_EQ(big->hitW, 80.0f);
    EXPECT_EQ(big->y, 36.0f);
    EXPECT_FLOAT_EQ(big->angle, static_cast<float>(turn) * kHalfPi + kHalfPi);
    EXPECT_EQ(big->srcRect[2], 160.0f);
    std::srand(seed);
    StageBG2* mid = Tile(STAGE_6, 33, 320, 100);
    EXPECT_EQ(mid->hitW, 48.0f);
    EXPECT_EQ(mid->y, 68.0f);
    EXPECT_EQ(mid->srcRect[0], 160.0f);
    EXPECT_EQ(mid->srcRect[1], 96.0f * static_cast<float>(picture));
    EXPECT_EQ(mid->srcRect[3], 96.0f * static_cast<float>(picture) + 96.0f);
  }
}

// A ship with a 4 x 4 half box against one wall, on the ship's turn.
TEST_F(StageBG2Test, PointBoxesAndTheGraze) {
  struct Case {
    int32_t scene, tile;
    float shipX, shipY;
    bool hit;
  };
  const Case cases[] = {
      // stage 4: a point stops a ship only when the ship's box covers it
      {STAGE_4, 3, 103.0f, 100.0f, true},
      {STAGE_4, 3, 104.0f, 100.0f, false},
      {STAGE_4, 3, 100.0f, 96.0f, false},
      // tile 41 is 8 wide: one pixel of overlap is enough there
      {STAGE_4, 41, 111.0f, 100.0f, true},
      {STAGE_4, 41, 112.0f, 100.0f, false},
      // stages 2, 6 and the escape: a graze of 4 px or less is survived
      {STAGE_2, 17, 116.0f, 100.0f, false},
      {STAGE_2, 17, 115.5f, 100.0f, true},
      {STAGE_2, 17, 100.0f, 84.0f, false},
      {STAGE_2, 17, 100.0f, 83.5f, false},
      {STAGE_2, 17, 100.0f, 116.0f, false},
      {STAGE_2, 17, 100.0f, 115.5f, true},
      {STAGE_6, 3, 336.0f, 100.0f, false},  // centre x 320: inside the band
      {STAGE_6, 3, 335.0f, 100.0f, true},
      {STAGE_ENDING1, 3, 116.0f, 100.0f, false},
      {STAGE_ENDING1, 3, 115.0f, 100.0f, true},
      // stage 5: any strict overlap
      {STAGE_5, 12, 119.0f, 100.0f, true},
      {STAGE_5, 12, 120.0f, 100.0f, false},
  };
  g_stageFrame = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene " << c.scene << " ship " << c.shipX << "," << c.shipY);
    const float wallX = c.scene == STAGE_6 ? 320.0f : 100.0f;
    Player* ship = Ship(c.shipX, c.shipY);
    StageBG2* t = Tile(c.scene, c.tile, wallX, 100.0f);
    t->Collide();
    EXPECT_EQ(Down(ship), c.hit);
    t->Delete();
    ship->Delete();
  }
  // A ship that is down, respawning or invulnerable, or any ship once the
  // stage is cleared, flies through.
  for (int32_t state : {STATE_PLAYER_DOWN + 0, STATE_PLAYER_RESPAWN + 0, STATE_PLAYER_INVULNERABLE + 0}) {
    Player* ship = Ship(100.0f, 100.0f);
    ship->state = state;
    Tile(STAGE_2, 17, 100.0f, 100.0f)->Collide();
    EXPECT_EQ(ship->state, state);
    EXPECT_EQ(ship->hp, ship->maxHp);
  }
  g_playState = PLAY_CLEARED;
  Player* ship = Ship(100.0f, 100.0f);
  Tile(STAGE_2, 17, 100.0f, 100.0f)->Collide();
  EXPECT_FALSE(Down(ship));
}

// Which families each frame of four tests, and who passes walls. Every
// task sits on one wall at (320, 240).
TEST_F(StageBG2Test, FourFrameScheduleAndWhoPasses) {
  struct Case {
    int32_t scene;
    uint32_t frame;
    bool ship, enemy, enemyShot, playerShot;
    bool stage56Kinds;  // enemy 653 damaged
  };
  const Case cases[] = {
      {STAGE_2, 4, false, false, false, true, false}, {STAGE_2, 5, false, true, false, false, true},
      {STAGE_2, 6, true, false, false, true, false},  {STAGE_2, 7, false, false, true, false, false},
      {STAGE_4, 8, false, false, false, true, false}, {STAGE_4, 9, false, true, false, true, true},
      {STAGE_4, 10, true, false, false, true, false}, {STAGE_4, 11, false, false, true, true, false},
      {STAGE_5, 5, false, true, false, false, false}, {STAGE_6, 5, false, true, false, false, false},
      {STAGE_ENDING1, 5, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene " << c.scene << " frame " << c.frame);
    ResetTasks();
    g_stageFrame = c.frame;
    Player* ship = Ship(320.0f, 240.0f);
    Stand* enemy = Put(TASK_ENEMY, 0, 320.0f, 240.0f);
    Stand* local = Put(TASK_ENEMY, 653, 320.0f, 240.0f);
    Stand* shot = Put(TASK_ENEMYSHOT, 0, 320.0f, 240.0f);
    Stand* mine = Put(TASK_MYSHOT, MYSHOT_NORMAL, 320.0f, 240.0f);
    Stand* missile = Put(TASK_MYSHOT, MYSHOT_MISSILE, 320.0f, 240.0f);
    // these pass every wall on every frame
    Stand* passers[] = {
        Put(TASK_ENEMY, 98, 320.0f, 240.0f),   Put(TASK_ENEMY, 99, 320.0f, 240.0f),
        Put(TASK_ENEMYSHOT, SHOT_SEEKER, 320.0f, 240.0f),
        Put(TASK_MYSHOT, MYSHOT_LASER_CENTER, 320.0f, 240.0f), Put(TASK_MYSHOT, MYSHOT_LASER_OUTER_LEFT, 320.0f, 240.0f),
        Put(TASK_MYSHOT, 7, 320.0f, 240.0f),
    };
    const int32_t wall = c.scene == STAGE_4 ? 3 : (c.scene == STAGE_5 ? 12 : (c.scene == STAGE_2 ? 17 : 3));
    Tile(c.scene, wall, 320.0f, 240.0f)->Collide();
    EXPECT_EQ(Down(ship), c.ship);
    EXPECT_EQ(enemy->Hit(), c.enemy);
    EXPECT_EQ(local->Hit(), c.enemy && c.stage56Kinds);
    EXPECT_EQ(shot->Hit(), c.enemyShot);
    EXPECT_EQ(mine->Hit(), c.playerShot);
    EXPECT_EQ(missile->Hit(), c.playerShot);
    for (Stand* p : passers) EXPECT_FALSE(p->Hit()) << "kind " << p->kind << " type " << p->type;
  }
  // The kinds of stages 5 and 6 pass there only.
  for (int32_t kind : {654, 103, 104}) {
    for (int32_t scene : {STAGE_2, STAGE_5, STAGE_6}) {
      ResetTasks();
      g_stageFrame = 1;
      Stand* e = Put(TASK_ENEMY, kind, 320.0f, 240.0f);
      Tile(scene, scene == STAGE_5 ? 12 : (scene == STAGE_2 ? 17 : 3), 320.0f, 240.0f)->Collide();
      EXPECT_EQ(e->Hit(), scene == STAGE_2) << "kind " << kind << " scene " << scene;
    }
  }
}

// The bouncer (enemy 652) learns which side of the wall it ran into.
TEST_F(StageBG2Test, BouncerWallSignals) {
  struct Case {
    float x, y;
    int32_t variant;
  };
  // A wall 16 x 16 at (320, 240); the bouncer's box 8 x 8.
  const Case cases[] = {
      {342.0f, 240.0f, 50},  // its left edge 2 px inside the wall's right edge
      {298.0f, 240.0f, 51},  // its right edge 2 px inside the left edge
      {320.0f, 262.0f, 52},  // its top 2 px inside the bottom
      {320.0f, 218.0f, 53},  // its bottom 2 px inside the top
      {342.0f, 262.0f, 52},  // a corner: the vertical signal replaces the other
      {298.0f, 218.0f, 53},
      {337.0f, 240.0f, 50},  // 7 px deep still counts
      {336.0f, 240.0f, 2},   // 8 px deep is no signal
      {320.0f, 240.0f, 2},
  };
  g_stageFrame = 1;
  g_stageNo = STAGE_2;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    auto* bouncer = TaskNew<Enemy>(0.5f, 652, c.x, c.y, 0.0f);
    ASSERT_NE(bouncer, nullptr);
    bouncer->x = c.x;
    bouncer->y = c.y;
    bouncer->hitW = bouncer->hitH = 8.0f;
    const float hp = bouncer->hp;
    StageBG2* t = Tile(STAGE_2, 17, 320.0f, 240.0f);
    t->Collide();
    EXPECT_EQ(bouncer->variant, c.variant);
    EXPECT_EQ(bouncer->hp, hp);  // never damaged by a wall
    EXPECT_TRUE(bouncer->alive);
    t->Delete();
    bouncer->Delete();
  }
}

TEST_F(StageBG2Test, MotionWrapsAndLeaving) {
  struct Case {
    int32_t scene;
    float originX, scrollX, expectX;
  };
  const Case cases[] = {
      {STAGE_4, 800.0f, 0.0f, -160.0f},   {STAGE_4, 784.0f, 0.0f, 784.0f},  {STAGE_4, 100.0f, -250.0f, -150.0f + 960.0f},
      {STAGE_4, 100.0f, -244.0f, -144.0f}, {STAGE_6, 1000.0f, 0.0f, -280.0f}, {STAGE_6, 944.0f, 0.0f, 944.0f},
      {STAGE_6, 0.0f, -305.0f, 975.0f},    {STAGE_2, 700.0f, 300.0f, 700.0f}, {STAGE_ENDING1, 700.0f, 300.0f, 700.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene " << c.scene << " origin " << c.originX << " scroll " << c.scrollX);
    g_scrollX = 0.0f;
    StageBG2* t = Tile(c.scene, 3, c.originX, 100.0f);
    g_scrollX = c.scrollX;
    t->Update();
    EXPECT_EQ(t->x, c.expectX);
    t->Delete();
  }
  g_scrollX = 0.0f;

  // How each scene moves its tiles down.
  g_scrollSpeed = 3.0f;
  g_tileTestCount = 0;
  StageBG2* own = Tile(STAGE_2, 17, 320, 100, 4.5f);
  StageBG2* scroll = Tile(STAGE_6, 3, 320, 100, 4.5f);
  StageBG2* timed = Tile(STAGE_5, 12, 320, 100, 2.0f, 1);  // 64 updates of movement
  for (int i = 0; i < 70; ++i) {
    own->Update();
    scroll->Update();
    timed->Update();
  }
  EXPECT_FLOAT_EQ(own->y, 100.0f + 70 * 4.5f);
  EXPECT_FLOAT_EQ(scroll->y, 100.0f + 70 * 3.0f);
  EXPECT_EQ(timed->y, 100.0f + 64 * 2.0f);
  EXPECT_EQ(timed->counter, 0);
  // Solid tiles of stages 2, 5 and 6 count their updates; stage 4's do not.
  EXPECT_EQ(g_tileTestCount, 3u * 70u);
  StageBG2* four = Tile(STAGE_4, 3, 320, 100);
  four->Update();
  EXPECT_EQ(g_tileTestCount, 3u * 70u);

  // Stage 2's parallax shifts the wall by the ship's offset, a tenth of it.
  Ship(420.0f, 400.0f);
  own->Update();
  EXPECT_EQ(own->counter2, -10);

  // A tile goes once its centre is more than half its picture below 480.
  StageBG2* low = Tile(STAGE_2, 18, 320, 495.0f, 1.0f);
  low->Update();
  EXPECT_TRUE(low->alive);
  low->Update();
  EXPECT_FALSE(low->alive);
}

TEST_F(StageBG2Test, Stage6PiecesStopOnlyTheShipBeforeTheBoss) {
  for (int32_t phase : {PHASE_PLAY + 0, PHASE_BOSS + 0}) {
    for (int32_t piece : {32, 33, 40}) {
      SCOPED_TRACE(testing::Message() << "phase " << phase << " piece " << piece);
      ResetTasks();
      g_stagePhase = phase;
      StageBG2* t = Tile(STAGE_6, piece, 320.0f, 240.0f);
      t->y = 240.0f;
      Player* ship = Ship(320.0f, 240.0f);
      Stand* enemy = Put(TASK_ENEMY, 0, 320.0f, 240.0f);
      Stand* shot = Put(TASK_ENEMYSHOT, 0, 320.0f, 240.0f);
      Stand* mine = Put(TASK_MYSHOT, 0, 320.0f, 240.0f);
      for (uint32_t f = 0; f < 4; ++f) {
        g_stageFrame = f;
        t->Collide();
      }
      EXPECT_TRUE(Down(ship));
      const bool boss = phase == PHASE_BOSS;
      EXPECT_EQ(enemy->Hit(), boss);
      EXPECT_EQ(shot->Hit(), boss);
      EXPECT_EQ(mine->Hit(), boss);
    }
  }
  // Off the screen a stage-6 wall does nothing before the boss; during it,
  // it does.
  for (int32_t phase : {PHASE_PLAY + 0, PHASE_BOSS + 0}) {
    ResetTasks();
    g_stagePhase = phase;
    g_stageFrame = 1;
    Stand* enemy = Put(TASK_ENEMY, 0, -10.0f, 240.0f);
    Tile(STAGE_6, 3, -10.0f, 240.0f)->Collide();
    EXPECT_EQ(enemy->Hit(), phase == PHASE_BOSS);
  }
  g_stagePhase = PHASE_PLAY;
}

// Stage 6 tests the ship only with the walls in the centre band, and
// decides that anew every frame: a wall that was outside the band when the
// ship touched it stops the ship once it has scrolled into the band.
TEST_F(StageBG2Test, Stage6CentreBandDecidedEachFrame) {
  g_stageFrame = 2;
  Player* ship = Ship(200.0f, 240.0f);
  StageBG2* t = Tile(STAGE_6, 3, 200.0f, 240.0f);
  t->Collide();
  EXPECT_FALSE(Down(ship));  // x 200 is left of the band
  EXPECT_EQ(t->solid, 1);    // and the wall stays a wall
  // Both scroll sideways together until the wall stands at 224.
  g_scrollX = 24.0f;
  t->Update();  // frame 2 again: moves the wall to x 224 (its test ran first)
  ship->x = 224.0f;
  g_stageFrame = 6;
  t->Update();
  EXPECT_TRUE(Down(ship));
  // The band's edges belong to it.
  for (float edge : {224.0f, 416.0f, 416.5f}) {
    ResetTasks();
    g_scrollX = 0.0f;
    Player* s = Ship(edge, 240.0f);
    Tile(STAGE_6, 3, edge, 240.0f)->Collide();
    EXPECT_EQ(Down(s), edge <= 416.0f) << edge;
  }
}

TEST_F(StageBG2Test, EscapeTilesCrumble) {
  // Below their height after frame 1000 the tiles break up now and then; the
  // odds grow with the frame.
  g_stageFrame = 1500;
  std::srand(11);
  StageBG2* t = Tile(STAGE_ENDING1, 3, 320.0f, 300.0f);
  EXPECT_EQ(t->crumbleY, 250.0f);
  for (int i = 0; i < 400; ++i) {
    t->y = 300.0f;
    t->Update();
  }
  int blasts = 0;
  for (int s : Sounds()) blasts += s == SE_BOMB05;
  EXPECT_GT(blasts, 0);
  EXPECT_EQ(blasts, Count(TASK_EXPLOSION, 0));
  EXPECT_EQ(t->scale, 1.0f);  // not yet shrinking
  // A tile above its height does not crumble.
  plat::ClearRecordedSounds();
  t->y = 200.0f;
  for (int i = 0; i < 200; ++i) t->Update(), t->y = 200.0f;
  EXPECT_TRUE(Sounds().empty());
  // After 1700 it shrinks and turns.
  g_stageFrame = 1701;
  t->y = 300.0f;
  t->Update();
  EXPECT_FLOAT_EQ(t->scale, 0.99f);
  EXPECT_FLOAT_EQ(t->angle, 0.01f);
  // Where the odds would divide by zero or less, the roll stops.
  plat::ClearRecordedSounds();
  for (uint32_t frame : {5000u, 5099u, 5100u, 6000u, 9000u}) {
    g_stageFrame = frame;
    for (int i = 0; i < 50; ++i) t->Update(), t->y = 300.0f;
  }
  EXPECT_TRUE(Sounds().empty());
}

}  // namespace
