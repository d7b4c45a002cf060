// The hand-over shared by the stage directors: what each scene deletes and
// creates, in order; the tally's timed lines and their points; the fade's
// 64 frames each way; the constructor steps.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "combat/enemies/control_enemy.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "core/text/message.h"
#include "platform/audio.h"
#include "platform/doubles/doubles.h"
#include "scenes/factory.h"
#include "scenes/front/fade.h"
#include "scenes/front/scene.h"

namespace {

// Filled by Sentinel::Release and compared as a whole, so a deletion too many, one too few or one
// out of order each fails the test. The hand-over table empties it between its two frames to tell
// the clean-up's deletions from those made with the next scene.
std::vector<int32_t> g_released;                       // types, in order of deletion


// A task of any type that notes its deletion.
class Sentinel : public TaskEx {
 public:
  // The type is what TaskFind, TaskCount and the hand-over's deletions go by, so setting it here
  // is enough to stand for a real task. Code that casts the found task to its real class must not
  // meet a Sentinel.
  explicit Sentinel(int32_t t) noexcept { type = t; }
  void Update() override {}
  void Draw(SpriteBatch*) override {}
  void Release() override { g_released.push_back(type); }
};

// The scene a scene task stands for and the mode it was made with: the
// director's id and kind (SCENE_TITLE for a task that is no director).
SceneId SceneOf(const TaskEx* t) {
  // The fallback cannot pass for a right answer, because none of the tests expects SCENE_TITLE as
  // the next scene.
  if (const auto* scene = dynamic_cast<const Scene*>(t)) return scene->sceneId;
  return SCENE_TITLE;
}
int32_t ModeOf(const TaskEx* t) { return t->kind; }

// A director with nothing but the shared steps.
class Director : public Scene {
 public:
  // StartScene is called from the derived constructor and not by Scene, so a director with data to
  // load can do that between the two steps, as MapDirector does further down.
  Director(SceneId id, const SceneSetup& setup) noexcept : Scene(id, STAGE_MODE_PLAY, setup) { StartScene(); }
  void Update() override {
    CountFrame();
    UpdateParallax();
    RunHandOver();
  }
  void Draw(SpriteBatch*) override {}
};

// Tests that loop over cases call SetUp and TearDown by hand for each case, and the framework
// calls them once more around the whole test. Both must therefore stand being run twice in a row.
class HandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TaskSystemInit();
    g_released.clear();
    plat::ClearRecordedSounds();
    plat::ClearRecordedMessageBoxes();
    // One test ends with MODE_LOAD_ERROR on purpose, so the mode has to be set afresh before each
    // test.
    g_gameMode = MODE_PLAY;
    g_difficulty = DIFF_NORMAL;
    g_runFlag = RUN_NONE;
    g_hardCleared = 0;
    g_stageReached = 0;
  }
  // Puts back the globals that outlive the task system, so that a case with, say, RUN_FROM_STAGE1
  // or a hard clear does not steer the next one into another branch.
  void TearDown() override {
    TaskSystemShutdown();
    g_difficulty = DIFF_NORMAL;
    g_runFlag = RUN_NONE;
    g_hardCleared = 0;
    g_stageReached = 0;
    g_playState = PLAY_NORMAL;
  }
  // Collects the texts by counting the index up until no task is found. The cast is unchecked, so
  // a test that uses this must have no TASK_NONE tasks other than messages.
  static std::vector<std::string> PopUps() {
    std::vector<std::string> out;
    for (int32_t i = 0;; ++i) {
      auto* m = static_cast<message*>(TaskFind(TASK_NONE, i));
      if (m == nullptr) break;
      out.emplace_back(m->text);
    }
    return out;
  }
  // Counts since the last ClearRecordedSounds; each comparison adds 0 or 1.
  static int Sounds(int slot) {
    int n = 0;
    for (const auto& s : plat::RecordedSounds()) n += s.slot == slot;
    return n;
  }
};

// Every type a hand-over may delete, and those it must never delete.
constexpr int32_t kTypes[] = {TASK_CONTROL_ENEMY, TASK_DECOR,         TASK_BACKGROUND,       TASK_TILE,
                              TASK_ENEMY_INTANGIBLE, TASK_EXPLOSION,  TASK_ENEMY,            TASK_LIFEBAR,
                              TASK_OPTION,        TASK_PLAYER,        TASK_CONTROL_PLAYER,   TASK_CONTROL_MESSAGE,
                              TASK_ENEMYSHOT,     TASK_ITEM};

