/*
 * Carries a scene from its constructor to its successor through shared globals: StartScene sets
 * the clock and the phase, RunTimeline fires table rows off that clock, and RunHandOver moves
 * g_stagePhase along until the next scene exists. Two tables hold what differs between scenes, one
 * for deletions and one for successors. A director must load its maps before StartScene, because
 * the failure flag is read there, and must leave its Update as soon as RunHandOver returns
 * HANDOVER_STOP.
 */
#include "scenes/front/scene.h"

#include <algorithm>
#include <cstdio>

#include "combat/player/player.h"
#include "core/audio/music.h"
#include "core/audio/sound.h"
#include "core/data/map.h"
#include "core/graphics/texture.h"
#include "core/tasks/find.h"
#include "core/text/message.h"
#include "platform/system.h"
#include "scenes/front/control_message.h"
#include "scenes/front/fade.h"

namespace {

constexpr int32_t kNone = -1;

// What each scene deletes at its hand-over, in order.
constexpr CleanUpRow kCleanUp[] = {
    {SCENE_STAGE1, {TASK_CONTROL_ENEMY, TASK_DECOR}, 2, TASK_BACKGROUND, 1, 1, SCENE_TITLE, 0},
    {SCENE_STAGE2, {TASK_CONTROL_ENEMY, TASK_BACKGROUND, TASK_TILE, TASK_DECOR}, 4, kNone, 1, 1, SCENE_TITLE, 0},
    {SCENE_STAGE3, {TASK_CONTROL_ENEMY, TASK_BACKGROUND, TASK_DECOR}, 3, kNone, 1, 1, SCENE_TITLE, 0},
    {SCENE_BONUS, {TASK_CONTROL_ENEMY, TASK_BACKGROUND, TASK_TILE, TASK_DECOR}, 4, kNone, 1, 1, SCENE_TITLE, 0},
    {SCENE_STAGE4, {TASK_CONTROL_ENEMY, TASK_BACKGROUND, TASK_TILE, TASK_DECOR}, 4, kNone, 1, 1, SCENE_TITLE, 0},
    {SCENE_STAGE5, {TASK_CONTROL_ENEMY, TASK_BACKGROUND, TASK_TILE, TASK_DECOR}, 4, kNone, 1, 1, SCENE_TITLE, 0},
    {SCENE_STAGE6,
     {TASK_ENEMY_INTANGIBLE, TASK_EXPLOSION, TASK_CONTROL_ENEMY, TASK_TILE, TASK_DECOR},
     5, kNone, 1, 1, SCENE_TITLE, 0},
    // Stage 7 keeps its music playing (the ending's tune, or silence after
    // the tally stopped the boss tune).
    {SCENE_STAGE7, {TASK_CONTROL_ENEMY, TASK_DECOR, TASK_BACKGROUND}, 3, kNone, 0, 1, SCENE_ENDING1, 0},
    {SCENE_ENDING1,
     {TASK_DECOR, TASK_BACKGROUND, TASK_TILE, TASK_ENEMY, TASK_LIFEBAR, TASK_OPTION, TASK_PLAYER,
      TASK_ENEMY_INTANGIBLE, TASK_ENEMYSHOT},
     9, kNone, 0, 0, SCENE_TITLE, 0},
    {SCENE_ENDING2, {TASK_DECOR, TASK_BACKGROUND, TASK_EXPLOSION}, 3, kNone, 0, 0, SCENE_TITLE, 0},
    {SCENE_ENDING3, {TASK_DECOR, TASK_BACKGROUND, TASK_EXPLOSION}, 3, TASK_ENEMY, 0, 0, SCENE_TITLE, 0},
    {SCENE_ENDING4, {TASK_DECOR, TASK_BACKGROUND, TASK_EXPLOSION}, 3, kNone, 0, 0, SCENE_TITLE, 0},
    {SCENE_ENDING6, {TASK_DECOR, TASK_BACKGROUND, TASK_EXPLOSION}, 3, kNone, 0, 0, SCENE_TITLE, 0},
    {SCENE_ENDING5,
     {TASK_DECOR, TASK_BACKGROUND, TASK_ENEMY, TASK_CONTROL_ENEMY, TASK_EXPLOSION},
     5, kNone, 0, 0, SCENE_TITLE, 0},
    {SCENE_ENDING7, {TASK_DECOR, TASK_BACKGROUND, TASK_EXPLOSION}, 3, kNone, 0, 0, SCENE_TITLE, 0},
    {SCENE_ENDING8, {TASK_DECOR, TASK_BACKGROUND, TASK_EXPLOSION}, 3, kNone, 0, 0, SCENE_TITLE, 1},
};

// The fixed successors; stage 3 and stage 7 choose theirs in NextSceneOf.
struct RouteRow {
  SceneId scene;
  SceneRoute route;
};
// The endings run 1, 2, 3, 4, 6, 5, 7, 8, so their numbers do not give their order.
constexpr RouteRow kRoutes[] = {
    {SCENE_STAGE1, {SCENE_STAGE2, 2}},     {SCENE_STAGE2, {SCENE_STAGE3, 3}},
    {SCENE_BONUS, {SCENE_STAGE4, 4}},      {SCENE_STAGE4, {SCENE_STAGE5, 5}},
    {SCENE_STAGE5, {SCENE_STAGE6, 6}},     {SCENE_STAGE6, {SCENE_STAGE7, 7}},
    {SCENE_ENDING1, {SCENE_ENDING2, -1}},  {SCENE_ENDING2, {SCENE_ENDING3, -1}},
    {SCENE_ENDING3, {SCENE_ENDING4, -1}},  {SCENE_ENDING4, {SCENE_ENDING6, -1}},
    {SCENE_ENDING6, {SCENE_ENDING5, -1}},  {SCENE_ENDING5, {SCENE_ENDING7, -1}},
    {SCENE_ENDING7, {SCENE_ENDING8, -1}},  {SCENE_ENDING8, {SCENE_GAME_OVER, -1}},
};

// One tally line: a pop-up of style 2 for 1500 frames at 0.8.
void TallyText(const char* text, float x, float y, int32_t centred) {
  TaskNew<message>(0.8f, MSG_STYLE_BANNER, text, x, y, 1500, centred);
}

}  // namespace

