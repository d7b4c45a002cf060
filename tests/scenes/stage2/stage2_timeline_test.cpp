// Stage 2's timeline as one event log: the phases, the music commands, the
// sounds, the message windows, the pop-ups, the warning signs and the first
// wall row, each by the scene frame it happened on, from the menu's start of
// the run at stage 2 to the boss request; and the special bonus at 3950 by
// the special counter and the difficulty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/enemies/caution.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/music.h"
#include "core/audio/sound.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"
#include "platform/doubles/doubles.h"
#include "scenes/front/control_message.h"
#include "scenes/stages/stage2/stage2.h"
#include "tests/harness/harness.h"
#include "tests/harness/timeline.h"

namespace {

using harness::Game;

Stage2* Director() { return dynamic_cast<Stage2*>(TaskFind<TaskEx>(TASK_SCENE, 0)); }

void KeepTheShip() {
  if (auto* ship = TaskFind<Player>(TASK_PLAYER, 0)) {
    if (ship->state == STATE_NORMAL) ship->state = STATE_PLAYER_INVULNERABLE;
    ship->hp = ship->maxHp;
    ship->x = 320.0f;
  }
}

TEST(Stage2Timeline, EventsByFrame) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::EventLog::FakeMusicModule();
  Game game;
  harness::EventLog log(game);
  harness::Options o;
  o.seed = 11;
  log.musicWhen = [] { return g_stageNo == STAGE_2; };
  log.RecordMusic(true);
  ASSERT_TRUE(harness::StartRunAt(game, STAGE_2, DIFF_NORMAL, o));
  log.recording = [] { return Director() != nullptr; };
  log.sounds = {SE_ONEUP, SE_ALART};
  int32_t lastFramesLeft = 0;
  bool walls = false;
  uint32_t drift[2][2] = {};  // first and last frame of each drift window
  log.onBirth = [&](const harness::Birth& b) -> std::string {
    if (!b.text.empty()) return "popup " + b.text;
    if (b.className.find("EnemyShot") != std::string::npos && b.kind == SHOT_DRIFT) {
      uint32_t* w = drift[b.stageFrame < 6000 ? 0 : 1];
      if (w[0] == 0) w[0] = b.stageFrame;
      w[1] = b.stageFrame;
    }
    // The director's own signs (the script's edge signs announce enemies).
    if (b.className.find("Caution") != std::string::npos && b.kind == 999) {
      return "caution " + std::to_string(int(b.x)) + "," + std::to_string(int(b.y));
    }
    return "";
  };
  log.probe = [&](uint32_t frame) {
    if (auto* w = TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0)) {
      if (w->framesLeft > lastFramesLeft) log.Add(frame, "window " + std::to_string(w->messageIndex));
      lastFramesLeft = w->framesLeft;
    }
    if (!walls && TaskCount(TASK_TILE) > 0) {
      log.Add(frame, "walls");
      walls = true;
    }
  };
  // The ship is kept whole, so that every event comes; rows from the
  // director's first update (frame 0) to the request.
  for (int turn = 0; turn < 12000 && g_stagePhase != PHASE_BOSS; ++turn) {
    log.Turn();
    KeepTheShip();
  }
  log.RecordMusic(false);
  plat::ClearFakeModules();
  const std::vector<std::string> expected = {
      "0 music load DATA/music/STAGE2-1.ogg",
      "0 music op12 400",
      "0 music play",
      "0 window 6",
      "400 window 5",
      "540 popup - STAGE 02 -",
      // The signs stand 32 px below the y they are given.
      "3750 caution 50,32", "3750 caution 150,32", "3750 caution 250,32",
      "3750 caution 490,32", "3750 caution 540,32", "3750 caution 590,32",
      "3775 caution 100,32", "3775 caution 200,32", "3775 caution 440,32", "3775 caution 540,32",
      "3800 caution 50,32", "3800 caution 150,32", "3800 caution 250,32",
      "3800 caution 490,32", "3800 caution 540,32", "3800 caution 590,32",
      "3825 caution 100,32", "3825 caution 200,32", "3825 caution 440,32", "3825 caution 540,32",
      "3850 caution 50,32", "3850 caution 150,32", "3850 caution 250,32",
      "3850 caution 490,32", "3850 caution 540,32", "3850 caution 590,32",
      "3882 walls",  // the first wall row: the first multiple of 6 after 3880
      "9800 music fade 8000",
      "10000 phase 11",
      "10000 popup WARNING",
      "10100 window 8",
      "10298 music stop",
      "10299 music load DATA/music/boss2.ogg",
      "10300 music play",
      "10300 music op4 5",
      "10500 caution 320,32", "10500 caution 370,64", "10500 caution 420,32",
      "10500 caution 470,64", "10500 caution 520,32",
      "10600 phase 13",  // the request, answered by the spawner in the same frame
  };
  std::vector<std::string> events;
  for (const std::string& e : log.events) {
    if (e.find(" sound ") == std::string::npos) events.push_back(e);  // the sounds below
  }
  EXPECT_EQ(events, expected) << log.Joined();
  // The drifting particles come only inside their two windows.
  EXPECT_GE(drift[0][0], 4001u);
  EXPECT_LE(drift[0][1], 4199u);
  EXPECT_GT(drift[0][1], drift[0][0]);
  EXPECT_GE(drift[1][0], 8301u);
  EXPECT_LE(drift[1][1], 8599u);
  // The warning's alarm; no special bonus (the counter is not 368).
  int alarms = 0, oneUps = 0;
  for (const std::string& e : log.events) {
    alarms += e.find(" sound " + std::to_string(SE_ALART)) != std::string::npos;
    oneUps += e.find(" sound " + std::to_string(SE_ONEUP)) != std::string::npos;
  }
  EXPECT_EQ(alarms, 4);
  EXPECT_EQ(oneUps, 0);
  EXPECT_TRUE(game.Boxes().empty());
}

