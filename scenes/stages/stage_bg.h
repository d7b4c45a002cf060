// Free-floating background pieces: clouds and their shadows, the stage-1
// drift piece and the large scene pictures. Each piece moves, grows and
// fades by its kind, darkens during the tally and deletes itself once it
// has left the screen; scenes delete the rest at a hand-over by type
// (TASK_BACKGROUND for clouds, TASK_DECOR for the others).
#pragma once
#include <cstdint>
#include <span>

#include "core/tasks/task.h"

enum StageBGKind : int32_t {
  SBG_CLOUD_0 = 0,  // clouds 0-10 on slot 14, 11-12 on slot 11
  SBG_CLOUD_1 = 1,
  SBG_CLOUD_2 = 2,
  SBG_CLOUD_3 = 3,
  SBG_CLOUD_4 = 4,
  SBG_CLOUD_5 = 5,
  SBG_CLOUD_6 = 6,
  SBG_CLOUD_7 = 7,
  SBG_CLOUD_8 = 8,
  SBG_CLOUD_9 = 9,
  SBG_CLOUD_10 = 10,
  SBG_CLOUD_11 = 11,
  SBG_CLOUD_12 = 12,
  SBG_DRIFT = 13,          // stage 1's small drifting piece, with parallax
  SBG_FALLING_STRIP = 20,  // created by nobody
  SBG_STAFF_RISE = 21,     // stage 5's staff strip, rising off the top
  SBG_STAFF_REST = 22,     // rises to y 400, rests, fades
  SBG_CUT_IN = 23,         // stage 7's zooming cut-in
  SBG_ESCAPE_PICTURE = 24, // the final escape's picture, with the scroll
  SBG_CLOSING = 25,        // ending 6's closing picture, fading in
  SBG_STAFF_WIDE = 26,     // ending 7's staff pictures, moving right
  SBG_STAFF_RIGHT = 27,
  SBG_STAFF_LEFT = 28,     // stops at x 320
  SBG_STAFF_TITLE = 29,    // stage 5's staff strip, rising off the top
  SBG_GRATE = 30,          // the final escape's grate, falling
};

class StageBG : public TaskEx {
 public:
  // x or y 0 places a cloud at a random whole x and y 0 (kinds 20-30 keep
  // both as given); colour is the grey level of the tint (0: drawn black at
  // alpha 32).
  StageBG(int32_t kind, float x, float y, float speed, int32_t colour) noexcept;
  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  int32_t colour = 255;
  int32_t textureSlot = 14;
  float originX = 0.0f;
  float scaleX = 0.75f;
  float scaleY = 0.75f;

 private:
  void SetSource(const void* kindRow);
};

// One piece a scene places itself: StageBG(kind, x, y, speed, colour) at
// its priority.
struct PiecePlacement {
  int32_t kind;
  float x, y, speed;
  int32_t colour;
  float priority;
};
void CreatePieces(std::span<const PiecePlacement> pieces);

// A piece a rule may choose: its kind, speed and priority.
struct PieceChoice {
  int32_t kind;
  float speed;
  float priority;
};
// The colour of a rule's pieces that takes the scene's brightness.
inline constexpr int32_t kSceneBrightness = -1;
// A rule that keeps pieces coming: on every frame from `from` on, when
// rand() % chance is 7 and fewer than cap tasks of capType exist, one piece
// of the choices (r = rand() % their count picks it when there are several).
struct PieceRule {
  uint32_t from;
  int32_t chance;
  int32_t capType;
  uint32_t cap;
  std::span<const PieceChoice> choices;
  int32_t xRange;           // 0: x and y 0, so that a cloud places itself; else x = rand() % xRange
  float y;                  // with xRange
  int32_t speedAddsScroll;  // 1: the speed is g_scrollSpeed plus the choice's
  int32_t colour;           // kSceneBrightness: the scene's brightness
};
// The rules in order, for a scene drawn at brightness.
void RunPieceRules(std::span<const PieceRule> rules, int32_t brightness);
