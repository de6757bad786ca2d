// The controls page's picture of the device in use, on the real main menu started as the
// command line starts it: the mouse, a gamepad or the simulated headset, and following a
// gamepad taken up and pulled out while the menu is up.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SessionTestKit.h"
#include "game/GameManager.h"
#include "platform/core/Time.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "ui/GameplayModeDisplay.h"
#include "ui/HudUI.h"
#include "ui/MainMenu.h"
#include "ui/PauseMenu.h"

namespace {
// Starts headless sessions from small input scripts and reads the name of the sprite that a menu's
// device display holds. Start writes the script and builds the command line, RunTo steps the game
// to a given time, and Picture or PausePicture reads the result. The menus are found through
// static instances, so a test that starts several sessions ends each one and resets GameManager's
// statics before the next.
class ControlsDevicePictureTest : public session_kit::SessionTest {
 protected:
  ControlsDevicePictureTest() : SessionTest("contrail-device-picture") {}
  // The statics are reset last, after the base class has torn down, in the same order as the loops
  // below use.
  void TearDown() override {
    SessionTest::TearDown();
    GameManager::ResetStatics();
  }
  // events is the inside of a JSON array: objects separated by commas, with none trailing; empty
  // text gives an empty script.
  void Start(const std::string& events, bool headset, std::vector<std::string> where = {"--scene", "MainMenu_VR"}) {
    const std::string input = (dir / "input.json").string();
    // The stream is a temporary, so the file is written out and closed before the session starts.
    std::ofstream(input) << "{\"events\": [" << events << "]}";
    std::vector<std::string> args = {"--headless", "--seed", "1", "--input", input};
    args.insert(args.end(), where.begin(), where.end());
    if (headset) args.insert(args.end(), {"--headset", "sim"});
    StartSession(args);
  }
  // t is a point in game time, not a duration, so a time already reached steps nothing. The 1e-6
  // avoids an extra frame when the summed frame times fall just short of t.
  void RunTo(double t) {
    while (Time::timeAsDouble + 1e-6 < t) Step();
  }
  // A missing display, image or sprite gives empty text, so the comparison fails instead of the
  // test crashing.
  static std::string Shown(const GameplayModeDisplay* display) {
    const Image* image = display ? display->targetImage.get() : nullptr;
    return image && image->sprite ? image->sprite->name : "";
  }
  static std::string Picture() {
    const MainMenu* menu = MainMenu::mm_instance;
    return Shown(menu ? menu->deviceDisplay.get() : nullptr);
  }
  static std::string PausePicture() {
    const auto* menu = HudUI::instance ? dynamic_cast<const PauseMenu*>(HudUI::instance->pauseMenu.get()) : nullptr;
    return Shown(menu ? menu->deviceDisplay.get() : nullptr);
  }
};

// Listing the pad at time 0 is enough for gamepad mode; no stick has to move, unlike a pad that
// appears later.
const char* const kPad = R"({"t":0,"type":"joysticks","names":["Test Pad"]})";

TEST_F(ControlsDevicePictureTest, ThePictureShowsTheDeviceOfTheMode) {
  struct Case {
    const char* what;
    std::string events;
    bool headset;
    GameplayMode mode;
    const char* picture;
  };
  const Case cases[] = {
      {"mouse", "", false, GameplayMode::mouse, "icon/device_mouse"},
      {"gamepad", kPad, false, GameplayMode::gamepad, "icon/device_gamepad"},
      {"headset", "", true, GameplayMode::vr, "icon/device_headset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.events, c.headset);
    RunTo(1.0);
    // The mode is checked first, so a wrong mode is not mistaken for a wrong picture.
    ASSERT_EQ(GameManager::gm_instance->gameplayMode, c.mode);
    EXPECT_EQ(Picture(), c.picture);
    session.reset();
    GameManager::ResetStatics();
  }
}

// The battle's pause menu has the same picture on its controls page.
TEST_F(ControlsDevicePictureTest, ThePauseMenuShowsTheDeviceOfTheMode) {
  struct Case {
    const char* what;
    std::string events;
    bool headset;
    const char* picture;
  };
  const Case cases[] = {
      {"mouse", "", false, "icon/device_mouse"},
      {"gamepad", kPad, false, "icon/device_gamepad"},
      {"headset", "", true, "icon/device_headset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // These words replace the default main menu scene.
    Start(c.events, c.headset, {"--battle", "island", "--allies", "1", "--enemies", "1"});
    RunTo(4.0);
    ASSERT_NE(HudUI::instance, nullptr);
    // The pause menu is not opened here; its display is read through HudUI as it stands.
    EXPECT_EQ(PausePicture(), c.picture);
    session.reset();
    GameManager::ResetStatics();
  }
}

TEST_F(ControlsDevicePictureTest, APadPluggedInAndPulledOutChangesThePictureBothWays) {
  // A pad takes over once its stick moves.
  Start(R"({"t":1.0,"type":"joysticks","names":["Test Pad"]},)"
        R"({"t":1.2,"type":"pad_axis","axis":"left x","value":1},{"t":1.3,"type":"pad_axis","axis":"left x","value":0},)"
        R"({"t":2.0,"type":"joysticks","names":[]})",
        false);
  RunTo(0.9);
  EXPECT_EQ(Picture(), "icon/device_mouse");
  // The stick was back at zero by 1.3 s, so the gamepad mode must outlast the movement that
  // brought it on.
  RunTo(1.9);
  ASSERT_EQ(GameManager::gm_instance->gameplayMode, GameplayMode::gamepad);
  EXPECT_EQ(Picture(), "icon/device_gamepad");
  RunTo(3.0);
  ASSERT_EQ(GameManager::gm_instance->gameplayMode, GameplayMode::mouse);
  EXPECT_EQ(Picture(), "icon/device_mouse");
}
}  // namespace
