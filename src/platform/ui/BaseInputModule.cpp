/*
 * Moves a pointer between objects and tells them so. RaycastPointer records what lies under the
 * pointer; HandlePointerExitAndEnter then compares a target with pointerEnter and sends exits and
 * enters along the two parent chains. The pointer's hovered list holds the objects entered and not
 * yet left.
 */
#include "platform/ui/BaseInputModule.h"

#include <algorithm>

#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEvents.h"

namespace {
GameObject* ParentOf(GameObject* go) {
  Transform* p = go->transform().parent();
  return p ? p->gameObject() : nullptr;
}
}  // namespace

BaseInputModule::BaseInputModule() { raycastResultCache_.reserve(32); }

EventSystem* BaseInputModule::eventSystem() const { return GetComponent<EventSystem>(); }

const RaycastResult* BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results) {
  for (const RaycastResult& r : results)
    if (r.isValid()) return &r;
  return nullptr;
}

void BaseInputModule::RaycastPointer(PointerEventData& pointer) {
  if (EventSystem* system = eventSystem()) system->RaycastAll(pointer, raycastResultCache_);
  else raycastResultCache_.clear();
  const RaycastResult* first = FindFirstRaycast(raycastResultCache_);
  pointer.pointerCurrentRaycast = first ? *first : RaycastResult{};
  // Emptied after the hit is copied, so no results linger between raycasts; the vector keeps its
  // capacity for the next one.
  raycastResultCache_.clear();
}

GameObject* BaseInputModule::FindCommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (GameObject* x = a; x; x = ParentOf(x))
    for (GameObject* y = b; y; y = ParentOf(y))
      if (x == y) return x;
  return nullptr;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& pointer, GameObject* newEnterTarget) {
  GameObject* entered = pointer.pointerEnter.get();
  // Off everything (or onto something while the last target has gone): leave all that was entered.
  if (!newEnterTarget || !entered) {
    // The recorded list is used here because the parent chain cannot be followed once the entered
    // object is gone.
    for (size_t i = 0; i < pointer.hovered.size(); ++i)
      ExecuteEvents::Execute(pointer.hovered[i].get(), pointer, &IPointerExitHandler::OnPointerExit);
    pointer.hovered.clear();
    if (!newEnterTarget) {
      pointer.pointerEnter = nullptr;
      return;
    }
  }
  if (entered == newEnterTarget) return;

  // Moving from A/B/C to A/D shares A: C and B get exit, D gets enter, A gets neither. With
  // nothing entered before, the shared root is null and the whole new chain is entered.
  GameObject* common = FindCommonRoot(entered, newEnterTarget);
  if (entered) {
    for (GameObject* t = entered; t && t != common; t = ParentOf(t)) {
      ExecuteEvents::Execute(t, pointer, &IPointerExitHandler::OnPointerExit);
      auto& h = pointer.hovered;
      // References whose object has gone are dropped in the same pass.
      h.erase(std::remove_if(h.begin(), h.end(), [t](const Ref<GameObject>& r) { return r.get() == t || !r; }), h.end());
    }
  }
  pointer.pointerEnter = newEnterTarget;
  for (GameObject* t = newEnterTarget; t && t != common; t = ParentOf(t)) {
    ExecuteEvents::Execute(t, pointer, &IPointerEnterHandler::OnPointerEnter);
    pointer.hovered.push_back(t);
  }
}
