// A panel: one opacity and two flags shared by everything below its object. Nested groups
// multiply their alphas and AND their flags, unless a group ignores the groups above it.
// A group with alpha 0 draws nothing but still takes the pointer while it blocks it; a
// group that does not block lets the pointer through to what lies under it; a group that is
// not interactable still blocks the pointer, but its buttons do not react.
#pragma once

#include "platform/core/Behaviour.h"

class CanvasGroup : public Behaviour {
 public:
  CanvasGroup() : Behaviour(ComponentFamily::CanvasGroup) {}
  float alpha = 1;  // 0..1, multiplies every colour drawn below
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Whether the enabled groups on `go` and above it let its controls react.
  static bool InteractableAt(const GameObject& go);
};
