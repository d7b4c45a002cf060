// Movement of kinds 300-803: background craft, debris, the stage-5 chain
// formation, the ground kinds of stages 4 and 6, the wall bouncer and the
// stage-5 boss's weapons. (They stand still for now.)
#include "combat/enemies/enemy.h"

bool Enemy::MoveBackground(Frame& f) {
  (void)f;
  return true;
}
