/*
 * Turns keys, mouse, controller and joystick readings into named virtual axes and buttons,
 * following a table of bindings. The table is either the built-in one or read from a JSON file,
 * where the first error rejects the whole file. Each Poll reads the device values already in the
 * InputState and writes the results back under their names, so the devices must be updated before
 * it. The ramp of key-driven axes and the remembered entry positions persist between polls in
 * vectors parallel to the table, which is why replacing the table resets them.
 */
#include "platform/input/InputBindings.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/math/Maths.h"

// Ordered, so that bindings keep the order of the file.
using json = nlohmann::ordered_json;

namespace {
using AxisBinding = InputBindings::AxisBinding;
using ButtonBinding = InputBindings::ButtonBinding;

size_t Index(KeyCode k) { return static_cast<size_t>(k); }

// Keeps the larger in magnitude of the two; ties keep the first.
void Larger(float& current, float candidate) {
  // The sign survives: 0.4 against -0.9 gives -0.9. A NaN candidate compares false and changes
  // nothing.
  if (std::fabs(candidate) > std::fabs(current)) current = candidate;
}

// Rescales what lies beyond the dead zone so that the output starts from 0 at its edge instead of
// jumping. With dead 0.19, an input of -0.595 gives (0.595 - 0.19) / 0.81 = 0.5, returned as -0.5.
// dead must be below 1, or the division fails.
float DeadZone(float v, float dead) {
  float m = std::fabs(v);
  if (m < dead) return 0;
  return std::copysign(std::min(1.0f, (m - dead) / (1 - dead)), v);
}

// With sensitivity and gravity at 3, a held key takes the axis from 0 to full once deltaTime has
// added up to a third, and release takes as long. The dead zone applies to the controller part
// alone.
AxisBinding KeyAxis(std::string name, std::vector<KeyCode> positive, std::vector<KeyCode> negative, PadAxis pad) {
  AxisBinding a;
  a.name = std::move(name);
  a.positive = std::move(positive);
  a.negative = std::move(negative);
  a.controller = pad;
  a.dead = 0.19f;
  a.sensitivity = 3;
  a.gravity = 3;
  a.snap = true;
  return a;
}

// Here sensitivity is a plain scale on the mouse movement: a delta of 25 gives 2.5, with no clamp.
AxisBinding MouseAxisBinding(std::string name, InputBindings::MouseAxis m) {
  AxisBinding a;
  a.name = std::move(name);
  a.mouse = m;
  a.sensitivity = 0.1f;
  return a;
}

// Without keys or mouse the value comes from the controller alone, and the other settings keep the
// defaults of AxisBinding.
AxisBinding TriggerAxis(std::string name, PadAxis pad) {
  AxisBinding a;
  a.name = std::move(name);
  a.controller = pad;
  return a;
}

// Reading the file: each reader names the key it looks at in `error` when it fails.
struct Reader {
  // Refers to the caller's string, which must outlive the reader.
  std::string& error;

  // Always returns false, so that a check can report and leave in one statement. The message reads
  // like "axes.Horizontal.snap must be true or false".
  bool Fail(const std::string& key, const std::string& what) {
    error = key + " " + what;
    return false;
  }

  // Appends as it goes, so a failure can leave out partly filled; Parse then drops the whole
  // table.
  bool Keys(const json& v, const std::string& key, std::vector<KeyCode>& out) {
    if (!v.is_array()) return Fail(key, "must be a list of key names");
    for (size_t i = 0; i < v.size(); ++i) {
      const std::string at = key + "[" + std::to_string(i) + "]";
      if (!v[i].is_string()) return Fail(at, "must be a key name");
      KeyCode k = Input::KeyFromName(v[i].get<std::string>());
      if (k == KeyCode::None) return Fail(at, "names no key (\"" + v[i].get<std::string>() + "\")");
      out.push_back(k);
    }
    return true;
  }

  // Zero is allowed: a gravity of 0 leaves the key value where it was on release.
  bool Number(const json& v, const std::string& key, float& out) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
      return Fail(key, "must be a number, 0 or more");
    out = v.get<float>();
    return true;
  }

