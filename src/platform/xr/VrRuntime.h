// The headset, as the game sees it: whether one is present, stereo rendering on or off,
// recentring, the eye-texture size, the headset's system volume and the head pose.
//
// One runtime is current at a time (VrRuntime::Current()); the session installs it as an
// engine system so that it polls its device at the start of every frame. With none
// installed, Current() is a runtime without a headset. Backends: NoHeadset (here),
// SimulatedHeadset (scripted or mouse-driven) and OpenXrRuntime.
#pragma once

#include <memory>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/core/Event.h"
#include "platform/math/Maths.h"

struct HeadPose {
  Vector3 position{0, 0, 0};  // metres from the recentred origin
  Quaternion rotation{1, 0, 0, 0};
};

class VrRuntime : public EngineSystem {
 public:
  ~VrRuntime() override;
  VrRuntime(const VrRuntime&) = delete;
  VrRuntime& operator=(const VrRuntime&) = delete;

  static VrRuntime& Current();

  virtual bool headsetPresent() const = 0;

  // The renderer draws both eyes while this reads true; it never does without a headset.
  void SetStereoEnabled(bool enabled) { stereoRequested_ = enabled; }
  bool stereoEnabled() const { return stereoRequested_ && headsetPresent(); }

  // Pixels of one eye's image. Without a headset the screen's size, so that the centre of
  // the "eye" is the centre of the view.
  virtual int eyeTextureWidth() const = 0;
  virtual int eyeTextureHeight() const = 0;

  // The headset's own volume, 0..1; 1 where the device has none.
  virtual float systemVolume() const { return 1.0f; }
  // Raised with the new volume when the headset's volume changes.
  Event<float> OnSystemVolumeChanged;

  // The head as the tracking reports it, relative to the pose at the last Recenter: the
  // heading and position are zeroed there, pitch and roll stay with gravity.
  HeadPose headPose() const;
  void Recenter();

  // The renderer's GL context is current: a headset that composites the game's images binds
  // to it here.
  virtual void AttachGraphics() {}
  // The finished frame is in the window's back buffer (side by side in stereo, drawableWidth
  // × drawableHeight pixels): a compositing headset takes its eyes from it before the swap.
  virtual void SubmitFrame(int /*drawableWidth*/, int /*drawableHeight*/) {}

 protected:
  // `becomeCurrent` false is for the built-in fallback, which never displaces a real one.
  explicit VrRuntime(bool becomeCurrent = true);
  // The pose straight from the device.
  virtual HeadPose TrackedPose() const = 0;

 private:
  bool stereoRequested_ = false;
  bool registered_ = false;
  Quaternion headingOffset_{1, 0, 0, 0};
  Vector3 originOffset_{0, 0, 0};
  VrRuntime* previous_ = nullptr;
};

// No headset: stereo stays off, the eye is the screen, the head never moves.
class NoHeadset : public VrRuntime {
 public:
  explicit NoHeadset(bool becomeCurrent = true) : VrRuntime(becomeCurrent) {}
  bool headsetPresent() const override { return false; }
  int eyeTextureWidth() const override;
  int eyeTextureHeight() const override;

 protected:
  HeadPose TrackedPose() const override { return {}; }
};

// A headset through the OpenXR loader, or nothing with `why` naming the failed step when
// there is no runtime or no headset.
std::unique_ptr<VrRuntime> CreateOpenXrRuntime(std::string& why);
