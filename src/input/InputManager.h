// The one input component that outlives every scene. In gamepad mode it keeps one menu button
// selected, steps the selection along the buttons' neighbour links with the stick or the
// arrow keys (skipping buttons that cannot be used) and presses it with the fire buttons; in
// the other modes it asks the game manager to watch for a gamepad. With a headset it also
// reports changes of the headset's own volume.
#pragma once

#include "game/GameplayMode.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

class CanvasGroup;

class InputManager : public Behaviour {
 public:
  using VolumeChanged = Event<>;
  using NavMode = VR_ButtonDecorator::GamepadNavMode;

  static InputManager* im_instance;
  static VolumeChanged HeadsetVolumeChanged;

  GameplayMode inputMode = GameplayMode::mouse;  // set when first active
  Ref<VR_ButtonDecorator> selectedButton;  // what gamepad input acts on
  Ref<VR_ButtonDecorator> previousButton;  // kept by the menus for returning
  bool canInput = true;                    // false while a move or a menu switch runs
  Ref<CanvasGroup> currentGroup;           // the panel of buttons shown now
  Ref<CanvasGroup> previousGroup;
  float previousHeadsetVolume = -1;        // -1: not read yet

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void UpdateGameplayMode(GameplayMode newMode);
  void SelectButton(VR_ButtonDecorator* button);
  void UnselectButton();
  void RefreshSelectedButton();
  static VR_ButtonDecorator* GetFirstGroupButton(const CanvasGroup* cg);
  void ReturnToPreviousGroup();
  Routine MoveSelectedButton(Ref<VR_ButtonDecorator> targetButton);
  // The first interactable button along `mode`'s links after `btn`; none at the end of the
  // links or when they loop back without reaching one.
  static VR_ButtonDecorator* FindNextInteractableButton(const VR_ButtonDecorator* btn, NavMode mode);
  void GamepadUpdate();
  void CheckForHeadsetVolumeChange();

 private:
  void Step(NavMode mode);
  bool isDuplicate_ = false;
};
