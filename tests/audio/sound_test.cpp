// Sound effects: the volume curve, the mixer's restart, overlap, looping and
// saturation, slot checks, loading failures and the start-up boxes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/sound.h"
#include "platform/audio.h"
#include "platform/doubles/doubles.h"
#include "platform/system.h"

namespace {

// A PCM WAV file image of 16-bit samples (interleaved when stereo).
std::vector<uint8_t> MakeWav(int rate, int channels, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
  };
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  b.reserve(44 + dataBytes);
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(uint16_t(channels));
  u32(uint32_t(rate));
  u32(uint32_t(rate * channels * 2));
  u16(uint16_t(channels * 2));
  u16(16);
  tag("data");
  u32(dataBytes);
  for (int16_t s : samples) u16(uint16_t(s));
  return b;
}

// A stereo sound at the output rate whose every sample is value.
std::vector<uint8_t> ConstantWav(int16_t value, int frames) {
  return MakeWav(plat::kAudioRate, 2, std::vector<int16_t>(size_t(frames) * 2, value));
}

void LoadBytes(int slot, const std::vector<uint8_t>& wav) {
  ASSERT_TRUE(plat::AudioLoadWav(slot, wav.data(), wav.size()));
}

std::vector<int16_t> Mix(int frames) {
  std::vector<int16_t> out(size_t(frames) * 2, 12345);
  plat::AudioMix(out.data(), frames);
  return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  return plat::WriteFileAtomic(path.c_str(), bytes.data(), bytes.size()) == plat::WriteResult::Ok;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ClearRecordedMessageBoxes();
    ASSERT_EQ(InitSound(), 1);
    ASSERT_EQ(SetSeVolume(50), 1);
    plat::ClearRecordedSounds();
  }
  void TearDown() override {
    ReleaseSound();
    plat::ClearRecordedSounds();
    plat::ClearRecordedMessageBoxes();
  }
};

TEST_F(SoundTest, VolumeCurveGivesCentibelsAndGain) {
  struct Row {
    int32_t volume;
    int32_t centibels;
    float gain;
  };
  const Row rows[] = {
      {0, -10000, 0.0f},  {10, -1600, 0.158489f}, {20, -1200, 0.251189f},
      {50, 0, 1.0f},      {100, 2000, 10.0f},
  };
  LoadBytes(1, ConstantWav(1000, 64));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.volume);
    EXPECT_EQ(SeVolumeCentibels(r.volume), r.centibels);
    ASSERT_EQ(SetSeVolume(r.volume), 1);
    EXPECT_EQ(plat::AudioMasterCentibels(), r.centibels);
    EXPECT_NEAR(plat::CentibelsToGain(r.centibels), r.gain, 1e-5f);
    // The gain reaches the output.
    PlaySe(1, 0, 1);
    const std::vector<int16_t> out = Mix(4);
    EXPECT_EQ(out[0], int16_t(std::lrint(1000.0f * r.gain)));
    EXPECT_EQ(out[7], out[0]);
  }
  EXPECT_EQ(plat::CentibelsToGain(-10000), 0.0f);  // exact silence
}

TEST_F(SoundTest, LoudSlotsSaturateInsteadOfWrapping) {
  ASSERT_EQ(SetSeVolume(100), 1);  // +20 dB
  LoadBytes(1, ConstantWav(30000, 16));
  LoadBytes(2, ConstantWav(30000, 16));
  LoadBytes(3, ConstantWav(-30000, 16));
  LoadBytes(4, ConstantWav(-30000, 16));
  PlaySe(1, 0, 1);
  PlaySe(2, 0, 1);
  std::vector<int16_t> out = Mix(8);
  for (int16_t s : out) EXPECT_EQ(s, 32767);
  PlaySe(1, 0, 1);
  PlaySe(2, 0, 1);
  PlaySe(3, 0, 1);
  PlaySe(4, 0, 1);
  out = Mix(8);
  for (int16_t s : out) EXPECT_EQ(s, 0);  // the sum is taken before the clamp
  StopSe(1);
  StopSe(2);
  PlaySe(3, 0, 1);
  PlaySe(4, 0, 1);
  out = Mix(8);
  for (int16_t s : out) EXPECT_EQ(s, -32768);
}

