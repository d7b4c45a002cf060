/*
 * Creates the tasks that follow the title. The title deletes the old tasks before calling
 * StartRun, so the fade is made anew, already black.
 */
#include "scenes/front/title_run.h"

#include "combat/enemies/control_enemy.h"
#include "combat/player/control_player.h"
#include "combat/player/lifebar.h"
#include "combat/player/score.h"
#include "core/audio/music.h"
#include "core/tasks/task.h"
#include "scenes/factory.h"
#include "scenes/front/control_message.h"
#include "scenes/front/fade.h"
#include "scenes/front/scene.h"

namespace {
inline constexpr float kScorePriority = 0.995f;
}  // namespace

bool FadeIsBlack() { return FadeStateNow() == FADE_BLACK; }

void CreateFadeOut() { TaskNew<FadeInOut>(kFadePriority, FADE_OUT); }

void CreateTitleScore() { TaskNew<Score>(kScorePriority); }

void StartRun(int32_t d) {
  if (d < 1 || d > 8) d = 1;
  TaskNew<Ogg_music>(kMusicTaskPriority);
  TaskNew<FadeInOut>(kFadePriority, FADE_BLACK);
  // Counts on from SCENE_STAGE1, so the scene ids must be consecutive: digit 8 gives SCENE_STAGE1
  // + 7.
  CreateScene(static_cast<SceneId>(SCENE_STAGE1 + d - 1), STAGE_MODE_PLAY);
  TaskNew<ControlEnemy>(kSpawnerPriority, d);
  TaskNew<ControlPlayer>(0.8f, 0);
  TaskNew<ControlMessage>(kMessageWindowPriority);
  TaskNew<LifeBar>(0.9f, 0);
  TaskNew<Score>(kScorePriority);
}
