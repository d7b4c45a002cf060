#include "combat/large/enemy_m.h"

#include "combat/large/kinds.h"

EnemyM::EnemyM(int32_t kind_, float x_, float y_, int32_t link_) noexcept {
  kind = kind_;
  x = x_;
  y = y_;
  link = link_;
  type = TASK_ENEMY;
  state = STATE_NORMAL;
  counter = 100;
  counter2 = 200;
}

void EnemyM::Update() {}
void EnemyM::Draw(SpriteBatch*) {}
void EnemyM::CollidePlayer() {}
void EnemyM::Die() {}
bool EnemyM::Burn() { return false; }
void EnemyM::SpecialBonus() {}
void EnemyM::Wreck() {}
void EnemyM::Trails() {}
bool EnemyM::SideScroll() { return true; }
void EnemyM::WrapStage6() {}
void EnemyM::RemoveOffScreen() {}
void EnemyM::CountAge() {}
void EnemyM::DrawShadow(SpriteBatch*, float, float) const {}
void EnemyM::DrawGlow(SpriteBatch*) const {}

void SpecialBonusAnnouncement(const char*, int32_t, float, float) {}