// Each case takes two frames: the first finds the screen black and cleans up, the second makes the
// next scene. The globals and the screen are prepared so that no frame is spent waiting for a
// fade.
TEST_F(HandOverTest, EachSceneDeletesAndCreatesInOrder) {
  struct Case {
    const char* name;
    SceneId scene;
    int32_t difficulty;
    int32_t runFlag;
    int32_t hardCleared;
    std::vector<int32_t> deleted;    // in PHASE_FADED, in order
    // Deleted only in the second frame, together with the making of the next scene: stage 1 keeps
    // its background until then, and ending 3 its enemies.
    std::vector<int32_t> deletedAtNext;
    SceneId next;
    // Empty for no spawner, otherwise one script number. It need not follow the stage order: the
    // bonus scene gets script 8.
    std::vector<int32_t> spawner;
    bool stopsMusic;
  };
  // The branches are covered from both sides. Stage 3 goes straight to stage 4 on easy but through
  // the bonus scene on hard. Stage 7 leads to the endings after a start from stage 1 or with a
  // hard clear, and otherwise to the game-over screen with nothing deleted. The endings do not run
  // in number order: 4 leads to 6, and 6 to 5.
  const Case cases[] = {
      {"stage 1", SCENE_STAGE1, DIFF_NORMAL, RUN_FROM_STAGE1, 0, {TASK_CONTROL_ENEMY, TASK_DECOR},
       {TASK_BACKGROUND}, SCENE_STAGE2, {2}, true},
      {"stage 2", SCENE_STAGE2, DIFF_NORMAL, RUN_NONE, 0,
       {TASK_CONTROL_ENEMY, TASK_BACKGROUND, TASK_TILE, TASK_DECOR}, {}, SCENE_STAGE3, {3}, true},
      {"stage 3 easy", SCENE_STAGE3, DIFF_EASY, RUN_NONE, 0, {TASK_CONTROL_ENEMY, TASK_BACKGROUND, TASK_DECOR}, {},
       SCENE_STAGE4, {4}, true},
      {"stage 3 hard", SCENE_STAGE3, DIFF_HARD, RUN_NONE, 0, {TASK_CONTROL_ENEMY, TASK_BACKGROUND, TASK_DECOR}, {},
       SCENE_BONUS, {8}, true},
      {"bonus", SCENE_BONUS, DIFF_NORMAL, RUN_NONE, 0,
       {TASK_CONTROL_ENEMY, TASK_BACKGROUND, TASK_TILE, TASK_DECOR}, {}, SCENE_STAGE4, {4}, true},
      {"stage 4", SCENE_STAGE4, DIFF_NORMAL, RUN_NONE, 0,
       {TASK_CONTROL_ENEMY, TASK_BACKGROUND, TASK_TILE, TASK_DECOR}, {}, SCENE_STAGE5, {5}, true},
      {"stage 5", SCENE_STAGE5, DIFF_NORMAL, RUN_NONE, 0,
       {TASK_CONTROL_ENEMY, TASK_BACKGROUND, TASK_TILE, TASK_DECOR}, {}, SCENE_STAGE6, {6}, true},
      {"stage 6 keeps its background", SCENE_STAGE6, DIFF_NORMAL, RUN_NONE, 0,
       {TASK_ENEMY_INTANGIBLE, TASK_EXPLOSION, TASK_CONTROL_ENEMY, TASK_TILE, TASK_DECOR}, {}, SCENE_STAGE7, {7},
       true},
      {"stage 7 from stage 1", SCENE_STAGE7, DIFF_NORMAL, RUN_FROM_STAGE1, 0,
       {TASK_CONTROL_ENEMY, TASK_DECOR, TASK_BACKGROUND}, {}, SCENE_ENDING1, {}, false},
      {"stage 7 after a hard clear", SCENE_STAGE7, DIFF_NORMAL, RUN_NONE, 1,
       {TASK_CONTROL_ENEMY, TASK_DECOR, TASK_BACKGROUND}, {}, SCENE_ENDING1, {}, false},
      {"stage 7 without the ending", SCENE_STAGE7, DIFF_NORMAL, RUN_NONE, 0, {}, {}, SCENE_GAME_OVER, {}, false},
      {"final escape", SCENE_ENDING1, DIFF_NORMAL, RUN_FROM_STAGE1, 0,
       {TASK_DECOR, TASK_BACKGROUND, TASK_TILE, TASK_ENEMY, TASK_LIFEBAR, TASK_OPTION, TASK_PLAYER,
        TASK_ENEMY_INTANGIBLE, TASK_ENEMYSHOT},
       {}, SCENE_ENDING2, {}, false},
      {"ending 3", SCENE_ENDING3, DIFF_NORMAL, RUN_NONE, 0, {TASK_DECOR, TASK_BACKGROUND, TASK_EXPLOSION},
       {TASK_ENEMY}, SCENE_ENDING4, {}, false},
      {"ending 4 to 6", SCENE_ENDING4, DIFF_NORMAL, RUN_NONE, 0, {TASK_DECOR, TASK_BACKGROUND, TASK_EXPLOSION}, {},
       SCENE_ENDING6, {}, false},
      {"ending 6 to 5", SCENE_ENDING6, DIFF_NORMAL, RUN_NONE, 0, {TASK_DECOR, TASK_BACKGROUND, TASK_EXPLOSION}, {},
       SCENE_ENDING5, {}, false},
      {"ending 5", SCENE_ENDING5, DIFF_NORMAL, RUN_NONE, 0,
       {TASK_DECOR, TASK_BACKGROUND, TASK_ENEMY, TASK_CONTROL_ENEMY, TASK_EXPLOSION}, {}, SCENE_ENDING7, {}, false},
  };
  for (const Case& c : cases) {
    SetUp();
    g_difficulty = c.difficulty;
    g_runFlag = c.runFlag;
    g_hardCleared = c.hardCleared;
    for (int32_t t : kTypes) {
      // A built scene places the ship: it gets no stand-in ship.
      if (t == TASK_PLAYER && (c.next == SCENE_STAGE2 || c.next == SCENE_STAGE3 || c.next == SCENE_BONUS ||
                               c.next == SCENE_STAGE4 || c.next == SCENE_STAGE5 || c.next == SCENE_STAGE6 ||
                               c.next == SCENE_STAGE7 ||
                               c.next == SCENE_ENDING1))
        continue;
      ASSERT_NE(TaskNew<Sentinel>(0.5f, t), nullptr);
    }
    ASSERT_NE(TaskNew<FadeInOut>(kFadePriority, FADE_BLACK), nullptr);
    SceneSetup setup;
    setup.placeShip = 0;  // the stand-in ship is no Player
    auto* d = TaskNew<Director>(kScenePriority, c.scene, setup);
    ASSERT_NE(d, nullptr);
    // This must come after the director is made, because StartScene has just set the fade to
    // FADE_IN. Left so, the director would wait for the fade and the single frame below would not
    // reach the clean-up.
    SetFadeState(FADE_BLACK);  // the screen is black already
    // Also set after the constructor, which leaves the phase at PHASE_PLAY.
    g_stagePhase = PHASE_FADE_OUT;
    // Drops whatever making the tasks recorded, so the count below is that of the hand-over frame
    // alone.
    plat::ClearRecordedMessageBoxes();

    // One frame takes the phase from PHASE_FADE_OUT through the clean-up to PHASE_NEXT_SCENE,
    // since the fade is already black.
    TaskRunAll();
    EXPECT_EQ(g_stagePhase, PHASE_NEXT_SCENE) << c.name;
    EXPECT_EQ(g_released, c.deleted) << c.name;
    EXPECT_EQ(TaskCount(TASK_GAMEOVER), 0u) << c.name;
    // Without a music task, a stage's MUSIC_STOP shows its box.
    EXPECT_EQ(plat::RecordedMessageBoxes().size(), c.stopsMusic ? 1u : 0u) << c.name;

    g_released.clear();
    // A value that is no scene number, so an untouched g_stageNo can be told from one that was
    // stored; the game-over case expects it to be still -1.
    g_stageNo = -1;  // the spawner stores its script number here
    TaskRunAll();
    EXPECT_EQ(g_released, c.deletedAtNext) << c.name;
    // The next scene as the game's factory makes it: the game-over screen,
    // or for a scene not built yet its stand-in (kind: the scene, state: the
    // argument).
    const bool gameOver = c.next == SCENE_GAME_OVER;
    EXPECT_EQ(TaskCount(TASK_GAMEOVER), gameOver ? 1u : 0u) << c.name;
    // A count of 1 shows that the old director is gone as well as that the new one is there, so
    // index 0 below can only be the new scene. With the game-over screen no scene task is left at
    // all.
    ASSERT_EQ(TaskCount(TASK_SCENE), gameOver ? 0u : 1u) << c.name;
    if (!gameOver) {
      const TaskEx* next = TaskFind<TaskEx>(TASK_SCENE, 0);
      EXPECT_EQ(SceneOf(next), c.next) << c.name;
      EXPECT_EQ(ModeOf(next), STAGE_MODE_PLAY) << c.name;
    }
    // The number a built ending stores, or the spawner's script number.
    const bool builtEnding = c.next >= SCENE_ENDING1 && c.next <= SCENE_ENDING8;
    EXPECT_EQ(g_stageNo, !c.spawner.empty() ? c.spawner[0] : builtEnding ? static_cast<int32_t>(c.next) : -1)
        << c.name;
    if (!c.spawner.empty()) {
      EXPECT_EQ(TaskCount(TASK_CONTROL_ENEMY), 1u) << c.name;
      EXPECT_EQ(TaskFind<TaskEx>(TASK_CONTROL_ENEMY, 0)->priority, kControlEnemyPriority) << c.name;
    }
    // The run's own tasks are never deleted by a hand-over (the escape's
    // ends the enemy bullets with the enemies).
    for (int32_t t : {TASK_CONTROL_PLAYER, TASK_CONTROL_MESSAGE, TASK_FADE, TASK_ENEMYSHOT, TASK_ITEM}) {
      // The escape is the one case whose deletion list holds TASK_ENEMYSHOT.
      if (t == TASK_ENEMYSHOT && c.scene == SCENE_ENDING1) continue;
      EXPECT_EQ(TaskCount(t), 1u) << c.name << " type " << t;
    }
    TearDown();
  }
}

