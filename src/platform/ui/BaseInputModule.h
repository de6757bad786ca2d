// Base of the event system's input modules. A module lives on the event system's object;
// the system runs the first enabled one each frame. This base holds what every pointer
// module shares: raycasting a pointer and sending pointer-enter and pointer-exit as the
// pointer moves from object to object.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerEventData.h"

class EventSystem;

class BaseInputModule : public Behaviour {
 public:
  BaseInputModule();

  // Once per frame while this is the event system's active module.
  virtual void Process() = 0;
  virtual void ActivateModule() {}
  // When another module takes over or the system goes away: pointers leave what they are over.
  virtual void DeactivateModule() {}

  EventSystem* eventSystem() const;

 protected:
  static const RaycastResult* FindFirstRaycast(const std::vector<RaycastResult>& results);
  // Raycasts at the pointer's position and stores the topmost hit as its current raycast.
  void RaycastPointer(PointerEventData& pointer);
  // Moves the pointer onto `newEnterTarget` (or off everything with none): exit goes to each
  // object it left, from the deepest up to the first ancestor shared with the new target, then
  // enter to each object it entered, from the new target up to that ancestor.
  void HandlePointerExitAndEnter(PointerEventData& pointer, GameObject* newEnterTarget);
  static GameObject* FindCommonRoot(GameObject* a, GameObject* b);

  std::vector<RaycastResult> raycastResultCache_;
};
