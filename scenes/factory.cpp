#include "scenes/factory.h"

#include "combat/enemies/control_enemy.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "scenes/front/game_over.h"
#include "scenes/front/title.h"
#include "scenes/stages/stage1/stage1.h"

namespace {

// TEMPORARY: stands in for every scene not built yet. A run that reaches it
// goes to the game-over screen on its first update. Remove each scene from
// here as its director lands.
class SceneStandIn : public TaskEx {
 public:
  explicit SceneStandIn(int32_t scene) noexcept {
    type = TASK_SCENE;
    kind = scene;
  }
  void Update() override {
    TaskNew<GameOver>(kGameOverPriority);
    Delete();
  }
  void Draw(SpriteBatch*) override {}
};

void (*g_sceneFactoryForTest)(SceneId, int32_t) = nullptr;

}  // namespace

void SetSceneFactoryForTest(void (*createScene)(SceneId, int32_t)) { g_sceneFactoryForTest = createScene; }

void CreateScene(SceneId scene, int32_t arg) {
  if (g_sceneFactoryForTest != nullptr) {
    g_sceneFactoryForTest(scene, arg);
    return;
  }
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
      TaskNew<SceneStandIn>(0.3f, static_cast<int32_t>(scene));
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
