#include "combat/enemies/control_enemy.h"

EnemyFactory DefaultEnemyFactory() { return EnemyFactory{}; }
EnemyFactory g_enemyFactory = DefaultEnemyFactory();

SpawnRoute RouteOf(int32_t, int32_t) { return SpawnRoute{}; }
TaskEx* SpawnEnemy(float, int32_t, float, float, float) { return nullptr; }
TaskEx* SpawnEnemyM(float, int32_t, float, float, int32_t) { return nullptr; }
TaskEx* SpawnBoss(float, int32_t, float, float, int32_t) { return nullptr; }

ControlEnemy::ControlEnemy(int32_t) noexcept { type = TASK_CONTROL_ENEMY; }
void ControlEnemy::Update() {}
void ControlEnemy::Draw(SpriteBatch*) {}
int32_t ControlEnemy::LoadScript(const char*) { return 0; }
void ControlEnemy::RequestBoss() {}
const char* ScriptPath(int32_t) { return nullptr; }
int32_t ParseScript(const uint8_t*, int32_t, int32_t*, int32_t) { return 0; }
