// Layout of a UI element inside its parent's rectangle: anchors, pivot, offset and size.
// The object's Transform adds to the layout rather than being replaced by it: its local
// position (x, y) moves the pivot by that many canvas units, and its local scale and its
// rotation about Z apply about the pivot, so tweens of scale and position move UI elements
// the way they move scene objects.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Rect.h"

class Canvas;

// Where an element sits: its size, its pivot, and the map from its own space (origin at the
// pivot, canvas units, y up) to its canvas's space.
struct UiPlacement {
  Vector2 size{0, 0};
  Vector2 pivot{0.5f, 0.5f};
  glm::mat3 toCanvas{1.0f};
};

class RectTransform : public Behaviour {
 public:
  RectTransform() : Behaviour(ComponentFamily::RectTransform) {}
  Vector2 anchorMin{0.5f, 0.5f};   // fractions of the parent's rectangle, (0, 0) bottom left
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};       // fraction of this rectangle that stays put when it resizes
  Vector2 anchoredPosition{0, 0};  // pivot from the anchor reference point, canvas units
  Vector2 sizeDelta{100, 100};     // size beyond the anchor box, canvas units

  // The object's RectTransform, added when missing.
  static RectTransform& Of(GameObject& go);

  // Anchors on the parent's corners with the given margins: fills the parent when all are 0.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Fixed size at one anchor point of the parent (pivot on the same point), offset from it.
  void Place(const Vector2& anchor, const Vector2& size, const Vector2& offset = {0, 0});

  // The rectangle in this element's own space: the pivot is the origin.
  Rect rect() const;
  // Bounds in the canvas's space: for a screen canvas, canvas units from the bottom left of
  // the view (pixels divided by the canvas's scale factor).
  Rect canvasRect() const;
  glm::mat3 localToCanvas() const;
  // Corners counter-clockwise from the bottom left, as drawn: pixels from the bottom left of
  // the view for screen canvases, world units for world canvases.
  void GetWorldCorners(Vector3 (&corners)[4]) const;
  // The canvas this element is laid out on (the topmost canvas above it), or none.
  Canvas* canvas() const;

  // One layout step: this element inside a parent placed at `parent`.
  UiPlacement PlaceIn(const UiPlacement& parent) const;
  // The full layout from the canvas down to the given object, which need not have a
  // RectTransform (it then takes its parent's placement).
  static UiPlacement Resolve(const GameObject& go);
};
