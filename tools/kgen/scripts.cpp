// The default enemy scripts: waves of enemies spread through each stage,
// inside the frames on which the spawner surely runs. Stage 1's waves are
// laid out by hand (formations, signs at the edges, medium craft, the three
// bonus carriers before frame 4400), and so are stage 3's (around its set
// pieces); the other scripts are drawn from a plan of kinds until their
// stages get their own.
#include <algorithm>
#include <cstdio>
#include <span>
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
    {"stage2", {{400, 9700}, {0, 0}}, 1, 160, 300, {0, 1, 2, 3, 4, 5, 6, 50}, 8, 0x1002},
    // Stage 3 is laid by hand (kStage3Waves); its plan only holds the row.
    {"stage3", {{600, 1750}, {4900, 6400}}, 2, 150, 280, {0, 1, 2, 3, 5, 6, 7, 55}, 8, 0x1003},
    {"stage4", {{700, 13300}, {0, 0}}, 1, 220, 380, {0, 1, 2, 3, 4, 5, 6, 60}, 8, 0x1004},  // laid by hand
    // Stage 5 keeps quiet while its debris field falls (3001-4999).
    {"stage5", {{500, 2850}, {5100, 7300}}, 2, 180, 320, {0, 1, 2, 3, 4, 7, 69}, 7, 0x1005},
    // Stage 6 brings its enemies from its map: the script only adds a few
    // waves of divers, none once the sinking core lies bare (about 12600).
    {"stage6", {{1000, 10000}, {0, 0}}, 1, 2500, 3500, {0, 1}, 2, 0x1006},
    {"stage7", {{40, 150}, {1001, 1500}}, 2, 40, 50, {0, 1}, 2, 0x1007},
    {"st-bonus", {{100, 1450}, {0, 0}}, 1, 120, 200, {0, 1, 2, 3}, 4, 0x1008},
    {"st-ending1", {{100, 1150}, {0, 0}}, 1, 60, 120, {300, 301, 302, 303}, 4, 0x1009},
};

struct Record {
  int frame, kind, x, y;
};

// A hand-laid wave: count enemies of one kind, the first at (x, y) on
// `frame`, each next one `every` frames later and moved by (dx, dy).
// Kinds 50-79 come in behind a warning sign at the screen edge.
struct Wave {
  int frame, kind, count, every;
  int x, y, dx, dy;
};

