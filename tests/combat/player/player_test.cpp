// The ship: edge limits and the side push, the bank ladders of steering and
// of Move, the position history, the frozen phases, regeneration, the hit
// and the shield, the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "combat/enemies/explosion.h"
#include "combat/player/option.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/tasks/find.h"
#include "scenes/stages/object.h"
#include "tests/combat/player/ship_fixture.h"

namespace {

using shiptest::ScreenCentre;
using shiptest::ShipTest;
using K = plat::KeyCode;

// The ship's own sprite among the draws (the normal ship's row).
const plat::RecordingSpriteBatch::Call* ShipDraw(const std::vector<plat::RecordingSpriteBatch::Call>& draws) {
  // Matches the source row from 128 to 160 and skips draws whose alpha is 0x40, the alpha of the
  // ship's shadow, which would otherwise be taken for the ship. The result points into the given
  // vector, so it holds only as long as that vector is left unchanged. Null means that no such
  // sprite was drawn.
  for (const auto& d : draws) {
    if (d.src.top == 128 && d.src.bottom == 160 && (d.argb >> 24) != 0x40) return &d;
  }
  return nullptr;
}

// Each row runs one update and one drawing from a fresh start, then compares the position, the
// scroll and the sprite's centre on screen.
TEST_F(ShipTest, EdgeLimitsAndSidePushMoveTheShipInTheFrameItIsDrawn) {
  struct Row {
    int32_t stage;
    float x, y, scrollX;
    std::initializer_list<uint8_t> keys;
    float wantX, wantY, wantScrollX;
  };
  // A diagonal step is the speed times 0.707056 on each axis, here about 3.18 pixels instead of
  // 4.5.
  const float d = 4.5f * 0.707056f;
  // In stages 4 and 6 the ship stops at x 256 or 384 and the view scrolls instead. From 258 with a
  // step of 4.5 the ship covers 2 pixels to the edge and the scroll takes the full step plus those
  // 2, so 6.5. From 260.5 it lands on 256 exactly and nothing scrolls. In stage 4, 958 + 4.5
  // passes 960 and becomes -960; stage 6 does the same at 1280.
  const Row rows[] = {
      {STAGE_1, 20, 300, 0, {K::KEY_LEFT}, 16, 300, 0},            // to the edge, not past it
      {STAGE_1, 20, 300, 0, {K::KEY_LEFT, K::KEY_UP}, 16, 295.5f, 0},  // edge: full vertical speed
      {STAGE_1, 21, 300, 0, {K::KEY_LEFT}, 16.5f, 300, 0},
      {STAGE_1, 619.5f, 300, 0, {K::KEY_RIGHT}, 624, 300, 0},
      {STAGE_1, 619, 300, 0, {K::KEY_RIGHT}, 623.5f, 300, 0},
      {STAGE_1, 320, 20, 0, {K::KEY_UP}, 320, 16, 0},
      {STAGE_1, 320, 460, 0, {K::KEY_DOWN}, 320, 464, 0},
      {STAGE_1, 320, 459, 0, {K::KEY_DOWN}, 320, 463.5f, 0},
      {STAGE_1, 320, 300, 0, {K::KEY_UP, K::KEY_RIGHT}, 320 + d, 300 - d, 0},
      {STAGE_1, 320, 300, 0, {K::KEY_UP, K::KEY_DOWN}, 320, 300, 0},
      {STAGE_1, 320, 300, 0, {K::KEY_LEFT, K::KEY_RIGHT}, 320, 300, 0},
      {STAGE_4, 258, 300, 0, {K::KEY_LEFT}, 256, 300, 6.5f},
      {STAGE_4, 256, 300, 0, {K::KEY_LEFT}, 256, 300, 4.5f},
      {STAGE_4, 260.5f, 300, 0, {K::KEY_LEFT}, 256, 300, 0},       // lands on the band edge
      {STAGE_4, 256, 300, 958, {K::KEY_LEFT}, 256, 300, -960},     // the view wraps
      {STAGE_4, 382, 300, 0, {K::KEY_RIGHT}, 384, 300, -6.5f},
      {STAGE_4, 384, 300, -958, {K::KEY_RIGHT}, 384, 300, 960},
      {STAGE_6, 256, 300, 958, {K::KEY_LEFT}, 256, 300, 962.5f},   // stage 6 wraps further out
      {STAGE_6, 256, 300, 1278, {K::KEY_LEFT}, 256, 300, -1280},
      {STAGE_6, 384, 300, -1278, {K::KEY_RIGHT}, 384, 300, 1280},
      {STAGE_1, 258, 300, 0, {K::KEY_LEFT}, 253.5f, 300, 0},       // no band elsewhere
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "stage " << r.stage << " at " << r.x << "," << r.y);
    // The stage number and scroll are globals, so they are set after the reset and before the
    // frame that reads them.
    Reset();
    g_stageNo = r.stage;
    g_scrollX = r.scrollX;
    Player* p = Ship(r.x, r.y);
    p->speed = 4.5f;
    Hold(r.keys);
    Frame();
    EXPECT_FLOAT_EQ(p->x, r.wantX);
    EXPECT_FLOAT_EQ(p->y, r.wantY);
    EXPECT_FLOAT_EQ(g_scrollX, r.wantScrollX);
    // The update's own input poll: the step shows in this frame's drawing.
    const auto* ship = ShipDraw(Draws());
    ASSERT_NE(ship, nullptr);
    EXPECT_FLOAT_EQ(ScreenCentre(*ship).x, r.wantX);
    EXPECT_FLOAT_EQ(ScreenCentre(*ship).y, r.wantY);
  }
}

