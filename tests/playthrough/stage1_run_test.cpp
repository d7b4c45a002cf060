// Stage 1 played through from the title on NORMAL by the scripted pilot:
// the launch glide, play, the warning, the boss request and fight, the
// boss's death by the ship's own fire, the clear tally, the hand-over to
// stage 2, the run going on through stages 2 and 3, the bonus stage and
// stages 4 to 7, each to its own hand-over, then through the final escape
// and the endings to the title, with no message box and a bounded task
// list.
//
//   ./build/tests/test_playthrough --gtest_filter='Stage1Run.*'
//   KV_PLAYTHROUGH_SHOT=/tmp/run ./build/tests/test_playthrough ...
//   (writes /tmp/run-boss.png and /tmp/run-tally.png)
//   KV_PLAYTHROUGH_SEED=n ...   (another seed than 11)
//   KV_PLAYTHROUGH_TRACE=1 ...   (prints the ship, the boss and the enemies
//   every 200 turns)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "combat/bosses/boss1.h"
#include "combat/enemies/control_enemy.h"
#include "combat/player/control_player.h"
#include "combat/player/score.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/text/message.h"
#include "scenes/factory.h"
#include "tests/harness/harness.h"
#include "scenes/stages/stage1/stage1.h"
#include "scenes/stages/stage2/stage2.h"
#include "tests/playthrough/pilot.h"
#include "tests/playthrough/stage_run.h"

namespace {

using harness::Game;

// What the probe saw of one phase: the scene frame and the boss-start
// frame when it first saw it.
struct Seen {
  bool seen = false;
  uint32_t frame = 0;
  int32_t bossStart = 0;
  bool bossThere = false;
};
constexpr int kPhases = 128;
Seen g_seen[kPhases];

void Note(int32_t phase) {
  if (phase < 0 || phase >= kPhases || g_seen[phase].seen) return;
  g_seen[phase] = {true, g_stageFrame, g_bossStartFrame, playthrough::BossTarget() != nullptr};
}

// Notes the phase between the director's update and the spawner's, so that
// the phases that last only a part of a frame (the boss request, the boss's
// death) are seen too.
constexpr int32_t kProbeType = 77;
class PhaseProbe : public TaskEx {
 public:
  PhaseProbe() noexcept { type = kProbeType; }
  void Update() override { Note(g_stagePhase); }
  void Draw(SpriteBatch*) override {}
};

// The texts of every pop-up alive now.
void CollectTexts(std::set<std::string>& out) {
  Task* head = g_taskHead;
  if (head == nullptr) return;
  Task* t = head;
  do {
    if (auto* m = dynamic_cast<message*>(static_cast<TaskEx*>(t))) out.insert(m->text);
    t = t->next;
  } while (t != head);
}

bool HasTextStartingWith(const std::set<std::string>& texts, const char* prefix) {
  for (const std::string& s : texts)
    if (s.rfind(prefix, 0) == 0) return true;
  return false;
}

// The enemies alive now, as "kind at (x, y)" (a tally waits for none).
std::string EnemiesLeft() {
  std::string out;
  for (int i = 0; TaskEx* e = TaskFind<TaskEx>(TASK_ENEMY, i); ++i) {
    char row[64];
    std::snprintf(row, sizeof row, " %d at (%.0f, %.0f)", e->kind, e->x, e->y);
    out += row;
  }
  return out;
}

// Screenshots the next turn when KV_PLAYTHROUGH_SHOT asks for pictures.
void ScreenshotNextTurn(Game& game, const char* name) {
  EXPECT_TRUE(game.Photograph(harness::ShotPath("KV_PLAYTHROUGH_SHOT", std::string("-") + name + ".png")));
}

TEST(Stage1Run, FromTheTitleThroughTheBossAndTheTallyToTheNextScene) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  for (Seen& s : g_seen) s = Seen{};
  Game game;
  harness::Options options;
  const char* seed = std::getenv("KV_PLAYTHROUGH_SEED");
  options.seed = seed ? unsigned(std::strtoul(seed, nullptr, 10)) : 11u;
  options.nullRenderer = true;
  ASSERT_TRUE(playthrough::StartStage1OnNormal(game, options));
  ASSERT_EQ(g_difficulty, DIFF_NORMAL);
  ASSERT_EQ(g_stageNo, STAGE_1);
  ASSERT_NE(TaskNew<PhaseProbe>(0.5f), nullptr);

