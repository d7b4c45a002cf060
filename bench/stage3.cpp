// Stage 3 at its busiest: the frames of the long ship with its 32 turrets
// over the two sea layers, and the boss fight with both tentacles and the
// core, each from the title's start digit (a save that allows stage 3):
//
//   BM_Stage3Frame/longship/null, /boss/null  the game's own update and draw
//                               passes of one frame on the null renderer
//                               (target <= 1 ms)
//   BM_Stage3Frame/.../opengl   a whole frame (passes, rasterising, present)
//                               on SDL's OpenGL renderer in an X window,
//                               beside the raw fill of the same pixels: the
//                               frame's triangles captured and sent again in
//                               one geometry call a texture (draw_over_raw, target
//                               <= 1.1); skipped without a display
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/bench_stage3
//
// The play-through's pilot flies (its lives topped up); during the measured
// boss frames it holds its fire, so the boss stays alive and keeps firing.
// Counters, averaged over the measured frames: shots = enemy shots alive,
// sprites = sprite draws of a frame, update_us and draw_us = the update pass
// and the draw pass with the present; screens = the pixels a frame's sprites
// cover, in 640 x 480 screens (the overdraw).
//
// Each stretch also runs as BM_Stage3Frame/<stretch>/stress: its frames
// on the null renderer with ten times the enemy bullets (nine more fanned
// out beside each new one, the ship shielded; target <= 1 ms).
#include <benchmark/benchmark.h>

#include "bench/stage_bench.h"
#include "combat/bosses/boss3.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

bool BossAlive() { return TaskFindKind(TASK_ENEMY, KIND_BOSS3B) != nullptr; }
bool Never() { return false; }
bool BossFight() { return g_stagePhase == PHASE_BOSS && g_stageFrame > 12000; }
bool LongShipThere() { return TaskFindKind(TASK_DECOR, KIND_LONG_SHIP) != nullptr; }

void RegisterAll() {
  stagebench::RegisterStretches(
      "BM_Stage3Frame",
      {{"longship", "stage-3 long ship", STAGE_3, 20000, Never,
        [] { return g_stageFrame >= 6700u && LongShipThere(); }, LongShipThere, 500, 500},
       {"boss", "stage-3 boss", STAGE_3, 20000, BossFight, [] { return g_stageFrame >= 12700u && BossAlive(); },
        BossAlive, 1500}});
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return stagebench::RunAll(argc, argv);
}