// Checks the bank and sprite cell after a number of frames with the same keys held, starting level
// each time.
TEST_F(ShipTest, BankLadderOfSteering) {
  struct Row {
    std::initializer_list<uint8_t> keys;
    int frames;
    int32_t bank, cell;
  };
  // The bank runs one frame behind the key: 10 frames give 9, and 40 frames stop at the limit of
  // 24. Banks 1 to 8 show cell 4, 9 to 16 cell 5 and 17 or more cell 6; the left side mirrors this
  // with cells 2, 1 and 0. Cell 3 is level.
  const Row rows[] = {
      {{K::KEY_RIGHT}, 1, 0, 3},  // the first frame only sets the direction
      {{K::KEY_RIGHT}, 2, 1, 4},   {{K::KEY_RIGHT}, 9, 8, 4},   {{K::KEY_RIGHT}, 10, 9, 5},
      {{K::KEY_RIGHT}, 17, 16, 5}, {{K::KEY_RIGHT}, 18, 17, 6}, {{K::KEY_RIGHT}, 40, 24, 6},
      {{K::KEY_LEFT}, 2, -1, 2},   {{K::KEY_LEFT}, 9, -8, 2},   {{K::KEY_LEFT}, 10, -9, 1},
      {{K::KEY_LEFT}, 17, -16, 1}, {{K::KEY_LEFT}, 18, -17, 0}, {{K::KEY_LEFT}, 40, -24, 0},
      {{K::KEY_LEFT, K::KEY_UP}, 30, 0, 3},  // up and left never deepen the bank
      {{K::KEY_RIGHT, K::KEY_DOWN}, 30, 0, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.frames << " frames");
    Reset();
    Player* p = Ship();
    Hold(r.keys);
    Frames(r.frames);
    EXPECT_EQ(p->counter, r.bank);
    EXPECT_EQ(p->cell, r.cell);
    const auto* ship = ShipDraw(Draws());
    ASSERT_NE(ship, nullptr);
    // Cells are 32 pixels wide, so cell 5 starts at 160 in the sprite sheet. This ties the drawn
    // picture to the cell field.
    EXPECT_EQ(ship->src.left, 32 * r.cell);
  }
}

TEST_F(ShipTest, BankHoldsUnderADiagonalAndEasesOnRelease) {
  Player* p = Ship();
  Hold({K::KEY_LEFT});
  // The first frame only takes the direction, so ten frames make nine steps.
  Frames(10);
  ASSERT_EQ(p->counter, -9);
  Hold({K::KEY_LEFT, K::KEY_UP});
  Frames(5);
  EXPECT_EQ(p->counter, -9);  // neither deepens nor eases
  Hold({});
  // Three frames without a key bring the bank from -9 to -6, which crosses the limit at -8 and so
  // changes the cell from 1 to 2. Direction 8 is the value for no steering.
  Frames(3);
  EXPECT_EQ(p->counter, -6);
  EXPECT_EQ(p->cell, 2);
  EXPECT_EQ(p->direction, 8);
  Hold({K::KEY_LEFT, K::KEY_RIGHT});
  Frames(2);
  EXPECT_EQ(p->counter, -4);  // both held: one step toward level a frame
}

