// Scenery objects: the scripted scenery, obstacle and prop pieces that
// stages and endings place on the field (hatches and bars, debris, cloud
// banks and background ships, streaks, pictures and their glows, flashes,
// the sliding shutter chains, the escape's floating wreck, rockets, the
// final fight's invisible attractors, boss beams, flying debris).
//
//   TaskNew<Object>(priority, OBJ_HATCH, x, y, 1.0f);
//
// Every object is a task of type TASK_DECOR, so player shots never take it
// for an enemy; it runs its own contact test against the ship, enemies,
// enemy shots and player shots. enemyClass switches that test off (1, 4,
// 10-19: pure decoration) or makes the object a deadly obstacle. The kind
// chooses everything else: its row of the kind table (picture, scale, box,
// hit points, class, speed and its own construction and update steps). The
// last constructor argument is a scale for most kinds and a parameter for a
// few (the shutter's link number, the rockets' size).
#pragma once
#include <cstdint>

#include "core/tasks/task.h"

enum ObjectKind : int32_t {
  OBJ_HATCH = 651,
  OBJ_BAR = 652,
  OBJ_DEBRIS = 653,
  OBJ_CLOUD_BANK = 654,
  OBJ_SHIP = 655,
  OBJ_STREAK_DOWN = 656,
  OBJ_PARALLAX_PANEL = 657,
  OBJ_TUMBLER = 660,
  OBJ_BACKDROP = 661,
  OBJ_WRECK_PICTURE = 662,
  OBJ_WRECK_GLOW = 663,
  OBJ_ALARM_FLASH = 664,
  OBJ_SHUTTER_RIGHT = 665,
  OBJ_SHUTTER_LEFT = 666,
  OBJ_FLOATER = 667,
  OBJ_WRECK_GLOW_BIG = 668,
  OBJ_ROCKET = 669,
  OBJ_FLYBY = 670,
  OBJ_TITLE_PICTURE = 671,
  OBJ_WHITE_FLASH = 672,
  OBJ_ATTRACTOR = 673,
  OBJ_ROCKET_B = 674,
  OBJ_STREAK_UP = 690,
  OBJ_BOSS_BEAM_V = 695,
  OBJ_BOSS_BEAM_H = 696,
  OBJ_FLY_DEBRIS = 697,
  OBJ_ESCAPE_BEAM = 698,
  OBJ_ESCAPE_LABEL = 699,
};

// The flame styles of the rockets (Object::mode).
enum ObjectMode : int32_t {
  OBJ_MODE_PLAIN = 2,
  OBJ_MODE_ANCHORED = 6,     // kinds 663/668 following their picture; 655 exploding
  OBJ_MODE_FLAME = 15,       // a flame under the sprite
  OBJ_MODE_LONG_FLAME = 74,  // a flame stretched below
};

class Object : public TaskEx {
 public:
  Object(int32_t kind, float x, float y, float scale) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // The contact test, run first in every update.
  void Collide();
  // Whether the contact test runs: the object is an obstacle, not decoration.
  bool Solid() const noexcept;
  // Hit points down; at 0 the object is destroyed.
  void Damage(float amount);
  // 1 when the box overlaps the box of any map tile, else 0 (side is not read).
  static int32_t TouchesWall(float left, float right, float top, float bottom, int32_t side);

  int32_t delay = 0;        // frames to the next release / the start delay of a shutter link
  int32_t scoreValue = 100;
  int32_t animTimer = 0;
  int32_t animCell = 0;
  int32_t mode = OBJ_MODE_PLAIN;
  int32_t enemyClass = 0;   // 1, 4, 10-19: no contact; 2: no points; 0, 10: counted as escaped
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float homeX = 0.0f;       // base position in the side-scrolling stages; velocity of kinds 660, 670, 673
  float homeY = 0.0f;
  int32_t textureSlot = 0;
  int32_t shadowMode = 0;   // 2: a drop shadow
  int32_t brightness = 255;

  void SetRect(float left, float top, float right, float bottom);

 private:
  // A player shot struck the hatch: 4 px away from the side it struck.
  void PushHatch(const TaskInfo& shot);
  // The scroll or the ship's push sideways.
  void SidewaysFollow();
  // Off the screen: deleted (and counted as escaped by its class).
  void LeaveScreen();
};
