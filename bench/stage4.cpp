// Stage 4 at its busiest: the floating formations (two or three at once,
// each four large pieces, eight tanks and a hatch, over the two ground
// layers) and the boss's flight (its wings down, twelve pods dropping dash
// shots, the engine flames):
//
//   BM_Stage4Frame/formations/null  the game's own update and draw passes of
//   BM_Stage4Frame/flight/null      one frame on the null renderer (target
//                                   <= 1 ms)
//   BM_Stage4Frame/formations/opengl a whole frame (draw pass, rasterising,
//   BM_Stage4Frame/flight/opengl     present) on SDL's OpenGL renderer in an
//                                   X window beside its raw program (the
//                                   triangles it sent filled straight to the
//                                   window in one geometry call a texture; target:
//                                   within 1.1 of it); skipped without a
//                                   display
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/bench_stage4
//
// The run starts from the menu at stage 4 and is flown by the play-through's
// pilot; once the boss flees it holds its fire, so the boss stays in its
// flight. Counters as in bench_stage1.
//
// Each stretch also runs as BM_Stage4Frame/<stretch>/stress: its frames
// on the null renderer with ten times the enemy bullets (nine more fanned
// out beside each new one, the ship shielded; target <= 1 ms).
#include <benchmark/benchmark.h>

#include "bench/stage_bench.h"
#include "combat/bosses/boss4.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

LargeEnemy* Boss() { return AsLarge(TaskFindKind(TASK_ENEMY, KIND_BOSS4)); }
bool Fleeing() {
  const LargeEnemy* boss = Boss();
  return boss != nullptr && Boss4Fleeing(*boss);
}
// The formations of 3199, 3599 and 3999 overlap from 3600; the pods are out
// once both wings have turned.
bool FormationsGoOn() { return g_stageFrame <= 4400u; }

void RegisterAll() {
  stagebench::RegisterStretches(
      "BM_Stage4Frame",
      {{"formations", "stage-4 formations", STAGE_4, 22000, Fleeing, [] { return g_stageFrame >= 3600u; },
        FormationsGoOn, 600},
       {"flight", "stage-4 boss flight", STAGE_4, 22000, Fleeing,
        [] { return Fleeing() && TaskFindKind(TASK_ENEMY, KIND_BOSS4_RIGHT_POD) != nullptr; }, Fleeing, 600}});
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return stagebench::RunAll(argc, argv);
}
