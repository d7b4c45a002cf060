#include "combat/player/lifebar.h"

LifeBar::LifeBar(int32_t k) noexcept {
  kind = k;
  type = TASK_LIFEBAR;
}
void LifeBar::Update() {}
void LifeBar::Draw(SpriteBatch*) {}
void LifeBar::UpdatePlayer() {}
void LifeBar::UpdateBoss() {}
