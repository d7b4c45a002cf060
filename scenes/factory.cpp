#include "scenes/factory.h"

#include "combat/enemies/control_enemy.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "scenes/front/game_over.h"
#include "scenes/front/title.h"
#include "scenes/stages/stage1/stage1.h"

namespace {

// TEMPORARY: stands in for every scene not built yet (kind: the scene,
// state: the argument it was made with). A run that reaches it goes to the
// game-over screen on its first update. Remove each scene from here as its
// director lands.
class SceneStandIn : public TaskEx {
 public:
  SceneStandIn(int32_t scene, int32_t arg) noexcept {
    type = TASK_SCENE;
    kind = scene;
    state = arg;
  }
  void Update() override {
    TaskNew<GameOver>(kGameOverPriority);
    Delete();
  }
  void Draw(SpriteBatch*) override {}
};

}  // namespace

void CreateScene(SceneId scene, int32_t arg) {
  switch (scene) {
    case SCENE_TITLE:
      TaskNew<Title>(0.5f, arg);
      break;
    case SCENE_STAGE1:
      TaskNew<Stage1>(0.3f, arg);
      break;
    case SCENE_GAME_OVER:
      TaskNew<GameOver>(kGameOverPriority);
      break;
    default:
      TaskNew<SceneStandIn>(0.3f, static_cast<int32_t>(scene), arg);
      break;
  }
}

void ReturnToTitle(Task* self) {
  g_gameMode = MODE_PLAY;
  self->DeleteAllOthers();
  CreateScene(SCENE_TITLE, TITLE_LOGO);
  self->Delete();
}

void CreateSpawner(int32_t scriptNo) {
  TaskNew<ControlEnemy>(kControlEnemyPriority, scriptNo);
}
