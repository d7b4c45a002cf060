#include "scenes/factory.h"

#include "core/tasks/task.h"
#include "scenes/front/game_over.h"
#include "scenes/front/title.h"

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

}  // namespace

void CreateScene(SceneId scene, int32_t arg) {
  switch (scene) {
    case SCENE_TITLE:
      TaskNew<Title>(0.5f, arg);
      break;
    case SCENE_GAME_OVER:
      TaskNew<GameOver>(kGameOverPriority);
      break;
    default:
      TaskNew<SceneStandIn>(0.3f, static_cast<int32_t>(scene));
      break;
  }
}

void CreateSpawner(int32_t scriptNo) {
  (void)scriptNo;  // the spawner lands with the enemy scripts
}
