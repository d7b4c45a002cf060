// Stage 7 from the menu's start digit: its timeline as one event log by
// frame (phases, music, sounds, message windows, pop-ups), the final boss
// brought down by the test at fixed frames, the lives bonus and the branch
// both ways (to the final escape by the run flag or the completed-hard
// flag, or to "TO BE CONTINUED" and the game-over screen); a boss that is
// gone before the warning leaves the tally alone; the tunnel's rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/bosses/boss7.h"
#include "combat/enemies/enemy.h"
#include "combat/player/control_player.h"
#include "combat/player/player.h"
#include "combat/player/score.h"
#include "core/audio/sound.h"
#include "core/data/save.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "platform/doubles/doubles.h"
#include "scenes/front/control_message.h"
#include "scenes/stages/stage7/stage7.h"
#include "tests/harness/harness.h"
#include "tests/harness/timeline.h"

namespace {

using harness::Game;

Stage7* Director() { return dynamic_cast<Stage7*>(TaskFind<TaskEx>(TASK_SCENE, 0)); }

TaskEx* Part(int32_t kind, int32_t link = -1) {
  for (int32_t type : {TASK_ENEMY, TASK_ENEMY_INTANGIBLE}) {
    for (TaskEx& t : TasksOf(type)) {
      auto* e = dynamic_cast<EnemyBOSS*>(&t);
      if (e != nullptr && e->kind == kind && (link < 0 || e->link == link)) return e;
    }
  }
  return nullptr;
}

void KeepTheShip() {
  if (auto* ship = TaskFind<Player>(TASK_PLAYER, 0)) {
    if (ship->state == STATE_NORMAL) ship->state = STATE_PLAYER_INVULNERABLE;
    ship->hp = ship->maxHp;
    ship->x = 320.0f;
    ship->y = 440.0f;
  }
}

// When the test brings the boss down: the tips, the core, the body burning,
// its death (0 for a step: not taken).
struct Takedown {
  uint32_t tips = 1800;
  uint32_t core = 1900;
  uint32_t burn = 2000;
  uint32_t death = 2050;
};

void BringDown(const Takedown& t) {
  const uint32_t f = g_stageFrame;
  if (f == t.tips) {
    Enemy::Damage(Part(KIND_FINAL_TENTACLE, kRightTentacleHead + kTentacleTipPlace), 1000.0f);
    Enemy::Damage(Part(KIND_FINAL_TENTACLE, kLeftTentacleHead + kTentacleTipPlace), 1000.0f);
  }
  if (f == t.core) Enemy::Damage(Part(KIND_FINAL_CORE), 1000.0f);
  if (f == t.burn) {
    if (TaskEx* body = Part(KIND_FINAL_BOSS)) Enemy::Damage(body, body->hp - 60.0f);
  }
  if (f == t.death) Enemy::Damage(Part(KIND_FINAL_BOSS), 1000.0f);
}

struct Stage7Run {
  std::vector<std::string> events;
  bool gameOver = false;
  bool lastSequence = false;    // g_stageNo 98 seen
  bool finalEscape = false;     // scene 99 made
  int livesAtTally = 0;
  int livesAfter = 0;
  uint32_t scoreAtTally = 0;
  uint32_t scoreAfter = 0;
  int tunnelDrawsAtEnd = -1;
  std::string joined;
};

Stage7Run PlayStage7(int32_t difficulty, const std::vector<uint8_t>& save, const Takedown& takedown) {
  Stage7Run run;
  harness::EventLog::FakeMusicModule();
  Game game;
  harness::EventLog log(game);
  harness::Options o;
  o.seed = 11;
  o.saveFile = save;
  log.musicWhen = [] { return g_stageNo == STAGE_7 || g_stageNo == STAGE_LAST_SEQUENCE; };
  log.RecordMusic(true);
  EXPECT_TRUE(harness::StartRunAt(game, STAGE_7, difficulty, o));
  EXPECT_EQ(g_stageNo, STAGE_7);
  log.recording = [] { return Director() != nullptr; };
  log.sounds = {SE_PON1, SE_LASER_1, SE_LASER_2, SE_GET};
  int32_t lastFramesLeft = 0;
  bool tallyLogged = false;
  bool fieldClear = false;
  bool tunnelGone = false;
  log.onBirth = [](const harness::Birth& b) -> std::string {
    if (!b.text.empty() && b.text[0] != 'x') return "popup " + b.text;  // not the multiplier's
    if (b.className.find("StageBG") != std::string::npos) return "cut-in " + std::to_string(int(b.y));
    return "";
  };
  log.probe = [&](uint32_t frame) {
    if (auto* w = TaskFind<ControlMessage>(TASK_CONTROL_MESSAGE, 0)) {
      if (w->framesLeft > lastFramesLeft) log.Add(frame, "window " + std::to_string(w->messageIndex));
      lastFramesLeft = w->framesLeft;
    }
    if (tallyLogged && !fieldClear && TaskCount(TASK_ENEMY) == 0) {
      fieldClear = true;
      log.Add(frame, "field clear");
    }
    if (!tallyLogged && g_stagePhase == PHASE_TALLY) {
      tallyLogged = true;
      if (auto* c = TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0)) run.livesAtTally = c->GetLives();
      if (auto* s = TaskFind<Score>(TASK_SCORE, 0)) run.scoreAtTally = s->score;
    }
    if (const Stage7* d = Director(); d != nullptr && !tunnelGone && !(d->zoom < 3.0f)) {
      tunnelGone = true;
      log.Add(frame, "tunnel gone");
    }
    if (g_stageNo == STAGE_LAST_SEQUENCE && !run.lastSequence) {
      run.lastSequence = true;
      log.Add(frame, "stage 98");
    }
  };
  for (int turn = 0; turn < 8000 && TaskFind(TASK_GAMEOVER, 0) == nullptr; ++turn) {
    log.Turn();
    KeepTheShip();
    BringDown(takedown);
    // The director gone and a scene after it: the final escape has begun.
    if (Director() == nullptr && TaskFind<TaskEx>(TASK_SCENE, 0) != nullptr) {
      run.finalEscape = true;
      break;
    }
  }
  if (auto* c = TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0)) run.livesAfter = c->GetLives();
  if (auto* s = TaskFind<Score>(TASK_SCORE, 0)) run.scoreAfter = s->score;
  run.gameOver = TaskFind(TASK_GAMEOVER, 0) != nullptr;
  if (Director() != nullptr) {
    game.Turns(1);
    run.tunnelDrawsAtEnd = 0;
    for (const auto& d : game.Sprites()) run.tunnelDrawsAtEnd += d.slot == TEX_BG_A;
  }
  EXPECT_TRUE(game.Boxes().empty()) << game.Boxes()[0].text;
  log.RecordMusic(false);
  plat::ClearFakeModules();
  run.events = log.events;
  run.joined = log.Joined();
  return run;
}

