// The raw baseline of the sprite benchmark: quads submitted straight to the
// renderer's geometry call.
#include <SDL.h>

#include "platform/doubles/doubles.h"
#include "platform/render_internal.h"

namespace plat {

class RawGeometry {
 public:
  SDL_Texture* native = nullptr;
  std::vector<SDL_Vertex> vertices;
};

RawGeometry* PrepareRawGeometry(Texture* texture, const std::vector<RawQuad>& quads) {
  if (!detail::Renderer() || !texture || !texture->native) return nullptr;
  auto* g = new RawGeometry;
  g->native = texture->native;
  for (const RawQuad& q : quads) {
    const SDL_Color c{uint8_t(q.argb >> 16), uint8_t(q.argb >> 8), uint8_t(q.argb), uint8_t(q.argb >> 24)};
    for (int k = 0; k < 4; ++k) g->vertices.push_back({{q.corner[k].x, q.corner[k].y}, c, {q.uv[k].x, q.uv[k].y}});
  }
  return g;
}

void DrawRawGeometry(RawGeometry* g) {
  SDL_Renderer* r = detail::Renderer();
  if (!g || !r) return;
  static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderClear(r);
  SDL_SetTextureBlendMode(g->native, SDL_BLENDMODE_BLEND);
  for (size_t i = 0; i + 4 <= g->vertices.size(); i += 4)
    SDL_RenderGeometry(r, g->native, &g->vertices[i], 4, kIndices, 6);
}

void ReleaseRawGeometry(RawGeometry* g) { delete g; }

void FlushRenderer() {
  if (detail::Renderer()) SDL_RenderFlush(detail::Renderer());
}

}  // namespace plat
