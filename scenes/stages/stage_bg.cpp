#include "scenes/stages/stage_bg.h"

StageBG::StageBG(int32_t k, float px, float py, float s, int32_t c) noexcept {
  type = TASK_BACKGROUND;
  kind = k;
  x = px;
  y = py;
  speed = s;
  colour = c;
}
void StageBG::Update() {}
void StageBG::Draw(SpriteBatch*) {}
