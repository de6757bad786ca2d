/*
 * Carries a button from input to finished click. Pointer and gaze paths meet in ClickFX, whose
 * ClickFXDelay routine raises ClickComplete and then calls ClickInvoked. A gaze begins from
 * pointer-enter or from the interactive item, and fillBar counts its dwell up to GazeComplete.
 * State effects animate away from the snapshot taken in Awake and back to it. The gaze fill and
 * the click delay are both routines of this object, so StopAllCoroutines ends either one, and the
 * order of calls around it matters.
 */
#include "input/VR_ButtonDecorator.h"

#include "game/GameManager.h"
#include "input/VRInteractiveItem.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
// Set every frame of a gaze fill: looked up once.
int kProgress() {
  static const int id = Shader::PropertyToID("_Progress");
  return id;
}
}  // namespace

VR_ButtonDecorator* VR_ButtonDecorator::GamepadNav::Get(GamepadNavMode mode) const {
  switch (mode) {
    case GamepadNavMode::up: return upButton.get();
    case GamepadNavMode::down: return downButton.get();
    case GamepadNavMode::left: return leftButton.get();
    case GamepadNavMode::right: return rightButton.get();
  }
  return nullptr;
}

EventSystem* VR_ButtonDecorator::UiEventSystem() {
  const GameManager* gm = GameManager::gm_instance;
  return gm && gm->eventSystem ? gm->eventSystem : EventSystem::current;
}

void VR_ButtonDecorator::ClearUiSelection() {
  if (EventSystem* es = UiEventSystem()) es->SetSelectedGameObject(nullptr);
}

void VR_ButtonDecorator::Awake() {
  myButton = GetComponent<Button>();
  if (!myButtonImage) myButtonImage = GetComponent<Image>();
  if (!myObject) myObject = gameObject();
  if (!interactiveItem) interactiveItem = GetComponent<VRInteractiveItem>();
  // Must follow the lookup of myButtonImage, whose colour it records as the rest colour.
  SetupSnapshot();
  if (Image* bar = selectionBar.get()) {
    // A bar authored without a material gets the stock progress look.
    myMat = bar->material ? std::make_shared<Material>(*bar->material) : Material::Create("Contrail/UIProgress");
    bar->material = myMat;
    ShowBar(false);
  }
  // The second argument is the key by which OnDestroy removes the listener again.
  if (Button* b = myButton.get()) b->onClick.Subscribe([this] { TraditionalClick(); }, this);
  GameManager::OnGameplayModeChanged.Subscribe([this](GameManager::GameplayMode m) { UpdateGameplayMode(m); }, this);
  if (const GameManager* gm = GameManager::gm_instance) {
    if (gm->useGazeInput) {
      useGaze = true;
      SubscribeToGaze();
    } else if (Image* bar = selectionBar.get()) {
      bar->gameObject()->SetActive(false);
    }
  }
}

void VR_ButtonDecorator::SetupSnapshot() {
  myRect = &RectTransform::Of(*gameObject());
  mySnapshot.position = transform().localPosition();
  mySnapshot.rotation = transform().rotation();
  mySnapshot.scale = transform().localScale();
  if (const Image* image = myButtonImage.get()) mySnapshot.originalColor = image->color;
}

void VR_ButtonDecorator::OnEnable() { DeactivateStateEffect(disable); }

void VR_ButtonDecorator::OnDisable() {
  if (useGaze) {
    // Ended by hand, because once unsubscribed the item's gaze-out no longer reaches this button.
    if (gazeOver) GazeEnd();
    UnSubscribeToGaze();
  }
  ActivateStateEffect(disable, false);
  PlaySound(&ButtonSoundConfig::disabledSound);
  DeactivateStateEffect(hover);
  DeactivateStateEffect(click);
}

void VR_ButtonDecorator::OnDestroy() {
  if (Button* b = myButton.get()) b->onClick.Unsubscribe(this);
  GameManager::OnGameplayModeChanged.Unsubscribe(this);
  UnSubscribeToGaze();
}

// False without a button, which also keeps effects from switching on and a dwell from advancing.
bool VR_ButtonDecorator::IsInteractable() const {
  const Button* b = myButton.get();
  return b && b->IsInteractable();
}

// The sound is named by pointer to member, so it is read only once a config is known to exist.
void VR_ButtonDecorator::PlaySound(ButtonSoundConfig::SoundFX ButtonSoundConfig::*which) const {
  if (const ButtonSoundConfig* config = soundConfig.get()) config->PlaySoundFX(config->*which);
}

// The mode passed in is ignored: the game manager's useGazeInput decides, and without a manager
// gaze is off.
void VR_ButtonDecorator::UpdateGameplayMode(GameManager::GameplayMode) {
  const GameManager* gm = GameManager::gm_instance;
  if (gm && gm->useGazeInput) {
    useGaze = true;
    SubscribeToGaze();
    return;
  }
  useGaze = false;
  UnSubscribeToGaze();
  if (gazeOver) GazeEnd();
  // Reached even when no gaze was on, so a click still waiting out its delay ends here too.
  StopAllCoroutines();
  fill_ = 0;
}

