// The title screen: its phases, the menu with its digits, limits and
// latches, the volume, the controls screen, leaving for a run or the exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/audio/sound.h"
#include "core/data/save.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/front/title.h"
#include "platform/doubles/doubles.h"
#include "scenes/stages/stage1/stage1.h"
#include "tests/harness/harness.h"

namespace {

using harness::Game;
using harness::Options;

// Packs the progress values into the image of a save file, which a test hands to Options::saveFile
// before Start. The digits of reached are limits per difficulty: ones for EASY, tens for NORMAL,
// hundreds for HARD, so 885 lets EASY go up to 5.
std::vector<uint8_t> SaveBytes(int32_t reached, int32_t hardCleared, int32_t volume = 20) {
  SaveValues v;
  v.stageReached = reached;
  v.hardCleared = hardCleared;
  v.volume = volume;
  return harness::SaveFile(v);
}

// The title task goes away when a run starts, so the tests look it up again after running turns
// instead of keeping a pointer, and a null result means the title has been left.
Title* TheTitle() { return TaskFind<Title>(TASK_TITLE, 0); }

// Sees the sounds of the latest turn alone, so it has to be called after each turn of interest;
// after a Tap it would miss whatever the press turn played.
int CountSound(const Game& game, int slot) {
  int n = 0;
  for (int s : game.SoundsThisTurn()) n += s == slot;
  return n;
}

// Taps a key: held for one turn, released for one turn.
void Tap(Game& game, int dik) {
  game.HoldKeys({dik});
  game.Turns(1);
  // The released turn is what makes the next Tap of the same key a new press, because the menu
  // does not repeat a held key.
  game.ReleaseKeys();
  game.Turns(1);
}

// From the logo straight to the menu, then completes the menu's fade-in.
void ToMenu(Game& game) {
  game.Turns(2);
  Tap(game, harness::kDikX);
  // ASSERT macros return without a value, so a helper that uses them has to return void.
  ASSERT_NE(TheTitle(), nullptr);
  ASSERT_EQ(TheTitle()->state, TITLE_MENU);
}

// One turn, photographed when the variable names a file.
bool Shot(Game& game, const char* env) { return game.Photograph(harness::ShotPath(env)); }

// Compares whole strings, not parts: looking for "0" is not satisfied by a drawn "100".
bool HasText(const Game& game, const std::string& text) {
  for (const auto& t : game.Texts()) {
    if (t.bytes == text) return true;
  }
  return false;
}

TEST(Title, LogoThenAnimationThenMenu) {
  // Every test here needs the generated data and is skipped, not failed, where it has not been
  // built.
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(game.Start());
  bool logoSound = false;
  // Runs turn by turn because sounds are kept per turn. The limit of 500 keeps a logo that never
  // ends from hanging the test; the state check after the loop then fails.
  for (int turn = 1; turn <= 500 && TheTitle()->state == TITLE_LOGO; ++turn) {
    game.Turns(1);
    if (CountSound(game, SE_LOGO) != 0) {
      EXPECT_EQ(turn, 111) << "the logo sound comes at the logo's 110th frame";
      logoSound = true;
    }
  }
  EXPECT_TRUE(logoSound);
  ASSERT_EQ(TheTitle()->state, TITLE_ANIMATION);
  EXPECT_EQ(game.CountTasks(TASK_SCENE), 1) << "the title background";
  EXPECT_EQ(game.CountTasks(TASK_SCORE), 1);
  // Counted from the turn the logo ended, since the loop above stops on that turn.
  game.Turns(602);
  EXPECT_EQ(TheTitle()->state, TITLE_MENU);
  // The art reached its end values within one step.
  EXPECT_NEAR(TheTitle()->x, 320.0f, 0.3f);
  EXPECT_NEAR(TheTitle()->beamX, 450.0f, 0.35f);
  // Long enough for the menu to show its texts, yet well short of the 601 idle frames after which
  // it starts to fade away.
  game.Turns(300);
  EXPECT_TRUE(HasText(game, "NORMAL MODE"));
  EXPECT_TRUE(HasText(game, "SELECT AND PUSH X BUTTON"));
  EXPECT_TRUE(Shot(game, "KV_TITLE_MENU_SHOT"));
  EXPECT_TRUE(game.Boxes().empty());
}

TEST(Title, FirstConfirmOnAFadingMenuOnlyCompletesTheFade) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(game.Start());
  // At most 500 turns of logo and 602 of animation, then 10 more, end inside the menu's fade-in;
  // the two assertions below make sure of it, as the test proves nothing on a finished fade.
  game.Turns(500 + 602 + 10);  // the logo and the animation play on their own; the menu fades in
  ASSERT_EQ(TheTitle()->state, TITLE_MENU);
  ASSERT_LT(TheTitle()->menuAlpha, 255);
  Tap(game, harness::kDikX);
  EXPECT_EQ(TheTitle()->state, TITLE_MENU);
  EXPECT_EQ(TheTitle()->menuAlpha, 255);
  // Held for a single turn instead of tapped, so the state is read right after the confirming
  // press.
  game.HoldKeys({harness::kDikX});
  game.Turns(1);
  ASSERT_NE(TheTitle(), nullptr);
  EXPECT_EQ(TheTitle()->state, TITLE_LEAVING);
  EXPECT_EQ(g_difficulty, DIFF_EASY);
}

