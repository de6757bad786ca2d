// The main menu's quit question worked with a scripted gamepad on the real scene: it opens
// on "No", so a second press of A only closes it; "Yes" has to be chosen to quit.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SessionTestKit.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "ui/ConfirmMenu.h"
#include "ui/MainMenu.h"

namespace {
// Plays one prepared list of timed gamepad events into the main menu and stops the clock between
// them to look at the selection, the dialog and the quit request. Press and Stick build the events
// as JSON text, RunTo steps the session up to a moment, and Selected and DialogShown read the live
// menu objects. The script's times and the RunTo times belong together, so moving one means moving
// the other.
class QuitDialogTest : public session_kit::SessionTest {
 protected:
  QuitDialogTest() : SessionTest("contrail-quit-dialog") {}
  void SetUp() override {
    SessionTest::SetUp();
    GameManager::ResetStatics();
  }
  void TearDown() override {
    SessionTest::TearDown();
    GameManager::ResetStatics();
  }
  // The small slack keeps a summed clock that lands a hair short of t from costing an extra frame.
  void RunTo(double t) {
    while (Time::timeAsDouble + 1e-6 < t) Step();
  }
  // With no input manager or no selection this gives an empty name, so a comparison fails instead
  // of crashing.
  static std::string Selected() {
    const InputManager* im = InputManager::im_instance;
    const VR_ButtonDecorator* b = im ? im->selectedButton.get() : nullptr;
    return b ? b->gameObject()->name : "";
  }
  static bool DialogShown() {
    const MainMenu* m = MainMenu::mm_instance;
    return m && m->confirmMenu && m->confirmMenu->IsShown();
  }
  // The leading comma lets the text follow an earlier event. A press at 2.8 is released at 2.9.
  static std::string Press(double t) {
    return ",{\"t\":" + std::to_string(t) + ",\"type\":\"pad_button\",\"button\":\"a\",\"down\":true},{\"t\":" +
           std::to_string(t + 0.1) + ",\"type\":\"pad_button\",\"button\":\"a\",\"down\":false}";
  }
  // The axis returns to 0 after 0.05 s, making each call a separate push.
  static std::string Stick(double t, const char* axis, float v) {
    return ",{\"t\":" + std::to_string(t) + ",\"type\":\"pad_axis\",\"axis\":\"" + axis +
           "\",\"value\":" + std::to_string(v) + "},{\"t\":" + std::to_string(t + 0.05) +
           ",\"type\":\"pad_axis\",\"axis\":\"" + axis + "\",\"value\":0}";
  }
};

TEST_F(QuitDialogTest, TheQuitQuestionOpensOnNoAndOnlyYesQuits) {
  std::string e = "{\"t\":0,\"type\":\"joysticks\",\"names\":[\"Test Pad\"]}";
  // The pushes come at 1.0, 1.4, 1.8 and 2.2, well before the first press at 2.8.
  for (int i = 0; i < 4; ++i) e += Stick(1.0 + 0.4 * i, "left y", 1);  // Battle down to Quit
  e += Press(2.8);  // Quit: the question opens
  e += Press(3.8);  // a second press: "No"
  e += Press(4.8);  // Quit again
  e += Stick(5.8, "left x", -1);  // over to "Yes"
  e += Press(6.4);
  const std::string input = (dir / "input.json").string();
  std::ofstream(input) << "{\"events\": [" << e << "]}";
  StartSession({"--headless", "--scene", "MainMenu_VR", "--seed", "1", "--date", "2031-05-20", "--input", input});

  // The checks up to 6.3 each fall 0.1 s before the next input, when the previous one has had time
  // to work.
  RunTo(2.7);
  ASSERT_EQ(Selected(), "Quit");
  RunTo(3.7);
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(Selected(), "No") << "a stray press must not quit";
  RunTo(4.7);
  EXPECT_FALSE(session->engine().quitRequested());
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Selected(), "Quit") << "the selection comes back to the button that asked";
  RunTo(5.7);
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(Selected(), "No");
  RunTo(6.3);
  EXPECT_EQ(Selected(), "Yes");
  EXPECT_FALSE(session->engine().quitRequested());
  RunTo(7.2);
  EXPECT_TRUE(session->engine().quitRequested());
}
}  // namespace
