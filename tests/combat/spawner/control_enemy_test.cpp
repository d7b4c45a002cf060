// The enemy spawner: the script parser and loader, the spawn loop by exact
// frame, phase gating, the spawn table and the boss request, read from the
// enemies the real classes make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "combat/bosses/boss7.h"
#include "combat/enemies/caution.h"
#include "combat/enemies/control_enemy.h"
#include "combat/enemies/enemy.h"
#include "combat/large/enemy_m.h"
#include "combat/player/score.h"
#include "core/data/scramble.h"
#include "core/state/globals.h"
#include "core/tasks/find.h"
#include "core/tasks/task.h"
#include "platform/doubles/doubles.h"
#include "tests/harness/timeline.h"
#include "tests/support/fresh_state.h"

namespace {

// The class an arena task turned out to have, found by the casts in At. A sign is neither, so it
// is never recorded.
enum class Cls { Enemy, EnemyM };
// An enemy the spawner made, as it stood when it was made.
struct Made {
  // Set from the object's dynamic type and not from its kind, so a kind routed to the wrong class
  // shows up in the routing table test.
  Cls cls;
  float priority;
  int kind;
  float x, y;
  // Read from EnemyM objects; At stores 0 here for each plain Enemy.
  int link;
};

// Copies the characters without a closing zero byte, so the parser gets the exact length and has
// to stop by size.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Gives each test an empty task arena and a temporary directory for script files. Spawner sets up
// a script in memory, At runs one frame of it, and made gathers the results over successive At
// calls until a test clears it.
class SpawnerTest : public support::FreshTasks {
 protected:
  void SetUp() override {
    FreshTasks::SetUp();
    // The process id keeps test processes that run at the same time out of each other's files,
    // since TearDown removes the whole directory.
    dir_ = std::filesystem::temp_directory_path() / ("kv_spawner_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    FreshTasks::TearDown();
  }

  // A spawner with no file (script 0) holding the given values.
  ControlEnemy* Spawner(const std::vector<int>& values, int stage = STAGE_1) {
    // Script number 0 loads no file, as the constructor test below shows, so the values can be
    // written straight into the task.
    ControlEnemy* c = TaskNew<ControlEnemy>(kControlEnemyPriority, 0);
    if (c == nullptr) return nullptr;
    for (size_t i = 0; i < values.size(); ++i) c->script[i] = values[i];
    // The same layout a parsed script has: the values, then a closing 0 that valueCount leaves
    // out.
    c->script[values.size()] = 0;
    c->valueCount = static_cast<int32_t>(values.size());
    // This has to come after TaskNew. The constructor stores its own argument in g_stageNo, here
    // 0, and would overwrite a stage set earlier.
    g_stageNo = stage;
    return c;
  }
  // Runs the spawner at frame f and records the enemies that call made (in
  // the order they were made: the arena's order).
  void At(ControlEnemy* c, uint32_t f) {
    // The arena's top before the update marks off the new tasks: what TasksFrom returns from here
    // was made by this call, so the spawner itself and earlier enemies aren't recorded again.
    const uint32_t top = harness::ArenaTop();
    // The frame is set directly instead of counted up, so a test can jump ahead, skip a record's
    // frame or go back to 0.
    g_stageFrame = f;
    c->Update();
    for (TaskEx* t : harness::TasksFrom(top)) {
      // EnemyM is tried before Enemy, so an object that is both would count as EnemyM. Tasks that
      // are neither fall through unrecorded.
      if (auto* m = dynamic_cast<EnemyM*>(t)) {
        made.push_back({Cls::EnemyM, m->priority, m->kind, m->x, m->y, m->link});
      } else if (dynamic_cast<Enemy*>(t) != nullptr) {
        made.push_back({Cls::Enemy, t->priority, t->kind, t->x, t->y, 0});
      }
    }
  }
  // Stores the bytes scrambled, the form LoadScript reads, and returns the full path. If the file
  // can't be opened the path is returned all the same, and the test then sees a failed load.
  std::string WriteScrambled(const std::string& name, const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> stored(plain.size());
    Scramble(plain.data(), stored.data(), plain.size());
    const std::string path = (dir_ / name).string();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr) {
      // Opening with "wb" has already made an empty file, so the case of zero bytes needs no
      // write, and fwrite never gets the null pointer an empty vector may hand out.
      if (!stored.empty()) std::fwrite(stored.data(), 1, stored.size(), f);
      std::fclose(f);
    }
    return path;
  }

