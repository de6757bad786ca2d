// A small OpenXR runtime that exists only to test the game's OpenXR backend through the real
// loader: one stereo head-mounted system, OpenGL sessions bound through EGL or Xlib, local,
// stage and view spaces, swapchains whose images are textures it makes in the game's context,
// frames paced at a fixed period, and a head pose, session states and submitted eye images
// that the test reaches through TestRuntimeControl.h. It implements only the calls the
// backend makes; everything else is reported unsupported.
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_EGL
#define XR_USE_PLATFORM_XLIB
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "doubles/openxr/TestRuntimeControl.h"

// The loader's negotiation records, as the OpenXR loader interface documents them.
extern "C" {
// These numbers belong to the loader interface and travel in structType, so they cannot be
// renumbered.
enum XrLoaderInterfaceStructs { kLoaderInfo = 1, kRuntimeRequest = 3 };
// Filled in by the loader, so the order and types of the fields must match its own definition
// exactly.
struct XrNegotiateLoaderInfo {
  XrLoaderInterfaceStructs structType;
  uint32_t structVersion;
  size_t structSize;
  uint32_t minInterfaceVersion;
  uint32_t maxInterfaceVersion;
  XrVersion minApiVersion;
  XrVersion maxApiVersion;
};
// The loader sets the first three fields, and negotiation writes the last three as the runtime's
// answer.
struct XrNegotiateRuntimeRequest {
  XrLoaderInterfaceStructs structType;
  uint32_t structVersion;
  size_t structSize;
  uint32_t runtimeInterfaceVersion;
  XrVersion runtimeApiVersion;
  PFN_xrGetInstanceProcAddr getInstanceProcAddr;
};
}

namespace {
constexpr int kEyeWidth = 320, kEyeHeight = 320;  // small: the test reads every pixel back
constexpr XrTime kPeriod = 2'000'000;             // ns between frames: fast enough for tests
// Any value but zero would do, because zero is XR_NULL_SYSTEM_ID.
constexpr XrSystemId kSystem = 1;

// Three textures handed out in rotation, with at most one held by the application at a time.
struct Swapchain {
  int width = 0, height = 0;
  GLuint textures[3] = {0, 0, 0};
  // Index the next acquire hands out. It moves on at acquire, not at release, and Capture depends
  // on that.
  uint32_t next = 0;
  // Index of the image now held, or -1 when none is.
  int acquired = -1;
};

// Everything the backend's calls and the test's control functions share. One object serves the
// whole process, and its address doubles as both the instance and the session handle.
struct State {
  std::mutex lock;
  bool instance = false;
  bool requirementsAsked = false;
  bool session = false;
  bool running = false;
  // The state last delivered by PollEvent, which can lag behind what has been queued.
  XrSessionState sessionState = XR_SESSION_STATE_UNKNOWN;
  std::deque<XrSessionState> events;
  float position[3] = {0, 0, 0};
  // Quaternion in x, y, z, w order, starting as the identity.
  float orientation[4] = {0, 0, 0, 1};
  // Display time that the next WaitFrame will promise.
  XrTime nextDisplay = 0;
  // Display time that the latest WaitFrame promised, kept so that EndFrame can compare it with
  // what was submitted.
  XrTime lastPredicted = 0;
  // Raised by BeginFrame and lowered by EndFrame, to catch frames ended without being begun.
  bool frameBegun = false;
  xr_test::Submitted submitted;
};
// A function-local static is built on first use, so it is ready whichever entry point is called
// first.
State& S() {
  static State s;
  return s;
}

// Spaces and swapchains are small heap records handed out as handles.
struct Space {
  // The type is all that is kept: a pose offset given at creation has no effect on LocateSpace.
  XrReferenceSpaceType type;
};

// Nanoseconds on the monotonic clock, which wall-clock changes do not disturb. For example, 12 s
// and 5 ns become 12'000'000'005.
XrTime Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<XrTime>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The caller must already hold the lock. The mutex is not recursive, so locking here as well would
// hang.
void Queue(XrSessionState state) { S().events.push_back(state); }

// The two-call pattern of OpenXR: a capacity of zero asks for the size, and a second call fetches
// the items. The count is written even on failure, so three items with a capacity of 2 give
// XR_ERROR_SIZE_INSUFFICIENT, a count of 3 and nothing copied.
template <class T>
XrResult Count(uint32_t capacity, uint32_t* count, T* out, const T* items, uint32_t n) {
  *count = n;
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < n) return XR_ERROR_SIZE_INSUFFICIENT;
  std::copy(items, items + n, out);
  return XR_SUCCESS;
}

