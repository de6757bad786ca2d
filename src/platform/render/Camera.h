// A view into the world. Cameras draw in order of `depth` (lowest first); the main camera is
// the first enabled one tagged "MainCamera". A camera looks along its object's forward (+z).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
 public:
  ~Camera() override;
  static Camera* main();
  static const std::vector<Camera*>& allCameras();  // enabled ones, on active objects

  float fieldOfView = 60.0f;     // vertical, degrees
  float nearClipPlane = 0.3f;    // metres
  float farClipPlane = 1000.0f;  // metres
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // SolidColor clears to this
  float depth = 0.0f;
  uint32_t cullingMask = 0xffffffffu;  // layers drawn: bit n for layer n

  // Eye space as GL wants it (looking down -z): the world flipped into a right-handed view.
  // `eyeOffset` shifts the eye along the camera's right, for stereo.
  Matrix4 worldToCameraMatrix(float eyeOffset = 0.0f) const;
  Matrix4 projectionMatrix(float aspect) const;
  // A world point to pixels (origin bottom left, z = distance along the view); z < 0 is
  // behind the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // The ray from the eye through a pixel (origin bottom left) of the view.
  void ScreenPointToRay(Vector2 pixel, Vector3& origin, Vector3& direction) const;

  void OnEnable() final;
  void OnDisable() final;
};
