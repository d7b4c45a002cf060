// Stage 6 from the menu's start digit: its timeline as one event log by
// scene frame (the scroll-speed script, the spawn map's boss cell, the
// music, the warning, the backdrop pieces, the scroll stopping), what each
// map cell brings, the warning that leaves a finished fight alone, the
// tally of a run begun here, and the parallax of its layers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "combat/bosses/boss6.h"
#include "combat/enemies/enemy.h"
#include "combat/large/enemy_m.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "platform/doubles/doubles.h"
#include "scenes/front/control_message.h"
#include "scenes/stages/object.h"
#include "scenes/stages/stage_bg2.h"
#include "scenes/stages/stage6/stage6.h"
#include "tests/harness/harness.h"
#include "tests/harness/timeline.h"

namespace {

using harness::Game;

Stage6* Director() { return dynamic_cast<Stage6*>(TaskFind<TaskEx>(TASK_SCENE, 0)); }

bool StartStage6(Game& game, unsigned seed = 11) {
  harness::Options o;
  o.seed = seed;
  o.nullRenderer = true;
  return harness::StartRunAt(game, STAGE_6, DIFF_NORMAL, o) && Director() != nullptr;
}

TEST(Stage6Timeline, EventsByFrame) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  harness::EventLog::FakeMusicModule();
  Game game;
  harness::EventLog log(game);
  log.musicWhen = [] { return g_stageNo == STAGE_6; };
  log.RecordMusic(true);
  ASSERT_TRUE(StartStage6(game));
  log.recording = [] { return Director() != nullptr; };
  log.sounds = {SE_GET, SE_ALART};
  log.onBirth = [](const harness::Birth& b) -> std::string {
    if (!b.text.empty()) return "popup " + b.text;
    if (b.kind == KIND_BOSS6 || b.kind == KIND_BOSS6_CORE || b.kind == KIND_BOSS6_BACKDROP)
      return "enemy " + std::to_string(b.kind) + " at " + std::to_string(static_cast<int>(b.x));
    if (b.className.find("LifeBar") != std::string::npos) return "boss gauge";
    return "";
  };
  int32_t lastFramesLeft = 0;
  log.probe = [&](uint32_t frame) {
    if (auto* w = TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0)) {
      if (w->framesLeft > lastFramesLeft) log.Add(frame, "window " + std::to_string(w->messageIndex));
      lastFramesLeft = w->framesLeft;
    }
    for (uint32_t at : {600u, 3900u, 8000u, 9900u, 13500u, 14500u, 15640u, 15700u, 15741u, 16000u}) {
      if (frame == at) log.Add(frame, harness::ScrollSpeed());
    }
    if (frame == 600) log.Add(frame, "grey " + std::to_string(Director()->brightness));
    if (frame == 15800) {
      if (TaskEx* body = TaskFindKind(TASK_ENEMY, KIND_BOSS6))
        log.Add(frame, "boss at rest at y " + std::to_string(static_cast<int>(body->y)));
    }
  };
  for (int turn = 0; turn < 17000 && g_stageFrame < 16001; ++turn) {
    log.Turn();
    harness::KeepShip();
  }
  log.RecordMusic(false);
  plat::ClearFakeModules();
  const std::vector<std::string> expected = {
      "0 music load DATA/music/STAGE6-1.ogg",  // played at 590
      "0 window 23",
      "420 window 24",
      "530 popup - STAGE 06 -",
      "590 music play",
      "600 speed 2.00",  // down from 8.0 by 0.01 a frame
      "600 grey 160",    // from 224, one a frame from 501
      "999 sound 10",    // the speed is down to 2.0
      "3900 speed 1.20",
      "8000 speed 6.01",
      "9000 enemy 1070 at 592",  // the sinking core
      "9900 speed 1.16",
      "13500 music fade 8000",
      "13500 speed 5.02",
      "14100 music stop",
      "14101 music load DATA/music/boss6.ogg",
      "14102 music play",
      "14102 music op4 5",
      "14300 phase 11",
      "14300 popup WARNING",
      "14349 sound 33",  // the warning's alarm
      "14399 sound 33",
      "14400 window 32",
      "14449 sound 33",
      "14499 sound 33",
      "14500 speed 1.00",
      "15200 enemy 1073 at 704",
      // The map's boss cell: the body, the phase and the gauge, from the director.
      "15257 phase 13",
      "15257 enemy 10008 at 313",
      "15257 boss gauge",
      "15400 enemy 1073 at 576",
      "15400 enemy 1073 at 832",
      "15500 enemy 1073 at 704",
      "15640 speed 1.00",
      "15700 speed 0.40",
      "15741 speed 0.00",  // the scroll has stopped; the clock goes on
      "15800 boss at rest at y 125",  // its belts below it, in the upper half
      "16000 speed 0.00",
  };
  // Without what the fight itself brings: kills' multipliers and the items
  // the ship picks up (with their sound).
  std::vector<std::string> events;
  for (const std::string& e : log.events) {
    const bool item = e.find("LEVEL UP") != std::string::npos || e.find("popup x") != std::string::npos ||
                      (e.find(" sound 10") != std::string::npos && e.rfind("999 ", 0) != 0);
    if (!item) events.push_back(e);
  }
  EXPECT_EQ(events, expected) << log.Joined();
  EXPECT_TRUE(game.Boxes().empty());
}

