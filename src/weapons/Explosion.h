// A one-shot blast: when it first becomes active it plays one of its sounds and pushes every
// body inside its radius.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"

class AudioClip;

class Explosion : public Behaviour {
 public:
  int Force = 0;
  int Radius = 0;
  std::vector<std::shared_ptr<AudioClip>> Sounds;  // one picked at random
  Transform* myTrans = nullptr;

  void Start() override;
};
