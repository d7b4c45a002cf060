#include "main/game.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/audio/sound.h"
#include "core/data/save.h"
#include "core/graphics/device.h"
#include "core/graphics/texture.h"
#include "core/input/input.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"
#include "scenes/factory.h"

namespace {

// The screen saver is held off from the first start-up step until the
// program ends, whichever way it ends.
bool g_screenSaverHeld = false;
bool g_lockHeld = false;
int g_quitCode = 0;
uint64_t g_frameLoopTurns = 0;
// The start of the last turn that was drawn, once one was.
bool g_drawnOnce = false;
uint64_t g_lastDrawnTurn = 0;

constexpr const char* kDataFolder = "DATA";

void HoldScreenSaver() {
  plat::SetScreenSaver(false);
  g_screenSaverHeld = true;
}

void RestoreScreenSaver() {
  if (g_screenSaverHeld) {
    plat::SetScreenSaver(true);
    g_screenSaverHeld = false;
  }
}

void ReleaseLock() {
  if (g_lockHeld) {
    plat::ReleaseSingleInstance();
    g_lockHeld = false;
  }
}

// Ends an early start-up: the window (if any) is destroyed and its
// destruction carried out now, then whatever the start-up took is given back.
void AbortStartUp() {
  if (plat::MainWindowExists()) {
    plat::DestroyMainWindow();
    plat::Event ev;
    while (plat::PollEvent(ev)) {
    }
  }
  delete g_input;
  g_input = nullptr;
  plat::InputShutdown();
  RestoreScreenSaver();
  ReleaseLock();
}

// A start-up step failed: the reason on stderr, with the system's own words.
void ReportStartFailure(const std::string& what, const std::string& detail, const char* advice) {
  std::string reason = "cannot start: " + what;
  if (!detail.empty()) reason += " (" + detail + ")";
  reason += ".";
  if (advice) reason += std::string(" ") + advice;
  plat::ReportFailure(reason.c_str());
}

// The frame loop ends the program on a failure (not on a quit): said once.
bool EndOnFailure(const char* reason) {
  if (!plat::FailureReported()) plat::ReportFailure(reason);
  return false;
}

// The data folder beside the program: said once, where it was looked for,
// when it is not there.
bool DataFolderFound() {
  std::error_code ec;
  if (std::filesystem::is_directory(kDataFolder, ec)) return true;
  std::filesystem::path where = std::filesystem::absolute(kDataFolder, ec);
  if (ec) where = kDataFolder;
  const std::string folder = where.lexically_normal().string();
  plat::ShowMessageBox(("データフォルダ[" + folder + "]が見つかりません").c_str(), "起動できません");
  ReportStartFailure("the data folder " + folder + " was not found", "",
                     "DATA/ must lie beside the program kelvash.");
  return false;
}

void CreateTitle() { CreateScene(SCENE_TITLE, TITLE_LOGO); }
void (*g_createFirstTask)() = CreateTitle;

void CreateFirstTask() {
  if (g_createFirstTask) g_createFirstTask();
}

double ElapsedPicoseconds(uint64_t start) {
  const uint64_t now = plat::PerfCounter();
  return static_cast<double>(now - start) * 1e12 / static_cast<double>(plat::PerfFrequency());
}

void OnActivate(bool active) {
  if (!active) {
    if (g_active == 1) {
      if (g_gameMode != MODE_PAUSED) g_musicRequest = MREQ_PAUSE;
      g_active = 0;
    }
    return;
  }
  if (g_active != 0) return;
  g_active = 1;
  if (g_stagePhase == PHASE_IDLE && g_stageNo != STAGE_1 && g_stageNo != STAGE_5) {
    g_musicRequest = MREQ_RESUME;
    return;
  }
  g_musicRequest = MREQ_IDLE;
  // Only a running game comes back paused: a pending load error, quit or
  // return to the title must still be carried out.
  if (g_gameMode == MODE_PLAY) g_gameMode = MODE_PAUSED;
}

}  // namespace

