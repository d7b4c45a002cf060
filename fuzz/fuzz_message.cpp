// Message file text: the first byte chooses the message, the rest is the
// de-scrambled file (at most the window's 4000 bytes). The text and the two
// message buffers are allocated to their exact sizes, so any read or write
// past them is caught; the extracted message must end in its "@E" inside
// the buffer, and the shown text must fit and never end inside a
// double-byte character where the draw cuts it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "scenes/front/message_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32_t index = static_cast<int32_t>(data[0] % 40) - 2;
  const size_t n = std::min<size_t>(size - 1, kMessageFileMax);
  std::vector<uint8_t> text(data + 1, data + 1 + n);
  const int32_t len = static_cast<int32_t>(n);

  const int32_t start = msgfile::FindMessage(text.data(), len, index);
  if (start < 0 || start > len) std::abort();
  std::vector<uint8_t> work(kMessageBufferSize);
  int32_t length = -1;
  msgfile::ExtractMessage(text.data(), len, start, work.data(), &length);
  if (length < 1 || length + 1 >= kMessageBufferSize + 1) std::abort();
  if (work[length - 1] != '@' || work[length] != 'E') std::abort();

  std::vector<uint8_t> display(kMessageBufferSize);
  const int32_t shown = msgfile::PrepareText(work.data(), length, display.data());
  if (shown < 0 || shown >= kMessageBufferSize || shown > length) std::abort();
  if (display[shown] != 0) std::abort();
  // The draw's cut at a few typing positions (the whole text among them):
  // never longer than asked, and a lead byte at the cut goes with it.
  for (size_t i = 0; i < 8 && i < n; ++i) {
    const int32_t k = i == 0 ? length : text[i] * 2;
    const int32_t want = std::min(k, shown);
    const int32_t cut = msgfile::CharBoundary(display.data(), shown, want);
    if (cut < 0 || cut > want) std::abort();
    if (cut < want && cut + 2 <= shown && !msgfile::IsLeadByte(display[cut])) std::abort();
  }
  return 0;
}
