// Stage 6: down a wide trench, 1280 pixels across (the ship scrolls it
// sideways through g_scrollX). A scripted scroll speed races and crawls; a
// spawn map brings a row of tiles, enemies and scenery every 32 pixels of
// scrolling, and its boss cell brings the boss (10008): the director sets
// PHASE_BOSS itself, the spawner's boss request is not used. The director
// draws five parallax layers of 64-pixel cells; StageBG6, which it creates,
// draws the tile layer above them.
//
// StageBG6 lives on into stage 7: stage 6's hand-over deletes no
// TASK_BACKGROUND, so the layer (the one task of kind 0 at 0.39 of type
// TASK_BACKGROUND, TaskFind<StageBG6>(TASK_BACKGROUND, 0)) keeps drawing its
// map from slot 15 under stage 7 until its map top is reached or stage 7
// deletes the background tasks.
#pragma once
#include <cstdint>

#include "scenes/front/scene.h"
#include "scenes/stages/map_ground.h"

// The stage's frames.
inline constexpr uint32_t kStage6RowsFrom = 501;      // map rows from this frame on
inline constexpr uint32_t kStage6RowsTo = 49999;
inline constexpr uint32_t kStage6CoreFrame = 9000;    // the sinking core
inline constexpr uint32_t kStage6WarningFrame = 14300;
inline constexpr float kStage6StartSpeed = 8.0f;
inline constexpr float kStage6ShipY = 400.0f;
// Map cells that are no tile.
inline constexpr int32_t kStage6EmptyCell = 2;
inline constexpr int32_t kStage6BossCell = 24;

inline constexpr int32_t kStage6Columns = 40;
inline constexpr int32_t kStage6LayerColumns = 22;

class Stage6 : public Scene {
 public:
  explicit Stage6(int32_t mode) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // What one map cell becomes at x (the cell's centre in the field, before
  // g_scrollX); public for the tests of the cell table.
  void SpawnCell(int32_t value, float x);

  float layerY[5] = {};
  float scrollOffset = 0.0f;  // pixels scrolled within the current map row
  float bgScaleX = 1.0f;
  float bgScaleY = 1.0f;
  float shadowEdge = 0.0f;    // the ship casts no shadow once this is below it
  MapGround<1000, kStage6Columns> spawnMap;  // mapRow counts down from the row count

 private:
  void SpawnRow();
  void EndOfUpdate();
};

class StageBG6 : public TaskEx {
 public:
  explicit StageBG6(int32_t kind) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  int32_t brightness = 255;
  // The tile map: scrolls 0.2 px a frame faster than the field, drawn only
  // while more than 16 rows are left above the screen.
  MapGround<120, kStage6LayerColumns> ground;
};
