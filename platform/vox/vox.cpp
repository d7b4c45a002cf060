// The Ogg playback module: a player that streams one Ogg Vorbis tune at a
// time through libvorbisfile to its own SDL audio device, looping the tune,
// with a volume and a fade measured in played audio frames.
//
// The device thread renders under the player's lock; every operation takes
// the same lock. File opening and decoder set-up happen outside it.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "platform/vox/vox_abi.h"

#define VOX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kBytesPerFrame = int(sizeof(float)) * VOX_CHANNELS;
// The sample rates a tune may have.
constexpr long kMinRate = 1000;
constexpr long kMaxRate = 384000;
// Decode errors in a row after which the tune counts as finished.
constexpr int kMaxDecodeErrors = 64;

// One opened tune: the decoder and the converter to the output format.
// It stays where it was made (the decoder points into itself).
struct Tune {
  FILE* file = nullptr;
  OggVorbis_File vf{};
  SDL_AudioStream* stream = nullptr;
  int channels = 0;
  long rate = 0;
  bool open = false;
};

size_t ReadCb(void* ptr, size_t size, size_t nmemb, void* ds) {
  return std::fread(ptr, size, nmemb, static_cast<FILE*>(ds));
}
int SeekCb(void* ds, ogg_int64_t offset, int whence) {
  return fseeko(static_cast<FILE*>(ds), off_t(offset), whence);
}
int CloseCb(void* ds) { return std::fclose(static_cast<FILE*>(ds)); }
long TellCb(void* ds) { return long(ftello(static_cast<FILE*>(ds))); }

void CloseTune(Tune* t) {
  if (!t) return;
  if (t->open) ov_clear(&t->vf);  // closes the file through CloseCb
  if (t->stream) SDL_FreeAudioStream(t->stream);
  delete t;
}

// The tune at path, or null when it cannot be opened and decoded.
Tune* OpenTune(const char* path) {
  if (path == nullptr) return nullptr;
  // Only a regular file is streamed: opening a FIFO must not wait for a
  // writer, and a device would never end.
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st {};
  FILE* f = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::fdopen(fd, "rb") : nullptr;
  if (!f) {
    ::close(fd);
    return nullptr;
  }
  Tune* t = new (std::nothrow) Tune;
  if (!t) {
    std::fclose(f);
    return nullptr;
  }
  const ov_callbacks callbacks = {ReadCb, SeekCb, CloseCb, TellCb};
  if (ov_open_callbacks(f, &t->vf, nullptr, 0, callbacks) != 0) {
    // On failure the decoder leaves the file to us.
    std::fclose(f);
    delete t;
    return nullptr;
  }
  t->file = f;
  t->open = true;
  const vorbis_info* vi = ov_info(&t->vf, -1);
  // Rates far below any real tune would make the converter's output grow
  // by the ratio (a 1 Hz stream, 44100 times).
  if (vi == nullptr || vi->channels <= 0 || vi->channels > 8 || vi->rate < kMinRate || vi->rate > kMaxRate) {
    CloseTune(t);
    return nullptr;
  }
  t->channels = vi->channels;
  t->rate = vi->rate;
  t->stream = SDL_NewAudioStream(AUDIO_F32SYS, Uint8(t->channels), int(t->rate), AUDIO_F32SYS, VOX_CHANNELS,
                                 VOX_RATE);
  if (!t->stream) {
    CloseTune(t);
    return nullptr;
  }
  return t;
}

// Headless runs (the game's KV_HEADLESS=1, or the dummy audio or video
// driver) play without a device.
bool Headless() {
  const char* h = std::getenv("KV_HEADLESS");
  if (h && std::strcmp(h, "1") == 0) return true;
  for (const char* name : {"SDL_AUDIODRIVER", "SDL_VIDEODRIVER"}) {
    const char* d = std::getenv(name);
    if (d && SDL_strcasecmp(d, "dummy") == 0) return true;
  }
  return false;
}

struct Player : VoxPlayer {
  std::mutex mutex;
  SDL_AudioDeviceID device = 0;
  bool subsystem = false;

