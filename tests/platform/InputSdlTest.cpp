// The SDL device through real SDL paths: pushed events for keyboard, mouse and touch, and
// virtual joysticks for hot-plugged game controllers.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/input/sdl/ControllerMappings.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/window/Screen.h"

namespace {
// Checks that what SDL reports reaches the static Input queries with the right value on the right
// frame. The Push helpers queue one SDL event each, and VirtualPad sets state on a joystick that
// SDL itself polls; Input shows neither until an engine step runs. The fixture puts an InputSystem
// with an SDL device and bindings into an engine, so a test pushes, steps once and asserts on that
// frame. Down, up, motion and wheel results last a single step, so the number of Step calls
// between assertions is part of what is tested.
constexpr float kFrame = 1.0f / 60.0f;

// The pressed state is derived from the type so the two cannot disagree. Both the layout's symbol
// and the physical scancode are carried, because the device may map by either. SDL copies the
// event into its queue, so a local is enough.
void PushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  SDL_PushEvent(&e);
}

void PushMouseButton(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

// SDL gives finger coordinates as fractions of the window from its top left, 0 to 1, not pixels.
// The touch device is fixed, so fingers differ by their finger id alone.
void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

// A virtual pad as SDL sees a real one: attached, opened by the test to move its sticks.
struct VirtualPad {
  int index = -1;
  SDL_Joystick* handle = nullptr;

  VirtualPad(SDL_JoystickType type, int axes, int buttons) {
    index = SDL_JoystickAttachVirtual(type, axes, buttons, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    // The device index is good only for opening here, since it shifts when other joysticks come or
    // go. Later work goes through the handle.
    handle = SDL_JoystickOpen(index);
    EXPECT_NE(handle, nullptr) << SDL_GetError();
  }
  ~VirtualPad() { Detach(); }
  void Axis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(handle, axis, value); }
  void Button(int button, bool down) { SDL_JoystickSetVirtualButton(handle, button, down ? 1 : 0); }
  // May run twice, by hand and then from the destructor: the null handle makes the second call do
  // nothing.
  void Detach() {
    if (!handle) return;
    // The instance id must be read before the close, which invalidates the handle. It stays with
    // the device while it is attached, so the loop uses it to find the pad's current index.
    SDL_JoystickID id = SDL_JoystickInstanceID(handle);
    SDL_JoystickClose(handle);
    handle = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
};

class InputSdl : public ::testing::Test {
 protected:
  // The screen size is fixed because the expected mouse and touch pixels are worked out from 1280
  // by 720.
  void SetUp() override {
    Screen::width = 1280;
    Screen::height = 720;
    input = engine.AddSystem(std::make_unique<InputSystem>());
    input->AddDevice(std::make_unique<SdlInput>());
    input->SetBinder(std::make_unique<InputBindings>());
    // SDL's queue is shared by the whole process, so anything left by an earlier test or by the
    // set-up above is dropped before the first step.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void Step() { engine.Step(kFrame); }
  // Has as many axes and buttons as the controller layout, so tests can pass layout constants as
  // raw indices. The pad is built directly in the caller's variable; a copy would share the
  // handle, and the first destructor to run would unplug it.
  VirtualPad Controller() { return VirtualPad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX); }

  Engine engine;
  // Not owned: the engine was handed the system's unique_ptr.
  InputSystem* input = nullptr;
};
}  // namespace

TEST_F(InputSdl, KeysMapFromSdlByLabelThenByPlace) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    KeyCode key;
  };
  const Case cases[] = {
      {SDLK_a, SDL_SCANCODE_A, KeyCode::A},
      {SDLK_z, SDL_SCANCODE_W, KeyCode::Z},  // a French layout's W key says Z
      {0x0446, SDL_SCANCODE_W, KeyCode::W},   // a Cyrillic letter: by the key's place
      {SDLK_0, SDL_SCANCODE_0, KeyCode::Alpha0},
      {SDLK_9, SDL_SCANCODE_9, KeyCode::Alpha9},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KeyCode::Escape},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, KeyCode::Space},
      {SDLK_F12, SDL_SCANCODE_F12, KeyCode::F12},
      {SDLK_UP, SDL_SCANCODE_UP, KeyCode::UpArrow},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
      {SDLK_RALT, SDL_SCANCODE_RALT, KeyCode::RightAlt},
  };
  // Three steps per key: the press frame, a held frame where the down edge must be gone, and the
  // release frame. The final anyKey check also shows that no key stays held into the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Input::KeyName(c.key)));
    PushKey(SDL_KEYDOWN, c.sym, c.scancode);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    Step();
    EXPECT_TRUE(Input::GetKey(c.key));
    EXPECT_FALSE(Input::GetKeyDown(c.key));
    PushKey(SDL_KEYUP, c.sym, c.scancode);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(c.key));
    EXPECT_FALSE(Input::anyKey());
  }
}

