// The run-wide shared state. Every global starts at zero as a freshly loaded
// program has it; InitGameGlobals() gives the game its start values, and the
// save file, the title and the scene constructors set the rest.
#include "core/state/globals.h"

// Game state.
int32_t g_gameMode = 0;
int32_t g_stagePhase = 0;
int32_t g_stageNo = 0;
int32_t g_difficulty = 0;
uint32_t g_stageFrame = 0;
float g_scrollSpeed = 0.0f;
float g_scrollX = 0.0f;
int32_t g_bossStartFrame = 0;
int32_t g_playState = 0;
int32_t g_runFlag = 0;
int32_t g_musicRequest = 0;
int32_t g_frameLag = 0;

// Saved values (LoadData fills them from the save file or its defaults).
uint32_t g_hiScore = 0;
int32_t g_stageReached = 0;
int32_t g_extraLives = 0;
int32_t g_hardCleared = 0;
int32_t g_volume = 0;

// The frame loop's state and statistics.
uint8_t g_active = 0;
uint8_t g_pauseLatch = 0;
uint32_t g_debugDisplay = 0;
uint32_t g_fps = 0;
double g_secondMs = 0.0;
uint32_t g_framesDrawn = 0;
uint32_t g_spriteCount = 0;
uint32_t g_hitTestCount = 0;
uint32_t g_tileTestCount = 0;

void InitGameGlobals() {
  g_scrollX = 0.0f;
  g_gameMode = MODE_PLAY;
  g_playState = PLAY_NORMAL;
  g_bossStartFrame = 0;
  g_debugDisplay = 0;
  g_runFlag = RUN_NONE;
  g_musicRequest = MREQ_IDLE;
  g_active = 1;
}
