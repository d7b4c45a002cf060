// The binary interface of the Ogg playback module ("DATA/dll/Vox" plus the
// platform's module suffix), shared by the module and the music task.
//
// The module exports the C entry CreateVox, which returns a player object
// (or null). The object's first member points at a table of operations,
// called by their place in the table, each with the object as its first
// argument. Places 5, 10 and 11 are reserved and do nothing.
//
// The player streams one tune at a time from an Ogg Vorbis file to its own
// audio output, looping it at its end. Volume 0.0 .. 1.0 scales the output;
// a fade moves it over a span of played audio time, frozen while paused,
// and ends exactly on its target.
#pragma once
#include <stddef.h>
#include <stdint.h>

struct VoxPlayer;

struct VoxOps {
  // 0: makes the Ogg file at path the current tune, stopped at its start.
  //    1 when it opened, 0 otherwise (the player is then silent).
  int32_t (*Load)(VoxPlayer* self, const char* path);
  // 1: starts the current tune, or continues it after Pause.
  void (*Play)(VoxPlayer* self);
  // 2: halts playing and keeps the position.
  void (*Pause)(VoxPlayer* self);
  // 3: stops playing and goes back to the start of the tune.
  void (*Stop)(VoxPlayer* self);
  // 4: accepted and ignored (the game passes 5 after a boss tune starts).
  void (*Op4)(VoxPlayer* self, int32_t value);
  // 5: reserved.
  void (*Reserved5)(VoxPlayer* self);
  // 6: sets the volume, clamped to 0.0 .. 1.0; cancels a fade.
  void (*SetVolume)(VoxPlayer* self, float volume);
  // 7: the current volume (it moves during a fade).
  float (*GetVolume)(VoxPlayer* self);
  // 8: moves the volume from `from` to `to` (each clamped to 0.0 .. 1.0)
  //    over ms milliseconds of played audio; ms <= 0 lands on `to` at once.
  void (*Fade)(VoxPlayer* self, float from, float to, int32_t ms);
  // 9: stops and frees the player; the object is gone afterwards.
  void (*Destroy)(VoxPlayer* self);
  // 10, 11: reserved.
  void (*Reserved10)(VoxPlayer* self);
  void (*Reserved11)(VoxPlayer* self);
  // 12: accepted and ignored (the game passes a number per stage tune).
  void (*Op12)(VoxPlayer* self, float value);
  // 13: 1 while the tune plays; 0 when paused, stopped, finished or empty.
  int32_t (*IsPlaying)(VoxPlayer* self);
};

// The places of the operations in the table.
enum VoxOpPlace {
  VOX_LOAD = 0,
  VOX_PLAY = 1,
  VOX_PAUSE = 2,
  VOX_STOP = 3,
  VOX_OP4 = 4,
  VOX_SET_VOLUME = 6,
  VOX_GET_VOLUME = 7,
  VOX_FADE = 8,
  VOX_DESTROY = 9,
  VOX_OP12 = 12,
  VOX_IS_PLAYING = 13,
  VOX_OP_COUNT = 14,
};

#define VOX_PLACE_OF(field) (offsetof(VoxOps, field) / sizeof(void*))
static_assert(sizeof(VoxOps) == VOX_OP_COUNT * sizeof(void*), "one pointer per place");
static_assert(VOX_PLACE_OF(Load) == VOX_LOAD && VOX_PLACE_OF(Play) == VOX_PLAY &&
                  VOX_PLACE_OF(Pause) == VOX_PAUSE && VOX_PLACE_OF(Stop) == VOX_STOP &&
                  VOX_PLACE_OF(Op4) == VOX_OP4 && VOX_PLACE_OF(SetVolume) == VOX_SET_VOLUME &&
                  VOX_PLACE_OF(GetVolume) == VOX_GET_VOLUME && VOX_PLACE_OF(Fade) == VOX_FADE &&
                  VOX_PLACE_OF(Destroy) == VOX_DESTROY && VOX_PLACE_OF(Op12) == VOX_OP12 &&
                  VOX_PLACE_OF(IsPlaying) == VOX_IS_PLAYING,
              "operation places");
#undef VOX_PLACE_OF

// The player object: the module keeps its own state behind this header.
// version is VOX_VERSION for a player of this table; a user checks it, and
// that every place of the table is filled, before it calls any operation.
#define VOX_VERSION 1u
struct VoxPlayer {
  const VoxOps* ops;
  uint32_t version;
};

// The module's entries, by name.
#define VOX_CREATE_ENTRY "CreateVox"
#define VOX_RENDER_ENTRY "VoxRenderForTest"
// CreateVox: a new player, or null.
typedef VoxPlayer* (*VoxCreateFn)(void);
// VoxRenderForTest: pulls frames stereo frames (44100 Hz, interleaved f32)
// of the player's output exactly as its device would, for players made in
// a headless run (which have no device). Returns the frames written.
typedef int32_t (*VoxRenderFn)(VoxPlayer* player, float* out, int32_t frames);

// The output format of the player.
#define VOX_RATE 44100
#define VOX_CHANNELS 2