void VR_ButtonDecorator::SubscribeToGaze() {
  VRInteractiveItem* item = interactiveItem.get();
  // Twice subscribed would begin every gaze twice.
  if (!item || isSubscribedToGaze) return;
  item->OnOver.Subscribe([this] { HandleGazeEnter(); }, this);
  item->OnOut.Subscribe([this] { HandleGazeOut(); }, this);
  isSubscribedToGaze = true;
}

void VR_ButtonDecorator::UnSubscribeToGaze() {
  if (VRInteractiveItem* item = interactiveItem.get()) {
    item->OnOver.Unsubscribe(this);
    item->OnOut.Unsubscribe(this);
  }
  isSubscribedToGaze = false;
}

void VR_ButtonDecorator::HandleGazeEnter() {
  if (useGaze && IsInteractable()) GazeBegin();
}

void VR_ButtonDecorator::HandleGazeOut() {
  if (useGaze && IsInteractable()) GazeEnd();
}

void VR_ButtonDecorator::OnPointerEnter(PointerEventData&) {
  ActivateStateEffect(hover, false);
  PlaySound(&ButtonSoundConfig::highlightedSound);
  // Must come after the hover effect, since ActivateStateEffect can stop every routine and would
  // end a fill begun before it.
  if (useGaze && IsInteractable()) GazeBegin();
}

void VR_ButtonDecorator::OnPointerExit(PointerEventData&) {
  DeactivateStateEffect(hover);
  if (useGaze) GazeEnd();
}

void VR_ButtonDecorator::SelectButton() {
  ActivateStateEffect(hover, false);
  PlaySound(&ButtonSoundConfig::highlightedSound);
  // Passes the selection through null, even when this button already holds it.
  ClearUiSelection();
  EventSystem* es = UiEventSystem();
  if (Button* b = myButton.get(); b && es) es->SetSelectedGameObject(b->gameObject());
}

void VR_ButtonDecorator::DeselectButton() {
  ClearUiSelection();
  DeactivateStateEffect(hover);
}

void VR_ButtonDecorator::TraditionalClick() {
  // In gamepad mode the input manager clicks through ClickFX itself.
  const GameManager* gm = GameManager::gm_instance;
  if (gm && gm->gameplayMode == GameManager::GameplayMode::gamepad) return;
  ClickFX();
}

void VR_ButtonDecorator::ClickFX() {
  PlaySound(&ButtonSoundConfig::pressedSound);
  // Hover goes off before the click effect goes on: when both drive the same property the later
  // tween kills the earlier, so the click's has to be the last one started.
  DeactivateStateEffect(hover);
  ActivateStateEffect(click, true);
  // Stopping a fill leaves the bar as it was last drawn, so it is emptied and hidden here.
  if (selectionBar) {
    SetBarProgress(0);
    ShowBar(false);
  }
}

// A gaze that simply stays on the button does not click again: fillBar ends after this call, and
// the next fill needs another enter.
void VR_ButtonDecorator::GazeComplete() {
  gazeOver = false;
  ClickFX();
}

void VR_ButtonDecorator::ClickInvoked() {
  ClearUiSelection();
  DeactivateStateEffect(click);
  // Comes last so that the hover tween replaces the one taking the click effect back.
  if (reselectAfterClick) SelectButton();
}

void VR_ButtonDecorator::ActivateStateEffect(const StateEffect& fx, bool isClick) {
  const GameObject* target = myObject.get();
  if (fx.effectType != SEVisual::None && IsInteractable() && target && target->activeInHierarchy()) {
    StopAllCoroutines();  // a running gaze fill or click delay ends
    fill_ = 0;
    // An effect already on is not animated again. A click still starts its delay: a second
    // click during the first one's effect (nothing switched that effect off in between)
    // would otherwise end the first click's delay and start none, losing both.
    if (&fx != lastEffect) {
      // Effects are told apart by address, not by content, so callers must pass the button's own
      // hover, click or disable.
      lastEffect = &fx;
      switch (fx.effectType) {
        case SEVisual::None: break;
        // Goals are counted from the snapshot, not from the present value, so interrupted effects
        // do not add up: with a rest scale of 1 and an amount of 0.1 the goal is 1.1, even if a
        // half-run animation stands at 1.05.
        case SEVisual::Scale: AnimateScale(mySnapshot.scale + Vector3(fx.effectAmount), fx.duration); break;
        case SEVisual::SlideHorizontal: AnimateLocal(0, mySnapshot.position.x + fx.effectAmount, fx.duration); break;
        case SEVisual::SlideVertical: AnimateLocal(1, mySnapshot.position.y + fx.effectAmount, fx.duration); break;
        case SEVisual::SlideDepth: AnimateLocal(2, mySnapshot.position.z + fx.effectAmount, fx.duration); break;
        case SEVisual::ImageColor: AnimateColor(fx.targetColor, fx.duration); break;
      }
    }
  }
  // Started outside the test above, so a click without a visual effect still gets its delay, and
  // after StopAllCoroutines, which would otherwise end it at once.
  if (isClick) StartCoroutine(ClickFXDelay(fx.duration));
}

