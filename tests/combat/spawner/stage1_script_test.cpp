// Stage 1's generated script in the running program: a stand-in director
// advances the scene frame, the real spawner reads DATA/script/stage1.kscr,
// and every record's enemy appears on its frame (behind a warning sign 100
// frames later for the kinds that come in at the edges), as the real
// classes make it.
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
#include "tests/harness/timeline.h"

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

// Marks the arena's top as the update pass reaches it: two marks around the
// spawner's priority (the signs share it) bound the tasks the spawner and
// the signs make in a turn, apart from those the enemies make themselves.
uint32_t g_marks[2] = {};
class TopMark : public TaskEx {
 public:
  explicit TopMark(int which) noexcept : which_(which) {}
  void Update() override { g_marks[which_] = harness::ArenaTop(); }
  void Draw(SpriteBatch*) override {}

 private:
  int which_;
};

struct Appeared {
  uint32_t frame;
  int kind;
  float x, y, priority;
};

TEST(Stage1Script, EveryRecordsEnemyAppearsOnItsFrame) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  harness::Options options;
  options.seed = 11;
  ASSERT_TRUE(harness::StartWithoutTitle(game, options));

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
    // Large enemies enter 64 px above their record, the others 16.
    const int32_t lift = route.cls == SPAWN_ENEMY_M ? 64 : 16;
    // Kinds 0 and 1 are one diver that takes the kind of the side it enters on.
    const int32_t made = kind == 0 || kind == 1 ? (x < 320 ? 0 : 1) : kind;
    Appeared a{static_cast<uint32_t>(frame), made, float(x), float(y - lift), route.priority};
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

  g_stageFrame = 0;
  g_stagePhase = PHASE_PLAY;
  g_bossStartFrame = 0;
  g_scrollSpeed = 1.0f;
  ASSERT_NE(TaskNew<StandInDirector>(0.3f), nullptr);
  ASSERT_NE(TaskNew<Score>(0.995f), nullptr);
  ASSERT_NE(TaskNew<ControlEnemy>(kControlEnemyPriority, 1), nullptr);
  ASSERT_NE(TaskNew<TopMark>(kControlEnemyPriority - 0.0001f, 0), nullptr);
  ASSERT_NE(TaskNew<TopMark>(kControlEnemyPriority + 0.0001f, 1), nullptr);
  EXPECT_EQ(g_stageNo, STAGE_1);
  EXPECT_NE(g_gameMode, MODE_LOAD_ERROR);

  // What the spawner and the signs made, from the tasks each turn created.
  std::vector<Appeared> appeared;
  harness::NewTasks births;
  uint32_t carriersPaid = 0;
  while (g_stageFrame <= last + 1 && game.Running()) {
    // The director moves the frame on first: this turn ends at frame + 1.
    births.Turn(game, g_stageFrame + 1 == 1130 ? harness::ShotPath("KV_STAGE1_SHOT") : "");
    for (const harness::Birth& b : births.LastTurn()) {
      if (b.className != "Enemy" && b.className != "EnemyM") continue;
      if (b.offset < g_marks[0] || b.offset >= g_marks[1]) continue;  // an enemy's own
      appeared.push_back({g_stageFrame, b.kind, b.x, b.y, b.priority});
    }
    if (g_stageFrame == 4400) carriersPaid = static_cast<uint32_t>(g_bossStartFrame);
  }

  ASSERT_EQ(appeared.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(appeared[i].frame, expected[i].frame) << i;
    EXPECT_EQ(appeared[i].kind, expected[i].kind) << i;
    EXPECT_EQ(appeared[i].x, expected[i].x) << i;
    EXPECT_EQ(appeared[i].y, expected[i].y) << i;
    EXPECT_EQ(appeared[i].priority, expected[i].priority) << i;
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
