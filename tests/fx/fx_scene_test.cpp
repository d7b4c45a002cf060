// The pop-ups and explosions in the running program: "WARNING", "GAME OVER"
// and a stage banner beside a chain of explosions, checked through the draw
// list of each frame-loop turn, with a screenshot.
//
//   KV_FX_SHOT=/tmp/fx_scene.png ctest --test-dir build-fx -R FxScene
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "combat/enemies/explosion.h"
#include "core/audio/sound.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/text/message.h"
#include "tests/harness/harness.h"
#include "tests/support/fresh_state.h"

namespace {

constexpr int kChainLength = 12;
constexpr int kChainEvery = 3;  // turns between two links of the chain
constexpr float kChainY = 420.0f;
float ChainX(int i) { return 64.0f + 46.0f * i; }

Vec2 ScreenCentre(const harness::SpriteDraw& d) { return d.transform.Apply({d.position.x, d.position.y}); }

// The glyph draws of the frame whose centre lies on the row y (within 0.5).
std::vector<harness::SpriteDraw> GlyphsOnRow(const std::vector<harness::SpriteDraw>& sprites, float y) {
  std::vector<harness::SpriteDraw> out;
  for (const auto& d : sprites) {
    if (d.slot != TEX_FONT) continue;
    const Vec2 at = ScreenCentre(d);
    if (at.y > y - 0.5f && at.y < y + 0.5f) out.push_back(d);
  }
  return out;
}

// The text a row of glyph draws spells, from their source cells.
std::string Spell(const std::vector<harness::SpriteDraw>& glyphs) {
  std::string s;
  for (const auto& d : glyphs) s += static_cast<char>(32 + d.src.top / 24 * 16 + d.src.left / 16);
  return s;
}

// The fireball of chain link i this frame (its screen centre is the link's
// place), or null.
const harness::SpriteDraw* Fireball(const std::vector<harness::SpriteDraw>& sprites, int i) {
  for (const auto& d : sprites) {
    if (d.slot != TEX_EXPLOSION || d.src.top < 64 * kExplosionFireballRow) continue;
    const Vec2 at = ScreenCentre(d);
    if (at.x > ChainX(i) - 0.5f && at.x < ChainX(i) + 0.5f && at.y > kChainY - 0.5f && at.y < kChainY + 0.5f)
      return &d;
  }
  return nullptr;
}

TEST(FxScene, PopUpsBesideAChainOfExplosions) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  harness::Options options;
  options.seed = 5;
  ASSERT_TRUE(harness::StartWithoutTitle(game, options));
  ASSERT_NE(TaskNew<support::Backdrop>(0.0f), nullptr);
  const int popUpsBefore = game.CountTasks(TASK_NONE);
  ASSERT_NE(TaskNew<message>(0.9f, MSG_STYLE_WARNING, "WARNING", 320.0f, 96.0f, 2500, 1), nullptr);
  ASSERT_NE(TaskNew<message>(0.8f, MSG_STYLE_BANNER, "GAME OVER", 320.0f, 216.0f, 1500, 1), nullptr);
  ASSERT_NE(TaskNew<message>(0.8f, MSG_STYLE_BANNER, "- STAGE 01 -", 320.0f, 296.0f, 1500, 1), nullptr);

  // Rows after the fade-in: each text rose 15 pixels.
  const float warningRow = 96.0f - 15.0f, gameOverRow = 216.0f - 15.0f, stageRow = 296.0f - 15.0f;

