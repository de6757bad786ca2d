/*
 * Turns a live session into an input script by comparing the input state with a copy kept from the
 * frame before. Poll writes each difference it looks for as one JSON event, stamped with the
 * frame's time, and keeps the events in memory. Script joins them into one document, and the
 * destructor writes that document to the file Open has already created. Poll must run after the
 * devices whose changes it is to catch, and a replay gives the same state only if ScriptedInput
 * reads the same field names.
 */
#include "platform/input/InputRecorder.h"

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace {
// Ordered, so that every event reads "t" and "type" first.
using json = nlohmann::ordered_json;

const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  return "stationary";
}

// The pointer leads into the given list, so it holds only until that list changes. Poll uses it
// before it overwrites last_.
const Touch* FindTouch(const std::vector<Touch>& touches, int id) {
  for (const auto& t : touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}
}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::string& path, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot be written";
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not reach it; Open stays the one way to
  // get a recorder, with its file already open.
  auto recorder = std::unique_ptr<InputRecorder>(new InputRecorder());
  recorder->out_ = std::move(out);
  recorder->path_ = path;
  recorder->events_.reserve(1024);
  return recorder;
}

InputRecorder::~InputRecorder() {
  // Nothing reaches the file before this point, so it stays empty during the run. The stream is
  // tested after close, because buffered text may fail to reach the disk as late as that.
  out_ << Script();
  out_.close();
  if (!out_) Debug::LogError("input recording '" + path_ + "' could not be written");
}

std::string InputRecorder::Script() const {
  std::string s = "{\"events\": [";
  // The comma goes before every event but the first, so none trails the last one. With no events
  // the result is an empty list, which is still valid JSON.
  for (size_t i = 0; i < events_.size(); ++i) s += (i ? ",\n  " : "\n  ") + events_[i];
  return s + "\n]}\n";
}

void InputRecorder::Poll(InputState& state) {
  const double t = Time::timeAsDouble;
  auto add = [&](const char* type, const json& fields) {
    // The ordered object keeps "t" and "type" in front, since update appends keys that are new to
    // it.
    json e = {{"t", t}, {"type", type}};
    e.update(fields);
    events_.push_back(e.dump());
  };

  for (size_t k = 1; k < state.keys.size(); ++k)
    if (state.keys[k] != last_.keys[k])
      add("key", {{"key", Input::KeyName(static_cast<KeyCode>(k))}, {"down", static_cast<bool>(state.keys[k])}});
  for (size_t b = 0; b < state.mouse.size(); ++b)
    if (state.mouse[b] != last_.mouse[b]) add("mouse_button", {{"button", b}, {"down", static_cast<bool>(state.mouse[b])}});
  // A locked cursor can report motion while its position stands still, so a non-zero delta is
  // enough. Both are written, and on replay "dx" and "dy" take the place of the distance between
  // positions.
  if (state.mousePosition != last_.mousePosition || state.mouseDelta != Vector2{0, 0})
    add("mouse_move", {{"x", state.mousePosition.x}, {"y", state.mousePosition.y},
                       {"dx", state.mouseDelta.x}, {"dy", state.mouseDelta.y}});
  if (state.scrollDelta != Vector2{0, 0}) add("scroll", {{"x", state.scrollDelta.x}, {"y", state.scrollDelta.y}});
  for (const Touch& touch : state.touches) {
    const Touch* before = FindTouch(last_.touches, touch.fingerId);
    // A resting finger is left out: on replay InputState::BeginFrame keeps it in the list as
    // stationary without an event.
    if (touch.phase != TouchPhase::Stationary || !before || before->position != touch.position)
      add("touch", {{"id", touch.fingerId}, {"phase", PhaseName(touch.phase)},
                    {"x", touch.position.x}, {"y", touch.position.y}});
  }
  const Vector3& a = state.acceleration;
  const Vector3& la = last_.acceleration;
  if (a.x != la.x || a.y != la.y || a.z != la.z) add("acceleration", {{"x", a.x}, {"y", a.y}, {"z", a.z}});
  if (state.joystickNames != last_.joystickNames) add("joysticks", {{"names", state.joystickNames}});
  for (size_t i = 0; i < kPadAxes; ++i)
    if (state.padAxes[i] != last_.padAxes[i])
      add("pad_axis", {{"axis", PadAxisName(static_cast<PadAxis>(i))}, {"value", state.padAxes[i]}});
  for (size_t i = 0; i < kPadButtons; ++i)
    if (state.padButtons[i] != last_.padButtons[i])
      add("pad_button", {{"button", PadButtonName(static_cast<PadButton>(i))}, {"down", static_cast<bool>(state.padButtons[i])}});
  // Scripts count joystick axes from 1, so index 4 is written as axis 5 and ScriptedInput takes
  // the 1 off again.
  for (size_t i = 0; i < kJoystickAxes; ++i)
    if (state.joystickAxes[i] != last_.joystickAxes[i]) add("joystick_axis", {{"axis", i + 1}, {"value", state.joystickAxes[i]}});

  // Values a script set outright; the bindings make the rest again on replay.
  for (const auto& axis : state.axes) {
    if (!axis.scripted) continue;
    const InputState::Axis* before = last_.FindAxis(axis.name);
    // The first scripted frame is noted even if the value did not change, because the event also
    // takes the axis away from the bindings on replay.
    if (!before || !before->scripted || before->value != axis.value) add("axis", {{"name", axis.name}, {"value", axis.value}});
  }
  for (const auto& button : state.buttons) {
    if (!button.scripted) continue;
    const InputState::Button* before = last_.FindButton(button.name);
    if (!before || !before->scripted || before->down != button.down) add("button", {{"name", button.name}, {"down", button.down}});
  }

  // Must come last, as all comparisons above read the old copy. The first frame is compared with a
  // default InputState, so a key already held then is recorded as pressed.
  last_ = state;
}
