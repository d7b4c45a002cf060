// The player controller: the ship's life cycle. It creates the ship, glides
// it in at the start of stage 1, notices a destroyed ship, counts the lives
// down, brings in a new ship with its invulnerable period or starts the
// game-over screen; it carries out the pause menu's return to the title and
// draws the letterbox bars, the spare-life icons and the debug frame rate.
//
// One task of type TASK_CONTROL_PLAYER at priority 0.8, kept across scenes.
#pragma once
#include <cstdint>

#include "core/tasks/task.h"

enum ControlPhase : uint8_t {
  CONTROL_ENTRY = 0,
  CONTROL_PLAY = 1,
  CONTROL_GAME_OVER = 2,
  CONTROL_REENTRY = 3,
  CONTROL_INVULNERABLE = 4,
  CONTROL_STOPPED = 99,
};

class ControlPlayer : public TaskEx {
 public:
  explicit ControlPlayer(int32_t unused = 0) noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // An extra ship (the extend).
  void AddLife();
  // One ship less, when there is one left (the clear tallies count them).
  void LoseLife();
  int32_t GetLives() const { return lives; }

  // counter is the letterbox opening, 0..192.
  uint8_t phase = CONTROL_ENTRY;
  int32_t phaseTimer = 0;  // +16 per update in the timed phases
  int32_t lives = 3;       // ships left, the one in play included
  int32_t shipVariant = 1; // 0 on the easy difficulty

 private:
  void UpdateLetterbox();
  void UpdatePhase();
  void ShipLost(TaskEx* ship);
  void DrawLetterbox(SpriteBatch* sprite) const;
  void DrawLives(SpriteBatch* sprite) const;
  void DrawDebug(SpriteBatch* sprite) const;
};
