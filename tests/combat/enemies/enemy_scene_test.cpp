// Ordinary enemies in the running program: a wave of each movement family
// flies in from a small script, fires at the ship, and is shot down by the
// ship's main shot while the ship sweeps across the screen; checked through
// the task list, the score and the draw list, with a screenshot.
//
//   KV_ENEMY_SHOT=/tmp/enemy_scene.png ./build/tests/test_combat_enemies --gtest_filter='EnemyScene*'
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/enemies/enemy.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "tests/harness/harness.h"

namespace {

// One record of the wave script: at a scene frame, an enemy of a kind.
struct Spawn {
  uint32_t frame;
  int32_t kind;
  float x, y;
  float priority;
};

// A wave of every family of the flying kinds.
constexpr Spawn kWaves[] = {
    // Divers with a drift, weavers.
    {10, 0, 120, -16, 0.65f},    {10, 1, 520, -16, 0.65f},    {25, 0, 160, -16, 0.65f},
    {25, 1, 480, -16, 0.65f},    {40, 2, 250, -16, 0.65f},    {40, 3, 380, -16, 0.65f},
    {60, 3, 300, -16, 0.65f},    {60, 29, 200, -16, 0.65f},
    // Brake, fire and turn away; swingers.
    {90, 4, 200, -16, 0.65f},    {90, 4, 440, -16, 0.65f},    {110, 5, 240, -16, 0.65f},
    {110, 6, 400, -16, 0.65f},   {130, 50, -16, 120, 0.65f},  {130, 60, 656, 160, 0.65f},
    // Slow entry; the bonus carrier; the ring dropper.
    {170, 7, 320, -16, 0.65f},   {180, 8, 320, -16, 0.65f},   {190, 12, 200, -16, 0.65f},
    // Homing: a missile launcher's missile, the chaser.
    {220, 15, 500, -16, 0.65f},  {230, 9, 140, -16, 0.65f},   {240, 32, 320, 470, 0.65f},
    // Hover and fire, entering kinds.
    {260, 10, 260, -16, 0.65f},  {260, 31, 400, -16, 0.65f},  {270, 33, 180, 140, 0.65f},
    {280, 35, 460, -16, 0.65f},  {290, 73, 320, 500, 0.65f},  {300, 30, 500, 560, 0.65f},
    // Dashers, loopers, the rising craft.
    {330, 52, 100, 300, 0.65f},  {330, 62, 540, 300, 0.65f},  {350, 56, 80, 260, 0.65f},
    {360, 54, 60, 200, 0.65f},   {380, 70, 200, 560, 0.75f},  {400, 55, 60, 100, 0.65f},
    {400, 69, 580, 100, 0.65f},  {420, 79, 320, 520, 0.65f},  {440, 72, 300, 480, 0.65f},
};

// The scene at the head of the list: runs the scene clock and the script,
// as a stage's director and the enemy spawner do.
class WaveScene : public TaskEx {
 public:
  WaveScene() noexcept { type = TASK_SCENE; }
  void Update() override {
    ++g_stageFrame;
    for (const Spawn& s : kWaves) {
      if (s.frame == g_stageFrame) TaskNew<Enemy>(s.priority, s.kind, s.x, s.y, 0.0f);
    }
  }
  void Draw(SpriteBatch*) override {}
};

TEST(EnemyScene, EveryFamilyFliesFiresAndIsShotDown) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  harness::Options options;
  options.seed = 5;
  ASSERT_TRUE(harness::StartWithoutTitle(game, options));
  g_scrollSpeed = 0.5f;

  ASSERT_NE(TaskNew<WaveScene>(0.3f), nullptr);
  ASSERT_NE(TaskNew<Score>(0.995f), nullptr);
  ASSERT_NE(TaskNew<Player>(kPlayerPriority, 320.0f, 400.0f, 4.0f, 255u, PLAYER_START_SCENE, 0, SHIP_NORMAL), nullptr);

  std::set<int32_t> kindsSeen;
  int bulletsSeen = 0;
  int enemyDraws = 0;
  int mostEnemies = 0;
  const int kTurns = 620;
  for (int turn = 0; turn < kTurns; ++turn) {
    // The ship fires all along and sweeps across the screen; it cannot be
    // destroyed here, so that the whole script plays.
    const bool left = (turn / 90) % 2 == 1;
    game.HoldKeys({harness::kDikZ, left ? harness::kDikLeft : harness::kDikRight});
    if (auto* s = TaskFind<Player>(TASK_PLAYER, 0)) s->state = STATE_PLAYER_INVULNERABLE;
    ASSERT_TRUE(game.Photograph(turn == 300 ? harness::ShotPath("KV_ENEMY_SHOT") : ""));

    const int32_t enemies = static_cast<int32_t>(TaskCount(TASK_ENEMY) + TaskCount(TASK_ENEMY_INTANGIBLE));
    mostEnemies = std::max(mostEnemies, enemies);
    for (int32_t type : {TASK_ENEMY, TASK_ENEMY_INTANGIBLE}) {
      for (int32_t i = 0; i < static_cast<int32_t>(TaskCount(type)); ++i) {
        if (auto* e = TaskFind<Enemy>(type, i)) kindsSeen.insert(e->kind);
      }
    }
    bulletsSeen += static_cast<int>(TaskCount(TASK_ENEMYSHOT));
    for (const harness::SpriteDraw& d : game.Sprites()) enemyDraws += d.slot == TEX_ENEMY ? 1 : 0;
  }

  // Every family flew, with the kinds they turn into on the way.
  for (int32_t k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 30, 31, 33, 35, 52, 54, 56, 62, 66, 71, 72, 73})
    EXPECT_TRUE(kindsSeen.count(k)) << "kind " << k << " never flew";
  EXPECT_GE(mostEnemies, 8);
  EXPECT_GT(bulletsSeen, 0);
  EXPECT_GT(enemyDraws, 1000);

  StageStats stats;
  TaskFind<Score>(TASK_SCORE, 0)->GetStats(&stats);
  EXPECT_GE(stats.kills, 5);
  EXPECT_GT(stats.escaped, 0);
  EXPECT_GT(TaskFind<Score>(TASK_SCORE, 0)->score, 0u);
  game.Stop();
}

}  // namespace
