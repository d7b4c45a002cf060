/*
 * Runs the ground tiles: how they move, what they stop or hurt, and how they are drawn. One table
 * row per scene holds the motion, the box size and the collision options, and a tile remembers the
 * scene it was created in to find its row. An update usually tests for collisions first and moves
 * afterwards, so the test uses the position left by the previous update. The collision work is
 * spread over a cycle of four stage frames, one kind of target after another, to keep large maps
 * cheap. Collision and drawing both add the same parallax offset to x, which keeps the walls where
 * the player sees them.
 */
#include "scenes/stages/stage_bg2.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "combat/enemies/enemy.h"
#include "combat/enemies/enemy_shot.h"
#include "combat/enemies/explosion.h"
#include "combat/large/kinds.h"
#include "combat/player/myshot.h"
#include "combat/player/player.h"
#include "core/audio/sound.h"
#include "core/data/sheets/slots.h"
#include "core/graphics/draw.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "scenes/stages/map_ground.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Builds a set of tile numbers with one bit for each, so tile 17 sets bit 17. Numbers must lie in
// 0 to 63, as a wider shift of a 64-bit value is undefined.
constexpr uint64_t Tiles(std::initializer_list<int> tiles) {
  uint64_t mask = 0;
  for (int t : tiles) mask |= uint64_t{1} << t;
  return mask;
}

constexpr uint64_t kWalls2 = Tiles({17, 21, 25, 27, 28, 30, 32, 33, 35, 36, 40, 43, 44, 47, 48, 50, 51, 52, 53,
                                    56, 57, 58, 59, 60, 61, 62, 63});
constexpr uint64_t kWalls5 = Tiles({12, 15, 20, 23, 28, 31, 36, 39, 44, 45, 46, 47});
constexpr uint64_t kWalls6 = Tiles({3, 4, 5, 6, 11, 14, 19, 22, 26, 31, 32, 33, 34, 39, 40, 43, 46, 51, 54, 59,
                                    60, 61, 62});

//                      scene        slot      solid    box           motion               wraps  left     right   step    graze every more count large band moveTime
constexpr TileScene kScenes[] = {
    {STAGE_2,       TEX_BG_C, kWalls2, 16.0f, 16.0f, TileMotion::kParallax, 0, 0.0f, 0.0f, 0.0f,          1, 0, 0, 1, 0, 0, 0},
    {STAGE_4,       TEX_BG_C, ~uint64_t{0}, 0.0f, 0.0f, TileMotion::kOwnSpeed, 1, -144.0f, 784.0f, 960.0f, 0, 1, 0, 0, 0, 0, 0},
    {STAGE_5,       TEX_BG_D, kWalls5, 16.0f, 16.0f, TileMotion::kTimed, 0, 0.0f, 0.0f, 0.0f,             0, 0, 1, 1, 0, 0, 1},
    {STAGE_6,       TEX_BG_A, kWalls6, 16.0f, 16.0f, TileMotion::kScroll, 1, -304.0f, 944.0f, 1280.0f,    1, 0, 1, 1, 1, 1, 0},
    {STAGE_ENDING1, TEX_BG_A, kWalls6, 16.0f, 16.0f, TileMotion::kCrumble, 0, 0.0f, 0.0f, 0.0f,           1, 0, 0, 1, 1, 0, 0},
};
// Tiles of a scene without a row: nothing collides, nothing moves them.
constexpr TileScene kInert{0, TEX_BG_A, 0, 16.0f, 16.0f, TileMotion::kNone, 0, 0.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0};

// Stage 4's small boxes; every other stage-4 tile is a point.
constexpr TilePiece kStage4Pieces[] = {
    {41, -1, 8.0f, 16.0f, 0.0f, 0, {0, 0, 0, 0}, 0.0f},
    {48, -1, 16.0f, 8.0f, 0.0f, 0, {0, 0, 0, 0}, 0.0f},
    {49, -1, 8.0f, 8.0f, 0.0f, 0, {0, 0, 0, 0}, 0.0f},
};
// The large set pieces of stage 6 and the escape.
constexpr TilePiece kLargePieces[] = {
    {32, TEX_BG_B, 80.0f, 80.0f, 64.0f, 1, {0, 0, 160, 160}, 0.0f},
    {33, TEX_BG_B, 48.0f, 48.0f, 32.0f, 1, {160, 0, 256, 96}, 96.0f},
    {40, -1, 80.0f, 80.0f, 32.0f, 0, {112, 80, 208, 176}, 0.0f},
};

