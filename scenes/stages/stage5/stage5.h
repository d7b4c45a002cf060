// Stage 5: off the deck of a mother ship into open space. The stage opens
// on the deck (StageBG5_m: the hull map and its side pieces, with craft
// parked on it); at frame 200 the ship is launched and the mother ship falls
// away. Then traffic and scenery, five bursts of wall enemies whose complete
// destruction pays a special bonus, the warning and the boss: on NORMAL and
// HARD the rival fighter and the hand-over to stage 6; on EASY, the last
// stage of an easy run, the hull of a battleship scrolled in from a map, the
// easy boss, the staff pictures and the run's own end: the tally, the extra
// lives counted into points and the game-over screen.
#pragma once
#include <cstdint>

#include "core/data/map.h"
#include "scenes/front/scene.h"
#include "scenes/stages/map_ground.h"

// The frames of the stage.
inline constexpr uint32_t kStage5Launch = 200;
inline constexpr uint32_t kStage5Warning = 10400;
inline constexpr uint32_t kStage5BossRequest = 11150;      // NORMAL and HARD
inline constexpr int32_t kStage5BossStart = 16150;         // their boss-start frame
inline constexpr uint32_t kStage5EasyBossRequest = 12000;  // EASY
inline constexpr uint32_t kStage5LivesFrom = 16000;        // the easy end counts lives after this
inline constexpr int32_t kStage5WallEnemies = 330;         // all of them destroyed pays the bonus
inline constexpr int32_t kStage5WallRows = 33;

// Whether a frame lays a wall row: divisible by 48 inside one of the five
// bursts (7501-7819, 8001-8319, ..., 9501-9819).
bool Stage5WallRowFrame(uint32_t frame);

class Stage5 : public Scene {
 public:
  explicit Stage5(int32_t mode) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  float farY[2] = {256.0f, -256.0f};
  float nearY[2] = {288.0f, -224.0f};
  int32_t livesTimer = 0;
  float bgScaleX = 1.4f;
  float bgScaleY = 1.0f;
  // The battleship's hull (easy), spawned from its last row up to row 1.
  MapGround<20, 22> hull;
  int32_t endUpdate = 0;  // a step of this update ended it

 private:
  void LayHullRow();
  void RunPhases();
  void EasyEnd();
  void Scroll();
};

// The mother ship the stage starts on: its deck (the hull map, rows 31 px
// apart) between two pairs of side pieces, all falling away from frame 200.
class StageBG5_m : public TaskEx {
 public:
  StageBG5_m() noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  float underSpeed = 0.0f;
  float underY = 0.0f;
  float overSpeed = 0.0f;
  float overY = 0.0f;
  MapGround<30, 20> deck;
};

inline constexpr float kStage5MotherPriority = 0.475f;
