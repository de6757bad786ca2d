/*
 * Drives one OpenXR headset from a single state object that holds the instance, the session and
 * the frame in progress. Create finds the device and, where the runtime allows it, starts a
 * session for tracking alone; AttachGraphics replaces that with one bound to the current GL
 * context. From then on BeginFrame drains events, waits for a frame and stores the head pose, and
 * SubmitFrame copies the back buffer into the two eye swapchains and hands the frame back. Frames
 * flow only while the session runs, between its READY and STOPPING states. A lost session or
 * instance ends in Lost, which clears the present flag and so turns stereo off.
 */
#include "platform/xr/openxr/OpenXrRuntime.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>
#include <time.h>

#define XR_USE_TIMESPEC
#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_EGL
#define XR_USE_PLATFORM_XLIB
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/Debug.h"

namespace {
// Two results that simply mean no headset get plain wording. Others keep their number: -2 from the
// step "finding a headset" reads "finding a headset failed (XrResult -2)".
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
  // Mirroring Z reverses turns about X and Y but not a roll about Z, so x and y change sign: a
  // quarter turn about Y, (w 0.707, y 0.707), becomes (w 0.707, y -0.707). A position of (0, 1.6,
  // -2) becomes (0, 1.6, 2), still two metres ahead.
  pose.rotation = Quaternion(p.orientation.w, -p.orientation.x, -p.orientation.y, p.orientation.z);
  return pose;
}

// The graphics binding of the GL context current now: EGL where the window's context is an
// EGL one (SDL's off-screen and Wayland drivers), GLX otherwise (X11).
struct Binding {
  XrGraphicsBindingEGLMNDX egl{XR_TYPE_GRAPHICS_BINDING_EGL_MNDX};
  XrGraphicsBindingOpenGLXlibKHR xlib{XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR};
  // Points at the egl or xlib member of this same object, so a filled Binding must not be copied
  // or moved and must outlive the xrCreateSession call that reads it.
  const void* chain = nullptr;

  // Needs the renderer's context current on the calling thread. EGL is tried only when its
  // extension was enabled on the instance, since the runtime would not accept that structure
  // otherwise.
  bool FromCurrentContext(bool eglOffered, std::string& why) {
    if (eglOffered && epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT) {
      egl.display = eglGetCurrentDisplay();
      egl.context = eglGetCurrentContext();
      egl.getProcAddress = eglGetProcAddress;
      EGLint id = 0, n = 0;
      // The context reports the number of its config, while the binding wants the handle. Choosing
      // by EGL_CONFIG_ID matches that one config, so a single slot is enough.
      eglQueryContext(egl.display, egl.context, EGL_CONFIG_ID, &id);
      const EGLint wanted[] = {EGL_CONFIG_ID, id, EGL_NONE};
      eglChooseConfig(egl.display, wanted, &egl.config, 1, &n);
      chain = &egl;
      return true;
    }
    if (epoxy_has_glx(glXGetCurrentDisplay()) && glXGetCurrentContext()) {
      xlib.xDisplay = glXGetCurrentDisplay();
      xlib.glxContext = glXGetCurrentContext();
      xlib.glxDrawable = glXGetCurrentDrawable();
      // The same step from number to handle for GLX, which also wants the visual behind the
      // config. The config array and the visual info are allocated by the library and go back
      // through XFree; the config handle stays valid after its array is freed.
      int id = 0, n = 0;
      glXQueryContext(xlib.xDisplay, xlib.glxContext, GLX_FBCONFIG_ID, &id);
      const int wanted[] = {GLX_FBCONFIG_ID, id, None};
      if (GLXFBConfig* configs = glXChooseFBConfig(xlib.xDisplay, DefaultScreen(xlib.xDisplay), wanted, &n)) {
        xlib.glxFBConfig = configs[0];
        if (XVisualInfo* visual = glXGetVisualFromFBConfig(xlib.xDisplay, configs[0])) {
          xlib.visualid = static_cast<uint32_t>(visual->visualid);
          XFree(visual);
        }
        XFree(configs);
      }
      chain = &xlib;
      return true;
    }
    why = "the window's GL context is neither an EGL context the runtime takes nor a GLX one";
    return false;
  }
};

// One eye's colour swapchain and its images.
struct EyeChain {
  XrSwapchain swapchain = XR_NULL_HANDLE;
  // GL texture names owned by the runtime: they go away with the swapchain and must not be deleted
  // here.
  std::vector<GLuint> images;
};