TEST_F(InputSdl, BoundKeysDriveAxesAndButtons) {
  PushKey(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D);
  PushKey(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
  Step();
  // The raw axis must reach its full value in one step, while the plain axis need only have left
  // zero, so a gradual rise passes.
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_GT(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
}

TEST_F(InputSdl, PressAndReleaseWithinOneFrameIsStillSeen) {
  PushKey(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE);
  PushKey(SDL_KEYUP, SDLK_SPACE, SDL_SCANCODE_SPACE);
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  // Nothing new was pushed: the release queued in the first frame is held over and reported here.
  // Otherwise a tap shorter than a frame would show no press, or a press and release at once.
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  Step();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetButtonUp("Fire1"));
}

TEST_F(InputSdl, MousePositionFromTheBottomLeftAndMotionAsMouseAxes) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 100;
  e.motion.y = 20;
  e.motion.xrel = 5;
  e.motion.yrel = -3;  // SDL's y grows downwards: this moved up
  SDL_PushEvent(&e);
  Step();
  // Input's y grows upwards, so 720 - 20 = 700. The mouse axes are motion times 0.1: 5 gives 0.5,
  // and -3 is flipped and gives 0.3.
  EXPECT_EQ(Input::mousePosition(), (Vector2{100, 700}));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.3f);
  Step();
  // Motion belongs to one frame and falls back to zero without a new event, while the position
  // stays.
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::mousePosition(), (Vector2{100, 700}));

  // A locked cursor reports motion without moving.
  e.motion.x = 100;
  e.motion.y = 20;
  e.motion.xrel = -10;
  e.motion.yrel = 0;
  SDL_PushEvent(&e);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -1.0f);
  EXPECT_EQ(Input::mousePosition(), (Vector2{100, 700}));
}

TEST_F(InputSdl, MouseButtonsAndWheel) {
  struct Case {
    Uint8 sdl;
    int button;
    const char* bound;
  };
  // The two numberings differ in more than an offset: SDL counts left, middle, right from 1, while
  // Input has left 0, right 1, middle 2.
  const Case cases[] = {{SDL_BUTTON_LEFT, 0, "Fire1"}, {SDL_BUTTON_RIGHT, 1, "Fire2"}, {SDL_BUTTON_MIDDLE, 2, "Fire3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bound);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, c.sdl);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(c.button));
    EXPECT_TRUE(Input::GetButtonDown(c.bound));
    PushMouseButton(SDL_MOUSEBUTTONUP, c.sdl);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(c.button));
    EXPECT_TRUE(Input::GetButtonUp(c.bound));
  }

  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 2;
  // SDL fills both the whole and the precise wheel fields, so the event sets them alike. The
  // flipped direction then turns 2 into -2.
  e.wheel.preciseY = 2;
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  SDL_PushEvent(&e);
  Step();
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, -2}));
  Step();
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 0}));
}

