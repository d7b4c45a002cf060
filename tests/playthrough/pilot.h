// A scripted pilot for whole-stage runs: from the title's menu into stage 1,
// then every turn it picks the keys for the next one. It holds the main shot,
// stays under its target (the nearest enemy, or the boss's part that can be
// hit) and dodges what would touch the ship within the next few frames. When
// the ship is down to its last life it gives it one more through the game's
// own extend (ControlPlayer::AddLife), so a run never ends in a game over.
#pragma once
#include <cstdint>
#include <vector>

#include "core/tasks/task.h"
#include "tests/harness/harness.h"

namespace playthrough {

// Starts the game with the options, goes from the logo to the menu, chooses
// NORMAL and waits until stage 1 runs (the title gone, the director there).
// False when any step fails.
bool StartStage1OnNormal(harness::Game& game, const harness::Options& options);

// The part of the boss to shoot at: of the stage-1 boss a side piece while
// one can be hit, then the body; of the stage-2 boss the ship, then its
// freed core; of the final boss its tentacle tips, its core, its body;
// null without a boss.
TaskEx* BossTarget();

// What a player sees as walls and steers clear of: the solid wall tiles
// (their boxes where they are drawn, moving down at their speed) and, while
// the screen edges of stage 2 destroy the ship, the bands beyond them.
struct Wall {
  float x, y, vx, vy, halfW, halfH;
};
std::vector<Wall> WallsOnField();

class Pilot {
 public:
  // Reads the field after the last turn and holds the keys for the next.
  void Steer();
  // Whether it holds the main shot (on at the start).
  void SetFire(bool on) { fire_ = on; }
  // Lives given through the extend.
  int LivesAdded() const { return livesAdded_; }

 private:
  struct Threat {
    float x, y, vx, vy, halfW, halfH;
  };
  void Gather(float* targetX);
  float Danger(float x, float y, float dx, float dy) const;

  std::vector<Threat> threats_;
  int livesAdded_ = 0;
  bool fire_ = true;
};

}  // namespace playthrough