// What a map cell brings: 2 nothing; the enemy and scenery codes their
// enemies and objects (counted as appeared, the scenery not); 24 the boss
// with its phase, start frame and gauge; any other value a map tile.
TEST(Stage6, EachMapCellBringsWhatItsValueSays) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(StartStage6(game));
  struct Row {
    int32_t value;
    const char* cls;  // part of the class name; null: nothing
    int32_t kind;
    float x, y;
    int32_t link;
    int32_t counted;
  };
  const Row rows[] = {
      {2, nullptr, 0, 0, 0, 0, 0},
      {0, "EnemyM", 99, 403.0f, -48.0f, 2, 1},
      {63, "EnemyM", 98, 403.0f, -48.0f, 2, 1},
      {1, "EnemyM", 99, 397.0f, -48.0f, 0, 1},
      {9, "EnemyM", 99, 400.0f, -35.0f, 3, 1},
      {7, "EnemyM", 98, 400.0f, -29.0f, 1, 1},
      {10, "EnemyM", 155, 400.0f, -304.0f, -1, 1},  // the chain sets its own link
      {41, "EnemyM", 100, 400.0f, -48.0f, 0, 1},
      {48, "EnemyM", 103, 398.0f, -32.0f, 0, 1},
      {50, "Enemy", 653, 400.0f, -36.0f, 0, 1},
      {16, "Object", OBJ_SHUTTER_RIGHT, 368.0f, -32.0f, 0, 0},
      {17, "Object", OBJ_SHUTTER_LEFT, 432.0f, -32.0f, 0, 0},
      {5, "StageBG2", 5, 400.0f, 0.0f, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    auto* score = TaskFind<Score>(TASK_SCORE, 0);
    ASSERT_NE(score, nullptr);
    StageStats before, after;
    score->GetStats(&before);
    const uint32_t top = harness::ArenaTop();
    Director()->SpawnCell(r.value, 400.0f);
    const std::vector<TaskEx*> made = harness::TasksFrom(top);
    score->GetStats(&after);
    EXPECT_EQ(after.appeared - before.appeared, r.counted);
    if (r.cls == nullptr) {
      EXPECT_TRUE(made.empty());
      continue;
    }
    ASSERT_FALSE(made.empty());
    TaskEx* t = made.front();
    const std::string name = typeid(*t).name();
    EXPECT_NE(name.find(r.cls), std::string::npos) << name;
    EXPECT_EQ(t->kind, r.kind);
    if (r.value == 5) {
      EXPECT_EQ(t->type, TASK_TILE);
    } else {
      EXPECT_EQ(t->x, r.x);
      EXPECT_EQ(t->y, r.y);
    }
    if (auto* e = dynamic_cast<EnemyM*>(t); e != nullptr && r.link >= 0) {
      EXPECT_EQ(e->link, r.link);
    }
    for (TaskEx* m : made) m->Delete();
  }
  // The boss cell.
  g_stageFrame = 15000;
  const uint32_t top = harness::ArenaTop();
  Director()->SpawnCell(kStage6BossCell, 400.0f);
  const std::vector<TaskEx*> made = harness::TasksFrom(top);
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made.front()->kind, KIND_BOSS6);
  EXPECT_EQ(made.front()->x, 440.0f);
  EXPECT_EQ(made.front()->y, -308.0f);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS);
  EXPECT_EQ(g_bossStartFrame, 25000);  // the multiplier counts from 10000 frames later
  bool gauge = false;
  for (TaskEx* m : made) gauge = gauge || m->type == TASK_LIFEBAR;
  EXPECT_TRUE(gauge);
  for (TaskEx* m : made) m->Delete();
  // A game over under way keeps its phase: the boss comes all the same.
  g_stagePhase = PHASE_NO_CONTROL;
  Director()->SpawnCell(kStage6BossCell, 400.0f);
  EXPECT_EQ(g_stagePhase, PHASE_NO_CONTROL);
}

