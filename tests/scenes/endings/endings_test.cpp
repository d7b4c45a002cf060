// Endings 2 to 8 in the running program, after the escape: the chain's
// timeline as one event log scene by scene (won, and after a lost escape),
// through the game-over screen to the title's logo; the staff roll's end by
// the frames lost (also when the loss changes just before the end); the
// record a completed HARD game leaves in the save file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "combat/enemies/control_enemy.h"
#include "core/data/save.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/endings/endings.h"
#include "scenes/factory.h"
#include "scenes/front/control_message.h"
#include "scenes/stages/object.h"
#include "tests/harness/harness.h"
#include "tests/harness/timeline.h"
#include "tests/scenes/endings/ending_start.h"

namespace {

using harness::Game;

int32_t TitlePhase() {
  auto* t = static_cast<TaskEx*>(TaskFind(TASK_TITLE, 0));
  return t ? t->state : -1;
}

struct ChainRun {
  std::vector<std::string> events;
  std::vector<int32_t> scenes;  // g_stageNo of each scene in turn
  int tumblers = 0;
  int maxTasks = 0;
  int boxes = 0;
  int32_t titlePhase = -1;
};

// Plays from ending 2 (the escape just handed over) to the title.
ChainRun PlayChain(int32_t runFlag, const std::string& shots = "") {
  ChainRun run;
  Game game;
  EXPECT_TRUE(endings_test::StartAtScene(game, SCENE_ENDING2, DIFF_NORMAL, runFlag));
  harness::EventLog log(game);
  log.onBirth = [&run](const harness::Birth& b) -> std::string {
    if (!b.text.empty()) return "popup " + b.text;
    if (b.className.find("Ending") != std::string::npos || b.className.find("GameOver") != std::string::npos ||
        b.className.find("Title") != std::string::npos) {
      return "scene " + b.className;
    }
    if (b.className.find("StageBG") != std::string::npos) {
      return "picture " + std::to_string(b.kind) + " " + endings_test::Num(b.x);
    }
    if (b.className.find("Object") != std::string::npos) {
      if (b.kind == OBJ_TUMBLER) {
        ++run.tumblers;
        return "";
      }
      return "object " + std::to_string(b.kind) + " " + endings_test::Num(b.x);
    }
    if (b.className.find("ControlEnemy") != std::string::npos) return "spawner";
    if (b.className == "Enemy") return "craft " + std::to_string(b.kind) + " " + endings_test::Num(b.x);
    return "";
  };
  int32_t lastFramesLeft = 0;
  int32_t stageNo = -1;
  log.probe = [&](uint32_t frame) {
    if (auto* w = TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0)) {
      if (w->framesLeft > lastFramesLeft) log.Add(frame, "window " + std::to_string(w->messageIndex));
      lastFramesLeft = w->framesLeft;
    }
    if (g_stageNo != stageNo && TaskFind(TASK_GAMEOVER, 0) == nullptr && TaskFind(TASK_TITLE, 0) == nullptr) {
      stageNo = g_stageNo;
      run.scenes.push_back(stageNo);
    }
  };
  // Ending 7 is the longest, some 4800 frames.
  const int kTurns = 1300 + 850 + 1600 + 1200 + 1220 + 4800 + 500 + 8 * 70 + 600;
  for (int turn = 0; turn < kTurns && TaskFind(TASK_TITLE, 0) == nullptr; ++turn) {
    std::string photo;
    if (!shots.empty()) {
      struct Shot {
        int32_t stageNo;
        uint32_t frame;
      };
      constexpr Shot kShots[] = {{STAGE_ENDING2, 200}, {STAGE_ENDING2, 1150}, {STAGE_ENDING3, 500},
                                 {STAGE_ENDING4, 900}, {STAGE_ENDING6, 600},  {STAGE_ENDING5, 1100},
                                 {STAGE_ENDING7, 500}, {STAGE_ENDING7, 1000}, {STAGE_ENDING7, 1700},
                                 {STAGE_ENDING7, 3000}, {STAGE_ENDING8, 200}};
      for (const Shot& s : kShots) {
        if (g_stageNo == s.stageNo && g_stageFrame == s.frame && TaskFind(TASK_GAMEOVER, 0) == nullptr) {
          photo = shots + std::to_string(s.stageNo) + "-" + std::to_string(s.frame) + ".png";
        }
      }
    }
    log.Turn(photo);
    run.maxTasks = std::max(run.maxTasks, static_cast<int>(g_taskCount));
  }
  run.titlePhase = TitlePhase();
  run.events = log.events;
  run.boxes = static_cast<int>(game.Boxes().size());
  return run;
}

