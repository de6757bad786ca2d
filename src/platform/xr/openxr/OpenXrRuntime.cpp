#include "platform/xr/openxr/OpenXrRuntime.h"

#include <time.h>

#define XR_USE_TIMESPEC
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/Debug.h"

namespace {
std::string Describe(const char* step, XrResult r) {
  switch (r) {
    case XR_ERROR_RUNTIME_UNAVAILABLE:
      return std::string(step) + ": no OpenXR runtime is installed";
    case XR_ERROR_FORM_FACTOR_UNAVAILABLE:
      return std::string(step) + ": no head-mounted display is connected";
    default:
      return std::string(step) + " failed (XrResult " + std::to_string(static_cast<int>(r)) + ")";
  }
}

bool Offered(const std::vector<XrExtensionProperties>& offered, const char* name) {
  for (const auto& e : offered)
    if (std::strcmp(e.extensionName, name) == 0) return true;
  return false;
}

// OpenXR is right-handed with the view looking down -Z; the game is left-handed looking
// down +Z. Mirroring Z maps one onto the other.
HeadPose ToGame(const XrPosef& p) {
  HeadPose pose;
  pose.position = {p.position.x, p.position.y, -p.position.z};
  pose.rotation = Quaternion(p.orientation.w, -p.orientation.x, -p.orientation.y, p.orientation.z);
  return pose;
}
}  // namespace

struct OpenXrRuntime::Impl {
  XrInstance instance = XR_NULL_HANDLE;
  XrSystemId system = XR_NULL_SYSTEM_ID;
  bool present = false;
  int eyeWidth = 0, eyeHeight = 0;

  XrSession session = XR_NULL_HANDLE;
  XrSpace local = XR_NULL_HANDLE, view = XR_NULL_HANDLE;
  PFN_xrConvertTimespecTimeToTimeKHR toXrTime = nullptr;
  bool running = false;
  HeadPose pose;

  ~Impl() {
    EndTracking();
    if (instance != XR_NULL_HANDLE) xrDestroyInstance(instance);
  }

  void EndTracking() {
    if (view != XR_NULL_HANDLE) xrDestroySpace(view);
    if (local != XR_NULL_HANDLE) xrDestroySpace(local);
    if (session != XR_NULL_HANDLE) xrDestroySession(session);
    view = local = XR_NULL_HANDLE;
    session = XR_NULL_HANDLE;
    running = false;
  }

  // A session without graphics, only for tracking; a failure leaves the head untracked.
  void StartTracking() {
    if (xrGetInstanceProcAddr(instance, "xrConvertTimespecTimeToTimeKHR",
                              reinterpret_cast<PFN_xrVoidFunction*>(&toXrTime)) != XR_SUCCESS)
      return;
    XrSessionCreateInfo info{XR_TYPE_SESSION_CREATE_INFO};
    info.systemId = system;
    if (xrCreateSession(instance, &info, &session) != XR_SUCCESS) {
      session = XR_NULL_HANDLE;
      return;
    }
    XrReferenceSpaceCreateInfo space{XR_TYPE_REFERENCE_SPACE_CREATE_INFO};
    space.poseInReferenceSpace.orientation.w = 1;
    space.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_LOCAL;
    bool ok = xrCreateReferenceSpace(session, &space, &local) == XR_SUCCESS;
    space.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_VIEW;
    ok = ok && xrCreateReferenceSpace(session, &space, &view) == XR_SUCCESS;
    if (!ok) EndTracking();
  }

  void OnSessionState(XrSessionState state) {
    if (state == XR_SESSION_STATE_READY) {
      XrSessionBeginInfo begin{XR_TYPE_SESSION_BEGIN_INFO};
      begin.primaryViewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
      running = xrBeginSession(session, &begin) == XR_SUCCESS;
    } else if (state == XR_SESSION_STATE_STOPPING) {
      xrEndSession(session);
      running = false;
    } else if (state == XR_SESSION_STATE_EXITING || state == XR_SESSION_STATE_LOSS_PENDING) {
      EndTracking();
      if (state == XR_SESSION_STATE_LOSS_PENDING) present = false;
    }
  }

  void Poll() {
    if (instance == XR_NULL_HANDLE) return;
    XrEventDataBuffer event{XR_TYPE_EVENT_DATA_BUFFER};
    while (xrPollEvent(instance, &event) == XR_SUCCESS) {
      if (event.type == XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING) {
        Debug::LogWarning("OpenXR: the runtime is going away; the headset is gone");
        EndTracking();
        present = false;
        return;
      }
      if (event.type == XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED)
        OnSessionState(reinterpret_cast<const XrEventDataSessionStateChanged&>(event).state);
      event = XrEventDataBuffer{XR_TYPE_EVENT_DATA_BUFFER};
    }
    if (!running) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    XrTime time = 0;
    if (toXrTime(instance, &now, &time) != XR_SUCCESS) return;
    XrSpaceLocation location{XR_TYPE_SPACE_LOCATION};
    if (xrLocateSpace(view, local, time, &location) != XR_SUCCESS) return;
    const XrSpaceLocationFlags needed = XR_SPACE_LOCATION_ORIENTATION_VALID_BIT | XR_SPACE_LOCATION_POSITION_VALID_BIT;
    if ((location.locationFlags & needed) == needed) pose = ToGame(location.pose);
  }
};