// Both the advertised list and the set CreateInstance accepts. EnumerateExtensions has the length
// 2 written out, so a new entry must change it there too.
const char* const kExtensions[] = {XR_KHR_OPENGL_ENABLE_EXTENSION_NAME, XR_MNDX_EGL_ENABLE_EXTENSION_NAME};

XRAPI_ATTR XrResult XRAPI_CALL EnumerateExtensions(const char*, uint32_t capacity, uint32_t* count,
                                                   XrExtensionProperties* out) {
  *count = 2;
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < 2) return XR_ERROR_SIZE_INSUFFICIENT;
  // Filled field by field rather than through Count, so the type and next members set by the
  // caller stay as they are.
  for (int i = 0; i < 2; ++i) {
    // The names are much shorter than the buffer, and strncpy pads the rest with zeros, which
    // terminates them.
    std::strncpy(out[i].extensionName, kExtensions[i], XR_MAX_EXTENSION_NAME_SIZE - 1);
    out[i].extensionVersion = 1;
  }
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL CreateInstance(const XrInstanceCreateInfo* info, XrInstance* instance) {
  // A single unknown name fails the call before the instance is marked as created.
  for (uint32_t i = 0; i < info->enabledExtensionCount; ++i)
    if (std::none_of(std::begin(kExtensions), std::end(kExtensions),
                     [&](const char* e) { return std::strcmp(e, info->enabledExtensionNames[i]) == 0; }))
      return XR_ERROR_EXTENSION_NOT_PRESENT;
  // The handle written next is the address of the shared state, which makes it non-null. Other
  // calls take an instance but do not read it.
  S().instance = true;
  *instance = reinterpret_cast<XrInstance>(&S());
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL DestroyInstance(XrInstance) {
  S().instance = false;
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL GetInstanceProperties(XrInstance, XrInstanceProperties* p) {
  p->runtimeVersion = XR_MAKE_VERSION(0, 1, 0);
  std::strncpy(p->runtimeName, "Contrail test runtime", XR_MAX_RUNTIME_NAME_SIZE - 1);
  return XR_SUCCESS;
}

// Delivers one queued state per call, oldest first. A state takes effect here, at delivery, so the
// backend has to keep polling for its session to move on.
XRAPI_ATTR XrResult XRAPI_CALL PollEvent(XrInstance, XrEventDataBuffer* buffer) {
  std::lock_guard<std::mutex> guard(S().lock);
  if (S().events.empty()) return XR_EVENT_UNAVAILABLE;
  // XrEventDataBuffer has room for any event type, so the session event is written over its
  // beginning.
  auto* e = reinterpret_cast<XrEventDataSessionStateChanged*>(buffer);
  *e = XrEventDataSessionStateChanged{XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED};
  e->session = reinterpret_cast<XrSession>(&S());
  e->state = S().events.front();
  e->time = Now();
  S().sessionState = e->state;
  // Copied into the record the test reads, so it can follow how far the backend has polled.
  S().submitted.state = e->state;
  S().events.pop_front();
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL GetSystem(XrInstance, const XrSystemGetInfo* info, XrSystemId* system) {
  if (info->formFactor != XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY) return XR_ERROR_FORM_FACTOR_UNSUPPORTED;
  *system = kSystem;
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL GetSystemProperties(XrInstance, XrSystemId, XrSystemProperties* p) {
  p->systemId = kSystem;
  std::strncpy(p->systemName, "Test headset", XR_MAX_SYSTEM_NAME_SIZE - 1);
  p->graphicsProperties.maxSwapchainImageWidth = 4096;
  p->graphicsProperties.maxSwapchainImageHeight = 4096;
  p->graphicsProperties.maxLayerCount = 1;
  p->trackingProperties.orientationTracking = XR_TRUE;
  p->trackingProperties.positionTracking = XR_TRUE;
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL EnumerateViewConfigurations(XrInstance, XrSystemId, uint32_t capacity, uint32_t* count,
                                                           XrViewConfigurationType* out) {
  const XrViewConfigurationType stereo = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
  return Count(capacity, count, out, &stereo, 1);
}

XRAPI_ATTR XrResult XRAPI_CALL EnumerateViewConfigurationViews(XrInstance, XrSystemId, XrViewConfigurationType type,
                                                               uint32_t capacity, uint32_t* count,
                                                               XrViewConfigurationView* out) {
  if (type != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO) return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
  XrViewConfigurationView eye{XR_TYPE_VIEW_CONFIGURATION_VIEW};
  // Recommended and maximum sizes are equal, which leaves the backend one obvious size to ask for.
  eye.recommendedImageRectWidth = eye.maxImageRectWidth = kEyeWidth;
  eye.recommendedImageRectHeight = eye.maxImageRectHeight = kEyeHeight;
  eye.recommendedSwapchainSampleCount = eye.maxSwapchainSampleCount = 1;
  const XrViewConfigurationView eyes[2] = {eye, eye};
  return Count(capacity, count, out, eyes, 2);
}

XRAPI_ATTR XrResult XRAPI_CALL GetGLRequirements(XrInstance, XrSystemId, XrGraphicsRequirementsOpenGLKHR* r) {
  r->minApiVersionSupported = XR_MAKE_VERSION(3, 3, 0);
  r->maxApiVersionSupported = XR_MAKE_VERSION(4, 6, 0);
  // CreateSession refuses to run until this is set, which enforces the order OpenXR prescribes.
  S().requirementsAsked = true;
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL CreateSession(XrInstance, const XrSessionCreateInfo* info, XrSession* session) {
  if (!S().requirementsAsked) return XR_ERROR_GRAPHICS_REQUIREMENTS_CALL_MISSING;
  int binding = 0;
  // Walks the whole next chain, since the graphics binding need not come first. The type is
  // checked before each cast, and a binding with a null context does not count. The result is 1
  // for EGL and 2 for Xlib; should both be present, the later one in the chain wins.
  for (auto* next = static_cast<const XrBaseInStructure*>(info->next); next; next = next->next) {
    if (next->type == XR_TYPE_GRAPHICS_BINDING_EGL_MNDX &&
        reinterpret_cast<const XrGraphicsBindingEGLMNDX*>(next)->context != EGL_NO_CONTEXT)
      binding = 1;
    if (next->type == XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR &&
        reinterpret_cast<const XrGraphicsBindingOpenGLXlibKHR*>(next)->glxContext != nullptr)
      binding = 2;
  }
  if (binding == 0) return XR_ERROR_GRAPHICS_DEVICE_INVALID;
  std::lock_guard<std::mutex> guard(S().lock);
  S().session = true;
  S().submitted.binding = binding;
  ++S().submitted.sessionsCreated;
  // The backend has to poll twice, past IDLE and then READY, before BeginSession will accept it.
  Queue(XR_SESSION_STATE_IDLE);
  Queue(XR_SESSION_STATE_READY);
  *session = reinterpret_cast<XrSession>(&S());
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL DestroySession(XrSession) {
  // The frame calls that test running report that the session is not running from here on.
  S().session = S().running = false;
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL BeginSession(XrSession, const XrSessionBeginInfo* info) {
  if (info->primaryViewConfigurationType != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
    return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
  // READY must have been polled by now: having it in the queue is not enough, because PollEvent is
  // what updates sessionState.
  if (S().sessionState != XR_SESSION_STATE_READY) return XR_ERROR_SESSION_NOT_READY;
  std::lock_guard<std::mutex> guard(S().lock);
  S().running = true;
  // One period ahead, which makes the first WaitFrame due at once.
  S().nextDisplay = Now() + kPeriod;
  // Rendering is not asked for until VISIBLE has been polled, so the backend also meets frames it
  // should leave empty.
  for (auto s : {XR_SESSION_STATE_SYNCHRONIZED, XR_SESSION_STATE_VISIBLE, XR_SESSION_STATE_FOCUSED}) Queue(s);
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL EndSession(XrSession) {
  if (!S().running) return XR_ERROR_SESSION_NOT_RUNNING;
  std::lock_guard<std::mutex> guard(S().lock);
  S().running = false;
  // Ending leads through IDLE to EXITING, which tells the backend to destroy the session rather
  // than wait for another READY.
  Queue(XR_SESSION_STATE_IDLE);
  Queue(XR_SESSION_STATE_EXITING);
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL RequestExitSession(XrSession) {
  if (!S().running) return XR_ERROR_SESSION_NOT_RUNNING;
  std::lock_guard<std::mutex> guard(S().lock);
  // This merely queues the request. The session goes on running until the backend has seen
  // STOPPING and calls EndSession.
  Queue(XR_SESSION_STATE_STOPPING);
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL EnumerateReferenceSpaces(XrSession, uint32_t capacity, uint32_t* count,
                                                        XrReferenceSpaceType* out) {
  const XrReferenceSpaceType spaces[3] = {XR_REFERENCE_SPACE_TYPE_VIEW, XR_REFERENCE_SPACE_TYPE_LOCAL,
                                          XR_REFERENCE_SPACE_TYPE_STAGE};
  return Count(capacity, count, out, spaces, 3);
}

XRAPI_ATTR XrResult XRAPI_CALL CreateReferenceSpace(XrSession, const XrReferenceSpaceCreateInfo* info, XrSpace* space) {
  *space = reinterpret_cast<XrSpace>(new Space{info->referenceSpaceType});
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL DestroySpace(XrSpace space) {
  delete reinterpret_cast<Space*>(space);
  return XR_SUCCESS;
}

// Shared by LocateSpace and LocateViews, so the head and the eyes agree on one pose.
XrPosef HeadPose() {
  XrPosef pose{};
  pose.position = {S().position[0], S().position[1], S().position[2]};
  pose.orientation = {S().orientation[0], S().orientation[1], S().orientation[2], S().orientation[3]};
  return pose;
}

// The head in local (or stage) space; any other pair is the identity.
XRAPI_ATTR XrResult XRAPI_CALL LocateSpace(XrSpace space, XrSpace base, XrTime, XrSpaceLocation* location) {
  // View space located in itself is left out, as the head relative to itself is the identity. The
  // requested time is not read: the answer is the pose last set.
  const bool headInWorld = reinterpret_cast<Space*>(space)->type == XR_REFERENCE_SPACE_TYPE_VIEW &&
                           reinterpret_cast<Space*>(base)->type != XR_REFERENCE_SPACE_TYPE_VIEW;
  location->pose = headInWorld ? HeadPose() : XrPosef{{0, 0, 0, 1}, {0, 0, 0}};
  location->locationFlags = XR_SPACE_LOCATION_ORIENTATION_VALID_BIT | XR_SPACE_LOCATION_POSITION_VALID_BIT |
                            XR_SPACE_LOCATION_ORIENTATION_TRACKED_BIT | XR_SPACE_LOCATION_POSITION_TRACKED_BIT;
  return XR_SUCCESS;
}

// The base space and display time in the request are not read, so the views are placed from the
// head pose as it was last set.
XRAPI_ATTR XrResult XRAPI_CALL LocateViews(XrSession, const XrViewLocateInfo*, XrViewState* state, uint32_t capacity,
                                           uint32_t* count, XrView* views) {
  *count = 2;
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < 2) return XR_ERROR_SIZE_INSUFFICIENT;
  state->viewStateFlags = XR_VIEW_STATE_ORIENTATION_VALID_BIT | XR_VIEW_STATE_POSITION_VALID_BIT;
  for (int i = 0; i < 2; ++i) {
    views[i].pose = HeadPose();
    // Eyes 0.064 m apart along the x axis of the space: a head at x = 1 gives 0.968 for the left
    // and 1.032 for the right.
    views[i].pose.position.x += i == 0 ? -0.032f : 0.032f;
    // Left, right, up and down angles in radians. Left and down are negative, and both eyes get
    // the same symmetric view.
    views[i].fov = {-0.8f, 0.8f, 0.8f, -0.8f};
  }
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL EnumerateSwapchainFormats(XrSession, uint32_t capacity, uint32_t* count, int64_t* out) {
  // CreateSwapchain accepts exactly these two, so the lists have to change together.
  const int64_t formats[2] = {GL_RGBA8, GL_SRGB8_ALPHA8};
  return Count(capacity, count, out, formats, 2);
}

XRAPI_ATTR XrResult XRAPI_CALL CreateSwapchain(XrSession, const XrSwapchainCreateInfo* info, XrSwapchain* out) {
  if (info->format != GL_RGBA8 && info->format != GL_SRGB8_ALPHA8) return XR_ERROR_SWAPCHAIN_FORMAT_UNSUPPORTED;
  // Held by a unique_ptr until release hands it to the handle. From then on DestroySwapchain is
  // what frees it.
  auto chain = std::make_unique<Swapchain>();
  chain->width = static_cast<int>(info->width);
  chain->height = static_cast<int>(info->height);
  // The textures are made in the game's own context, so its 2D binding is saved here and put back
  // after the loop.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGenTextures(3, chain->textures);
  for (GLuint t : chain->textures) {
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info->format), chain->width, chain->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps. With level 0 alone the texture would be
    // incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  *out = reinterpret_cast<XrSwapchain>(chain.release());
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL DestroySwapchain(XrSwapchain handle) {
  auto* chain = reinterpret_cast<Swapchain*>(handle);
  // Texture names belong to a context, so the one used at creation, or one sharing with it, must
  // be current.
  glDeleteTextures(3, chain->textures);
  delete chain;
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL EnumerateSwapchainImages(XrSwapchain handle, uint32_t capacity, uint32_t* count,
                                                        XrSwapchainImageBaseHeader* images) {
  *count = 3;
  if (capacity == 0) return XR_SUCCESS;
  if (capacity < 3) return XR_ERROR_SIZE_INSUFFICIENT;
  // The base header pointer really addresses an array of the larger OpenGL records, so it must be
  // cast before indexing for the stride to be right.
  auto* gl = reinterpret_cast<XrSwapchainImageOpenGLKHR*>(images);
  for (int i = 0; i < 3; ++i) gl[i].image = reinterpret_cast<Swapchain*>(handle)->textures[i];
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL AcquireSwapchainImage(XrSwapchain handle, const XrSwapchainImageAcquireInfo*,
                                                     uint32_t* index) {
  auto* chain = reinterpret_cast<Swapchain*>(handle);
  // Acquiring again before a release is an error, because one slot records the image held.
  if (chain->acquired >= 0) return XR_ERROR_CALL_ORDER_INVALID;
  chain->acquired = static_cast<int>(chain->next);
  // Hands out 0, 1, 2 and then 0 again.
  chain->next = (chain->next + 1) % 3;
  *index = static_cast<uint32_t>(chain->acquired);
  return XR_SUCCESS;
}

// No compositor is reading the images, so there is nothing to wait for, and this checks the call
// order alone.
XRAPI_ATTR XrResult XRAPI_CALL WaitSwapchainImage(XrSwapchain handle, const XrSwapchainImageWaitInfo*) {
  return reinterpret_cast<Swapchain*>(handle)->acquired >= 0 ? XR_SUCCESS : XR_ERROR_CALL_ORDER_INVALID;
}

XRAPI_ATTR XrResult XRAPI_CALL ReleaseSwapchainImage(XrSwapchain handle, const XrSwapchainImageReleaseInfo*) {
  auto* chain = reinterpret_cast<Swapchain*>(handle);
  if (chain->acquired < 0) return XR_ERROR_CALL_ORDER_INVALID;
  // The rotation is untouched here, as it already advanced at acquire.
  chain->acquired = -1;
  return XR_SUCCESS;
}

// Blocks until the next frame is due, as a compositor would.
XRAPI_ATTR XrResult XRAPI_CALL WaitFrame(XrSession, const XrFrameWaitInfo*, XrFrameState* state) {
  if (!S().running) return XR_ERROR_SESSION_NOT_RUNNING;
  // A frame is due one period before its display time: for a display at 10 ms that is 8 ms, so a
  // call at 7 ms sleeps for 1 ms.
  const XrTime due = S().nextDisplay - kPeriod;
  // Sleeps before taking the lock, so the test can set a pose or read results in the meantime.
  if (XrTime now = Now(); now < due) std::this_thread::sleep_for(std::chrono::nanoseconds(due - now));
  std::lock_guard<std::mutex> guard(S().lock);
  state->predictedDisplayTime = S().nextDisplay;
  state->predictedDisplayPeriod = kPeriod;
  state->shouldRender = S().sessionState == XR_SESSION_STATE_VISIBLE || S().sessionState == XR_SESSION_STATE_FOCUSED;
  S().lastPredicted = S().nextDisplay;
  // On time, the display moves by one period: from 10 ms, called at 8 ms, to 12 ms. A late call at
  // 15 ms gives 17 ms instead, so missed frames are skipped rather than made up in a burst.
  S().nextDisplay = std::max(S().nextDisplay + kPeriod, Now() + kPeriod);
  ++S().submitted.waits;
  return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL BeginFrame(XrSession, const XrFrameBeginInfo*) {
  if (!S().running) return XR_ERROR_SESSION_NOT_RUNNING;
  // A second begin without an end discards the earlier frame. XR_FRAME_DISCARDED is a success
  // code, and the new frame counts as begun.
  const bool discarded = S().frameBegun;
  S().frameBegun = true;
  return discarded ? XR_FRAME_DISCARDED : XR_SUCCESS;
}

// Reads a submitted image back so the test can look at it.
void Capture(int eye, const XrSwapchainSubImage& sub) {
  auto* chain = reinterpret_cast<Swapchain*>(sub.swapchain);
  // Two steps forward in a ring of three is one step back: after image 1 is acquired next is 2,
  // and (2 + 2) % 3 = 1. This holds as long as no further image has been acquired.
  const int index = static_cast<int>((chain->next + 2) % 3);  // the image released last
  GLint read = 0;
  // Saved and restored below, because this runs in the game's context in the middle of its frame.
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, chain->textures[index], 0);
  auto& out = S().submitted;
  out.width[eye] = sub.imageRect.extent.width;
  out.height[eye] = sub.imageRect.extent.height;
  // Four bytes per pixel, so a full 320 by 320 eye takes 409,600 bytes.
  out.eye[eye].resize(static_cast<size_t>(out.width[eye]) * static_cast<size_t>(out.height[eye]) * 4);
  // OpenGL returns the bottom row first, so the test sees the image starting from its lower edge.
  glReadPixels(sub.imageRect.offset.x, sub.imageRect.offset.y, out.width[eye], out.height[eye], GL_RGBA,
               GL_UNSIGNED_BYTE, out.eye[eye].data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
  glDeleteFramebuffers(1, &fbo);
}

XRAPI_ATTR XrResult XRAPI_CALL EndFrame(XrSession, const XrFrameEndInfo* info) {
  if (!S().frameBegun) return XR_ERROR_CALL_ORDER_INVALID;
  // Cleared before the layers are looked at, so a frame rejected below is over as well.
  S().frameBegun = false;
  std::lock_guard<std::mutex> guard(S().lock);
  auto& out = S().submitted;
  // Counts frames without layers too, while framesWithLayers goes up when a projection layer has
  // been read back.
  ++out.frames;
  // The backend must hand back the exact time its latest WaitFrame gave. A difference is counted
  // for the test rather than refused.
  if (info->displayTime != S().lastPredicted) ++out.displayTimeMismatches;
  for (uint32_t i = 0; i < info->layerCount; ++i) {
    // Other layer types are passed over without an error.
    if (info->layers[i]->type != XR_TYPE_COMPOSITION_LAYER_PROJECTION) continue;
    const auto* layer = reinterpret_cast<const XrCompositionLayerProjection*>(info->layers[i]);
    if (layer->viewCount != 2) return XR_ERROR_VALIDATION_FAILURE;
    for (int eye = 0; eye < 2; ++eye) Capture(eye, layer->views[eye].subImage);
    ++out.framesWithLayers;
  }
  return XR_SUCCESS;
}

struct Entry {
  const char* name;
  PFN_xrVoidFunction fn;
};
// The functions have different signatures, so they are stored as the generic pointer type, and the
// caller casts back to the real type before calling.
#define XR_TEST_ENTRY(name, fn) {name, reinterpret_cast<PFN_xrVoidFunction>(fn)}
// The full list of what the loader can obtain by name, apart from xrGetInstanceProcAddr itself. A
// function added above stays unreachable until it has a line here.
const Entry kEntries[] = {
    XR_TEST_ENTRY("xrEnumerateInstanceExtensionProperties", EnumerateExtensions),
    XR_TEST_ENTRY("xrCreateInstance", CreateInstance),
    XR_TEST_ENTRY("xrDestroyInstance", DestroyInstance),
    XR_TEST_ENTRY("xrGetInstanceProperties", GetInstanceProperties),
    XR_TEST_ENTRY("xrPollEvent", PollEvent),
    XR_TEST_ENTRY("xrGetSystem", GetSystem),
    XR_TEST_ENTRY("xrGetSystemProperties", GetSystemProperties),
    XR_TEST_ENTRY("xrEnumerateViewConfigurations", EnumerateViewConfigurations),
    XR_TEST_ENTRY("xrEnumerateViewConfigurationViews", EnumerateViewConfigurationViews),
    XR_TEST_ENTRY("xrGetOpenGLGraphicsRequirementsKHR", GetGLRequirements),
    XR_TEST_ENTRY("xrCreateSession", CreateSession),
    XR_TEST_ENTRY("xrDestroySession", DestroySession),
    XR_TEST_ENTRY("xrBeginSession", BeginSession),
    XR_TEST_ENTRY("xrEndSession", EndSession),
    XR_TEST_ENTRY("xrRequestExitSession", RequestExitSession),
    XR_TEST_ENTRY("xrEnumerateReferenceSpaces", EnumerateReferenceSpaces),
    XR_TEST_ENTRY("xrCreateReferenceSpace", CreateReferenceSpace),
    XR_TEST_ENTRY("xrDestroySpace", DestroySpace),
    XR_TEST_ENTRY("xrLocateSpace", LocateSpace),
    XR_TEST_ENTRY("xrLocateViews", LocateViews),
    XR_TEST_ENTRY("xrEnumerateSwapchainFormats", EnumerateSwapchainFormats),
    XR_TEST_ENTRY("xrCreateSwapchain", CreateSwapchain),
    XR_TEST_ENTRY("xrDestroySwapchain", DestroySwapchain),
    XR_TEST_ENTRY("xrEnumerateSwapchainImages", EnumerateSwapchainImages),
    XR_TEST_ENTRY("xrAcquireSwapchainImage", AcquireSwapchainImage),
    XR_TEST_ENTRY("xrWaitSwapchainImage", WaitSwapchainImage),
    XR_TEST_ENTRY("xrReleaseSwapchainImage", ReleaseSwapchainImage),
    XR_TEST_ENTRY("xrWaitFrame", WaitFrame),
    XR_TEST_ENTRY("xrBeginFrame", BeginFrame),
    XR_TEST_ENTRY("xrEndFrame", EndFrame),
};
#undef XR_TEST_ENTRY

XRAPI_ATTR XrResult XRAPI_CALL GetInstanceProcAddr(XrInstance, const char* name, PFN_xrVoidFunction* function) {
  // Answered apart from the table, which is defined before this function and does not list it.
  if (std::strcmp(name, "xrGetInstanceProcAddr") == 0) {
    *function = reinterpret_cast<PFN_xrVoidFunction>(GetInstanceProcAddr);
    return XR_SUCCESS;
  }
  for (const Entry& e : kEntries)
    if (std::strcmp(e.name, name) == 0) {
      *function = e.fn;
      return XR_SUCCESS;
    }
  *function = nullptr;
  // An unknown name gets a null pointer along with the error, so a stale pointer cannot be called
  // by mistake.
  return XR_ERROR_FUNCTION_UNSUPPORTED;
}
}  // namespace

// The loader looks this symbol up by name in the shared library, so it needs C linkage and default
// visibility even when other symbols are hidden.
extern "C" __attribute__((visibility("default"))) XrResult xrNegotiateLoaderRuntimeInterface(
    const XrNegotiateLoaderInfo* loader, XrNegotiateRuntimeRequest* request) {
  // Refuses records of the wrong kind, and loaders whose lowest accepted interface version is
  // above the 1 spoken here: a minimum of 1 passes and 2 fails.
  if (!loader || loader->structType != kLoaderInfo || !request || request->structType != kRuntimeRequest ||
      loader->minInterfaceVersion > 1)
    return XR_ERROR_INITIALIZATION_FAILED;
  request->runtimeInterfaceVersion = 1;
  request->runtimeApiVersion = XR_CURRENT_API_VERSION;
  // The single function pointer handed over; the loader fetches the other calls through it.
  request->getInstanceProcAddr = GetInstanceProcAddr;
  return XR_SUCCESS;
}

namespace xr_test {
// Expects three and four readable floats, the orientation in x, y, z, w order. It holds for locate
// calls from now on, until it is set again or reset.
void SetHeadPose(const float position[3], const float orientation[4]) {
  std::lock_guard<std::mutex> guard(S().lock);
  std::copy(position, position + 3, S().position);
  std::copy(orientation, orientation + 4, S().orientation);
}

void QueueSessionState(int state) {
  std::lock_guard<std::mutex> guard(S().lock);
  // Joins the end of the queue, so states already waiting are delivered first.
  Queue(static_cast<XrSessionState>(state));
}

Submitted Read() {
  std::lock_guard<std::mutex> guard(S().lock);
  // Returns a copy taken under the lock, so frames submitted later do not change what the test
  // holds.
  return S().submitted;
}

// Returns the shared state to its starting values between tests. The frame times are left alone,
// as BeginSession and WaitFrame set them anew, and spaces and swapchains still belong to their
// handles.
void Reset() {
  std::lock_guard<std::mutex> guard(S().lock);
  State& s = S();
  s.events.clear();
  s.instance = s.requirementsAsked = s.session = s.running = s.frameBegun = false;
  s.sessionState = XR_SESSION_STATE_UNKNOWN;
  std::fill(std::begin(s.position), std::end(s.position), 0.0f);
  s.orientation[0] = s.orientation[1] = s.orientation[2] = 0;
  // A w of 1 with the rest zero is the identity; all four at zero would not be a rotation.
  s.orientation[3] = 1;
  s.submitted = Submitted{};
}
}  // namespace xr_test
