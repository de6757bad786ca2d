/*
 * Turns a raycast per frame into paired Out and Over calls. Update picks the item under the view's
 * centre and MoveTo compares it with the one held, so events arise only on a change.
 */
#include "input/VREyeRaycaster.h"

#include "game/GameManager.h"
#include "input/VRInteractiveItem.h"
#include "platform/ui/EventSystem.h"
#include "platform/xr/VrRuntime.h"

void VREyeRaycaster::MoveTo(VRInteractiveItem* item) {
  if (item == current_.get()) return;
  VRInteractiveItem* previous = current_.get();
  // Stored before the events, so their listeners already read the new item from
  // CurrentInteractable.
  current_ = item;
  if (previous) previous->Out();
  if (item) item->Over();
}

void VREyeRaycaster::Update() {
  const GameManager* gm = GameManager::gm_instance;
  EventSystem* system = EventSystem::current;
  if ((gm && !gm->useGazeInput) || !system) {
    MoveTo(nullptr);
    return;
  }
  if (!probe_) {
    probe_ = std::make_unique<PointerEventData>(system);
    hits_.reserve(32);
  }
  probe_->eventSystem = system;
  const VrRuntime& vr = VrRuntime::Current();
  // Whole-number halves: a 1440 by 1600 texture gives (720, 800).
  probe_->position = {static_cast<float>(vr.eyeTextureWidth() / 2), static_cast<float>(vr.eyeTextureHeight() / 2)};
  system->RaycastAll(*probe_, hits_);
  GameObject* hit = nullptr;
  for (const RaycastResult& r : hits_)
    if (r.isValid()) {
      hit = r.gameObject.get();
      break;
    }
  hits_.clear();
  MoveTo(hit ? hit->GetComponentInParent<VRInteractiveItem>() : nullptr);
}

void VREyeRaycaster::OnDisable() { MoveTo(nullptr); }
