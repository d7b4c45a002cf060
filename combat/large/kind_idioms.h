// The small idioms that the behaviours of the large kinds share (the medium
// kinds, the ground objects and the enemy chains): braking entry, cell
// cycle, opening, pulse, parallax, tilt, fire requests, the range test and
// the end of an entry glow. Each works on one EnemyM in its own update.
#pragma once
#include <cstdint>

#include "combat/large/enemy_m.h"
#include "core/data/sheets/sheet.h"

namespace kind_idioms {

// A source rectangle: cell `c` of a region, its edges moved by the trims
// (some kinds show one texel less than their cell).
struct Picture {
  const sheets::Region* region;
  int32_t left, top, right, bottom;  // added to the cell's edges
};
void ShowCell(EnemyM& e, const Picture& p, int32_t c);

// Braking entry: while speed is above the limit, speed = counter2 / divisor
// and counter2 -= truncate(speed). True while the enemy still brakes.
bool Brake(EnemyM& e, float divisor, float limit);

// Cell step: animTimer counts; past `frames` it restarts and cell moves on
// to the next of `cells`. True when it moved.
bool StepCells(EnemyM& e, int32_t frames, int32_t cells);

// Cell cycle: StepCells over four cells, showing the new cell of the
// picture when it moved.
void CellCycle(EnemyM& e, int32_t frames, const Picture& p);

// A closed hatch (hp exactly 9999) cannot be destroyed.
inline constexpr float kClosedHp = 9999.0f;
bool Closed(const EnemyM& e);
// Opening: the cells step towards open every `frames`; at the last one the
// enemy takes its real hit points.
void Open(EnemyM& e, int32_t frames, float newHp, const Picture& p);

// Pulse: the scale grows by 0.01 on even counters 1-19, shrinks on 20-39,
// and the counter restarts at 40.
void Pulse(EnemyM& e);

// Parallax: counter2 = (ship x - 320) / -10 and x += counter2. False
// without a ship.
bool Parallax(EnemyM& e);

// Tilt towards the ship by `step` within +-0.5 rad; nothing without a ship.
void Tilt(EnemyM& e, float step);

// A fire request for the fire step, with the kind's pattern or a new one.
void Request(EnemyM& e);
void Request(EnemyM& e, int32_t pattern);

// Whether the ship is outside the square range (PlayerOutsideRange).
bool Outside(const EnemyM& e, float range);

// Entry glow over: a target, with its sound.
void BecomeTarget(EnemyM& e);

}  // namespace kind_idioms
