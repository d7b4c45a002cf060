// EnemyM's frame: contact, bullet erasing, removal, the sideways wraps, the
// leader lookup and orphans, the rings, priorities, the plain kind, drawing.
#include "combat/enemies/enemy_shot.h"
#include "combat/large/kinds.h"
#include "combat/player/player.h"
#include "core/graphics/texture.h"
#include "large_fixture.h"

namespace large_test {
namespace {

// These tests pin down EnemyM's frame one rule at a time. Most build a small world per table row:
// Reset() empties the task list, globals such as g_stageNo, g_stagePhase and g_scrollX set the
// scene, Make() creates the enemy, and its fields are then overwritten. Either one method is
// called directly or Frame() runs all updates and then draws into the recorder, whose calls are
// compared. The stage has to be set before Make() where the constructor reads it, and fields after
// it, since the constructor fills them in.
class EnemyMTest : public LargeTest {};

TEST_F(EnemyMTest, ContactIsSwitchedOffByClassStateTypeAndShipState) {
  struct Row {
    int32_t enemyClass;
    int32_t state;
    int32_t type;
    int32_t shipState;
    int32_t playState;
    uint32_t tests;  // box tests made against the ship
  };
  // The first row has contact switched on, and each later row changes one thing from it. A burning
  // enemy still tests. Of the classes, 1, 4, 10 and 19 skip the test while 0 and 20 make it.
  const Row rows[] = {
      {0, STATE_NORMAL, TASK_ENEMY, STATE_NORMAL, PLAY_NORMAL, 1},
      {0, STATE_BURNING, TASK_ENEMY, STATE_NORMAL, PLAY_NORMAL, 1},
      {1, STATE_NORMAL, TASK_ENEMY, STATE_NORMAL, PLAY_NORMAL, 0},
      {4, STATE_NORMAL, TASK_ENEMY, STATE_NORMAL, PLAY_NORMAL, 0},
      {10, STATE_NORMAL, TASK_ENEMY, STATE_NORMAL, PLAY_NORMAL, 0},
      {19, STATE_NORMAL, TASK_ENEMY, STATE_NORMAL, PLAY_NORMAL, 0},
      {20, STATE_NORMAL, TASK_ENEMY, STATE_NORMAL, PLAY_NORMAL, 1},
      {0, STATE_ENTERING, TASK_ENEMY, STATE_NORMAL, PLAY_NORMAL, 0},
      {0, STATE_ENTERING_GLOW, TASK_ENEMY, STATE_NORMAL, PLAY_NORMAL, 0},
      {0, STATE_NO_CONTACT, TASK_ENEMY, STATE_NORMAL, PLAY_NORMAL, 0},
      {0, STATE_NORMAL, TASK_ENEMY_INTANGIBLE, STATE_NORMAL, PLAY_NORMAL, 0},
      {0, STATE_NORMAL, TASK_ENEMY, STATE_PLAYER_DOWN, PLAY_NORMAL, 0},
      {0, STATE_NORMAL, TASK_ENEMY, STATE_PLAYER_RESPAWN, PLAY_NORMAL, 0},
      {0, STATE_NORMAL, TASK_ENEMY, STATE_PLAYER_INVULNERABLE, PLAY_NORMAL, 0},
      {0, STATE_NORMAL, TASK_ENEMY, STATE_NORMAL, PLAY_CLEARED, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "class " << r.enemyClass << " state " << r.state << " type " << r.type
                                    << " ship " << r.shipState << " play " << r.playState);
    Reset();
    auto* ship = TaskNew<StandInShip>(0.652f, 100.0f, 400.0f);  // far away: tested, never touched
    ship->state = r.shipState;
    g_playState = r.playState;
    EnemyM* e = Make(105, 320.0f, 100.0f);
    e->enemyClass = r.enemyClass;
    e->state = r.state;
    e->type = r.type;
    // Cleared right before the direct call, so the count holds the tests of this one
    // CollidePlayer.
    g_hitTestCount = 0;
    e->CollidePlayer();
    EXPECT_EQ(g_hitTestCount, r.tests);
  }
}

TEST_F(EnemyMTest, BodyContactDownsAnOverlappingShipButNotOneEdgeToEdge) {
  struct Row {
    float shipX;
    bool downed;
  };
  // Enemy box 16 a side at x 320; the ship's box is its own.
  const Row rows[] = {{330.0f, true}, {600.0f, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.shipX);
    Reset();
    auto* ship = TaskNew<Player>(kPlayerPriority, r.shipX, 100.0f, 4.0f, 8u, PLAYER_START_SCENE, 0, SHIP_NORMAL);
    ship->hp = ship->maxHp;
    EnemyM* e = Make(105, 320.0f, 100.0f);
    e->CollidePlayer();
    // At 330 the centres are 10 apart, less than the enemy's half width of 16 alone; at 600 they
    // are 280 apart. Both share y 100, so x alone decides.
    EXPECT_EQ(ship->state == STATE_PLAYER_DOWN, r.downed);
    EXPECT_EQ(e->hp, 2.0f);  // the enemy takes nothing
  }
  // Edge to edge: the boxes meet at x 336 + the ship's half width.
  Reset();
  auto* ship = TaskNew<Player>(kPlayerPriority, 0.0f, 100.0f, 4.0f, 8u, PLAYER_START_SCENE, 0, SHIP_NORMAL);
  // hitW is a half width, so the centre distance equals the sum of the two half widths exactly.
  // Contact needs a distance strictly below that sum.
  ship->x = 320.0f + 16.0f + ship->hitW;
  ship->hp = ship->maxHp;
  Make(105, 320.0f, 100.0f)->CollidePlayer();
  EXPECT_NE(ship->state, STATE_PLAYER_DOWN);
}

TEST_F(EnemyMTest, KindsThatEraseKillTouchingBullets) {
  struct Row {
    int32_t kind;
    float hp;
    bool erases;
  };
  // TK_SHIELD erases while hp is strictly above 1000, so 1000 itself no longer does. Kind 105 has
  // no erasing rule.
  const Row rows[] = {{TK_SHIELD, 1001.0f, true}, {TK_SHIELD, 1000.0f, false}, {TK_ERASER, 5.0f, true},
                      {105, 5.0f, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.kind << " hp " << r.hp);
    Reset();
    EnemyM* e = Make(r.kind, 320.0f, 100.0f);
    e->hp = r.hp;
    e->hitW = e->hitH = 16.0f;
    // Ten away on both axes, inside the 16 + 4 = 20 at which the boxes meet. No ship exists here,
    // so erasing does not depend on one.
    auto* touching = TaskNew<EnemyShot>(0.67f, SHOT_SMALL, 330.0f, 110.0f, 0.0f, 0.0f, 0, 0.0f);
    auto* edge = TaskNew<EnemyShot>(0.67f, SHOT_SMALL, 340.0f, 100.0f, 0.0f, 0.0f, 0, 0.0f);
    for (EnemyShot* s : {touching, edge}) {
      s->hitW = s->hitH = 4.0f;
      s->hp = 1.0f;
    }
    // The erasing rule sits in the kind's row, so the row is passed in: the test row for the TK_
    // kinds, the game's row for 105.
    e->CollidePlayer(RowFor(e->kind));
    // An erased bullet has its hp set to 0, and the task can still be read right after the call.
    EXPECT_EQ(touching->hp, r.erases ? 0.0f : 1.0f);
    EXPECT_EQ(edge->hp, 1.0f);  // 320 + 16 + 4 = 340: edge to edge is no contact
  }
}

TEST_F(EnemyMTest, OffScreenRemovalByStage) {
  // srcRect of the plain kind is 32 x 32: w = h = 16.
  struct Row {
    int32_t stage;
    int32_t kind;
    float x, y;
    bool removed;
  };
  // The rows come mostly in pairs on either side of a limit. The right and bottom limits remove on
  // the limit itself (784 goes, 783 stays), the left and top ones just past it (-144 stays, -145
  // goes). TK_PART stays in stage 1 far below the screen, while TK_STAYS_STAGE6 is spared in stage
  // 6 and removed in stage 1.
  const Row rows[] = {
      {STAGE_1, 105, 784.0f, 100.0f, true},   {STAGE_1, 105, 783.0f, 100.0f, false},
      {STAGE_1, 105, -145.0f, 100.0f, true},  {STAGE_1, 105, -144.0f, 100.0f, false},
      {STAGE_1, 105, 320.0f, 752.0f, true},   {STAGE_1, 105, 320.0f, -273.0f, true},
      {STAGE_1, 105, 320.0f, -272.0f, false}, {STAGE_1, TK_PART, 320.0f, 900.0f, false},
      {STAGE_4, 105, 2000.0f, 100.0f, false},  // no x test
      {STAGE_4, 105, 320.0f, 768.0f, true},    // 736 + 32 / 2 + 16
      {STAGE_4, 105, 320.0f, 767.0f, false},  {STAGE_4, 105, 320.0f, -289.0f, true},
      {STAGE_6, 105, 320.0f, 512.0f, true},   {STAGE_6, 105, 320.0f, 511.0f, false},
      {STAGE_6, TK_STAYS_STAGE6, 320.0f, 900.0f, false}, {STAGE_1, TK_STAYS_STAGE6, 320.0f, 900.0f, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "stage " << r.stage << " kind " << r.kind << " at " << r.x << "," << r.y);
    Reset();
    g_stageNo = r.stage;
    g_stagePhase = PHASE_BOSS;  // stage 4: no scroll rebuild of x
    // The stage 4 rows need a ship, because without one the enemy's update ends early in that
    // stage.
    TaskNew<StandInShip>(0.652f, 100.0f, 400.0f);
    EnemyM* e = Make(r.kind, r.x, r.y);
    e->speed = 0.0f;
    // Stage 6 rebuilds x from homeX and the scroll, so homeX has to match for the enemy to stay
    // where the row puts it.
    e->homeX = r.x;
    e->hp = e->maxHp = 2.0f;
    Frame();
    EXPECT_EQ(!e->alive, r.removed);
  }
}

TEST_F(EnemyMTest, StageSixRebuildsXFromHomeAndWraps) {
  struct Row {
    int32_t kind;
    float homeX, scrollX, x;
  };
  // x becomes homeX + g_scrollX, moved by 1280 when it leaves the range: 900 + 100 = 1000 passes
  // 944 and turns into -280, and -300 - 5 = -305 turns into 975. Exactly 944 is still inside.
  // TK_STAGE6_FIXED keeps its own x and ignores both values.
  const Row rows[] = {{105, 300.0f, 100.0f, 400.0f},  {105, 900.0f, 100.0f, -280.0f},
                      {105, -300.0f, -5.0f, 975.0f},   {105, 944.0f, 0.0f, 944.0f},
                      {TK_STAGE6_FIXED, 900.0f, 100.0f, 50.0f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.kind << " " << r.homeX << "+" << r.scrollX);
    Reset();
    g_stageNo = STAGE_6;
    g_scrollX = r.scrollX;
    // A starting x of 50 differs from each rebuilt result, so a skipped rebuild would show.
    EnemyM* e = Make(r.kind, 50.0f, 100.0f);
    e->speed = 0.0f;
    e->homeX = r.homeX;
    e->hp = e->maxHp = 2.0f;
    Frame();
    EXPECT_EQ(e->x, r.x);
  }
}

TEST_F(EnemyMTest, StageFourScrollsWithTheViewOrIsPushedAtTheStops) {
  struct Row {
    int32_t phase;
    int32_t kind;
    float shipX;
    int32_t direction;
    float x;  // start
    float xAfter;
  };
  // A push moves the enemy by the ship's speed of 4: to the right with the ship at 256 and
  // direction 37, to the left at 384 with direction 39. Outside the boss phase a wrap shifts by
  // 960, so -142 - 4 = -146 becomes 814 and 782 + 4 = 786 becomes -174. In the boss phase the
  // range is wider, with -362 ending at 1000 and 1002 at -360.
  const Row rows[] = {
      {PHASE_PLAY, 105, 320.0f, 0, 0.0f, 250.0f},         // homeX 200 + scroll 50
      {PHASE_PLAY, 91, 256.0f, 37, 100.0f, 104.0f},       // kind 91 is always pushed
      {PHASE_BOSS, 105, 256.0f, 37, 100.0f, 104.0f},
      {PHASE_BOSS, 105, 256.0f, 39, 100.0f, 100.0f},
      {PHASE_BOSS, 105, 384.0f, 39, 100.0f, 96.0f},
      {PHASE_BOSS, 105, 384.0f, 39, -358.0f, 1000.0f},    // passes -360 in the boss phase
      {PHASE_TALLY, 105, 384.0f, 39, -142.0f, 814.0f},    // passes -144 outside it
      {PHASE_IDLE, 105, 256.0f, 37, 782.0f, -174.0f},     // passes 784
      {PHASE_BOSS, 105, 256.0f, 37, 998.0f, -360.0f},
      {PHASE_BOSS, 105, 300.0f, 37, 100.0f, 100.0f},      // not at a stop
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "phase " << r.phase << " ship " << r.shipX << " x " << r.x);
    Reset();
    g_stageNo = STAGE_4;
    g_stagePhase = r.phase;
    g_scrollX = 50.0f;
    auto* ship = TaskNew<StandInShip>(0.652f, r.shipX, 400.0f);
    ship->direction = r.direction;
    ship->speed = 4.0f;
    EnemyM* e = Make(r.kind, r.x, 100.0f);
    e->speed = 0.0f;
    // Differs from each starting x, so the rows show whether x was rebuilt from homeX or pushed
    // from where it was.
    e->homeX = 200.0f;
    e->hp = e->maxHp = 2.0f;
    Frame();
    EXPECT_EQ(e->x, r.xAfter);
  }
}

TEST_F(EnemyMTest, StageFourWithoutAShipEndsTheUpdateBeforeTheAge) {
  g_stageNo = STAGE_4;
  g_stagePhase = PHASE_BOSS;
  // It keeps the plain kind's speed of 5 and is on screen in the normal state, so a complete
  // update would have counted its age to 1. Code placed after the stage 4 step in the update does
  // not run while there is no ship.
  EnemyM* e = Make(105, 100.0f, 100.0f);
  Frame();
  EXPECT_EQ(e->onScreenAge, 0);
  EXPECT_EQ(e->y, 105.0f);  // the behaviour ran before
}

TEST_F(EnemyMTest, PlainKindFallsAtFiveHasTwoHitPointsAndNeverFires) {
  // With a ship in the list, the lack of shots cannot be blamed on having no target.
  TaskNew<StandInShip>(0.652f, 100.0f, 400.0f);
  EnemyM* e = Make(105, 320.0f, -200.0f);
  EXPECT_EQ(e->hp, 2.0f);
  EXPECT_EQ(e->maxHp, 2.0f);
  EXPECT_EQ(e->hitW, 16.0f);
  // The timer starts at a random value from 20 to 39, so the 100 frames below outlast it and would
  // reveal a shot.
  EXPECT_GE(e->fireTimer, 20);
  EXPECT_LT(e->fireTimer, 40);
  EXPECT_EQ(e->textureSlot, TEX_MBOSS);
  for (int i = 0; i < 100; ++i) Frame();
  // -200 + 100 * 5.
  EXPECT_EQ(e->y, 300.0f);
  EXPECT_EQ(CountType(TASK_ENEMYSHOT), 0);
  // Counted on screen from y 5 to 300: 60 updates.
  EXPECT_EQ(e->onScreenAge, 60);
}

TEST_F(EnemyMTest, ShadowModeByStage) {
  const std::pair<int32_t, float> rows[] = {{STAGE_1, 0.0f}, {STAGE_2, 2.0f}, {STAGE_3, 3.0f}, {STAGE_6, 0.0f}};
  for (const auto& [stage, mode] : rows) {
    // Set before Make(), because the constructor picks the shadow mode from the stage.
    g_stageNo = stage;
    EXPECT_EQ(Make(105, 0.0f, 0.0f)->shadowMode, mode);
  }
}

TEST_F(EnemyMTest, AgeCountsOnScreenInNormalStateUpTo200) {
  EnemyM* e = Make(105, 320.0f, 240.0f);
  e->speed = 0.0f;
  // Three frames from 198 give 199, 200 and 200 again, which shows the cap.
  e->onScreenAge = 198;
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(e->onScreenAge, 200);
  e->onScreenAge = 5;
  e->state = STATE_NO_CONTACT;
  Frame();
  EXPECT_EQ(e->onScreenAge, 5);
}

TEST_F(EnemyMTest, SetPrioritySameKindMovesEveryTwinOfTheType) {
  EnemyM* a = Make(TK_PLAIN, 0.0f, 0.0f, 0.3f);
  EnemyM* b = Make(TK_PLAIN, 0.0f, 0.0f, 0.6f);
  EnemyM* other = Make(TK_UNUSED, 0.0f, 0.0f, 0.4f);
  EnemyM* intangible = Make(TK_PLAIN, 0.0f, 0.0f, 0.2f);
  intangible->type = TASK_ENEMY_INTANGIBLE;
  // Two conditions have to hold for an enemy to follow: the same kind and the same type. The third
  // enemy fails on the kind, the fourth on the type.
  a->SetPrioritySameKind(0.45f);
  EXPECT_EQ(a->priority, 0.45f);
  EXPECT_EQ(b->priority, 0.45f);
  EXPECT_EQ(other->priority, 0.4f);
  EXPECT_EQ(intangible->priority, 0.2f);
}

TEST_F(EnemyMTest, HistoryRingsNeverReadOrWriteOutsideTheRing) {
  EnemyM* e = Make(105, 10.0f, 20.0f);
  EXPECT_EQ(e->counter2, 200);  // a kind that forgets to reset its ring index
  // The ring has 128 slots. Index 200 is folded to 200 - 128 = 72 before the write and left at 73
  // after it, so a stale index cannot write past the end.
  e->RecordHistory();
  EXPECT_EQ(e->counter2, 73);
  EXPECT_EQ(e->HistoryX(72), 10.0f);
  // Reads fold the index in the same way, so 200 and 72 name one slot.
  EXPECT_EQ(e->HistoryX(200), 10.0f);
  e->ResetHistory();
  EXPECT_EQ(e->counter2, 0);
  // 130 writes go round once and overwrite slots 0 and 1 with entries 128 and 129, leaving the
  // index at 2.
  for (int i = 0; i < 130; ++i) {
    e->x = static_cast<float>(i);
    e->y = static_cast<float>(-i);
    e->angle = 0.5f * static_cast<float>(i);
    e->RecordHistory();
  }
  // The last written is at counter2 - 1, even when that is negative.
  EXPECT_EQ(e->counter2, 2);
  EXPECT_EQ(e->HistoryX(e->counter2 - 1), 129.0f);
  // 2 - 3 = -1 has to become slot 127. A plain % in C++ would leave it at -1, outside the array.
  EXPECT_EQ(e->HistoryY(e->counter2 - 3), -127.0f);
  EXPECT_EQ(e->HistoryAngle(-1), 0.5f * 127.0f);
  // 127 + 640 = 767, five turns past slot 127.
  EXPECT_EQ(e->HistoryX(127 + 128 * 5), 127.0f);
}

TEST_F(EnemyMTest, LeaderLookupByTypeOrderKindAndLink) {
  EnemyM* intangible = Make(TK_PLAIN, 1.0f, 0.0f, 0.5f, 0);
  intangible->type = TASK_ENEMY_INTANGIBLE;
  EnemyM* first = Make(TK_PLAIN, 2.0f, 0.0f, 0.5f, 0);
  EnemyM* second = Make(TK_PLAIN, 3.0f, 0.0f, 0.5f, 1);
  Make(TK_UNUSED, 4.0f, 0.0f, 0.5f, 0);
  // All four share priority 0.5, so they stand in the list in the order they were made, and the
  // first match wins.
  EXPECT_EQ(FindLeader({TASK_ENEMY}, {TK_PLAIN}), first);
  // The order of the types comes before the order of the list: the first type is searched through
  // before the second is tried.
  EXPECT_EQ(FindLeader({TASK_ENEMY_INTANGIBLE, TASK_ENEMY}, {TK_PLAIN}), intangible);
  // With LeaderPick::Last the last type that has a match wins, even though this enemy is the
  // oldest in the list.
  EXPECT_EQ(FindLeader({TASK_ENEMY, TASK_ENEMY_INTANGIBLE}, {TK_PLAIN}, kAnyLink, LeaderPick::Last), intangible);
  EXPECT_EQ(FindLeader({TASK_ENEMY}, {TK_PLAIN}, kAnyLink, LeaderPick::Last), second);
  // The link narrows the choice: first and the TK_UNUSED enemy both match by kind but have link 0.
  EXPECT_EQ(FindLeader({TASK_ENEMY}, {TK_PLAIN, TK_UNUSED}, 1), second);
  EXPECT_EQ(FindLeader({TASK_ENEMY}, {TK_PLAIN}, 7), nullptr);
  EXPECT_EQ(FindLeader({TASK_ENEMY}, {TK_PART}), nullptr);
  // A task of another class with the kind is not a leader.
  TaskNew<StandInShip>(0.5f, 0.0f, 0.0f)->type = TASK_ENEMY;
  EXPECT_EQ(FindLeader({TASK_ENEMY}, {0}), nullptr);
}

// A part that follows its body at an offset and bursts once the body is gone.
KindFlow FollowOrBurst(EnemyM& part) {
  // The body is looked up again on each update and no pointer to it is kept, so a deleted body
  // shows up as nullptr and not as a dangling pointer.
  LargeEnemy* body = FindLeader({TASK_ENEMY}, {TK_PLAIN});
  if (body == nullptr) {
    static constexpr OrphanRule kRule{3, true, 1, 2.0f, 0.651f};
    RunOrphanRule(part, kRule);
    // Tells the caller to do nothing more with the part in this update, which matters because the
    // rule may just have deleted it.
    return KindFlow::EndUpdate;
  }
  part.x = body->x + 40.0f;
  part.y = body->y;
  return KindFlow::Continue;
}

TEST_F(EnemyMTest, APartWhoseLeaderDiesRunsItsOrphanRuleOnTheNextFrame) {
  g_scrollSpeed = 2.0f;
  EnemyM* body = Make(TK_PLAIN, 100.0f, 100.0f, 0.5f);
  body->speed = 0.0f;
  body->hp = body->maxHp = 10.0f;
  EnemyM* part = Make(TK_UNUSED, 0.0f, 0.0f, 0.4f);  // updates before the body
  part->hp = part->maxHp = 10.0f;
  // A new EnemyM starts counter2 at 200, so it is cleared before the part's rule runs.
  part->counter2 = 0;
  part->speed = 0.0f;
  // Driven by hand: the part's behaviour is the rule above.
  auto step = [&] {
    if (part->alive && FollowOrBurst(*part) == KindFlow::Continue) part->y += 0.0f;
    if (body->alive) body->x += 1.0f;
  };
  step();
  EXPECT_EQ(part->x, 140.0f);
  body->Delete();
  // Drops earlier sounds so that the count at the end holds the burst alone.
  plat::ClearRecordedSounds();
  step();
  step();
  step();
  EXPECT_TRUE(part->alive);  // the fuse: three updates, drifting down
  // The part was at the body's y of 100 and drifts by the scroll speed of 2 on each of three
  // updates.
  EXPECT_EQ(part->y, 106.0f);
  // The fourth update ends the fuse: the part goes, with one explosion and one sound.
  step();
  EXPECT_FALSE(part->alive);
  EXPECT_EQ(SoundCount(1), 1);
  EXPECT_EQ(CountType(TASK_EXPLOSION), 1);
}

TEST_F(EnemyMTest, ScheduleRowsHoldHalfOpenRanges) {
  // The first two numbers are the start, included, and the end, excluded. Time 100 stands in two
  // rows but belongs to the second, and a time before the first row or at the end of the last
  // gives nullptr.
  static constexpr ScheduleRow kRows[] = {{0, 100, 1.0f, 0.0f, 0}, {100, 250, 0.0f, 2.0f, 1}, {250, 500, -1.0f, 0.0f, 2}};
  EXPECT_EQ(ScheduleAt(kRows, 0)->event, 0);
  EXPECT_EQ(ScheduleAt(kRows, 99)->event, 0);
  EXPECT_EQ(ScheduleAt(kRows, 100)->event, 1);
  EXPECT_EQ(ScheduleAt(kRows, 499)->event, 2);
  EXPECT_EQ(ScheduleAt(kRows, 500), nullptr);
  EXPECT_EQ(ScheduleAt(kRows, -1), nullptr);
}

// The colour of the last draw of the enemy's slot.
uint32_t BodyColour(const std::vector<plat::RecordingSpriteBatch::Call>& draws) {
  // The shadow is drawn before the body, so the last call is the body's. With no draws the result
  // is 0, which differs from the colours expected below.
  return draws.empty() ? 0u : draws.back().argb;
}

TEST_F(EnemyMTest, ColourByStateAndTheHitFlashShowsOnce) {
  EnemyM* e = Make(105, 320.0f, 240.0f);
  e->speed = 0.0f;
  e->brightness = 200;
  e->alpha = 128;
  Frame();
  // Alpha 128 is 0x80 and brightness 200 is 0xC8, used for red, green and blue alike.
  EXPECT_EQ(BodyColour(Draws()), 0x80C8C8C8u);
  e->state = STATE_HIT;  // hit after the enemy's update
  DrawOnlyFrame();
  EXPECT_EQ(BodyColour(Draws()), 0xFFFF0000u);
  // This hit has already been drawn once, so the update clears it and the draw goes back to the
  // normal colour without a second flash.
  Frame();
  EXPECT_EQ(BodyColour(Draws()), 0x80C8C8C8u);
  e->state = STATE_HIT;  // hit before the enemy's update: its update still sees it, the draw shows it
  Frame();
  EXPECT_EQ(e->state, STATE_NORMAL);
  EXPECT_EQ(BodyColour(Draws()), 0xFFFF0000u);
  Frame();
  EXPECT_EQ(BodyColour(Draws()), 0x80C8C8C8u);
  // Burning is red at full alpha too; the enemy's own alpha of 128 does not show.
  e->state = STATE_BURNING;
  DrawOnlyFrame();
  EXPECT_EQ(BodyColour(Draws()), 0xFFFF0000u);
  e->state = STATE_NO_CONTACT;
  DrawOnlyFrame();
  EXPECT_EQ(BodyColour(Draws()), 0xFFC8C8C8u);  // alpha ignored outside the normal state
}

TEST_F(EnemyMTest, HitFlashStateDoesNotDependOnTheDrawPass) {
  // Two identical enemies, one world drawn every frame and one never: a hit
  // landing before and after the enemy's update leaves the same states.
  std::vector<int32_t> statesByRun[2];
  for (int run = 0; run < 2; ++run) {
    Reset();
    EnemyM* e = Make(105, 320.0f, 240.0f);
    e->speed = 0.0f;
    e->hp = e->maxHp = 100.0f;
    for (int f = 0; f < 6; ++f) {
      // Set before the frame, so each hit meets an update in both runs, and in the second run no
      // draw follows it.
      if (f == 1 || f == 4) e->state = STATE_HIT;  // between frames
      Frame(run == 0);
      statesByRun[run].push_back(e->state);
    }
  }
  // If drawing cleared or prolonged the hit state, the run without draws would end up with other
  // states.
  EXPECT_EQ(statesByRun[0], statesByRun[1]);
  for (int32_t s : statesByRun[0]) EXPECT_EQ(s, STATE_NORMAL);
}

TEST_F(EnemyMTest, ShadowTable) {
  struct Row {
    float mode;
    int32_t kind;
    float sx;
    int draws;  // shadow + body
    float t11, t31, t32;  // the shadow's transform
    // Positions are given before the transform scales them, so the place on screen is position
    // times t11. For mode 99 at scale 2, 54 * 2 = 108 and 29 * 2 = 58, which is the enemy's (100,
    // 50) moved by 8 each way.
    float px, py;         // the shadow's position
  };
  // x 100, y 50, angle 0: R only shows in the translation, which is 0 at angle 0.
  const Row rows[] = {
      {0.0f, 105, 1.0f, 1, 0, 0, 0, 0, 0},
      {99.0f, 105, 2.0f, 2, 2.0f, 0, 0, 54.0f, 29.0f},
      {123.0f, 105, 2.0f, 2, 1.0f, 0, 0, 82.0f, 57.0f},
      {8.0f, 105, 2.0f, 2, 1.0f, 0, 0, 260.0f, 50.0f},
      {77.0f, 105, 2.0f, 2, 0.5f, 0, 0, 308.0f, 144.0f},
      {3.0f, TK_FAR_SHADOW, 2.0f, 2, 1.0f, 0, 0, 350.0f, 125.0f},
      {3.0f, 105, 2.0f, 2, 2.0f, 0, 0, 66.0f, 29.0f},
      {3.0f, 105, 1.0f, 2, 0.85f, 0, 0, 145.882355f, 87.0588226f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << " kind " << r.kind << " sx " << r.sx);
    Reset();
    EnemyM* e = Make(r.kind, 100.0f, 50.0f);
    e->shadowMode = r.mode;
    e->scaleX = e->scaleY = r.sx;
    DrawOnlyFrame();
    const auto draws = Draws();
    ASSERT_EQ(static_cast<int>(draws.size()), r.draws);
    // Mode 0 has no shadow, so draws[1] does not exist for it.
    if (r.draws < 2) continue;
    EXPECT_EQ(draws[0].argb, 0x40000000u);
    EXPECT_FLOAT_EQ(draws[0].transform._11, r.t11);
    EXPECT_FLOAT_EQ(draws[0].position.x, r.px);
    EXPECT_FLOAT_EQ(draws[0].position.y, r.py);
    EXPECT_FLOAT_EQ(draws[1].transform._11, r.sx);
    // The body's x is divided by its scale as well, so that it lands back on 100 once scaled.
    EXPECT_FLOAT_EQ(draws[1].position.x, 100.0f / r.sx);
  }
}

TEST_F(EnemyMTest, EntryGlowByScale) {
  struct Row {
    float sx;
    uint32_t alpha;
    float scale;
  };
  // Between the first two rows the glow fades and shrinks as the scale rises from 0.1 to 0.5.
  // Between 1 and 2 it brightens and grows, and the scale of 1 already belongs to that second
  // course.
  const Row rows[] = {{0.5f, 130, 5.0f}, {0.0f + 0.1f, 230, 8.2f}, {1.0f, 36, 2.5f}, {2.0f, 136, 3.5f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.sx);
    Reset();
    EnemyM* e = Make(105, 100.0f, 50.0f);
    e->state = STATE_ENTERING_GLOW;
    e->scaleX = e->scaleY = r.sx;
    // Draws without an update, so the state and scale set above are what the draw sees.
    DrawOnlyFrame();
    const auto draws = Draws();
    // The body comes first and the glow lies over it.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].src.left, 128);
    EXPECT_EQ(draws[1].src.top, 192);
    EXPECT_EQ(draws[1].argb, (r.alpha << 24) | 0xFFFFFFu);
    // Rotation by sx + 0.57 under scale g: _11 = g cos(sx + 0.57).
    EXPECT_NEAR(draws[1].transform._11, r.scale * std::cos(r.sx + 0.57f), 1e-4);
  }
}

TEST_F(EnemyMTest, ZeroScaleDrawsNothing) {
  EnemyM* e = Make(105, 100.0f, 50.0f);
  // Mode 3 would normally add a shadow, so the empty result covers both draws. Positions are
  // divided by the scale, and a scale of 0 must not get that far.
  e->shadowMode = 3.0f;
  e->scaleX = e->scaleY = 0.0f;
  DrawOnlyFrame();
  EXPECT_TRUE(Draws().empty());
}

}  // namespace
}  // namespace large_test

