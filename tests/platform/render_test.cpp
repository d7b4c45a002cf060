// The sprite batch and the text font, drawn headless and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/system.h"

namespace {

constexpr float kHalfPi = 1.57079632679f;
// "テスト" in Shift-JIS.
constexpr char kTestSjis[] = "\x83\x65\x83\x58\x83\x67";

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

class RenderTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    font = CreateFont(16, true);
    ASSERT_NE(font, nullptr) << "no Japanese face (fonts-ipafont-gothic)";
  }
  void TearDown() override {
    ReleaseFont(font);
    DeviceTest::TearDown();
  }

  Box LitBox(int l, int t, int r, int b) const {
    Box box;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x)
        if (At(x, y) != 0) {
          box.left = std::min(box.left, x);
          box.right = std::max(box.right, x + 1);
          box.top = std::min(box.top, y);
          box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
  }

  // Draws one text alone on a cleared frame, grabs it and returns its box.
  Box Alone(const char* text, const Rect& r, uint32_t format) {
    plat::Clear(0);
    EXPECT_TRUE(sprite->Begin(SPRITE_ALPHABLEND));
    EXPECT_GT(font->DrawText(sprite, text, -1, &r, format, 0xFFFFFFFFu), 0) << text;
    sprite->End();
    Grab();
    return LitBox(0, 0, 640, 480);
  }

  Font* font = nullptr;
};

