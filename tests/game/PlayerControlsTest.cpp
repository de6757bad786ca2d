// The player's controls over the shipped bindings, through a live input system and binder
// and the real preferences file: remapping, swapping, the tuning as the bindings apply it,
// storing and reading back, damaged stored entries, and restoring the shipped controls.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "input/PlayerControls.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "kit/ScratchFolder.h"

namespace {
namespace fs = std::filesystem;
using Control = PlayerControls::Control;
using Device = PlayerControls::Device;
using Kind = Control::Kind;

Control Key(KeyCode k) { return {Kind::Key, static_cast<int>(k)}; }
Control Pad(PadButton b) { return {Kind::PadButton, static_cast<int>(b)}; }
Control Axis(PadAxis a) { return {Kind::PadAxis, static_cast<int>(a)}; }

// An unknown label fails the test but still returns the first action, so the caller has a valid
// reference and does not crash. The result points into a lasting table: tests keep it across
// Restart and compare its address.
const PlayerControls::Action& Find(Device d, const std::string& label) {
  for (const auto& a : PlayerControls::Actions(d))
    if (a.label == label) return a;
  ADD_FAILURE() << "no action " << label;
  return PlayerControls::Actions(d).front();
}

class PlayerControlsTest : public ::testing::Test {
 protected:
  // The path is set before the first load, so that the test reads and writes its own empty folder
  // and not a player's real preferences.
  void SetUp() override {
    dir = ScratchFolder("contrail-controls");
    Application::SetPersistentDataPath(dir.string());
    PlayerPrefs::Load();
    Restart();
  }
  void TearDown() override {
    // The engine goes first, while its folder still exists. The preferences are then loaded again
    // without that path, so that nothing stored here reaches the next test.
    engine.reset();
    Application::SetPersistentDataPath("");
    PlayerPrefs::Load();
    fs::remove_all(dir);
  }
  // A new run: a fresh engine and binder, the stored preferences read from disk again.
  void Restart() {
    // Destroyed before the new one is made. A plain assignment would build the second engine while
    // the first still lived.
    engine.reset();
    engine = std::make_unique<Engine>();
    input = engine->AddSystem(std::make_unique<InputSystem>());
    // The binder must be in place before PlayerControls::Load, which puts the stored controls onto
    // its bindings.
    input->SetBinder(std::make_unique<InputBindings>());
    PlayerPrefs::Load();
    // Cleared just before the controls are loaded, so that Warnings() counts what that load
    // reports and nothing from the start-up above.
    Debug::ClearMessages();
    PlayerControls::Load();
  }
  // One frame with exactly these keys held.
  void Hold(std::initializer_list<KeyCode> keys) {
    // Lets go of everything first, so keys from an earlier call do not stay down.
    input->state().keys = {};
    for (KeyCode k : keys) input->state().keys[static_cast<size_t>(k)] = true;
    engine->Step(1.0f / 60.0f);
  }
  // Reads the file on disk rather than the preferences in memory, so it shows what has really been
  // written.
  nlohmann::json StoredFile() const {
    nlohmann::json doc;
    std::ifstream(dir / PlayerPrefs::kFileName) >> doc;
    return doc;
  }
  size_t Warnings() const {
    size_t n = 0;
    // The comparison adds 1 for a warning and 0 for any other level.
    for (const auto& m : Debug::Messages()) n += m.level == LogLevel::Warning;
    return n;
  }

  fs::path dir;
  std::unique_ptr<Engine> engine;
  InputSystem* input = nullptr;
};
}  // namespace

TEST_F(PlayerControlsTest, ARemappedKeyDrivesItsActionAndTheOldOneNoLonger) {
  const auto& fire = Find(Device::Keyboard, "Main weapon");
  // J must be free beforehand: Assign is for a control without a holder, and a clash goes through
  // FindHolder and Swap.
  ASSERT_EQ(PlayerControls::FindHolder(Device::Keyboard, Key(KeyCode::J)).action, nullptr);
  PlayerControls::Assign(fire, 0, Key(KeyCode::J));
  Hold({KeyCode::J});
  EXPECT_TRUE(Input::GetButton("Fire1"));
  Hold({KeyCode::LeftControl});
  EXPECT_FALSE(Input::GetButton("Fire1")) << "the key it replaced";

  // A direction of an axis: the second slot of "Steer right" (the right arrow) becomes L.
  PlayerControls::Assign(Find(Device::Keyboard, "Steer right"), 1, Key(KeyCode::L));
  // The raw axis is read, as it jumps to 1 at once while the smoothed one may still be climbing
  // after a single frame.
  Hold({KeyCode::L});
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  Hold({KeyCode::RightArrow});
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  Hold({KeyCode::D});
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f) << "the first slot is untouched";

  // An empty second slot takes a key after the first.
  PlayerControls::Assign(fire, 1, Key(KeyCode::K));
  EXPECT_EQ(PlayerControls::Get(fire, 0), Key(KeyCode::J));
  EXPECT_EQ(PlayerControls::Get(fire, 1), Key(KeyCode::K));
}