TEST_F(HandOverTest, LastEndingStaysBesideTheGameOverScreen) {
  ASSERT_NE(TaskNew<FadeInOut>(kFadePriority, FADE_BLACK), nullptr);
  ASSERT_NE(TaskNew<Director>(kScenePriority, SCENE_ENDING8, SceneSetup{}), nullptr);
  SetFadeState(FADE_BLACK);
  g_stagePhase = PHASE_FADE_OUT;
  TaskRunAll();
  TaskRunAll();
  ASSERT_EQ(TaskCount(TASK_GAMEOVER), 1u);
  // PHASE_IDLE is what keeps the remaining director quiet. It still runs each frame, and the third
  // TaskRunAll below would make a second game-over screen if the phase stayed at PHASE_NEXT_SCENE.
  EXPECT_EQ(g_stagePhase, PHASE_IDLE);
  EXPECT_EQ(TaskCount(TASK_SCENE), 1u);
  TaskRunAll();
  EXPECT_EQ(TaskCount(TASK_GAMEOVER), 1u);
}

TEST_F(HandOverTest, FadeHandshakeWaitsForTheFade) {
  auto* d = TaskNew<Director>(kScenePriority, SCENE_STAGE2, SceneSetup{});
  ASSERT_NE(d, nullptr);
  // No fade task: the director waits.
  g_stagePhase = PHASE_FADE_OUT;
  // Without a fade there is nothing to report black, so the phase must not move on.
  TaskRunAll();
  EXPECT_EQ(g_stagePhase, PHASE_FADE_OUT);
  // The fade first clears (64 frames), then fades out: 64 frames to black,
  // then the clean-up.
  auto* fade = TaskNew<FadeInOut>(kFadePriority, FADE_IN);
  ASSERT_NE(fade, nullptr);
  // Back to play while the fade clears, otherwise the director would ask for black before the
  // screen was clear and the count below would start from another state.
  g_stagePhase = PHASE_PLAY;
  for (int i = 0; i < 64; ++i) TaskRunAll();
  ASSERT_EQ(fade->state, FADE_CLEAR);
  g_stagePhase = PHASE_FADE_OUT;
  int frames = 0;
  // The limit of 200 turns a hand-over that never finishes into a failed count instead of an
  // endless loop.
  while (g_stagePhase == PHASE_FADE_OUT && frames < 200) {
    TaskRunAll();
    ++frames;
  }
  // Frame 1 sets FADE_OUT (the fade updates after the director, at 0.99,
  // so it fades from that frame on); black on frame 64; the director sees
  // it on frame 65.
  EXPECT_EQ(frames, 65);
  EXPECT_EQ(g_stagePhase, PHASE_NEXT_SCENE);
}