TEST_F(RenderTest, SpritesAndTextLandWhereTheConventionSays) {
  Texture* white = Solid(32, 32, 0xFFFFFFFFu);
  Texture* red = Solid(32, 32, 0xFFFF0000u);
  // Left half red, right half green: shows which way a rotation went.
  std::vector<uint32_t> halves(64 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) halves[size_t(y) * 64 + x] = x < 32 ? 0xFFFF0000u : 0xFF00FF00u;
  Texture* pair = CreateTexture(64, 16, halves.data());
  textures.push_back(pair);
  ASSERT_TRUE(white && red && pair);

  plat::Clear(0);
  ASSERT_TRUE(plat::BeginScene());
  ASSERT_TRUE(sprite->Begin(SPRITE_ALPHABLEND));
  const Vec3 centre16{16, 16, 0};
  const Rect whole32{0, 0, 32, 32};

  // Plain: centred on (100, 100).
  const Vec3 plain{100, 100, 0};
  sprite->Draw(white, &whole32, &centre16, &plain, 0xFFFFFFFFu);

  // Scaled by (1, 2) and turned a quarter clockwise about (300, 100), drawn
  // the way every task does it: position (x / sx, y / sy).
  const Vec2 scale{1.0f, 2.0f};
  const Vec2 about{300.0f, 100.0f};
  sprite->SetTransform(MatrixTransformation2D(nullptr, 0.0f, &scale, &about, kHalfPi, nullptr));
  const Rect pairRect{0, 0, 64, 16};
  const Vec3 pairCentre{32, 8, 0};
  const Vec3 pairPos{300.0f / 1.0f, 100.0f / 2.0f, 0};
  sprite->Draw(pair, &pairRect, &pairCentre, &pairPos, 0xFFFFFFFFu);
  sprite->SetTransform(Matrix2D::Identity());

  // Tinted.
  const Vec3 tinted{100, 200, 0};
  sprite->Draw(white, &whole32, &centre16, &tinted, 0xFF0080FFu);

  // Half alpha over red.
  const Vec3 blended{200, 200, 0};
  sprite->Draw(red, &whole32, &centre16, &blended, 0xFFFFFFFFu);
  sprite->Draw(white, &whole32, &centre16, &blended, 0x80FFFFFFu);

  // Text, left and centred.
  const Rect leftRect{100, 300, 400, 340};
  EXPECT_GT(font->DrawText(sprite, kTestSjis, -1, &leftRect, DT_LEFT, 0xFFFFFFFFu), 0);
  const Rect centreRect{100, 400, 400, 440};
  font->DrawText(sprite, kTestSjis, -1, &centreRect, DT_CENTER, 0xFFFFFFFFu);

  // Draw order: a sprite under the text, the text, a sprite over its start.
  const Rect orderRect{420, 300, 620, 340};
  const Vec3 under{420, 300, 0};
  sprite->Draw(white, &whole32, nullptr, &under, 0xFF000040u);
  font->DrawText(sprite, kTestSjis, -1, &orderRect, DT_LEFT, 0xFFFFFFFFu);
  const Rect cover{0, 0, 24, 32};
  sprite->Draw(white, &cover, nullptr, &under, 0xFF00FF00u);

  ASSERT_TRUE(sprite->End());
  plat::EndScene();
  ASSERT_EQ(plat::Present(), plat::DeviceResult::Ok);

  const std::string png = testing::TempDir() + "kv_platform_render.png";
  ASSERT_TRUE(plat::SaveScreenshot(png.c_str())) << png;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile(png.c_str(), size_t(64) << 20, bytes));
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8), 0);

  Grab();
  // Plain: [84, 116) on both axes.
  EXPECT_EQ(At(84, 84), 0xFFFFFFu);
  EXPECT_EQ(At(115, 115), 0xFFFFFFu);
  EXPECT_EQ(At(83, 100), 0u);
  EXPECT_EQ(At(116, 100), 0u);
  EXPECT_EQ(At(100, 83), 0u);
  EXPECT_EQ(At(100, 116), 0u);

  // Rotated: 64 long now runs down, 16 x 2 = 32 wide runs across; the
  // right (green) half went below the centre.
  EXPECT_RGB_NEAR(At(300, 80), 0xFF0000u);
  EXPECT_RGB_NEAR(At(300, 120), 0x00FF00u);
  EXPECT_RGB_NEAR(At(313, 75), 0xFF0000u);
  EXPECT_RGB_NEAR(At(287, 125), 0x00FF00u);
  EXPECT_EQ(At(319, 100), 0u);
  EXPECT_EQ(At(281, 100), 0u);
  EXPECT_EQ(At(300, 135), 0u);
  EXPECT_EQ(At(300, 65), 0u);

  EXPECT_RGB_NEAR(At(100, 200), 0x0080FFu);
  EXPECT_RGB_NEAR(At(200, 200), 0xFF8080u);

  // Left text starts at the rectangle's left edge, stays inside it.
  const Box left = LitBox(90, 290, 410, 360);
  EXPECT_GT(CountLit(100, 300, 400, 340), 40);
  EXPECT_GE(left.left, 100);
  EXPECT_LT(left.left, 106);
  EXPECT_GE(left.top, 300);
  EXPECT_LE(left.bottom, 340);
  EXPECT_GT(left.right - left.left, 32);  // three glyphs

  const Box centred = LitBox(100, 400, 400, 440);
  EXPECT_NEAR((centred.left + centred.right) / 2.0, 250.0, 3.0);

  // Covered start is all green; the rest shows white text on dark blue.
  int notGreen = 0, whiteOnBlue = 0;
  for (int y = 300; y < 332; ++y) {
    for (int x = 420; x < 444; ++x) notGreen += At(x, y) != 0x00FF00u;
    for (int x = 444; x < 452; ++x) whiteOnBlue += Channel(At(x, y), 16) > 200;
  }
  EXPECT_EQ(notGreen, 0);
  EXPECT_GT(whiteOnBlue, 0);
}

