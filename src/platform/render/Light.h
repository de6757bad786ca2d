// A light: directional (the sun, shining along its object's forward) or a point light that
// fades to nothing at `range`. The renderer lights with the brightest directional light and
// the four nearest point lights.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

enum class LightType { Directional, Point };

class Light : public Behaviour {
 public:
  ~Light() override;
  static const std::vector<Light*>& All();  // enabled ones, on active objects

  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;  // metres, point lights only

  void OnEnable() final;
  void OnDisable() final;
};
