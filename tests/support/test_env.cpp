// Linked into every test program: tests run headless (SDL's dummy drivers)
// whether they are started by ctest or by hand, and leaks inside system
// libraries are not reported as ours.
#include <cstdlib>

namespace {

struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("KV_HEADLESS", "1", 0);
  }
} g_headlessEnvironment;

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libSDL2\n"
         "leak:libSDL2_ttf\n"
         "leak:libfreetype\n"
         "leak:libdbus\n"
         "leak:libX11\n"
         "leak:libpulse\n"
         "leak:libasound\n";
}
