/*
 * Turns canvas groups on and off around play, keeping the HUD's alpha and the pointer in step with
 * them. AddListeners must run first: it caches the menu's place on the HUD, which PauseMatch
 * leaves in vr mode and ReturnToMatch restores. inputMode follows the GameManager through its
 * mode-changed event and decides the layout picture and the switch sprites. The audio switches act
 * on the mixer and are read back from it at each pause.
 */
#include "ui/PauseMenu.h"

#include "audio/AudioGroupManager.h"
#include "game/GameManager.h"
#include "game/OverlaySphere.h"
#include "input/ToggleSpriteButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/GameplayModeDisplay.h"
#include "ui/HudUI.h"

namespace {
using Mode = GameManager::GameplayMode;

// Starts from whatever alpha the group has now, so a fade begun during another does not jump. Null
// is accepted because the keyboard picture is optional.
void FadeGroup(CanvasGroup* group, float to, float duration) {
  if (!group) return;
  Tweens::To(
      group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to, duration);
}

// The first listener changes the mixer, the second flips the sprite. The parameter pointer is kept
// in the listener, so it must outlive the switch; the callers pass string literals.
void BindToggle(ToggleSpriteButton* toggle, const char* parameter) {
  if (!toggle) return;
  Ref<ToggleSpriteButton> self = toggle;
  toggle->ClickComplete.Subscribe([parameter] {
    if (AudioGroupManager* agm = AudioGroupManager::agm_instance) agm->ToggleMixerParameter(parameter, true);
  });
  toggle->ClickComplete.Subscribe([self] {
    if (ToggleSpriteButton* t = self.get()) t->ToggleStateSprite();
  });
}

// Accepts a null switch, and one without a button.
void SetInteractable(ToggleSpriteButton* toggle, bool on) {
  if (Button* b = toggle ? toggle->myButton.get() : nullptr) b->interactable = on;
}
}  // namespace

void PauseMenu::AddListeners() {
  myTrans = &transform();
  cachedParent = myTrans->parent() ? myTrans->parent()->gameObject() : nullptr;
  // Local values, so that they still fit after the HUD has moved or turned.
  cachedPosition = myTrans->localPosition();
  cachedRotation = myTrans->localRotation();
  myCanvas = GetComponent<Canvas>();

  GameManager* gm = GameManager::gm_instance;
  if (gm) inputMode = gm->gameplayMode;
  // The event is static and outlives this menu. Passing this as the owner lets OnDestroy remove
  // the listener, which would otherwise call into a destroyed object.
  GameManager::OnGameplayModeChanged.Subscribe([this](Mode m) { UpdateGameplayMode(m); }, this);

  if (VR_ButtonDecorator* b = audioButton.get())
    b->ClickComplete.Subscribe([this] {
      StartCoroutine(MenuSwitch(CG_Settings, CG_AudioSettings, 0.5f, Ref<VR_ButtonDecorator>(muteAllButton)));
    });
  if (VR_ButtonDecorator* b = controlsButton.get())
    b->ClickComplete.Subscribe([this] {
      StartCoroutine(MenuSwitch(CG_Settings, CG_ControlsSettings, 0.5f, Ref<VR_ButtonDecorator>(controlBindingButton)));
    });
  // The page to close is chosen while binding and captured by value: the audio back button gets
  // CG_AudioSettings, the other CG_ControlsSettings.
  for (VR_ButtonDecorator* back : {audioBackButton.get(), controlsBackButton.get()})
    if (back)
      back->ClickComplete.Subscribe([this, page = back == audioBackButton.get() ? CG_AudioSettings : CG_ControlsSettings] {
        StartCoroutine(MenuSwitch(page, CG_Settings, 0.3f, initialButton));
      });
  if (VR_ButtonDecorator* b = cancelButton.get()) b->ClickComplete.Subscribe([this] { ReturnToMatch(); });
  if (VR_ButtonDecorator* b = leaveButton.get()) b->ClickComplete.Subscribe([this] { ExitMatch(); });
  BindToggle(muteAllButton.get(), "MasterVolume");
  BindToggle(muteMusicButton.get(), "MusicVolume");
  BindToggle(muteSFXButton.get(), "FXVolume");
  BindToggle(muteAmbientButton.get(), "AmbientVolume");
  // The switch shows the mode it asks for while the mode is asked for, then the mode it got:
  // without a gamepad, or once the mode-changed event has come, the two are the same.
  if (ToggleSpriteButton* b = controlBindingButton.get())
    b->ClickComplete.Subscribe([this] {
      // The flip has to come first, since ToggleGameplayMode reads the new state as the mode asked
      // for.
      if (ToggleSpriteButton* c = controlBindingButton.get()) c->ToggleStateSprite();
      ToggleGameplayMode();
      SetControlBindingInteractable();
    });

  if (gm && gm->isVRPresent) {
    SetGazeState();
    SetGazeInteractable();
  } else if (ToggleSpriteButton* g = gazeEnabledButton.get()) {
    g->gameObject()->SetActive(false);
  }
  // Comes after the mode is read, because it also sets the layout picture and the device display
  // from inputMode.
  HideMenus();
}

