// The controls pages in the real main menu, worked as a player works them: a key pressed for
// an action, a clash answered no and then yes, Escape giving up, restoring the shipped keys,
// the gamepad's buttons and sticks; the stored controls coming back in a new run and driving a
// battle; and invert Y flipping the pitch of the plane in a battle and in a race.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "contrail/CommandLine.h"
#include "contrail/Session.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "input/PlayerControls.h"
#include "input/VR_ButtonDecorator.h"
#include "plane/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/ConfirmMenu.h"
#include "ui/ControlsPage.h"
#include "ui/MainMenu.h"
#include "kit/ScratchFolder.h"

namespace {
namespace fs = std::filesystem;
// Drives real sessions one frame of kFrame at a time with a scripted input device, and checks the
// outcome in the page labels, in Input's buttons and in the plane itself. Begin creates a session
// and adds a Hands device to it; a test then sets the device's maps, and Wait or Tap steps the
// engine. The menu tests keep one data folder for the whole test, so a second BeginMenu acts as a
// restart that finds the stored controls. Each Begin replaces the session and hands, so nothing
// taken from the earlier session may be used after it.
constexpr float kFrame = 1.0f / 60.0f;
using Control = PlayerControls::Control;
using Device = PlayerControls::Device;

// Keys, pad buttons, pad axes and mouse motion the test holds; applied at the start of each frame.
struct Hands : InputDevice {
  // Release a key by setting it to false, not by erasing it: Poll writes only the entries it finds
  // here, so a missing entry reports nothing.
  std::map<KeyCode, bool> keys;
  std::map<PadButton, bool> pad;
  std::map<PadAxis, float> axes;
  Vector2 mouse{0, 0};  // pixels moved in each frame
  // The enum values serve directly as indexes into the state's arrays. Mouse motion is written
  // again each frame, so it goes on until the test sets it back to zero.
  void Poll(InputState& s) override {
    for (const auto& [k, down] : keys) s.keys[static_cast<size_t>(k)] = down;
    for (const auto& [b, down] : pad) s.padButtons[static_cast<size_t>(b)] = down;
    for (const auto& [a, v] : axes) s.padAxes[static_cast<size_t>(a)] = v;
    s.mouseDelta = mouse;
  }
};

// An unknown label records a failure, but the test runs on with the first action, because
// ADD_FAILURE does not stop it.
const PlayerControls::Action& Find(Device d, const std::string& label) {
  for (const auto& a : PlayerControls::Actions(d))
    if (a.label == label) return a;
  ADD_FAILURE() << "no action " << label;
  return PlayerControls::Actions(d).front();
}

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ScratchFolder("contrail-controls");
  }
  // The session ends before its data folder is removed.
  void TearDown() override {
    session.reset();
    fs::remove_all(dir);
  }

  // The common words go in front, so a test's own words can override them, the last value being
  // the one that counts. An ASSERT in here leaves only this helper, not the test that called it.
  void Begin(std::vector<std::string> args) {
    // Without this the new session would be built while the old one still lived, as the assignment
    // below drops the old one only afterwards.
    session.reset();
    args.insert(args.begin(), {"--headless", "--seed", "1", "--date", "2026-06-01"});
    std::string error;
    auto parsed = ParseCommandLine(args, error);
    ASSERT_TRUE(parsed) << error;
    cl = *parsed;
    session = std::make_unique<Session>(cl);
    ASSERT_TRUE(session->Begin());
    auto device = std::make_unique<Hands>();
    // The plain pointer is taken before the move, which leaves device empty.
    hands = device.get();
    InputSystem::Current()->AddDevice(std::move(device));
  }
  void BeginMenu() {
    // The folder is the same on each call within a test, so whatever one run stored is there for
    // the next.
    Begin({"--scene", "MainMenu_VR", "--data-dir", (dir / "data").string()});
    Wait(1.0f);
    ASSERT_NE(Menu(), nullptr);
  }
  // Steps whole frames and drops any fraction: 0.1 s is 6 frames, kFrame exactly one, and anything
  // clearly shorter than a frame none.
  void Wait(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) session->engine().Step(kFrame);
  }
  // ClickFX is called directly on the button, so the check that a player could press it is made
  // here first. The settle time lets the menu react before the next step.
  void Click(VR_ButtonDecorator* b, float settle = 0.8f) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->myButton && b->myButton->IsInteractable()) << b->gameObject()->name << " cannot be pressed";
    b->ClickFX();
    Wait(settle);
  }
  // Down for a few frames, then up.
  void Tap(KeyCode k) {
    // Six frames down and six up, so both the press and the release are polled before the test
    // goes on.
    hands->keys[k] = true;
    Wait(0.1f);
    hands->keys[k] = false;
    Wait(0.1f);
  }
  void Tap(PadButton b) {
    hands->pad[b] = true;
    Wait(0.1f);
    hands->pad[b] = false;
    Wait(0.1f);
  }
  // Expects the main menu as BeginMenu leaves it, and goes through the settings and controls
  // buttons to the page.
  void OpenPage(VR_ButtonDecorator* entry, const Ref<CanvasGroup>& page) {
    Click(Menu()->SettingsMenuButton.get());
    Click(Menu()->controlsButton.get());
    Click(entry);
    ASSERT_TRUE(page->gameObject()->activeSelf());
  }
  static MainMenu* Menu() { return MainMenu::mm_instance; }
  static ConfirmMenu* Dialog() { return Menu()->confirmMenu.get(); }
  // Reads the label the player sees; the binding behind it is checked separately where it matters.
  static std::string Shown(const ControlsPage& page, size_t row, size_t slot) { return page.rows[row].labels[slot]->text; }
  // An unknown label records a failure and falls back to row 0, so the index can be used as long
  // as the page has rows.
  static size_t Row(const ControlsPage& page, const std::string& label) {
    for (size_t r = 0; r < page.rows.size(); ++r)
      if (page.rows[r].action->label == label) return r;
    ADD_FAILURE() << "no row " << label;
    return 0;
  }

  fs::path dir;
  // Declared before session and so destroyed after it.
  CommandLine cl;
  std::unique_ptr<Session> session;
  // Borrowed: the input system owns the device, and each Begin points this at a new one.
  Hands* hands = nullptr;
};
}  // namespace

