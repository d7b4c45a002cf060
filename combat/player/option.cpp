#include "combat/player/option.h"

option::option(int32_t k, float px, float py, int32_t i) noexcept {
  kind = k;
  type = TASK_OPTION;
  x = px;
  y = py;
  index = i;
}
void option::Update() {}
void option::Draw(SpriteBatch*) {}
void option::Damage(float) {}
void option::Heal(int32_t) {}
void option::Remove() { kind = OPTION_REMOVED; }
void option::LevelUp() {}
void option::UpdatePod() {}
void option::UpdateBooster() {}
void option::UpdateBonus() {}
void option::Explode(float, float, float) {}