// The sprite batch is told the device goes away, every task and graphics
// object is released, and the message loop is told to end.
void OnDestroyWindow() {
  SpriteOnLostDevice();
  ReleaseAll();
  plat::PostQuit(0);
}

uint64_t FrameLoopTurns() { return g_frameLoopTurns; }

void SetFirstTask(void (*create)()) { g_createFirstTask = create; }

void ResetFirstTask() { g_createFirstTask = CreateTitle; }

int CreateMainWindow() { return plat::CreateMainWindow("KelvasH", 640, 480); }

void WndProc(const plat::Event& event) {
  switch (event.kind) {
    case plat::EventKind::Size:
      if (g_windowed && event.sizeKind != plat::SizeKind::Minimised) {
        SetBackBufferSize(event.width, event.height);
        ResetDevice();
      }
      break;
    case plat::EventKind::Activate:
      OnActivate(event.active);
      break;
    case plat::EventKind::DisplayChange:
      RestoreWindowPos();
      break;
    case plat::EventKind::KeyDown:
      switch (event.vk) {
        case plat::VK_RETURN:
          // Enter is also a fire key: a held key must not flip the display
          // at the repeat rate.
          if (!event.repeat) ToggleFullScreen();
          break;
        case plat::VK_ESCAPE:
          plat::PostClose();
          break;
        case plat::VK_F6:
          g_debugDisplay = 0;
          break;
        case plat::VK_F7:
          g_debugDisplay = 1;
          break;
        default:
          break;
      }
      break;
    case plat::EventKind::Close:
      plat::DestroyMainWindow();
      break;
    case plat::EventKind::Quit:
      break;
  }
}

bool RunFrame() {
  const uint64_t start = plat::PerfCounter();

  if (g_gameMode == MODE_LOAD_ERROR) return EndOnFailure("a game data file could not be loaded; the game ends.");
  if (g_gameMode == MODE_QUIT || !plat::DeviceExists()) return false;

  if (!g_active || g_gameMode == MODE_PAUSED) TaskDrawType(g_sprite, TASK_MUSIC);
  if (!g_active) {
    plat::SleepMs(1);
    return true;
  }

  if (g_deviceLost && RestoreDevice() < 0)
    return EndOnFailure("the lost rendering device could not be restored; the game ends.");

  if (!(g_stagePhase == PHASE_IDLE && g_stageNo != STAGE_1 && g_stageNo != STAGE_5)) {
    if (g_input) g_input->Poll();
    const bool pauseDown = g_input && g_input->state[0].Held(BTN_A);
    if (pauseDown) {
      if (g_pauseLatch == 0) {
        g_pauseLatch = 1;
        if (g_gameMode == MODE_PLAY) {
          g_gameMode = MODE_PAUSED;
          g_musicRequest = MREQ_PAUSE;
          PlaySe(SE_PAUSE, 0, 1);
        }
      }
    } else {
      g_pauseLatch = 0;
    }
  }

  if (g_gameMode != MODE_PAUSED) TaskRunAll();

  double elapsed = ElapsedPicoseconds(start);
  // A late turn is not drawn, so that the game keeps its pace; but while
  // every turn runs late, the picture still follows a few times a second.
  const bool starved = !g_drawnOnce || ElapsedPicoseconds(g_lastDrawnTurn) >= kMaxUndrawnPicoseconds;
  if (elapsed < kFramePicoseconds || starved) {
    g_drawnOnce = true;
    g_lastDrawnTurn = start;
    const plat::DeviceResult result = RenderFrame();
    ++g_framesDrawn;
    if (result == plat::DeviceResult::Lost) {
      g_deviceLost = 1;
    } else if (result != plat::DeviceResult::Ok) {
      return EndOnFailure("drawing the frame failed; the game ends.");
    }

    elapsed = ElapsedPicoseconds(start);
    if (elapsed < kFramePicoseconds) {
      const uint32_t sleepMs = PacingSleepMs(elapsed);
      if (sleepMs > 0) plat::SleepMs(sleepMs);
      do {
        elapsed = ElapsedPicoseconds(start);
      } while (elapsed < kFramePicoseconds);
    }
  }

  g_secondMs += elapsed / 1e9;
  if (g_secondMs >= 1000.0) {
    g_frameLag += 60 - static_cast<int32_t>(g_framesDrawn);
    if (g_debugDisplay == 1) g_hitTestCount = 0;
    g_fps = g_framesDrawn;
    g_tileTestCount = 0;
    g_secondMs = 0.0;
    g_spriteCount = 0;
    g_framesDrawn = 0;
  }
  return true;
}