const CleanUpRow* CleanUpOf(SceneId scene) {
  for (const CleanUpRow& row : kCleanUp) {
    if (row.scene == scene) return &row;
  }
  return nullptr;
}

// CleanUp asks for the route one update before CreateNextScene does. The globals read here must
// not change in between, or the stage 7 clean-up no longer matches the scene that gets created.
SceneRoute NextSceneOf(SceneId scene) {
  if (scene == SCENE_STAGE3) {
    return g_difficulty == DIFF_EASY ? SceneRoute{SCENE_STAGE4, 4} : SceneRoute{SCENE_BONUS, 8};
  }
  if (scene == SCENE_STAGE7) {
    if (g_runFlag == RUN_FROM_STAGE1 || g_hardCleared == 1) return SceneRoute{SCENE_ENDING1, -1};
    return SceneRoute{SCENE_GAME_OVER, -1};
  }
  for (const RouteRow& row : kRoutes) {
    if (row.scene == scene) return row.route;
  }
  return SceneRoute{SCENE_GAME_OVER, -1};
}

TallyFigures ComputeTally(const TallyStats& stats, int32_t rateOffset) {
  TallyFigures f;
  // Nothing appeared: no rate to pay, and no perfect stage.
  if (stats.appeared <= 0) return f;
  const float appeared = static_cast<float>(stats.appeared);
  // With 90 kills of 120 and an offset of 40 the rate is 41.67, which pays 41000. With 10 kills it
  // is -25 and costs 25000 points.
  f.rate = static_cast<float>(stats.kills - rateOffset) / appeared * 100.0f;
  if (f.rate > 100.0f) f.rate = 100.0f;
  f.ratePoints = static_cast<int64_t>(f.rate) * 1000;
  // Uses the raw kills, so a stage with an offset can still be perfect: 120 of 120 with offset 40
  // gives a rate of 66.67 but perfect 1.
  f.perfect = static_cast<float>(stats.kills) / appeared * 100.0f >= 100.0f ? 1 : 0;
  return f;
}