  playthrough::Pilot pilot;
  std::set<std::string> texts;
  StageStats tallyStats;
  uint32_t scoreBeforeTally = 0;
  uint32_t peakTasks = 0;
  bool bossShot = false, tallyShot = false;
  // The stage runs about 6,000 frames to the boss, the fight at most until
  // its time-out about 6,000 later, then the tally and the fade.
  auto inStage2 = [] { return dynamic_cast<Stage2*>(TaskFind<TaskEx>(TASK_SCENE, 0)) != nullptr; };
  for (int turn = 0; turn < 16000 && TaskFind(TASK_GAMEOVER, 0) == nullptr && !inStage2(); ++turn) {
    pilot.Steer();
    ASSERT_TRUE(game.Turns(1)) << "the program ended at turn " << turn;
    Note(g_stagePhase);
    if (TaskCount(kProbeType) == 0) TaskNew<PhaseProbe>(0.5f);
    CollectTexts(texts);
    peakTasks = std::max(peakTasks, g_taskCount);
    if (g_stagePhase == PHASE_TALLY && !g_seen[PHASE_FADE_OUT].seen) {
      if (auto* score = TaskFind<Score>(TASK_SCORE, 0)) {
        score->GetStats(&tallyStats);
        if (scoreBeforeTally == 0) scoreBeforeTally = score->score;
      }
    }
    if (std::getenv("KV_PLAYTHROUGH_TRACE") && turn % 200 == 0) {
      TaskEx* b = playthrough::BossTarget();
      TaskInfo ship{};
      ShipInfo(&ship);
      std::printf("turn %d frame %u phase %d ship %.0f,%.0f boss %d %.0f,%.0f hp %.0f type %d tasks %u\n", turn,
                  g_stageFrame, g_stagePhase, ship.x, ship.y, b ? b->kind : 0, b ? b->x : 0.f, b ? b->y : 0.f,
                  b ? b->hp : 0.f, b ? b->type : 0, g_taskCount);
      std::printf("  enemies:%s\n", EnemiesLeft().c_str());
    }
    if (!bossShot && g_stagePhase == PHASE_BOSS && g_stageFrame >= 6600) {
      ScreenshotNextTurn(game, "boss");
      bossShot = true;
    }
    if (!tallyShot && HasTextStartingWith(texts, "ATTACK RATE BONUS")) {
      ScreenshotNextTurn(game, "tally");
      tallyShot = true;
    }
  }
  const uint32_t scoreAfterTally = TaskFind<Score>(TASK_SCORE, 0) ? TaskFind<Score>(TASK_SCORE, 0)->score : 0;

  // The director counts its frame at the end of its update: what it did at
  // frame N is seen with the clock at N + 1.
  // The launch glide, then play.
  ASSERT_TRUE(g_seen[PHASE_NO_CONTROL].seen);
  EXPECT_EQ(g_seen[PHASE_NO_CONTROL].frame, 301u);
  ASSERT_TRUE(g_seen[PHASE_PLAY].seen);
  EXPECT_GE(g_seen[PHASE_PLAY].frame, 451u);
  EXPECT_LE(g_seen[PHASE_PLAY].frame, 603u);
  EXPECT_TRUE(texts.count("- STAGE 01 -"));
  // The warning and the boss request; the spawner brings the boss at once.
  ASSERT_TRUE(g_seen[PHASE_WARNING].seen);
  EXPECT_EQ(g_seen[PHASE_WARNING].frame, 5501u);
  EXPECT_TRUE(texts.count("WARNING"));
  ASSERT_TRUE(g_seen[PHASE_BOSS_REQUEST].seen);
  EXPECT_EQ(g_seen[PHASE_BOSS_REQUEST].frame, 6001u);
  EXPECT_EQ(g_seen[PHASE_BOSS_REQUEST].bossStart, 5500);
  EXPECT_FALSE(g_seen[PHASE_BOSS_REQUEST].bossThere);
  ASSERT_TRUE(g_seen[PHASE_BOSS].seen);
  EXPECT_EQ(g_seen[PHASE_BOSS].frame, 6001u);
  EXPECT_TRUE(g_seen[PHASE_BOSS].bossThere);
  // Shot down by the ship.
  ASSERT_TRUE(g_seen[PHASE_BOSS_DESTROYED].seen) << "the boss outlived " << game.TurnCount() << " turns";
  EXPECT_GT(g_seen[PHASE_BOSS_DESTROYED].frame, 6001u);
  EXPECT_LE(g_seen[PHASE_BOSS_DESTROYED].frame, 11501u) << "only after its time-out";
  EXPECT_FALSE(g_seen[PHASE_BOSS_DESTROYED].bossThere);
  std::printf("[ run ] %u turns, peak %u tasks, %d lives added, stats kills %d appeared %d hits %d combo %d\n",
              game.TurnCount(), peakTasks, pilot.LivesAdded(), tallyStats.kills, tallyStats.appeared,
              tallyStats.hitsTaken, tallyStats.maxCombo);
  EXPECT_TRUE(bossShot);
  EXPECT_TRUE(game.Boxes().empty()) << game.Boxes()[0].text;
  EXPECT_LT(peakTasks, 600u);

