// Shared set-up of the large-enemy tests: the fresh state of every test
// (a stand-in scene at the list head), rand() seeded, and a few finders.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "combat/enemies/control_enemy.h"
#include "combat/enemies/explosion.h"
#include "combat/large/enemy_m.h"
#include "combat/large/kinds.h"
#include "combat/player/player.h"
#include "core/data/sheets/bosses.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "core/text/message.h"
#include "platform/audio.h"
#include "platform/doubles/doubles.h"
#include "tests/support/fresh_state.h"

namespace large_test {

// A ship that only sits where the test puts it (its class is not read by
// the code under test unless a body touches it).
class StandInShip : public TaskEx {
 public:
  StandInShip(float px, float py) noexcept {
    type = TASK_PLAYER;
    x = px;
    y = py;
    hitW = hitH = 4.0f;
  }
  void Update() override {}
  void Draw(SpriteBatch*) override {}
};

// Kinds kept for the tests (no game row), each with one of the shared rules.
enum TestKind : int32_t {
  TK_PLAIN = KIND_TEST_FIRST,  // no row: the plain enemy
  TK_BOSS,         // a boss: multiplier, gauge, halts while burning, stays, time-out to 1 hp
  TK_PART,         // a boss part: stays on any screen, nothing else
  TK_ERASER,       // erases touching bullets
  TK_SHIELD,       // erases while hp > 1000
  TK_STAGE6_FIXED,
  TK_STAYS_STAGE6,
  TK_WRECK,        // 9999 / 9999, animBase 4
  TK_WRECK_DIMMED, // 9999 / 9999, animBase 1, grey 224, a picture
  TK_NO_FLASH,
  TK_HOOKED,       // records its death, trail and pivot hooks
  TK_BURN_HOOK,    // burns below a tenth, intangible below 16 hp
  TK_FAR_SHADOW,
  TK_PUSHED,       // stage 4: pushed by the ship only
  TK_UNUSED = KIND_TEST_LAST,  // no row either
};

// What the hooks of TK_HOOKED saw, in order ('b'onus, b'l'ast, 'a'fter, 't'rail).
inline std::string g_hookLog;
inline void LogBonus(EnemyM&) { g_hookLog += 'b'; }
inline void LogBlast(EnemyM& e) {
  g_hookLog += 'l';
  TaskNew<Explosion>(0.45f, EXPLOSION_SMALL, e.x - 16.0f, e.y, 1.5f, 1.5f);
}
inline void LogAfter(EnemyM&) { g_hookLog += 'a'; }
inline void LogTrail(EnemyM&) { g_hookLog += 't'; }
inline void FixedPivot(const EnemyM&, float* cx, float* cy) {
  *cx = 24.0f;
  *cy = 104.0f;
}
inline bool AlwaysErases(const EnemyM&) { return true; }
inline bool ErasesWhileShielded(const EnemyM& e) { return e.hp > 1000.0f; }
inline bool BurnByATenth(EnemyM& e) {
  if (e.hp < 16.0f) {
    e.state = STATE_NORMAL;
    e.type = TASK_ENEMY_INTANGIBLE;
    return false;
  }
  e.BurnStep(10, 1.0f, false);
  return false;
}

inline constexpr WreckRow kTestWreck{9999.0f, 9999.0f, 4};
inline constexpr WreckRow kTestWreckDimmed{9999.0f, 9999.0f, 1, 224, &sheets::boss1::kLeftPieceWreck1000};

inline constexpr LargeKindRow kTestKinds[] = {
    {.first = TK_BOSS, .last = TK_BOSS, .flags = KIND_BOSS | KIND_GAUGED | KIND_BURN_HALTS | KIND_STAYS,
     .timeOut = TimeOutToOneHp},
    {.first = TK_PART, .last = TK_PART, .flags = KIND_STAYS},
    {.first = TK_ERASER, .last = TK_ERASER, .erasesBullets = AlwaysErases},
    {.first = TK_SHIELD, .last = TK_SHIELD, .erasesBullets = ErasesWhileShielded},
    {.first = TK_STAGE6_FIXED, .last = TK_STAGE6_FIXED, .flags = KIND_STAGE6_FIXED},
    {.first = TK_STAYS_STAGE6, .last = TK_STAYS_STAGE6, .flags = KIND_STAYS_STAGE6},
    {.first = TK_WRECK, .last = TK_WRECK, .wreck = &kTestWreck},
    {.first = TK_WRECK_DIMMED, .last = TK_WRECK_DIMMED, .wreck = &kTestWreckDimmed},
    {.first = TK_NO_FLASH, .last = TK_NO_FLASH, .flags = KIND_NO_FLASH},
    {.first = TK_HOOKED, .last = TK_HOOKED, .deathBonus = LogBonus, .deathBlast = LogBlast,
     .afterDeath = LogAfter, .trail = LogTrail, .drawPivot = FixedPivot},
    {.first = TK_BURN_HOOK, .last = TK_BURN_HOOK, .burn = BurnByATenth},
    {.first = TK_FAR_SHADOW, .last = TK_FAR_SHADOW, .flags = KIND_FAR_SHADOW},
    {.first = TK_PUSHED, .last = TK_PUSHED, .flags = KIND_PUSHED_ONLY},
};

inline const LargeKindRow* TestRowOf(int32_t kind) {
  for (const LargeKindRow& row : kTestKinds) {
    if (row.first == kind) return &row;
  }
  return nullptr;
}

// An EnemyM of a test kind, updated and drawn by its test row.
class TestKindEnemy : public EnemyM {
 public:
  TestKindEnemy(int32_t kind, float x, float y, int32_t link) noexcept
      : EnemyM(*TestRowOf(kind), kind, x, y, link) {}
  void Update() override { UpdateWith(*TestRowOf(kind)); }
  void Draw(SpriteBatch* sprite) override { DrawWith(sprite, *TestRowOf(kind)); }
};

class LargeTest : public support::FreshTasks {
 protected:
  // The list is headed by a stand-in for the scene task, as in the game (a
  // list head that deletes itself ends the pass early, which no enemy of a
  // real scene meets).
  LargeTest() : FreshTasks(TASK_SCENE) {}
  void SetUp() override {
    FreshTasks::SetUp();
    std::srand(7);
    g_hookLog.clear();
  }
  // A fresh task list headed by the scene.
  void Reset() { ResetTasks(); }