  // 1 is excluded because DeadZone divides by 1 - dead.
  bool Fraction(const json& v, const std::string& key, float& out) {
    if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() < 1))
      return Fail(key, "must be a number from 0 up to, not including, 1");
    out = v.get<float>();
    return true;
  }

  bool Bool(const json& v, const std::string& key, bool& out) {
    if (!v.is_boolean()) return Fail(key, "must be true or false");
    out = v.get<bool>();
    return true;
  }

  // Fields absent from the file keep the defaults of AxisBinding. An unknown field is an error, so
  // a misspelt one is reported rather than silently ignored.
  bool Axis(const std::string& name, const json& fields, AxisBinding& a) {
    const std::string base = "axes." + name;
    if (!fields.is_object()) return Fail(base, "must be an object");
    a.name = name;
    for (const auto& [field, v] : fields.items()) {
      const std::string key = (base + '.').append(field);
      bool ok = true;
      if (field == "positive") {
        ok = Keys(v, key, a.positive);
      } else if (field == "negative") {
        ok = Keys(v, key, a.negative);
      } else if (field == "mouse") {
        // A JSON value of another type compares unequal to the text, so no type test is needed
        // first.
        if (v == "x")
          a.mouse = InputBindings::MouseAxis::X;
        else if (v == "y")
          a.mouse = InputBindings::MouseAxis::Y;
        else
          ok = Fail(key, "must be \"x\" or \"y\"");
      } else if (field == "controller") {
        // Count stands for no axis, so a value that is not a string and an unknown name fail in
        // the same way.
        a.controller = v.is_string() ? PadAxisFromName(v.get<std::string>()) : PadAxis::Count;
        if (a.controller == PadAxis::Count)
          ok = Fail(key, "must name a controller axis (left x, left y, right x, right y, left trigger, right trigger)");
      } else if (field == "dead") {
        ok = Fraction(v, key, a.dead);
      } else if (field == "sensitivity") {
        ok = Number(v, key, a.sensitivity);
      } else if (field == "gravity") {
        ok = Number(v, key, a.gravity);
      } else if (field == "snap") {
        ok = Bool(v, key, a.snap);
      } else if (field == "invert") {
        ok = Bool(v, key, a.invert);
      } else {
        ok = Fail(key, "is not an axis field (positive, negative, mouse, controller, dead, sensitivity, gravity, snap, invert)");
      }
      if (!ok) return false;
    }
    return true;
  }

  bool Button(const std::string& name, const json& fields, ButtonBinding& b) {
    const std::string base = "buttons." + name;
    if (!fields.is_object()) return Fail(base, "must be an object");
    b.name = name;
    for (const auto& [field, v] : fields.items()) {
      const std::string key = (base + '.').append(field);
      if (field == "keys") {
        if (!Keys(v, key, b.keys)) return false;
      } else if (field == "mouse") {
        if (!v.is_array()) return Fail(key, "must be a list of mouse buttons (0 left, 1 right, 2 middle)");
        for (size_t i = 0; i < v.size(); ++i) {
          // The type is tested before the value is read, and the range before narrowing to int, so
          // 4294967296 is refused rather than wrapping to 0. Poll uses the number as an index
          // without another check.
          if (!v[i].is_number_integer() || v[i].get<int64_t>() < 0 || v[i].get<int64_t>() > 2)
            return Fail(key + "[" + std::to_string(i) + "]", "must be 0, 1 or 2");
          b.mouse.push_back(v[i].get<int>());
        }
      } else if (field == "controller") {
        if (!v.is_array()) return Fail(key, "must be a list of controller buttons");
        for (size_t i = 0; i < v.size(); ++i) {
          // Count must not reach the list, since Poll indexes padButtons with each entry.
          PadButton p = v[i].is_string() ? PadButtonFromName(v[i].get<std::string>()) : PadButton::Count;
          if (p == PadButton::Count)
            return Fail(key + "[" + std::to_string(i) + "]",
                        "must name a controller button (a, b, x, y, back, guide, start, left stick, right stick, "
                        "left shoulder, right shoulder, dpad up, dpad down, dpad left, dpad right)");
          b.controller.push_back(p);
        }
      } else {
        return Fail(key, "is not a button field (keys, mouse, controller)");
      }
    }
    return true;
  }
};
}  // namespace

