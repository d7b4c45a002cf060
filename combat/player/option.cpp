// Option pods (77/88), the stage-4 launch boosters (55/66) and the bonus
// stage's chain of pods (44).
#include "combat/player/option.h"

#include "combat/enemies/explosion.h"
#include "combat/player/myshot.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/data/sheets/player.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

inline constexpr float kPodHp = 1024.0f;
inline constexpr float kHitPoints = 5000.0f;
inline constexpr float kExplosionPriority = 0.65f;
inline constexpr float kHitExplosionPriority = 0.651f;
inline constexpr float kRingPriority = 0.75f;
inline constexpr float kParked = 999.0f;  // where a pod waits without a ship
inline constexpr uint8_t kDownAlpha = 64;

// The spin on the hard difficulty.
inline constexpr float kSpin = 0.04f;
inline constexpr float kFullTurn = 6.283f;

// Regeneration per update: base + step per option level.
inline constexpr float kRegenAlive = 0.4f;
inline constexpr float kRegenDown = 0.2f;
inline constexpr float kRegenPerLevel = 0.2f;

// The formation offsets from where the ship was two updates ago.
struct Offset {
  float dx, dy;
};
// Indexed by the ship's formation. The left table mirrors the right one in dx only, so a change to
// either needs its twin to keep the pods symmetric.
inline constexpr Offset kFormationRight[] = {{12.0f, -24.0f}, {32.0f, -16.0f}, {12.0f, 32.0f}};
inline constexpr Offset kFormationLeft[] = {{-12.0f, -24.0f}, {-32.0f, -16.0f}, {-12.0f, 32.0f}};
inline constexpr int32_t kTrailBack = 2;

inline constexpr int32_t kAnimTicks = 5;
inline constexpr int32_t kAnimCells = 4;

// Boosters.
inline constexpr uint32_t kBoosterDrop = 600;
inline constexpr float kBoosterSide = 10.0f;
inline constexpr float kBoosterBelow = 20.0f;
inline constexpr float kBoosterScale = 1.2f;
inline constexpr float kBoosterHalf = 0.5f;
inline constexpr float kBoosterDrift = 0.1f;
inline constexpr float kBoosterShrink = 0.005f;
inline constexpr float kBoosterGone = 0.1f;

// Bonus pods.
inline constexpr float kBonusHpStep = 300.0f;
inline constexpr float kBonusRed = 200.0f;  // below it the pod shows red
inline constexpr float kBonusSpacing = 32.0f;
inline constexpr int32_t kBonusTrail = 4;
inline constexpr int32_t kDirLeft = 37;
inline constexpr int32_t kDirRight = 39;
inline constexpr int32_t kChainFuseEnd = -2;

using namespace sheets::player1;

// The pictures of the main pods, one row per option level.
inline constexpr const sheets::Region* kPodRows[] = {&kOptionPodsLevel0, &kOptionPodsLevel1, &kOptionPodsLevel2};
// The bonus pod's pictures: facing left, straight, right.
inline constexpr int32_t kBonusLeftCell = 0;
inline constexpr int32_t kBonusStraightCell = 1;
inline constexpr int32_t kBonusRightCell = 2;
inline constexpr int32_t kBoosterLevelCell = 1;

void SetRect(float r[4], const sheets::Region& region, int32_t cell) {
  const Rect rect = RegionRect(region, cell);
  r[0] = static_cast<float>(rect.left);
  r[1] = static_cast<float>(rect.top);
  r[2] = static_cast<float>(rect.right);
  r[3] = static_cast<float>(rect.bottom);
}

// The C++ remainder keeps the sign of the dividend, so looking back from a low index would give a
// negative slot. Adding the length and reducing again turns -2 into kPlayerHistory - 2.
int32_t Wrap(int32_t i) { return ((i % kPlayerHistory) + kPlayerHistory) % kPlayerHistory; }

}  // namespace

