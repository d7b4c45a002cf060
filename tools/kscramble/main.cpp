// kscramble (-s|-u) IN OUT: scrambles (-s) or unscrambles (-u) one data file.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/data/scramble.h"

// Reads the whole input into memory before opening the output, so a failed read leaves an existing
// output file untouched. Exits with 2 for wrong usage, 1 for a file error and 0 on success.
int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "-s") != 0 && std::strcmp(argv[1], "-u") != 0)) {
    std::fprintf(stderr, "usage: kscramble (-s|-u) IN OUT\n");
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "kscramble: cannot open %s\n", argv[2]);
    return 1;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    std::fprintf(stderr, "kscramble: cannot read %s\n", argv[2]);
    return 1;
  }
  std::vector<uint8_t> out(bytes.size());
  // The option was checked above to be exactly -s or -u, so its second character decides.
  if (argv[1][1] == 's')
    Scramble(bytes.data(), out.data(), bytes.size());
  else
    Descramble(bytes.data(), out.data(), bytes.size());
  std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // Closing first flushes buffered bytes, so the test below also catches errors that appear only
  // then.
  file.close();
  if (!file) {
    std::fprintf(stderr, "kscramble: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
