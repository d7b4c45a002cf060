// The run-wide shared state: plain globals read and written by every part of
// the game on the one program thread, with their value sets.
#pragma once
#include <cstdint>

// g_gameMode
enum GameMode : int32_t {
  MODE_PLAY = 2,
  MODE_TO_TITLE = 7,
  MODE_PAUSED = 59,
  MODE_LOAD_ERROR = 999999,
  MODE_QUIT = 9999999,
};

// g_stagePhase: the step of the current scene.
enum StagePhase : int32_t {
  PHASE_PLAY = 4,
  PHASE_IDLE = 8,
  PHASE_NO_CONTROL = 9,
  PHASE_WARNING = 11,
  PHASE_BOSS_REQUEST = 12,
  PHASE_BOSS = 13,
  PHASE_BOSS_DESTROYED = 26,
  PHASE_TALLY = 27,
  PHASE_FADE_OUT = 28,
  PHASE_FADED = 29,
  PHASE_NEXT_SCENE = 30,
  PHASE_EASY_END = 35,
  PHASE_BOSS_LOW = 55,
  PHASE_BOSS_FINALE = 75,
};

enum PlayState : int32_t { PLAY_NORMAL = 2, PLAY_CLEARED = 62 };

enum Difficulty : int32_t { DIFF_NORMAL = 0, DIFF_HARD = 1, DIFF_EASY = 25 };

enum StageNo : int32_t {
  STAGE_1 = 1,
  STAGE_2 = 2,
  STAGE_3 = 3,
  STAGE_4 = 4,
  STAGE_5 = 5,
  STAGE_6 = 6,
  STAGE_7 = 7,
  STAGE_BONUS = 8,
  STAGE_LAST_SEQUENCE = 98,
  STAGE_ENDING1 = 99,
  STAGE_ENDING2 = 100,
  STAGE_ENDING3 = 101,
  STAGE_ENDING4 = 102,
  STAGE_ENDING5 = 103,
  STAGE_ENDING6 = 104,
  STAGE_ENDING7 = 105,
  STAGE_ENDING8 = 106,
  STAGE_TITLE = 9999,
};

enum RunFlag : int32_t { RUN_NONE = 0, RUN_FROM_STAGE1 = 1, RUN_ESCAPE_LOST = 999 };

enum MusicRequest : int32_t { MREQ_PAUSE = 0, MREQ_RESUME = 1, MREQ_IDLE = 64 };

// Game state.
extern int32_t g_gameMode;
extern int32_t g_stagePhase;
extern int32_t g_stageNo;
extern int32_t g_difficulty;
extern uint32_t g_stageFrame;
extern float g_scrollSpeed;
extern float g_scrollX;
extern int32_t g_bossStartFrame;
extern int32_t g_playState;
extern int32_t g_runFlag;
extern int32_t g_musicRequest;
extern int32_t g_frameLag;

// Saved values (the save file).
extern uint32_t g_hiScore;
extern int32_t g_stageReached;
extern int32_t g_extraLives;
extern int32_t g_hardCleared;
extern int32_t g_volume;

// The frame loop's state and statistics.
extern uint8_t g_active;
extern uint8_t g_pauseLatch;
extern uint32_t g_debugDisplay;
extern uint32_t g_fps;
extern double g_secondMs;
extern uint32_t g_framesDrawn;
extern uint32_t g_spriteCount;
extern uint32_t g_hitTestCount;  // box tests (the task system counts them)
extern uint32_t g_tileTestCount;

// Sets the start values WinMain gives the game globals.
void InitGameGlobals();
