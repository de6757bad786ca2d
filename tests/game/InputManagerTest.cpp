// Gamepad navigation: presses, neighbour walks that skip unusable buttons, the step rate of a
// held stick, the gamepad-only selection calls, headset volume changes and the controller
// overlay.
#include <string>
#include <vector>

#include "ButtonTestKit.h"
#include "input/DetectUnknownControllerMappings.h"
#include "platform/ui/Text.h"

namespace {
// Builds a canvas with one button panel, a listed gamepad and an input manager. The tests fill the
// panel through Row, move with Flick and read the result through Selected.
class InputManagerTest : public MenuBench {
 protected:
  explicit InputManagerTest(bool headset = false) {
    Services(headset);
    input->state().joystickNames = {"Test Pad"};  // listed at start: the mode stays gamepad
    MakeGameManager();
    im = MakeInputManager();
    canvas = MakeCanvas();
    Build([&] {
      panel = Element(canvas->gameObject(), "CG_Panel", {0, 0}, {1280, 720})->AddComponent<CanvasGroup>();
    });
    Step();
  }
  // A row of buttons linked left and right, in creation order.
  std::vector<VR_ButtonDecorator*> Row(const std::vector<std::string>& names) {
    // Buttons stand 140 apart from x = 40, so the longest row used here, nine buttons, has its
    // last at 1160 on the 1280 wide panel.
    std::vector<VR_ButtonDecorator*> row;
    float x = 40;
    for (const auto& n : names) {
      row.push_back(MakeButton(panel->gameObject(), n, {x, 300}, {.hover = {Visual::Scale, 0.1f, 0.05f}}));
      x += 140;
    }
    // Links neighbours both ways and leaves the outer ends without a link. Writing i + 1 < size
    // avoids the wrap-around that size - 1 would give for an empty row.
    for (size_t i = 0; i + 1 < row.size(); ++i) {
      row[i]->myNav.rightButton = row[i + 1];
      row[i + 1]->myNav.leftButton = row[i];
    }
    // The manager takes its first button from the current group, so a row is of no use to it until
    // its panel is that group.
    im->currentGroup = panel;
    return row;
  }
  std::string Selected() const { return im->selectedButton ? im->selectedButton->gameObject()->name : "none"; }
  // Pushes the stick for one frame, then waits out the move.
  void Flick(const char* axis, float value) {
    // The stick is released after one frame, and the 0.3 s wait is longer than the 0.2 s between
    // steps, so one call makes at most one move and the next call finds input open again.
    pad->axes[axis] = value;
    Step();
    pad->axes[axis] = 0;
    Seconds(0.3f);
  }

  InputManager* im = nullptr;
  Canvas* canvas = nullptr;
  CanvasGroup* panel = nullptr;
};

// The same scene with a headset among the services, for the volume tests.
class HeadsetInputManagerTest : public InputManagerTest {
 protected:
  HeadsetInputManagerTest() : InputManagerTest(true) {}
};
}  // namespace

TEST_F(InputManagerTest, AStickPushSelectsTheFirstButtonThenMovesAlongTheLinks) {
  ASSERT_EQ(im->inputMode, Mode::gamepad);
  auto row = Row({"A", "B", "C"});
  // One push does two things here: it selects A, as nothing was selected, and then steps on to B.
  Flick("Horizontal", 1);
  EXPECT_EQ(Selected(), "B") << "nothing was selected: the group's first, then one step right";
  EXPECT_EQ(es->currentSelectedGameObject(), row[1]->gameObject());
  Flick("Horizontal", -1);
  EXPECT_EQ(Selected(), "A");
  Flick("Horizontal", -1);
  EXPECT_EQ(Selected(), "A") << "no left link: nothing happens";
  // Held for a single frame, like the stick in Flick, so that it makes one step.
  pad->keys[KeyCode::RightArrow] = true;
  Step();
  pad->keys[KeyCode::RightArrow] = false;
  Seconds(0.3f);
  EXPECT_EQ(Selected(), "B") << "the arrow keys step too";
  EXPECT_TRUE(im->canInput);
}

TEST_F(InputManagerTest, FireClicksTheSelectedButtonButADisabledOneHandsTheSelectionToTheGroupsFirst) {
  auto row = Row({"A", "B", "C"});
  int clicksB = 0;
  // The click is counted at its completion, which comes after the click effect, hence the
  // half-second waits below.
  row[1]->ClickComplete.Subscribe([&] { ++clicksB; });
  im->SelectButton(row[1]);
  Press("Fire1");
  Seconds(0.5f);
  EXPECT_EQ(clicksB, 1);

  // The disabled button is still the selected one when the press comes. The press must not click
  // it, and must move the selection to A so that the player is not left on a dead button.
  row[1]->SetEnabled(false);
  Press("Fire2");
  Seconds(0.5f);
  EXPECT_EQ(clicksB, 1) << "no click";
  EXPECT_EQ(Selected(), "A");
  EXPECT_EQ(es->currentSelectedGameObject(), row[0]->gameObject());
}

