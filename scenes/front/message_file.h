// The message file's text: messages numbered in file order, each after a
// "-E", "+E" a line break, "*E" the end of the shown text, "@E" the end of
// the message. Every scan stops at the end of the text, and the end of the
// text ends a message. Shared by the message window and the fuzz target.
#pragma once
#include <cstdint>

// The file's and one message's buffers.
inline constexpr int32_t kMessageFileMax = 4000;
inline constexpr int32_t kMessageBufferSize = 512;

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