  std::vector<Made> made;
  std::filesystem::path dir_;
};

// --- Parser and loader --------------------------------------------------------

TEST_F(SpawnerTest, ParserTable) {
  struct Case {
    const char* text;
    std::vector<int> values;
  };
  // Each comma closes one value, so ",,7,," gives four. CR and LF don't separate: "1\r2\n3," runs
  // together as 123. 4294967296 is 2 to the 32nd and comes out as 0 in 32 bits.
  const Case cases[] = {
      {"10,3,320,0,\r\n20,5,100,40,\r\nE", {10, 3, 320, 0, 20, 5, 100, 40}},
      {"1\r2\n3,4,E9,9,", {123, 4}},             // CR and LF ignored anywhere; E ends the data
      {"E1,2,3,4,", {}},
      {",,7,,", {0, 0, 7, 0}},                   // empty values are 0
      {"1,2,3,4", {1, 2, 3}},                     // digits without a closing comma are dropped
      {"5,6,7,8,9,10,", {5, 6, 7, 8, 9, 10}},     // a partial record is kept as values
      {"", {}},
      {"4294967296,", {0}},                       // overlong numbers wrap, never overflow
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> b = Bytes(c.text);
    // Left uninitialised on purpose of the last check: the closing 0 at out[n] has to be written
    // by the parser. The longest case has 8 values, so 32 slots leave room for it.
    int32_t out[32];
    const int32_t n = ParseScript(b.data(), static_cast<int32_t>(b.size()), out, 32);
    ASSERT_EQ(n, static_cast<int32_t>(c.values.size())) << c.text;
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(out[i], c.values[i]) << c.text << " value " << i;
    EXPECT_EQ(out[n], 0) << "closing 0 after " << c.text;
  }
}

TEST_F(SpawnerTest, LoaderSizesAndMissingFile) {
  struct Case {
    const char* name;
    std::vector<uint8_t> plain;
    bool exists;
    // What LoadScript returns: 1 when the script can be used, 0 when it was refused. An empty file
    // still counts as 1 although it brings up a box.
    int result;
    int values;
    // A part of the expected message, searched for inside the box's text.
    const char* box;  // null: none
  };
  // A bare comma is a value of 0, so 12000 of them fill the script up to kScriptValues - 1 and
  // leave the last slot for the closing 0. One byte more is an overflow. Files up to and including
  // kScriptReadLimit are reported as overflow, while a file one byte longer than that counts as a
  // failed load.
  const Case cases[] = {
      {"empty.kscr", {}, true, 1, 0, "ファイルサイズ０バイト"},
      {"full.kscr", std::vector<uint8_t>(12000, ','), true, 1, kScriptValues - 1, nullptr},
      {"over.kscr", std::vector<uint8_t>(12001, ','), true, 0, 0, "スクリプトデータオーバフロウ"},
      {"limit.kscr", std::vector<uint8_t>(kScriptReadLimit, ','), true, 0, 0, "スクリプトデータオーバフロウ"},
      {"huge.kscr", std::vector<uint8_t>(kScriptReadLimit + 1, ','), true, 0, 0, "のロードに失敗"},
      {"small.kscr", Bytes("1,2,3,4,E"), true, 1, 4, nullptr},
      {"missing.kscr", {}, false, 0, 0, "のロードに失敗"},
  };
  for (const Case& c : cases) {
    // Boxes are recorded across cases, so they're cleared here to make the count of exactly one
    // belong to this case.
    plat::ClearRecordedMessageBoxes();
    const std::string path = c.exists ? WriteScrambled(c.name, c.plain) : (dir_ / c.name).string();
    ControlEnemy* s = TaskNew<ControlEnemy>(kControlEnemyPriority, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->LoadScript(path.c_str()), c.result) << c.name;
    EXPECT_EQ(s->valueCount, c.values) << c.name;
    // This holds after a refusal too: valueCount is 0 then, so script[0] has to be 0 and the
    // spawner finds no record.
    EXPECT_EQ(s->script[s->valueCount], 0) << c.name;
    const auto boxes = plat::RecordedMessageBoxes();
    if (c.box == nullptr) {
      EXPECT_TRUE(boxes.empty()) << c.name;
    } else {
      ASSERT_EQ(boxes.size(), 1u) << c.name;
      EXPECT_NE(boxes[0].text.find(c.box), std::string::npos) << boxes[0].text;
      EXPECT_EQ(boxes[0].caption, "確認");
      // The message for a failed load must also name the file, unlike the messages for an empty or
      // an overlong one.
      if (std::string(c.box) == "のロードに失敗") {
        EXPECT_NE(boxes[0].text.find(path), std::string::npos);
      }
    }
    s->Delete();
  }
}

TEST_F(SpawnerTest, ConstructorStoresTheStageAndFailsTheRunOnAMissingScript) {
  const auto cwd = std::filesystem::current_path();
  // Script paths are relative to the working directory, so from this empty directory stage 3's
  // script can't be found.
  std::filesystem::current_path(dir_);  // no DATA/ here
  ControlEnemy* s = TaskNew<ControlEnemy>(kControlEnemyPriority, 3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(g_stageNo, 3);
  EXPECT_EQ(s->type, TASK_CONTROL_ENEMY);
  EXPECT_EQ(g_gameMode, MODE_LOAD_ERROR);
  // Back to play, so that a load error raised by one of the next spawners would be noticed.
  g_gameMode = MODE_PLAY;
  plat::ClearRecordedMessageBoxes();
  // Numbers without a script load nothing and fail nothing.
  for (int n : {0, 9, 9999}) {
    ControlEnemy* none = TaskNew<ControlEnemy>(kControlEnemyPriority, n);
    ASSERT_NE(none, nullptr);
    // The number is stored even when no script belongs to it.
    EXPECT_EQ(g_stageNo, n);
    EXPECT_EQ(none->valueCount, 0);
    EXPECT_EQ(g_gameMode, MODE_PLAY);
  }
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
  // The old directory comes back before TearDown removes dir_, which would otherwise still be the
  // process's working directory.
  std::filesystem::current_path(cwd);
  // Numbers 8 and 103 have file names of their own, while 7 is put into the plain stage name. This
  // checks the names alone and opens nothing.
  EXPECT_STREQ(ScriptPath(8), "DATA/script/st-bonus.kscr");
  EXPECT_STREQ(ScriptPath(103), "DATA/script/st-ending1.kscr");
  EXPECT_STREQ(ScriptPath(7), "DATA/script/stage7.kscr");
}

// --- The spawn loop -------------------------------------------------------------

TEST_F(SpawnerTest, EqualFramesSpawnTogetherTheNextFrameOnItsOwn) {
  // A record is four values: frame, kind, x and y. Three records share frame 200 and the fourth
  // follows on the very next frame, so one update has to take several records and then stop in
  // time.
  ControlEnemy* c = Spawner({200, 1, 100, 50, 200, 2, 200, 50, 200, 3, 300, 50, 201, 4, 400, 50});
  ASSERT_NE(c, nullptr);
  At(c, 199);
  EXPECT_TRUE(made.empty());
  At(c, 200);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[2].kind, 3);
  EXPECT_EQ(made[0].x, 100.0f);
  EXPECT_EQ(made[0].y, 34.0f);  // 16 above the record
  At(c, 201);
  ASSERT_EQ(made.size(), 4u);
  EXPECT_EQ(made[3].kind, 4);
  // The cursor counts values and not records: four records of four values put it at 16.
  EXPECT_EQ(c->counter, 16);
  // After the last record the cursor rests and nothing more comes, not even
  // at frame 0 (the closing 0 is no record).
  At(c, 0);
  At(c, 202);
  EXPECT_EQ(made.size(), 4u);
}

TEST_F(SpawnerTest, APassedRecordBlocksTheRest) {
  // A record is due on its own frame alone, and the cursor moves past it only by spawning it. The
  // run starts at 120, so the record for 100 never matches, and the one for 150 behind it is never
  // looked at even when frame 150 comes.
  ControlEnemy* c = Spawner({100, 1, 0, 0, 150, 2, 0, 0});
  ASSERT_NE(c, nullptr);
  for (uint32_t f = 120; f < 400; ++f) At(c, f);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(c->counter, 0);
}

TEST_F(SpawnerTest, EmptyOrPartialScriptsSpawnNothingBeyondTheirWholeRecords) {
  ControlEnemy* empty = Spawner({});
  ASSERT_NE(empty, nullptr);
  // Frame 0 equals the closing 0 in script[0], so this shows that the end mark isn't taken for a
  // record due at frame 0.
  At(empty, 0);
  EXPECT_TRUE(made.empty());
  empty->Delete();
  // One whole record and half of another, both for frame 5. The first spawns and moves the cursor
  // to 4; the two values left over make no record even though their frame matches.
  ControlEnemy* partial = Spawner({5, 1, 10, 20, 5, 2});
  ASSERT_NE(partial, nullptr);
  At(partial, 5);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(partial->counter, 4);
  At(partial, 0);
  EXPECT_EQ(made.size(), 1u);
}

TEST_F(SpawnerTest, SpawnsOnlyInPlayPhasesAndNotWhilePausedOrAfterALoadError) {
  struct Case {
    int phase;
    int mode;
    bool spawns;
  };
  const Case cases[] = {
      {PHASE_PLAY, MODE_PLAY, true},         {PHASE_IDLE, MODE_PLAY, true},
      {PHASE_NO_CONTROL, MODE_PLAY, true},   {PHASE_WARNING, MODE_PLAY, true},
      {PHASE_BOSS, MODE_PLAY, false},        {PHASE_BOSS_DESTROYED, MODE_PLAY, false},
      {PHASE_TALLY, MODE_PLAY, false},       {PHASE_FADE_OUT, MODE_PLAY, false},
      {PHASE_BOSS_LOW, MODE_PLAY, false},    {PHASE_PLAY, MODE_PAUSED, false},
      {PHASE_PLAY, MODE_LOAD_ERROR, false},
  };
  for (const Case& c : cases) {
    // Drops the spawner and the enemies of the case before, so that each case starts with a full
    // script and an empty arena.
    ResetTasks();
    made.clear();
    // The record is due at frame 10, the frame each case runs, so phase and mode alone decide
    // whether it spawns.
    ControlEnemy* s = Spawner({10, 1, 0, 0});
    ASSERT_NE(s, nullptr);
    g_stagePhase = c.phase;
    g_gameMode = c.mode;
    At(s, 10);
    EXPECT_EQ(!made.empty(), c.spawns) << c.phase << " " << c.mode;
  }
  // The last case leaves MODE_LOAD_ERROR in the global.
  g_gameMode = MODE_PLAY;
}

TEST_F(SpawnerTest, SpawnTableRoutesCountsAndPlacesEachKind) {
  struct Case {
    int kind;
    int stage;
    int cls;  // 0 Enemy, 1 EnemyM, 2 Caution
    float priority;
    // Whether the spawn adds one to Score's appeared count.
    bool counted;
  };
  // The route depends on the kind and in places on the stage: kind 84 gets priority 0.36 on stage
  // 3 but 0.4 on stage 2. The rows also sit at the ends of ranges, such as 149 and 150, where the
  // priority changes from 0.65 to 0.45.
  const Case cases[] = {
      {300, 1, 0, 0.31f, false},  {301, 1, 0, 0.32f, false}, {302, 1, 0, 0.33f, false},
      {303, 1, 0, 0.34f, false},  {304, 1, 0, 0.301f, false}, {305, 1, 0, 0.31f, false},
      {306, 1, 0, 0.32f, false},  {310, 1, 0, 0.691f, false}, {315, 1, 0, 0.691f, false},
      {313, 1, 0, 0.7f, false},   {311, 1, 0, 0.65f, true},   {90, 1, 1, 0.65f, true},
      {102, 1, 1, 0.45f, true},   {149, 1, 1, 0.65f, true},   {150, 1, 1, 0.45f, true},
      {190, 1, 1, 0.45f, true},   {50, 1, 2, 0.9f, true},     {72, 1, 2, 0.9f, false},
      {79, 1, 2, 0.9f, true},     {30, 1, 0, 0.48f, true},    {40, 1, 0, 0.48f, true},
      {87, 1, 0, 0.69f, false},   {84, 3, 0, 0.36f, false},   {84, 2, 0, 0.4f, false},
      {80, 1, 0, 0.4f, true},     {89, 1, 0, 0.4f, true},     {600, 1, 0, 0.49f, false},
      {700, 1, 0, 0.49f, false},  {11, 1, 0, 0.65f, false},   {14, 1, 0, 0.65f, false},
      {0, 1, 0, 0.65f, true},     {200, 1, 0, 0.65f, true},   {29, 1, 0, 0.65f, true},
  };
  for (const Case& c : cases) {
    ResetTasks();
    made.clear();
    // Made anew for each case, since ResetTasks has dropped the last one; its count therefore
    // starts over and can be compared with 1 or 0.
    Score* score = TaskNew<Score>(0.995f);
    ASSERT_NE(score, nullptr);
    ControlEnemy* s = Spawner({7, c.kind, 300, 200}, c.stage);
    ASSERT_NE(s, nullptr);
    At(s, 7);
    EXPECT_EQ(score->appeared, c.counted ? 1 : 0) << c.kind;
    // A sign is no Enemy or EnemyM, so it can't be in made and is looked up by its task type. The
    // enemy it announces isn't there yet on this frame.
    if (c.cls == 2) {
      EXPECT_TRUE(made.empty());
      ASSERT_EQ(TaskCount(TASK_CAUTION), 1u) << c.kind;
      const auto* sign = static_cast<Caution*>(TaskFind(TASK_CAUTION, 0));
      EXPECT_EQ(sign->kind, c.kind);
      EXPECT_EQ(sign->priority, c.priority);
      continue;
    }
    // The first made is the spawned one (a kind may bring pieces of its own,
    // or turn into the kind it flies as: its class decides).
    ASSERT_GE(made.size(), 1u) << c.kind;
    EXPECT_EQ(made[0].cls, c.cls == 0 ? Cls::Enemy : Cls::EnemyM) << c.kind;
    EXPECT_EQ(made[0].priority, c.priority) << c.kind;
    EXPECT_EQ(made[0].link, 0);
    if (c.kind >= 80 && c.kind <= 89) continue;  // these kinds set their own place
    EXPECT_EQ(made[0].x, 300.0f) << c.kind;
    // With the record's y at 200, an Enemy starts at 200 - 16 = 184 and an EnemyM at 200 - 64 =
    // 136.
    EXPECT_EQ(made[0].y, c.cls == 0 ? 184.0f : 136.0f) << c.kind;  // 16 or 64 above the record
  }
}

// --- The boss request -------------------------------------------------------------

TEST_F(SpawnerTest, BossRequestPerStage) {
  // One enemy of a request, in the order in which it is to be made.
  struct Piece {
    int kind;
    float x, y;
    int link;
    float priority;
  };
  struct Case {
    int stage;
    int difficulty;
    uint32_t frame;
    // The phase to be set once the request has been answered. It isn't always the boss phase:
    // stage 3's request at 1900 goes back to PHASE_PLAY.
    int phaseAfter;
    bool phaseFirst;  // the phase is the boss's already while its pieces are made
    std::vector<Piece> pieces;
  };
  // The stage picks the boss, together with the frame on stage 3 (1900 or 5000) and the difficulty
  // on stage 5 (10006 on easy, 10007 on normal and hard). In stage 3's first request the six
  // linked pieces each go 0.001 lower in priority than the one before, from 0.366 down to 0.361.
  // Stages 6 and 8 give an empty request.
  const Case cases[] = {
      {1, DIFF_NORMAL, 6000, PHASE_BOSS, false,
       {{10001, 320, -96, 0, 0.422f}, {1001, 368, -108, 0, 0.421f}, {1000, 272, -108, 0, 0.421f}}},
      {2, DIFF_NORMAL, 10600, PHASE_BOSS, false, {{10002, 420, -128, 0, 0.45f}}},
      {3, DIFF_NORMAL, 1900, PHASE_PLAY, false,
       {{10003, 520, 480, 0, 0.367f},
        {1020, 520, 480, 1, 0.366f},
        {1020, 520, 480, 2, 0.365f},
        {1020, 520, 480, 3, 0.364f},
        {1020, 520, 480, 4, 0.363f},
        {1020, 520, 480, 5, 0.362f},
        {1020, 520, 480, 6, 0.361f}}},
      {3, DIFF_NORMAL, 5000, PHASE_BOSS, false, {{10004, 320, -500, 0, 0.461f}}},
      {4, DIFF_NORMAL, 14200, PHASE_BOSS, true, {{10005, 320, 800, 0, 0.702f}}},
      {5, DIFF_EASY, 12000, PHASE_BOSS, true, {{10006, 320, -96, 0, 0.49f}}},
      {5, DIFF_HARD, 11150, PHASE_BOSS, true, {{10007, 120, -96, 0, 0.59f}}},
      {5, DIFF_NORMAL, 11150, PHASE_BOSS, true, {{10007, 120, -96, 0, 0.59f}}},
      {7, DIFF_NORMAL, 161, PHASE_BOSS, false, {{10009, 320, 240, 0, 0.47f}}},
      {6, DIFF_NORMAL, 100, 0, false, {}},
      {8, DIFF_NORMAL, 100, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " frame " << c.frame);
    g_stageNo = c.stage;
    g_difficulty = c.difficulty;
    g_stageFrame = c.frame;
    // Takes no arguments: it reads the stage, difficulty and frame globals set just above.
    const BossRequest r = BossRequestNow();
    ASSERT_EQ(r.count, static_cast<int32_t>(c.pieces.size()));
    // Without pieces the phase fields aren't compared, so their values in those rows mean nothing.
    if (r.count == 0) continue;
    EXPECT_EQ(r.phaseAfter, c.phaseAfter);
    EXPECT_EQ(r.phaseFirst, c.phaseFirst);
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      const Piece& p = c.pieces[i];
      EXPECT_EQ(r.pieces[i].kind, p.kind) << "piece " << i;
      EXPECT_EQ(r.pieces[i].x, p.x) << "piece " << i;
      EXPECT_EQ(r.pieces[i].y, p.y) << "piece " << i;
      EXPECT_EQ(r.pieces[i].link, p.link) << "piece " << i;
      EXPECT_EQ(r.pieces[i].priority, p.priority) << "piece " << i;
    }
  }
}

