// The title screen and main menu: the logo, the title animation over the
// stage-4 background, the menu (difficulty with its start stage, volume,
// exit) and, after a while without input, the controls screen. Confirming
// a difficulty fades out and starts a run; EXIT ends the program.
#pragma once
#include <cstdint>

#include "core/tasks/task.h"
#include "scenes/factory.h"  // TitlePhase

enum MenuItem : int32_t {
  MENU_EASY = 0,
  MENU_NORMAL = 1,
  MENU_HARD = 2,
  MENU_VOLUME = 3,
  MENU_EXIT = 4,
};

inline constexpr float kTitlePriority = 0.5f;

// Common fields: state = the phase; x, y = the anchor of the title art;
// alpha = the logo's alpha (logo), the prompt's (menu), the controls
// screen's (controls); counter = the chosen start stages, three decimal
// digits like g_stageReached; counter2 = the cursor; direction = the idle
// fade flag.
class Title : public TaskEx {
 public:
  explicit Title(int32_t phase) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  int32_t confirmLatch = 1;
  int32_t dirLatch = 1;
  char digits[3] = {'1', '1', '1'};
  char volumeText[4] = {'0', 0, 0, 0};
  int32_t phaseTimer = 0;
  int32_t animTimer = 0;
  int32_t idleTimer = 0;
  float artScaleX = 2.25f;
  float artScaleY = 2.0f;
  int32_t artAlpha = 0;
  int32_t bandAlpha = 0;
  int32_t menuAlpha = 0;
  float streakScaleX = 1.0f;
  float streakScaleY = 4.0f;
  float streakX = 320.0f;
  float streakY = 300.0f;
  int32_t streakAlpha = 0;
  float beamScaleX = 4.0f;
  float beamScaleY = 40.0f;
  float beamX = 280.0f;
  float beamY = 240.0f;
  int32_t beamAlpha = 0;

 private:
  void Leave();
  void Confirm();
  void Directions();
  void MenuFades();
  void RestoreMenu();
  void Logo();
  void Animation();
  void Controls();
  void SetMenuEndValues();
  void SetAnimationStartValues();
  void StartBackground(int32_t mode);
  void StepRow(int32_t step);
  void ChangeVolume(int32_t step);
  void DrawTitleArt(SpriteBatch* sprite) const;
  void DrawMenu(SpriteBatch* sprite) const;
};