TEST_F(InputManagerTest, TheWalkSkipsButtonsThatCannotBeUsedAndEndsWhereNoneCan) {
  auto row = Row({"A", "B", "C"});
  im->SelectButton(row[0]);
  // B cannot be used but keeps its links, so the walk can pass through it to C.
  row[1]->myButton->interactable = false;
  Flick("Horizontal", 1);
  EXPECT_EQ(Selected(), "C");

  im->SelectButton(row[0]);
  // Now the walk from A finds neither B nor C usable. The selection must stay, and input must not
  // be left blocked by a move that did not happen.
  row[2]->myButton->interactable = false;  // and C has no right link
  Flick("Horizontal", 1);
  EXPECT_EQ(Selected(), "A");
  EXPECT_TRUE(im->canInput);

  // Links that close into a loop of unusable buttons end the walk too.
  row[2]->myNav.rightButton = row[1];
  EXPECT_EQ(InputManager::FindNextInteractableButton(row[1], InputManager::NavMode::right), nullptr);
  row[1]->myNav.rightButton = row[1];
  EXPECT_EQ(InputManager::FindNextInteractableButton(row[0], InputManager::NavMode::right), nullptr);
  Flick("Horizontal", 1);
  EXPECT_EQ(Selected(), "A");
}

TEST_F(InputManagerTest, AHeldStickStepsOncePerFifthOfASecond) {
  auto row = Row({"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8"});
  im->SelectButton(row[0]);
  pad->axes["Horizontal"] = 1;
  // Holds the frame number of each change, so the gaps can be checked in whole frames: a fifth of
  // a second is 12 frames, and 60 / 12 gives the five moves.
  std::vector<uint64_t> changes;
  std::string last = Selected();
  for (int f = 0; f < 60; ++f) {
    Step();
    if (Selected() != last) {
      changes.push_back(Time::frameCount);
      last = Selected();
    }
  }
  pad->axes["Horizontal"] = 0;
  // The lower bound rules out a held stick that stops repeating after its first steps. With nine
  // buttons the row cannot run out within the second.
  ASSERT_GE(changes.size(), 4u);
  EXPECT_LE(changes.size(), 5u) << "a second of holding moves about five buttons, not sixty";
  for (size_t i = 1; i < changes.size(); ++i) EXPECT_GE(changes[i] - changes[i - 1], 12u);
}

TEST_F(InputManagerTest, SelectionCallsDoNothingOutsideGamepadMode) {
  auto row = Row({"A", "B"});
  im->SelectButton(row[0]);
  ASSERT_EQ(Selected(), "A");
  gm->SetGameplayMode(Mode::mouse, false);
  EXPECT_EQ(im->inputMode, Mode::mouse);
  // In mouse mode this must leave both the manager's selection and the event system's as they
  // were.
  im->UnselectButton();
  EXPECT_EQ(Selected(), "A");
  EXPECT_EQ(es->currentSelectedGameObject(), row[0]->gameObject());
  im->SelectButton(row[1]);
  EXPECT_EQ(Selected(), "A");
  // Emptied by hand so that the refresh has something to fill; it must leave it empty in this
  // mode.
  im->selectedButton = nullptr;
  im->RefreshSelectedButton();
  EXPECT_EQ(Selected(), "none");
  // A pushed stick of a listed pad brings gamepad mode back, but moves nothing in that frame.
  Flick("Horizontal", 1);
  EXPECT_EQ(Selected(), "none");
  EXPECT_EQ(im->inputMode, Mode::gamepad);

  im->SelectButton(row[1]);
  im->UnselectButton();
  EXPECT_EQ(Selected(), "none");
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
}

TEST_F(InputManagerTest, NoButtonIsPickedForTheGroupDuringAMatch) {
  Row({"A", "B"});
  // Pointers to the four flags let one loop raise each alone, so each must be enough by itself to
  // stop the pick. The flag is lowered again before the next turn.
  for (bool GameManager::*flag : {&GameManager::battleOn, &GameManager::raceOn, &GameManager::loadingBattle,
                                  &GameManager::loadingRace}) {
    gm->*flag = true;
    im->RefreshSelectedButton();
    EXPECT_EQ(Selected(), "none");
    gm->*flag = false;
  }
  im->RefreshSelectedButton();
  EXPECT_EQ(Selected(), "A");
  // With no group to go back to, the call must fall back to the current group and not select
  // nothing.
  im->previousGroup = nullptr;
  im->ReturnToPreviousGroup();
  EXPECT_EQ(Selected(), "A") << "no previous group: the current one's first again";
  EXPECT_EQ(InputManager::GetFirstGroupButton(nullptr), nullptr);
}

TEST_F(InputManagerTest, NoPressOrMoveIsTakenWhileInputIsBlocked) {
  auto row = Row({"A", "B"});
  int clicks = 0;
  row[0]->ClickComplete.Subscribe([&] { ++clicks; });
  im->SelectButton(row[0]);
  // A and its link to B are both usable, so a click or a move here could come only from a check of
  // this flag being left out.
  im->canInput = false;
  Press("Fire1");
  Flick("Horizontal", 1);
  Seconds(0.5f);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Selected(), "A");
}

