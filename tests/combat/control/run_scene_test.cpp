// A headless run of the real program: the standing tasks of a game over a
// small director that runs the scene clock; the ship is shot down until no
// life is left and the run ends in the game-over screen. Screenshots show
// the score line, the gauge, the spare-life icons and the pods.
//
//   KV_CONTROL_SHOT=/tmp/control_run ctest --test-dir build -R RunScene
//   (writes /tmp/control_run-play.png and /tmp/control_run-over.png)
#include <gtest/gtest.h>

#include <string>

#include "combat/player/control_player.h"
#include "combat/player/lifebar.h"
#include "combat/player/option.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "tests/harness/harness.h"

namespace {

// A boss at half health under the boss gauge.
class BossStandIn : public TaskEx {
 public:
  BossStandIn() noexcept {
    type = TASK_ENEMY;
    kind = 10001;
    hp = 50.0f;
    maxHp = 100.0f;
  }
  void Update() override {}
  void Draw(SpriteBatch*) override {}
};

// The scene's director: the scene clock and nothing else.
class MiniDirector : public TaskEx {
 public:
  MiniDirector() noexcept { type = TASK_SCENE; }
  void Update() override { ++g_stageFrame; }
  void Draw(SpriteBatch*) override {}
};

std::string ShotPath(const char* which) { return harness::ShotPath("KV_CONTROL_SHOT", std::string("-") + which + ".png"); }

// The real program without its title, on a scene the test names, with the
// director running the clock.
class RunScene : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
    ASSERT_TRUE(harness::StartWithoutTitle(game));
    ASSERT_NE(TaskNew<MiniDirector>(0.3f), nullptr);
  }
  void TearDown() override { game.Stop(); }
  // The two main pods, unless the ship brought its own.
  static void AddPods() {
    if (TaskCount(TASK_OPTION) != 0) return;
    ASSERT_NE(TaskNew<option>(kOptionPriority, OPTION_RIGHT, 352.0f, 332.0f, 0), nullptr);
    ASSERT_NE(TaskNew<option>(kOptionPriority, OPTION_LEFT, 288.0f, 332.0f, 0), nullptr);
  }
  harness::Game game;
};

int CountSlot(const std::vector<harness::SpriteDraw>& draws, int slot) {
  int n = 0;
  for (const auto& d : draws) n += d.slot == slot ? 1 : 0;
  return n;
}

TEST_F(RunScene, EveryLifeLostEndsInTheGameOverScreen) {
  g_stageNo = STAGE_2;
  ASSERT_NE(TaskNew<ControlPlayer>(0.8f, 0), nullptr);
  ASSERT_NE(TaskNew<LifeBar>(0.9f, LIFEBAR_PLAYER), nullptr);
  auto* score = TaskNew<Score>(0.995f);
  ASSERT_NE(score, nullptr);
  AddPods();
  ASSERT_NE(TaskNew<BossStandIn>(0.6f), nullptr);
  ASSERT_NE(TaskNew<LifeBar>(0.9f, LIFEBAR_BOSS), nullptr);
  TaskFind<option>(TASK_OPTION, 0)->Damage(700.0f);  // shows yellow-red
  score->AddPoints(1234560, POINTS_BONUS, 0.0f, 0.0f);  // one extend: 4 ships
  ASSERT_EQ(TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0)->GetLives(), 4);

  ASSERT_TRUE(game.Turns(239));  // the letterbox open, the gauge risen
  EXPECT_TRUE(game.Photograph(ShotPath("play")));
  auto draws = game.Sprites();
  EXPECT_GE(CountSlot(draws, TEX_FONT), 6 + 9 + 16);  // the score line
  EXPECT_EQ(CountSlot(draws, TEX_LIFEBAR), 4);
  EXPECT_EQ(CountSlot(draws, TEX_TITLE), 0);
  EXPECT_GE(CountSlot(draws, TEX_PLAYER), 1 + 3 + 2);  // ship, 3 icons, pods
  TaskFind<BossStandIn>(TASK_ENEMY, 0)->Delete();  // the boss gauge leaves

  // Shoot the ship down whenever it can be hit, until the run is over.
  int losses = 0;
  int turns = 0;
  int lastLives = 4;
  while (TaskCount(TASK_CONTROL_PLAYER) == 1 && turns < 5000) {
    auto* ship = TaskFind<Player>(TASK_PLAYER, 0);
    if (ship != nullptr && ship->state == STATE_NORMAL) ship->Damage(9999.0f);
    ASSERT_TRUE(game.Turns(1));
    ++turns;
    if (auto* c = TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0)) {
      if (c->GetLives() < lastLives) {
        ++losses;
        lastLives = c->GetLives();
      }
    }
  }
  EXPECT_EQ(losses, 4);
  EXPECT_EQ(TaskCount(TASK_CONTROL_PLAYER), 0u);
  EXPECT_EQ(TaskCount(TASK_GAMEOVER), 1u);
  EXPECT_EQ(g_stagePhase, PHASE_NO_CONTROL);
  StageStats stats;
  TaskFind<Score>(TASK_SCORE, 0)->GetStats(&stats);
  EXPECT_EQ(stats.hitsTaken, 4);
  ASSERT_TRUE(game.Turns(59));
  EXPECT_TRUE(game.Photograph(ShotPath("over")));
}

