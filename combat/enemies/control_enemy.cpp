// The enemy spawner: the script loader and parser, the spawn loop by
// frame, the spawn table and the boss request; and the enemy factory.
#include "combat/enemies/control_enemy.h"

#include <cstdio>
#include <vector>

#include "combat/bosses/boss7.h"
#include "combat/enemies/caution.h"
#include "combat/enemies/enemy.h"
#include "combat/large/enemy_m.h"
#include "combat/large/kinds.h"
#include "combat/player/score.h"
#include "core/data/read.h"
#include "core/tasks/find.h"
#include "core/state/globals.h"
#include "platform/system.h"

namespace {

// --- The bosses built ---------------------------------------------------------

// The final boss is its own class; every other boss is a large-enemy kind.
inline constexpr int32_t kFinalBossKind = KIND_FINAL_BOSS;

// Both SpawnBoss and RequestBoss ask this, so a kind missing from the large-enemy table makes no
// task and does not use up the request.
bool BossBuilt(int32_t kind) { return kind == kFinalBossKind || FindLargeKind(kind) != nullptr; }

// --- Load failures -----------------------------------------------------------

inline constexpr char kCaption[] = "確認";

// The format must hold exactly one %s, for the path. Text beyond 511 bytes is cut, and the buffer
// stays terminated.
void Box(const char* format, const char* path) {
  char text[512];
  std::snprintf(text, sizeof text, format, path);
  plat::ShowMessageBox(text, kCaption);
}

// --- The spawn table -----------------------------------------------------------

// Rows tested in order; stage 0 holds on every stage.
struct RouteRow {
  // Both ends of the kind range are inclusive.
  int32_t first;
  int32_t last;
  int32_t stage;
  SpawnRoute route;
};
constexpr RouteRow kRoutes[] = {
    {300, 300, 0, {SPAWN_ENEMY, 0.31f, false}},
    {301, 301, 0, {SPAWN_ENEMY, 0.32f, false}},
    {302, 302, 0, {SPAWN_ENEMY, 0.33f, false}},
    {303, 303, 0, {SPAWN_ENEMY, 0.34f, false}},
    {304, 304, 0, {SPAWN_ENEMY, 0.301f, false}},
    {305, 305, 0, {SPAWN_ENEMY, 0.31f, false}},
    {306, 306, 0, {SPAWN_ENEMY, 0.32f, false}},
    {310, 310, 0, {SPAWN_ENEMY, 0.691f, false}},
    {315, 315, 0, {SPAWN_ENEMY, 0.691f, false}},
    {313, 313, 0, {SPAWN_ENEMY, 0.7f, false}},
    {102, 102, 0, {SPAWN_ENEMY_M, 0.45f, true}},
    {90, 149, 0, {SPAWN_ENEMY_M, 0.65f, true}},
    {150, 190, 0, {SPAWN_ENEMY_M, 0.45f, true}},
    {72, 72, 0, {SPAWN_CAUTION, kCautionPriority, false}},
    {50, 79, 0, {SPAWN_CAUTION, kCautionPriority, true}},
    {30, 40, 0, {SPAWN_ENEMY, 0.48f, true}},
    {87, 87, 0, {SPAWN_ENEMY, 0.69f, false}},
    {84, 84, STAGE_3, {SPAWN_ENEMY, 0.36f, false}},
    {84, 84, 0, {SPAWN_ENEMY, 0.4f, false}},
    {80, 89, 0, {SPAWN_ENEMY, 0.4f, true}},
    {600, 700, 0, {SPAWN_ENEMY, 0.49f, false}},
    {11, 11, 0, {SPAWN_ENEMY, 0.65f, false}},
    {14, 14, 0, {SPAWN_ENEMY, 0.65f, false}},
};
// Taken by kinds that no row covers: kind 12, for example, becomes a counted enemy at priority
// 0.65.
constexpr SpawnRoute kRouteOther{SPAWN_ENEMY, 0.65f, true};

// Enemies enter 16 px above their record, large ones 64 px.
inline constexpr float kEnemyLift = 16.0f;
inline constexpr float kEnemyMLift = 64.0f;

// --- The boss request ---------------------------------------------------------

enum class BossWhen : uint8_t { Always, FrameBelow5000, FrameFrom5000, Easy, NotEasy };
// One boss request: the stage and condition it needs, the phase it leaves behind, and the first
// count entries of pieces to make. A request with more than seven pieces needs a larger array
// here.
struct BossRow {
  int32_t stage;
  BossWhen when;
  int32_t phaseAfter;
  bool phaseFirst;  // the phase is set before the boss is made
  int32_t count;
  BossPiece pieces[7];
};
inline constexpr uint32_t kStage3BossFrame = 5000;
// The conditions of rows sharing a stage exclude each other, so at most one row holds at a time.
// Stage 3 has two bosses: before frame 5000 the seven-piece one returns the phase to PHASE_PLAY,
// so the script goes on spawning beside it; from 5000 the second one sets PHASE_BOSS, which stops
// the script.
constexpr BossRow kBosses[] = {
    {STAGE_1, BossWhen::Always, PHASE_BOSS, false, 3,
     {{10001, 320, -96, 0, 0.422f}, {1001, 368, -108, 0, 0.421f}, {1000, 272, -108, 0, 0.421f}}},
    {STAGE_2, BossWhen::Always, PHASE_BOSS, false, 1, {{10002, 420, -128, 0, 0.45f}}},
    {STAGE_3, BossWhen::FrameBelow5000, PHASE_PLAY, false, 7,
     {{10003, 520, 480, 0, 0.367f},
      {1020, 520, 480, 1, 0.366f},
      {1020, 520, 480, 2, 0.365f},
      {1020, 520, 480, 3, 0.364f},
      {1020, 520, 480, 4, 0.363f},
      {1020, 520, 480, 5, 0.362f},
      {1020, 520, 480, 6, 0.361f}}},
    {STAGE_3, BossWhen::FrameFrom5000, PHASE_BOSS, false, 1, {{10004, 320, -500, 0, 0.461f}}},
    {STAGE_4, BossWhen::Always, PHASE_BOSS, true, 1, {{10005, 320, 800, 0, 0.702f}}},
    {STAGE_5, BossWhen::Easy, PHASE_BOSS, true, 1, {{10006, 320, -96, 0, 0.49f}}},
    {STAGE_5, BossWhen::NotEasy, PHASE_BOSS, true, 1, {{10007, 120, -96, 0, 0.59f}}},
    {STAGE_7, BossWhen::Always, PHASE_BOSS, false, 1, {{kFinalBossKind, 320, 240, 0, 0.47f}}},
};

bool Holds(BossWhen when) {
  switch (when) {
    case BossWhen::Always:
      return true;
    case BossWhen::FrameBelow5000:
      return g_stageFrame < kStage3BossFrame;
    case BossWhen::FrameFrom5000:
      return g_stageFrame >= kStage3BossFrame;
    case BossWhen::Easy:
      return g_difficulty == DIFF_EASY;
    case BossWhen::NotEasy:
      return g_difficulty != DIFF_EASY;
  }
  return false;
}

bool SpawnPhase(int32_t phase) {
  return phase == PHASE_PLAY || phase == PHASE_IDLE || phase == PHASE_NO_CONTROL || phase == PHASE_WARNING;
}

}  // namespace