const std::vector<std::string>& WonChain() {
  static const std::vector<std::string> expected = {
      // ending 2: seven cloud banks (the wreck and its glow came with the scene)
      "0 object 654 80",
      "0 object 654 -109",
      "0 object 654 -39",
      "0 object 654 280",
      "0 object 654 220",
      "0 object 654 120",
      "0 object 654 350",
      "1300 phase 28",
      "1364 phase 30",
      "1365 phase 4",
      "1365 scene Ending3",  // its parked battleships (kinds 221-224 become 220), craft (300-303 and 313 become 300), rockets
      "1365 craft 220 110",
      "1365 craft 220 450",
      "1365 craft 220 250",
      "1365 craft 220 550",
      "1365 craft 220 140",
      "1365 craft 220 28",
      "1365 craft 220 510",
      "1365 craft 220 360",
      "1365 craft 220 280",
      "1365 craft 300 328",
      "1365 craft 300 378",
      "1365 craft 300 128",
      "1365 craft 300 578",
      "1365 craft 300 228",
      "1365 craft 300 428",
      "1365 craft 300 128",
      "1365 object 669 320",
      "1365 object 669 120",
      "1365 object 669 520",
      "1 craft 300 234",
      "104 craft 300 442",
      "107 craft 300 613",
      "181 craft 300 616",
      "203 craft 300 581",
      "350 window 31",  // the craft that come up from the bottom at random
      "358 craft 300 60",
      "408 craft 300 437",
      "432 craft 300 600",
      "450 object 674 220",
      "490 craft 300 10",
      "491 craft 300 141",
      "593 craft 300 196",
      "613 craft 300 237",
      "636 craft 300 111",
      "685 craft 300 241",
      "704 craft 300 231",
      "707 craft 300 141",
      "722 craft 300 65",
      "831 craft 300 463",
      "850 phase 28",
      "886 craft 300 436",
      "914 phase 30",
      "915 phase 4",
      "915 scene Ending4",
      "915 object 669 320",
      "915 object 669 120",
      "915 object 669 520",
      "915 object 669 20",
      "915 object 669 52",
      "915 object 669 120",
      "915 object 669 210",
      "915 object 669 340",
      "915 object 669 430",
      "915 object 669 560",
      "915 object 669 580",
      "1600 phase 28",
      "1664 phase 30",
      "1665 phase 4",
      "1665 scene Ending6",  // the ship flying home, the closing picture
      "0 object 670 184",
      "250 picture 25 256",
      "1200 phase 28",
      "1264 phase 30",
      "1265 phase 4",
      "1265 scene Ending5",  // its own spawner and nine rockets; the script brings the craft
      "1265 spawner",
      "1265 object 669 320",
      "1265 object 669 120",
      "1265 object 669 520",
      "1265 object 669 80",
      "1265 object 669 160",
      "1265 object 669 320",
      "1265 object 669 620",
      "1265 object 669 220",
      "1265 object 669 420",
      "99 craft 300 111",
      "179 craft 300 250",
      "187 craft 300 288",
      "253 craft 300 139",
      "344 craft 300 247",
      "359 craft 300 247",
      "400 object 669 340",
      "407 craft 300 178",
      "450 object 669 140",
      "514 craft 300 255",
      "629 craft 300 294",
      "650 object 669 400",
      "724 craft 300 537",
      "737 craft 300 537",
      "750 object 669 600",
      "826 craft 300 520",
      "842 craft 300 493",
      "886 craft 300 214",
      "894 craft 300 250",
      "950 object 669 250",
      "958 craft 300 179",
      "1050 object 674 400",
      "1052 craft 300 376",
      "1123 craft 300 77",
      "1137 craft 300 77",
      "1220 phase 28",
      "1250 object 669 180",  // 30 frames into the fade-out
      "1284 phase 30",
      "1285 phase 4",
      "1285 scene Ending7",  // the staff roll with no frames lost: T = 35
      "1285 object 662 330",
      "385 picture 26 -255",
      "635 object 671 350",
      "840 object 672 320",
      "1535 craft 300 199",
      "1535 craft 300 209",
      "1535 craft 300 213",
      "1535 craft 300 181",
      "1635 craft 300 189",
      "1635 craft 300 229",
      "1635 craft 300 263",
      "1635 craft 300 322",
      "1785 picture 27 -223",
      "2685 picture 28 -31",
      "4715 phase 28",
      "4779 phase 30",
      "4780 phase 4",
      "4780 scene Ending8",
      "500 phase 28",
      "564 phase 30",
      "565 phase 8",  // ending 8 stays idle beside the game-over screen
      "565 scene GameOver",
      "565 popup GAME OVER",
      "1064 scene Title",  // at its logo
  };
  return expected;
}