// Saves the framebuffer bindings and restores them when the copy is done.
struct FramebufferBindings {
  GLint read = 0, draw = 0;
  FramebufferBindings() {
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  }
  ~FramebufferBindings() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
  }
};
}  // namespace

// All the OpenXR state, kept out of the header so that its users need not include the OpenXR, EGL
// and GLX headers. A null handle means not created, and the cleanup relies on that.
struct OpenXrRuntime::Impl {
  XrInstance instance = XR_NULL_HANDLE;
  XrSystemId system = XR_NULL_SYSTEM_ID;
  // Set by Create and cleared by Lost; nothing sets it again, so a lost headset stays gone for the
  // life of this object.
  bool present = false;
  // The runtime's recommended size for one eye, in pixels. The swapchains are made at this size,
  // whatever the window's.
  int eyeWidth = 0, eyeHeight = 0;
  bool glOffered = false, eglOffered = false;

  XrSession session = XR_NULL_HANDLE;
  // `local` is the base space for the head, the views and the layer, and may in fact be a stage
  // space; `view` is the head itself.
  XrSpace local = XR_NULL_HANDLE, view = XR_NULL_HANDLE;
  PFN_xrConvertTimespecTimeToTimeKHR toXrTime = nullptr;  // set for a session without graphics
  bool graphics = false;  // the session is bound to the renderer's context
  // True from a successful xrBeginSession until the session stops or is torn down.
  bool running = false;
  // The last pose with valid tracking, already in game axes; the identity until the first one
  // arrives.
  HeadPose pose;

  // The frame the runtime handed out and the views it predicted for it.
  bool frameBegun = false;
  XrFrameState frame{XR_TYPE_FRAME_STATE};
  std::array<XrView, 2> views{XrView{XR_TYPE_VIEW}, XrView{XR_TYPE_VIEW}};
  std::array<EyeChain, 2> eyes;
  GLuint copyTarget = 0;  // framebuffer the eye images are attached to in turn

  // The session goes before the instance it was made from. Create's early returns also rely on
  // this destructor to clean up a half-built Impl.
  ~Impl() {
    EndSession();
    if (instance != XR_NULL_HANDLE) xrDestroyInstance(instance);
  }

  // Tears down whatever exists and resets it, so it can be called on a partly built session or
  // twice in a row. Swapchains and spaces belong to the session and go first. The framebuffer is
  // non-zero only after StartGraphics succeeded, so ending a tracking-only session makes no GL
  // call.
  void EndSession() {
    for (EyeChain& eye : eyes) {
      if (eye.swapchain != XR_NULL_HANDLE) xrDestroySwapchain(eye.swapchain);
      eye = EyeChain{};
    }
    if (copyTarget) glDeleteFramebuffers(1, &copyTarget);
    copyTarget = 0;
    if (view != XR_NULL_HANDLE) xrDestroySpace(view);
    if (local != XR_NULL_HANDLE) xrDestroySpace(local);
    if (session != XR_NULL_HANDLE) xrDestroySession(session);
    view = local = XR_NULL_HANDLE;
    session = XR_NULL_HANDLE;
    running = graphics = frameBegun = false;
    drawnWidth = drawnHeight = 0;
  }

  // The head's origin: the stage's floor-level centre where the runtime has one, else the
  // local space where the session started; recentring works on top of either.
  bool CreateSpaces() {
    uint32_t n = 0;
    xrEnumerateReferenceSpaces(session, 0, &n, nullptr);
    std::vector<XrReferenceSpaceType> kinds(n);
    if (n) xrEnumerateReferenceSpaces(session, n, &n, kinds.data());
    bool stage = false;
    for (auto k : kinds) stage = stage || k == XR_REFERENCE_SPACE_TYPE_STAGE;
    XrReferenceSpaceCreateInfo space{XR_TYPE_REFERENCE_SPACE_CREATE_INFO};
    // The struct starts zeroed, and an all-zero quaternion is no rotation; w = 1 makes it the
    // identity for both spaces made below.
    space.poseInReferenceSpace.orientation.w = 1;
    space.referenceSpaceType = stage ? XR_REFERENCE_SPACE_TYPE_STAGE : XR_REFERENCE_SPACE_TYPE_LOCAL;
    bool ok = xrCreateReferenceSpace(session, &space, &local) == XR_SUCCESS;
    space.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_VIEW;
    // On failure the first space may already exist; both callers answer with EndSession, which
    // destroys it.
    ok = ok && xrCreateReferenceSpace(session, &space, &view) == XR_SUCCESS;
    return ok;
  }

