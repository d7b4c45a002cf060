// Sound effects over the platform mixer: 50 slots loaded from WAV files at
// start-up, restarted on every play, under one master volume.
#include "core/audio/sound.h"

#include <cstdio>
#include <vector>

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

// The effects of the start-up, in slot order ("DATA/wav/a-<name>.wav").
struct SeFile {
  int32_t slot;
  const char* name;
};
constexpr SeFile kSeFiles[] = {
    {SE_BOMB05, "Bomb05"},       {SE_MYSHOT02, "Myshot02"},    {SE_BOMB01, "Bomb01"},
    {SE_PAUSE, "pause"},         {SE_CHG6, "CHG6"},            {SE_MYSHOT04, "Myshot04"},
    {SE_YUUDOU2, "yuudou2"},     {SE_LASER, "laser"},          {SE_BOMB02, "Bomb02"},
    {SE_GET, "Get"},             {SE_KASOKU, "kasoku"},        {SE_UP, "up"},
    {SE_BONUS, "bonus"},         {SE_KINKIN, "kinkin"},        {SE_MESSAGE, "message"},
    {SE_ASIOTO, "asioto"},       {SE_CHG5, "CHG5"},            {SE_ONEUP, "oneUP"},
    {SE_BOMB06, "Bomb06"},       {SE_CAUTION, "caution"},      {SE_MM_GUN10, "mm-gun10"},
    {SE_MM_SHOOT18, "mm-shoot18"}, {SE_MM_POWER11, "mm-power11"}, {SE_MK_DASH, "mk-dash"},
    {SE_OPT_OFF, "opt-off"},     {SE_LLOCK, "llock"},          {SE_DASH1, "dash1"},
    {SE_PON1, "pon1"},           {SE_LOCKON, "lockon"},        {SE_LLASER, "llaser"},
    {SE_ALART, "alart"},         {SE_TARGET, "target"},        {SE_TARGET_2, "target-2"},
    {SE_SELECT, "select"},       {SE_OPT_HIT, "opt-hit"},      {SE_OPT_ON, "opt-on"},
    {SE_OPT_ON2, "opt-on2"},     {SE_LOGO, "logo"},            {SE_HIT1, "hit1"},
    {SE_CHG4, "CHG4"},           {SE_TARGET_3, "target-3"},    {SE_CRASH, "crash"},
    {SE_LASER_1, "Laser-1"},     {SE_LASER_2, "Laser-2"},      {SE_SHUTT, "shutt"},
    {SE_WARP, "warp"},
};
static_assert(sizeof(kSeFiles) / sizeof(kSeFiles[0]) == 46, "46 effects are loaded at start-up");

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
  for (const SeFile& f : kSeFiles) {
    char path[128];
    std::snprintf(path, sizeof path, "DATA/wav/a-%s.wav", f.name);
    LoadSe(f.slot, path);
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
