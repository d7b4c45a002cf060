// The scrambling of the game's data files (images, maps, scripts, messages):
// the plain byte is the stored byte plus one constant, modulo 256. Shared by
// the game and the tools that write the files.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr uint8_t kScrambleAdd = 0x5B;

inline void Descramble(const uint8_t* in, uint8_t* out, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + kScrambleAdd);
}
inline void Scramble(const uint8_t* in, uint8_t* out, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] - kScrambleAdd);
}
