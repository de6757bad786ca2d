// A recorded run replayed as a script gives the game the same input, frame by frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <unistd.h>

#include "contrail/CommandLine.h"
#include "contrail/Harness.h"
#include "platform/core/Engine.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/window/Screen.h"

using nlohmann::json;

namespace {
// The live run and the replay must step by the same time, or a recorded event could fall in a
// different frame.
constexpr float kFrame = 1.0f / 60.0f;

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("contrail_" + std::to_string(getpid()) + "_" + name)).string();
}

// The braces build a JSON array of two numbers, x first.
json V2(const Vector2& v) { return {v.x, v.y}; }

// Everything the game can read from one frame's input.
json Digest(const InputState& s) {
  // Starts as JSON null and gains a member when something is stored. With no key held there is no
  // "keys" member at all, and both runs must agree on that too.
  json d;
  // Starts at 1, so the entry for key code 0 is left out of the comparison.
  for (size_t k = 1; k < s.keys.size(); ++k)
    if (s.keys[k]) d["keys"].push_back(Input::KeyName(static_cast<KeyCode>(k)));
  d["mouse"] = s.mouse;
  d["mousePosition"] = V2(s.mousePosition);
  d["mouseDelta"] = V2(s.mouseDelta);
  d["scroll"] = V2(s.scrollDelta);
  for (const Touch& t : s.touches)
    d["touches"].push_back({t.fingerId, static_cast<int>(t.phase), V2(t.position), V2(t.deltaPosition)});
  d["acceleration"] = {s.acceleration.x, s.acceleration.y, s.acceleration.z};
  d["joysticks"] = s.joystickNames;
  d["padAxes"] = s.padAxes;
  d["padButtons"] = s.padButtons;
  d["joystickAxes"] = s.joystickAxes;
  // Keyed by name, so two states that hold the same entries in a different order still give equal
  // digests. Element 0 is the raw value and element 1 the smoothed one.
  for (const auto& a : s.axes) d["axes"][a.name] = {a.raw, a.value};
  for (const auto& b : s.buttons) d["buttons"][b.name] = {b.down, b.wasDown};
  return d;
}

// Plays the script on a fresh engine with no SDL device, so all input comes from the file. If the
// script does not load, the failure is recorded and the run goes on without a device, still
// returning one digest per frame.
std::vector<json> Replay(const std::string& path, int frames) {
  Engine engine;
  auto* input = engine.AddSystem(std::make_unique<InputSystem>());
  std::string error;
  auto script = ScriptedInput::Load(path, error);
  EXPECT_TRUE(script) << path << ": " << error;
  if (script) input->AddDevice(std::move(script));
  input->SetBinder(std::make_unique<InputBindings>());
  std::vector<json> out;
  for (int i = 0; i < frames; ++i) {
    engine.Step(kFrame);
    out.push_back(Digest(input->state()));
  }
  return out;
}

// Values are compared exactly, with no tolerance, so numbers must survive the trip through the
// file unchanged. The size check is an ASSERT because the loop indexes both lists by the length of
// the first.
void ExpectSameFrames(const std::vector<json>& live, const std::vector<json>& replayed) {
  ASSERT_EQ(live.size(), replayed.size());
  for (size_t i = 0; i < live.size(); ++i) EXPECT_EQ(live[i], replayed[i]) << "frame " << i;
}

// The event starts zeroed, so fields that the callback leaves alone are 0. SDL copies the event
// into its queue, which is why a local variable will do.
void Push(Uint32 type, const std::function<void(SDL_Event&)>& fill) {
  SDL_Event e{};
  e.type = type;
  fill(e);
  SDL_PushEvent(&e);
}
void Key(Uint32 type, SDL_Keycode sym) {
  Push(type, [&](SDL_Event& e) { e.key.keysym.sym = sym; });
}
// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels. The touch
// device id is the same for every event, so fingers differ by their own id alone.
void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  Push(type, [&](SDL_Event& e) {
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
  });
}
}  // namespace

