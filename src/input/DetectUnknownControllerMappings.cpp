/*
 * Polls 28 joystick axes and 20 joystick buttons each frame and writes their state into text
 * labels. The constructor builds the axis names once, and Update compares each reading with the
 * one last written, so an unchanged value costs no text work. OnEnable clears shown_, which makes
 * the next Update rewrite each assigned label.
 */
#include "input/DetectUnknownControllerMappings.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/ui/Text.h"

DetectUnknownControllerMappings::DetectUnknownControllerMappings() {
  for (int n = 0; n < kAxes; ++n) axisNames_[static_cast<size_t>(n)] = "Axis " + std::to_string(n + 1);
}

std::string DetectUnknownControllerMappings::FormatN1(float value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
  // Half away from zero, in tenths, as the game's other readouts round.
  const long long tenths = std::llround(static_cast<double>(value) * 10.0);
  // The sign is taken after rounding, so -0.04 becomes 0 tenths and prints "0.0", not "-0.0".
  const bool negative = tenths < 0;
  const unsigned long long magnitude = static_cast<unsigned long long>(negative ? -tenths : tenths);
  const std::string whole = std::to_string(magnitude / 10);
  std::string out = negative ? "-" : "";
  for (size_t i = 0; i < whole.size(); ++i) {
    // A comma goes in where a multiple of three digits remains: in "1234" at i = 1, three are
    // left, giving "1,234".
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  out += '.';
  out += static_cast<char>('0' + magnitude % 10);
  return out;
}

void DetectUnknownControllerMappings::OnEnable() { shown_ = false; }

void DetectUnknownControllerMappings::Update() {
  for (size_t n = 0; n < kAxes; ++n) {
    Text* label = axisValues[n].get();
    if (!label) continue;
    const float v = Input::GetAxis(axisNames_[n]);
    if (shown_ && v == shownAxis_[n]) continue;
    shownAxis_[n] = v;
    label->text = FormatN1(v);
  }
  for (size_t n = 0; n < kButtons; ++n) {
    Text* label = buttonValues[n].get();
    if (!label) continue;
    const bool held = Input::GetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + static_cast<int>(n)));
    if (shown_ && held == shownButton_[n]) continue;
    shownButton_[n] = held;
    label->text = held ? "pressed" : "";
  }
  shown_ = true;
}
