// Movement of kinds 80-224: ground turrets and tanks, the layered
// structure, the stage-2 boss's pieces, the set piece's turret and the
// background battleship. (They stand still for now.)
#include "combat/enemies/enemy.h"

bool Enemy::MoveGround(Frame& f) {
  (void)f;
  return true;
}
