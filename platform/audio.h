// The sound-effect mixer: 50 slots, each holding one decoded sound and one
// voice, mixed into a 44100 Hz stereo output under a master gain.
//
// Playing a slot restarts its voice from the first sample, so a sound never
// overlaps itself while different slots sound together. The mix adds the
// voices at the master gain and saturates at the sample range instead of
// wrapping (the master gain reaches +20 dB).
//
// Every call may come from the game thread while the audio device mixes on
// its own thread: the state is guarded by one lock.
//
// Headless runs (KV_HEADLESS=1 or the dummy audio driver) keep the device
// silent: nothing is mixed unless a test pulls the mix with AudioMix, so the
// output is deterministic.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

inline constexpr int kAudioSlots = 50;
inline constexpr int kAudioRate = 44100;
inline constexpr int kAudioChannels = 2;
// The master volume range in hundredths of a decibel.
inline constexpr int32_t kCentibelsSilent = -10000;
inline constexpr int32_t kCentibelsMax = 2000;

// The step at which opening the audio output failed.
enum class AudioStep {
  Ok,
  Subsystem,  // the audio subsystem could not be started
  Mixer,      // the mixer state could not be set up
  Device,     // no output device could be opened
};

// The longest sound-effect file read: 8 MiB, over 40 seconds of 44100 Hz
// 16-bit stereo.
inline constexpr size_t kMaxWavFileBytes = size_t(8) << 20;

// The most a sound effect may take once converted to the output format:
// 32 MiB, over three minutes (a tiny file at a very low sample rate would
// otherwise grow without measure).
inline constexpr size_t kMaxWavDecodedBytes = size_t(32) << 20;

// The sample rates a sound effect may have.
inline constexpr int kMinWavRate = 1000;
inline constexpr int kMaxWavRate = 384000;

// Opens the output. Slots start empty, the master gain at 0 dB. A second
// call while open does nothing and reports Ok.
AudioStep AudioInit();
bool AudioIsOpen();
// Why the last AudioInit failed, in the audio library's words ("" after
// success).
const char* AudioErrorText();
// Stops every voice, empties every slot and closes the output.
void AudioClose();

// Decodes a WAV file image into the slot (any rate, channel count or sample
// format the WAV reader accepts), converted to the output format. A size
// field that claims more bytes than the file holds (a cut file, or a data
// chunk claiming 4 GiB in a file of 150 bytes) counts as the bytes that are
// there, so memory follows the file's length, not its claims. A sound that
// would take more than kMaxWavDecodedBytes at the output rate, or whose rate
// lies outside kMinWavRate..kMaxWavRate, is refused.
// False
// when the bytes are no WAV, the slot is out of range or the mixer is not
// open; the slot is then empty.
bool AudioLoadWav(int slot, const uint8_t* bytes, size_t length);
void AudioUnload(int slot);
bool AudioSlotLoaded(int slot);
// Restarts the slot's voice from its start, looping endlessly when loop is
// set. An empty slot only stops its voice. Out-of-range slots are ignored.
void AudioPlay(int slot, bool loop);
void AudioStop(int slot);
void AudioStopAll();
// True while the slot's voice sounds.
bool AudioSlotPlaying(int slot);

// Master gain 10^(cB / 2000), cB clamped to -10000..+2000; -10000 is exact
// silence. False when the mixer is not open.
bool AudioSetMasterCentibels(int32_t centibels);
int32_t AudioMasterCentibels();
// The linear gain of a master volume in hundredths of a decibel.
float CentibelsToGain(int32_t centibels);

// Runs the mixer for frames output frames into out (frames * 2 interleaved
// samples), advancing the voices exactly as the device would. Silence when
// the mixer is not open.
void AudioMix(int16_t* out, int frames);

}  // namespace plat
