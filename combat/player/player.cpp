// The ship: construction, the per-update movement and stage effects, the
// small operations other classes call, the hit, and the drawing. The fire
// block and the power-ups are in weapons.cpp.
#include "combat/player/player.h"

#include <cstdlib>

#include "combat/enemies/explosion.h"
#include "combat/player/myshot.h"
#include "combat/player/option.h"
#include "combat/player/score.h"
#include "combat/player/weapons.h"
#include "core/audio/sound.h"
#include "core/data/sheets/player.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/input/input.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

// Virtual-key codes kept in direction.
constexpr int32_t kDirUp = 38;
constexpr int32_t kDirDown = 40;
constexpr int32_t kDirLeft = 37;
constexpr int32_t kDirRight = 39;
constexpr int32_t kDirNone = 8;

// Edge limits of the ship's centre.
constexpr float kTop = 16.0f;
constexpr float kBottom = 464.0f;
constexpr float kLeft = 16.0f;
constexpr float kRight = 624.0f;
// On the side-scrolling stages the ship keeps to this band and pushes the
// view instead.
constexpr float kBandLeft = 256.0f;
constexpr float kBandRight = 384.0f;

constexpr int32_t kBankMax = 24;
constexpr float kDiagonal = 0.707056f;

// Tilt cell of a bank in the update: rows of (lowest bank, highest bank, cell).
struct BankCell {
  int32_t low, high, cell;
};
// These rows cover every bank from -24 to 24 without a gap, so Steer finds a cell each time. Bank
// 8 is still cell 4, bank 9 is cell 5.
constexpr BankCell kSteerCells[] = {
    {0, 0, 3},   {1, 8, 4},     {9, 16, 5},    {17, 24, 6},
    {-8, -1, 2}, {-16, -9, 1},  {-24, -17, 0},
};
// The ladder of Move: the banks at -24, -16, -8, 0, 8, 16 and 24 keep the cell.
constexpr BankCell kMoveCells[] = {
    {-23, -17, 0}, {-15, -9, 1}, {-7, -1, 2}, {1, 7, 4}, {9, 15, 5}, {17, 23, 6},
};

// When no row matches, the cell keeps its old value. Move depends on this for the banks its table
// leaves out.
template <size_t N>
bool CellOfBank(const BankCell (&table)[N], int32_t bank, int32_t* cell) {
  for (const BankCell& row : table) {
    if (bank >= row.low && bank <= row.high) {
      *cell = row.cell;
      return true;
    }
  }
  return false;
}

// The sideways view of the scrolling stages wraps at this distance.
struct SideScrollStage {
  int32_t stage;
  float wrap;
};
constexpr SideScrollStage kSideScroll[] = {{STAGE_4, 960.0f}, {STAGE_6, 1280.0f}};

const SideScrollStage* SideScrollOf(int32_t stage) {
  for (const SideScrollStage& s : kSideScroll) {
    if (s.stage == stage) return &s;
  }
  return nullptr;
}

// Drop shadow of each shadow mode: offset, and whether it is drawn scaled.
struct ShadowLook {
  float offset;
  bool scaled;
};
// DrawShadow indexes this table with the mode itself, so the rows must stay in the order of the
// shadow modes.
constexpr ShadowLook kShadows[] = {
    {0.0f, false},   // SHADOW_NONE
    {8.0f, false},   // SHADOW_NEAR
    {12.0f, false},  // SHADOW_LOW
    {32.0f, true},   // SHADOW_HIGH
    {16.0f, true},   // SHADOW_SCALED
};

// Shadow mode at construction by scene.
int32_t ShadowOfScene(int32_t stage, uint32_t frame) {
  switch (stage) {
    case STAGE_2:
    case STAGE_3: return SHADOW_LOW;
    case STAGE_6: return frame < 500 ? SHADOW_LOW : SHADOW_NONE;
    case STAGE_ENDING1: return SHADOW_SCALED;
    default: return SHADOW_NONE;
  }
}

