// The frame loop, the window's events, start-up and shut-down, run as the
// game runs them: headless, one turn at a time, with the fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/audio/music.h"
#include "core/audio/sound.h"
#include "core/graphics/device.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "main/game.h"
#include "platform/doubles/doubles.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "tests/harness/harness.h"

namespace {

int g_probeUpdates = 0;
int g_probeDraws = 0;
uint64_t g_probeSpendNs = 0;

// A scene stand-in: counts its updates and draws, and can spend time.
class Probe : public TaskEx {
 public:
  Probe(int32_t phase, int32_t stageNo) {
    type = TASK_SCENE;
    g_stagePhase = phase;
    g_stageNo = stageNo;
  }
  void Update() override {
    ++g_probeUpdates;
    if (g_probeSpendNs) plat::AdvanceFakeClock(g_probeSpendNs);
  }
  void Draw(SpriteBatch*) override { ++g_probeDraws; }
};

class FrameLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
    g_probeUpdates = g_probeDraws = 0;
    g_probeSpendNs = 0;
  }
  // Starts without the title, with a probe scene in the given phase.
  void StartWithProbe(int32_t phase = PHASE_PLAY, int32_t stageNo = STAGE_1) {
    ASSERT_TRUE(harness::StartWithoutTitle(game));
    TaskNew<Probe>(0.3f, phase, stageNo);
  }
  int Count(const std::vector<int>& v, int slot) { return static_cast<int>(std::count(v.begin(), v.end(), slot)); }

  harness::Game game;
};

TEST_F(FrameLoop, PauseButtonActsOncePerPress) {
  StartWithProbe();
  game.Turns(2);
  const int before = g_probeUpdates;

  game.HoldKeys({harness::kDikA});
  game.Turns(1);
  EXPECT_EQ(g_gameMode, MODE_PAUSED);
  EXPECT_EQ(g_musicRequest, MREQ_PAUSE);
  EXPECT_EQ(Count(game.SoundsThisTurn(), SE_PAUSE), 1);
  game.Turns(5);  // still held: nothing more
  int pauseSounds = 0;
  for (auto& s : game.SoundsSinceStart()) pauseSounds += s.second == SE_PAUSE;
  EXPECT_EQ(pauseSounds, 1);
  EXPECT_EQ(g_probeUpdates, before) << "no update pass while paused";

  // Released and pressed again while paused: the latch lets it act, but only
  // a running game pauses.
  game.ReleaseKeys();
  game.Turns(1);
  EXPECT_EQ(g_pauseLatch, 0);
  game.HoldKeys({harness::kDikA});
  game.Turns(1);
  EXPECT_EQ(g_pauseLatch, 1);
  EXPECT_EQ(Count(game.SoundsThisTurn(), SE_PAUSE), 0);

  // Back in play (as the pause menu would): the held button does not pause
  // again until it is released.
  g_gameMode = MODE_PLAY;
  game.Turns(2);
  EXPECT_EQ(g_gameMode, MODE_PLAY);
  EXPECT_EQ(g_probeUpdates, before + 2);
}

TEST_F(FrameLoop, IdlePhaseOutsideStagesOneAndFiveIsNotPolled) {
  struct Case {
    int32_t phase, stageNo;
    bool polled;
  };
  const Case cases[] = {
      {PHASE_IDLE, STAGE_TITLE, false}, {PHASE_IDLE, STAGE_2, false}, {PHASE_IDLE, STAGE_1, true},
      {PHASE_IDLE, STAGE_5, true},      {PHASE_PLAY, STAGE_TITLE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << " stage " << c.stageNo);
    StartWithProbe(c.phase, c.stageNo);
    game.HoldKeys({harness::kDikA});
    game.Turns(2);
    EXPECT_EQ(g_gameMode == MODE_PAUSED, c.polled);
    EXPECT_EQ(g_pauseLatch, c.polled ? 1 : 0);
    game.Stop();
  }
}

TEST_F(FrameLoop, LateTurnIsNotDrawnAndNotCaughtUp) {
  StartWithProbe();
  game.Turns(2);
  const int updates = g_probeUpdates, draws = g_probeDraws;
  const uint32_t drawn = g_framesDrawn;

  g_probeSpendNs = 17'000'000;  // longer than a frame
  game.Turns(3);
  EXPECT_EQ(g_probeUpdates, updates + 3) << "one update pass a turn, late or not";
  EXPECT_EQ(g_probeDraws, draws);
  EXPECT_EQ(g_framesDrawn, drawn);
  EXPECT_TRUE(game.Sprites().empty());

  g_probeSpendNs = 0;
  game.Turns(1);
  EXPECT_EQ(g_probeDraws, draws + 1);
}