TEST_F(RenderTest, TextCountWrapAndMissingFace) {
  plat::Clear(0);
  ASSERT_TRUE(sprite->Begin(SPRITE_ALPHABLEND));
  const Rect wide{0, 0, 640, 100};
  const int one = font->DrawText(sprite, kTestSjis, -1, &wide, DT_LEFT, 0xFFFFFFFFu);
  ASSERT_GT(one, 0);

  // Nine glyphs wrapped at 64 pixels: at least three lines.
  const char nine[] = "\x83\x65\x83\x58\x83\x67\x83\x65\x83\x58\x83\x67\x83\x65\x83\x58\x83\x67";
  const Rect narrow{100, 100, 164, 300};
  EXPECT_GE(font->DrawText(sprite, nine, -1, &narrow, DT_WORDBREAK, 0xFFFFFFFFu), 3 * one);

  // A count that cuts the second glyph in half draws the first only.
  const Rect cut{0, 400, 640, 440};
  EXPECT_EQ(font->DrawText(sprite, kTestSjis, 3, &cut, DT_LEFT, 0xFFFFFFFFu), one);
  EXPECT_EQ(font->DrawText(sprite, kTestSjis, 0, &cut, DT_LEFT, 0xFFFFFFFFu), 0);
  ASSERT_TRUE(sprite->End());
  Grab();
  const int full = CountLit(0, 0, 640, 40);
  const int half = CountLit(0, 400, 640, 440);
  EXPECT_GT(half, 0);
  EXPECT_LT(half, full / 2);
  // Wrapped text stays in its rectangle's width.
  EXPECT_EQ(CountLit(164, 100, 640, 300), 0);
  EXPECT_GT(CountLit(100, 100 + 2 * one, 164, 300), 0);

  // Bytes that are not Shift-JIS are taken as UTF-8.
  plat::Clear(0);
  ASSERT_TRUE(sprite->Begin(SPRITE_ALPHABLEND));
  EXPECT_GT(font->DrawText(sprite, "\xE3\x83\x86\xE3\x82\xB9", -1, &wide, DT_LEFT, 0xFFFFFFFFu), 0);
  sprite->End();

  plat::SetFontFileOverride("/nonexistent/face.ttf");
  EXPECT_EQ(CreateFont(16, true), nullptr);
  plat::SetFontFileOverride(nullptr);
}

TEST_F(RenderTest, CentredSpacesCountAtTheEndNotAtABreak) {
  // The pause menu pads its lines to one length so that, centred, they
  // start in the same column.
  const Rect menu{420, 400, 640, 420};
  const Box padded = Alone("PAUSE CANCEL   ", menu, DT_CENTER | DT_WORDBREAK);
  const Box full = Alone("RETURN TO TITLE", menu, DT_CENTER | DT_WORDBREAK);
  EXPECT_NEAR(padded.left, full.left, 1);
  EXPECT_LT(padded.right, full.right - 16);

  // Broken after "AB ": the space at the break is not part of the line, so
  // "AB" is centred on its own width (16 of 28 pixels).
  const Rect narrow{100, 100, 128, 200};
  const Box broken = Alone("AB CD", narrow, DT_CENTER | DT_WORDBREAK);
  const Box ab = Alone("AB", Rect{100, 100, 128, 120}, DT_CENTER);
  EXPECT_EQ(broken.left, ab.left);
  EXPECT_GT(broken.bottom - broken.top, 16) << "two lines";
}

TEST_F(RenderTest, TextIsShiftJisUnlessItReadsAsUtf8) {
  const Rect r{0, 0, 640, 40};
  const auto frameOf = [&](const char* text) {
    Alone(text, r, DT_LEFT);
    return frame;
  };
  // "準備" as the game's own literal (UTF-8) and from a message file
  // (Shift-JIS); the UTF-8 bytes would also read as three CP932 characters.
  const std::vector<uint32_t> sjis = frameOf("\x8F\x80\x94\xF5");
  EXPECT_GT(CountLit(0, 0, 640, 40), 40);
  EXPECT_TRUE(frameOf("\xE6\xBA\x96\xE5\x82\x99") == sjis);
  // A character CP932 does not have is left out, the rest still drawn.
  const std::vector<uint32_t> twoGlyphs = frameOf("\x83\x65\x83\x67");
  EXPECT_TRUE(frameOf("\x83\x65\x85\x40\x83\x67") == twoGlyphs);
  EXPECT_GT(CountLit(0, 0, 640, 40), 40);
}