// The final escape (scene 99) by scene frame.
constexpr uint32_t kEscapeBurnFirst = 2801;
constexpr uint32_t kEscapeBurnLast = 3124;
constexpr uint32_t kEscapeDash = 3110;
constexpr uint32_t kEscapeEnd = 3145;
constexpr uint32_t kEscapeDrift = 3100;
// The stretched flame of the final escape.
constexpr uint32_t kEscapeFlameFrom = 1000;
constexpr uint32_t kEscapeFlameLong = 1800;

constexpr uint32_t kShieldCyan = 0x00FFFFu;
constexpr uint32_t kShieldRed = 0xFF0000u;

namespace look = sheets::player1;

Rect ShipRect(int32_t variant, int32_t cell) {
  // The escape ship has a single picture, so its bank cell is ignored.
  if (variant == SHIP_ESCAPE) return RegionRect(look::kEscapeShipVariant99, 0);
  return RegionRect(variant == SHIP_EASY ? look::kEasyShipBankCells : look::kNormalShipBankCells, cell);
}

}  // namespace

Player::Player(float px, float py, float sp, uint32_t maxEnergy, int32_t mode, int32_t level,
               int32_t variant) noexcept {
  kind = 0;
  type = TASK_PLAYER;
  x = px;
  y = py;
  speed = sp;
  shipVariant = variant;
  hitW = 4.0f;
  hitH = 4.0f;
  direction = kDirNone;
  cell = 3;
  counter = 0;
  counter2 = 0;
  angle = 0.0f;

  maxHp = static_cast<float>(maxEnergy);
  // An entering ship starts at 1 hp and is filled by Recharge or by the regain in Update. A ready
  // ship becomes normal on its first Update, while nothing in Update ends the respawn state.
  switch (mode) {
    case PLAYER_START_ENTRY:
      hp = 1.0f;
      state = STATE_NORMAL;
      break;
    case PLAYER_START_RESPAWN:
      hp = maxHp;
      state = STATE_PLAYER_RESPAWN;
      break;
    default:
      hp = maxHp;
      state = STATE_PLAYER_READY;
      break;
  }

  shotLevel = missileLevel = laserLevel = level;
  if (shipVariant != SHIP_EASY) {
    shotInterval = 80;
    volleyInterval = 90;
  } else if (level != 0) {
    shotInterval = 85;
    volleyInterval = 95;
  } else {
    shotInterval = 90;
    volleyInterval = 100;
  }

  // The pods read entries behind the write index from the start, and index 0 minus 2 wraps to the
  // end of the ring. Every slot must therefore hold a real position.
  for (int32_t i = 0; i < kPlayerHistory; ++i) {
    historyX[i] = x;
    historyY[i] = y;
  }

  if (mode != PLAYER_START_RESPAWN) {
    optionRightAlive = 1;
    optionLeftAlive = 1;
    ship_links::CreatePod(OPTION_RIGHT, x + 32.0f, y + 32.0f);
    ship_links::CreatePod(OPTION_LEFT, x - 32.0f, y + 32.0f);
  } else {
    // Re-link the pods that survived the lost ship.
    ship_links::ForEachMainPod([this](TaskEx* pod) {
      // A pod that is still up gets 512 hp and counts as alive at once. A downed one gets only 256
      // and keeps its flag; it reports itself through OptionRestored when full.
      int32_t& alive = pod->kind == OPTION_RIGHT ? optionRightAlive : optionLeftAlive;
      if (pod->hp >= pod->maxHp) {
        alive = 1;
      } else if (pod->state != STATE_PLAYER_DOWN) {
        ship_links::HealPod(pod, 512);
        alive = 1;
      } else {
        ship_links::HealPod(pod, 256);
      }
    });
  }

  shadowMode = ShadowOfScene(g_stageNo, g_stageFrame);
  if (g_stageNo == STAGE_ENDING1) shadowScale = 0.75f;
}