// Stage 1's request, answered by the boss classes themselves: the body and
// its two pieces, in that order, the phase the boss's once they are there.
TEST_F(SpawnerTest, TheStageOneRequestBringsTheBossAndItsPieces) {
  // The script is empty, so whatever appears comes from the boss request.
  ControlEnemy* s = Spawner({}, STAGE_1);
  ASSERT_NE(s, nullptr);
  g_stagePhase = PHASE_BOSS_REQUEST;
  At(s, 6000);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS);
  ASSERT_EQ(made.size(), 3u);
  // At left the stage and frame globals as they were for the update, so this gives the same
  // request the spawner just answered.
  const BossRequest r = BossRequestNow();
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i].cls, Cls::EnemyM) << i;
    EXPECT_EQ(made[i].kind, r.pieces[i].kind) << i;
    EXPECT_EQ(made[i].priority, r.pieces[i].priority) << i;
  }
  // The spawner stays quiet through the fight.
  made.clear();
  // The phase is now PHASE_BOSS, so a second update must not answer the request again.
  At(s, 6001);
  EXPECT_TRUE(made.empty());
}

// Stage 6 brings its boss from its map: a request there has no boss.
TEST_F(SpawnerTest, ABossNotInTheGameMakesNothingAndTheRequestStands) {
  for (int stage : {STAGE_6}) {
    SCOPED_TRACE(testing::Message() << "stage " << stage);
    ResetTasks();
    made.clear();
    ControlEnemy* s = Spawner({}, stage);
    ASSERT_NE(s, nullptr);
    g_stagePhase = PHASE_BOSS_REQUEST;
    At(s, 10600);
    // A second frame shows that the unanswered request neither makes something later nor changes
    // the phase.
    At(s, 10601);
    EXPECT_TRUE(made.empty());
    // Counting by task type also catches an enemy whose class At doesn't record.
    EXPECT_EQ(TaskCount(TASK_ENEMY) + TaskCount(TASK_ENEMY_INTANGIBLE), 0u);
    EXPECT_EQ(g_stagePhase, PHASE_BOSS_REQUEST);
  }
}

// Stage 7's request brings the final boss: its body and 45 parts, all
// intangible until it wakes, and the boss phase.
TEST_F(SpawnerTest, TheFinalBossRequestMakesTheBodyAndItsParts) {
  ControlEnemy* s = Spawner({}, STAGE_7);
  ASSERT_NE(s, nullptr);
  g_stagePhase = PHASE_BOSS_REQUEST;
  At(s, 162);
  EXPECT_EQ(g_stagePhase, PHASE_BOSS);
  // The body and its 45 parts make 46. They are counted by task type, which also proves that none
  // of them can be hit yet.
  EXPECT_EQ(TaskCount(TASK_ENEMY_INTANGIBLE), 46u);
  EXPECT_NE(TaskFindKind(TASK_ENEMY_INTANGIBLE, KIND_FINAL_BOSS), nullptr);
}

}  // namespace
