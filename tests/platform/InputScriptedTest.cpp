// Scripted input through the bindings: what the game reads frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"

namespace {
// Time after n steps is n/60 s, and an event takes effect in the step that reaches its time. One
// at 0.1 s arrives in the sixth step, which is frame 5 when counting from 0.
constexpr float kFrame = 1.0f / 60.0f;

// An engine whose single input device is a script, read through the static Input functions. The
// engine owns the input system, so the pointer is valid as long as the run is.
struct ScriptedRun {
  Engine engine;
  InputSystem* input = nullptr;

  // Takes the event objects separated by commas, without the surrounding list. A script that fails
  // to parse fails the test and leaves the run without a device. The table defaults to the
  // built-in bindings.
  explicit ScriptedRun(const std::string& events, InputBindings::Table table = InputBindings::Defaults()) {
    input = engine.AddSystem(std::make_unique<InputSystem>());
    std::string error;
    auto script = ScriptedInput::Parse("{\"events\": [" + events + "]}", error);
    EXPECT_TRUE(script) << error;
    if (script) input->AddDevice(std::move(script));
    input->SetBinder(std::make_unique<InputBindings>(std::move(table)));
  }
  void Step() { engine.Step(kFrame); }
};

// Counts the frames on which each state was seen; a frame number of -1 means it has not been seen
// yet.
struct Edges {
  int firstDown = -1;  // frame of the first Down
  int downs = 0, ups = 0, held = 0;
  int firstUp = -1;
  int lastHeld = -1;
};
}  // namespace

// The waiting loops stop 1e-4 s early because time is a sum of float steps and may end a hair
// below 0.1 or 0.5. Without that slack, which is far less than a frame, they could run one step
// too many.
TEST(InputScripted, AxisEventHoldsItsValueAndTheBindingsLeaveItAlone) {
  ScriptedRun run(R"({"t": 0.1, "type": "axis", "name": "Horizontal", "value": 0.7},
                      {"t": 0.1, "type": "key", "key": "a", "down": true},
                      {"t": 0.5, "type": "axis", "name": "Horizontal", "value": -0.25})");
  // The first step ends at 1/60 s, before any event is due.
  run.Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  while (Time::time < 0.1f - 1e-4f) run.Step();
  // Ten frames from 0.1 s on stay well short of the next event at 0.5 s. The first check comes
  // before another step, so the value must be there at once, without a ramp.
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.7f);  // the held "a" does not pull it down
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.7f);
    run.Step();
  }
  while (Time::time < 0.5f - 1e-4f) run.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.25f);
  // An unknown name reads as 0 rather than failing.
  EXPECT_EQ(Input::GetAxis("No Such Axis"), 0.0f);
}

// Each way of pressing a bound button gives Down on exactly one frame, Up on exactly one
// frame, and the button held in between.
TEST(InputScripted, ButtonsGoDownAndUpForExactlyOneFrameEach) {
  // The press and release texts are the inside of an event, without braces or a time; the loop
  // adds both.
  struct Case {
    const char* what;
    const char* press;
    const char* release;
    const char* button;
  };
  const Case cases[] = {
      {"key", R"("type": "key", "key": "left ctrl", "down": true)", R"("type": "key", "key": "left ctrl", "down": false)", "Fire1"},
      {"mouse", R"("type": "mouse_button", "button": 1, "down": true)", R"("type": "mouse_button", "button": 1, "down": false)", "Fire2"},
      {"pad", R"("type": "pad_button", "button": "x", "down": true)", R"("type": "pad_button", "button": "x", "down": false)", "Fire3"},
      {"pad start", R"("type": "pad_button", "button": "start", "down": true)", R"("type": "pad_button", "button": "start", "down": false)", "Start"},
      {"scripted button", R"("type": "button", "name": "Fire1", "down": true)", R"("type": "button", "name": "Fire1", "down": false)", "Fire1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedRun run(std::string("{\"t\": 0.1, ") + c.press + "}, {\"t\": 0.2, " + c.release + "}");
    Edges e;
    // Thirty frames run 18 past the release, so a repeated edge or a button that stays down would
    // be counted.
    for (int frame = 0; frame < 30; ++frame) {
      run.Step();
      if (Input::GetButtonDown(c.button)) {
        ++e.downs;
        if (e.firstDown < 0) e.firstDown = frame;
      }
      if (Input::GetButtonUp(c.button)) {
        ++e.ups;
        if (e.firstUp < 0) e.firstUp = frame;
      }
      if (Input::GetButton(c.button)) {
        ++e.held;
        e.lastHeld = frame;
      }
    }
    EXPECT_EQ(e.downs, 1);
    EXPECT_EQ(e.ups, 1);
    // Pressed in frame 5 and released in frame 11, the button is held in frames 5 to 10. The Down
    // frame counts as held and the Up frame does not.
    EXPECT_EQ(e.held, 6);  // 0.1 s of frames
    EXPECT_EQ(e.firstUp, e.lastHeld + 1);
    // The span from first Down to last held frame, 10 - 5 + 1 = 6, equals the count, so there is
    // no gap in the hold.
    EXPECT_EQ(e.lastHeld - e.firstDown + 1, e.held);
  }
}

