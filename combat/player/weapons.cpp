#include "combat/player/player.h"

void Player::PowerUp(int32_t, int32_t) {}
