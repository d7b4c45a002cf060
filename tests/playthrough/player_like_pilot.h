// A pilot with a player's limits, for judging whether a stage can be
// cleared by a person: it reacts to the field as it was on screen some
// turns ago (its reaction time), so a bullet fired since is not seen yet,
// and of what it sees it knows only where things were and how they moved
// then (a bullet that turns or speeds up surprises it). It moves at the
// ship's own speed through the keys alone, holds the main shot, and plays
// with the ships the game gives: nothing is topped up.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

namespace playthrough {

class PlayerLikePilot {
 public:
  // `reactionTurns`: how old the picture is that each choice rests on.
  explicit PlayerLikePilot(int reactionTurns = 10) : reaction_(reactionTurns) {}

  // Looks at the field after the last turn (remembering it) and holds the
  // keys for the next turn, chosen from what was seen `reactionTurns` ago.
  void Steer();

 private:
  struct Thing {
    float x, y, vx, vy, halfW, halfH;
  };
  struct Picture {
    std::vector<Thing> threats;  // bullets and enemy bodies
    std::vector<Thing> targets;  // what can be shot at
    bool boss = false;
    float bossX = 0.0f;
  };
  void Look(Picture& out) const;
  float Danger(const Picture& seen, float x, float y, float dx, float dy) const;

  int reaction_;
  std::deque<Picture> memory_;
};

}  // namespace playthrough