// One menu scenario. The counter keeps EASY in its ones, NORMAL in its tens and HARD in its
// hundreds, while the text runs in row order, so 115 reads "511". A digit of 8 is shown as B: 181
// reads "1B1".
struct MenuCase {
  const char* name;
  int32_t reached, hardCleared;
  std::vector<int> keys;  // tapped in order
  int32_t cursor;
  int32_t counter;
  std::string digits;
  int cautionSounds;
};

TEST(Title, MenuRowsDigitsAndLimits) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  using namespace harness;
  // The sound count equals the presses that had an effect. For NORMAL up to B, one step down and
  // seven steps from 1 to 8 give 8 sounds, and the eighth press to the right is refused silently.
  const MenuCase cases[] = {
      {"default progress: right does nothing", 111, 0, {kDikRight}, MENU_EASY, 111, "111", 0},
      {"down walks the rows", 111, 0, {kDikDown, kDikDown, kDikDown, kDikDown, kDikDown}, MENU_EXIT, 111, "111", 4},
      {"up stops at EASY", 111, 0, {kDikUp}, MENU_EASY, 111, "111", 0},
      {"EASY up to its digit", 885, 1, {kDikRight, kDikRight, kDikRight, kDikRight, kDikRight}, MENU_EASY, 115,
       "511", 4},
      {"NORMAL reaches B", 885, 1,
       {kDikDown, kDikRight, kDikRight, kDikRight, kDikRight, kDikRight, kDikRight, kDikRight, kDikRight},
       MENU_NORMAL, 181, "1B1", 8},
      {"HARD locked until cleared", 885, 0, {kDikDown, kDikDown, kDikRight}, MENU_HARD, 111, "111", 2},
      {"HARD once cleared", 885, 1, {kDikDown, kDikDown, kDikRight, kDikLeft}, MENU_HARD, 111, "111", 4},
      {"left stops at 1", 885, 1, {kDikLeft}, MENU_EASY, 111, "111", 0},
      {"progress 1: down from EASY goes to HARD", 1, 0, {kDikDown}, MENU_HARD, 111, "111", 1},
      {"progress 1: up from HARD goes to EASY", 1, 0, {kDikDown, kDikUp}, MENU_EASY, 111, "111", 2},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    Options o;
    o.saveFile = SaveBytes(c.reached, c.hardCleared);
    ASSERT_TRUE(game.Start(o));
    ToMenu(game);
    int cautions = 0;
    for (int key : c.keys) {
      // Tap written out, because the sounds must be counted between the press turn and the release
      // turn.
      game.HoldKeys({key});
      game.Turns(1);
      cautions += CountSound(game, SE_CAUTION);
      game.ReleaseKeys();
      game.Turns(1);
    }
    Title* t = TheTitle();
    EXPECT_EQ(t->counter2, c.cursor);
    EXPECT_EQ(t->counter, c.counter);
    // Takes exactly three characters, so the comparison does not depend on a terminator after
    // them.
    EXPECT_EQ(std::string(t->digits, 3), c.digits);
    EXPECT_EQ(cautions, c.cautionSounds);
  }
}

