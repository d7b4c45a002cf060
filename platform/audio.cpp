// The sound-effect mixer over an SDL audio device (44100 Hz, stereo, signed
// 16-bit). The device thread and the game thread share the slots, the
// voices and the master gain under one mutex.
#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/seam.h"
#include "platform/system.h"

namespace plat {

namespace {

struct Slot {
  std::vector<int16_t> samples;  // interleaved stereo frames
  uint32_t frames = 0;
  bool loaded = false;
};

struct Voice {
  bool playing = false;
  bool loop = false;
  uint32_t pos = 0;  // next frame to mix
};

std::mutex g_mutex;
Slot g_slots[kAudioSlots];
Voice g_voices[kAudioSlots];
bool g_open = false;
bool g_subsystem = false;
SDL_AudioDeviceID g_device = 0;
int32_t g_centibels = 0;
float g_gain = 1.0f;
std::string g_audioError;

bool SlotInRange(int slot) { return slot >= 0 && slot < kAudioSlots; }

// Mixes frames output frames; g_mutex held.
void MixLocked(int16_t* out, int frames) {
  constexpr int kChunk = 512;
  float acc[kChunk * kAudioChannels];
  while (frames > 0) {
    const int n = std::min(frames, kChunk);
    std::fill(acc, acc + n * kAudioChannels, 0.0f);
    if (g_open) {
      const float gain = g_gain;
      for (int s = 0; s < kAudioSlots; ++s) {
        Voice& v = g_voices[s];
        const Slot& slot = g_slots[s];
        if (!v.playing) continue;
        if (!slot.loaded || slot.frames == 0) {
          v.playing = false;
          continue;
        }
        const int16_t* src = slot.samples.data();
        int i = 0;
        while (i < n && v.playing) {
          const uint32_t run = std::min<uint32_t>(uint32_t(n - i), slot.frames - v.pos);
          const int16_t* p = src + size_t(v.pos) * kAudioChannels;
          float* a = acc + size_t(i) * kAudioChannels;
          for (uint32_t k = 0; k < run * kAudioChannels; ++k) a[k] += float(p[k]) * gain;
          i += int(run);
          v.pos += run;
          if (v.pos >= slot.frames) {
            v.pos = 0;
            if (!v.loop) v.playing = false;
          }
        }
      }
    }
    for (int k = 0; k < n * kAudioChannels; ++k) {
      // Saturate: the sum of loud voices at +20 dB goes far past the range.
      const float c = std::clamp(acc[k], -32768.0f, 32767.0f);
      out[k] = int16_t(std::lrint(c));
    }
    out += n * kAudioChannels;
    frames -= n;
  }
}

void SDLCALL DeviceCallback(void*, Uint8* stream, int len) {
  std::lock_guard<std::mutex> lock(g_mutex);
  MixLocked(reinterpret_cast<int16_t*>(stream), len / int(sizeof(int16_t) * kAudioChannels));
}

// The output stays paused (silent) in headless runs: only AudioMix pulls it.
bool KeepDeviceSilent() {
  if (IsHeadless()) return true;
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver && SDL_strcasecmp(driver, "dummy") == 0;
}

uint32_t ReadLe32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void WriteLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// The WAV reader sizes its buffers by what the chunks claim: a copy of the
// file in which no size (the RIFF one or a chunk's) claims more bytes than
// follow it, so that a chunk claiming 4 GiB costs only what the file holds.
// The reader also takes a file that starts at "WAVE" without its RIFF
// header; anything else is passed on as it is.
std::vector<uint8_t> WavWithHonestSizes(const uint8_t* bytes, size_t length) {
  std::vector<uint8_t> wav(bytes, bytes + length);
  size_t at = 0;
  if (length >= 12 && std::memcmp(wav.data(), "RIFF", 4) == 0 && std::memcmp(wav.data() + 8, "WAVE", 4) == 0) {
    if (ReadLe32(wav.data() + 4) > length - 8) WriteLe32(wav.data() + 4, uint32_t(length - 8));
    at = 12;
  } else if (length >= 4 && std::memcmp(wav.data(), "WAVE", 4) == 0) {
    at = 4;
  } else {
    return wav;
  }
  while (length - at >= 8) {
    const size_t room = length - at - 8;
    size_t size = ReadLe32(wav.data() + at + 4);
    if (size > room) {
      size = room;
      WriteLe32(wav.data() + at + 4, uint32_t(size));
    }
    at += 8 + size + (size & 1);
    if (at > length) break;
  }
  return wav;
}

void ClearSlotsLocked() {
  for (int s = 0; s < kAudioSlots; ++s) {
    g_voices[s] = Voice{};
    g_slots[s] = Slot{};
  }
}

}  // namespace

float CentibelsToGain(int32_t centibels) {
  const int32_t cb = std::clamp(centibels, kCentibelsSilent, kCentibelsMax);
  if (cb <= kCentibelsSilent) return 0.0f;
  return float(std::pow(10.0, double(cb) / 2000.0));
}

namespace {

AudioStep OpenAudio() {
  if (g_open) return AudioStep::Ok;
  AudioStep injected = AudioStep::Ok;
  if (seam::g_hooks.audioInitFails && !seam::g_hooks.audioInitFails(&injected)) injected = AudioStep::Ok;
  if (injected != AudioStep::Ok) SDL_SetError("a failure injected by a test");
  if (injected == AudioStep::Subsystem) return injected;
  if (!g_subsystem) {
    // A headless run never reaches for the sound hardware: the silent dummy
    // output, unless the environment names a driver.
    if (IsHeadless()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_NORMAL);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return AudioStep::Subsystem;
    g_subsystem = true;
  }
  if (injected == AudioStep::Mixer) return injected;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    ClearSlotsLocked();
    g_centibels = 0;
    g_gain = 1.0f;
  }
  if (injected == AudioStep::Device) return injected;
  SDL_AudioSpec want{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = kAudioChannels;
  want.samples = 1024;
  want.callback = DeviceCallback;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) return AudioStep::Device;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_device = dev;
    g_open = true;
  }
  if (!KeepDeviceSilent()) SDL_PauseAudioDevice(dev, 0);
  return AudioStep::Ok;
}

}  // namespace

