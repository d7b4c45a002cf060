// The bonus stage from the menu's start digit: its timeline as one event log
// by scene frame (the countdown ending it, the tally and the hand-over to
// stage 4), the countdown's step by the scroll speed and its start by
// difficulty, the ship's height choosing the speed, the ground that keeps
// scrolling, and the tally that waits for the last enemy and pays for the
// pods still flying.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/enemies/enemy.h"
#include "combat/player/control_player.h"
#include "combat/player/option.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "platform/doubles/doubles.h"
#include "scenes/front/control_message.h"
#include "scenes/stages/bonus/bonus.h"
#include "tests/harness/harness.h"
#include "tests/harness/timeline.h"

namespace {

using harness::Game;

Bonus* Director() { return dynamic_cast<Bonus*>(TaskFind<TaskEx>(TASK_SCENE, 0)); }
StageBG7* Timer() {
  for (TaskEx& t : TasksOf(TASK_BACKGROUND)) {
    if (auto* timer = dynamic_cast<StageBG7*>(&t)) return timer;
  }
  return nullptr;
}

// The ship cannot be lost and flies at the height given.
void HoldShip(float y) {
  if (auto* ship = TaskFind<Player>(TASK_PLAYER, 0)) {
    if (ship->state == STATE_NORMAL) ship->state = STATE_PLAYER_INVULNERABLE;
    ship->hp = ship->maxHp;
    ship->y = y;
  }
}

// The pods cannot be lost either.
void KeepPods() {
  for (option& pod : TasksOf<option>(TASK_OPTION)) pod.hp = pod.maxHp;
}

// No enemy is left to hold the tally.
void ClearEnemies() {
  for (int type : {TASK_ENEMY, TASK_ENEMY_INTANGIBLE}) {
    for (TaskEx& e : TasksOf(type)) e.Delete();
  }
}

bool Start(Game& game, int32_t difficulty = DIFF_NORMAL, unsigned seed = 3) {
  harness::Options o;
  o.seed = seed;
  o.nullRenderer = true;
  return harness::StartRunAt(game, STAGE_BONUS, difficulty, o) && Director() != nullptr;
}

TEST(BonusTimeline, EventsByFrame) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::EventLog::FakeMusicModule();
  Game game;
  harness::EventLog log(game);
  log.musicWhen = [] { return g_stageNo == STAGE_BONUS; };
  log.RecordMusic(true);
  ASSERT_TRUE(Start(game));
  log.recording = [] { return Director() != nullptr; };
  log.sounds = {SE_GET, SE_ONEUP};
  log.onBirth = [](const harness::Birth& b) -> std::string {
    if (!b.text.empty()) return "popup " + b.text;
    if (b.className.find("StageBG7") != std::string::npos) return "timer";
    if (b.type == TASK_OPTION) return "pod";
    return "";
  };
  int32_t lastFramesLeft = 0;
  log.probe = [&](uint32_t frame) {
    if (auto* w = TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0)) {
      if (w->framesLeft > lastFramesLeft) log.Add(frame, "window " + std::to_string(w->messageIndex));
      lastFramesLeft = w->framesLeft;
    }
  };
  // The upper half: the field runs at 4 and the clock loses 4 a frame.
  for (int turn = 0; turn < 4000 && g_stageNo == STAGE_BONUS; ++turn) {
    log.Turn();
    HoldShip(200.0f);
    KeepPods();
    if (g_stagePhase == PHASE_BOSS_DESTROYED) ClearEnemies();
  }
  log.RecordMusic(false);
  plat::ClearFakeModules();
  EXPECT_EQ(g_stageNo, STAGE_4);
  const std::vector<std::string> expected = {
      "0 music load DATA/music/bonus.ogg",  // one load-and-play command
      "0 music play",
      "0 timer",
      "0 pod", "0 pod", "0 pod", "0 pod", "0 pod",
      "0 window 25",
      "400 window 26",
      "550 popup - BONUS STAGE -",
      // 6559 hundredths at 3 and 4 a frame in turn (the speed swings
      // between 3.95 and 4.0 in the upper half).
      "1909 phase 26",
      "1910 phase 27",  // no enemy left: the tally
      "2059 popup STAGE CLEAR",
      "2109 sound 19",  // the million points' extend
      "2109 sound 10",
      "2109 popup SPECIAL BONUS     005 x 200000",
      "2109 popup 1UP EXTEND!",
      "2509 phase 28",
      "2573 music stop",  // black: the pods removed, the old scene's tasks deleted
  };
  std::vector<std::string> events;
  for (const std::string& e : log.events) {
    if (e.find("phase 29") == std::string::npos && e.find("phase 30") == std::string::npos) events.push_back(e);
  }
  EXPECT_EQ(events, expected) << log.Joined();
  EXPECT_TRUE(game.Boxes().empty());
}

