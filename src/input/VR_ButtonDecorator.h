// What makes one UI button work in every gameplay mode. A pointer click, a gaze that rests on
// the button for `selectTime` (filling its progress bar) and a gamepad press (sent by the
// input manager) all end in the same click: the pressed sound, the click effect, and after
// the click effect's duration the ClickComplete event, to which the menus bind their actions.
// Hover, click and disabled states each animate an authored effect on and back off.
#pragma once

#include <cstdint>
#include <memory>

#include "audio/ButtonSoundConfig.h"
#include "game/GameplayMode.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PointerEvents.h"

class Button;
class EventSystem;
class Image;
class Material;
class RectTransform;
class VRInteractiveItem;

class VR_ButtonDecorator : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  enum class SEVisual : int32_t { None = 0, Scale = 1, SlideHorizontal = 2, SlideVertical = 3, SlideDepth = 4, ImageColor = 5 };
  enum class GamepadNavMode : int32_t { up = 0, down = 1, left = 2, right = 3 };

  // The button's rest state, taken when it is created.
  struct RectSnapshot {
    Vector3 position{0, 0, 0};  // local
    Quaternion rotation{1, 0, 0, 0};  // world
    Vector3 scale{1, 1, 1};  // local
    Color originalColor = Color::White();  // of myButtonImage
  };
  struct StateEffect {
    SEVisual effectType = SEVisual::None;
    float effectAmount = 0;  // added to the snapshot's scale or position
    float duration = 0;      // seconds on and off; for the click also the delay to ClickComplete
    Color targetColor = Color::White();  // ImageColor only
  };
  struct GamepadNav {
    Ref<VR_ButtonDecorator> upButton, downButton, leftButton, rightButton;
    VR_ButtonDecorator* Get(GamepadNavMode mode) const;
  };

  Ref<Button> myButton;          // the button on the same object
  Ref<GameObject> myObject;      // tested for being active; own object unless authored
  Ref<Image> myButtonImage;      // colour effects; own image unless authored
  Ref<Image> selectionBar;       // gaze progress bar, may be none
  float selectTime = 1.5f;       // seconds of gaze for a click
  Ref<VRInteractiveItem> interactiveItem;  // gaze over/out; own unless authored
  bool gazeOver = false;         // a gaze fill is in progress
  bool isSubscribedToGaze = false;
  // The bar's own copy of its material, made when the button is created: its "_Progress"
  // (0..1 of the gaze dwell) draws the fill, and no other bar shares it.
  std::shared_ptr<Material> myMat;
  RectTransform* myRect = nullptr;  // own transform, animated by the effects
  bool reselectAfterClick = false;
  Event<> ClickComplete;
  RectSnapshot mySnapshot;
  StateEffect hover, click, disable;
  const StateEffect* lastEffect = nullptr;  // the effect last switched on (one of the three)
  bool useGaze = false;
  GamepadNav myNav;
  std::shared_ptr<const ButtonSoundConfig> soundConfig;  // may be none: silent

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  // End of a click, after ClickComplete.
  virtual void ClickInvoked();
  // The gaze rested for selectTime.
  virtual void GazeComplete();

  void UpdateGameplayMode(GameplayMode newMode);
  void SubscribeToGaze();
  void UnSubscribeToGaze();
  void HandleGazeEnter();
  void HandleGazeOut();
  // Gamepad selection, from the input manager.
  void SelectButton();
  void DeselectButton();
  // Listener of the UI button's click: pointer clicks outside gamepad mode.
  void TraditionalClick();
  void ClickFX();
  void ActivateStateEffect(const StateEffect& fx, bool isClick);
  void DeactivateStateEffect(const StateEffect& fx);
  void GazeBegin();
  void GazeEnd();

  // The game manager's event system, else the current one.
  static EventSystem* UiEventSystem();
  static void ClearUiSelection();

 protected:
  void PlaySound(ButtonSoundConfig::SoundFX ButtonSoundConfig::*which) const;
  bool IsInteractable() const;

 private:
  void SetupSnapshot();
  void SetBarProgress(float progress);
  void ShowBar(bool shown);
  // One animation per animated property: a new one replaces the one running.
  void AnimateScale(const Vector3& to, float duration);
  void AnimateLocal(int axis, float to, float duration);
  void AnimateColor(const Color& to, float duration);
  Routine ClickFXDelay(float dur);
  Routine fillBar();

  CoroutineId fill_ = 0;
  Tween scaleTweens_[3], moveTweens_[3], colorTween_;
};
