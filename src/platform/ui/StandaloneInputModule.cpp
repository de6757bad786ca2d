/*
 * Turns mouse, touch and Return key input into UI handler calls on each Process. While there are
 * touches the mouse is not read. Pointers keep their data between frames, since a press in one
 * frame is matched with a release in a later one. MovePointer comes before Press and Release,
 * because both act on the raycast result it refreshes.
 */
#include "platform/ui/StandaloneInputModule.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEvents.h"

StandaloneInputModule::StandaloneInputModule() { touches_.reserve(10); }

PointerEventData& StandaloneInputModule::Pointer(std::unique_ptr<PointerEventData>& slot, int id) {
  if (!slot) {
    slot = std::make_unique<PointerEventData>(eventSystem());
    slot->pointerId = id;
  }
  return *slot;
}

PointerEventData* StandaloneInputModule::TouchPointer(int fingerId) {
  for (auto& t : touches_)
    if (t->pointerId == fingerId) return t.get();
  // The vector holds unique_ptrs, so the returned address survives its growth; it ends when the
  // finger is erased.
  touches_.push_back(nullptr);
  return &Pointer(touches_.back(), fingerId);
}

void StandaloneInputModule::MovePointer(PointerEventData& p, Vector2 position) {
  // Needs the old position, so it comes before the overwrite.
  p.delta = position - p.position;
  p.position = position;
  RaycastPointer(p);
  HandlePointerExitAndEnter(p, p.pointerCurrentRaycast.gameObject.get());
}

void StandaloneInputModule::Press(PointerEventData& p) {
  GameObject* over = p.pointerCurrentRaycast.gameObject.get();
  p.eligibleForClick = true;
  p.pressPosition = p.position;
  p.pointerPressRaycast = p.pointerCurrentRaycast;
  // With nothing under the pointer `over` is null, no handler is found and pointerPress ends up
  // null.
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy(over, p, &IPointerDownHandler::OnPointerDown);
  // Something that only clicks still owns the press.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  p.pointerPress = pressed;
  p.rawPointerPress = over;
}

void StandaloneInputModule::Release(PointerEventData& p) {
  GameObject* pressed = p.pointerPress.get();
  ExecuteEvents::Execute(pressed, p, &IPointerUpHandler::OnPointerUp);
  GameObject* over = p.pointerCurrentRaycast.gameObject.get();
  // A click needs the release to bubble up to the object that took the press: pressing one child
  // of a button and releasing on another still counts, while sliding off the button does not.
  if (pressed && p.eligibleForClick && ExecuteEvents::GetEventHandler<IPointerClickHandler>(over) == pressed)
    ExecuteEvents::Execute(pressed, p, &IPointerClickHandler::OnPointerClick);
  p.eligibleForClick = false;
  p.pointerPress = nullptr;
  p.rawPointerPress = nullptr;
}

void StandaloneInputModule::ProcessMouse() {
  // Until the mouse first moves or clicks there is no pointer: a headless run or a pad-only
  // player would otherwise raycast the corner of the view every frame for nothing.
  if (!mouse_ && Input::mousePosition() == Vector2{0, 0} && !Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0) &&
      !Input::GetMouseButtonUp(0))
    return;
  PointerEventData& p = Pointer(mouse_, -1);
  p.button = PointerButton::Left;
  MovePointer(p, Input::mousePosition());
  if (Input::GetMouseButtonDown(0)) Press(p);
  // Press comes first so that a click within one frame is complete. A press that found no handler
  // has nothing to release.
  if (Input::GetMouseButtonUp(0) && p.pointerPress) Release(p);
}

void StandaloneInputModule::ProcessTouches() {
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch touch = Input::GetTouch(i);
    PointerEventData& p = *TouchPointer(touch.fingerId);
    p.button = PointerButton::Left;
    if (touch.phase == TouchPhase::Began) {
      p.position = touch.position;  // a new finger has no motion yet
      MovePointer(p, touch.position);
      Press(p);
      continue;
    }
    MovePointer(p, touch.position);
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      // A cancelled touch still sends the up event, but no click.
      if (touch.phase == TouchPhase::Canceled) p.eligibleForClick = false;
      Release(p);
      // A lifted finger no longer hovers over anything.
      HandlePointerExitAndEnter(p, nullptr);
    }
  }
  // A finger is forgotten in the frame it lifts.
  auto lifted = [](const std::unique_ptr<PointerEventData>& p) {
    for (int i = 0; i < Input::touchCount(); ++i) {
      const Touch t = Input::GetTouch(i);
      if (t.fingerId == p->pointerId) return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    }
    // A finger that is no longer reported is dropped as well.
    return true;
  };
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(), lifted), touches_.end());
}

void StandaloneInputModule::Process() {
  if (Input::touchCount() > 0) ProcessTouches();
  else ProcessMouse();
  EventSystem* system = eventSystem();
  if (system && system->currentSelectedGameObject() && Input::GetKeyDown(KeyCode::Return)) {
    BaseEventData data(system);
    // Submit goes to the selected object alone and does not bubble to its ancestors.
    ExecuteEvents::Execute(system->currentSelectedGameObject(), data, &ISubmitHandler::OnSubmit);
  }
}

// Ends hovering and abandons presses without sending up or click events. The mouse pointer's data
// is kept for reuse, while touches are dropped.
void StandaloneInputModule::DeactivateModule() {
  auto leave = [this](PointerEventData& p) {
    HandlePointerExitAndEnter(p, nullptr);
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
  };
  if (mouse_) leave(*mouse_);
  for (auto& t : touches_) leave(*t);
  touches_.clear();
}
