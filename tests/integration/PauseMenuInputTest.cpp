// Every page of the battle's pause and results menu, reached and left in a real battle by the
// three ways a player works it: the mouse (mouse mode), the arrow keys or stick with the fire
// button (gamepad mode), and a steady look (headset mode). Buttons are only ever pressed
// through input, never invoked.
#include "BattleSessionKit.h"
#include "input/InputManager.h"
#include "input/VR_ButtonDecorator.h"
#include "plane/RadarSystem.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/BattlePauseMenu.h"
#include "ui/HudUI.h"

using namespace battle_session;

namespace {
enum class Way { Mouse, Gamepad, Gaze };

const char* Name(Way w) { return w == Way::Mouse ? "mouse" : w == Way::Gamepad ? "gamepad" : "gaze"; }

class PauseMenuInputTest : public BattleSession, public ::testing::WithParamInterface<Way> {
 protected:
  void Start() {
    const Way way = GetParam();
    if (way == Way::Gaze) Begin({"--headset", "sim"}, "");
    // A listed pad keeps the game in gamepad mode from the start.
    else if (way == Way::Gamepad) Begin({}, R"({"events": [{"t": 0, "type": "joysticks", "names": ["Pad"]}]})");
    else Begin({}, "");
    auto device = std::make_unique<TestControls>();
    controls = device.get();
    InputSystem::Current()->AddDevice(std::move(device));
    player = RunToRelease();
    ASSERT_NE(player, nullptr);
    menu = dynamic_cast<BattlePauseMenu*>(HudUI::instance->pauseMenu.get());
    ASSERT_NE(menu, nullptr);
    const GameManager::GameplayMode want = way == Way::Gaze      ? GameManager::GameplayMode::vr
                                           : way == Way::Gamepad ? GameManager::GameplayMode::gamepad
                                                                 : GameManager::GameplayMode::mouse;
    ASSERT_EQ(GameManager::gm_instance->gameplayMode, want);
  }

  bool Shown(const Ref<CanvasGroup>& page) const { return page && page->gameObject()->activeSelf(); }
  // The one page up, or "none".
  std::string Page() const {
    std::string shown = "none";
    int count = 0;
    for (const auto& [page, name] : {std::pair{&menu->CG_Settings, "pause"}, std::pair{&menu->CG_AudioSettings, "audio"},
                                     std::pair{&menu->CG_ControlsSettings, "controls"},
                                     std::pair{&menu->CG_Results, "results"}})
      if (Shown(*page)) {
        shown = name;
        ++count;
      }
    return count > 1 ? "several" : shown;
  }

  void Tap(KeyCode key) {
    controls->keys[key] = true;
    Step();
    controls->keys[key] = false;
    Step();
  }
  void Tap(const std::string& button) {
    controls->buttons[button] = true;
    Step();
    controls->buttons[button] = false;
    Step();
  }

  // The pause keys, or a look at the HUD's settings button.
  void OpenPause() {
    switch (GetParam()) {
      case Way::Mouse: Tap(KeyCode::Escape); break;
      case Way::Gamepad: Tap(std::string("Start")); break;
      case Way::Gaze:
        LookAt(*dynamic_cast<SimulatedHeadset*>(&VrRuntime::Current()), *player->View,
               *HudUI::instance->settingsButton->gameObject());
        break;
    }
    ASSERT_TRUE(StepUntil([&] { return Page() == "pause"; }, 3)) << "the pause page did not open";
  }

  // Presses a button of the page that is up, then waits until `after` holds.
  template <class Fn>
  void Press(VR_ButtonDecorator* button, Fn after, const char* what) {
    ASSERT_NE(button, nullptr) << what;
    GameObject& go = *button->gameObject();
    switch (GetParam()) {
      case Way::Mouse: {
        Vector3 c[4];
        RectTransform::Of(go).GetWorldCorners(c);
        controls->mouse = Vector2((c[0] + c[2]) * 0.5f);
        controls->mouseDown = true;
        Step();
        controls->mouseDown = false;
        Step();
        break;
      }
      case Way::Gamepad: {
        // Down the column from the selected button until the one wanted is selected.
        InputManager* im = InputManager::im_instance;
        ASSERT_NE(im, nullptr);
        for (int moves = 0; moves < 8 && im->selectedButton.get() != button; ++moves) {
          ASSERT_NE(im->selectedButton.get(), nullptr) << "nothing selected on the way to " << what;
          Tap(KeyCode::DownArrow);
          ASSERT_TRUE(StepUntil([&] { return im->canInput; }, 1));
        }
        ASSERT_EQ(im->selectedButton.get(), button) << what << " cannot be reached by the arrow keys";
        Tap(std::string("Fire1"));
        break;
      }
      case Way::Gaze:
        LookAt(*dynamic_cast<SimulatedHeadset*>(&VrRuntime::Current()), *player->View, go);
        break;
    }
    ASSERT_TRUE(StepUntil(after, 6)) << what << " by " << Name(GetParam()) << " did not lead on; page " << Page();
  }

