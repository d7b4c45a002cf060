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

// What a death leaves behind instead of deleting the task.
struct WreckRow {
  int32_t kind;
  float hp;
  float maxHp;
  int32_t animBase;
  int32_t brightness;  // -1: kept
  bool setRect;
  float rect[4];
};

constexpr WreckRow kWrecks[] = {
    {1020, 9999.0f, 9999.0f, 4, -1, false, {}},
    {1030, 9999.0f, 9999.0f, 4, -1, false, {}},
    {1040, 9999.0f, 9999.0f, 4, -1, false, {}},
    {1064, 99999.0f, 9999.0f, 1, -1, false, {}},
    {1065, 99999.0f, 9999.0f, 1, -1, false, {}},
    {1072, 9999.0f, 9999.0f, 1, 224, true, {128.0f, 448.0f, 256.0f, 512.0f}},
    {1000, 99999.0f, 9999.0f, 1, -1, true, {0.0f, 128.0f, 128.0f, 192.0f}},
    {1001, 99999.0f, 9999.0f, 1, -1, true, {128.0f, 128.0f, 256.0f, 192.0f}},
};

// Kinds whose death makes no white flash.
constexpr int32_t kNoFlashKinds[] = {93, 96, 98, 99, 1072};
// Kinds that erase the bullets touching them (1070 only while hp > 1000).
constexpr int32_t kEraserKinds[] = {1050, 1051, 1053, 1071};
// Kinds the stage-6 scroll does not move.
constexpr int32_t kStage6Fixed[] = {156, 1070, 1071, 1074};

template <std::size_t N>
bool OneOf(const int32_t (&kinds)[N], int32_t kind) {
  for (int32_t k : kinds) {
    if (k == kind) return true;
  }
  return false;
}

bool BossKind(int32_t kind) { return kind == 10001 || (kind >= 10003 && kind <= 10008); }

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
  if (auto* score = TaskFind<Score>(TASK_SCORE, 0)) score->AddPoints(static_cast<uint32_t>(points), POINTS_BONUS, x, y);
}

