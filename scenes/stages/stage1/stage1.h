// Stage 1: the launch from the carrier over a folding floor under the
// clouds, its timeline up to the boss request, and the carrier itself.
#pragma once
#include <cstdint>

#include "core/data/map.h"
#include "scenes/front/scene.h"

class Player;

class Stage1 : public Scene {
 public:
  explicit Stage1(int32_t mode) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  float scrollOffset = 0.0f;  // pixels scrolled within the current map row
  MapGrid<150, 22> map;
  int32_t mapRow = 0;  // one past the lowest map row on screen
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
  void LaunchGlide(Player* ship);
  void Timeline();
  void SpawnScenery();
  void FoldStep();
  void DrawRow(SpriteBatch* sprite, int32_t mapRowIndex, float cy) const;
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
