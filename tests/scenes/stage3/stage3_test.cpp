// Stage 3 from the title's start digit: its timeline as one event log by
// scene frame, the serpent's end moving the clock to 4800 (with and without
// the chain bonus) and the script going on after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "combat/bosses/boss3.h"
#include "combat/enemies/control_enemy.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "platform/doubles/doubles.h"
#include "scenes/front/control_message.h"
#include "scenes/stages/stage3/stage3.h"
#include "tests/harness/boss_fight.h"
#include "tests/harness/harness.h"
#include "tests/harness/timeline.h"

namespace {

using harness::Game;

Stage3* Director() { return TaskFind<Stage3>(TASK_SCENE, 0); }

TEST(Stage3Timeline, EventsByFrame) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::EventLog::FakeMusicModule();
  Game game;
  harness::EventLog log(game);
  harness::Options o;
  o.seed = 11;
  o.nullRenderer = true;
  log.musicWhen = [] { return g_stageNo == STAGE_3; };
  log.RecordMusic(true);
  ASSERT_TRUE(harness::StartRunAt(game, 3, DIFF_NORMAL, o));
  log.recording = [] { return Director() != nullptr; };
  log.sounds = {SE_MK_DASH, SE_ONEUP, SE_ALART};
  log.onBirth = [](const harness::Birth& b) -> std::string {
    if (!b.text.empty()) return "popup " + b.text;
    if (b.type == TASK_DECOR && (b.kind == KIND_LONG_SHIP || b.kind == KIND_LONG_SHIP_BOW ||
                                 b.kind == KIND_GIANT_SHIP))
      return "set piece " + std::to_string(b.kind);
    if (b.kind == KIND_BOSS3A || b.kind == KIND_BOSS3B) return "boss " + std::to_string(b.kind);
    if (b.className.find("Caution") != std::string::npos) return "caution";
    if (b.className.find("Object") != std::string::npos) return "bar " + std::to_string(static_cast<int>(b.x));
    return "";
  };
  int32_t lastFramesLeft = 0;
  log.probe = [&](uint32_t frame) {
    if (auto* w = TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0)) {
      if (w->framesLeft > lastFramesLeft) log.Add(frame, "window " + std::to_string(w->messageIndex));
      lastFramesLeft = w->framesLeft;
    }
    for (uint32_t at : {1600u, 1670u, 1671u, 4801u, 5400u, 9400u, 11000u}) {
      if (frame == at) log.Add(frame, harness::ScrollSpeed());
    }
    if (frame == 10999) log.Add(frame, "grey " + std::to_string(Director()->brightness));
  };
  for (int turn = 0; turn < 14000 && !(g_stagePhase == PHASE_BOSS && g_stageFrame > 12000); ++turn) {
    log.Turn();
    harness::KeepShip();
  }
  log.RecordMusic(false);
  plat::ClearFakeModules();
  const std::vector<std::string> expected = {
      "0 music load DATA/music/STAGE3-1.ogg",
      "0 bar 120",  // the drifting bars
      "0 bar 560",
      "5 window 10",
      "500 window 9",
      "600 music play",
      "650 popup - STAGE 03 -",
      "1259 caution",  // the script's signs
      "1259 caution",
      "1259 caution",
      "1600 speed 0.80",
      "1611 sound 26",
      "1670 speed 7.80",
      "1671 speed 7.90",  // the dash: 0.1 a frame from 1601 while below 7.8
      "1900 boss 10003",
      "1900 window 11",
      "2650 phase 13",  // the serpent surfaced: a target, the fight
      "4800 phase 4",  // left alone, it ends itself at 4800
      "4800 popup x7",
      "4801 speed 7.87",
      "5281 popup WEAPON LEVEL UP!",
      "5400 speed 0.80",  // back to cruising after the fight
      "5639 caution",
      "5639 caution",
      "6000 bar 120",
      "6600 set piece 3102",
      "6600 set piece 3103",
      "7000 bar 320",
      "8000 bar 520",
      "8800 music fade 8000",
      "9000 bar 120",
      "9398 music stop",
      "9399 music load DATA/music/boss3.ogg",
      "9400 music play",
      "9400 music op4 5",
      "9400 speed 0.80",
      "9401 phase 11",
      "9401 popup WARNING",
      "9425 sound 26",
      "9450 sound 33",
      "9500 sound 33",
      "9500 window 14",
      "9550 sound 33",
      "9600 sound 33",
      "9690 set piece 1042",
      "9850 caution",
      "9850 caution",
      "9850 caution",
      "9850 caution",
      "9850 caution",
      "9875 caution",
      "9875 caution",
      "9875 caution",
      "9875 caution",
      "9875 caution",
      "9900 caution",
      "9900 caution",
      "9900 caution",
      "9900 caution",
      "9900 caution",
      "10999 grey 148",  // the surface darkened for the boss
      "11000 speed 4.02",
      "12000 phase 13",  // the request, answered by the spawner in the same frame
      "12000 boss 10004",
  };
  EXPECT_EQ(log.events, expected) << log.Joined();
  EXPECT_TRUE(game.Boxes().empty());
}

