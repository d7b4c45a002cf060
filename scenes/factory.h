// The one place that creates scenes: every scene change of the game goes
// through CreateScene.
#pragma once
#include <cstdint>

enum SceneId : int32_t {
  SCENE_TITLE = 0,
};

// The title's constructor modes.
enum TitleMode : int32_t {
  TITLE_LOGO = 19,
};

// Creates the scene's director task with its constructor argument.
void CreateScene(SceneId scene, int32_t arg);
