// Stage 2 at its busiest: the walls with their side layers and barricades,
// and the boss fight with its escorts, arms and fans of shots:
//
//   BM_Stage2Frame/walls/null   the game's own update and draw passes of one
//   BM_Stage2Frame/boss/null    frame on the null renderer (target <= 1 ms)
//   BM_Stage2Frame/walls/opengl a whole frame (draw pass, rasterising,
//   BM_Stage2Frame/boss/opengl  present) on SDL's OpenGL renderer in an X
//                               window beside its raw program (the triangles
//                               it sent filled straight to the window in one
//                               geometry call a texture; target: within 1.1
//                               of it);
//                               skipped without a display
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/bench_stage2
//
// The run starts from the menu at stage 2 and is flown by the play-through's
// pilot; during the boss's measured frames it holds its fire, so the boss
// stays alive and keeps firing. Counters as in bench_stage1.
//
// Each stretch also runs as BM_Stage2Frame/<stretch>/stress: its frames
// on the null renderer with ten times the enemy bullets (nine more fanned
// out beside each new one, the ship shielded; target <= 1 ms).
#include <benchmark/benchmark.h>

#include "bench/stage_bench.h"
#include "combat/bosses/boss2.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/stages/stage2/stage2.h"

namespace {

// The two busy stretches: the walls (side layers, barricades, the deadly
// edges) from frame 4400, the boss in its attack loop from frame 11400.
bool Fighting() { return g_stagePhase == PHASE_BOSS; }
bool ShipThere() { return TaskFindKind(TASK_ENEMY, KIND_BOSS2) != nullptr; }
bool WallsGoOn() { return g_stageFrame <= kStage2SideWallsTo; }

void RegisterAll() {
  stagebench::RegisterStretches(
      "BM_Stage2Frame",
      {{"walls", "stage-2 walls", STAGE_2, 12000, Fighting, [] { return g_stageFrame >= 4400u && WallsGoOn(); },
        WallsGoOn, 2000},
       {"boss", "stage-2 boss", STAGE_2, 12000, Fighting, [] { return g_stageFrame >= 11400u && ShipThere(); },
        ShipThere, 2000}});
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return stagebench::RunAll(argc, argv);
}
