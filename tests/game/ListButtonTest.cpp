// The left/right selectors of the set-up pages and the hangar: label colours, the error
// shake, and the gamepad links an unlock button takes and gives back.
#include "ButtonTestKit.h"
#include "content/templates/MenuKit.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Text.h"
#include "ui/ListButton.h"
#include "ui/UnlockableListButton.h"

namespace {
// Drives one selector with an unlock button, built on a canvas together with a plain menu button
// that stands in as its neighbour above and below. Each test changes the selector through its own
// calls and lets frames pass for the timed effects, then reads label colour, image rotation or
// gamepad links. The selector is shared state within a test, so later checks build on the label
// and lock set earlier.
class ListButtonTest : public MenuBench {
 protected:
  ListButtonTest() {
    Services();
    MenuKit::RegisterPictures();
    MakeGameManager();
    MakeAudioPool();
    canvas = MakeCanvas();
    Build([&] {
      list = MenuKit::UnlockableSelector(canvas->gameObject(), "Team", "Team", {0, 0}, sounds);
      other = MenuKit::MenuButton(canvas->gameObject(), "Other", "Other", {0, -100}, sounds);
    });
    Step();
  }
  Canvas* canvas = nullptr;
  UnlockableListButton* list = nullptr;
  VR_ButtonDecorator* other = nullptr;
};

TEST_F(ListButtonTest, AnUnlockedLabelFlashesAndALockedOneStaysGrey) {
  EXPECT_TRUE(list->leftArrowBtn->reselectAfterClick);
  EXPECT_TRUE(list->rightArrowBtn->reselectAfterClick);
  list->SetLabel("Falcons", false);
  EXPECT_EQ(list->label->text, "Falcons");
  EXPECT_FALSE(list->isLocked);
  // An unlocked label takes setColor at once and has settled to defaultColor 0.4 s later.
  EXPECT_EQ(list->label->color, list->setColor);
  Seconds(0.4f);
  EXPECT_EQ(list->label->color, list->defaultColor);

  list->SetLabel("Vipers", true);
  EXPECT_TRUE(list->isLocked);
  Seconds(0.4f);
  EXPECT_EQ(list->label->color, list->lockedColor) << "a flash still running does not paint over the lock";
  // Changes the lock state alone; the text stays.
  list->SetLabelColor(false);
  EXPECT_EQ(list->label->text, "Vipers");
  EXPECT_FALSE(list->isLocked);
}

TEST_F(ListButtonTest, AShakePlaysTheErrorSoundAndTheImageComesBackToRest) {
  const Quaternion rest = list->image->transform().localRotation();
  // Drops earlier plays, so the count below belongs to this shake.
  ClearPlays();
  list->Shake();
  Step(6);
  EXPECT_EQ(PlaysOf(sounds->errorSound.sfx->name), 1);
  EXPECT_GT(Quat::Angle(list->image->transform().localRotation(), rest), 1.0f);
  // The image is tilted when this shake starts. Taking the current rotation as rest would leave it
  // crooked for good.
  list->Shake();  // a second shake before the first ends still comes back to the same rest
  Seconds(0.5f);
  EXPECT_LT(Quat::Angle(list->image->transform().localRotation(), rest), 0.01f);
}

TEST_F(ListButtonTest, AnOfferedUnlockSitsBetweenTheArrowsAndLinksOnlyToUsableNeighbours) {
  VR_ButtonDecorator* left = list->leftArrowBtn.get();
  VR_ButtonDecorator* right = list->rightArrowBtn.get();
  VR_ButtonDecorator* unlock = list->unlockButton.get();
  EXPECT_FALSE(unlock->myButton->interactable);
  other->myButton->interactable = false;
  list->SetUnlockAndLabel("Vipers", true, other, other);
  EXPECT_TRUE(list->readyToUnlock);
  EXPECT_TRUE(unlock->myButton->interactable);
  EXPECT_EQ(left->myNav.rightButton.get(), unlock);
  EXPECT_EQ(right->myNav.leftButton.get(), unlock);
  EXPECT_EQ(unlock->myNav.upButton.get(), nullptr) << "a neighbour that cannot be used is not linked";

  other->myButton->interactable = true;
  // Links are worked out anew on each call: the neighbour is usable now and gets linked upwards,
  // while the null one leaves the way down empty.
  list->SetUnlock(true, other, nullptr);
  EXPECT_EQ(unlock->myNav.upButton.get(), other);
  EXPECT_EQ(unlock->myNav.downButton.get(), nullptr);

  // Withdrawing the offer must also join the arrows to each other again, or the gamepad would be
  // led onto a disabled button.
  list->SetUnlockAndLabel("Falcons", false, nullptr, nullptr);
  EXPECT_FALSE(unlock->myButton->interactable);
  EXPECT_EQ(left->myNav.rightButton.get(), right);
  EXPECT_EQ(right->myNav.leftButton.get(), left);
}
}  // namespace
