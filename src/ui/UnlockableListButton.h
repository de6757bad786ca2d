// A selector whose items can be locked: a locked item offers an unlock button beside the
// arrows, and the cost record says what that item takes (coins to buy it, or medals to earn
// it) and which dialog the unlock button opens: the offer to buy, or the requirement the
// player has not met yet.
#pragma once

#include <string>

#include "ui/ConfirmUnlock.h"
#include "ui/ListButton.h"

class CanvasGroup;

class UnlockableListButton : public ListButton {
 public:
  struct Cost {
    std::string displayName;
    int coins = 0;   // price in coins, 0 = not sold for coins
    int medals = 0;  // medals required, 0 = none
    std::string headerMessage, requirementMessage, unlockMessage;
    Ref<CanvasGroup> returnMenu;  // the page the dialog gives back to
    UnlockRequest myUnlock;
  };

  Ref<VR_ButtonDecorator> unlockButton;  // optional
  bool readyToUnlock = false;            // the unlock button is offered
  Cost cost;

  void Awake() override;

  // SetLabel, then SetUnlock(locked, ...): a locked item offers its unlock button.
  void SetUnlockAndLabel(const std::string& newString, bool locked, VR_ButtonDecorator* upNav,
                         VR_ButtonDecorator* downNav);
  // Offers or withdraws the unlock button and relinks the gamepad neighbours: with it offered,
  // moving sideways from either arrow lands on it, and up or down from it on the usable
  // `upNav` or `downNav`. A withdrawn unlock button is hidden as well.
  void SetUnlock(bool ready, VR_ButtonDecorator* upNav, VR_ButtonDecorator* downNav);
  // The colour half of SetLabel, the text unchanged.
  void SetLabelColor(bool locked);
  void SetCost(const std::string& name, int coins, int medals, const std::string& headerMessage,
               const std::string& requirementMessage, const std::string& unlockMessage, CanvasGroup* returnMenu,
               const UnlockRequest& newUnlock);
  // The unlock button's click: the offer when the player can pay, else the requirement.
  void UnlockButtonPressed();
  void UnlockDialogue();
  void RequirementDialogue();
  // After a purchase: the item is the player's, so its unlock button goes and the arrows link
  // to each other again (the dialog has already taken the locked colour off).
  void Withdraw();
};
