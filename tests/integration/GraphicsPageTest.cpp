// The graphics page of the main menu on the real scene, through the harness's own session:
// reached by gamepad from the home page, a preset change applied, saved and shown again
// after a restart, a part moved off its preset, and steps past either end refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "SessionTestKit.h"
#include "game/GameManager.h"
#include "game/GraphicsSettings.h"
#include "input/InputManager.h"
#include "input/ToggleSpriteButton.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/core/Application.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/render/QualitySettings.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "ui/GraphicsMenu.h"
#include "ui/ListButton.h"
#include "ui/MainMenu.h"

namespace {
using Part = GraphicsMenu::Part;

class GraphicsPageTest : public session_kit::SessionTest {
 protected:
  GraphicsPageTest() : SessionTest("contrail-graphics-page") {}
  void SetUp() override {
    SessionTest::SetUp();
    GameManager::ResetStatics();
  }
  void TearDown() override {
    SessionTest::TearDown();
    Application::SetPersistentDataPath("");
    GameManager::ResetStatics();
    QualitySettings::Reset();
  }
  // A run of the menu on the test's data folder, playing `events` (JSON event objects).
  void Run(const std::string& events) {
    session.reset();
    GameManager::ResetStatics();
    const std::string input = (dir / "input.json").string();
    std::ofstream(input) << "{\"events\": [{\"t\":0,\"type\":\"joysticks\",\"names\":[\"Test Pad\"]}" << events << "]}";
    StartSession({"--headless", "--scene", "MainMenu_VR", "--seed", "1", "--date", "2031-05-20", "--input", input});
    start = Time::timeAsDouble;
  }
  // Until `seconds` after this run's start.
  void RunTo(double seconds) {
    while (Time::timeAsDouble + 1e-6 < start + seconds) Step();
  }
  // The pad's A button, and a pull of its left stick down, through the bindings.
  static std::string Press(double t) {
    return ",{\"t\":" + std::to_string(t) + ",\"type\":\"pad_button\",\"button\":\"a\",\"down\":true},{\"t\":" +
           std::to_string(t + 0.1) + ",\"type\":\"pad_button\",\"button\":\"a\",\"down\":false}";
  }
  static std::string Down(double t) {
    return ",{\"t\":" + std::to_string(t) + ",\"type\":\"pad_axis\",\"axis\":\"left y\",\"value\":1.0},{\"t\":" +
           std::to_string(t + 0.05) + ",\"type\":\"pad_axis\",\"axis\":\"left y\",\"value\":0.0}";
  }
  MainMenu* menu() const { return MainMenu::mm_instance; }
  GraphicsMenu* page() const { return menu() ? menu()->graphicsMenu.get() : nullptr; }
  std::string Label(Part p) const { return page()->selectors[static_cast<size_t>(p)]->label->text; }
  std::string Shown() const { return Snapshot::Take()["main_menu"]["page"]; }
  double start = 0;
  std::string StoredPreset() const {
    std::ifstream f(dir / "data" / PlayerPrefs::kFileName);
    const nlohmann::json doc = nlohmann::json::parse(f, nullptr, false);
    return doc.is_object() ? doc["string"].value("graphics.preset", "") : "";
  }
};

TEST_F(GraphicsPageTest, AGamepadStepsThePresetItIsSavedAndComesBackAfterARestart) {
  // Home: Battle, Race, Hangar, Settings; settings: Audio, Graphics.
  std::string e;
  double t = 2.0;
  for (int i = 0; i < 3; ++i, t += 0.45) e += Down(t);
  e += Press(t);  // Settings
  t += 0.9;
  e += Down(t);
  t += 0.45;
  e += Press(t);  // Graphics: the page opens on the preset's right arrow
  t += 0.9;
  const double onPage = t;
  e += Press(t);  // Low -> Medium
  t += 0.6;
  e += Press(t);  // Medium -> High
  t += 0.6;
  const double atHigh = t;
  Run(e);
  RunTo(onPage - 0.1);
  ASSERT_EQ(Shown(), "CG_GraphicsSettings");
  EXPECT_EQ(Label(Part::Preset), "Low") << "a first headless start keeps the defaults: nothing measured";
  EXPECT_EQ(InputManager::im_instance->selectedButton->gameObject()->name, "Graphics Preset Right");
  RunTo(atHigh);
  EXPECT_EQ(Label(Part::Preset), "High");
  EXPECT_EQ(Label(Part::AntiAliasing), "2x") << "the preset's parts follow it";
  EXPECT_EQ(Label(Part::DrawDistance), "15 km");
  EXPECT_EQ(QualitySettings::msaaSamples, 2) << "applied at once";
  EXPECT_EQ(StoredPreset(), "High") << "saved at once, in the plain preferences";

  // A new run on the same folder opens on the stored choice.
  Run("");
  RunTo(1.0);
  EXPECT_EQ(GraphicsSettings::current.preset, GraphicsPreset::High);
  EXPECT_EQ(GraphicsSettings::current.msaaSamples, 2);
  menu()->SettingsMenuButton->ClickComplete.Invoke();
  RunTo(1.6);
  menu()->graphicsButton->ClickComplete.Invoke();
  RunTo(2.4);
  ASSERT_EQ(Shown(), "CG_GraphicsSettings");
  EXPECT_EQ(Label(Part::Preset), "High");
  EXPECT_EQ(Label(Part::AntiAliasing), "2x");
}

TEST_F(GraphicsPageTest, APartOffItsPresetIsCustomAndTheEndsRefuse) {
  Run("");
  RunTo(1.0);
  menu()->SettingsMenuButton->ClickComplete.Invoke();
  RunTo(1.6);
  menu()->graphicsButton->ClickComplete.Invoke();
  RunTo(2.4);
  GraphicsMenu* g = page();
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->StepPart(Part::Preset, -1)) << "nothing below Low";
  EXPECT_EQ(Label(Part::Preset), "Low");

  EXPECT_TRUE(g->StepPart(Part::Clouds, +1));
  EXPECT_EQ(Label(Part::Clouds), "75%");
  EXPECT_EQ(Label(Part::Preset), "Custom");
  EXPECT_EQ(QualitySettings::cloudDensity, 0.75f);
  EXPECT_EQ(StoredPreset(), "Custom");
  EXPECT_TRUE(g->StepPart(Part::Clouds, -1));
  EXPECT_EQ(Label(Part::Preset), "Low") << "back on the preset's value, the preset is named again";

  for (int i = 0; i < 3; ++i) g->StepPart(Part::Resolution, -1);
  EXPECT_EQ(Label(Part::Resolution), "50%");
  EXPECT_FALSE(g->StepPart(Part::Resolution, -1));
  for (int i = 0; i < 3; ++i) g->StepPart(Part::AntiAliasing, +1);
  EXPECT_EQ(Label(Part::AntiAliasing), "4x");
  EXPECT_FALSE(g->StepPart(Part::AntiAliasing, +1));

  const bool counter = GraphicsSettings::current.showFps;
  g->fpsSwitch->ClickComplete.Invoke();
  EXPECT_EQ(GraphicsSettings::current.showFps, !counter);
  EXPECT_EQ(g->fpsSwitch->CurrentState(), !counter);

  // Back returns to the settings page, on the graphics button.
  menu()->graphicsMenu->backButton->ClickComplete.Invoke();
  RunTo(3.2);
  EXPECT_EQ(Shown(), "CG_SettingsMenu");
  EXPECT_EQ(InputManager::im_instance->selectedButton->gameObject()->name, "Graphics");
}
}  // namespace
