// "UITest": a scene for trying the menu buttons in every input mode, gamepad navigation, page
// cross-fades, the controller overlay and the battle HUD, by hand and from tests. Two pages
// of linked buttons sit on the left (the "Look here" and "Quick gaze" buttons at the gaze
// point of a side-by-side headset); the HUD covers the view over a sky-and-sea backdrop. In
// gamepad mode the stick or the arrow keys move the selection and Fire1 presses.
#pragma once

#include <string>

#include "game/GameManager.h"
#include "ui/HudUI.h"
#include "ui/UIManager.h"

class BattleHudUI;
class CanvasGroup;
class Text;
class ToggleSpriteButton;

class UiTestMenu : public UIManager, public MatchPauser {
 public:
  Ref<CanvasGroup> morePanel, controllerPanel;
  Ref<VR_ButtonDecorator> playButton, slideButton, lockedButton, lookButton, nextButton, controllerButton;
  Ref<ToggleSpriteButton> gamepadToggle;
  Ref<VR_ButtonDecorator> backButton, countdownButton, fireButton, quickButton, allyButton, enemyButton, coinsButton;
  Ref<VR_ButtonDecorator> closeButton;
  Ref<Text> statusLabel, coinLabel, medalLabel;
  Ref<BattleHudUI> hud;
  int clicks = 0;
  int allyKills = 0, enemyKills = 0;
  int coins = 0, medals = 0;  // shown; the stored totals are left alone

  void Start() override;
  void OnDestroy() override;
  void AddListeners() override;
  void PauseMatch() override;

  static constexpr float kReloadSeconds = 1.5f;

 private:
  void Bind(VR_ButtonDecorator* button, void (UiTestMenu::*action)());
  void CountClick();
  void ToggleGamepad();
  void ShowMode(GameManager::GameplayMode mode);
  void FireMain();
  void AllyScores();
  void EnemyScores();
  void AddCoins();
  void GoNext();
  void OpenController();
  void GoHome();
  void StartCountdown();
  Routine Reload();
  bool reloading_ = false;
};

void RegisterUiTestScene();