std::unique_ptr<OpenXrRuntime> OpenXrRuntime::Create(std::string& why) {
  // The loader prints a page of diagnostics on a machine without a runtime unless told not to.
  setenv("XR_LOADER_DEBUG", "none", 0);

  uint32_t count = 0;
  XrResult r = xrEnumerateInstanceExtensionProperties(nullptr, 0, &count, nullptr);
  if (r != XR_SUCCESS) {
    why = Describe("listing OpenXR extensions", r);
    return nullptr;
  }
  std::vector<XrExtensionProperties> offered(count, XrExtensionProperties{XR_TYPE_EXTENSION_PROPERTIES});
  if (xrEnumerateInstanceExtensionProperties(nullptr, count, &count, offered.data()) != XR_SUCCESS) count = 0;
  offered.resize(count);
  std::vector<const char*> enabled;
  const bool headless = Offered(offered, XR_MND_HEADLESS_EXTENSION_NAME) &&
                        Offered(offered, XR_KHR_CONVERT_TIMESPEC_TIME_EXTENSION_NAME);
  if (headless) enabled = {XR_MND_HEADLESS_EXTENSION_NAME, XR_KHR_CONVERT_TIMESPEC_TIME_EXTENSION_NAME};

  auto impl = std::make_unique<Impl>();
  XrInstanceCreateInfo info{XR_TYPE_INSTANCE_CREATE_INFO};
  std::strncpy(info.applicationInfo.applicationName, "Contrail", XR_MAX_APPLICATION_NAME_SIZE - 1);
  std::strncpy(info.applicationInfo.engineName, "Contrail", XR_MAX_ENGINE_NAME_SIZE - 1);
  info.applicationInfo.applicationVersion = 1;
  info.applicationInfo.apiVersion = XR_CURRENT_API_VERSION;
  info.enabledExtensionCount = static_cast<uint32_t>(enabled.size());
  info.enabledExtensionNames = enabled.data();
  r = xrCreateInstance(&info, &impl->instance);
  if (r != XR_SUCCESS) {
    impl->instance = XR_NULL_HANDLE;
    why = Describe("creating the OpenXR instance", r);
    return nullptr;
  }

  XrSystemGetInfo system{XR_TYPE_SYSTEM_GET_INFO};
  system.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
  r = xrGetSystem(impl->instance, &system, &impl->system);
  if (r != XR_SUCCESS) {
    why = Describe("finding a headset", r);
    return nullptr;
  }

  uint32_t views = 0;
  r = xrEnumerateViewConfigurationViews(impl->instance, impl->system, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, 0,
                                        &views, nullptr);
  std::vector<XrViewConfigurationView> eyes(views, XrViewConfigurationView{XR_TYPE_VIEW_CONFIGURATION_VIEW});
  if (r == XR_SUCCESS)
    r = xrEnumerateViewConfigurationViews(impl->instance, impl->system, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO,
                                          views, &views, eyes.data());
  if (r != XR_SUCCESS || views == 0) {
    why = r != XR_SUCCESS ? Describe("reading the headset's stereo views", r) : "the headset has no stereo views";
    return nullptr;
  }
  impl->eyeWidth = static_cast<int>(eyes[0].recommendedImageRectWidth);
  impl->eyeHeight = static_cast<int>(eyes[0].recommendedImageRectHeight);
  impl->present = true;
  if (headless) impl->StartTracking();
  return std::unique_ptr<OpenXrRuntime>(new OpenXrRuntime(std::move(impl)));
}

OpenXrRuntime::OpenXrRuntime(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenXrRuntime::~OpenXrRuntime() = default;

bool OpenXrRuntime::headsetPresent() const { return impl_->present; }
int OpenXrRuntime::eyeTextureWidth() const { return impl_->eyeWidth; }
int OpenXrRuntime::eyeTextureHeight() const { return impl_->eyeHeight; }
void OpenXrRuntime::BeginFrame() { impl_->Poll(); }
HeadPose OpenXrRuntime::TrackedPose() const { return impl_->pose; }

std::unique_ptr<VrRuntime> CreateOpenXrRuntime(std::string& why) { return OpenXrRuntime::Create(why); }