// Each stage builds on the bindings the one before left. Main weapon starts on Left Ctrl and
// Second weapon on Left Alt; the swap exchanges them, J joins Main weapon's second slot, a new run
// finds all of that, and restoring undoes it.
TEST_F(ControlsTest, AKeyClashIsOfferedAsASwapAndTheSwappedKeysComeBackInTheNextRun) {
  BeginMenu();
  OpenPage(Menu()->keyboardButton.get(), Menu()->CG_KeyboardSettings);
  // Belongs to the running session, so it must not be used after the second BeginMenu; the page is
  // fetched again there.
  ControlsPage& page = *Menu()->keyboardPage;
  const size_t fire = Row(page, "Main weapon"), second = Row(page, "Second weapon");
  ASSERT_EQ(Shown(page, fire, 0), "Left Ctrl");

  // Left Alt fires the second weapon: asked, answered no, nothing changes.
  Click(page.rows[fire].slots[0].get(), 0.3f);
  // Clicking a slot starts the wait, and the prompt takes the place of the key's name until it
  // ends.
  ASSERT_TRUE(page.capturing());
  EXPECT_EQ(Shown(page, fire, 0), "Press a key");
  Tap(KeyCode::LeftAlt);
  Wait(0.6f);
  ASSERT_TRUE(Dialog()->IsShown()) << "a clash asks first";
  EXPECT_EQ(Dialog()->headerText->text, "Already in use");
  EXPECT_EQ(Dialog()->descriptionText->text,
            "Left Alt is bound to Second weapon. Swap them? Main weapon takes Left Alt, Second weapon takes Left Ctrl.");
  Click(Dialog()->noButton.get());
  EXPECT_FALSE(Dialog()->IsShown());
  EXPECT_EQ(Shown(page, fire, 0), "Left Ctrl");
  EXPECT_EQ(Shown(page, second, 0), "Left Alt");

  // Asked again, answered yes: both actions keep a key, the other way round.
  Click(page.rows[fire].slots[0].get(), 0.3f);
  Tap(KeyCode::LeftAlt);
  Wait(0.6f);
  Click(Dialog()->yesButton.get());
  EXPECT_EQ(Shown(page, fire, 0), "Left Alt");
  EXPECT_EQ(Shown(page, second, 0), "Left Ctrl");
  EXPECT_TRUE(Menu()->CG_KeyboardSettings->interactable) << "back on the page";

  // A free key goes into the empty second slot at once.
  Click(page.rows[fire].slots[1].get(), 0.3f);
  // A key that nothing else uses raises no question, so the label is right as soon as the tap is
  // over.
  Tap(KeyCode::J);
  EXPECT_FALSE(Dialog()->IsShown());
  EXPECT_EQ(Shown(page, fire, 1), "J");

  // Escape gives up the wait and stays on the page.
  Click(page.rows[second].slots[1].get(), 0.3f);
  Tap(KeyCode::Escape);
  Wait(0.5f);
  EXPECT_FALSE(page.capturing());
  // A dash is the label of an empty slot.
  EXPECT_EQ(Shown(page, second, 1), "-");
  EXPECT_TRUE(Menu()->CG_KeyboardSettings->gameObject()->activeSelf()) << "Escape did not also go back";

  // The next run binds the stored keys at once.
  BeginMenu();
  // hands is now the new session's device. J sits in the second slot, which fires just as the
  // first does.
  hands->keys[KeyCode::J] = true;
  Wait(kFrame);
  EXPECT_TRUE(Input::GetButton("Fire1"));
  hands->keys[KeyCode::J] = false;
  // J goes up in the same frame as Left Ctrl goes down, so Fire1 being off shows that neither key
  // holds it.
  hands->keys[KeyCode::LeftControl] = true;
  Wait(kFrame);
  EXPECT_TRUE(Input::GetButton("Fire2"));
  EXPECT_FALSE(Input::GetButton("Fire1")) << "the old key no longer fires";
  hands->keys[KeyCode::LeftControl] = false;

  // Restore defaults, through its own question.
  OpenPage(Menu()->keyboardButton.get(), Menu()->CG_KeyboardSettings);
  // The row numbers found in the first run are used again, which relies on the page listing its
  // actions in the same order.
  ControlsPage& again = *Menu()->keyboardPage;
  EXPECT_EQ(Shown(again, fire, 0), "Left Alt");
  Click(again.restoreDefaults.get());
  ASSERT_TRUE(Dialog()->IsShown());
  Click(Dialog()->yesButton.get());
  EXPECT_EQ(Shown(again, fire, 0), "Left Ctrl");
  EXPECT_EQ(Shown(again, fire, 1), "-");
  EXPECT_EQ(Shown(again, second, 0), "Left Alt");
  // A restored default is not written out: the stored entry is removed altogether.
  EXPECT_FALSE(PlayerPrefs::HasKey(PlayerControls::StoreKey(Find(Device::Keyboard, "Main weapon"))));
}

