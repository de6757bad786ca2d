/*
 * Plays a timed list of JSON events into the input state. Parse checks every event with Validate
 * before any is played, then sorts them by time. Poll hands those that are due to Apply, which
 * reads fields without checking them again and so relies on Validate. The two functions branch on
 * the same type names and must be changed together. Types they don't know go to handlers in a
 * shared table, filled through RegisterExtension.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/JsonFields.h"
#include "platform/core/Time.h"

using nlohmann::json;

namespace {
// The map is built on the first call, so a registration made while another file's static objects
// are being set up still finds it ready.
std::map<std::string, ScriptedInput::Extension>& Extensions() {
  static std::map<std::string, ScriptedInput::Extension> map;
  return map;
}

// Frame times accumulate in double; an event at 1.0 belongs to the frame stamped 0.99999.
constexpr double kSlack = 1e-6;

// What a device can report, with room to spare; anything beyond is a damaged script, and
// non-finite numbers would spread through the flight model.
constexpr double kMaxTime = 1e7;        // seconds, about four months
constexpr double kMaxPixels = 1e5;      // positions and motions on any screen
constexpr double kMaxAcceleration = 100;  // in g

// Throws JsonFields::Error at the first bad field, which Parse turns into its error text. A new
// event type needs a branch here and one in Apply.
void Validate(const JsonFields& f) {
  f.Number("t", 0, kMaxTime);
  const std::string type = f.Str("type");
  auto pixels = [&f](std::initializer_list<const char*> keys) {
    for (const char* k : keys) f.Number(k, -kMaxPixels, kMaxPixels);
  };
  if (type == "axis") {
    f.Str("name");
    f.Number("value", -1, 1);
  } else if (type == "button") {
    f.Str("name");
    f.Bool("down");
  } else if (type == "key") {
    const std::string key = f.Str("key");
    f.Bool("down");
    // Apply uses the looked-up key as an array index, so an unknown name has to be refused here.
    // Pad axes and pad buttons are checked for the same reason, as their Count would index past
    // the end.
    if (Input::KeyFromName(key) == KeyCode::None) f.Fail("key", "names no key (\"" + key + "\")");
  } else if (type == "mouse_move") {
    pixels({"x", "y"});
    // One of the two brings in the check of both, since Apply reads "dy" whenever "dx" is there.
    if (f.Has("dx") || f.Has("dy")) pixels({"dx", "dy"});
  } else if (type == "mouse_delta" || type == "click" || type == "scroll") {
    pixels({"x", "y"});
  } else if (type == "pad_axis") {
    const std::string axis = f.Str("axis");
    if (PadAxisFromName(axis) == PadAxis::Count) f.Fail("axis", "names no controller axis (\"" + axis + "\")");
    f.Number("value", -1, 1);
  } else if (type == "pad_button") {
    const std::string button = f.Str("button");
    if (PadButtonFromName(button) == PadButton::Count)
      f.Fail("button", "names no controller button (\"" + button + "\")");
    f.Bool("down");
  } else if (type == "joystick_axis") {
    // Scripts count from 1 to 28; Apply subtracts 1 to reach array indices 0 to 27.
    f.Int("axis", 1, static_cast<int>(kJoystickAxes));
    f.Number("value", -1, 1);
  } else if (type == "mouse_button") {
    f.Int("button", 0, 2);
    f.Bool("down");
  } else if (type == "touch") {
    f.Int("id", 0);
    const std::string p = f.Str("phase");
    // PhaseFromName reads any unknown word as stationary, so a misspelt phase has to be caught
    // here.
    if (p != "began" && p != "moved" && p != "stationary" && p != "ended" && p != "canceled")
      f.Fail("phase", "must be began, moved, stationary, ended or canceled");
    pixels({"x", "y"});
  } else if (type == "acceleration") {
    for (const char* k : {"x", "y", "z"}) f.Number(k, -kMaxAcceleration, kMaxAcceleration);
  } else if (type == "joysticks") {
    for (const auto& n : f.Array("names"))
      if (!n.is_string()) f.Fail("names", "must be a list of strings");
  } else if (auto ext = Extensions().find(type); ext != Extensions().end()) {
    // Extensions are looked up last, so one registered under a built-in type name is never
    // reached. Both of its functions must be set, because calling an empty std::function throws.
    ext->second.validate(f);
  } else {
    f.Fail("type", "names no event type (\"" + type + "\")");
  }
}

TouchPhase PhaseFromName(const std::string& p) {
  if (p == "began") return TouchPhase::Began;
  if (p == "moved") return TouchPhase::Moved;
  if (p == "ended") return TouchPhase::Ended;
  if (p == "canceled") return TouchPhase::Canceled;
  return TouchPhase::Stationary;
}
}  // namespace

void ScriptedInput::RegisterExtension(std::string type, Extension extension) {
  // A second registration of a type replaces the first. Register before parsing a script that uses
  // the type, or Validate refuses the script.
  Extensions()[std::move(type)] = std::move(extension);
}

std::unique_ptr<ScriptedInput> ScriptedInput::Parse(const std::string& text, std::string& error) {
  auto script = std::unique_ptr<ScriptedInput>(new ScriptedInput());
  try {
    // With exceptions turned off, broken JSON comes back as a discarded value, so the single catch
    // below is enough for syntax and field errors alike.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw JsonFields::Error("is not valid JSON");
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
      throw JsonFields::Error("must be an object with an \"events\" list");
    size_t index = 0;
    for (const auto& e : doc["events"]) {
      // Events are counted from 0 in file order, before sorting, so an error in the third one
      // names "event 2".
      const JsonFields fields(e, "event " + std::to_string(index));
      Validate(fields);
      // Each event is copied, since the parsed document is gone when Parse returns. The shared
      // pointer also lets the header get by with a forward declaration of json.
      script->events_.push_back({e["t"].get<double>(), std::make_shared<json>(e)});
      ++index;
    }
  } catch (const JsonFields::Error& e) {
    error = e.what();
    return nullptr;
  }
  // The sort is stable, so events with equal times play in file order: a key's down and up both at
  // 1.0 are applied as written.
  std::stable_sort(script->events_.begin(), script->events_.end(),
                   [](const Timed& a, const Timed& b) { return a.t < b.t; });
  return script;
}

std::unique_ptr<ScriptedInput> ScriptedInput::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot be read";
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), error);
}

void ScriptedInput::Poll(InputState& state) {
  // Releases come before new events, so a click shows as pressed for exactly one Poll, and a
  // "mouse_button" press due in this frame is not undone by an earlier click.
  for (int b : releaseNextFrame_) state.mouse[static_cast<size_t>(b)] = false;
  releaseNextFrame_.clear();
  // A slow frame applies everything that has come due since the last one. With the slack, an event
  // at 1.0 plays in a frame stamped 0.9999995, because the limit is then 1.0000005.
  while (next_ < events_.size() && events_[next_].t <= Time::timeAsDouble + kSlack) {
    Apply(*events_[next_].raw, state);
    ++next_;
  }
}

void ScriptedInput::Apply(const json& e, InputState& state) {
  const std::string& type = e["type"].get_ref<const std::string&>();
  if (type == "axis") {
    auto& a = state.AxisNamed(e["name"].get<std::string>());
    // Both values are set, so the smoothed and the unsmoothed reading agree at once.
    a.raw = a.value = e["value"].get<float>();
    a.scripted = true;
  } else if (type == "button") {
    auto& b = state.ButtonNamed(e["name"].get<std::string>());
    b.down = e["down"].get<bool>();
    b.scripted = true;
  } else if (type == "key") {
    state.keys[static_cast<size_t>(Input::KeyFromName(e["key"].get<std::string>()))] = e["down"].get<bool>();
  } else if (type == "mouse_move") {
    Vector2 p{e["x"].get<float>(), e["y"].get<float>()};
    // The motion is worked out before the position is replaced: from (600, 300) to (640, 360) it
    // is (40, 60). It is added to the delta, so several moves in one frame sum up.
    state.mouseDelta += e.contains("dx") ? Vector2{e["dx"].get<float>(), e["dy"].get<float>()} : p - state.mousePosition;
    state.mousePosition = p;
  } else if (type == "mouse_delta") {
    Vector2 d{e["x"].get<float>(), e["y"].get<float>()};
    state.mouseDelta += d;
    state.mousePosition += d;
  } else if (type == "scroll") {
    state.scrollDelta += Vector2{e["x"].get<float>(), e["y"].get<float>()};
  } else if (type == "mouse_button") {
    state.mouse[static_cast<size_t>(e["button"].get<int>())] = e["down"].get<bool>();
  } else if (type == "click") {
    Vector2 p{e["x"].get<float>(), e["y"].get<float>()};
    state.mouseDelta += p - state.mousePosition;
    state.mousePosition = p;
    state.mouse[0] = true;
    // Poll lets the button go at its next call; a script needs no release event for a click.
    releaseNextFrame_.push_back(0);
  } else if (type == "touch") {
    int id = e["id"];
    Vector2 p{e["x"].get<float>(), e["y"].get<float>()};
    TouchPhase phase = PhaseFromName(e["phase"]);
    // A finger is matched by its id. An unknown id adds a touch with no motion, whatever its phase
    // says.
    auto it = std::find_if(state.touches.begin(), state.touches.end(), [id](const Touch& t) { return t.fingerId == id; });
    if (it == state.touches.end()) {
      state.touches.push_back(Touch{id, p, {0, 0}, phase});
    } else {
      // Must precede the new position, or the motion would be zero. Going from (100, 80) to (110,
      // 85) gives (10, 5).
      it->deltaPosition = p - it->position;
      it->position = p;
      it->phase = phase;
    }
  } else if (type == "acceleration") {
    state.acceleration = {e["x"].get<float>(), e["y"].get<float>(), e["z"].get<float>()};
  } else if (type == "joysticks") {
    state.joystickNames = e["names"].get<std::vector<std::string>>();
  } else if (type == "pad_axis") {
    state.padAxes[static_cast<size_t>(PadAxisFromName(e["axis"].get<std::string>()))] = e["value"].get<float>();
  } else if (type == "pad_button") {
    state.padButtons[static_cast<size_t>(PadButtonFromName(e["button"].get<std::string>()))] = e["down"].get<bool>();
  } else if (type == "joystick_axis") {
    state.joystickAxes[static_cast<size_t>(e["axis"].get<int>() - 1)] = e["value"].get<float>();
  } else if (auto ext = Extensions().find(type); ext != Extensions().end()) {
    // A handler gets the event but not the InputState, so it has to keep its effect elsewhere.
    ext->second.apply(e);
  }
}