void AddTallyPoints(int64_t points, float x, float y) {
  Score* score = FindScore();
  if (score == nullptr) return;
  if (points >= 0) {
    score->AddPoints(static_cast<uint32_t>(std::min<int64_t>(points, UINT32_MAX)), POINTS_BONUS, x, y);
    return;
  }
  // Points taken off: at most what the score holds, so it stops at 0. The
  // unsigned sum wraps back to score - taken.
  const uint32_t taken = static_cast<uint32_t>(std::min<int64_t>(-points, score->score));
  // With a score of 3000 and -25000 points, taken is 3000 and the argument is 4294964296, which
  // brings a 32-bit sum back to 0.
  score->AddPoints(0u - taken, POINTS_BONUS, x, y);
}

void LoadSceneSheets(std::span<const SceneSheet> rows) {
  for (const SceneSheet& row : rows) {
    // Easy falls back to the common sheet when the row has no easy one; a row left with no sheet
    // is skipped.
    const sheets::Sheet* sheet = g_difficulty == DIFF_EASY && row.easySheet != nullptr ? row.easySheet : row.sheet;
    if (sheet != nullptr) LoadSheet(*sheet, row.slot);
  }
}

// One decimal number holds three records: ones for easy, tens for normal, hundreds for hard. On
// normal with n 3, 121 gives 21 < 30 and becomes 131; a second call finds 31 and changes nothing.
// Keep n at 9 or below, since a larger one would let a digit carry into its neighbour.
void RaiseStageProgress(int32_t n) {
  if (n <= 0) return;
  if (g_difficulty == DIFF_EASY) {
    if (g_stageReached % 10 < n) g_stageReached += 1;
  } else if (g_difficulty == DIFF_NORMAL) {
    if (g_stageReached % 100 < 10 * n) g_stageReached += 10;
  } else if (g_difficulty == DIFF_HARD) {
    if (g_stageReached % 1000 < 100 * n) g_stageReached += 100;
  }
}

// Timeline, pieces and tune are kept as views into the setup's data, so that data must outlive the
// scene. A divisor of 0 is replaced by -10 because UpdateParallax divides by it.
Scene::Scene(SceneId id, int32_t mode, const SceneSetup& setup) noexcept
    : sceneId(id),
      brightness(setup.brightness),
      progressStage(setup.progressStage),
      startPhase(setup.startPhase),
      placeShip(setup.placeShip),
      parallaxDivisor(setup.parallaxDivisor == 0 ? -10 : setup.parallaxDivisor),
      tuneParam(setup.tuneParam),
      tune(setup.tune),
      timeline(setup.timeline),
      pieces(setup.pieces) {
  type = TASK_SCENE;
  kind = mode;
  if (setup.keepsPlayState == 0) g_playState = PLAY_NORMAL;
  g_stageNo = setup.stageNo;
  state = 0;
  tallyCounter = 0;
  g_bossStartFrame = 0;
  g_scrollSpeed = setup.scrollSpeed;
  LoadSceneSheets(setup.sheets);
}

bool Scene::LoadSceneMap(const char* path, int32_t* grid, int rows, int cols, int32_t* w, int32_t* h) {
  if (LoadMap(path, grid, rows, cols, w, h) != 0) return true;
  FailLoad();
  return false;
}

void Scene::FailLoad() {
  loadFailed = 1;
  g_gameMode = MODE_LOAD_ERROR;
}

void Scene::RunTimeline() {
  // The frame is read once, so an event that changes g_stageFrame does not alter which later rows
  // run in this pass. A row with frame 120 and through 0 runs at 120 only; with through 180 it
  // runs from 120 to 180.
  const uint32_t f = g_stageFrame;
  for (const TimelineRow& row : timeline) {
    const uint32_t last = row.through > row.frame ? row.through : row.frame;
    if (f >= row.frame && f <= last) row.event(*this);
  }
}

