// What the event system hands to UI handlers: the event's origin, and for pointer events the
// pointer's position, motion and the objects it is over and pressing.
#pragma once

#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Maths.h"

class Canvas;
class EventSystem;
class GameObject;
class Graphic;

// One graphic under a pointer.
struct RaycastResult {
  Ref<GameObject> gameObject;
  const Graphic* graphic = nullptr;  // valid during the frame of the raycast
  const Canvas* canvas = nullptr;
  bool screenSpace = true;
  int sortingOrder = 0;
  int canvasIndex = 0;  // position of the canvas in drawing order
  int depth = 0;        // drawing index within the canvas
  float distance = 0;   // world canvases: along the pointer's ray
  Vector2 screenPosition{0, 0};
  Vector3 worldPosition{0, 0, 0};
  bool isValid() const { return gameObject.get() != nullptr; }
};

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* system) : eventSystem(system) {}
  virtual ~BaseEventData() = default;
  EventSystem* eventSystem;
  bool used = false;  // a handler may mark the event as dealt with
};

enum class PointerButton { Left, Right, Middle };

class PointerEventData : public BaseEventData {
 public:
  explicit PointerEventData(EventSystem* system) : BaseEventData(system) { hovered.reserve(8); }

  int pointerId = -1;  // -1 the mouse, else a touch's finger id
  PointerButton button = PointerButton::Left;
  Vector2 position{0, 0};  // pixels, origin at the bottom left of the view
  Vector2 delta{0, 0};     // since the previous frame
  Vector2 pressPosition{0, 0};
  RaycastResult pointerCurrentRaycast;  // topmost graphic under the pointer this frame
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // the object entered last (the raycast's hit)
  Ref<GameObject> pointerPress;     // the handler that took the press
  Ref<GameObject> rawPointerPress;  // the hit at the press, handler or not
  std::vector<Ref<GameObject>> hovered;  // every object between pointerEnter and its root that was entered
  bool eligibleForClick = false;
};