TEST_F(FrameLoop, EveryTurnLateStillDrawsATenthOfASecondApart) {
  struct Case {
    uint64_t spendMs;
    int turns;
    int draws;
  };
  const Case cases[] = {
      {17, 12, 2},  // the 5th and the 11th: 100 ms since the last drawn turn began
      {40, 6, 2},   // the 3rd and the 6th
      {300, 4, 4},  // every turn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spendMs);
    g_probeSpendNs = 0;
    StartWithProbe();
    game.Turns(1);  // drawn
    const int updates = g_probeUpdates, draws = g_probeDraws;
    g_probeSpendNs = c.spendMs * 1'000'000;
    game.Turns(c.turns);
    EXPECT_EQ(g_probeUpdates, updates + c.turns) << "one update pass a turn";
    EXPECT_EQ(g_probeDraws, draws + c.draws);
    game.Stop();
  }
}

TEST(Pacing, SleepsOnlyWhenThreeMillisecondsRemain) {
  struct Case {
    double remainingMs;
    uint32_t sleepMs;
  };
  const Case cases[] = {{2.9, 0}, {3.0, 2}, {3.5, 2}, {4.0, 3}, {10.25, 9}, {16.6, 15}, {0.0, 0}};
  for (const Case& c : cases) {
    const double elapsed = kFramePicoseconds - c.remainingMs * 1e9;
    EXPECT_EQ(PacingSleepMs(elapsed), c.sleepMs) << c.remainingMs << " ms remaining";
  }
  EXPECT_EQ(PacingSleepMs(kFramePicoseconds + 1.0), 0u);
}

