// Warning signs: placement by kind, the shrink, wait and fade, and the
// enemy they bring in.
#include "combat/enemies/caution.h"

#include "combat/enemies/control_enemy.h"
#include "core/audio/sound.h"
#include "core/data/sheets/ui.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "platform/sprite.h"

namespace {

// Where the sign stands for a kind, and its picture.
struct SideRow {
  int32_t kindBelow;  // the row holds for kinds below this
  int32_t dx;
  int32_t dy;
  CautionSide side;
};
constexpr SideRow kSideRows[] = {
    {59, 64, 0, CAUTION_LEFT},
    {70, -64, 0, CAUTION_RIGHT},
    {80, 0, -48, CAUTION_BOTTOM},
};
constexpr SideRow kSideTop{0, 0, 32, CAUTION_TOP};

// The pictures on the title sheet, by side: the banner with the left tip,
// with the right tip, with the lower part of the bottom sign, or alone.
constexpr Rect kPictures[] = {
    {0, 64, 128, 95},    // left
    {32, 64, 160, 95},   // right
    {33, 64, 128, 128},  // bottom
    {32, 64, 128, 96},   // top
};
namespace t1 = sheets::title1;
static_assert(kPictures[CAUTION_LEFT].left == t1::kCautionTipLeft.x &&
              kPictures[CAUTION_LEFT].right == t1::kCautionBanner.x + t1::kCautionBanner.w);
static_assert(kPictures[CAUTION_RIGHT].left == t1::kCautionBanner.x &&
              kPictures[CAUTION_RIGHT].right == t1::kCautionTipRight.x + t1::kCautionTipRight.w);
static_assert(kPictures[CAUTION_BOTTOM].left == t1::kCautionLowerPartOfTheBottomSign.x &&
              kPictures[CAUTION_BOTTOM].bottom ==
                  t1::kCautionLowerPartOfTheBottomSign.y + t1::kCautionLowerPartOfTheBottomSign.h);
static_assert(kPictures[CAUTION_TOP].left == t1::kCautionBanner.x && kPictures[CAUTION_TOP].top == t1::kCautionBanner.y &&
              kPictures[CAUTION_TOP].bottom == t1::kCautionBanner.y + t1::kCautionBanner.h);

inline constexpr float kStartScale = 2.0f;
inline constexpr float kShrinkStep = 0.05f;
inline constexpr int32_t kFadeAfter = 50;
inline constexpr uint8_t kFadeStep = 8;
inline constexpr int32_t kArriveAfter = 100;

// Kinds from here on bring nothing; below kBottomKinds a side enemy.
inline constexpr int32_t kBottomKinds = 70;
inline constexpr int32_t kNoEnemyKinds = 80;

// A side enemy starts beyond the edge its sign stands at.
inline constexpr float kNearLeft = 100.0f;
inline constexpr float kNearRight = 540.0f;
inline constexpr float kBeyondEdge = 96.0f;
inline constexpr float kBelowSign = 64.0f;
inline constexpr float kSidePriority = 0.65f;
inline constexpr float kBottomPriority = 0.75f;

const SideRow& SideOf(int32_t kind) {
  for (const SideRow& row : kSideRows) {
    if (kind < row.kindBelow) return row;
  }
  return kSideTop;
}

}  // namespace

Caution::Caution(int32_t cautionKind, int32_t px, int32_t py) noexcept {
  type = TASK_CAUTION;
  kind = cautionKind;
  const SideRow& row = SideOf(cautionKind);
  // A script may hold any 32-bit place: the offset is added in 64 bits.
  x = static_cast<float>(static_cast<int64_t>(px) + row.dx);
  y = static_cast<float>(static_cast<int64_t>(py) + row.dy);
  cell = row.side;
  alpha = 255;
  counter = 0;
  angle = 0.0f;
  scaleX = scaleY = kStartScale;
}

void Caution::Update() {
  if (g_gameMode == MODE_PAUSED) return;
  if (counter == 1) PlaySe(SE_CAUTION, 0, 1);
  if (scaleX > 1.0f) {
    scaleX -= kShrinkStep;
    scaleY -= kShrinkStep;
  }
  counter += 1;
  if (counter > kFadeAfter && alpha > kFadeStep) {
    alpha -= kFadeStep;
    return;
  }
  if (alpha > kFadeStep || counter <= kArriveAfter) return;
  if (kind < kBottomKinds) {
    float ex = x;
    if (x < kNearLeft) {
      ex = x - kBeyondEdge;
    } else if (x > kNearRight) {
      ex = x + kBeyondEdge;
    }
    SpawnEnemy(kSidePriority, kind, ex, y, 0.0f);
  } else if (kind < kNoEnemyKinds) {
    SpawnEnemy(kBottomPriority, kind, x, y + kBelowSign, 0.0f);
  }
  Delete();
}

void Caution::Draw(SpriteBatch* sprite) {
  const Rect& src = kPictures[cell >= CAUTION_LEFT && cell <= CAUTION_TOP ? cell : CAUTION_TOP];
  const float cx = static_cast<float>(src.right - src.left) / 2.0f;
  const float cy = static_cast<float>(src.bottom - src.top) / 2.0f;
  DrawSpriteScaled(sprite, TEX_TITLE, src, cx, cy, x, y, scaleX, scaleY, angle, Argb(alpha));
}
