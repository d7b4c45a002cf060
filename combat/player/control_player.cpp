#include "combat/player/control_player.h"

ControlPlayer::ControlPlayer(int32_t) noexcept { type = TASK_CONTROL_PLAYER; }
void ControlPlayer::Update() {}
void ControlPlayer::Draw(SpriteBatch*) {}
void ControlPlayer::AddLife() { ++lives; }
void ControlPlayer::LoseLife() {
  if (lives > 0) --lives;
}
void ControlPlayer::UpdateLetterbox() {}
void ControlPlayer::UpdatePhase() {}
void ControlPlayer::ShipLost(TaskEx*) {}
void ControlPlayer::DrawLetterbox(SpriteBatch*) const {}
void ControlPlayer::DrawLives(SpriteBatch*) const {}
void ControlPlayer::DrawDebug(SpriteBatch*) const {}
