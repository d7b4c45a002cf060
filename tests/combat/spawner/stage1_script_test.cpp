// Stage 1's generated script in the running program: a stand-in director
// advances the scene frame, the real spawner reads DATA/script/stage1.kscr,
// and every record's enemy appears on its frame (behind a warning sign 100
// frames later for the kinds that come in at the edges), through the real
// enemy factory.
//
//   KV_STAGE1_SHOT=/tmp/stage1_wave.png ctest --test-dir build -R Stage1Script
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "combat/enemies/control_enemy.h"
#include "combat/player/score.h"
#include "core/data/read.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "tests/harness/harness.h"

namespace {

// The scene director's part in the spawner's frame: it runs first (0.3) and
// moves the frame on.
class StandInDirector : public TaskEx {
 public:
  StandInDirector() noexcept { type = TASK_SCENE; }
  void Update() override {
    if (started) ++g_stageFrame;
    started = true;
  }
  void Draw(SpriteBatch*) override {}
  bool started = false;
};

struct Appeared {
  uint32_t frame;
  int kind;
  float x, y, priority;
};
std::vector<Appeared> g_appeared;
TaskEx* (*g_realEnemy)(float, int32_t, float, float, float) = nullptr;

TaskEx* WatchEnemy(float priority, int32_t kind, float x, float y, float angle) {
  g_appeared.push_back({g_stageFrame, kind, x, y, priority});
  return g_realEnemy(priority, kind, x, y, angle);
}

TEST(Stage1Script, EveryRecordsEnemyAppearsOnItsFrame) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  harness::Options options;
  options.seed = 11;
  options.withoutTitle = true;
  ASSERT_TRUE(game.Start(options));

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadScrambledFile("DATA/script/stage1.kscr", kScriptMaxBytes, bytes));
  std::vector<int32_t> values(kScriptValues);
  const int32_t n = ParseScript(bytes.data(), static_cast<int32_t>(bytes.size()), values.data(), kScriptValues);
  ASSERT_GT(n, 0);
  ASSERT_EQ(n % 4, 0);

  // What should appear, and when.
  std::vector<Appeared> expected;
  uint32_t last = 0;
  for (int32_t i = 0; i < n; i += 4) {
    const int32_t frame = values[i], kind = values[i + 1], x = values[i + 2], y = values[i + 3];
    const SpawnRoute route = RouteOf(kind, STAGE_1);
    ASSERT_NE(route.cls, SPAWN_ENEMY_M) << "no large enemies in this script yet";
    Appeared a{static_cast<uint32_t>(frame), kind, float(x), float(y - 16), route.priority};
    if (route.cls == SPAWN_CAUTION) {
      // The sign stands 64 px in from the side edge (or 48 up from the
      // bottom) and brings the enemy in beyond it on its 101st update.
      a.frame += 100;
      if (kind < 59) a = {a.frame, kind, float(x + 64 - 96), float(y), 0.65f};
      else if (kind < 70) a = {a.frame, kind, float(x - 64 + 96), float(y), 0.65f};
      else a = {a.frame, kind, float(x), float(y - 48 + 64), 0.75f};
    }
    expected.push_back(a);
    last = std::max(last, a.frame);
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const Appeared& p, const Appeared& q) { return p.frame < q.frame; });

  g_appeared.clear();
  // The game's factory comes back however the test ends.
  struct Restore {
    EnemyFactory saved = g_enemyFactory;
    ~Restore() { g_enemyFactory = saved; }
  } restore;
  g_realEnemy = restore.saved.enemy;
  g_enemyFactory.enemy = WatchEnemy;

  g_stageFrame = 0;
  g_stagePhase = PHASE_PLAY;
  g_bossStartFrame = 0;
  g_scrollSpeed = 1.0f;
  ASSERT_NE(TaskNew<StandInDirector>(0.3f), nullptr);
  ASSERT_NE(TaskNew<Score>(0.995f), nullptr);
  ASSERT_NE(TaskNew<ControlEnemy>(kControlEnemyPriority, 1), nullptr);
  EXPECT_EQ(g_stageNo, STAGE_1);
  EXPECT_NE(g_gameMode, MODE_LOAD_ERROR);

  const char* shot = std::getenv("KV_STAGE1_SHOT");
  uint32_t carriersPaid = 0;
  while (g_stageFrame <= last + 1 && game.Running()) {
    game.Turns(1);
    if (g_stageFrame == 1130) {
      EXPECT_TRUE(game.Screenshot(shot ? shot : "/tmp/stage1_wave.png"));
    }
    if (g_stageFrame == 4400) carriersPaid = static_cast<uint32_t>(g_bossStartFrame);
  }

  ASSERT_EQ(g_appeared.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(g_appeared[i].frame, expected[i].frame) << i;
    EXPECT_EQ(g_appeared[i].kind, expected[i].kind) << i;
    EXPECT_EQ(g_appeared[i].x, expected[i].x) << i;
    EXPECT_EQ(g_appeared[i].y, expected[i].y) << i;
    EXPECT_EQ(g_appeared[i].priority, expected[i].priority) << i;
  }
  // Unshot, the three carriers have each paid their part by frame 4400.
  EXPECT_EQ(carriersPaid, 3u);
  // Everything but the signs' kind 72 (none here) was counted.
  const auto* score = static_cast<Score*>(TaskFind(TASK_SCORE, 0));
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->appeared, static_cast<int32_t>(expected.size()));
  game.Stop();
}

}  // namespace