// Stage 1: from the end of the launch (PLAY from about frame 450-600) to
// well before the warning at 5500 and the boss at 6000. A first stage rises
// to its boss: small formations first, then the medium craft (kinds 90-100,
// each carrying an item but the pods and the carrier) one at a time with
// the screen otherwise calm, so the starting weapon can deal with each, and
// the waves grow denser towards the end without ever putting two firing
// medium craft on the screen together. Drifting targets that never fire
// come early and again mid-stage, so a new player has raised the weapon by
// the time the fire thickens. Each craft is gone before the warning. The
// tank (100) counts towards the director's carrier tally when destroyed, so
// it comes only after that is settled at 4400. Left to later stages: the
// heavy ship (90), which sinks through the lower screen firing rings all
// the way, and the ship rising from below (102), which climbs a quarter
// pixel a frame through the ship's own part of the screen, firing.
constexpr Wave kStage1Waves[] = {
    {700, 0, 5, 12, 140, 0, 0, 0},        // divers drifting right, a column
    {860, 3, 5, 14, 480, 0, 0, 0},        // zigzag column
    {1000, 94, 1, 0, 480, 0, 0, 0},       // a drifting target that never fires
    {1150, 50, 3, 0, 0, 100, 0, 48},      // three from the left edge, behind signs
    {1400, 2, 4, 16, 200, 0, 0, 0},       // weavers, two columns
    {1408, 2, 4, 16, 440, 0, 0, 0},
    {1600, 93, 1, 0, 200, 0, 0, 0},       // a breathing pod
    {1800, 5, 4, 18, 160, 0, 0, 0},       // swingers, left then right
    {1900, 6, 4, 18, 480, 0, 0, 0},
    {2050, 91, 1, 0, 0, 220, 0, 0},       // a ship gliding in from the left, spiral fire
    {2400, 7, 3, 0, 200, 0, 120, 0},      // slow entries, a line of three
    {2550, 60, 3, 0, 640, 100, 0, 48},    // three from the right edge
    {2750, 10, 2, 0, 200, 0, 240, 0},     // two hovering gunships
    {2950, 94, 2, 30, 160, 0, 320, 0},    // two drifting targets
    {3150, 4, 4, 0, 128, 0, 128, 0},      // brake, fire and turn away, a line
    {3400, 70, 1, 0, 320, 480, 0, 0},     // a large craft rising from below, alone
    {3600, 29, 5, 12, 160, 0, 0, 0},      // entering weavers, two columns
    {3660, 29, 5, 12, 480, 0, 0, 0},
    {3800, 92, 1, 0, 400, 220, 0, 0},     // a big ship that shrinks into view, smoking
    {3950, 1, 5, 12, 520, 0, 0, 0},       // divers drifting left
    {4100, 8, 3, 0, 160, 0, 160, 0},      // the bonus carriers: three by 4400 pay
    {4450, 96, 1, 0, 480, 0, 0, 0},       // a carrier that releases divers
    {4560, 100, 1, 0, 200, 0, 0, 0},      // a tank on the ground, faster when hit
    {4700, 5, 3, 20, 240, 0, 0, 0},       // swingers, both ways
    {4720, 6, 3, 20, 400, 0, 0, 0},
    {4850, 55, 2, 0, 0, 160, 0, 80},      // sideways entries that turn into divers
    {4910, 69, 2, 0, 640, 160, 0, 80},
    {5000, 95, 1, 0, 160, 0, 0, 0},       // an armoured turret: opens, fires, retreats
    {5150, 3, 4, 14, 240, 0, 0, 0},       // zigzag pairs
    {5154, 3, 4, 14, 400, 0, 0, 0},
    {5300, 0, 4, 12, 320, 0, 0, 0},       // a last column of divers
};

// Stage 3: the launch to the dash at 1601, then the serpent's fight (its
// end moves the clock to 4800: no record may lie from about 2650 to 4799),
// the slow-down to 5400, the long ship's 32 guns from 6600 (on screen from
// about 6780 to 8550), the warning at 9401, the giant ship from 9690 (its
// missiles and lock-on signs until about 11400) and the boss at 12000.
// The stage is built around its two set pieces: each is met with the
// screen otherwise calm, and each comes after drifting targets that carry
// items (94, which never fire), so the ship arrives with its weapons up:
// three in the lull before the long ship, and three more between the long
// ship and the giant, since a lost ship costs a weapon level. The serpent
// is met with the starting weapon (a ship raised before it goes after the
// head and meets it at the edges more often). Small formations fill the stretches between; none comes
// while a set piece fires. The drifting bars are solid: while one crosses
// the ship's line (the bar of frame 0 at x 120 about frame 670, the bar of
// 8000 at x 520 about 8820, the one of 9000 at x 120 about 9450) the waves
// come down the other half of the screen, so as not to draw the ship under it.
constexpr Wave kStage3Waves[] = {
    {620, 0, 5, 12, 440, 0, 0, 0},        // divers drifting right, a column
    {760, 7, 3, 0, 240, 0, 120, 0},       // slow entries, a line of three
    {900, 3, 5, 14, 480, 0, 0, 0},        // zigzag column
    {1050, 2, 4, 16, 200, 0, 0, 0},       // weavers, two columns
    {1058, 2, 4, 16, 440, 0, 0, 0},
    {1200, 6, 4, 13, 400, 0, 0, 0},       // swingers
    {1260, 55, 3, 0, 0, 106, 0, 48},      // three from the left edge, behind signs
    {1420, 0, 4, 12, 300, 0, 0, 0},       // a last column of divers before the dash
    {4900, 2, 3, 11, 540, 0, 0, 0},       // weavers as the sea slows down
    {5100, 5, 5, 14, 104, 0, 24, 0},      // swingers, a slanting line
    {5300, 94, 1, 0, 320, 0, 0, 0},       // a drifting target with an item
    {5480, 3, 4, 12, 136, 0, 0, 0},       // zigzag column
    {5640, 55, 2, 0, 0, 140, 0, 48},      // two from the left edge, behind signs
    {5800, 94, 1, 0, 200, 0, 0, 0},       // a drifting target with an item
    {5960, 6, 4, 13, 412, 0, 0, 0},       // swingers
    {6120, 1, 5, 9, 104, 0, 36, 0},       // divers drifting left, a slanting line
    {6250, 94, 1, 0, 440, 0, 0, 0},       // the last item before the long ship
    {6400, 0, 4, 12, 300, 0, 0, 0},       // a last column of divers
    // The long ship's guns pass: nothing else comes.
    {8600, 94, 1, 0, 200, 0, 0, 0},       // items again for the giant ship
    {8750, 2, 4, 16, 200, 0, 0, 0},       // weavers
    {8900, 94, 1, 0, 400, 0, 0, 0},
    {9050, 3, 4, 12, 400, 0, 0, 0},       // zigzag column
    {9200, 94, 1, 0, 300, 0, 0, 0},
    // The giant ship's attack: nothing else comes.
    {11450, 0, 4, 12, 200, 0, 0, 0},      // divers before the boss
    {11600, 94, 1, 0, 320, 0, 0, 0},      // an item for the boss
    {11750, 6, 4, 13, 440, 0, 0, 0},      // swingers
};