void PauseMenu::OnDestroy() { GameManager::OnGameplayModeChanged.Unsubscribe(this); }

// Besides closing the pages it refreshes the control displays, so the next pause opens with those
// of the current mode.
void PauseMenu::HideMenus() {
  MenuOff(CG_Settings.get(), true);
  MenuOff(CG_AudioSettings.get(), true);
  MenuOff(CG_ControlsSettings.get(), true);
  MenuOff(CG_Results.get(), true);
  SetBindingDisplay();
  if (GameplayModeDisplay* d = deviceDisplay.get()) d->ShowMode(inputMode);
  SetControlBindingInteractable();
}

void PauseMenu::SetHudAlpha(float alpha) {
  if (HudUI* hud = HudUI::instance)
    if (CanvasGroup* group = hud->hudCanvas.get()) group->alpha = alpha;
}

void PauseMenu::FreePointer(bool free) {
  Input::SetLockState(free ? CursorLockMode::None : CursorLockMode::Locked);
  Input::SetCursorVisible(free);
}

void PauseMenu::ResumeAfterRestart() {
  HideMenus();
  SetHudAlpha(1);
  FreePointer(false);
}

// An empty list or a missing source returns before the clip is replaced, leaving the source as it
// was.
void PauseMenu::PlayAudio(bool victory) {
  const auto& clips = victory ? victorySounds : defeatSounds;
  if (clips.empty()) return;
  HudUI* hud = HudUI::instance;
  AudioSource* source = hud ? hud->hudAudio.get() : nullptr;
  if (!source) return;
  source->clip = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
  source->loop = false;
  source->Play();
}

void PauseMenu::PauseMatch() {
  if (inputMode == Mode::vr && myTrans) {
    // Stay where the page was shown while the rig keeps turning with the head.
    const GameObject* parent = cachedParent.get();
    // The pose is read before the menu is detached, and the menu takes the parent's pose, not its
    // own offset from it.
    const Vector3 position = parent ? parent->transform().position() : myTrans->position();
    const Quaternion rotation = parent ? parent->transform().rotation() : myTrans->rotation();
    myTrans->SetParent(nullptr, true);
    myTrans->SetPositionAndRotation(position, rotation);
    needsReParent = true;
  }
  // Runs before the page appears, so the switches don't show settings that changed since the last
  // pause.
  ShowMixerState();
  MenuOn(CG_Settings.get());
  SelectButton(initialButton.get());
  SetHudAlpha(0);
  FreePointer(true);
}

void PauseMenu::ReturnToMatch() {
  // Tests the flag and not inputMode, because the mode can be changed on the controls page while
  // the menu is detached.
  if (needsReParent && myTrans) {
    if (GameObject* parent = cachedParent.get()) myTrans->SetParent(&parent->transform(), false);
    // The cached pose is relative to the HUD, so it is applied only after the parent is back.
    myTrans->SetLocalPosition(cachedPosition);
    myTrans->SetLocalRotation(cachedRotation);
    needsReParent = false;
  }
  MenuOff(CG_Settings.get(), true);
  UnselectButton();
  SetHudAlpha(1);
  FreePointer(false);
}

void PauseMenu::ShowResults() {
  MenuOn(CG_Results.get(), 0.3f);
  SetHudAlpha(0);
  FreePointer(true);
}