TEST_F(DeviceTest, DegenerateDrawsDrawNothing) {
  Texture* white = Solid(32, 32, 0xFFFFFFFFu);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Vec3 pos{100, 100, 0};
  const Vec2 zero{0.0f, 0.0f};
  const Vec2 flat{3.0f, 0.0f};

  struct Case {
    const char* name;
    Matrix2D transform;
    Texture* texture;
    Rect src;
    Vec3 position;
  };
  Matrix2D nanMatrix;
  nanMatrix._31 = nan;
  Matrix2D infMatrix;
  infMatrix._11 = inf;
  const Case cases[] = {
      {"zero scale", MatrixTransformation2D(nullptr, 0, &zero, nullptr, 0, nullptr), white, {0, 0, 32, 32}, pos},
      {"one axis flat", MatrixTransformation2D(nullptr, 0, &flat, nullptr, 0, nullptr), white, {0, 0, 32, 32}, pos},
      {"NaN transform", nanMatrix, white, {0, 0, 32, 32}, pos},
      {"infinite transform", infMatrix, white, {0, 0, 32, 32}, pos},
      {"null texture", Matrix2D::Identity(), nullptr, {0, 0, 32, 32}, pos},
      {"empty rect", Matrix2D::Identity(), white, {0, 0, 0, 32}, pos},
      {"inverted rect", Matrix2D::Identity(), white, {32, 32, 0, 0}, pos},
      {"rect off the texture", Matrix2D::Identity(), white, {40, 40, 60, 60}, pos},
      {"NaN position", Matrix2D::Identity(), white, {0, 0, 32, 32}, {nan, 100, 0}},
  };
  for (const Case& c : cases) {
    plat::Clear(0);
    ASSERT_TRUE(sprite->Begin(SPRITE_ALPHABLEND));
    sprite->SetTransform(c.transform);
    sprite->Draw(c.texture, &c.src, nullptr, &c.position, 0xFFFFFFFFu);
    sprite->SetTransform(Matrix2D::Identity());
    sprite->End();
    Grab();
    EXPECT_EQ(CountLit(0, 0, 640, 480), 0) << c.name;
  }

  // Outside Begin/End (as the paused music task draws): dropped.
  plat::Clear(0);
  sprite->Draw(white, nullptr, nullptr, &pos, 0xFFFFFFFFu);
  EXPECT_FALSE(sprite->End());
  Grab();
  EXPECT_EQ(CountLit(0, 0, 640, 480), 0) << "out of batch";

  // The same sprite in a batch does draw, partly off the texture clipped.
  ASSERT_TRUE(sprite->Begin(SPRITE_ALPHABLEND));
  EXPECT_FALSE(sprite->Begin(SPRITE_ALPHABLEND));
  const Rect overhang{16, 16, 48, 48};
  sprite->Draw(white, &overhang, nullptr, &pos, 0xFFFFFFFFu);
  sprite->End();
  Grab();
  EXPECT_EQ(CountLit(0, 0, 640, 480), 16 * 16);
  EXPECT_EQ(At(100, 100), 0xFFFFFFu);
}

TEST_F(DeviceTest, TexturesComeBackAfterADeviceReset) {
  Texture* white = Solid(8, 8, 0xFFFFFFFFu);
  const Vec3 pos{10, 10, 0};
  plat::SimulateDeviceReset();
  EXPECT_EQ(plat::Present(), plat::DeviceResult::Lost);
  EXPECT_EQ(plat::TestCooperativeLevel(), plat::DeviceResult::NotReset);
  EXPECT_EQ(plat::ResetDevice(), plat::DeviceResult::Ok);
  EXPECT_EQ(plat::TestCooperativeLevel(), plat::DeviceResult::Ok);

  plat::Clear(0);
  ASSERT_TRUE(sprite->Begin(SPRITE_ALPHABLEND));
  sprite->Draw(white, nullptr, nullptr, &pos, 0xFFFFFFFFu);
  sprite->End();
  EXPECT_EQ(plat::Present(), plat::DeviceResult::Ok);
  Grab();
  EXPECT_EQ(At(12, 12), 0xFFFFFFu);
  EXPECT_EQ(CountLit(0, 0, 640, 480), 64);
}