// FindHolder names the action and slot that hold a control, and Swap gives that place the control
// it displaces. The third case swaps the two slots of one action, so `mine` and `theirs` are the
// same there.
TEST_F(PlayerControlsTest, AClashIsFoundAndTheSwapLeavesBothActionsBound) {
  struct Case {
    Device device;
    const char* mine;
    size_t slot;
    Control taken;  // held by `theirs` in `theirSlot`
    const char* theirs;
    size_t theirSlot;
  };
  const Case cases[] = {
      {Device::Keyboard, "Main weapon", 0, Key(KeyCode::LeftAlt), "Second weapon", 0},
      {Device::Keyboard, "Climb", 0, Key(KeyCode::UpArrow), "Dive", 1},
      {Device::Keyboard, "Next target", 0, Key(KeyCode::E), "Next target", 1},  // its own other slot
      {Device::Gamepad, "Main weapon", 0, Pad(PadButton::B), "Second weapon", 0},
      {Device::Gamepad, "Steer", 0, Axis(PadAxis::LeftY), "Climb and dive", 0},
      {Device::Gamepad, "Main weapon trigger", 0, Axis(PadAxis::LeftTrigger), "Second weapon trigger", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mine) + " takes " + PlayerControls::DisplayName(c.taken));
    // The swaps of the case before would otherwise still stand, and the expected holders are those
    // of the shipped controls.
    PlayerControls::RestoreDefaults(c.device);
    const auto& mine = Find(c.device, c.mine);
    const auto& theirs = Find(c.device, c.theirs);
    // Read before the swap; afterwards this is what the other action must hold.
    const Control old = PlayerControls::Get(mine, c.slot);
    const PlayerControls::Holder holder = PlayerControls::FindHolder(c.device, c.taken);
    // Compares addresses, which works because Find and FindHolder both point into the same table
    // of actions.
    ASSERT_EQ(holder.action, &theirs);
    EXPECT_EQ(holder.slot, c.theirSlot);
    PlayerControls::Swap(mine, c.slot, c.taken, holder);
    EXPECT_EQ(PlayerControls::Get(mine, c.slot), c.taken);
    EXPECT_EQ(PlayerControls::Get(theirs, c.theirSlot), old);
    EXPECT_NE(PlayerControls::Get(theirs, 0).kind, Kind::None) << "both stay bound";
  }
  // The keyboard swap drives the buttons the other way round.
  PlayerControls::RestoreDefaults(Device::Keyboard);
  const auto& fire = Find(Device::Keyboard, "Main weapon");
  // Left Alt and Left Control change places between Fire1 and Fire2, and the frames below check
  // both keys in both directions.
  PlayerControls::Swap(fire, 0, Key(KeyCode::LeftAlt), PlayerControls::FindHolder(Device::Keyboard, Key(KeyCode::LeftAlt)));
  Hold({KeyCode::LeftAlt});
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButton("Fire2"));
  Hold({KeyCode::LeftControl});
  EXPECT_TRUE(Input::GetButton("Fire2"));
  EXPECT_FALSE(Input::GetButton("Fire1"));
}

// The keyboard refuses pad buttons, and also the joystick buttons that are key codes. On the pad,
// sticks and triggers are both axes but do not stand in for one another.
TEST_F(PlayerControlsTest, ControlsOnlyFitTheirKindOfAction) {
  EXPECT_FALSE(PlayerControls::Fits(Find(Device::Keyboard, "Main weapon"), Pad(PadButton::A)));
  EXPECT_FALSE(PlayerControls::Fits(Find(Device::Keyboard, "Main weapon"), Key(KeyCode::JoystickButton3)));
  EXPECT_FALSE(PlayerControls::Fits(Find(Device::Gamepad, "Steer"), Axis(PadAxis::RightTrigger)));
  EXPECT_FALSE(PlayerControls::Fits(Find(Device::Gamepad, "Main weapon trigger"), Axis(PadAxis::RightX)));
  EXPECT_TRUE(PlayerControls::Fits(Find(Device::Gamepad, "Steer"), Axis(PadAxis::RightX)));
  // A refused control changes nothing.
  PlayerControls::Assign(Find(Device::Gamepad, "Steer"), 0, Axis(PadAxis::RightTrigger));
  EXPECT_EQ(PlayerControls::Get(Find(Device::Gamepad, "Steer"), 0), Axis(PadAxis::LeftX));
}

