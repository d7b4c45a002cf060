// Stage 6 at its busiest, from the menu's start digit (a save that allows
// stage 6): the sinking core inside its six rings of satellites over the
// five trench layers and the tile layer, and the boss fight with its belts,
// turrets and the three large backdrop pieces behind it.
//
//   BM_Stage6Frame/core/null, /boss/null   the game's own update and draw
//                               passes of one frame on the null renderer
//                               (target <= 1 ms)
//   BM_Stage6Frame/.../opengl   a whole frame on SDL's OpenGL renderer in an
//                               X window beside the raw fill of the same
//                               triangles (draw_over_raw, target <= 1.1);
//                               skipped without a display
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/bench_stage6
//
// The play-through's pilot flies (its lives topped up); during the boss
// frames it holds its fire, so the boss stays alive.
//
// Each stretch also runs as BM_Stage6Frame/<stretch>/stress: its frames
// on the null renderer with ten times the enemy bullets (nine more fanned
// out beside each new one, the ship shielded; target <= 1 ms).
#include <benchmark/benchmark.h>

#include "bench/stage_bench.h"
#include "combat/bosses/boss6.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

// The core with all its rings out (from frame 10000, before they draw in
// at about 12300); the boss at rest with its backdrop pieces (from 15800).
bool Fighting() { return g_stagePhase == PHASE_BOSS; }
bool CoreGoesOn() { return g_stageFrame < 12200u && TaskFindKind(TASK_ENEMY, KIND_BOSS6_CORE) != nullptr; }
bool BossThere() { return TaskFindKind(TASK_ENEMY, KIND_BOSS6) != nullptr; }

void RegisterAll() {
  stagebench::RegisterStretches(
      "BM_Stage6Frame",
      {{"core", "stage-6 core", STAGE_6, 18000, Fighting, [] { return g_stageFrame >= 10000u && CoreGoesOn(); },
        CoreGoesOn, 2000},
       {"boss", "stage-6 boss", STAGE_6, 18000, Fighting, [] { return g_stageFrame >= 15800u && BossThere(); },
        BossThere, 2000}});
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return stagebench::RunAll(argc, argv);
}