TEST_F(HandOverTest, FadeTakes64FramesEachWay) {
  struct Case {
    int32_t mode;
    uint8_t startAlpha;
    int32_t endState;
    uint8_t endAlpha;
  };
  for (const Case& c : {Case{FADE_OUT, 0, FADE_BLACK, 255}, Case{FADE_IN, 255, FADE_CLEAR, 0}}) {
    auto* fade = TaskNew<FadeInOut>(kFadePriority, c.mode);
    ASSERT_NE(fade, nullptr);
    // The fade in is put at full alpha by hand, so that both directions run the whole way between
    // 0 and 255.
    if (c.mode == FADE_IN) fade->alpha = 255;
    EXPECT_EQ(fade->alpha, c.startAlpha);
    // Update is called directly, one call for one frame. After 63 the fade must still be under
    // way, and the 64th ends it exactly.
    for (int i = 0; i < 63; ++i) fade->Update();
    EXPECT_EQ(fade->state, c.mode) << c.mode;
    fade->Update();
    EXPECT_EQ(fade->state, c.endState) << c.mode;
    EXPECT_EQ(fade->alpha, c.endAlpha) << c.mode;
    // One step more must change nothing: the alpha must not run past its end, nor the fade start
    // again.
    fade->Update();
    EXPECT_EQ(fade->state, c.endState) << c.mode;
    // Drawn as one black cell over the screen, except when clear.
    plat::RecordingSpriteBatch rec;
    ASSERT_TRUE(rec.Begin(SPRITE_ALPHABLEND));
    fade->Draw(&rec);
    rec.End();
    if (c.endState == FADE_CLEAR) {
      EXPECT_TRUE(rec.Draws().empty());
    } else {
      ASSERT_EQ(rec.Draws().size(), 1u);
      const auto d = rec.Draws()[0];
      EXPECT_EQ(d.src.left, 0);
      EXPECT_EQ(d.src.top, 96);
      EXPECT_EQ(d.src.right, 32);
      EXPECT_EQ(d.src.bottom, 128);
      // The source cell is 32 by 32 and placed by its centre, so 16 to each side gives its
      // corners. After the transform they must reach at least from (0, 0) to (640, 480); reaching
      // past the edges is allowed.
      const Vec2 tl = d.transform.Apply({d.position.x - 16.0f, d.position.y - 16.0f});
      const Vec2 br = d.transform.Apply({d.position.x + 16.0f, d.position.y + 16.0f});
      EXPECT_LE(tl.x, 0.0f);
      EXPECT_LE(tl.y, 0.0f);
      EXPECT_GE(br.x, 640.0f);
      EXPECT_GE(br.y, 480.0f);
      EXPECT_EQ(d.argb, 0xFFFFFFFFu);
    }
    fade->Delete();
  }
}

