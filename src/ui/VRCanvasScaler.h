// Rescales and shifts a UI canvas when a headset is present, decided when first active: a
// page laid out for a screen becomes one that reads at arm's length.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"

class VRCanvasScaler : public Behaviour {
 public:
  Vector3 vrScale{1, 1, 1};      // local scale in headset mode
  Vector3 vrPosOffset{0, 0, 0};  // added to the local position in headset mode

  void Start() override;
};
