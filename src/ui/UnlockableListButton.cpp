/*
 * Keeps a selector's unlock button, gamepad links and cost record matched to the item on show.
 * Callers set the lock state through SetUnlock or SetUnlockAndLabel and the dialog contents
 * through SetCost. A click works from that stored record, so SetCost must have run for the current
 * item by then; the record and the player's coins decide which dialog opens.
 */
#include "ui/UnlockableListButton.h"

#include "game/GameManager.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/ConfirmMenu.h"

namespace {
// A neighbour is only worth linking to when a gamepad can use it.
VR_ButtonDecorator* Usable(VR_ButtonDecorator* b) {
  // A missing decorator, one without a button and one whose button is not interactable all give
  // null.
  const Button* button = b ? b->myButton.get() : nullptr;
  return button && button->interactable ? b : nullptr;
}

// An unlock button not offered is hidden too: an owned item shows nothing to pay.
void Offer(VR_ButtonDecorator* b, bool on) {
  if (!b) return;
  if (Button* button = b->myButton.get()) button->interactable = on;
  b->gameObject()->SetActive(on);
}
}  // namespace

void UnlockableListButton::Awake() {
  ListButton::Awake();
  // Clears the record, so until SetCost runs both prices are 0 and a click opens no dialog.
  cost = Cost{};
  if (VR_ButtonDecorator* b = unlockButton.get()) b->ClickComplete.Subscribe([this] { UnlockButtonPressed(); }, this);
}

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
      // An unusable neighbour is written as null, which also clears the link left by an earlier
      // item.
      unlock->myNav.upButton = up;
      unlock->myNav.downButton = down;
    }
    Offer(unlock, true);
    return;
  }
  Offer(unlock, false);
  // The arrows are joined directly again; otherwise a sideways move would still lead to the hidden
  // unlock button.
  if (left) left->myNav.rightButton = right;
  if (right) right->myNav.leftButton = left;
}

void UnlockableListButton::SetLabelColor(bool locked) { ApplyLabelColor(locked); }

// Overwrites every field of the record, so nothing of the previous item's cost or messages carries
// over.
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

// Coins are looked at first, and medals only when the coin price is 0. For a price of 500, holding
// 500 opens the offer and 499 the requirement. With both at 0 no dialog opens.
void UnlockableListButton::UnlockButtonPressed() {
  ConfirmMenu* cm = ConfirmMenu::cm_instance;
  const GameManager* gm = GameManager::gm_instance;
  if (!cm || !gm) return;
  // Handed over before a dialog is chosen; RequirementDialogue then calls ClearUnlockItem, while
  // UnlockDialogue leaves the request in place.
  cm->SetConfirm(cost.myUnlock);
  if (cost.coins != 0) {
    if (gm->coinsCount >= cost.coins)
      UnlockDialogue();
    else
      RequirementDialogue();
  } else if (cost.medals != 0) {
    // Planes and teams are never bought: they unlock by themselves at their medal count.
    RequirementDialogue();
  }
}

// Passes this selector to the dialog as the last argument, where RequirementDialogue passes null
// because it offers no purchase.
void UnlockableListButton::UnlockDialogue() {
  if (ConfirmMenu* cm = ConfirmMenu::cm_instance)
    cm->ShowDescription(false, cost.headerMessage, cost.unlockMessage, cost.coins, cost.medals, cost.returnMenu.get(),
                        unlockButton.get(), this);
}

void UnlockableListButton::RequirementDialogue() {
  ConfirmMenu* cm = ConfirmMenu::cm_instance;
  if (!cm) return;
  cm->ClearUnlockItem();
  cm->ShowDescription(true, cost.headerMessage, cost.requirementMessage, cost.coins, cost.medals,
                      cost.returnMenu.get(), unlockButton.get(), nullptr);
}

// The null neighbours do no harm, since SetUnlock uses them only when offering the button.
void UnlockableListButton::Withdraw() { SetUnlock(false, nullptr, nullptr); }
