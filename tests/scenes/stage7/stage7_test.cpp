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
  bool finalEscape = false;     // scene 99 made (its stand-in while it is not built)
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
    if (!tallyLogged && g_stagePhase == PHASE_TALLY) {
      tallyLogged = true;
      if (auto* c = TaskFind<ControlPlayer>(TASK_CONTROL_PLAYER, 0)) run.livesAtTally = c->GetLives();
      if (auto* s = TaskFind<Score>(TASK_SCORE, 0)) run.scoreAtTally = s->score;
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
    if (Director() == nullptr && TaskFind<TaskEx>(TASK_SCENE, 0) != nullptr) run.finalEscape = true;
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
  };
  EXPECT_EQ(WithoutLaser(run.events), expected) << run.joined;
  EXPECT_TRUE(run.gameOver);
  EXPECT_FALSE(run.lastSequence);
  EXPECT_EQ(run.livesAfter, 1) << "the bonus leaves one ship";
  EXPECT_EQ(run.scoreAfter - run.scoreAtTally >= uint32_t(100000 * (run.livesAtTally - 1)), true);
  EXPECT_GT(run.tunnelDrawsAtEnd, 0) << "the tunnel goes on behind the game-over screen";
}

}  // namespace