void VR_ButtonDecorator::DeactivateStateEffect(const StateEffect& fx) {
  if (fx.effectType == SEVisual::None) return;
  // Whether `fx` was on is not checked. Its property is animated back to rest in either case, and
  // forgetting the last effect lets the next activation animate again.
  lastEffect = nullptr;
  switch (fx.effectType) {
    case SEVisual::None: break;
    case SEVisual::Scale: AnimateScale(mySnapshot.scale, fx.duration); break;
    case SEVisual::SlideHorizontal: AnimateLocal(0, mySnapshot.position.x, fx.duration); break;
    case SEVisual::SlideVertical: AnimateLocal(1, mySnapshot.position.y, fx.duration); break;
    case SEVisual::SlideDepth: AnimateLocal(2, mySnapshot.position.z, fx.duration); break;
    case SEVisual::ImageColor: AnimateColor(mySnapshot.originalColor, fx.duration); break;
  }
}

void VR_ButtonDecorator::AnimateScale(const Vector3& to, float duration) {
  using Fn = Tween (*)(Transform*, float, float, Ease);
  static constexpr Fn kAxes[3] = {Tweens::LocalScaleX, Tweens::LocalScaleY, Tweens::LocalScaleZ};
  for (int i = 0; i < 3; ++i) {
    // A tween left running would keep writing the same axis against the new one.
    scaleTweens_[i].Kill();
    scaleTweens_[i] = kAxes[i](&transform(), to[i], duration, Ease::OutQuad);
  }
}

void VR_ButtonDecorator::AnimateLocal(int axis, float to, float duration) {
  using Fn = Tween (*)(Transform*, float, float, Ease);
  static constexpr Fn kAxes[3] = {Tweens::LocalMoveX, Tweens::LocalMoveY, Tweens::LocalMoveZ};
  // Just this axis is replaced, so slides along different axes can run side by side.
  moveTweens_[axis].Kill();
  moveTweens_[axis] = kAxes[axis](&transform(), to, duration, Ease::OutQuad);
}

void VR_ButtonDecorator::AnimateColor(const Color& to, float duration) {
  Image* image = myButtonImage.get();
  if (!image) return;
  colorTween_.Kill();
  colorTween_ = Tweens::To(
      image, [image] { return image->color; }, [image](Color c) { image->color = c; }, to, duration);
}

Routine VR_ButtonDecorator::ClickFXDelay(float dur) {
  co_await WaitForSeconds(dur);
  // Listeners run before ClickInvoked, so whatever they change is in place when the button is
  // reselected.
  ClickComplete.Invoke();
  ClickInvoked();
}

void VR_ButtonDecorator::GazeBegin() {
  gazeOver = true;
  if (selectionBar) SetBarProgress(0);
  // Pointer-enter and the gaze item both begin a gaze on the same look: one fill, not two.
  StopCoroutine(fill_);
  fill_ = StartCoroutine(fillBar());
}

Routine VR_ButtonDecorator::fillBar() {
  ShowBar(true);
  float elapsed = 0;
  for (;;) {
    // While its page switches (not interactable) the dwell stays at nothing: a dwell cannot
    // complete on a page being left, and a page shown anew needs a whole dwell.
    if (!IsInteractable()) {
      elapsed = 0;
      if (selectionBar) SetBarProgress(0);
      co_await NextFrame();
      continue;
    }
    // Tested before the frame's time is added, so the bar stands full for one frame before the
    // click: with selectTime 1.5 and frames of 0.5 s it shows 1/3, 2/3 and 1, and the fourth pass
    // completes. A selectTime of 0 completes on the first interactable pass, before the division
    // below.
    if (elapsed >= selectTime) {
      // 0 means that no fill is running. Cleared before the call, so a fill started from within it
      // would keep its id.
      fill_ = 0;
      GazeComplete();
      co_return;
    }
    elapsed += GameManager::globalDeltaTime;
    if (selectionBar) SetBarProgress(elapsed / selectTime);
    co_await NextFrame();
  }
}

void VR_ButtonDecorator::GazeEnd() {
  gazeOver = false;
  if (selectionBar) {
    ShowBar(false);
    SetBarProgress(0);
  }
  // Ends a pending click delay along with the fill.
  StopAllCoroutines();
  fill_ = 0;
}

void VR_ButtonDecorator::ShowBar(bool shown) {
  if (Image* bar = selectionBar.get()) bar->SetEnabled(shown);
}

void VR_ButtonDecorator::SetBarProgress(float progress) {
  // Awake makes myMat only if a bar was set by then, so both are tested.
  if (selectionBar && myMat) myMat->SetFloat(kProgress(), progress);
}
