// The sprite batch against raw SDL_RenderGeometry on the software renderer:
// 2,000 scaled and rotated sprites a frame into the 640 x 480 target.
//
// The raw baseline is the same quads, their vertices computed beforehand,
// submitted straight to SDL by the platform. The "ratio" counter is batch
// time / raw time.
//
// KV_BENCH_RENDERER names another SDL renderer to measure in a real window,
// e.g. KV_BENCH_RENDERER=opengl xvfb-run -a ./build/bench/bench_sprite_batch
// (there the figures are the time to hand the frame to the driver).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/doubles/doubles.h"
#include "platform/sprite.h"
#include "platform/video.h"

namespace {

constexpr int kSprites = 2000;

struct SpriteSpec {
  Matrix2D transform;
  Vec3 position;
  uint32_t argb = 0xFFFFFFFFu;
};

struct Scene {
  SpriteBatch* batch = nullptr;
  Texture* texture = nullptr;
  plat::RawGeometry* raw = nullptr;
  std::vector<SpriteSpec> sprites;
  Rect src{0, 0, 32, 32};
  Vec3 centre{16, 16, 0};
};

Scene* TheScene() {
  static Scene* scene = [] {
    const char* renderer = std::getenv("KV_BENCH_RENDERER");
    if (renderer && *renderer)
      setenv("SDL_RENDER_DRIVER", renderer, 1);
    else
      setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("KV_HEADLESS", "1", 1);
    Scene* s = new Scene;
    if (plat::CreateMainWindow("KelvasH", 640, 480) != 0 || !plat::CreateDevice(true, 640, 480)) return s;
    s->batch = CreateSpriteBatch();
    std::vector<uint32_t> px(32 * 32);
    for (int i = 0; i < 32 * 32; ++i) px[size_t(i)] = ((i / 32 + i % 32) & 4) ? 0xFFFFFFFFu : 0x80FF8040u;
    s->texture = CreateTexture(32, 32, px.data());
    std::vector<plat::RawQuad> quads;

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
      plat::RawQuad q;
      q.argb = sp.argb;
      for (int k = 0; k < 4; ++k) {
        q.corner[k] = sp.transform.Apply(
            {(corners[k][0] - s->centre.x) + sp.position.x, (corners[k][1] - s->centre.y) + sp.position.y});
        q.uv[k] = {corners[k][0] / 32.0f, corners[k][1] / 32.0f};
      }
      quads.push_back(q);
      s->sprites.push_back(sp);
    }
    s->raw = plat::PrepareRawGeometry(s->texture, quads);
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
  plat::FlushRenderer();
}

void RawFrame(Scene& s) {
  plat::DrawRawGeometry(s.raw);
  plat::FlushRenderer();
}

bool Ready(benchmark::State& state, Scene* s) {
  if (s->batch && s->texture && s->raw) return true;
  state.SkipWithError("no headless device");
  return false;
}

void BM_SpriteBatch(benchmark::State& state) {
  Scene* s = TheScene();
  if (!Ready(state, s)) return;
  for (auto _ : state) BatchFrame(*s);
  state.SetItemsProcessed(state.iterations() * kSprites);
  state.SetLabel(plat::RendererName());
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