// Stage 4: the dash ends at 600. Two drifting targets that carry weapon
// capsules come first, among light waves, so the weapon is at its best
// before the floating formations (1599-5599, from the stage itself) bring
// their tanks and the homing divers of their hatches; while they pass the
// script sends only a drifting target (another capsule) between two
// formations, on alternate sides, to draw the ship away from them. Over the wall map (from 6363) light waves and a
// capsule now and then, one wave at a time; nothing after 12900 (the
// warning comes at 13600). Kind 94 is placed 300 px left of its record in
// this stage.
constexpr Wave kStage4Waves[] = {
    {700, 0, 4, 12, 200, 0, 0, 0},        // divers, a column
    {760, 94, 1, 0, 620, 0, 0, 0},        // a drifting target with a capsule, at x 320
    {900, 2, 4, 16, 440, 0, 0, 0},        // weavers
    {1050, 94, 1, 0, 520, 0, 0, 0},       // the second capsule, at x 220
    {1200, 1, 4, 12, 480, 0, 0, 0},       // divers drifting left
    {1350, 3, 3, 14, 160, 0, 0, 0},       // zigzag
    {1800, 94, 1, 0, 620, 0, 0, 0},       // x 320
    {2200, 94, 1, 0, 420, 0, 0, 0},       // x 120
    {2600, 94, 1, 0, 620, 0, 0, 0},
    {3000, 94, 1, 0, 420, 0, 0, 0},
    {3400, 94, 1, 0, 620, 0, 0, 0},
    {3800, 94, 1, 0, 420, 0, 0, 0},
    {4200, 94, 1, 0, 620, 0, 0, 0},
    {4600, 94, 1, 0, 420, 0, 0, 0},
    {5000, 94, 1, 0, 620, 0, 0, 0},
    {6600, 5, 3, 18, 240, 0, 0, 0},       // swingers
    {6900, 6, 3, 18, 400, 0, 0, 0},
    {7200, 94, 1, 0, 620, 0, 0, 0},
    {7500, 0, 4, 12, 320, 0, 0, 0},
    {7800, 2, 4, 16, 200, 0, 0, 0},
    {8100, 7, 3, 0, 200, 0, 120, 0},      // slow entries, a line of three
    {8400, 1, 4, 12, 480, 0, 0, 0},
    {8700, 93, 1, 0, 320, 0, 0, 0},       // a breathing pod
    {9000, 3, 4, 14, 240, 0, 0, 0},
    {9300, 6, 3, 18, 440, 0, 0, 0},
    {9600, 0, 4, 12, 160, 0, 0, 0},
    {9900, 2, 4, 16, 480, 0, 0, 0},
    {10200, 94, 1, 0, 620, 0, 0, 0},
    {10500, 5, 3, 18, 200, 0, 0, 0},
    {10800, 7, 3, 0, 240, 0, 120, 0},
    {11100, 1, 4, 12, 160, 0, 0, 0},
    {11400, 3, 4, 14, 400, 0, 0, 0},
    {11700, 0, 4, 12, 320, 0, 0, 0},
    {12000, 2, 4, 16, 240, 0, 0, 0},
    {12300, 6, 3, 18, 480, 0, 0, 0},
    {12600, 94, 1, 0, 620, 0, 0, 0},
    {12900, 0, 4, 12, 200, 0, 0, 0},
};