  // A session without graphics, only for tracking; a failure leaves the head untracked.
  void StartTracking() {
    // Without a frame loop there is no predicted display time, so poses are asked for at the
    // current time, which needs this conversion from the system clock.
    if (xrGetInstanceProcAddr(instance, "xrConvertTimespecTimeToTimeKHR",
                              reinterpret_cast<PFN_xrVoidFunction*>(&toXrTime)) != XR_SUCCESS)
      return;
    XrSessionCreateInfo info{XR_TYPE_SESSION_CREATE_INFO};
    info.systemId = system;
    if (xrCreateSession(instance, &info, &session) != XR_SUCCESS) {
      // Put back to null so that later checks don't take a failed creation for a live session.
      session = XR_NULL_HANDLE;
      return;
    }
    if (!CreateSpaces()) EndSession();
  }

  // A session bound to the GL context current now, with a colour swapchain per eye.
  bool StartGraphics(std::string& why) {
    if (!glOffered) {
      why = "the runtime offers no OpenGL binding";
      return false;
    }
    PFN_xrGetOpenGLGraphicsRequirementsKHR requirements = nullptr;
    XrGraphicsRequirementsOpenGLKHR needed{XR_TYPE_GRAPHICS_REQUIREMENTS_OPENGL_KHR};
    // OpenXR refuses to create an OpenGL session until these requirements have been queried, so
    // this has to stay ahead of xrCreateSession.
    if (xrGetInstanceProcAddr(instance, "xrGetOpenGLGraphicsRequirementsKHR",
                              reinterpret_cast<PFN_xrVoidFunction*>(&requirements)) != XR_SUCCESS ||
        requirements(instance, system, &needed) != XR_SUCCESS) {
      why = "the runtime did not say which OpenGL it needs";
      return false;
    }
    Binding binding;
    if (!binding.FromCurrentContext(eglOffered, why)) return false;
    XrSessionCreateInfo info{XR_TYPE_SESSION_CREATE_INFO};
    info.next = binding.chain;
    info.systemId = system;
    if (XrResult r = xrCreateSession(instance, &info, &session); r != XR_SUCCESS) {
      session = XR_NULL_HANDLE;
      why = Describe("creating the OpenXR session", r);
      return false;
    }
    graphics = true;
    if (!CreateSpaces() || !CreateSwapchains(why)) {
      EndSession();
      return false;
    }
    glGenFramebuffers(1, &copyTarget);
    return true;
  }

  // Picks one colour format for both eyes, then creates their swapchains and collects the texture
  // names. A false return may leave the first eye's chain in place for the caller to destroy
  // through EndSession.
  bool CreateSwapchains(std::string& why) {
    uint32_t n = 0;
    xrEnumerateSwapchainFormats(session, 0, &n, nullptr);
    std::vector<int64_t> formats(n);
    if (n) xrEnumerateSwapchainFormats(session, n, &n, formats.data());
    // The game grades its frame itself: a plain 8-bit target keeps its colours as they are.
    int64_t format = 0;
    for (int64_t f : formats)
      if (f == GL_RGBA8) format = f;
    // Runtimes list formats in their order of preference, so the first one stands in when GL_RGBA8
    // is missing.
    if (format == 0 && !formats.empty()) format = formats[0];
    if (format == 0) {
      why = "the runtime offers no swapchain format";
      return false;
    }
    for (EyeChain& eye : eyes) {
      XrSwapchainCreateInfo info{XR_TYPE_SWAPCHAIN_CREATE_INFO};
      info.usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_TRANSFER_DST_BIT;
      info.format = format;
      info.sampleCount = 1;
      info.width = static_cast<uint32_t>(eyeWidth);
      info.height = static_cast<uint32_t>(eyeHeight);
      info.faceCount = info.arraySize = info.mipCount = 1;
      if (XrResult r = xrCreateSwapchain(session, &info, &eye.swapchain); r != XR_SUCCESS) {
        eye.swapchain = XR_NULL_HANDLE;
        why = Describe("creating an eye swapchain", r);
        return false;
      }
      uint32_t count = 0;
      xrEnumerateSwapchainImages(eye.swapchain, 0, &count, nullptr);
      std::vector<XrSwapchainImageOpenGLKHR> images(count, XrSwapchainImageOpenGLKHR{XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR});
      xrEnumerateSwapchainImages(eye.swapchain, count, &count,
                                 reinterpret_cast<XrSwapchainImageBaseHeader*>(images.data()));
      for (const auto& image : images) eye.images.push_back(image.image);
    }
    return true;
  }

