// Enemy shots and warning signs in the running program: every kind in
// flight over a dark and a light half of the screen, and the four signs at
// the edges, checked through the draw list and written as screenshots.
//
//   KV_SHOTS_SHOT=/tmp/shots.png KV_CAUTION_SHOT=/tmp/caution.png
//   ctest --test-dir build -R ShotsScene
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/enemies/caution.h"
#include "combat/enemies/control_enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "core/data/sheets/bosses.h"
#include "core/data/sheets/ui.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "tests/harness/harness.h"

namespace {

// The scene underneath: the right half of the screen in a light grey, made
// from the gauge bar's pure white cell.
class LightHalf : public TaskEx {
 public:
  LightHalf() noexcept { type = TASK_BACKGROUND; }
  void Update() override {}
  void Draw(SpriteBatch* sprite) override {
    const Rect bar = RegionRect(sheets::lifebar1::kGaugeBar, 0);
    // 256 x 16 texels grown to 320 x 480, centred on the right half.
    DrawSpriteScaled(sprite, TEX_LIFEBAR, bar, 128.0f, 8.0f, 480.0f, 240.0f, 1.25f, 30.0f, 0.0f,
                     Argb(255, 0xD8D8D8u));
  }
};

constexpr int kKinds[] = {0,  1,  2,  3,  4,   5,   6,   7,   8,   9,   10,  11,  12,
                          13, 14, 15, 888, 991, 992, 993, 994, 995, 996, 997, 998, 999};

// Kind i's place in a half: 6 columns of 50 px, 5 rows of 80 px.
float PlaceX(int i, bool light) { return (light ? 320.0f : 0.0f) + 35.0f + 50.0f * (i % 6); }
float PlaceY(int i) { return 50.0f + 90.0f * (i / 6); }

TEST(ShotsScene, EveryKindInFlightOverDarkAndLight) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  harness::Options options;
  options.seed = 3;
  ASSERT_TRUE(harness::StartWithoutTitle(game, options));
  LoadSheet(sheets::bil1::kSheet, TEX_BG_B);  // the particles' sheet

  ASSERT_NE(TaskNew<LightHalf>(0.0f), nullptr);
  for (bool light : {false, true}) {
    for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i) {
      const int kind = kKinds[i];
      // The invisible heads (7, 10, 11) move to leave their trails; the
      // rest drift slowly downwards.
      const bool head = kind == 7 || kind == 10 || kind == 11;
      const float speed = head ? 3.0f : 0.2f;
      const float size = kind == 995 ? 2.0f : 1.0f;
      const int timer = kind == 13 ? 25 : 0;  // the marker's delay, as its fire pattern sets it
      ASSERT_NE(TaskNew<EnemyShot>(0.67f, kind, PlaceX(i, light), PlaceY(i), 1.5707964f, speed, timer, size),
                nullptr);
    }
  }
  game.Turns(4);
  EXPECT_TRUE(game.Photograph(harness::ShotPath("KV_SHOTS_SHOT")));

  // Every bullet kind is drawn in both halves from its sheet (7, 10 and 11
  // through their trails).
  std::set<int> slots;
  for (const auto& d : game.Sprites()) slots.insert(d.slot);
  EXPECT_TRUE(slots.count(TEX_ENEMYSHOT8X16));
  EXPECT_TRUE(slots.count(TEX_ENEMYSHOT16X16));
  EXPECT_TRUE(slots.count(TEX_LIFEBAR));
  EXPECT_TRUE(slots.count(TEX_BG_B));
  game.Stop();
}

TEST(ShotsScene, FourSignsAtTheEdges) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  ASSERT_TRUE(harness::StartWithoutTitle(game));
  ASSERT_NE(TaskNew<LightHalf>(0.0f), nullptr);
  ASSERT_NE(TaskNew<Caution>(kCautionPriority, 5, 0, 120), nullptr);     // left
  ASSERT_NE(TaskNew<Caution>(kCautionPriority, 60, 640, 240), nullptr);  // right
  ASSERT_NE(TaskNew<Caution>(kCautionPriority, 75, 200, 480), nullptr);  // bottom
  ASSERT_NE(TaskNew<Caution>(kCautionPriority, 999, 440, 0), nullptr);   // top
  game.Turns(29);  // shrunk to their resting size
  EXPECT_TRUE(game.Photograph(harness::ShotPath("KV_CAUTION_SHOT")));
  int signs = 0;
  for (const auto& d : game.Sprites()) signs += d.slot == TEX_TITLE;
  EXPECT_EQ(signs, 4);
  game.Stop();
}

}  // namespace
