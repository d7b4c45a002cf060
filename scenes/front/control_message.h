// The message window: the texts the scenes show during play, all read from
// one scrambled Shift-JIS file when the window is created. Show types a
// message out byte by byte with a click, in a translucent box that zooms in
// (or centred without a box), and fades it out at the end of its time.
//
//   if (auto* w = TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0)) w->Show(1, 0, 200, 500, 2, 1);
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/tasks/task.h"
#include "scenes/front/message_file.h"

inline constexpr float kMessageWindowPriority = 0.9f;
inline constexpr const char* kMessageFilePath = "DATA/msg/Message.kmsg";
// Box sizes: at creation and after the fade / while shown.
inline constexpr float kMessageBoxW = 500.0f;
inline constexpr float kMessageBoxH = 220.0f;
inline constexpr float kMessageBoxMinW = 420.0f;
inline constexpr float kMessageBoxMinH = 140.0f;
// The last frames of a message, in which it fades.
inline constexpr int32_t kMessageFadeFrames = 63;


class ControlMessage : public TaskEx {
 public:
  // Loads the message file; a failed load sets MODE_LOAD_ERROR.
  ControlMessage() noexcept;

  // Shows message index with its text rectangle from (x, y) to (640, 480),
  // for frames frames, one byte every framesPerChar + 1 frames; centred 1:
  // centred text without a box. Replaces a message still running.
  void Show(int32_t index, float x, float y, int32_t frames, int32_t framesPerChar, int32_t centred);
  // 1 on success, 0 on failure (after its message box).
  int32_t LoadMessageFile(const char* path);

  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  int32_t fileLength = 0;
  int32_t messageLength = 0;
  int32_t messageStart = 0;
  int32_t messageIndex = 0;
  int32_t framesLeft = 0;
  int32_t centred = 0;
  int32_t displayLength = 0;  // bytes of displayBuffer
  uint8_t textBuffer[kMessageFileMax] = {};
  uint8_t workBuffer[kMessageBufferSize] = {};
  uint8_t displayBuffer[kMessageBufferSize] = {};

 private:
  void FindMessage(int32_t index);
  void ExtractMessage();
  void PrepareText();
};