AudioStep AudioInit() {
  g_audioError.clear();
  const AudioStep step = OpenAudio();
  if (step != AudioStep::Ok) {
    const char* e = SDL_GetError();
    g_audioError = e && *e ? e : "no reason given";
  }
  return step;
}

const char* AudioErrorText() { return g_audioError.c_str(); }

bool AudioIsOpen() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_open;
}

void AudioClose() {
  SDL_AudioDeviceID dev = 0;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    dev = g_device;
    g_device = 0;
    g_open = false;
    ClearSlotsLocked();
  }
  // Outside the lock: closing waits for the device thread, which may be
  // waiting for the lock.
  if (dev != 0) SDL_CloseAudioDevice(dev);
  if (g_subsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_subsystem = false;
  }
}

bool AudioLoadWav(int slot, const uint8_t* bytes, size_t length) {
  if (!SlotInRange(slot)) return false;
  AudioUnload(slot);
  if (!AudioIsOpen() || bytes == nullptr || length == 0 || length > size_t(INT32_MAX)) return false;

  const std::vector<uint8_t> wavBytes = WavWithHonestSizes(bytes, length);
  SDL_RWops* rw = SDL_RWFromConstMem(wavBytes.data(), int(wavBytes.size()));
  if (!rw) return false;
  SDL_AudioSpec spec{};
  Uint8* wav = nullptr;
  Uint32 wavLen = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &wav, &wavLen)) return false;

  // The converter cannot take rates far from the output's (its buffers
  // overflow); no sound effect has one.
  if (spec.freq < kMinWavRate || spec.freq > kMaxWavRate) {
    SDL_FreeWAV(wav);
    return false;
  }
  const size_t frameBytes = size_t(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  const double outFrames =
      frameBytes && spec.freq > 0 ? double(wavLen / frameBytes) * kAudioRate / double(spec.freq) + 1.0 : 0.0;
  if (outFrames * double(sizeof(int16_t) * kAudioChannels) > double(kMaxWavDecodedBytes)) {
    SDL_FreeWAV(wav);
    return false;
  }
  SDL_AudioStream* stream =
      SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS, kAudioChannels, kAudioRate);
  bool ok = stream != nullptr;
  std::vector<int16_t> samples;
  if (ok && wavLen > 0) ok = SDL_AudioStreamPut(stream, wav, int(wavLen)) == 0;
  if (ok) ok = SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    const int avail = SDL_AudioStreamAvailable(stream);
    samples.resize(size_t(avail) / sizeof(int16_t));
    if (avail > 0) ok = SDL_AudioStreamGet(stream, samples.data(), avail) == avail;
  }
  if (stream) SDL_FreeAudioStream(stream);
  SDL_FreeWAV(wav);
  if (!ok) return false;

  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_open) return false;
  Slot& s = g_slots[slot];
  s.frames = uint32_t(samples.size() / kAudioChannels);
  s.samples = std::move(samples);
  s.loaded = true;
  g_voices[slot] = Voice{};
  return true;
}

void AudioUnload(int slot) {
  if (!SlotInRange(slot)) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_voices[slot] = Voice{};
  g_slots[slot] = Slot{};
}

bool AudioSlotLoaded(int slot) {
  if (!SlotInRange(slot)) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_slots[slot].loaded;
}

void AudioPlay(int slot, bool loop) {
  if (!SlotInRange(slot)) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  const bool loaded = g_slots[slot].loaded;
  if (seam::g_hooks.soundPlayed) seam::g_hooks.soundPlayed(slot, loop, loaded);
  Voice& v = g_voices[slot];
  v.pos = 0;
  v.loop = loop;
  v.playing = loaded && g_slots[slot].frames > 0;
}

void AudioStop(int slot) {
  if (!SlotInRange(slot)) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_voices[slot] = Voice{};
}

void AudioStopAll() {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (Voice& v : g_voices) v = Voice{};
}

bool AudioSlotPlaying(int slot) {
  if (!SlotInRange(slot)) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_voices[slot].playing;
}

bool AudioSetMasterCentibels(int32_t centibels) {
  const int32_t cb = std::clamp(centibels, kCentibelsSilent, kCentibelsMax);
  const float gain = CentibelsToGain(cb);
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_open) return false;
  g_centibels = cb;
  g_gain = gain;
  return true;
}

int32_t AudioMasterCentibels() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_centibels;
}

void AudioMix(int16_t* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  MixLocked(out, frames);
}

}  // namespace plat