TEST_F(DeviceTest, RecordingBatchRecordsAndPassesOn) {
  Texture* white = Solid(4, 4, 0xFFFFFFFFu);
  plat::RecordingSpriteBatch rec(sprite);
  const Rect src{0, 0, 4, 4};
  const Vec3 pos{5, 6, 0};
  const Vec2 twice{2.0f, 2.0f};
  const Matrix2D m = MatrixTransformation2D(nullptr, 0, &twice, nullptr, 0, nullptr);

  plat::Clear(0);
  rec.Draw(white, &src, nullptr, &pos, 0xFFFFFFFFu);  // out of batch
  rec.Begin(SPRITE_ALPHABLEND);
  rec.SetTransform(m);
  rec.Draw(white, &src, nullptr, &pos, 0x80FF0000u);
  rec.SetTransform(Matrix2D::Identity());
  const Rect r{1, 2, 3, 4};
  rec.DrawText(nullptr, "abc", 2, &r, DT_CENTER | DT_WORDBREAK, 0xFF808080u);
  rec.End();

  const auto& calls = rec.Calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].kind, plat::RecordingSpriteBatch::CallKind::Draw);
  EXPECT_FALSE(calls[0].inBatch);
  EXPECT_EQ(calls[1].kind, plat::RecordingSpriteBatch::CallKind::Begin);
  EXPECT_EQ(calls[1].flags, uint32_t(SPRITE_ALPHABLEND));
  EXPECT_TRUE(calls[2].inBatch);
  EXPECT_EQ(calls[2].texture, white);
  EXPECT_TRUE(calls[2].hasSrc && !calls[2].hasCentre && calls[2].hasPosition);
  EXPECT_EQ(calls[2].argb, 0x80FF0000u);
  EXPECT_EQ(calls[2].transform._11, 2.0f);
  EXPECT_EQ(calls[3].kind, plat::RecordingSpriteBatch::CallKind::DrawText);
  EXPECT_EQ(calls[3].bytes, "ab");
  EXPECT_EQ(calls[3].count, 2);
  EXPECT_EQ(calls[3].rect.bottom, 4);
  EXPECT_EQ(calls[3].format, uint32_t(DT_CENTER | DT_WORDBREAK));
  EXPECT_EQ(calls[4].kind, plat::RecordingSpriteBatch::CallKind::End);
  EXPECT_EQ(rec.Draws().size(), 2u);

  // The wrapped batch drew the in-batch sprite, at twice the size.
  Grab();
  EXPECT_EQ(CountLit(0, 0, 640, 480), 64);
  EXPECT_NE(At(10, 12), 0u);

  rec.Clear();
  EXPECT_TRUE(rec.Calls().empty());
}

}  // namespace

