// Writing one data file of the default tree.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/data/scramble.h"
#include "kgen/gen.h"

// The output bytes are prepared before the file is opened, and "wb" replaces a file that already
// exists.
bool WriteDataFile(const std::string& path, const std::vector<uint8_t>& bytes, bool scrambled) {
  std::error_code ec;
  const std::filesystem::path p(path);
  if (p.has_parent_path()) {
    std::filesystem::create_directories(p.parent_path(), ec);
    if (ec) {
      std::fprintf(stderr, "kgen: cannot create folder %s: %s\n", p.parent_path().c_str(),
                   ec.message().c_str());
      return false;
    }
  }
  std::vector<uint8_t> out(bytes.size());
  if (scrambled)
    Scramble(bytes.data(), out.data(), bytes.size());
  else
    out = bytes;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(("kgen: cannot open " + path).c_str());
    return false;
  }
  // Empty output skips fwrite and counts as written, leaving a file of length zero.
  const bool wrote = out.empty() || std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose flushes what stdio still buffers, so a full disk may show only here. It runs after a
  // short write too, to release the handle.
  const bool closed = std::fclose(f) == 0;
  if (!wrote || !closed) {
    std::fprintf(stderr, "kgen: failed writing %s\n", path.c_str());
    return false;
  }
  return true;
}
