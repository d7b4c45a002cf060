// kcheck <DATA dir>: checks the data tree and prints every problem found.
#include <cstdio>

#include "kcheck/check.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kcheck <DATA dir>\n");
    return 2;
  }
  const kcheck::Problems problems = kcheck::CheckTree(argv[1]);
  for (const kcheck::Problem& p : problems)
    std::fprintf(stderr, "%s/%s: %s\n", argv[1], p.file.c_str(), p.what.c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "kcheck: %zu problem(s) in %s\n", problems.size(), argv[1]);
    return 1;
  }
  std::printf("kcheck: %s is complete and well-formed\n", argv[1]);
  return 0;
}
