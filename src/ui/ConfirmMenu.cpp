#include "ui/ConfirmMenu.h"

#include <utility>

#include "game/GameManager.h"
#include "game/OverlaySphere.h"
#include "input/InputManager.h"
#include "input/PlayerControls.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/HangarMenu.h"
#include "ui/MainMenu.h"
#include "ui/RewardItem.h"
#include "ui/UnlockableListButton.h"

ConfirmMenu* ConfirmMenu::cm_instance = nullptr;

const char* ToString(UnlockItemType type) {
  switch (type) {
    case UnlockItemType::plane: return "plane";
    case UnlockItemType::team: return "team";
    case UnlockItemType::decal: return "decal";
    case UnlockItemType::paintjob: return "paintjob";
    case UnlockItemType::paintcolor: return "paintcolor";
    case UnlockItemType::none: break;
  }
  return "none";
}

namespace {
bool PaidInCoins(UnlockItemType t) {
  return t == UnlockItemType::decal || t == UnlockItemType::paintjob || t == UnlockItemType::paintcolor;
}
}  // namespace

void ConfirmMenu::AddListeners() {
  if (!cm_instance) cm_instance = this;
  if (VR_ButtonDecorator* b = yesButton.get()) yesPairX_ = RectTransform::Of(*b->gameObject()).anchoredPosition.x;
  if (VR_ButtonDecorator* b = yesButton.get()) b->ClickComplete.Subscribe([this] { DoConfirm(); }, this);
  if (VR_ButtonDecorator* b = noButton.get()) b->ClickComplete.Subscribe([this] { Cancel(); }, this);
}

void ConfirmMenu::OnDestroy() {
  if (cm_instance == this) cm_instance = nullptr;
}

bool ConfirmMenu::IsShown() const { return open_; }

void ConfirmMenu::Update() {
  // Escape, or the pad's back button, answers "no" (the only answer of an information dialog).
  if (!open_ || !Input::GetButtonDown("Cancel")) return;
  const InputManager* im = InputManager::im_instance;
  if (im && (!im->canInput || im->currentGroup.get() != homeGroup.get())) return;  // still opening
  Cancel();
}

void ConfirmMenu::ShowDescription(bool yesOnly, const std::string& header, const std::string& message, int coins,
                                  int medals, CanvasGroup* returnMenu, VR_ButtonDecorator* newPreviousButton,
                                  UnlockableListButton* unlock, bool openOnNo) {
  InputManager* im = InputManager::im_instance;
  const GameManager* gm = GameManager::gm_instance;
  if (im && gm && gm->gameplayMode == GameManager::GameplayMode::gamepad) im->previousButton = newPreviousButton;
  referringButton = unlock;
  CG_Return = returnMenu;
  if (returnMenu) returnMenu->interactable = false;
  SetDescription(header, message, coins, medals);
  if (RewardItem* r = coinReward.get()) r->UpdateDisplay(coins, coinName);
  if (RewardItem* r = medalReward.get()) r->UpdateDisplay(medals, medalName);
  if (VR_ButtonDecorator* no = noButton.get()) no->gameObject()->SetActive(!yesOnly);
  if (Text* t = yesLabel.get()) t->text = yesOnly ? okText : yesText;
  if (VR_ButtonDecorator* yes = yesButton.get()) {
    RectTransform& place = RectTransform::Of(*yes->gameObject());
    place.anchoredPosition.x = yesOnly ? 0 : yesPairX_;
    // One button alone has nowhere to go sideways; two lead to each other.
    VR_ButtonDecorator* other = yesOnly ? nullptr : noButton.get();
    yes->myNav.leftButton = yes->myNav.rightButton = other;
    if (other) other->myNav.leftButton = other->myNav.rightButton = yes;
  }
  // A dialog closed before was switched off with its page: it fades in again from clear.
  if (CanvasGroup* panel = homeGroup.get(); panel && !panel->gameObject()->activeSelf()) {
    panel->alpha = 0;
    panel->gameObject()->SetActive(true);
  }
  open_ = true;
  VR_ButtonDecorator* first = openOnNo && !yesOnly && noButton ? noButton.get() : yesButton.get();
  SwitchMenus(returnMenu, homeGroup.get(), kOpenSeconds, first);
}

void ConfirmMenu::SetDescription(const std::string& header, const std::string& message, int coins, int medals) {
  (void)medals;  // medals are only shown, never compared here: planes and teams unlock by themselves
  Text* description = descriptionText.get();
  if (description) description->text = message;
  const GameManager* gm = GameManager::gm_instance;
  if (coins > 0 && gm && gm->coinsCount < coins) {
    if (description) description->text = "You need more coins";
    ClearUnlockItem();
    currentConfirm = nullptr;
  }
  if (Text* h = headerText.get()) h->text = header;
}

void ConfirmMenu::SetConfirm(const Unlock& unlock) {
  unlockItemType = unlock.type;
  unlockItem = unlock.id;
  unlockCost = unlock.coinCost;
}

void ConfirmMenu::ClearUnlockItem() {
  unlockItemType = UnlockItemType::none;
  unlockItem = -1;
  unlockCost = -1;
  referringButton = nullptr;
}