TEST(Endings, ChainToTheTitle) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const ChainRun run = PlayChain(RUN_FROM_STAGE1, harness::ShotPath("KV_ENDINGS_SHOT"));
  EXPECT_EQ(run.events, WonChain());
  const std::vector<int32_t> scenes = {STAGE_ENDING2, STAGE_ENDING3, STAGE_ENDING4, STAGE_ENDING6,
                                       STAGE_ENDING5, STAGE_ENDING7, STAGE_ENDING8};
  EXPECT_EQ(run.scenes, scenes);
  EXPECT_EQ(run.titlePhase, TITLE_LOGO);
  EXPECT_EQ(run.boxes, 0);
  EXPECT_GT(run.tumblers, 3000);
  EXPECT_LT(run.maxTasks, 1500);
}

// After a lost escape ending 6 shows message 34 at frame 500 in place of
// the ship flying home and the closing picture, and the staff roll leaves
// out its two craft formations; all else is as after a won escape.
TEST(Endings, AfterALostEscape) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const ChainRun run = PlayChain(RUN_ESCAPE_LOST);
  std::vector<std::string> expected;
  for (const std::string& e : WonChain()) {
    if (e == "0 object 670 184" || e == "250 picture 25 256") continue;
    if (e.rfind("1535 craft", 0) == 0 || e.rfind("1635 craft", 0) == 0) continue;
    expected.push_back(e);
    if (e == "1665 scene Ending6") expected.push_back("500 window 34");
  }
  // The window's line comes where its frame falls among ending 6's.
  EXPECT_EQ(run.events, expected);
  EXPECT_EQ(run.titlePhase, TITLE_LOGO);
}

// The staff roll ends at T + 4680 for the frames lost since stage 7's lives
// bonus (T clamped to -100..120), and at the first frame past its end when
// the loss grows just before it. With T above 50 its explosion band runs
// over frames 600 and 601, where the band has no width left.
TEST(Endings, StaffRollEndsByTheFramesLost) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  struct Case {
    int32_t lag;
    int32_t lagFrom4600;  // the loss from frame 4600 on
    uint32_t endsAt;
  };
  const Case cases[] = {
      {0, 0, 4715},
      {200, 200, 4580},
      {-100, -100, 4800},
      {0, 200, 4600},  // T falls from 35 to -100: the end at 4580 is already past
  };
  for (const Case& c : cases) {
    Game game;
    ASSERT_TRUE(endings_test::StartAtScene(game, SCENE_ENDING7, DIFF_NORMAL, RUN_FROM_STAGE1));
    g_frameLag = c.lag;
    uint32_t endedAt = 0;
    for (int turn = 0; turn < 5000 && g_stageNo == STAGE_ENDING7 && endedAt == 0; ++turn) {
      if (g_stageFrame == 4600) g_frameLag = c.lagFrom4600;
      const uint32_t frame = g_stageFrame;
      game.Turns(1);
      if (g_stagePhase == PHASE_FADE_OUT) endedAt = frame;
    }
    EXPECT_EQ(endedAt, c.endsAt) << "lag " << c.lag << " then " << c.lagFrom4600;
    EXPECT_TRUE(game.Boxes().empty());
  }
}

