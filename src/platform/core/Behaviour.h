// Base of every component. The engine calls the hooks below; a component that is disabled or
// whose object is inactive in the hierarchy receives no per-frame hooks.
//
// Order within one frame: FixedUpdate (and the physics step with its contact and trigger
// callbacks) as many times as the fixed step allows, pending Start calls, Update, routines,
// tweens, LateUpdate, render, OnGUI, then destroys and a requested scene load.
#pragma once

#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class Collider;
struct Collision;

class Behaviour : public Object {
 public:
  Behaviour() = default;
  ~Behaviour() override;

  ComponentFamily family() const { return family_; }

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const { return gameObject_->transform(); }
  const std::string& tag() const { return gameObject_->tag; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, awake and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return onEnabled_; }

  template <class T>
  T* GetComponent() const {
    return gameObject_->GetComponent<T>();
  }
  template <class T>
  T* GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
  }

  // Runs the routine at once up to its first wait; it then resumes between Update and
  // LateUpdate. Refused (returns 0) when this component's object is inactive. Routines stop
  // when the object is deactivated or destroyed, or with StopAllCoroutines.
  CoroutineId StartCoroutine(Routine routine);
  void StopCoroutine(CoroutineId id);
  void StopAllCoroutines();

  // Hooks, in the order the engine may call them over a component's life.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 protected:
  explicit Behaviour(ComponentFamily family) : family_(family) {}
  // A component with nothing to do each frame (an idle effect) sets this and the engine skips
  // its Update until it clears it again; it must clear it itself whenever work comes back.
  void SetUpdateIdle(bool idle);

 private:
  friend class World;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  unsigned long long serial_ = 0;  // creation order, kept by the world
  unsigned hooks_ = 0;             // kHook* bits of the per-frame hooks the class overrides
  ComponentFamily family_ = ComponentFamily::Other;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnabled_ = false;    // OnEnable called and not yet matched by OnDisable
  bool startQueued_ = false;  // waiting in the world's pending-Start list
  bool held_ = false;         // created under an activation hold, not yet released
  bool updateIdle_ = false;   // skipped by the Update walk, see SetUpdateIdle
  // Its places in the world's Update, LateUpdate and OnGUI lists, for the hooks it overrides.
  size_t updateSlot_ = 0;
  size_t lateSlot_ = 0;
  size_t guiSlot_ = 0;
};
