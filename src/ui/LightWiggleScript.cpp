#include "ui/LightWiggleScript.h"

#include <cmath>
#include <numbers>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void LightWiggleScript::Update() {
  // Each frame adds the change of the sine over the frame; summed, the object follows the
  // sine itself. Worked in double: the clock grows large over a long session.
  const double w = 2.0 * std::numbers::pi * static_cast<double>(frequency);
  const double t = Time::timeAsDouble;
  const double dt = static_cast<double>(Time::deltaTime);
  const float step = amplitude * static_cast<float>(std::sin(w * t) - std::sin(w * (t - dt)));
  Transform& tr = transform();
  tr.SetPosition(tr.position() + tr.right() * step);
}
