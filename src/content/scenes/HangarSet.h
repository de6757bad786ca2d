// The hangar set of the main menu: a hall lit by fluorescent tubes and high windows, with a
// display stand that turns slowly and carries the plane the hangar page shows. Built inactive
// beside the menu's sky; the menu swaps the two when the hangar opens and closes.
#pragma once

#include "platform/math/Maths.h"

class GameObject;
class HangarPlane;

struct HangarSet {
  GameObject* root = nullptr;   // "HangarScene", built inactive
  HangarPlane* stand = nullptr;  // the plane on the stand, painted by the hangar page
};

// The hall is placed so that a viewer at `eye`, facing `yawDegrees` about the vertical and
// looking down a little, sees the stand in the middle of the view from a gallery above the
// floor. The tubes are named "Fluorescent Tube <n>", each with its light on a child "Tube Light".
HangarSet BuildHangarSet(const Vector3& eye, float yawDegrees);

// The set's pictures, and the "HangarSet" look-around scene: the hall seen from the menu's
// viewpoint with every catalogue model on the stand in turn.
void RegisterHangarSet();
