#include "ui/UnlockableListButton.h"

#include "input/VR_ButtonDecorator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace {
// A neighbour is only worth linking to when a gamepad can use it.
VR_ButtonDecorator* Usable(VR_ButtonDecorator* b) {
  const Button* button = b ? b->myButton.get() : nullptr;
  return button && button->interactable ? b : nullptr;
}

void SetInteractable(VR_ButtonDecorator* b, bool on) {
  if (Button* button = b ? b->myButton.get() : nullptr) button->interactable = on;
}
}  // namespace

void UnlockableListButton::SetUnlockAndLabel(const std::string& newString, bool locked, VR_ButtonDecorator* upNav,
                                             VR_ButtonDecorator* downNav) {
  SetLabel(newString, locked);
  SetUnlock(locked, upNav, downNav);
}

void UnlockableListButton::SetUnlock(bool ready, VR_ButtonDecorator* upNav, VR_ButtonDecorator* downNav) {
  readyToUnlock = ready;
  VR_ButtonDecorator* up = Usable(upNav);
  VR_ButtonDecorator* down = Usable(downNav);
  VR_ButtonDecorator* left = leftArrowBtn.get();
  VR_ButtonDecorator* right = rightArrowBtn.get();
  VR_ButtonDecorator* unlock = unlockButton.get();
  if (ready) {
    if (left) left->myNav.rightButton = unlock;
    if (right) right->myNav.leftButton = unlock;
    if (unlock) {
      unlock->myNav.upButton = up;
      unlock->myNav.downButton = down;
    }
    SetInteractable(unlock, true);
    return;
  }
  SetInteractable(unlock, false);
  if (left) left->myNav.rightButton = right;
  if (right) right->myNav.leftButton = left;
}

void UnlockableListButton::SetLabelColor(bool locked) { ApplyLabelColor(locked); }

void UnlockableListButton::SetCost(const std::string& name, int coins, int medals, const std::string& headerMessage,
                                   const std::string& requirementMessage, const std::string& unlockMessage,
                                   CanvasGroup* returnMenu, const UnlockRequest& newUnlock) {
  cost.displayName = name;
  cost.coins = coins;
  cost.medals = medals;
  cost.headerMessage = headerMessage;
  cost.requirementMessage = requirementMessage;
  cost.unlockMessage = unlockMessage;
  cost.returnMenu = returnMenu;
  cost.myUnlock = newUnlock;
}
