/*
 * Simulates a tracked head from stored angles, a position and a volume. Script events and direct
 * calls overwrite these values, while mouse look adds to the angles at the start of a frame. The
 * base class reads the result through TrackedPose and applies recentring on top, so nothing here
 * deals with it.
 */
#include "platform/xr/SimulatedHeadset.h"

#include <nlohmann/json.hpp>

#include "platform/core/JsonFields.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/window/Screen.h"

using nlohmann::json;

namespace {
constexpr float kMaxPitch = 89.0f;  // the mouse never tips the head over backwards

// Null when the current runtime is another kind of headset or none, which turns script events into
// no-ops.
SimulatedHeadset* CurrentSimulated() { return dynamic_cast<SimulatedHeadset*>(&VrRuntime::Current()); }

constexpr double kMaxDegrees = 3600;  // ten turns either way: any script's head angle
constexpr double kMaxMetres = 1000;

// Checks only the fields present; each may be left out.
void OptionalNumbers(const JsonFields& e, std::initializer_list<const char*> fields, double limit) {
  for (const char* f : fields)
    if (e.Has(f)) e.Number(f, -limit, limit);
}

float Or(const json& e, const char* field, float current) {
  auto it = e.find(field);
  return it == e.end() ? current : it->get<float>();
}

// Input scripts are checked before any session exists, so the event types are known from
// the moment the program starts.
const bool kRegistered = [] {
  // Each extension pairs a check of the event's fields with the action that plays it.
  ScriptedInput::RegisterExtension(
      "headset", {[](const JsonFields& e) {
                    OptionalNumbers(e, {"yaw", "pitch", "roll"}, kMaxDegrees);
                    OptionalNumbers(e, {"x", "y", "z"}, kMaxMetres);
                  },
                  [](const json& e) {
                    SimulatedHeadset* h = CurrentSimulated();
                    if (!h) return;
                    h->SetHeadAngles(Or(e, "yaw", h->yaw()), Or(e, "pitch", h->pitch()), Or(e, "roll", h->roll()));
                    // Axes left out keep their current value, as the angles do.
                    if (e.contains("x") || e.contains("y") || e.contains("z")) {
                      const Vector3& p = h->headPosition();
                      h->SetHeadPosition({Or(e, "x", p.x), Or(e, "y", p.y), Or(e, "z", p.z)});
                    }
                  }});
  ScriptedInput::RegisterExtension(
      "headset_volume", {[](const JsonFields& e) { e.Number("value", 0, 1); },
                         [](const json& e) {
                           if (SimulatedHeadset* h = CurrentSimulated()) h->SetSystemVolume(e["value"].get<float>());
                         }});
  return true;
}();
}  // namespace

// A 1280 x 720 view gives each eye 640 x 720.
int SimulatedHeadset::eyeTextureWidth() const { return Screen::width / 2; }
int SimulatedHeadset::eyeTextureHeight() const { return Screen::height; }

void SimulatedHeadset::SetHeadAngles(float yaw, float pitch, float roll) {
  yaw_ = yaw;
  pitch_ = pitch;
  roll_ = roll;
}

void SimulatedHeadset::SetSystemVolume(float volume) {
  volume = Mathf::Clamp01(volume);
  // Compared after clamping: asking for 1.5 while at 1 raises no event.
  if (volume == volume_) return;
  // Stored before the event, so listeners that read systemVolume() see the new value.
  volume_ = volume;
  OnSystemVolumeChanged.Invoke(volume_);
}

void SimulatedHeadset::BeginFrame() {
  if (!mouseLook_) return;
  InputSystem* input = InputSystem::Current();
  if (!input) return;
  // At 0.15 degrees a pixel, 100 pixels to the right add 15 degrees, taking a yaw of 350 round to
  // 5.
  Vector2 d = input->state().mouseDelta;
  // The view's y grows upwards: moving the mouse up looks up, which is a negative pitch.
  yaw_ = Mathf::Repeat(yaw_ + d.x * kMouseDegreesPerPixel, 360.0f);
  // The limit applies to mouse look only; SetHeadAngles stores angles as given.
  pitch_ = Mathf::Clamp(pitch_ - d.y * kMouseDegreesPerPixel, -kMaxPitch, kMaxPitch);
}

HeadPose SimulatedHeadset::TrackedPose() const { return {position_, Quat::Euler(pitch_, yaw_, roll_)}; }