TEST(InputRecorder, LiveSessionReplaysToTheSameInputEveryFrame) {
  Screen::width = 1280;
  Screen::height = 720;
  const std::string path = TempPath("recording.json");
  // The last entry of the session is at frame 30, which leaves nine more frames to compare after
  // it.
  constexpr int kFrames = 40;
  std::vector<json> live;
  {
    auto engine = std::make_unique<Engine>();
    auto* input = engine->AddSystem(std::make_unique<InputSystem>());
    input->AddDevice(std::make_unique<SdlInput>());
    std::string error;
    auto recorder = InputRecorder::Open(path, error);
    ASSERT_TRUE(recorder) << error;
    // Ownership passes to the input system, which the engine owns, so destroying the engine also
    // ends the recording.
    input->AddDevice(std::move(recorder));
    input->SetBinder(std::make_unique<InputBindings>());
    // Drops whatever is already queued, such as events from SDL starting up, which would otherwise
    // land in the first frame.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    // Set in the entry for frame 8 and used again at 14 and 20. The lambdas capture them by
    // reference, so they must outlive the session map.
    int pad = -1;
    SDL_Joystick* handle = nullptr;
    // What happens before each frame of the session.
    std::map<int, std::function<void()>> session = {
        {2, [] {
           Key(SDL_KEYDOWN, SDLK_d);
           Push(SDL_MOUSEMOTION, [](SDL_Event& e) {
             e.motion.x = 200;
             e.motion.y = 100;
             e.motion.xrel = 7;
             e.motion.yrel = 2;
           });
         }},
        {3, [] {
           Push(SDL_MOUSEMOTION, [](SDL_Event& e) {
             e.motion.x = 200;
             e.motion.y = 100;
             e.motion.xrel = -3;  // locked: motion without a move
           });
         }},
        {5, [] {
           // Press and release are queued before the same step, so the whole click falls inside
           // one frame.
           Push(SDL_MOUSEBUTTONDOWN, [](SDL_Event& e) { e.button.button = SDL_BUTTON_LEFT; });
           Push(SDL_MOUSEBUTTONUP, [](SDL_Event& e) { e.button.button = SDL_BUTTON_LEFT; });
           Push(SDL_MOUSEWHEEL, [](SDL_Event& e) { e.wheel.preciseY = 1.5f; });
         }},
        {8, [&] {
           // A virtual pad stands in for hardware, with SDL's six controller axes, its full set of
           // buttons and no hats.
           pad = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
           handle = SDL_JoystickOpen(pad);
           SDL_JoystickSetVirtualAxis(handle, SDL_CONTROLLER_AXIS_LEFTX, 12000);
           // SDL axes reach 32767, so 30000 is over nine tenths of the positive range, in line
           // with the LeftTrigger check after the loop.
           SDL_JoystickSetVirtualAxis(handle, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
           SDL_JoystickSetVirtualButton(handle, SDL_CONTROLLER_BUTTON_A, 1);
         }},
        {12, [] {
           Finger(SDL_FINGERDOWN, 4, 0.3f, 0.6f);
           Key(SDL_KEYUP, SDLK_d);
         }},
        {14, [&] {
           Finger(SDL_FINGERMOTION, 4, 0.35f, 0.5f);
           SDL_JoystickSetVirtualAxis(handle, SDL_CONTROLLER_AXIS_LEFTX, -32000);
           SDL_JoystickSetVirtualAxis(handle, 5, 1000);
           SDL_JoystickSetVirtualButton(handle, SDL_CONTROLLER_BUTTON_A, 0);
           SDL_JoystickSetVirtualButton(handle, 3, 1);
         }},
        {16, [] {
           Finger(SDL_FINGERUP, 4, 0.35f, 0.5f);
           // A second finger taps within one frame, while the first one lifts in that same frame.
           Finger(SDL_FINGERDOWN, 5, 0.9f, 0.1f);
           Finger(SDL_FINGERUP, 5, 0.9f, 0.1f);
         }},
        {20, [&] {
           // The handle is closed before its device is detached. No later entry may use either.
           SDL_JoystickClose(handle);
           SDL_JoystickDetachVirtual(pad);
         }},
        {25, [] {
           // Space is not released in any later entry, so the recording ends with a key still
           // held.
           Key(SDL_KEYDOWN, SDLK_SPACE);
           Key(SDL_KEYDOWN, SDLK_LALT);
         }},
        {30, [] { Key(SDL_KEYUP, SDLK_LALT); }},
    };
    for (int frame = 0; frame < kFrames; ++frame) {
      // An entry runs before its frame's step, so its effect belongs to the digest with the same
      // number.
      if (auto it = session.find(frame); it != session.end()) it->second();
      engine->Step(kFrame);
      live.push_back(Digest(input->state()));
    }
    // The session really exercised the bindings.
    EXPECT_TRUE(live[8]["buttons"]["Fire1"][0].get<bool>());
    EXPECT_GT(live[9]["axes"]["LeftTrigger"][0].get<float>(), 0.9f);
    // The pad is detached just before step 20, so frame 19 is the last one to list it.
    EXPECT_FALSE(live[19]["joysticks"].empty());
    EXPECT_TRUE(live[20]["joysticks"].empty());
  }  // the engine goes, and the recorder writes its file

  ExpectSameFrames(live, Replay(path, kFrames));
  std::filesystem::remove(path);
}

TEST(InputRecorder, CommandLineRecordsAHeadlessRunsScript) {
  const std::string in = TempPath("in.json");
  const std::string out = TempPath("out.json");
  std::ofstream(in) << R"({"events": [
    {"t": 0.0, "type": "joysticks", "names": ["Pad"]},
    {"t": 0.1, "type": "key", "key": "a", "down": true},
    {"t": 0.2, "type": "click", "x": 10, "y": 20},
    {"t": 0.25, "type": "axis", "name": "Vertical", "value": 0.5},
    {"t": 0.3, "type": "button", "name": "Fire2", "down": true},
    {"t": 0.3, "type": "pad_axis", "axis": "right trigger", "value": 0.8},
    {"t": 0.35, "type": "joystick_axis", "axis": 3, "value": -0.5},
    {"t": 0.4, "type": "key", "key": "a", "down": false},
    {"t": 0.4, "type": "touch", "id": 2, "phase": "began", "x": 5, "y": 6},
    {"t": 0.45, "type": "touch", "id": 2, "phase": "ended", "x": 7, "y": 6},
    {"t": 0.45, "type": "acceleration", "x": 0.1, "y": 0.2, "z": -0.9}
  ]})";
  // At 60 frames a second, 0.6 s is 36 frames, the number replayed below.
  EXPECT_EQ(RunContrail({"--headless", "--scene", "Sandbox", "--seconds", "0.6", "--input", in, "--record-input", out}), 0);
  ASSERT_TRUE(std::filesystem::exists(out));
  // There is no live digest here: the script that was given and the one recorded from it are both
  // replayed and must read alike.
  ExpectSameFrames(Replay(in, 36), Replay(out, 36));
  std::filesystem::remove(in);
  std::filesystem::remove(out);
}

TEST(InputRecorder, CommandLineRefusesToRecordOverItsOwnInput) {
  std::string error;
  // The two paths differ as text but name the same file, so comparing the strings alone would miss
  // the clash.
  EXPECT_FALSE(ParseCommandLine({"--input", "run.json", "--record-input", "./run.json"}, error));
  EXPECT_EQ(error, "--record-input would overwrite the --input file 'run.json'");
  auto cl = ParseCommandLine({"--input", "a.json", "--record-input", "b.json"}, error);
  ASSERT_TRUE(cl);
  EXPECT_EQ(cl->recordInputFile, "b.json");
}

TEST(InputRecorder, UnwritablePathIsReportedBeforeTheRun) {
  std::string error;
  EXPECT_FALSE(InputRecorder::Open("/nonexistent/dir/rec.json", error));
  EXPECT_EQ(error, "cannot be written");
  // The exit code tells a refused recording, 2, from a good run, 0.
  EXPECT_EQ(RunContrail({"--headless", "--scene", "Sandbox", "--seconds", "0.1", "--record-input", "/nonexistent/dir/rec.json"}), 2);
}