// Reaching ending 8 on HARD records a completed game: every start stage on
// every difficulty (885) and the completed-HARD flag, after a lost escape as
// well, and the save file keeps both; on NORMAL both keep their values.
TEST(Endings, ACompletedHardGameIsSaved) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  struct Case {
    int32_t difficulty;
    int32_t runFlag;
    bool recorded;
  };
  const Case cases[] = {
      {DIFF_HARD, RUN_FROM_STAGE1, true},
      {DIFF_HARD, RUN_ESCAPE_LOST, true},
      {DIFF_NORMAL, RUN_FROM_STAGE1, false},
  };
  for (const Case& c : cases) {
    Game game;
    ASSERT_TRUE(endings_test::StartAtScene(game, SCENE_ENDING8, c.difficulty, c.runFlag));
    const int32_t reachedBefore = g_stageReached;
    const int32_t clearedBefore = g_hardCleared;
    for (int turn = 0; turn < 1500 && TaskFind(TASK_TITLE, 0) == nullptr; ++turn) game.Turns(1);
    EXPECT_EQ(TitlePhase(), TITLE_LOGO);
    EXPECT_EQ(g_stageReached, c.recorded ? kAllStagesReached : reachedBefore) << c.difficulty;
    EXPECT_EQ(g_hardCleared, c.recorded ? 1 : clearedBefore) << c.difficulty;
    game.Stop();
    std::ifstream in(game.Folder() + "/Sdata.dat", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SaveValues saved;
    ASSERT_TRUE(ParseSave(bytes.data(), bytes.size(), &saved)) << c.difficulty;
    EXPECT_EQ(saved.stageReached, c.recorded ? kAllStagesReached : reachedBefore) << c.difficulty;
    EXPECT_EQ(saved.hardCleared, c.recorded ? 1 : clearedBefore) << c.difficulty;
  }
}

// A boss's death (or a tally) in any of these scenes fades it out at once:
// there is no tally here. The clock runs on under the fade.
TEST(Endings, ABossDeathFadesOutAtOnce) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  struct Case {
    SceneId scene;
    int32_t phase;
    int32_t next;  // g_stageNo of the scene after it (0: the game-over screen)
  };
  const Case cases[] = {
      {SCENE_ENDING1, PHASE_BOSS_DESTROYED, STAGE_ENDING2},
      {SCENE_ENDING3, PHASE_TALLY, STAGE_ENDING4},
      {SCENE_ENDING7, PHASE_BOSS_DESTROYED, STAGE_ENDING8},
      {SCENE_ENDING8, PHASE_BOSS_DESTROYED, 0},
  };
  for (const Case& c : cases) {
    Game game;
    ASSERT_TRUE(endings_test::StartAtScene(game, c.scene, DIFF_NORMAL, RUN_FROM_STAGE1));
    game.Turns(100);
    g_stagePhase = c.phase;
    const uint32_t at = g_stageFrame;
    game.Turns(1);
    EXPECT_EQ(g_stagePhase, PHASE_FADE_OUT) << c.scene;
    game.Turns(70);
    if (c.next == 0) {
      EXPECT_NE(TaskFind(TASK_GAMEOVER, 0), nullptr) << c.scene;
    } else {
      EXPECT_EQ(g_stageNo, c.next) << c.scene;
      EXPECT_LT(g_stageFrame, 10u) << c.scene;
    }
    EXPECT_GT(at, 90u);
  }
}

}  // namespace
