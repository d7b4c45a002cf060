// The doubles behind the platform's hooks, filled in as the program starts.
#include "platform/doubles/doubles.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

#include "platform/render_internal.h"
#include "platform/seam.h"

namespace plat {
namespace detail {
// Raw geometry of these triangles, each part on its own texture
// (raw_geometry.cpp).
RawGeometry* MakeRawGeometry(std::vector<SDL_Vertex> vertices,
                             std::vector<std::pair<SDL_Texture*, std::vector<int>>> parts);
}  // namespace detail
namespace {

using seam::DeviceCall;

// Takes the oldest entry off a script. An empty queue gives false and leaves out untouched, which
// the hooks pass on as "nothing scripted for this call".
template <class T>
bool Pop(std::deque<T>& q, T& out) {
  if (q.empty()) return false;
  out = q.front();
  q.pop_front();
  return true;
}

// ---- Clock ----

bool g_fakeClock = false;
// Nanoseconds. FakeFrequency, FakeSleep and the quantum added per read all use this unit.
uint64_t g_fakeNow = 0;

// Hands out the time before the step, then moves the clock on by one quantum, so a loop that spins
// on the counter advances time through its own reads.
bool FakeCounter(uint64_t* now) {
  if (!g_fakeClock) return false;
  *now = g_fakeNow;
  g_fakeNow += kFakeClockReadQuantumNs;
  return true;
}
bool FakeFrequency(uint64_t* perSecond) {
  if (!g_fakeClock) return false;
  *perSecond = 1000000000ull;
  return true;
}
// Returns at once, having moved the clock by the whole sleep: 5 ms adds 5,000,000 ns.
bool FakeSleep(uint32_t ms) {
  if (!g_fakeClock) return false;
  g_fakeNow += uint64_t(ms) * 1000000ull;
  return true;
}

// ---- Message boxes ----

std::mutex g_boxMutex;
// Guarded by g_boxMutex, as is the list of unreadable paths below.
std::vector<RecordedMessageBox> g_boxes;

void RecordBox(const char* text, const char* caption) {
  std::lock_guard<std::mutex> lock(g_boxMutex);
  g_boxes.push_back({text, caption});
}

// ---- Files ----

WriteFault g_writeFault = WriteFault::None;

bool WriteFails(seam::WriteStep step) {
  // Indexed by the step's numeric value, so the entries must stay in the order of seam::WriteStep,
  // and a new step needs an entry here.
  static constexpr WriteFault kFault[] = {WriteFault::Open,  WriteFault::Write,  WriteFault::Flush,
                                          WriteFault::Sync,  WriteFault::Close,  WriteFault::Rename,
                                          WriteFault::NoNewFiles};
  // None is not in the table, so with no fault set no step matches. A fault set for a later step
  // stays armed while the earlier steps pass.
  if (g_writeFault != kFault[static_cast<int>(step)]) return false;
  // A folder that takes no new files stays so for the whole write.
  if (step != seam::WriteStep::TempFile) g_writeFault = WriteFault::None;
  return true;
}

std::vector<std::string> g_unreadable;

// Paths match as exact text: another spelling of the same file does not count as unreadable.
bool ReadFails(const char* path) {
  std::lock_guard<std::mutex> lock(g_boxMutex);
  for (const std::string& p : g_unreadable)
    if (p == path) return true;
  return false;
}

// ---- Window manager ----

struct FakeWm {
  bool on = false;
  seam::WindowPlacement windowed;  // the client area and frame while windowed
  bool wasFullscreen = false;
  bool framed = true;  // false until the frame is back after full screen
  DisplayMode desktop{1920, 1080};
};
FakeWm g_wm;

// Answers in three phases. In full screen it gives the desktop at 0,0 without borders; the first
// read after that gives the windowed client area with zero borders; the next read gives the real
// borders again. The full-screen branch returns early, so wasFullscreen survives until the first
// windowed read.
bool WmPlacement(seam::WindowPlacement* out) {
  if (!g_wm.on) return false;
  if (IsFullscreen()) {
    *out = seam::WindowPlacement{0, 0, g_wm.desktop.width, g_wm.desktop.height, 0, 0, 0, 0};
    return true;
  }
  *out = g_wm.windowed;
  if (g_wm.wasFullscreen) {
    // Just back from full screen the window is not framed yet: its first
    // read reports no borders.
    g_wm.wasFullscreen = false;
    g_wm.framed = false;
  } else {
    g_wm.framed = true;
  }
  // Only the copy handed out loses its borders; g_wm.windowed keeps them for the next read.
  if (!g_wm.framed) out->top = out->left = out->bottom = out->right = 0;
  return true;
}
// Moves the client area only; the border widths given to FakeWindowManager stay as they are.
bool WmPlace(int x, int y, int width, int height) {
  if (!g_wm.on) return false;
  g_wm.windowed.x = x;
  g_wm.windowed.y = y;
  g_wm.windowed.width = width;
  g_wm.windowed.height = height;
  return true;
}

// ---- Device ----

struct DeviceScript {
  // Each queue holds the answers for one kind of call, used up one per call from the front.
  std::deque<DeviceResult> present, coop, reset, fullscreen;
  std::deque<bool> begin;
  bool failNextCreate = false;
  bool failNextBatch = false;
  // A flag of its own rather than a test for an empty list, so that a machine reporting no modes
  // at all can be injected too.
  bool modesInjected = false;
  std::vector<DisplayMode> modes;
  DisplayMode desktop;
  DeviceCallCounts counts;
  // Kept outside counts, so ResetDeviceCallCounts leaves it running.
  uint64_t geometryCalls = 0;
  bool nullRenderer = false;
  bool unclippedSprites = false;
  double sentPixels = 0.0;
};
DeviceScript g_device;

bool UnclippedSprites() { return g_device.unclippedSprites; }

// The area of the sent triangles, and the triangles themselves while a
// capture runs.
struct Capture {
  bool on = false;
  std::vector<SDL_Vertex> vertices;
  // The triangles' indices on each texture, textures in the order first met.
  std::vector<std::pair<SDL_Texture*, std::vector<int>>> parts;
};
Capture g_capture;

// A triangle cut to the clip: the polygon left (texture coordinates
// carried along).
std::vector<SDL_Vertex> ClipTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                     const SDL_Rect* clip) {
  std::vector<SDL_Vertex> poly{a, b, c};
  if (!clip) return poly;
  // In the order of the sides below: left, top, right, bottom.
  const float edge[4] = {float(clip->x), float(clip->y), float(clip->x + clip->w), float(clip->y + clip->h)};
  // One pass per side, each cutting the polygon the pass before left. A convex polygon gains at
  // most one corner per side, so a triangle ends with seven corners at most. Points exactly on an
  // edge count as inside.
  for (int side = 0; side < 4; ++side) {
    auto inside = [&](const SDL_Vertex& v) {
      const float x = v.position.x, y = v.position.y;
      switch (side) {
        case 0: return x >= edge[0];
        case 1: return y >= edge[1];
        case 2: return x <= edge[2];
        default: return y <= edge[3];
      }
    };
    auto cut = [&](const SDL_Vertex& p, const SDL_Vertex& q) {
      const bool vertical = side == 0 || side == 2;
      const float pv = vertical ? p.position.x : p.position.y, qv = vertical ? q.position.x : q.position.y;
      // The share of the way from p to q at which the edge is crossed: with the edge at 10, p at 4
      // and q at 16, u is 6 / 12 = 0.5. The divisor is not zero because cut is called only when
      // one end is inside and the other is not.
      const float u = (edge[side] - pv) / (qv - pv);
      // Starts as a copy of p; only position and texture coordinate are interpolated, so the new
      // corner has p's colour.
      SDL_Vertex r = p;
      r.position = {p.position.x + (q.position.x - p.position.x) * u, p.position.y + (q.position.y - p.position.y) * u};
      r.tex_coord = {p.tex_coord.x + (q.tex_coord.x - p.tex_coord.x) * u,
                     p.tex_coord.y + (q.tex_coord.y - p.tex_coord.y) * u};
      return r;
    };
    std::vector<SDL_Vertex> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      const SDL_Vertex& p = poly[i];
      const SDL_Vertex& q = poly[(i + 1) % poly.size()];
      // The kept corner goes in before the crossing that follows it, which preserves the order
      // around the polygon that the fan in GeometrySent relies on.
      if (inside(p)) out.push_back(p);
      if (inside(p) != inside(q)) out.push_back(cut(p, q));
    }
    poly.swap(out);
    if (poly.empty()) break;
  }
  return poly;
}