namespace {

// Consecutive sprites of one texture go to the renderer in one call; a
// sprite over one of another texture starts a call of its own, a text and
// End send what is held, and the picture keeps the draw order. A change of
// transform needs no call of its own.
TEST_F(RenderTest, SpritesOfOneTextureGoOutTogetherInDrawOrder) {
  Texture* red = Solid(8, 8, 0xFFFF0000u);
  Texture* green = Solid(8, 8, 0xFF00FF00u);
  auto at = [](float x, float y) { return Vec3{x, y, 0.0f}; };
  const Vec2 twice{2.0f, 2.0f};
  const Matrix2D scale = MatrixTransformation2D(nullptr, 0, &twice, nullptr, 0, nullptr);
  const Rect textRect{400, 0, 640, 40};

  plat::Clear(0);
  const uint64_t before = plat::GeometryCallCount();
  ASSERT_TRUE(sprite->Begin(SPRITE_ALPHABLEND));
  Vec3 p = at(0, 0);
  sprite->Draw(red, nullptr, nullptr, &p, 0xFFFFFFFFu);
  p = at(100, 0);
  sprite->Draw(red, nullptr, nullptr, &p, 0xFFFFFFFFu);  // held with the first: call 1
  p = at(4, 0);
  sprite->Draw(green, nullptr, nullptr, &p, 0xFFFFFFFFu);  // call 2, over the first red
  p = at(6, 0);
  sprite->Draw(red, nullptr, nullptr, &p, 0xFFFFFFFFu);  // over the green
  sprite->SetTransform(scale);
  p = at(100, 20);
  sprite->Draw(red, nullptr, nullptr, &p, 0xFFFFFFFFu);  // call 3 with the two before
  sprite->SetTransform(Matrix2D::Identity());
  font->DrawText(sprite, "AB", -1, &textRect, DT_LEFT, 0xFFFFFFFFu);  // sends 1-3; call 4
  p = at(300, 0);
  sprite->Draw(red, nullptr, nullptr, &p, 0xFFFFFFFFu);  // call 5; 4 and 5 at End
  const uint64_t held = plat::GeometryCallCount() - before;
  sprite->End();
  EXPECT_EQ(held, 3u);
  EXPECT_EQ(plat::GeometryCallCount() - before, 5u);

  Grab();
  EXPECT_EQ(At(2, 2), 0xFF0000u);
  EXPECT_EQ(At(5, 2), 0x00FF00u) << "green over the first red";
  EXPECT_EQ(At(7, 2), 0xFF0000u) << "the later red over the green";
  EXPECT_EQ(At(13, 2), 0xFF0000u);
  EXPECT_EQ(At(14, 2), 0u);
  EXPECT_EQ(At(104, 4), 0xFF0000u);
  EXPECT_EQ(At(215, 55), 0xFF0000u) << "scaled: (100, 20) x 2 and 16 wide";
  EXPECT_EQ(At(304, 4), 0xFF0000u);
  EXPECT_GT(CountLit(400, 0, 640, 40), 0) << "the text";
}

// A sprite joins the held run of its texture past sprites of other
// textures only when it cannot overlap them: apart, the two reds go out in
// one call; touching or over the green, in order, each in its own.
TEST_F(RenderTest, SpritesJoinTheirTextureRunOnlyPastSpritesTheyCannotMeet) {
  Texture* red = Solid(8, 8, 0xFFFF0000u);
  Texture* green = Solid(8, 8, 0xFF00FF00u);
  struct Case {
    float secondRedX;
    uint64_t calls;
  };
  for (const Case& c : {Case{200.0f, 2u}, Case{108.0f, 3u}, Case{104.0f, 3u}}) {
    plat::Clear(0);
    const uint64_t before = plat::GeometryCallCount();
    ASSERT_TRUE(sprite->Begin(SPRITE_ALPHABLEND));
    Vec3 p{0.0f, 0.0f, 0.0f};
    sprite->Draw(red, nullptr, nullptr, &p, 0xFFFFFFFFu);
    p = {100.0f, 0.0f, 0.0f};
    sprite->Draw(green, nullptr, nullptr, &p, 0xFFFFFFFFu);
    p = {c.secondRedX, 0.0f, 0.0f};
    sprite->Draw(red, nullptr, nullptr, &p, 0xFFFFFFFFu);
    sprite->End();
    EXPECT_EQ(plat::GeometryCallCount() - before, c.calls) << "second red at " << c.secondRedX;
    Grab();
    EXPECT_EQ(At(4, 4), 0xFF0000u);
    EXPECT_EQ(At(101, 4), 0x00FF00u);
    EXPECT_EQ(At(int(c.secondRedX) + 6, 4), 0xFF0000u) << "the later red over the green where they meet";
  }
}

// A texture released (or re-uploaded) while the batch holds quads of it:
// they are drawn first, and the batch never refers to the gone texture.
TEST_F(RenderTest, HeldSpritesAreDrawnBeforeTheirTextureGoes) {
  plat::Clear(0);
  ASSERT_TRUE(sprite->Begin(SPRITE_ALPHABLEND));
  std::vector<uint32_t> px(64, 0xFF0000FFu);
  Texture* blue = CreateTexture(8, 8, px.data());
  const Vec3 p{20, 20, 0};
  sprite->Draw(blue, nullptr, nullptr, &p, 0xFFFFFFFFu);
  ReleaseTexture(blue);
  Texture* white = Solid(8, 8, 0xFFFFFFFFu);
  const Vec3 q{40, 20, 0};
  sprite->Draw(white, nullptr, nullptr, &q, 0xFFFFFFFFu);
  plat::SimulateDeviceReset();  // drops every renderer texture
  sprite->End();
  Grab();
  EXPECT_EQ(At(24, 24), 0x0000FFu);
  EXPECT_EQ(At(44, 24), 0xFFFFFFu);
  ASSERT_EQ(plat::ResetDevice(), plat::DeviceResult::Ok);
}

}  // namespace