TEST_F(SoundTest, PlayRestartsItsSlotAndOtherSlotsOverlap) {
  // A ramp: frame i has the value i on both channels.
  std::vector<int16_t> ramp;
  for (int i = 0; i < 1000; ++i) ramp.insert(ramp.end(), {int16_t(i), int16_t(i)});
  LoadBytes(5, MakeWav(plat::kAudioRate, 2, ramp));
  PlaySe(5, 0, 1);
  std::vector<int16_t> out = Mix(100);
  EXPECT_EQ(out[99 * 2], 99);
  PlaySe(5, 0, 1);  // restarts instead of overlapping itself
  out = Mix(2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 1);

  LoadBytes(6, ConstantWav(300, 10000));
  PlaySe(6, 0, 1);
  out = Mix(1);
  EXPECT_EQ(out[0], 2 + 300);  // both slots sound together

  StopSe(5);
  out = Mix(1);
  EXPECT_EQ(out[0], 300);
  EXPECT_TRUE(plat::AudioSlotPlaying(6));
  EXPECT_FALSE(plat::AudioSlotPlaying(5));
}

TEST_F(SoundTest, OneShotEndsAndLoopWraps) {
  std::vector<int16_t> ramp;
  for (int i = 1; i <= 4; ++i) ramp.insert(ramp.end(), {int16_t(i), int16_t(i)});
  LoadBytes(7, MakeWav(plat::kAudioRate, 2, ramp));
  PlaySe(7, 0, 1);
  std::vector<int16_t> out = Mix(6);
  EXPECT_EQ(out[3 * 2], 4);
  EXPECT_EQ(out[4 * 2], 0);
  EXPECT_FALSE(plat::AudioSlotPlaying(7));

  PlaySe(7, 1, 1);
  out = Mix(10);
  const int16_t expected[] = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(out[size_t(i) * 2 + 1], expected[i]) << i;
  EXPECT_TRUE(plat::AudioSlotPlaying(7));
}

TEST_F(SoundTest, SlotsOutsideTheRangeAndEmptySlotsDoNothing) {
  LoadBytes(1, ConstantWav(500, 100));
  EXPECT_EQ(LoadSe(50, "DATA/wav/a-pause.wav"), -1);
  EXPECT_EQ(LoadSe(-1, "DATA/wav/a-pause.wav"), -1);
  for (int32_t slot : {-1, 50, 1000, -100000}) {
    PlaySe(slot, 0, 1);
    StopSe(slot);
    UnloadSe(slot);
  }
  PlaySe(20, 0, 1);  // never loaded
  PlaySe(49, 0, 1);
  const std::vector<int16_t> out = Mix(16);
  for (int16_t s : out) EXPECT_EQ(s, 0);
  EXPECT_TRUE(plat::AudioSlotLoaded(1));  // untouched by the refused calls

  const std::vector<plat::RecordedSound> played = plat::RecordedSounds();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].slot, 20);
  EXPECT_FALSE(played[0].loaded);
  EXPECT_EQ(played[1].slot, 49);
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
}

TEST_F(SoundTest, RecordsEveryPlayWithItsTick) {
  LoadBytes(4, ConstantWav(1, 10));
  plat::SetAudioRecordTick(7);
  PlaySe(4, 0, 1);
  plat::SetAudioRecordTick(8);
  PlaySe(4, 1, 1);
  const std::vector<plat::RecordedSound> played = plat::RecordedSounds();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].tick, 7u);
  EXPECT_EQ(played[0].slot, 4);
  EXPECT_FALSE(played[0].loop);
  EXPECT_TRUE(played[0].loaded);
  EXPECT_EQ(played[1].tick, 8u);
  EXPECT_TRUE(played[1].loop);
  plat::SetAudioRecordTick(0);
}

TEST_F(SoundTest, OnlyHeadlessRunsKeepARecord) {
  // Long enough that an output device mixing on its own thread cannot
  // finish it before the check, however loaded the machine.
  LoadBytes(4, ConstantWav(1, plat::kAudioRate * 10));
  auto saved = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const std::optional<std::string> headless = saved("KV_HEADLESS");
  const std::optional<std::string> video = saved("SDL_VIDEODRIVER");
  setenv("KV_HEADLESS", "0", 1);
  unsetenv("SDL_VIDEODRIVER");
  const bool stillHeadless = plat::IsHeadless();  // a dummy video driver already running
  if (!stillHeadless) {
    for (int i = 0; i < 100; ++i) PlaySe(4, 0, 1);
  }
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) {
      setenv(name, v->c_str(), 1);
    } else {
      unsetenv(name);
    }
  };
  restore("KV_HEADLESS", headless);
  restore("SDL_VIDEODRIVER", video);
  if (stillHeadless) GTEST_SKIP() << "the dummy video driver is running";
  // The sounds played; a long session does not pile up a record of them.
  EXPECT_TRUE(plat::AudioSlotPlaying(4));
  EXPECT_TRUE(plat::RecordedSounds().empty());
}

