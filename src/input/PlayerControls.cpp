/*
 * Holds the player's key, mouse and gamepad settings, applies them to the live input bindings and
 * stores what differs from the shipped ones. Load must run first: it takes the shipped table, lays
 * the stored controls and tuning over it and binds the result. Assign, Swap, SetTuning and
 * RestoreDefaults then edit one shared state and finish in Commit, which binds and stores. An
 * action is a view of one part of a named axis or button, so Controls and SetControls translate
 * between that part and an ordered list of slots.
 */
#include "input/PlayerControls.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/PlayerPrefs.h"

namespace {
using Action = PlayerControls::Action;
using Control = PlayerControls::Control;
using Device = PlayerControls::Device;
using Kind = Control::Kind;
using Part = Action::Part;
using Table = InputBindings::Table;
using Tuning = PlayerControls::Tuning;

const std::string kPrefix = "Controls.";
const std::string kInvertMouseY = kPrefix + "InvertMouseY";
const std::string kInvertStickY = kPrefix + "InvertStickY";
const std::string kMouseSensitivity = kPrefix + "MouseSensitivity";
const std::string kStickSensitivity = kPrefix + "StickSensitivity";
const std::string kDeadZone = kPrefix + "DeadZone";
const std::string kNotText = "\x01";

// Load fills this state. The shipped table and the defaults then stay fixed as the reference that
// Store compares with and RestoreDefaults copies from, while table and tuning take the player's
// edits.
struct State {
  Table shipped;
  Table table;  // shipped with the player's changes; the tuning is applied only when binding
  Tuning tuning;
  Tuning defaults;
};

State& S() {
  static State state;
  return state;
}

// Null when there is no input system or its binder is of another type. Load then falls back to the
// built-in defaults, and Bind does nothing.
InputBindings* Binder() {
  InputSystem* input = InputSystem::Current();
  return input ? dynamic_cast<InputBindings*>(input->binder()) : nullptr;
}

bool IsStick(PadAxis a) { return a == PadAxis::LeftX || a == PadAxis::LeftY || a == PadAxis::RightX || a == PadAxis::RightY; }
bool IsPad(Part p) { return p == Part::PadButtons || p == Part::PadStick || p == Part::PadTrigger; }
bool OnAxis(Part p) { return p != Part::Keys && p != Part::PadButtons; }

// For a const or a mutable table alike.
template <class T>
auto* FindAxis(T& t, const char* name) {
  for (auto& a : t.axes)
    if (a.name == name) return &a;
  // Both returns must deduce the same pointer type, hence the cast of null. The front() call sits
  // inside decltype and is not evaluated, so an empty list is fine.
  return static_cast<decltype(&t.axes.front())>(nullptr);
}

template <class T>
auto* FindButton(T& t, const char* name) {
  for (auto& b : t.buttons)
    if (b.name == name) return &b;
  return static_cast<decltype(&t.buttons.front())>(nullptr);
}

// What fills the action's slots, in order.
std::vector<Control> Controls(const Table& t, const Action& a) {
  // An unknown binding name, or an axis whose controller is PadAxis::Count, yields an empty list.
  std::vector<Control> out;
  auto keys = [&out](const std::vector<KeyCode>& v) {
    for (KeyCode k : v) out.push_back({Kind::Key, static_cast<int>(k)});
  };
  if (OnAxis(a.part)) {
    const InputBindings::AxisBinding* axis = FindAxis(t, a.binding);
    if (!axis) return out;
    if (a.part == Part::PositiveKeys) keys(axis->positive);
    else if (a.part == Part::NegativeKeys) keys(axis->negative);
    else if (axis->controller != PadAxis::Count) out.push_back({Kind::PadAxis, static_cast<int>(axis->controller)});
    return out;
  }
  const InputBindings::ButtonBinding* button = FindButton(t, a.binding);
  if (!button) return out;
  if (a.part == Part::Keys) keys(button->keys);
  else
    for (PadButton p : button->controller) out.push_back({Kind::PadButton, static_cast<int>(p)});
  return out;
}

// The reverse of Controls: replaces just the part the action names. Writing "Steer left" changes
// the negative keys of "Horizontal" and leaves its positive keys and pad axis as they were.
void SetControls(Table& t, const Action& a, const std::vector<Control>& controls) {
  std::vector<KeyCode> keys;
  for (const Control& c : controls)
    if (c.kind == Kind::Key) keys.push_back(static_cast<KeyCode>(c.code));
  if (OnAxis(a.part)) {
    InputBindings::AxisBinding* axis = FindAxis(t, a.binding);
    if (!axis) return;
    if (a.part == Part::PositiveKeys) axis->positive = keys;
    else if (a.part == Part::NegativeKeys) axis->negative = keys;
    else axis->controller = controls.empty() ? PadAxis::Count : static_cast<PadAxis>(controls.front().code);
    return;
  }
  InputBindings::ButtonBinding* button = FindButton(t, a.binding);
  if (!button) return;
  if (a.part == Part::Keys) {
    button->keys = keys;
    return;
  }
  button->controller.clear();
  for (const Control& c : controls) button->controller.push_back(static_cast<PadButton>(c.code));
}

std::string StoredName(const Control& c) {
  switch (c.kind) {
    case Kind::Key: return std::string(Input::KeyName(static_cast<KeyCode>(c.code)));
    case Kind::PadButton: return std::string(PadButtonName(static_cast<PadButton>(c.code)));
    case Kind::PadAxis: return std::string(PadAxisName(static_cast<PadAxis>(c.code)));
    case Kind::None: break;
  }
  return {};
}

// The action's part decides which set of names is searched. An unknown name gives an empty
// control, which Fits then refuses.
Control FromStoredName(const Action& a, const std::string& name) {
  if (a.part == Part::PadButtons) {
    PadButton p = PadButtonFromName(name);
    return p == PadButton::Count ? Control{} : Control{Kind::PadButton, static_cast<int>(p)};
  }
  if (a.part == Part::PadStick || a.part == Part::PadTrigger) {
    PadAxis p = PadAxisFromName(name);
    return p == PadAxis::Count ? Control{} : Control{Kind::PadAxis, static_cast<int>(p)};
  }
  KeyCode k = Input::KeyFromName(name);
  return k == KeyCode::None ? Control{} : Control{Kind::Key, static_cast<int>(k)};
}

std::string Joined(const std::vector<Control>& controls) {
  std::string s;
  for (const Control& c : controls) s += (s.empty() ? "" : ", ") + StoredName(c);
  return s;
}

std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  // For " a b " the first kept index is 1 and the last is 3, so three characters remain: "a b".
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A stored list of names; false with `why` when an entry does not name a control the action takes.
bool ParseStored(const Action& a, const std::string& text, std::vector<Control>& out, std::string& why) {
  size_t from = 0;
  // The <= gives a trailing comma one more pass: after "a," from is 2, equal to the size, and the
  // empty entry is reported. Without a trailing comma, from ends one past the size and the loop
  // stops.
  while (from <= text.size()) {
    const size_t comma = std::min(text.find(',', from), text.size());
    const std::string name = Trimmed(text.substr(from, comma - from));
    from = comma + 1;
    if (name.empty()) {
      if (comma == text.size() && out.empty()) break;  // "" holds nothing
      why = "has an empty entry";
      return false;
    }
    const Control c = FromStoredName(a, name);
    if (!PlayerControls::Fits(a, c)) {
      why = "names no control this action takes (\"" + name + "\")";
      return false;
    }
    // Repeats are dropped before the count is checked, so a name listed twice uses one slot.
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  // Too many entries reject the whole text; it is not cut down to the slots available.
  if (out.size() > PlayerControls::SlotCount(a)) {
    why = "holds more than " + std::to_string(PlayerControls::SlotCount(a));
    return false;
  }
  return true;
}

// A value that is not finite becomes 1 before clamping, because std::clamp would hand a NaN
// straight back.
float Stepless(float v, float lo, float hi) { return std::clamp(std::isfinite(v) ? v : 1.0f, lo, hi); }

// The live table: the player's bindings with the tuning worked in. The stick's sensitivity
// and inversion are the flight's own (the menus read the same stick), applied where it steers.
Table WithTuning(Table t, const Tuning& tuning) {
  // The table comes in by value, so the stored one stays untuned. Working on it in place would
  // compound the tuning: a sensitivity of 2 would scale by 4 after the second bind.
  for (auto& a : t.axes) {
    // Triggers keep their shipped dead zone; the player's setting covers the stick axes.
    if (a.controller != PadAxis::Count && IsStick(a.controller)) a.dead = tuning.deadZone;
    if (a.mouse == InputBindings::MouseAxis::None) continue;
    a.sensitivity *= tuning.mouseSensitivity;
    // The player's inversion flips the shipped direction, so an axis already shipped inverted
    // turns back to normal.
    if (a.mouse == InputBindings::MouseAxis::Y && tuning.invertMouseY) a.invert = !a.invert;
  }
  return t;
}

void Bind() {
  if (InputBindings* b = Binder()) b->SetTable(WithTuning(S().table, S().tuning));
}

// A value equal to the shipped one has its key removed, so a setting left alone follows the
// shipped value on a later load. Booleans are stored as 1 or 0.
template <class T>
void StoreIfChanged(const std::string& key, T value, T shipped) {
  if (value == shipped) {
    PlayerPrefs::DeleteKey(key);
    return;
  }
  if constexpr (std::is_same_v<T, bool>) PlayerPrefs::SetInt(key, value ? 1 : 0);
  else PlayerPrefs::SetFloat(key, value);
}

void Store() {
  const State& s = S();
  for (Device d : {Device::Keyboard, Device::Gamepad})
    for (const Action& a : PlayerControls::Actions(d)) {
      const std::vector<Control> now = Controls(s.table, a);
      // The lists are compared in order, so the same two keys in exchanged slots count as a change
      // and are stored.
      if (now == Controls(s.shipped, a)) PlayerPrefs::DeleteKey(PlayerControls::StoreKey(a));
      else PlayerPrefs::SetString(PlayerControls::StoreKey(a), Joined(now));
    }
  StoreIfChanged(kInvertMouseY, s.tuning.invertMouseY, s.defaults.invertMouseY);
  StoreIfChanged(kInvertStickY, s.tuning.invertStickY, s.defaults.invertStickY);
  StoreIfChanged(kMouseSensitivity, s.tuning.mouseSensitivity, s.defaults.mouseSensitivity);
  StoreIfChanged(kStickSensitivity, s.tuning.stickSensitivity, s.defaults.stickSensitivity);
  StoreIfChanged(kDeadZone, s.tuning.deadZone, s.defaults.deadZone);
  PlayerPrefs::Save();
}

// The ending shared by the editing methods: live bindings first, then storage. Load calls Bind
// alone, since what it has just read needs no writing back.
void Commit() {
  Bind();
  Store();
}

std::string Words(std::string_view name) {
  std::string s(name);
  bool start = true;
  for (char& c : s) {
    // The cast to unsigned char matters because toupper is undefined for negative char values.
    if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    start = c == ' ';
  }
  return s;
}
}  // namespace

// The lists are static, so the addresses of their actions stay valid for the whole run. FindHolder
// returns such addresses and Swap compares them, so callers should pass actions taken from here,
// not copies. The keyboard splits an axis into two actions, one for each direction, where the pad
// has one.
const std::vector<Action>& PlayerControls::Actions(Device device) {
  static const std::vector<Action> keyboard = {
      {"Steer left", "Horizontal", Part::NegativeKeys},  {"Steer right", "Horizontal", Part::PositiveKeys},
      {"Dive", "Vertical", Part::NegativeKeys},          {"Climb", "Vertical", Part::PositiveKeys},
      {"Main weapon", "Fire1", Part::Keys},              {"Second weapon", "Fire2", Part::Keys},
      {"Menu select", "Fire3", Part::Keys},              {"Pause", "Start", Part::Keys},
      {"Back", "Cancel", Part::Keys},                    {"Next target", "CycleTarget", Part::Keys},
  };
  static const std::vector<Action> gamepad = {
      {"Steer", "Horizontal", Part::PadStick},
      {"Climb and dive", "Vertical", Part::PadStick},
      {"Main weapon", "Fire1", Part::PadButtons},
      {"Main weapon trigger", "RightTrigger", Part::PadTrigger},
      {"Second weapon", "Fire2", Part::PadButtons},
      {"Second weapon trigger", "LeftTrigger", Part::PadTrigger},
      {"Menu select", "Fire3", Part::PadButtons},
      {"Pause", "Start", Part::PadButtons},
      {"Back", "Cancel", Part::PadButtons},
      {"Next target", "CycleTarget", Part::PadButtons},
  };
  return device == Device::Keyboard ? keyboard : gamepad;
}

size_t PlayerControls::SlotCount(const Action& action) {
  // An axis binding has room for a single controller axis, so stick and trigger actions have one
  // slot.
  return action.part == Part::PadStick || action.part == Part::PadTrigger ? 1 : kSlots;
}

void PlayerControls::Load() {
  State& s = S();
  const InputBindings* binder = Binder();
  // The shipped table is taken from the binder, not from its live table, so changes bound earlier
  // are not mistaken for defaults.
  s.shipped = binder ? binder->shipped() : InputBindings::Defaults();
  s.table = s.shipped;
  s.defaults = Tuning{};
  for (const auto& a : s.shipped.axes)
    if (a.controller != PadAxis::Count && IsStick(a.controller)) {
      // The first stick axis found supplies the default dead zone for all sticks.
      s.defaults.deadZone = a.dead;
      break;
    }

  for (Device d : {Device::Keyboard, Device::Gamepad})
    for (const Action& a : Actions(d)) {
      const std::string key = StoreKey(a);
      if (!PlayerPrefs::HasKey(key)) continue;
      std::vector<Control> controls;
      // This reason stands for a value of the wrong type; ParseStored replaces it when it refuses
      // a text.
      std::string why = "must be a text of names separated by commas";
      // A key of another type reads as the default: a text no name can be.
      const std::string stored = PlayerPrefs::GetString(key, kNotText);
      if (stored != kNotText && ParseStored(a, stored, controls, why)) {
        // The stored list replaces the shipped one whole. A refused text affects its own action
        // alone, and the others still load.
        SetControls(s.table, a, controls);
        continue;
      }
      Debug::LogWarning("Stored controls: \"" + key + "\" " + why + "; kept the shipped binding");
    }

  // Starting from the defaults means a missing key leaves its setting as shipped.
  Tuning t = s.defaults;
  t.invertMouseY = PlayerPrefs::GetInt(kInvertMouseY, t.invertMouseY ? 1 : 0) != 0;
  t.invertStickY = PlayerPrefs::GetInt(kInvertStickY, t.invertStickY ? 1 : 0) != 0;
  t.mouseSensitivity = PlayerPrefs::GetFloat(kMouseSensitivity, t.mouseSensitivity);
  t.stickSensitivity = PlayerPrefs::GetFloat(kStickSensitivity, t.stickSensitivity);
  t.deadZone = PlayerPrefs::GetFloat(kDeadZone, t.deadZone);
  s.tuning = t;
  s.tuning.mouseSensitivity = Stepless(s.tuning.mouseSensitivity, kMinSensitivity, kMaxSensitivity);
  s.tuning.stickSensitivity = Stepless(s.tuning.stickSensitivity, kMinSensitivity, kMaxSensitivity);
  s.tuning.deadZone = std::clamp(s.tuning.deadZone, 0.0f, kMaxDeadZone);
  Bind();
}

const Tuning& PlayerControls::tuning() { return S().tuning; }

Control PlayerControls::Get(const Action& action, size_t slot) {
  const std::vector<Control> c = Controls(S().table, action);
  // Lists have no gaps, so a slot past the end is simply empty.
  return slot < c.size() ? c[slot] : Control{};
}

PlayerControls::Holder PlayerControls::FindHolder(Device device, const Control& control) {
  if (control.kind == Kind::None) return {};
  // One device is searched at a time, and the first action in list order that has the control
  // wins. An empty control has no holder.
  for (const Action& a : Actions(device)) {
    const std::vector<Control> c = Controls(S().table, a);
    for (size_t i = 0; i < c.size(); ++i)
      if (c[i] == control) return {&a, i};
  }
  return {};
}

bool PlayerControls::Fits(const Action& action, const Control& control) {
  switch (action.part) {
    case Part::Keys:
    case Part::PositiveKeys:
    case Part::NegativeKeys:
      // Codes from KeyCode::JoystickButton0 upwards are refused as keys; pad buttons are bound
      // through PadButton instead.
      return control.kind == Kind::Key && control.code > static_cast<int>(KeyCode::None) &&
             control.code < static_cast<int>(KeyCode::JoystickButton0);
    case Part::PadButtons:
      return control.kind == Kind::PadButton && control.code >= 0 && control.code < static_cast<int>(PadButton::Count);
    case Part::PadStick:
    case Part::PadTrigger: {
      if (control.kind != Kind::PadAxis || control.code < 0 || control.code >= static_cast<int>(PadAxis::Count)) return false;
      // The axis and the action must agree: LeftX fits a stick action and is refused for a
      // trigger, and a trigger axis the other way round.
      return IsStick(static_cast<PadAxis>(control.code)) == (action.part == Part::PadStick);
    }
  }
  return false;
}

// Puts a control in a slot without looking at other actions. A caller that wants it taken from its
// present holder finds that with FindHolder and uses Swap.
void PlayerControls::Assign(const Action& action, size_t slot, const Control& control) {
  if (!Fits(action, control)) return;
  State& s = S();
  std::vector<Control> c = Controls(s.table, action);
  // Removing the control first keeps it from standing twice in one action. With slots A, B,
  // assigning A to slot 1 leaves B, then appends A: B, A.
  c.erase(std::remove(c.begin(), c.end(), control), c.end());
  if (slot < c.size()) c[slot] = control;
  else c.push_back(control);
  if (c.size() > SlotCount(action)) c.resize(SlotCount(action));
  SetControls(s.table, action, c);
  Commit();
}

void PlayerControls::Swap(const Action& action, size_t slot, const Control& control, const Holder& holder) {
  // The holder may have been found some time ago, so it must still have the control in that slot;
  // otherwise nothing changes.
  if (!holder.action || !Fits(action, control) || Get(*holder.action, holder.slot) != control) return;
  State& s = S();
  const Control old = Get(action, slot);
  // Within one action the two slots trade places. An empty target slot leaves the order as it was,
  // since the list cannot hold a gap.
  if (holder.action == &action) {
    std::vector<Control> c = Controls(s.table, action);
    if (slot < c.size()) std::swap(c[slot], c[holder.slot]);
    SetControls(s.table, action, c);
    Commit();
    return;
  }
  std::vector<Control> mine = Controls(s.table, action);
  if (slot < mine.size()) mine[slot] = control;
  else mine.push_back(control);
  std::vector<Control> theirs = Controls(s.table, *holder.action);
  // The replaced control moves into the slot the new one came from: if this action has A and the
  // holder B, they end with B and A. With nothing to give back, the holder's entry is erased so
  // its list closes up.
  if (old.kind != Kind::None) theirs[holder.slot] = old;
  else theirs.erase(theirs.begin() + static_cast<std::ptrdiff_t>(holder.slot));
  SetControls(s.table, action, mine);
  // Both lists were read before either write. When the two actions are directions of one axis,
  // each write touches its own keys, so the second keeps the first.
  SetControls(s.table, *holder.action, theirs);
  Commit();
}

void PlayerControls::SetTuning(const Tuning& tuning) {
  Tuning t = tuning;
  t.mouseSensitivity = Stepless(t.mouseSensitivity, kMinSensitivity, kMaxSensitivity);
  t.stickSensitivity = Stepless(t.stickSensitivity, kMinSensitivity, kMaxSensitivity);
  t.deadZone = std::clamp(std::isfinite(t.deadZone) ? t.deadZone : S().defaults.deadZone, 0.0f, kMaxDeadZone);
  // Compared after clamping, so pushing a setting further past its limit neither rebinds nor
  // writes to storage.
  if (t == S().tuning) return;
  S().tuning = t;
  Commit();
}

void PlayerControls::RestoreDefaults(Device device) {
  State& s = S();
  // Copies the shipped controls back for this device's actions; the other device's parts of the
  // same bindings stay as the player set them.
  for (const Action& a : Actions(device)) SetControls(s.table, a, Controls(s.shipped, a));
  if (device == Device::Keyboard) {
    s.tuning.invertMouseY = s.defaults.invertMouseY;
    s.tuning.mouseSensitivity = s.defaults.mouseSensitivity;
  } else {
    // Stick tuning, dead zone included, goes with the gamepad, and mouse tuning with the keyboard.
    s.tuning.invertStickY = s.defaults.invertStickY;
    s.tuning.stickSensitivity = s.defaults.stickSensitivity;
    s.tuning.deadZone = s.defaults.deadZone;
  }
  Commit();
}

std::string PlayerControls::DisplayName(const Control& control) {
  switch (control.kind) {
    case Kind::None: return "None";
    case Kind::Key: {
      const KeyCode k = static_cast<KeyCode>(control.code);
      if (k == KeyCode::UpArrow || k == KeyCode::DownArrow || k == KeyCode::LeftArrow || k == KeyCode::RightArrow)
        return Words(Input::KeyName(k)) + " Arrow";
      return Words(Input::KeyName(k));
    }
    case Kind::PadButton: {
      const std::string name = Words(PadButtonName(static_cast<PadButton>(control.code)));
      // The first four letters are replaced and the rest kept, so "Dpad Up" would read "D-pad Up".
      return name.rfind("Dpad", 0) == 0 ? "D-pad" + name.substr(4) : name;
    }
    case Kind::PadAxis: {
      const PadAxis a = static_cast<PadAxis>(control.code);
      if (!IsStick(a)) return Words(PadAxisName(a));
      const std::string name = Words(PadAxisName(a));  // "Left X"
      // "Stick" goes in at the first space, turning "Left X" into "Left Stick X". The name of a
      // stick axis must therefore contain a space.
      return name.substr(0, name.find(' ')) + " Stick" + name.substr(name.find(' '));
    }
  }
  return {};
}

std::string PlayerControls::StoreKey(const Action& action) {
  std::string key = kPrefix + (IsPad(action.part) ? "Pad." : "Keys.") + action.binding;
  // The sign keeps the two directions of an axis apart: "Controls.Keys.Horizontal+" and
  // "Controls.Keys.Horizontal-", beside "Controls.Pad.Horizontal" for the stick. Changing this
  // format would orphan the controls players have already stored.
  if (action.part == Part::PositiveKeys) key += "+";
  if (action.part == Part::NegativeKeys) key += "-";
  return key;
}
