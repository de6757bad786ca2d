// The VR runtime: no headset by default, the simulated headset driven by a script and by the
// mouse, recentring, and OpenXR on a machine without a runtime.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "contrail/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/window/Screen.h"
#include "platform/xr/SimulatedHeadset.h"
#include "platform/xr/VrRuntime.h"
#include "platform/xr/openxr/OpenXrRuntime.h"

namespace {
// Vectors compare within 1e-5, as the game compares them (gtest's EXPECT_EQ would not).
::testing::AssertionResult Same(const Vector3& a, const Vector3& b) {
  if (a == b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// Steps whole frames until the clock is within a microsecond of t; without that slack, rounding in
// the summed frame times could add one frame too many. From 0, a t of 0.5 takes 30 steps. Times
// are absolute, so later calls in a test carry on from the last, and a t already reached steps
// nothing.
void RunUntil(Engine& engine, double t) {
  while (Time::timeAsDouble + 1e-6 < t) engine.Step(1.0f / 60.0f);
}

// Where the head looks, as a direction: easier to read than quaternions.
Vector3 Gaze() { return VrRuntime::Current().headPose().rotation * Vec3::forward; }
// Roll turns the head about the gaze itself, so it leaves this direction unchanged; callers pass 0
// even where the head is rolled.
Vector3 GazeOf(float pitch, float yaw, float roll) { return Quat::Euler(pitch, yaw, roll) * Vec3::forward; }
// The up direction does show roll, so tests pair it with the gaze to pin down a whole rotation.
Vector3 UpOf(const Quaternion& q) { return q * Vec3::up; }

// The engine is declared first because the two initialisers below call into it. It owns both
// systems; the raw pointers are good only while the rig lives.
struct Rig {
  Engine engine;
  InputSystem* input = engine.AddSystem(std::make_unique<InputSystem>());
  SimulatedHeadset* headset = engine.AddSystem(std::make_unique<SimulatedHeadset>());

  // Takes the events as comma-separated JSON objects. A failed ASSERT here leaves only this
  // function, so the calling test still runs on, without the script. Each call adds another
  // device, which lets a test play a second script later.
  void Play(const std::string& events) {
    std::string error;
    auto script = ScriptedInput::Parse("{\"events\": [" + events + "]}", error);
    ASSERT_TRUE(script) << error;
    input->AddDevice(std::move(script));
  }
};
}  // namespace

TEST(VrRuntime, WithoutARuntimeThereIsNoHeadset) {
  Engine engine;
  VrRuntime& vr = VrRuntime::Current();
  EXPECT_FALSE(vr.headsetPresent());
  vr.SetStereoEnabled(true);
  EXPECT_FALSE(vr.stereoEnabled());  // nothing to draw both eyes for
  vr.SetStereoEnabled(false);
  EXPECT_EQ(vr.eyeTextureWidth(), Screen::width);  // the gaze centre is the screen centre
  EXPECT_EQ(vr.eyeTextureHeight(), Screen::height);
  EXPECT_EQ(vr.systemVolume(), 1.0f);
  // Recentring with no headset must be harmless and leave the head looking forward.
  vr.Recenter();
  EXPECT_TRUE(Same(Gaze(), Vec3::forward));
}

TEST(VrRuntime, TheInstalledRuntimeIsCurrentUntilItsEngineEnds) {
  {
    // Adding the headset to the engine is all it takes to make it current. The inner scope ends
    // the engine, so the check after it sees the fallback again.
    Rig rig;
    EXPECT_EQ(&VrRuntime::Current(), rig.headset);
    EXPECT_TRUE(VrRuntime::Current().headsetPresent());
    rig.headset->SetStereoEnabled(true);
    EXPECT_TRUE(rig.headset->stereoEnabled());
    // Each eye gets half the window's width once stereo is on: 640 of 1280.
    EXPECT_EQ(rig.headset->eyeTextureWidth(), Screen::width / 2);
  }
  EXPECT_FALSE(VrRuntime::Current().headsetPresent());
}

TEST(VrRuntime, ScriptedHeadPoseAppliesAtItsTime) {
  Rig rig;
  rig.Play(R"({"t": 0.5, "type": "headset", "yaw": 30, "pitch": -10, "roll": 5},
              {"t": 1.0, "type": "headset", "yaw": 90},
              {"t": 1.5, "type": "headset", "x": 0.1, "y": 1.6, "z": -0.2})");
  RunUntil(rig.engine, 0.4);
  EXPECT_TRUE(Same(Gaze(), Vec3::forward));
  RunUntil(rig.engine, 0.5);
  // The scripted roll of 5 cannot show here; the up direction on the next line checks it.
  EXPECT_TRUE(Same(Gaze(), GazeOf(-10, 30, 0)));
  EXPECT_TRUE(Same(UpOf(VrRuntime::Current().headPose().rotation), UpOf(Quat::Euler(-10, 30, 5))));
  RunUntil(rig.engine, 1.0);
  EXPECT_TRUE(Same(Gaze(), GazeOf(-10, 90, 0))) << "angles left out keep their value";
  EXPECT_EQ(rig.headset->roll(), 5.0f);
  // Neither event so far gave x, y or z, so the head has not moved from the origin.
  EXPECT_TRUE(Same(VrRuntime::Current().headPose().position, Vec3::zero));
  RunUntil(rig.engine, 1.5);
  EXPECT_TRUE(Same(VrRuntime::Current().headPose().position, Vector3(0.1f, 1.6f, -0.2f)));
  EXPECT_TRUE(Same(Gaze(), GazeOf(-10, 90, 0)));
}

TEST(VrRuntime, ScriptedVolumeChangesAreAnnouncedOnce) {
  Rig rig;
  std::vector<float> heard;
  // Subscribed before any frame runs, so the first change cannot be missed.
  VrRuntime::Current().OnSystemVolumeChanged.Subscribe([&](float v) { heard.push_back(v); });
  rig.Play(R"({"t": 0.2, "type": "headset_volume", "value": 0.4},
              {"t": 0.4, "type": "headset_volume", "value": 0.4},
              {"t": 0.6, "type": "headset_volume", "value": 0})");
  EXPECT_EQ(VrRuntime::Current().systemVolume(), 1.0f);
  // Stops between the first two events, while only the first has been applied.
  RunUntil(rig.engine, 0.3);
  EXPECT_FLOAT_EQ(VrRuntime::Current().systemVolume(), 0.4f);
  RunUntil(rig.engine, 1.0);
  EXPECT_EQ(VrRuntime::Current().systemVolume(), 0.0f);
  // Three events but two calls: the second repeats 0.4, which is no change.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_FLOAT_EQ(heard[0], 0.4f);
  EXPECT_EQ(heard[1], 0.0f);
}

TEST(VrRuntime, MalformedHeadsetEventsAreRejectedWithTheField) {
  Rig rig;  // the event types are known without any session
  struct Case {
    const char* event;
    // The quotes are part of the text searched for, so the error must name the field as it is
    // written in JSON.
    const char* field;
  } cases[] = {
      {R"({"t": 0, "type": "headset", "yaw": "left"})", "\"yaw\""},
      {R"({"t": 0, "type": "headset", "z": null})", "\"z\""},
      {R"({"t": 0, "type": "headset_volume"})", "\"value\""},
      {R"({"t": 0, "type": "headset_volume", "value": 1.5})", "\"value\""},
      {R"({"t": 0, "type": "headset_volume", "value": -0.1})", "\"value\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::Parse(std::string("{\"events\": [") + c.event + "]}", error)) << c.event;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

TEST(VrRuntime, HeadsetEventsWithoutASimulatedHeadsetChangeNothing) {
  Engine engine;
  auto* input = engine.AddSystem(std::make_unique<InputSystem>());
  std::string error;
  auto script = ScriptedInput::Parse(R"({"events": [{"t": 0, "type": "headset", "yaw": 45},
                                                     {"t": 0, "type": "headset_volume", "value": 0.2}]})",
                                     error);
  // The script still parses: whether an event is well formed does not depend on a headset being
  // there to use it.
  ASSERT_TRUE(script) << error;
  input->AddDevice(std::move(script));
  RunUntil(engine, 0.1);
  EXPECT_TRUE(Same(Gaze(), Vec3::forward));
  EXPECT_EQ(VrRuntime::Current().systemVolume(), 1.0f);
}

