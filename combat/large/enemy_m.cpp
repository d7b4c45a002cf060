/*
 * Runs and draws a large enemy by the rules of a LargeKindRow, whose function pointers add or
 * replace steps and whose flags switch shared rules on or off. Contact comes first, then hp
 * decides between the death sequence and burning, and behaviour, fire, scrolling and removal
 * follow. Burning, behaviour or a missing ship in stage 4 can end the frame early. Death may leave
 * the object in use as a wreck, so dying does not by itself end the update.
 */
#include "combat/large/enemy_m.h"

#include <cstdlib>

#include "combat/enemies/explosion.h"
#include "combat/large/kinds.h"
#include "combat/player/myshot.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/graphics/draw.h"
#include "core/data/sheets/enemies.h"
#include "core/data/sheets/ui.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"

namespace {

// The stage phases in which the stage-4 scroll stands still.
bool Stage4Halted(int32_t phase) {
  return phase == PHASE_BOSS || phase == PHASE_BOSS_DESTROYED || phase == PHASE_TALLY || phase == PHASE_IDLE ||
         phase == PHASE_NO_CONTROL;
}

constexpr int32_t kDirectionLeft = 37;
constexpr int32_t kDirectionRight = 39;
constexpr uint32_t kShadowArgb = 0x40000000u;
constexpr uint32_t kRedArgb = 0xFFFF0000u;

}  // namespace

void SpecialBonusAnnouncement(const char* amountText, int32_t points, float x, float y) {
  PlaySe(SE_ONEUP, 0, 1);
  TaskNew<message>(0.9f, MSG_STYLE_BANNER, "SPECIAL BONUS!!", 320.0f, 100.0f, 1300, 1);
  TaskNew<message>(0.9f, MSG_STYLE_BIG, amountText, 320.0f, 150.0f, 1300, 1);
  AddScorePoints(static_cast<uint32_t>(points), POINTS_BONUS, x, y);
}

EnemyM::EnemyM(int32_t kind_, float x_, float y_, int32_t link_) noexcept
    : EnemyM(LargeKindOf(kind_), kind_, x_, y_, link_) {}

EnemyM::EnemyM(const LargeKindRow& row, int32_t kind_, float x_, float y_, int32_t link_) noexcept {
  kind = kind_;
  x = x_;
  y = y_;
  link = link_;
  type = TASK_ENEMY;
  state = STATE_NORMAL;
  angle = 0.0f;
  counter = 100;
  counter2 = 200;
  if (g_stageNo == STAGE_2) shadowMode = 2.0f;
  else if (g_stageNo == STAGE_3) shadowMode = 3.0f;
  // init runs after the common fields, so it can override them. The plain enemy's values below are
  // then skipped, and init has to set those the kind needs.
  if (row.init != nullptr) {
    row.init(*this);
    return;
  }
  // The plain enemy.
  firePattern = FIRE_RING8_HALF;
  fireTimer = std::rand() % 20 + 20;
  hitW = hitH = 16.0f;
  speed = 5.0f;
  hp = maxHp = 2.0f;
  SetSrcRect(RegionRect(sheets::mboss1::kDefaultKind, 0));
}

void EnemyM::SetSrcRect(const Rect& r) {
  srcRect[0] = static_cast<float>(r.left);
  srcRect[1] = static_cast<float>(r.top);
  srcRect[2] = static_cast<float>(r.right);
  srcRect[3] = static_cast<float>(r.bottom);
}

void EnemyM::Update() { UpdateWith(LargeKindOf(kind)); }

// RunSteps returns from several places; closing the flash out here makes EndHitFlash run after
// each of them, the pause included.
void EnemyM::UpdateWith(const LargeKindRow& row) {
  BeginHitFlash();
  RunSteps(row);
  EndHitFlash();
}

void EnemyM::RunSteps(const LargeKindRow& row) {
  if (g_gameMode == MODE_PAUSED) return;
  CollidePlayer(row);
  // A task that died this frame no longer burns (the death set the phase).
  const bool died = hp <= 0.0f;
  if (died) Die(row);
  if (!died && Burn(row)) return;

  if (row.behave == nullptr) {
    y += speed;
  } else if (row.behave(*this) == KindFlow::EndUpdate) {
    return;
  }

  FireStep(FireClass::Large);
  if (g_stageNo == STAGE_3 && row.trail != nullptr) row.trail(*this);
  if (g_stageNo == STAGE_6) WrapStage6(row);
  if (g_stageNo == STAGE_4 && !SideScroll(row)) return;
  RemoveOffScreen(row);
  if (row.timeOut != nullptr) row.timeOut(*this);
  CountAge();
}

void EnemyM::CollidePlayer() { CollidePlayer(LargeKindOf(kind)); }

void EnemyM::CollidePlayer(const LargeKindRow& row) {
  if (ContactOff()) return;
  if (row.erasesBullets != nullptr && row.erasesBullets(*this)) EraseBullets();
  ContactShips();
}