// Runs on every batch of triangles reported: adds up the clipped area and, while a capture is on,
// stores the clipped triangles. One or two indices left over after the last full triangle are
// ignored.
void GeometrySent(SDL_Texture* texture, const SDL_Vertex* v, int, const int* idx, int ni, const SDL_Rect* clip) {
  for (int i = 0; i + 2 < ni; i += 3) {
    const std::vector<SDL_Vertex> poly = ClipTriangle(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], clip);
    // Splits the polygon into a fan around its first corner: five corners give three triangles,
    // and an empty polygon gives none.
    for (size_t k = 1; k + 1 < poly.size(); ++k) {
      const SDL_FPoint a = poly[0].position, b = poly[k].position, c = poly[k + 1].position;
      // Half the cross product of two sides, taken as positive so that the winding does not
      // matter: (0,0), (4,0), (0,3) gives 12 * 0.5 = 6. Overlapping triangles each count in full.
      g_device.sentPixels +=
          std::fabs(double(b.x - a.x) * double(c.y - a.y) - double(c.x - a.x) * double(b.y - a.y)) * 0.5;
      if (!g_capture.on) continue;
      auto& parts = g_capture.parts;
      auto part = std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.first == texture; });
      // The insertion may move the vector's storage, so the iterator it returns replaces the old
      // one.
      if (part == parts.end()) part = parts.insert(parts.end(), {texture, {}});
      for (const SDL_Vertex* p : {&poly[0], &poly[k], &poly[k + 1]}) {
        // The index is read before the push, so it names the vertex appended next. Corners are not
        // shared: each triangle stores three vertices of its own.
        part->second.push_back(int(g_capture.vertices.size()));
        g_capture.vertices.push_back(*p);
      }
    }
  }
}

