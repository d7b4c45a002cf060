// The final escape in the running program, started as stage 7's hand-over
// starts it: its timeline as one event log (won, and lost at frame 2000),
// the alarm's quickening beat, the map rows and their loop (a short map
// played once), the backdrop's wrap and the standstill, the lost-escape
// boundary of the ship's own end, and the parallax of a ship deleted in
// the update that reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "combat/enemies/enemy_shot.h"
#include "combat/player/control_player.h"
#include "combat/player/player.h"
#include "core/audio/sound.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/endings/ending1.h"
#include "scenes/stages/stage_bg.h"
#include "tests/harness/harness.h"
#include "tests/harness/timeline.h"
#include "tests/scenes/endings/ending_start.h"

namespace {

using endings_test::Ship;
using harness::Game;

bool EscapeThere() {
  auto* scene = static_cast<TaskEx*>(TaskFind(TASK_SCENE, 0));
  return scene != nullptr && g_stageNo == STAGE_ENDING1;
}

// The ship survives everything until frame `until` (the escape's own end
// comes after it), then has its own energy again.
void KeepShipUntil(uint32_t until) {
  static float ownMaxHp = 0.0f;
  Player* ship = Ship();
  if (ship == nullptr || ship->state == STATE_PLAYER_DOWN) return;
  if (ownMaxHp == 0.0f || ship->maxHp < 1.0e6f) ownMaxHp = ship->maxHp;
  if (g_stageFrame < until) {
    ship->maxHp = ship->hp = 1.0e7f;
  } else if (ship->maxHp > ownMaxHp) {
    ship->maxHp = ship->hp = ownMaxHp;
  }
}

struct EscapeRun {
  std::vector<std::string> events;   // the timeline without the alarm
  std::vector<uint32_t> alarms;      // the frames of the alarm's beeps
  int32_t runFlag = 0;
  int boxes = 0;
};

// Plays the escape to the hand-over and a little beyond; loseAt > 0 shoots
// the ship down at that frame.
EscapeRun PlayEscape(uint32_t loseAt, const std::string& shots = "") {
  EscapeRun run;
  Game game;
  EXPECT_TRUE(endings_test::StartAtScene(game, SCENE_ENDING1, DIFF_NORMAL, RUN_FROM_STAGE1));
  harness::EventLog log(game);
  log.sounds = {SE_ALART, SE_BOMB02};
  int grates = 0;
  log.onBirth = [&grates](const harness::Birth& b) -> std::string {
    // The ship rams what it meets: its combo texts are no part of the scene.
    if (b.text.find("COMBO") != std::string::npos) return "";
    if (!b.text.empty()) return "popup " + b.text;
    if (b.className.find("Ending") != std::string::npos) return "scene " + b.className;
    if (b.className.find("StageBG") != std::string::npos && b.type != TASK_TILE) {
      if (b.kind == SBG_GRATE) {
        ++grates;
        return "";
      }
      return "picture " + std::to_string(b.kind) + " " + endings_test::Num(b.y);
    }
    if (b.className.find("Object") != std::string::npos) return "object " + std::to_string(b.kind);
    if (b.className.find("EnemyShot") != std::string::npos && b.kind == SHOT_FLASH) return "flash";
    return "";
  };
  // A turn in which the head of the task list leaves it updates nothing
  // else (the clock stands): the probes look only after turns that ran.
  log.probe = [&](uint32_t frame) {
    if (g_stageFrame == frame) return;
    for (uint32_t at : {870u, 871u, 1271u, 2999u, 3220u, 3221u}) {
      if (frame == at) {
        char text[32];
        std::snprintf(text, sizeof text, "speed %.2f", static_cast<double>(g_scrollSpeed));
        log.Add(frame, text);
      }
    }
    if (frame == 999) log.Add(frame, "grates " + std::to_string(grates));
    if (frame == 3899) log.Add(frame, "grates " + std::to_string(grates));
    // The backdrop wraps before 3100 only, and stands with the scroll.
    for (uint32_t at : {3098u, 3099u, 3100u, 3220u, 3300u}) {
      const auto* escape = g_stageNo == STAGE_ENDING1 ? TaskFind<Ending1>(TASK_SCENE, 0) : nullptr;
      if (frame != at || escape == nullptr || g_stageNo != STAGE_ENDING1) continue;
      log.Add(frame, "backdrop " + endings_test::Num(escape->farY[0]) + " " + endings_test::Num(escape->farY[1]));
    }
  };
  for (int turn = 0; turn < 4100 && (EscapeThere() || g_stageNo == STAGE_ENDING1); ++turn) {
    KeepShipUntil(loseAt > 0 ? loseAt : 3140);
    if (loseAt > 0 && g_stageFrame == loseAt && Ship() != nullptr) Ship()->Damage(kDamageHeavy);
    std::string photo;
    if (!shots.empty()) {
      for (uint32_t at : {1000u, 2250u, 3000u, 3300u, 3450u}) {
        if (g_stageFrame == at) photo = shots + std::to_string(at) + ".png";
      }
    }
    const uint32_t frame = g_stageFrame;
    log.Turn(photo);
    if (g_stageNo == STAGE_ENDING2) {
      log.Add(frame, "ships " + std::to_string(TaskCount(TASK_PLAYER)) + " options " +
                                std::to_string(TaskCount(TASK_OPTION)) + " gauges " +
                                std::to_string(TaskCount(TASK_LIFEBAR)));
      break;
    }
  }
  for (const std::string& e : log.events) {
    unsigned frame = 0;
    if (e.find(" sound 33") != std::string::npos && std::sscanf(e.c_str(), "%u", &frame) == 1) {
      run.alarms.push_back(frame);
    } else {
      run.events.push_back(e);
    }
  }
  run.runFlag = g_runFlag;
  run.boxes = static_cast<int>(game.Boxes().size());
  return run;
}

const std::vector<std::string>& WonEscape() {
  static const std::vector<std::string> expected = {
      "850 object 664",
      "870 speed 6.00",
      "871 speed 6.01",
      "999 grates 46",
      "1271 speed 10.00",
      "1700 popup FULL BOOST",
      "1850 object 698",
      "1850 object 699",
      "2200 popup LASER SYSTEM DOWN",
      "2400 popup HOMING LAUNCHER DOWN",
      "2700 popup SMART GUN SYSTEM DOWN",
      "2999 speed 10.00",
      // The backdrop wraps by 1023 up to frame 3099, then scrolls away.
      "3098 backdrop 306 -205",
      "3099 backdrop 314 -197",
      "3100 backdrop 322 -189",
      "3109 object 667",  // the ship's own part: the wreck it leaves, its flash,
      "3144 flash",
      "3150 picture 24 -240",
      "3150 picture 24 -720",
      "3210 sound 9",
      "3210 flash",
      "3220 speed 10.00",
      "3220 backdrop 1282 770",
      "3221 speed 0.00",
      "3300 backdrop 1282 770",
      "3400 popup CONGRATULATIONS",
      "3410 popup YOU COMPLETED ALL STAGE!!",
      "3899 grates 120",
      "3900 phase 28",
      "3964 phase 30",
      "3965 phase 4",  // ending 2, the ship, its pods and gauges gone
      "3965 scene Ending2",
      "3965 object 662",
      "3965 object 668",
      "3965 ships 0 options 0 gauges 0",
  };
  return expected;
}

TEST(Escape, WonTimelineAndTheAlarm) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const EscapeRun run = PlayEscape(0, harness::ShotPath("KV_ESCAPE_SHOT"));
  EXPECT_EQ(run.events, WonEscape());
  EXPECT_EQ(run.runFlag, RUN_FROM_STAGE1);
  EXPECT_EQ(run.boxes, 0);
  // The alarm: first at 1751, every 51 frames at first, every 11 in the last
  // 250 frames, none from 3150 on.
  ASSERT_GE(run.alarms.size(), 4u);
  EXPECT_EQ(run.alarms.front(), 1751u);
  EXPECT_EQ(run.alarms[1] - run.alarms[0], 51u);
  const size_t n = run.alarms.size();
  EXPECT_EQ(run.alarms[n - 1] - run.alarms[n - 2], 11u);
  EXPECT_LT(run.alarms.back(), 3150u);
  EXPECT_GE(run.alarms.back(), 3150u - 11u);
}

