// A headset that is not there: for tests, and for trying headset play on a desktop. Its head
// pose and volume are set by calls, by the harness's input script, or by the mouse.
//
// Script events (see ScriptedInput.h):
//   {"t": 1.0, "type": "headset", "yaw": 30, "pitch": -10, "roll": 0}
//       turns the head to these angles in degrees (positive pitch looks down); angles left
//       out keep their value. Optional "x", "y", "z" move the head, in metres.
//   {"t": 2.0, "type": "headset_volume", "value": 0.4}
//       sets the system volume, 0..1.
// They apply to the simulated headset that is current when they play, and do nothing
// without one.
#pragma once

#include "platform/xr/VrRuntime.h"

class SimulatedHeadset : public VrRuntime {
 public:
  bool headsetPresent() const override { return true; }
  // Side-by-side stereo in the window: each eye gets half the width.
  int eyeTextureWidth() const override;
  int eyeTextureHeight() const override;
  float systemVolume() const override { return volume_; }

  // Head angles in degrees, applied as Euler(pitch, yaw, roll).
  void SetHeadAngles(float yaw, float pitch, float roll);
  void SetHeadPosition(const Vector3& position) { position_ = position; }
  const Vector3& headPosition() const { return position_; }  // as tracked, before recentring
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  float roll() const { return roll_; }
  // Clamped to 0..1; raises OnSystemVolumeChanged when the value changes.
  void SetSystemVolume(float volume);

  // When on, moving the mouse turns the head (windowed runs).
  void SetMouseLook(bool enabled) { mouseLook_ = enabled; }
  static constexpr float kMouseDegreesPerPixel = 0.15f;

  void BeginFrame() override;

 protected:
  HeadPose TrackedPose() const override;

 private:
  float yaw_ = 0, pitch_ = 0, roll_ = 0;
  Vector3 position_{0, 0, 0};
  float volume_ = 1.0f;
  bool mouseLook_ = false;
};