option::option(int32_t k, float px, float py, int32_t i) noexcept {
  kind = k;
  type = TASK_OPTION;
  x = px;
  y = py;
  hitW = 11.0f;
  hitH = 4.0f;
  state = STATE_NORMAL;
  speed = 2.0f;
  index = 0;
  chainState = kChainLinked;
  optionLevel = 0;
  switch (k) {
    case OPTION_RIGHT:
    case OPTION_LEFT:
      SetRect(srcRect, kOptionPodStill, 0);
      red = 0;
      green = 255;
      hp = maxHp = kPodHp;
      scaleX = scaleY = 1.0f;
      cell = 0;
      break;
    case OPTION_BOOSTER_RIGHT:
    case OPTION_BOOSTER_LEFT:
      SetRect(srcRect, kStage4Boosters, kBoosterLevelCell);
      red = green = 255;
      hp = maxHp = kPodHp;
      scaleX = kBoosterScale;
      scaleY = 1.0f;
      cell = 1;
      break;
    case OPTION_POD_BONUS:
      SetRect(srcRect, kBonusPodsByDirection, kBonusStraightCell);
      red = green = 255;
      // Pods nearer the ship last longer: on normal, pod 0 gets 6 * 300 = 1800 and pod 4 gets 600;
      // otherwise 2400 and 1200.
      hp = maxHp = static_cast<float>((g_difficulty == DIFF_NORMAL ? 6 : 8) - i) * kBonusHpStep;
      scaleX = scaleY = 0.75f;
      index = i;
      y = py - 128.0f;
      hitW = hitH = 8.0f;
      speed = 0.0f;
      // The fuse of a broken chain, untouched while linked. It runs down to -2, so pod 0 lasts 10
      // more updates, pod 1 18, and so on in steps of 8.
      counter = 8 * i + 8;
      break;
    default:
      break;
  }
}

// Only lowers hp and gives feedback. The next update notices hp at 0 and takes the pod out of
// action; boosters lose hp without consequence, since UpdateBooster never reads it.
void option::Damage(float amount) {
  hp -= amount;
  if (hp < 0.0f) hp = 0.0f;
  if (kind == OPTION_POD_BONUS) {
    TaskNew<Explosion>(kHitExplosionPriority, EXPLOSION_SMALL, x, y, 0.5f, 0.5f);
    if (hp < kBonusRed) green = 0;
    PlaySe(SE_HIT1, 0, 1);
  } else if (kind == OPTION_RIGHT || kind == OPTION_LEFT) {
    AddScorePoints(kHitPoints, POINTS_OPTION_HIT, x, y);
    PlaySe(SE_OPT_HIT, 0, 1);
  }
}

// Leaves state alone: a downed pod healed to full is brought back by its next UpdatePod, which
// also tells the ship.
void option::Heal(int32_t amount) {
  hp += static_cast<float>(amount);
  if (hp > maxHp) {
    hp = maxHp;
    red = 0;
    green = 255;
  }
}

// The new kind reaches the default case of Update, which deletes the task. A removed bonus pod
// also stops counting as a link at once, so the pod behind it breaks off.
void option::Remove() { kind = OPTION_REMOVED; }

// Refilling hp also revives a downed pod on its next update. The level is not limited here;
// UpdatePod clamps it when choosing the picture row.
void option::LevelUp() {
  ++optionLevel;
  maxHp += 256.0f;
  hp = maxHp;
  hitW = 12.0f;
  hitH = 6.0f;
  PlaySe(SE_ONEUP, 0, 1);
}

void option::Explode(float sx, float sy, float priority) {
  TaskNew<Explosion>(priority, EXPLOSION_SMALL, x, y, sx, sy);
}

void option::Update() {
  switch (kind) {
    case OPTION_RIGHT:
    case OPTION_LEFT:
      UpdatePod();
      break;
    case OPTION_BOOSTER_RIGHT:
    case OPTION_BOOSTER_LEFT:
      UpdateBooster();
      break;
    case OPTION_POD_BONUS:
      UpdateBonus();
      break;
    default:
      kind = OPTION_REMOVED;
      Delete();
      break;
  }
}

