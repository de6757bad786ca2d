// The main menu's one modal dialog: a header, a message, an optional coin and medal line and
// a yes and a no button. It confirms a pending action (reset the game, unlock everything,
// quit) or a pending unlock offered by a selector, and informs about requirements not met.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "ui/ConfirmUnlock.h"
#include "ui/UIManager.h"

class CanvasGroup;
class HangarMenu;
class RewardItem;
class Text;
class UnlockableListButton;
class VR_ButtonDecorator;

class ConfirmMenu : public UIManager {
 public:
  using UnlockItemType = ::UnlockItemType;
  using Unlock = UnlockRequest;
  using Confirm = std::function<void()>;

  static ConfirmMenu* cm_instance;

  Ref<CanvasGroup> CG_Return;  // the page shown again when the dialog closes
  Ref<VR_ButtonDecorator> yesButton, noButton;
  Ref<RewardItem> coinReward, medalReward;
  std::string coinName = " Coins", medalName = " Medals";
  Ref<Text> headerText;  // optional
  Ref<Text> descriptionText;
  UnlockItemType unlockItemType = UnlockItemType::none;
  int unlockItem = -1;  // -1: no unlock pending
  int unlockCost = -1;
  Ref<UnlockableListButton> referringButton;
  Confirm currentConfirm;
  Ref<HangarMenu> hangarMenu;  // its currency labels follow every change
  // The yes button alone closes an information dialog: it moves to the middle and reads "OK".
  Ref<Text> yesLabel;  // optional
  std::string yesText = "Yes", okText = "OK";

  static constexpr float kOpenSeconds = 0.4f;
  static constexpr float kCloseSeconds = 0.3f;

  void AddListeners() override;
  void Update() override;
  void OnDestroy() override;

  // `openOnNo`: a gamepad's selection starts on "No" (for a question whose "Yes" cannot be
  // taken back, so that a stray press does not answer it); otherwise on "Yes".
  void ShowDescription(bool yesOnly, const std::string& header, const std::string& message, int coins, int medals,
                       CanvasGroup* returnMenu, VR_ButtonDecorator* newPreviousButton, UnlockableListButton* unlock,
                       bool openOnNo = false);
  void SetDescription(const std::string& header, const std::string& message, int coins, int medals);
  void SetConfirm(const Unlock& unlock);
  void ClearUnlockItem();
  void DoConfirm();
  void Cancel();
  void CloseConfirmMenu();
  void RefreshReferringButton();
  void ConfirmPlane(int planeID);
  void ConfirmTeam(int teamID);
  void ConfirmPaintJob(int paintJobID);
  void ConfirmPaintColor(int paintColorID);
  void ConfirmDecal(int decalID);

  // True while the dialog is the panel shown (also while it fades in).
  bool IsShown() const;

  // Empties the whole store and starts the progress again as on a first run, then shows the
  // main menu anew so that every page shows the fresh state.
  static void ResetScores();
  static void UnlockEverything();
  static void CloseApp();

 private:
  // The coins were paid and the item is owned: every label and the selector show it at once.
  void AfterPurchase(UnlockableListButton* button);
  bool open_ = false;  // between ShowDescription and the close
  float yesPairX_ = 0;  // the yes button's authored place beside the no button
};

const char* ToString(UnlockItemType type);
