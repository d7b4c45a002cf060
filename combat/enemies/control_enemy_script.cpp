// The enemy scripts' file names and the parser of their text: plain
// functions of the bytes alone (the fuzz target links only this file).
#include <cstdint>

#include "combat/enemies/control_enemy.h"

namespace {

struct ScriptFile {
  int32_t scriptNo;
  const char* path;
};
constexpr ScriptFile kScriptFiles[] = {
    {1, "DATA/script/stage1.kscr"},    {2, "DATA/script/stage2.kscr"},     {3, "DATA/script/stage3.kscr"},
    {4, "DATA/script/stage4.kscr"},    {5, "DATA/script/stage5.kscr"},     {6, "DATA/script/stage6.kscr"},
    {7, "DATA/script/stage7.kscr"},    {8, "DATA/script/st-bonus.kscr"},   {103, "DATA/script/st-ending1.kscr"},
};

}  // namespace

const char* ScriptPath(int32_t scriptNo) {
  for (const ScriptFile& f : kScriptFiles) {
    if (f.scriptNo == scriptNo) return f.path;
  }
  return nullptr;
}

int32_t ParseScript(const uint8_t* bytes, int32_t size, int32_t* out, int32_t capacity) {
  if (out == nullptr || capacity <= 0) return 0;
  // Room for the closing 0: a value that would not fit ends the data.
  const int32_t room = capacity - 1;
  int32_t count = 0;
  uint32_t value = 0;  // wraps on overlong runs of digits instead of overflowing
  for (int32_t i = 0; bytes != nullptr && i < size && count < room; ++i) {
    const uint8_t b = bytes[i];
    if (b == 'E') break;
    if (b == '\n' || b == '\r') continue;
    if (b == ',') {
      out[count++] = static_cast<int32_t>(value);
      value = 0;
      continue;
    }
    value = value * 10u + static_cast<uint32_t>(static_cast<int32_t>(b) - '0');
  }
  out[count] = 0;
  return count;
}