// Calls Move directly, without keys or frames, so that only its own bank rules and limits are at
// work.
TEST_F(ShipTest, MoveHasItsOwnLadderAndLimits) {
  struct Row {
    int32_t bank, cell;
    float dx;
    int32_t wantBank, wantCell;
  };
  // Unlike steering from the keyboard, Move changes the bank on the first call. The cell follows
  // the new bank when it deepens: 8 with a move to the right gives 9 and cell 5. A move against
  // the bank eases it by one, as 3 to 2, and a bank already at 24 or -24 stays there.
  const Row rows[] = {
      {1, 4, 0, 0, 4},      // bank to 0, cell only set on a later call
      {0, 5, 0, 0, 3},      {-7, 2, -1, -8, 2},   {-8, 2, -1, -9, 1},   {7, 4, 1, 8, 4},
      {8, 4, 1, 9, 5},      {15, 5, 1, 16, 5},    {16, 5, 1, 17, 6},    {24, 6, 1, 24, 6},
      {-24, 0, -1, -24, 0}, {-16, 1, -1, -17, 0}, {3, 4, -1, 2, 4},
  };
  // One ship serves all the rows, because each row sets both the bank and the cell that Move
  // starts from.
  Player* p = Ship();
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "bank " << r.bank << " dx " << r.dx);
    p->counter = r.bank;
    p->cell = r.cell;
    p->Move(r.dx, 0.0f);
    EXPECT_EQ(p->counter, r.wantBank);
    EXPECT_EQ(p->cell, r.wantCell);
  }
  // Limits only in the direction of the motion: the stage-1 entry glide
  // rises from below the bottom edge.
  p->SetPosition(320.0f, 496.0f);
  // 496 lies below the bottom limit of 464. A limit applied whatever the direction would pull the
  // ship to 464 at once instead of letting it rise by 0.768.
  p->Move(0.0f, -0.768f);
  EXPECT_FLOAT_EQ(p->y, 496.0f - 0.768f);
  p->SetPosition(20.0f, 20.0f);
  p->Move(-10.0f, -10.0f);
  EXPECT_FLOAT_EQ(p->x, 16.0f);
  EXPECT_FLOAT_EQ(p->y, 16.0f);
  // A step far larger than the field must still end exactly on the right and bottom limits.
  p->Move(1000.0f, 1000.0f);
  EXPECT_FLOAT_EQ(p->x, 624.0f);
  EXPECT_FLOAT_EQ(p->y, 464.0f);
}

TEST_F(ShipTest, HistoryRingKeepsItsIndexAndNeverReadsOutside) {
  Player* p = Ship(100.0f, 200.0f);
  // Each call records one position, the last one at x 100 + 130 = 230.
  for (int i = 0; i < 130; ++i) p->MoveBy(1.0f, 0.0f);
  // The index names the slot to be written next, so the latest record lies one before it, in slot
  // 1.
  EXPECT_EQ(p->HistoryIndex(), 2);  // 130 records wrap past 128
  EXPECT_FLOAT_EQ(p->HistoryX(p->HistoryIndex() - 1), 230.0f);  // the latest
  EXPECT_FLOAT_EQ(p->HistoryX(-1), p->HistoryX(127));
  EXPECT_FLOAT_EQ(p->HistoryX(1), 230.0f);
  EXPECT_FLOAT_EQ(p->HistoryX(128 + 1), p->HistoryX(1));
  // Masking with 127 also folds negative indices into the ring: -1000 becomes slot 24. A remainder
  // would stay negative here and read before the array.
  EXPECT_FLOAT_EQ(p->HistoryX(-1000), p->HistoryX(-1000 & 127));

  // Placing the ship fills the ring and keeps the index: a pod two records
  // back sees the new point at once.
  p->SetPosition(400.0f, 50.0f);
  EXPECT_EQ(p->HistoryIndex(), 2);
  EXPECT_FLOAT_EQ(p->HistoryX(p->HistoryIndex() - 2), 400.0f);
  EXPECT_FLOAT_EQ(p->HistoryY(p->HistoryIndex() - 2), 50.0f);

  // The update records one entry per frame.
  Hold({K::KEY_DOWN});
  // The record goes into slot 2 and the index moves on to 3. The stored y equals the ship's new y,
  // so the entry is written after the movement.
  Frame();
  EXPECT_EQ(p->HistoryIndex(), 3);
  EXPECT_FLOAT_EQ(p->HistoryY(2), p->y);
}

// In each of these phases the position, energy, history and direction must stay as they were,
// although keys are held.
TEST_F(ShipTest, FrozenPhasesStopEverythingButTheInput) {
  for (int32_t phase : {PHASE_IDLE, PHASE_NO_CONTROL, PHASE_EASY_END}) {
    SCOPED_TRACE(phase);
    Reset();
    g_stagePhase = phase;
    g_stageFrame = 2;  // a regenerating frame
    Player* p = Ship();
    p->hp = 100.0f;
    // 200 is above the shot intervals of 80 to 90 that the construction test expects, so a shot
    // timer that is not yet due does not explain the missing shots.
    p->shotTimer = 200;
    Hold({K::KEY_LEFT, K::KEY_X});
    Frames(3);
    EXPECT_FLOAT_EQ(p->x, 320.0f);
    EXPECT_FLOAT_EQ(p->hp, 100.0f);
    EXPECT_EQ(p->HistoryIndex(), 0);
    EXPECT_EQ(p->direction, 8);
    EXPECT_EQ(TaskCount(TASK_MYSHOT), 0u);
  }
}