// Stage 7: the final boss is requested at 161 and wakes after 1600. A few
// light waves greet the ship as it enters the tunnel, before the request;
// the spawner stands still from the request until the warning at 1000 (a
// record in between would hold up every record after it), and a few more
// come while the warning sounds, all gone before the boss wakes. The
// debris is the director's.
constexpr Wave kStage7Waves[] = {
    {40, 0, 4, 12, 160, 0, 0, 0},      // divers drifting right, a column
    {80, 1, 4, 12, 480, 0, 0, 0},      // divers drifting left
    {120, 3, 3, 14, 320, 0, 0, 0},     // a zigzag column
    {1010, 5, 4, 18, 160, 0, 0, 0},    // swingers, left then right
    {1110, 6, 4, 18, 480, 0, 0, 0},
    {1220, 4, 3, 0, 200, 0, 120, 0},   // brake, fire and turn away, a line
    {1300, 2, 4, 16, 240, 0, 0, 0},    // weavers
    {1400, 0, 4, 12, 400, 0, 0, 0},    // a last column of divers
};

// The hand-laid scripts by name.
struct Laid {
  const char* name;
  std::span<const Wave> waves;
};
constexpr Laid kLaid[] = {
    {"stage1", kStage1Waves},
    {"stage3", kStage3Waves},
    {"stage4", kStage4Waves},
    {"stage7", kStage7Waves},
};

void AddLaidWaves(std::span<const Wave> waves, std::vector<Record>& out) {
  for (const Wave& w : waves)
    for (int i = 0; i < w.count; ++i) out.push_back({w.frame + i * w.every, w.kind, w.x + i * w.dx, w.y + i * w.dy});
}

const Laid* FindLaid(const char* name) {
  for (const Laid& l : kLaid)
    if (std::string_view(l.name) == name) return &l;
  return nullptr;
}

// Kinds 50-79 come in at a side edge (50-58 left, 59-69 right) or the
// bottom (70-79) behind warning signs: a few at once, one above the other
// (or side by side at the bottom).
bool EdgeWave(Rng& rng, int kind, int start, std::vector<Record>& out) {
  if (kind < 50 || kind > 79) return false;
  const int count = rng.Range(2, 3);
  if (kind >= 70) {
    const int x0 = rng.Range(96, 416);
    for (int i = 0; i < count; ++i) out.push_back({start, kind, x0 + i * 64, 480});
    return true;
  }
  const int x = kind < 59 ? 0 : 640;
  const int y0 = rng.Range(80, 200);
  for (int i = 0; i < count; ++i) out.push_back({start, kind, x, y0 + i * 48});
  return true;
}

// One wave: a few enemies of one kind, a few frames apart, in a line or a
// column entering from the top edge (or behind signs at the edges).
void AddWave(Rng& rng, const Plan& plan, int start, int limit, std::vector<Record>& out) {
  const int kind = plan.kinds[rng.Below(plan.kindCount)];
  if (EdgeWave(rng, kind, start, out)) return;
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
    if (const Laid* laid = FindLaid(plan.name)) {
      AddLaidWaves(laid->waves, records);
    } else {
      for (int s = 0; s < plan.spanCount; ++s) {
        const Span span = plan.spans[s];
        for (int f = span.first; f <= span.last; f += rng.Range(plan.gapMin, plan.gapMax))
          AddWave(rng, plan, f, span.last, records);
      }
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
