// The source of gaze-over and gaze-out: each frame, while gaze input is on, finds the UI
// element at the centre of the headset view (the eye texture's centre pixel, raycast through
// the current event system) and moves the gaze from the interactive item it was on to the
// one on that element or its nearest ancestor.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerEventData.h"

class VRInteractiveItem;

class VREyeRaycaster : public Behaviour {
 public:
  VRInteractiveItem* CurrentInteractable() const { return current_.get(); }

  void Update() override;
  void OnDisable() override;

 private:
  void MoveTo(VRInteractiveItem* item);

  Ref<VRInteractiveItem> current_;
  std::unique_ptr<PointerEventData> probe_;
  std::vector<RaycastResult> hits_;
};
