// kgen <DATA dir>: writes the whole default data tree.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "kgen/gen.h"

// Makes the output folders under the given directory, then runs the generators in table order. A
// folder that cannot be made ends the run at once, while a failing generator is reported and the
// others still run. Exit code 2 means wrong usage, 1 any failure.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kgen <DATA dir>\n");
    return 2;
  }
  const std::string data = argv[1];
  static constexpr const char* kFolders[] = {"KDAT", "map", "script", "msg", "wav", "music", "dll"};
  for (const char* folder : kFolders) {
    std::error_code ec;
    // A folder that already exists is not an error, so a rerun works.
    std::filesystem::create_directories(std::filesystem::path(data) / folder, ec);
    if (ec) {
      std::fprintf(stderr, "kgen: cannot create %s/%s: %s\n", data.c_str(), folder,
                   ec.message().c_str());
      return 1;
    }
  }
  struct Step {
    const char* name;
    bool (*run)(const std::string&);
  };
  static constexpr Step kSteps[] = {
      {"images", GenerateImages},     {"maps", GenerateMaps},   {"scripts", GenerateScripts},
      {"messages", GenerateMessages}, {"sounds", GenerateSounds}, {"music", GenerateMusic},
  };
  int failed = 0;
  for (const Step& step : kSteps) {
    if (!step.run(data)) {
      std::fprintf(stderr, "kgen: generating the %s failed\n", step.name);
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