// Shot down at frame 2000: from the loss on, the system texts, the alarm and
// the ship's own end never come; everything else does, at the same frames.
TEST(Escape, LostAtFrame2000KeepsTheRest) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const EscapeRun run = PlayEscape(2000);
  EXPECT_EQ(run.runFlag, RUN_ESCAPE_LOST);
  std::vector<std::string> expected;
  for (const std::string& e : WonEscape()) {
    const bool leftOut = e.find("SYSTEM DOWN") != std::string::npos || e.find("LAUNCHER DOWN") != std::string::npos ||
                         e == "3109 object 667" || e == "3144 flash";
    if (!leftOut) expected.push_back(e);
    // Shot down at 2000, the ship has fallen off the field at 2013: the run
    // is lost from then on, without control.
    if (e == "1850 object 699") expected.push_back("2013 phase 9");
  }
  EXPECT_EQ(run.events, expected);
  ASSERT_FALSE(run.alarms.empty());
  EXPECT_LT(run.alarms.back(), 2013u);
}

// The ship's own end: from 3101 it drifts down by itself and at 3145 it
// blows up, wherever the drift has taken it. That never loses the escape,
// even from the lowest place the ship can stand; a ship shot down just
// before its end is lost.
TEST(Escape, TheShipsOwnEndIsNoLoss) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  struct Case {
    const char* name;
    float yAt3090;
    uint32_t shotAt;  // 0: never
    int32_t runFlag;
    int32_t phase;
  };
  const Case cases[] = {
      {"left alone where it starts", 400.0f, 0, RUN_FROM_STAGE1, PHASE_PLAY},
      {"left alone at the bottom", 464.0f, 0, RUN_FROM_STAGE1, PHASE_PLAY},
      {"shot down at the bottom at 3144", 464.0f, 3144, RUN_ESCAPE_LOST, PHASE_NO_CONTROL},
  };
  for (const Case& c : cases) {
    Game game;
    ASSERT_TRUE(endings_test::StartAtScene(game, SCENE_ENDING1, DIFF_NORMAL, RUN_FROM_STAGE1)) << c.name;
    // The field cleared of what could hit it; the clock moved on to 3090.
    game.Turns(1);
    g_stageFrame = 3090;
    Ship()->SetPosition(320.0f, c.yAt3090);
    while (g_stageFrame < 3170) {
      endings_test::DeleteAll(TASK_ENEMY);
      endings_test::DeleteAll(TASK_ENEMYSHOT);
      endings_test::DeleteAll(TASK_TILE);
      if (c.shotAt != 0 && g_stageFrame == c.shotAt && Ship() != nullptr) Ship()->Damage(kDamageHeavy);
      game.Turns(1);
    }
    auto* control = TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->phase, CONTROL_STOPPED) << c.name;
    EXPECT_EQ(g_runFlag, c.runFlag) << c.name;
    EXPECT_EQ(g_stagePhase, c.phase) << c.name;
    EXPECT_EQ(TaskCount(TASK_PLAYER), 1u) << c.name;  // down, not replaced
  }
}

