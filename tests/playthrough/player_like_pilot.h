// A pilot with a player's limits, for judging whether a stage can be
// cleared by a person: it reacts to the field as it was on screen some
// turns ago (its reaction time), so a bullet fired since is not seen yet,
// and of what it sees it knows only where things were and how they moved
// then (a bullet that turns or speeds up surprises it, but a missile it
// knows by its look, and that one it expects to turn after the ship). It
// sees what the screen shows that can hurt: bullets, enemies, walls and the
// solid scenery, each as big as it is drawn. It moves at the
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
    std::vector<Thing> walls;    // solid wall tiles, lethal screen edges and solid scenery
    std::vector<Thing> scenery;  // solid scenery objects as drawn (walls too, once their motion is seen)
    std::vector<Thing> bodies;   // large craft that cannot be hit yet (threats too)
    bool boss = false;
    float bossX = 0.0f;
  };
  void Look(Picture& out) const;
  // Gives the craft and the scenery of `now` the motion they showed since `before`.
  static void SeeMotion(const Picture& before, Picture& now);
  float Danger(const Picture& seen, float x, float y, float dx, float dy) const;
  // Where to wait: the spot nearest (wantX, wantY) that keeps clear of the
  // machines seen (of the scenery alone with `craftToo` false), and that the
  // ship can reach without crossing one.
  void KeepClear(const Picture& seen, float shipX, float shipY, float* wantX, float* wantY, bool craftToo) const;

  int reaction_;
  int hold_;
  int held_ = 0;  // turns the current keys have been held
  int moveX_ = 0, moveY_ = 0;
  // Under aimed fire a player sweeps from side to side: the way it sweeps.
  int sweep_ = 1;
  bool dodging_ = false;  // a missile is coming on
  std::deque<Picture> memory_;
};

}  // namespace playthrough
