// The message window in the running program over a sky of clouds: a boxed
// briefing and a centred stage title, typed out with their clicks, with a
// screenshot of each.
//
//   KV_MESSAGE_SHOT_DIR=/tmp ctest --test-dir build -R MessageScene
//   (writes message-boxed.png and message-centred.png)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/audio/sound.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "platform/sprite.h"
#include "scenes/front/control_message.h"
#include "scenes/stages/stage_bg.h"
#include "tests/harness/harness.h"

namespace {

// The open sea of stage 1 under everything.
class Sea : public TaskEx {
 public:
  Sea() noexcept { type = TASK_SCENE; }
  void Update() override {}
  void Draw(SpriteBatch* sprite) override {
    for (int ty = 0; ty < 15; ++ty)
      for (int tx = 0; tx < 20; ++tx)
        DrawSprite(sprite, TEX_BG_A, CellRect((tx + ty) % 3, 32, 32, 8), 0.0f, 0.0f, tx * 32.0f, ty * 32.0f,
                   0xFFFFFFFFu);
  }
};

std::string ShotPath(const char* name) { return harness::ShotPath("KV_MESSAGE_SHOT_DIR", std::string("/") + name); }

ControlMessage* Window() { return TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0); }

// The text drawn at the rectangle's left and top, in grey 230 (not the
// shadow).
const harness::TextDraw* TextAt(const std::vector<harness::TextDraw>& texts, int left, int top) {
  for (const auto& t : texts)
    if (t.rect.left == left && t.rect.top == top && (t.argb & 0xFFFFFFu) == 0xE6E6E6u) return &t;
  return nullptr;
}

TEST(MessageScene, BoxedAndCentredOverClouds) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  harness::Options options;
  options.seed = 11;
  ASSERT_TRUE(harness::StartWithoutTitle(game, options));
  LoadTexture("DATA/KDAT/a-bg1-1.kdat", 256, 256, TEX_BG_A);
  LoadTexture("DATA/KDAT/a-kumo1-s.kdat", 512, 512, TEX_BG_D);
  ASSERT_NE(TaskNew<Sea>(0.3f), nullptr);
  // Clouds as stage 1 opens with them, then some of every kind.
  const struct {
    int kind;
    float x, y, speed, priority;
  } clouds[] = {{0, 120, 260, 0.6f, 0.43f}, {1, 520, 120, 0.5f, 0.41f}, {2, 300, 420, 0.4f, 0.41f},
                {4, 80, 430, 0.7f, 0.40f},  {6, 460, 470, 0.3f, 0.42f}, {11, 600, 330, 0.4f, 0.44f},
                {7, 200, 60, 0.8f, 0.301f}, {9, 400, 200, 0.9f, 0.301f}, {12, 260, 160, 0.2f, 0.44f}};
  for (const auto& c : clouds)
    ASSERT_NE(TaskNew<StageBG>(c.priority, c.kind, c.x, c.y, c.speed, 240), nullptr);
  ASSERT_NE(TaskNew<ControlMessage>(kMessageWindowPriority), nullptr);
  ASSERT_EQ(g_gameMode, MODE_PLAY);

  // The stage-1 briefing: boxed at (24, 100), 500 frames, a byte every 2.
  Window()->Show(30, 24.0f, 100.0f, 500, 1, 0);
  game.Turns(239);
  EXPECT_TRUE(game.Photograph(ShotPath("message-boxed.png")));
  const ControlMessage* window = Window();
  ASSERT_NE(window, nullptr);
  // 120 bytes typed by now, or the whole text with its '@'.
  EXPECT_EQ(window->counter, std::min(120, window->messageLength));
  const auto boxedTexts = game.Texts();
  const auto* boxed = TextAt(boxedTexts, 24, 100);
  ASSERT_NE(boxed, nullptr);
  EXPECT_EQ(boxed->format, static_cast<uint32_t>(DT_WORDBREAK));
  EXPECT_EQ(static_cast<int>(boxed->bytes.size()), std::min(window->counter, window->displayLength));
  bool box = false;
  for (const auto& s : game.Sprites()) box = box || (s.slot == TEX_PLAYER && s.src.left == 8 && s.src.top == 500);
  EXPECT_TRUE(box);
  int clicks = 0;
  for (const auto& [turn, slot] : game.SoundsSinceStart()) clicks += slot == SE_MESSAGE;
  EXPECT_GE(clicks, window->messageLength - 10);  // the spaces are silent
  EXPECT_LE(clicks, window->messageLength);

  // The stage title: centred from y 200, no box.
  Window()->Show(1, 0.0f, 200.0f, 500, 2, 1);
  game.Turns(199);
  EXPECT_TRUE(game.Photograph(ShotPath("message-centred.png")));
  const auto centredTexts = game.Texts();
  const auto* centred = TextAt(centredTexts, 0, 200);
  ASSERT_NE(centred, nullptr);
  EXPECT_EQ(centred->format, static_cast<uint32_t>(DT_WORDBREAK | DT_CENTER));
  for (const auto& s : game.Sprites()) EXPECT_FALSE(s.slot == TEX_PLAYER && s.src.left == 8 && s.src.top == 500);
  // It is gone after its 500 frames.
  game.Turns(300);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->state, 0);
  const auto lastTexts = game.Texts();
  EXPECT_EQ(TextAt(lastTexts, 0, 200), nullptr);
}

}  // namespace
