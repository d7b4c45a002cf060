// The window's events and the game's device handling over them.
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "core/graphics/device.h"
#include "fixture.h"
#include "platform/doubles/doubles.h"
#include "platform/system.h"
#include "platform/video.h"

namespace {

using plat::DeviceResult;
using plat::DisplayMode;
using plat::Event;
using plat::EventKind;

// Tests how the window's events, its deferred destruction and the game's device state work
// together, using scripted device results in place of real failures. Events queue up until Drain
// polls them, and polling is also what carries out a requested window destruction, so tests drain
// after DestroyMainWindow before checking its effects. The GameDevice fixture brings up a window
// and device with a given list of display modes, then puts the shared globals and scripted results
// back so that no test sees another's state.
int g_destroyRuns = 0;
// A negative value means the destroy handler posts no quit of its own; 0 or more is the exit code
// it posts.
int g_quitFromHandler = -1;

void CountingDestroy() {
  ++g_destroyRuns;
  if (g_quitFromHandler >= 0) plat::PostQuit(g_quitFromHandler);
}

// Polls until the queue is empty. This is more than a read: a pending window destruction happens
// inside PollEvent, so a call whose result is ignored still has an effect.
std::vector<Event> Drain() {
  std::vector<Event> out;
  Event e;
  while (plat::PollEvent(e)) out.push_back(e);
  return out;
}

TEST(Window, InjectedAndPostedEventsComeInOrder) {
  ASSERT_EQ(plat::CreateMainWindow("KelvasH", 640, 480), 0);
  // Discards whatever creating the window queued, so that the exact count of three below holds.
  Drain();
  Event off;
  off.kind = EventKind::Activate;
  off.active = false;
  plat::InjectEvent(off);
  Event key;
  key.kind = EventKind::KeyDown;
  key.vk = plat::VK_RETURN;
  key.repeat = true;
  plat::InjectEvent(key);
  plat::PostClose();
  const std::vector<Event> got = Drain();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, EventKind::Activate);
  EXPECT_FALSE(got[0].active);
  EXPECT_EQ(got[1].vk, plat::VK_RETURN);
  EXPECT_TRUE(got[1].repeat);
  EXPECT_EQ(got[2].kind, EventKind::Close);
  plat::DestroyMainWindow();
  Drain();
}

TEST(Window, DestructionIsDeferredAndHappensOnce) {
  // With -1 the handler stays silent and the Quit event carries code 0; with 3 the handler's own
  // PostQuit supplies the code. Either way one Quit arrives, not two.
  for (int handlerQuit : {-1, 3}) {
    g_destroyRuns = 0;
    g_quitFromHandler = handlerQuit;
    plat::SetDestroyHandler(CountingDestroy);
    ASSERT_EQ(plat::CreateMainWindow("KelvasH", 640, 480), 0);
    ASSERT_TRUE(plat::CreateDevice(true, 640, 480));
    Drain();

    // Two requests before any poll must still run the handler once.
    plat::DestroyMainWindow();
    plat::DestroyMainWindow();
    EXPECT_EQ(g_destroyRuns, 0) << "carried out by the next PollEvent only";
    EXPECT_TRUE(plat::MainWindowExists());

    const std::vector<Event> got = Drain();
    EXPECT_EQ(g_destroyRuns, 1);
    EXPECT_FALSE(plat::MainWindowExists());
    EXPECT_FALSE(plat::DeviceExists());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, EventKind::Quit);
    EXPECT_EQ(got[0].code, handlerQuit < 0 ? 0 : handlerQuit);

    plat::DestroyMainWindow();  // no window: nothing
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(g_destroyRuns, 1);
  }
  // The handler is global, so it is removed before later tests destroy their windows.
  plat::SetDestroyHandler(nullptr);
}

// A termination signal reaches the game as the window being closed, so the
// window's destruction (which releases everything) comes before the end.
TEST(Window, ASignalClosesTheWindowFirst) {
  ASSERT_EQ(plat::CreateMainWindow("KelvasH", 640, 480), 0);
  Drain();
  std::raise(SIGTERM);
  std::vector<Event> got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, EventKind::Close);
  // The Close event only asks: the window stays until the receiver destroys it, and the Quit
  // follows from that.
  plat::DestroyMainWindow();
  got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, EventKind::Quit);
}

// The score is the distance from 640 x 480, width and height differences added: 800 x 600 gives
// 160 + 120 = 280 and 720 x 480 gives 80. The lowest score wins, a tie keeps the earlier entry
// (700 x 480 and 640 x 540 both score 60), and an empty list gives -1.
TEST(DisplayModes, ScoresPickTheNearestToTheScreenFirstWins) {
  const struct {
    std::vector<DisplayMode> modes;
    int expected;
  } cases[] = {
      {{{640, 480}, {800, 600}}, 0},
      {{{800, 600}, {640, 480}}, 1},
      {{{800, 600}, {720, 480}}, 1},  // scores 280 and 80
      {{{800, 600}, {800, 600}, {640, 400}}, 2},
      {{{700, 480}, {640, 540}}, 0},  // equal scores: the first
      {{{1280, 1024}, {65536 + 640, 480}}, 1},  // the low 16 bits count
      {{}, -1},
  };
  int row = 0;
  for (const auto& c : cases) EXPECT_EQ(BestDisplayModeIndex(c.modes), c.expected) << "row " << row++;
}

