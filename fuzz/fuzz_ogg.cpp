// Music files through the player module's decoder, as the game plays them:
// loading any bytes never crashes, reads past a buffer or leaks, and a tune
// that loads plays (looping) for a while without trouble.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/vox/vox_abi.h"

extern "C" VoxPlayer* CreateVox();
extern "C" int32_t VoxRenderForTest(VoxPlayer* player, float* out, int32_t frames);

namespace {
VoxPlayer* g_player = nullptr;
int g_fd = -1;
char g_path[64];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A headless player: no device, its output pulled below.
  setenv("KV_HEADLESS", "1", 1);
  g_player = CreateVox();
  // The tune lies in a file in memory, named through /proc.
  g_fd = memfd_create("fuzz-tune.ogg", MFD_CLOEXEC);
  if (!g_player || g_fd < 0) std::abort();
  std::snprintf(g_path, sizeof g_path, "/proc/self/fd/%d", g_fd);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (ftruncate(g_fd, 0) != 0 || (size && pwrite(g_fd, data, size, 0) != ssize_t(size))) std::abort();
  const VoxOps* ops = g_player->ops;
  const int32_t loaded = ops->Load(g_player, g_path);
  ops->SetVolume(g_player, 1.0f);
  ops->Play(g_player);
  if (!loaded && ops->IsPlaying(g_player)) std::abort();
  std::vector<float> out(size_t(4096) * VOX_CHANNELS);
  for (int i = 0; i < 4; ++i)
    if (VoxRenderForTest(g_player, out.data(), 4096) != 4096) std::abort();
  ops->Stop(g_player);
  return 0;
}
