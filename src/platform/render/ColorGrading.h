// A full-screen grade on the camera it sits on: at blend 0 the frame is untouched, at 1 it
// takes the full damage look (desaturated, red, dark at the edges). Enabled flag and blend
// are all the game drives.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

class ColorGrading : public Behaviour {
 public:
  ~ColorGrading() override;
  static const std::vector<ColorGrading*>& All();  // enabled ones, on active objects

  float blendAmount = 0.0f;  // 0 none .. 1 full grade

  void OnEnable() final;
  void OnDisable() final;
};