// The clock loses trunc(speed) hundredths a frame, from 01:05:59 (01:15:59
// on HARD); the ship in the upper half takes the field up to about 4.0 in
// 30 frames (it then swings between 3.95 and 4.0), in the lower half down
// to 1.0.
TEST(BonusTimer, StepsByTheScrollSpeedTheShipsHeightChooses) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  struct Row {
    int32_t difficulty;
    float shipY;
    float speedLow, speedHigh;  // after 40 frames
    int32_t startSeconds;
  };
  for (const Row& r : {Row{DIFF_NORMAL, 200.0f, 3.94f, 4.06f, 5}, Row{DIFF_NORMAL, 400.0f, 1.0f, 1.0f, 5},
                       Row{DIFF_HARD, 200.0f, 3.94f, 4.06f, 15}}) {
    SCOPED_TRACE(testing::Message() << r.difficulty << " at y " << r.shipY);
    Game game;
    ASSERT_TRUE(Start(game, r.difficulty));
    game.Turns(1);  // frame 0 makes the timer, which then loses 2 at 2.45
    ASSERT_NE(Timer(), nullptr);
    EXPECT_EQ(Timer()->minutes, 1);
    EXPECT_EQ(Timer()->seconds, r.startSeconds);
    EXPECT_EQ(Timer()->hundredths, 57);
    for (int i = 0; i < 40; ++i) {
      HoldShip(r.shipY);
      const int32_t before = Timer()->seconds * 100 + Timer()->hundredths;
      game.Turns(1);
      const int32_t now = Timer()->seconds * 100 + Timer()->hundredths;
      // Across a second the hundredths start again from 99.
      if (before % 100 >= static_cast<int32_t>(g_scrollSpeed)) {
        EXPECT_EQ(before - now, static_cast<int32_t>(g_scrollSpeed)) << "turn " << i;
      }
    }
    EXPECT_GE(g_scrollSpeed, r.speedLow);
    EXPECT_LE(g_scrollSpeed, r.speedHigh);
  }
}

// At the bonus speeds the scroll offset never lands on 32 exactly; the
// ground still steps a row every 32 pixels.
TEST(BonusGround, StepsARowEvery32PixelsAtAnySpeed) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(Start(game));
  int32_t row = Director()->ground.mapRow;
  int stepped = 0;
  float scrolled = 0.0f;
  for (int i = 0; i < 600; ++i) {
    HoldShip(i < 300 ? 150.0f : 400.0f);
    scrolled += g_scrollSpeed;
    game.Turns(1);
    EXPECT_GE(Director()->ground.offset, 0.0f);
    EXPECT_LT(Director()->ground.offset, 32.0f + 4.0f);
    if (Director()->ground.mapRow != row) ++stepped;
    row = Director()->ground.mapRow;
  }
  EXPECT_NEAR(stepped, static_cast<int>(scrolled / 32.0f), 1);
}