TEST_F(PlayerControlsTest, TheTuningActsOnTheBoundAxes) {
  // This frame's mouse motion and stick, as a device reports them.
  struct Hand : InputDevice {
    Vector2 mouse{0, 0};
    float stickX = 0;
    void Poll(InputState& s) override {
      s.mouseDelta = mouse;
      s.padAxes[static_cast<size_t>(PadAxis::LeftX)] = stickX;
    }
  };
  auto device = std::make_unique<Hand>();
  Hand* hand = device.get();
  input->AddDevice(std::move(device));
  auto frame = [this, hand](Vector2 mouse, float stickX) {
    hand->mouse = mouse;
    hand->stickX = stickX;
    engine->Step(1.0f / 60.0f);
  };
  // A reading under the shipped tuning, with sensitivity 1 and a dead zone of 0.19, which a stick
  // at 0.3 gets past. The later readings are measured against it.
  frame({0, 10}, 0.3f);
  const float mouseY = Input::GetAxis("Mouse Y");
  EXPECT_GT(mouseY, 0);
  EXPECT_GT(Input::GetAxis("Horizontal"), 0) << "past the shipped dead zone";

  // Starts from the tuning in force, so the fields not named here keep their values.
  PlayerControls::Tuning t = PlayerControls::tuning();
  t.invertMouseY = true;
  t.mouseSensitivity = 2;
  t.deadZone = 0.4f;
  PlayerControls::SetTuning(t);
  frame({0, 10}, 0.3f);
  // The same motion of 10, doubled by the sensitivity and turned round by the inversion.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2 * mouseY);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "inside the player's dead zone";
  frame({0, 0}, 0.7f);
  // (0.7 − 0.4) / (1 − 0.4) = 0.5: travel starts from 0 at the edge of the dead zone and still
  // reaches 1 at the end.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f) << "rescaled from the dead zone's edge";

  // Out of range asks are held to the range.
  t.mouseSensitivity = 40;
  t.deadZone = -1;
  PlayerControls::SetTuning(t);
  EXPECT_EQ(PlayerControls::tuning().mouseSensitivity, PlayerControls::kMaxSensitivity);
  EXPECT_EQ(PlayerControls::tuning().deadZone, 0.0f);
}

TEST_F(PlayerControlsTest, SavedControlsComeBackAfterARestartAndReadByHand) {
  PlayerControls::Assign(Find(Device::Keyboard, "Main weapon"), 0, Key(KeyCode::J));
  const auto& steer = Find(Device::Gamepad, "Steer");
  PlayerControls::Swap(steer, 0, Axis(PadAxis::LeftY), PlayerControls::FindHolder(Device::Gamepad, Axis(PadAxis::LeftY)));
  PlayerControls::Tuning t = PlayerControls::tuning();
  t.invertStickY = true;
  t.stickSensitivity = 1.5f;
  PlayerControls::SetTuning(t);

  // Read without an explicit save: Assign, Swap and SetTuning have to write the file themselves.
  const nlohmann::json file = StoredFile();
  EXPECT_EQ(file["string"]["Controls.Keys.Fire1"], "j");
  // A swap changes two actions, so both are stored.
  EXPECT_EQ(file["string"]["Controls.Pad.Horizontal"], "left y");
  EXPECT_EQ(file["string"]["Controls.Pad.Vertical"], "left x");
  // A switch is stored as 0 or 1 among the integers.
  EXPECT_EQ(file["int"]["Controls.InvertStickY"], 1);
  EXPECT_FALSE(file["string"].contains("Controls.Keys.Fire2")) << "only what differs from the shipped controls";
  EXPECT_FALSE(file["float"].contains("Controls.DeadZone"));

  // `steer` is used again after this, which holds because the table of actions outlives the
  // engine.
  Restart();
  EXPECT_EQ(PlayerControls::Get(Find(Device::Keyboard, "Main weapon"), 0), Key(KeyCode::J));
  EXPECT_EQ(PlayerControls::Get(steer, 0), Axis(PadAxis::LeftY));
  EXPECT_TRUE(PlayerControls::tuning().invertStickY);
  EXPECT_EQ(PlayerControls::tuning().stickSensitivity, 1.5f);
  Hold({KeyCode::J});
  EXPECT_TRUE(Input::GetButton("Fire1")) << "bound again at the start";
  EXPECT_EQ(Warnings(), 0u);
}

