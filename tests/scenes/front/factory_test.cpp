// The scene factory: every scene the game can reach is made by its own
// class, and a number that is no scene is refused with a box and ends the
// game with a failing status, without making anything.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "scenes/factory.h"
#include "scenes/front/scene.h"
#include "tests/harness/harness.h"

namespace {

struct Made {
  SceneId scene;
  int32_t type;  // the type of the task it makes
};
constexpr Made kReachable[] = {
    {SCENE_TITLE, TASK_TITLE},       {SCENE_STAGE1, TASK_SCENE},   {SCENE_STAGE2, TASK_SCENE},
    {SCENE_STAGE3, TASK_SCENE},      {SCENE_BONUS, TASK_SCENE},    {SCENE_STAGE4, TASK_SCENE},
    {SCENE_STAGE5, TASK_SCENE},      {SCENE_STAGE6, TASK_SCENE},   {SCENE_STAGE7, TASK_SCENE},
    {SCENE_ENDING1, TASK_SCENE},     {SCENE_ENDING2, TASK_SCENE},  {SCENE_ENDING3, TASK_SCENE},
    {SCENE_ENDING4, TASK_SCENE},     {SCENE_ENDING5, TASK_SCENE},  {SCENE_ENDING6, TASK_SCENE},
    {SCENE_ENDING7, TASK_SCENE},     {SCENE_ENDING8, TASK_SCENE},  {SCENE_GAME_OVER, TASK_GAMEOVER},
};

TEST(SceneFactory, EverySceneTheGameReachesIsItsOwnScene) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  ASSERT_TRUE(harness::StartWithoutTitle(game));
  for (const Made& m : kReachable) {
    SCOPED_TRACE(std::to_string(m.scene));
    const uint32_t before = TaskCount(m.type);
    CreateScene(m.scene, m.scene == SCENE_TITLE ? int32_t{TITLE_LOGO} : int32_t{STAGE_MODE_PLAY});
    ASSERT_EQ(TaskCount(m.type), before + 1);
    if (m.type == TASK_SCENE) {
      // The newest scene task is the director of that scene.
      const Scene* made = nullptr;
      for (TaskEx& t : TasksOf(TASK_SCENE))
        if (const auto* s = dynamic_cast<const Scene*>(&t); s != nullptr && s->sceneId == m.scene) made = s;
      EXPECT_NE(made, nullptr);
    }
    for (TaskEx& t : TasksOf(m.type)) t.Delete();
    game.Turns(1);
    EXPECT_TRUE(game.Boxes().empty());
  }
}

TEST(SceneFactory, ANumberThatIsNoSceneIsRefusedWithABoxAndEndsTheGame) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  for (const int32_t number : {9, 98, 107, 199, 201, -1}) {
    SCOPED_TRACE(number);
    harness::Game game;
    ASSERT_TRUE(harness::StartWithoutTitle(game));
    const uint32_t tasks = g_taskCount;
    CreateScene(static_cast<SceneId>(number), 0);
    EXPECT_EQ(g_taskCount, tasks);
    ASSERT_EQ(game.Boxes().size(), 1u);
    EXPECT_NE(game.Boxes()[0].text.find(std::to_string(number)), std::string::npos) << game.Boxes()[0].text;
    bool running = true;
    for (int turn = 0; turn < 5 && running; ++turn) running = game.Turns(1);
    EXPECT_FALSE(running) << "the game goes on";
    EXPECT_EQ(game.Stop(), 1);
  }
}

}  // namespace
