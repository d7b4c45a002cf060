// The one place that creates scenes: every scene change of the game goes
// through CreateScene.
#pragma once
#include <cstdint>

class Task;

enum SceneId : int32_t {
  SCENE_TITLE = 0,
  SCENE_STAGE1 = 1,
  SCENE_STAGE2 = 2,
  SCENE_STAGE3 = 3,
  SCENE_STAGE4 = 4,
  SCENE_STAGE5 = 5,
  SCENE_STAGE6 = 6,
  SCENE_STAGE7 = 7,
  SCENE_BONUS = 8,
  SCENE_ENDING1 = 99,
  SCENE_ENDING2 = 100,
  SCENE_ENDING3 = 101,
  SCENE_ENDING4 = 102,
  SCENE_ENDING5 = 103,
  SCENE_ENDING6 = 104,
  SCENE_ENDING7 = 105,
  SCENE_ENDING8 = 106,
  SCENE_GAME_OVER = 200,
};

// The title's phases; the title is created with the one it starts in.
enum TitlePhase : int32_t {
  TITLE_LOGO = 19,
  TITLE_MENU = 20,
  TITLE_LEAVING = 21,
  TITLE_ANIMATION = 22,
  TITLE_CONTROLS = 23,
};

// Creates the scene's task with its constructor argument: the title (arg:
// its TitlePhase) at 0.5, a stage or ending director (arg: its StageMode) at
// 0.3, the game-over screen (arg unused) at 1.0. A number that is no scene
// makes nothing: a box says so and the game ends with a failing status.
void CreateScene(SceneId scene, int32_t arg);

// Carries out the pause menu's RETURN TO TITLE (g_gameMode MODE_TO_TITLE)
// for the task that saw it: the mode back to MODE_PLAY, so that nothing is
// left pending for the next run, every other task deleted, the title at
// its logo, and self deleted.
void ReturnToTitle(Task* self);

// Creates the enemy spawner of a scene with its script number at 0.9.
void CreateSpawner(int32_t scriptNo);