  // Ends the headset but keeps the instance until the destructor. With `present` false,
  // stereoEnabled() reads false and the game draws a single view again.
  void Lost(const char* what) {
    Debug::LogWarning(std::string("OpenXR: ") + what + "; back to the desktop view");
    EndSession();
    present = false;
  }

  // The runtime decides when a session may run. READY is answered with xrBeginSession, and a
  // refusal leaves `running` false. STOPPING is answered with xrEndSession, after which the
  // session still exists and can become ready again. The last two states tear it down.
  void OnSessionState(XrSessionState state) {
    if (state == XR_SESSION_STATE_READY) {
      XrSessionBeginInfo begin{XR_TYPE_SESSION_BEGIN_INFO};
      begin.primaryViewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
      running = xrBeginSession(session, &begin) == XR_SUCCESS;
    } else if (state == XR_SESSION_STATE_STOPPING) {
      xrEndSession(session);
      running = frameBegun = false;
    } else if (state == XR_SESSION_STATE_EXITING) {
      Lost("the runtime ended the session");
    } else if (state == XR_SESSION_STATE_LOSS_PENDING) {
      Lost("the headset session was lost");
    }
  }

  // Drains the queue, so several state changes within one game frame are applied in order. A
  // handler may call Lost, which nulls the session; the test on the session then skips further
  // state events.
  void PollEvents() {
    XrEventDataBuffer event{XR_TYPE_EVENT_DATA_BUFFER};
    while (instance != XR_NULL_HANDLE && xrPollEvent(instance, &event) == XR_SUCCESS) {
      if (event.type == XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING) {
        Lost("the runtime is going away");
        return;
      }
      if (event.type == XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED && session != XR_NULL_HANDLE)
        OnSessionState(reinterpret_cast<const XrEventDataSessionStateChanged&>(event).state);
      // xrPollEvent writes the event over the buffer, type included, and expects the buffer type
      // there on the next call.
      event = XrEventDataBuffer{XR_TYPE_EVENT_DATA_BUFFER};
    }
  }

  // If the call fails, or the orientation or the position is not valid, the old pose stands: the
  // view holds still rather than jumping to a half-filled pose.
  void ReadHead(XrTime time) {
    XrSpaceLocation location{XR_TYPE_SPACE_LOCATION};
    if (xrLocateSpace(view, local, time, &location) != XR_SUCCESS) return;
    const XrSpaceLocationFlags needed = XR_SPACE_LOCATION_ORIENTATION_VALID_BIT | XR_SPACE_LOCATION_POSITION_VALID_BIT;
    if ((location.locationFlags & needed) == needed) pose = ToGame(location.pose);
  }

  // Waits for the runtime's next frame, begins it and reads the head and eyes for the time
  // it will be shown.
  void WaitForFrame() {
    if (frameBegun) EndFrame(false);  // the last frame was never drawn: give it back empty
    // Reset only after the previous frame is given back, because EndFrame reads the old display
    // time from it.
    frame = XrFrameState{XR_TYPE_FRAME_STATE};
    // Blocks until the runtime wants the next frame, which paces the game's loop to the headset.
    if (xrWaitFrame(session, nullptr, &frame) != XR_SUCCESS) return;
    XrResult begun = xrBeginFrame(session, nullptr);
    // XR_FRAME_DISCARDED is a success code: the frame before was dropped, yet this one has begun
    // and still has to be ended.
    if (begun != XR_SUCCESS && begun != XR_FRAME_DISCARDED) return;
    frameBegun = true;
    ReadHead(frame.predictedDisplayTime);
    XrViewLocateInfo where{XR_TYPE_VIEW_LOCATE_INFO};
    where.viewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
    where.displayTime = frame.predictedDisplayTime;
    where.space = local;
    XrViewState state{XR_TYPE_VIEW_STATE};
    uint32_t n = 0;
    // Without both views there are no poses to submit the images with. The frame stays open, and
    // Submit, seeing shouldRender false, ends it without a layer.
    if (xrLocateViews(session, &where, &state, 2, &n, views.data()) != XR_SUCCESS || n != 2) frame.shouldRender = XR_FALSE;
  }

  void Poll() {
    PollEvents();
    // Read after PollEvents, which may just have started or stopped the session.
    if (!running) return;
    if (graphics) {
      WaitForFrame();
      return;
    }
    // A tracking-only session. The conversion is defined for CLOCK_MONOTONIC times, so no other
    // clock will do.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    XrTime time = 0;
    if (toXrTime && toXrTime(instance, &now, &time) == XR_SUCCESS) ReadHead(time);
  }

