// The save file "Sdata.dat": six little-endian 32-bit words, read once at
// start-up and written once at the end of a normal shut-down.
//
//   word 0  g_hiScore       (u32)      default 500000
//   word 1  g_stageReached  (i32)      default 111
//   word 2  g_extraLives    (i32)      default 112
//   word 3  g_hardCleared   (i32)      default 0
//   word 4  check word over words 0-3 (u32)
//   word 5  g_volume        (i32)      default 20; not covered by the check
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr const char* kSaveFileName = "Sdata.dat";
inline constexpr size_t kSaveFileSize = 24;

// The check word: (w0 + w1 + w2 + w3 - kSaveCheckAddend) * kSaveCheckMultiplier,
// all in unsigned 32-bit arithmetic with wrap-around.
inline constexpr uint32_t kSaveCheckAddend = 0x4B564C48u;
inline constexpr uint32_t kSaveCheckMultiplier = 0x9E3779B1u;

struct SaveValues {
  uint32_t hiScore = 500000;
  int32_t stageReached = 111;
  int32_t extraLives = 112;
  int32_t hardCleared = 0;
  int32_t volume = 20;
};

uint32_t SaveCheckWord(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3);

// The 24 bytes of a save file holding v.
void EncodeSave(const SaveValues& v, uint8_t out[kSaveFileSize]);

// Reads the values of a save file's bytes. False when the file is shorter
// than 24 bytes or its check word does not match; *out is untouched then.
// Bytes after the 24th are ignored. The volume is taken as stored.
bool ParseSave(const uint8_t* bytes, size_t n, SaveValues* out);

// Sets the five saved globals from the file: its defaults when there is no
// file or it cannot be opened (silently), or when it fails its check, is
// longer than 24 bytes or is no regular file (with the box
// "データチェック不正。デフォルト値にて再設定します" / "確認"). At most 25
// bytes are read. The volume is kept within 0..100. A file that is there but
// cannot be opened is remembered: SaveData then leaves it alone.
void LoadData(const char* path = kSaveFileName);

// Writes the five saved globals; true when they were saved. The old file is
// replaced only by a complete new one (a link is written through to its
// target). Nothing is written, and the box
// "予期しないエラーです。書き込みモードに失敗しました。セーブできまへん" / "確認"
// is shown, when the write fails, when the file is read-only, or when
// LoadData found a file it could not read (it keeps the values it holds).
bool SaveData(const char* path = kSaveFileName);

// Removes temporary save files left by a run that ended inside SaveData.
// Only while the single-instance lock is held. Returns how many it removed.
int RemoveStaleSaveTemporaries(const char* path = kSaveFileName);