// The harness's way into a run at any stage, as a player takes it: a save
// file that offers the stage, the row chosen, the digit stepped up, X.
TEST(Title, ARunStartsAtTheStageAndDifficultyChosenOnTheMenu) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  struct Case {
    int32_t stage;
    int32_t difficulty;
  };
  // Each pair stays within what the menu can offer: digit 8 is asked for on NORMAL, and EASY goes
  // no further than 5.
  const Case cases[] = {{1, DIFF_EASY}, {1, DIFF_HARD}, {5, DIFF_EASY}, {3, DIFF_NORMAL}, {8, DIFF_NORMAL}, {7, DIFF_HARD}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " difficulty " << c.difficulty);
    Game game;
    const bool started = harness::StartRunAt(game, c.stage, c.difficulty);
    EXPECT_EQ(TaskCount(TASK_TITLE), 0u);
    EXPECT_EQ(g_difficulty, c.difficulty);
    EXPECT_EQ(g_stageNo, c.stage) << "the spawner runs the chosen stage's script";
    if (c.stage == STAGE_1) {
      EXPECT_TRUE(started);
      EXPECT_NE(TaskFind<Stage1>(TASK_SCENE, 0), nullptr);
    }
    EXPECT_TRUE(game.Boxes().empty());
  }
}

TEST(Title, HeldKeysDoNotRepeatAndUpBeatsDown) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(game.Start());
  ToMenu(game);
  game.HoldKeys({harness::kDikDown});
  game.Turns(30);
  EXPECT_EQ(TheTitle()->counter2, MENU_NORMAL) << "one step per press";
  game.ReleaseKeys();
  game.Turns(1);
  // The cursor stands on NORMAL here, where up leads to EASY and down to HARD, so the result tells
  // which key won.
  game.HoldKeys({harness::kDikDown, harness::kDikUp});
  game.Turns(1);
  EXPECT_EQ(TheTitle()->counter2, MENU_EASY) << "up is read before down";
}

TEST(Title, VolumeStaysWithinItsRange) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  struct Case {
    int32_t start;
    int key;
    int taps;
    int32_t expect;
    const char* text;
  };
  // A tap moves the volume by 10. From 90, the first of three taps reaches 100 and the other two
  // must leave it there; from 10, the same holds at 0.
  const Case cases[] = {
      {90, harness::kDikRight, 3, 100, "100"},
      {10, harness::kDikLeft, 3, 0, "0"},
      {20, harness::kDikRight, 1, 30, "30"},
  };
  for (const Case& c : cases) {
    Game game;
    Options o;
    o.saveFile = SaveBytes(111, 0, c.start);
    ASSERT_TRUE(game.Start(o));
    ToMenu(game);
    // EASY, NORMAL, HARD, volume: three steps down from the starting row.
    for (int i = 0; i < 3; ++i) Tap(game, harness::kDikDown);
    ASSERT_EQ(TheTitle()->counter2, MENU_VOLUME);
    for (int i = 0; i < c.taps; ++i) Tap(game, c.key);
    EXPECT_EQ(g_volume, c.expect);
    EXPECT_EQ(std::string(TheTitle()->volumeText), c.text);
    game.Turns(1);
    EXPECT_TRUE(HasText(game, c.text));
    EXPECT_TRUE(game.Boxes().empty());
  }
}