TEST_F(FrameLoop, TurnLastsOneFrame) {
  StartWithProbe();
  game.Turns(1);
  for (uint64_t spend : {0ull, 5'000'000ull, 14'000'000ull}) {
    g_probeSpendNs = spend;
    const uint64_t t0 = plat::FakeClockNow();
    game.Turns(1);
    const uint64_t t1 = plat::FakeClockNow();
    EXPECT_GE(t1 - t0, 16'666'666u) << "spent " << spend;
    EXPECT_LT(t1 - t0, 16'666'666u + 200'000u) << "spent " << spend;
  }
}

TEST_F(FrameLoop, StatisticsEverySecond) {
  StartWithProbe();
  g_debugDisplay = 1;
  g_frameLag = 0;
  // A slow second: every third turn is late and not drawn.
  int late = 0;
  while (g_fps == 0 && game.TurnCount() < 200) {
    g_probeSpendNs = (game.TurnCount() % 3 == 0) ? 20'000'000 : 0;
    late += g_probeSpendNs != 0;
    g_hitTestCount = 7;
    game.Turns(1);
  }
  ASSERT_GT(g_fps, 0u);
  EXPECT_LT(g_fps, 60u);
  EXPECT_EQ(g_frameLag, 60 - static_cast<int32_t>(g_fps));
  EXPECT_EQ(g_hitTestCount, 0u) << "cleared each second while the debug display is on";
  EXPECT_EQ(g_framesDrawn, 0u);
  EXPECT_EQ(g_spriteCount, 0u);
}

TEST_F(FrameLoop, EscapeClosesTheWindowAndTheSaveIsWritten) {
  StartWithProbe();
  game.Turns(1);
  g_hiScore = 1234567;
  game.KeyDown(plat::VK_ESCAPE);
  game.Turns(3);
  EXPECT_FALSE(game.Running());
  EXPECT_EQ(game.Stop(), 0);
  std::ifstream in(game.Folder() + "/Sdata.dat", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 24u);
  uint32_t hi = 0;
  std::memcpy(&hi, bytes.data(), 4);
  EXPECT_EQ(hi, 1234567u);
}

TEST_F(FrameLoop, QuitAndLoadErrorEndTheProgram) {
  for (int32_t mode : {MODE_QUIT, MODE_LOAD_ERROR}) {
    StartWithProbe();
    game.Turns(1);
    g_gameMode = mode;
    game.Turns(2);
    EXPECT_FALSE(game.Running()) << mode;
    game.Stop();
  }
}

TEST_F(FrameLoop, InactiveWindowMakesNoProgress) {
  StartWithProbe();
  game.Turns(1);
  const int updates = g_probeUpdates, draws = g_probeDraws;
  plat::Event e;
  e.kind = plat::EventKind::Activate;
  e.active = false;
  game.Inject(e);
  game.Turns(5);
  EXPECT_EQ(g_active, 0);
  EXPECT_EQ(g_probeUpdates, updates);
  EXPECT_EQ(g_probeDraws, draws);
  EXPECT_EQ(g_musicRequest, MREQ_PAUSE);

  // Back during play: the game comes back paused.
  e.active = true;
  game.Inject(e);
  game.Turns(1);
  EXPECT_EQ(g_gameMode, MODE_PAUSED);
  EXPECT_EQ(g_musicRequest, MREQ_IDLE);
}

TEST_F(FrameLoop, ReactivationOnTheTitleResumesTheMusic) {
  StartWithProbe(PHASE_IDLE, STAGE_TITLE);
  plat::Event e;
  e.kind = plat::EventKind::Activate;
  e.active = false;
  game.Inject(e);
  game.Turns(1);
  e.active = true;
  game.Inject(e);
  game.Turns(1);
  EXPECT_EQ(g_gameMode, MODE_PLAY);
  // The request is carried out by the music task (none here): it stays set.
  EXPECT_EQ(g_musicRequest, MREQ_RESUME);
}

TEST_F(FrameLoop, ReactivationKeepsAPendingLoadError) {
  StartWithProbe();
  game.Turns(1);
  plat::Event e;
  e.kind = plat::EventKind::Activate;
  e.active = false;
  game.Inject(e);
  game.Turns(1);
  g_gameMode = MODE_LOAD_ERROR;
  e.active = true;
  game.Inject(e);
  game.Turns(2);
  EXPECT_FALSE(game.Running());
}

TEST_F(FrameLoop, EnterTogglesFullScreenButNotOnRepeat) {
  StartWithProbe();
  game.Turns(1);
  ASSERT_FALSE(plat::IsFullscreen());
  game.KeyDown(plat::VK_RETURN);
  game.Turns(1);
  EXPECT_TRUE(plat::IsFullscreen());
  EXPECT_EQ(g_windowed, 0);
  game.KeyDown(plat::VK_RETURN, /*repeat=*/true);
  game.KeyDown(plat::VK_RETURN, /*repeat=*/true);
  game.Turns(1);
  EXPECT_TRUE(plat::IsFullscreen());
  game.KeyDown(plat::VK_RETURN);
  game.Turns(1);
  EXPECT_FALSE(plat::IsFullscreen());
  EXPECT_EQ(g_windowed, 1);

  // Ended in full screen, the next start is windowed again.
  game.KeyDown(plat::VK_RETURN);
  game.Turns(1);
  ASSERT_TRUE(plat::IsFullscreen());
  game.Stop();
  StartWithProbe();
  EXPECT_FALSE(plat::IsFullscreen());
  EXPECT_EQ(g_windowed, 1);
}

TEST_F(FrameLoop, DebugKeys) {
  StartWithProbe();
  game.KeyDown(plat::VK_F7);
  game.Turns(1);
  EXPECT_EQ(g_debugDisplay, 1u);
  game.KeyDown(plat::VK_F6);
  game.Turns(1);
  EXPECT_EQ(g_debugDisplay, 0u);
}

TEST_F(FrameLoop, SecondCopyIsRefused) {
  harness::Options o;
  o.lockHeldElsewhere = true;
  EXPECT_FALSE(game.Start(o));
  const auto boxes = game.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "既に起動していますよ");
  EXPECT_EQ(boxes[0].caption, "多重起動不可");
  EXPECT_FALSE(plat::MainWindowExists());
  game.Stop();
  EXPECT_FALSE(std::filesystem::exists(game.Folder() + "/Sdata.dat"));
}