// Clears the flag as it reports the failure, so only one call fails and a retry goes through.
bool FailOnce(bool& flag, DeviceResult* result) {
  if (!flag) return false;
  flag = false;
  *result = DeviceResult::Error;
  return true;
}

// True means *result holds an injected answer. Calls with no script, or whose script has run out,
// return false.
bool ScriptedResult(DeviceCall call, DeviceResult* result) {
  switch (call) {
    case DeviceCall::Present:
      return Pop(g_device.present, *result);
    case DeviceCall::TestCooperativeLevel:
      return Pop(g_device.coop, *result);
    case DeviceCall::Reset:
      return Pop(g_device.reset, *result);
    case DeviceCall::SetFullscreen:
      return Pop(g_device.fullscreen, *result);
    case DeviceCall::BeginScene: {
      bool ok = true;
      // The script for this call holds plain booleans, so the entry is popped into a local first
      // and then turned into a DeviceResult.
      if (!Pop(g_device.begin, ok)) return false;
      *result = ok ? DeviceResult::Ok : DeviceResult::Error;
      return true;
    }
    case DeviceCall::CreateDevice:
      return FailOnce(g_device.failNextCreate, result);
    case DeviceCall::CreateSpriteBatch:
      return FailOnce(g_device.failNextBatch, result);
    default:
      return false;
  }
}

bool DrawsNothing() { return g_device.nullRenderer; }

