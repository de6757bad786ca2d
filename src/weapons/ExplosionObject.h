// A one-shot scatter of debris: when it first becomes active it plays one of its sounds and
// throws `Num` copies of its debris template around its position.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"

class AudioClip;
class Template;

class ExplosionObject : public Behaviour {
 public:
  Vector3 Force{0, 0, 0};  // per-axis bound of the random push given to each piece
  const ::Template* Template = nullptr;  // one debris piece
  int Num = 0;             // pieces
  int Scale = 20;          // local scale of each piece (the top, excluded, with RandomScale)
  std::vector<std::shared_ptr<AudioClip>> Sounds;  // one picked at random
  float LifeTimeObject = 2;  // carried, not applied: the debris stays for the scene
  bool RandomScale = false;
  Transform* myTrans = nullptr;

  void Start() override;
};