void Player::Update() {
  if (state == STATE_PLAYER_DOWN) return;
  if (state == STATE_PLAYER_RESPAWN || state == STATE_PLAYER_INVULNERABLE) {
    // Four frames at half alpha alternate with four at full. A respawning ship blinks without
    // control, an invulnerable one blinks and can still be flown.
    alpha = (g_stageFrame & 7u) < 4u ? 128 : 255;
    if (state == STATE_PLAYER_RESPAWN) return;
  } else if (state == STATE_PLAYER_READY) {
    alpha = 255;
    state = STATE_NORMAL;
  }

  if (g_input != nullptr) g_input->Poll();
  const InputState& in = InputBlock(0);

  if (g_stagePhase == PHASE_IDLE || g_stagePhase == PHASE_NO_CONTROL || g_stagePhase == PHASE_EASY_END) {
    direction = kDirNone;
    return;
  }

  // Energy comes back fastest with neither fire button held.
  if (hp < maxHp) {
    const int held = (in.Held(BTN_Z) ? 1 : 0) + (in.Held(BTN_X) ? 1 : 0);
    if ((held == 0 && g_stageFrame % 2u == 0u) || (held == 1 && g_stageFrame % 4u == 0u)) hp += 1.0f;
  }

  float dx = 0.0f;
  float dy = 0.0f;
  // Steer proposes the step and StageEffects may replace it, so the position is changed only after
  // both. This lets the final escape override the keys.
  Steer(in, &dx, &dy);
  StageEffects(&dx, &dy);
  x += dx;
  y += dy;

  // Stops at the first value of 200 or more: from 0 it takes 13 updates to reach 208. It advances
  // before FireBlock, which thus sees the time of this update.
  if (shotTimer < 200u) shotTimer += 16u;
  FireBlock(in);

  if (optionRightAlive == 1 || optionLeftAlive == 1) {
    // Holding the button only sets the latch and releasing it changes the formation, so one press
    // gives one step however long it lasts.
    if (in.Held(BTN_C)) {
      formationLatch = 1;
    } else if (formationLatch == 1) {
      formation = (formation + 1) % 3;
      formationLatch = 0;
      PlaySe(SE_CHG6, 0, 1);
    }
  }

  if (shieldCount != 0) {
    // A triangle wave that turns just outside its limits, at 49 and at -1. DrawShield uses it as
    // the ring's alpha.
    if (shieldPulseUp == 1) {
      if (++shieldPulse > 48) shieldPulseUp = 0;
    } else if (--shieldPulse < 0) {
      shieldPulseUp = 1;
    }
  }

  if (state == STATE_PLAYER_ESCAPE) speed = 2.0f;
  // Recorded last so that the pods follow the final position. Updates that return early add no
  // entry, and the trail stands still with the ship.
  RecordHistory();
}