// The serpent killed in its fight: with every segment a wreck it pays the
// chain bonus, with one still whole (or not yet a target) it does not; in
// both the clock goes to 4800 and the script goes on from there.
TEST(Stage3Serpent, ItsEndMovesTheClockTo4800AndPaysTheChainBonusOnlyForAWreckedChain) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  struct Case {
    const char* name;
    int wrecked;  // segments shot down before the head (from link 1)
    bool bonus;
  };
  for (const Case& c : {Case{"all six wrecked", 6, true}, Case{"one left", 5, false},
                        Case{"the tail not yet a target", -1, false}}) {
    Game game;
    harness::Options o;
    o.seed = 3;
    o.nullRenderer = true;
    ASSERT_TRUE(harness::StartRunAt(game, 3, DIFF_NORMAL, o)) << c.name;
    // To the fight: the head a target (about 750 frames after the request)
    // and, unless the case kills early, every segment too.
    const uint32_t until = c.wrecked < 0 ? 1900u + 755u : 1900u + 900u;
    for (int i = 0; i < 4000 && g_stageFrame < until; ++i) {
      ASSERT_TRUE(game.Turns(1));
      harness::KeepShip();
    }
    ASSERT_EQ(g_stagePhase, PHASE_BOSS) << c.name;
    int killed = 0;
    for (TaskEx& t : TasksOf(TASK_ENEMY)) {
      if (t.kind == KIND_BOSS3A_SEGMENT && static_cast<LargeEnemy&>(t).link <= c.wrecked) {
        t.hp = 0.0f;
        ++killed;
      }
    }
    EXPECT_EQ(killed, c.wrecked < 0 ? 0 : c.wrecked) << c.name;
    ASSERT_TRUE(game.Turns(2));
    plat::ClearRecordedSounds();
    auto* head = harness::BossFight::Part(KIND_BOSS3A);
    ASSERT_NE(head, nullptr) << c.name;
    ASSERT_EQ(head->type, TASK_ENEMY) << c.name;
    const uint32_t before = TaskFind<Score>(TASK_SCORE, 0)->score;
    const uint32_t frameBefore = g_stageFrame;
    ASSERT_LT(frameBefore, 4000u);
    head->hp = 0.0f;
    ASSERT_TRUE(game.Turns(1));
    EXPECT_EQ(harness::BossFight::Part(KIND_BOSS3A), nullptr) << c.name;
    EXPECT_EQ(g_stageFrame, kSerpentEndFrame) << c.name;
    EXPECT_EQ(g_stagePhase, PHASE_PLAY) << c.name;
    const uint32_t gained = TaskFind<Score>(TASK_SCORE, 0)->score - before;
    int oneUps = 0;
    for (const auto& s : plat::RecordedSounds()) oneUps += s.slot == SE_ONEUP ? 1 : 0;
    EXPECT_EQ(oneUps, c.bonus ? 1 : 0) << c.name;
    EXPECT_EQ(gained >= static_cast<uint32_t>(kChainBonus), c.bonus) << c.name << ": gained " << gained;
    // The script resumes after 4800: the spawner reads on.
    const int32_t read = TaskFind<ControlEnemy>(TASK_CONTROL_ENEMY, 0)->counter;
    for (int i = 0; i < 1500; ++i) {
      ASSERT_TRUE(game.Turns(1));
      harness::KeepShip();
    }
    EXPECT_GT(TaskFind<ControlEnemy>(TASK_CONTROL_ENEMY, 0)->counter, read) << c.name;
    // Orphaned, the segments are gone.
    EXPECT_EQ(harness::BossFight::Part(KIND_BOSS3A_SEGMENT), nullptr) << c.name;
    EXPECT_TRUE(game.Boxes().empty()) << c.name;
  }
}

}  // namespace
