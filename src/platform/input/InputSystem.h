// The state behind Input, and the devices that feed it once per frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/Input.h"

// The standard game-controller layout; every pad SDL has a mapping for reads the same.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
enum class PadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
constexpr size_t kPadAxes = static_cast<size_t>(PadAxis::Count);
constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
constexpr size_t kJoystickAxes = 28;    // "Axis 1".."Axis 28"
constexpr size_t kJoystickButtons = 20;  // KeyCode::JoystickButton0..19

// Names used by the bindings file and input scripts: "left x", "right trigger", "a", "start",
// "dpad up", ... From-name look-ups return Count when the name is unknown.
std::string_view PadAxisName(PadAxis axis);
std::string_view PadButtonName(PadButton button);
PadAxis PadAxisFromName(std::string_view name);
PadButton PadButtonFromName(std::string_view name);

struct InputState {
  struct Axis {
    std::string name;
    float raw = 0;       // this frame's unsmoothed value
    float value = 0;     // smoothed value GetAxis reports
    bool scripted = false;  // set directly by a device; bindings leave it alone
  };
  struct Button {
    std::string name;
    bool down = false;
    bool wasDown = false;
    bool scripted = false;  // set directly by a device; bindings leave it alone
  };

  std::array<bool, static_cast<size_t>(KeyCode::Count)> keys{};
  std::array<bool, static_cast<size_t>(KeyCode::Count)> prevKeys{};
  std::array<bool, 3> mouse{};
  std::array<bool, 3> prevMouse{};
  Vector2 mousePosition{0, 0};
  Vector2 mouseDelta{0, 0};  // pixels moved since the previous frame
  Vector2 scrollDelta{0, 0};
  std::vector<Touch> touches;
  Vector3 acceleration{0, 0, -1};
  std::vector<std::string> joystickNames;
  uint32_t joystickListVersion = 0;  // grows each frame the list differs from the frame before
  // Every connected game controller merged: sticks -1..1 (y positive when pushed down, as the
  // pad reports it), triggers 0..1, a button down while any pad holds it.
  std::array<float, kPadAxes> padAxes{};
  std::array<bool, kPadButtons> padButtons{};
  // The first joystick's own axes, whatever its mapping, -1..1; its buttons are the
  // JoystickButton keys.
  std::array<float, kJoystickAxes> joystickAxes{};
  std::vector<Axis> axes;
  std::vector<Button> buttons;
  CursorLockMode lockState = CursorLockMode::None;
  bool cursorVisible = true;

  Axis& AxisNamed(std::string_view name);  // made on first use
  Button& ButtonNamed(std::string_view name);
  const Axis* FindAxis(std::string_view name) const;
  const Button* FindButton(std::string_view name) const;
  // Moves this frame's edges into the past: previous = current, deltas cleared, ended
  // touches dropped and the rest made stationary.
  void BeginFrame();
};

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  // Applies what happened since the last frame to the state.
  virtual void Poll(InputState& state) = 0;
};

// Keyboard, mouse, touches, sensors and game controllers through SDL, with hot-plug.
std::unique_ptr<InputDevice> CreateSdlInput();

class InputSystem : public EngineSystem {
 public:
  InputSystem();
  ~InputSystem() override;
  static InputSystem* Current();

  InputState& state() { return state_; }
  void AddDevice(std::unique_ptr<InputDevice> device);
  template <class T>
  T* GetDevice() const {
    for (const auto& d : devices_)
      if (auto* t = dynamic_cast<T*>(d.get())) return t;
    return nullptr;
  }
  // Turns bound keys, mouse motion and controller axes into virtual axes and buttons; set by
  // the bindings loader. Runs after every device has polled.
  void SetBinder(std::unique_ptr<InputDevice> binder) { binder_ = std::move(binder); }
  InputDevice* binder() const { return binder_.get(); }

  void BeginFrame() override;

 private:
  InputState state_;
  std::vector<std::unique_ptr<InputDevice>> devices_;
  std::unique_ptr<InputDevice> binder_;
  std::vector<std::string> lastJoystickNames_;  // copied only when the list changes
  InputSystem* previous_ = nullptr;
};
