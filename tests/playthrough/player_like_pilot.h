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

// A player's reaction time: what was on screen a quarter of a second ago.
inline constexpr int kPlayerReactionTurns = 15;
// A player's hand: a key, once pressed or released, stays so for a few
// turns before the next choice.
inline constexpr int kPlayerHoldTurns = 4;

class PlayerLikePilot {
 public:
  // `reactionTurns`: how old the picture is that each choice rests on.
  explicit PlayerLikePilot(int reactionTurns = kPlayerReactionTurns, int holdTurns = kPlayerHoldTurns)
      : reaction_(reactionTurns), hold_(holdTurns) {}

  // Looks at the field after the last turn (remembering it) and holds the
  // keys for the next turn: every `holdTurns` turns chosen anew from what
  // was seen `reactionTurns` ago, else as they were.
  void Steer();

 private:
  struct Thing {
    float x, y, vx, vy, halfW, halfH;
    int32_t kind;
    bool large;  // a boss's machine: its drawn body reaches past what hurts
  };
  struct Picture {
    std::vector<Thing> threats;  // bullets and enemy bodies
    std::vector<Thing> targets;  // what can be shot at (the enemy bodies again)
    std::vector<Thing> walls;    // solid wall tiles and lethal screen edges
    std::vector<Thing> bodies;   // large craft that cannot be hit yet (threats too)
    bool boss = false;
    float bossX = 0.0f;
  };
  void Look(Picture& out) const;
  // Gives the craft of `now` the motion they showed since `before`.
  static void SeeMotion(const Picture& before, Picture& now);
  float Danger(const Picture& seen, float x, float y, float dx, float dy) const;
  // Where to wait: the spot nearest (wantX, wantY) that keeps clear of the
  // machines seen, and that the ship can reach without crossing one.
  void KeepClear(const Picture& seen, float shipX, float shipY, float* wantX, float* wantY) const;

  int reaction_;
  int hold_;
  int held_ = 0;  // turns the current keys have been held
  int moveX_ = 0, moveY_ = 0;
  // Under aimed fire a player sweeps from side to side: the way it sweeps.
  int sweep_ = 1;
  std::deque<Picture> memory_;
};

}  // namespace playthrough
