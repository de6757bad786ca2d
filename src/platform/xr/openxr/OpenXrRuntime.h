// A headset reached through the OpenXR loader. Create() fails quickly, and without output
// from the loader, on a machine with no OpenXR runtime or no head-mounted display: both mean
// "no headset" to the game.
//
// Eye size comes from the system's stereo view configuration. Once the renderer's GL context
// exists (AttachGraphics), a session is bound to it (EGL or GLX, whichever the context is):
// every frame waits for the runtime, the head pose is read at the predicted display time, and
// the finished side-by-side frame is copied into one colour swapchain per eye and submitted
// as a projection layer; the window then mirrors the left eye. Without a renderer, where the
// runtime can run a session without graphics (XR_MND_headless with
// XR_KHR_convert_timespec_time), the head is tracked all the same. A lost session or instance
// ends the headset: the game goes back to the desktop view. There is no OpenXR volume
// control: systemVolume() is always 1.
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

  // Handles runtime events (session state, loss) and, with a running session, waits for the
  // runtime's frame and reads the head pose for its display time.
  void BeginFrame() override;
  void AttachGraphics() override;
  void SubmitFrame(int drawableWidth, int drawableHeight) override;

 protected:
  HeadPose TrackedPose() const override;

 private:
  struct Impl;
  explicit OpenXrRuntime(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
