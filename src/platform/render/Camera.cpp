/*
 * Keeps enabled cameras in a shared registry and converts between world points and screen pixels.
 * WorldToScreenPoint chains the view and projection matrices, while ScreenPointToRay works from
 * the field of view and rotation directly. No matrix is cached, so changed settings count from the
 * next call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RendererRegistry.h"
#include "platform/window/Screen.h"

Camera::~Camera() { RendererRegistry<Camera>::Remove(this); }

void Camera::OnEnable() { RendererRegistry<Camera>::Add(this); }
void Camera::OnDisable() { RendererRegistry<Camera>::Remove(this); }

const std::vector<Camera*>& Camera::allCameras() { return RendererRegistry<Camera>::All(); }

Camera* Camera::main() {
  for (Camera* c : allCameras())
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

Matrix4 Camera::worldToCameraMatrix(float eyeOffset) const {
  Vector3 eye = transform().position() + transform().right() * eyeOffset;
  // Scale is left out, so scaling the object does not distort the view. A point 5 units ahead ends
  // up at z = -5 after the flip below.
  Matrix4 world = glm::translate(Matrix4(1.0f), eye) * glm::mat4_cast(transform().rotation());
  return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(world);
}

Matrix4 Camera::projectionMatrix(float aspect) const {
  float fov = Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad;
  float n = std::max(nearClipPlane, 1e-3f);
  // The projection divides by far minus near, so far is pushed beyond near.
  float f = std::max(farClipPlane, n + 1e-3f);
  return glm::perspective(fov, aspect > 0 ? aspect : 1.0f, n, f);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  Vector4 eye = worldToCameraMatrix() * Vector4(world, 1.0f);
  Vector4 clip = projectionMatrix(h > 0 ? w / h : 1.0f) * eye;
  // The point is level with the eye, where the perspective divide has no usable result.
  if (std::abs(clip.w) < 1e-6f) return {0, 0, -eye.z};
  return {(clip.x / clip.w * 0.5f + 0.5f) * w, (clip.y / clip.w * 0.5f + 0.5f) * h, -eye.z};
}

void Camera::ScreenPointToRay(Vector2 pixel, Vector3& origin, Vector3& direction) const {
  float w = static_cast<float>(std::max(Screen::width, 1)), h = static_cast<float>(std::max(Screen::height, 1));
  float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // For 60 degrees and 800 x 600, pixel (800, 300) gives about (0.77, 0, 1).
  Vector3 local{(2.0f * pixel.x / w - 1.0f) * tanHalf * (w / h), (2.0f * pixel.y / h - 1.0f) * tanHalf, 1.0f};
  origin = transform().position();
  direction = Vec3::Normalized(transform().rotation() * local);
}
