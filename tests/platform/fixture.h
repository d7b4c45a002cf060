// A headless window with its device and sprite batch, for the platform tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/doubles/doubles.h"
#include "platform/sprite.h"
#include "platform/video.h"

// Gives each test a fresh 640 by 480 window, device and sprite batch, and takes them down again
// afterwards. A test draws with textures from Solid(), calls Grab() to copy the picture into
// frame, and then reads it through At() or CountLit(), which see only that copy and need a new
// Grab() after further drawing.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(plat::CreateMainWindow("KelvasH", 640, 480), 0);
    ASSERT_TRUE(plat::CreateDevice(true, 640, 480));
    sprite = CreateSpriteBatch();
    ASSERT_NE(sprite, nullptr);
  }

  void TearDown() override {
    // Textures and the batch are released while the window still exists.
    for (Texture* t : textures) ReleaseTexture(t);
    ReleaseSpriteBatch(sprite);
    plat::ClearScriptedResults();
    plat::ClearInjectedDisplayModes();
    plat::DestroyMainWindow();
    plat::Event e;
    // Empties the event queue so that leftovers do not reach the next test.
    while (plat::PollEvent(e)) {
    }
  }

  // The fixture keeps the texture and releases it in TearDown(), so a test must not release it
  // itself.
  Texture* Solid(int w, int h, uint32_t argb) {
    std::vector<uint32_t> px(size_t(w) * h, argb);
    Texture* t = CreateTexture(w, h, px.data());
    textures.push_back(t);
    return t;
  }

  // The frame drawn so far, as ARGB words.
  void Grab() {
    int w = 0, h = 0;
    ASSERT_TRUE(plat::ReadFrame(frame, w, h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
  }
  // Rows are 640 words long, so At(10, 2) reads word 2 * 640 + 10 = 1290. Alpha is masked off.
  uint32_t At(int x, int y) const { return frame[size_t(y) * 640 + x] & 0xFFFFFFu; }
  static int Channel(uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }
  // The right and bottom edges are excluded: (0, 0, 4, 2) covers 8 pixels. Any colour but pure
  // black counts.
  int CountLit(int l, int t, int r, int b) const {
    int n = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) n += At(x, y) != 0;
    return n;
  }

  SpriteBatch* sprite = nullptr;
  std::vector<Texture*> textures;
  std::vector<uint32_t> frame;
};

// Expects an RGB pixel within 3 levels per channel.
#define EXPECT_RGB_NEAR(actual, expected)                                                         \
  do {                                                                                            \
    const uint32_t a_ = (actual), e_ = (expected);                                                \
    for (int s_ : {16, 8, 0})                                                                     \
      EXPECT_NEAR(int((a_ >> s_) & 0xFF), int((e_ >> s_) & 0xFF), 3)                              \
          << std::hex << "pixel 0x" << a_ << " expected 0x" << e_;                                \
  } while (0)
