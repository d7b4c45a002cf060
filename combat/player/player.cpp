#include "combat/player/player.h"

Player::Player(float px, float py, float sp, uint32_t maxEnergy, int32_t mode, int32_t level,
               int32_t variant) noexcept {
  type = TASK_PLAYER;
  kind = 0;
  x = px;
  y = py;
  speed = sp;
  shipVariant = variant;
  maxHp = static_cast<float>(maxEnergy);
  hp = mode == PLAYER_START_ENTRY ? 1.0f : maxHp;
  shotLevel = missileLevel = laserLevel = level;
}

void Player::Update() {}
void Player::Draw(SpriteBatch*) {}
void Player::Damage(float) {}
void Player::SetPosition(float px, float py) {
  x = px;
  y = py;
}
void Player::Move(float, float) {}
void Player::MoveBy(float dx, float dy) {
  x += dx;
  y += dy;
}
void Player::AutoFly() {}
void Player::Recharge() {}
void Player::Shake() {}
void Player::SetShadowMode(int32_t mode) { shadowMode = mode; }
void Player::AddShadowScale(float delta) { shadowScale += delta; }
float Player::HistoryX(int32_t i) const { return historyX[i & (kPlayerHistory - 1)]; }
float Player::HistoryY(int32_t i) const { return historyY[i & (kPlayerHistory - 1)]; }
int32_t Player::HistoryIndex() const { return counter2; }
void Player::OptionLost(int32_t) {}
void Player::OptionRestored(int32_t) {}
int32_t Player::GetFormation() const { return formation; }
int32_t Player::GetShotLevel() const { return shotLevel; }