TEST_F(ShipTest, RegenerationByButtonsAndFrameParity) {
  struct Row {
    std::initializer_list<uint8_t> keys;
    uint32_t frame;
    float gain;
  };
  // Frame 4 separates the buttons: it heals with Z alone but not with Z and X together. With no
  // button frame 2 heals and frame 3 does not, while Z heals on 4 but not on 6.
  const Row rows[] = {
      {{}, 2, 1},          {{}, 3, 0},           {{K::KEY_Z}, 4, 1},          {{K::KEY_Z}, 6, 0},
      {{K::KEY_X}, 8, 1},  {{K::KEY_X}, 2, 0},   {{K::KEY_Z, K::KEY_X}, 4, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "frame " << r.frame);
    Reset();
    g_stageFrame = r.frame;
    Player* p = Ship();
    p->hp = 30.0f;  // too little to arm a burst
    Hold(r.keys);
    Frame();
    EXPECT_FLOAT_EQ(p->hp, 30.0f + r.gain);
  }
  // Never above full.
  Player* full = TaskFind<Player>(TASK_PLAYER, 0);
  full->hp = full->maxHp;
  // Frame 2 without buttons gains one point in the first row of the table, so only the cap at
  // maxHp can keep the energy unchanged.
  g_stageFrame = 2;
  Hold({});
  Frame();
  EXPECT_FLOAT_EQ(full->hp, full->maxHp);
}

TEST_F(ShipTest, ShieldTakesBulletsNeverHeavyHits) {
  struct Row {
    int32_t shield;
    std::vector<float> hits;
    float wantHp;
    int32_t wantShield, wantState;
    std::vector<int> wantSounds;
  };
  // A shield charge absorbs a hit of 999 and is used up by it. With one charge the first 999 is
  // absorbed and the second destroys the ship. Hits of 998 and 9999 pass through and leave the
  // charges as they were. Energy ends at 0 and not below, even when 998 is taken from 255.
  const Row rows[] = {
      {2, {999, 999}, 255, 0, STATE_NORMAL, {SE_KINKIN, SE_KINKIN}},
      {3, {9999}, 0, 3, STATE_PLAYER_DOWN, {SE_BOMB06}},
      {0, {999}, 0, 0, STATE_PLAYER_DOWN, {SE_BOMB06}},
      {1, {999, 999}, 0, 0, STATE_PLAYER_DOWN, {SE_KINKIN, SE_BOMB06}},
      {5, {998}, 0, 5, STATE_PLAYER_DOWN, {SE_BOMB06}},  // only exactly 999 is a bullet
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "shield " << r.shield);
    Reset();
    plat::ClearRecordedSounds();
    // The score task must exist before the hits, since its counter is what the test reads
    // afterwards.
    auto* score = TaskNew<Score>(0.995f);
    Player* p = Ship();
    p->shieldCount = r.shield;
    // Damage is called directly with no frame between the hits, so the sounds come out in the
    // order of the hits.
    for (float h : r.hits) p->Damage(h);
    EXPECT_EQ(score->hitsTaken, static_cast<int32_t>(r.hits.size()));  // absorbed hits count too
    EXPECT_FLOAT_EQ(p->hp, r.wantHp);
    EXPECT_EQ(p->shieldCount, r.wantShield);
    EXPECT_EQ(p->state, r.wantState);
    EXPECT_EQ(Sounds(), r.wantSounds);
  }
}

TEST_F(ShipTest, DestroyedShipExplodesAndIsNeitherUpdatedNorDrawn) {
  Player* p = Ship(200.0f, 100.0f);
  p->Damage(kDamageHeavy);
  auto* e = TaskFind<Explosion>(TASK_EXPLOSION, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_FLOAT_EQ(e->scaleX, 1.5f);
  EXPECT_FLOAT_EQ(e->x, 200.0f);
  // With the key held, an updated ship would leave x 200, so the unchanged position shows that the
  // update was skipped.
  Hold({K::KEY_LEFT});
  Frame();
  EXPECT_FLOAT_EQ(p->x, 200.0f);
  EXPECT_EQ(ShipDraw(Draws()), nullptr);
}

TEST_F(ShipTest, RespawnBlinksWithoutControlAndReadyReturnsToNormal) {
  g_stageFrame = 3;
  // Built directly, since the test needs the respawn start mode. y 480 lies below the bottom limit
  // of 464, and the ship must stay there while it has no control.
  Player* p = TaskNew<Player>(kPlayerPriority, 300.0f, 480.0f, 4.0f, 255u, PLAYER_START_RESPAWN, 1, SHIP_NORMAL);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->state, STATE_PLAYER_RESPAWN);
  EXPECT_EQ(p->optionRightAlive, 0);  // no pods to re-link
  Hold({K::KEY_UP});
  // The blink follows the stage frame: at 3 the ship is drawn with alpha 128, at 4 with 255.
  Frame();
  EXPECT_EQ(p->alpha, 128);
  EXPECT_FLOAT_EQ(p->y, 480.0f);
  EXPECT_EQ(p->HistoryIndex(), 0);
  g_stageFrame = 4;
  Frame();
  EXPECT_EQ(p->alpha, 255);

  p->state = STATE_PLAYER_READY;
  p->alpha = 128;
  // The up key is still held from above, so the ship already steers in the same frame in which it
  // returns to normal.
  Frame();
  EXPECT_EQ(p->state, STATE_NORMAL);
  EXPECT_EQ(p->alpha, 255);
  EXPECT_LT(p->y, 480.0f);
}

