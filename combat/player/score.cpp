#include "combat/player/score.h"

Score::Score() noexcept { type = TASK_SCORE; }
void Score::Update() {}
void Score::Draw(SpriteBatch*) {}
void Score::AddPoints(uint32_t, int32_t, float, float) {}
void Score::Count(int32_t) {}
void Score::GetStats(StageStats*) const {}
void Score::ResetStats() {}
void Score::PayComboBonus(int32_t) {}
uint32_t ComboBonus(int32_t, int32_t) { return 0; }