// The parallax follows the ship found at the start of each update: in the
// update that deletes the ship (the hand-over) as well; without a ship from
// the start it stays at -18.
TEST(Escape, ParallaxOfADeletedShipAndOfNone) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  {
    Game game;
    ASSERT_TRUE(endings_test::StartAtScene(game, SCENE_ENDING1, DIFF_NORMAL, RUN_FROM_STAGE1));
    game.Turns(1);
    g_stageFrame = 3895;
    while (Ship() != nullptr && g_stageNo == STAGE_ENDING1) {
      if (Ship()->state != STATE_PLAYER_DOWN) Ship()->SetPosition(420.0f, 300.0f);
      game.Turns(1);
    }
    ASSERT_EQ(g_stageNo, STAGE_ENDING1);
    EXPECT_EQ(g_stagePhase, PHASE_NEXT_SCENE);
    EXPECT_EQ(TaskFind<Ending1>(TASK_SCENE, 0)->counter2, -10);
    game.Turns(1);
    EXPECT_EQ(g_stageNo, STAGE_ENDING2);
  }
  {
    Game game;
    ASSERT_TRUE(endings_test::StartAtScene(game, SCENE_ENDING1, DIFF_NORMAL, RUN_FROM_STAGE1));
    endings_test::DeleteAll(TASK_SCENE);
    endings_test::DeleteAll(TASK_PLAYER);
    CreateScene(SCENE_ENDING1, 1);
    game.Turns(10);
    EXPECT_EQ(TaskFind<Ending1>(TASK_SCENE, 0)->counter2, -18);
    EXPECT_TRUE(game.Boxes().empty());
  }
}

// The map: its last row first, one row each time 32 pixels have scrolled,
// rows H-1..6 once, H-35..6 twice more, then 5..1; a map too short for the
// loop is played once, down to row 1.
TEST(Escape, MapRowsAndTheLoop) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  for (int32_t shortRows : {0, 30}) {
    Game game;
    ASSERT_TRUE(endings_test::StartAtScene(game, SCENE_ENDING1, DIFF_NORMAL, RUN_FROM_STAGE1));
    auto* escape = TaskFind<Ending1>(TASK_SCENE, 0);
    if (shortRows > 0) escape->mapRows = escape->mapRow = shortRows;
    const int32_t h = escape->mapRows;
    std::vector<int32_t> expected;
    const int32_t loops = h - kEscapeLoopRows >= kEscapeLoopBelow ? kEscapeLoops : 0;
    for (int32_t r = h - 1; r >= 6; --r) expected.push_back(r);
    for (int32_t l = 0; l < loops; ++l) {
      for (int32_t r = h - kEscapeLoopRows - 1; r >= 6; --r) expected.push_back(r);
    }
    for (int32_t r = std::min(5, h - 1); r >= 1; --r) expected.push_back(r);
    std::vector<int32_t> spawned;
    int32_t last = h;
    int32_t loopsSeen = 0;
    for (int turn = 0; turn < 3400 && g_stageNo == STAGE_ENDING1; ++turn) {
      game.Turns(1);
      const auto* e = TaskFind<Ending1>(TASK_SCENE, 0);
      if (e->state != loopsSeen) {  // looped in this turn, after spawning row 6
        loopsSeen = e->state;
        for (int32_t r = last - 1; r >= kEscapeLoopBelow - 1; --r) spawned.push_back(r);
        last = h - kEscapeLoopRows;
      }
      for (int32_t r = last - 1; r >= e->mapRow; --r) spawned.push_back(r);
      last = e->mapRow;
    }
    EXPECT_EQ(spawned, expected) << "rows " << h;
    if (shortRows == 0) {
      EXPECT_EQ(expected.size(), static_cast<size_t>(3 * h - 81));
    }
  }
}

}  // namespace