TEST_F(HandOverTest, TallyFigures) {
  struct Case {
    const char* name;
    int32_t kills, appeared, offset;
    float rate;
    int64_t points;
    int32_t perfect;
  };
  const Case cases[] = {
      {"87 of 100", 87, 100, 0, 87.0f, 87000, 0},
      {"all of them", 100, 100, 0, 100.0f, 100000, 1},
      {"more kills than appeared: capped, still perfect", 200, 199, 0, 100.0f, 100000, 1},
      {"stage 6 takes 40 off", 30, 100, 40, -10.0f, -10000, 0},
      {"stage 6, all killed: perfect counts without the offset", 100, 100, 40, 60.0f, 60000, 1},
      {"nothing appeared", 0, 0, 0, 0.0f, 0, 0},
      {"nothing appeared, stage 6", 5, 0, 40, 0.0f, 0, 0},
  };
  for (const Case& c : cases) {
    TallyStats s;
    s.kills = c.kills;
    s.appeared = c.appeared;
    // The rate is kills in percent of those that appeared, capped at 100, less the offset, and
    // each percent pays 1000 points. So 30 of 100 with 40 off gives -10 and -10000 points. With
    // nothing appeared the rate is 0 whatever the offset, which also keeps the division from zero.
    // Perfect needs something to have appeared and at least as many kills.
    const TallyFigures f = ComputeTally(s, c.offset);
    EXPECT_FLOAT_EQ(f.rate, c.rate) << c.name;
    EXPECT_EQ(f.ratePoints, c.points) << c.name;
    EXPECT_EQ(f.perfect, c.perfect) << c.name;
  }
}