// The hidden bonus at frame 3950 pays only for a special counter of exactly
// 368: 200,000 (500,000 on HARD), counted as a kill, with its sound and
// texts.
TEST(Stage2Timeline, SpecialBonusOnlyForACounterOfExactly368) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  struct Row {
    int32_t difficulty;
    int32_t counter;
    uint32_t points;  // 0: nothing
    const char* amount;
  };
  const Row rows[] = {{DIFF_NORMAL, 367, 0, nullptr},
                      {DIFF_NORMAL, 368, 200000, "2 0 0 0 0 0"},
                      {DIFF_NORMAL, 369, 0, nullptr},
                      {DIFF_HARD, 368, 500000, "5 0 0 0 0 0"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.difficulty << " / " << r.counter);
    Game game;
    harness::Options o;
    o.seed = 3;
    ASSERT_TRUE(harness::StartRunAt(game, STAGE_2, r.difficulty, o));
    for (int i = 0; i < 5000 && g_stageFrame < 3950; ++i) {
      KeepTheShip();
      game.Turns(1);
    }
    ASSERT_EQ(g_stageFrame, 3950u);
    auto* score = TaskFind<Score>(TASK_SCORE, 0);
    ASSERT_NE(score, nullptr);
    StageStats before;
    score->GetStats(&before);
    const uint32_t scoreBefore = score->score;
    g_bossStartFrame = r.counter;
    plat::ClearRecordedSounds();
    harness::NewTasks births;
    ASSERT_TRUE(births.Turn(game));
    StageStats after;
    score->GetStats(&after);
    std::vector<std::string> texts;
    for (const harness::Birth& b : births.LastTurn()) {
      if (!b.text.empty()) texts.push_back(b.text);
    }
    int oneUps = 0;
    for (const auto& s : plat::RecordedSounds()) oneUps += s.slot == SE_ONEUP;
    if (r.points == 0) {
      EXPECT_EQ(oneUps, 0);
      EXPECT_TRUE(texts.empty());
      EXPECT_EQ(after.kills, before.kills);
      continue;
    }
    EXPECT_EQ(oneUps, 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"SPECIAL BONUS!!", r.amount}));
    EXPECT_GE(score->score, scoreBefore + r.points);
    EXPECT_EQ(after.kills, before.kills + 1);  // a kill, for the combo too
  }
}

}  // namespace
