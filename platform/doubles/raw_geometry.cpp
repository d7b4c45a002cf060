// The raw baseline of the sprite benchmark: quads submitted straight to the
// renderer's geometry call.
#include <SDL.h>

#include <utility>
#include <vector>

#include "platform/doubles/doubles.h"
#include "platform/render_internal.h"

namespace plat {

class RawGeometry {
 public:
  std::vector<SDL_Vertex> vertices;
  // The triangles' indices on each texture.
  std::vector<std::pair<SDL_Texture*, std::vector<int>>> parts;
};

RawGeometry* PrepareRawGeometry(Texture* texture, const std::vector<RawQuad>& quads) {
  if (!detail::Renderer() || !texture || !texture->native) return nullptr;
  auto* g = new RawGeometry;
  g->parts.push_back({texture->native, {}});
  std::vector<int>& indices = g->parts.back().second;
  for (const RawQuad& q : quads) {
    const SDL_Color c{uint8_t(q.argb >> 16), uint8_t(q.argb >> 8), uint8_t(q.argb), uint8_t(q.argb >> 24)};
    const int base = int(g->vertices.size());
    for (int k = 0; k < 4; ++k) g->vertices.push_back({{q.corner[k].x, q.corner[k].y}, c, {q.uv[k].x, q.uv[k].y}});
    for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(base + k);
  }
  return g;
}

void DrawRawGeometry(RawGeometry* g) {
  SDL_Renderer* r = detail::Renderer();
  if (!g || !r) return;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderClear(r);
  // Every texture's quads in one call: the least the renderer can be asked
  // to do to fill these pixels from these texels.
  for (const auto& [native, indices] : g->parts) {
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, native, g->vertices.data(), int(g->vertices.size()), indices.data(), int(indices.size()));
  }
}

void PresentRawGeometry(RawGeometry* g) {
  SDL_Renderer* r = detail::Renderer();
  if (!g || !r) return;
  detail::FlushSprites();
  // Straight to the window, whatever the renderer draws into otherwise.
  SDL_Texture* target = SDL_GetRenderTarget(r);
  SDL_SetRenderTarget(r, nullptr);
  DrawRawGeometry(g);
  SDL_RenderPresent(r);
  SDL_SetRenderTarget(r, target);
}

namespace detail {
RawGeometry* MakeRawGeometry(std::vector<SDL_Vertex> vertices,
                             std::vector<std::pair<SDL_Texture*, std::vector<int>>> parts) {
  auto* g = new RawGeometry;
  g->vertices = std::move(vertices);
  g->parts = std::move(parts);
  return g;
}
}  // namespace detail

void ReleaseRawGeometry(RawGeometry* g) { delete g; }

void FlushRenderer() {
  SDL_Renderer* r = detail::Renderer();
  if (!r) return;
  detail::FlushSprites();
  SDL_RenderFlush(r);
  // Reading a pixel back waits until the renderer has carried everything
  // out (a GPU renderer works behind the calls).
  uint32_t pixel = 0;
  const SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

}  // namespace plat
