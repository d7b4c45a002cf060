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

inline constexpr float kMessageWindowPriority = 0.9f;
inline constexpr const char* kMessageFilePath = "DATA/msg/Message.kmsg";
// The file's and one message's buffers.
inline constexpr int32_t kMessageFileMax = 4000;
inline constexpr int32_t kMessageBufferSize = 512;
// Box sizes: at creation and after the fade / while shown.
inline constexpr float kMessageBoxW = 500.0f;
inline constexpr float kMessageBoxH = 220.0f;
inline constexpr float kMessageBoxMinW = 420.0f;
inline constexpr float kMessageBoxMinH = 140.0f;
// The last frames of a message, in which it fades.
inline constexpr int32_t kMessageFadeFrames = 63;

// The message file's parsing, on the de-scrambled text of len bytes. Every
// scan stops at the end of the text; the end of the text ends a message.
namespace msgfile {
// Offset just after the (index + 1)-th "-E"; 0 when there are fewer.
int32_t FindMessage(const uint8_t* text, int32_t len, int32_t index);
// Copies the message at start into work (kMessageBufferSize bytes, zeroed
// first), "+E" becoming one '\n', up to and including its "@E" (which stays
// in work). *length = the characters copied including the '@' (or all of
// them when the text ends first). False when the message does not fit: work
// then holds as much as fits, ended by "@E", never splitting a double-byte
// character.
bool ExtractMessage(const uint8_t* text, int32_t len, int32_t start, uint8_t* work, int32_t* length);
// The shown text: work up to the first "*E" (the star kept) or "@E" (the
// '@' dropped), into display (kMessageBufferSize bytes, zeroed first).
// Returns its length in bytes.
int32_t PrepareText(const uint8_t* work, int32_t workLength, uint8_t* display);
// True when byte b is the first byte of a Shift-JIS double-byte character.
inline bool IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// The longest prefix of at most n bytes of text (len bytes) that does not
// end inside a double-byte character.
int32_t CharBoundary(const uint8_t* text, int32_t len, int32_t n);
}  // namespace msgfile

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
