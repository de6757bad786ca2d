// The game's view of its input devices: virtual axes and buttons by name ("Horizontal",
// "Fire1", "Axis 3", ...), keys, the mouse, touches, device tilt and the joystick list.
// Values are fixed at the start of each frame; "Down" and "Up" hold for exactly the frame in
// which the change was seen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Maths.h"

enum class KeyCode : int {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace, Delete,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
  JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
  JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
  JoystickButton15, JoystickButton16, JoystickButton17, JoystickButton18, JoystickButton19,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};       // pixels, origin at the bottom left of the view
  Vector2 deltaPosition{0, 0};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

enum class CursorLockMode { None, Locked, Confined };

class Input {
 public:
  // Smoothed virtual axis in -1..1 (raw for mouse deltas, which are unbounded).
  static float GetAxis(std::string_view name);
  // Unsmoothed value of the same axis.
  static float GetAxisRaw(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();  // pixels, origin at the bottom left of the view
  static Vector2 mouseScrollDelta();
  static int touchCount();
  static Touch GetTouch(int index);
  static Vector3 acceleration();  // device tilt in g; (0, 0, -1) lying flat face up
  static std::vector<std::string> GetJoystickNames();
  // Changes whenever a joystick is attached or removed: compare it to see hot-plug without
  // copying the list every frame.
  static uint32_t joystickListVersion();

  static CursorLockMode lockState();
  static void SetLockState(CursorLockMode mode);
  static bool cursorVisible();
  static void SetCursorVisible(bool visible);

  static KeyCode KeyFromName(std::string_view name);  // "a", "space", "escape", ...; None if unknown
  static std::string_view KeyName(KeyCode key);
};