// Calls without a case here, such as CreateDevice and CreateSpriteBatch, are not counted.
void CountCall(DeviceCall call) {
  DeviceCallCounts& c = g_device.counts;
  switch (call) {
    case DeviceCall::Clear: ++c.clear; break;
    case DeviceCall::BeginScene: ++c.beginScene; break;
    case DeviceCall::EndScene: ++c.endScene; break;
    case DeviceCall::Present: ++c.present; break;
    case DeviceCall::TestCooperativeLevel: ++c.testCooperativeLevel; break;
    case DeviceCall::Reset: ++c.reset; break;
    case DeviceCall::SetFullscreen:
      ++c.setFullscreen;
      // The window manager takes the frame off; it comes back late.
      g_wm.wasFullscreen = true;
      break;
    case DeviceCall::Geometry: ++g_device.geometryCalls; break;
    default: break;
  }
}

bool InjectedModes(std::vector<DisplayMode>* modes) {
  if (!g_device.modesInjected) return false;
  *modes = g_device.modes;
  return true;
}
bool InjectedDesktop(DisplayMode* mode) {
  if (!g_device.modesInjected) return false;
  *mode = g_device.desktop;
  return true;
}

// ---- Fonts ----

bool g_fontFileOverridden = false;
// FontFile hands out a pointer into this string, which stays valid only until the next
// SetFontFileOverride.
std::string g_fontFileOverride;

bool FontFile(const char** path) {
  if (!g_fontFileOverridden) return false;
  *path = g_fontFileOverride.c_str();
  return true;
}

// ---- Shared modules ----

struct Module {
  bool opens = true;
  std::map<std::string, void*> symbols;
};
// Keyed by path; the handle is the address of the map entry's value.
std::map<std::string, Module> g_modules;

// Three outcomes: an unregistered path returns false; a path registered by FakeModule returns true
// with a handle; one registered by MissingModule returns true with a null handle, a failed open.
bool OpenFake(const char* path, void** module) {
  auto it = g_modules.find(path);
  if (it == g_modules.end()) return false;
  *module = it->second.opens ? &it->second : nullptr;
  return true;
}
// Compares addresses and never follows the pointer it is given, so a handle that belongs to no
// fake can be passed in and simply finds nothing.
Module* FakeOf(void* module) {
  for (auto& [path, m] : g_modules)
    if (&m == module) return &m;
  return nullptr;
}
bool FakeSymbol(void* module, const char* name, void** symbol) {
  Module* m = FakeOf(module);
  if (!m) return false;
  // A name the fake lacks is still answered, with a null symbol.
  auto it = m->symbols.find(name);
  *symbol = it == m->symbols.end() ? nullptr : it->second;
  return true;
}
// Frees nothing: the entry stays registered, so the same path can be opened again.
bool CloseFake(void* module) { return FakeOf(module) != nullptr; }

// ---- Audio ----

AudioStep g_audioFailure = AudioStep::Ok;
std::mutex g_soundMutex;
std::vector<RecordedSound> g_sounds;
// Stamped on each recorded sound; guarded by g_soundMutex with the list.
uint32_t g_soundTick = 0;

// Always answers, with Ok when no failure is armed. An armed step is spent by the first start-up
// attempt that asks; AudioInit on an output already open does not ask, so the failure then stays
// armed.
bool AudioInitFails(AudioStep* step) {
  *step = g_audioFailure;
  g_audioFailure = AudioStep::Ok;
  return true;
}

// AudioPlay calls this while holding the mixer's lock, so nothing here may call back into the
// mixer's locking functions: that lock is not recursive. Plays of empty slots are recorded too,
// with loaded false.
void SoundPlayed(int slot, bool loop, bool loaded) {
  // Only headless runs keep the record: a real session would grow it with
  // every shot for as long as it runs.
  if (!IsHeadless()) return;
  std::lock_guard<std::mutex> lock(g_soundMutex);
  g_sounds.push_back({g_soundTick, slot, loop, loaded});
}

