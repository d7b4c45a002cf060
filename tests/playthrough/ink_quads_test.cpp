// Large sprites held to the screen box around their ink draw the same
// picture, pixel for pixel, as unclipped, in the stage-1 boss fight (the
// busiest frame of the stage: clouds, the boss, its bullets, the ship and
// the gauges), and fill at most 0.8 of the pixels. The frame's own draws
// are replayed through the device's sprite batch both ways.
//
// On OpenGL (under an X server with Mesa):
//   KV_INK_OPENGL=1 xvfb-run -a ./build/tests/test_playthrough --gtest_filter='InkQuads.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "combat/bosses/boss1.h"
#include "core/graphics/device.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "platform/doubles/doubles.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"

namespace {

struct Frame {
  std::vector<uint32_t> pixels;
  double sent = 0.0;
};

Frame Replay(const std::vector<harness::SpriteDraw>& draws, bool unclippedSprites) {
  SpriteBatch* batch = DeviceSpriteBatch();
  plat::SetSpritesUnclipped(unclippedSprites);
  plat::ResetSentPixels();
  plat::Clear(0);
  batch->Begin(SPRITE_ALPHABLEND);
  for (const harness::SpriteDraw& d : draws) {
    if (d.slot < 0) continue;
    batch->SetTransform(d.transform);
    batch->Draw(g_textures[d.slot], &d.src, &d.centre, &d.position, d.argb);
  }
  batch->SetTransform(Matrix2D::Identity());
  batch->End();
  Frame f;
  f.sent = plat::SentPixels();
  int w = 0, h = 0;
  EXPECT_TRUE(plat::ReadFrame(f.pixels, w, h));
  plat::SetSpritesUnclipped(false);
  return f;
}

TEST(InkQuads, TheBossFightLooksTheSameFromInkAsFromUnclippedSprites) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const bool opengl = std::getenv("KV_INK_OPENGL") != nullptr;
  harness::Game game;
  playthrough::Pilot pilot;
  harness::Options o;
  o.seed = 11;
  o.nullRenderer = true;
  if (opengl) {
    o.videoDriver = nullptr;
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
  }
  ASSERT_TRUE(playthrough::StartStage1OnNormal(game, o));
  if (opengl) {
    ASSERT_STREQ(plat::RendererName(), "opengl");
  }
  int turn = 0;
  for (; turn < 9000; ++turn) {
    if (g_stagePhase == PHASE_BOSS) pilot.SetFire(false);
    if (g_stagePhase == PHASE_BOSS && g_stageFrame >= 6400 && TaskFindKind(TASK_ENEMY, KIND_BOSS1)) break;
    pilot.Steer();
    ASSERT_TRUE(game.Turns(1));
  }
  ASSERT_LT(turn, 9000) << "the boss fight was not reached";

  // A few frames of the fight, each replayed both ways.
  for (int sample = 0; sample < 3; ++sample) {
    for (int i = 0; i < 37; ++i) {
      pilot.Steer();
      ASSERT_TRUE(game.Turns(1));
    }
    const std::vector<harness::SpriteDraw> draws = game.Sprites();
    ASSERT_GT(draws.size(), 300u);
    plat::SetNullRenderer(false);
    const Frame whole = Replay(draws, true);
    const Frame ink = Replay(draws, false);
    plat::SetNullRenderer(true);
    ASSERT_EQ(whole.pixels.size(), ink.pixels.size());
    size_t differ = 0, first = 0;
    for (size_t p = 0; p < whole.pixels.size(); ++p)
      if (whole.pixels[p] != ink.pixels[p] && differ++ == 0) first = p;
    EXPECT_EQ(differ, 0u) << "first at (" << first % 640 << ", " << first / 640 << ") in sample " << sample;
    if (opengl) {
      EXPECT_LE(ink.sent, 0.8 * whole.sent) << "sample " << sample;
    } else {
      // The software renderer is sent every sprite unclipped.
      EXPECT_EQ(ink.sent, whole.sent);
    }
  }
  unsetenv("SDL_RENDER_DRIVER");
}

}  // namespace