// Null means an ordinary tile, which keeps the box and picture of its scene.
const TilePiece* PieceOf(std::span<const TilePiece> pieces, int32_t tile) {
  for (const TilePiece& p : pieces)
    if (p.tile == tile) return &p;
  return nullptr;
}

// Ordinary enemy kinds that fly through walls in stages 5 and 6; the large
// kinds say so in their rows.
constexpr int32_t kPassingStages56[] = {653, 654};

// The large kinds are asked first because their answer may apply in any scene, while the short
// list holds only in stages 5 and 6.
bool PassesWalls(int32_t kind, int32_t scene) {
  if (LargeKindPassesWalls(kind, scene)) return true;
  if (scene != STAGE_5 && scene != STAGE_6) return false;
  for (int32_t k : kPassingStages56)
    if (k == kind) return true;
  return false;
}

// The wall signals of kind 652 (Enemy::SetParam 2).
constexpr int32_t kSignalFromRight = 50;
constexpr int32_t kSignalFromLeft = 51;
constexpr int32_t kSignalFromBelow = 52;
constexpr int32_t kSignalFromAbove = 53;
// A side counts as the one the enemy came through while the overlap measured from it is less than
// this many pixels.
constexpr float kSignalDepth = 8.0f;
constexpr int32_t kBouncer = 652;

// The ship test's band in stage 6, and the screen it must be on there.
constexpr float kBandLeft = 224.0f;
// Together with the left limit this makes a strip 96 px to either side of the screen centre at x
// 320.
constexpr float kBandRight = 416.0f;
constexpr float kDrawLeft = -88.0f;
// The limits lie 88 px outside the 640 px screen, more than the 80 px half width of the widest set
// piece, so such a piece is not dropped while part of it still shows.
constexpr float kDrawRight = 728.0f;
constexpr float kGraze = 4.0f;

// The escape's crumbling.
constexpr uint32_t kCrumbleFrom = 1000;
constexpr uint32_t kShrinkFrom = 1700;
constexpr float kCrumbleTop = 400.0f;

// The range is inclusive at both ends and relies on the laser kinds being numbered consecutively.
bool LaserKind(int32_t kind) { return kind >= MYSHOT_LASER_CENTER && kind <= 7; }

}  // namespace

std::span<const TileScene> TileScenes() { return kScenes; }

// Falls back to the inert row, so callers get a valid reference for any scene number. Both tables
// have static lifetime, so the reference may be kept.
const TileScene& TileSceneOf(int32_t scene) {
  for (const TileScene& s : kScenes)
    if (s.scene == scene) return s;
  return kInert;
}

bool TileIsSolid(int32_t scene, int32_t tile) {
  // The range check must come before the shift, which is undefined for negative counts and for 64
  // or more.
  return tile >= 0 && tile < 64 && ((TileSceneOf(scene).solid >> tile) & 1u) != 0;
}

bool WallBoxesOverlap(float left, float right, float top, float bottom, const TaskInfo& o) {
  g_hitTestCount += 1;
  // The comparisons are strict, so boxes that merely share an edge do not overlap. hitW and hitH
  // are half sizes measured from the centre.
  return right > o.x - o.hitW && o.x + o.hitW > left && bottom > o.y - o.hitH && o.y + o.hitH > top;
}

bool WallBoxesOverlapBy(float left, float right, float top, float bottom, const TaskInfo& o, float margin) {
  g_hitTestCount += 1;
  // The overlap is negative when the boxes are apart, so one comparison covers both a miss and a
  // light touch. With a wall from 100 to 132 and a ship whose left edge is at 130, it is 2, not
  // enough for a margin of 4.
  const float overlapX = std::min(right, o.x + o.hitW) - std::max(left, o.x - o.hitW);
  const float overlapY = std::min(bottom, o.y + o.hitH) - std::max(top, o.y - o.hitH);
  return overlapX > margin && overlapY > margin;
}