TEST(InputScripted, KeysGoDownAndUpForOneFrame) {
  ScriptedRun run(R"({"t": 0.05, "type": "key", "key": "escape", "down": true},
                      {"t": 0.1, "type": "key", "key": "escape", "down": false})");
  std::vector<int> downs, ups;
  for (int frame = 0; frame < 12; ++frame) {
    run.Step();
    if (Input::GetKeyDown(KeyCode::Escape)) downs.push_back(frame);
    if (Input::GetKeyUp(KeyCode::Escape)) ups.push_back(frame);
    // 0.05 s is reached in the third step, frame 2, and 0.1 s in the sixth, frame 5. The key
    // already reads as up in the frame that reports its release.
    EXPECT_EQ(Input::GetKey(KeyCode::Escape), frame >= 2 && frame < 5) << frame;
  }
  EXPECT_EQ(downs, std::vector<int>{2});
  EXPECT_EQ(ups, std::vector<int>{5});
}

TEST(InputScripted, KeyAxisRisesAtSensitivityAndFallsBackWithGravity) {
  // Defaults: sensitivity 3 and gravity 3 units per second, so 0.05 per 60 Hz frame.
  ScriptedRun run(R"({"t": 0.0, "type": "key", "key": "d", "down": true},
                      {"t": 0.5, "type": "key", "key": "d", "down": false})");
  run.Step();
  // The step that delivers the press already moves the axis, while the raw value goes straight to
  // 1.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-4f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  // Nine more steps make ten in all: 10 x 0.05 = 0.5.
  for (int i = 0; i < 9; ++i) run.Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
  // Twenty steps in all bring the axis to its limit of 1.
  for (int i = 0; i < 10; ++i) run.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  // The key stays down until step 30, where an unclamped axis would have reached about 1.5. The
  // last pass through this loop is the step that releases the key.
  while (Time::time < 0.5f - 1e-4f) {
    run.Step();
    EXPECT_LE(Input::GetAxis("Horizontal"), 1.0f);
  }
  // Released: raw drops at once, the smoothed value at 3 units per second.
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  // The step that releases the key already counts towards the fall: 1 - 0.05.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.95f, 1e-4f);
  for (int i = 0; i < 9; ++i) run.Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
  // Twenty steps of falling in all must end on exactly 0, with neither a remainder nor an
  // overshoot below it.
  for (int i = 0; i < 10; ++i) run.Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST(InputScripted, SnapStartsFromZeroWhenTheOppositeKeyTakesOver) {
  ScriptedRun run(R"({"t": 0.0, "type": "key", "key": "right", "down": true},
                      {"t": 0.5, "type": "key", "key": "right", "down": false},
                      {"t": 0.5, "type": "key", "key": "left", "down": true})");
  while (Time::time < 0.5f - 1e-4f) run.Step();
  // The axis stood at 1 when the keys changed over. Moving on from there would give 0.95 in this
  // frame; starting from 0 gives -0.05.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
}

TEST(InputScripted, BothKeysOfAnAxisCancel) {
  ScriptedRun run(R"({"t": 0.0, "type": "key", "key": "w", "down": true},
                      {"t": 0.0, "type": "key", "key": "s", "down": true})");
  // Several steps, so that a slow drift to one side would show in the smoothed value.
  for (int i = 0; i < 5; ++i) run.Step();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

// Positive "Vertical" is down: S, the down arrow and the stick pushed down (as the pad
// reports it) agree, and W with the up arrow read negative.
TEST(InputScripted, VerticalIsPositiveDownForKeysAndStick) {
  // The event text has no braces or time, and raw is the value expected after one step.
  struct Case {
    const char* event;
    float raw;
  };
  const Case cases[] = {
      {R"("type": "key", "key": "s", "down": true)", 1},
      {R"("type": "key", "key": "down", "down": true)", 1},
      {R"("type": "key", "key": "w", "down": true)", -1},
      {R"("type": "key", "key": "up", "down": true)", -1},
      {R"("type": "pad_axis", "axis": "left y", "value": 1)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    ScriptedRun run(std::string("{\"t\": 0, ") + c.event + "}");
    // One step is enough, as an event at time 0 is delivered in the first.
    run.Step();
    // Exact comparison works for the stick as well: full deflection is still exactly 1 after the
    // dead zone is taken out.
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.raw);
  }
}

TEST(InputScripted, ControllerAxesReadDirectlyAfterTheDeadZone) {
  struct Case {
    float stick;
    float expected;  // dead zone 0.19, the rest rescaled to reach 1
  };
  // For 0.595 the result is (0.595 - 0.19) / (1 - 0.19) = 0.405 / 0.81 = 0.5, and a negative stick
  // mirrors it. A stick right at 0.19 still reads 0, so the value grows from 0 at the edge instead
  // of jumping.
  const Case cases[] = {{0.0f, 0.0f}, {0.1f, 0.0f}, {-0.18f, 0.0f}, {0.19f, 0.0f},
                        {0.595f, 0.5f}, {-0.595f, -0.5f}, {1.0f, 1.0f}, {-1.0f, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stick);
    ScriptedRun run(R"({"t": 0, "type": "pad_axis", "axis": "left x", "value": )" + std::to_string(c.stick) + "}");
    run.Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.expected, 1e-5f);  // no ramp for a stick
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), c.expected, 1e-5f);
  }
}