TEST_F(HeadsetInputManagerTest, TheFirstHeadsetVolumeReadingRaisesNothingAndEachChangeOnce) {
  int events = 0;
  // The event is static and outlives the test, while the handler refers to a local counter. The
  // test therefore subscribes under its own address and unsubscribes at the end.
  InputManager::HeadsetVolumeChanged.Subscribe([&] { ++events; }, this);
  ASSERT_TRUE(gm->isVRPresent);
  Step(3);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(im->previousHeadsetVolume, 1.0f);
  headset->SetSystemVolume(0.4f);
  Step(3);
  EXPECT_EQ(events, 1);
  // Setting the same volume again is not a change. The total of 3 comes from 0.4, 0.7 and 0.2.
  headset->SetSystemVolume(0.4f);
  Step();
  headset->SetSystemVolume(0.7f);
  Step();
  headset->SetSystemVolume(0.2f);
  Step();
  EXPECT_EQ(events, 3);
  InputManager::HeadsetVolumeChanged.Unsubscribe(this);
}

TEST_F(InputManagerTest, WithoutAHeadsetTheVolumeIsNeverRead) {
  Step(3);
  // -1 lies outside the volume range and marks that no reading has been taken.
  EXPECT_EQ(im->previousHeadsetVolume, -1.0f);
}

TEST_F(InputManagerTest, ASecondInputManagerRemovesItselfAndTheFirstOutlivesTheScene) {
  GameObject* other = nullptr;
  Build([&] {
    other = GameObject::Create("Other");
    other->AddComponent<InputManager>();
  });
  // The newcomer must remove its own component and leave the static instance pointing at the first
  // manager.
  Step();
  EXPECT_EQ(InputManager::im_instance, im);
  EXPECT_EQ(other->GetComponent<InputManager>(), nullptr);
  EXPECT_TRUE(im->gameObject()->persistent());
}

TEST(DetectUnknownControllerMappingsFormat, OneDecimalWithThousandsSeparators) {
  struct Case {
    float value;
    const char* text;
  };
  // Halves round away from zero, so 0.25 gives 0.3 and -0.25 gives -0.3. A negative value that
  // rounds to zero loses its sign: -0.04 reads 0.0.
  const Case cases[] = {{0, "0.0"},          {0.25f, "0.3"},       {-0.25f, "-0.3"}, {1, "1.0"},
                        {-1, "-1.0"},        {0.04f, "0.0"},       {-0.04f, "0.0"},  {999.94f, "999.9"},
                        {1234.5f, "1,234.5"}, {-1234567, "-1,234,567.0"}};
  for (const Case& c : cases) EXPECT_EQ(DetectUnknownControllerMappings::FormatN1(c.value), c.text) << c.value;
}

TEST_F(InputManagerTest, TheControllerOverlayShowsRawAxesAndHeldButtons) {
  DetectUnknownControllerMappings* overlay = nullptr;
  std::vector<Text*> axes, buttons;
  Build([&] {
    GameObject* page = Element(canvas->gameObject(), "Overlay", {0, 0}, {600, 400});
    overlay = page->AddComponent<DetectUnknownControllerMappings>();
    // The slots are filled by hand in index order, so axes[i] is the text the overlay writes for
    // slot i.
    for (int i = 0; i < DetectUnknownControllerMappings::kAxes; ++i) {
      axes.push_back(Element(page, "Axis", {0, 0}, {50, 20})->AddComponent<Text>());
      overlay->axisValues[static_cast<size_t>(i)] = axes.back();
    }
    for (int i = 0; i < DetectUnknownControllerMappings::kButtons; ++i) {
      buttons.push_back(Element(page, "Button", {0, 0}, {50, 20})->AddComponent<Text>());
      overlay->buttonValues[static_cast<size_t>(i)] = buttons.back();
    }
  });
  pad->axes["Axis 1"] = -0.52f;
  // Axis names count from 1 and the slots from 0, so Axis 28 is shown in slot 27. The joystick
  // buttons count from 0 in both.
  pad->axes["Axis 28"] = 0.75f;
  pad->keys[KeyCode::JoystickButton0] = true;
  pad->keys[KeyCode::JoystickButton19] = true;
  Step();
  EXPECT_EQ(axes[0]->text, "-0.5");
  EXPECT_EQ(axes[1]->text, "0.0");
  EXPECT_EQ(axes[27]->text, "0.8");
  EXPECT_EQ(buttons[0]->text, "pressed");
  EXPECT_EQ(buttons[1]->text, "");
  EXPECT_EQ(buttons[19]->text, "pressed");
  // A released button and a centred axis must be written again, or the overlay would go on showing
  // the last press.
  pad->keys[KeyCode::JoystickButton0] = false;
  pad->axes["Axis 1"] = 0;
  Step();
  EXPECT_EQ(buttons[0]->text, "");
  EXPECT_EQ(axes[0]->text, "0.0");
}
