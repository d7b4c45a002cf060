// The final escape (scene 99): the ship's flight out of the collapsing base
// after the final boss. Played like a stage without a spawner: a spawn map
// of 22 columns (played three times over by the map loop) brings tiles,
// turrets and shutters while the scroll speeds up, explosions climb the
// screen, an alarm counts down faster and faster, the ship's systems fail
// one by one and "CONGRATULATIONS" closes it; then it hands over to ending 2.
//
// A ship lost before frame 3150 marks the run RUN_ESCAPE_LOST (the player
// controller does it): from then on the alarm, the shaking, the explosions
// at the ship and the system texts are left out, and the later endings show
// their lost-escape pictures.
#pragma once
#include <cstdint>

#include "core/data/map.h"
#include "scenes/front/scene.h"

// The frames of the escape.
inline constexpr uint32_t kEscapeMapFrom = 201;       // map rows from this frame
inline constexpr uint32_t kEscapeAlarmFrom = 1701;    // the alarm and the boost
inline constexpr uint32_t kEscapeLostBefore = 3150;   // the end of what a lost escape leaves out
inline constexpr uint32_t kEscapeWrapUntil = 3100;    // the backdrop wraps only before this
inline constexpr uint32_t kEscapeStandstill = 3221;   // the scroll stops here
inline constexpr uint32_t kEscapeEndFrame = 3900;     // the fade-out

// The map: 300 rows of 22 columns; the loop needs at least 41 rows.
inline constexpr int kEscapeMapRows = 300;
inline constexpr int kEscapeMapCols = 22;
inline constexpr int32_t kEscapeLoopRows = 34;       // a loop goes back to row count - 34
inline constexpr int32_t kEscapeLoopBelow = 7;       // when the row falls below this
inline constexpr int32_t kEscapeLoops = 2;

class Ending1 : public Scene {
 public:
  explicit Ending1(int32_t mode) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // The alarm's period at a frame: 0 before it starts.
  static int32_t AlarmPeriod(uint32_t frame);

  float farY[2] = {256.0f, -256.0f};  // centre y of the backdrop's two copies
  float scrollOffset = 0.0f;          // pixels scrolled within the current map row
  float bgScaleX = 1.4f;
  float bgScaleY = 1.0f;
  int32_t mapRows = 0;
  int32_t mapRow = 0;
  int32_t alarmTimer = 0;             // frames since the last alarm
  MapGrid<kEscapeMapRows, kEscapeMapCols> map;

 private:
  void SpawnMapRow();
  void LoopMap();
  void SpawnCell(int32_t v, float cellX);
  void EndOfUpdate(bool haveShip, float shipX);
};

// Whether the escape has been lost (the ship went down before frame 3150).
bool EscapeLost();
