/*
 * Keeps a single input component alive across scenes and turns stick, arrow key and fire button
 * input into menu selection and presses. Awake settles which instance stays and loads the player's
 * controls; Start then copies the game manager's mode and follows its changes. Update either runs
 * the gamepad menu code or lets the game manager listen for a gamepad. Selection state is shared
 * through im_instance, and canInput shuts out further input while a move is running.
 */
#include "input/InputManager.h"

#include "game/GameManager.h"
#include "input/PlayerControls.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/xr/VrRuntime.h"

InputManager* InputManager::im_instance = nullptr;
InputManager::VolumeChanged InputManager::HeadsetVolumeChanged;

namespace {
constexpr float kStickThreshold = 0.6f;
constexpr float kMoveHalfStep = 0.1f;  // seconds on each side of a selection move

bool Interactable(const VR_ButtonDecorator* b) {
  const Button* button = b ? b->myButton.get() : nullptr;
  return button && button->IsInteractable();
}
}  // namespace

void InputManager::Awake() {
  if (im_instance && im_instance != this) {
    isDuplicate_ = true;
    Destroy(this);
    return;
  }
  im_instance = this;
  DontDestroyOnLoad(gameObject());
  // Made once per run, before any menu or plane reads a control: the player's own go over
  // the shipped bindings here.
  PlayerControls::Load();
}

void InputManager::Start() {
  // A duplicate must not subscribe, or two components would answer each mode change.
  if (isDuplicate_) return;
  if (const GameManager* gm = GameManager::gm_instance) inputMode = gm->gameplayMode;
  GameManager::OnGameplayModeChanged.Subscribe([this](GameManager::GameplayMode m) { UpdateGameplayMode(m); }, this);
}

void InputManager::OnDestroy() {
  GameManager::OnGameplayModeChanged.Unsubscribe(this);
  // A duplicate being destroyed leaves the pointer to the surviving instance alone.
  if (im_instance == this) im_instance = nullptr;
}

void InputManager::UpdateGameplayMode(GameManager::GameplayMode newMode) { inputMode = newMode; }

void InputManager::Update() {
  GameManager* gm = GameManager::gm_instance;
  if (inputMode == GameManager::GameplayMode::gamepad) GamepadUpdate();
  else if (gm) gm->ListenForGamepad();
  if (gm && gm->isVRPresent) CheckForHeadsetVolumeChange();
}

void InputManager::SelectButton(VR_ButtonDecorator* button) {
  if (!button || inputMode != GameManager::GameplayMode::gamepad) return;
  if (InputManager* im = im_instance) im->selectedButton = button;
  button->SelectButton();
}

void InputManager::UnselectButton() {
  if (inputMode != GameManager::GameplayMode::gamepad) return;
  if (InputManager* im = im_instance) im->selectedButton = nullptr;
  VR_ButtonDecorator::ClearUiSelection();
}

void InputManager::RefreshSelectedButton() {
  const GameManager* gm = GameManager::gm_instance;
  if (selectedButton || inputMode != GameManager::GameplayMode::gamepad) return;
  // No menu button is picked up during a battle or race, or while one is loading.
  if (gm && (gm->battleOn || gm->raceOn || gm->loadingBattle || gm->loadingRace)) return;
  selectedButton = GetFirstGroupButton(currentGroup.get());
  SelectButton(selectedButton.get());
}

VR_ButtonDecorator* InputManager::GetFirstGroupButton(const CanvasGroup* cg) {
  return cg ? cg->GetComponentInChildren<VR_ButtonDecorator>() : nullptr;
}

void InputManager::ReturnToPreviousGroup() {
  if (previousGroup) {
    currentGroup = previousGroup;
    // The previous group is used up here, so a second call stays in the current group and just
    // selects its first button again.
    previousGroup = nullptr;
  }
  selectedButton = nullptr;
  RefreshSelectedButton();
}

Routine InputManager::MoveSelectedButton(Ref<VR_ButtonDecorator> targetButton) {
  if (!targetButton) co_return;
  // Input stays shut for both waits, 0.2 seconds in all, so a held stick moves the selection at
  // most about five times a second.
  canInput = false;
  if (VR_ButtonDecorator* from = selectedButton.get()) from->DeselectButton();
  co_await WaitForSeconds(kMoveHalfStep);
  selectedButton = targetButton;
  // If the mode left gamepad during the wait, this call does nothing, but canInput is still given
  // back below.
  SelectButton(selectedButton.get());
  co_await WaitForSeconds(kMoveHalfStep);
  canInput = true;
}

VR_ButtonDecorator* InputManager::FindNextInteractableButton(const VR_ButtonDecorator* btn, NavMode mode) {
  // Links made only of unusable buttons may close into a loop: the walk carries a second
  // pointer at half speed, which the walk meets again exactly when it goes round a loop.
  const VR_ButtonDecorator* slow = btn;
  // With A and B unusable and linked to each other, a walk from A visits B, A, B while slow goes
  // A, B, B; they meet on the third step and the search ends.
  int steps = 0;
  for (VR_ButtonDecorator* n = btn ? btn->myNav.Get(mode) : nullptr; n; n = n->myNav.Get(mode)) {
    if (Interactable(n)) return n;
    if (++steps % 2 == 0) slow = slow->myNav.Get(mode);
    if (n == slow) return nullptr;
  }
  return nullptr;
}

void InputManager::Step(NavMode mode) {
  // With nothing selected, this picks the group's first button, and the step then goes on from
  // there.
  RefreshSelectedButton();
  VR_ButtonDecorator* from = selectedButton.get();
  VR_ButtonDecorator* n = from ? from->myNav.Get(mode) : nullptr;
  if (!n) return;
  VR_ButtonDecorator* target = Interactable(n) ? n : FindNextInteractableButton(n, mode);
  if (target) StartCoroutine(MoveSelectedButton(target));
}

void InputManager::GamepadUpdate() {
  // While a move runs, fire presses are ignored along with the stick.
  if (inputMode != GameManager::GameplayMode::gamepad || !canInput) return;
  if (Input::GetButtonDown("Fire1") || Input::GetButtonDown("Fire2") || Input::GetButtonDown("Fire3")) {
    if (VR_ButtonDecorator* selected = selectedButton.get()) {
      if (selected->enabled()) {
        selected->ClickFX();
      } else {
        // A switched-off button cannot take the press: start again from the group's first.
        selectedButton = nullptr;
        RefreshSelectedButton();
      }
    }
  }
  const float h = Input::GetAxis("Horizontal");
  const float v = Input::GetAxis("Vertical");  // positive is down
  // The stick counts for as long as it is held past 0.6, while an arrow key counts once per press.
  // A reading of 0.5 moves nothing.
  if (h >= kStickThreshold || Input::GetKeyDown(KeyCode::RightArrow)) Step(NavMode::right);
  if (h <= -kStickThreshold || Input::GetKeyDown(KeyCode::LeftArrow)) Step(NavMode::left);
  if (v >= kStickThreshold || Input::GetKeyDown(KeyCode::DownArrow)) Step(NavMode::down);
  if (v <= -kStickThreshold || Input::GetKeyDown(KeyCode::UpArrow)) Step(NavMode::up);
}

void InputManager::CheckForHeadsetVolumeChange() {
  const float v = VrRuntime::Current().systemVolume();
  if (v == previousHeadsetVolume) return;
  const float old = previousHeadsetVolume;
  previousHeadsetVolume = v;
  // The first reading replaces the -1 marker without an event; going from 0.5 to 0.6 later does
  // raise one.
  if (old != -1) HeadsetVolumeChanged.Invoke();
}
