// Reads a finger drag inside one screen area, for touch steering. A plain object made with
// its area; nothing else sets it up.
#pragma once

#include "platform/math/Maths.h"
#include "platform/math/Rect.h"

class TouchScreenVal {
 public:
  explicit TouchScreenVal(const Rect& area) : AreaTouch(area) {}

  Rect AreaTouch;  // pixels, origin bottom left
  Vector2 controllerPositionTemp{0, 0};  // reference point; pixels, y from the top
  Vector2 controllerPositionNext{0, 0};  // latest finger position; pixels, y from the top

  // The drag of the last moved touch inside the area from the reference point (y grows
  // downwards on screen), or zero. With `fixdrag` the reference trails the finger halfway
  // each call, so a finger held still gives a drag that fades to zero.
  Vector2 OnDragDirection(bool fixdrag);
};
