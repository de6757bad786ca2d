// The main menu of "MainMenu_VR": the home page and its entries, the settings pages (audio
// switches, controls, mouse and keyboard, gamepad, credits), the currency labels with their count-up,
// the daily reward when the scene starts, the battle and race set-up pages, and the
// transitions that leave the menu for a match. Operations of the set-up pages are in
// MainMenuSetup.cpp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameplayMode.h"
#include "ui/UIManager.h"

class ButtonSoundConfig;
class ConfirmMenu;
class ControlsPage;
class GameplayModeDisplay;
class GraphicsMenu;
class HangarMenu;
class ListButton;
class RewardMenu;
class ToggleSpriteButton;
class UnlockableListButton;

class MainMenu : public UIManager {
 public:
  static MainMenu* mm_instance;

  Ref<CanvasGroup> CG_MainMenu;   // home page
  Ref<CanvasGroup> CG_Universal;  // shown with the home page: title and currency
  Ref<CanvasGroup> CG_BattleSelect;
  Ref<CanvasGroup> CG_RaceSelect;
  Ref<CanvasGroup> CG_Confirm;  // the confirm dialog's panel, hidden at start but left active
  Ref<CanvasGroup> CG_SettingsMenu, CG_AudioSettings, CG_ControlsSettings, CG_Credits;
  Ref<CanvasGroup> CG_KeyboardSettings;  // the mouse and keyboard controls, from the controls page
  Ref<CanvasGroup> CG_GamepadSettings;   // the gamepad's, from the same page
  Ref<ControlsPage> keyboardPage, gamepadPage;  // their remapping
  Ref<CanvasGroup> CG_GraphicsSettings;  // graphicsMenu's page
  Ref<GraphicsMenu> graphicsMenu;
  Ref<VR_ButtonDecorator> graphicsButton;  // on the settings page
  Ref<CanvasGroup> CG_PickLevel, CG_PickSettings, CG_PickTeams;
  Ref<RewardMenu> rewardMenu;
  Ref<HangarMenu> hangarMenu;
  Ref<ConfirmMenu> confirmMenu;
  Ref<VR_ButtonDecorator> AirBattleButton, AirRaceButton, HangarButton, SettingsMenuButton;
  Ref<VR_ButtonDecorator> quitButton;  // desktop only: a headset player leaves through the headset
  Ref<VR_ButtonDecorator> Level0, Level1, Level2;
  // Buttons that lead back to the home page; entry 3 is the credits page's first button.
  std::vector<Ref<VR_ButtonDecorator>> homeButtons;
  Ref<VR_ButtonDecorator> audioButton, creditsButton, controlsButton, keyboardButton;
  std::vector<Ref<VR_ButtonDecorator>> backToSettingsButtons;
  Ref<VR_ButtonDecorator> backToControlsButton;  // from the mouse and keyboard page
  Ref<VR_ButtonDecorator> gamepadButton, gamepadBackButton;  // to and from the gamepad page
  Ref<CanvasGroup> controllerBinding, vrBinding;  // pictures of the gamepad and headset controls
  // The controls page's picture of the device in use, following every mode change.
  Ref<GameplayModeDisplay> deviceDisplay;
  GameplayMode inputMode = GameplayMode::gamepad;
  Ref<ToggleSpriteButton> muteAllButton, muteMusicButton, muteSFXButton, muteAmbientButton;
  Ref<ToggleSpriteButton> gazeEnabledButton;     // shows whether gaze input is on; never clickable
  Ref<ToggleSpriteButton> controlBindingButton;  // gamepad or headset controls
  Ref<VR_ButtonDecorator> resetScore, unlockEverything;
  Ref<Text> coinsText, medalsText;
  bool firstHangarEntrance = true;
  // Battle set-up controls.
  Ref<VR_ButtonDecorator> altitudeArena, gatorBay;
  Ref<ListButton> victoryPoints, allyTeamSize, enemyTeamSize;
  Ref<VR_ButtonDecorator> backToLevels, acceptSettings, backToSettings, acceptTeams;
  Ref<UnlockableListButton> allyTeamForce, enemyTeamForce;
  std::shared_ptr<const ButtonSoundConfig> menuSounds;  // the error sound of a refused choice

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void AddListeners() override;
  void SwitchHome(float dur) override;

  void HideMenus();
  void OpenSettings();
  void SetCurrencyDisplay(int coins, int medals);
  void UpdateCurrency();
  void UpdateGameplayMode(GameplayMode newMode);
  void SetBindingDisplay();
  void SetDeviceDisplay();
  void ShowControllerBinding();
  void ShowVRBinding();
  void SetGazeState();
  void SetGazeInteractable();
  void SetControlBindingInteractable();
  void ToggleGameplayMode();
  Routine TransitionHangarAudio(bool gotoHangar);
  // Flushes the stored preferences and ends the run.
  void QuitGame();

  // --- hangar and the confirm dialog (MainMenuHangar.cpp) --------------------------------------
  void EnterHangar(bool isBattle);
  void ExitHangar();
  Routine HangarTransition(bool gotoHangar);
  void ResetScoreButton();
  void UnlockEverythingButton();
  // Asks before the game ends (the home page's quit button, Escape on the home page).
  void QuitButton();
  // Wires the hangar and the dialog once both exist: the entries, Escape and the settings actions.
  void HangarListeners();

  // --- the graphics page (MainMenuGraphics.cpp) -----------------------------------------------
  // Opens the page from the settings page; its Back returns there.
  void GraphicsListeners();

  // --- match set-up (MainMenuSetup.cpp) ------------------------------------------------------
  void BattleSetupListeners();
  void RaceSetupListeners();
  void SetButtonsFromSetup();
  void SetBattleLevel(const std::string& level);
  void AcceptTeams();
  void IncrementTeamCount(bool isEnemy);
  void DecrementTeamCount(bool isEnemy);
  void NextTeam(UnlockableListButton* listButton, bool isEnemy, int value);
  void NextVictorySize(ListButton* listButton, int value);
  void BeginBattleTransition();
  Routine BattleTransition();
  void LoadRaceLevel(const std::string& level, int trackID);
  Routine RaceTransition(std::string level);

  // The page a player reads now: the notice when it is up, else the input manager's current.
  CanvasGroup* ShownPage() const;
  // A match is being loaded: the menu takes no more choices.
  bool leaving() const { return leaving_; }

 private:
  // Escape: back one page from a sub-page, or closes the notice.
  void GoBack();
  void Refuse();
  void SetTeamPicture(UnlockableListButton* listButton, int teamIndex);
  void SetTeamCost(UnlockableListButton* listButton, int teamIndex);
  void Bind(VR_ButtonDecorator* button, std::function<void()> action);

  bool leaving_ = false;   // a match transition has started
  Quaternion menuViewRotation_{1, 0, 0, 0};  // the screen view's turn before the hangar opened
  bool isDuplicate_ = false;
};