void option::UpdatePod() {
  if (g_difficulty == DIFF_HARD) {
    if (kind == OPTION_RIGHT) {
      angle += kSpin;
      if (angle > kFullTurn) angle = 0.0f;
    } else {
      angle -= kSpin;
      if (angle < -kFullTurn) angle = 0.0f;
    }
  }

  auto* ship = TaskFind<Player>(TASK_PLAYER, 0);
  if (ship == nullptr) {
    // Every update without a ship, wherever the pod is (at 999, 999 after
    // the first).
    Explode(1.0f, 1.0f, kExplosionPriority);
    x = y = kParked;
    return;
  }
  // Returning before the health code freezes hp and state while the ship is down. The constructor
  // of a respawned Player then heals the pods it finds.
  if (ship->state == STATE_PLAYER_DOWN) {
    x = y = kParked;
    return;
  }

  const float level = static_cast<float>(optionLevel);
  // A pod that runs out goes down and stays down until hp is completely full, not merely above 0.
  // At level 0 that is 1024 / 0.2, about 5120 updates if nothing hits or heals it.
  if (state != STATE_PLAYER_DOWN) {
    if (hp <= 0.0f) {
      ship->OptionLost(kind);
      state = STATE_PLAYER_DOWN;
      alpha = kDownAlpha;
      PlaySe(SE_OPT_OFF, 0, 1);
      TaskNew<MyShot>(kRingPriority, MYSHOT_FX_OPTION_LOST, x, y, 0.0f, kind, 0.0f);
    } else if (hp < maxHp) {
      // Not limited: a pod just below full ends a little above.
      hp += kRegenAlive + kRegenPerLevel * level;
    }
  } else if (hp < maxHp) {
    hp += kRegenDown + kRegenPerLevel * level;
    // Filling up and coming back are separate steps: the branch below restores the pod on the
    // update after this one.
    if (hp > maxHp) hp = maxHp;
  } else {
    hp = maxHp;
    state = STATE_NORMAL;
    alpha = 255;
    red = 0;
    green = 255;
    ship->OptionRestored(kind);
    PlaySe(SE_OPT_ON, 0, 1);
    TaskNew<MyShot>(kRingPriority, MYSHOT_FX_OPTION_BACK, x, y, 0.0f, kind, 0.0f);
  }

  // Tint from health: green, through yellow, to red.
  const int32_t l = optionLevel + 2;
  if (hp >= maxHp - 2.0f) {
    red = 0;
    green = 255;
  } else if (hp > maxHp / 2.0f) {
    green = 255;
    // The divisor grows with the level because half of maxHp does too. At level 0, hp 768 gives
    // 255 - 256 / 2 = 127.
    red = 255 - static_cast<int32_t>(hp - maxHp / 2.0f) / l;
  } else {
    red = 255;
    // Continues from the branch above without a jump: at level 0, hp 512 gives 512 / 2 - 1 = 255
    // and hp 256 gives 127.
    green = hp == 0.0f ? 0 : static_cast<int32_t>(hp) / l - 1;
  }

  int32_t f = ship->GetFormation();
  // The formation indexes the offset tables, so an unexpected value has to be replaced before the
  // lookup.
  if (f < FORMATION_FRONT || f > FORMATION_REAR) f = FORMATION_FRONT;
  const Offset& off = kind == OPTION_RIGHT ? kFormationRight[f] : kFormationLeft[f];
  // HistoryIndex is the slot the ship writes next, so one back is its newest position and two back
  // the one before.
  const int32_t at = Wrap(ship->HistoryIndex() - kTrailBack);
  x = ship->HistoryX(at) + off.dx;
  y = ship->HistoryY(at) + off.dy;

  // The cell advances on every sixth update. A new option level therefore shows its own pictures
  // only at the next advance.
  if (++counter > kAnimTicks) {
    counter = 0;
    cell = (cell + 1) % kAnimCells;
    const int32_t row = optionLevel < 0 ? 0 : (optionLevel > 2 ? 2 : optionLevel);
    SetRect(srcRect, *kPodRows[row], cell);
  }
}

