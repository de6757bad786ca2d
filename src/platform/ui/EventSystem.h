// The UI's event dispatcher: keeps the selected object, runs one input module per frame
// (the first enabled BaseInputModule on its own object, so switching modules is enabling one
// and disabling the other), and finds the graphics under a pointer.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerEventData.h"

class BaseInputModule;

class EventSystem : public Behaviour {
 public:
  // The enabled event system (the latest enabled when there are several), or none.
  static EventSystem* current;
  // Turns a pointer position (pixels from the bottom left) into a ray in the scene; set by
  // whoever owns the cameras. Without it, world canvases take no pointer.
  static bool (*screenPointToRay)(Vector2 screenPoint, Vector3& origin, Vector3& direction);

  EventSystem();
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Sends deselect to the old selection and select to the new one; a change asked for from
  // inside one of those handlers is refused.
  void SetSelectedGameObject(GameObject* selected);
  void SetSelectedGameObject(GameObject* selected, BaseEventData& eventData);
  bool alreadySelecting() const { return selecting_; }
  BaseInputModule* currentInputModule() const { return module_.get(); }

  // Every raycast-target graphic under the pointer, topmost first: screen canvases before
  // world canvases, higher sorting order first, nearer first among world canvases, and the
  // later-drawn first within a canvas. Graphics below a group that does not block the pointer
  // are left out. `results` is cleared first.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

 private:
  void UpdateModules();

  Ref<GameObject> selected_;
  Ref<BaseInputModule> module_;
  bool selecting_ = false;
  mutable std::vector<Canvas*> canvases_;
};
