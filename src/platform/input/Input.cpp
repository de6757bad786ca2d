/*
 * Answers the game's input queries from the InputState of whichever InputSystem is current,
 * keeping no device state of its own. Queries fetch that state through one helper and give a
 * neutral answer when there is no system, so callers need no check of their own. Presses and
 * releases are found by comparing an entry with its value from the previous frame, both held in
 * the same state. The cursor setters write into that state, while the translation between keys and
 * names uses fixed tables and works without a system.
 */
#include "platform/input/Input.h"

#include <array>

#include "platform/input/InputSystem.h"

namespace {
// Null when no system is current, so each caller tests it before reading. The pointer leads into
// the system's own state and is fetched anew on each call, not kept.
const InputState* State() {
  InputSystem* s = InputSystem::Current();
  return s ? &s->state() : nullptr;
}
// Does no range check: the result indexes arrays directly, so callers must pass a key below
// KeyCode::Count.
size_t Index(KeyCode k) { return static_cast<size_t>(k); }

struct KeyNameEntry {
  KeyCode key;
  const char* name;
};

// Read in both directions, by KeyFromName and KeyName, so one entry here serves both. Letters,
// digits and joystick buttons are computed instead.
constexpr KeyNameEntry kNamedKeys[] = {
    {KeyCode::Space, "space"}, {KeyCode::Return, "return"}, {KeyCode::Escape, "escape"},
    {KeyCode::Tab, "tab"}, {KeyCode::Backspace, "backspace"}, {KeyCode::Delete, "delete"},
    {KeyCode::UpArrow, "up"}, {KeyCode::DownArrow, "down"}, {KeyCode::LeftArrow, "left"},
    {KeyCode::RightArrow, "right"}, {KeyCode::LeftShift, "left shift"}, {KeyCode::RightShift, "right shift"},
    {KeyCode::LeftControl, "left ctrl"}, {KeyCode::RightControl, "right ctrl"}, {KeyCode::LeftAlt, "left alt"},
    {KeyCode::RightAlt, "right alt"}, {KeyCode::F1, "f1"}, {KeyCode::F2, "f2"}, {KeyCode::F3, "f3"},
    {KeyCode::F4, "f4"}, {KeyCode::F5, "f5"}, {KeyCode::F6, "f6"}, {KeyCode::F7, "f7"}, {KeyCode::F8, "f8"},
    {KeyCode::F9, "f9"}, {KeyCode::F10, "f10"}, {KeyCode::F11, "f11"}, {KeyCode::F12, "f12"},
};
}  // namespace

// An unknown name reads 0, the same as an axis at rest.
float Input::GetAxis(std::string_view name) {
  const InputState* s = State();
  const InputState::Axis* a = s ? s->FindAxis(name) : nullptr;
  return a ? a->value : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) {
  const InputState* s = State();
  const InputState::Axis* a = s ? s->FindAxis(name) : nullptr;
  return a ? a->raw : 0.0f;
}

bool Input::GetButton(std::string_view name) {
  const InputState* s = State();
  const InputState::Button* b = s ? s->FindButton(name) : nullptr;
  return b && b->down;
}
// True on the change only: down with wasDown false gives true, and the next frame, with both true,
// gives false.
bool Input::GetButtonDown(std::string_view name) {
  const InputState* s = State();
  const InputState::Button* b = s ? s->FindButton(name) : nullptr;
  return b && b->down && !b->wasDown;
}
// An unknown button gives false here too, since a missing entry is not a release.
bool Input::GetButtonUp(std::string_view name) {
  const InputState* s = State();
  const InputState::Button* b = s ? s->FindButton(name) : nullptr;
  return b && !b->down && b->wasDown;
}

