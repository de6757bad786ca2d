// Base of every menu: shows, hides and cross-fades panels (canvas groups), hands the gamepad
// selection to a button, and shows the player's coins and medals, with the count-up used
// after a match. Each menu binds its buttons in AddListeners, when it first becomes active.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

class CanvasGroup;
class Text;
class VR_ButtonDecorator;

class UIManager : public Behaviour {
 public:
  Ref<VR_ButtonDecorator> initialButton;  // selected when the home panel shows with a gamepad
  Ref<CanvasGroup> homeGroup;             // the panel SwitchHome returns to

  void Start() override;

  virtual void AddListeners() {}
  virtual void SwitchHome(float dur);

  void MenuOn(CanvasGroup* menu);
  void MenuOn(CanvasGroup* menu, float duration);
  void MenuOn(CanvasGroup* menu, float duration, VR_ButtonDecorator* button);
  void MenuOff(CanvasGroup* menu, bool disable);
  void MenuOff(CanvasGroup* menu, bool disable, float duration);
  // Starts the cross-fade and returns at once.
  void SwitchMenus(CanvasGroup* currentMenu, CanvasGroup* nextMenu, float dur, VR_ButtonDecorator* button);
  void SelectButton(VR_ButtonDecorator* button);
  void UnselectButton();

  // The stored totals, unverified: "<n> Coins" and "<n> Medals". Missing labels are skipped.
  void SetCurrency(Text* coinLabel, Text* medalLabel);
  // Counts coins up one by one, then medals, `countDelay` seconds per step, after
  // `startDelay`. Start it as a routine; nothing waits for it.
  Routine LerpCurrency(Ref<Text> coinLabel, int currentCoins, int addCoins, Ref<Text> medalLabel, int currentMedals,
                       int addMedals, float countDelay, float startDelay);
  void SetTargetLevel(int level);

  static std::string CoinText(int coins);
  static std::string MedalText(int medals);

 protected:
  Routine MenuSwitch(Ref<CanvasGroup> currentMenu, Ref<CanvasGroup> nextMenu, float fadeDuration,
                     Ref<VR_ButtonDecorator> firstButton);
};
