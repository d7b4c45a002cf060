// Stage 7 at its busiest: the final boss's fight with its claws, arms,
// core and laser over the thirteen rings of the tunnel, the debris flying
// through it, from the title's start digit (a save that allows stage 7):
//
//   BM_Stage7Frame/boss/null    the game's own update and draw passes of one
//                               frame on the null renderer (target <= 1 ms)
//   BM_Stage7Frame/boss/opengl  a whole frame (passes, rasterising, present)
//                               on SDL's OpenGL renderer in an X window,
//                               beside the raw fill of the same pixels: the
//                               frame's triangles captured and sent again in
//                               one geometry call a texture (draw_over_raw, target
//                               <= 1.1); skipped without a display
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/bench_stage7
//
// The play-through's pilot flies (its lives topped up) and holds its fire
// once the boss is awake, so that it lives on; the benchmark breaks the two
// tentacle tips itself, so that the core is armed and fires its laser (one
// every 101 frames, each 132 frames long: up to two at once) through the
// measured frames. Counters as in the other stage benchmarks (shots,
// sprites, update_us, draw_us, screens).
//
// Each stretch also runs as BM_Stage7Frame/<stretch>/stress: its frames
// on the null renderer with ten times the enemy bullets (nine more fanned
// out beside each new one, the ship shielded; target <= 1 ms).
#include <benchmark/benchmark.h>

#include "bench/stage_bench.h"
#include "combat/bosses/boss7.h"
#include "combat/enemies/enemy.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "tests/harness/harness.h"
#include "tests/playthrough/pilot.h"

namespace {

constexpr uint32_t kAwake = 1800;  // the intro is over by 1745
constexpr int kArming = 160;       // the first laser 151 frames after the tips

bool BossAlive() { return TaskFindKind(TASK_ENEMY, KIND_FINAL_BOSS) != nullptr; }
bool Awake() { return g_stageFrame > kFinalBossWakeFrame; }

// The tips broken, so that the core is armed, and its first laser coming.
void BreakTheTips(harness::Game& game, playthrough::Pilot& pilot) {
  for (TaskEx& t : TasksOf(TASK_ENEMY)) {
    const auto* e = dynamic_cast<const EnemyBOSS*>(&t);
    if (e != nullptr && IsTentacleTip(e->kind, e->link)) Enemy::Damage(&t, 1000.0f);
  }
  for (int i = 0; i < kArming; ++i) {
    pilot.Steer();
    game.Turns(1);
  }
}

void RegisterAll() {
  stagebench::RegisterStretches(
      "BM_Stage7Frame", {{"boss", "stage-7 final boss", STAGE_7, 4000, Awake,
                          [] { return g_stageFrame >= kAwake && BossAlive(); }, BossAlive, 600, 600, BreakTheTips}});
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return stagebench::RunAll(argc, argv);
}