TEST_F(SoundTest, LoadingFailuresLeaveTheSlotEmpty) {
  const std::string dir = ::testing::TempDir();
  const std::string good = dir + "/kv_audio_good.wav";
  const std::string junk = dir + "/kv_audio_junk.wav";
  // Half the output rate, mono: converted to the output format on loading.
  ASSERT_TRUE(WriteFile(good, MakeWav(22050, 1, std::vector<int16_t>(441, 800))));
  ASSERT_TRUE(WriteFile(junk, {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'}));

  EXPECT_EQ(LoadSe(9, good.c_str()), 1);
  EXPECT_TRUE(plat::AudioSlotLoaded(9));
  PlaySe(9, 0, 1);
  std::vector<int16_t> out = Mix(2000);
  EXPECT_NEAR(out[400 * 2], 800, 8);
  EXPECT_NEAR(out[400 * 2 + 1], 800, 8);
  EXPECT_EQ(out[1500 * 2], 0);  // 441 frames at 22050 Hz last about 882 frames

  // An undecodable file: refused without a box, and the old sound is gone.
  EXPECT_EQ(LoadSe(9, junk.c_str()), 0);
  EXPECT_FALSE(plat::AudioSlotLoaded(9));
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
  PlaySe(9, 0, 1);
  out = Mix(4);
  EXPECT_EQ(out[0], 0);

  // A missing file: the box with the path and an empty caption.
  ASSERT_EQ(LoadSe(9, good.c_str()), 1);
  EXPECT_EQ(LoadSe(9, "DATA/wav/a-missing.wav"), 0);
  EXPECT_FALSE(plat::AudioSlotLoaded(9));
  const std::vector<plat::RecordedMessageBox> boxes = plat::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "[DATA/wav/a-missing.wav]のロードに失敗");
  EXPECT_EQ(boxes[0].caption, "");
  std::remove(good.c_str());
  std::remove(junk.c_str());
}

// The largest single allocation while a block runs, where the sanitizer's
// allocator can tell it (the test build); -1 elsewhere.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));
std::atomic<bool> g_watchAllocations{false};
std::atomic<size_t> g_largestAllocation{0};
void OnMalloc(const volatile void*, size_t size) {
  if (!g_watchAllocations.load(std::memory_order_relaxed)) return;
  size_t seen = g_largestAllocation.load(std::memory_order_relaxed);
  while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size)) {
  }
}
void OnFree(const volatile void*) {}

template <class F>
int64_t LargestAllocationDuring(F&& f) {
  static const bool hooked =
      __sanitizer_install_malloc_and_free_hooks && __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  g_largestAllocation = 0;
  g_watchAllocations = true;
  f();
  g_watchAllocations = false;
  return hooked ? int64_t(g_largestAllocation.load()) : -1;
}

// Sizes that claim more than the file holds: only the samples that are
// there play, and memory follows the file, not the claim (a data chunk of
// 4 GiB in a file of a few hundred bytes).
TEST_F(SoundTest, ChunksClaimingMoreThanTheFileHoldsPlayWhatItHolds) {
  const std::vector<uint8_t> wav = ConstantWav(700, 50);  // data chunk at 36, samples at 44
  auto patch = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
    const uint8_t le[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    if (at <= b.size() && b.size() - at >= sizeof le) std::memcpy(b.data() + at, le, sizeof le);
    return b;
  };
  const std::vector<uint8_t> patched = patch(wav, 40, 0xFFFFFFF0u);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    int frames;
  } cases[] = {
      {"data claims 4 GiB", patch(wav, 40, 0xFFFFFFF0u), 50},
      {"data and RIFF claim 4 GiB", patch(patch(wav, 40, 0xFFFFFFF0u), 4, 0xFFFFFFFFu), 50},
      {"cut after 20 frames", {wav.begin(), wav.begin() + 44 + 20 * 4}, 20},
      // The reader also takes a file that starts at "WAVE".
      {"no RIFF header, data claims 4 GiB", {patched.begin() + 8, patched.end()}, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t largest = LargestAllocationDuring([&] { LoadBytes(2, c.bytes); });
    EXPECT_LT(largest, int64_t(1) << 20) << "bytes in one allocation";
    PlaySe(2, 0, 1);
    const std::vector<int16_t> out = Mix(c.frames + 10);
    EXPECT_EQ(out[size_t(c.frames - 1) * 2], 700);
    EXPECT_EQ(out[size_t(c.frames) * 2], 0);
    EXPECT_FALSE(plat::AudioSlotPlaying(2));
  }
}

