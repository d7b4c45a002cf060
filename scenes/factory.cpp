/*
 * Turns scene numbers into running tasks. CreateScene searches kMakers for the number and calls
 * that row's maker, which alone knows the concrete class and its priority; ReturnToTitle takes the
 * same way, while CreateSpawner makes its task directly because a spawner is not a scene. Failure
 * is not returned to the caller: it shows in g_gameMode.
 */
#include "scenes/factory.h"

#include <cstdio>

#include "combat/enemies/control_enemy.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "platform/system.h"
#include "scenes/endings/ending1.h"
#include "scenes/endings/endings.h"
#include "scenes/front/game_over.h"
#include "scenes/front/title.h"
#include "scenes/stages/bonus/bonus.h"
#include "scenes/stages/stage1/stage1.h"
#include "scenes/stages/stage2/stage2.h"
#include "scenes/stages/stage3/stage3.h"
#include "scenes/stages/stage4/stage4.h"
#include "scenes/stages/stage5/stage5.h"
#include "scenes/stages/stage6/stage6.h"
#include "scenes/stages/stage7/stage7.h"

namespace {

// Every scene of the game, each with its maker.
struct SceneMaker {
  SceneId scene;
  void (*make)(int32_t arg);
};
// Rows are found by number, so their order is free, but a new SceneId needs a row here or asking
// for it ends the game. The makers capture nothing, which lets them convert to plain function
// pointers.
constexpr SceneMaker kMakers[] = {
    {SCENE_TITLE, [](int32_t arg) { TaskNew<Title>(kTitlePriority, arg); }},
    {SCENE_STAGE1, [](int32_t arg) { TaskNew<Stage1>(kScenePriority, arg); }},
    {SCENE_STAGE2, [](int32_t arg) { TaskNew<Stage2>(kScenePriority, arg); }},
    {SCENE_STAGE3, [](int32_t arg) { TaskNew<Stage3>(kScenePriority, arg); }},
    {SCENE_STAGE5, [](int32_t arg) { TaskNew<Stage5>(kScenePriority, arg); }},
    {SCENE_STAGE6, [](int32_t arg) { TaskNew<Stage6>(kScenePriority, arg); }},
    {SCENE_BONUS, [](int32_t arg) { TaskNew<Bonus>(kScenePriority, arg); }},
    {SCENE_STAGE4, [](int32_t arg) { TaskNew<Stage4>(kScenePriority, arg); }},
    {SCENE_STAGE7, [](int32_t arg) { TaskNew<Stage7>(kScenePriority, arg); }},
    {SCENE_ENDING1, [](int32_t arg) { TaskNew<Ending1>(kScenePriority, arg); }},
    {SCENE_ENDING2, [](int32_t arg) { TaskNew<Ending2>(kScenePriority, arg); }},
    {SCENE_ENDING3, [](int32_t arg) { TaskNew<Ending3>(kScenePriority, arg); }},
    {SCENE_ENDING4, [](int32_t arg) { TaskNew<Ending4>(kScenePriority, arg); }},
    {SCENE_ENDING5, [](int32_t arg) { TaskNew<Ending5>(kScenePriority, arg); }},
    {SCENE_ENDING6, [](int32_t arg) { TaskNew<Ending6>(kScenePriority, arg); }},
    {SCENE_ENDING7, [](int32_t arg) { TaskNew<Ending7>(kScenePriority, arg); }},
    {SCENE_ENDING8, [](int32_t arg) { TaskNew<Ending8>(kScenePriority, arg); }},
    {SCENE_GAME_OVER, [](int32_t) { TaskNew<GameOver>(kGameOverPriority); }},
};

}  // namespace

void CreateScene(SceneId scene, int32_t arg) {
  for (const SceneMaker& row : kMakers) {
    if (row.scene == scene) {
      row.make(arg);
      return;
    }
  }
  // No scene has this number: nothing is made, the box says so and the game
  // ends (with a failing exit status) at the start of the next turn.
  char text[96];
  std::snprintf(text, sizeof text, "シーン番号 %d のシーンはありません。ゲームを終了します", static_cast<int>(scene));
  plat::ShowMessageBox(text, "確認");
  std::snprintf(text, sizeof text, "there is no scene number %d; the game ends.", static_cast<int>(scene));
  plat::ReportFailure(text);
  // This only asks for the end: the function returns normally and the caller carries on without a
  // new scene.
  g_gameMode = MODE_QUIT;
}

void ReturnToTitle(Task* self) {
  g_gameMode = MODE_PLAY;
  // The others must go before the title is made, or the new title would be deleted with them. self
  // goes last, as it is still needed for the deletion.
  self->DeleteAllOthers();
  CreateScene(SCENE_TITLE, TITLE_LOGO);
  self->Delete();
}

// The script number need not belong to a stage with a ship: ending 5 passes its own stage number.
void CreateSpawner(int32_t scriptNo) {
  TaskNew<ControlEnemy>(kControlEnemyPriority, scriptNo);
}