std::vector<uint8_t> SaveAt7(int32_t hardCleared) {
  SaveValues v;
  v.stageReached = 171;  // stage 7 on NORMAL
  v.hardCleared = hardCleared;
  return harness::SaveFile(v);
}

// The laser's sounds come with every shot of it: kept out of the golden log.
std::vector<std::string> WithoutLaser(const std::vector<std::string>& events) {
  std::vector<std::string> out;
  for (const std::string& e : events) {
    if (e.find("sound 45") == std::string::npos && e.find("sound 46") == std::string::npos) out.push_back(e);
  }
  return out;
}

TEST(Stage7Timeline, EventsByFrameToTheGameOverScreen) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  const Stage7Run run = PlayStage7(DIFF_NORMAL, SaveAt7(0), Takedown{});
  const std::vector<std::string> expected = {
      "0 window 28",
      "161 phase 13",  // the request, answered by the spawner in the same frame
      "400 window 27",
      "500 popup - STAGE 07 -",
      "600 music load DATA/music/boss7.ogg",
      "600 music play",
      "600 music op4 5",
      "1000 phase 11",  // WARNING in place of the boss phase
      "1000 popup WARNING",
      "1100 window 33",
      // The tips (1800) and the core (1900) drop items; the ship is at the
      // top level, so the third pays.
      "1888 sound 10", "1888 popup WEAPON LEVEL UP!",
      "1910 sound 10", "1910 popup WEAPON LEVEL UP!",
      "1996 sound 10", "1996 popup 10000",
      "2000 phase 55",  // the body burns
      "2001 music fade 4000",
      "2001 phase 75",
      "2050 phase 26",  // its death: the director starts the tally
      "2050 popup 1UP EXTEND!",
      "2051 phase 27",
      "2052 field clear",  // every part gone: tally frame 1
      "2096 sound 10", "2096 popup 10000",
      "2251 sound 10", "2251 popup MAX COMBO BONUS     000 x 10000",
      "2261 sound 10", "2261 popup ATTACK RATE BONUS 0.0% x  1000",
      "2271 sound 10", "2271 popup NO MISS BONUS            100000",
      "2651 music stop",  // tally 600
      // Tally 701 on: four ships, three turned into points, one every 35.
      "2786 sound 30", "2821 sound 30", "2856 sound 30",
      "2957 popup TO BE CONTINUED",  // tally 2000, after the jump to 1900
      "2982 popup CHALLENGE NO CONTINUE CLEAR!",
      "3457 phase 28",  // tally 2500
      "3521 phase 30",
      "3522 phase 9",
      "3522 popup GAME OVER",
  };
  EXPECT_EQ(WithoutLaser(run.events), expected) << run.joined;
  EXPECT_TRUE(run.gameOver);
  EXPECT_FALSE(run.lastSequence);
  EXPECT_EQ(run.livesAfter, 1) << "the bonus leaves one ship";
  EXPECT_EQ(run.livesAtTally, 4);
  EXPECT_GE(run.scoreAfter - run.scoreAtTally, 3u * kStage7LifePoints);
  EXPECT_GT(run.tunnelDrawsAtEnd, 0) << "the tunnel goes on behind the game-over screen";
}

