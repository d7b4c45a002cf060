// The few platform calls the parsers' source files refer to, without the
// platform: no files, no boxes. The fuzzers drive the parsers over buffers.
#include <cstdint>

#include "platform/seam.h"
#include "platform/system.h"

namespace plat {
ReadResult ReadFile(const char*, size_t, std::vector<uint8_t>& out) {
  out.clear();
  return ReadResult::Missing;
}
bool ReadWholeFile(const char*, size_t, std::vector<uint8_t>& out) {
  out.clear();
  return false;
}
WriteResult WriteFileAtomic(const char*, const uint8_t*, size_t) { return WriteResult::OpenFailed; }
int RemoveStaleTemporaries(const char*) { return 0; }
void ShowMessageBox(const char*, const char*) {}
// The fuzzed mixer runs silent, as in the headless tests.
bool IsHeadless() { return true; }
// No doubles: every hook empty.
constinit seam::Hooks seam::g_hooks;
}  // namespace plat

#if KV_FUZZ_SAVE_GLOBALS
// The saved globals the save file's loader writes.
uint32_t g_hiScore = 0;
int32_t g_stageReached = 0;
int32_t g_extraLives = 0;
int32_t g_hardCleared = 0;
int32_t g_volume = 0;
#endif
