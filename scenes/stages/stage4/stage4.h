// Stage 4's director: a field 960 px wide that scrolls sideways with the
// ship (g_scrollX). The stage opens with a boosted dash, brakes to a slow
// scroll over the two-layer ground (StageBG4_2), sends eleven formations of
// floating pieces (StageBG4, the lowest of each a wall) with their escorts,
// lays the wall and hatch map, pays a special bonus and brings the boss.
// Its title modes draw the scrolling background of the title screen: two
// copies of one picture scrolling down, faded in from black (mode 0) or at
// full brightness (mode 77).
#pragma once
#include <cstdint>

#include "scenes/front/scene.h"
#include "scenes/stages/map_ground.h"

class Stage4 : public Scene {
 public:
  explicit Stage4(int32_t mode) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;
  void SetFullBrightness() { brightness = 255; }

  // One formation of floating pieces and escorts centred on x.
  static void Formation(float x);
  // The next map row's walls, hatches and enemies (none once row 1 is laid).
  void LayMapRow();

  float scrollA = 256.0f;
  float scrollB = -256.0f;
  float scaleX = 1.4f;
  float scaleY = 1.0f;
  int32_t endUpdate = 0;  // a timeline event ended this update
  MapGround<100, 30> walls;
};

// The frames of the stage's timeline that others read.
inline constexpr uint32_t kStage4BrakeFrom = 301;
inline constexpr uint32_t kStage4MapFrom = 6301;
inline constexpr uint32_t kStage4MapTo = 13799;
inline constexpr uint32_t kStage4MapEvery = 63;
inline constexpr uint32_t kStage4WarningFrame = 13600;
inline constexpr uint32_t kStage4BossFrame = 14200;
inline constexpr int32_t kStage4SpecialStart = 100;
inline constexpr int32_t kStage4SpecialCount = 130;
// The map cells that are no wall.
inline constexpr int32_t kStage4Empty = 40;
inline constexpr int32_t kStage4Hatch = 61;
inline constexpr int32_t kStage4MapEnemy = 62;

// The ground: a far and a near layer of repeated 96 px cells, the near one
// animated, that scroll down and slide sideways with the field.
class StageBG4_2 : public TaskEx {
 public:
  StageBG4_2(int32_t kind, float width, float height, float speed, int32_t slot) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  float width = 96.0f;
  float height = 96.0f;
  float scale = 1.0f;
  int32_t brightness = 255;
  int32_t textureSlot = 9;
};

// One floating piece of a formation, at one of four depths; the nearest
// (layer 0) is a wall that destroys the ship and enemies running into it and
// stops their shots.
class StageBG4 : public TaskEx {
 public:
  StageBG4(int32_t layer, float x, float y, float speed, int32_t colour) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;
  void Collide();

  float scale = 1.0f;
  int32_t brightness = 255;
  int32_t textureSlot = 6;
  float originX = 0.0f;
  float originY = 0.0f;
};
inline constexpr float kStage4PieceBox = 80.0f;