TEST(Title, IdleMenuFadesToTheControlsScreenAndAKeyRestoresIt) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(game.Start());
  ToMenu(game);
  // A direction or X during the fade brings the whole title back (art,
  // bands, streak, beam and menu); X chooses nothing.
  for (int key : {harness::kDikLeft, harness::kDikX}) {
    // The second pass also relies on the first pass's key having restarted the idle count;
    // otherwise the title would have gone on to the controls screen by now.
    game.Turns(601);
    EXPECT_EQ(TheTitle()->direction, 1) << "601 idle frames start the fade";
    game.Turns(20);
    ASSERT_EQ(TheTitle()->state, TITLE_MENU);
    ASSERT_LT(TheTitle()->artAlpha, 255);
    Tap(game, key);
    const Title* t = TheTitle();
    // X is also the confirm key, so a title that is still there and still in its menu shows that
    // the press was used up by the restoring.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->state, TITLE_MENU) << key;
    EXPECT_EQ(t->direction, 0) << key;
    EXPECT_EQ(t->menuAlpha, 255) << key;
    EXPECT_EQ(t->artAlpha, 255) << key;
    EXPECT_EQ(t->bandAlpha, 255) << key;
    // The streak and the beam are at full strength at 192, unlike the other parts at 255.
    EXPECT_EQ(t->streakAlpha, 192) << key;
    EXPECT_EQ(t->beamAlpha, 192) << key;
  }
  // Covers the 601 idle frames and the whole fade, with no key pressed.
  game.Turns(700);
  EXPECT_EQ(TheTitle()->state, TITLE_CONTROLS);
  game.Turns(100);
  bool controls = false;
  for (const auto& d : game.Sprites()) controls |= d.slot == TEX_BG_E;
  EXPECT_TRUE(controls) << "the controls picture";
  EXPECT_TRUE(Shot(game, "KV_CONTROLS_SHOT"));
  // The 100 turns above count towards the 1000 frames as well; what is left over falls within the
  // animation's own 602 turns, so it has not yet moved on to the menu.
  game.Turns(1000);
  EXPECT_EQ(TheTitle()->state, TITLE_ANIMATION) << "back to the animation after 1000 frames";
}

TEST(Title, ExitEndsTheProgramAndKeepsTheSave) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(game.Start());
  ToMenu(game);
  for (int i = 0; i < 4; ++i) Tap(game, harness::kDikDown);
  Tap(game, harness::kDikX);
  // Leaving takes a number of turns, so this waits for the program to end by itself, with a limit
  // in case it does not.
  for (int i = 0; i < 200 && game.Running(); ++i) game.Turns(1);
  EXPECT_FALSE(game.Running());
  EXPECT_EQ(g_gameMode, MODE_QUIT);
  EXPECT_EQ(game.Stop(), 0);
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen((game.Folder() + "/Sdata.dat").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  uint8_t buf[64];
  // Reads at most 64 bytes, so a file that is too long is noticed only while kSaveFileSize is
  // below the buffer's size.
  const size_t n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  EXPECT_EQ(n, kSaveFileSize);
}

}  // namespace

namespace {

// Confirming NORMAL fades out; once black, the title clears everything and
// creates the run's tasks in their order, then leaves.
TEST(Title, LeavingCreatesTheRunInOrder) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(game.Start());
  ToMenu(game);
  Tap(game, harness::kDikDown);
  game.HoldKeys({harness::kDikX});
  game.Turns(1);
  ASSERT_EQ(TheTitle()->state, TITLE_LEAVING);
  EXPECT_EQ(g_difficulty, DIFF_NORMAL);
  game.ReleaseKeys();
  // Starts at 1 because the turn that confirmed the choice has already run.
  int turns = 1;
  while (TheTitle() != nullptr && turns < 200) {
    game.Turns(1);
    ++turns;
  }
  ASSERT_EQ(TheTitle(), nullptr);
  EXPECT_GE(turns, 64) << "the fade to black takes 64 frames";
  // Creation order is arena order: the bump pointer only grows.
  auto rows = game.Tasks();
  std::sort(rows.begin(), rows.end(), [](const TaskDumpRow& a, const TaskDumpRow& b) { return a.offset < b.offset; });
  std::vector<int32_t> types;
  // (What those tasks create in their own constructors, such as the ship, is
  // left out.)
  for (const auto& r : rows) {
    if (r.type != TASK_PLAYER && r.type != TASK_OPTION) types.push_back(r.type);
  }
  // With fewer than eight tasks the list is simply shorter, and the comparison fails instead of
  // reading past the end. Tasks created after the eighth are not compared.
  const std::vector<int32_t> firstEight(types.begin(), types.begin() + std::min<size_t>(types.size(), 8));
  const std::vector<int32_t> expected = {TASK_MUSIC,         TASK_FADE,           TASK_SCENE,   TASK_CONTROL_ENEMY,
                                         TASK_CONTROL_PLAYER, TASK_CONTROL_MESSAGE, TASK_LIFEBAR, TASK_SCORE};
  EXPECT_EQ(firstEight, expected);
  // The list above would not show a second music task created later, so the total is checked too.
  EXPECT_EQ(game.CountTasks(TASK_MUSIC), 1);
}

}  // namespace
