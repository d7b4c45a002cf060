#include "scenes/front/game_over.h"

#include "core/input/input.h"
#include "core/state/globals.h"
#include "core/text/message.h"
#include "scenes/factory.h"

GameOver::GameOver() noexcept {
  type = TASK_GAMEOVER;
  g_stagePhase = PHASE_NO_CONTROL;
  counter = 0;
  counter2 = 0;
  pressLatch = 1;
  TaskNew<message>(kGameOverPriority, MSG_STYLE_BANNER, "GAME OVER", 320.0f, 240.0f, 2500, 1);
}

void GameOver::Update() {
  // RETURN TO TITLE chosen in the pause menu over this screen: the player
  // controller that would carry it out is gone, so the screen does it here
  // and no pending request reaches the next run.
  if (g_gameMode == MODE_TO_TITLE) {
    ReturnToTitle(this);
    return;
  }
  ++counter;
  if (counter == kGameOverFrames) {
    Leave();
    return;
  }
  if (g_input == nullptr) return;
  g_input->Poll();
  if (g_input->state[0].Held(BTN_X)) {
    if (counter >= kGameOverFirstPress) {
      if (pressLatch == 0) {
        pressLatch = 1;
        Leave();
      }
    }
  } else {
    pressLatch = 0;
  }
}

void GameOver::Leave() {
  if (g_difficulty == DIFF_EASY && g_extraLives % 10 < 9) ++g_extraLives;
  counter = 0;
  DeleteAllOthers();
  CreateScene(SCENE_TITLE, g_stageNo > 100 ? TITLE_LOGO : TITLE_ANIMATION);
  Delete();
}

void GameOver::Draw(SpriteBatch*) {}
