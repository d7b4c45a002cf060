// Sound-effect files: the mixer's WAV loading never reads past the buffer,
// never takes more memory than the file and the output limit allow (the run
// sets a malloc limit), and a loaded sound plays.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (plat::AudioInit() != plat::AudioStep::Ok) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > plat::kMaxWavFileBytes) return 0;
  // An exact copy, so that a read past the file is caught too.
  const std::vector<uint8_t> bytes(data, data + size);
  const bool loaded = plat::AudioLoadWav(1, bytes.data(), bytes.size());
  if (loaded != plat::AudioSlotLoaded(1)) std::abort();
  if (loaded) {
    plat::AudioPlay(1, true);
    std::vector<int16_t> out(2 * 2048);
    plat::AudioMix(out.data(), 2048);
  }
  plat::AudioUnload(1);
  return 0;
}