StageBG2::StageBG2(int32_t t, float px, float py, float sp, int32_t grey) noexcept {
  x = originX = px;
  y = py;
  type = TASK_TILE;
  scale = 1.0f;
  colour = grey;
  angle = 0.0f;
  kind = tile = cell = t;
  counter = counter2 = 0;
  speed = sp;
  state = STATE_NORMAL;
  // The scene is fixed at creation, so a tile keeps its rules even if the global stage number
  // changes while it is still alive.
  scene_ = g_stageNo;

  const TileScene& rules = Rules();
  textureSlot = rules.slot;
  hitW = rules.boxW;
  hitH = rules.boxH;
  solid = TileIsSolid(scene_, t) ? 1 : 0;
  // In such a scene the grey argument carries a duration instead: 3 means 3 * 64 = 192 updates of
  // movement, after which the tile stands still. The tint is then set to full white.
  if (rules.colourIsMoveTime != 0) {
    counter = grey * 64;
    colour = 255;
  }
  const Rect cellRect = MapTileRect(t);
  srcRect[0] = static_cast<float>(cellRect.left);
  srcRect[1] = static_cast<float>(cellRect.top);
  srcRect[2] = static_cast<float>(cellRect.right);
  srcRect[3] = static_cast<float>(cellRect.bottom);

  const TilePiece* piece = nullptr;
  if (scene_ == STAGE_4) piece = PieceOf(kStage4Pieces, t);
  // Runs after the scene defaults are in place, because a set piece overrides the slot, box and
  // picture chosen above.
  if (rules.largePieces != 0) piece = PieceOf(kLargePieces, t);
  if (piece != nullptr) {
    if (piece->slot >= 0) textureSlot = piece->slot;
    hitW = piece->boxW;
    hitH = piece->boxH;
    // The lift raises the centre, as a piece taller than a normal cell would otherwise sit too low
    // on its map place.
    y -= piece->lift;
    // Gives a turn of 90, 180, 270 or 360 degrees. The piece using it has a square box, so the
    // collision box needs no turning.
    if (piece->randomTurn != 0) angle = static_cast<float>(std::rand() % 4) * (kPi / 2.0f) + kPi / 2.0f;
    // A right edge of 0 marks a row without its own picture, which keeps the map cell; stage 4's
    // small boxes use this.
    if (piece->rect[2] > 0.0f) {
      // Picks one of two pictures stacked on the sheet: for tile 33 the rows 0 to 96 or 96 to 192.
      const float shift = piece->rectStepY > 0.0f ? piece->rectStepY * static_cast<float>(std::rand() % 2) : 0.0f;
      srcRect[0] = piece->rect[0];
      srcRect[1] = piece->rect[1] + shift;
      srcRect[2] = piece->rect[2];
      srcRect[3] = piece->rect[3] + shift;
    }
  }
  // Puts the tile at its scrolled place before its first update. originX stays unscrolled, since
  // Wrap adds the scroll to it again.
  if (rules.wraps != 0) x += g_scrollX;
  if (rules.motion == TileMotion::kCrumble)
    crumbleY = kCrumbleTop - static_cast<float>(static_cast<int32_t>(g_stageFrame) / 10);
}

// Works from originX each time, so rounding errors do not build up. One shift per call is
// deliberate in effect: in stage 6 an x of 950 becomes -330, already left of the -304 limit, and a
// second test would send it straight back.
void StageBG2::Wrap() {
  const TileScene& rules = Rules();
  x = originX + g_scrollX;
  if (x > rules.wrapRight) {
    x -= rules.wrapStep;
  } else if (x < rules.wrapLeft) {
    x += rules.wrapStep;
  }
}