  Tune* tune = nullptr;
  bool playing = false;
  bool paused = false;
  bool finished = false;
  bool samplesSinceLoop = false;
  int decodeErrors = 0;
  std::vector<float> scratch;

  float volume = 1.0f;
  bool fading = false;
  float fadeFrom = 0.0f;
  float fadeTo = 0.0f;
  int64_t fadeFrames = 0;
  int64_t fadeDone = 0;

  bool Audible() const { return tune && playing && !paused && !finished; }

  // Feeds the converter with the next decoded block, going back to the
  // start at the end of the tune. False when nothing more can be decoded.
  bool DecodeMore() {
    float** pcm = nullptr;
    int link = 0;
    const long n = ov_read_float(&tune->vf, &pcm, 4096, &link);
    if (n > 0) {
      decodeErrors = 0;
      const vorbis_info* vi = ov_info(&tune->vf, link);
      // A chained file whose link has another format than the first: skip it.
      if (vi == nullptr || vi->channels != tune->channels || vi->rate != tune->rate) return true;
      samplesSinceLoop = true;
      const size_t count = size_t(n) * size_t(tune->channels);
      if (scratch.size() < count) scratch.resize(count);
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < tune->channels; ++c) scratch[size_t(i) * tune->channels + c] = pcm[c][i];
      return SDL_AudioStreamPut(tune->stream, scratch.data(), int(count * sizeof(float))) == 0;
    }
    if (n == 0) {
      // The end: the tune loops, unless it has nothing to play at all.
      if (!samplesSinceLoop) return false;
      samplesSinceLoop = false;
      return ov_pcm_seek(&tune->vf, 0) == 0;
    }
    // A hole or a damaged page: go on, but not for ever.
    return ++decodeErrors < kMaxDecodeErrors;
  }

  // The volume of the next frame; advances a fade by one frame.
  float StepVolume() {
    if (!fading) return volume;
    const float v = volume;
    ++fadeDone;
    if (fadeDone >= fadeFrames) {
      volume = fadeTo;
      fading = false;
    } else {
      volume = float(double(fadeFrom) + (double(fadeTo) - double(fadeFrom)) * double(fadeDone) /
                                            double(fadeFrames));
    }
    return v;
  }

  void RenderLocked(float* out, int frames) {
    int done = 0;
    while (done < frames && Audible()) {
      const int avail = SDL_AudioStreamAvailable(tune->stream) / kBytesPerFrame;
      if (avail <= 0) {
        if (!DecodeMore()) finished = true;
        continue;
      }
      const int n = std::min(frames - done, avail);
      float* dst = out + size_t(done) * VOX_CHANNELS;
      const int got = SDL_AudioStreamGet(tune->stream, dst, n * kBytesPerFrame) / kBytesPerFrame;
      if (got <= 0) {
        finished = true;
        break;
      }
      for (int i = 0; i < got; ++i) {
        const float v = StepVolume();
        for (int c = 0; c < VOX_CHANNELS; ++c) dst[i * VOX_CHANNELS + c] *= v;
      }
      done += got;
    }
    std::fill(out + size_t(done) * VOX_CHANNELS, out + size_t(frames) * VOX_CHANNELS, 0.0f);
  }

  void RewindLocked() {
    if (!tune) return;
    ov_pcm_seek(&tune->vf, 0);
    SDL_AudioStreamClear(tune->stream);
    samplesSinceLoop = false;
    decodeErrors = 0;
  }
};

Player* Self(VoxPlayer* p) { return static_cast<Player*>(p); }

float Clamp01(float v) {
  if (!(v >= 0.0f)) return 0.0f;  // also NaN
  return v > 1.0f ? 1.0f : v;
}

void SDLCALL DeviceCallback(void* userdata, Uint8* stream, int len) {
  Player* p = static_cast<Player*>(userdata);
  std::lock_guard<std::mutex> lock(p->mutex);
  p->RenderLocked(reinterpret_cast<float*>(stream), len / kBytesPerFrame);
}

