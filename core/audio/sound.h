// Sound effects: 50 slots of WAV sounds loaded at start-up, played by any
// task, at the master volume of the title menu.
#pragma once
#include <cstdint>

enum SeId : int32_t {
  SE_BOMB05 = 1,
  SE_MYSHOT02 = 2,
  SE_BOMB01 = 3,
  SE_PAUSE = 4,
  SE_CHG6 = 5,
  SE_MYSHOT04 = 6,
  SE_YUUDOU2 = 7,
  SE_LASER = 8,
  SE_BOMB02 = 9,
  SE_GET = 10,
  SE_KASOKU = 11,
  SE_UP = 12,
  SE_BONUS = 13,
  SE_KINKIN = 14,
  SE_MESSAGE = 15,
  SE_ASIOTO = 16,
  SE_CHG5 = 18,
  SE_ONEUP = 19,
  SE_BOMB06 = 21,
  SE_CAUTION = 22,
  SE_MM_GUN10 = 23,
  SE_MM_SHOOT18 = 24,
  SE_MM_POWER11 = 25,
  SE_MK_DASH = 26,
  SE_OPT_OFF = 27,
  SE_LLOCK = 28,
  SE_DASH1 = 29,
  SE_PON1 = 30,
  SE_LOCKON = 31,
  SE_LLASER = 32,
  SE_ALART = 33,
  SE_TARGET = 34,
  SE_TARGET_2 = 35,
  SE_SELECT = 36,
  SE_OPT_HIT = 37,
  SE_OPT_ON = 38,
  SE_OPT_ON2 = 39,
  SE_LOGO = 40,
  SE_HIT1 = 41,
  SE_CHG4 = 42,
  SE_TARGET_3 = 43,
  SE_CRASH = 44,
  SE_LASER_1 = 45,
  SE_LASER_2 = 46,
  SE_SHUTT = 47,
  SE_WARP = 48,
  SE_SLOT_COUNT = 50,
};

// Opens the sound output. Returns 1 on success, 0 after the failing step
// showed its box.
int32_t InitSound();
// Loads one slot from a WAV file. 1 loaded, 0 failed, -1 slot out of range.
// A file that is missing, no regular file or longer than
// plat::kMaxWavFileBytes shows "[path]のロードに失敗" (empty caption).
int32_t LoadSe(int32_t slot, const char* path);
// The 46 effects of the start-up, in slot order.
void LoadAllSe();
void UnloadSe(int32_t slot);
void StopSe(int32_t slot);
// Plays a slot from its start (a playing sound of the slot restarts).
void PlaySe(int32_t slot, int32_t loop, int32_t secondary);
// Master volume of the effects, 0..100 (50 = 0 dB, 100 = +20 dB, 0 = silent).
int32_t SetSeVolume(int32_t volume);
// The master volume of a volume setting in hundredths of a decibel:
// 40 v - 2000 (v = 0 is silence, -10000).
int32_t SeVolumeCentibels(int32_t volume);
// A message box with the text, an empty caption and no owner.
void SoundError(const char* text);
void ReleaseSound();
