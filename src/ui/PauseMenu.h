// The in-match menu shared by battles and races: the pause page with its audio switches and
// control switch, leaving for the main menu, and the results page. With a headset the menu
// leaves the moving HUD while paused, so that it stays where it was shown while the player
// looks around. The pointer is free while a page is up and locked during play.
#pragma once

#include <memory>
#include <vector>

#include "game/GameplayMode.h"
#include "game/ResultsPage.h"
#include "ui/HudUI.h"
#include "ui/UIManager.h"

class AudioClip;
class Canvas;
class GameplayModeDisplay;
class ToggleSpriteButton;

class PauseMenu : public UIManager, public MatchPauser, public ResultsPage {
 public:

  Ref<CanvasGroup> CG_Settings;  // the pause page
  Ref<CanvasGroup> CG_AudioSettings, CG_ControlsSettings;
  Ref<CanvasGroup> CG_Results;
  Ref<VR_ButtonDecorator> audioButton, controlsButton, cancelButton, leaveButton;
  // Back from the sub-pages to the pause page.
  Ref<VR_ButtonDecorator> audioBackButton, controlsBackButton;
  Ref<ToggleSpriteButton> muteAllButton, muteMusicButton, muteSFXButton, muteAmbientButton;
  Ref<ToggleSpriteButton> gazeEnabledButton;     // shows gaze input; never clickable
  Ref<ToggleSpriteButton> controlBindingButton;  // gamepad / headset controls
  Ref<CanvasGroup> controllerBinding, vrBinding;  // pictures of the two control layouts
  Ref<CanvasGroup> keyboardBinding;  // optional: the mouse and keyboard layout
  Ref<GameplayModeDisplay> deviceDisplay;  // optional: the device in use, by the controls title
  GameplayMode inputMode = GameplayMode::gamepad;
  Transform* myTrans = nullptr;
  Ref<GameObject> cachedParent;  // the HUD it rides on, at set-up
  Ref<Canvas> myCanvas;
  bool needsReParent = false;
  Vector3 cachedPosition{0, 0, 0};
  Quaternion cachedRotation{1, 0, 0, 0};
  std::vector<std::shared_ptr<AudioClip>> victorySounds, defeatSounds;  // results jingles; may be empty

  void AddListeners() override;
  void OnDestroy() override;

  void PauseMatch() override;
  virtual void ReturnToMatch();
  void ShowResults() override;
  void SetVictory(bool) override {}

  void HideMenus();
  void ExitMatch();
  void UpdateGameplayMode(GameplayMode newMode);
  void SetBindingDisplay();
  void ShowControllerBinding();
  void ShowVRBinding();
  void ShowKeyboardBinding();
  void SetGazeState();
  void SetGazeInteractable();
  void SetControlBindingInteractable();
  void ToggleGameplayMode();
  // The audio switches show what the mixer has on now.
  void ShowMixerState();
  // One jingle of the result's list, at random, on the HUD's source; nothing for an empty list.
  void PlayAudio(bool victory);

 protected:
  static void SetHudAlpha(float alpha);
  static void FreePointer(bool free);
  // After the restart button: the pages go, the HUD comes back and the pointer is locked.
  void ResumeAfterRestart();
};
