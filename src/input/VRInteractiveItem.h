// Something the player can look at: raises OnOver when the gaze comes onto it and OnOut when
// it leaves. The eye raycaster decides what is looked at.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

class VRInteractiveItem : public Behaviour {
 public:
  Event<> OnOver;
  Event<> OnOut;

  bool IsOver() const { return isOver_; }
  void Over();
  void Out();

 private:
  bool isOver_ = false;
};