  std::vector<int> warningAlpha;            // per turn, of the first glyph
  std::map<int, std::vector<int>> columns;  // chain link -> its column each turn it showed
  for (int turn = 1; turn <= 45; ++turn) {
    const int t = turn - 1;
    if (t % kChainEvery == 0 && t / kChainEvery < kChainLength) {
      const int i = t / kChainEvery;
      const int32_t kind = i % 3 == 2 ? EXPLOSION_LARGE : EXPLOSION_SMALL;
      ASSERT_NE(TaskNew<Explosion>(0.651f, kind, ChainX(i), kChainY, 1.0f, 1.0f), nullptr);
    }
    ASSERT_TRUE(game.Photograph(turn == 40 ? harness::ShotPath("KV_FX_SHOT") : ""));
    // The game runs on: neither paused nor inactive.
    ASSERT_EQ(g_gameMode, MODE_PLAY) << "turn " << turn;
    ASSERT_EQ(g_active, 1) << "turn " << turn;
    const auto sprites = game.Sprites();
    int first = -1;
    for (const auto& d : sprites) {
      if (d.slot != TEX_FONT) continue;
      const Vec2 at = ScreenCentre(d);
      if (at.x > 271.5f && at.x < 272.5f && at.y < 100.0f) first = int(d.argb >> 24);
      EXPECT_TRUE(d.inBatch);
    }
    warningAlpha.push_back(first);
    for (int i = 0; i < kChainLength; ++i) {
      if (const auto* f = Fireball(sprites, i)) columns[i].push_back(f->src.left / 64);
    }
    if (turn == 40) {
      // Every text reads back from its glyph cells, centred on x 320.
      const std::pair<float, std::string> rows[] = {
          {warningRow, "WARNING"}, {gameOverRow, "GAME OVER"}, {stageRow, "- STAGE 01 -"}};
      for (const auto& [row, text] : rows) {
        const auto glyphs = GlyphsOnRow(sprites, row);
        EXPECT_EQ(Spell(glyphs), text);
        ASSERT_FALSE(glyphs.empty());
        const float left = ScreenCentre(glyphs.front()).x - 8.0f;
        const float right = ScreenCentre(glyphs.back()).x + 8.0f;
        EXPECT_NEAR((left + right) / 2.0f, 320.0f, 1e-3) << text;
        for (const auto& g : glyphs) EXPECT_EQ(g.argb, 0xFFFFFFFFu) << text;
      }
    }
  }
  // Fade-in by 16 a turn, then full.
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(warningAlpha[n - 1], 16 * n) << n;
  for (int n = 16; n <= 45; ++n) EXPECT_EQ(warningAlpha[n - 1], 255) << n;

  // Each link shows the columns 0..7 four turns each (the first turn of
  // column 0 passed in its first update) and ends at its 32nd update.
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(columns[i].size(), 31u) << "link " << i;
    for (size_t k = 0; k < 31; ++k) EXPECT_EQ(columns[i][k], int((k + 1) / 4)) << "link " << i;
  }
  // At turn 45 links 5 to 11 still burn, and link 2 (large) left its smoke,
  // which stays: nothing scrolls.
  EXPECT_EQ(game.CountTasks(TASK_EXPLOSION), 8);

  // The warning beeps at turns 50, 100, 150 and 200, and never again.
  std::vector<uint32_t> alarms;
  ASSERT_TRUE(game.Turns(300 - 45));
  for (const auto& [turn, slot] : game.SoundsSinceStart()) {
    if (slot == SE_ALART) alarms.push_back(turn);
  }
  EXPECT_EQ(alarms, (std::vector<uint32_t>{50, 100, 150, 200}));

  // The banners live 375 turns, the warning 625; the warning's last frame
  // has risen 6 pixels and is still at alpha 159.
  ASSERT_TRUE(game.Turns(374 - 300));
  EXPECT_EQ(game.CountTasks(TASK_NONE), popUpsBefore + 3);
  ASSERT_TRUE(game.Turns(1));
  EXPECT_EQ(game.CountTasks(TASK_NONE), popUpsBefore + 1);
  ASSERT_TRUE(game.Turns(624 - 375));
  const auto last = GlyphsOnRow(game.Sprites(), warningRow - 6.0f);
  EXPECT_EQ(Spell(last), "WARNING");
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.front().argb, 0x9FFFFFFFu);
  ASSERT_TRUE(game.Turns(1));
  EXPECT_EQ(game.CountTasks(TASK_NONE), popUpsBefore);
  EXPECT_TRUE(GlyphsOnRow(game.Sprites(), warningRow - 6.25f).empty());
  game.Stop();
}

}  // namespace
