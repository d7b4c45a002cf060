// The keyboard and the game controllers over SDL.
//
// Keys are read from SDL's scancode state (positional, like the key codes
// the game uses) and translated through one table. Controllers use SDL's
// game-controller API, so that common pads get the same button places
// whatever their make; devices SDL has no mapping for are read as plain
// joysticks. Pads plugged in or pulled out while running arrive as SDL
// events through InputHandleEvent.
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/seam.h"
#include "platform/system.h"

namespace plat {

namespace {

// ---- Keyboard ----

struct KeyRow {
  SDL_Scancode scancode;
  uint8_t code;
};

constexpr KeyRow kKeyTable[] = {
    {SDL_SCANCODE_UP, KEY_UP},          {SDL_SCANCODE_DOWN, KEY_DOWN},
    {SDL_SCANCODE_LEFT, KEY_LEFT},      {SDL_SCANCODE_RIGHT, KEY_RIGHT},
    {SDL_SCANCODE_Z, KEY_Z},            {SDL_SCANCODE_SPACE, KEY_SPACE},
    {SDL_SCANCODE_RETURN, KEY_ENTER},   {SDL_SCANCODE_KP_ENTER, KEY_PAD_ENTER},
    {SDL_SCANCODE_X, KEY_X},            {SDL_SCANCODE_C, KEY_C},
    {SDL_SCANCODE_A, KEY_A},            {SDL_SCANCODE_Q, KEY_Q},
    {SDL_SCANCODE_E, KEY_E},            {SDL_SCANCODE_D, KEY_D},
    {SDL_SCANCODE_S, KEY_S},            {SDL_SCANCODE_F, KEY_F},
};

// ---- Controllers ----

struct Pad {
  SDL_JoystickID id = -1;
  SDL_GameController* controller = nullptr;  // null: read as a plain joystick
  SDL_Joystick* joystick = nullptr;
};

// Attached pads in attach order.
std::vector<Pad> g_pads;
bool g_started = false;
bool g_subsystemUp = false;

// Game-controller buttons by button place.
constexpr SDL_GameControllerButton kButtonPlaces[kControllerButtons] = {
    SDL_CONTROLLER_BUTTON_A,      // south
    SDL_CONTROLLER_BUTTON_B,      // east
    SDL_CONTROLLER_BUTTON_X,      // west
    SDL_CONTROLLER_BUTTON_Y,      // north
    SDL_CONTROLLER_BUTTON_START,  //
    SDL_CONTROLLER_BUTTON_BACK,   //
};

// -32768..32767 to -1000..1000, exact at both ends.
int ScaleAxis(int v) { return v >= 0 ? v * 1000 / 32767 : v * 1000 / 32768; }

// A direction pad pressed on one axis gives full deflection there; released
// (or both ways at once) it leaves the stick's value.
int CombineAxis(int stick, bool negative, bool positive) {
  if (negative == positive) return stick;
  return negative ? -1000 : 1000;
}

void ClosePad(Pad& p) {
  if (p.controller) {
    SDL_GameControllerClose(p.controller);
  } else if (p.joystick) {
    SDL_JoystickClose(p.joystick);
  }
  p.controller = nullptr;
  p.joystick = nullptr;
}

Pad* FindPad(SDL_JoystickID id) {
  for (Pad& p : g_pads) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

// Opens the device at an SDL device index and appends it. A device that
// cannot be opened is left out; the others are untouched.
void AddDevice(int deviceIndex) {
  if (!g_subsystemUp || deviceIndex < 0 || deviceIndex >= SDL_NumJoysticks()) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0) return;
  const bool mapped = SDL_IsGameController(deviceIndex) == SDL_TRUE;
  if (Pad* known = FindPad(id)) {
    // A mapping that arrived after the device: read it as a controller now.
    if (mapped && !known->controller) {
      if (SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex)) {
        SDL_JoystickClose(known->joystick);
        known->controller = gc;
        known->joystick = SDL_GameControllerGetJoystick(gc);
      }
    }
    return;
  }
  Pad p;
  if (mapped) {
    p.controller = SDL_GameControllerOpen(deviceIndex);
    if (p.controller) p.joystick = SDL_GameControllerGetJoystick(p.controller);
  }
  if (!p.joystick) p.joystick = SDL_JoystickOpen(deviceIndex);
  if (!p.joystick) return;
  p.id = SDL_JoystickInstanceID(p.joystick);
  if (p.id < 0 || FindPad(p.id)) {
    ClosePad(p);
    return;
  }
  g_pads.push_back(p);
}

void RemoveDevice(SDL_JoystickID id) {
  auto it = std::find_if(g_pads.begin(), g_pads.end(), [id](const Pad& p) { return p.id == id; });
  if (it == g_pads.end()) return;
  ClosePad(*it);
  g_pads.erase(it);
}

bool ReadPad(const Pad& p, ControllerState& out) {
  if (p.controller) {
    SDL_GameController* gc = p.controller;
    if (!SDL_GameControllerGetAttached(gc)) return false;
    auto held = [gc](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(gc, b) != 0; };
    out.x = CombineAxis(ScaleAxis(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTX)),
                        held(SDL_CONTROLLER_BUTTON_DPAD_LEFT), held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    out.y = CombineAxis(ScaleAxis(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTY)),
                        held(SDL_CONTROLLER_BUTTON_DPAD_UP), held(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    for (int i = 0; i < kControllerButtons; ++i) out.buttons[i] = held(kButtonPlaces[i]) ? kHeld : 0;
    return true;
  }
  SDL_Joystick* js = p.joystick;
  if (!js || !SDL_JoystickGetAttached(js)) return false;
  const int axes = SDL_JoystickNumAxes(js);
  const int stickX = axes > 0 ? ScaleAxis(SDL_JoystickGetAxis(js, 0)) : 0;
  const int stickY = axes > 1 ? ScaleAxis(SDL_JoystickGetAxis(js, 1)) : 0;
  const Uint8 hat = SDL_JoystickNumHats(js) > 0 ? SDL_JoystickGetHat(js, 0) : SDL_HAT_CENTERED;
  out.x = CombineAxis(stickX, (hat & SDL_HAT_LEFT) != 0, (hat & SDL_HAT_RIGHT) != 0);
  out.y = CombineAxis(stickY, (hat & SDL_HAT_UP) != 0, (hat & SDL_HAT_DOWN) != 0);
  const int buttons = std::min(SDL_JoystickNumButtons(js), kControllerButtons);
  for (int i = 0; i < buttons; ++i) out.buttons[i] = SDL_JoystickGetButton(js, i) ? kHeld : 0;
  return true;
}

// The game reads its devices only while it is in the foreground.
bool HasFocus() { return SDL_GetKeyboardFocus() != nullptr; }

bool ValidSlot(int j) { return j >= 0 && j < kMaxControllers; }

}  // namespace

bool InputInit() {
  if (g_started) return g_subsystemUp;
  g_started = true;
  g_subsystemUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!g_subsystemUp) return false;
  const int n = SDL_NumJoysticks();
  for (int i = 0; i < n; ++i) AddDevice(i);
  return true;
}