// Frame 14300 writes PHASE_WARNING only over the stage in play: a boss
// already fought keeps its tally going (the stage would hang otherwise).
TEST(Stage6, TheWarningFrameLeavesAFightThatIsOverAlone) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  struct Row {
    int32_t phase;
    int32_t after;
  };
  for (const Row& r : {Row{PHASE_PLAY, PHASE_WARNING}, Row{PHASE_TALLY, PHASE_TALLY},
                       Row{PHASE_FADE_OUT, PHASE_FADE_OUT}, Row{PHASE_BOSS, PHASE_BOSS}}) {
    SCOPED_TRACE(r.phase);
    Game game;
    ASSERT_TRUE(StartStage6(game));
    g_stageFrame = kStage6WarningFrame;
    g_stagePhase = r.phase;
    ASSERT_TRUE(game.Turns(1));
    EXPECT_EQ(g_stagePhase, r.after);
  }
}

// A run begun at stage 6 has a low score, and the stage's attack rate
// (kills - 40 per appeared) is negative: the tally takes off at most what
// the score holds, so the score (and the hi-score) never wraps round.
TEST(Stage6, TheTallyOfARunBegunHereTakesOffNoMoreThanTheScoreHolds) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Game game;
  ASSERT_TRUE(StartStage6(game));
  for (int i = 0; i < 1500; ++i) {
    harness::KeepShip();
    game.Turns(1);
  }
  auto* score = TaskFind<Score>(TASK_SCORE, 0);
  ASSERT_NE(score, nullptr);
  StageStats stats;
  score->GetStats(&stats);
  ASSERT_GT(stats.appeared, 0);
  ASSERT_LT(stats.kills, 40);  // a negative rate
  // The fight is over at once: the boss is brought and falls, every enemy
  // left is taken away, so that the tally runs.
  Director()->SpawnCell(kStage6BossCell, 400.0f);
  for (TaskEx& e : TasksOf(TASK_ENEMY)) {
    if (e.kind != KIND_BOSS6) e.Delete();
  }
  ASSERT_TRUE(game.Turns(1));
  Enemy::Damage(TaskFindKind(TASK_ENEMY, KIND_BOSS6), 100000.0f);
  ASSERT_TRUE(game.Turns(2));
  ASSERT_NE(g_stagePhase, PHASE_BOSS);
  // Up to the line before the rate's: the combo line has paid.
  for (int i = 0; i < 400 && (Director() == nullptr || Director()->tallyCounter < 205); ++i) {
    for (TaskEx& e : TasksOf(TASK_ENEMY)) e.Delete();
    ASSERT_TRUE(game.Turns(1));
  }
  ASSERT_NE(Director(), nullptr);
  ASSERT_EQ(Director()->tallyCounter, 205) << "phase " << g_stagePhase;
  score = TaskFind<Score>(TASK_SCORE, 0);
  score->GetStats(&stats);
  const TallyFigures figures = ComputeTally(stats, 40);
  ASSERT_LT(figures.ratePoints, -1234) << "kills " << stats.kills << " of " << stats.appeared;
  score->score = 1234;
  ASSERT_TRUE(game.Turns(6));
  EXPECT_EQ(Director()->tallyCounter, 211);
  EXPECT_EQ(TaskFind<Score>(TASK_SCORE, 0)->score, 0u) << "the score wrapped or kept its points";
  EXPECT_LT(g_hiScore, 100000000u);
  EXPECT_TRUE(game.Boxes().empty());
}

}  // namespace
