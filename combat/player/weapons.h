// Inside the ship's files: the calls the ship, its shots and the items make
// on the classes around them (option pods, score, enemies, enemy bullets,
// scenery). Each is one small function, so that the class it reaches is
// named in one place.
#pragma once
#include <cstdint>

#include "combat/player/option.h"
#include "core/tasks/task.h"

namespace ship_links {

// A new option pod of the kind at priority 0.5; false when none was made.
bool CreatePod(int32_t podKind, float x, float y);
// option::Heal on a pod task (type TASK_OPTION).
void HealPod(TaskEx* pod, int32_t amount);
// Calls f on each of the two main pods (kinds 77 and 88) there are.
template <class F>
void ForEachMainPod(F&& f) {
  for (TaskEx& pod : TasksOf(TASK_OPTION))
    if (pod.kind == OPTION_RIGHT || pod.kind == OPTION_LEFT) f(&pod);
}
// The one damage entry of every hittable enemy task.
void DamageEnemy(TaskEx* enemy, float amount);
// The final escape: the white flash of the ship's end and the wreck left
// floating where the ship was.
void EscapeFlash(float x, float y);
void EscapeFloater(float x, float y);

}  // namespace ship_links
