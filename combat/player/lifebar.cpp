// The ship's energy gauge and the boss gauge.
#include "combat/player/lifebar.h"

#include "combat/large/kinds.h"

#include "core/data/sheets/ui.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/tasks/find.h"
#include "platform/system.h"

namespace {

struct LifeBarPlace {
  float x, y;
};
inline constexpr LifeBarPlace kStart[] = {{140.0f, 496.0f}, {140.0f, -16.0f}};

inline constexpr float kPlayerRestY = 450.0f;  // the ship's gauge rises to here
inline constexpr float kBossRestY = 32.0f;     // the boss gauge comes down to here
inline constexpr float kBossGoneY = -24.0f;
inline constexpr float kSlide = 0.5f;

inline constexpr int32_t kBarTexels = sheets::lifebar1::kGaugeBar.w;
inline constexpr float kCentreX = 128.0f;
inline constexpr float kCentreY = 8.0f;
inline constexpr float kPlayerBarDy = 16.0f;

// The alpha pulse: down 2 a step for 50 updates, up 2 a step to 99, back to
// 255 at 100.
inline constexpr int32_t kPulseFallUntil = 50;
inline constexpr int32_t kPulseCycle = 100;

}  // namespace

LifeBar::LifeBar(int32_t k) noexcept {
  kind = k;
  type = TASK_LIFEBAR;
  cell = k;
  alpha = 255;
  counter = 0;
  const LifeBarPlace& at = kStart[k == LIFEBAR_BOSS ? 1 : 0];
  x = at.x;
  y = at.y;
}

void LifeBar::UpdatePlayer() {
  TaskInfo ship;
  if (ShipInfo(&ship)) {
    ratio = ship.hp / ship.maxHp;
    const float half = ship.maxHp / 2.0f;
    if (ship.hp > ship.maxHp) {
      ratio = 0.0f;
      red = green = 0;
      blue = 255;
      // Shown once, not on every update the energy stays too high.
      if (warned == 0) plat::ShowMessageBox("ライフバー例外発生", "確認");
      warned = 1;
    } else if (ship.hp < half) {
      red = 255;
      green = 2 * static_cast<int32_t>(ship.hp) - 1;
      warned = 0;
    } else if (ship.hp < ship.maxHp) {
      green = 255;
      red = 255 - 2 * static_cast<int32_t>(ship.hp - half);
      warned = 0;
    } else {
      green = 255;
      red = 0;
      warned = 0;
    }
  } else {
    ratio = 0.0f;
  }
  if (y > kPlayerRestY) y -= kSlide;
}

void LifeBar::UpdateBoss() {
  TasksOf enemies(TASK_ENEMY);
  if (enemies.begin() == enemies.end()) {
    y -= kSlide;
    if (y <= kBossGoneY) Delete();
    return;
  }
  if (y < kBossRestY) y += kSlide;
  for (const TaskEx& e : enemies)
    if (DrivesBossGauge(e.kind)) ratio = e.hp / e.maxHp;
}

void LifeBar::Update() {
  if (kind == LIFEBAR_BOSS) {
    UpdateBoss();
  } else {
    UpdatePlayer();
  }
  ++counter;
  if (counter >= kPulseCycle) {
    counter = 0;
    alpha = 255;
  } else if (counter <= kPulseFallUntil) {
    alpha = static_cast<uint8_t>(alpha - 2);
  } else {
    alpha = static_cast<uint8_t>(alpha + 2);
  }
}

void LifeBar::Draw(SpriteBatch* sprite) {
  // Energy can run below 0 (a volley between burst updates): no bar then.
  const float texels = ratio * static_cast<float>(kBarTexels);
  int32_t w = 0;
  if (texels > 0.0f) w = texels < static_cast<float>(kBarTexels) ? static_cast<int32_t>(texels) : kBarTexels;
  const float barY = kind == LIFEBAR_BOSS ? y : y + kPlayerBarDy;
  Rect bar = RegionRect(sheets::lifebar1::kGaugeBar, 0);
  bar.right = bar.left + w;
  DrawSprite(sprite, TEX_LIFEBAR, bar, kCentreX, kCentreY, x, barY, Argb(alpha, red, green, blue));
  // The frame picture of the kind (cell): the ship's, then the boss's.
  const sheets::Region& frame = cell == LIFEBAR_BOSS ? sheets::lifebar1::kBossGaugeFrame
                                                     : sheets::lifebar1::kShipGaugeFrame;
  DrawSprite(sprite, TEX_LIFEBAR, RegionRect(frame, 0), kCentreX, kCentreY, x, y, 0xFFFFFFFFu);
}