// Wreck has to come last, because it either deletes the task or overwrites hp, maxHp and the
// picture. The bonus, the blast, the points and afterDeath thus still see the enemy as it was when
// it died.
void EnemyM::Die(const LargeKindRow& row) {
  if (row.deathBonus != nullptr) row.deathBonus(*this);
  if (dropItem == 1) DropItemTowardsShip();
  PlaySe(SE_BOMB02, 0, 1);
  if (row.deathBlast != nullptr) {
    row.deathBlast(*this);
  } else {
    DeathBurst(!row.Has(KIND_NO_FLASH), 0.651f);
  }
  ApplyDeathMultiplier(row.Has(KIND_BOSS));
  AwardPoints();
  if (row.afterDeath != nullptr) row.afterDeath(*this);
  Wreck(row.wreck);
}

void EnemyM::Wreck(const WreckRow* w) {
  if (w == nullptr) {
    Delete();
    return;
  }
  // The new hp must be above 0, or the next update would run Die again and award the points once
  // more.
  hp = w->hp;
  maxHp = w->maxHp;
  animBase = w->animBase;
  if (w->brightness >= 0) brightness = w->brightness;
  if (w->picture != nullptr) SetSrcRect(RegionRect(*w->picture, 0));
  state = STATE_NORMAL;
}

// A row's own burn function replaces the shared step and decides alone whether the update ends.
// Otherwise the update ends only if the enemy is still burning after the step and the kind has
// KIND_BURN_HALTS.
bool EnemyM::Burn(const LargeKindRow& row) {
  if (row.burn != nullptr) return row.burn(*this);
  BurnStep(5, 1.0f, false);
  return state == STATE_BURNING && row.Has(KIND_BURN_HALTS);
}

void EnemyM::WrapStage6(const LargeKindRow& row) {
  if (row.Has(KIND_STAGE6_FIXED)) return;
  x = homeX + g_scrollX;
  if (x > 944.0f) {
    x -= 1280.0f;
  } else if (x < -304.0f) {
    x += 1280.0f;
  }
}

// While the stage scrolls, x follows homeX and the scroll. At a halt, or for KIND_PUSHED_ONLY, the
// ship moves x instead; homeX stays as it was, so such a shift is overwritten when scrolling
// resumes. A downed ship pushes nothing but lets the update go on.
bool EnemyM::SideScroll(const LargeKindRow& row) {
  if (!Stage4Halted(g_stagePhase) && !row.Has(KIND_PUSHED_ONLY)) {
    x = homeX + g_scrollX;
    if (x > 784.0f) {
      x -= 960.0f;
    } else if (x < -176.0f) {
      x += 960.0f;
    }
    return true;
  }
  // At a scroll stop the ship pushes the scenery.
  auto* ship = TaskFind<TaskEx>(TASK_PLAYER, 0);
  if (ship == nullptr) return false;
  if (ship->state == STATE_PLAYER_DOWN) return true;
  const bool boss = g_stagePhase == PHASE_BOSS;
  if (ship->x == 256.0f) {
    if (ship->direction == kDirectionLeft) x += ship->speed;
    // Outside the boss phase the wrap keeps the remainder, 790 becoming -170; in the boss phase x
    // jumps between the fixed ends 1000 and -360.
    if (!boss && x > 784.0f) x -= 960.0f;
    if (boss && x > 1000.0f) x = -360.0f;
  } else if (ship->x == 384.0f) {
    if (ship->direction == kDirectionRight) x -= ship->speed;
    if (!boss && x < -144.0f) x += 960.0f;
    if (boss && x < -360.0f) x = 1000.0f;
  }
  return true;
}

void EnemyM::RemoveOffScreen(const LargeKindRow& row) {
  // A task already deleted this frame (by its death) has not escaped.
  if (!alive || row.Has(KIND_STAYS)) return;
  const float w = (srcRect[2] - srcRect[0]) / 2.0f;
  const float h = (srcRect[3] - srcRect[1]) / 2.0f;
  bool gone = false;
  // Stages 4 and 6 test y only, because x wraps round there and leaving sideways is no escape.
  if (g_stageNo == STAGE_4) {
    gone = y - h >= 736.0f + srcRect[3] / 2.0f || y + h < -256.0f - h;
  } else if (g_stageNo == STAGE_6) {
    gone = !row.Has(KIND_STAYS_STAGE6) && y - h >= 480.0f + srcRect[3] / 2.0f;
  } else {
    gone = x - w >= 768.0f || y - h >= 736.0f || x + w < -128.0f || y + h < -256.0f;
  }
  if (!gone) return;
  CountStat(STAT_ESCAPED);
  Delete();
}

void EnemyM::CountAge() {
  if (onScreenAge < 200 && state == STATE_NORMAL && y > 0.0f && y < 480.0f) ++onScreenAge;
}