TEST_F(ShipTest, ConstructionByModeVariantAndScene) {
  struct Row {
    int32_t mode, level, variant, stage;
    uint32_t frame;
    float hp;
    int32_t state;
    uint32_t shotInterval, volleyInterval;
    int32_t shadow;
  };
  // The easy ship fires every 90 at level 0 and every 85 at levels 1 and 2, while the normal ship
  // keeps 80 at both levels listed. In stage 6 the shadow is low at frame 499 and gone at 500.
  const Row rows[] = {
      {PLAYER_START_ENTRY, 0, SHIP_NORMAL, STAGE_1, 0, 1, STATE_NORMAL, 80, 90, SHADOW_NONE},
      {PLAYER_START_SCENE, 0, SHIP_EASY, STAGE_2, 0, 255, STATE_PLAYER_READY, 90, 100, SHADOW_LOW},
      {PLAYER_START_RESPAWN, 1, SHIP_EASY, STAGE_3, 0, 255, STATE_PLAYER_RESPAWN, 85, 95, SHADOW_LOW},
      {PLAYER_START_RESPAWN, 2, SHIP_EASY, STAGE_6, 499, 255, STATE_PLAYER_RESPAWN, 85, 95, SHADOW_LOW},
      {PLAYER_START_SCENE, 2, SHIP_NORMAL, STAGE_6, 500, 255, STATE_PLAYER_READY, 80, 90, SHADOW_NONE},
      {PLAYER_START_SCENE, 0, SHIP_NORMAL, STAGE_ENDING1, 0, 255, STATE_PLAYER_READY, 80, 90, SHADOW_SCALED},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << " stage " << r.stage);
    Reset();
    // Stage and frame are set before the ship is created, because its constructor chooses the
    // shadow from them. No frame runs in this test, so every value checked is the constructor's
    // own.
    g_stageNo = r.stage;
    g_stageFrame = r.frame;
    auto* p = TaskNew<Player>(kPlayerPriority, 320.0f, 300.0f, 4.0f, 255u, r.mode, r.level, r.variant);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->hp, r.hp);
    EXPECT_EQ(p->state, r.state);
    EXPECT_EQ(p->shotInterval, r.shotInterval);
    EXPECT_EQ(p->volleyInterval, r.volleyInterval);
    EXPECT_EQ(p->shadowMode, r.shadow);
    EXPECT_EQ(p->shotLevel, r.level);
    EXPECT_EQ(p->laserLevel, r.level);
    // Only a respawn leaves out the pods; entry and scene starts create two pod tasks.
    const bool pods = r.mode != PLAYER_START_RESPAWN;
    EXPECT_EQ(p->optionRightAlive, pods ? 1 : 0);
    EXPECT_EQ(TaskCount(TASK_OPTION), pods ? 2u : 0u);
  }
}

TEST_F(ShipTest, FormationButtonCyclesOnReleaseOnlyWithAPod) {
  Player* p = Ship();
  Hold({K::KEY_C});
  Frames(3);
  Hold({});
  Frame();
  EXPECT_EQ(p->formation, FORMATION_FRONT);  // no pod: the button is dead
  // The flag alone enables the button; no pod task is needed for it.
  p->optionLeftAlive = 1;
  for (int32_t want : {FORMATION_WIDE, FORMATION_REAR, FORMATION_FRONT}) {
    plat::ClearRecordedSounds();
    Hold({K::KEY_C});
    // Holding the button changes nothing yet. The change and its single sound come in the frame
    // that sees the release.
    Frames(2);
    EXPECT_NE(p->formation, want);
    Hold({});
    Frame();
    EXPECT_EQ(p->formation, want);
    EXPECT_EQ(Sounds(), std::vector<int>{SE_CHG6});
  }
}

TEST_F(ShipTest, ShieldRingPulsesInCyanThenRedAtTheLastCharge) {
  Player* p = Ship();
  p->shieldCount = 2;
  std::vector<int32_t> pulse;
  for (int i = 0; i < 102; ++i) {
    Frame();
    pulse.push_back(p->shieldPulse);
  }
  EXPECT_EQ(*std::max_element(pulse.begin(), pulse.end()), 49);
  EXPECT_EQ(*std::min_element(pulse.begin(), pulse.end()), -1);
  // Searches the draws anew on each call, so it reflects the latest drawing. The bottom at 72
  // tells the ring from the engine flame, whose source also starts at 32 but ends at 64.
  auto ring = [&]() -> const plat::RecordingSpriteBatch::Call* {
    for (const auto& d : Draws())
      if (d.src.left == 160 && d.src.top == 32 && d.src.bottom == 72) return &d;
    return nullptr;
  };
  ASSERT_NE(ring(), nullptr);
  EXPECT_EQ(ring()->argb & 0xFFFFFFu, 0x00FFFFu);
  // The pulse sets the opacity: 49 gives alpha 81 and the lowest value, -1, gives 31. The offset
  // of 32 keeps the ring visible and the sum from going negative.
  EXPECT_EQ(ring()->argb >> 24, static_cast<uint32_t>((p->shieldPulse + 32) & 0xFF));
  EXPECT_FLOAT_EQ(ring()->position.y, p->y - 4.0f);
  // The colour follows the charges left: two give cyan, one gives red, and with none the ring is
  // not drawn.
  p->shieldCount = 1;
  DrawOnly();
  EXPECT_EQ(ring()->argb & 0xFFFFFFu, 0xFF0000u);
  p->shieldCount = 0;
  DrawOnly();
  EXPECT_EQ(ring(), nullptr);
}