void StageBG2::Crumble() {
  // crumbleY is fixed at creation as 400 less a tenth of the frame, so a tile made at frame 1500
  // starts to crumble below y 250, higher up than one made earlier.
  if (g_stageFrame <= kCrumbleFrom || !(y > crumbleY)) return;
  // The odds rise as the escape goes on; the roll stops once the divisor
  // would reach zero.
  const int32_t odds = 50 - static_cast<int32_t>(g_stageFrame / 100);
  // At frame 2000 the divisor is 50 - 20 = 30, one chance in 30 per update. From frame 4300 the
  // divisor is 7 or less and the remainder 7 can no longer come up.
  if (odds > 0 && std::rand() % odds == 7) {
    PlaySe(SE_BOMB05, 0, 1);
    const auto dx = static_cast<float>(std::rand() % 64 - 32);
    const auto dy = static_cast<float>(std::rand() % 64 - 32);
    TaskNew<Explosion>(0.651f, EXPLOSION_SMALL, x + dx, y + dy, 1.5f, 1.5f);
  }
  // Only the picture shrinks and turns; hitW and hitH keep their size, so the wall stays as wide
  // as before.
  if (g_stageFrame > kShrinkFrom) {
    scale -= 0.01f;
    angle += 0.01f;
  }
}

void StageBG2::Update() {
  const TileScene& rules = Rules();
  auto collide = [&] {
    // Tiles that are not solid skip the tests and are not counted either.
    if (solid == 0) return;
    Collide();
    if (rules.countsTests != 0) ++g_tileTestCount;
  };
  switch (rules.motion) {
    case TileMotion::kNone:
      break;
    case TileMotion::kParallax: {
      collide();
      TaskInfo ship;
      // Without a ship the last offset stays, so the ground does not jump sideways when the ship
      // is gone.
      if (ShipInfo(&ship)) counter2 = static_cast<int32_t>(ship.x - 320.0f) / -10;
      y += speed;
      break;
    }
    case TileMotion::kOwnSpeed:
      collide();
      if (rules.wraps != 0) Wrap();
      y += speed;
      break;
    case TileMotion::kTimed:
      collide();
      if (counter > 0) {
        y += speed;
        counter -= 1;
      }
      break;
    case TileMotion::kScroll:
      collide();
      Wrap();
      y += g_scrollSpeed;
      break;
    case TileMotion::kCrumble:
      Crumble();
      collide();
      y += speed;
      break;
  }
  // y is the tile's centre, so half the picture height is added to wait until its top edge has
  // left the screen. Leaving at the sides does not delete a tile, because wrapping may bring it
  // back.
  if (y > 480.0f + (srcRect[3] - srcRect[1]) / 2.0f) Delete();
}

void StageBG2::Collide() {
  const TileScene& rules = Rules();
  const float cx = x + static_cast<float>(counter2);
  const bool boss = g_stagePhase == PHASE_BOSS;
  // With the band rule on, tiles whose centre is off the screen are skipped to save tests. During
  // the boss phase they are tested as well.
  if (rules.centreBand != 0 && !boss && (cx < 0.0f || cx > 640.0f)) return;
  const float left = cx - hitW, right = cx + hitW, top = y - hitH, bottom = y + hitH;
  // Turn 1 tests enemies, turn 2 the ship and turn 3 enemy shots; player shots are tested on turns
  // 0 and 2, or on all four where the scene asks for it. A target may therefore be inside a wall
  // for up to three frames before it is noticed.
  const uint32_t turn = g_stageFrame % 4u;

  // Stage 6 tests the ship only with the tiles in the centre band, and
  // decides that anew each frame: a wall that scrolls into the band stops
  // the ship like any other.
  if (turn == 2u && (rules.centreBand == 0 || (cx >= kBandLeft && cx <= kBandRight)))
    CollideShips(left, right, top, bottom);
  // Has to follow the ship test: outside the boss phase these big pieces still stop the ship, but
  // enemies and shots pass through them.
  if (rules.centreBand != 0 && !boss && PieceOf(kLargePieces, tile) != nullptr) return;
  if (turn == 1u) CollideEnemies(left, right, top, bottom);
  if (turn == 3u) CollideEnemyShots(left, right, top, bottom);
  if (rules.shotsEveryFrame != 0 || turn % 2u == 0u) CollidePlayerShots(left, right, top, bottom);
}

