// What every scene director shares: the constructor steps, its sheets, its
// timeline, its background pieces, the parallax offset, the stage-clear
// tally, the fade handshake, the clean-up of the old scene's tasks and the
// creation of the next scene (the hand-over).
//
// A director derives from Scene, gives it its setup (sheets, timeline,
// pieces, start values) and calls, in its constructor,
//
//   Stage2::Stage2(int32_t mode) : Scene(SCENE_STAGE2, mode, kSetup) {   // loads kSetup's sheets
//     LoadSceneMap("DATA/map/...", ground, kDrawnGround);  // its maps (a failure ends the run)
//     StartScene();                            // frame 0, phase, progress, music, fade, ship
//   }
//
// and, in its Update, where its Part orders them,
//
//   RunTimeline();                // the rows of the current frame
//   if (RunHandOver() == HANDOVER_STOP) return;   // phases 26-30
//   SpawnPieces();                // the clouds and other pieces that keep coming
//   CountFrame();
//   UpdateParallax();
//
// Directors with their own tally lines (bonus stage, stage 7) override
// TallyLine; the bonus stage removes its pods in BeforeCleanUp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "combat/player/score.h"
#include "core/data/sheets/sheet.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "scenes/factory.h"
#include "scenes/stages/map_ground.h"
#include "scenes/stages/stage_bg.h"

inline constexpr float kScenePriority = 0.3f;
inline constexpr float kSpawnerPriority = 0.9f;

// The one int argument of every scene constructor, kept in kind.
enum StageMode : int32_t {
  STAGE_MODE_TITLE_BG = 0,
  STAGE_MODE_PLAY = 1,
  STAGE_MODE_TITLE_BG_LIT = 77,
};

// A sheet of the inventory and the slot a scene loads it into; on the easy
// difficulty easySheet instead when there is one.
struct SceneSheet {
  int32_t slot;
  const sheets::Sheet* sheet;
  const sheets::Sheet* easySheet = nullptr;
};
// Loads the rows' sheets in order.
void LoadSceneSheets(std::span<const SceneSheet> rows);

class Scene;
// One event of a scene's timeline: run when g_stageFrame equals frame, or on
// every frame from frame to through (kEveryFrameOn: to the end). The rows
// run in table order, every update whose frame matches: while the clock
// stands still (the ship down) a row of that frame runs again.
using SceneEvent = void (*)(Scene& scene);
inline constexpr uint32_t kEveryFrameOn = UINT32_MAX;
struct TimelineRow {
  uint32_t frame;
  SceneEvent event;
  uint32_t through = 0;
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
  int32_t keepsPlayState = 0;     // 1: g_playState is left as it is (the endings)
  std::span<const SceneSheet> sheets{};   // loaded by the Scene constructor
  std::span<const TimelineRow> timeline{};  // run by RunTimeline
  std::span<const PieceRule> pieces{};    // run by SpawnPieces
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
inline constexpr size_t kMaxCleanUpTypes = 9;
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

  // Message index in the message window (nothing without a window).
  void ShowMessage(int32_t index, float x, float y, int32_t frames, int32_t framesPerChar, int32_t centred);
  // A stage banner: a pop-up of style centred on x 320 at priority 0.9.
  static void ShowBanner(int32_t style, const char* text, float y, int32_t frames);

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
  std::span<const TimelineRow> timeline;
  std::span<const PieceRule> pieces;

 protected:
  // Reads a map for a ground of the model and starts its scroll; a failure
  // (the map reader's box, or a map too short for the model) sets
  // MODE_LOAD_ERROR (the program ends) and the progress is not raised.
  template <int ROWS, int COLS>
  bool LoadSceneMap(const char* path, MapGround<ROWS, COLS>& ground, const ScrollModel& model) {
    const bool read = LoadGroundMap(path, ground, model);
    ground.Start(model);
    if (!read) FailLoad();
    return read;
  }
  // A map without a scroll, read the same way.
  bool LoadSceneMap(const char* path, int32_t* grid, int rows, int cols, int32_t* w, int32_t* h);
  void FailLoad();
  // The timeline rows of the current frame.
  void RunTimeline();
  // The setup's background-piece rules.
  void SpawnPieces() { RunPieceRules(pieces, brightness); }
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