class GameDevice : public ::testing::Test {
 protected:
  void Start(const std::vector<DisplayMode>& modes) {
    // The modes must be in place before InitD3D, which chooses the full screen mode from them.
    plat::InjectDisplayModes(modes, {1280, 1024});
    ASSERT_EQ(plat::CreateMainWindow("KelvasH", 640, 480), 0);
    g_windowed = 1;
    ASSERT_EQ(InitD3D(), kHrOk);
    ASSERT_NE(g_sprite, nullptr);
    Drain();
  }
  void TearDown() override {
    plat::ClearScriptedResults();
    plat::ClearInjectedDisplayModes();
    plat::SetFakeClock(false);
    g_sprite = nullptr;
    // The sprite batch is released while the device still exists, since destroying the window
    // takes the device with it.
    ReleaseSpriteBatch(DeviceSpriteBatch());
    plat::DestroyMainWindow();
    // Carries out the destruction requested just above; without it the window would live on into
    // the next test.
    Drain();
    g_deviceLost = 0;
    g_windowed = 1;
  }
};

// Under a window manager that frames the window late after full screen,
// every trip (by Enter or keypad Enter alike) brings back the same 640 x 480
// client area in the same place.
TEST_F(GameDevice, TripsThroughFullScreenKeepTheWindowSize) {
  plat::FakeWindowManager(100, 80, 640, 480, 20, 1, 1, 1);
  Start({{640, 480}});
  for (int trip = 0; trip < 2; ++trip) {
    SCOPED_TRACE(trip);
    ASSERT_EQ(ToggleFullScreen(), kHrOk);
    ASSERT_EQ(ToggleFullScreen(), kHrOk);
    // Stands in for the game's event loop, which has to answer the display change by restoring the
    // window's position.
    for (const Event& e : Drain())
      if (e.kind == EventKind::DisplayChange) RestoreWindowPos();
    const plat::FakeWindowClient client = plat::FakeWindowClientArea();
    EXPECT_EQ(client.width, 640);
    EXPECT_EQ(client.height, 480);
    EXPECT_EQ(client.x, 100);
    EXPECT_EQ(client.y, 80);
  }
  plat::ClearFakeWindowManager();
}

TEST_F(GameDevice, FullScreenUsesTheChosenModeAndComesBack) {
  Start({{1280, 1024}, {640, 480}, {800, 600}});
  EXPECT_TRUE(g_fullModeChosen);
  EXPECT_EQ(g_ppFull.backBufferWidth, 640);
  EXPECT_EQ(g_ppFull.backBufferHeight, 480);
  const plat::WindowRect before = plat::GetWindowRect();

  ASSERT_EQ(ToggleFullScreen(), kHrOk);
  EXPECT_EQ(g_windowed, 0);
  EXPECT_TRUE(plat::IsFullscreen());
  EXPECT_FALSE(g_ppCurrent.windowed);
  EXPECT_EQ(g_savedWindowRect.left, before.left);
  EXPECT_EQ(g_savedWindowRect.right, before.right);

  ASSERT_EQ(ToggleFullScreen(), kHrOk);
  EXPECT_EQ(g_windowed, 1);
  EXPECT_FALSE(plat::IsFullscreen());
  // Leaving full screen brings the display change that puts the window back.
  bool displayChange = false;
  for (const Event& e : Drain()) displayChange |= e.kind == EventKind::DisplayChange;
  EXPECT_TRUE(displayChange);
}

TEST_F(GameDevice, NoFullScreenModeRefusesTheSwitch) {
  Start({});
  EXPECT_FALSE(g_fullModeChosen);
  plat::ResetDeviceCallCounts();
  EXPECT_LT(ToggleFullScreen(), 0);
  EXPECT_EQ(g_windowed, 1);
  // The refusal comes before the device is asked to switch at all.
  EXPECT_EQ(plat::GetDeviceCallCounts().setFullscreen, 0);
  EXPECT_TRUE(plat::MainWindowExists());
  // A destruction request would only show after a poll, so the window is checked again afterwards.
  Drain();
  EXPECT_TRUE(plat::MainWindowExists());
}

