/*
 * Points a pointer event at the middle of the eye texture, raycasts the UI there and passes the
 * topmost hit to the enter and exit handling. Process runs this once per call, and
 * DeactivateModule ends the hover and clears the published hit.
 */
#include "input/GazeInputModule.h"

#include "platform/ui/EventSystem.h"
#include "platform/xr/VrRuntime.h"

void GazeInputModule::Process() { HandleLook(); }

void GazeInputModule::HandleLook() {
  EventSystem* system = eventSystem();
  if (!pointerEventData) pointerEventData = std::make_unique<PointerEventData>(system);
  PointerEventData& p = *pointerEventData;
  const VrRuntime& vr = VrRuntime::Current();
  p.position = {static_cast<float>(vr.eyeTextureWidth() / 2), static_cast<float>(vr.eyeTextureHeight() / 2)};
  p.delta = {0, 0};
  // The cache is emptied and refilled every frame: nothing of the last frame's hits survives.
  if (system) system->RaycastAll(p, raycastResultCache_);
  else raycastResultCache_.clear();
  // The hit is copied out of the cache before the cache is cleared below, since first points into
  // it.
  const RaycastResult* first = FindFirstRaycast(raycastResultCache_);
  CurrentRaycast = first ? *first : RaycastResult{};
  p.pointerCurrentRaycast = CurrentRaycast;
  raycastResultCache_.clear();
  HandlePointerExitAndEnter(p, CurrentRaycast.gameObject.get());
}

void GazeInputModule::DeactivateModule() {
  if (pointerEventData) HandlePointerExitAndEnter(*pointerEventData, nullptr);
  CurrentRaycast = RaycastResult{};
}
