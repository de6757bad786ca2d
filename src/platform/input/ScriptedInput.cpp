#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Time.h"

using nlohmann::json;

namespace {
std::map<std::string, ScriptedInput::Extension>& Extensions() {
  static std::map<std::string, ScriptedInput::Extension> map;
  return map;
}

// Frame times accumulate in double; an event at 1.0 belongs to the frame stamped 0.99999.
constexpr double kSlack = 1e-6;

bool Require(const json& e, const char* field, json::value_t kind, std::string& error) {
  auto it = e.find(field);
  bool ok = it != e.end();
  if (ok) {
    if (kind == json::value_t::number_float)
      ok = it->is_number();
    else if (kind == json::value_t::boolean)
      ok = it->is_boolean();
    else if (kind == json::value_t::string)
      ok = it->is_string();
    else if (kind == json::value_t::array)
      ok = it->is_array();
    else if (kind == json::value_t::number_integer)
      ok = it->is_number_integer();
  }
  if (!ok) {
    const char* what = kind == json::value_t::boolean ? "true or false"
                       : kind == json::value_t::string ? "a string"
                       : kind == json::value_t::array ? "a list"
                       : kind == json::value_t::number_integer ? "a whole number"
                                                              : "a number";
    error = std::string("\"") + field + "\" must be " + what;
  }
  return ok;
}

bool Validate(const json& e, std::string& error) {
  using V = json::value_t;
  if (!e.is_object()) {
    error = "is not an object";
    return false;
  }
  if (!Require(e, "t", V::number_float, error) || !Require(e, "type", V::string, error)) return false;
  if (e["t"].get<double>() < 0) {
    error = "\"t\" must not be negative";
    return false;
  }
  const std::string type = e["type"];
  if (type == "axis") return Require(e, "name", V::string, error) && Require(e, "value", V::number_float, error);
  if (type == "button") return Require(e, "name", V::string, error) && Require(e, "down", V::boolean, error);
  if (type == "key") {
    if (!Require(e, "key", V::string, error) || !Require(e, "down", V::boolean, error)) return false;
    if (Input::KeyFromName(e["key"].get<std::string>()) == KeyCode::None) {
      error = "unknown key \"" + e["key"].get<std::string>() + "\"";
      return false;
    }
    return true;
  }
  if (type == "mouse_move") {
    if (!Require(e, "x", V::number_float, error) || !Require(e, "y", V::number_float, error)) return false;
    if (e.contains("dx") || e.contains("dy"))
      return Require(e, "dx", V::number_float, error) && Require(e, "dy", V::number_float, error);
    return true;
  }
  if (type == "mouse_delta" || type == "click" || type == "scroll")
    return Require(e, "x", V::number_float, error) && Require(e, "y", V::number_float, error);
  if (type == "pad_axis") {
    if (!Require(e, "axis", V::string, error) || !Require(e, "value", V::number_float, error)) return false;
    if (PadAxisFromName(e["axis"].get<std::string>()) == PadAxis::Count) {
      error = "unknown controller axis \"" + e["axis"].get<std::string>() + "\"";
      return false;
    }
    return true;
  }
  if (type == "pad_button") {
    if (!Require(e, "button", V::string, error) || !Require(e, "down", V::boolean, error)) return false;
    if (PadButtonFromName(e["button"].get<std::string>()) == PadButton::Count) {
      error = "unknown controller button \"" + e["button"].get<std::string>() + "\"";
      return false;
    }
    return true;
  }
  if (type == "joystick_axis") {
    if (!Require(e, "axis", V::number_integer, error) || !Require(e, "value", V::number_float, error)) return false;
    auto n = e["axis"].get<int64_t>();
    if (n < 1 || n > static_cast<int64_t>(kJoystickAxes)) {
      error = "\"axis\" must be a whole number from 1 to " + std::to_string(kJoystickAxes);
      return false;
    }
    return true;
  }
  if (type == "mouse_button") {
    if (!Require(e, "button", V::number_integer, error) || !Require(e, "down", V::boolean, error)) return false;
    int b = e["button"];
    if (b < 0 || b > 2) {
      error = "\"button\" must be 0, 1 or 2";
      return false;
    }
    return true;
  }
  if (type == "touch") {
    if (!Require(e, "id", V::number_integer, error) || !Require(e, "phase", V::string, error) ||
        !Require(e, "x", V::number_float, error) || !Require(e, "y", V::number_float, error))
      return false;
    const std::string p = e["phase"];
    if (p != "began" && p != "moved" && p != "stationary" && p != "ended" && p != "canceled") {
      error = "\"phase\" must be began, moved, stationary, ended or canceled";
      return false;
    }
    return true;
  }
  if (type == "acceleration")
    return Require(e, "x", V::number_float, error) && Require(e, "y", V::number_float, error) &&
           Require(e, "z", V::number_float, error);
  if (type == "joysticks") {
    if (!Require(e, "names", V::array, error)) return false;
    for (const auto& n : e["names"])
      if (!n.is_string()) {
        error = "\"names\" must hold strings";
        return false;
      }
    return true;
  }
  auto ext = Extensions().find(type);
  if (ext != Extensions().end()) return ext->second.validate(e, error);
  error = "unknown type \"" + type + "\"";
  return false;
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
  Extensions()[std::move(type)] = std::move(extension);
}

std::unique_ptr<ScriptedInput> ScriptedInput::Parse(const std::string& text, std::string& error) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "is not valid JSON";
    return nullptr;
  }
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
    error = "must be an object with an \"events\" list";
    return nullptr;
  }
  auto script = std::unique_ptr<ScriptedInput>(new ScriptedInput());
  size_t index = 0;
  for (const auto& e : doc["events"]) {
    std::string why;
    if (!Validate(e, why)) {
      error = "event " + std::to_string(index) + ": " + why;
      return nullptr;
    }
    script->events_.push_back({e["t"].get<double>(), std::make_shared<json>(e)});
    ++index;
  }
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
  for (int b : releaseNextFrame_) state.mouse[static_cast<size_t>(b)] = false;
  releaseNextFrame_.clear();
  while (next_ < events_.size() && events_[next_].t <= Time::timeAsDouble + kSlack) {
    Apply(*events_[next_].raw, state);
    ++next_;
  }
}

void ScriptedInput::Apply(const json& e, InputState& state) {
  const std::string& type = e["type"].get_ref<const std::string&>();
  if (type == "axis") {
    auto& a = state.AxisNamed(e["name"].get<std::string>());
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
    releaseNextFrame_.push_back(0);
  } else if (type == "touch") {
    int id = e["id"];
    Vector2 p{e["x"].get<float>(), e["y"].get<float>()};
    TouchPhase phase = PhaseFromName(e["phase"]);
    auto it = std::find_if(state.touches.begin(), state.touches.end(), [id](const Touch& t) { return t.fingerId == id; });
    if (it == state.touches.end()) {
      state.touches.push_back(Touch{id, p, {0, 0}, phase});
    } else {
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
    ext->second.apply(e);
  }
}
