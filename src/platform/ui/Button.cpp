/*
 * Turns pointer, selection and submit events into clicks and a tint. The handlers only set flags
 * and call FadeTo, which derives the wanted colour from those flags and from interactability, then
 * starts a fade. Update repeats that check each frame and moves the running fade forward.
 */
#include "platform/ui/Button.h"

#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

bool Button::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(*gameObject()); }

// The order matters: disabled hides everything else, and pressed needs the pointer still inside.
// Dragging off a held button shows normal, or highlighted if selected, and coming back shows
// pressed again.
Button::SelectionState Button::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (pointerInside_ || selected_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Button::TargetColor() const {
  Color c;
  switch (currentSelectionState()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  const float m = colors.colorMultiplier;
  return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Button::FadeTo(bool instant) {
  Graphic* g = targetGraphic.get();
  if (!g || transition != Transition::ColorTint) return;
  const Color want = TargetColor();
  if (instant || colors.fadeDuration <= 0) {
    g->tint = fadeFrom_ = fadeTo_ = want;
    // A full elapsed time marks the fade as finished, so Update leaves the tint alone.
    fadeElapsed_ = colors.fadeDuration;
    return;
  }
  // Update calls this every frame; without this test the fade would restart each time and never
  // finish.
  if (want == fadeTo_) return;
  // Starting from the tint on screen keeps an interrupted fade from jumping.
  fadeFrom_ = g->tint;
  fadeTo_ = want;
  fadeElapsed_ = 0;
}

void Button::Awake() {
  RectTransform::Of(*gameObject());
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnEnable() { FadeTo(true); }

void Button::OnDisable() {
  pointerInside_ = pointerDown_ = selected_ = false;
  FadeTo(true);  // back to the normal colour at once
}

void Button::Update() {
  // Group flags can change at any time without telling the button: follow them here.
  FadeTo(false);
  Graphic* g = targetGraphic.get();
  if (!g || transition != Transition::ColorTint || fadeElapsed_ >= colors.fadeDuration) return;
  // With a fadeDuration of 0.1 and frames of 0.05 s, the tint is halfway after one frame and there
  // after two.
  fadeElapsed_ += Time::deltaTime;
  g->tint = Color::Lerp(fadeFrom_, fadeTo_, fadeElapsed_ / colors.fadeDuration);
}

void Button::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  FadeTo(false);
}

void Button::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  FadeTo(false);
}

void Button::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  pointerDown_ = true;
  FadeTo(false);
}

// Interactability is not asked here, so a button disabled while held still clears its pressed
// flag.
void Button::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  pointerDown_ = false;
  FadeTo(false);
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnSelect(BaseEventData&) {
  selected_ = true;
  FadeTo(false);
}

void Button::OnDeselect(BaseEventData&) {
  selected_ = false;
  FadeTo(false);
}

void Button::OnSubmit(BaseEventData&) {
  if (IsInteractable()) onClick.Invoke();
}