void ConfirmMenu::DoConfirm() {
  if (!open_) return;
  const bool purchase = !currentConfirm && unlockItem != -1 && PaidInCoins(unlockItemType);
  // The unlock button that opened the dialog goes with the purchase: the selection comes back
  // to the selector's arrow instead.
  if (InputManager* im = InputManager::im_instance; im && purchase)
    if (UnlockableListButton* b = referringButton.get(); b && im->previousButton.get() == b->unlockButton.get())
      im->previousButton = b->rightArrowBtn;
  CloseConfirmMenu();
  if (currentConfirm) {
    // Moved out first: the action may clear currentConfirm while it runs.
    Confirm action = std::move(currentConfirm);
    currentConfirm = nullptr;
    action();
    return;
  }
  if (unlockItem == -1) return;
  RefreshReferringButton();
  UnlockableListButton* button = referringButton.get();
  GameManager* gm = GameManager::gm_instance;
  switch (unlockItemType) {
    case UnlockItemType::plane: ConfirmPlane(unlockItem); break;
    case UnlockItemType::team: ConfirmTeam(unlockItem); break;
    case UnlockItemType::decal:
    case UnlockItemType::paintjob:
    case UnlockItemType::paintcolor:
      // Nothing is handed over unpaid: a total that no longer covers the price keeps the item
      // locked (the selector takes its locked look back).
      if (!gm || !gm->SpendCoins(unlockCost)) {
        if (button) button->SetLabelColor(true);
        ClearUnlockItem();
        return;
      }
      if (unlockItemType == UnlockItemType::decal) ConfirmDecal(unlockItem);
      else if (unlockItemType == UnlockItemType::paintjob) ConfirmPaintJob(unlockItem);
      else ConfirmPaintColor(unlockItem);
      break;
    case UnlockItemType::none: return;
  }
  AfterPurchase(button);
}

void ConfirmMenu::Cancel() {
  if (!open_) return;
  CloseConfirmMenu();
  currentConfirm = nullptr;
  ClearUnlockItem();
}

void ConfirmMenu::CloseConfirmMenu() {
  open_ = false;
  if (MainMenu* mm = MainMenu::mm_instance) mm->UpdateCurrency();
  if (HangarMenu* hangar = hangarMenu.get()) hangar->UpdateCurrencyLabels();
  const InputManager* im = InputManager::im_instance;
  SwitchMenus(homeGroup.get(), CG_Return.get(), kCloseSeconds, im ? im->previousButton.get() : nullptr);
}

void ConfirmMenu::AfterPurchase(UnlockableListButton* button) {
  if (button) button->Withdraw();
  if (const GameManager* gm = GameManager::gm_instance)
    if (MainMenu* mm = MainMenu::mm_instance) mm->SetCurrencyDisplay(gm->coinsCount, gm->medalsCount);
  if (HangarMenu* hangar = hangarMenu.get()) {
    hangar->RefreshReadyFlags();
    hangar->UpdateCurrencyLabels();
  }
}

void ConfirmMenu::RefreshReferringButton() {
  if (UnlockableListButton* b = referringButton.get()) b->SetLabelColor(false);
}

void ConfirmMenu::ConfirmPlane(int planeID) {
  GameManager::UnlockPlane(planeID);
  ClearUnlockItem();
}

void ConfirmMenu::ConfirmTeam(int teamID) {
  GameManager::UnlockTeam(teamID);
  ClearUnlockItem();
}

void ConfirmMenu::ConfirmPaintJob(int paintJobID) {
  GameManager::UnlockPaintJob(paintJobID);
  ClearUnlockItem();
}

void ConfirmMenu::ConfirmPaintColor(int paintColorID) {
  GameManager::UnlockPaintColor(paintColorID);
  ClearUnlockItem();
}

void ConfirmMenu::ConfirmDecal(int decalID) {
  GameManager::UnlockDecal(decalID);
  ClearUnlockItem();
}

void ConfirmMenu::ResetScores() {
  PlayerPrefs::DeleteAll();
  // The player's controls went with the store: the shipped ones, as the next start binds them.
  PlayerControls::Load();
  if (cm_instance) cm_instance->currentConfirm = nullptr;
  GameManager* gm = GameManager::gm_instance;
  if (!gm) return;
  // The store is empty now; what memory still holds is the old progress. Forget it and run the
  // first-start set-up again, which gives the starter items and stores them.
  auto lock = [](auto& records) {
    for (auto* r : records)
      if (r) r->isOwned = false;
  };
  lock(gm->planeInventory);
  lock(gm->paintJobInventory);
  lock(gm->paintColorInventory);
  lock(gm->decalInventory);
  lock(gm->teamInventory);
  gm->coinsCount = gm->medalsCount = gm->coinsEarned = gm->medalsEarned = 0;
  gm->currentBattleSetup.playerPlane = 0;
  gm->LoadAllPlaneSetups();
  gm->FirstTimeSetup();
  // Every page is built again from the fresh state, behind the fade sphere.
  if (OverlaySphere* sphere = OverlaySphere::os_instance)
    sphere->StartLoadLevel(kCloseSeconds, "MainMenu_VR", true, false);
  else
    SceneManager::LoadScene("MainMenu_VR");
}

void ConfirmMenu::UnlockEverything() {
  if (GameManager* gm = GameManager::gm_instance) gm->UnlockEverything();
  if (cm_instance) cm_instance->currentConfirm = nullptr;
}

void ConfirmMenu::CloseApp() {
  PlayerPrefs::Save();
  Application::Quit();
}
