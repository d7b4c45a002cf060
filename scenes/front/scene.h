// What every scene director shares: the constructor steps, the parallax
// offset, the stage-clear tally, the fade handshake, the clean-up of the old
// scene's tasks and the creation of the next scene (the hand-over).
//
// A director derives from Scene and calls, in its constructor,
//
//   Stage2::Stage2(int32_t mode) : Scene(SCENE_STAGE2, mode, kSetup) {
//     LoadTexture(...);                        // its textures
//     LoadSceneMap("DATA/map/...", ...);       // its maps (a failure ends the run)
//     StartScene();                            // frame 0, phase, progress, music, fade, ship
//   }
//
// and, in its Update, its timeline, then
//
//   CountFrame();                 // where its Part counts the frame
//   UpdateParallax();
//   if (RunHandOver() == HANDOVER_STOP) return;   // phases 26-30
//
// Directors with their own tally lines (bonus stage, stage 7) override
// TallyLine; the bonus stage removes its pods in BeforeCleanUp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/data/map.h"
#include "core/state/globals.h"
#include "combat/player/score.h"
#include "core/tasks/task.h"
#include "scenes/factory.h"

inline constexpr float kScenePriority = 0.3f;
inline constexpr float kSpawnerPriority = 0.9f;

// The one int argument of every scene constructor, kept in kind.
enum StageMode : int32_t {
  STAGE_MODE_TITLE_BG = 0,
  STAGE_MODE_PLAY = 1,
  STAGE_MODE_TITLE_BG_LIT = 77,
};

// The fixed start values of one scene.
struct SceneSetup {
  int32_t stageNo = 0;            // g_stageNo (StageNo)
  int32_t brightness = 255;       // grey level the director draws with
  float scrollSpeed = 0.0f;       // g_scrollSpeed at the start
  int32_t progressStage = 0;      // N of the stage-progress digit; 0: never raised
  int32_t startPhase = 4;         // PHASE_PLAY (Stage1: PHASE_IDLE)
  const char* tune = nullptr;     // stage tune; null: the scene sends no music
  float tuneParam = 0.0f;         // the MUSIC_H parameter
  int32_t placeShip = 1;          // 1: the ship is put at (320, 300)
  int32_t parallaxDivisor = -10;  // counter2 = trunc(ship x - 320) / divisor
};

// How a director's tally differs from the common one.
struct TallyRules {
  int32_t brightnessFloor = 96;  // stage 3: 128
  int32_t rateOffset = 0;        // kills taken off before the rate (stage 6: 40)
  int32_t countIntangible = 0;   // 1: TASK_ENEMY_INTANGIBLE also holds the tally (bonus)
  int32_t fadeAt = 600;          // tally frame of PHASE_FADE_OUT
};

// The five stage statistics of the score task, in its order.
using TallyStats = StageStats;

// One row of the hand-over table: the task types a scene deletes once the
// screen is black (in this order), the type it deletes only in the next
// update before creating its successor (-1: none), and what else it does.
inline constexpr size_t kMaxCleanUpTypes = 7;
struct CleanUpRow {
  SceneId scene;
  int32_t types[kMaxCleanUpTypes];
  int32_t typeCount;
  int32_t deleteAtNext;    // stage 1: TASK_BACKGROUND; ending 3: TASK_ENEMY
  int32_t stopMusic;       // 1: MUSIC_STOP once black (the stages)
  int32_t resetStats;      // 1: Score::ResetStats with the next scene (the stages)
  SceneId onlyTowards;     // deletes only on the way to this scene (stage 7: ending 1); SCENE_TITLE: always
  int32_t staysAfter;      // 1: the scene stays beside its successor in PHASE_IDLE (ending 8)
};
// The row of a scene; null for a scene without one.
const CleanUpRow* CleanUpOf(SceneId scene);

// Where a scene goes next (by g_difficulty, g_runFlag, g_hardCleared):
// the scene and its spawner's script (-1: no new spawner).
struct SceneRoute {
  SceneId next;
  int32_t spawnerScript;
};
SceneRoute NextSceneOf(SceneId scene);

// The tally's text lines and their points, computed from the statistics.
// rate is kills (minus the offset) per appeared x 100, capped at 100 and 0
// when nothing appeared; perfect is the uncapped rate without the offset
// reaching 100.
struct TallyFigures {
  float rate = 0.0f;
  int64_t ratePoints = 0;  // trunc(rate) x 1000, negative with the stage-6 offset
  int32_t perfect = 0;
};
TallyFigures ComputeTally(const TallyStats& stats, int32_t rateOffset);
// Adds points (negative ones too) to the score task at (x, y); the score
// stops at 0. Nothing without a score task.
void AddTallyPoints(int64_t points, float x, float y);

enum HandOverResult : int32_t {
  HANDOVER_CONTINUE = 0,  // the director's update goes on
  HANDOVER_STOP = 1,      // waiting for the fade, or the director is gone
};

class Scene : public TaskEx {
 public:
  // Step 1 of every scene constructor: type, kind = mode, play state, stage
  // number, brightness, state, tally, boss frame and scroll speed.
  Scene(SceneId id, int32_t mode, const SceneSetup& setup) noexcept;

  // The clean-up and the hand-over of phases 26-30, run once per update.
  HandOverResult RunHandOver();

  SceneId sceneId = SCENE_TITLE;
  int32_t brightness = 255;
  int32_t tallyCounter = 0;
  int32_t loadFailed = 0;
  int32_t progressStage = 0;
  int32_t startPhase = 4;
  int32_t placeShip = 1;
  int32_t parallaxDivisor = -10;
  float tuneParam = 0.0f;
  const char* tune = nullptr;  // a string literal of the scene's own setup
  TallyRules tally;
  TallyStats stats;

 protected:
  // Reads a map as the scene's maps are read; a failure sets
  // MODE_LOAD_ERROR (the program ends) and the progress is not raised.
  bool LoadSceneMap(const char* path, int32_t* grid, int rows, int cols, int32_t* w, int32_t* h,
                    int32_t maxCell = kAnyMapCell);
  // Steps 3-7: frame 0, phase, stage progress, music, fade in, the ship.
  void StartScene();
  // The fade handshake of PHASE_FADE_OUT: FADE_OUT from FADE_CLEAR,
  // PHASE_FADED once black. HANDOVER_STOP when there is no fade task.
  HandOverResult FadeHandshake();
  // counter2 from the ship's x (unchanged without a ship).
  void UpdateParallax();
  void CountFrame() { ++g_stageFrame; }

  // The tally lines at one tally frame; the common stage lines by default.
  virtual void TallyLine(int32_t frame);
  // Run in PHASE_FADED before the table's types are deleted.
  virtual void BeforeCleanUp() {}

  // The common stage lines (for a director that adds to them).
  void StandardTallyLine(int32_t frame);

 private:
  void RunTally();
  void CleanUp();
  void CreateNextScene();
};

// Raises the stage-progress digit of the current difficulty for stage n
// (one step at most).
void RaiseStageProgress(int32_t n);