// Load returns this table whole when the file fails; it is not merged with what the file held.
InputBindings::Table InputBindings::Defaults() {
  using K = KeyCode;
  Table t;
  t.axes = {
      KeyAxis("Horizontal", {K::D, K::RightArrow}, {K::A, K::LeftArrow}, PadAxis::LeftX),
      // Positive is down, as the stick reports it: menus step down on it and the gamepad
      // steering flips it for pitch, so W, the up arrow and the stick pushed up agree.
      KeyAxis("Vertical", {K::S, K::DownArrow}, {K::W, K::UpArrow}, PadAxis::LeftY),
      MouseAxisBinding("Mouse X", MouseAxis::X),
      MouseAxisBinding("Mouse Y", MouseAxis::Y),
      TriggerAxis("RightTrigger", PadAxis::RightTrigger),
      TriggerAxis("LeftTrigger", PadAxis::LeftTrigger),
  };
  // Each entry gives the name, keys, mouse buttons and controller buttons; any one of them held is
  // enough.
  t.buttons = {
      {"Fire1", {K::LeftControl}, {0}, {PadButton::A, PadButton::RightShoulder}},
      {"Fire2", {K::LeftAlt}, {1}, {PadButton::B, PadButton::LeftShoulder}},
      {"Fire3", {K::LeftShift}, {2}, {PadButton::X}},
      // The pause keys (Escape) are read as keys; "Start" is the controller's own.
      {"Start", {}, {}, {PadButton::Start}},
      // Backs out of a dialog: Escape, or the controller's back button.
      {"Cancel", {K::Escape}, {}, {PadButton::Back}},
      // Moves the lock to another enemy ahead.
      {"CycleTarget", {K::Tab, K::E}, {}, {PadButton::Y}},
  };
  return t;
}

// Gives a complete table or nothing, with the reason in error. A section left out stays empty
// rather than taking the defaults, so "{}" parses to a table without bindings.
std::optional<InputBindings::Table> InputBindings::Parse(const std::string& text, std::string& error) {
  // The last argument turns exceptions off: bad text yields a discarded value, tested next.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "is not valid JSON";
    return std::nullopt;
  }
  Reader r{error};
  if (!doc.is_object()) {
    r.Fail("the file", "must be an object with \"axes\" and \"buttons\"");
    return std::nullopt;
  }
  Table t;
  for (const auto& [section, v] : doc.items()) {
    if (section != "axes" && section != "buttons") {
      r.Fail(section, "is not a section (axes, buttons)");
      return std::nullopt;
    }
    if (!v.is_object()) {
      r.Fail(section, "must be an object of bindings by name");
      return std::nullopt;
    }
    for (const auto& [name, fields] : v.items()) {
      // The entry is added first and filled in place; if reading it fails, it goes away with the
      // local table.
      bool ok = section == "axes" ? r.Axis(name, fields, t.axes.emplace_back())
                                  : r.Button(name, fields, t.buttons.emplace_back());
      if (!ok) return std::nullopt;
    }
  }
  return t;
}

InputBindings::Table InputBindings::Load(const std::string& path) {
  std::ifstream in(path);
  // Stands as the reason only if the file does not open; otherwise Parse replaces it when it
  // fails.
  std::string why = "cannot be read";
  if (in) {
    std::stringstream ss;
    ss << in.rdbuf();
    if (auto t = Parse(ss.str(), why)) return *t;
  }
  Debug::LogError("input bindings '" + path + "': " + why + "; using the built-in bindings");
  return Defaults();
}

// Members are initialised in the order the class declares them, so shipped_ must copy the
// parameter before table_ moves from it, and table_ must precede the vectors sized from it.
// SIZE_MAX marks a position not yet known.
InputBindings::InputBindings(Table table)
    : shipped_(table),
      table_(std::move(table)),
      keyValues_(table_.axes.size(), 0.0f),
      axisSlots_(table_.axes.size(), SIZE_MAX),
      rawAxisSlots_(kJoystickAxes, SIZE_MAX),
      buttonSlots_(table_.buttons.size(), SIZE_MAX) {
  rawAxisNames_.reserve(kJoystickAxes);
  // Names count from 1, so index 0 is "Axis 1". Building them once spares Poll the string work
  // every frame.
  for (size_t n = 1; n <= kJoystickAxes; ++n) rawAxisNames_.push_back("Axis " + std::to_string(n));
}

// Positions and ramps belong to the old table's order, so they start afresh and a held key ramps
// up from 0 again. The raw joystick positions do not depend on the table and stay, as does
// shipped_.
void InputBindings::SetTable(Table table) {
  table_ = std::move(table);
  keyValues_.assign(table_.axes.size(), 0.0f);
  axisSlots_.assign(table_.axes.size(), SIZE_MAX);
  buttonSlots_.assign(table_.buttons.size(), SIZE_MAX);
}

