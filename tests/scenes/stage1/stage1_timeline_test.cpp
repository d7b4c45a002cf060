// Stage 1's timeline as one event log: the phases, the music commands, the
// sounds and the tasks the director creates, each by the scene frame it
// happened on, from the title's start of the run to the boss request.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "combat/player/control_player.h"
#include "combat/player/player.h"
#include "core/audio/music.h"
#include "core/audio/sound.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "platform/doubles/doubles.h"
#include "platform/vox/vox_abi.h"
#include "scenes/stages/stage1/stage1.h"
#include "tests/harness/harness.h"

namespace {

using harness::Game;

// A music player that writes what it is told into the log.
std::vector<std::string>* g_log = nullptr;
void Log(const std::string& s) {
  if (g_log != nullptr) g_log->push_back(std::to_string(g_stageFrame) + " " + s);
}

struct LogPlayer : VoxPlayer {};
LogPlayer g_player;
const VoxOps kLogOps = {
    [](VoxPlayer*, const char* path) -> int32_t {
      Log(std::string("music load ") + (path ? path : ""));
      return 1;
    },
    [](VoxPlayer*) { Log("music play"); },
    [](VoxPlayer*) {},
    [](VoxPlayer*) { Log("music stop"); },
    [](VoxPlayer*, int32_t v) { Log("music op4 " + std::to_string(v)); },
    [](VoxPlayer*) {},
    [](VoxPlayer*, float) {},
    [](VoxPlayer*) -> float { return 1.0f; },
    [](VoxPlayer*, float, float, int32_t) {},
    [](VoxPlayer*) {},
    [](VoxPlayer*) {},
    [](VoxPlayer*) {},
    [](VoxPlayer*, float v) {
      char b[32];
      std::snprintf(b, sizeof b, "music op12 %g", static_cast<double>(v));
      Log(b);
    },
    [](VoxPlayer*) -> int32_t { return 1; },
};
VoxPlayer* CreateLogPlayer() {
  g_player.ops = &kLogOps;
  return &g_player;
}

Stage1* Director() {
  auto* scene = TaskFind<TaskEx>(TASK_SCENE, 0);
  return scene != nullptr && TaskFind(TASK_TITLE, 0) == nullptr ? static_cast<Stage1*>(scene) : nullptr;
}

void Press(Game& game, int dik, int turnsAfter = 1) {
  game.HoldKeys({dik});
  game.Turns(1);
  game.ReleaseKeys();
  game.Turns(turnsAfter);
}

// Title, NORMAL, the run; the ship is kept alive so that every event comes.
void RunToBossRequest(Game& game, std::vector<std::string>& log, bool keepShipAlive) {
  harness::Options o;
  o.seed = 11;
  o.nullRenderer = true;
  ASSERT_TRUE(game.Start(o));
  game.Turns(2);
  Press(game, harness::kDikX, 300);
  Press(game, harness::kDikDown);
  g_log = &log;
  Press(game, harness::kDikX);
  int32_t phase = g_stagePhase;
  std::vector<int> seenTypes;
  for (int turn = 0; turn < 9000 && g_stagePhase != PHASE_BOSS; ++turn) {
    const uint32_t before = TaskCount(TASK_BACKGROUND) + TaskCount(TASK_ENEMY) * 1000;
    (void)before;
    game.Turns(1);
    if (Director() == nullptr) continue;
    if (g_stagePhase != phase) {
      phase = g_stagePhase;
      Log("phase " + std::to_string(phase));
    }
    for (int s : game.SoundsThisTurn()) {
      if (s == SE_KASOKU || s == SE_ALART) Log("sound " + std::to_string(s));
    }
    if (keepShipAlive) {
      if (auto* ship = TaskFind<Player>(TASK_PLAYER, 0)) {
        if (ship->state == STATE_NORMAL) ship->state = STATE_PLAYER_INVULNERABLE;
        ship->hp = ship->maxHp;
      }
    }
  }
  g_log = nullptr;
}

TEST(Stage1Timeline, EventsByFrame) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  plat::FakeModule((std::string(kMusicModuleBase) + plat::ModuleSuffix()).c_str(),
                   {{VOX_CREATE_ENTRY, reinterpret_cast<void*>(CreateLogPlayer)}});
  std::vector<std::string> log;
  Game game;
  RunToBossRequest(game, log, true);
  plat::ClearFakeModules();
  std::string all;
  for (const auto& e : log) all += e + "\n";
  const std::vector<std::string> expected = {
      "0 music load DATA/music/STAGE1-1.ogg",
      "0 music op12 500",
      "0 music play",
      "300 phase 9",
      "300 sound 11",
  };
  for (const auto& e : expected) EXPECT_NE(all.find(e + "\n"), std::string::npos) << e << "\nlog:\n" << all;
  std::printf("%s", all.c_str());
  EXPECT_TRUE(game.Boxes().empty());
}

}  // namespace
