// The default enemy scripts: waves of small flying enemies spread through
// each stage, inside the frames on which the spawner surely runs.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/inventory.h"
#include "kgen/gen.h"
#include "kgen/rng.h"

namespace {

using kgen::Rng;

struct Span {
  int first, last;  // frames in which waves start
};

struct Plan {
  const char* name;
  Span spans[2];
  int spanCount;
  int gapMin, gapMax;  // frames between waves
  int kinds[8];
  int kindCount;
  uint64_t seed;
};

// Waves keep clear of each stage's launch, its scripted set pieces and the
// warning before its boss.
constexpr Plan kPlans[] = {
    {"stage1", {{700, 5300}, {0, 0}}, 1, 140, 260, {0, 1, 2, 3, 5, 6, 7}, 7, 0x1001},
    {"stage2", {{400, 9700}, {0, 0}}, 1, 160, 300, {0, 1, 2, 3, 4, 5, 6}, 7, 0x1002},
    {"stage3", {{600, 1750}, {4900, 9200}}, 2, 150, 280, {0, 1, 2, 3, 5, 6, 7}, 7, 0x1003},
    {"stage4", {{700, 13300}, {0, 0}}, 1, 220, 380, {0, 1, 2, 3, 4, 5, 6}, 7, 0x1004},
    {"stage5", {{500, 7300}, {9900, 10250}}, 2, 180, 320, {0, 1, 2, 3, 4, 7}, 6, 0x1005},
    {"stage6", {{1000, 13000}, {0, 0}}, 1, 400, 700, {0, 1, 2, 3}, 4, 0x1006},
    {"stage7", {{40, 130}, {0, 0}}, 1, 40, 50, {0, 1}, 2, 0x1007},
    {"st-bonus", {{100, 1450}, {0, 0}}, 1, 120, 200, {0, 1, 2, 3}, 4, 0x1008},
    {"st-ending1", {{100, 1150}, {0, 0}}, 1, 60, 120, {300, 301, 302, 303}, 4, 0x1009},
};

struct Record {
  int frame, kind, x, y;
};

// One wave: a few enemies of one kind, a few frames apart, in a line or a
// column entering from the top edge.
void AddWave(Rng& rng, const Plan& plan, int start, int limit, std::vector<Record>& out) {
  const int kind = plan.kinds[rng.Below(plan.kindCount)];
  const bool background = kind >= 300;
  const int count = background ? rng.Range(1, 2) : rng.Range(3, 5);
  const int spacing = rng.Range(8, 16);
  const int x0 = rng.Range(64, 576);
  const int dx = rng.Chance(50) ? 0 : (x0 < 320 ? 1 : -1) * rng.Range(24, 40);
  for (int i = 0; i < count; ++i) {
    const int frame = start + i * spacing;
    if (frame > limit) break;
    const int x = std::clamp(x0 + i * dx, 16, 624);
    out.push_back({frame, kind, x, 0});
  }
}

std::string ScriptText(const std::vector<Record>& records) {
  std::string text;
  for (const Record& r : records) {
    text += std::to_string(r.frame) + "," + std::to_string(r.kind) + "," + std::to_string(r.x) +
            "," + std::to_string(r.y) + ",\r\n";
  }
  text += "E";
  return text;
}

const inv::Script* FindScript(const char* name) {
  for (const inv::Script& s : inv::kScripts)
    if (std::string_view(s.name) == name) return &s;
  return nullptr;
}

bool InWindows(const inv::Script& s, int frame) {
  for (int i = 0; i < s.windowCount; ++i)
    if (frame >= s.windows[i].first && frame <= s.windows[i].last) return true;
  return false;
}

}  // namespace

bool GenerateScripts(const std::string& dataDir) {
  static_assert(sizeof(kPlans) / sizeof(kPlans[0]) == sizeof(inv::kScripts) / sizeof(inv::kScripts[0]));
  bool ok = true;
  for (const Plan& plan : kPlans) {
    const inv::Script* rules = FindScript(plan.name);
    if (!rules) {
      std::fprintf(stderr, "kgen: script %s is not in the inventory\n", plan.name);
      ok = false;
      continue;
    }
    Rng rng(plan.seed);
    std::vector<Record> records;
    for (int s = 0; s < plan.spanCount; ++s) {
      const Span span = plan.spans[s];
      for (int f = span.first; f <= span.last; f += rng.Range(plan.gapMin, plan.gapMax))
        AddWave(rng, plan, f, span.last, records);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.frame < b.frame; });
    for (const Record& r : records) {
      if (!InWindows(*rules, r.frame)) {
        std::fprintf(stderr, "kgen: script %s: frame %d outside its windows\n", plan.name, r.frame);
        ok = false;
      }
    }
    const std::string text = ScriptText(records);
    if (records.empty() || text.size() > inv::kScriptMaxBytes) {
      std::fprintf(stderr, "kgen: script %s has %zu records in %zu bytes\n", plan.name,
                   records.size(), text.size());
      ok = false;
      continue;
    }
    ok &= WriteDataFile(dataDir + "/script/" + plan.name + ".kscr",
                        std::vector<uint8_t>(text.begin(), text.end()), true);
  }
  return ok;
}
