#include "combat/enemies/caution.h"

Caution::Caution(int32_t cautionKind, int32_t px, int32_t py) noexcept {
  kind = cautionKind;
  type = TASK_CAUTION;
  x = static_cast<float>(px);
  y = static_cast<float>(py);
}

void Caution::Update() {}
void Caution::Draw(SpriteBatch*) {}