int32_t OpLoad(VoxPlayer* self, const char* path) {
  Player* p = Self(self);
  Tune* fresh = OpenTune(path);
  Tune* old = nullptr;
  {
    std::lock_guard<std::mutex> lock(p->mutex);
    old = p->tune;
    p->tune = fresh;
    p->playing = false;
    p->paused = false;
    p->finished = false;
    p->samplesSinceLoop = false;
    p->decodeErrors = 0;
  }
  CloseTune(old);
  return fresh ? 1 : 0;
}

void OpPlay(VoxPlayer* self) {
  Player* p = Self(self);
  std::lock_guard<std::mutex> lock(p->mutex);
  if (!p->tune) return;
  if (p->finished) {
    p->RewindLocked();
    p->finished = false;
  }
  p->playing = true;
  p->paused = false;
}

void OpPause(VoxPlayer* self) {
  Player* p = Self(self);
  std::lock_guard<std::mutex> lock(p->mutex);
  if (p->playing) p->paused = true;
}

void OpStop(VoxPlayer* self) {
  Player* p = Self(self);
  std::lock_guard<std::mutex> lock(p->mutex);
  p->playing = false;
  p->paused = false;
  p->finished = false;
  p->RewindLocked();
}

void OpIgnoreInt(VoxPlayer*, int32_t) {}
void OpIgnoreFloat(VoxPlayer*, float) {}
void OpReserved(VoxPlayer*) {}

void OpSetVolume(VoxPlayer* self, float volume) {
  Player* p = Self(self);
  std::lock_guard<std::mutex> lock(p->mutex);
  p->volume = Clamp01(volume);
  p->fading = false;
}

float OpGetVolume(VoxPlayer* self) {
  Player* p = Self(self);
  std::lock_guard<std::mutex> lock(p->mutex);
  return p->volume;
}

void OpFade(VoxPlayer* self, float from, float to, int32_t ms) {
  Player* p = Self(self);
  std::lock_guard<std::mutex> lock(p->mutex);
  const float f = Clamp01(from);
  const float t = Clamp01(to);
  const int64_t frames = ms > 0 ? int64_t(ms) * VOX_RATE / 1000 : 0;
  if (frames <= 0) {
    p->volume = t;
    p->fading = false;
    return;
  }
  p->volume = f;
  p->fadeFrom = f;
  p->fadeTo = t;
  p->fadeFrames = frames;
  p->fadeDone = 0;
  p->fading = true;
}

int32_t OpIsPlaying(VoxPlayer* self) {
  Player* p = Self(self);
  std::lock_guard<std::mutex> lock(p->mutex);
  return p->Audible() ? 1 : 0;
}

void OpDestroy(VoxPlayer* self) {
  Player* p = Self(self);
  // Outside the lock: closing waits for the device thread.
  if (p->device != 0) SDL_CloseAudioDevice(p->device);
  p->device = 0;
  CloseTune(p->tune);
  p->tune = nullptr;
  if (p->subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  delete p;
}

const VoxOps kOps = {
    OpLoad,      OpPlay,     OpPause,  OpStop,     OpIgnoreInt,   OpReserved,  OpSetVolume,
    OpGetVolume, OpFade,     OpDestroy, OpReserved, OpReserved,   OpIgnoreFloat, OpIsPlaying,
};

}  // namespace

VOX_EXPORT VoxPlayer* CreateVox() {
  Player* p = new (std::nothrow) Player;
  if (!p) return nullptr;
  p->ops = &kOps;
  p->version = VOX_VERSION;
  // Headless runs get no device: their output is only pulled by tests.
  if (!Headless() && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    p->subsystem = true;
    SDL_AudioSpec want{};
    want.freq = VOX_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = VOX_CHANNELS;
    want.samples = 2048;
    want.callback = DeviceCallback;
    want.userdata = p;
    SDL_AudioSpec have{};
    p->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // Without a device the player still works, silently.
    if (p->device != 0) SDL_PauseAudioDevice(p->device, 0);
  }
  return p;
}

VOX_EXPORT int32_t VoxRenderForTest(VoxPlayer* player, float* out, int32_t frames) {
  if (!player || !out || frames <= 0) return 0;
  Player* p = Self(player);
  std::lock_guard<std::mutex> lock(p->mutex);
  p->RenderLocked(out, frames);
  return frames;
}
