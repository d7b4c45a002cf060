// One stage of a play-through, flown by the scripted pilot from wherever
// the run stands until the stage's director has handed over: the phases it
// went through (seen between the director's update and the spawner's, so
// that phases lasting part of a frame are seen too), the pop-up texts, the
// peak task count, and pictures on the stage frames asked for.
//
//   playthrough::StageRun run(game, pilot);
//   run.photos = {{4300, "walls"}};          // KV_PLAYTHROUGH_SHOT-walls.png
//   ASSERT_TRUE(run.PlayStage(STAGE_2, 24000));
//   EXPECT_EQ(run.seen[PHASE_WARNING].frame, 10001u);
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"

namespace playthrough {

// What the probe saw of one phase: the scene frame and the boss-start frame
// when it first saw it, and whether a boss was there.
struct PhaseSeen {
  bool seen = false;
  uint32_t frame = 0;
  int32_t bossStart = 0;
  bool bossThere = false;
};
inline constexpr int kPhaseCount = 128;

// The enemies alive now, as " kind at (x, y)" (a tally waits for none).
std::string EnemiesLeft();

class StageRun {
 public:
  StageRun(harness::Game& game, Pilot& pilot) : game_(game), pilot_(pilot) {}

  // Flies the stage that runs now (g_stageNo == stage) until its hand-over
  // has made the next scene (the stage number has changed after
  // PHASE_NEXT_SCENE) or a game over came, at most maxTurns turns. False
  // when the program ended or the turns ran out.
  bool PlayStage(int32_t stage, int maxTurns);

  PhaseSeen seen[kPhaseCount];
  std::set<std::string> texts;  // every pop-up text seen
  uint32_t peakTasks = 0;
  // The stage-2 boss: its ship was there and fell; its core broke free.
  bool shipDown = false;
  bool coreSeen = false;
  // Pictures (with KV_PLAYTHROUGH_SHOT) on these stage frames, and once
  // when the stage-2 core breaks free (empty: none).
  std::vector<std::pair<uint32_t, std::string>> photos;
  std::string photoWhenCore;
  // And once when this holds (null: never), named photoIfName.
  std::function<bool()> photoIf;
  std::string photoIfName;

 private:
  harness::Game& game_;
  Pilot& pilot_;
};

}  // namespace playthrough
