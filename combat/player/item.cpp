// The power-up item.
#include "combat/player/item.h"

#include <cmath>

#include "combat/player/player.h"
#include "core/audio/sound.h"
#include "core/data/sheets/player.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

constexpr int32_t kEasyTurnEvery = 90;  // updates between two kinds on the easy difficulty
constexpr int32_t kFadeAfter = 1000;    // age at which the item starts to fade

bool Outside(float x, float y) { return x >= kScreenW || x < 0.0f || y >= kScreenH || y < 0.0f; }

}  // namespace

Item::Item(float px, float py, float a) noexcept {
  type = TASK_ITEM;
  x = px;
  y = py;
  hitW = 16.0f;
  hitH = 16.0f;
  speed = 2.0f;
  // Items come out as weapon items; the easy difficulty alternates them.
  cell = ITEM_WEAPON;
  hp = 1.0f;
  maxHp = 1.0f;
  alpha = 255;
  counter = 0;
  counter2 = 0;
  vx = 2.0f * std::cos(a);
  vy = 2.0f * std::sin(a);
}

bool Item::CollidePlayer() {
  for (Player& ship : TasksOf<Player>(TASK_PLAYER)) {
    if (ship.state == STATE_PLAYER_DOWN) return false;
    TaskInfo info;
    ship.GetInfo(&info);
    if (!TaskHitTest(*this, info)) continue;
    PlaySe(SE_GET, 0, 1);
    if (cell == ITEM_WEAPON) {
      ship.PowerUp(POWER_SHOT, 1);
      ship.PowerUp(POWER_MISSILE, 1);
      ship.PowerUp(POWER_LASER, 1);
    } else if (cell == ITEM_SHIELD) {
      ship.PowerUp(POWER_SHIELD, 255);
    }
    Delete();
    return true;
  }
  return false;
}

void Item::Update() {
  if (CollidePlayer()) return;
  if (Outside(x, y)) {
    // Off the screen it comes back toward the ship (the middle while the
    // ship is down); with no ship it is gone.
    TaskInfo ship;
    if (!ShipInfo(&ship)) {
      Delete();
      return;
    }
    const bool down = ship.state == STATE_PLAYER_DOWN;
    const float a = AimAngle(x, y, down ? 320.0f : ship.x, down ? 240.0f : ship.y);
    vx = speed * std::cos(a);
    vy = speed * std::sin(a);
  }
  x += vx;
  y += vy;
  if (g_difficulty == DIFF_EASY && ++counter >= kEasyTurnEvery) {
    counter = 0;
    cell += 2;
    if (cell > ITEM_SHIELD) cell = ITEM_WEAPON;
  }
  if (++counter2 > kFadeAfter) {
    alpha = static_cast<uint8_t>(alpha - 1);
    if (alpha == 0) Delete();
  }
}

void Item::Draw(SpriteBatch* sprite) {
  DrawSprite(sprite, TEX_PLAYER, RegionRect(sheets::player1::kItemsWeaponSpareShield, cell), 16.0f, 16.0f, x, y,
             Argb(alpha));
}