TEST_F(ShipTest, ShadowByModeAndScale) {
  struct Row {
    int32_t mode;
    float scaleBefore;
    bool drawn;
    float wantScale, screenX, screenY;
  };
  // Ship at (100, 200).
  const Row rows[] = {
      {SHADOW_NONE, 1.0f, false, 1.0f, 0, 0},
      {SHADOW_NEAR, 1.0f, true, 1.0f, 108, 208},
      {SHADOW_LOW, 1.0f, true, 1.0f, 112, 212},
      {SHADOW_HIGH, 1.0f, true, 0.5f, 132, 232},
      {SHADOW_SCALED, 0.75f, true, 0.75f, 116, 216},
      {SHADOW_SCALED_ZERO, 1.0f, false, 0.0f, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    Reset();
    Player* p = Ship(100.0f, 200.0f);
    // The scale is set before the mode, to show which modes replace it: the high shadow sets 0.5
    // and the zero mode 0, while the plain scaled mode keeps the 0.75 given here.
    p->shadowScale = r.scaleBefore;
    p->SetShadowMode(r.mode);
    DrawOnly();
    const plat::RecordingSpriteBatch::Call* shadow = nullptr;
    for (const auto& d : Draws())
      if (d.argb == 0x40000000u) shadow = &d;
    EXPECT_EQ(shadow != nullptr, r.drawn);
    EXPECT_FLOAT_EQ(p->shadowScale, r.wantScale);
    // Rows without a shadow hold zeros for the screen position, which must not be compared.
    if (shadow == nullptr) continue;
    // Where the shadow's centre lands on screen: scaled about the origin.
    EXPECT_NEAR(ScreenCentre(*shadow).x, r.screenX, 1e-3);
    EXPECT_NEAR(ScreenCentre(*shadow).y, r.screenY, 1e-3);
    EXPECT_NEAR(shadow->transform._11, r.wantScale, 1e-6);
  }
}

TEST_F(ShipTest, SmallOperations) {
  Player* p = Ship(310.0f, 0.0f);
  // Each call moves one pixel toward x 320 and one pixel up, and picks the matching cell: 4 to the
  // right, 2 to the left, 3 when already on the centre.
  p->AutoFly();
  EXPECT_FLOAT_EQ(p->x, 311.0f);
  EXPECT_EQ(p->cell, 4);
  EXPECT_FLOAT_EQ(p->y, -1.0f);
  p->SetPosition(330.0f, -64.0f);
  p->AutoFly();
  EXPECT_FLOAT_EQ(p->x, 329.0f);
  EXPECT_EQ(p->cell, 2);
  EXPECT_FLOAT_EQ(p->y, -64.0f);  // stops at -64
  p->SetPosition(320.0f, 0.0f);
  p->AutoFly();
  EXPECT_EQ(p->cell, 3);

  p->hp = 1.0f;
  p->Recharge();
  EXPECT_FLOAT_EQ(p->hp, 2.0f);
  p->hp = p->maxHp;
  p->Recharge();
  EXPECT_FLOAT_EQ(p->hp, p->maxHp);

  // The expected offsets are drawn first from the same seed, each -1, 0 or 1. Seeding again makes
  // Shake get the same numbers, and it must draw x before y.
  std::srand(3);
  const int a = std::rand() % 3 - 1;
  const int b = std::rand() % 3 - 1;
  std::srand(3);
  p->SetPosition(100.0f, 100.0f);
  p->Shake();
  EXPECT_FLOAT_EQ(p->x, 100.0f + a);
  EXPECT_FLOAT_EQ(p->y, 100.0f + b);

  p->SetShadowMode(SHADOW_SCALED_ZERO);
  p->AddShadowScale(0.25f);
  EXPECT_FLOAT_EQ(p->shadowScale, 0.25f);

  p->optionRightAlive = p->optionLeftAlive = 1;
  // 88 stands for the left pod and 77 for the right one; losing or restoring one must not touch
  // the other's flag.
  p->OptionLost(88);
  EXPECT_EQ(p->optionLeftAlive, 0);
  EXPECT_EQ(p->optionRightAlive, 1);
  p->OptionLost(77);
  p->OptionRestored(88);
  EXPECT_EQ(p->optionRightAlive, 0);
  EXPECT_EQ(p->optionLeftAlive, 1);
  p->formation = FORMATION_REAR;
  EXPECT_EQ(p->GetFormation(), FORMATION_REAR);
  p->shotLevel = 2;
  EXPECT_EQ(p->GetShotLevel(), 2);
}

}  // namespace