  // The page is up and its switch is over.
  bool OnPage(const char* page) {
    const InputManager* im = InputManager::im_instance;
    return Page() == page && (!im || im->canInput);
  }

  TestControls* controls = nullptr;
  PlayerController* player = nullptr;
  BattlePauseMenu* menu = nullptr;
};

TEST_P(PauseMenuInputTest, PauseAudioAndControlsPagesAreReachedAndLeftAndPlayGoesOn) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const RadarSystem* radar = FindObjectOfType<RadarSystem>();
  ASSERT_NE(radar, nullptr);
  const bool desktop = GetParam() != Way::Gaze;
  EXPECT_EQ(radar->Show, desktop);

  ASSERT_NO_FATAL_FAILURE(OpenPause());
  EXPECT_FALSE(GameManager::gm_instance->battleOn);
  EXPECT_FALSE(radar->Show) << "the radar goes with the HUD under the pages";

  ASSERT_NO_FATAL_FAILURE(Press(menu->audioButton.get(), [&] { return OnPage("audio"); }, "Audio"));
  ASSERT_NO_FATAL_FAILURE(Press(menu->audioBackButton.get(), [&] { return OnPage("pause"); }, "Audio Back"));
  ASSERT_NO_FATAL_FAILURE(Press(menu->controlsButton.get(), [&] { return OnPage("controls"); }, "Controls"));
  ASSERT_NO_FATAL_FAILURE(Press(menu->controlsBackButton.get(), [&] { return OnPage("pause"); }, "Controls Back"));
  ASSERT_NO_FATAL_FAILURE(Press(
      menu->cancelButton.get(), [&] { return Page() == "none" && GameManager::gm_instance->battleOn; }, "Resume"));
  Step();
  EXPECT_TRUE(player->Active);
  EXPECT_EQ(radar->Show, desktop);

  // Paused again, the match can be left for the main menu.
  ASSERT_NO_FATAL_FAILURE(OpenPause());
  ASSERT_NO_FATAL_FAILURE(Press(
      menu->leaveButton.get(), [&] { return SceneManager::GetActiveScene().name == "MainMenu_VR"; }, "Leave Match"));
  EXPECT_FALSE(GameManager::gm_instance->checkForUnlocks) << "leaving from the pause page asks for no unlock check";
}

TEST_P(PauseMenuInputTest, ResultsPageIsLeftByPlayingAgainOrByLeaving) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // The match flow's end of a battle.
  menu->SetVictory(true);
  menu->ShowResults();
  ASSERT_TRUE(StepUntil([&] { return Page() == "results"; }, 1));
  ASSERT_NO_FATAL_FAILURE(Press(
      menu->restartButton.get(),
      [&] { return Page() == "none" && GameManager::gm_instance->allyTeam.planes[0]->Active; }, "Play Again"));

  menu->SetVictory(false);
  menu->ShowResults();
  ASSERT_TRUE(StepUntil([&] { return Page() == "results"; }, 1));
  ASSERT_NO_FATAL_FAILURE(Press(
      menu->resultsLeaveButton.get(), [&] { return SceneManager::GetActiveScene().name == "MainMenu_VR"; },
      "Results Leave"));
  EXPECT_TRUE(GameManager::gm_instance->checkForUnlocks);
}

INSTANTIATE_TEST_SUITE_P(Ways, PauseMenuInputTest, ::testing::Values(Way::Mouse, Way::Gamepad, Way::Gaze),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(Name(info.param)); });
}  // namespace
