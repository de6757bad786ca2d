/*
 * Fills and fades in one panel with two alternative contents, currency lines or an unlocked item.
 * ShowReward and ShowUnlock both go through Show, which remembers the page underneath and stops it
 * taking input while the notice is up. AcceptButton hides the panel, has the input manager return
 * to the previous group and makes that page interactable again.
 */
#include "ui/RewardMenu.h"

#include "input/InputManager.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/RewardItem.h"

namespace {
constexpr float kFadeSeconds = 0.3f;
}

// CG_Rewards stands in as the home group only when none was set, because ShowReward hands
// homeGroup to the input manager as the current group.
void RewardMenu::AddListeners() {
  if (!homeGroup) homeGroup = CG_Rewards;
  if (VR_ButtonDecorator* b = acceptButton.get()) b->ClickComplete.Subscribe([this] { AcceptButton(); }, this);
}

void RewardMenu::Show(const std::string& header, CanvasGroup* returnMenu) {
  CG_Return = returnMenu;
  if (InputManager* im = InputManager::im_instance) im->previousGroup = returnMenu;
  if (returnMenu) returnMenu->interactable = false;
  if (Text* t = headerText.get()) t->text = header;
}

// Each line hides itself for a count of 0 or less: 50 coins and 0 medals leave just "50 Coins",
// the space coming from coinName.
void RewardMenu::ShowReward(const std::string& header, int coins, int medals, CanvasGroup* returnMenu) {
  Show(header, returnMenu);
  if (RewardItem* r = coinReward.get()) r->UpdateDisplay(coins, coinName);
  if (RewardItem* r = medalReward.get()) r->UpdateDisplay(medals, medalName);
  if (GameObject* g = rewardItemGroup.get()) g->SetActive(true);
  if (GameObject* g = unlockedItemGroup.get()) g->SetActive(false);
  if (InputManager* im = InputManager::im_instance) {
    im->previousGroup = returnMenu;
    im->currentGroup = homeGroup;
  }
  MenuOn(CG_Rewards.get(), kFadeSeconds);
  SelectButton(acceptButton.get());
}

void RewardMenu::ShowUnlock(const std::string& header, const std::string& unlockedItemName,
                            std::shared_ptr<Texture> unlockedItemSprite, CanvasGroup* returnMenu) {
  Show(header, returnMenu);
  if (GameObject* g = rewardItemGroup.get()) g->SetActive(false);
  if (GameObject* g = unlockedItemGroup.get()) g->SetActive(true);
  if (Text* t = unlockedItemText.get()) t->text = unlockedItemName;
  if (Image* i = unlockedItemImage.get()) i->sprite = std::move(unlockedItemSprite);
  MenuOn(CG_Rewards.get(), kFadeSeconds);
  SelectButton(acceptButton.get());
}

// The page is made interactable again after the notice is hidden, and only if
// ReturnToPreviousGroup has not already left it so; without a return page this step is skipped.
void RewardMenu::AcceptButton() {
  HideMenu();
  if (CanvasGroup* r = CG_Return.get(); r && !r->interactable) r->interactable = true;
}

void RewardMenu::HideMenu() {
  MenuOff(CG_Rewards.get(), true, kFadeSeconds);
  if (InputManager* im = InputManager::im_instance) im->ReturnToPreviousGroup();
}

bool RewardMenu::IsShown() const {
  const CanvasGroup* g = CG_Rewards.get();
  return g && g->gameObject()->activeSelf();
}
