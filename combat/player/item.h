// The power-up item that destroyed large enemies, bosses and some scenery
// objects drop: it drifts along its angle, comes back toward the ship once it
// leaves the screen, alternates its kind on the easy difficulty and fades out
// after 1000 updates.
//
//   TaskNew<Item>(0.65f, x, y, AimAngleToShip);
#pragma once
#include <cstdint>

#include "core/tasks/task.h"

// Value of cell.
enum ItemKind : int32_t {
  ITEM_WEAPON = 0,  // raises shot, missile and laser level
  ITEM_SHIELD = 2,  // refills the energy and adds shield charges
};

inline constexpr float kItemPriority = 0.65f;

class Item : public TaskEx {
 public:
  // angle: the direction of the first drift, radians.
  Item(float x, float y, float angle) noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;
  // The pickup test; true when the item was taken (and deleted).
  bool CollidePlayer();

  float vx = 0.0f;
  float vy = 0.0f;
};