TEST(VrRuntime, RecenterZeroesHeadingAndPositionButKeepsPitchAndRoll) {
  Rig rig;
  // The order here is yaw, pitch, roll, while GazeOf takes pitch first. Of 40, 15 and 10,
  // recentring removes only the 40.
  rig.headset->SetHeadAngles(40, 15, 10);
  rig.headset->SetHeadPosition({0.3f, 1.7f, 0.2f});
  rig.headset->Recenter();
  const HeadPose centred = rig.headset->headPose();
  EXPECT_TRUE(Same(centred.position, Vec3::zero));
  EXPECT_TRUE(Same(centred.rotation * Vec3::forward, GazeOf(15, 0, 0)));
  EXPECT_TRUE(Same(UpOf(centred.rotation), UpOf(Quat::Euler(15, 0, 10))));

  // Later head motion is measured from the new centre.
  rig.headset->SetHeadAngles(70, 15, 10);
  // Only z differs from the recentred position, by 1.2 - 0.2 = 1. The pose reports that offset
  // turned back by the 40 degrees of heading taken out.
  rig.headset->SetHeadPosition({0.3f, 1.7f, 1.2f});
  const HeadPose moved = rig.headset->headPose();
  // The new yaw of 70 less the 40 at the recentring leaves 30.
  EXPECT_TRUE(Same(moved.rotation * Vec3::forward, GazeOf(15, 30, 0)));
  // One metre along the old heading is one metre straight ahead of the new centre.
  EXPECT_TRUE(Same(moved.position, Quat::Euler(0, -40, 0) * Vector3(0, 0, 1)));
}