TEST_F(ControlsTest, TheGamepadPageTakesButtonsAndSticksOfTheirOwnKindOnly) {
  BeginMenu();
  OpenPage(Menu()->gamepadButton.get(), Menu()->CG_GamepadSettings);
  ControlsPage& page = *Menu()->gamepadPage;
  const size_t fire = Row(page, "Main weapon"), steer = Row(page, "Steer");
  ASSERT_EQ(Shown(page, fire, 0), "A");
  ASSERT_EQ(Shown(page, steer, 0), "Left Stick X");

  // A free button; the stick held over from before the wait is not taken for an answer.
  hands->axes[PadAxis::LeftY] = 1;
  // The stick is already over when the wait begins, and after 0.6 s in all it has still not been
  // taken as the answer.
  Click(page.rows[fire].slots[0].get(), 0.3f);
  Wait(0.3f);
  EXPECT_TRUE(page.capturing());
  Tap(PadButton::DpadUp);
  EXPECT_EQ(Shown(page, fire, 0), "D-pad Up");
  // Only the clicked slot changes; the action's second button stays as it was.
  EXPECT_EQ(PlayerControls::Get(Find(Device::Gamepad, "Main weapon"), 1).code, static_cast<int>(PadButton::RightShoulder));
  hands->axes[PadAxis::LeftY] = 0;

  // Steering takes a stick: a button and a trigger are not answers, a stick moved is.
  const InputManager* im = InputManager::im_instance;
  Click(page.rows[steer].slots[0].get(), 0.3f);
  // Remembered once the wait is open, to show below that pad input during it leaves the menu's
  // selection alone.
  const VR_ButtonDecorator* selected = im->selectedButton.get();
  Tap(PadButton::B);
  // A trigger is also read as an axis, so being an axis is not enough to be accepted for steering.
  hands->axes[PadAxis::RightTrigger] = 1;
  Wait(0.2f);
  hands->axes[PadAxis::RightTrigger] = 0;
  EXPECT_TRUE(page.capturing()) << "still waiting";
  EXPECT_EQ(im->selectedButton.get(), selected) << "the pad answers the page, not the menu";
  // Short of full deflection, yet enough to count as an answer.
  hands->axes[PadAxis::RightX] = 0.9f;
  Wait(0.2f);
  hands->axes[PadAxis::RightX] = 0;
  EXPECT_FALSE(page.capturing());
  EXPECT_EQ(Shown(page, steer, 0), "Right Stick X");
  // The controls page's gamepad layout tells the new bindings.
  std::vector<std::string> layout;
  for (const Text* t : Menu()->controllerBinding->gameObject()->GetComponentsInChildren<Text>(true)) layout.push_back(t->text);
  ASSERT_EQ(layout.size(), 4u);
  // The first two lines carry the bindings made above, Right Stick X and D-pad Up; the third line
  // of the layout is not checked.
  EXPECT_EQ(layout[0], "Right Stick X / Left Stick Y - steer");
  EXPECT_EQ(layout[1], "Right Trigger / D-pad Up - main weapon");
  EXPECT_EQ(layout[3], "Start - pause");

  // Nothing pressed: the wait gives up by itself and changes nothing.
  Click(page.rows[fire].slots[1].get(), 0.3f);
  // Half a second past the page's own limit, so the wait is over whatever that limit is set to.
  Wait(ControlsPage::kCaptureSeconds + 0.5f);
  EXPECT_FALSE(page.capturing());
  EXPECT_EQ(Shown(page, fire, 1), "Right Shoulder");
}

