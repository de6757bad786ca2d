/*
 * Tracks which headset runtime is current and turns its raw tracked pose into one relative to the
 * last recentring.
 */
#include "platform/xr/VrRuntime.h"

#include <cmath>

#include "platform/window/Screen.h"

namespace {
VrRuntime* g_current = nullptr;

// The rotation about the vertical axis that `q` applies to the forward direction.
Quaternion Heading(const Quaternion& q) {
  // Forward is +z, so a direction of +x gives atan2(1, 0), a heading of 90 degrees.
  Vector3 f = q * Vec3::forward;
  if (f.x * f.x + f.z * f.z < 1e-12f) return Quat::identity;  // looking straight up or down
  return Quat::Euler(0, std::atan2(f.x, f.z) * Mathf::Rad2Deg, 0);
}
}  // namespace

VrRuntime::VrRuntime(bool becomeCurrent) : registered_(becomeCurrent) {
  if (!registered_) return;
  previous_ = g_current;
  g_current = this;
}

VrRuntime::~VrRuntime() {
  if (registered_ && g_current == this) g_current = previous_;
}

VrRuntime& VrRuntime::Current() {
  // Built unregistered, so the fallback never becomes g_current itself.
  static NoHeadset none(false);
  return g_current ? *g_current : none;
}

HeadPose VrRuntime::headPose() const {
  HeadPose raw = TrackedPose();
  // The origin is subtracted before rotating, because it was recorded in tracking space.
  return {headingOffset_ * (raw.position - originOffset_), headingOffset_ * raw.rotation};
}

void VrRuntime::Recenter() {
  HeadPose raw = TrackedPose();
  // Only the heading is undone; pitch and roll stay, which keeps the horizon level.
  headingOffset_ = Quat::Inverse(Heading(raw.rotation));
  originOffset_ = raw.position;
}

int NoHeadset::eyeTextureWidth() const { return Screen::width; }
int NoHeadset::eyeTextureHeight() const { return Screen::height; }
