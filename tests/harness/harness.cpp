/*
 * Runs the real program inside a test process. Start prepares a private folder, fake devices and
 * globals, brings the program up and puts a recording sprite batch in front of the real one. Turns
 * pumps the message loop, after which Sprites, Texts and SoundsThisTurn read what the last turn
 * left in the recorders. Stop shuts the program down and returns to the earlier working directory.
 * The recorder, the key table, the environment and the working directory belong to the process, so
 * two started Games would share them.
 */
#include "tests/harness/harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <chrono>

#include "core/graphics/device.h"
#include "core/graphics/texture.h"
#include "core/state/globals.h"
#include "main/game.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/system.h"
#include "tests/support/fresh_state.h"

namespace harness {
namespace {

namespace fs = std::filesystem;

plat::RecordingSpriteBatch g_recorder;
SpriteBatch* g_realSprite = nullptr;
uint8_t g_keys[plat::kKeyCount] = {};

// The window's destroy handling releases the sprite batch: give it the real
// one back first.
void DestroyWithRealSprite() {
  if (g_sprite == &g_recorder) g_sprite = g_realSprite;
  // Detached before OnDestroyWindow, so the recorder keeps no pointer to a batch that is about to
  // be released.
  g_recorder.SetInner(nullptr);
  OnDestroyWindow();
}

std::string MakeFolder() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[64];
    std::snprintf(name, sizeof name, "kvh-test-%08x", static_cast<unsigned>(rd()));
    const fs::path p = fs::temp_directory_path() / name;
    std::error_code ec;
    // create_directory gives false when the name already exists, so a clash draws another number;
    // after 100 failures the empty string tells Start to give up.
    if (fs::create_directory(p, ec)) return p.string();
  }
  return {};
}

