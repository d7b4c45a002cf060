// The null renderer: frames drawn in full but never rasterised.
#include <SDL.h>

#include "platform/doubles/doubles.h"
#include "platform/render_internal.h"
#include "platform/seam.h"

namespace plat {
namespace {

bool g_nullRenderer = false;

bool RasterOff() { return g_nullRenderer; }

const bool g_installed = [] {
  seam::g_hooks.rasterOff = RasterOff;
  return true;
}();

}  // namespace

void SetNullRenderer(bool on) { g_nullRenderer = on; }
bool NullRendererOn() { return g_nullRenderer; }

std::string RendererName() {
  SDL_RendererInfo info;
  SDL_Renderer* r = detail::Renderer();
  if (!r || SDL_GetRendererInfo(r, &info) != 0 || !info.name) return {};
  return info.name;
}

}  // namespace plat
