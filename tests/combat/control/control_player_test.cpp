// The player controller: the first ship, lives and the loss cycle (fall,
// re-entry, invulnerable period), game over, the bonus stage and the final
// escape, the return to the title, the letterbox, icons and debug numbers.
#include <gtest/gtest.h>

#include "combat/player/control_player.h"
#include "combat/player/player.h"
#include "core/audio/sound.h"
#include "tests/combat/control/control_fixture.h"

namespace control_test {
namespace {

// An enemy bullet: a re-entry clears them all.
class Bullet : public TaskEx {
 public:
  // Setting the type is enough for the task to count as an enemy shot, so the loss and title tests
  // can tell from TaskCount whether the controller cleared it.
  Bullet() noexcept { type = TASK_ENEMYSHOT; }
  void Update() override {}
  void Draw(SpriteBatch*) override {}
};

// Start stores the controller as a bare pointer. Once the controller has removed itself the
// pointer must not be read, so tests that run that far check TaskCount instead.
class ControlPlayerTest : public ControlTest {
 protected:
  // The controller makes its first ship while it is being created, with no frame run. Stage and
  // difficulty therefore have to be set before this call in tests that depend on them.
  ControlPlayer* Start() {
    control = TaskNew<ControlPlayer>(0.8f, 0);
    return control;
  }
  // Looks the ship up afresh on each call, because re-entry puts a new Player in the list. A
  // pointer kept across LoseShip could refer to the wreck that was replaced.
  Player* Ship() const { return TaskFind<Player>(TASK_PLAYER, 0); }
  // Downs the ship and runs the frames until the controller has replaced it
  // (or stopped); returns the frames it took.
  int LoseShip() {
    // Needs a ship in the list, since the lookup result is used without a check.
    Ship()->SetState(STATE_PLAYER_DOWN);
    const uint8_t before = control->phase;
    int n = 0;
    // The limit of 200 keeps a controller that never changes phase from hanging the run. The
    // caller then gets 200 back, which fails a test on the frame count or the new phase.
    while (control->phase == before && n < 200) {
      Frame();
      ++n;
    }
    return n;
  }
  ControlPlayer* control = nullptr;
};

// Runs each case on a fresh task list, so that the single ship counted belongs to this controller
// and not to the one before. All the checks are on the state right after creation, before any
// update.
TEST_F(ControlPlayerTest, FirstShipByScene) {
  struct StartCase {
    int32_t stage;
    int32_t difficulty;
    uint8_t phase;
    float x, y, hp;
    int32_t state;
    int32_t lives;
    int32_t variant;
  };
  // On stage 1 the ship starts low on the right at (502, 496) with hp 1 and has to fly in. On
  // stage 3 it starts in play at (320, 300) with the full 255. maxHp is 255 in both.
  const StartCase cases[] = {
      {STAGE_1, DIFF_NORMAL, CONTROL_ENTRY, 502.0f, 496.0f, 1.0f, STATE_NORMAL, 3, SHIP_NORMAL},
      {STAGE_3, DIFF_HARD, CONTROL_PLAY, 320.0f, 300.0f, 255.0f, STATE_PLAYER_READY, 3, SHIP_NORMAL},
      // The easy difficulty adds the units digit of the saved extra lives.
      {STAGE_1, DIFF_EASY, CONTROL_ENTRY, 502.0f, 496.0f, 1.0f, STATE_NORMAL, 5, SHIP_EASY},
  };
  for (const StartCase& c : cases) {
    TaskSystemInit();
    ASSERT_NE(TaskNew<Backdrop>(0.0f), nullptr);
    g_stageNo = c.stage;
    g_difficulty = c.difficulty;
    // Starts from a value other than PLAY_NORMAL, so the check below proves that the controller
    // resets it.
    g_playState = PLAY_CLEARED;
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(g_playState, PLAY_NORMAL);
    EXPECT_EQ(control->phase, c.phase) << c.stage;
    EXPECT_EQ(control->GetLives(), c.lives) << c.difficulty;
    EXPECT_EQ(control->shipVariant, c.variant);
    ASSERT_EQ(TaskCount(TASK_PLAYER), 1u);
    const Player* ship = Ship();
    EXPECT_EQ(ship->x, c.x);
    EXPECT_EQ(ship->y, c.y);
    EXPECT_EQ(ship->hp, c.hp);
    EXPECT_EQ(ship->maxHp, 255.0f);
    EXPECT_EQ(ship->speed, 4.0f);
    EXPECT_EQ(ship->state, c.state);
    EXPECT_EQ(ship->shipVariant, c.variant);
  }
}

// Pins both ends of the entry: the controller idles up to and including stage frame 100, then
// climbs 0.768 an update. The 63rd update both moves the ship and switches to play, giving 496 -
// 63 * 0.768 = 447.616.
TEST_F(ControlPlayerTest, EntryWaitsForFrameHundredThenTakesSixtyThreeUpdates) {
  ASSERT_NE(Start(), nullptr);
  // The loop drives the stage frame by hand and leaves it at 101, the first value at which the
  // entry may begin.
  for (g_stageFrame = 0; g_stageFrame <= 100; ++g_stageFrame) Frame();
  EXPECT_EQ(control->phaseTimer, 0);
  EXPECT_EQ(Ship()->y, 496.0f);
  Frames(62);
  EXPECT_EQ(control->phase, CONTROL_ENTRY);
  Frame();
  EXPECT_EQ(control->phase, CONTROL_PLAY);
  EXPECT_EQ(control->phaseTimer, 0);
  EXPECT_NEAR(Ship()->y, 496.0f - 63 * 0.768f, 1e-2);
  EXPECT_EQ(Ship()->x, 502.0f);
}

// Follows one loss through every phase on stage 2, where the ship starts in play at y 300 and no
// entry gets in the way. The fall takes (480 - 300) / 6 = 30 updates.
TEST_F(ControlPlayerTest, LossCycleFallReentryInvulnerablePlay) {
  g_stageNo = STAGE_2;
  ASSERT_NE(Start(), nullptr);
  ASSERT_NE(TaskNew<Bullet>(0.67f), nullptr);
  ASSERT_NE(TaskNew<Bullet>(0.67f), nullptr);
  // The new ship must take over this x but not the wreck's levels, so all of these differ from
  // what a fresh ship or a plain copy would give.
  Ship()->x = 200.0f;
  Ship()->shotLevel = 2;
  Ship()->missileLevel = 0;
  Ship()->laserLevel = 1;

  // The wreck falls 6 pixels an update from y 300 until it reaches 480.
  EXPECT_EQ(LoseShip(), 30);
  EXPECT_EQ(control->phase, CONTROL_REENTRY);
  EXPECT_EQ(control->GetLives(), 2);
  EXPECT_EQ(TaskCount(TASK_ENEMYSHOT), 0u);
  ASSERT_EQ(TaskCount(TASK_PLAYER), 1u);
  EXPECT_EQ(Ship()->x, 200.0f);
  EXPECT_EQ(Ship()->y, 480.0f);
  EXPECT_EQ(Ship()->state, STATE_PLAYER_RESPAWN);
  EXPECT_EQ(Ship()->hp, 255.0f);
  // The level penalty, then every level from the old main shot.
  EXPECT_EQ(Ship()->shotLevel, 1);
  // Missiles rise from 0 to 1 and the laser stays at 1, because both take the main shot's level
  // after its drop from 2 to 1. Lowering each level by itself would give 0 for both.
  EXPECT_EQ(Ship()->missileLevel, 1);
  EXPECT_EQ(Ship()->laserLevel, 1);

  Frames(62);
  EXPECT_EQ(control->phase, CONTROL_REENTRY);
  EXPECT_NEAR(Ship()->y, 480.0f - 62 * 1.536f, 1e-2);
  Frame();
  EXPECT_EQ(control->phase, CONTROL_INVULNERABLE);
  // Unlike the entry, the 63rd update of the re-entry only changes phase. The ship has moved 62
  // times and stays at 480 - 62 * 1.536 = 384.768.
  EXPECT_NEAR(Ship()->y, 480.0f - 62 * 1.536f, 1e-2);
  EXPECT_EQ(Ship()->state, STATE_PLAYER_INVULNERABLE);

  // The invulnerable phase lasts 188 updates: 187 leave it unchanged and the next one ends it.
  Frames(187);
  EXPECT_EQ(control->phase, CONTROL_INVULNERABLE);
  Frame();
  EXPECT_EQ(control->phase, CONTROL_PLAY);
  EXPECT_EQ(Ship()->state == STATE_PLAYER_READY || Ship()->state == STATE_NORMAL, true);
}

// With one life left the loss brings the count to 0, so no ship replaces the wreck. The controller
// then waits 63 updates and removes itself, which is why the end is checked by TaskCount and not
// through the pointer.
TEST_F(ControlPlayerTest, LastShipLostStartsTheGameOverDelay) {
  g_stageNo = STAGE_2;
  ASSERT_NE(Start(), nullptr);
  control->lives = 1;
  LoseShip();
  EXPECT_EQ(control->phase, CONTROL_GAME_OVER);
  EXPECT_EQ(control->GetLives(), 0);
  EXPECT_EQ(g_stagePhase, PHASE_NO_CONTROL);
  ASSERT_EQ(TaskCount(TASK_PLAYER), 1u);  // the wreck stays where it fell
  EXPECT_EQ(Ship()->state, STATE_PLAYER_DOWN);

  Frames(62);
  EXPECT_EQ(TaskCount(TASK_CONTROL_PLAYER), 1u);
  Frame();
  EXPECT_EQ(TaskCount(TASK_CONTROL_PLAYER), 0u);
}

// One life is the telling value: on an ordinary stage this loss would end the game, while here the
// count stays at 1 and a new ship comes in.
TEST_F(ControlPlayerTest, BonusStageLossCostsNoLife) {
  g_stageNo = STAGE_BONUS;
  ASSERT_NE(Start(), nullptr);
  control->lives = 1;
  LoseShip();
  EXPECT_EQ(control->GetLives(), 1);
  EXPECT_EQ(control->phase, CONTROL_REENTRY);
  EXPECT_EQ(Ship()->state, STATE_PLAYER_RESPAWN);
}

// The cases 3149 and 3150 sit on either side of the limit. Before it, a loss sets the run flag and
// takes control away; from 3150 on, both globals keep the values set here. Either way a life is
// spent and no ship follows.
TEST_F(ControlPlayerTest, FinalEscapeLossStopsAndFailsOnlyBeforeFrame3150) {
  struct EscapeCase {
    uint32_t frame;
    int32_t runFlag;
    int32_t phase;
  };
  const EscapeCase cases[] = {
      {3140, RUN_ESCAPE_LOST, PHASE_NO_CONTROL},
      {3149, RUN_ESCAPE_LOST, PHASE_NO_CONTROL},
      {3150, RUN_FROM_STAGE1, PHASE_PLAY},
      {3160, RUN_FROM_STAGE1, PHASE_PLAY},
  };
  for (const EscapeCase& c : cases) {
    TaskSystemInit();
    ASSERT_NE(TaskNew<Backdrop>(0.0f), nullptr);
    g_stageNo = STAGE_ENDING1;
    g_stagePhase = PHASE_PLAY;
    g_runFlag = RUN_FROM_STAGE1;
    ASSERT_NE(Start(), nullptr);
    g_stageFrame = c.frame;
    LoseShip();
    EXPECT_EQ(control->phase, CONTROL_STOPPED) << c.frame;
    EXPECT_EQ(control->GetLives(), 2);
    EXPECT_EQ(g_runFlag, c.runFlag) << c.frame;
    EXPECT_EQ(g_stagePhase, c.phase) << c.frame;
    EXPECT_EQ(Ship()->state, STATE_PLAYER_DOWN);  // no new ship
    // A hundred updates are more than the 63 of a re-entry or of the game over delay, so a
    // controller that was only waiting would have moved on by now.
    Frames(100);
    EXPECT_EQ(control->phase, CONTROL_STOPPED);
  }
}

// One update is enough to empty the list, the backdrop included, and leave a single title task.
// The mode goes back to MODE_PLAY in the same update, so the request is used up once.
TEST_F(ControlPlayerTest, ReturnToTitleClearsEverything) {
  g_stageNo = STAGE_2;
  ASSERT_NE(Start(), nullptr);
  ASSERT_NE(TaskNew<Bullet>(0.67f), nullptr);
  g_gameMode = MODE_TO_TITLE;
  Frame();
  EXPECT_EQ(g_gameMode, MODE_PLAY);
  EXPECT_EQ(TaskCount(TASK_CONTROL_PLAYER), 0u);
  EXPECT_EQ(TaskCount(TASK_PLAYER), 0u);
  EXPECT_EQ(TaskCount(TASK_ENEMYSHOT), 0u);
  EXPECT_EQ(TaskCount(TASK_BACKGROUND), 0u);
  EXPECT_EQ(TaskCount(TASK_TITLE), 1u);
}

TEST_F(ControlPlayerTest, PausedControllerWaits) {
  ASSERT_NE(Start(), nullptr);
  // Stage frame 200 is well past the wait of 100, so without the pause the entry would be over
  // within these 100 frames. The unchanged phase and timers are therefore due to the pause alone.
  g_stageFrame = 200;
  g_gameMode = MODE_PAUSED;
  Frames(100);
  EXPECT_EQ(control->phase, CONTROL_ENTRY);
  EXPECT_EQ(control->phaseTimer, 0);
  EXPECT_EQ(control->counter, 0);
}

TEST_F(ControlPlayerTest, LivesAddAndLose) {
  ASSERT_NE(Start(), nullptr);
  control->AddLife();
  EXPECT_EQ(control->GetLives(), 4);
  EXPECT_EQ(SoundCount(SE_ONEUP), 1);
  // Six losses from four lives would give -2; the count has to stop at 0.
  for (int i = 0; i < 6; ++i) control->LoseLife();
  EXPECT_EQ(control->GetLives(), 0);
}

// The letterbox tiles of the frame (slot 12's tile), as their screen rows.
std::vector<float> LetterboxRows(const std::vector<plat::RecordingSpriteBatch::Call>& draws) {
  std::vector<float> rows;
  for (const auto& d : draws) {
    if (d.src.left != 0 || d.src.top != 96 || d.src.right != 32 || d.src.bottom != 128) continue;
    // A row is made of many tiles that share one y, so each y is kept once. Exact comparison of
    // floats works because the tiles of a row are placed at the same value.
    if (std::find(rows.begin(), rows.end(), d.position.y) == rows.end()) rows.push_back(d.position.y);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The counter is the opening of the two bands, and each band shifts by half of it, rounded down:
// 51 gives 25, so the top row goes from 16 to -9 and the lower band's first row from 400 to 425.
TEST_F(ControlPlayerTest, LetterboxOpensClosesAndHoldsInTheEndings) {
  g_stageNo = STAGE_2;
  ASSERT_NE(Start(), nullptr);
  DrawOnly();
  auto draws = Draws();
  // 120 tiles are six rows of 20, and 20 tiles of 32 pixels span the 640 pixel width.
  EXPECT_EQ(std::count_if(draws.begin(), draws.end(),
                          [](const auto& d) { return d.src.top == 96 && d.src.right == 32 && d.centre.x == 16.0f; }),
            120);
  EXPECT_EQ(LetterboxRows(draws), (std::vector<float>{16, 48, 80, 400, 432, 464}));

  Frames(51);  // opened 51: shifted by 25
  EXPECT_EQ(LetterboxRows(Draws()), (std::vector<float>{-9, 23, 55, 425, 457, 489}));
  Frames(200);
  // The opening stops at 192, a shift of 96, where both bands have left the screen and are no
  // longer drawn.
  EXPECT_EQ(control->counter, 192);
  EXPECT_TRUE(LetterboxRows(Draws()).empty());

  g_stagePhase = PHASE_TALLY;
  // The tally closes the bands at one step an update, from 192 to 190 here, and stops at 0.
  Frames(2);
  EXPECT_EQ(control->counter, 190);
  Frames(300);
  EXPECT_EQ(control->counter, 0);

  g_stagePhase = PHASE_PLAY;
  g_stageNo = STAGE_ENDING2;
  Frame();
  // From 0 the counter goes to 32 in a single update, so this ending sets the opening directly and
  // does not step towards it.
  EXPECT_EQ(control->counter, 32);
  g_stageNo = STAGE_ENDING1;  // the final escape still opens
  Frame();
  EXPECT_EQ(control->counter, 33);
}

struct Icon {
  float x, y, scale;
};

// The spare-life icons of the frame: the level ship picture on the bottom
// row, with their screen centres and scale.
std::vector<Icon> Icons(const std::vector<plat::RecordingSpriteBatch::Call>& draws, int32_t top) {
  std::vector<Icon> icons;
  for (const auto& d : draws) {
    if (d.src.left != 96 || d.src.top != top || d.src.right != 128 || d.src.bottom != top + 32) continue;
    const Vec2 at = ScreenCentre(d);
    // Keeps only the bottom row, so that a ship in play drawn higher up from the same picture is
    // not taken for an icon.
    if (at.y < 455.0f) continue;
    icons.push_back({at.x, at.y, d.transform._11});
  }
  return icons;
}

// The ship in play is not shown, so the icons stand for lives - 1: a big one for each ten and a
// small one for each unit. With 25 lives that is 24 spares, two big and four small; with 0 or 1
// there are none.
TEST_F(ControlPlayerTest, SpareLifeIcons) {
  struct IconCase {
    int32_t lives;
    int big;
    int small;
  };
  const IconCase cases[] = {{0, 0, 0}, {1, 0, 0}, {3, 0, 2}, {10, 0, 9}, {11, 1, 0}, {14, 1, 3}, {25, 2, 4}};
  g_stageNo = STAGE_2;
  ASSERT_NE(Start(), nullptr);
  for (const IconCase& c : cases) {
    control->lives = c.lives;
    DrawOnly();
    const auto icons = Icons(Draws(), 128);
    ASSERT_EQ(icons.size(), static_cast<size_t>(c.big + c.small)) << c.lives;
    for (int i = 0; i < c.big; ++i) {
      EXPECT_FLOAT_EQ(icons[i].x, 624.0f - 32.0f * i) << c.lives;
      EXPECT_FLOAT_EQ(icons[i].y, 460.0f);
      EXPECT_FLOAT_EQ(icons[i].scale, 1.0f);
    }
    for (int i = 0; i < c.small; ++i) {
      // The list is in draw order, big icons first. Small ones start 30 pixels further left for
      // each big one: with two big icons at 624 and 592 the first small one is at 620 - 60 = 560.
      const Icon& s = icons[c.big + i];
      EXPECT_NEAR(s.x, 620.0f - 28.0f * i - 30.0f * c.big, 1e-3) << c.lives;
      EXPECT_NEAR(s.y, 464.0f, 1e-3);
      EXPECT_FLOAT_EQ(s.scale, 0.75f);
    }
  }
  // The easy ship's picture on the easy difficulty.
  g_difficulty = DIFF_EASY;
  // The controller was created before the difficulty changed, yet the picture row changes from 128
  // to 0. The icons follow the global at draw time, not the variant chosen at the start.
  control->lives = 3;
  DrawOnly();
  EXPECT_EQ(Icons(Draws(), 0).size(), 2u);
}

TEST_F(ControlPlayerTest, DebugDisplayShowsFrameRateAndLag) {
  ASSERT_NE(Start(), nullptr);
  g_fps = 60;
  g_frameLag = -3;
  DrawOnly();
  // Both counts come from draw passes with no update between them, so the difference is exactly
  // the four debug glyphs.
  const size_t without = Draws().size();
  g_debugDisplay = 1;
  DrawOnly();
  std::vector<std::pair<Vec2, char>> glyphs;
  for (const auto& d : Draws()) {
    if (d.src.bottom - d.src.top != 24 || d.src.right - d.src.left != 16) continue;
    // Turns a glyph's cell back into its character: the sheet has 16 cells a row and begins at
    // character 32. For example, top 24 and left 96 give 32 + 16 + 6 = 54, which is '6'.
    glyphs.emplace_back(ScreenCentre(d), static_cast<char>(32 + d.src.top / 24 * 16 + d.src.left / 16));
  }
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_EQ(Draws().size(), without + 4);
  EXPECT_EQ(glyphs[0].second, '6');
  EXPECT_NEAR(glyphs[0].first.x, 620.0f, 1e-3);
  EXPECT_NEAR(glyphs[0].first.y, 440.0f, 1e-3);
  EXPECT_EQ(glyphs[1].second, '0');
  EXPECT_NEAR(glyphs[1].first.x, 632.0f, 1e-3);
  EXPECT_EQ(glyphs[2].second, '-');
  EXPECT_NEAR(glyphs[2].first.x, 600.0f, 1e-3);
  EXPECT_NEAR(glyphs[2].first.y, 420.0f, 1e-3);
  EXPECT_EQ(glyphs[3].second, '3');
}

}  // namespace
}  // namespace control_test