// Another process takes the single-instance lock of the folder and keeps it
// for a few seconds.
void HoldLockInAnotherProcess() {
  const std::string dir = fs::current_path().string();
  const std::string ready = dir + "/lock-held";
  // The trailing & lets system() return at once, while the marker file is touched only after flock
  // has the lock. Waiting for the marker therefore means waiting for the lock.
  const std::string cmd = "(flock -x '" + dir + "/Kelvash.lock' -c 'touch \"" + ready + "\"; sleep 3') >/dev/null 2>&1 &";
  if (std::system(cmd.c_str()) != 0) return;
  // Waits at most 500 times 10 ms, about 5 seconds, then goes on without the marker.
  for (int i = 0; i < 500 && !fs::exists(ready); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

std::string ShotPath(const char* envVar, const std::string& suffix) {
  const char* value = envVar != nullptr ? std::getenv(envVar) : nullptr;
  return value != nullptr && *value != '\0' ? std::string(value) + suffix : std::string();
}

bool StartWithoutTitle(Game& game, Options options) {
  options.withoutTitle = true;
  if (!game.Start(options)) return false;
  // Has to follow Start, which resets the shared globals and would undo these.
  support::SetPlayGlobals();
  return true;
}

std::vector<uint8_t> SaveFile(const SaveValues& values) {
  std::vector<uint8_t> bytes(kSaveFileSize);
  EncodeSave(values, bytes.data());
  return bytes;
}

bool StartRunAt(Game& game, int32_t stage, int32_t difficulty, Options options) {
  // The menu's rows and the place of each row's digit in g_stageReached.
  const int row = difficulty == DIFF_EASY ? 0 : difficulty == DIFF_NORMAL ? 1 : 2;
  // g_stageReached keeps one decimal digit per row: units for EASY, tens for NORMAL, hundreds for
  // the third row.
  const int place = row == 0 ? 1 : row == 1 ? 10 : 100;
  if (options.saveFile.empty() && stage > 1) {
    SaveValues v;
    const int digit = v.stageReached / place % 10;
    // Raises that one digit and leaves the others alone. For NORMAL and stage 3, a value of 111
    // has the digit 111 / 10 % 10 = 1, so (3 - 1) * 10 is added and gives 131.
    if (digit < stage) v.stageReached += (stage - digit) * place;
    if (row == 2) v.hardCleared = 1;
    options.saveFile = SaveFile(v);
  }
  if (!game.Start(options)) return false;
  // Holds the key for exactly one turn, then releases it and lets turnsAfter turns pass.
  auto press = [&game](int dik, int turnsAfter) {
    game.HoldKeys({dik});
    game.Turns(1);
    game.ReleaseKeys();
    game.Turns(turnsAfter);
  };
  game.Turns(2);
  press(kDikX, 300);  // past the logo; the menu fades in
  for (int i = 0; i < row; ++i) press(kDikDown, 1);
  for (int s = 1; s < stage; ++s) press(kDikRight, 1);  // each step needs a release
  game.HoldKeys({kDikX});
  game.Turns(1);
  game.ReleaseKeys();
  // Polls for the title's end instead of waiting a fixed time, so the run is handed to the test
  // soon after it begins; after 200 turns it gives up and the result is false.
  for (int i = 0; i < 200 && TaskFind(TASK_TITLE, 0) != nullptr; ++i) game.Turns(1);
  return TaskFind(TASK_TITLE, 0) == nullptr && TaskFind(TASK_SCENE, 0) != nullptr;
}

bool StartRunOnNormal(Game& game, const Options& options) { return StartRunAt(game, 1, DIFF_NORMAL, options); }

bool HaveGameData() { return fs::exists(fs::path(KV_GAME_DIR) / "DATA" / "KDAT" / "a-player1.kdat"); }

Game::~Game() {
  // Stop comes first: shutting down may still write into the folder, and it moves the working
  // directory out of it.
  if (started_) Stop();
  RemoveFolder();
}

void Game::RemoveFolder() {
  if (folder_.empty() || std::getenv("KV_KEEP_TEST_FOLDER")) return;
  std::error_code ec;
  // remove_all deletes the DATA link itself and does not follow it, so the game folder's data
  // stays.
  fs::remove_all(folder_, ec);
  folder_.clear();
}

bool Game::Start(const Options& options) {
  if (options.videoDriver)
    setenv("SDL_VIDEODRIVER", options.videoDriver, 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("KV_HEADLESS", "1", 1);

  // An earlier run is ended before its folder goes and before previousDir_ is overwritten.
  if (started_) Stop();
  RemoveFolder();
  folder_ = MakeFolder();
  if (folder_.empty()) return false;
  std::error_code ec;
  if (!options.withoutData)
    fs::create_directory_symlink(fs::path(KV_GAME_DIR) / "DATA", fs::path(folder_) / "DATA", ec);
  if (!options.saveFile.empty()) {
    std::ofstream out(fs::path(folder_) / "Sdata.dat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(options.saveFile.data()),
              static_cast<std::streamsize>(options.saveFile.size()));
  }
  previousDir_ = fs::current_path().string();
  fs::current_path(folder_);

  plat::SetFakeClock(true);
  plat::SetLockDirectory(folder_.c_str());
  if (options.lockHeldElsewhere) HoldLockInAnotherProcess();
  plat::ClearRecordedMessageBoxes();
  plat::ClearReportedFailure();
  SetNullRenderer(options.nullRenderer);
  plat::ClearRecordedSounds();
  // Sounds played during start-up get tick 0, which keeps them apart from those of turn 1 onward.
  plat::SetAudioRecordTick(0);
  plat::ClearInputInjection();
  ReleaseKeys();

  support::ResetSharedGlobals();
  // StartUp creates the first task, so the choice is made before it; ResetFirstTask follows even a
  // failed start-up, so the choice does not leak into the next Start.
  if (options.withoutTitle) SetFirstTask(nullptr);
  turns_ = 0;
  // Set before StartUp, so that after a failure Stop still restores the clock and the working
  // directory.
  started_ = true;
  running_ = startedUp_ = StartUp();
  ResetFirstTask();
  if (!running_) return false;
  std::srand(options.seed);

  // The real batch is taken once StartUp has succeeded; Clear drops calls recorded by an earlier
  // run.
  g_realSprite = g_sprite;
  g_recorder.SetInner(g_realSprite);
  g_recorder.Clear();
  g_sprite = &g_recorder;
  plat::SetDestroyHandler(DestroyWithRealSprite);
  return true;
}

bool Game::Turns(int n) {
  for (int i = 0; i < n && running_; ++i) {
    g_recorder.Clear();
    // turns_ rises after the loop, so the sounds of the turn now starting are stamped with the
    // value it will have then. SoundsThisTurn relies on that match.
    plat::SetAudioRecordTick(turns_ + 1);
    const uint64_t before = FrameLoopTurns();
    // A message-loop turn may handle a message without running a frame, so it is repeated until
    // the frame counter moves or the program ends.
    while (running_ && FrameLoopTurns() == before) {
      if (!MessageLoopTurn()) running_ = false;
    }
    ++turns_;
  }
  return running_;
}

int Game::Stop() {
  if (!started_) return 0;
  // End the message loop the way the window's close does.
  if (running_) {
    plat::DestroyMainWindow();
    // Drains the loop until it reports its end, so the destroy handler's work is done before
    // ShutDown.
    while (MessageLoopTurn()) {
    }
    running_ = false;
  }
  // After an early end of the start-up, nothing more runs (and nothing is
  // saved), as in the game.
  const int code = startedUp_ ? ShutDown() : 0;
  started_ = startedUp_ = false;
  plat::ClearInputInjection();
  plat::SetFakeClock(false);
  SetNullRenderer(false);
  std::error_code ec;
  // The error_code overload does not throw, which matters because the destructor calls Stop.
  fs::current_path(previousDir_, ec);
  return code;
}

void Game::Inject(const plat::Event& e) { plat::InjectEvent(e); }

void Game::KeyDown(int vk, bool repeat) {
  plat::Event e;
  e.kind = plat::EventKind::KeyDown;
  e.vk = vk;
  e.repeat = repeat;
  plat::InjectEvent(e);
}

void Game::HoldKeys(std::initializer_list<int> dikCodes) {
  // The table is rebuilt from zero, so an empty list releases everything. Codes outside the table
  // are ignored; 0x80 is DirectInput's bit for a key that is down.
  for (uint8_t& k : g_keys) k = 0;
  for (int code : dikCodes)
    if (code >= 0 && code < plat::kKeyCount) g_keys[code] = 0x80;
  plat::InjectKeyboard(g_keys);
}

void Game::ReleaseKeys() { HoldKeys({}); }

void Game::HoldController(int j, int x, int y, std::initializer_list<int> buttons) {
  uint8_t b[plat::kControllerButtons] = {};
  for (int i : buttons)
    if (i >= 0 && i < plat::kControllerButtons) b[i] = 0x80;
  plat::InjectController(j, x, y, b);
}

void Game::RemoveController(int j) { plat::RemoveInjectedController(j); }

std::vector<SpriteDraw> Game::Sprites() const {
  std::vector<SpriteDraw> out;
  for (const auto& c : g_recorder.Calls()) {
    if (c.kind != plat::RecordingSpriteBatch::CallKind::Draw) continue;
    SpriteDraw d;
    // The slot is looked up when Sprites is called, not when the draw was recorded.
    d.slot = TextureSlotOf(c.texture);
    d.src = c.src;
    d.centre = c.centre;
    d.position = c.position;
    d.argb = c.argb;
    d.transform = c.transform;
    d.inBatch = c.inBatch;
    out.push_back(d);
  }
  return out;
}

std::vector<TextDraw> Game::Texts() const {
  std::vector<TextDraw> out;
  for (const auto& c : g_recorder.Calls()) {
    if (c.kind != plat::RecordingSpriteBatch::CallKind::DrawText) continue;
    out.push_back(TextDraw{c.bytes, c.rect, c.format, c.argb, c.inBatch});
  }
  return out;
}

std::vector<int> Game::SoundsThisTurn() const {
  std::vector<int> out;
  for (const auto& s : plat::RecordedSounds())
    if (s.tick == turns_) out.push_back(s.slot);
  return out;
}

std::vector<std::pair<uint32_t, int>> Game::SoundsSinceStart() const {
  std::vector<std::pair<uint32_t, int>> out;
  for (const auto& s : plat::RecordedSounds()) out.emplace_back(s.tick, s.slot);
  return out;
}

std::vector<plat::RecordedMessageBox> Game::Boxes() const { return plat::RecordedMessageBoxes(); }

std::vector<TaskDumpRow> Game::Tasks() const { return TaskDump(); }

int Game::CountTasks(int32_t type) const { return static_cast<int>(TaskCount(type)); }

void Game::SetNullRenderer(bool on) {
  nullRenderer_ = on;
  plat::SetNullRenderer(on);
}

bool Game::Screenshot(const std::string& pngPath) const { return plat::SaveScreenshot(pngPath.c_str()); }

bool Game::Photograph(const std::string& pngPath) {
  if (pngPath.empty()) return Turns(1);
  // Remembered so that a test already running rasterised turns stays that way afterwards.
  const bool wasNull = nullRenderer_;
  SetNullRenderer(false);
  const bool ran = Turns(1);
  // No screenshot is tried once the program has ended, and the result is then false.
  const bool written = ran && Screenshot(pngPath);
  SetNullRenderer(wasNull);
  return written;
}

}  // namespace harness