bool Input::GetKey(KeyCode key) {
  const InputState* s = State();
  return s && s->keys[Index(key)];
}
bool Input::GetKeyDown(KeyCode key) {
  const InputState* s = State();
  return s && s->keys[Index(key)] && !s->prevKeys[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
  const InputState* s = State();
  return s && !s->keys[Index(key)] && s->prevKeys[Index(key)];
}
// Looks at keys and mouse buttons only; virtual buttons and touches do not count.
bool Input::anyKey() {
  const InputState* s = State();
  if (!s) return false;
  for (bool k : s->keys)
    if (k) return true;
  for (bool m : s->mouse)
    if (m) return true;
  return false;
}
// The comparison is per entry, so pressing a second key while the first is held still counts.
bool Input::anyKeyDown() {
  const InputState* s = State();
  if (!s) return false;
  for (size_t i = 0; i < s->keys.size(); ++i)
    if (s->keys[i] && !s->prevKeys[i]) return true;
  for (size_t i = 0; i < s->mouse.size(); ++i)
    if (s->mouse[i] && !s->prevMouse[i]) return true;
  return false;
}

// The range is tested before the cast, because a negative button would become a huge index.
bool Input::GetMouseButton(int button) {
  const InputState* s = State();
  return s && button >= 0 && button < 3 && s->mouse[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
  const InputState* s = State();
  return s && button >= 0 && button < 3 && s->mouse[static_cast<size_t>(button)] &&
         !s->prevMouse[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
  const InputState* s = State();
  return s && button >= 0 && button < 3 && !s->mouse[static_cast<size_t>(button)] &&
         s->prevMouse[static_cast<size_t>(button)];
}

Vector2 Input::mousePosition() {
  const InputState* s = State();
  return s ? s->mousePosition : Vector2{0, 0};
}
Vector2 Input::mouseScrollDelta() {
  const InputState* s = State();
  return s ? s->scrollDelta : Vector2{0, 0};
}
int Input::touchCount() {
  const InputState* s = State();
  return s ? static_cast<int>(s->touches.size()) : 0;
}
// A bad index gives a default Touch, which reads as finger 0 just beginning, so callers should
// bound the index by touchCount.
Touch Input::GetTouch(int index) {
  const InputState* s = State();
  if (!s || index < 0 || index >= static_cast<int>(s->touches.size())) return Touch{};
  return s->touches[static_cast<size_t>(index)];
}
Vector3 Input::acceleration() {
  const InputState* s = State();
  return s ? s->acceleration : Vector3{0, 0, -1};
}
std::vector<std::string> Input::GetJoystickNames() {
  const InputState* s = State();
  return s ? s->joystickNames : std::vector<std::string>{};
}
uint32_t Input::joystickListVersion() {
  const InputState* s = State();
  return s ? s->joystickListVersion : 0;
}

CursorLockMode Input::lockState() {
  const InputState* s = State();
  return s ? s->lockState : CursorLockMode::None;
}
// Without a system the request is dropped, not remembered for a later one.
void Input::SetLockState(CursorLockMode mode) {
  if (InputSystem* s = InputSystem::Current()) s->state().lockState = mode;
}
bool Input::cursorVisible() {
  const InputState* s = State();
  return s ? s->cursorVisible : true;
}
void Input::SetCursorVisible(bool visible) {
  if (InputSystem* s = InputSystem::Current()) s->state().cursorVisible = visible;
}

KeyCode Input::KeyFromName(std::string_view name) {
  if (name.size() == 1) {
    char c = name[0];
    // Relies on the letters being consecutive in KeyCode: 'c' is A + 2. Capitals do not match.
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(Index(KeyCode::A) + static_cast<size_t>(c - 'a'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(Index(KeyCode::Alpha0) + static_cast<size_t>(c - '0'));
  }
  for (const auto& e : kNamedKeys)
    if (name == e.name) return e.key;
  constexpr std::string_view kJoy = "joystick button ";
  // substr shortens the count to what is there, so a name shorter than the prefix simply compares
  // unequal.
  if (name.substr(0, kJoy.size()) == kJoy) {
    std::string_view num = name.substr(kJoy.size());
    int n = 0;
    for (char c : num) {
      if (c < '0' || c > '9') return KeyCode::None;
      n = n * 10 + (c - '0');
    }
    // The empty test keeps the bare prefix from passing as button 0; 20 and above fall through to
    // None.
    if (!num.empty() && n < 20) return static_cast<KeyCode>(Index(KeyCode::JoystickButton0) + static_cast<size_t>(n));
  }
  return KeyCode::None;
}

std::string_view Input::KeyName(KeyCode key) {
  // Built once, on the first call, and kept for the rest of the program, so the returned views
  // stay valid.
  static std::array<std::string, static_cast<size_t>(KeyCode::Count)> names = [] {
    std::array<std::string, static_cast<size_t>(KeyCode::Count)> n{};
    for (char c = 'a'; c <= 'z'; ++c) n[Index(KeyCode::A) + static_cast<size_t>(c - 'a')] = std::string(1, c);
    for (char c = '0'; c <= '9'; ++c) n[Index(KeyCode::Alpha0) + static_cast<size_t>(c - '0')] = std::string(1, c);
    for (const auto& e : kNamedKeys) n[Index(e.key)] = e.name;
    // The 20 here matches the limit in KeyFromName and the JoystickButton entries of KeyCode;
    // change all three together.
    for (int i = 0; i < 20; ++i)
      n[Index(KeyCode::JoystickButton0) + static_cast<size_t>(i)] = "joystick button " + std::to_string(i);
    return n;
  }();
  return names[Index(key)];
}