bool StartUp() {
  g_quitCode = 0;
  g_drawnOnce = false;
  HoldScreenSaver();

  switch (plat::AcquireSingleInstance("Kelvash")) {
    case plat::InstanceLock::AlreadyRunning:
      plat::ShowMessageBox("既に起動していますよ", "多重起動不可");
      ReportStartFailure("another copy of the game is already running", "", nullptr);
      AbortStartUp();
      return false;
    case plat::InstanceLock::Acquired:
      g_lockHeld = true;
      break;
    case plat::InstanceLock::Error:
      // Without its lock the game could not tell a second copy, which would
      // share its save file.
      ReportStartFailure("the game cannot tell whether another copy is running", plat::InstanceLockError(),
                         "Setting XDG_RUNTIME_DIR to a folder of your own puts the lock there.");
      AbortStartUp();
      return false;
  }
  // No other copy is saving now: what a run that ended while saving left
  // behind can go.
  RemoveStaleSaveTemporaries();

  // Every picture, sound and map lies in DATA/: without it there is nothing
  // to start, and one word of it is enough.
  if (!DataFolderFound()) {
    AbortStartUp();
    return false;
  }

  plat::SetDestroyHandler(OnDestroyWindow);
  // The program starts windowed; the device is made in that mode.
  g_windowed = 1;
  if (CreateMainWindow() != 0) {
    ReportStartFailure("the window could not be created", plat::SystemErrorText(),
                       "The environment variable SDL_VIDEODRIVER chooses another video driver.");
    AbortStartUp();
    return false;
  }
  if (InitD3D() < 0) {
    ReportStartFailure("the rendering device could not be created", plat::SystemErrorText(),
                       "The environment variable SDL_VIDEODRIVER chooses another video driver.");
    AbortStartUp();
    return false;
  }
  SetRenderStates();
  g_font = CreateGameFont();
  LoadStartupTextures();

  if (!InitSound()) {
    plat::ShowMessageBox("ダイレクトオーディオの初期化に失敗しました", "起動できません");
    ReportStartFailure("the sound output could not be opened", plat::AudioErrorText(),
                       "The environment variable SDL_AUDIODRIVER chooses another audio driver "
                       "(SDL_AUDIODRIVER=dummy plays without sound).");
    ReleaseSound();
    AbortStartUp();
    return false;
  }
  LoadAllSe();

  plat::InputInit();
  plat::SetRawEventHook(plat::InputHandleEvent);
  g_input = new Input();

  InitGameGlobals();
  LoadData();
  SetSeVolume(g_volume);
  g_difficulty = DIFF_HARD;
  TaskSystemStart(CreateFirstTask);
  return true;
}

bool MessageLoopTurn() {
  plat::Event event;
  if (plat::PollEvent(event)) {
    if (event.kind == plat::EventKind::Quit) {
      g_quitCode = event.code;
      return false;
    }
    WndProc(event);
    return true;
  }
  ++g_frameLoopTurns;
  if (!RunFrame()) plat::DestroyMainWindow();
  return true;
}

int ShutDown() {
  delete g_input;
  g_input = nullptr;
  plat::SetRawEventHook(nullptr);
  plat::InputShutdown();
  ReleaseSound();
  RestoreScreenSaver();
  ReleaseLock();
  if (!SaveData())
    plat::ReportFailure("the save file Sdata.dat could not be written; what this run reached is not saved.");
  return plat::ExitStatus(g_quitCode);
}

int WinMain() {
  // A start-up that ends early has failed (and said why).
  if (!StartUp()) return 1;
  while (MessageLoopTurn()) {
  }
  return ShutDown();
}