TEST(InputScripted, TriggersAndTheLargerSourceWins) {
  ScriptedRun run(R"({"t": 0, "type": "pad_axis", "axis": "right trigger", "value": 0.75},
                      {"t": 0, "type": "pad_axis", "axis": "left x", "value": -0.595},
                      {"t": 0, "type": "key", "key": "d", "down": true})");
  run.Step();
  // The trigger comes through unscaled: the stick's dead zone of 0.19 would have turned 0.75 into
  // about 0.69.
  EXPECT_FLOAT_EQ(Input::GetAxis("RightTrigger"), 0.75f);
  EXPECT_EQ(Input::GetAxis("LeftTrigger"), 0.0f);
  // The stick's -0.5 outweighs the key's first 0.05 step; raw, the key's full 1 wins.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-5f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
}

// The digests are taken per frame: the events at 0.05 s and 0.1 s show up at indexes 2 and 5.
TEST(InputScripted, MouseAxesFollowThisFramesMotionOnly) {
  ScriptedRun run(R"({"t": 0.05, "type": "mouse_delta", "x": 12, "y": -4},
                      {"t": 0.1, "type": "mouse_move", "x": 600, "y": 300, "dx": 3, "dy": 5})");
  std::vector<float> x, y;
  for (int i = 0; i < 8; ++i) {
    run.Step();
    x.push_back(Input::GetAxis("Mouse X"));
    y.push_back(Input::GetAxis("Mouse Y"));
  }
  // The default bindings scale mouse motion by 0.1, so 12 and -4 read as 1.2 and -0.4. A frame
  // later the axis is back at 0 without any ramp.
  EXPECT_NEAR(x[2], 1.2f, 1e-5f);
  EXPECT_NEAR(y[2], -0.4f, 1e-5f);
  EXPECT_EQ(x[3], 0.0f);
  // "dx"/"dy" report a locked cursor's motion, not the jump to the new position.
  EXPECT_NEAR(x[5], 0.3f, 1e-5f);
  EXPECT_NEAR(y[5], 0.5f, 1e-5f);
  EXPECT_EQ(Input::mousePosition(), (Vector2{600, 300}));
}

TEST(InputScripted, InvertFlipsEverySource) {
  // A table of its own, so Pitch is the one bound axis and the defaults play no part.
  InputBindings::Table table;
  InputBindings::AxisBinding pitch;
  pitch.name = "Pitch";
  pitch.positive = {KeyCode::I};
  pitch.controller = PadAxis::RightY;
  pitch.invert = true;
  table.axes.push_back(pitch);
  ScriptedRun run(R"({"t": 0, "type": "key", "key": "i", "down": true},
                      {"t": 0.1, "type": "key", "key": "i", "down": false},
                      {"t": 0.1, "type": "pad_axis", "axis": "right y", "value": 0.5})",
                  table);
  run.Step();
  // The positive key alone would read 1; inverting makes it -1.
  EXPECT_EQ(Input::GetAxisRaw("Pitch"), -1.0f);
  while (Time::time < 0.1f - 1e-4f) run.Step();
  // The key is up by now, so the stick is the one source left. This binding sets no dead zone, and
  // 0.5 arrives whole before its sign is turned.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Pitch"), -0.5f);
}

