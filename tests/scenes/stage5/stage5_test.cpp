// Stage 5 from the title's start digit: its timeline as one event log by
// scene frame (NORMAL and EASY), the wall rows and their special bonus, the
// background's two layers, the mother ship falling away and a map too small
// for the stage refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "combat/bosses/boss5.h"
#include "combat/enemies/control_enemy.h"
#include "combat/enemies/enemy.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"
#include "platform/doubles/doubles.h"
#include "scenes/front/control_message.h"
#include "scenes/stages/stage5/stage5.h"
#include "tests/harness/boss_fight.h"
#include "tests/harness/harness.h"
#include "tests/harness/timeline.h"

namespace {

using harness::Game;

Stage5* Director() { return TaskFind<Stage5>(TASK_SCENE, 0); }

struct TimelineCase {
  const char* name;
  int32_t difficulty;
  uint32_t until;  // the last frame logged
  std::vector<std::string> expected;
};

std::vector<std::string> LogStage5(int32_t difficulty, uint32_t until, Game& game) {
  harness::EventLog::FakeMusicModule();
  harness::EventLog log(game);
  harness::Options o;
  o.seed = 11;
  o.nullRenderer = true;
  log.musicWhen = [] { return g_stageNo == STAGE_5; };
  log.RecordMusic(true);
  EXPECT_TRUE(harness::StartRunAt(game, 5, difficulty, o));
  log.recording = [] { return Director() != nullptr; };
  log.sounds = {SE_KASOKU, SE_ONEUP, SE_ALART, SE_TARGET, SE_TARGET_3};
  int rows = 0;
  uint32_t rowFrame = 0;
  log.onBirth = [&](const harness::Birth& b) -> std::string {
    if (!b.text.empty()) return "popup " + b.text;
    if (b.kind == KIND_BOSS5_EASY || b.kind == KIND_BOSS5) return "boss " + std::to_string(b.kind);
    if (b.className.find("StageBG5_m") != std::string::npos) return "mother ship";
    if (b.className.find("StageBG2") != std::string::npos || (b.kind == 97 && b.type != TASK_ENEMYSHOT)) {
      // One line per hull row.
      if (b.stageFrame == rowFrame) return "";
      rowFrame = b.stageFrame;
      ++rows;
      return "hull row " + std::to_string(rows);
    }
    if (b.className.find("StageBG") != std::string::npos && b.type == TASK_DECOR)
      return "staff " + std::to_string(b.kind);
    if (b.className.find("Object") != std::string::npos && b.kind != 653 && b.kind != 655 && b.kind != 656 &&
        b.kind != 690)
      return "object " + std::to_string(b.kind);
    if (b.className.find("Enemy") != std::string::npos && (b.kind == 74 || b.kind == 75))
      return "gun craft " + std::to_string(b.kind);
    return "";
  };
  int32_t lastFramesLeft = 0;
  int wallRows = 0;
  log.probe = [&](uint32_t frame) {
    if (auto* w = TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0)) {
      if (w->framesLeft > lastFramesLeft) log.Add(frame, "window " + std::to_string(w->messageIndex));
      lastFramesLeft = w->framesLeft;
    }
    if (Stage5WallRowFrame(frame)) ++wallRows;
    if (frame == 9820) log.Add(frame, std::to_string(wallRows) + " wall rows");
    for (uint32_t at : {10000u, 10001u, 10800u}) {
      if (frame == at) log.Add(frame, harness::ScrollSpeed());
    }
    if (frame == 3000) log.Add(frame, "grey " + std::to_string(Director()->brightness));
  };
  for (int turn = 0; turn < 16000 && g_stageFrame <= until; ++turn) {
    log.Turn();
    harness::KeepShip();
  }
  log.RecordMusic(false);
  plat::ClearFakeModules();
  EXPECT_TRUE(game.Boxes().empty());
  return log.events;
}