  // The tally: the lines that always come, and those whose condition held.
  ASSERT_TRUE(g_seen[PHASE_TALLY].seen);
  EXPECT_TRUE(g_seen[PHASE_FADE_OUT].seen) << "the tally waits for:" << EnemiesLeft();
  EXPECT_TRUE(texts.count("STAGE CLEAR"));
  char line[64];
  std::snprintf(line, sizeof line, "MAX COMBO BONUS     %03d x 10000", tallyStats.maxCombo);
  EXPECT_TRUE(texts.count(line)) << line;
  ASSERT_GT(tallyStats.appeared, 0);
  const float rate = std::min(100.0f, float(tallyStats.kills) / float(tallyStats.appeared) * 100.0f);
  std::snprintf(line, sizeof line, "ATTACK RATE BONUS %03.1f%% x  %04d", double(rate), 1000);
  EXPECT_TRUE(texts.count(line)) << line;
  const bool noMiss = tallyStats.hitsTaken == 0;
  const bool perfect = tallyStats.kills >= tallyStats.appeared;
  EXPECT_EQ(texts.count("NO MISS BONUS            100000"), noMiss ? 1u : 0u);
  EXPECT_EQ(texts.count("PERFECT BONUS            100000"), perfect ? 1u : 0u);
  const uint32_t bonus = uint32_t(tallyStats.maxCombo) * 10000u + uint32_t(rate) * 1000u + (noMiss ? 100000u : 0u) +
                         (perfect ? 100000u : 0u);
  EXPECT_GE(scoreAfterTally, scoreBeforeTally + bonus);
  // The hand-over: stage 2 and its spawner.
  EXPECT_TRUE(g_seen[PHASE_NEXT_SCENE].seen);
  ASSERT_TRUE(inStage2()) << "no stage 2 after " << game.TurnCount() << " turns";
  EXPECT_EQ(dynamic_cast<Stage1*>(TaskFind<TaskEx>(TASK_SCENE, 0)), nullptr);
  EXPECT_EQ(TaskCount(TASK_SCENE), 1u);
  auto* spawner = TaskFind<ControlEnemy>(TASK_CONTROL_ENEMY, 0);
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(g_stageNo, STAGE_2);
  EXPECT_GT(spawner->valueCount, 0);
  EXPECT_EQ(g_stagePhase, PHASE_PLAY);
  EXPECT_TRUE(tallyShot);

  // The run goes on through stage 2 to its boss's death and its hand-over.
  playthrough::StageRun stage2(game, pilot);
  ASSERT_TRUE(stage2.PlayStage(STAGE_2, 24000)) << "stage 2 did not end after " << game.TurnCount() << " turns";
  EXPECT_TRUE(stage2.texts.count("- STAGE 02 -"));
  EXPECT_TRUE(stage2.seen[PHASE_BOSS].seen);
  EXPECT_TRUE(stage2.seen[PHASE_BOSS_DESTROYED].seen);
  EXPECT_TRUE(stage2.seen[PHASE_NEXT_SCENE].seen);
  EXPECT_FALSE(inStage2());
  EXPECT_LT(stage2.peakTasks, 600u);
  std::printf("[ run ] through stage 2: %u turns, %d lives added\n", game.TurnCount(), pilot.LivesAdded());