namespace large_test {
namespace {

TEST_F(EnemyMTest, RowHooksLeaveTrailsInStageThreeAndMoveTheDrawCentre) {
  g_stageNo = STAGE_3;
  EnemyM* e = Make(TK_HOOKED, 100.0f, 50.0f);
  // Stage 3 gives a new enemy shadow mode 3, which would add a second draw to the one counted
  // below.
  e->shadowMode = 0.0f;
  Frame();
  Frame();
  // The trail hook runs once per frame.
  EXPECT_EQ(g_hookLog, "tt");
  const auto draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_FLOAT_EQ(draws[0].centre.x, 24.0f);
  EXPECT_FLOAT_EQ(draws[0].centre.y, 104.0f);
  // The stage is read on each update, so an enemy made in stage 3 stops leaving trails at once
  // when the stage changes.
  g_stageNo = STAGE_1;
  Frame();
  EXPECT_EQ(g_hookLog, "tt");  // no trail outside stage 3
}

TEST_F(EnemyMTest, PushedOnlyKindIsNotCarriedByTheStageFourScroll) {
  g_stageNo = STAGE_4;
  g_scrollX = 50.0f;
  // Needed for the stage 4 step to run, but placed away from the stops at 256 and 384 so that it
  // pushes neither enemy.
  TaskNew<StandInShip>(0.652f, 100.0f, 400.0f);
  EnemyM* pushed = Make(TK_PUSHED, 400.0f, 100.0f);
  EnemyM* carried = Make(TK_PLAIN, 400.0f, 100.0f);
  for (EnemyM* e : {pushed, carried}) {
    e->speed = 0.0f;
    e->homeX = 400.0f;
  }
  Frame();
  EXPECT_EQ(pushed->x, 400.0f);
  // homeX 400 + scroll 50, while the pushed kind ignores both.
  EXPECT_EQ(carried->x, 450.0f);
}

}  // namespace
}  // namespace large_test
