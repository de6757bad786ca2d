// An input device that plays a timed script, the harness's --input file:
//
//   {"events": [
//     {"t": 0.0, "type": "joysticks", "names": ["Pad"]},
//     {"t": 0.5, "type": "axis", "name": "Horizontal", "value": 1.0},
//     {"t": 1.0, "type": "button", "name": "Fire1", "down": true},
//     {"t": 1.0, "type": "key", "key": "space", "down": true},
//     {"t": 1.2, "type": "mouse_move", "x": 640, "y": 360},
//     {"t": 1.2, "type": "mouse_delta", "x": 4, "y": 0},
//     {"t": 1.3, "type": "mouse_button", "button": 0, "down": true},
//     {"t": 1.5, "type": "click", "x": 640, "y": 360},
//     {"t": 2.0, "type": "touch", "id": 0, "phase": "began", "x": 100, "y": 80},
//     {"t": 2.5, "type": "acceleration", "x": 0.2, "y": 0, "z": -1},
//     {"t": 3.0, "type": "pad_axis", "axis": "left x", "value": -0.5},
//     {"t": 3.0, "type": "pad_button", "button": "start", "down": true},
//     {"t": 3.5, "type": "joystick_axis", "axis": 5, "value": 0.25}
//   ]}
//
// Numbers must be finite and within what a device reports: times 0..1e7 s, axis values
// -1..1, pixels within +-1e5, acceleration within +-100 g; a script that breaks this is
// refused as a whole, with one line naming the event and field.
//
// Each event applies at the start of the first frame whose time has reached "t". Axis
// values hold until the next axis event; a click presses now and releases a frame later.
// Positions are pixels from the bottom left of the view. "axis" and "button" set a virtual
// axis or button outright (the bindings then leave it alone); keys, mouse, "pad_axis" and
// "pad_button" (the game controller) and "joystick_axis" ("Axis 1".."Axis 28") go through
// the bindings like a real device. "mouse_move" may carry "dx" and "dy", the motion to
// report instead of the distance from the last position (a locked cursor moves without
// changing position).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/input/InputSystem.h"

class JsonFields;

class ScriptedInput : public InputDevice {
 public:
  // A handler for event types the core does not know (the simulated headset adds its own).
  // `validate` reads the event's fields, which throw on the first malformed one.
  struct Extension {
    std::function<void(const JsonFields& event)> validate;
    std::function<void(const nlohmann::json& event)> apply;
  };
  static void RegisterExtension(std::string type, Extension extension);

  // Parses a script; on failure returns nothing and sets `error` to one line naming the
  // event and field that are wrong.
  static std::unique_ptr<ScriptedInput> Parse(const std::string& text, std::string& error);
  static std::unique_ptr<ScriptedInput> Load(const std::string& path, std::string& error);

  void Poll(InputState& state) override;
  size_t remaining() const { return events_.size() - next_; }

 private:
  struct Timed {
    double t;
    std::shared_ptr<nlohmann::json> raw;
  };
  void Apply(const nlohmann::json& e, InputState& state);

  std::vector<Timed> events_;
  size_t next_ = 0;
  std::vector<int> releaseNextFrame_;
};
