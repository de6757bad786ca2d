// Turns the main menu's camera with the headset's tracking, inside its rig, so that the
// world-space pages stay where they are while the player looks around them. Does nothing
// without a headset.
#pragma once

#include "platform/core/Behaviour.h"

class MenuHeadView : public Behaviour {
 public:
  void LateUpdate() override;
};