TEST_F(HandOverTest, TallyLinesAtTheirFrames) {
  struct Case {
    const char* name;
    // The last figure decides the no-miss line: 0 brings it, 1 and 3 do not. The fourth is the
    // combo, printed with three digits, so 12 becomes 012.
    TallyStats stats;
    int32_t offset;
    // Each line keeps its own frame even when one before it is left out: PERFECT BONUS comes at
    // 230 although nothing is shown at 220.
    std::vector<std::pair<int, std::string>> lines;  // tally frame, text
  };
  const Case cases[] = {
      {"87 of 100, no miss",
       {87, 100, 0, 12, 0},
       0,
       {{150, "STAGE CLEAR"},
        {200, "MAX COMBO BONUS     012 x 10000"},
        {210, "ATTACK RATE BONUS 87.0% x  1000"},
        {220, "NO MISS BONUS            100000"}}},
      {"perfect, hit once",
       {50, 50, 0, 0, 1},
       0,
       {{150, "STAGE CLEAR"},
        {200, "MAX COMBO BONUS     000 x 10000"},
        {210, "ATTACK RATE BONUS 100.0% x  1000"},
        {230, "PERFECT BONUS            100000"}}},
      {"stage 6, 30 of 100",
       {30, 100, 0, 7, 3},
       40,
       {{150, "STAGE CLEAR"}, {200, "MAX COMBO BONUS     007 x 10000"}, {210, "ATTACK RATE BONUS -10.0% x  1000"}}},
  };
  for (const Case& c : cases) {
    SetUp();
    auto* d = TaskNew<Director>(kScenePriority, SCENE_STAGE2, SceneSetup{});
    ASSERT_NE(d, nullptr);
    d->stats = c.stats;  // no score task: the statistics stay as they are
    // The offset is taken from the tally and not from the scene number, so the stage 6 figures can
    // be tried on a stage 2 director.
    d->tally.rateOffset = c.offset;
    g_stagePhase = PHASE_BOSS_DESTROYED;
    std::vector<std::pair<int, std::string>> seen;
    size_t shown = 0;
    int clearedAt = 0, fadeAt = 0, getSounds = 0;
    for (int frame = 1; frame <= 600; ++frame) {
      // Cleared each frame so that getSounds adds a sound once, in the frame it was played.
      plat::ClearRecordedSounds();
      TaskRunAll();
      getSounds += Sounds(SE_GET);
      const auto texts = PopUps();
      // Only texts beyond the index already reached are new. This relies on earlier pop-ups
      // staying in the list and later ones being found behind them.
      for (; shown < texts.size(); ++shown) seen.emplace_back(frame, texts[shown]);
      if (clearedAt == 0 && g_playState == PLAY_CLEARED) clearedAt = frame;
      if (fadeAt == 0 && g_stagePhase == PHASE_FADE_OUT) fadeAt = frame;
    }
    EXPECT_EQ(seen, c.lines) << c.name;
    EXPECT_EQ(clearedAt, 50) << c.name;
    // Also the last frame of the loop, so a fade that came later would leave fadeAt at 0.
    EXPECT_EQ(fadeAt, 600) << c.name;
    EXPECT_EQ(getSounds, static_cast<int>(c.lines.size()) - 1) << c.name;  // every line but STAGE CLEAR
    EXPECT_EQ(d->brightness, 96) << c.name;
    TearDown();
  }
}