namespace {
// The state's entry of that name, found where it was last time when it is still there (the
// lists only grow, so the first of a name stays first); else looked up, and made when new.
template <class Entry>
Entry& Slotted(InputState& state, std::vector<Entry>& list, Entry& (InputState::*named)(std::string_view),
               size_t& slot, std::string_view name) {
  // SIZE_MAX fails the bound, which sends the first poll to the lookup. The name test catches a
  // position that no longer fits.
  if (slot < list.size() && list[slot].name == name) return list[slot];
  Entry& e = (state.*named)(name);
  // An index is kept rather than a pointer because growth of the vector can move its entries. This
  // needs the lookup to return a reference into this same list.
  slot = static_cast<size_t>(&e - list.data());
  return e;
}
}  // namespace

// References into the state are taken afresh for each binding, since making a new entry may move
// the others.
void InputBindings::Poll(InputState& state) {
  const float dt = Time::deltaTime;
  for (size_t i = 0; i < table_.axes.size(); ++i) {
    const AxisBinding& b = table_.axes[i];
    InputState::Axis& axis = Slotted(state, state.axes, &InputState::AxisNamed, axisSlots_[i], b.name);
    // A scripted axis keeps the values set on it, and its key ramp pauses too.
    if (axis.scripted) continue;

    // Each direction counts once however many of its keys are held: D with the right arrow gives
    // 1, and adding A gives 0.
    float target = 0;
    for (KeyCode k : b.positive)
      if (state.keys[Index(k)]) {
        target += 1;
        break;
      }
    for (KeyCode k : b.negative)
      if (state.keys[Index(k)]) {
        target -= 1;
        break;
      }
    float& keyValue = keyValues_[i];
    if (target != 0) {
      // On a reversal, snap drops the old value so the axis answers at once: from 0.6 with target
      // -1, sensitivity 3 and dt 0.02, it goes to 0 and then -0.06, not 0.54.
      if (b.snap && keyValue * target < 0) keyValue = 0;
      keyValue = Mathf::MoveTowards(keyValue, target, b.sensitivity * dt);
    } else {
      // Also taken when opposite keys cancel out, so the axis then drifts back to 0.
      keyValue = Mathf::MoveTowards(keyValue, 0, b.gravity * dt);
    }

    float raw = target;
    float value = keyValue;
    if (b.controller != PadAxis::Count) {
      float pad = DeadZone(state.padAxes[static_cast<size_t>(b.controller)], b.dead);
      // Sources compete by size and are not summed: a key ramp at 0.3 with the stick at -0.8 gives
      // a value of -0.8, while raw keeps the key's full 1.
      Larger(raw, pad);
      Larger(value, pad);
    }
    if (b.mouse != MouseAxis::None) {
      // Not multiplied by dt, unlike the key ramp, because the delta is already the movement of a
      // frame.
      float m = (b.mouse == MouseAxis::X ? state.mouseDelta.x : state.mouseDelta.y) * b.sensitivity;
      Larger(raw, m);
      Larger(value, m);
    }
    // Inverted last, so every source is flipped alike, while keyValues_ keeps the unflipped sign
    // that the snap test compares with target.
    axis.raw = b.invert ? -raw : raw;
    axis.value = b.invert ? -value : value;
  }

  // Runs after the table's axes, so a binding named like one of these, such as "Axis 3", shares
  // the entry and ends with the joystick's value.
  for (size_t n = 0; n < kJoystickAxes; ++n) {
    InputState::Axis& axis = Slotted(state, state.axes, &InputState::AxisNamed, rawAxisSlots_[n], rawAxisNames_[n]);
    if (!axis.scripted) axis.raw = axis.value = state.joystickAxes[n];
  }

  for (size_t i = 0; i < table_.buttons.size(); ++i) {
    const ButtonBinding& b = table_.buttons[i];
    InputState::Button& button = Slotted(state, state.buttons, &InputState::ButtonNamed, buttonSlots_[i], b.name);
    if (button.scripted) continue;
    bool down = false;
    for (KeyCode k : b.keys) down = down || state.keys[Index(k)];
    for (int m : b.mouse) down = down || state.mouse[static_cast<size_t>(m)];
    for (PadButton p : b.controller) down = down || state.padButtons[static_cast<size_t>(p)];
    // Writes only down. The edge queries compare it with wasDown, which must already hold the
    // previous frame's state.
    button.down = down;
  }
}
