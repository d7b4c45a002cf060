// Map tiles and walls: one 32 x 32 tile of a spawn map (or, in stage 6 and
// the final escape, one of the three large set pieces) placed by a stage
// director from a row of its map. Tiles move down the field by their
// scene's rule; solid tiles are walls that destroy the ship, enemies and
// enemy shots running into them and absorb player shots.
//
//   TaskNew<StageBG2>(kTilePriority, tile, x, y, speed, colour);
//
// What a scene's tiles do is one row of kTileScenes (slot, solid set, box
// rules, motion, the sideways wrap of the wide stages and the collision
// rules); the directors of stages 2, 4, 5, 6 and the escape read it at
// creation through g_stageNo. The collision families take turns by
// g_stageFrame mod 4: 2 the ship, 1 enemies, 3 enemy shots; player shots on
// even frames (every frame in stage 4).
#pragma once
#include <cstdint>
#include <span>

#include "core/tasks/task.h"

inline constexpr float kTilePriority = 0.61f;

// How a scene's tiles move each update.
enum class TileMotion : int32_t {
  kNone,          // a scene without tiles: they only leave at the bottom
  kOwnSpeed,      // y += speed
  kParallax,      // y += speed; the box and the picture shift by the ship's parallax
  kTimed,         // y += speed for colour x 64 updates, then at rest (stage 5)
  kScroll,        // y += g_scrollSpeed (stage 6)
  kCrumble,       // y += speed; crumbles after frame 1000 (the escape)
};

// The tiles of one scene.
struct TileScene {
  int32_t scene;            // g_stageNo
  int32_t slot;             // texture slot of the tiles
  uint64_t solid;           // bit t: tile t collides
  float boxW, boxH;         // half sizes of an ordinary tile's wall box
  TileMotion motion;
  int32_t wraps;            // 1: x = originX + g_scrollX, kept in [wrapLeft, wrapRight]
  float wrapLeft, wrapRight, wrapStep;
  int32_t grazeShip;        // 1: the ship must overlap by more than 4 px on both axes
  int32_t shotsEveryFrame;  // 1: player shots tested every frame, else on even frames
  int32_t morePass;         // 1: the stage-5/6 kinds also pass walls
  int32_t countsTests;      // 1: each update of a solid tile adds 1 to g_tileTestCount
  int32_t largePieces;      // 1: tiles 32, 33 and 40 are the large set pieces
  int32_t centreBand;       // 1: the stage-6 rules (ship band, off-screen and piece gates)
  int32_t colourIsMoveTime; // 1: the colour argument is the move time in 64-frame steps
};

// A tile with its own box (and for the large pieces, its own picture).
struct TilePiece {
  int32_t tile;
  int32_t slot;             // -1: the scene's
  float boxW, boxH;
  float lift;               // y -= lift at creation
  int32_t randomTurn;       // 1: a random quarter turn plus a quarter
  float rect[4];            // source rectangle; all 0: the tile's cell
  float rectStepY;          // > 0: one of two pictures this far apart, by rand() % 2
};

std::span<const TileScene> TileScenes();
// The row of a scene; the inert row (nothing collides) for a scene without tiles.
const TileScene& TileSceneOf(int32_t scene);
// Whether tile t collides in the scene.
bool TileIsSolid(int32_t scene, int32_t tile);

class StageBG2 : public TaskEx {
 public:
  StageBG2(int32_t tile, float x, float y, float speed, int32_t colour) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;
  // The wall tests of this frame's collision family.
  void Collide();

  float scale = 1.0f;
  int32_t tile = 0;
  int32_t textureSlot = 0;
  int32_t colour = 255;
  float originX = 0.0f;
  float crumbleY = 0.0f;  // the escape: the height below which the tile crumbles
  int32_t solid = 1;      // 1: the tile collides (and shows its box in the debug display)

 private:
  const TileScene& Rules() const { return TileSceneOf(scene_); }
  void Wrap();
  void Crumble();
  void CollideShips(float left, float right, float top, float bottom);
  void CollideEnemies(float left, float right, float top, float bottom);
  void CollideEnemyShots(float left, float right, float top, float bottom);
  void CollidePlayerShots(float left, float right, float top, float bottom);

  int32_t scene_ = 0;  // g_stageNo at creation
};

// The box overlap the tiles and scenery share: strict on both axes. Adds 1
// to g_hitTestCount.
bool WallBoxesOverlap(float left, float right, float top, float bottom, const TaskInfo& other);
// The same with more than `margin` pixels of overlap on both axes.
bool WallBoxesOverlapBy(float left, float right, float top, float bottom, const TaskInfo& other, float margin);
