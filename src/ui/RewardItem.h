// One counter line of a reward display: a number followed by a name (" Coins"), hidden when
// the number is not positive.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

class Text;

class RewardItem : public Behaviour {
 public:
  Ref<GameObject> container;  // shown or hidden as a whole
  Ref<Text> text;

  void UpdateDisplay(int value, const std::string& name);
};