void StageBG2::CollideShips(float left, float right, float top, float bottom) {
  // Once the play state is cleared, walls no longer hurt the ship.
  if (g_playState == PLAY_CLEARED) return;
  const bool graze = Rules().grazeShip != 0;
  for (Player& ship : TasksOf<Player>(TASK_PLAYER)) {
    if (ship.state == STATE_PLAYER_DOWN || ship.state == STATE_PLAYER_RESPAWN ||
        ship.state == STATE_PLAYER_INVULNERABLE)
      continue;
    TaskInfo info;
    ship.GetInfo(&info);
    // Scenes with the graze rule need more than 4 px of overlap on both axes, so brushing a wall
    // does no harm there.
    const bool hit = graze ? WallBoxesOverlapBy(left, right, top, bottom, info, kGraze)
                           : WallBoxesOverlap(left, right, top, bottom, info);
    if (hit) ship.Damage(kDamageHeavy);
  }
}

void StageBG2::CollideEnemies(float left, float right, float top, float bottom) {
  for (TaskEx& enemy : TasksOf(TASK_ENEMY)) {
    if (PassesWalls(enemy.kind, scene_)) continue;
    TaskInfo e;
    enemy.GetInfo(&e);
    if (!WallBoxesOverlap(left, right, top, bottom, e)) continue;
    if (enemy.kind != kBouncer) {
      Enemy::Damage(&enemy, kDamageHeavy);
      continue;
    }
    // The bouncer turns back from the side it came through; a top or
    // bottom signal, sent last, wins over a side one.
    auto& bouncer = static_cast<Enemy&>(enemy);
    // With a wall from 100 to 132 and an enemy whose left edge is at 127, the overlap is 5, so it
    // came from the right. If no side is within the depth, no signal is sent.
    if (right - (e.x - e.hitW) < kSignalDepth) {
      bouncer.SetParam(2, kSignalFromRight);
    } else if ((e.x + e.hitW) - left < kSignalDepth) {
      bouncer.SetParam(2, kSignalFromLeft);
    }
    if (bottom - (e.y - e.hitH) < kSignalDepth) {
      bouncer.SetParam(2, kSignalFromBelow);
    } else if ((e.y + e.hitH) - top < kSignalDepth) {
      bouncer.SetParam(2, kSignalFromAbove);
    }
  }
}

void StageBG2::CollideEnemyShots(float left, float right, float top, float bottom) {
  for (TaskEx& shot : TasksOf(TASK_ENEMYSHOT)) {
    // Seekers fly through walls in every scene.
    if (shot.kind == SHOT_SEEKER) continue;
    TaskInfo s;
    shot.GetInfo(&s);
    if (WallBoxesOverlap(left, right, top, bottom, s)) shot.Kill();
  }
}

void StageBG2::CollidePlayerShots(float left, float right, float top, float bottom) {
  for (TaskEx& shot : TasksOf(TASK_MYSHOT)) {
    // Lasers are not stopped by tiles, so they still reach targets behind a wall.
    if (LaserKind(shot.kind)) continue;
    TaskInfo s;
    shot.GetInfo(&s);
    if (WallBoxesOverlap(left, right, top, bottom, s)) shot.Kill();
  }
}

void StageBG2::Draw(SpriteBatch* sprite) {
  const float cx = x + static_cast<float>(counter2);
  if (Rules().centreBand != 0 && (cx < kDrawLeft || cx > kDrawRight)) return;
  const Rect src = SrcRect(srcRect);
  // Half the picture size is passed as the pivot, so the sprite is centred on (cx, y), the same
  // centre the collision box uses, and it shrinks and turns in place.
  const auto halfW = static_cast<float>(src.right - src.left) / 2.0f;
  const auto halfH = static_cast<float>(src.bottom - src.top) / 2.0f;
  DrawSpriteScaled(sprite, textureSlot, src, halfW, halfH, cx, y, scale, scale, angle,
                   Argb(255, colour, colour, colour));
}