// The other way of the branch: after a completed hard game (and on HARD,
// whose start digit needs one) the tally goes on to the "Last Sequence",
// the ship's take-off and scene 99; on HARD each ship pays 200,000.
TEST(Stage7Timeline, TheBranchToTheFinalEscape) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  struct Case {
    const char* name;
    int32_t difficulty;
    std::vector<uint8_t> save;
    int32_t lifePoints;
    int converted;  // ships turned into points
    int later;      // frames the branch comes later than on the normal run
    int tunnelGone;  // the tunnel's rings leave the screen (by the zoom's phase at the take-off)
  };
  const Case cases[] = {
      {"NORMAL after a hard clear", DIFF_NORMAL, SaveAt7(1), kStage7LifePoints, 3, 0, 3498},
      // The second ship's 200,000 reach an extend: one more ship to pay.
      {"HARD", DIFF_HARD, {}, kStage7LifePointsHard, 4, 35, 3534},
  };
  for (const Case& c : cases) {
    const Stage7Run run = PlayStage7(c.difficulty, c.save, Takedown{});
    std::vector<std::string> tail;
    int converted = 0;
    for (const std::string& e : WithoutLaser(run.events)) {
      converted += e.find(" sound 30") != std::string::npos;
      if (std::stoi(e) >= 2950 && e.find("popup 10000") == std::string::npos && e.find("sound 10") == std::string::npos)
        tail.push_back(e);
    }
    auto at = [&c](int frame, const char* what) { return std::to_string(frame + c.later) + " " + what; };
    const std::vector<std::string> expected = {
        at(2957, "music load DATA/music/ending-1.ogg"),  // tally 2000
        at(2957, "music play"),
        at(3157, "popup Last Sequence"),
        at(3307, "cut-in 240"),
        at(3307, "cut-in -330"),
        at(3357, "stage 98"),
        std::to_string(c.tunnelGone) + " tunnel gone",  // 141 or 142 frames after the take-off
        at(3657, "phase 28"),  // tally 2700
        at(3721, "phase 30"),
    };
    ASSERT_GE(tail.size(), expected.size()) << c.name << "\n" << run.joined;
    EXPECT_EQ(std::vector<std::string>(tail.begin(), tail.begin() + long(expected.size())), expected)
        << c.name << "\n" << run.joined;
    EXPECT_EQ(converted, c.converted) << c.name;
    EXPECT_TRUE(run.lastSequence) << c.name;
    EXPECT_TRUE(run.finalEscape) << c.name << ": the final escape follows";
    EXPECT_EQ(run.livesAfter, 1) << c.name;
    EXPECT_GE(run.scoreAfter - run.scoreAtTally, uint32_t(c.converted * c.lifePoints)) << c.name;
  }
}

// A boss already gone before the warning (here: shot down at 600, before
// it ever woke) leaves the tally alone: frame 1000 writes no WARNING over
// it, 1600 resets neither the tally nor the multiplier, and the stage ends.
TEST(Stage7Timeline, ABossGoneBeforeTheWarningLeavesTheTallyAlone) {
  if (!harness::HaveGameData()) GTEST_SKIP() << "no generated game data";
  Takedown early;
  early.tips = 500;
  early.core = 550;
  early.burn = 0;
  early.death = 600;
  const Stage7Run run = PlayStage7(DIFF_NORMAL, SaveAt7(0), early);
  bool warning = false;
  for (const std::string& e : run.events) warning |= e.find("phase 11") != std::string::npos;
  EXPECT_FALSE(warning) << run.joined;
  EXPECT_TRUE(run.gameOver) << run.joined;
  EXPECT_NE(std::find(run.events.begin(), run.events.end(), "600 phase 26"), run.events.end()) << run.joined;
}

// The tunnel's rings: scale and grey by ring and phase (the grey's low byte).
TEST(Stage7Tunnel, RingScaleAndGrey) {
  EXPECT_FLOAT_EQ(Stage7RingScale(0, 0.0f), 0.69f);
  EXPECT_FLOAT_EQ(Stage7RingScale(12, 0.22f), 0.22f + 0.45f + 0.24f * 13);
  struct Case {
    int32_t k, phase;
    uint8_t grey;
  } cases[] = {{0, 0, 0}, {0, 9, 0}, {0, 22, 13}, {12, 22, 253}, {12, 40, 15}};
  for (const Case& c : cases) EXPECT_EQ(Stage7RingGrey(c.k, c.phase), c.grey) << c.k << "," << c.phase;
}

}  // namespace