namespace {

using shiptest::ShipTest;
using K = plat::KeyCode;
using EscapeTest = ShipTest;

// Follows one ship through the whole escape by setting the stage frame by hand, so each part
// starts from the state the part before it left.
TEST_F(EscapeTest, FinalEscapeBurnsDashesDriftsAndEnds) {
  g_stageNo = STAGE_ENDING1;
  g_stageFrame = 2800;
  Player* p = Ship(320.0f, 200.0f);
  EXPECT_EQ(p->shadowMode, SHADOW_SCALED);
  EXPECT_FLOAT_EQ(p->shadowScale, 0.75f);
  // 2800 is the last frame before the burning starts, so there is no explosion yet and the state
  // stays normal.
  Frame();
  EXPECT_EQ(TaskCount(TASK_EXPLOSION), 0u);
  EXPECT_EQ(p->state, STATE_NORMAL);

  // From 2801 one small explosion a frame about the ship; the scale is drawn
  // first, then y, then x.
  g_stageFrame = 2801;
  // Repeats the effect's own random draws. The scale lies between 0.2 and 0.65, y between 205 and
  // 216 and x between 304 and 335.
  std::srand(4);
  const float s = static_cast<float>(std::rand() % 10) / 20.0f + 0.2f;
  const float ey = 200.0f + 16.0f - static_cast<float>(std::rand() % 12);
  const float ex = 320.0f - 16.0f + static_cast<float>(std::rand() % 32);
  // The three draws above have moved the generator on, so it is seeded again. The match also needs
  // the explosion to be the first thing in the frame that draws a random number.
  std::srand(4);
  Frame();
  auto* e = TaskFind<Explosion>(TASK_EXPLOSION, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_FLOAT_EQ(e->scaleX, s);
  EXPECT_FLOAT_EQ(e->scaleY, s);
  EXPECT_FLOAT_EQ(e->x, ex);
  EXPECT_FLOAT_EQ(e->y, ey);
  EXPECT_EQ(p->state, STATE_PLAYER_ESCAPE);
  EXPECT_FLOAT_EQ(p->speed, 2.0f);

  // After 3100 steering has no effect: the ship sinks one pixel a frame.
  Hold({K::KEY_LEFT, K::KEY_UP});
  g_stageFrame = 3101;
  const float x = p->x;
  const float y = p->y;
  Frame();
  EXPECT_FLOAT_EQ(p->x, x);
  EXPECT_FLOAT_EQ(p->y, y + 1.0f);
  EXPECT_EQ(p->shipVariant, SHIP_ESCAPE);
  EXPECT_EQ(p->direction, 8);
  // The escape ship is cut from the row at 160, which ShipDraw does not match, so its sprite is
  // looked for here.
  bool escapeSprite = false;
  for (const auto& d : Draws()) escapeSprite = escapeSprite || (d.src.left == 128 && d.src.top == 160);
  EXPECT_TRUE(escapeSprite);

  plat::ClearRecordedSounds();
  g_stageFrame = 3110;
  // Taken before the frame, because the ship itself moves during it and the wreck starts from the
  // old height, 8 pixels higher.
  const float dashY = p->y;
  Frame();
  EXPECT_EQ(Sounds().front(), SE_MK_DASH);
  // The dash leaves a wreck floating up from where the ship was, at 0.651.
  ASSERT_EQ(TaskCount(TASK_DECOR), 1u);
  auto* wreck = TaskFind<Object>(TASK_DECOR, 0);
  EXPECT_EQ(wreck->kind, OBJ_FLOATER);
  EXPECT_FLOAT_EQ(wreck->priority, 0.651f);
  EXPECT_FLOAT_EQ(wreck->x, p->x);
  EXPECT_FLOAT_EQ(wreck->y, dashY - 8.0f);
  // It rises, slows down and sinks.
  float top = wreck->y;
  // Only the wreck is updated here, so the ship and the stage frame stand still. y grows downward,
  // so the smallest y is the highest point: it must lie more than 50 pixels above the start, and
  // the last y must be below it.
  for (int i = 0; i < 200; ++i) {
    wreck->Update();
    top = std::min(top, wreck->y);
  }
  EXPECT_LT(top, dashY - 8.0f - 50.0f);
  EXPECT_GT(wreck->y, top);

  // 3145: the ship's end, with the white flash.
  g_stageFrame = 3145;
  p->shieldCount = 3;  // no shield holds it
  Frame();
  EXPECT_EQ(p->state, STATE_PLAYER_DOWN);
  EXPECT_NE(TaskFindKind(TASK_DECOR, 999), nullptr);  // the flash
}

TEST_F(EscapeTest, FlameStretchesLateInTheEscape) {
  struct Row {
    uint32_t frame;
    float k, d;
  };
  // Both changes come one frame after the round number: 1000 is still unstretched and 1001 is not.
  // k is the vertical scale and k times d the distance below the ship: 2 * 23 puts the centre at
  // 246, 3 * 20 at 260. A k of 0 marks the unstretched flame, expected at 231 with scale 1.
  const Row rows[] = {{1000, 0, 0}, {1001, 2.0f, 23.0f}, {1800, 2.0f, 23.0f}, {1801, 3.0f, 20.0f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frame);
    Reset();
    g_stageNo = STAGE_ENDING1;
    g_stageFrame = r.frame;
    Player* p = Ship(300.0f, 200.0f);
    p->SetShadowMode(SHADOW_NONE);
    DrawOnly();
    const plat::RecordingSpriteBatch::Call* flame = nullptr;
    for (const auto& d : Draws())
      if (d.src.top == 32 && d.src.bottom == 64) flame = &d;
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(flame->argb, 0x80FFFFFFu);
    const Vec2 at = shiptest::ScreenCentre(*flame);
    EXPECT_NEAR(at.x, 300.0f, 1e-3);
    EXPECT_NEAR(at.y, r.k == 0 ? 231.0f : 200.0f + r.k * r.d, 1e-3);
    EXPECT_NEAR(flame->transform._22, r.k == 0 ? 1.0f : r.k, 1e-6);
  }
  // No flame while the scene idles.
  Reset();
  g_stagePhase = PHASE_IDLE;
  Ship();
  DrawOnly();
  for (const auto& d : Draws()) EXPECT_FALSE(d.src.top == 32 && d.src.bottom == 64);
}

// Counts the effects of one kind left by a single frame; they must appear in pairs, 10 pixels to
// either side of the ship.
TEST_F(EscapeTest, StageEffectsLeavePuffsAndTrails) {
  struct Row {
    int32_t stage;
    uint32_t frame;
    int32_t kind;
    int count;
  };
  const Row rows[] = {
      {STAGE_2, 3, MYSHOT_FX_EXHAUST, 2}, {STAGE_2, 4, MYSHOT_FX_EXHAUST, 0},
      {STAGE_3, 6, MYSHOT_FX_TRAIL, 2},   {STAGE_1, 3, MYSHOT_FX_TRAIL, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "stage " << r.stage << " frame " << r.frame);
    Reset();
    g_stageNo = r.stage;
    g_stageFrame = r.frame;
    // Set after the reset and put back to 0 at the end of the row, so that the global does not
    // carry over into other tests.
    g_scrollSpeed = 1.0f;
    Ship(300.0f, 200.0f);
    Frame();
    int n = 0;
    for (MyShot* s : ShipTest::Shots(TASK_DECOR)) {
      // Other effects may share the decor list, so only the row's kind is counted.
      if (s->kind != r.kind) continue;
      ++n;
      EXPECT_EQ(std::fabs(s->x - 300.0f), 10.0f);
    }
    EXPECT_EQ(n, r.count);
    g_scrollSpeed = 0.0f;
  }
}

}  // namespace

namespace {

using RelinkTest = shiptest::ShipTest;

TEST_F(RelinkTest, RespawnedShipRelinksTheSurvivingPods) {
  struct Row {
    float hp;
    int32_t state;
    float wantHp;
    int32_t wantAlive;
  };
  // maxHp 1024 at level 0.
  const Row rows[] = {
      {1024, STATE_NORMAL, 1024, 1},
      {100, STATE_NORMAL, 612, 1},         // damaged: healed by 512
      {1000, STATE_NORMAL, 1024, 1},       // healed up to full
      {100, STATE_PLAYER_DOWN, 356, 0},    // destroyed: healed by 256, still absent
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.hp << " state " << r.state);
    Reset();
    // The pods must exist before the ship, since its constructor looks for them, heals them and
    // sets the alive flags.
    auto* right = TaskNew<option>(0.5f, OPTION_RIGHT, 0.0f, 0.0f, 0);
    auto* left = TaskNew<option>(0.5f, OPTION_LEFT, 0.0f, 0.0f, 0);
    // The expected values rest on this maximum: 100 + 512 gives 612, while 1000 + 512 would give
    // 1512 and is cut to 1024.
    ASSERT_FLOAT_EQ(right->maxHp, 1024.0f);
    right->hp = r.hp;
    right->state = r.state;
    auto* p = TaskNew<Player>(kPlayerPriority, 300.0f, 480.0f, 4.0f, 255u, PLAYER_START_RESPAWN, 0, SHIP_NORMAL);
    ASSERT_NE(p, nullptr);
    // The destroyed pod's task still counts here, so absence shows only in the ship's flag and not
    // in the number of tasks.
    EXPECT_EQ(TaskCount(TASK_OPTION), 2u);  // no new pods
    EXPECT_FLOAT_EQ(right->hp, r.wantHp);
    EXPECT_EQ(p->optionRightAlive, r.wantAlive);
    EXPECT_EQ(p->optionLeftAlive, 1);
    // The left pod is full in every row, so healing must leave it at its maximum, whatever
    // happened to the right one.
    EXPECT_FLOAT_EQ(left->hp, 1024.0f);
  }
}

}  // namespace
