// The kill-speed multiplier: the quicker a large enemy or boss is shot down,
// the more its points are multiplied (up to 16), shown in a "x%d" pop-up.
#pragma once
#include <cstdint>

inline constexpr int32_t kMaxKillMultiplier = 16;

// 16 - onScreenAge / 10 (integer division, towards zero).
int32_t AgeKillMultiplier(int32_t onScreenAge);
// 36 - (g_stageFrame - g_bossStartFrame) / 100, the difference taken as a
// signed 32-bit value: a start frame in the future counts as a quick kill.
int32_t BossKillMultiplier();

// Applies a multiplier already stored in `stored`: when it is above 1 it is
// clamped to 16 (in `stored` too), `scoreValue` is multiplied by it and a
// style-0 pop-up "x<m>" appears at (x, popupY) (duration 0, centred,
// priority 0.8). At 1 or less nothing changes. Returns the value applied
// (1 when nothing was).
int32_t ApplyKillMultiplier(int32_t& stored, int32_t& scoreValue, float x, float popupY);

// The boss rule in one call (also the rule of the ordinary enemy kind 206):
// g_stagePhase becomes PHASE_BOSS_DESTROYED unless it is PHASE_NO_CONTROL,
// g_bossStartFrame takes the boss multiplier, which then multiplies
// scoreValue with the pop-up at (x, popupY).
int32_t ApplyBossKillMultiplier(int32_t& scoreValue, float x, float popupY);
