// The sprite batch against the least the renderer can be asked to do: 2,000
// scaled and rotated sprites of one texture a frame onto the 640 x 480
// window, against the same quads, their vertices computed beforehand, sent
// in one geometry call. Each frame ends when the renderer has carried it out.
//
// BM_BatchOverRaw/software and BM_BatchOverRaw/opengl each measure in a
// fresh process of this program (the video driver is chosen at start): the
// software renderer under the dummy video driver, and OpenGL on the X
// display ($DISPLAY, e.g. under xvfb-run with Mesa); without one the OpenGL
// run is skipped. The "ratio" counter is batch time / raw time (the target
// is at most 1.05); the summary line at the end prints both.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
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

// The scene on the device the environment chooses.
Scene* MakeScene() {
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
}

bool SceneReady(const Scene* s) { return s->batch && s->texture && s->raw; }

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

// Batch and raw frames in turns (so that both see the same machine), for
// at least seconds. Returns the total seconds of each and the frame pairs.
struct Measured {
  double batch = 0.0, raw = 0.0;
  long pairs = 0;
};
Measured Alternate(Scene& s, double seconds) {
  using Clock = std::chrono::steady_clock;
  Measured m;
  for (int i = 0; i < 5; ++i) {  // warm-up
    BatchFrame(s);
    RawFrame(s);
  }
  bool batchFirst = true;
  while (m.batch + m.raw < seconds || m.pairs < 20) {
    for (int pass = 0; pass < 2; ++pass) {
      const bool doBatch = (pass == 0) == batchFirst;
      const auto t0 = Clock::now();
      if (doBatch)
        BatchFrame(s);
      else
        RawFrame(s);
      const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
      (doBatch ? m.batch : m.raw) += dt;
    }
    batchFirst = !batchFirst;
    ++m.pairs;
  }
  return m;
}

// The in-process scene of BM_SpriteBatch and BM_RawGeometry: software.
Scene* SoftwareScene() {
  static Scene* scene = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("KV_HEADLESS", "1", 1);
    return MakeScene();
  }();
  return scene;
}

void BM_SpriteBatch(benchmark::State& state) {
  Scene* s = SoftwareScene();
  if (!SceneReady(s)) return state.SkipWithError("no headless device");
  for (auto _ : state) BatchFrame(*s);
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SpriteBatch)->Unit(benchmark::kMillisecond);

void BM_RawGeometry(benchmark::State& state) {
  Scene* s = SoftwareScene();
  if (!SceneReady(s)) return state.SkipWithError("no headless device");
  for (auto _ : state) RawFrame(*s);
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_RawGeometry)->Unit(benchmark::kMillisecond);

// --- Ratios, each renderer in a process of its own ------------------------

const char* g_self = nullptr;
std::string g_summary;

// Child: "--measure=RENDERER": prints "renderer batch raw pairs" or exits 2
// when that renderer cannot be had.
int MeasureChild(const char* renderer) {
  if (std::strcmp(renderer, "software") == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("KV_HEADLESS", "1", 1);
  } else {
    if (!std::getenv("DISPLAY")) return 2;
    unsetenv("KV_HEADLESS");
    if (const char* d = std::getenv("SDL_VIDEODRIVER"); d && std::strcmp(d, "dummy") == 0) unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_RENDER_DRIVER", renderer, 1);
  }
  Scene* s = MakeScene();
  if (!SceneReady(s) || std::strcmp(plat::RendererName(), renderer) != 0) return 2;
  const Measured m = Alternate(*s, 4.0);
  std::printf("%s %.9f %.9f %ld\n", plat::RendererName(), m.batch, m.raw, m.pairs);
  return 0;
}

void BM_BatchOverRaw(benchmark::State& state, const char* renderer) {
  for (auto _ : state) {
    const std::string cmd = std::string("'") + g_self + "' --measure=" + renderer + " 2>/dev/null";
    std::FILE* p = popen(cmd.c_str(), "r");
    char name[64] = {};
    double batch = 0.0, raw = 0.0;
    long pairs = 0;
    const bool got = p && std::fscanf(p, "%63s %lf %lf %ld", name, &batch, &raw, &pairs) == 4;
    if (p) pclose(p);
    if (!got || pairs <= 0 || raw <= 0.0) {
      state.SkipWithError(std::strcmp(renderer, "software") == 0
                              ? "no headless device"
                              : "no OpenGL renderer: needs an X display with OpenGL (e.g. xvfb-run with Mesa)");
      g_summary += std::string(renderer) + " ratio: skipped\n";
      return;
    }
    state.SetIterationTime(batch / double(pairs));
    state.counters["ratio"] = batch / raw;
    state.counters["batch_ms"] = batch * 1e3 / double(pairs);
    state.counters["raw_ms"] = raw * 1e3 / double(pairs);
    char line[160];
    std::snprintf(line, sizeof line, "%s ratio (batch / one raw call): %.3f  (%.3f ms against %.3f ms a frame)\n",
                  renderer, batch / raw, batch * 1e3 / double(pairs), raw * 1e3 / double(pairs));
    g_summary += line;
  }
}
BENCHMARK_CAPTURE(BM_BatchOverRaw, software, "software")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BatchOverRaw, opengl, "opengl")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::error_code ec;
  static const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  g_self = self.c_str();
  if (argc >= 2 && std::strncmp(argv[1], "--measure=", 10) == 0) return MeasureChild(argv[1] + 10);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_summary.empty()) std::printf("\n%s", g_summary.c_str());
  return 0;
}
