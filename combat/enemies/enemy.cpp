// Ordinary enemies: construction, drawing, damage, deaths and body contact.
#include "combat/enemies/enemy.h"

Enemy::Enemy(int32_t kind_, float x_, float y_, float angle_) noexcept {
  (void)angle_;
  kind = kind_;
  type = TASK_ENEMY;
  x = x_;
  y = y_;
}

void Enemy::Update() {}
void Enemy::Draw(SpriteBatch*) {}

void Enemy::SetParam(int32_t which, int32_t value) {
  switch (which) {
    case 1: state = value; break;
    case 2: variant = value; break;
    case 3: param = value; break;
    case 4: enemyClass = value; break;
    default: break;
  }
}

void Enemy::Damage(TaskEx* target, float amount) {
  if (target == nullptr) return;
  target->hp = target->hp > amount ? target->hp - amount : 0.0f;
}

void Enemy::CollidePlayer() {}

int PlayerOutsideRange(const TaskEx&, float) { return 0; }
