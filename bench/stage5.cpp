// Stage 5 at its busiest: the mother ship's deck at the start (its 600 hull
// tiles, the side pieces and the parked craft), the wall rows (ten large
// enemies a row) with the traffic, and the rival fighter's runs with their
// fans, beams and large shots:
//
//   BM_Stage5Frame/deck/null    the game's own update and draw passes of one
//   BM_Stage5Frame/walls/null   frame on the null renderer (target <= 1 ms)
//   BM_Stage5Frame/boss/null
//   BM_Stage5Frame/.../opengl   a whole frame (draw pass, rasterising,
//                               present) on SDL's OpenGL renderer in an X
//                               window beside its raw program (the triangles
//                               it sent filled straight to the window in one
//                               geometry call a texture; target: within 1.1
//                               of it);
//                               skipped without a display
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/bench_stage5
//
// The run starts from the menu at stage 5 on NORMAL and is flown by the
// play-through's pilot; during the boss's measured frames it holds its fire,
// so the rival lives on and keeps flying its runs. Counters as in
// bench_stage1.
//
// Each stretch also runs as BM_Stage5Frame/<stretch>/stress: its frames
// on the null renderer with ten times the enemy bullets (nine more fanned
// out beside each new one, the ship shielded; target <= 1 ms).
#include <benchmark/benchmark.h>

#include "bench/stage_bench.h"
#include "combat/bosses/boss5.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

bool Fighting() { return g_stagePhase == PHASE_BOSS; }
bool Fighter() {
  return TaskFindKind(TASK_ENEMY, KIND_BOSS5) != nullptr || TaskFindKind(TASK_ENEMY_INTANGIBLE, KIND_BOSS5) != nullptr;
}
bool DeckThere() { return TaskFind(TASK_BACKGROUND, 0) != nullptr; }
bool WallsGoOn() { return g_stageFrame <= 9900u; }

// The deck falls away by about frame 336: its stretch is shorter.
void RegisterAll() {
  stagebench::RegisterStretches(
      "BM_Stage5Frame",
      {{"deck", "stage-5 deck", STAGE_5, 13000, Fighting, [] { return g_stageFrame >= 2u && DeckThere(); },
        DeckThere, 300, 300},
       {"walls", "stage-5 walls", STAGE_5, 13000, Fighting, [] { return g_stageFrame >= 7900u && WallsGoOn(); },
        WallsGoOn},
       {"boss", "stage-5 boss", STAGE_5, 13000, Fighting, [] { return g_stageFrame >= 11700u && Fighter(); },
        Fighter}});
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return stagebench::RunAll(argc, argv);
}
