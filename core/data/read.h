// Reading a scrambled data file whole (enemy scripts, the message file).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Reads the file and de-scrambles it into out. False when the file cannot
// be opened or read, is no regular file, or is longer than limit bytes (at
// most limit + 1 bytes are read; out is then empty). An empty file is a
// success with no bytes.
bool ReadScrambledFile(const char* path, size_t limit, std::vector<uint8_t>& out);
