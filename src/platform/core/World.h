// Owns every game object and component, runs their life cycle and the deferred destroys.
// One world is current at a time (the engine's); objects are created into it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Coroutine.h"

class Behaviour;
class GameObject;
class Object;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent();

  GameObject* CreateObject(std::string name);

  // While held, new objects and components wait for ReleaseActivation before their Awake and
  // OnEnable run, so that builders can set authored values first. Holds nest; a release
  // without a hold is a fault (asserted) that a release build ignores. ActivationHold pairs
  // them for a scope.
  void HoldActivation();
  void ReleaseActivation();
  bool activationHeld() const { return hold_ > 0; }

  void RequestDestroy(Object* target);
  // Destroys what was requested this frame: OnDisable, OnDestroy, then the weak references
  // read none and the memory is freed.
  void FlushDestroys();
  // Destroys every object that is not persistent and not a template prototype, at once.
  void DestroySceneObjects();
  void DestroyEverything();

  // Hook dispatch, in creation order, to the components whose class overrides the hook.
  // Components added while a hook runs wait for the next.
  void RunFixedUpdate();
  void RunPendingStarts();
  void RunUpdate();
  void RunLateUpdate();
  void RunOnGUI();
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationQuit();

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // Changes whenever an object is made or freed: lets a cache of objects know it is stale.
  unsigned long long objectsVersion() const { return objectsVersion_; }
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
  Scheduler& scheduler() { return scheduler_; }

  // Life-cycle entry points used by GameObject and Behaviour.
  void OnComponentAdded(Behaviour* b);
  void Refresh(Behaviour* b, bool objectDeactivated);
  void MakePrototype(GameObject* root);
  // Its enabled, started or idle state changed: the per-frame walks take it up or pass it by.
  void UpdateReadinessChanged(Behaviour* b);

 private:
  void EnsureStarted(Behaviour* b);
  void FixedUpdateWithStarts(size_t from, size_t end);
  void Compact();
  void RebuildReady();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;
  // The overriders of each per-frame hook, subsequences of behaviours_.
  std::vector<Behaviour*> fixedUpdaters_;
  std::vector<Behaviour*> updaters_;
  std::vector<Behaviour*> lateUpdaters_;
  std::vector<Behaviour*> guiDrawers_;
  // Bit i is set while the hook is due on list[i]: enabled and started (and for Update, not
  // idle). Most overriders in a battle are parked or idle, and the walks pass them by 64 at
  // a time.
  std::vector<uint64_t> updateReady_;
  std::vector<uint64_t> lateReady_;
  std::vector<uint64_t> guiReady_;
  std::vector<Behaviour*> pendingStart_;
  std::vector<GameObject*> heldObjects_;
  std::vector<Behaviour*> heldComponents_;
  std::vector<Object*> destroyQueue_;
  std::vector<Behaviour*> scratch_;
  // FlushDestroys' working sets, kept between calls so a flush does not allocate.
  std::vector<Object*> flushBatch_;
  std::vector<GameObject*> flushObjects_;
  std::vector<Behaviour*> flushComponents_;
  std::vector<GameObject*> flushSubtree_;
  std::unordered_set<const Object*> flushSeen_;
  std::vector<GameObject*> requestSubtree_;
  bool flushing_ = false;
  Scheduler scheduler_;
  unsigned long long nextSerial_ = 0;
  unsigned long long objectsVersion_ = 0;
  int hold_ = 0;
  bool needsCompact_ = false;
  // Set when a component not yet started is enabled: until the pending Starts run, the fixed
  // step walks every component so that each gets its Start in creation order.
  bool startWaiting_ = false;
  World* previous_ = nullptr;
};

// Holds the world's activation for its scope: released on every way out, once.
class ActivationHold {
 public:
  explicit ActivationHold(World& world) : world_(world) { world_.HoldActivation(); }
  ~ActivationHold() { world_.ReleaseActivation(); }
  ActivationHold(const ActivationHold&) = delete;
  ActivationHold& operator=(const ActivationHold&) = delete;

 private:
  World& world_;
};