// The reset has to reach both the controls in use and the stored ones. The first are tested by
// pressing Left Ctrl in the same session, the second by starting a new run.
TEST_F(ControlsTest, ResettingTheGameAlsoPutsBackTheShippedControls) {
  BeginMenu();
  OpenPage(Menu()->keyboardButton.get(), Menu()->CG_KeyboardSettings);
  ControlsPage& page = *Menu()->keyboardPage;
  Click(page.rows[Row(page, "Main weapon")].slots[0].get(), 0.3f);
  Tap(KeyCode::J);
  ASSERT_EQ(Shown(page, Row(page, "Main weapon"), 0), "J");
  Click(Menu()->keyboardPage->rows.back().slots.back().get(), 0.3f);  // a wait left open
  // Leaves the page while the slot still waits for a key, a state that could otherwise go on
  // blocking menu input.
  Click(Menu()->backToControlsButton.get());
  Click(Menu()->resetScore.get());
  Click(Dialog()->yesButton.get(), 2.0f);
  hands->keys[KeyCode::LeftControl] = true;
  Wait(kFrame);
  EXPECT_TRUE(Input::GetButton("Fire1")) << "the store is empty, and so are the player's controls";
  hands->keys[KeyCode::LeftControl] = false;
  EXPECT_TRUE(InputManager::im_instance->canInput) << "neither the wait left open nor the reset holds the menus";
  BeginMenu();
  // Slot 0 of the new run comes from the same data folder, where J would show up again had the
  // store kept it.
  EXPECT_EQ(PlayerControls::Get(Find(Device::Keyboard, "Main weapon"), 0).code, static_cast<int>(KeyCode::LeftControl));
}