// ---- Keys and controllers ----

struct InjectedPad {
  bool present = false;
  bool fails = false;
  ControllerState state;
};
struct Injection {
  bool on = false;
  uint8_t keys[kKeyCount] = {};
  bool keyboardFails = false;
  InjectedPad pads[kMaxControllers];
};
Injection g_injection;

// A headless run counts as injecting even before a test sets anything, and then reports no key
// down and no controller.
bool Injecting() { return g_injection.on || IsHeadless(); }
bool ValidSlot(int j) { return j >= 0 && j < kMaxControllers; }

// The return value says whether the injection answers at all, *ok whether the read worked. On a
// failed read keys is left as it was.
bool InjectedKeyboard(uint8_t keys[kKeyCount], bool* ok) {
  if (!Injecting()) return false;
  *ok = !g_injection.keyboardFails;
  if (*ok) std::memcpy(keys, g_injection.keys, kKeyCount);
  return true;
}
// j indexes the array unchecked, so the caller must keep it within 0 to kMaxControllers - 1.
bool InjectedPadRead(int j, ControllerState* out, bool* ok) {
  if (!Injecting()) return false;
  const InjectedPad& p = g_injection.pads[j];
  *ok = p.present && !p.fails;
  if (*ok) *out = p.state;
  return true;
}
bool InjectedPadCount(int* count) {
  if (!Injecting()) return false;
  *count = 0;
  // A controller set to fail its reads still counts, as long as it is present.
  for (const InjectedPad& p : g_injection.pads) *count += p.present ? 1 : 0;
  return true;
}

// Every hook, filled before main runs.
const bool g_installed = [] {
  // Installing arms nothing by itself: the clock, the window manager, the injected modes and the
  // font override start switched off, and their hooks return false until a test turns them on.
  seam::Hooks& h = seam::g_hooks;
  h.counter = FakeCounter;
  h.frequency = FakeFrequency;
  h.sleep = FakeSleep;
  h.messageBox = RecordBox;
  h.writeFails = WriteFails;
  h.readFails = ReadFails;
  h.windowPlacement = WmPlacement;
  h.placeWindow = WmPlace;
  h.displayModes = InjectedModes;
  h.desktopMode = InjectedDesktop;
  h.deviceResult = ScriptedResult;
  h.deviceCalled = CountCall;
  h.drawsNothing = DrawsNothing;
  h.unclippedSprites = UnclippedSprites;
  h.geometrySent = GeometrySent;
  h.fontFile = FontFile;
  h.openModule = OpenFake;
  h.moduleSymbol = FakeSymbol;
  h.closeModule = CloseFake;
  h.audioInitFails = AudioInitFails;
  h.soundPlayed = SoundPlayed;
  h.keyboard = InjectedKeyboard;
  h.controller = InjectedPadRead;
  h.controllerCount = InjectedPadCount;
  return true;
}();

}  // namespace

// ---- The doubles' own interface ----

std::vector<RecordedMessageBox> RecordedMessageBoxes() {
  std::lock_guard<std::mutex> lock(g_boxMutex);
  return g_boxes;
}
void ClearRecordedMessageBoxes() {
  std::lock_guard<std::mutex> lock(g_boxMutex);
  g_boxes.clear();
}

void InjectWriteFault(WriteFault stage) { g_writeFault = stage; }
// Removes the path first in either case, so it is listed at most once and marking it twice needs
// only one unmarking.
void SetUnreadable(const char* path, bool unreadable) {
  std::lock_guard<std::mutex> lock(g_boxMutex);
  std::erase(g_unreadable, std::string(path ? path : ""));
  if (unreadable && path) g_unreadable.push_back(path);
}

