// The sprite batch against raw SDL_RenderGeometry on the software renderer:
// 2,000 scaled and rotated sprites a frame into the 640 x 480 target.
//
// This benchmark includes SDL itself (outside the game's layers) for the raw
// baseline: the same quads, their vertices computed beforehand, submitted
// straight to SDL. The "ratio" counter is batch time / raw time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/headless.h"
#include "platform/sprite.h"
#include "platform/video.h"

namespace {

constexpr int kSprites = 2000;

struct SpriteSpec {
  Matrix2D transform;
  Vec3 position;
  uint32_t argb = 0xFFFFFFFFu;
  SDL_Vertex vertices[4];
};

struct Scene {
  SpriteBatch* batch = nullptr;
  Texture* texture = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* native = nullptr;
  std::vector<SpriteSpec> sprites;
  Rect src{0, 0, 32, 32};
  Vec3 centre{16, 16, 0};
};

Scene* TheScene() {
  static Scene* scene = [] {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("KV_HEADLESS", "1", 1);
    Scene* s = new Scene;
    if (plat::CreateMainWindow("KelvasH", 640, 480) != 0 || !plat::CreateDevice(true, 640, 480)) return s;
    s->batch = CreateSpriteBatch();
    std::vector<uint32_t> px(32 * 32);
    for (int i = 0; i < 32 * 32; ++i) px[size_t(i)] = ((i / 32 + i % 32) & 4) ? 0xFFFFFFFFu : 0x80FF8040u;
    s->texture = CreateTexture(32, 32, px.data());
    s->renderer = static_cast<SDL_Renderer*>(plat::NativeRenderer());
    s->native = static_cast<SDL_Texture*>(plat::NativeTexture(s->texture));

    std::srand(12345);
    auto unit = [] { return float(std::rand()) / float(RAND_MAX); };
    for (int i = 0; i < kSprites; ++i) {
      SpriteSpec sp;
      const Vec2 scale{0.5f + 1.5f * unit(), 0.5f + 1.5f * unit()};
      const Vec2 at{640.0f * unit(), 480.0f * unit()};
      sp.transform = MatrixTransformation2D(nullptr, 0.0f, &scale, &at, 6.2831853f * unit(), nullptr);
      sp.position = {at.x / scale.x, at.y / scale.y, 0.0f};
      sp.argb = 0xFF000000u | uint32_t(std::rand() & 0xFFFFFF);
      const float corners[4][2] = {{0, 0}, {32, 0}, {0, 32}, {32, 32}};
      for (int k = 0; k < 4; ++k) {
        const Vec2 p = sp.transform.Apply(
            {(corners[k][0] - s->centre.x) + sp.position.x, (corners[k][1] - s->centre.y) + sp.position.y});
        sp.vertices[k].position = {p.x, p.y};
        sp.vertices[k].color = {uint8_t(sp.argb >> 16), uint8_t(sp.argb >> 8), uint8_t(sp.argb), 255};
        sp.vertices[k].tex_coord = {corners[k][0] / 32.0f, corners[k][1] / 32.0f};
      }
      s->sprites.push_back(sp);
    }
    return s;
  }();
  return scene;
}

void BatchFrame(Scene& s) {
  plat::Clear(0);
  s.batch->Begin(SPRITE_ALPHABLEND);
  for (const SpriteSpec& sp : s.sprites) {
    s.batch->SetTransform(sp.transform);
    s.batch->Draw(s.texture, &s.src, &s.centre, &sp.position, sp.argb);
    s.batch->SetTransform(Matrix2D::Identity());
  }
  s.batch->End();
  SDL_RenderFlush(s.renderer);
}

void RawFrame(Scene& s) {
  static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 0);
  SDL_RenderClear(s.renderer);
  SDL_SetTextureBlendMode(s.native, SDL_BLENDMODE_BLEND);
  for (const SpriteSpec& sp : s.sprites) SDL_RenderGeometry(s.renderer, s.native, sp.vertices, 4, kIndices, 6);
  SDL_RenderFlush(s.renderer);
}

bool Ready(benchmark::State& state, Scene* s) {
  if (s->batch && s->texture && s->renderer && s->native) return true;
  state.SkipWithError("no headless device");
  return false;
}

void BM_SpriteBatch(benchmark::State& state) {
  Scene* s = TheScene();
  if (!Ready(state, s)) return;
  for (auto _ : state) BatchFrame(*s);
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SpriteBatch)->Unit(benchmark::kMillisecond);

void BM_RawGeometry(benchmark::State& state) {
  Scene* s = TheScene();
  if (!Ready(state, s)) return;
  for (auto _ : state) RawFrame(*s);
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_RawGeometry)->Unit(benchmark::kMillisecond);

// Both in turns within one run, so that the ratio compares like with like.
void BM_BatchOverRaw(benchmark::State& state) {
  Scene* s = TheScene();
  if (!Ready(state, s)) return;
  using Clock = std::chrono::steady_clock;
  double batch = 0.0, raw = 0.0;
  bool batchFirst = true;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      const bool doBatch = (pass == 0) == batchFirst;
      const auto t0 = Clock::now();
      if (doBatch)
        BatchFrame(*s);
      else
        RawFrame(*s);
      const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
      (doBatch ? batch : raw) += dt;
    }
    batchFirst = !batchFirst;
  }
  state.counters["ratio"] = raw > 0.0 ? batch / raw : 0.0;
  state.counters["batch_ms"] = benchmark::Counter(batch * 1e3 / double(state.iterations()));
  state.counters["raw_ms"] = benchmark::Counter(raw * 1e3 / double(state.iterations()));
}
BENCHMARK(BM_BatchOverRaw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
