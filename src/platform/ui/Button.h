// A clickable control: raises onClick when a pointer is pressed and released over it (or it
// is submitted while selected), and tints its target graphic for its state. It reacts only
// while interactable, both itself and through every canvas group above it.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/PointerEvents.h"

class Graphic;

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};  // pointer over it, or selected
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // seconds from one state's colour to the next
};

enum class Transition { None, ColorTint };

class Button : public Behaviour,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public ISelectHandler,
               public IDeselectHandler,
               public ISubmitHandler {
 public:
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // the graphic on the button's own object unless set
  Event<> onClick;

  bool IsInteractable() const;
  SelectionState currentSelectionState() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 private:
  Color TargetColor() const;
  void FadeTo(bool instant);

  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
  Color fadeFrom_ = Color::White(), fadeTo_ = Color::White();
  float fadeElapsed_ = 0;
};
