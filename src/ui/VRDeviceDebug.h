// A check light for the headset: colours the picture on its object white when the VR runtime
// reports a headset, red otherwise. Asks the runtime itself, not the game manager.
#pragma once

#include "platform/core/Behaviour.h"

class VRDeviceDebug : public Behaviour {
 public:
  void Awake() override;
};