void Scene::ShowMessage(int32_t index, float px, float py, int32_t frames, int32_t framesPerChar, int32_t centred) {
  if (auto* window = TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0)) {
    window->Show(index, px, py, frames, framesPerChar, centred);
  }
}

void Scene::ShowBanner(int32_t style, const char* text, float py, int32_t frames) {
  TaskNew<message>(0.9f, style, text, 320.0f, py, frames, 1);
}

void Scene::StartScene() {
  g_stageFrame = 0;
  counter = 0;
  // Stands as the offset when UpdateParallax finds no ship below.
  counter2 = -18;
  g_stagePhase = startPhase;
  // A scene whose data could not be read ends the program: it counts as
  // no progress.
  if (loadFailed == 0 && g_gameMode != MODE_LOAD_ERROR) RaiseStageProgress(progressStage);
  if (tune != nullptr) {
    if (TaskFind(TASK_MUSIC, 0) == nullptr) {
      plat::ShowMessageBox("oggタスクの取得に失敗しました", "サウンド再生できません");
    } else {
      SendMusicCommand(MUSIC_LOAD, tune, 0.0f);
      SendMusicCommand(MUSIC_H, nullptr, tuneParam);
      SendMusicCommand(MUSIC_PLAY, nullptr, 0.0f);
    }
  }
  SetFadeState(FADE_IN);
  if (placeShip != 0) {
    if (auto* ship = TaskFind<Player>(TASK_PLAYER, 0)) ship->SetPosition(320.0f, 300.0f);
  }
  UpdateParallax();
}

void Scene::UpdateParallax() {
  TaskInfo ship;
  if (!ShipInfo(&ship)) return;
  // The offset is cut to whole pixels before the integer division: a ship at 405.7 gives 85 / -10
  // = -8, and one within 10 pixels of the centre gives 0. A negative divisor moves the offset
  // against the ship.
  counter2 = static_cast<int32_t>(ship.x - 320.0f) / parallaxDivisor;
}

HandOverResult Scene::FadeHandshake() {
  // Called on every update of PHASE_FADE_OUT. A fade-in still running matches neither test, so the
  // hand-over waits for it to reach clear before it starts the fade-out.
  const int32_t fade = FadeStateNow();
  if (fade < 0) return HANDOVER_STOP;
  if (fade == FADE_CLEAR) SetFadeState(FADE_OUT);
  if (fade == FADE_BLACK) g_stagePhase = PHASE_FADED;
  return HANDOVER_CONTINUE;
}

HandOverResult Scene::RunHandOver() {
  // Tested first so that creation comes one update after the clean-up, which sets PHASE_NEXT_SCENE
  // at the end of this method. The tests below fall through in order: a destroyed boss starts the
  // tally, and a black screen is cleaned up, within the same update.
  if (g_stagePhase == PHASE_NEXT_SCENE) {
    CreateNextScene();
    return HANDOVER_STOP;
  }
  if (g_stagePhase == PHASE_BOSS_DESTROYED) g_stagePhase = PHASE_TALLY;
  if (g_stagePhase == PHASE_TALLY) RunTally();
  if (g_stagePhase == PHASE_FADE_OUT && FadeHandshake() == HANDOVER_STOP) return HANDOVER_STOP;
  if (g_stagePhase == PHASE_FADED) {
    CleanUp();
    g_stagePhase = PHASE_NEXT_SCENE;
  }
  return HANDOVER_CONTINUE;
}

void Scene::RunTally() {
  brightness -= 1;
  // Falls by 1 per update, so 255 reaches a floor of 96 after 159 updates. A scene already darker
  // than the floor is lifted to it at once.
  if (brightness <= tally.brightnessFloor) brightness = tally.brightnessFloor;
  uint32_t left = TaskCount(TASK_ENEMY);
  if (tally.countIntangible != 0) left += TaskCount(TASK_ENEMY_INTANGIBLE);
  if (const Score* score = FindScore()) score->GetStats(&stats);
  // The tally clock stands still while enemies remain, yet the statistics above are refreshed on
  // every update, so each line pays from the latest figures.
  if (left > 0) return;
  ++tallyCounter;
  TallyLine(tallyCounter);
  if (tallyCounter == tally.fadeAt) g_stagePhase = PHASE_FADE_OUT;
}