// Ends the match state before loading, so that raceOn and battleOn are false by the time the menu
// scene starts. Without an overlay sphere the scene is loaded directly, by number.
void PauseMenu::ExitMatch() {
  HideMenus();
  GameManager* gm = GameManager::gm_instance;
  if (gm) gm->raceOn = gm->battleOn = false;
  OverlaySphere* os = OverlaySphere::os_instance;
  if (!os) {
    SceneManager::LoadScene(1);
    return;
  }
  // The sphere goes to the match's camera before the load begins, and the flag then asks it to go
  // to the main camera afterwards.
  os->GotoCameraPosition(gm ? gm->cameraInstance.get() : nullptr);
  os->gotoMainCameraOnLoad = true;
  os->StartLoadLevel(0.1f, "MainMenu_VR", true, false, nullptr);
}

// inputMode is set first because the helpers below read it rather than take the mode as an
// argument.
void PauseMenu::UpdateGameplayMode(GameplayMode newMode) {
  inputMode = newMode;
  SetBindingDisplay();
  if (GameplayModeDisplay* d = deviceDisplay.get()) d->ShowMode(inputMode);
  SetGazeInteractable();
  SetGazeState();
  SetControlBindingInteractable();
}

// In mouse mode without a keyboard picture no fade is started, so the pictures stay as they are.
void PauseMenu::SetBindingDisplay() {
  if (inputMode == Mode::vr) ShowVRBinding();
  else if (inputMode == Mode::gamepad) ShowControllerBinding();
  else if (inputMode == Mode::mouse && keyboardBinding) ShowKeyboardBinding();
}

// The new picture comes in over 0.6 s and the others leave in 0.2 s, so they overlap only briefly.
// The other two layouts use the same times.
void PauseMenu::ShowControllerBinding() {
  FadeGroup(controllerBinding.get(), 1, 0.6f);
  FadeGroup(vrBinding.get(), 0, 0.2f);
  FadeGroup(keyboardBinding.get(), 0, 0.2f);
}

void PauseMenu::ShowVRBinding() {
  FadeGroup(vrBinding.get(), 1, 0.6f);
  FadeGroup(controllerBinding.get(), 0, 0.2f);
  FadeGroup(keyboardBinding.get(), 0, 0.2f);
}

void PauseMenu::ShowKeyboardBinding() {
  FadeGroup(keyboardBinding.get(), 1, 0.6f);
  FadeGroup(controllerBinding.get(), 0, 0.2f);
  FadeGroup(vrBinding.get(), 0, 0.2f);
}

void PauseMenu::SetGazeState() {
  if (ToggleSpriteButton* g = gazeEnabledButton.get()) g->SetStateSprite(inputMode == Mode::vr);
}

void PauseMenu::SetGazeInteractable() { SetInteractable(gazeEnabledButton.get(), false); }

// Sets the sprite from the actual mode, which undoes a click's flip when the mode did not change.
void PauseMenu::SetControlBindingInteractable() {
  ToggleSpriteButton* c = controlBindingButton.get();
  if (!c) return;
  c->SetStateSprite(inputMode == Mode::vr);
  SetInteractable(c, true);
}

// The switch is on for vr. From gamepad mode it is off; a click flips it on, CurrentState is true,
// and vr is requested. Without a gamepad no request is made.
void PauseMenu::ToggleGameplayMode() {
  GameManager* gm = GameManager::gm_instance;
  ToggleSpriteButton* c = controlBindingButton.get();
  if (!gm || !gm->isGamepadPresent || !c) return;
  gm->SetGameplayMode(c->CurrentState() ? Mode::vr : Mode::gamepad, false);
}

void PauseMenu::ShowMixerState() {
  AudioGroupManager* agm = AudioGroupManager::agm_instance;
  if (!agm) return;
  // The names must match those bound in AddListeners, or a switch would show one parameter and
  // change another.
  const std::pair<ToggleSpriteButton*, const char*> switches[] = {{muteAllButton.get(), "MasterVolume"},
                                                                  {muteMusicButton.get(), "MusicVolume"},
                                                                  {muteSFXButton.get(), "FXVolume"},
                                                                  {muteAmbientButton.get(), "AmbientVolume"}};
  for (const auto& [toggle, parameter] : switches)
    if (toggle)
      if (const AudioGroupManager::MixParam* p = agm->FindParamater(parameter)) toggle->SetStateSprite(p->enabled);
}