  // On through stage 3, the bonus stage and stages 4 to 7, each to its
  // hand-over.
  for (const int32_t stage : {STAGE_3, STAGE_BONUS, STAGE_4, STAGE_5, STAGE_6, STAGE_7}) {
    ASSERT_EQ(g_stageNo, stage);
    playthrough::StageRun next(game, pilot);
    ASSERT_TRUE(next.PlayStage(stage, 26000)) << "stage " << stage << " did not end after " << game.TurnCount()
                                               << " turns";
    EXPECT_TRUE(next.seen[PHASE_BOSS_DESTROYED].seen) << stage;
    EXPECT_TRUE(next.seen[PHASE_NEXT_SCENE].seen) << stage;
    EXPECT_LT(next.peakTasks, 900u) << stage;
    if (stage == STAGE_7) {
      EXPECT_TRUE(next.texts.count("Last Sequence"));
    }
    std::printf("[ run ] through stage %d: %u turns, %d lives added\n", stage, game.TurnCount(), pilot.LivesAdded());
  }
  // A run from stage 1 goes on from stage 7 to the final escape, the
  // endings, the game-over screen and the title.
  EXPECT_EQ(g_stageNo, STAGE_LAST_SEQUENCE);
  bool escape = false;
  for (int i = 0; i < 30000 && TaskFind(TASK_TITLE, 0) == nullptr; ++i) {
    pilot.Steer();
    ASSERT_TRUE(game.Turns(1));
    escape = escape || g_stageNo == STAGE_ENDING1;
    CollectTexts(texts);
  }
  EXPECT_TRUE(escape);
  ASSERT_NE(TaskFind(TASK_TITLE, 0), nullptr) << "no title after the endings";
  EXPECT_LT(g_taskCount, 60u);
  EXPECT_TRUE(game.Boxes().empty()) << game.Boxes()[0].text;
}

// Where a run stands when the boss dies: everything the pilot's choices and
// rand() feed into.
struct Fingerprint {
  uint32_t frame = 0;
  uint32_t score = 0;
  StageStats stats;
  float shipX = 0.0f, shipY = 0.0f;
  int livesAdded = 0;
  uint32_t tasks = 0;
  bool operator==(const Fingerprint& o) const {
    return frame == o.frame && score == o.score && stats.kills == o.stats.kills &&
           stats.appeared == o.stats.appeared && stats.hitsTaken == o.stats.hitsTaken && shipX == o.shipX &&
           shipY == o.shipY && livesAdded == o.livesAdded && tasks == o.tasks;
  }
};

Fingerprint RunToTheBossDeath(unsigned seed) {
  Fingerprint f;
  Game game;
  harness::Options options;
  options.seed = seed;
  options.nullRenderer = true;
  if (!playthrough::StartStage1OnNormal(game, options)) return f;
  playthrough::Pilot pilot;
  for (int turn = 0; turn < 12000 && g_stagePhase != PHASE_TALLY; ++turn) {
    pilot.Steer();
    if (!game.Turns(1)) return f;
  }
  f.frame = g_stageFrame;
  if (auto* score = TaskFind<Score>(TASK_SCORE, 0)) {
    f.score = score->score;
    score->GetStats(&f.stats);
  }
  TaskInfo ship;
  if (ShipInfo(&ship)) {
    f.shipX = ship.x;
    f.shipY = ship.y;
  }
  f.livesAdded = pilot.LivesAdded();
  f.tasks = g_taskCount;
  return f;
}

// The run depends on nothing but its seed (and the keys, which depend on
// the run).
TEST(Stage1Run, TheSameSeedPlaysTheSameRun) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const Fingerprint a = RunToTheBossDeath(5);
  const Fingerprint b = RunToTheBossDeath(5);
  const Fingerprint c = RunToTheBossDeath(6);
  ASSERT_GT(a.frame, 6001u);
  EXPECT_TRUE(a == b) << "frame " << a.frame << "/" << b.frame << " score " << a.score << "/" << b.score;
  EXPECT_GT(c.frame, 6001u);
  EXPECT_FALSE(a == c) << "another seed, yet the same run";
}

}  // namespace
