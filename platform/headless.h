// Headless runs and test doubles: a controllable clock, injected window
// events, recorded message boxes, a recording sprite batch, scripted device
// results and injectable display modes.
//
// Everything here works under SDL_VIDEODRIVER=dummy. A run is headless when
// KV_HEADLESS=1 is set or the dummy video driver is chosen; message boxes
// then go to stderr and are recorded instead of blocking.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sprite.h"
#include "platform/video.h"

namespace plat {

// True when KV_HEADLESS=1 or SDL_VIDEODRIVER=dummy.
bool IsHeadless();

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
enum class WriteFault { None, Open, Write, Flush, Sync, Close, Rename };
void InjectWriteFault(WriteFault stage);
// Forgets a failure reported by ReportFailure (each test starts afresh).
void ClearReportedFailure();

// --- Clock ---------------------------------------------------------------
// With the fake clock on, PerfFrequency is 1e9 (nanoseconds), every
// PerfCounter read returns the fake time and then advances it by
// kFakeClockReadQuantumNs (so a busy-wait ends), and SleepMs advances it by
// exactly the sleep. Turning it on keeps the fake time where it was.
inline constexpr uint64_t kFakeClockReadQuantumNs = 20000;
void SetFakeClock(bool on);
bool FakeClockOn();
void AdvanceFakeClock(uint64_t ns);
uint64_t FakeClockNow();
void SetFakeClockNow(uint64_t ns);

// --- Window events -------------------------------------------------------
// Queued events are delivered by PollEvent before any real SDL event.
void InjectEvent(const Event& e);
void ClearInjectedEvents();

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
// Counts of the device calls since the last reset of the counters.
struct DeviceCallCounts {
  int clear = 0, beginScene = 0, endScene = 0, present = 0, testCooperativeLevel = 0, reset = 0,
      setFullscreen = 0;
};
DeviceCallCounts GetDeviceCallCounts();
void ResetDeviceCallCounts();
// Whether the device currently shows full screen.
bool IsFullscreen();
// Reads the last presented frame (or the frame being drawn when none was
// presented yet) as 640 x 480 ARGB words. False without a device.
bool ReadFrame(std::vector<uint32_t>& argb, int& width, int& height);

// --- The null renderer ----------------------------------------------------
// With it on, the device, its textures and the text cache stay as they are,
// but Clear and Present leave the renderer alone (no pixel is touched), and
// the device's sprite batch checks each draw and then drops it. The draw
// pass itself runs in full. The frame target keeps the last frame drawn
// with it off: a test that wants a screenshot turns it off for that turn.
void SetNullRenderer(bool on);
bool NullRendererOn();
// The name of the renderer the device was made with ("software",
// "opengl", ...); empty without a device.
std::string RendererName();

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
// Clears the frame and submits every quad.
void DrawRawGeometry(RawGeometry* geometry);
void ReleaseRawGeometry(RawGeometry* geometry);
// Makes the renderer carry out every command queued so far.
void FlushRenderer();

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
