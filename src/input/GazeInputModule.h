// The headset's pointer: the centre of the view. Each frame it raycasts the UI at the eye
// texture's centre pixel and sends pointer-exit and pointer-enter as the gaze moves from
// element to element. It never clicks: the buttons turn a resting gaze into a click.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/BaseInputModule.h"

class GazeInputModule : public BaseInputModule {
 public:
  enum class Mode : int32_t { Click = 0, Gaze = 1 };

  Mode mode = Mode::Gaze;  // both styles behave the same here
  RaycastResult CurrentRaycast;  // topmost element under the view centre in the last frame
  std::unique_ptr<PointerEventData> pointerEventData;  // made on first use

  void Process() override;
  // Another module takes over: the gaze leaves whatever it was on.
  void DeactivateModule() override;

  void HandleLook();
};
