// What a test sees of the OpenXR test runtime: the head pose it reports, session states it
// sends on demand, and what the game submitted. The runtime is loaded by the real OpenXR
// loader through XR_RUNTIME_JSON; the test links the same library, so both share its state.
#pragma once

#include <cstdint>
#include <vector>

// The runtime hides everything else; these are what the test calls.
#define XR_TEST_API __attribute__((visibility("default")))

namespace xr_test {

// Everything the runtime kept of the submitted frames.
struct Submitted {
  int frames = 0;             // xrEndFrame calls
  int framesWithLayers = 0;   // of those, with a projection layer of two views
  int waits = 0;              // xrWaitFrame calls
  int displayTimeMismatches = 0;  // frames ended with a time the runtime did not predict
  int sessionsCreated = 0;
  int binding = 0;            // 1: EGL, 2: Xlib/GLX graphics binding of the last session
  int state = 0;              // the session's last XrSessionState
  int width[2] = {0, 0};      // the last submitted eye images, RGBA rows bottom to top
  int height[2] = {0, 0};
  std::vector<uint8_t> eye[2];
};

// The head in the runtime's own right-handed space: metres, and a unit quaternion x, y, z, w.
XR_TEST_API void SetHeadPose(const float position[3], const float orientation[4]);
// Queues a session state change event (an XrSessionState value) for the next poll.
XR_TEST_API void QueueSessionState(int state);
// Copies out what was submitted so far.
XR_TEST_API Submitted Read();
// Forgets everything: a new test starts with no instance, no session and a level head.
XR_TEST_API void Reset();

}  // namespace xr_test
