// The test doubles of the platform: a controllable clock, injected window
// events, keys and controllers, recorded message boxes and sound plays,
// scripted device results, injectable display modes, fake shared modules, a
// null renderer, a recording sprite batch, and the raw drawing path the
// sprite benchmark measures against. A library of its own (kv_doubles),
// linked only into the tests and benchmarks: the game carries none of it.
// It stands in for the system through the platform's hooks
// (platform/seam.h), filled as the program starts; until a test asks for
// something, every call behaves as in the game.
//
// Everything here works under SDL_VIDEODRIVER=dummy (plat::IsHeadless).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "platform/video.h"

namespace plat {

// --- Message boxes -------------------------------------------------------
struct RecordedMessageBox {
  std::string text;
  std::string caption;
};
// Every box shown in a headless run, oldest first.
std::vector<RecordedMessageBox> RecordedMessageBoxes();
void ClearRecordedMessageBoxes();

// --- Files -------------------------------------------------------------
// Makes the next WriteFileAtomic fail at the given step (once), to show
// that a failed write leaves the old file and no temporary behind.
// NoNewFiles: the file's folder takes no new files (as a folder without
// write permission does for a user other than root), for the whole of the
// next write.
enum class WriteFault { None, Open, Write, Flush, Sync, Close, Rename, NoNewFiles };
void InjectWriteFault(WriteFault stage);
// Makes ReadFile fail to open path (or stop failing) as for a file the user
// has no right to read, also for root.
void SetUnreadable(const char* path, bool unreadable);
// Forgets a failure reported by ReportFailure (each test starts afresh).
void ClearReportedFailure();

// --- Clock ---------------------------------------------------------------
// With the fake clock on, PerfFrequency is 1e9 (nanoseconds), every
// PerfCounter read returns the fake time and then advances it by
// kFakeClockReadQuantumNs (so a busy-wait ends), and SleepMs advances it by
// exactly the sleep. Turning it on keeps the fake time where it was.
inline constexpr uint64_t kFakeClockReadQuantumNs = 20000;
void SetFakeClock(bool on);
void AdvanceFakeClock(uint64_t ns);
uint64_t FakeClockNow();
void SetFakeClockNow(uint64_t ns);

// --- Window events -------------------------------------------------------
// Queued events are delivered by PollEvent before any real SDL event.
void InjectEvent(const Event& e);

// --- Device --------------------------------------------------------------
// Scripted results: each queue is consumed by the next call of its
// function; an empty queue means the real behaviour.
void ScriptPresentResults(const std::vector<DeviceResult>& results);
void ScriptCooperativeLevelResults(const std::vector<DeviceResult>& results);
void ScriptResetResults(const std::vector<DeviceResult>& results);
void ScriptFullscreenResults(const std::vector<DeviceResult>& results);
// The next CreateDevice / CreateSpriteBatch fails (once).
void FailNextCreateDevice();
void FailNextCreateSpriteBatch();
// BeginScene results (false = the call fails).
void ScriptBeginSceneResults(const std::vector<bool>& results);
void ClearScriptedResults();
// Behaves as if the renderer reported a device reset: every texture loses
// its renderer copy, Present reports Lost and TestCooperativeLevel NotReset
// until ResetDevice rebuilds them from their CPU copies.
void SimulateDeviceReset();
// Display modes (and the desktop mode) reported in place of the real ones.
void InjectDisplayModes(const std::vector<DisplayMode>& modes, DisplayMode desktop);
void ClearInjectedDisplayModes();
// A window manager that frames the main window with these borders, its
// client area at (x, y), width x height: the platform reads the window's
// place from it and moves and sizes the window through it. In full screen
// the window covers a 1920 x 1080 desktop without borders; the first read
// of the window after a switch of the mode reports no borders (the frame is
// not back yet), as some window managers do.
void FakeWindowManager(int x, int y, int width, int height, int top, int left, int bottom, int right);
void ClearFakeWindowManager();
struct FakeWindowClient {
  int x = 0, y = 0, width = 0, height = 0;
};
// The window's client area while windowed, as the fake window manager has it.
FakeWindowClient FakeWindowClientArea();
// Counts of the device calls since the last reset of the counters.
struct DeviceCallCounts {
  int clear = 0, beginScene = 0, endScene = 0, present = 0, testCooperativeLevel = 0, reset = 0,
      setFullscreen = 0;
};
DeviceCallCounts GetDeviceCallCounts();
void ResetDeviceCallCounts();
// The null renderer: every call is made and counted as usual, but nothing
// reaches the renderer (no clear, no geometry, no present; text is still
// laid out, for its height). ReadFrame and screenshots then fail. Off by
// default.
void SetNullRenderer(bool on);

// --- Keys and controllers ----------------------------------------------
// While injection is on, ReadKeyboard, ReadController and ControllerCount
// answer only from the injected state.
// It is on in headless runs and after any of the Inject/Set calls below,
// until ClearInputInjection.
void InjectKeyboard(const uint8_t keys[kKeyCount]);
void ClearInjectedKeyboard();  // all keys up
// Controller j present with this stick position and these button bytes.
void InjectController(int j, int x, int y, const uint8_t buttons[kControllerButtons]);
void RemoveInjectedController(int j);
void SetKeyboardReadFails(bool fails);
void SetControllerReadFails(int j, bool fails);
// Back to the real devices (or, headless, to a quiet keyboard and no
// controllers).
void ClearInputInjection();


// --- Audio output --------------------------------------------------------
// Makes the next AudioInit fail at the given step (once); Ok clears it.
void InjectAudioInitFailure(AudioStep step);

// --- Sound plays -------------------------------------------------------
struct RecordedSound {
  uint32_t tick = 0;    // the record tick when it was played
  int slot = 0;
  bool loop = false;
  bool loaded = false;  // whether the slot held a sound (an empty slot plays nothing)
};
// Every AudioPlay of a slot in range in a headless run, oldest first
// (other runs record nothing).
std::vector<RecordedSound> RecordedSounds();
void ClearRecordedSounds();
// The tick stamped on later plays (the harness sets the turn number).
void SetAudioRecordTick(uint32_t tick);


// --- Shared modules ------------------------------------------------------
// OpenModule(path) gives a module of these symbols (name, address) without
// loading any file; MissingModule makes it fail as for a missing file.
void FakeModule(const char* path, const std::vector<std::pair<std::string, void*>>& symbols);
void MissingModule(const char* path);
// Back to loading real files.
void ClearFakeModules();

// --- Fonts ---------------------------------------------------------------
// Makes CreateFont open this file instead of asking fontconfig (a missing
// file makes it fail, as on a system without a Japanese face). Null undoes.
void SetFontFileOverride(const char* path);

// --- The raw baseline of the sprite benchmark ---------------------------
// Quads whose vertices are computed beforehand, submitted straight to the
// renderer's geometry call: what the sprite batch costs is measured against
// this.
struct RawQuad {
  Vec2 corner[4];  // top left, top right, bottom left, bottom right
  Vec2 uv[4];
  uint32_t argb = 0xFFFFFFFFu;
};
class RawGeometry;
RawGeometry* PrepareRawGeometry(Texture* texture, const std::vector<RawQuad>& quads);
// Clears the frame and submits every texture's quads in one geometry call.
void DrawRawGeometry(RawGeometry* geometry);
void ReleaseRawGeometry(RawGeometry* geometry);
// Clears the window, submits every texture's quads in one geometry call
// straight to it and presents: a whole frame of the raw path.
void PresentRawGeometry(RawGeometry* geometry);
// Makes the renderer carry out every command queued so far, and waits until
// it has.
void FlushRenderer();

// Records the geometry the sprite batch sends until FinishGeometryCapture,
// which returns it as raw geometry for the calls above: the same triangles,
// cut to their clips, each on the texture it was sent with, one call a
// texture whatever the draw order (null when nothing was sent).
void StartGeometryCapture();
RawGeometry* FinishGeometryCapture();

// While on, the sprite batch draws every sprite unclipped rather than held
// to the box around its ink: the same picture, the reference the clipped
// frame is compared with. Off by default.
void SetSpritesUnclipped(bool on);
// The outline (texel corners, in order) around the ink of this source
// rectangle of the texture, whose screen box the sprite batch clips a large
// cell to: empty when nothing in it shows. False when the ink fills it.
bool InkOutline(Texture* texture, const Rect& src, std::vector<Vec2>* corners);
// The window pixels covered by the triangles the sprite batch has sent,
// within their clips, since the last reset (overlaps counted each time: the
// fill).
double SentPixels();
void ResetSentPixels();

// The geometry calls the sprite batch has sent to the renderer so far.
uint64_t GeometryCallCount();

// The number of textures alive (made by CreateTexture and not released).
int LiveTextureCount();

// --- A sprite batch that draws nothing ---------------------------------
class NullSpriteBatch : public SpriteBatch {
 public:
  bool Begin(uint32_t) override { return true; }
  bool End() override { return true; }
  bool InBatch() const override { return true; }
  void SetTransform(const Matrix2D&) override {}
  Matrix2D GetTransform() const override { return Matrix2D{}; }
  void Draw(Texture*, const Rect*, const Vec3*, const Vec3*, uint32_t) override {}
  void DrawText(Font*, const char*, int, const Rect*, uint32_t, uint32_t) override {}
  void OnLostDevice() override {}
  void OnResetDevice() override {}
};

// --- Recording sprite batch ----------------------------------------------
// Wraps another batch (which may be null) and records every call before
// passing it on.
class RecordingSpriteBatch : public SpriteBatch {
 public:
  enum class CallKind { Begin, End, Draw, DrawText };
  struct Call {
    CallKind kind = CallKind::Draw;
    // Begin
    uint32_t flags = 0;
    // Draw
    Texture* texture = nullptr;
    bool hasSrc = false;
    Rect src{};
    bool hasCentre = false;
    Vec3 centre{};
    bool hasPosition = false;
    Vec3 position{};
    uint32_t argb = 0;
    Matrix2D transform{};
    bool inBatch = false;
    // DrawText
    Font* font = nullptr;
    std::string bytes;  // the bytes as passed (count bytes, or up to the NUL)
    int count = 0;
    bool hasRect = false;
    Rect rect{};
    uint32_t format = 0;
  };

  explicit RecordingSpriteBatch(SpriteBatch* inner = nullptr) : inner_(inner) {}
  SpriteBatch* Inner() const { return inner_; }
  void SetInner(SpriteBatch* inner) { inner_ = inner; }

  bool Begin(uint32_t flags) override;
  bool End() override;
  bool InBatch() const override;
  void SetTransform(const Matrix2D& m) override;
  Matrix2D GetTransform() const override;
  void Draw(Texture* texture, const Rect* src, const Vec3* centre, const Vec3* position,
            uint32_t argb) override;
  void DrawText(Font* font, const char* sjisBytes, int count, const Rect* rect, uint32_t format,
                uint32_t argb) override;
  void OnLostDevice() override;
  void OnResetDevice() override;

  const std::vector<Call>& Calls() const { return calls_; }
  // Only the Draw calls.
  std::vector<Call> Draws() const;
  void Clear() { calls_.clear(); }

 private:
  SpriteBatch* inner_ = nullptr;
  std::vector<Call> calls_;
  // Kept for a null inner batch.
  bool inBatch_ = false;
  Matrix2D transform_{};
};

}  // namespace plat
