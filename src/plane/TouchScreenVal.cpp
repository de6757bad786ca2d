/*
 * Turns touches inside the area into a drag vector measured from a reference point kept between
 * calls.
 */
#include "plane/TouchScreenVal.h"

#include "platform/input/Input.h"
#include "platform/window/Screen.h"

Vector2 TouchScreenVal::OnDragDirection(bool fixdrag) {
  Vector2 result{0, 0};
  const int count = Input::touchCount();
  for (int i = 0; i < count; ++i) {
    const Touch touch = Input::GetTouch(i);
    const Vector2 p = touch.position;
    if (p.x < AreaTouch.xMin() || p.x > AreaTouch.xMax() || p.y < AreaTouch.yMin() || p.y > AreaTouch.yMax()) continue;
    controllerPositionNext = {p.x, static_cast<float>(Screen::height) - p.y};
    if (touch.phase == TouchPhase::Began) {
      controllerPositionTemp = controllerPositionNext;
      continue;
    }
    result = controllerPositionNext - controllerPositionTemp;
    // A finger that moves 40 pixels and then holds still reports 40, 20, 10 on successive calls.
    if (fixdrag) controllerPositionTemp += (controllerPositionNext - controllerPositionTemp) * 0.5f;
  }
  return result;
}