TEST_F(InputSdl, TouchesMoveThroughTheirPhasesInPixels) {
  PushFinger(SDL_FINGERDOWN, 501, 0.25f, 0.25f);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  // 0.25 * 1280 = 320 across, and (1 - 0.25) * 720 = 540 up from the bottom. SDL's finger 501 is
  // reported as id 0.
  EXPECT_EQ(t.position, (Vector2{320, 540}));

  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  PushFinger(SDL_FINGERMOTION, 501, 0.5f, 0.5f);
  PushFinger(SDL_FINGERDOWN, 502, 0.9f, 0.9f);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, (Vector2{640, 360}));
  // From (320, 540) to (640, 360): the finger moved down the screen, so the y change is negative.
  EXPECT_EQ(t.deltaPosition, (Vector2{320, -180}));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

  PushFinger(SDL_FINGERUP, 501, 0.5f, 0.5f);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch stays listed for the frame that reports it and goes in the next. The remaining
  // finger then moves to index 0 but keeps id 1.
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

  // The lowest free id goes to the next finger.
  PushFinger(SDL_FINGERDOWN, 503, 0.1f, 0.1f);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  // Index and id part here: the new finger is listed after the older one, yet takes the id 0 that
  // finger 501 gave up.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(InputSdl, AQuickTapBeginsOneFrameAndEndsTheNext) {
  PushFinger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
  PushFinger(SDL_FINGERUP, 9, 0.5f, 0.5f);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // The lift is held back one frame, so a tap is listed for two frames and both its phases can be
  // seen.
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSdl, ControllerPluggedInMidRunWorksAtOnceAndPulledOutGoesQuiet) {
  // Running some frames with no pad first makes the later attach a real hot plug and not a device
  // found at start.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_TRUE(Input::GetJoystickNames().empty());
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);

  VirtualPad pad = Controller();
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  pad.Button(SDL_CONTROLLER_BUTTON_START, true);
  // One step must both open the pad and read the state set before it, with no frame lost in
  // between.
  Step();
  ASSERT_EQ(Input::GetJoystickNames().size(), 1u);
  EXPECT_FALSE(Input::GetJoystickNames()[0].empty());
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  EXPECT_EQ(Input::GetAxis("RightTrigger"), 1.0f);
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_TRUE(Input::GetButtonDown("Start"));

  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -16384);  // half left, inside the range past the dead zone
  Step();
  // -16384 is about -0.5. The part past the 0.19 dead zone is stretched over the remaining 0.81,
  // so the result is -0.31 / 0.81, about -0.383. The tolerance covers the uneven ends of SDL's
  // 16-bit range.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -(0.5f - 0.19f) / 0.81f, 1e-3f);
  EXPECT_TRUE(Input::GetButton("Fire1"));

  pad.Detach();
  Step();
  EXPECT_TRUE(Input::GetJoystickNames().empty());
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::GetAxis("RightTrigger"), 0.0f);
  // The test never released these buttons: losing the pad must itself count as a release, or they
  // would stay held for good.
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  EXPECT_TRUE(Input::GetButtonUp("Start"));
  Step();
  EXPECT_FALSE(Input::GetButton("Fire1"));
}

TEST_F(InputSdl, TwoControllersMergeAndEachLeavesCleanly) {
  VirtualPad first = Controller();
  VirtualPad second = Controller();
  first.Axis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
  second.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32767);
  second.Button(SDL_CONTROLLER_BUTTON_B, true);
  Step();
  EXPECT_EQ(Input::GetJoystickNames().size(), 2u);
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);  // the larger push wins
  EXPECT_TRUE(Input::GetButton("Fire2"));

  second.Detach();
  Step();
  EXPECT_EQ(Input::GetJoystickNames().size(), 1u);
  // With the full left push gone, the first pad's half push shows again: 0.31 / 0.81, about 0.383.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), (0.5f - 0.19f) / 0.81f, 1e-3f);
  EXPECT_FALSE(Input::GetButton("Fire2"));
}

TEST_F(InputSdl, RawAxesAndButtonsComeFromTheFirstJoystick) {
  // The unknown type keeps SDL from treating these as game controllers, so they are read as bare
  // joysticks.
  VirtualPad stick(SDL_JOYSTICK_TYPE_UNKNOWN, 10, 20);
  VirtualPad other(SDL_JOYSTICK_TYPE_UNKNOWN, 10, 20);
  stick.Axis(7, -32768);
  stick.Axis(0, 16384);
  stick.Button(6, true);
  other.Axis(1, 32767);
  other.Button(7, true);
  Step();
  // Axis names count from 1 and button codes from 0: axis index 7 is "Axis 8", but button index 6
  // is JoystickButton6.
  EXPECT_EQ(Input::GetAxis("Axis 8"), -1.0f);
  // Half a push reads as 0.5 and not 0.383: no dead zone is taken off this raw axis.
  EXPECT_NEAR(Input::GetAxis("Axis 1"), 0.5f, 1e-3f);
  EXPECT_EQ(Input::GetAxis("Axis 2"), 0.0f);  // the second joystick's
  EXPECT_EQ(Input::GetAxis("Axis 11"), 0.0f);  // beyond this joystick's axes
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton6));
  EXPECT_FALSE(Input::GetKey(KeyCode::JoystickButton7));

  stick.Button(6, false);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::JoystickButton6));

  // Pulled out: the other joystick is now the first.
  stick.Detach();
  Step();
  EXPECT_EQ(Input::GetAxis("Axis 8"), 0.0f);
  // This joystick's state was set before the first step and has not changed since, so it must show
  // without any fresh movement.
  EXPECT_EQ(Input::GetAxis("Axis 2"), 1.0f);
  EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton7));
}

