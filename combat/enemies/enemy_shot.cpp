#include "combat/enemies/enemy_shot.h"

EnemyShot::EnemyShot(int32_t shotKind, float px, float py, float, float shotSpeed, int32_t timer, float) noexcept {
  kind = shotKind;
  type = TASK_ENEMYSHOT;
  x = px;
  y = py;
  speed = shotSpeed;
  counter2 = timer;
}

void EnemyShot::Update() {}
void EnemyShot::Draw(SpriteBatch*) {}
void EnemyShot::CollidePlayer() {}
EnemyShotMargins EnemyShotMarginsNow() { return {0.0f, 0.0f}; }