// Five of the six entries are damaged and must each warn once. The sixth is good and must still be
// applied, so one bad entry does not cost the rest.
TEST_F(PlayerControlsTest, DamagedStoredEntriesKeepTheShippedBindingWithOneWarningEach) {
  struct Case {
    const char* key;
    nlohmann::json value;
    const char* section;
  };
  const Case cases[] = {
      {"Controls.Keys.Fire1", "nokey", "string"},
      {"Controls.Keys.Fire2", "a, b, c", "string"},     // more than two slots
      {"Controls.Keys.Fire3", "a,,b", "string"},
      {"Controls.Keys.Cancel", 7, "int"},               // not a text
      {"Controls.Pad.RightTrigger", "left x", "string"},  // a stick for a trigger
      {"Controls.Pad.Fire1", "left shoulder", "string"},  // a good one among them
  };
  // The dead zone of 5 is a readable number, merely too large: it is held to the maximum and gives
  // no warning.
  nlohmann::json doc = {{"int", nlohmann::json::object()}, {"float", {{"Controls.DeadZone", 5.0}}}, {"string", nlohmann::json::object()}};
  for (const Case& c : cases) doc[c.section][c.key] = c.value;
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Restart reads it.
  std::ofstream(dir / PlayerPrefs::kFileName) << doc.dump();

  Restart();
  EXPECT_EQ(Warnings(), 5u);
  // Checks every message, so an unrelated one from the load would fail here as well.
  for (const auto& m : Debug::Messages()) EXPECT_NE(m.text.find("kept the shipped binding"), std::string::npos) << m.text;
  EXPECT_EQ(PlayerControls::Get(Find(Device::Keyboard, "Main weapon"), 0), Key(KeyCode::LeftControl));
  EXPECT_EQ(PlayerControls::Get(Find(Device::Keyboard, "Second weapon"), 0), Key(KeyCode::LeftAlt));
  EXPECT_EQ(PlayerControls::Get(Find(Device::Keyboard, "Back"), 0), Key(KeyCode::Escape));
  EXPECT_EQ(PlayerControls::Get(Find(Device::Gamepad, "Main weapon trigger"), 0), Axis(PadAxis::RightTrigger));
  EXPECT_EQ(PlayerControls::Get(Find(Device::Gamepad, "Main weapon"), 0), Pad(PadButton::LeftShoulder));
  // The shipped second slot holds the right shoulder. A stored entry replaces the whole list, so
  // one that names a single button leaves the second slot empty.
  EXPECT_EQ(PlayerControls::Get(Find(Device::Gamepad, "Main weapon"), 1).kind, Kind::None);
  EXPECT_EQ(PlayerControls::tuning().deadZone, PlayerControls::kMaxDeadZone) << "a hand-set dead zone held to the range";
}

// The tuning is split between the devices: the mouse settings go back with the keyboard, the stick
// inversion and the dead zone with the gamepad.
TEST_F(PlayerControlsTest, RestoreDefaultsPutsBackOneDeviceAndForgetsItsStoredEntries) {
  PlayerControls::Assign(Find(Device::Keyboard, "Main weapon"), 0, Key(KeyCode::J));
  PlayerControls::Assign(Find(Device::Gamepad, "Main weapon"), 0, Pad(PadButton::DpadUp));
  PlayerControls::Tuning t = PlayerControls::tuning();
  t.invertMouseY = t.invertStickY = true;
  t.mouseSensitivity = 2;
  t.deadZone = 0.3f;
  PlayerControls::SetTuning(t);

  PlayerControls::RestoreDefaults(Device::Keyboard);
  EXPECT_EQ(PlayerControls::Get(Find(Device::Keyboard, "Main weapon"), 0), Key(KeyCode::LeftControl));
  EXPECT_FALSE(PlayerControls::tuning().invertMouseY);
  EXPECT_EQ(PlayerControls::tuning().mouseSensitivity, 1.0f);
  EXPECT_EQ(PlayerControls::Get(Find(Device::Gamepad, "Main weapon"), 0), Pad(PadButton::DpadUp)) << "the pad's stay";
  EXPECT_TRUE(PlayerControls::tuning().invertStickY);
  nlohmann::json file = StoredFile();
  EXPECT_FALSE(file["string"].contains("Controls.Keys.Fire1"));
  EXPECT_FALSE(file["int"].contains("Controls.InvertMouseY"));
  // Both slots are stored although just the first was changed, because an entry describes the
  // whole action.
  EXPECT_EQ(file["string"]["Controls.Pad.Fire1"], "dpad up, right shoulder");

  PlayerControls::RestoreDefaults(Device::Gamepad);
  EXPECT_EQ(PlayerControls::Get(Find(Device::Gamepad, "Main weapon"), 0), Pad(PadButton::A));
  EXPECT_EQ(PlayerControls::tuning().deadZone, 0.19f);
  file = StoredFile();
  // After both devices are restored, no key starting with "Controls." may be left in any section;
  // rfind with position 0 tests for that prefix alone.
  for (const char* section : {"int", "float", "string"})
    for (const auto& [key, value] : file[section].items()) EXPECT_NE(key.rfind("Controls.", 0), 0u) << key;
  // The shipped key must work again in the live bindings, not just in the stored table.
  Hold({KeyCode::LeftControl});
  EXPECT_TRUE(Input::GetButton("Fire1"));
}