TEST_F(ControlsTest, AKeyRemappedByHandInThePreferencesFiresInABattleAndTheOldOneDoesNot) {
  fs::create_directories(dir / "data");
  // Written and closed before Begin, so the session finds it at its start. The entry's name and
  // the lower case "j" fix the stored form of a binding.
  std::ofstream(dir / "data" / PlayerPrefs::kFileName) << R"({"string": {"Controls.Keys.Fire1": "j"}})";
  Begin({"--battle", "altitude", "--allies", "1", "--enemies", "1", "--data-dir", (dir / "data").string()});
  PlayerController* player = nullptr;
  // Allows up to 20 s of game time, but stops at the first frame with a running battle and an
  // active plane; if neither comes, player stays null and the ASSERT ends the test.
  for (int i = 0; i < 60 * 20 && !player; ++i) {
    session->engine().Step(kFrame);
    const GameManager* gm = GameManager::gm_instance;
    PlayerController* p = FindObjectOfType<PlayerController>();
    if (gm && gm->battleOn && p && p->Active) player = p;
  }
  ASSERT_NE(player, nullptr);
  hands->keys[KeyCode::LeftControl] = true;
  Wait(0.2f);
  EXPECT_FALSE(player->WeaponOneFire) << "Left Ctrl no longer fires";
  hands->keys[KeyCode::LeftControl] = false;
  hands->keys[KeyCode::J] = true;
  Wait(0.2f);
  EXPECT_TRUE(player->WeaponOneFire);
}

// Each case flies twice, without and with inversion, and the change in pitch must switch sign.
TEST_F(ControlsTest, InvertYFlipsThePitchOfThePlaneInABattleAndARace) {
  struct Case {
    const char* name;
    std::vector<std::string> match;
    bool stick;
  };
  const Case cases[] = {
      {"battle, mouse", {"--battle", "altitude", "--allies", "1", "--enemies", "1"}, false},
      {"battle, stick", {"--battle", "altitude", "--allies", "1", "--enemies", "1"}, true},
      {"race, mouse", {"--race", "0"}, false},
      {"race, stick", {"--race", "0"}, true},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float climb[2] = {0, 0};
    for (int invert = 0; invert < 2; ++invert) {
      std::vector<std::string> args = c.match;
      // The counter gives each of the eight flights a data folder of its own, so a tuning stored
      // by one cannot reach the next.
      args.insert(args.end(), {"--data-dir", (dir / ("run" + std::to_string(run++))).string()});
      Begin(args);
      PlaneManager* plane = nullptr;
      for (int i = 0; i < 60 * 20 && !plane; ++i) {
        session->engine().Step(kFrame);
        GameManager* gm = GameManager::gm_instance;
        // A race has its plane in racer, which goes first; otherwise the player's controller is
        // looked up.
        PlaneManager* p = !gm ? nullptr : gm->racer.get() ? gm->racer.get() : FindObjectOfType<PlayerController>();
        if (gm && (gm->battleOn || gm->raceOn) && p && p->Active) plane = p;
      }
      ASSERT_NE(plane, nullptr);
      // No joystick is announced in these runs, so the mode is set directly to match the case.
      GameManager::gm_instance->SetGameplayMode(c.stick ? GameplayMode::gamepad : GameplayMode::mouse, true);
      // A copy is changed and then set as a whole, which keeps the other tuning values.
      PlayerControls::Tuning t = PlayerControls::tuning();
      (c.stick ? t.invertStickY : t.invertMouseY) = invert == 1;
      PlayerControls::SetTuning(t);
      // The height of the unit forward vector is the sine of the nose's pitch: -0.05 is about 3
      // degrees below the horizon.
      const float before = plane->transform().forward().y;
      // Stick pushed up, or the mouse moved up, for most of a second.
      if (c.stick) hands->axes[PadAxis::LeftY] = -1;
      else hands->mouse = {0, 6};
      Wait(0.75f);
      // Taking the difference cancels whatever pitch the plane had at the start.
      climb[invert] = plane->transform().forward().y - before;
    }
    // The signs matter more than the sizes: if inversion did nothing, both values would be
    // negative and the second check would fail.
    EXPECT_LT(climb[0], -0.05f) << "pushed up, as a flying stick is pushed forward, the nose goes down";
    EXPECT_GT(climb[1], 0.02f) << "inverted, it comes up";
  }
}
