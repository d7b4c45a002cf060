/*
 * Turns how long an enemy survived into a score factor; the boss path stores that factor in
 * g_bossStartFrame and applies it from there, so the start frame is gone after the call.
 */
#include "combat/large/multiplier.h"

#include <cstdio>

#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "core/text/message.h"

int32_t AgeKillMultiplier(int32_t onScreenAge) { return 16 - onScreenAge / 10; }

int32_t BossKillMultiplier() {
  // The fight's length as a signed difference: the start frame may lie ahead.
  const auto elapsed = static_cast<int32_t>(g_stageFrame - static_cast<uint32_t>(g_bossStartFrame));
  // Up to 2099 elapsed frames give 16 or more, 3499 give 2, and from 3500 on the result earns no
  // bonus.
  return 36 - elapsed / 100;
}

int32_t ApplyKillMultiplier(int32_t& stored, int32_t& scoreValue, float x, float popupY) {
  if (stored <= 1) return 1;
  if (stored > kMaxKillMultiplier) stored = kMaxKillMultiplier;
  scoreValue *= stored;
  char text[16];
  std::snprintf(text, sizeof text, "x%d", static_cast<int>(stored));
  TaskNew<message>(0.8f, MSG_STYLE_COMBO, text, x, popupY, 0, 1);
  return stored;
}

int32_t ApplyBossKillMultiplier(int32_t& scoreValue, float x, float popupY) {
  if (g_stagePhase != PHASE_NO_CONTROL) g_stagePhase = PHASE_BOSS_DESTROYED;
  g_bossStartFrame = BossKillMultiplier();
  return ApplyKillMultiplier(g_bossStartFrame, scoreValue, x, popupY);
}
