// The scene-test harness: the real program state, started headless and
// stepped one frame-loop turn at a time.
//
//   harness::Game game;
//   ASSERT_TRUE(game.Start());
//   game.HoldKeys({kDikX});
//   game.Turns(60);
//   auto sprites = game.Sprites();   // the last drawn frame
//   game.Screenshot("/tmp/shot.png");
//   game.Stop();
//
// Start() runs the game's own start-up (window, device, textures, sound,
// input, save file, task system with the title) under SDL's dummy drivers,
// with the fake clock, in a fresh temporary folder that links DATA/ from the
// game folder (so the save file and the lock file stay out of the build).
// The draw pass runs every turn, as in the game; by default on the null
// renderer (nothing is rasterised), and a test rasterises only the turns it
// photographs (Photograph, ShotPath).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/data/save.h"
#include "core/tasks/task.h"
#include "platform/doubles/doubles.h"
#include "platform/video.h"

namespace harness {

// DirectInput key codes the game reads.
enum : int {
  kDikUp = 200,
  kDikDown = 208,
  kDikLeft = 203,
  kDikRight = 205,
  kDikZ = 44,
  kDikSpace = 57,
  kDikEnter = 28,
  kDikX = 45,
  kDikC = 46,
  kDikA = 30,
  kDikQ = 16,
};

// One sprite draw of a frame, with its texture slot (-1 when the texture
// is in no slot).
struct SpriteDraw {
  int slot = -1;
  Rect src{};
  Vec3 centre{};
  Vec3 position{};
  uint32_t argb = 0;
  Matrix2D transform{};
  bool inBatch = false;
};

struct TextDraw {
  std::string bytes;
  Rect rect{};
  uint32_t format = 0;
  uint32_t argb = 0;
  bool inBatch = false;
};

struct Options {
  // Seed of rand() after start-up (the game seeds it from the time).
  unsigned seed = 1;
  // Bytes of a save file to put in place before start-up (empty: none).
  std::vector<uint8_t> saveFile;
  // Leave the first task (the title) out: the test creates its own scene.
  bool withoutTitle = false;
  // Another process holds the single-instance lock (a second copy starts).
  bool lockHeldElsewhere = false;
  // No DATA/ beside the program.
  bool withoutData = false;
  // The null renderer (the default): the draw pass runs in full and is
  // recorded (Sprites, Texts), but nothing is drawn, so turns cost only the
  // game itself. Screenshot and the frame read-back then fail: a test that
  // wants a picture runs that turn through Photograph, or turns the null
  // renderer off (SetNullRenderer) for the turns it reads back.
  bool nullRenderer = true;
  // SDL's video driver; null lets SDL choose the system's own (a benchmark
  // in a real X window). The run stays headless either way: message boxes
  // are recorded, not shown.
  const char* videoDriver = "dummy";
};

class Game {
 public:
  Game() = default;
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Starts the program state. False when start-up ended early.
  bool Start(const Options& options = {});
  // Runs message-loop turns until n frame-loop turns have run (or the
  // program ended). Returns false once the program has ended.
  bool Turns(int n = 1);
  bool Running() const { return running_; }
  // The normal shut-down (after the program ended, or now). Returns the exit
  // code; the save file is written into the temporary folder, which stays
  // until the next Start() or the end of the Game.
  int Stop();

  // Window events, delivered before the next turn.
  void Inject(const plat::Event& e);
  void KeyDown(int vk, bool repeat = false);
  // Keys held from now on (by DirectInput code), replacing the held set.
  void HoldKeys(std::initializer_list<int> dikCodes);
  void ReleaseKeys();
  // A controller j held at x, y (-1000..1000) with buttons 0..5.
  void HoldController(int j, int x, int y, std::initializer_list<int> buttons);
  void RemoveController(int j);

  // What the last turn drew (draws outside the sprite batch included, with
  // inBatch false).
  std::vector<SpriteDraw> Sprites() const;
  std::vector<TextDraw> Texts() const;
  // Sounds played during the last turn (slots), and since Start() as
  // (turn, slot) pairs.
  std::vector<int> SoundsThisTurn() const;
  std::vector<std::pair<uint32_t, int>> SoundsSinceStart() const;
  // Message boxes shown since Start().
  std::vector<plat::RecordedMessageBox> Boxes() const;
  // The task list, head first.
  std::vector<TaskDumpRow> Tasks() const;
  int CountTasks(int32_t type) const;
  // Switches the null renderer (see Options) from the next turn on.
  void SetNullRenderer(bool on);
  // Writes the last presented frame as PNG (false with the null renderer).
  bool Screenshot(const std::string& pngPath) const;
  // Runs one turn. With a path, that turn alone is rasterised and written
  // there as PNG (the renderer is put back as it was); without one the turn
  // runs as any other. False when a picture was asked for and not written,
  // or the program ended.
  bool Photograph(const std::string& pngPath);
  // The temporary folder the game runs in.
  const std::string& Folder() const { return folder_; }
  // Frame-loop turns run since Start().
  uint32_t TurnCount() const { return turns_; }

 private:
  void RemoveFolder();

  bool running_ = false;
  bool started_ = false;
  bool startedUp_ = false;
  bool nullRenderer_ = false;
  uint32_t turns_ = 0;
  std::string folder_;
  std::string previousDir_;
};

// Skips the test when the game folder has no generated data.
bool HaveGameData();

// Where a test writes a picture: the value of the environment variable
// followed by suffix, or "" when the variable is not set (then the test
// writes nothing: see Game::Photograph).
std::string ShotPath(const char* envVar, const std::string& suffix = "");

// Starts the program without its title, with the globals a stage in play
// has (stage 1, NORMAL, PHASE_PLAY, the scene clock at 0, no scrolling): the
// test then creates the scene it needs.
bool StartWithoutTitle(Game& game, Options options = {});

// The bytes of a save file holding the values.
std::vector<uint8_t> SaveFile(const SaveValues& values);

// Starts a run at a stage on a difficulty as a player would: a save file
// that lets the menu offer that stage (unless options carries one), the logo
// skipped with X, the difficulty's row chosen, its start digit moved up to
// the stage with Right (8: the bonus stage), X. Runs until the title has
// handed over to the run; true when the run's first scene is there.
bool StartRunAt(Game& game, int32_t stage, int32_t difficulty, Options options = {});
// StartRunAt(game, 1, DIFF_NORMAL, options).
bool StartRunOnNormal(Game& game, const Options& options = {});

}  // namespace harness
