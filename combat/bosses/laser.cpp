/*
 * Runs the final boss's laser from blinking guide to fading beam. Each unpaused update tests
 * contact first, then copies the core's position, then steps the phase held in kind. The contact
 * test therefore reads the state, position and points left by the update before. The angle is set
 * once in the constructor, so the beam moves with the core but never turns.
 */
#include "combat/bosses/laser.h"

#include <cmath>

#include "combat/bosses/boss7.h"
#include "combat/player/player.h"
#include "core/audio/sound.h"
#include "core/data/sheets/enemies.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

constexpr float kHalfPi = 1.5707963f;
// Slightly less than kHalfPi, so angle plus this gives the aim back to within 0.00005 radians,
// about 0.03 px at the farthest point.
constexpr float kQuarterTurn = 1.57075f;
constexpr uint8_t kLaserAlpha = 192;
constexpr int32_t kBeamUpdates = 100;
constexpr int32_t kFadeFrom = 84;
constexpr float kGuideLength = 24.0f;

}  // namespace

// On hard, 24 is a blink frame (24 % 3 == 0), so the beam starts on update 25; otherwise 32 is not
// one and it starts on 32.
int32_t Laser::GuideLimit(int32_t difficulty) { return difficulty == DIFF_HARD ? 24 : 32; }

Laser::Laser(int32_t phase, float x_, float y_, float aim, int32_t) noexcept {
  kind = phase;
  type = TASK_LASER;
  x = originX = x_;
  y = originY = y_;
  state = STATE_ENTERING;
  alpha = kLaserAlpha;
  hp = maxHp = 9997.0f;
  hitW = hitH = 8.0f;
  speed = 1.5f;
  const Rect r = RegionRect(sheets::enemy1::kLaserStrip, 0);
  srcRect[0] = static_cast<float>(r.left + 1);
  srcRect[1] = static_cast<float>(r.top);
  srcRect[2] = static_cast<float>(r.right + 1);
  srcRect[3] = static_cast<float>(r.bottom);
  scaleX = 1.0f;
  scaleY = 0.0f;
  angle = aim - kHalfPi;
  counter = 0;
  textureSlot = TEX_ENEMY;
}

void Laser::Update() {
  if (g_gameMode == MODE_PAUSED) return;
  CollidePlayer();
  const TaskEx* core = TaskFindKind(TASK_ENEMY, KIND_FINAL_CORE);
  if (core == nullptr) {
    Delete();
    return;
  }
  x = originX = core->x;
  y = originY = core->y;
  state = 6;

  if (kind == PHASE_GUIDE) {
    ++counter;
    if (counter == 1) PlaySe(SE_LASER_2, 0, 1);
    if (counter % 3 == 0) {
      scaleX = 0.5f;
      scaleY = kGuideLength;
      alpha = kLaserAlpha;
    } else if (counter >= GuideLimit(g_difficulty)) {
      // The beam starts; its first step comes with the next update.
      PlaySe(SE_LASER_1, 0, 1);
      scaleX = 1.0f;
      scaleY = 0.0f;
      state = STATE_NORMAL;
      counter = 0;
      kind = PHASE_BEAM;
      alpha = kLaserAlpha;
    } else {
      alpha = 0;
    }
    return;
  }

  ++counter;
  if (counter > kBeamUpdates) {
    Delete();
    return;
  }
  // Runs on updates 85 to 100, taking alpha from 192 to 64, so the byte never wraps.
  // STATE_ENTERING makes the next update's contact test return early.
  if (counter > kFadeFrom) {
    alpha = static_cast<uint8_t>(alpha - 8);
    state = STATE_ENTERING;
  }
  if (scaleY < 24.0f) scaleY += 1.0f;
  const float c = std::cos(angle + kQuarterTurn);
  const float s = std::sin(angle + kQuarterTurn);
  // Points lie 2 * 8 = 16 px apart from the core outwards, the last at 39 * 16 = 624 px, whatever
  // length scaleY has reached.
  for (int32_t i = 0; i < kLaserPoints; ++i) {
    pointX[i] = x + 2.0f * static_cast<float>(i) * hitW * c;
    pointY[i] = y + 2.0f * static_cast<float>(i) * hitH * s;
  }
}

void Laser::CollidePlayer() {
  if (kind != PHASE_BEAM) return;
  if (enemyClass == 1 || enemyClass == 4 || (enemyClass >= 10 && enemyClass <= 19)) return;
  if (state == STATE_ENTERING || state == STATE_ENTERING_GLOW || state == STATE_NO_CONTACT) return;
  auto* ship = TaskFind<Player>(TASK_PLAYER, 0);
  if (ship == nullptr) return;
  if (ship->state == STATE_PLAYER_DOWN || ship->state == STATE_PLAYER_RESPAWN ||
      ship->state == STATE_PLAYER_INVULNERABLE || g_playState == PLAY_CLEARED)
    return;
  TaskInfo info;
  ship->GetInfo(&info);
  for (int32_t i = 0; i < kLaserPoints; ++i) {
    if (!TaskHitTestBox(pointX[i], pointY[i], hitW, hitH, info)) continue;
    ship->Damage(kDamageHeavy);
    return;  // one hit a frame
  }
}

void Laser::Draw(SpriteBatch* sprite) {
  DrawSpriteScaled(sprite, textureSlot, SrcRect(srcRect), pivotX, pivotY, originX, originY, scaleX, scaleY, angle,
                   Argb(alpha, colourR, colourG, colourB));
}
