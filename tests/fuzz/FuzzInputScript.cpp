// Fuzzes input scripts: a script either is refused in one line or plays, and nothing it
// plays leaves a non-finite number in the input state the game reads.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzFolder.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"

namespace {
void RequireFinite(float v, const char* what) {
  if (!std::isfinite(v)) {
    std::fprintf(stderr, "%s is not finite\n", what);
    std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto script = ScriptedInput::Parse(std::string(reinterpret_cast<const char*>(data), size), error);
  if (!script) {
    RequireOneLine(error);
    return 0;
  }
  InputState state;
  Time::timeAsDouble = 1e8;  // past every event a script may hold
  script->Poll(state);
  RequireFinite(state.mouseDelta.x, "mouseDelta.x");
  RequireFinite(state.mouseDelta.y, "mouseDelta.y");
  RequireFinite(state.mousePosition.x, "mousePosition.x");
  RequireFinite(state.mousePosition.y, "mousePosition.y");
  RequireFinite(state.scrollDelta.x, "scrollDelta.x");
  RequireFinite(state.scrollDelta.y, "scrollDelta.y");
  RequireFinite(state.acceleration.x, "acceleration.x");
  RequireFinite(state.acceleration.y, "acceleration.y");
  RequireFinite(state.acceleration.z, "acceleration.z");
  for (float v : state.padAxes) RequireFinite(v, "pad axis");
  for (float v : state.joystickAxes) RequireFinite(v, "joystick axis");
  for (const auto& t : state.touches) {
    RequireFinite(t.position.x, "touch x");
    RequireFinite(t.position.y, "touch y");
  }
  return 0;
}
