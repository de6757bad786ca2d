// The binder: turns keys, mouse motion and controller input into the game's virtual axes and
// buttons ("Horizontal", "Fire1", ...), as assets/input.json describes them, plus the raw
// diagnostic axes "Axis 1".."Axis 28" of the first joystick. Runs after every device polled.
//
//   {"axes": {"Horizontal": {"positive": ["d", "right"], "negative": ["a", "left"],
//                            "controller": "left x", "dead": 0.19, "sensitivity": 3,
//                            "gravity": 3, "snap": true, "invert": false},
//             "Mouse X": {"mouse": "x", "sensitivity": 0.1}},
//    "buttons": {"Fire1": {"keys": ["left ctrl"], "mouse": [0], "controller": ["a"]}}}
//
// Every field of a binding may be left out and then takes the default given below. An axis
// fed by several sources reports the one with the largest magnitude.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputSystem.h"

class InputBindings : public InputDevice {
 public:
  enum class MouseAxis { None, X, Y };

  struct AxisBinding {
    std::string name;
    std::vector<KeyCode> positive;        // "positive": keys that drive the value to +1
    std::vector<KeyCode> negative;        // "negative": keys that drive it to -1
    MouseAxis mouse = MouseAxis::None;    // "mouse": "x" or "y", this frame's motion in pixels
    PadAxis controller = PadAxis::Count;  // "controller": a pad axis, read directly; Count = none
    float dead = 0;         // "dead": pad values below this magnitude read 0, the rest is
                            // rescaled to reach 1 at full tilt; 0 <= dead < 1
    float sensitivity = 3;  // "sensitivity": keys, units per second towards the target;
                            // mouse, axis units per pixel
    float gravity = 3;      // "gravity": keys, units per second back to 0 once released
    bool snap = false;      // "snap": keys, start from 0 when the opposite key takes over
    bool invert = false;    // "invert": flip the sign of every source
    bool operator==(const AxisBinding&) const = default;
  };

  struct ButtonBinding {
    std::string name;
    std::vector<KeyCode> keys;          // "keys"
    std::vector<int> mouse;             // "mouse": 0 left, 1 right, 2 middle
    std::vector<PadButton> controller;  // "controller": pad buttons
    bool operator==(const ButtonBinding&) const = default;
  };

  struct Table {
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;
    bool operator==(const Table&) const = default;
  };

  // The bindings the game ships with; assets/input.json holds the same values.
  static Table Defaults();
  // Parses a bindings file's text; on failure returns nothing and sets `error` to one line
  // naming the key that is wrong and what was expected.
  static std::optional<Table> Parse(const std::string& text, std::string& error);
  // Reads a bindings file. When it cannot be read or parsed, logs one error naming the file
  // and the key, and returns Defaults() so that the game still plays.
  static Table Load(const std::string& path);

  explicit InputBindings(Table table = Defaults());
  const Table& table() const { return table_; }
  // The table this binder was made with, as the game ships it; SetTable leaves it alone.
  const Table& shipped() const { return shipped_; }
  // Binds anew (the player's own controls); key-driven values start again from rest.
  void SetTable(Table table);

  void Poll(InputState& state) override;

 private:
  Table shipped_;
  Table table_;
  std::vector<float> keyValues_;           // smoothed key-driven value, one per axis binding
  std::vector<std::string> rawAxisNames_;  // "Axis 1".."Axis 28", made once
  // Where each binding's entry was last found in the state's lists: the frame's polling
  // checks one name instead of searching the list.
  std::vector<size_t> axisSlots_;
  std::vector<size_t> rawAxisSlots_;
  std::vector<size_t> buttonSlots_;
};