// A save that cannot be written at shut-down gives its box, the reason on
// stderr and a failing exit status.
TEST_F(FrameLoop, AFailedSaveEndsWithAFailingStatus) {
  StartWithProbe();
  game.Turns(2);
  plat::InjectWriteFault(plat::WriteFault::Open);
  game.KeyDown(plat::VK_ESCAPE);
  game.Turns(3);
  EXPECT_FALSE(plat::FailureReported());
  EXPECT_EQ(game.Stop(), 1);
  EXPECT_TRUE(plat::FailureReported());
  const auto boxes = game.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "予期しないエラーです。書き込みモードに失敗しました。セーブできまへん");
  EXPECT_FALSE(std::filesystem::exists(game.Folder() + "/Sdata.dat"));
}

// Without DATA/ one box says where it was looked for, and the game ends
// with a failing status before it opens a window.
TEST_F(FrameLoop, WithoutTheDataFolderOneBoxSaysWhereItLooked) {
  harness::Options o;
  o.withoutData = true;
  EXPECT_FALSE(game.Start(o));
  const auto boxes = game.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "起動できません");
  const std::string folder = std::filesystem::weakly_canonical(game.Folder()).string() + "/DATA";
  EXPECT_NE(boxes[0].text.find(folder), std::string::npos) << boxes[0].text;
  EXPECT_TRUE(plat::FailureReported());
  EXPECT_FALSE(plat::MainWindowExists());
  game.Stop();
  EXPECT_FALSE(std::filesystem::exists(game.Folder() + "/Sdata.dat"));
}

// The program ends at the next turn after a load error or on a failed
// render, and its exit status says it failed; a quit ends it with 0.
TEST_F(FrameLoop, LoadErrorsAndDeviceFailuresEndWithAFailingStatus) {
  const struct {
    const char* what;
    int32_t mode;
    plat::DeviceResult present;
    int status;
  } cases[] = {
      {"load error", MODE_LOAD_ERROR, plat::DeviceResult::Ok, 1},
      {"render error", MODE_PLAY, plat::DeviceResult::Error, 1},
      {"quit", MODE_QUIT, plat::DeviceResult::Ok, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartWithProbe();
    game.Turns(2);
    plat::ScriptPresentResults({c.present});
    g_gameMode = c.mode;
    game.Turns(3);
    EXPECT_FALSE(game.Running());
    EXPECT_EQ(plat::FailureReported(), c.status != 0);
    EXPECT_EQ(game.Stop(), c.status);
    plat::ClearScriptedResults();
  }
}

TEST_F(FrameLoop, StartUpGivesTheStartValues) {
  harness::Options o;
  o.withoutTitle = true;  // the start-up's own values, as nothing has touched them
  ASSERT_TRUE(game.Start(o));
  EXPECT_EQ(g_gameMode, MODE_PLAY);
  EXPECT_EQ(g_difficulty, DIFF_HARD);
  EXPECT_EQ(g_playState, PLAY_NORMAL);
  EXPECT_EQ(g_runFlag, RUN_NONE);
  EXPECT_EQ(g_musicRequest, MREQ_IDLE);
  EXPECT_EQ(g_active, 1);
  EXPECT_EQ(g_windowed, 1);
  EXPECT_EQ(g_volume, 20) << "no save file: the defaults";
  EXPECT_TRUE(game.Boxes().empty()) << (game.Boxes().empty() ? "" : game.Boxes()[0].text);
}

}  // namespace

namespace {

// The game as it starts: the title draws from the start-up sheets, text is
// drawn, and music plays.
TEST(GameStart, TitleDrawsFromTheStartupSheets) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  ASSERT_TRUE(game.Start());
  game.Turns(2);
  game.HoldKeys({harness::kDikX});  // straight to the menu
  bool slots[18] = {};
  for (int turn = 0; turn < 300; ++turn) {
    if (turn == 299) game.SetNullRenderer(false);  // the last turn is read back
    game.Turns(1);
    for (const auto& d : game.Sprites()) {
      if (d.slot >= 0 && d.slot < 18) slots[d.slot] = true;
      EXPECT_TRUE(d.inBatch);
    }
  }
  EXPECT_TRUE(game.Boxes().empty()) << (game.Boxes().empty() ? "" : game.Boxes()[0].text);
  for (int slot : {5, 12, 16}) EXPECT_TRUE(slots[slot]) << "slot " << slot;
  EXPECT_FALSE(game.Texts().empty());
  EXPECT_EQ(game.CountTasks(TASK_MUSIC), 1);
  if (const std::string shot = harness::ShotPath("KV_TITLE_SHOT"); !shot.empty()) {
    EXPECT_TRUE(game.Screenshot(shot));
  }

