/*
 * Turns SDL events and sampled device values into the InputState given to Poll. The listener on
 * SdlEventPump only copies events into a queue; Poll finishes the releases left from the previous
 * call, pumps, handles the queue in order, then reads pads and sensor and passes the cursor
 * settings on to SDL. Keys, mouse and touches follow events, while pad and sensor values are
 * sampled once per Poll and compared with the last hardware value. The state kept between calls
 * lives in Impl, and ReleaseHeldOver has to run before new events are handled.
 */
#include "platform/input/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/input/sdl/ControllerMappings.h"
#include "platform/input/sdl/SdlEventPump.h"
#include "platform/window/Screen.h"

namespace {
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
// Full positive deflection, 32767, gives exactly 1. The negative end reaches -32768, slightly
// below -1, which is why AxisValue clamps.
constexpr float kAxisScale = 1.0f / 32767.0f;
constexpr float kGravity = 9.80665f;  // SDL reports acceleration in m/s²; the game wants g

size_t Index(KeyCode k) { return static_cast<size_t>(k); }
KeyCode Offset(KeyCode first, int n) { return static_cast<KeyCode>(static_cast<int>(first) + n); }

// The range checks work by subtraction, so KeyCode must keep its letters, digits and function keys
// consecutive, as SDL does: SDLK_c is two past SDLK_a and becomes A + 2.
KeyCode KeyFromSym(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return Offset(KeyCode::A, sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return Offset(KeyCode::Alpha0, sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return Offset(KeyCode::F1, sym - SDLK_F1);
  switch (sym) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

// Letters and digits go by the label on the key; on layouts whose keys carry no Latin
// letters, by the key's place on a US keyboard instead.
KeyCode KeyFromSdl(const SDL_Keysym& k) {
  KeyCode key = KeyFromSym(k.sym);
  if (key != KeyCode::None) return key;
  if (k.scancode >= SDL_SCANCODE_A && k.scancode <= SDL_SCANCODE_Z) return Offset(KeyCode::A, k.scancode - SDL_SCANCODE_A);
  // SDL orders the digit scancodes 1 to 9 and then 0, so 0 needs a line of its own, unlike the key
  // symbols above, which start at 0.
  if (k.scancode >= SDL_SCANCODE_1 && k.scancode <= SDL_SCANCODE_9) return Offset(KeyCode::Alpha1, k.scancode - SDL_SCANCODE_1);
  if (k.scancode == SDL_SCANCODE_0) return KeyCode::Alpha0;
  return KeyCode::None;
}

// SDL numbers the middle button before the right one, so the values cannot be used directly. A
// result of -1 makes MouseButton ignore the event.
int MouseButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// The position in this table is the index into the state's padAxes, so reordering it changes what
// each slot means. If kPadAxes grew without a new entry here, the missing one would be 0, which
// SDL reads as left stick X.
constexpr SDL_GameControllerAxis kSdlAxes[kPadAxes] = {
    SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
constexpr SDL_GameControllerButton kSdlButtons[kPadButtons] = {
    SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};

float AxisValue(Sint16 v) { return std::clamp(static_cast<float>(v) * kAxisScale, -1.0f, 1.0f); }

// Writes `now` into the state only when the hardware changed since the last write.
template <class T>
void WriteOnChange(T now, T& lastWritten, T& target) {
  if (now == lastWritten) return;
  lastWritten = now;
  target = now;
}

// One open device. The two handles are opened separately, so RemovePad closes each of them.
struct Pad {
  SDL_JoystickID id;
  SDL_Joystick* joystick;
  SDL_GameController* controller;  // none when SDL has no mapping for it
};

struct Finger {
  SDL_TouchID device;
  SDL_FingerID finger;
  int id;  // the game's fingerId: the lowest one free when the finger came down
};
}  // namespace

struct SdlInput::Impl {
  Uint32 subsystems = 0;  // the ones this device started, to stop again
  int listener = 0;
  // Copies of the events received since the last Poll. They also collect here when someone else
  // calls Pump, and wait for the next Poll.
  std::vector<SDL_Event> queue;
  std::vector<Pad> pads;
  bool padsChanged = true;  // joystick names to publish
  // Set when a handle was opened, so that Poll refreshes SDL's values before ReadPads samples
  // them.
  bool padsOpened = false;
  SDL_Sensor* accelerometer = nullptr;
  std::vector<Finger> fingers;

  // Same-frame press and release: the release waits a frame.
  std::array<bool, kKeys> keyPressedNow{};
  // Set when the release came in the same Poll as the press; ReleaseHeldOver carries it out at the
  // start of the next one.
  std::array<bool, kKeys> keyReleaseLater{};
  std::array<bool, 3> mousePressedNow{};
  std::array<bool, 3> mouseReleaseLater{};
  std::vector<int> touchEndsLater;

  // Last hardware values written to the state.
  std::array<float, kPadAxes> padAxes{};
  std::array<bool, kPadButtons> padButtons{};
  std::array<float, kJoystickAxes> joystickAxes{};
  std::array<bool, kJoystickButtons> joystickButtons{};
  // Matches a device lying flat and face up, so the state is first written when a reading differs
  // from that.
  Vector3 acceleration{0, 0, -1};

  // What SDL was last told.
  CursorLockMode lockState = CursorLockMode::None;
  bool cursorVisible = true;

  // Records the flag only on success, so later steps can test for the subsystem and the destructor
  // stops just what was started here. SDL counts starts per subsystem, so one that other code also
  // started keeps running.
  void Start(Uint32 flag, const char* what) {
    if (SDL_InitSubSystem(flag) == 0)
      subsystems |= flag;
    else
      Debug::Log(std::string("input: no ") + what + " (" + SDL_GetError() + ")");
  }

  // The pointer leads into the vector, so it holds only until a pad is added or removed.
  Pad* FindPad(SDL_JoystickID id) {
    for (auto& p : pads)
      if (p.id == id) return &p;
    return nullptr;
  }

  // deviceIndex is a position in SDL's current list and can shift, while the instance id stays
  // with the pad as long as it is connected. One pad can arrive here several times: from the
  // constructor's scan, as a joystick and as a controller. Looking up the id keeps it from being
  // added twice and lets a later call fill in just the controller handle.
  void AddPad(int deviceIndex) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // The index may no longer name a device if the pad was unplugged while its event waited in the
    // queue.
    if (id < 0) return;
    Pad* pad = FindPad(id);
    if (!pad) {
      SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
      if (!joystick) return;
      pad = &pads.emplace_back(Pad{id, joystick, nullptr});
      padsChanged = padsOpened = true;
    }
    // A mapping may arrive after the joystick itself.
    if (!pad->controller && SDL_IsGameController(deviceIndex)) {
      pad->controller = SDL_GameControllerOpen(deviceIndex);
      padsChanged = padsOpened = true;
    }
  }

  // Unplugging a mapped pad brings both a controller and a joystick event; whichever comes second
  // finds no entry and does nothing.
  void RemovePad(SDL_JoystickID id) {
    auto it = std::find_if(pads.begin(), pads.end(), [id](const Pad& p) { return p.id == id; });
    if (it == pads.end()) return;
    if (it->controller) SDL_GameControllerClose(it->controller);
    SDL_JoystickClose(it->joystick);
    // Erasing keeps the order of the rest, so when the first pad goes, the next one takes over the
    // raw joystick slots in ReadPads.
    pads.erase(it);
    padsChanged = true;
  }

  // A key that goes down and up in one queue stays true in the state with keyReleaseLater set, and
  // the next Poll clears it. For down, up, down, the second press cancels the waiting release, so
  // the key remains held.
  void Key(const SDL_KeyboardEvent& e, InputState& state) {
    // An auto-repeat would set keyPressedNow again and put off a release that comes in the same
    // frame.
    if (e.repeat) return;
    KeyCode key = KeyFromSdl(e.keysym);
    if (key == KeyCode::None) return;
    size_t k = Index(key);
    if (e.type == SDL_KEYDOWN) {
      state.keys[k] = true;
      keyPressedNow[k] = true;
      keyReleaseLater[k] = false;
    } else if (keyPressedNow[k]) {
      keyReleaseLater[k] = true;
    } else {
      state.keys[k] = false;
    }
  }

  // Follows the same press and release scheme as Key.
  void MouseButton(const SDL_MouseButtonEvent& e, InputState& state) {
    int b = MouseButtonFromSdl(e.button);
    if (b < 0) return;
    size_t i = static_cast<size_t>(b);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
      state.mouse[i] = true;
      mousePressedNow[i] = true;
      mouseReleaseLater[i] = false;
    } else if (mousePressedNow[i]) {
      mouseReleaseLater[i] = true;
    } else {
      state.mouse[i] = false;
    }
  }

  static Touch* FindTouch(InputState& state, int id) {
    for (auto& t : state.touches)
      if (t.fingerId == id) return &t;
    return nullptr;
  }

  // SDL gives finger positions as 0..1 from the top left; the state wants pixels from the bottom
  // left. With a height of 1080, y = 0.25 becomes 810.
  void FingerEvent(const SDL_TouchFingerEvent& e, InputState& state) {
    Vector2 p{e.x * static_cast<float>(Screen::width), (1.0f - e.y) * static_cast<float>(Screen::height)};
    auto f = std::find_if(fingers.begin(), fingers.end(),
                          [&e](const Finger& x) { return x.device == e.touchId && x.finger == e.fingerId; });
    if (e.type == SDL_FINGERDOWN) {
      // A second down event for a finger already tracked would otherwise create a second touch.
      if (f != fingers.end()) return;
      int id = 0;
      // The id must be free in both lists, because a lifted finger is gone from fingers while its
      // touch may still be in the state. With 0 and 2 taken, the new finger gets 1.
      while (FindTouch(state, id) || std::any_of(fingers.begin(), fingers.end(), [id](const Finger& x) { return x.id == id; }))
        ++id;
      fingers.push_back({e.touchId, e.fingerId, id});
      state.touches.push_back(Touch{id, p, {0, 0}, TouchPhase::Began});
      return;
    }
    if (f == fingers.end()) return;
    Touch* t = FindTouch(state, f->id);
    // The touch has gone from the state, so the finger is forgotten as well and its further motion
    // is ignored.
    if (!t) {
      fingers.erase(f);
      return;
    }
    // Added up rather than set, so several motions within one frame all count: 3 and then 4 pixels
    // give 7.
    t->deltaPosition += p - t->position;
    t->position = p;
    if (e.type == SDL_FINGERMOTION) {
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      return;
    }
    // A touch still in Began keeps that phase for this frame and ends in the next Poll. Only its
    // id is kept for that, as the Finger entry is erased below.
    if (t->phase == TouchPhase::Began)
      touchEndsLater.push_back(t->fingerId);
    else
      t->phase = TouchPhase::Ended;
    fingers.erase(f);
  }

  void Handle(const SDL_Event& e, InputState& state) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        Key(e.key, state);
        break;
      case SDL_MOUSEMOTION:
        // SDL counts y downwards from the top, so the position is flipped and the motion negated:
        // at height 1080, y = 100 becomes 980.
        state.mousePosition = {static_cast<float>(e.motion.x), static_cast<float>(Screen::height - e.motion.y)};
        state.mouseDelta += Vector2{static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel)};
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        MouseButton(e.button, state);
        break;
      case SDL_MOUSEWHEEL: {
        // SDL reports reversed wheel values when the system scrolls in the flipped direction; -1
        // turns them back.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        state.scrollDelta += Vector2{e.wheel.preciseX, e.wheel.preciseY} * flip;
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        FingerEvent(e.tfinger, state);
        break;
      case SDL_JOYDEVICEADDED:
        AddPad(e.jdevice.which);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        AddPad(e.cdevice.which);
        break;
      // For removals SDL puts the instance id in which; for the two added events above it is a
      // device index.
      case SDL_JOYDEVICEREMOVED:
        RemovePad(e.jdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        RemovePad(e.cdevice.which);
        break;
      default:
        break;
    }
  }

  // Works on flags set during the previous Poll. Running it after the new events would wipe the
  // presses they had just recorded and release those keys too early.
  void ReleaseHeldOver(InputState& state) {
    for (size_t k = 0; k < kKeys; ++k)
      if (keyReleaseLater[k]) state.keys[k] = false;
    for (size_t b = 0; b < 3; ++b)
      if (mouseReleaseLater[b]) state.mouse[b] = false;
    for (int id : touchEndsLater)
      if (Touch* t = FindTouch(state, id)) t->phase = TouchPhase::Ended;
    keyPressedNow = {};
    keyReleaseLater = {};
    mousePressedNow = {};
    mouseReleaseLater = {};
    touchEndsLater.clear();
  }

  // Merges all mapped pads into one: for each axis the largest deflection wins, so 0.3 and -0.8
  // give -0.8, and a button is down if any pad holds it. The raw joystick slots come from the
  // first pad alone, mapped or not.
  void ReadPads(InputState& state) {
    if (padsChanged) {
      state.joystickNames.clear();
      for (const Pad& p : pads) {
        const char* name = p.controller ? SDL_GameControllerName(p.controller) : SDL_JoystickName(p.joystick);
        state.joystickNames.emplace_back(name ? name : "");
      }
      padsChanged = false;
    }

    // These start at zero, so when the last pad is unplugged its held axes and buttons are written
    // back once as centred and released.
    std::array<float, kPadAxes> axes{};
    std::array<bool, kPadButtons> buttons{};
    for (const Pad& p : pads) {
      if (!p.controller) continue;
      for (size_t i = 0; i < kPadAxes; ++i) {
        float v = AxisValue(SDL_GameControllerGetAxis(p.controller, kSdlAxes[i]));
        if (std::abs(v) > std::abs(axes[i])) axes[i] = v;
      }
      for (size_t i = 0; i < kPadButtons; ++i) buttons[i] = buttons[i] || SDL_GameControllerGetButton(p.controller, kSdlButtons[i]);
    }
    for (size_t i = 0; i < kPadAxes; ++i) WriteOnChange(axes[i], padAxes[i], state.padAxes[i]);
    for (size_t i = 0; i < kPadButtons; ++i) WriteOnChange(buttons[i], padButtons[i], state.padButtons[i]);

    std::array<float, kJoystickAxes> raw{};
    std::array<bool, kJoystickButtons> rawButtons{};
    if (!pads.empty()) {
      SDL_Joystick* first = pads.front().joystick;
      // Inputs beyond the state's slots are dropped. SDL returns a negative count on failure,
      // which just skips the loop.
      int n = std::min(SDL_JoystickNumAxes(first), static_cast<int>(kJoystickAxes));
      for (int i = 0; i < n; ++i) raw[static_cast<size_t>(i)] = AxisValue(SDL_JoystickGetAxis(first, i));
      int b = std::min(SDL_JoystickNumButtons(first), static_cast<int>(kJoystickButtons));
      for (int i = 0; i < b; ++i) rawButtons[static_cast<size_t>(i)] = SDL_JoystickGetButton(first, i) != 0;
    }
    for (size_t i = 0; i < kJoystickAxes; ++i) WriteOnChange(raw[i], joystickAxes[i], state.joystickAxes[i]);
    // Raw buttons are stored as keys, so KeyCode needs kJoystickButtons consecutive entries from
    // JoystickButton0 on.
    for (size_t i = 0; i < kJoystickButtons; ++i)
      WriteOnChange(rawButtons[i], joystickButtons[i], state.keys[Index(KeyCode::JoystickButton0) + i]);
  }

  // The comparison for Vector3 is the approximate one from Maths.h, so jitter below 1e-5 is not
  // written. Slow drift still gets through, because each reading is compared with the last one
  // written.
  void ReadSensor(InputState& state) {
    if (!accelerometer) return;
    float v[3] = {0, 0, 0};
    if (SDL_SensorGetData(accelerometer, v, 3) != 0) return;
    // SDL measures the push that holds the device up (+z lying face up); the game wants
    // the pull of gravity, (0, 0, -1) lying face up.
    WriteOnChange(Vector3{-v[0] / kGravity, -v[1] / kGravity, -v[2] / kGravity}, acceleration, state.acceleration);
  }

  // SDL is called only when a setting differs from what it was last told. A change of lock mode
  // updates both relative mode and, if a window has keyboard focus, the grab, so going from Locked
  // to Confined switches one off and the other on.
  void ApplyCursor(const InputState& state) {
    if (state.lockState != lockState) {
      SDL_SetRelativeMouseMode(state.lockState == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
      if (SDL_Window* w = SDL_GetKeyboardFocus())
        SDL_SetWindowMouseGrab(w, state.lockState == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
      lockState = state.lockState;
    }
    if (state.cursorVisible != cursorVisible) {
      SDL_ShowCursor(state.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
      cursorVisible = state.cursorVisible;
    }
  }
};

// The listener is added before the scan for pads, so one plugged in meanwhile is not missed; a pad
// found both ways is sorted out by AddPad.
SdlInput::SdlInput() : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.Start(SDL_INIT_EVENTS, "event queue");
  m.Start(SDL_INIT_GAMECONTROLLER, "game controllers");
  m.Start(SDL_INIT_SENSOR, "sensors");
  m.queue.reserve(256);
  m.pads.reserve(8);
  m.fingers.reserve(10);
  m.touchEndsLater.reserve(10);
  // The lambda holds this, so the listener must be removed before the device is destroyed.
  m.listener = SdlEventPump::AddListener([this](const SDL_Event& e) { impl_->queue.push_back(e); });

  // The player's extra mappings come first, so that pads already plugged in open with them.
  const std::string& dataDir = Application::persistentDataPath();
  if ((m.subsystems & SDL_INIT_GAMECONTROLLER) && !dataDir.empty())
    ControllerMappings::LoadFile(dataDir + "/" + ControllerMappings::kFileName);
  // Pads already plugged in may have announced themselves before this device listened.
  if (m.subsystems & SDL_INIT_GAMECONTROLLER)
    for (int i = 0; i < SDL_NumJoysticks(); ++i) m.AddPad(i);
  // Takes the first accelerometer that opens; if opening one fails, the pointer stays null and the
  // search goes on.
  if (m.subsystems & SDL_INIT_SENSOR)
    for (int i = 0; i < SDL_NumSensors() && !m.accelerometer; ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) m.accelerometer = SDL_SensorOpen(i);
}

// The order matters: the listener refers to this device, so it goes first, and the pads and sensor
// must be closed while their subsystems still run.
SdlInput::~SdlInput() {
  Impl& m = *impl_;
  SdlEventPump::RemoveListener(m.listener);
  while (!m.pads.empty()) m.RemovePad(m.pads.back().id);
  if (m.accelerometer) SDL_SensorClose(m.accelerometer);
  if (m.subsystems) SDL_QuitSubSystem(m.subsystems);
}

void SdlInput::Poll(InputState& state) {
  Impl& m = *impl_;
  m.ReleaseHeldOver(state);
  SdlEventPump::Pump();
  // Nothing in Handle may call Pump, because the listener would then append to the queue while
  // this loop walks it.
  for (const SDL_Event& e : m.queue) m.Handle(e, state);
  m.queue.clear();
  if (m.padsOpened) {
    // A pad opened just now reads its current values at once, not a frame later.
    SDL_JoystickUpdate();
    m.padsOpened = false;
  }
  // Comes after the events, so pads added or removed this frame are already accounted for.
  m.ReadPads(state);
  m.ReadSensor(state);
  m.ApplyCursor(state);
}

std::unique_ptr<InputDevice> CreateSdlInput() { return std::make_unique<SdlInput>(); }
