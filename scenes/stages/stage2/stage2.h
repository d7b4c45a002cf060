// Stage 2: a fast run over an occupied city. A repeating ground map, a wall
// map laid down row by row as wall tiles from frame 3881 on, side walls in
// four depth layers while the screen edges kill the ship (frames 4001-8899),
// warning signs, a hidden special bonus, the boss and the hand-over to
// stage 3.
#pragma once
#include <cstdint>

#include "scenes/front/scene.h"
#include "scenes/stages/map_ground.h"

// The frames of the stage's middle part.
inline constexpr uint32_t kStage2WallsFrom = 3881;     // wall rows, one each 6 frames after this
inline constexpr uint32_t kStage2EdgesFrom = 4001;     // side walls drawn, screen edges lethal
inline constexpr uint32_t kStage2SideWallsTo = 7899;   // last frame the side walls are drawn
inline constexpr uint32_t kStage2EdgesTo = 8899;       // last frame the edges are lethal
inline constexpr int32_t kStage2SpecialCount = 368;    // the special counter that pays at 3950
inline constexpr float kStage2EdgeLeft = 32.0f;
inline constexpr float kStage2EdgeRight = 608.0f;

class Stage2 : public Scene {
 public:
  explicit Stage2(int32_t mode) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  MapGround<150, 22> ground;   // drawn, endless
  MapGround<1000, 22> walls;   // read one row at a time, from the last row up to row 1
  float layerOffset[4] = {};   // the side-wall layers' scroll within a cell
  int32_t endUpdate = 0;       // a timeline event ended this update

 private:
  void LayWallRow();
  void EdgesKill() const;
  void DrawSideWalls(SpriteBatch* sprite) const;
};

// The wall tile's priority (some tiles lie over the others) and its speed.
float Stage2TilePriority(int32_t tile);
float Stage2TileSpeed(int32_t tile);