void Scene::TallyLine(int32_t frame) { StandardTallyLine(frame); }

void Scene::StandardTallyLine(int32_t frame) {
  char text[96];
  // Each bonus is paid once because the tally counter passes its frame once. A case that returns
  // early shows no line, pays nothing and plays no sound.
  const TallyFigures figures = ComputeTally(stats, tally.rateOffset);
  int64_t points = 0;
  switch (frame) {
    case 50:
      g_playState = PLAY_CLEARED;
      return;
    case 150:
      TallyText("STAGE CLEAR", 320.0f, 150.0f, 1);
      return;
    case 200:
      std::snprintf(text, sizeof text, "MAX COMBO BONUS     %03d x 10000", stats.maxCombo);
      TallyText(text, 100.0f, 200.0f, 0);
      points = static_cast<int64_t>(stats.maxCombo) * 10000;
      break;
    case 210:
      std::snprintf(text, sizeof text, "ATTACK RATE BONUS %03.1f%% x  %04d", static_cast<double>(figures.rate), 1000);
      TallyText(text, 100.0f, 250.0f, 0);
      // The text shows one decimal but the points use the whole percent: 41.67 prints as 41.7% and
      // pays 41000.
      points = figures.ratePoints;
      break;
    case 220:
      if (stats.hitsTaken != 0) return;
      std::snprintf(text, sizeof text, "NO MISS BONUS            %06d", 100000);
      TallyText(text, 100.0f, 300.0f, 0);
      points = 100000;
      break;
    case 230:
      if (figures.perfect == 0) return;
      std::snprintf(text, sizeof text, "PERFECT BONUS            %06d", 100000);
      TallyText(text, 100.0f, 350.0f, 0);
      points = 100000;
      break;
    default:
      return;
  }
  AddTallyPoints(points, x, y);
  PlaySe(SE_GET, 0, 1);
}

void Scene::CleanUp() {
  const CleanUpRow* row = CleanUpOf(sceneId);
  if (row == nullptr) return;
  BeforeCleanUp();
  if (row->stopMusic != 0) SendMusicCommand(MUSIC_STOP, nullptr, 0.0f);
  // SCENE_TITLE here means no condition. When stage 7 heads for game over, the listed types stay,
  // though BeforeCleanUp has already run.
  if (row->onlyTowards != SCENE_TITLE && NextSceneOf(sceneId).next != row->onlyTowards) return;
  for (int32_t i = 0; i < row->typeCount; ++i) DeleteOthersOfType(row->types[i]);
}

void Scene::CreateNextScene() {
  const CleanUpRow* row = CleanUpOf(sceneId);
  // Must come before CreateScene, otherwise it could also delete tasks of this type that the
  // successor's constructor makes.
  if (row != nullptr && row->deleteAtNext != kNone) DeleteOthersOfType(row->deleteAtNext);
  const SceneRoute route = NextSceneOf(sceneId);
  CreateScene(route.next, STAGE_MODE_PLAY);
  // Script 0 would count as a real script; only negative values mean no spawner.
  if (route.spawnerScript >= 0) CreateSpawner(route.spawnerScript);
  if (row != nullptr && row->resetStats != 0) {
    if (Score* score = FindScore()) score->ResetStats();
  }
  if (row != nullptr && row->staysAfter != 0) {
    // The caller stops on HANDOVER_STOP before its own CountFrame, so the frame is counted here;
    // otherwise the timeline rows of this frame would run again. Leaving PHASE_NEXT_SCENE keeps
    // the next update from creating a second successor.
    ++g_stageFrame;
    g_stagePhase = PHASE_IDLE;
    return;
  }
  Delete();
}
