// The soak: random input from fixed seeds through every scene the game can
// reach, for about the length of a whole game in all, under the sanitizers.
// Every key the game reads is pressed at random, with the pause key, the menu
// moves, full-screen toggles through the window seam (Enter) and a controller
// that comes and goes. Each case starts a run at one scene through the menu
// (a save that allows every start digit); once its run is over the random
// input goes on at the title and its menu, which may start another run or end
// the game through EXIT (then the game is started again). The ship gets the
// game's own extend when it is down to its last life, so that the random
// input stays in the scene for the case's length.
//
// Checked: no message box, no sanitizer report (the build's), the task count
// and the arena's use stay bounded, a clean exit code, and a save file the
// game reads back.
//
//   ./build-test/tests/test_soak
//   KV_SOAK_TURNS=n ./build-test/tests/test_soak   (another length per case)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "combat/player/control_player.h"
#include "core/data/save.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "platform/doubles/doubles.h"
#include "platform/input.h"
#include "platform/video.h"
#include "tests/harness/harness.h"

namespace {

using harness::Game;

// Every key the game reads (arrows, the shots, the formation key, pause, the
// second pad's keys) except Escape, which closes the window.
constexpr uint8_t kKeys[] = {plat::KEY_UP, plat::KEY_DOWN,  plat::KEY_LEFT,  plat::KEY_RIGHT, plat::KEY_Z,
                             plat::KEY_SPACE, plat::KEY_ENTER, plat::KEY_X,  plat::KEY_C,     plat::KEY_A,
                             plat::KEY_Q,  plat::KEY_E,     plat::KEY_D,     plat::KEY_S,     plat::KEY_F,
                             plat::KEY_PAD_ENTER};

// The task list may hold this many tasks at most at any turn, and its live
// blocks may fill the arena only so far that a compaction always leaves the
// room it is made for.
constexpr uint32_t kTaskBound = 1500;
constexpr uint32_t kLiveBytesBound = kTaskArenaSize - kTaskCompactBelow;

struct SoakCase {
  const char* name;
  int32_t stage;  // the start digit (8: the bonus stage); 0: stay at the title
  int32_t difficulty;
  unsigned seed;
};

constexpr SoakCase kCases[] = {
    {"Title", 0, DIFF_NORMAL, 101},  {"Stage1", 1, DIFF_NORMAL, 102}, {"Stage2", 2, DIFF_NORMAL, 103},
    {"Stage3", 3, DIFF_HARD, 104},   {"Bonus", 8, DIFF_NORMAL, 105},  {"Stage4", 4, DIFF_NORMAL, 106},
    {"Stage5", 5, DIFF_EASY, 107},   {"Stage6", 6, DIFF_NORMAL, 108}, {"Stage7", 7, DIFF_HARD, 109},
};

int TurnsPerCase() {
  const char* v = std::getenv("KV_SOAK_TURNS");
  return v ? std::max(1, std::atoi(v)) : 14000;
}

// A save that lets the menu start every stage on every difficulty.
harness::Options SoakOptions(unsigned seed) {
  SaveValues v;
  v.stageReached = 777;
  v.hardCleared = 1;
  harness::Options options;
  options.seed = seed;
  options.saveFile = harness::SaveFile(v);
  return options;
}

struct Soaker {
  explicit Soaker(unsigned seed) : random(seed) {}

  // The input for the next turn: the held keys change every few turns; now
  // and then the pause key alone, Enter as a window key (the full-screen
  // toggle), a controller plugged in or pulled.
  void Step(Game& game) {
    if (--hold <= 0) {
      hold = Pick(1, 24);
      uint8_t keys[plat::kKeyCount] = {};
      if (Chance(0.04)) {
        keys[plat::KEY_A] = 0x80;
      } else {
        for (uint8_t k : kKeys)
          if (Chance(k == plat::KEY_A || k == plat::KEY_Q ? 0.03 : 0.3)) keys[k] = 0x80;
      }
      plat::InjectKeyboard(keys);
      if (Chance(0.05)) {
        if (controller) {
          plat::RemoveInjectedController(0);
          controller = false;
        } else {
          uint8_t buttons[plat::kControllerButtons] = {};
          for (uint8_t& b : buttons) b = Chance(0.3) ? 0x80 : 0;
          plat::InjectController(0, Pick(-1000, 1000), Pick(-1000, 1000), buttons);
          controller = true;
        }
      }
    }
    if (Chance(0.002)) game.KeyDown(plat::VK_RETURN);
  }

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random); }

  std::mt19937 random;
  int hold = 0;
  bool controller = false;
};

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, RandomInputThroughTheScene) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const SoakCase& c = GetParam();
  Game game;
  const harness::Options options = SoakOptions(c.seed);
  if (c.stage == 0) {
    ASSERT_TRUE(game.Start(options));
  } else {
    ASSERT_TRUE(harness::StartRunAt(game, c.stage, c.difficulty, options)) << c.name;
  }

  Soaker soaker(c.seed);
  uint32_t peakTasks = 0, peakBytes = 0;
  int paused = 0, atTitle = 0;
  int restarts = 0;
  bool keepAlive = c.stage != 0;
  const int turns = TurnsPerCase();
  for (int turn = 0; turn < turns; ++turn) {
    soaker.Step(game);
    if (!game.Turns(1)) {
      // EXIT chosen on the menu: the game ends cleanly and starts again.
      EXPECT_EQ(game.Stop(), 0) << c.name << " at turn " << turn;
      ASSERT_TRUE(game.Start(options));
      ++restarts;
      keepAlive = false;
      continue;
    }
    // The extend, while the case's own run lasts: once it is over, the
    // title and whatever the random input starts from it play as they come.
    if (TaskFind(TASK_GAMEOVER, 0) != nullptr) keepAlive = false;
    if (keepAlive) {
      if (auto* control = TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0))
        if (control->GetLives() <= 1) control->AddLife();
    }
    if (g_gameMode == MODE_PAUSED) ++paused;
    if (TaskFind(TASK_TITLE, 0) != nullptr) ++atTitle;
    peakTasks = std::max(peakTasks, g_taskCount);
    peakBytes = std::max(peakBytes, g_taskBytes);
    ASSERT_TRUE(game.Boxes().empty()) << c.name << " at turn " << turn << ": " << game.Boxes()[0].text;
  }
  EXPECT_LT(peakTasks, kTaskBound) << c.name;
  EXPECT_LT(peakBytes, kLiveBytesBound) << c.name;
  std::printf("[ soak %s ] %d turns (%d paused, %d at the title), peak %u tasks in %u bytes, %d restarts\n", c.name,
              turns, paused, atTitle, peakTasks, peakBytes, restarts);

  EXPECT_EQ(game.Stop(), 0) << c.name;
  std::ifstream in(std::filesystem::path(game.Folder()) / "Sdata.dat", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SaveValues saved;
  EXPECT_TRUE(ParseSave(bytes.data(), bytes.size(), &saved)) << c.name << ": the save file reads back";
  EXPECT_EQ(saved.stageReached, 777) << c.name;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Soak, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SoakCase>& info) { return std::string(info.param.name); });

}  // namespace
