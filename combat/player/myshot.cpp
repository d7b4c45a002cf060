#include "combat/player/myshot.h"

MyShot::MyShot(int32_t k, float px, float py, float sp, int32_t p, float) noexcept {
  kind = k;
  type = k >= 50 ? TASK_DECOR : TASK_MYSHOT;
  x = px;
  y = py;
  speed = sp;
  param = p;
}
void MyShot::Update() {}
void MyShot::Draw(SpriteBatch*) {}
void MyShot::HitTest() {}
