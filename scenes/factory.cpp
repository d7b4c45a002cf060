#include "scenes/factory.h"

#include "core/tasks/task.h"
#include "scenes/front/title.h"

void CreateScene(SceneId scene, int32_t arg) {
  switch (scene) {
    case SCENE_TITLE:
      TaskNew<Title>(0.5f, arg);
      break;
    default:
      // Scenes not built yet: nothing is created.
      break;
  }
}
