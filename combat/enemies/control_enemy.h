// The enemy spawner: one task per scene that reads the scene's enemy script
// (DATA/script/*.kscr) and, every frame, creates the enemies whose scripted
// frame equals g_stageFrame; on the director's boss request it brings the
// stage boss.
//
// Every enemy the spawner, the warning signs and the boss request create
// goes through the spawn functions below.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/tasks/task.h"

// One script record: the frame, the kind, the entry point.
struct ScriptRecord {
  int32_t frame = 0;
  int32_t kind = 0;
  int32_t x = 0;
  int32_t y = 0;
};

inline constexpr int32_t kScriptValues = 12000;  // parsed values, the closing 0 included
inline constexpr int32_t kScriptMaxBytes = 12000;
// The most a script file is read of: a longer file is not read at all and
// fails its load; one up to this size but over kScriptMaxBytes is read and
// refused as an overflow.
inline constexpr size_t kScriptReadLimit = 256 * 1024;
inline constexpr float kControlEnemyPriority = 0.9f;

// The class a script kind is made as.
enum SpawnClass : int32_t {
  SPAWN_ENEMY = 0,
  SPAWN_ENEMY_M = 1,
  SPAWN_CAUTION = 2,
};

// One row of the spawn table's result for a kind.
struct SpawnRoute {
  SpawnClass cls = SPAWN_ENEMY;
  float priority = 0.65f;
  bool counted = true;  // Score::Count(STAT_APPEARED)
};
// The spawn table: the route of a kind on a stage.
SpawnRoute RouteOf(int32_t kind, int32_t stageNo);

// The boss a stage's request brings, by the stage and the moment: its
// pieces in order of creation, the phase after the request, and whether
// that phase is set before the pieces are made.
struct BossPiece {
  int32_t kind;
  float x;
  float y;
  int32_t link;
  float priority;
};
struct BossRequest {
  int32_t phaseAfter = 0;
  bool phaseFirst = false;
  int32_t count = 0;
  const BossPiece* pieces = nullptr;
};
// The request of g_stageNo at g_stageFrame on g_difficulty; count 0 for a
// stage without a boss.
BossRequest BossRequestNow();

// Every enemy the spawner, the warning signs and the boss request create is
// made by these, the one place that knows which class makes which kind.
// Each returns the new task, or null (arena full, or a class not in the game
// yet).
TaskEx* SpawnEnemy(float priority, int32_t kind, float x, float y, float angle);
TaskEx* SpawnEnemyM(float priority, int32_t kind, float x, float y, int32_t link);
TaskEx* SpawnBoss(float priority, int32_t kind, float x, float y, int32_t link);

class ControlEnemy : public TaskEx {
 public:
  // Loads the script of scriptNo (1-8 and 103; other numbers: empty) and
  // stores scriptNo into g_stageNo.
  explicit ControlEnemy(int32_t scriptNo) noexcept;

  void Update() override;
  void Draw(SpriteBatch* sprite) override;

  // 1 on success, 0 after a failure box.
  int32_t LoadScript(const char* path);
  // The request of the current g_stageNo.
  void RequestBoss();

  // counter: the cursor, the index into script of the next record.
  int32_t script[kScriptValues] = {};
  int32_t valueCount = 0;  // values parsed, the closing 0 not included
};

// The script of scriptNo's file name; null for a number without a script.
const char* ScriptPath(int32_t scriptNo);
// Parses de-scrambled script bytes into out (room for capacity values, the
// closing 0 included); returns the number of values parsed before the
// closing 0.
int32_t ParseScript(const uint8_t* bytes, int32_t size, int32_t* out, int32_t capacity);