void InputShutdown() {
  if (!g_started) return;
  for (Pad& p : g_pads) ClosePad(p);
  g_pads.clear();
  if (g_subsystemUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  g_subsystemUp = false;
  g_started = false;
}

void InputHandleEvent(const void* sdlEvent) {
  if (!sdlEvent || !g_subsystemUp) return;
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      AddDevice(e.cdevice.which);
      break;
    case SDL_JOYDEVICEADDED:
      AddDevice(e.jdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      RemoveDevice(e.cdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      RemoveDevice(e.jdevice.which);
      break;
    default:
      break;
  }
}

bool ReadKeyboard(uint8_t keys[kKeyCount]) {
  std::memset(keys, 0, kKeyCount);
  bool ok = false;
  if (seam::g_hooks.keyboard && seam::g_hooks.keyboard(keys, &ok)) return ok;
  // A headless run reads no device: a quiet keyboard.
  if (IsHeadless()) return true;
  if (!HasFocus()) return false;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  if (!state) return false;
  for (const KeyRow& row : kKeyTable) {
    if (row.scancode < count && state[row.scancode]) keys[row.code] = kHeld;
  }
  return true;
}

bool ReadController(int j, ControllerState& out) {
  out = ControllerState{};
  if (!ValidSlot(j)) return false;
  bool ok = false;
  if (seam::g_hooks.controller && seam::g_hooks.controller(j, &out, &ok)) return ok;
  if (IsHeadless()) return false;
  if (j >= static_cast<int>(g_pads.size()) || !HasFocus()) return false;
  if (!ReadPad(g_pads[j], out)) {
    out = ControllerState{};
    return false;
  }
  return true;
}

int ControllerCount() {
  int n = 0;
  if (seam::g_hooks.controllerCount && seam::g_hooks.controllerCount(&n)) return n;
  if (IsHeadless()) return 0;
  return static_cast<int>(g_pads.size());
}

}  // namespace plat