TEST_F(HandOverTest, TallyWaitsWhileEnemiesAreLeft) {
  auto* d = TaskNew<Director>(kScenePriority, SCENE_STAGE3, SceneSetup{1, 192});
  ASSERT_NE(d, nullptr);
  d->tally.brightnessFloor = 128;
  // A Sentinel never leaves by itself, so it holds the tally back until the test deletes it.
  auto* enemy = TaskNew<Sentinel>(0.5f, TASK_ENEMY);
  ASSERT_NE(enemy, nullptr);
  g_stagePhase = PHASE_BOSS_DESTROYED;
  for (int i = 0; i < 80; ++i) TaskRunAll();
  EXPECT_EQ(d->tallyCounter, 0);
  EXPECT_EQ(g_stagePhase, PHASE_TALLY);
  EXPECT_EQ(d->brightness, 128);  // the darkening goes on, to stage 3's floor
  enemy->Delete();
  for (int i = 0; i < 10; ++i) TaskRunAll();
  // The count starts from 0 once the last enemy is gone, one per frame; the 80 frames spent
  // waiting are not made up.
  EXPECT_EQ(d->tallyCounter, 10);
}

TEST_F(HandOverTest, TallyPointsStopTheScoreAtZero) {
  auto* score = TaskNew<Score>(0.995f);
  ASSERT_NE(score, nullptr);
  AddTallyPoints(25000, 0.0f, 0.0f);
  ASSERT_EQ(score->score, 25000u);
  AddTallyPoints(-10000, 0.0f, 0.0f);
  EXPECT_EQ(score->score, 15000u);
  // The rate bonus can be negative, as in stage 6. The score is unsigned, so 15000 less 100000
  // would wrap to a huge number if it were not stopped at 0.
  AddTallyPoints(-100000, 0.0f, 0.0f);
  EXPECT_EQ(score->score, 0u);
  AddTallyPoints(0, 0.0f, 0.0f);
  EXPECT_EQ(score->score, 0u);
}

TEST_F(HandOverTest, TallyReadsTheScorePaysItAndTheNextSceneResetsIt) {
  auto* score = TaskNew<Score>(0.995f);
  ASSERT_NE(score, nullptr);
  score->kills = 87;
  score->appeared = 100;
  score->maxCombo = 12;
  auto* fade = TaskNew<FadeInOut>(kFadePriority, FADE_BLACK);
  ASSERT_NE(fade, nullptr);
  SceneSetup setup;
  // There is no ship in this test, so the director is told not to place one.
  setup.placeShip = 0;
  ASSERT_NE(TaskNew<Director>(kScenePriority, SCENE_STAGE2, setup), nullptr);
  g_stagePhase = PHASE_BOSS_DESTROYED;
  for (int i = 0; i < 600; ++i) TaskRunAll();
  ASSERT_EQ(g_stagePhase, PHASE_FADE_OUT);
  // 120000 for the combo, 87000 for the rate and 100000 for no miss make 307000; perfect is not
  // paid at 87 of 100.
  EXPECT_EQ(score->score, 12u * 10000u + 87u * 1000u + 100000u);
  // The screen fades out (the constructor faded it in), then the next scene.
  auto nextMade = [] {
    const TaskEx* t = TaskFind<TaskEx>(TASK_SCENE, 0);
    // The old director is a scene task too, so finding one is not enough; its id must be the next
    // scene's.
    return t != nullptr && SceneOf(t) == SCENE_STAGE3;
  };
  // The fade out needs about 65 frames and the new scene one more, so 100 leaves room while still
  // ending if the scene never comes.
  for (int i = 0; i < 100 && !nextMade(); ++i) TaskRunAll();
  ASSERT_TRUE(nextMade());
  StageStats after;
  score->GetStats(&after);
  // Figures left standing would be counted again in the next stage's tally.
  EXPECT_EQ(after.kills, 0);
  EXPECT_EQ(after.appeared, 0);
  EXPECT_EQ(after.maxCombo, 0);
  EXPECT_EQ(score->score, 307000u);  // the score itself stays
}

