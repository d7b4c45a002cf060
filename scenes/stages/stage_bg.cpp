/*
 * Builds, moves and draws loose background pieces from a table with one row per kind. The
 * constructor fills in cloud defaults from its arguments and one random jitter, then lets the row
 * override them, so the order of those two halves matters. Pieces come from fixed placements or
 * from random rules, and both end in a task created with its own draw priority. On updates a piece
 * changes position, scale and tint by its kind, reading the ship, the stage phase and the scroll
 * speed from shared state, and drawing turns the result into one sprite.
 */
#include "scenes/stages/stage_bg.h"

#include <cmath>
#include <cstdlib>

#include "core/data/sheets/backgrounds.h"
#include "core/graphics/draw.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"

namespace {

constexpr float kDegree = 3.14159265358979f / 180.0f;

// How a kind takes a value: from the cloud rule (jittered), the argument,
// or a fixed value of the row.
enum Take : int32_t { TAKE_CLOUD, TAKE_ARG, TAKE_FIXED };

// A row is applied over the cloud defaults, so -1, 0 and TAKE_CLOUD all mean that the default
// stays. Kind 25, for example, takes slot 13, scale 1.1, angle 0 and alpha 0 from its row, but its
// speed from the argument without jitter.
struct KindRow {
  int32_t kind;
  int32_t type;
  int32_t slot;  // -1: by the cloud rule (14, 11 from kind 11)
  const sheets::Region* region;  // the picture's place on its sheet; null: src
  float src[4];                  // left, top, right, bottom
  // This value decides for both axes: scaleY is read only when scaleX is above 0.
  float scaleX;  // 0: keep 0.75
  float scaleY;
  Take angleTake;
  float angle;
  Take speedTake;
  float speed;
  int32_t alpha;   // -1: by colour (32 for colour 0, else 255)
  int32_t colour;  // -1: the argument
};

constexpr KindRow kKinds[] = {
    // Clouds and cloud shadows.
    {0, TASK_BACKGROUND, -1, &sheets::kumo1_s::kCloudKind0, {}, 0, 0, TAKE_CLOUD, 0, TAKE_CLOUD, 0, -1, -1},
    {1, TASK_BACKGROUND, -1, &sheets::kumo1_s::kCloudKind1, {}, 0, 0, TAKE_CLOUD, 0, TAKE_CLOUD, 0, -1, -1},
    {2, TASK_BACKGROUND, -1, &sheets::kumo1_s::kCloudKind2, {}, 0, 0, TAKE_CLOUD, 0, TAKE_CLOUD, 0, -1, -1},
    {3, TASK_BACKGROUND, -1, &sheets::kumo1_s::kCloudKind3, {}, 0, 0, TAKE_CLOUD, 0, TAKE_CLOUD, 0, -1, -1},
    {4, TASK_BACKGROUND, -1, &sheets::kumo1_s::kCloudKind4, {}, 0.4f, 0.4f, TAKE_CLOUD, 0, TAKE_CLOUD, 0, -1, -1},
    {5, TASK_BACKGROUND, -1, &sheets::kumo1_s::kCloudKind5, {}, 0.3f, 0.3f, TAKE_CLOUD, 0, TAKE_CLOUD, 0, -1, -1},
    {6, TASK_BACKGROUND, -1, &sheets::kumo1_s::kCloudKind6, {}, 0, 0, TAKE_CLOUD, 0, TAKE_CLOUD, 0, -1, -1},
    {7, TASK_BACKGROUND, -1, &sheets::kumo1_s::kCloudKind7, {}, 0, 0, TAKE_CLOUD, 0, TAKE_CLOUD, 0, -1, -1},
    {8, TASK_BACKGROUND, -1, &sheets::kumo1_s::kCloudKind8, {}, 0, 0, TAKE_CLOUD, 0, TAKE_CLOUD, 0, -1, -1},
    {9, TASK_BACKGROUND, -1, &sheets::kumo1_s::kCloudKind9, {}, 0, 0, TAKE_CLOUD, 0, TAKE_CLOUD, 0, -1, -1},
    {10, TASK_BACKGROUND, -1, &sheets::kumo1_s::kCloudKind10, {}, 0, 0, TAKE_CLOUD, 0, TAKE_CLOUD, 0, -1, -1},
    {11, TASK_BACKGROUND, -1, &sheets::kumo1::kCloudKind11, {}, 0, 0, TAKE_CLOUD, 0, TAKE_CLOUD, 0, -1, -1},
    {12, TASK_BACKGROUND, -1, &sheets::kumo1::kCloudKind12, {}, 0, 0, TAKE_CLOUD, 0, TAKE_CLOUD, 0, -1, -1},
    // The drift piece: its cell (8 or 9) and scale are set in the constructor.
    {13, TASK_DECOR, 14, &sheets::kumo1_s::kCloudKind8, {}, 0, 0, TAKE_FIXED, 1.75f, TAKE_CLOUD, 0, 128, 224},
    // Scene pictures.
    {20, TASK_DECOR, 6, nullptr, {0, 0, 224, 64}, 1.0f, 0.25f, TAKE_FIXED, 0, TAKE_FIXED, 8.0f, -1, -1},
    {21, TASK_DECOR, 11, &sheets::staff1::kStaffStrip21, {}, 1.0f, 1.0f, TAKE_FIXED, 0, TAKE_ARG, 0, -1, -1},
    {22, TASK_DECOR, 11, &sheets::staff1::kStaffStrip22, {}, 1.0f, 1.0f, TAKE_FIXED, 0, TAKE_ARG, 0, -1, -1},
    {23, TASK_DECOR, 9, nullptr, {0, 0, 512, 512}, 0.625f, 0.5f, TAKE_FIXED, 0, TAKE_FIXED, 0, 255, 0},
    {24, TASK_DECOR, 15, nullptr, {0, 0, 512, 512}, 1.5f, 1.0f, TAKE_FIXED, 0, TAKE_FIXED, 0, 255, 255},
    {25, TASK_DECOR, 13, nullptr, {0, 0, 512, 512}, 1.1f, 1.1f, TAKE_FIXED, 0, TAKE_ARG, 0, 0, 255},
    {26, TASK_DECOR, 5, nullptr, {0, 0, 512, 512}, 1.0f, 1.0f, TAKE_FIXED, 0, TAKE_ARG, 0, -1, -1},
    {27, TASK_DECOR, 9, nullptr, {64, 0, 512, 512}, 1.0f, 1.0f, TAKE_FIXED, 0, TAKE_ARG, 0, -1, -1},
    {28, TASK_DECOR, 9, &sheets::staff3::kStrip28, {}, 1.0f, 1.0f, TAKE_FIXED, 0, TAKE_ARG, 0, -1, -1},
    {29, TASK_DECOR, 11, &sheets::staff1::kStaffStrip29, {}, 1.0f, 1.0f, TAKE_FIXED, 0, TAKE_ARG, 0, -1, -1},
    {30, TASK_DECOR, 9, &sheets::ami::kFallingGrateStageBG30, {}, 1.0f, 1.0f, TAKE_FIXED, 0, TAKE_ARG, 0, 255, 255},
};

// Kinds are not indexes into the table, since 14 to 19 have no row, so the lookup compares kind
// numbers and returns null for a gap.
const KindRow* RowOf(int32_t kind) {
  for (const KindRow& row : kKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// The parallax of the drift piece and the cut-in: 1 px against every 10 px
// the ship stands right of the centre; false without a ship.
bool ShipParallax(int32_t* offset) {
  TaskInfo ship;
  // The offset stays untouched without a ship, so callers use it only on true. A ship at x 420
  // gives 100 / -10 = -10, a shift to the left; within 9 px of the centre the integer division
  // gives 0.
  if (!ShipInfo(&ship)) return false;
  *offset = static_cast<int32_t>(ship.x - 320.0f) / -10;
  return true;
}

}  // namespace

// Takes an untyped pointer because KindRow is local to this source file and the class declaration
// cannot name it. The argument must point to a KindRow and must not be null.
void StageBG::SetSource(const void* kindRow) {
  const auto* row = static_cast<const KindRow*>(kindRow);
  if (row->region != nullptr) {
    const Rect r = RegionRect(*row->region, 0);
    srcRect[0] = static_cast<float>(r.left);
    srcRect[1] = static_cast<float>(r.top);
    srcRect[2] = static_cast<float>(r.right);
    srcRect[3] = static_cast<float>(r.bottom);
    return;
  }
  for (int i = 0; i < 4; ++i) srcRect[i] = row->src[i];
}

StageBG::StageBG(int32_t k, float px, float py, float s, int32_t c) noexcept {
  type = TASK_BACKGROUND;
  colour = c;
  alpha = c == 0 ? 32 : 255;
  // One zero coordinate is enough to discard both, so a cloud that needs an exact place must have
  // neither at 0.
  if (px == 0.0f || py == 0.0f) {
    x = static_cast<float>(std::rand() % 640);
    y = 0.0f;
  } else {
    x = px;
    y = py;
  }
  // The unshifted x is kept because parallax is added to it afresh on each update instead of
  // piling up in x.
  originX = x;
  kind = k;
  scaleX = scaleY = 0.75f;
  counter = 0;
  // The roll gives -2.5 to 2.5 degrees in steps of one, in radians. The same value feeds angle and
  // speed, so a piece turned further also moves faster: +2.5 degrees is about 0.044, giving angle
  // 0.244 and 0.35 more speed.
  const float jitter = (static_cast<float>(std::rand() % 6) - 2.5f) * kDegree;
  textureSlot = k >= 11 ? TEX_CLOUD : TEX_BG_D;
  angle = 0.2f + jitter;
  speed = s + 8.0f * jitter;

  const KindRow* row = RowOf(k);
  // A kind without a row keeps the cloud defaults set so far.
  if (row == nullptr) return;
  SetSource(row);
  type = row->type;
  if (row->slot >= 0) textureSlot = row->slot;
  if (row->scaleX > 0.0f) {
    scaleX = row->scaleX;
    scaleY = row->scaleY;
  }
  if (row->angleTake == TAKE_FIXED) angle = row->angle;
  if (row->speedTake == TAKE_ARG) speed = s;
  if (row->speedTake == TAKE_FIXED) speed = row->speed;
  // A negative entry keeps the alpha chosen from the colour argument, so a row's own colour,
  // applied next, does not change the alpha.
  if (row->alpha >= 0) alpha = static_cast<uint8_t>(row->alpha);
  if (row->colour >= 0) colour = row->colour;
  // The scale follows the jittered speed, so larger pieces also fall faster: an argument of 1.0
  // with the top jitter gives speed 1.35 and scale 1.10. This has to come after the row is
  // applied, which leaves the jittered speed in place.
  if (k == SBG_DRIFT) {
    if (std::rand() % 2 != 0) SetSource(RowOf(SBG_CLOUD_9));
    x -= 64.0f;
    originX -= 64.0f;
    scaleX = scaleY = speed - 0.25f;
  }
  // Undoes the random placement, because 0 is a real coordinate for a scene picture. The rand()
  // call above has still been used up by then.
  if (k >= SBG_FALLING_STRIP) {
    x = px;
    y = py;
    originX = px;
  }
}

void StageBG::Update() {
  const float h = srcRect[3] - srcRect[1];
  // The height is the unscaled source height, so the margin is generous: a 512 px picture lives
  // until y passes 2016. Pieces that leave by the top or a side are deleted in their own cases
  // below.
  if (y > 480.0f + 3.0f * h) {
    Delete();
    return;
  }
  // The tint falls by one level per update, so 255 takes 191 updates to reach 64. The cut-in is
  // left out because its own case brightens it at the same time.
  if (g_stagePhase == PHASE_TALLY && kind != SBG_CUT_IN) {
    if (colour > 64) {
      colour -= 1;
    } else {
      colour = 64;
    }
  }
  int32_t parallax = 0;
  switch (kind) {
    case SBG_DRIFT:
      // Without a ship the piece stops falling and returns to its unshifted x.
      x = originX;
      if (ShipParallax(&parallax)) {
        y += speed;
        x = originX + static_cast<float>(parallax);
      }
      break;
    case SBG_FALLING_STRIP:
    case SBG_GRATE:
      y += speed;
      break;
    case SBG_CLOSING:
      // The row starts this picture at alpha 0, so the fade takes 160 updates and stops while the
      // picture is still translucent.
      if (alpha < 160) alpha += 1;
      y += speed;
      break;
    case SBG_STAFF_RISE:
    case SBG_STAFF_TITLE:
      y -= speed;
      if (y < (kind == SBG_STAFF_RISE ? -256.0f : -64.0f)) Delete();
      break;
    case SBG_STAFF_REST:
      // The counter runs only once the strip has come to rest, so the wait does not depend on
      // where it started.
      if (y > 400.0f) {
        y -= speed;
      } else {
        counter += 1;
      }
      if (counter > 1500) {
        // Testing for 0 before the decrement keeps alpha from passing below it, and the strip is
        // deleted one update after it became invisible.
        if (alpha == 0) {
          Delete();
          return;
        }
        alpha -= 1;
      }
      break;
    case SBG_CUT_IN:
      // Speed builds up from the first update but moves the picture only once scaleX passes 1.25.
      // Starting at 0.625 and growing by 0.005, that takes about 125 updates, so the fall begins
      // at roughly 1.25 px per update instead of from rest.
      if (speed < 8.0f) speed += 0.01f;
      if (scaleX < 1.5f) {
        scaleX += 0.005f;
        scaleY += 0.005f;
      }
      if (scaleX > 1.25f) y += speed;
      if (colour < 254) colour += 1;
      if (ShipParallax(&parallax)) x = originX + static_cast<float>(parallax);
      break;
    case SBG_ESCAPE_PICTURE:
      // The argument's speed is replaced on each update: the picture follows the scroll up to
      // frame 3219 and then creeps on at a fixed rate.
      speed = g_stageFrame < 3220 ? g_scrollSpeed : 0.5f;
      y += speed;
      break;
    case SBG_STAFF_WIDE:
    case SBG_STAFF_RIGHT:
      x += speed;
      if (x > (kind == SBG_STAFF_WIDE ? 896.0f : 864.0f)) Delete();
      break;
    case SBG_STAFF_LEFT:
      if (x < 320.0f) x += speed;
      break;
    default:
      // Clouds swell while they fall and slide left, as if passing nearer to the viewer. The range
      // test leaves kinds without a row motionless.
      if (kind >= SBG_CLOUD_0 && kind <= SBG_CLOUD_12) {
        scaleX += 0.002f;
        scaleY += 0.002f;
        y += speed;
        x -= 0.5f;
      }
      break;
  }
}

void StageBG::Draw(SpriteBatch* sprite) {
  // The position is divided by the scale below, so zero must not get through. Writing the test as
  // !(scale > 0) also rejects NaN, which a plain <= 0 would let pass.
  if (sprite == nullptr || !(scaleX > 0.0f) || !(scaleY > 0.0f) || !std::isfinite(scaleX) ||
      !std::isfinite(scaleY)) {
    return;
  }
  const Rect src = SrcRect(srcRect);
  const Vec3 centre{(srcRect[2] - srcRect[0]) / 2.0f, (srcRect[3] - srcRect[1]) / 2.0f, 0.0f};
  // Dividing first cancels the scaling in the transform. At y 100, scale 0.75 and height 128, a
  // cloud gets 133.3 - 128 = 5.3, which scales back to 4, that is 96 px above y.
  Vec3 position{x / scaleX, y / scaleY, 0.0f};
  if (kind < SBG_FALLING_STRIP) position.y -= srcRect[3] - srcRect[1];
  // Scaled about the origin, as every sprite is, so that the position lands
  // on (x, y) (a cloud's picture its scaled height above it) and the piece
  // leaves through the bottom edge before its deletion; turned about (x, y).
  const Vec2 about{x, y};
  const Vec2 scaling{scaleX, scaleY};
  sprite->SetTransform(MatrixTransformation2D(nullptr, 0.0f, &scaling, &about, angle, nullptr));
  sprite->Draw(textureSlot >= 0 && textureSlot < TEX_SLOT_COUNT ? g_textures[textureSlot] : nullptr, &src,
               &centre, &position, Argb(alpha, colour, colour, colour));
  // The transform stays set on the sprite batch, so without this reset later sprites would inherit
  // the scale and turn.
  sprite->SetTransform(Matrix2D::Identity());
  ++g_spriteCount;
}

void CreatePieces(std::span<const PiecePlacement> pieces) {
  for (const PiecePlacement& p : pieces) TaskNew<StageBG>(p.priority, p.kind, p.x, p.y, p.speed, p.colour);
}

void RunPieceRules(std::span<const PieceRule> rules, int32_t brightness) {
  const uint32_t f = g_stageFrame;
  for (const PieceRule& rule : rules) {
    // The chance test also protects the modulo below from a zero divisor.
    if (f < rule.from || rule.choices.empty() || rule.chance <= 0) continue;
    // The roll comes before the count, so tasks are counted only on the rare hit. A chance of 100
    // hits about once in 100 calls; a chance of 7 or less never hits, since the remainder cannot
    // reach 7.
    if (std::rand() % rule.chance != 7 || TaskCount(rule.capType) >= rule.cap) continue;
    const size_t n = rule.choices.size();
    const PieceChoice& c = n > 1 ? rule.choices[static_cast<size_t>(std::rand() % static_cast<int>(n))] : rule.choices[0];
    // Both stay 0 without an x range, which makes the constructor pick a random x for a cloud.
    float px = 0.0f;
    float py = 0.0f;
    if (rule.xRange > 0) {
      px = static_cast<float>(std::rand() % rule.xRange);
      py = rule.y;
    }
    // The scroll speed is read once, at creation; a later change of scroll does not reach a cloud
    // that is already falling.
    const float speed = rule.speedAddsScroll != 0 ? g_scrollSpeed + c.speed : c.speed;
    TaskNew<StageBG>(c.priority, c.kind, px, py, speed, rule.colour == kSceneBrightness ? brightness : rule.colour);
  }
}