  std::vector<uint32_t> frame;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadFrame(frame, w, h));
  int lit = 0;
  for (uint32_t p : frame) lit += (p & 0xFFFFFFu) != 0;
  EXPECT_GT(lit, w * h / 50) << "the frame shows something";
}

}  // namespace

namespace {

// The pause button over the running title: the menu draws in the batch, the
// music pauses, and PAUSE CANCEL brings the game back.
TEST(GameStart, PauseMenuPausesAndReturns) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::Game game;
  ASSERT_TRUE(game.Start());
  game.Turns(30);
  // The pause button is read while a stage is in play (on the title's own
  // phase the frame loop does not poll).
  g_stagePhase = PHASE_PLAY;
  game.HoldKeys({harness::kDikA});
  game.Turns(2);
  ASSERT_EQ(g_gameMode, MODE_PAUSED);
  game.ReleaseKeys();
  game.Turns(1);
  EXPECT_TRUE(game.Photograph(harness::ShotPath("KV_PAUSE_SHOT")));
  bool menu = false;
  for (const auto& t : game.Texts()) {
    if (t.bytes == "---- PAUSE ----") {
      menu = true;
      EXPECT_TRUE(t.inBatch);
    }
  }
  EXPECT_TRUE(menu);

  game.HoldKeys({harness::kDikX});
  game.Turns(2);
  EXPECT_EQ(g_gameMode, MODE_PLAY);
  int pauseSounds = 0;
  for (auto& s : game.SoundsSinceStart()) pauseSounds += s.second == SE_PAUSE;
  EXPECT_EQ(pauseSounds, 2) << "one for the pause, one for the cancel";
}

}  // namespace

namespace {

// Without the music player module the title's music task shows its box and
// the program ends cleanly between turns.
TEST(GameStart, MissingMusicModuleEndsTheProgramCleanly) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  plat::MissingModule((std::string(kMusicModuleBase) + plat::ModuleSuffix()).c_str());
  harness::Game game;
  const bool started = game.Start();
  plat::ClearFakeModules();
  ASSERT_TRUE(started);
  game.Turns(3);
  EXPECT_FALSE(game.Running());
  const auto boxes = game.Boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].text, "Vox_d.dllの読み込みに失敗しました");
  EXPECT_EQ(boxes[0].caption, "起動できません");
  EXPECT_EQ(game.Stop(), 1) << "the game could not start: the exit status says so";
}

}  // namespace

namespace {

// With the null renderer the title runs and draws in full: the same draws,
// turn by turn, as with the software renderer, but nothing reaches the
// renderer and there is no picture.
TEST(GameStart, NullRendererRecordsTheDrawPassAndDrawsNothing) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  struct Run {
    std::vector<size_t> sprites, texts;
    uint64_t geometryCalls = 0;
    int presents = 0;
    bool screenshot = false;
  };
  auto run = [](bool nullRenderer) {
    Run r;
    harness::Game game;
    harness::Options o;
    o.nullRenderer = nullRenderer;
    EXPECT_TRUE(game.Start(o));
    const uint64_t calls = plat::GeometryCallCount();
    plat::ResetDeviceCallCounts();
    // Past the logo (500 turns) into the title's animation, which has text.
    for (int turn = 0; turn < 600; ++turn) {
      game.Turns(1);
      r.sprites.push_back(game.Sprites().size());
      r.texts.push_back(game.Texts().size());
    }
    r.geometryCalls = plat::GeometryCallCount() - calls;
    r.presents = plat::GetDeviceCallCounts().present;
    r.screenshot = game.Screenshot(game.Folder() + "/shot.png");
    return r;
  };
  const Run drawn = run(false);
  const Run null = run(true);
  EXPECT_EQ(null.sprites, drawn.sprites);
  EXPECT_EQ(null.texts, drawn.texts);
  EXPECT_GT(std::accumulate(drawn.texts.begin(), drawn.texts.end(), size_t(0)), 0u);
  EXPECT_EQ(null.presents, 600) << "the render pass runs every turn";
  EXPECT_GT(drawn.geometryCalls, 0u);
  EXPECT_EQ(null.geometryCalls, 0u) << "nothing was drawn";
  EXPECT_TRUE(drawn.screenshot);
  EXPECT_FALSE(null.screenshot);
}

}  // namespace