TEST_F(HandOverTest, ConstructorRaisesProgressOnlyAfterItsDataWasRead) {
  struct Case {
    int32_t difficulty;
    int32_t reached;
    int32_t n;
    int32_t after;
  };
  // The progress holds one decimal digit for each difficulty: units for easy, tens for normal,
  // hundreds for hard. A scene raises its own digit by one if it is below n and leaves the others
  // alone. So 3 on normal with n 4 becomes 13, 45 stays because its tens digit is already 4, and
  // 111 on hard becomes 211.
  const Case cases[] = {
      {DIFF_EASY, 0, 2, 1},       {DIFF_EASY, 1, 2, 2},       {DIFF_EASY, 2, 2, 2},  // one step at most
      {DIFF_NORMAL, 3, 4, 13},    {DIFF_NORMAL, 45, 4, 45},   {DIFF_HARD, 111, 7, 211},
      {DIFF_HARD, 711, 7, 711},   {DIFF_NORMAL, 0, 0, 0},     // stage 1 never
  };
  for (const Case& c : cases) {
    g_difficulty = c.difficulty;
    g_stageReached = c.reached;
    SceneSetup setup;
    setup.progressStage = c.n;
    auto* d = TaskNew<Director>(kScenePriority, SCENE_STAGE2, setup);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(g_stageReached, c.after) << c.difficulty << " " << c.reached << " " << c.n;
    d->Delete();
  }
  // A map that cannot be read ends the run without progress.
  class MapDirector : public Scene {
   public:
    explicit MapDirector(const SceneSetup& setup) noexcept : Scene(SCENE_STAGE4, STAGE_MODE_PLAY, setup) {
      int32_t grid[4];
      int32_t w = 0, h = 0;
      // The load fails between the base constructor and StartScene, and StartScene is still
      // called. It is therefore the step that must notice the failure and leave the progress as it
      // was.
      LoadSceneMap("DATA/map/no-such-map.kmap", grid, 2, 2, &w, &h);
      StartScene();
    }
    void Update() override {}
    void Draw(SpriteBatch*) override {}
  };
  g_difficulty = DIFF_NORMAL;
  // With n 4 on normal a successful start would have made this 40, so the unchanged 30 shows that
  // the step was skipped.
  g_stageReached = 30;
  SceneSetup setup;
  setup.progressStage = 4;
  // The task is made all the same; the failure shows in g_gameMode and not as a null pointer.
  ASSERT_NE(TaskNew<MapDirector>(kScenePriority, setup), nullptr);
  EXPECT_EQ(g_gameMode, MODE_LOAD_ERROR);
  EXPECT_EQ(g_stageReached, 30);
}

TEST_F(HandOverTest, ConstructorStepsAndParallax) {
  auto* fade = TaskNew<FadeInOut>(kFadePriority, FADE_BLACK);
  ASSERT_NE(fade, nullptr);
  auto* ship = TaskNew<Sentinel>(0.652f, TASK_PLAYER);
  ASSERT_NE(ship, nullptr);
  ship->x = 400.0f;
  // These three are set to values a new scene must not keep, so that the resets checked below can
  // be seen.
  g_stageFrame = 77;
  g_playState = PLAY_CLEARED;
  g_bossStartFrame = 5;
  SceneSetup setup;
  setup.stageNo = STAGE_4;
  setup.scrollSpeed = 2.5f;
  setup.placeShip = 0;
  setup.parallaxDivisor = -4;
  auto* d = TaskNew<Director>(kScenePriority, SCENE_STAGE4, setup);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->type, TASK_SCENE);
  EXPECT_EQ(d->kind, STAGE_MODE_PLAY);
  EXPECT_EQ(g_stageNo, STAGE_4);
  EXPECT_EQ(g_playState, PLAY_NORMAL);
  EXPECT_EQ(g_bossStartFrame, 0);
  EXPECT_EQ(g_scrollSpeed, 2.5f);
  EXPECT_EQ(g_stageFrame, 0u);
  EXPECT_EQ(g_stagePhase, PHASE_PLAY);
  EXPECT_EQ(fade->state, FADE_IN);
  // The parallax is worked out in the constructor already, before any frame has run: the ship is
  // 80 right of the centre at 320.
  EXPECT_EQ(d->counter2, -20);  // trunc(80) / -4
  // Parallax truncates toward zero on both sides.
  for (auto [shipX, expected] : {std::pair{333.9f, -3}, std::pair{306.5f, 3}, std::pair{320.0f, 0}}) {
    // At 333.9 the distance 13.9 is cut to 13, and 13 / -4 gives -3, where rounding down would
    // give -4. At 306.5 it is -13.5, cut to -13, which gives 3.
    ship->x = shipX;
    TaskRunAll();
    EXPECT_EQ(d->counter2, expected) << shipX;
  }
  // One for each of the three frames run in the loop, counted from the 0 set by the constructor.
  EXPECT_EQ(g_stageFrame, 3u);
}

}  // namespace