// Free movement goes out through dx and dy, but at an edge x or y is set directly and the step
// stays 0. The bank is kept in counter, from -24 to 24.
void Player::Steer(const InputState& in, float* dx, float* dy) {
  const bool up = in.Held(BTN_UP) != 0;
  const bool down = in.Held(BTN_DOWN) != 0;
  const bool left = in.Held(BTN_LEFT) != 0;
  const bool right = in.Held(BTN_RIGHT) != 0;

  if (up) {
    if (y - speed < kTop) {
      y = kTop;
    } else {
      *dy = -speed;
    }
    direction = kDirUp;
  }
  if (down) {
    if (y + speed >= kBottom) {
      y = kBottom;
    } else {
      *dy = speed;
    }
    direction = kDirDown;
  }
  if (up && down) *dy = 0.0f;
  if (!up && !down && !left && !right) direction = kDirNone;

  const SideScrollStage* side = SideScrollOf(g_stageNo);
  if (left) {
    if (side != nullptr) {
      // A ship resting on the band's edge stays there and its whole speed goes into the view. Past
      // the wrap distance the view jumps to the opposite end, 960 to -960 in stage 4.
      if (x - speed < kBandLeft) {
        g_scrollX += speed + (x - kBandLeft);
        x = kBandLeft;
        if (g_scrollX > side->wrap) g_scrollX = -side->wrap;
      } else {
        *dx = -speed;
      }
    } else if (x - speed < kLeft) {
      x = kLeft;
    } else {
      *dx = -speed;
    }
    // The bank deepens only while left stays the last steering key.
    if (direction == kDirLeft && counter > -kBankMax) --counter;
    direction = kDirLeft;
  } else if (counter < 0) {
    ++counter;
  }
  if (right) {
    if (side != nullptr) {
      if (x + speed >= kBandRight) {
        g_scrollX -= speed + (kBandRight - x);
        x = kBandRight;
        if (g_scrollX < -side->wrap) g_scrollX = side->wrap;
      } else {
        *dx = speed;
      }
    } else if (x + speed >= kRight) {
      x = kRight;
    } else {
      *dx = speed;
    }
    if (direction == kDirRight && counter < kBankMax) ++counter;
    direction = kDirRight;
  } else if (counter > 0) {
    --counter;
  }
  // Opposite keys cancel the step and let the bank level out.
  if (left && right) {
    if (counter > 0) --counter;
    if (counter < 0) ++counter;
    *dx = 0.0f;
  }
  // Keeps diagonal flight as fast as straight flight: speed 4 becomes about 2.83 on each axis.
  // Against an edge one component is 0, and sliding along it keeps full speed.
  if (*dx != 0.0f && *dy != 0.0f) {
    *dx *= kDiagonal;
    *dy *= kDiagonal;
  }
  CellOfBank(kSteerCells, counter, &cell);
}

void Player::StageEffects(float* dx, float* dy) {
  if (g_stageNo == STAGE_2 && g_stageFrame % 3u == 0u) {
    for (float side : {-10.0f, 10.0f})
      TaskNew<MyShot>(0.31f, MYSHOT_FX_EXHAUST, x + side, y + 14.0f, 0.0f, 0, 0.0f);
  } else if (g_stageNo == STAGE_3 && g_stageFrame % 3u == 0u) {
    for (float side : {-10.0f, 10.0f})
      TaskNew<MyShot>(0.41f, MYSHOT_FX_TRAIL, x + side, y + 16.0f + 8.0f * g_scrollSpeed, 0.0f, 0,
                      0.5f * g_scrollSpeed);
  }
  if (g_stageNo != STAGE_ENDING1) return;

  // The final escape: the ship burns, dashes, drifts down and ends.
  if (g_stageFrame >= kEscapeBurnFirst && g_stageFrame <= kEscapeBurnLast) {
    // One burst per frame, scaled 0.2 to 0.65 and placed from 16 left to 15 right of the centre
    // and 5 to 16 below it.
    const float s = static_cast<float>(std::rand() % 10) / 20.0f + 0.2f;
    const float ey = y + 16.0f - static_cast<float>(std::rand() % 12);
    const float ex = x - 16.0f + static_cast<float>(std::rand() % 32);
    TaskNew<Explosion>(0.751f, EXPLOSION_SMALL, ex, ey, s, s);
    state = STATE_PLAYER_ESCAPE;
  }
  if (g_stageFrame == kEscapeDash) {
    PlaySe(SE_MK_DASH, 0, 1);
    ship_links::EscapeFloater(x, y - 8.0f);
    direction = kDirNone;
  }
  if (g_stageFrame == kEscapeEnd) {
    escapeEnded = 1;
    Damage(kDamageHeavy);
    ship_links::EscapeFlash(x, y);
  }
  // Steer has already run, so this discards the step from the keys and lowers the ship by 1 per
  // update.
  if (g_stageFrame > kEscapeDrift) {
    *dx = 0.0f;
    *dy = 1.0f;
    direction = kDirNone;
    shipVariant = SHIP_ESCAPE;
  }
}

void Player::RecordHistory() {
  // The mask works as a remainder only while kPlayerHistory is a power of two. counter2 is left on
  // the next slot to write, which is also the oldest entry once the ring is full.
  const int32_t i = counter2 & (kPlayerHistory - 1);
  historyX[i] = x;
  historyY[i] = y;
  counter2 = (i + 1) % kPlayerHistory;
}

