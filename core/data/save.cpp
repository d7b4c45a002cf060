// The save file: its 24-byte layout, the check word, loading and saving.
#include "core/data/save.h"

#include <vector>

#include "core/state/globals.h"
#include "platform/system.h"

namespace {

constexpr int32_t kVolumeMin = 0;
constexpr int32_t kVolumeMax = 100;

uint32_t Word(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void PutWord(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// Set when the save file was there but could not be read (no right to
// read it): the file still holds the player's values, which the defaults
// must not replace.
bool g_saveUnreadable = false;

void SetGlobals(const SaveValues& v) {
  g_hiScore = v.hiScore;
  g_stageReached = v.stageReached;
  g_extraLives = v.extraLives;
  g_hardCleared = v.hardCleared;
  g_volume = v.volume;
}

}  // namespace

uint32_t SaveCheckWord(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
  return (w0 + w1 + w2 + w3 - kSaveCheckAddend) * kSaveCheckMultiplier;
}

void EncodeSave(const SaveValues& v, uint8_t out[kSaveFileSize]) {
  const uint32_t w[4] = {v.hiScore, uint32_t(v.stageReached), uint32_t(v.extraLives), uint32_t(v.hardCleared)};
  for (int i = 0; i < 4; ++i) PutWord(out + 4 * i, w[i]);
  PutWord(out + 16, SaveCheckWord(w[0], w[1], w[2], w[3]));
  PutWord(out + 20, uint32_t(v.volume));
}

bool ParseSave(const uint8_t* bytes, size_t n, SaveValues* out) {
  if (!bytes || n < kSaveFileSize) return false;
  uint32_t w[6];
  for (int i = 0; i < 6; ++i) w[i] = Word(bytes + 4 * i);
  if (SaveCheckWord(w[0], w[1], w[2], w[3]) != w[4]) return false;
  out->hiScore = w[0];
  out->stageReached = int32_t(w[1]);
  out->extraLives = int32_t(w[2]);
  out->hardCleared = int32_t(w[3]);
  out->volume = int32_t(w[5]);
  return true;
}

void LoadData(const char* path) {
  std::vector<uint8_t> bytes;
  // Only a regular file of at most 24 bytes is read; anything longer (or no
  // file at all: a folder, a FIFO, a device) is no save file of this game.
  const plat::ReadResult read = plat::ReadFile(path, kSaveFileSize, bytes);
  g_saveUnreadable = read == plat::ReadResult::OpenFailed;
  if (read == plat::ReadResult::Missing || read == plat::ReadResult::OpenFailed) {
    SetGlobals(SaveValues{});
    return;
  }
  SaveValues v;
  if (read != plat::ReadResult::Ok || !ParseSave(bytes.data(), bytes.size(), &v)) {
    plat::ShowMessageBox("データチェック不正。デフォルト値にて再設定します", "確認");
    v = SaveValues{};
  }
  // The check word does not cover the volume, and the sound mixer only
  // knows 0..100.
  if (v.volume < kVolumeMin) v.volume = kVolumeMin;
  if (v.volume > kVolumeMax) v.volume = kVolumeMax;
  SetGlobals(v);
}

bool SaveData(const char* path) {
  SaveValues v;
  v.hiScore = g_hiScore;
  v.stageReached = g_stageReached;
  v.extraLives = g_extraLives;
  v.hardCleared = g_hardCleared;
  v.volume = g_volume;
  uint8_t bytes[kSaveFileSize];
  EncodeSave(v, bytes);
  const bool saved =
      path && !g_saveUnreadable && plat::WriteFileAtomic(path, bytes, sizeof bytes) == plat::WriteResult::Ok;
  if (!saved) plat::ShowMessageBox("予期しないエラーです。書き込みモードに失敗しました。セーブできまへん", "確認");
  return saved;
}

int RemoveStaleSaveTemporaries(const char* path) { return plat::RemoveStaleTemporaries(path); }