TEST_F(GameDevice, ALostDeviceDuringTheSwitchKeepsTheMode) {
  Start({{640, 480}});
  // Lost at the switch itself.
  plat::ScriptFullscreenResults({DeviceResult::Lost});
  EXPECT_EQ(ToggleFullScreen(), kHrDeviceLost);
  EXPECT_EQ(g_windowed, 1);
  EXPECT_EQ(g_deviceLost, 1);
  // While lost, Enter does nothing.
  plat::ResetDeviceCallCounts();
  EXPECT_EQ(ToggleFullScreen(), kHrFail);
  EXPECT_EQ(plat::GetDeviceCallCounts().setFullscreen, 0);

  // Lost at the reset after the switch: switched back.
  g_deviceLost = 0;
  // The lost flag was cleared by hand first, because a toggle is refused while it is set. Here the
  // switch itself succeeds and the reset after it fails.
  plat::ScriptResetResults({DeviceResult::Lost});
  EXPECT_EQ(ToggleFullScreen(), kHrDeviceLost);
  EXPECT_EQ(g_windowed, 1);
  EXPECT_FALSE(plat::IsFullscreen());

  // Any other failure ends the program through the window.
  g_deviceLost = 0;
  plat::ScriptResetResults({DeviceResult::Error});
  EXPECT_EQ(ToggleFullScreen(), kHrFail);
  EXPECT_EQ(g_windowed, 1);
}

TEST_F(GameDevice, LostDeviceIsProbedEveryHundredMsAndRestored) {
  Start({{640, 480}});
  // The fake clock lets the test measure the wait between probes exactly.
  plat::SetFakeClock(true);
  const uint64_t t0 = plat::FakeClockNow();

  plat::SimulateDeviceReset();
  EXPECT_EQ(RenderFrame(), DeviceResult::Lost);
  g_deviceLost = 1;

  plat::ScriptCooperativeLevelResults({DeviceResult::Lost});
  // Still being lost is not an error: the call waits, reports success and leaves the flag set so
  // that the caller tries again.
  EXPECT_EQ(RestoreDevice(), kHrOk);
  EXPECT_EQ(g_deviceLost, 1);
  // The clock counts nanoseconds, so this is 100 ms.
  EXPECT_EQ(plat::FakeClockNow() - t0, 100000000u);

  EXPECT_EQ(RestoreDevice(), kHrOk);  // not reset -> reset
  EXPECT_EQ(g_deviceLost, 0);
  EXPECT_EQ(RenderFrame(), DeviceResult::Ok);

  plat::ScriptCooperativeLevelResults({DeviceResult::Error});
  EXPECT_LT(RestoreDevice(), 0);
  // The earlier failure came from the probe; this one gets past the probe and fails in the reset.
  plat::ScriptCooperativeLevelResults({DeviceResult::NotReset});
  plat::ScriptResetResults({DeviceResult::Error});
  EXPECT_LT(RestoreDevice(), 0);
}

TEST(GameDeviceStart, NoDeviceOrNoSpriteBatchFailsTheStart) {
  for (bool batchFails : {false, true}) {
    ASSERT_EQ(plat::CreateMainWindow("KelvasH", 640, 480), 0);
    if (batchFails)
      plat::FailNextCreateSpriteBatch();
    else
      plat::FailNextCreateDevice();
    EXPECT_LT(InitD3D(), 0);
    EXPECT_EQ(g_sprite, nullptr);
    // Matters most when the sprite batch fails, as the device has already been created by then.
    EXPECT_FALSE(plat::DeviceExists()) << "no device is left behind";
    plat::DestroyMainWindow();
    Drain();
  }
}

TEST_F(GameDevice, FailedBeginSceneStillPresents) {
  Start({{640, 480}});
  plat::ResetDeviceCallCounts();
  plat::ScriptBeginSceneResults({false});
  plat::ScriptPresentResults({DeviceResult::Error});
  // The result is that of the present, not of the failed scene start.
  EXPECT_EQ(RenderFrame(), DeviceResult::Error);
  const plat::DeviceCallCounts n = plat::GetDeviceCallCounts();
  EXPECT_EQ(n.clear, 1);
  EXPECT_EQ(n.beginScene, 1);
  // A scene that never began must not be ended.
  EXPECT_EQ(n.endScene, 0);
  EXPECT_EQ(n.present, 1);
  EXPECT_FALSE(g_sprite->InBatch());
}

TEST_F(GameDevice, ResizeResetsOnlyWithADevice) {
  Start({{640, 480}});
  SetBackBufferSize(640, 480);
  EXPECT_EQ(ResetDevice(), kHrOk);
  // While the device is marked lost, a resize is refused with kHrFail.
  g_deviceLost = 1;
  EXPECT_EQ(ResetDevice(), kHrFail);
  g_deviceLost = 0;
  plat::ScriptResetResults({DeviceResult::Lost});
  EXPECT_EQ(ResetDevice(), kHrDeviceLost);
  EXPECT_EQ(g_deviceLost, 1);
  g_deviceLost = 0;
  plat::ScriptResetResults({DeviceResult::Error});
  EXPECT_EQ(ResetDevice(), kHrFail);
  // The failed reset only requests the window's destruction; this poll performs it.
  Drain();
  EXPECT_FALSE(plat::MainWindowExists()) << "a failed reset ends the program";
}

}  // namespace