// Starts from a fresh state, so an earlier full-screen change is forgotten and the desktop is 1920
// by 1080 again.
void FakeWindowManager(int x, int y, int width, int height, int top, int left, int bottom, int right) {
  g_wm = FakeWm{};
  g_wm.on = true;
  g_wm.windowed = seam::WindowPlacement{x, y, width, height, top, left, bottom, right};
}
void ClearFakeWindowManager() { g_wm = FakeWm{}; }
FakeWindowClient FakeWindowClientArea() {
  return {g_wm.windowed.x, g_wm.windowed.y, g_wm.windowed.width, g_wm.windowed.height};
}
void ClearReportedFailure() { detail::ClearFailure(); }

// The time is kept when the clock is switched off and on; SetFakeClockNow sets it.
void SetFakeClock(bool on) { g_fakeClock = on; }
void AdvanceFakeClock(uint64_t ns) { g_fakeNow += ns; }
// Unlike a read through the hook, this does not move the clock.
uint64_t FakeClockNow() { return g_fakeNow; }
void SetFakeClockNow(uint64_t ns) { g_fakeNow = ns; }

void InjectEvent(const Event& e) { detail::QueueEvent(e); }

// Each Script function replaces what was left of the earlier script instead of adding to it.
void ScriptPresentResults(const std::vector<DeviceResult>& r) { g_device.present.assign(r.begin(), r.end()); }
void ScriptCooperativeLevelResults(const std::vector<DeviceResult>& r) { g_device.coop.assign(r.begin(), r.end()); }
void ScriptResetResults(const std::vector<DeviceResult>& r) { g_device.reset.assign(r.begin(), r.end()); }
void ScriptFullscreenResults(const std::vector<DeviceResult>& r) {
  g_device.fullscreen.assign(r.begin(), r.end());
}
void FailNextCreateDevice() { g_device.failNextCreate = true; }
void FailNextCreateSpriteBatch() { g_device.failNextBatch = true; }
void ScriptBeginSceneResults(const std::vector<bool>& r) { g_device.begin.assign(r.begin(), r.end()); }
// Empties the queues only; a failure armed by FailNextCreateDevice or FailNextCreateSpriteBatch
// stays armed.
void ClearScriptedResults() {
  g_device.present.clear();
  g_device.coop.clear();
  g_device.reset.clear();
  g_device.fullscreen.clear();
  g_device.begin.clear();
}
void SimulateDeviceReset() { detail::LoseDevice(); }
void InjectDisplayModes(const std::vector<DisplayMode>& modes, DisplayMode desktop) {
  g_device.modesInjected = true;
  g_device.modes = modes;
  g_device.desktop = desktop;
}
void ClearInjectedDisplayModes() {
  g_device.modesInjected = false;
  g_device.modes.clear();
  g_device.desktop = {};
}
DeviceCallCounts GetDeviceCallCounts() { return g_device.counts; }
void ResetDeviceCallCounts() { g_device.counts = {}; }
uint64_t GeometryCallCount() { return g_device.geometryCalls; }
void SetSpritesUnclipped(bool on) {
  // Sprites batched so far go out under the old setting.
  detail::FlushSprites();
  g_device.unclippedSprites = on;
}
// True with no corners means the source rectangle misses the texture, so there is nothing to
// outline. False means there is no outline to give: no texture, or ink marked as whole.
bool InkOutline(Texture* texture, const Rect& src, std::vector<Vec2>* corners) {
  corners->clear();
  if (!texture) return false;
  // Cuts the rectangle to the texture: -4 to 40 on a texture 32 wide becomes 0 to 32.
  const int32_t l = std::max<int32_t>(src.left, 0), t = std::max<int32_t>(src.top, 0);
  const int32_t r = std::min<int32_t>(src.right, texture->width), b = std::min<int32_t>(src.bottom, texture->height);
  if (r <= l || b <= t) return true;
  const InkShape& ink = detail::InkOf(*texture, l, t, r, b);
  if (ink.whole) return false;
  for (int i = 0; i < ink.count; ++i) corners->push_back({ink.x[i], ink.y[i]});
  return true;
}
double SentPixels() { return g_device.sentPixels; }
void ResetSentPixels() { g_device.sentPixels = 0.0; }
void StartGeometryCapture() {
  // Sends what was batched before the capture, so that it does not end up in it.
  detail::FlushSprites();
  g_capture = Capture{};
  g_capture.on = true;
}
RawGeometry* FinishGeometryCapture() {
  // Sprites still in the batch belong to the capture, so they must be sent while it is on.
  detail::FlushSprites();
  Capture c = std::move(g_capture);
  // Ends the capture even when nothing was drawn and null is returned.
  g_capture = Capture{};
  if (c.parts.empty()) return nullptr;
  return detail::MakeRawGeometry(std::move(c.vertices), std::move(c.parts));
}
void SetNullRenderer(bool on) {
  // What the batch holds was drawn before the switch.
  detail::FlushSprites();
  g_device.nullRenderer = on;
}