// The time is up: the tally starts only once no enemy of either type is
// left, and pays 200,000 a pod still flying.
TEST(BonusTally, WaitsForTheLastEnemyAndPaysForThePodsLeft) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  struct Row {
    int pods;
    const char* line;
    uint32_t points;
  };
  for (const Row& r : {Row{5, "SPECIAL BONUS     005 x 200000", 1000000}, Row{2, "SPECIAL BONUS     002 x 200000", 400000},
                       Row{0, "  SPECIAL BONUS   NOTHING", 0}}) {
    SCOPED_TRACE(r.pods);
    Game game;
    ASSERT_TRUE(Start(game));
    game.Turns(5);
    ClearEnemies();
    auto* stray = TaskNew<Enemy>(0.5f, 0, 320.0f, 100.0f, 0.0f);
    ASSERT_NE(stray, nullptr);
    stray->type = TASK_ENEMY_INTANGIBLE;
    // The chain's tail goes (a gap in it would break the chain behind).
    for (option& pod : TasksOf<option>(TASK_OPTION)) {
      if (pod.kind == OPTION_POD_BONUS && pod.index >= r.pods) pod.Delete();
    }
    ASSERT_EQ(Bonus::PodsLeft(), r.pods);
    g_stagePhase = PHASE_BOSS_DESTROYED;
    Timer()->state = StageBG7::kTimeUp;
    for (int i = 0; i < 30; ++i) {
      HoldShip(400.0f);
      game.Turns(1);
      // Only the enemies the script keeps sending would end it; none come here.
      for (TaskEx& e : TasksOf(TASK_ENEMY)) e.Delete();
    }
    EXPECT_EQ(g_stagePhase, PHASE_BOSS_DESTROYED) << "an intangible enemy holds the tally";
    ASSERT_NE(TaskFind(TASK_ENEMY_INTANGIBLE, 0), nullptr);
    TaskFind<TaskEx>(TASK_ENEMY_INTANGIBLE, 0)->Delete();
    harness::NewTasks births;
    const uint32_t scoreBefore = TaskFind<Score>(TASK_SCORE, 0)->score;
    std::vector<std::string> texts;
    for (int i = 0; i < 260; ++i) {
      HoldShip(400.0f);
      for (TaskEx& e : TasksOf(TASK_ENEMY)) e.Delete();
      births.Turn(game);
      for (const harness::Birth& b : births.LastTurn()) {
        if (b.text.find("STAGE") != std::string::npos || b.text.find("SPECIAL") != std::string::npos)
          texts.push_back(b.text);
      }
    }
    EXPECT_EQ(g_stagePhase, PHASE_TALLY);
    EXPECT_EQ(g_playState, PLAY_CLEARED);
    EXPECT_EQ(texts, (std::vector<std::string>{"STAGE CLEAR", r.line}));
    EXPECT_GE(TaskFind<Score>(TASK_SCORE, 0)->score, scoreBefore + r.points);
    EXPECT_LT(TaskFind<Score>(TASK_SCORE, 0)->score, scoreBefore + r.points + 100000);
  }
}

}  // namespace

namespace {

// A ship lost here comes back without costing a life.
TEST(BonusShip, ALostShipCostsNoLife) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(Start(game));
  game.Turns(60);
  auto* control = TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0);
  ASSERT_NE(control, nullptr);
  const int32_t lives = control->GetLives();
  auto* ship = TaskFind<Player>(TASK_PLAYER, 0);
  ASSERT_NE(ship, nullptr);
  ship->shieldCount = 0;
  ship->Damage(9999.0f);
  bool down = false, back = false;
  for (int i = 0; i < 400 && !back; ++i) {
    game.Turns(1);
    const Player* now = TaskFind<Player>(TASK_PLAYER, 0);
    if (now == nullptr || now->state == STATE_PLAYER_DOWN) down = true;
    back = down && now != nullptr && now->state != STATE_PLAYER_DOWN;
  }
  EXPECT_TRUE(down);
  EXPECT_TRUE(back);
  EXPECT_EQ(TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0)->GetLives(), lives);
}

}  // namespace
