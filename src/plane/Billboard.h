// Keeps a flat marker, modelled lying in its local x-z plane, facing the main camera: its
// forward axis along the camera's up and its up axis towards the viewer.
#pragma once

#include "platform/core/Behaviour.h"

class Camera;

class Billboard : public Behaviour {
 public:
  Ref<Camera> m_Camera;  // the main camera, taken when first active

  void Start() override;
  void LateUpdate() override;
};
