#include "scenes/front/message_file.h"

#include <algorithm>
#include <cstring>

namespace msgfile {

namespace {

bool IsPair(const uint8_t* text, int32_t len, int32_t i, uint8_t first) {
  return i + 1 < len && text[i] == first && text[i + 1] == 'E';
}

// The text bytes a message may hold: its "@E" must still fit behind them.
constexpr int32_t kMessageTextMax = kMessageBufferSize - 2;

}  // namespace

int32_t FindMessage(const uint8_t* text, int32_t len, int32_t index) {
  int32_t found = 0;
  for (int32_t i = 0; i + 1 < len; ++i) {
    if (IsPair(text, len, i, '-') && ++found == index + 1) return i + 2;
  }
  return 0;
}

int32_t CharBoundary(const uint8_t* text, int32_t len, int32_t n) {
  n = std::clamp(n, 0, len);
  int32_t i = 0;
  while (i < n) {
    const int32_t step = (IsLeadByte(text[i]) && i + 1 < len) ? 2 : 1;
    if (i + step > n) break;
    i += step;
  }
  return i;
}

bool ExtractMessage(const uint8_t* text, int32_t len, int32_t start, uint8_t* work, int32_t* length) {
  std::memset(work, 0, kMessageBufferSize);
  int32_t n = 0;
  bool fits = true;
  for (int32_t i = std::max(start, 0); i < len;) {
    if (IsPair(text, len, i, '@')) break;
    if (n == kMessageTextMax) {
      // Too long: the text is cut where a whole character ends (a lead
      // byte at the cut loses its trail byte, so it goes too).
      fits = false;
      n = CharBoundary(work, n + 1, n);
      std::memset(work + n, 0, kMessageBufferSize - n);
      break;
    }
    if (IsPair(text, len, i, '+')) {
      work[n++] = '\n';
      i += 2;
    } else {
      work[n++] = text[i++];
    }
  }
  // "@E" ends the message in the buffer, also where the file or the room
  // ran out first.
  work[n] = '@';
  work[n + 1] = 'E';
  *length = n + 1;
  return fits;
}

int32_t PrepareText(const uint8_t* work, int32_t workLength, uint8_t* display) {
  std::memset(display, 0, kMessageBufferSize);
  const int32_t end = std::min(workLength + 1, kMessageBufferSize);
  int32_t n = 0;
  for (int32_t i = 0; i < end && n < kMessageBufferSize - 1; ++i) {
    if (IsPair(work, end, i, '@')) break;
    display[n++] = work[i];
    if (IsPair(work, end, i, '*')) break;
  }
  return n;
}

}  // namespace msgfile
