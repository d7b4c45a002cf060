#include "scenes/front/title_run.h"

#include "core/audio/music.h"
#include "core/tasks/task.h"
#include "scenes/factory.h"

bool FadeIsBlack() { return true; }

void CreateFadeOut() {}

void CreateTitleScore() {}

void StartRun(int32_t d) {
  if (d < 1 || d > 8) d = 1;
  TaskNew<Ogg_music>(kMusicTaskPriority);
  CreateScene(static_cast<SceneId>(SCENE_STAGE1 + d - 1), 1);
}
