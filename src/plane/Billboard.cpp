/*
 * Takes the camera once in Start, then uses only its rotation to turn the marker each LateUpdate.
 */
#include "plane/Billboard.h"

#include "platform/render/Camera.h"

void Billboard::Start() { m_Camera = Camera::main(); }

void Billboard::LateUpdate() {
  Camera* cam = m_Camera.get();
  if (!cam) return;
  const Quaternion q = cam->transform().rotation();
  transform().LookAt(transform().position() + q * Vec3::up, q * Vec3::back);
}