namespace {

// The signed area of a polygon (positive clockwise on screen, y down).
double Area(const std::vector<Vec2>& c) {
  double a = 0.0;
  for (size_t i = 0; i < c.size(); ++i) {
    const Vec2 p = c[i], q = c[(i + 1) % c.size()];
    a += double(p.x) * q.y - double(q.x) * p.y;
  }
  return a / 2.0;
}

bool Inside(const std::vector<Vec2>& c, double x, double y) {
  for (size_t i = 0; i < c.size(); ++i) {
    const Vec2 p = c[i], q = c[(i + 1) % c.size()];
    if ((double(q.x) - p.x) * (y - p.y) - (double(q.y) - p.y) * (x - p.x) < -1e-9) return false;
  }
  return true;
}

// Sprites go out as the outline of their ink: every point whose sampling
// (nearest, or linear up to half a texel beyond a texel, and the texels
// just outside the cell at its edge) reads a texel with alpha lies inside.
TEST_F(DeviceTest, InkOutlinesHoldEveryPointThatReadsInk) {
  constexpr int kW = 64, kH = 32, kCell = 16;
  std::vector<uint32_t> px(kW * kH, 0x00FFFFFFu);  // clear, but white: colour alone is no ink
  auto ink = [&](int x, int y, uint32_t a = 0xFF) { px[size_t(y) * kW + x] = a << 24 | 0x102030u; };
  // Cell 0 clear; cell 1 one texel; cell 2 clear but for a faint texel
  // on cell 3's left edge, which cell 2 reads at its right edge; cells 4-5
  // a disc across both; cell 6 a diagonal stroke; cell 7 opaque.
  ink(kCell + 7, 5);
  ink(3 * kCell, 9, 1);
  for (int y = kCell; y < 2 * kCell; ++y)
    for (int x = 0; x < 2 * kCell; ++x)
      if ((x - 16) * (x - 16) + (y - 24) * (y - 24) <= 30) ink(x, y, uint32_t(40 + x));
  for (int i = 3; i < 12; ++i) ink(2 * kCell + i, kCell + i);
  for (int y = kCell; y < 2 * kCell; ++y)
    for (int x = 3 * kCell; x < 4 * kCell; ++x) ink(x, y);
  Texture* tex = CreateTexture(kW, kH, px.data());
  ASSERT_NE(tex, nullptr);
  textures.push_back(tex);

  for (int cell = 0; cell < 8; ++cell) {
    const Rect r{cell % 4 * kCell, cell / 4 * kCell, cell % 4 * kCell + kCell, cell / 4 * kCell + kCell};
    std::vector<Vec2> outline;
    const bool cut = plat::InkOutline(tex, r, &outline);
    SCOPED_TRACE("cell " + std::to_string(cell));
    if (cell == 7) {
      EXPECT_FALSE(cut) << "an opaque cell goes out whole";
      continue;
    }
    ASSERT_TRUE(cut);
    if (cell == 0) {
      EXPECT_TRUE(outline.empty()) << "nothing shows";
      continue;
    }
    ASSERT_GE(outline.size(), 3u);
    ASSERT_LE(outline.size(), 8u);
    EXPECT_GT(Area(outline), 0.0);
    EXPECT_LT(Area(outline), 0.8 * kCell * kCell);
    for (const Vec2& c : outline) {
      EXPECT_GE(c.x, r.left);
      EXPECT_LE(c.x, r.right);
      EXPECT_GE(c.y, r.top);
      EXPECT_LE(c.y, r.bottom);
    }
    // Every texel with alpha, in the cell or one beyond it: its reach, cut
    // to the cell, is inside (corner points suffice: both are convex).
    for (int y = std::max(r.top - 1, 0); y < std::min(r.bottom + 1, kH); ++y)
      for (int x = std::max(r.left - 1, 0); x < std::min(r.right + 1, kW); ++x) {
        if ((px[size_t(y) * kW + x] >> 24) == 0) continue;
        const double x0 = std::max(x - 1, r.left), x1 = std::min(x + 2, r.right);
        const double y0 = std::max(y - 1, r.top), y1 = std::min(y + 2, r.bottom);
        for (double cx : {x0, x1})
          for (double cy : {y0, y1}) EXPECT_TRUE(Inside(outline, cx, cy)) << "texel " << x << "," << y;
      }
  }
  // The one texel of cell 1: three texels a side around it; the faint
  // texel of cell 3 brings cell 2's outline to its right edge.
  std::vector<Vec2> one, edge;
  ASSERT_TRUE(plat::InkOutline(tex, Rect{kCell, 0, 2 * kCell, kCell}, &one));
  EXPECT_EQ(Area(one), 9.0);
  ASSERT_TRUE(plat::InkOutline(tex, Rect{2 * kCell, 0, 3 * kCell, kCell}, &edge));
  float left = 1e9f, right = 0.0f;
  for (const Vec2& c : edge) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
  }
  EXPECT_EQ(right, float(3 * kCell));
  EXPECT_EQ(left, float(3 * kCell - 1)) << "one texel wide";
  // A rectangle over the texture's edge is measured on the texture.
  std::vector<Vec2> over;
  EXPECT_TRUE(plat::InkOutline(tex, Rect{-8, -8, 8, 8}, &over));
  EXPECT_TRUE(over.empty());
}

}  // namespace