  // The stage's boss request as the spawner carries it out (a spawner
  // without a script, gone again at once); the phase it leaves.
  static int32_t RequestBoss(int32_t stage) {
    auto* spawner = TaskNew<ControlEnemy>(0.1f, 0);
    EXPECT_NE(spawner, nullptr);
    if (spawner == nullptr) return g_stagePhase;
    g_stageNo = stage;  // the spawner's constructor takes the stage of its script
    g_stagePhase = PHASE_BOSS_REQUEST;
    spawner->RequestBoss();
    spawner->Delete();
    return g_stagePhase;
  }

  // A real ship (bullets and items read it as one) that takes any number of
  // ordinary bullets.
  static Player* Ship(float px, float py) {
    Player* p = TaskNew<Player>(kPlayerPriority, px, py, 4.0f, 255u, PLAYER_START_SCENE, 0, SHIP_NORMAL);
    EXPECT_NE(p, nullptr);
    if (p == nullptr) return nullptr;
    p->x = px;
    p->y = py;
    p->hitW = p->hitH = 4.0f;
    p->state = STATE_NORMAL;
    p->shieldCount = 100000;
    return p;
  }

  EnemyM* Make(int32_t kind, float x, float y, float priority = 0.5f, int32_t link = 0) {
    EnemyM* e = TestRowOf(kind) != nullptr ? TaskNew<TestKindEnemy>(priority, kind, x, y, link)
                                           : TaskNew<EnemyM>(priority, kind, x, y, link);
    EXPECT_NE(e, nullptr);
    return e;
  }

  // The row a task of this kind runs by: its test row, or the game's.
  static const LargeKindRow& RowFor(int32_t kind) {
    const LargeKindRow* row = TestRowOf(kind);
    return row != nullptr ? *row : LargeKindOf(kind);
  }
  static void Die(EnemyM* e) { e->Die(RowFor(e->kind)); }

  void Frame(bool draw = true) {
    TaskRunAll();
    recorder.Clear();
    if (draw) TaskDrawAll(&recorder);
  }
  void DrawOnlyFrame() { DrawOnly(); }
  std::vector<plat::RecordingSpriteBatch::Call> Draws() const {
    std::vector<plat::RecordingSpriteBatch::Call> out;
    for (const auto& c : recorder.Draws()) {
      if (c.kind == plat::RecordingSpriteBatch::CallKind::Draw) out.push_back(c);
    }
    return out;
  }

  // The texts of the pop-ups alive now.
  static std::vector<std::string> PopUps() {
    std::vector<std::string> out;
    const uint32_t n = TaskCount(TASK_NONE);
    for (uint32_t i = 0; i < n; ++i) {
      auto* m = dynamic_cast<message*>(TaskFind(TASK_NONE, static_cast<int32_t>(i)));
      if (m != nullptr) out.emplace_back(m->text);
    }
    return out;
  }
  static int CountKind(int32_t type, int32_t kind) {
    int n = 0;
    for (const TaskDumpRow& r : TaskDump()) n += r.alive && r.type == type && r.kind == kind;
    return n;
  }
  static int CountType(int32_t type) { return static_cast<int>(TaskCount(type)); }
};

}  // namespace large_test