// Rates far from the output's are refused (the converter would overflow its
// buffers or grow the sound without measure); the ends of the range load.
TEST_F(SoundTest, RatesFarFromTheOutputAreRefused) {
  const struct {
    int rate;
    bool loads;
  } cases[] = {{plat::kMinWavRate - 1, false}, {plat::kMinWavRate, true}, {8000, true},
               {plat::kMaxWavRate, true},       {plat::kMaxWavRate + 1, false}, {16654144, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    const std::vector<uint8_t> wav = MakeWav(c.rate, 1, std::vector<int16_t>(40, 100));
    EXPECT_EQ(plat::AudioLoadWav(4, wav.data(), wav.size()), c.loads);
    EXPECT_EQ(plat::AudioSlotLoaded(4), c.loads);
  }
}

// Only regular files of at most kMaxWavFileBytes are read: an oversized
// (sparse) file and a FIFO show the loading box at once.
TEST_F(SoundTest, OversizedOrIrregularFilesShowTheLoadingBox) {
  const std::string dir = ::testing::TempDir();
  const std::string big = dir + "/kv_audio_big.wav";
  const std::string fifo = dir + "/kv_audio_fifo.wav";
  std::remove(fifo.c_str());
  ASSERT_TRUE(WriteFile(big, ConstantWav(1, 10)));
  std::filesystem::resize_file(big, plat::kMaxWavFileBytes + 1);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {big, fifo}) {
    SCOPED_TRACE(path);
    plat::ClearRecordedMessageBoxes();
    EXPECT_EQ(LoadSe(3, path.c_str()), 0);
    EXPECT_FALSE(plat::AudioSlotLoaded(3));
    const std::vector<plat::RecordedMessageBox> boxes = plat::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "[" + path + "]のロードに失敗");
  }
  std::remove(big.c_str());
  std::remove(fifo.c_str());
}

TEST_F(SoundTest, StartUpLoadsTheFortySixEffects) {
  std::vector<uint8_t> probe;
  if (!plat::ReadWholeFile("DATA/wav/a-pause.wav", size_t(64) << 20, probe)) GTEST_SKIP() << "no generated DATA/wav";
  LoadAllSe();
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
  for (int slot = 0; slot < SE_SLOT_COUNT; ++slot) {
    const bool empty = slot == 0 || slot == 17 || slot == 20 || slot == 49;
    EXPECT_EQ(plat::AudioSlotLoaded(slot), !empty) << slot;
  }
  PlaySe(SE_PAUSE, 0, 1);
  const std::vector<int16_t> out = Mix(4096);
  bool sound = false;
  for (int16_t s : out) sound = sound || s != 0;
  EXPECT_TRUE(sound);
  ReleaseSound();
  for (int slot = 0; slot < SE_SLOT_COUNT; ++slot) EXPECT_FALSE(plat::AudioSlotLoaded(slot));
}

TEST(SoundStartUp, EachFailingStepShowsItsBox) {
  struct Row {
    plat::AudioStep step;
    const char* text;
  };
  const Row rows[] = {
      {plat::AudioStep::Subsystem, "COMの初期化に失敗"},
      {plat::AudioStep::Mixer, "パフォーマンスの生成に失敗"},
      {plat::AudioStep::Device, "パフォーマンスの初期化に失敗"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    plat::ClearRecordedMessageBoxes();
    plat::InjectAudioInitFailure(r.step);
    EXPECT_EQ(InitSound(), 0);
    const std::vector<plat::RecordedMessageBox> boxes = plat::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, r.text);
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_FALSE(plat::AudioIsOpen());
    ReleaseSound();
  }
  // Without an open mixer the volume cannot be set.
  plat::ClearRecordedMessageBoxes();
  EXPECT_EQ(SetSeVolume(50), 0);
  const std::vector<plat::RecordedMessageBox> boxes = plat::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "VOLUME設定に失敗しました");
  EXPECT_EQ(boxes[0].caption, "確認");
  // The next start-up works again.
  EXPECT_EQ(InitSound(), 1);
  ReleaseSound();
  plat::ClearRecordedMessageBoxes();
}

}  // namespace