  // Copies one half of the back buffer into the eye's next swapchain image.
  bool CopyEye(int index, int x0, int x1, int height) {
    EyeChain& eye = eyes[static_cast<size_t>(index)];
    // The runtime chooses which image comes next, so the index it returns is checked against the
    // list before use.
    uint32_t image = 0;
    if (xrAcquireSwapchainImage(eye.swapchain, nullptr, &image) != XR_SUCCESS) return false;
    XrSwapchainImageWaitInfo wait{XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO};
    wait.timeout = XR_INFINITE_DURATION;
    bool ok = xrWaitSwapchainImage(eye.swapchain, &wait) == XR_SUCCESS && image < eye.images.size();
    if (ok) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyTarget);
      glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, eye.images[image], 0);
      // Scales as it copies: for the right eye of a 1920 x 1080 window, x runs from 960 to 1920
      // and fills the whole eyeWidth x eyeHeight image. Framebuffer 0 is the window's own.
      glBlitFramebuffer(x0, 0, x1, height, 0, 0, eyeWidth, eyeHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      if (index == 0) mirrorImage = eye.images[image];
    }
    xrReleaseSwapchainImage(eye.swapchain, nullptr);
    return ok;
  }
  GLuint mirrorImage = 0;

  // The window shows what the left eye sees, filling it.
  void Mirror(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copyTarget);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mirrorImage, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, eyeWidth, eyeHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }

  // Closes the frame opened by WaitForFrame. With a layer, the eye images go out with the poses
  // and fields of view predicted for this frame, so the runtime can correct for head movement
  // since. The layer is filled in either way but counted only when wanted. The structs point at
  // one another on the stack, so they must all live until xrEndFrame returns.
  void EndFrame(bool withLayer) {
    XrCompositionLayerProjectionView projected[2];
    XrCompositionLayerProjection layer{XR_TYPE_COMPOSITION_LAYER_PROJECTION};
    const XrCompositionLayerBaseHeader* layers[1] = {reinterpret_cast<XrCompositionLayerBaseHeader*>(&layer)};
    for (int i = 0; i < 2; ++i) {
      projected[i] = XrCompositionLayerProjectionView{XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW};
      projected[i].pose = views[static_cast<size_t>(i)].pose;
      projected[i].fov = views[static_cast<size_t>(i)].fov;
      projected[i].subImage.swapchain = eyes[static_cast<size_t>(i)].swapchain;
      projected[i].subImage.imageRect = {{0, 0}, {eyeWidth, eyeHeight}};
    }
    // Has to be the space the views were located in, or their poses would be read from the wrong
    // origin.
    layer.space = local;
    layer.viewCount = 2;
    layer.views = projected;
    XrFrameEndInfo end{XR_TYPE_FRAME_END_INFO};
    end.displayTime = frame.predictedDisplayTime;
    end.environmentBlendMode = XR_ENVIRONMENT_BLEND_MODE_OPAQUE;
    end.layerCount = withLayer ? 1 : 0;
    end.layers = layers;
    xrEndFrame(session, &end);
    frameBegun = false;
  }

  int drawnWidth = 0, drawnHeight = 0;  // the window the eyes were last taken from

  // The size is kept even when no frame is open, so the reported eye size follows the window from
  // the first submit on.
  void Submit(int width, int height, bool stereo) {
    drawnWidth = width;
    drawnHeight = height;
    if (!frameBegun) return;
    bool drawn = false;
    // A width of 1 would leave the left half empty. Skipping the copy still reaches EndFrame, as a
    // begun frame must be ended.
    if (frame.shouldRender && stereo && width > 1 && height > 0) {
      // Lives to the end of this block, past Mirror, so the renderer finds its own bindings again.
      FramebufferBindings keep;
      // With an odd width the right half takes the extra column: 1921 gives 0 to 960 and 960 to
      // 1921.
      const int half = width / 2;
      drawn = CopyEye(0, 0, half, height);
      // The call stands before `&& drawn` so that the right eye is copied even when the left one
      // failed.
      drawn = CopyEye(1, half, width, height) && drawn;
      // Mirror writes over the whole back buffer, so both halves must have been read first.
      if (drawn) Mirror(width, height);
    }
    EndFrame(drawn);
  }
};