// Never looks at state, so a caller that must spare a blinking ship has to check first. Hits
// stopped by the shield still count in the statistics.
void Player::Damage(float amount) {
  CountStat(STAT_HIT);
  // The shield compares the amount exactly, so a bullet has to pass kDamageBullet itself. Any
  // other amount goes through to hp and leaves the shield charge unused.
  if (shieldCount > 0 && amount == kDamageBullet) {
    --shieldCount;
    PlaySe(SE_KINKIN, 0, 1);
    return;
  }
  hp = hp > amount ? hp - amount : 0.0f;
  if (hp > 0.0f) {
    TaskNew<Explosion>(0.69f, EXPLOSION_SMALL, x, y, 0.5f, 0.5f);
  } else {
    TaskNew<Explosion>(0.69f, EXPLOSION_SMALL, x, y, 1.5f, 1.5f);
    PlaySe(SE_BOMB06, 0, 1);
    state = STATE_PLAYER_DOWN;
  }
}

// The whole history is overwritten too; otherwise the pods would trail in from the old place.
void Player::SetPosition(float px, float py) {
  x = px;
  y = py;
  for (int32_t i = 0; i < kPlayerHistory; ++i) {
    historyX[i] = x;
    historyY[i] = y;
  }
}

// Flies the ship without the keys, within the same edges and with the same bank. The bank tests
// use inequality, which holds because counter changes by one and starts inside the limits.
void Player::Move(float dx, float dy) {
  if (dx < 0.0f) {
    x = x + dx > kLeft ? x + dx : kLeft;
    if (counter != -kBankMax) --counter;
  } else if (dx > 0.0f) {
    x = x + dx < kRight ? x + dx : kRight;
    if (counter != kBankMax) ++counter;
  } else if (counter == 0) {
    cell = 3;
  } else {
    counter += counter > 0 ? -1 : 1;
  }
  // Banks on a boundary keep the previous cell: leaning right, 7 gives cell 4, 8 keeps it and 9
  // gives cell 5. Bank 0 has no row either, hence the separate case above.
  CellOfBank(kMoveCells, counter, &cell);
  if (dy < 0.0f) {
    y = y + dy > kTop ? y + dy : kTop;
  } else if (dy > 0.0f) {
    y = y + dy < kBottom ? y + dy : kBottom;
  }
  RecordHistory();
}

// Applies neither edge limits nor banking, so it can take the ship off the screen. The history
// entry keeps the pods following.
void Player::MoveBy(float dx, float dy) {
  x += dx;
  y += dy;
  RecordHistory();
}

void Player::AutoFly() {
  // The 8-wide band around 320 keeps steps of 1 from swinging back and forth across the middle.
  if (x < 316.0f) {
    x += 1.0f;
    cell = 4;
  } else if (x > 324.0f) {
    x -= 1.0f;
    cell = 2;
  } else {
    cell = 3;
  }
  if (y > -64.0f) y -= 1.0f;
  RecordHistory();
}

void Player::Recharge() {
  if (hp != maxHp) hp += 1.0f;
}

void Player::Shake() {
  // Each axis moves by -1, 0 or 1 and the moves add up. No history is written here, so the main
  // pods do not take part directly.
  x += static_cast<float>(std::rand() % 3 - 1);
  y += static_cast<float>(std::rand() % 3 - 1);
}

void Player::SetShadowMode(int32_t mode) {
  // This mode is a command, not a look: it has no row in kShadows and is stored as SHADOW_SCALED.
  // The shadow stays invisible until AddShadowScale raises the scale above 0.
  if (mode == SHADOW_SCALED_ZERO) {
    shadowMode = SHADOW_SCALED;
    shadowScale = 0.0f;
    return;
  }
  shadowMode = mode;
}

void Player::AddShadowScale(float delta) { shadowScale += delta; }

// The mask accepts any index, also a negative one: -1 reads the last slot.
float Player::HistoryX(int32_t i) const { return historyX[i & (kPlayerHistory - 1)]; }
float Player::HistoryY(int32_t i) const { return historyY[i & (kPlayerHistory - 1)]; }
int32_t Player::HistoryIndex() const { return counter2; }