namespace {

// The picture is drawn straight onto the window, scaled to fit with its
// aspect kept; a screenshot reads it at the size the window shows it.
TEST_F(DeviceTest, ThePictureFitsTheWindowAndIsReadAtItsSize) {
  Texture* white = Solid(64, 48, 0xFFFFFFFFu);
  const Vec2 tenfold{10.0f, 10.0f};
  auto drawWhole = [&] {
    plat::Clear(0);
    ASSERT_TRUE(sprite->Begin(SPRITE_ALPHABLEND));
    sprite->SetTransform(MatrixTransformation2D(nullptr, 0.0f, &tenfold, nullptr, 0.0f, nullptr));
    sprite->Draw(white, nullptr, nullptr, nullptr, 0xFFFFFFFFu);
    sprite->SetTransform(Matrix2D::Identity());
    sprite->End();
  };
  struct Case {
    int windowW, windowH, pictureW, pictureH;
  };
  // Wider than 4:3 (bars left and right), taller (bars above and below),
  // and the game's own size.
  for (const Case& c : {Case{1600, 960, 1280, 960}, Case{640, 960, 640, 480}, Case{640, 480, 640, 480}}) {
    plat::SetWindowRect(plat::WindowRect{0, 0, c.windowW, c.windowH});
    plat::Event e;
    while (plat::PollEvent(e)) {
    }
    drawWhole();
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(plat::ReadFrame(px, w, h));
    EXPECT_EQ(w, c.pictureW) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(h, c.pictureH) << c.windowW << "x" << c.windowH;
    size_t lit = 0;
    for (uint32_t p : px) lit += (p & 0xFFFFFFu) == 0xFFFFFFu;
    EXPECT_EQ(lit, px.size()) << "the picture fills what is read";
    EXPECT_EQ(plat::Present(), plat::DeviceResult::Ok);
  }
}

}  // namespace
