// The kind table of EnemyM: one row per kind (or run of kinds) with the
// constructor values and creations (init), the per-frame behaviour (behave)
// and every rule that the shared update, death and draw apply to the kind:
// flags, its wreck, and the hooks for what only a few kinds do. Each kind
// file exports its rows (kinds_medium.h, kinds_ground.h, kinds_chain.h,
// combat/bosses/boss<n>.h) and
// kinds.cpp lists them. A kind without a row is the plain enemy: it takes
// the defaults and falls by speed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/data/sheets/sheet.h"

class EnemyM;
class LargeEnemy;
class SpriteBatch;

enum class KindFlow { Continue, EndUpdate };

// What a death leaves behind instead of deleting the task.
struct WreckRow {
  float hp;
  float maxHp;
  int32_t animBase;
  int32_t brightness = -1;                    // -1: kept
  const sheets::Region* picture = nullptr;  // cell 0 becomes srcRect; null: kept
};

// The rules a row switches on.
enum LargeKindFlag : uint32_t {
  // The death makes no white flash.
  KIND_NO_FLASH = 1u << 0,
  // A boss: its death takes the boss multiplier and sets PHASE_BOSS_DESTROYED.
  KIND_BOSS = 1u << 1,
  // Drives the boss gauge (LifeBar).
  KIND_GAUGED = 1u << 2,
  // Ends its update while it burns: no behaviour, fire or tail.
  KIND_BURN_HALTS = 1u << 3,
  // Stage 4: never carried by the scroll, always pushed by the ship.
  KIND_PUSHED_ONLY = 1u << 4,
  // Stage 6: the scroll does not rebuild x.
  KIND_STAGE6_FIXED = 1u << 5,
  // Never removed off screen (boss bodies and parts).
  KIND_STAYS = 1u << 6,
  // Stage 6: never removed off screen.
  KIND_STAYS_STAGE6 = 1u << 7,
  // Shadow of the large scales (sx >= 1.5) halved and far off (+300, +100).
  KIND_FAR_SHADOW = 1u << 8,
  // Flies through map walls (kinds 98, 99, 155, 156, 10006).
  KIND_PASSES_WALLS = 1u << 9,
  // Flies through map walls in stages 5 and 6 (kinds 103, 104, 1050, 1051,
  // 1053, 1070-1073, 10008).
  KIND_PASSES_WALLS_STAGES56 = 1u << 10,
  // A solid scenery object it runs into takes 1200 hit points from it and
  // counts towards the stage's special bonus (kind 10005).
  KIND_WORN_BY_SCENERY = 1u << 11,
  // Drawn with its alpha in every state, not only in the normal one (a ship
  // that is translucent all its life).
  KIND_KEEPS_ALPHA = 1u << 12,
};

struct LargeKindRow {
  int32_t first;  // kinds first..last
  int32_t last;
  void (*init)(EnemyM& enemy) = nullptr;        // null: the plain enemy's values
  KindFlow (*behave)(EnemyM& enemy) = nullptr;  // null: falls by speed
  uint32_t flags = 0;
  const WreckRow* wreck = nullptr;  // null: the death deletes the task

  // Contact: whether it erases the enemy shots touching it now (null: never).
  bool (*erasesBullets)(const EnemyM& enemy) = nullptr;
  // Death, first step: a special bonus (null: none).
  void (*deathBonus)(EnemyM& enemy) = nullptr;
  // Death, the explosions (null: the flash unless KIND_NO_FLASH, and the
  // five explosions at 0.651).
  void (*deathBlast)(EnemyM& enemy) = nullptr;
  // Death, after the points (null: nothing).
  void (*afterDeath)(EnemyM& enemy) = nullptr;
  // The burning step; true when the update ends here (null: the common
  // burning below a fifth of maxHp, ended by KIND_BURN_HALTS).
  bool (*burn)(EnemyM& enemy) = nullptr;
  // Stage 3: the trail it leaves (null: none).
  void (*trail)(EnemyM& enemy) = nullptr;
  // The boss time-out (null: none; TimeOutToOneHp for most bosses).
  void (*timeOut)(LargeEnemy& enemy) = nullptr;
  // The draw centre instead of half the source rectangle (null: that).
  void (*drawPivot)(const EnemyM& enemy, float* cx, float* cy) = nullptr;

  constexpr bool Has(uint32_t flag) const { return (flags & flag) != 0; }
};

// The row of a kind, or null.
const LargeKindRow* FindLargeKind(int32_t kind);
// The row of a kind; the plain enemy's (an empty row) when it has none.
const LargeKindRow& LargeKindOf(int32_t kind);
// Whether a large kind flies through map walls in the stage (its row's
// KIND_PASSES_WALLS flags); false for kinds without a row.
bool LargeKindPassesWalls(int32_t kind, int32_t stage);
// Whether a large kind is worn down by scenery (KIND_WORN_BY_SCENERY).
bool LargeKindWornByScenery(int32_t kind);
// Whether a task of this kind drives the boss gauge (a large kind's row, or
// the ordinary enemy kinds that fight as a boss).
bool DrivesBossGauge(int32_t kind);
// The kind numbers of the large enemies, bosses and their parts (90-190,
// 1000-2000, 10000-11000): an ordinary enemy's damage leaves them alone at
// 0 hit points, their own update ends them.
bool InLargeKindRange(int32_t kind);

// Kinds 120-139 are never given a row, and no script may place them: tests of
// the shared steps give them rows of their own (EnemyM::UpdateWith).
inline constexpr int32_t KIND_TEST_FIRST = 120;
inline constexpr int32_t KIND_TEST_LAST = 139;

// Every row of the game, for checks over the table.
std::span<const std::span<const LargeKindRow>> LargeKindTables();
