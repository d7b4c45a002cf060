// The music task: owns the Ogg player of the playback module, carries out
// the scenes' music commands, pauses and resumes the music on request of
// the frame loop (g_musicRequest) and, while the game is paused, runs and
// draws the pause menu.
#pragma once
#include <cstdint>

#include "core/tasks/task.h"
#include "platform/vox/vox_abi.h"

// The command letters of Ogg_music::Command.
enum MusicCommand : int32_t {
  MUSIC_FADE_OUT = '7',       // fade to silence over param ms (0.0: 8000 ms)
  MUSIC_STOP = 'A',
  MUSIC_PLAY = 'B',           // at the music volume
  MUSIC_LOAD_PLAY = 'C',      // load path, play at the music volume
  MUSIC_LOAD = 'D',           // load path
  MUSIC_RELOAD_VOLUME = 'E',  // take the music volume from g_volume again
  MUSIC_G = 'G',              // the player's fifth operation with 5
  MUSIC_H = 'H',              // the player's thirteenth operation with param
};

// The priority the music task is created at.
inline constexpr float kMusicTaskPriority = 0.9951f;
// The fade length of MUSIC_FADE_OUT with param 0.0, and the length against
// which the remaining fade is reckoned at a pause.
inline constexpr int32_t kMusicFadeMs = 8000;

class Ogg_music : public TaskEx {
 public:
  // Loads the playback module and makes the player. A failure shows its box
  // and asks for the main window to be destroyed (the program ends); the
  // task then has no player and ignores every command and request.
  Ogg_music() noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;
  void Release() override;

  // path is read by MUSIC_LOAD_PLAY and MUSIC_LOAD, param by
  // MUSIC_FADE_OUT and MUSIC_H.
  void Command(int32_t command, const char* path, float param);

  void* module = nullptr;  // the playback module, null when a test made the player
  VoxCreateFn createVox = nullptr;
  VoxPlayer* vox = nullptr;
  int32_t fading = 0;
  int32_t fadeMs = 0;
  float musicVolume = 0.0f;
  int32_t confirmLatch = 1;
  int32_t dirLatch = 1;

 private:
  void RunPauseMenu(SpriteBatch* sprite);
  void DrawPauseMenu(SpriteBatch* sprite);
  void HandleRequest();
};

// Finds the music task and passes it the command. Without a music task it
// shows "oggタスクの取得に失敗しました" / "サウンド再生できません" and skips
// the command.
void SendMusicCommand(int32_t command, const char* path, float param);

// The music player module: this path plus the platform's module suffix.
inline constexpr const char* kMusicModuleBase = "DATA/dll/Vox";
