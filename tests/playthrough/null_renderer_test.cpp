// The harness's null renderer: the same draw pass as the real renderer, no
// pixel touched, and rasterising back on for a screenshot.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/doubles/doubles.h"
#include "tests/harness/harness.h"

namespace {

using harness::Game;

// The title's draws of the turns [from, from + n) as (slot, src, position, argb).
struct Frame {
  std::vector<harness::SpriteDraw> sprites;
  size_t texts = 0;
};

std::vector<Frame> RunTitle(bool nullRenderer, int turns) {
  Game game;
  harness::Options o;
  o.seed = 3;
  o.nullRenderer = nullRenderer;
  std::vector<Frame> frames;
  if (!game.Start(o)) return frames;
  for (int i = 0; i < turns; ++i) {
    if (i == 2) game.HoldKeys({harness::kDikX});  // past the logo
    if (i == 3) game.ReleaseKeys();
    game.Turns(1);
    frames.push_back({game.Sprites(), game.Texts().size()});
  }
  return frames;
}

bool SameDraw(const harness::SpriteDraw& a, const harness::SpriteDraw& b) {
  return a.slot == b.slot && a.src.left == b.src.left && a.src.top == b.src.top && a.src.right == b.src.right &&
         a.src.bottom == b.src.bottom && a.position.x == b.position.x && a.position.y == b.position.y &&
         a.argb == b.argb && a.transform._11 == b.transform._11 && a.transform._31 == b.transform._31 &&
         a.transform._32 == b.transform._32 && a.inBatch == b.inBatch;
}

TEST(NullRenderer, DrawPassIsTheSameAsOnTheRealRenderer) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const std::vector<Frame> real = RunTitle(false, 120);
  const std::vector<Frame> null = RunTitle(true, 120);
  ASSERT_EQ(real.size(), 120u);
  ASSERT_EQ(null.size(), real.size());
  size_t drawn = 0;
  for (size_t t = 0; t < real.size(); ++t) {
    ASSERT_EQ(null[t].sprites.size(), real[t].sprites.size()) << "turn " << t;
    EXPECT_EQ(null[t].texts, real[t].texts) << "turn " << t;
    for (size_t i = 0; i < real[t].sprites.size(); ++i)
      ASSERT_TRUE(SameDraw(null[t].sprites[i], real[t].sprites[i])) << "turn " << t << " draw " << i;
    drawn += real[t].sprites.size();
  }
  EXPECT_GT(drawn, 100u);
}

// Nothing reaches the frame while it is on (and it cannot be read back);
// the turn after switching it off is rasterised again.
TEST(NullRenderer, LeavesTheFrameAloneUntilSwitchedOff) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  harness::Options o;
  o.nullRenderer = true;
  ASSERT_TRUE(game.Start(o));
  game.Turns(1);
  // Paint a marker: only a rasterised turn overwrites it.
  plat::SetNullRenderer(false);
  plat::Clear(0xFF123456u);
  game.SetNullRenderer(true);
  game.Turns(30);
  EXPECT_FALSE(game.Sprites().empty());
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  EXPECT_FALSE(plat::ReadFrame(pixels, w, h));
  EXPECT_FALSE(game.Screenshot(game.Folder() + "/null.png"));
  EXPECT_GT(plat::GetDeviceCallCounts().present, 0);

  auto markerPixels = [&] {
    size_t n = 0;
    for (uint32_t p : pixels) n += (p & 0xFFFFFFu) == 0x123456u;
    return n;
  };
  game.SetNullRenderer(false);
  ASSERT_TRUE(plat::ReadFrame(pixels, w, h));
  ASSERT_EQ(pixels.size(), size_t(w) * size_t(h));
  EXPECT_EQ(markerPixels(), pixels.size());
  game.Turns(1);
  ASSERT_TRUE(plat::ReadFrame(pixels, w, h));
  EXPECT_LT(markerPixels(), pixels.size() / 2);
  EXPECT_TRUE(game.Screenshot(game.Folder() + "/title.png"));
}

}  // namespace