TEST(VrRuntime, TheMouseTurnsTheSimulatedHeadOnlyWhenEnabled) {
  Rig rig;
  rig.Play(R"({"t": 0.1, "type": "mouse_delta", "x": 200, "y": 0},
              {"t": 0.2, "type": "mouse_delta", "x": 0, "y": 100})");
  // The delta at 0.1 has been delivered by now and the one at 0.2 has not, so switching mouse look
  // on here separates the two.
  RunUntil(rig.engine, 0.15);
  EXPECT_TRUE(Same(Gaze(), Vec3::forward));

  rig.headset->SetMouseLook(true);
  RunUntil(rig.engine, 0.3);
  const float k = SimulatedHeadset::kMouseDegreesPerPixel;
  EXPECT_FLOAT_EQ(rig.headset->yaw(), 0.0f) << "the first delta came before mouse look was on";
  EXPECT_FLOAT_EQ(rig.headset->pitch(), -100 * k);  // mouse up looks up

  // The sideways part adds 200 pixels to a yaw of zero. The upward part is large enough to run
  // into the pitch limit. Its time is on the engine's clock, not counted from this call.
  rig.Play(R"({"t": 0.4, "type": "mouse_delta", "x": 200, "y": 5000})");
  RunUntil(rig.engine, 0.5);
  EXPECT_FLOAT_EQ(rig.headset->yaw(), 200 * k);
  EXPECT_FLOAT_EQ(rig.headset->pitch(), -89.0f);  // never over the top
}

TEST(VrRuntime, OpenXrWithoutARuntimeIsNoHeadsetQuietly) {
  // Whatever this machine has installed, point the loader at a runtime that is not there.
  setenv("XR_RUNTIME_JSON", "/nonexistent/contrail-test-runtime.json", 1);
  // Cleared first, so that the value found at the end can only have been set by Create.
  unsetenv("XR_LOADER_DEBUG");
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  std::string why;
  auto xr = OpenXrRuntime::Create(why);
  // Both captures end before the first expectation, so a failure message is printed rather than
  // swallowed or compared.
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  // The environment belongs to the whole process; left set, the false path would reach later
  // tests.
  unsetenv("XR_RUNTIME_JSON");
  EXPECT_EQ(xr, nullptr);
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(err, "");
  EXPECT_EQ(out, "");
  ASSERT_NE(std::getenv("XR_LOADER_DEBUG"), nullptr);
  EXPECT_STREQ(std::getenv("XR_LOADER_DEBUG"), "none");
}

TEST(VrRuntime, TheHeadsetOptionNamesOneOfThreeBackends) {
  std::string error;
  for (const char* kind : {"none", "sim", "openxr"}) {
    auto cl = ParseCommandLine({"--headset", kind}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->headset, kind);
  }
  // No option gives an empty string, which callers can tell apart from an explicit "none".
  EXPECT_EQ(ParseCommandLine({}, error)->headset, "");
  EXPECT_FALSE(ParseCommandLine({"--headset", "simulated"}, error));
  EXPECT_NE(error.find("--headset"), std::string::npos);
  // The option with no value after it is refused too, not read as the default.
  EXPECT_FALSE(ParseCommandLine({"--headset"}, error));
}
