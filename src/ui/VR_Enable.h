// Shows its object only with a headset, or only without one, decided when first active:
// the headset-only and desktop-only parts of the menus.
#pragma once

#include "platform/core/Behaviour.h"

class VR_Enable : public Behaviour {
 public:
  bool enableWithVR = true;  // shown with a headset (true) or without one (false)

  void Start() override;
};
