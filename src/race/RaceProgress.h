// A row of check boxes for the rings of a lap. Its set-up clears every tick; it shows no
// progress of its own.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

class Image;

class RaceProgress : public Behaviour {
 public:
  struct Checkbox {
    Ref<Image> box;
    Ref<Image> check;
  };
  std::vector<Checkbox> checkbox;

  void InitialSetup();
  void UpdateProgress() {}

  void Awake() override { InitialSetup(); }
};