// Called by the pods themselves. With both flags cleared, Update no longer lets the player change
// the formation.
void Player::OptionLost(int32_t optionKind) {
  if (optionKind == OPTION_RIGHT) optionRightAlive = 0;
  if (optionKind == OPTION_LEFT) optionLeftAlive = 0;
}

void Player::OptionRestored(int32_t optionKind) {
  if (optionKind == OPTION_RIGHT) optionRightAlive = 1;
  if (optionKind == OPTION_LEFT) optionLeftAlive = 1;
}

int32_t Player::GetFormation() const { return formation; }
int32_t Player::GetShotLevel() const { return shotLevel; }

void Player::Draw(SpriteBatch* sprite) {
  if (state == STATE_PLAYER_DOWN) return;
  DrawShadow(sprite);
  DrawSprite(sprite, TEX_PLAYER, ShipRect(shipVariant, cell), 16.0f, 16.0f, x, y, Argb(alpha));
  if (g_stagePhase != PHASE_IDLE) DrawFlame(sprite);
  DrawShield(sprite);
}

void Player::DrawShadow(SpriteBatch* sprite) {
  // Keeps the mode within kShadows before it is used as an index.
  if (shadowMode <= SHADOW_NONE || shadowMode > SHADOW_SCALED) return;
  // Written to the member, so the 0.5 remains when another mode is set later.
  if (shadowMode == SHADOW_HIGH) shadowScale = 0.5f;
  const ShadowLook& look = kShadows[shadowMode];
  const float s = shadowScale;
  // The scale is a divisor below, so 0 must not get past this point.
  if (!(s > 0.0f)) return;
  const float o = look.offset;
  const Rect src = ShipRect(shipVariant, cell);
  const uint32_t shade = 0x40000000u;
  if (look.scaled) {
    // With x 320, offset 32 and scale 0.5 the position passed is 352 / 0.5 = 704, which the scale
    // takes back to 352.
    DrawSpriteTransformed(sprite, TEX_PLAYER, src, 16.0f, 16.0f, (x + o) / s, (y + o) / s, s, s, x + o, y, angle,
                          shade);
  } else {
    DrawSprite(sprite, TEX_PLAYER, src, 16.0f, 16.0f, (x + o) / s, (y + o) / s, shade);
  }
}

void Player::DrawFlame(SpriteBatch* sprite) const {
  const int32_t f = static_cast<int32_t>(g_stageFrame % 5u);
  const Rect src = RegionRect(look::kExhaustFlames, f);
  const uint32_t colour = 0x80FFFFFFu;
  if (g_stageNo == STAGE_ENDING1 && g_stageFrame > kEscapeFlameFrom) {
    const bool longer = g_stageFrame > kEscapeFlameLong;
    const float k = longer ? 3.0f : 2.0f;
    // The offset is added before stretching, so it counts k times: 20 * 3 = 60 for the long flame
    // and 23 * 2 = 46 for the shorter one.
    const float d = longer ? 20.0f : 23.0f;
    DrawSpriteTransformed(sprite, TEX_PLAYER, src, 16.0f, 16.0f, x / 1.2f, y / k + d, 1.2f, k, x, y, angle, colour);
    return;
  }
  DrawSprite(sprite, TEX_PLAYER, src, 16.0f, 16.0f, x, y + 31.0f, colour);
}

void Player::DrawShield(SpriteBatch* sprite) const {
  if (shieldCount == 0) return;
  // The pulse of -1 to 49 gives an alpha of 31 to 81, so the ring stays faint but never vanishes.
  // Red marks the last charge.
  const auto a = static_cast<uint8_t>((shieldPulse + 32) & 0xFF);
  DrawSprite(sprite, TEX_PLAYER, RegionRect(look::kShieldRing, 0), 16.0f, 16.0f, x, y - 4.0f,
             Argb(a, shieldCount >= 2 ? kShieldCyan : kShieldRed));
}
