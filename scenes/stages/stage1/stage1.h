// Stage 1: the launch from the carrier over a folding floor under the
// clouds, its timeline up to the boss request, and the carrier itself.
#pragma once
#include <cstdint>

#include "scenes/front/scene.h"
#include "scenes/stages/map_ground.h"

class Stage1 : public Scene {
 public:
  explicit Stage1(int32_t mode) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // The floor: its offset within the current row, and mapRow one past the
  // lowest map row on screen.
  MapGround<150, 22> ground;
  int32_t foldTimer = 0;
  int32_t foldPos = 0;
  int32_t foldLimit = 21;
  int32_t foldShift = 0;
  int32_t foldCount = 1;
  int32_t foldSpread = 0;
  int32_t openingDone = 0;  // the frame-0 block has run

 private:
  // Returns false when the rest of the update is skipped.
  bool Opening();
  void FoldStep();
  void DrawRow(SpriteBatch* sprite, const int32_t* cells, float cy) const;
  void DrawTile(SpriteBatch* sprite, int32_t tile, float cx, float cy) const;
};

// The carrier the ship launches from: shrinks away with its lamps pulsing.
class mother : public TaskEx {
 public:
  mother(float x, float y) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  float scaleX = 3.25f;
  float scaleY = 3.25f;
};