TEST(InputScripted, RawJoystickAxesAndButtons) {
  ScriptedRun run(R"({"t": 0, "type": "joystick_axis", "axis": 1, "value": -1},
                      {"t": 0, "type": "joystick_axis", "axis": 28, "value": 0.25},
                      {"t": 0, "type": "key", "key": "joystick button 19", "down": true})");
  run.Step();
  // These axes are read by number and need no binding. Their values arrive as scripted, without a
  // dead zone or ramp, and 28 is the highest number a script may use.
  EXPECT_EQ(Input::GetAxis("Axis 1"), -1.0f);
  EXPECT_EQ(Input::GetAxis("Axis 28"), 0.25f);
  EXPECT_EQ(Input::GetAxis("Axis 2"), 0.0f);
  // Joystick buttons are key codes too, so a key event presses them, and the press is seen as an
  // edge in the first frame.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton19));
  EXPECT_FALSE(Input::GetKey(KeyCode::JoystickButton0));
}

// Malformed events and numbers no device reports (they would make the flight model
// non-finite) refuse the whole script with one line naming the event and field.
TEST(InputScripted, MalformedAndOutOfRangeEventsAreRefused) {
  // The error is the message without its "event 0: " prefix, which the loop adds.
  struct Case {
    const char* event;
    const char* error;
  };
  // Some numbers are chosen to go wrong if converted before they are checked. 4294967297 is 2^32 +
  // 1 and would become a valid axis 1 when cut to 32 bits, and 4294967296 would become touch id 0.
  // 1e39 is beyond the largest float, about 3.4e38, so it cannot be held as a finite one.
  const Case cases[] = {
      {R"({"t": 0, "type": "pad_axis", "axis": "left z", "value": 1})",
       "field \"axis\" names no controller axis (\"left z\")"},
      {R"({"t": 0, "type": "pad_axis", "axis": "left x"})", "field \"value\" is missing"},
      {R"({"t": 0, "type": "pad_button", "button": "c", "down": true})",
       "field \"button\" names no controller button (\"c\")"},
      {R"({"t": 0, "type": "joystick_axis", "axis": 0, "value": 1})", "field \"axis\" must be a whole number from 1 to 28"},
      {R"({"t": 0, "type": "joystick_axis", "axis": 4294967297, "value": 1})",
       "field \"axis\" must be a whole number from 1 to 28"},
      {R"({"t": 0, "type": "mouse_move", "x": 1, "y": 2, "dx": 1})", "field \"dy\" is missing"},
      {R"({"t": 0, "type": "mouse_delta", "x": 1e39, "y": 0})", "field \"x\" must be a number from -100000 to 100000"},
      {R"({"t": 0, "type": "mouse_move", "x": 1, "y": -1e300})", "field \"y\" must be a number from -100000 to 100000"},
      {R"({"t": 0, "type": "axis", "name": "Horizontal", "value": 2})", "field \"value\" must be a number from -1 to 1"},
      {R"({"t": 0, "type": "pad_axis", "axis": "left x", "value": -1.5})", "field \"value\" must be a number from -1 to 1"},
      {R"({"t": 0, "type": "acceleration", "x": 0, "y": 1e39, "z": 0})", "field \"y\" must be a number from -100 to 100"},
      {R"({"t": 1e39, "type": "key", "key": "space", "down": true})", "field \"t\" must be a number from 0 to 10000000"},
      {R"({"t": -1, "type": "key", "key": "space", "down": true})", "field \"t\" must be a number from 0 to 10000000"},
      {R"({"t": 0, "type": "key", "key": "nope", "down": true})", "field \"key\" names no key (\"nope\")"},
      {R"({"t": 0, "type": "touch", "id": 4294967296, "phase": "began", "x": 0, "y": 0})",
       "field \"id\" must be a whole number of 0 or more"},
      {R"({"t": 0, "type": "warp"})", "field \"type\" names no event type (\"warp\")"},
      {R"({"t": 0, "type": "headset", "yaw": 1e39})", "field \"yaw\" must be a number from -3600 to 3600"},
      {R"({"t": 0, "type": "headset", "x": 1e9})", "field \"x\" must be a number from -1000 to 1000"},
      {R"({"t": 0, "type": "headset_volume", "value": 2})", "field \"value\" must be a number from 0 to 1"},
      {R"(7)", "must be an object"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::Parse(std::string("{\"events\": [") + c.event + "]}", error)) << c.event;
    // The whole message must match, so a case fails if a different check refuses the event first.
    // The index is 0 because each script holds a single event.
    EXPECT_EQ(error, std::string("event 0: ") + c.error);
  }
}