// --- The makers ----------------------------------------------------------------

TaskEx* SpawnEnemy(float priority, int32_t kind, float x, float y, float angle) {
  return TaskNew<Enemy>(priority, kind, x, y, angle);
}

TaskEx* SpawnEnemyM(float priority, int32_t kind, float x, float y, int32_t link) {
  return TaskNew<EnemyM>(priority, kind, x, y, link);
}

// Returns null for a kind that is not built, so a caller using the result must check it.
TaskEx* SpawnBoss(float priority, int32_t kind, float x, float y, int32_t link) {
  if (!BossBuilt(kind)) return nullptr;
  if (kind == kFinalBossKind) return TaskNew<EnemyBOSS>(priority, kind, x, y, link);
  return TaskNew<EnemyM>(priority, kind, x, y, link);
}

// The pieces handed back are those of the constant table, not built per call. A stage without a
// matching row gives an empty request, which RequestBoss leaves pending.
BossRequest BossRequestNow() {
  for (const BossRow& row : kBosses) {
    if (row.stage == g_stageNo && Holds(row.when)) return {row.phaseAfter, row.phaseFirst, row.count, row.pieces};
  }
  return {};
}

// Kind 84 on stage 3 gives priority 0.36, on other stages 0.4, both uncounted; kind 85 falls
// through to the 80 to 89 row and is counted.
SpawnRoute RouteOf(int32_t kind, int32_t stageNo) {
  for (const RouteRow& row : kRoutes) {
    if (kind >= row.first && kind <= row.last && (row.stage == 0 || row.stage == stageNo)) return row.route;
  }
  return kRouteOther;
}

// --- ControlEnemy ----------------------------------------------------------------

