// Enemy script text: the first two bytes choose the capacity of the value
// buffer (1 to 12000 values, the closing 0 included), the rest is the text.
// The buffer is allocated to its exact size (the sanitiser sees any write
// past it, and the exact copy of the text any read past it); the parser must
// return at most capacity - 1 values, close them with a 0, and agree with a
// plain count of the commas before the first 'E'.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "combat/enemies/control_enemy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t capacity = 1 + (data[0] | data[1] << 8) % kScriptValues;
  data += 2;
  size -= 2;
  if (size > static_cast<size_t>(kScriptMaxBytes) + 1) size = static_cast<size_t>(kScriptMaxBytes) + 1;
  std::vector<uint8_t> text(data, data + size);
  constexpr int32_t kSentinel = -123456;
  std::vector<int32_t> out(static_cast<size_t>(capacity), kSentinel);
  const int32_t n = ParseScript(text.data(), static_cast<int32_t>(text.size()), out.data(), capacity);

  int32_t commas = 0;
  for (uint8_t b : text) {
    if (b == 'E') break;
    commas += b == ',';
  }
  const int32_t want = commas < capacity - 1 ? commas : capacity - 1;
  if (n != want || out[static_cast<size_t>(n)] != 0) std::abort();
  for (size_t i = static_cast<size_t>(n) + 1; i < out.size(); ++i)
    if (out[i] != kSentinel) std::abort();
  return 0;
}
