/*
 * Loads a data file whole within a size limit and descrambles it byte by byte.
 */
#include "core/data/read.h"

#include "core/data/scramble.h"
#include "platform/system.h"

bool ReadScrambledFile(const char* path, size_t limit, std::vector<uint8_t>& out) {
  out.clear();
  std::vector<uint8_t> stored;
  if (!plat::ReadWholeFile(path, limit, stored)) return false;
  // Descramble writes through a raw pointer, so the room must exist first.
  out.resize(stored.size());
  Descramble(stored.data(), out.data(), stored.size());
  return true;
}