ControlEnemy::ControlEnemy(int32_t scriptNo) noexcept {
  type = TASK_CONTROL_ENEMY;
  state = STATE_NORMAL;
  counter = 0;
  g_stageNo = scriptNo;
  const char* path = ScriptPath(scriptNo);
  // A null path skips loading and is no error. A failed load sets MODE_LOAD_ERROR, which makes
  // Update return at once.
  if (path != nullptr && LoadScript(path) == 0) g_gameMode = MODE_LOAD_ERROR;
}

// Returns 0 for a failure that must stop the game mode and 1 otherwise. An empty file shows a
// message but still returns 1, leaving a stage with no records. The count is cleared first, so no
// failure path leaves old records readable.
int32_t ControlEnemy::LoadScript(const char* path) {
  valueCount = 0;
  script[0] = 0;
  std::vector<uint8_t> bytes;
  if (!ReadScrambledFile(path, kScriptReadLimit, bytes)) {
    Box("[%s]のロードに失敗", path);
    return 0;
  }
  if (bytes.empty()) {
    plat::ShowMessageBox("ファイルサイズ０バイト", kCaption);
    return 1;
  }
  if (bytes.size() > static_cast<size_t>(kScriptMaxBytes)) {
    plat::ShowMessageBox("スクリプトデータオーバフロウ", kCaption);
    return 0;
  }
  valueCount = ParseScript(bytes.data(), static_cast<int32_t>(bytes.size()), script, kScriptValues);
  return 1;
}

void ControlEnemy::Update() {
  if (g_gameMode == MODE_PAUSED || g_gameMode == MODE_LOAD_ERROR) return;
  if (g_stagePhase == PHASE_BOSS) return;
  if (g_stagePhase == PHASE_BOSS_REQUEST) {
    RequestBoss();
    return;
  }
  if (!SpawnPhase(g_stagePhase)) return;
  // Only whole records are read.
  const int32_t end = valueCount / 4 * 4;
  uint32_t frame = g_stageFrame;
  // counter is the index of the next unread value and moves four per record. Records must be in
  // frame order: with frames 100, 100 and 120, both first ones spawn at 100 and the third waits.
  // The match is exact, so a record whose frame goes by while spawning is off stays unread and
  // holds back those behind it.
  while (counter >= 0 && counter < end && static_cast<uint32_t>(script[counter]) == frame) {
    const ScriptRecord r{script[counter], script[counter + 1], script[counter + 2], script[counter + 3]};
    frame = static_cast<uint32_t>(r.frame);
    counter += 4;
    const SpawnRoute route = RouteOf(r.kind, g_stageNo);
    const float x = static_cast<float>(r.x);
    const float y = static_cast<float>(r.y);
    switch (route.cls) {
      case SPAWN_ENEMY:
        SpawnEnemy(route.priority, r.kind, x, y - kEnemyLift, 0.0f);
        break;
      case SPAWN_ENEMY_M:
        SpawnEnemyM(route.priority, r.kind, x, y - kEnemyMLift, 0);
        break;
      case SPAWN_CAUTION:
        // The sign gets the script's raw integers without a lift, since Caution adds its own
        // offset for the edge.
        TaskNew<Caution>(route.priority, r.kind, r.x, r.y);
        break;
    }
    // A counted caution is counted when its sign appears; the enemy it brings in later comes
    // through SpawnEnemy, which does not count.
    if (route.counted) CountStat(STAT_APPEARED);
  }
}

// Update calls this each time it runs in PHASE_BOSS_REQUEST, so a request that cannot be met is
// tried again. Only the first piece's kind is checked beforehand; a later piece of an unbuilt kind
// is simply not made.
void ControlEnemy::RequestBoss() {
  const BossRequest request = BossRequestNow();
  // No boss, or one not in the game yet: nothing, and the request stands.
  if (request.count == 0 || !BossBuilt(request.pieces[0].kind)) return;
  // With phaseFirst the boss constructors already see the new phase; otherwise they run while
  // PHASE_BOSS_REQUEST still stands.
  if (request.phaseFirst) g_stagePhase = request.phaseAfter;
  for (int32_t i = 0; i < request.count; ++i) {
    const BossPiece& p = request.pieces[i];
    SpawnBoss(p.priority, p.kind, p.x, p.y, p.link);
  }
  // Leaving PHASE_BOSS_REQUEST ends the request; without this, rows that do not set the phase
  // first would make their boss again on every update.
  g_stagePhase = request.phaseAfter;
}

void ControlEnemy::Draw(SpriteBatch*) {}
