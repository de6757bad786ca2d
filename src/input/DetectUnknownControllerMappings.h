// A diagnostic overlay for an unfamiliar gamepad: shows the raw value of every input axis
// "Axis 1".."Axis 28" and whether each joystick button 0..19 is held, so that a player can
// find which number a stick or button has. Labels are rewritten only when their value moves.
#pragma once

#include <array>
#include <string>

#include "platform/core/Behaviour.h"

class Text;

class DetectUnknownControllerMappings : public Behaviour {
 public:
  static constexpr int kAxes = 28;
  static constexpr int kButtons = 20;

  std::array<Ref<Text>, kAxes> axisValues;      // axis1Value .. axis28Value
  std::array<Ref<Text>, kButtons> buttonValues;  // button0Value .. button19Value

  // One decimal with thousands separators: 0.25 -> "0.3", -1 -> "-1.0", 1234.5 -> "1,234.5".
  static std::string FormatN1(float value);

  DetectUnknownControllerMappings();
  void OnEnable() override;
  void Update() override;

 private:
  std::array<std::string, kAxes> axisNames_;
  std::array<float, kAxes> shownAxis_{};
  std::array<bool, kButtons> shownButton_{};
  bool shown_ = false;  // the labels hold the values above
};
