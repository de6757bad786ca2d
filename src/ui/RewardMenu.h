// The main menu's notice: earned currency (the daily "Welcome Back!") or a newly unlocked
// plane or team with its name and picture, shown over the page it returns to and closed
// with one accept button.
#pragma once

#include <memory>
#include <string>

#include "ui/UIManager.h"

class Image;
class RewardItem;
class Texture;

class RewardMenu : public UIManager {
 public:
  Ref<CanvasGroup> CG_Rewards;
  Ref<CanvasGroup> CG_Return;  // the page given back to when the notice closes
  Ref<Text> headerText;
  Ref<VR_ButtonDecorator> acceptButton;
  Ref<GameObject> rewardItemGroup;  // holds the currency lines
  Ref<RewardItem> coinReward, medalReward;
  std::string coinName = " Coins", medalName = " Medals";
  Ref<GameObject> unlockedItemGroup;  // holds the unlocked item
  Ref<Image> unlockedItemImage;
  Ref<Text> unlockedItemText;

  void AddListeners() override;

  void Show(const std::string& header, CanvasGroup* returnMenu);
  void ShowReward(const std::string& header, int coins, int medals, CanvasGroup* returnMenu);
  void ShowUnlock(const std::string& header, const std::string& unlockedItemName,
                  std::shared_ptr<Texture> unlockedItemSprite, CanvasGroup* returnMenu);
  void AcceptButton();
  void HideMenu();
  // The notice is up (its panel active); for the harness and the menu's Escape key.
  bool IsShown() const;
};