// Works through extensions, instance, system and view sizes in that order. When a step fails, the
// Impl's destructor destroys an instance already made.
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
  // Treated as a runtime without extensions rather than a failure: the instance may still come up,
  // but with no graphics binding and no tracking-only session.
  if (xrEnumerateInstanceExtensionProperties(nullptr, count, &count, offered.data()) != XR_SUCCESS) count = 0;
  offered.resize(count);
  auto impl = std::make_unique<Impl>();
  std::vector<const char*> enabled;
  impl->glOffered = Offered(offered, XR_KHR_OPENGL_ENABLE_EXTENSION_NAME);
  impl->eglOffered = impl->glOffered && Offered(offered, XR_MNDX_EGL_ENABLE_EXTENSION_NAME);
  if (impl->glOffered) enabled.push_back(XR_KHR_OPENGL_ENABLE_EXTENSION_NAME);
  if (impl->eglOffered) enabled.push_back(XR_MNDX_EGL_ENABLE_EXTENSION_NAME);
  // Needed together: one allows a session without graphics, the other supplies the times to ask
  // for poses at.
  const bool headless = Offered(offered, XR_MND_HEADLESS_EXTENSION_NAME) &&
                        Offered(offered, XR_KHR_CONVERT_TIMESPEC_TIME_EXTENSION_NAME);
  if (headless) {
    enabled.push_back(XR_MND_HEADLESS_EXTENSION_NAME);
    enabled.push_back(XR_KHR_CONVERT_TIMESPEC_TIME_EXTENSION_NAME);
  }

  XrInstanceCreateInfo info{XR_TYPE_INSTANCE_CREATE_INFO};
  std::strncpy(info.applicationInfo.applicationName, "Contrail", XR_MAX_APPLICATION_NAME_SIZE - 1);
  std::strncpy(info.applicationInfo.engineName, "Contrail", XR_MAX_ENGINE_NAME_SIZE - 1);
  info.applicationInfo.applicationVersion = 1;
  info.applicationInfo.apiVersion = XR_CURRENT_API_VERSION;
  info.enabledExtensionCount = static_cast<uint32_t>(enabled.size());
  info.enabledExtensionNames = enabled.data();
  r = xrCreateInstance(&info, &impl->instance);
  if (r != XR_SUCCESS) {
    // Keeps ~Impl from destroying an instance that was not created.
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
  // The first view's size serves for both eyes.
  impl->eyeWidth = static_cast<int>(eyes[0].recommendedImageRectWidth);
  impl->eyeHeight = static_cast<int>(eyes[0].recommendedImageRectHeight);
  impl->present = true;
  // Tracking is an extra here: if it doesn't start, Create still returns a present headset, whose
  // pose stays at the identity until a graphics session supplies one.
  if (headless) impl->StartTracking();
  return std::unique_ptr<OpenXrRuntime>(new OpenXrRuntime(std::move(impl)));
}

OpenXrRuntime::OpenXrRuntime(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because Impl is incomplete in the header, and unique_ptr needs the full type to
// delete it.
OpenXrRuntime::~OpenXrRuntime() = default;

bool OpenXrRuntime::headsetPresent() const { return impl_->present; }
// Once the game draws for the headset, an eye is the half of the window it is drawn in (and
// scaled into the runtime's swapchain from there): its centre is where the gaze points.
int OpenXrRuntime::eyeTextureWidth() const { return impl_->drawnWidth > 0 ? impl_->drawnWidth / 2 : impl_->eyeWidth; }
int OpenXrRuntime::eyeTextureHeight() const { return impl_->drawnHeight > 0 ? impl_->drawnHeight : impl_->eyeHeight; }
void OpenXrRuntime::BeginFrame() { impl_->Poll(); }
HeadPose OpenXrRuntime::TrackedPose() const { return impl_->pose; }

void OpenXrRuntime::AttachGraphics() {
  if (!impl_->present) return;
  impl_->EndSession();  // a tracking-only session gives way to one that shows the game
  std::string why;
  // A failed binding ends the headset altogether, even if tracking alone had worked before.
  if (!impl_->StartGraphics(why)) impl_->Lost(why.c_str());
}

void OpenXrRuntime::SubmitFrame(int drawableWidth, int drawableHeight) {
  // Stereo is read at submit time: switching it off keeps the frames flowing to the runtime, but
  // without a layer.
  if (impl_->session != XR_NULL_HANDLE) impl_->Submit(drawableWidth, drawableHeight, stereoEnabled());
}

std::unique_ptr<VrRuntime> CreateOpenXrRuntime(std::string& why) { return OpenXrRuntime::Create(why); }