EnemyM::EnemyM(int32_t kind_, float x_, float y_, int32_t link_) noexcept {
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
  const LargeKindRow* row = FindLargeKind(kind);
  if (row != nullptr && row->init != nullptr) {
    row->init(*this);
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

void EnemyM::Update() {
  BeginHitFlash();
  RunSteps();
  EndHitFlash();
}

void EnemyM::RunSteps() {
  if (g_gameMode == MODE_PAUSED) return;
  CollidePlayer();
  // A task that died this frame no longer burns (the death set the phase).
  const bool died = hp <= 0.0f;
  if (died) Die();
  if (!died && Burn()) return;

  const LargeKindRow* row = FindLargeKind(kind);
  if (row == nullptr) {
    y += speed;
  } else if (row->behave != nullptr && row->behave(*this) == KindFlow::EndUpdate) {
    return;
  }

  FireStep(FireClass::Large);
  if (g_stageNo == STAGE_3) Trails();
  if (g_stageNo == STAGE_6) WrapStage6();
  if (g_stageNo == STAGE_4 && !SideScroll()) return;
  if (kind < 1000) RemoveOffScreen();
  BossTimeOut();
  CountAge();
}

void EnemyM::CollidePlayer() {
  if (ContactOff()) return;
  if (OneOf(kEraserKinds, kind) || (kind == 1070 && hp > 1000.0f)) EraseBullets();
  ContactShips();
}

void EnemyM::Die() {
  SpecialBonus();
  if (dropItem == 1) DropItemTowardsShip();
  PlaySe(SE_BOMB02, 0, 1);
  if (kind >= 150 && kind <= 169) {
    if (g_stageNo == STAGE_4) {
      TaskNew<Explosion>(0.55f, EXPLOSION_LARGE, homeX, y, 1.5f, 1.5f);
    } else if (g_stageNo == STAGE_6 || g_stageNo == STAGE_BONUS) {
      TaskNew<Explosion>(0.45f, EXPLOSION_SMALL, x, y, 1.5f, 1.5f);
    } else {
      TaskNew<Explosion>(0.45f, EXPLOSION_LARGE, x - 16.0f, y, 1.5f, 1.5f);
    }
  } else if (kind >= 170 && kind <= 190) {
    TaskNew<Explosion>(0.45f, EXPLOSION_SMALL, x - 16.0f, y, 1.5f, 1.5f);
  } else {
    DeathBurst(!OneOf(kNoFlashKinds, kind), 0.651f);
  }
  ApplyDeathMultiplier(BossKind(kind));
  AwardPoints();
  if (kind == 10003) {
    bool liveSegment = false;
    for (const TaskEx& t : TasksOf(TASK_ENEMY)) {
      liveSegment = t.kind == 1020 && t.hp < 9000.0f;
      if (liveSegment) break;
    }
    if (!liveSegment && g_stageFrame < 4800u) SpecialBonusAnnouncement("2 5 0 0 0 0", 250000, x, y);
    g_stagePhase = PHASE_PLAY;
    g_stageFrame = 4800u;
  }
  Wreck();
}

void EnemyM::SpecialBonus() {
  if (kind == 101) {
    SpecialBonusAnnouncement("1 0 0 0 0 0", 100000, x, y);
  } else if (kind == 151) {
    if (++g_bossStartFrame == 11) {
      SpecialBonusAnnouncement("1 0 0 0 0 0", 100000, x, y);
      g_bossStartFrame = 100;
    }
  } else if (kind == 100) {
    if (++g_bossStartFrame == 20) {
      SpecialBonusAnnouncement("2 0 0 0 0 0", 200000, x, y);
      g_bossStartFrame = 0;
    }
  }
}

void EnemyM::Wreck() {
  for (const WreckRow& w : kWrecks) {
    if (w.kind != kind) continue;
    hp = w.hp;
    maxHp = w.maxHp;
    animBase = w.animBase;
    if (w.brightness >= 0) brightness = w.brightness;
    if (w.setRect) {
      for (int i = 0; i < 4; ++i) srcRect[i] = w.rect[i];
    }
    state = STATE_NORMAL;
    return;
  }
  Delete();
}

bool EnemyM::Burn() {
  if (kind == 10007 && hp < 16.0f) {
    state = STATE_NORMAL;
    type = TASK_ENEMY_INTANGIBLE;
    return false;
  }
  BurnStep(kind == 10007 ? 10 : 5, 1.0f, false);
  return state == STATE_BURNING && (kind == 10001 || kind == 10002);
}

void EnemyM::Trails() {
  if ((kind == 1020 || kind == 10003) && state == STATE_NORMAL && g_stageFrame % 3u == 0u) {
    TaskNew<MyShot>(0.48f, MYSHOT_FX_TRAIL, x - 40.0f, y + 30.0f, 0.0f, 0, 0.0f);
    TaskNew<MyShot>(0.48f, MYSHOT_FX_TRAIL, x + 40.0f, y + 30.0f, 0.0f, 0, 0.0f);
  }
  if (kind == 170 && g_stageFrame % 4u == 0u) {
    TaskNew<MyShot>(0.365f, MYSHOT_FX_TRAIL_UP, x, y, 0.0f, 192, 2.0f);
  }
}

void EnemyM::WrapStage6() {
  if (OneOf(kStage6Fixed, kind)) return;
  x = homeX + g_scrollX;
  if (x > 944.0f) {
    x -= 1280.0f;
  } else if (x < -304.0f) {
    x += 1280.0f;
  }
}

bool EnemyM::SideScroll() {
  if (!Stage4Halted(g_stagePhase) && kind != 91) {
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
    if (!boss && x > 784.0f) x -= 960.0f;
    if (boss && x > 1000.0f) x = -360.0f;
  } else if (ship->x == 384.0f) {
    if (ship->direction == kDirectionRight) x -= ship->speed;
    if (!boss && x < -144.0f) x += 960.0f;
    if (boss && x < -360.0f) x = 1000.0f;
  }
  return true;
}

void EnemyM::RemoveOffScreen() {
  // A task already deleted this frame (by its death) has not escaped.
  if (!alive) return;
  const float w = (srcRect[2] - srcRect[0]) / 2.0f;
  const float h = (srcRect[3] - srcRect[1]) / 2.0f;
  bool gone = false;
  if (g_stageNo == STAGE_4) {
    gone = y - h >= 736.0f + srcRect[3] / 2.0f || y + h < -256.0f - h;
  } else if (g_stageNo == STAGE_6) {
    gone = kind != 155 && kind != 156 && y - h >= 480.0f + srcRect[3] / 2.0f;
  } else {
    gone = x - w >= 768.0f || y - h >= 736.0f || x + w < -128.0f || y + h < -256.0f;
  }
  if (!gone) return;
  if (auto* score = TaskFind<Score>(TASK_SCORE, 0)) score->Count(STAT_ESCAPED);
  Delete();
}

void EnemyM::CountAge() {
  if (onScreenAge < 200 && state == STATE_NORMAL && y > 0.0f && y < 480.0f) ++onScreenAge;
}

void EnemyM::Draw(SpriteBatch* sprite) {
  const Rect src = SrcRect(srcRect);
  float cx = static_cast<float>(src.right - src.left) / 2.0f;
  float cy = static_cast<float>(src.bottom - src.top) / 2.0f;
  if (kind == 1060 || kind == 1061) {
    cx = cy = 32.0f;
  } else if (kind >= 1011 && kind <= 1014 && pivotMode != 0) {
    cx = 24.0f;
    cy = 104.0f;
  }
  const auto grey = static_cast<uint8_t>(brightness);
  uint32_t colour = Argb(255, grey, grey, grey);
  if (DrawFlashRed()) {
    colour = kRedArgb;
  } else if (state == STATE_NORMAL) {
    colour = Argb(alpha, grey, grey, grey);
  }

  DrawShadow(sprite, src, cx, cy);
  DrawSpriteScaled(sprite, textureSlot, src, cx, cy, x, y, scaleX, scaleY, angle, colour);
  if (state == STATE_ENTERING_GLOW) DrawGlow(sprite);
}

void EnemyM::DrawShadow(SpriteBatch* sprite, const Rect& src, float cx, float cy) const {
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
  } else if (sx >= 1.5f && kind == 1042) {
    draw(sx / 2.0f, sy / 2.0f, x / sx + 300.0f, y / sy + 100.0f, x + 300.0f, y + 100.0f);
  } else if (sx >= 1.5f) {
    draw(sx, sy, x / sx + 16.0f, y / sy + 4.0f, x + 16.0f, y + 4.0f);
  } else {
    const float d = 8.0f * f * sx;
    const float k = 1.0f / sx - d / 160.0f;
    if (!(k > 0.0f)) return;
    draw(k, k, (x + d) / k, (y + d) / k, x, y);
  }
}

void EnemyM::DrawGlow(SpriteBatch* sprite) const {
  const float sx = scaleX, sy = scaleY;
  int32_t glowAlpha = 0;
  float gx = 0.0f, gy = 0.0f;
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