void EnemyM::Draw(SpriteBatch* sprite) { DrawWith(sprite, LargeKindOf(kind)); }

void EnemyM::DrawWith(SpriteBatch* sprite, const LargeKindRow& row) {
  const Rect src = SrcRect(srcRect);
  float cx = static_cast<float>(src.right - src.left) / 2.0f;
  float cy = static_cast<float>(src.bottom - src.top) / 2.0f;
  if (row.drawPivot != nullptr) row.drawPivot(*this, &cx, &cy);
  const auto grey = static_cast<uint8_t>(brightness);
  uint32_t colour = Argb(255, grey, grey, grey);
  // The red flash overrides everything. Outside STATE_NORMAL the sprite is drawn opaque whatever
  // alpha holds, unless the kind has KIND_KEEPS_ALPHA.
  if (DrawFlashRed()) {
    colour = kRedArgb;
  } else if (state == STATE_NORMAL || row.Has(KIND_KEEPS_ALPHA)) {
    colour = Argb(alpha, grey, grey, grey);
  }

  DrawShadow(sprite, row, src, cx, cy);
  DrawSpriteScaled(sprite, textureSlot, src, cx, cy, x, y, scaleX, scaleY, angle, colour);
  if (state == STATE_ENTERING_GLOW) DrawGlow(sprite);
}

void EnemyM::DrawShadow(SpriteBatch* sprite, const LargeKindRow& row, const Rect& src, float cx,
                        float cy) const {
  // shadowMode has two roles: 99, 123, 8 and 77 each select a fixed layout and are tested before
  // the scale, while in the last branch the value itself sets the shadow's distance.
  const float f = shadowMode;
  const float sx = scaleX, sy = scaleY;
  if (f == 0.0f) return;
  if (!(sx > 0.0f) || !(sy > 0.0f)) return;  // nothing to divide by: no shadow either
  auto draw = [&](float ssx, float ssy, float px, float py, float rx, float ry) {
    DrawSpriteTransformed(sprite, textureSlot, src, cx, cy, px, py, ssx, ssy, rx, ry, angle, kShadowArgb);
  };
  if (f == 99.0f) {
    draw(sx, sy, x / sx + 4.0f, y / sy + 4.0f, x + 4.0f, y + 4.0f);
  } else if (f == 123.0f) {
    DrawSprite(sprite, textureSlot, src, cx, cy, x / sx + 32.0f, y / sy + 32.0f, kShadowArgb);
  } else if (f == 8.0f) {
    draw(sx / 2.0f, sy / 2.0f, 2.0f * x / sx + 160.0f, 2.0f * y / sy, x + 160.0f, y);
  } else if (f == 77.0f) {
    const float ox = (sx - 1.0f) * 96.0f + 12.0f;
    const float oy = (sy - 1.0f) * 32.0f + 12.0f;
    draw(1.0f / sx, 1.0f / sy, x * sx + ox, y * sy + oy, x + ox, y + oy);
  } else if (sx >= 1.5f && row.Has(KIND_FAR_SHADOW)) {
    draw(sx / 2.0f, sy / 2.0f, x / sx + 300.0f, y / sy + 100.0f, x + 300.0f, y + 100.0f);
  } else if (sx >= 1.5f) {
    draw(sx, sy, x / sx + 16.0f, y / sy + 4.0f, x + 16.0f, y + 4.0f);
  } else {
    const float d = 8.0f * f * sx;
    // A larger scale or shadowMode moves the shadow further off and shrinks it. Mode 2 at scale 1
    // gives d = 16 and k = 1 - 0.1 = 0.9. At mode 20 k would be 0, and the positions divide by k,
    // hence the test.
    const float k = 1.0f / sx - d / 160.0f;
    if (!(k > 0.0f)) return;
    draw(k, k, (x + d) / k, (y + d) / k, x, y);
  }
}

void EnemyM::DrawGlow(SpriteBatch* sprite) const {
  const float sx = scaleX, sy = scaleY;
  int32_t glowAlpha = 0;
  float gx = 0.0f, gy = 0.0f;
  // Below full size the glow shrinks and fades as the enemy grows: scale 0.5 gives alpha 130 and
  // glow scale 5. From scale 1 on both rise again, starting at 36 and 2.5.
  if (sx < 1.0f) {
    glowAlpha = static_cast<int32_t>(255.0f - 250.0f * sx);
    gx = 8.0f * (1.0f - sx) + 1.0f;
    gy = 8.0f * (1.0f - sy) + 1.0f;
  } else {
    glowAlpha = static_cast<int32_t>(100.0f * sx - 64.0f);
    gx = sx + 1.5f;
    gy = sy + 1.5f;
  }
  DrawSpriteScaled(sprite, TEX_LIFEBAR, RegionRect(sheets::lifebar1::kEnteringGlow, 0), 32.0f, 32.0f, x, y, gx, gy,
                   sx + 0.57f, Argb(static_cast<uint8_t>(glowAlpha & 0xFF)));
}
