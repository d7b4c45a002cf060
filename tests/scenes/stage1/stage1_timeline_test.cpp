// Stage 1's timeline as one event log: the phases, the music commands, the
// sounds and the tasks the director creates, each by the scene frame it
// happened on, from the title's start of the run to the boss request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/player/control_player.h"
#include "combat/player/player.h"
#include "core/audio/music.h"
#include "core/audio/sound.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"
#include "platform/doubles/doubles.h"
#include "scenes/front/control_message.h"
#include "scenes/stages/stage1/stage1.h"
#include "tests/harness/harness.h"
#include "tests/harness/timeline.h"

namespace {

using harness::Game;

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
void RunToBossRequest(Game& game, harness::EventLog& log) {
  harness::Options o;
  o.seed = 11;
  ASSERT_TRUE(game.Start(o));
  game.Turns(2);
  Press(game, harness::kDikX, 300);
  Press(game, harness::kDikDown);
  log.musicWhen = [] { return g_stageNo == STAGE_1; };
  log.RecordMusic(true);
  Press(game, harness::kDikX);
  log.recording = [] { return Director() != nullptr; };
  log.sounds = {SE_KASOKU, SE_ALART};
  log.onBirth = [](const harness::Birth& b) { return b.text.empty() ? std::string() : "popup " + b.text; };
  bool special = false;
  int32_t lastFramesLeft = 0;
  log.probe = [&](uint32_t frame) {
    if (auto* w = TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0)) {
      if (w->framesLeft > lastFramesLeft) log.Add(frame, "window " + std::to_string(w->messageIndex));
      lastFramesLeft = w->framesLeft;
    }
    if (frame == 0 && g_stageFrame == 1) log.Add(frame, "backgrounds " + std::to_string(TaskCount(TASK_BACKGROUND)));
    if (TaskFindKind(TASK_ENEMY_INTANGIBLE, 101) != nullptr || TaskFindKind(TASK_ENEMY, 101) != nullptr) {
      if (!special) log.Add(frame, "enemy 101");
      special = true;
    }
  };
  for (int turn = 0; turn < 9000 && g_stagePhase != PHASE_BOSS; ++turn) {
    log.Turn();
    if (auto* ship = TaskFind<Player>(TASK_PLAYER, 0)) {
      if (ship->state == STATE_NORMAL) ship->state = STATE_PLAYER_INVULNERABLE;
      ship->hp = ship->maxHp;
    }
  }
  log.RecordMusic(false);
}

TEST(Stage1Timeline, EventsByFrame) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::EventLog::FakeMusicModule();
  Game game;
  harness::EventLog log(game);
  RunToBossRequest(game, log);
  plat::ClearFakeModules();
  const std::vector<std::string> expected = {
      "0 music load DATA/music/STAGE1-1.ogg",
      "0 music op12 500",
      "0 music play",
      "0 window 30",
      "0 backgrounds 7",  // six clouds and the carrier
      "300 phase 9",      // the launch: no control
      "300 sound 11",
      "500 window 1",
      "531 phase 4",  // the glide ends over the middle with the ship level
      "650 popup - STAGE 01 -",
      "4400 enemy 101",  // the three carriers got through
      "4534 popup x14",  // a medium craft falls to the ship's fire: scored, with its multiplier
      "5500 phase 11",
      "5500 popup WARNING",
      "5549 sound 33",
      "5599 sound 33",
      "5600 window 7",
      "5649 sound 33",
      "5699 sound 33",
      "5998 music stop",
      "5999 music load DATA/music/boss1.ogg",
      "6000 music play",
      "6000 music op4 5",
      "6000 phase 13",  // the request, answered by the spawner in the same frame
  };
  EXPECT_EQ(log.events, expected) << log.Joined();
  EXPECT_TRUE(game.Boxes().empty());
}

// The scene clock stands still while the shot-down ship falls, so every
// later event of the timeline comes that much later.
TEST(Stage1Timeline, ClockStopsWhileTheShipIsDown) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Options o;
  o.seed = 5;
  Game game;
  ASSERT_TRUE(game.Start(o));
  game.Turns(2);
  Press(game, harness::kDikX, 300);
  Press(game, harness::kDikDown);
  Press(game, harness::kDikX);
  for (int i = 0; i < 3000 && !(Director() != nullptr && g_stageFrame >= 1000); ++i) {
    game.Turns(1);
    if (auto* ship = TaskFind<Player>(TASK_PLAYER, 0)) {
      if (ship->state == STATE_NORMAL) ship->state = STATE_PLAYER_INVULNERABLE;
    }
  }
  ASSERT_EQ(g_stageFrame, 1000u);
  auto* ship = TaskFind<Player>(TASK_PLAYER, 0);
  ASSERT_NE(ship, nullptr);
  ship->state = STATE_NORMAL;
  ship->Damage(9999.0f);
  game.Turns(1);
  ASSERT_EQ(TaskFind<Player>(TASK_PLAYER, 0)->state, STATE_PLAYER_DOWN);
  const uint32_t stopped = g_stageFrame;
  // The wreck falls to the bottom, then the controller puts the next ship
  // in: the frame stays where it was all that time.
  int stoppedTurns = 0;
  while (g_stageFrame == stopped && stoppedTurns < 2000) {
    auto* s = TaskFind<Player>(TASK_PLAYER, 0);
    ASSERT_NE(s, nullptr);
    if (s->state != STATE_PLAYER_DOWN) break;
    game.Turns(1);
    ++stoppedTurns;
  }
  EXPECT_GE(stoppedTurns, 10) << "the wreck falls for a while";
  EXPECT_EQ(g_stageFrame, stopped);
  game.Turns(1);
  EXPECT_EQ(g_stageFrame, stopped + 1) << "and the clock runs on from where it stood";
  EXPECT_TRUE(game.Boxes().empty());
}

}  // namespace
