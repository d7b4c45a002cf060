// Sound effects over the platform mixer: 50 slots loaded from WAV files at
// start-up, restarted on every play, under one master volume.
#include "core/audio/sound.h"

#include <cstdio>
#include <iterator>
#include <vector>

#include "core/data/inventory.h"
#include "platform/audio.h"
#include "platform/system.h"

namespace {

constexpr int32_t kLastSlot = SE_SLOT_COUNT - 1;

bool SlotValid(int32_t slot) { return slot >= 0 && slot <= kLastSlot; }

// The boxes of the start-up steps, by the step that failed.
struct InitStepText {
  plat::AudioStep step;
  const char* text;
};
constexpr InitStepText kInitStepTexts[] = {
    {plat::AudioStep::Subsystem, "COMの初期化に失敗"},
    {plat::AudioStep::Mixer, "パフォーマンスの生成に失敗"},
    {plat::AudioStep::Device, "パフォーマンスの初期化に失敗"},
};

// The effects of the start-up are the inventory's sounds, in slot order
// ("DATA/wav/<name>").
static_assert(std::size(inv::kSounds) == 46, "46 effects are loaded at start-up");
static_assert(inv::kSounds[0].slot == SE_BOMB05 && inv::kSounds[45].slot == SE_WARP);

}  // namespace

void SoundError(const char* text) { plat::ShowMessageBox(text, ""); }

int32_t InitSound() {
  const plat::AudioStep step = plat::AudioInit();
  if (step == plat::AudioStep::Ok) return 1;
  for (const InitStepText& row : kInitStepTexts) {
    if (row.step == step) {
      SoundError(row.text);
      break;
    }
  }
  return 0;
}

int32_t LoadSe(int32_t slot, const char* path) {
  if (!SlotValid(slot)) return -1;
  UnloadSe(slot);
  std::vector<uint8_t> bytes;
  if (path == nullptr || !plat::ReadWholeFile(path, plat::kMaxWavFileBytes, bytes)) {
    char text[512];
    std::snprintf(text, sizeof text, "[%s]のロードに失敗", path ? path : "");
    SoundError(text);
    return 0;
  }
  // A file that is no playable WAV is refused without a box; the slot stays
  // empty.
  if (!plat::AudioLoadWav(slot, bytes.data(), bytes.size())) return 0;
  return 1;
}

void LoadAllSe() {
  for (const inv::Sound& s : inv::kSounds) {
    char path[128];
    std::snprintf(path, sizeof path, "DATA/wav/%s", s.name);
    LoadSe(s.slot, path);
  }
}

void UnloadSe(int32_t slot) {
  if (!SlotValid(slot)) return;
  plat::AudioUnload(slot);
}

void StopSe(int32_t slot) {
  if (!SlotValid(slot)) return;
  plat::AudioStop(slot);
}

void PlaySe(int32_t slot, int32_t loop, int32_t /*secondary*/) {
  // Every effect plays at once over whatever sounds: the mixer has no queue
  // of primary segments. The play restarts the slot (an empty slot only
  // stops).
  if (!SlotValid(slot)) return;
  plat::AudioPlay(slot, loop != 0);
}

int32_t SeVolumeCentibels(int32_t volume) {
  if (volume == 0) return plat::kCentibelsSilent;
  const int64_t cb = (int64_t(volume) * 5 - 250) * 8;
  if (cb < plat::kCentibelsSilent) return plat::kCentibelsSilent;
  if (cb > plat::kCentibelsMax) return plat::kCentibelsMax;
  return int32_t(cb);
}

int32_t SetSeVolume(int32_t volume) {
  if (!plat::AudioSetMasterCentibels(SeVolumeCentibels(volume))) {
    plat::ShowMessageBox("VOLUME設定に失敗しました", "確認");
    return 0;
  }
  return 1;
}

void ReleaseSound() {
  plat::AudioStopAll();
  for (int32_t slot = 0; slot < SE_SLOT_COUNT; ++slot) UnloadSe(slot);
  plat::AudioClose();
}
