/*
 * Keeps the input state and brings it up to date once per frame. A frame first moves the current
 * state into the past, then lets each device write its changes, and then runs the binder over the
 * result. Keys, buttons and positions therefore hold their value until a device changes them,
 * while motion and scroll start from zero each frame. Current gives access to the newest living
 * InputSystem.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

namespace {
InputSystem* g_input = nullptr;

// Indexed by the PadAxis value, so the order must match the enum; the same holds for the button
// names and PadButton.
constexpr std::string_view kPadAxisNames[kPadAxes] = {"left x", "left y", "right x", "right y", "left trigger", "right trigger"};
constexpr std::string_view kPadButtonNames[kPadButtons] = {
    "a", "b", "x", "y", "back", "guide", "start", "left stick", "right stick", "left shoulder", "right shoulder",
    "dpad up", "dpad down", "dpad left", "dpad right"};
}  // namespace

// The value must be a real axis: Count is one past the end of the table.
std::string_view PadAxisName(PadAxis axis) { return kPadAxisNames[static_cast<size_t>(axis)]; }
std::string_view PadButtonName(PadButton button) { return kPadButtonNames[static_cast<size_t>(button)]; }

PadAxis PadAxisFromName(std::string_view name) {
  for (size_t i = 0; i < kPadAxes; ++i)
    if (kPadAxisNames[i] == name) return static_cast<PadAxis>(i);
  return PadAxis::Count;
}

PadButton PadButtonFromName(std::string_view name) {
  for (size_t i = 0; i < kPadButtons; ++i)
    if (kPadButtonNames[i] == name) return static_cast<PadButton>(i);
  return PadButton::Count;
}

// The reference holds until the list next grows beyond its capacity, so don't keep it across calls
// that may add an axis. ButtonNamed works the same way.
InputState::Axis& InputState::AxisNamed(std::string_view name) {
  for (auto& a : axes)
    if (a.name == name) return a;
  axes.push_back(Axis{std::string(name)});
  return axes.back();
}

InputState::Button& InputState::ButtonNamed(std::string_view name) {
  for (auto& b : buttons)
    if (b.name == name) return b;
  buttons.push_back(Button{std::string(name)});
  return buttons.back();
}

const InputState::Axis* InputState::FindAxis(std::string_view name) const {
  for (const auto& a : axes)
    if (a.name == name) return &a;
  return nullptr;
}

const InputState::Button* InputState::FindButton(std::string_view name) const {
  for (const auto& b : buttons)
    if (b.name == name) return &b;
  return nullptr;
}

// Must run before the devices poll, or the previous state would already contain this frame's
// changes and no press or release would show.
void InputState::BeginFrame() {
  prevKeys = keys;
  prevMouse = mouse;
  mouseDelta = {0, 0};
  scrollDelta = {0, 0};
  for (auto& b : buttons) b.wasDown = b.down;
  // An ended or canceled touch stays in the list for the frame that reports it and is dropped at
  // the start of the next.
  touches.erase(std::remove_if(touches.begin(), touches.end(),
                               [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                touches.end());
  for (auto& t : touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
}

// Instances nest: a new one takes over as current and its destructor puts the earlier one back, so
// they must be destroyed in reverse order of creation.
InputSystem::InputSystem() : previous_(g_input) {
  g_input = this;
  state_.axes.reserve(64);
  state_.buttons.reserve(64);
  state_.touches.reserve(10);
}

InputSystem::~InputSystem() { g_input = previous_; }

InputSystem* InputSystem::Current() { return g_input; }

void InputSystem::AddDevice(std::unique_ptr<InputDevice> device) { devices_.push_back(std::move(device)); }

void InputSystem::BeginFrame() {
  state_.BeginFrame();
  // Devices run in the order they were added, so a later one sees and may overwrite what an
  // earlier one set.
  for (auto& d : devices_) d->Poll(state_);
  if (binder_) binder_->Poll(state_);
  // Hot-plug, seen by whoever reads the list: one comparison a frame, a copy only on change.
  if (state_.joystickNames != lastJoystickNames_) {
    lastJoystickNames_ = state_.joystickNames;
    ++state_.joystickListVersion;
  }
}
