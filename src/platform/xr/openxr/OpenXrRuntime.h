// A headset reached through the OpenXR loader. Create() fails quickly, and without output
// from the loader, on a machine with no OpenXR runtime or no head-mounted display: both mean
// "no headset" to the game.
//
// Eye size comes from the system's stereo view configuration. Head tracking needs a running
// session; where the runtime can run one without graphics (XR_MND_headless with
// XR_KHR_convert_timespec_time), this runtime tracks the head itself; otherwise the head
// stays at its origin. Sessions bound to the renderer's context belong to the renderer.
// There is no OpenXR volume control: systemVolume() is always 1.
#pragma once

#include <memory>
#include <string>

#include "platform/xr/VrRuntime.h"

class OpenXrRuntime : public VrRuntime {
 public:
  // Nothing, with `why` naming the failed step and its result code, when there is no headset.
  static std::unique_ptr<OpenXrRuntime> Create(std::string& why);
  ~OpenXrRuntime() override;

  bool headsetPresent() const override;
  int eyeTextureWidth() const override;
  int eyeTextureHeight() const override;

  // Handles runtime events (session state, instance loss) and reads the head pose.
  void BeginFrame() override;

 protected:
  HeadPose TrackedPose() const override;

 private:
  struct Impl;
  explicit OpenXrRuntime(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