// The bonus stage's chain and the stage-4 boosters beside a ship, drawn
// from the ship's sheet.
TEST_F(RunScene, BonusChainAndBoostersDrawFromTheShipSheet) {
  g_stageNo = STAGE_BONUS;
  ASSERT_NE(TaskNew<Player>(kPlayerPriority, 200.0f, 200.0f, 4.0f, 255u, PLAYER_START_SCENE, 0, SHIP_NORMAL), nullptr);
  for (int i = 0; i < 5; ++i) ASSERT_NE(TaskNew<option>(kBonusPodPriority, OPTION_POD_BONUS, 200.0f, 200.0f, i), nullptr);
  ASSERT_NE(TaskNew<option>(kBoosterPriority, OPTION_BOOSTER_RIGHT, 200.0f, 200.0f, 0), nullptr);
  ASSERT_NE(TaskNew<option>(kBoosterPriority, OPTION_BOOSTER_LEFT, 200.0f, 200.0f, 0), nullptr);
  ASSERT_TRUE(game.Turns(30));
  // A hit leaves the last pod below 200: it shows red.
  TaskFind<option>(TASK_OPTION, 4)->Damage(450.0f);
  ASSERT_TRUE(game.Turns(39));  // past its hit explosion
  EXPECT_TRUE(game.Photograph(ShotPath("bonus")));

  int bonusPods = 0;
  int boosters = 0;
  int reds = 0;
  for (const auto& d : game.Sprites()) {
    if (d.slot != TEX_PLAYER) continue;
    if (d.src.top == 160 && d.src.bottom == 192 && d.src.right <= 96) {
      ++bonusPods;
      reds += d.argb == 0xFFFF0000u ? 1 : 0;
    }
    if (d.src.top == 96 && d.src.left == 112 && d.src.right == 128) ++boosters;
  }
  EXPECT_EQ(bonusPods, 5);
  EXPECT_EQ(reds, 1);
  EXPECT_EQ(boosters, 2);
}

// The formation button moves the pods: front, wide, rear and round again.
TEST_F(RunScene, FormationButtonMovesThePods) {
  g_stageNo = STAGE_2;
  ASSERT_NE(TaskNew<Player>(kPlayerPriority, 320.0f, 300.0f, 4.0f, 255u, PLAYER_START_SCENE, 0, SHIP_NORMAL), nullptr);
  AddPods();
  auto offset = [] {
    const auto* ship = TaskFind<Player>(TASK_PLAYER, 0);
    const auto* right = static_cast<const option*>(TaskFindKind(TASK_OPTION, OPTION_RIGHT));
    return std::pair<float, float>{right->x - ship->x, right->y - ship->y};
  };
  ASSERT_TRUE(game.Turns(5));
  EXPECT_EQ(offset(), (std::pair<float, float>{12.0f, -24.0f}));
  const std::pair<float, float> next[] = {{32.0f, -16.0f}, {12.0f, 32.0f}, {12.0f, -24.0f}};
  for (const auto& want : next) {
    game.HoldKeys({harness::kDikC});
    ASSERT_TRUE(game.Turns(2));
    game.ReleaseKeys();
    ASSERT_TRUE(game.Turns(5));
    EXPECT_EQ(offset(), want);
  }
}

}  // namespace