void InjectKeyboard(const uint8_t keys[kKeyCount]) {
  g_injection.on = true;
  std::memcpy(g_injection.keys, keys, kKeyCount);
}
// Releases the keys but keeps the injection on; ClearInputInjection is what switches it off.
void ClearInjectedKeyboard() {
  g_injection.on = true;
  std::memset(g_injection.keys, 0, kKeyCount);
}
void InjectController(int j, int x, int y, const uint8_t buttons[kControllerButtons]) {
  // Set before the slot check, so even an out-of-range j switches the injection on.
  g_injection.on = true;
  if (!ValidSlot(j)) return;
  InjectedPad& p = g_injection.pads[j];
  p.present = true;
  p.state.x = x;
  p.state.y = y;
  // A null buttons pointer means no button is down.
  for (int i = 0; i < kControllerButtons; ++i) p.state.buttons[i] = buttons ? buttons[i] : 0;
}
void RemoveInjectedController(int j) {
  g_injection.on = true;
  if (!ValidSlot(j)) return;
  // The fails flag is left alone, so a controller injected here later still fails its reads if it
  // did before.
  g_injection.pads[j].present = false;
  g_injection.pads[j].state = ControllerState{};
}
void SetKeyboardReadFails(bool fails) {
  g_injection.on = true;
  g_injection.keyboardFails = fails;
}
void SetControllerReadFails(int j, bool fails) {
  g_injection.on = true;
  if (ValidSlot(j)) g_injection.pads[j].fails = fails;
}
void ClearInputInjection() { g_injection = Injection{}; }

void InjectAudioInitFailure(AudioStep step) { g_audioFailure = step; }
std::vector<RecordedSound> RecordedSounds() {
  std::lock_guard<std::mutex> lock(g_soundMutex);
  return g_sounds;
}
void ClearRecordedSounds() {
  std::lock_guard<std::mutex> lock(g_soundMutex);
  g_sounds.clear();
}
void SetAudioRecordTick(uint32_t tick) {
  std::lock_guard<std::mutex> lock(g_soundMutex);
  g_soundTick = tick;
}

void FakeModule(const char* path, const std::vector<std::pair<std::string, void*>>& symbols) {
  // Registering a path again reuses its map entry, so handles already given out stay valid and see
  // the new symbols.
  Module& m = g_modules[path];
  m.opens = true;
  m.symbols.clear();
  for (const auto& [name, address] : symbols) m.symbols[name] = address;
}
void MissingModule(const char* path) {
  Module& m = g_modules[path];
  m.opens = false;
  m.symbols.clear();
}
// Destroys the entries, so CloseFake and FakeSymbol no longer recognise handles opened earlier.
void ClearFakeModules() { g_modules.clear(); }

void SetFontFileOverride(const char* path) {
  g_fontFileOverridden = path != nullptr;
  g_fontFileOverride = path ? path : "";
}

// Walks the linked list of textures, so the cost grows with their number.
int LiveTextureCount() {
  int n = 0;
  for (const Texture* t = detail::FirstTexture(); t; t = t->next) ++n;
  return n;
}

}  // namespace plat