// The two logs share their first 10000 frames (the launch, the traffic, the
// wall rows); from the music's fade on they part: the rival fighter after a
// dash to speed 8 on NORMAL, the hull rows, staff pictures and the easy core
// on EASY.
TEST(Stage5Timeline, EventsByFrameOnNormalAndOnEasy) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const std::vector<std::string> shared = {
      "0 music load DATA/music/STAGE5-1.ogg",
      "0 music op12 1200",
      "0 music play",
      "0 phase 8",  // parked on the deck
      "0 mother ship",
      "0 object 661",
      "0 window 17",
      "200 phase 9",  // the launch
      "200 sound 11",
      "320 phase 4",
      "400 window 18",
      "540 popup - STAGE 05 -",
      "3000 grey 192",  // dimmed from 2501
      "4200 window 20",
      "4400 object 654",
      "4600 object 654",
      "4800 object 654",
      "9820 33 wall rows",
      "10000 music fade 8000",
      "10000 speed 0.50",
  };
  std::vector<std::string> normal = shared;
  for (const char* e : {
           "10001 speed 0.51",  // 0.01 a frame up to 8
           "10051 object 662",
           "10400 phase 11",
           "10400 popup WARNING",
           "10449 sound 33",
           "10499 sound 33",
           "10500 window 21",
           "10549 sound 33",
           "10599 sound 33",
           "10748 music stop",  // 241 frames without music
           "10749 music load DATA/music/boss5-2.ogg",
           "10800 speed 8.00",
           "10990 music play",
           "10990 music op4 5",
           "11150 phase 13",  // the request, answered in the same frame
           "11150 boss 10007",
           "11160 window 22",
           "11450 sound 34",  // the rival's entry: the lock-on beams
           "11450 object 695",
           "11450 object 696",
           "11520 sound 43",
       })
    normal.emplace_back(e);
  std::vector<std::string> easy = shared;
  for (const char* e : {
           "10001 speed 0.50",
           "10400 phase 11",
           "10400 popup WARNING",
           "10449 sound 33",
           "10499 sound 33",
           "10500 window 19",
           "10549 sound 33",
           "10599 sound 33",
           "10600 object 657",
           "10600 object 657",
           "10600 object 657",
           "10600 object 657",
           "10698 music stop",
           "10699 music load DATA/music/boss5-1.ogg",
           "10700 music play",
           "10700 music op4 5",
           "10800 speed 0.50",
           "10962 hull row 1",  // one every 63 frames from the last map row up
           "11000 staff 21",
           "11025 hull row 2",
           "11088 hull row 3",
           "11151 hull row 4",
           "11214 hull row 5",
           "11277 hull row 6",
           "11340 hull row 7",
           "11403 hull row 8",
           "11466 hull row 9",
           "11529 hull row 10",
           "11592 hull row 11",
           "11655 hull row 12",
           "11718 hull row 13",
           "11781 hull row 14",
           "11844 hull row 15",
           "11907 hull row 16",
           "11970 hull row 17",
           "12000 phase 13",
           "12000 boss 10006",
           "12033 hull row 18",
           "12096 hull row 19",  // row 1; row 0 is never laid
           "12100 gun craft 74",  // 74 and 75 (which becomes 74)
           "12100 gun craft 74",
           "13300 staff 29",
           "13800 staff 22",
       })
    easy.emplace_back(e);
  const std::vector<TimelineCase> cases = {
      {"normal", DIFF_NORMAL, 11600, normal},
      {"easy", DIFF_EASY, 13801, easy},
  };
  for (const TimelineCase& c : cases) {
    Game game;
    const std::vector<std::string> events = LogStage5(c.difficulty, c.until, game);
    std::string joined;
    for (const std::string& e : events) joined += e + "\n";
    EXPECT_EQ(events, c.expected) << c.name << ":\n" << joined;
  }
}


// Every wall enemy destroyed pays the special bonus once; one let through
// pays nothing. Each destroyed wall enemy counts towards the 330.
TEST(Stage5WallRows, AllThreeHundredAndThirtyDestroyedPayTheSpecialBonusOnceOneMissedPaysNothing) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  for (const bool missOne : {false, true}) {
    Game game;
    harness::Options o;
    o.seed = 4;
    o.nullRenderer = true;
    ASSERT_TRUE(harness::StartRunAt(game, 5, DIFF_NORMAL, o));
    int destroyed = 0, bonuses = 0, shown = 0;
    bool spared = false;
    while (g_stageFrame < 9950) {
      ASSERT_TRUE(game.Turns(1));
      harness::KeepShip();
      for (TaskEx& e : TasksOf(TASK_ENEMY)) {
        if (e.kind != 321 && e.kind != 322) continue;
        if (missOne && !spared) {
          spared = true;  // this one gets away
          e.x = -500.0f;
          continue;
        }
        if (e.x < -100.0f) continue;
        Enemy::Damage(&e, 9999.0f);
        ++destroyed;
      }
      // A new "SPECIAL BONUS!!" pop-up is one payment.
      int now = 0;
      for (TaskEx& t : TasksOf(TASK_NONE)) {
        const auto* m = dynamic_cast<const message*>(&t);
        if (m != nullptr && std::string(m->text) == "SPECIAL BONUS!!") ++now;
      }
      if (now > shown) bonuses += now - shown;
      shown = now;
    }
    EXPECT_EQ(destroyed, missOne ? kStage5WallEnemies - 1 : kStage5WallEnemies) << missOne;
    EXPECT_EQ(bonuses, missOne ? 0 : 1) << missOne;
    // The count starts again after the payment; one short of it stays.
    EXPECT_EQ(g_bossStartFrame, missOne ? kStage5WallEnemies - 1 : 0) << missOne;
    EXPECT_TRUE(game.Boxes().empty());
  }
}

}  // namespace
