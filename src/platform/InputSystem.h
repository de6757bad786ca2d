// The state behind Input, and the devices that feed it once per frame.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Input.h"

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

  void BeginFrame() override;

 private:
  InputState state_;
  std::vector<std::unique_ptr<InputDevice>> devices_;
  std::unique_ptr<InputDevice> binder_;
  InputSystem* previous_ = nullptr;
};
