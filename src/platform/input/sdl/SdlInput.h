// The live input device on SDL: keyboard, mouse (position from the bottom left, relative
// motion also while the cursor is locked), wheel, touches, an accelerometer when the
// machine has one, and game controllers with hot-plug. Applies the game's cursor lock and
// visibility to SDL. Events come through SdlEventPump, which this device pumps each frame.
//
// Hardware values are written to the state only when they change, so a value set by another
// device (an input script) stands until the hardware moves. A key, button or touch that goes
// down and up within one frame is released a frame later, so the game still sees the press.
#pragma once

#include <memory>

#include "platform/input/InputSystem.h"

class SdlInput : public InputDevice {
 public:
  // Starts SDL's event, game-controller and sensor subsystems; one that fails to start only
  // leaves its part of the input idle.
  SdlInput();
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void Poll(InputState& state) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
