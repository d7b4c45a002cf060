#include "combat/player/item.h"

Item::Item(float px, float py, float) noexcept {
  type = TASK_ITEM;
  x = px;
  y = py;
}
void Item::Update() {}
void Item::Draw(SpriteBatch*) {}
bool Item::CollidePlayer() { return false; }