// A pad SDL has no mapping for reads as a bare joystick until the data folder's mapping file
// names it; the file's refused lines are told once, and a second such pad plugged in later is
// mapped as it arrives.
TEST(InputSdlMappings, TheDataFoldersMappingFileMakesAnUnknownPadAControllerAndRefusedLinesAreToldOnce) {
  namespace fs = std::filesystem;
  // The pad is attached before any engine exists, so the test starts the subsystem itself. SDL
  // counts these starts, and the quit at the end pairs with this one.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  // SDL refuses a description whose version it does not recognise.
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.naxes = 2;
  desc.nbuttons = 4;
  desc.vendor_id = 0x1d79;  // numbers no built-in mapping knows
  desc.product_id = 0x0301;
  desc.name = "Odd Stick";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* handle = SDL_JoystickOpen(index);
  ASSERT_NE(handle, nullptr);
  ASSERT_FALSE(SDL_IsGameController(index)) << "the test needs a pad SDL does not know";
  // Room for 32 hex digits and the terminator. SDL matches a mapping to a pad by this text, so the
  // file below must carry it.
  char guid[33];
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);

  // The process id keeps runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("contrail-mappings-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // device looks for it. Its lines cover a comment, a blank, two refused lines (3 and 6), a
  // mapping for another platform, and the wanted one, which ends in a carriage return.
  std::ofstream(dir / ControllerMappings::kFileName)
      << "# a comment\n\n"
      << "not a mapping at all\n"
      << "03000000ffff0000ffff000000000000,Elsewhere Pad,a:b0,platform:Windows,\n"
      << guid << ",Odd Stick Mapped,a:b0,b:b1,start:b3,leftx:a0,lefty:a1,platform:" << SDL_GetPlatform() << ",\r\n"
      << "nonsense\n";
  // Must come before the engine below, whose device looks for the mapping file in this folder.
  Application::SetPersistentDataPath(dir.string());
  Debug::ClearMessages();
  {
    // The inner block destroys the engine and its device while SDL, the pad and the folder are all
    // still there.
    Engine engine;
    InputSystem* input = engine.AddSystem(std::make_unique<InputSystem>());
    input->AddDevice(std::make_unique<SdlInput>());
    input->SetBinder(std::make_unique<InputBindings>());
    SDL_JoystickSetVirtualButton(handle, 0, 1);
    SDL_JoystickSetVirtualAxis(handle, 0, 32767);
    engine.Step(kFrame);
    ASSERT_EQ(Input::GetJoystickNames().size(), 1u);
    EXPECT_EQ(Input::GetJoystickNames()[0], "Odd Stick Mapped");
    EXPECT_TRUE(Input::GetButton("Fire1")) << "its button 0 is the layout's A";
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    size_t warnings = 0;
    for (const auto& m : Debug::Messages())
      if (m.level == LogLevel::Warning) {
        ++warnings;
        EXPECT_NE(m.text.find("skipped 2 lines SDL refuses, the first line 3"), std::string::npos) << m.text;
        EXPECT_NE(m.text.find("took the other 1"), std::string::npos) << m.text;
      }
    // Two refused lines must still give a single message, not one each.
    EXPECT_EQ(warnings, 1u);

    // Plugged in mid-run: mapped on arrival.
    const int later = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(later, 0) << SDL_GetError();
    engine.Step(kFrame);
    ASSERT_EQ(Input::GetJoystickNames().size(), 2u);
    EXPECT_EQ(Input::GetJoystickNames()[1], "Odd Stick Mapped");
    SDL_JoystickDetachVirtual(later);
    // Lets the device see the second pad leave before the engine goes.
    engine.Step(kFrame);
  }
  SDL_JoystickClose(handle);
  // Counts down because each detach moves the later indices down by one, and counting up would
  // skip pads.
  for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
    if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // The path is static and outlives this test, so it must stop naming the folder that is about to
  // be removed.
  Application::SetPersistentDataPath("");
  fs::remove_all(dir);
}