void option::UpdateBooster() {
  TaskInfo ship;
  // Tested ahead of both phases, so losing the ship destroys the boosters even after they have
  // been released.
  if (!ShipInfo(&ship) || ship.state == STATE_PLAYER_DOWN) {
    Explode(1.0f, 1.0f, kExplosionPriority);
    Delete();
    return;
  }
  const bool right = kind == OPTION_BOOSTER_RIGHT;
  if (g_stageFrame < kBoosterDrop) {
    x = ship.x + (right ? kBoosterSide : -kBoosterSide);
    y = ship.y + kBoosterBelow;
    // While banking, the booster on the side of the turn is narrowed and the other moves 2 towards
    // the ship. Only the level case restores scaleX.
    if (ship.cell < 3) {
      cell = 0;
      if (right) {
        x -= 2.0f;
      } else {
        scaleX = kBoosterHalf;
      }
    } else if (ship.cell > 4) {
      cell = 2;
      if (right) {
        scaleX = kBoosterHalf;
      } else {
        x += 2.0f;
      }
    } else {
      cell = 1;
      scaleX = kBoosterScale;
    }
    SetRect(srcRect, kStage4Boosters, cell);
    return;
  }
  if (g_stageFrame == kBoosterDrop + 1) PlaySe(SE_ASIOTO, 0, 1);
  // Released boosters fall with the scenery and shrink. From a width of 1.2 they last about 220
  // updates, from the banked 0.5 about 80.
  y += g_scrollSpeed;
  x += right ? kBoosterDrift : -kBoosterDrift;
  scaleX -= kBoosterShrink;
  scaleY -= kBoosterShrink;
  if (scaleX < kBoosterGone) Delete();
}

void option::UpdateBonus() {
  auto* ship = TaskFind<Player>(TASK_PLAYER, 0);
  if (ship == nullptr) {
    Explode(1.0f, 1.0f, kExplosionPriority);
    Delete();
    return;
  }
  if (ship->state == STATE_PLAYER_DOWN) {
    chainState = kChainBroken;  // for good
  } else {
    // Each link looks 4 entries further back: pod 0 reads 4 back, pod 4 reads 20. The chain thus
    // swings sideways like a tail, while y follows the ship directly.
    x = ship->HistoryX(Wrap(ship->HistoryIndex() - kBonusTrail - kBonusTrail * index));
    y = ship->y + kBonusSpacing * static_cast<float>(index + 1);
  }

  if (ship->direction == kDirLeft) {
    SetRect(srcRect, kBonusPodsByDirection, kBonusLeftCell);
  } else if (ship->direction == kDirRight) {
    SetRect(srcRect, kBonusPodsByDirection, kBonusRightCell);
  } else {
    SetRect(srcRect, kBonusPodsByDirection, kBonusStraightCell);
  }

  // A pod whose predecessor is gone breaks off but exists until its own fuse ends, so losing a
  // middle pod runs down the chain one link after another. Losing the ship instead breaks all
  // links together.
  if (index > 0) {
    bool ahead = false;
    for (const option& pod : TasksOf<option>(TASK_OPTION)) {
      ahead = pod.kind == OPTION_POD_BONUS && pod.index == index - 1;
      if (ahead) break;
    }
    if (!ahead) chainState = kChainBroken;
  }

  if (hp <= 0.0f) {
    Explode(1.5f, 1.0f, kExplosionPriority);
    PlaySe(SE_BOMB02, 0, 1);
    Delete();
    return;
  }
  if (chainState == kChainBroken) {
    --counter;
    // An exact match is enough because the fuse starts above it and drops by one per update.
    if (counter == kChainFuseEnd) {
      Explode(1.0f, 1.0f, kExplosionPriority);
      PlaySe(SE_BOMB02, 0, 1);
      Delete();
    }
  }
}

void option::Draw(SpriteBatch* sprite) {
  // Blue is dropped for the main pods so that their health tint stays between green and red. A
  // weak bonus pod, whose green Damage has cleared, comes out pure red.
  const bool redPod = kind == OPTION_RIGHT || kind == OPTION_LEFT || (kind == OPTION_POD_BONUS && hp < kBonusRed);
  const Rect src = SrcRect(srcRect);
  const float cx = static_cast<float>(src.right - src.left) / 2.0f;
  const float cy = static_cast<float>(src.bottom - src.top) / 2.0f;
  DrawSpriteScaled(sprite, TEX_PLAYER, src, cx, cy, x, y, scaleX, scaleY, angle,
                   Argb(alpha, red, green, redPod ? 0 : 255));
}
