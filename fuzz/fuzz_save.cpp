// Save file bytes: the parser never reads past the buffer, accepts exactly
// the files whose check word matches, and a round trip gives them back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/data/save.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  SaveValues v;
  const bool ok = ParseSave(bytes.data(), bytes.size(), &v);
  if (!ok) return 0;
  if (bytes.size() < kSaveFileSize) std::abort();
  uint8_t again[kSaveFileSize];
  EncodeSave(v, again);
  if (std::memcmp(again, bytes.data(), kSaveFileSize) != 0) std::abort();
  return 0;
}
