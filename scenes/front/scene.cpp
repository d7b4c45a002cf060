#include "scenes/front/scene.h"

const CleanUpRow* CleanUpOf(SceneId) { return nullptr; }
SceneRoute NextSceneOf(SceneId) { return SceneRoute{SCENE_GAME_OVER, -1}; }
TallyFigures ComputeTally(const TallyStats&, int32_t) { return {}; }
void AddTallyPoints(int64_t, float, float) {}
void RaiseStageProgress(int32_t) {}

Scene::Scene(SceneId id, int32_t mode, const SceneSetup&) noexcept : sceneId(id) {
  type = TASK_SCENE;
  kind = mode;
}
HandOverResult Scene::RunHandOver() { return HANDOVER_CONTINUE; }
bool Scene::LoadSceneMap(const char*, int32_t*, int, int, int32_t*, int32_t*) { return true; }
void Scene::StartScene() {}
void Scene::UpdateParallax() {}
void Scene::TallyLine(int32_t frame) { StandardTallyLine(frame); }
void Scene::StandardTallyLine(int32_t) {}
void Scene::RunTally() {}
void Scene::CleanUp() {}
void Scene::CreateNextScene() {}
