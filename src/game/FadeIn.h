// Fades one colour property of a renderer's material to `endColor`, after a delay, when it
// first becomes active.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

class MeshRenderer;

class FadeIn : public Behaviour {
 public:
  float delay = 0;     // seconds before the fade starts
  float duration = 1;  // seconds the fade takes
  std::string matString = "_Color";  // the colour property faded
  MeshRenderer* rend = nullptr;      // whose own material is faded
  Color startColor = Color::Clear();  // the colour the material is authored with
  Color endColor = Color::White();

  Routine Fade();

  void Start() override;
};
