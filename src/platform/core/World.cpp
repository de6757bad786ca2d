/*
 * Owns the game objects and drives their components' hooks from Awake to OnDestroy. Refresh brings
 * a component's Awake, OnEnable and OnDisable into line with its object's state, and the Run
 * methods walk the lists of components that have a given hook. Ready bits, kept by
 * UpdateReadinessChanged, let Update, LateUpdate and OnGUI skip components that are disabled or
 * not yet started. Destruction goes in steps: RequestDestroy marks and queues, FlushDestroys runs
 * the last hooks and ends lifelines, and Compact frees the memory. Hooks may add components during
 * a walk, so the walks go by index.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace {
// The newest world; each remembers the one before it, so worlds must be destroyed in reverse order
// of creation.
World* g_current = nullptr;

bool Gone(const Object* o) { return !o->lifeline()->alive; }

// Adds b to a hook's list and makes room for its bit; returns its slot.
size_t Enlist(std::vector<Behaviour*>& list, std::vector<uint64_t>& bits, Behaviour* b) {
  list.push_back(b);
  if (bits.size() * 64 < list.size()) bits.push_back(0);
  return list.size() - 1;
}

void SetReady(std::vector<uint64_t>& bits, const std::vector<Behaviour*>& list, size_t slot, const Behaviour* b,
              bool ready) {
  if (slot >= list.size() || list[slot] != b) return;  // not on this list (or another world's)
  const uint64_t bit = uint64_t{1} << (slot % 64);
  if (ready) bits[slot / 64] |= bit;
  else bits[slot / 64] &= ~bit;
}

// Calls `hook` on every ready member in list order. Each word is read again after every call:
// a hook may make a later member ready or not. Members added during the walk wait for the next.
template <class Hook>
void WalkReady(const std::vector<Behaviour*>& list, const std::vector<uint64_t>& bits, Hook hook) {
  const size_t n = list.size();
  const size_t words = (n + 63) / 64;
  for (size_t k = 0; k < words; ++k) {
    // Masks out members at or before the last one called, so one made ready behind the walk waits
    // for the next walk.
    uint64_t ahead = ~uint64_t{0};
    while (const uint64_t ready = bits[k] & ahead) {
      const int bit = std::countr_zero(ready);
      // After bit 5 the mask keeps 6 to 63. Bit 63 needs its own case, since shifting a 64-bit
      // value by 64 is undefined.
      ahead = bit == 63 ? 0 : ~uint64_t{0} << (bit + 1);
      const size_t i = k * 64 + static_cast<size_t>(bit);
      if (i >= n) break;
      hook(list[i]);
    }
  }
}

void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* child : go->transform().children()) CollectSubtree(child->gameObject(), out);
}
}  // namespace

World::World() : previous_(g_current) {
  g_current = this;
  behaviours_.reserve(4096);
  for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_, &guiDrawers_}) list->reserve(1024);
  for (auto* bits : {&updateReady_, &lateReady_, &guiReady_}) bits->reserve(1024 / 64);
  pendingStart_.reserve(1024);
  destroyQueue_.reserve(256);
  scratch_.reserve(1024);
}

World::~World() {
  // Runs while this world is still current, so that OnDisable and OnDestroy can use Current.
  DestroyEverything();
  g_current = previous_;
}

World& World::Current() {
  assert(g_current && "no world: create an Engine (or World) before creating objects");
  return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

GameObject* World::CreateObject(std::string name) {
  ++objectsVersion_;
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
  return objects_.back().get();
}

void World::HoldActivation() { ++hold_; }

void World::ReleaseActivation() {
  assert(hold_ > 0 && "ReleaseActivation without HoldActivation");
  if (hold_ <= 0) return;  // unmatched: the count stays at zero and nothing is held
  // Holds nest, and only the outermost release wakes anything.
  if (--hold_ > 0) return;
  // Awake may build under a hold of its own, which fills heldComponents_ afresh.
  std::vector<Behaviour*> released;
  released.swap(heldComponents_);
  // All are freed before the first Awake, because Refresh ignores a held component and one Awake
  // may activate another's object.
  for (Behaviour* b : released) b->held_ = false;
  for (Behaviour* b : released)
    if (!Gone(b)) Refresh(b, false);
  released.clear();
  if (heldComponents_.empty()) heldComponents_.swap(released);  // keep the capacity
}

void World::OnComponentAdded(Behaviour* b) {
  // Serials rise in list order, which RunFixedUpdate's binary search relies on.
  b->serial_ = nextSerial_++;
  behaviours_.push_back(b);
  if (b->hooks_ & kHookFixedUpdate) fixedUpdaters_.push_back(b);
  if (b->hooks_ & kHookUpdate) b->updateSlot_ = Enlist(updaters_, updateReady_, b);
  if (b->hooks_ & kHookLateUpdate) b->lateSlot_ = Enlist(lateUpdaters_, lateReady_, b);
  if (b->hooks_ & kHookOnGUI) b->guiSlot_ = Enlist(guiDrawers_, guiReady_, b);
  if (hold_ > 0) {
    b->held_ = true;
    heldComponents_.push_back(b);
    return;
  }
  Refresh(b, false);
}

// Each flag is set before its hook is called, so a nested Refresh from inside the hook does not
// call it again.
void World::Refresh(Behaviour* b, bool objectDeactivated) {
  if (b->held_ || Gone(b)) return;
  GameObject* go = b->gameObject_;
  auto objectLive = [go] { return go->activeInHierarchy() && !go->isPrototype() && go->lifeline()->alive; };
  if (objectLive() && !b->awoken_) {
    b->awoken_ = true;
    b->Awake();
  }
  // Worked out after Awake, which may have disabled the component or asked for its destruction.
  bool want = objectLive() && b->enabled_ && b->awoken_ && !b->IsDestroyed();
  if (want && !b->onEnabled_) {
    b->onEnabled_ = true;
    UpdateReadinessChanged(b);
    if (!b->started_) startWaiting_ = true;
    b->OnEnable();
    // startQueued_ keeps a component that is disabled and enabled again before its Start from
    // being queued twice.
    if (!b->started_ && !b->startQueued_) {
      b->startQueued_ = true;
      pendingStart_.push_back(b);
    }
  } else if (!want && b->onEnabled_) {
    b->onEnabled_ = false;
    UpdateReadinessChanged(b);
    b->OnDisable();
  }
  // Disabling only the component leaves its scheduled work running; a deactivated object stops it.
  if (objectDeactivated || !objectLive()) scheduler_.StopAll(b);
}

void World::MakePrototype(GameObject* root) {
  // The first flag keeps Refresh from waking it, the second keeps it through DestroySceneObjects.
  root->prototype_ = true;
  root->persistent_ = true;
}

void World::RequestDestroy(Object* target) {
  if (target->IsDestroyed() || Gone(target)) return;
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    // Marks the whole subtree now but queues only its root: FlushDestroys collects the subtree
    // again, so children attached in between go too.
    requestSubtree_.clear();
    CollectSubtree(go, requestSubtree_);
    for (GameObject* o : requestSubtree_) {
      o->MarkDestroyRequested();
      for (auto& c : o->components_) c->MarkDestroyRequested();
    }
  } else {
    target->MarkDestroyRequested();
  }
  destroyQueue_.push_back(target);
}

void World::FlushDestroys() {
  // A flush asked for from OnDisable or OnDestroy is the running one's: its loop drains the
  // queue, and the working sets below are in use.
  if (flushing_) return;
  flushing_ = true;
  std::vector<Object*>& batch = flushBatch_;
  std::vector<GameObject*>& objects = flushObjects_;
  std::vector<Behaviour*>& components = flushComponents_;
  std::unordered_set<const Object*>& seen = flushSeen_;  // a child and its parent may both be queued: each dies once
  std::vector<GameObject*>& subtree = flushSubtree_;
  // Hooks may request more destruction, which fills the queue for another round.
  while (!destroyQueue_.empty()) {
    batch.clear();
    batch.swap(destroyQueue_);
    objects.clear();
    components.clear();
    seen.clear();
    for (Object* target : batch) {
      if (Gone(target)) continue;
      if (auto* go = dynamic_cast<GameObject*>(target)) {
        subtree.clear();
        CollectSubtree(go, subtree);
        for (GameObject* o : subtree) {
          if (!seen.insert(o).second) continue;
          objects.push_back(o);
          for (auto& c : o->components_)
            if (seen.insert(c.get()).second) components.push_back(c.get());
        }
      } else if (auto* b = dynamic_cast<Behaviour*>(target)) {
        if (seen.insert(b).second) components.push_back(b);
      }
    }
    // Separate passes let each OnDisable of the batch run before the first OnDestroy, and
    // lifelines end last so that Refs within the batch still resolve in both.
    for (Behaviour* b : components) {
      scheduler_.StopAll(b);
      if (b->onEnabled_) {
        b->onEnabled_ = false;
        UpdateReadinessChanged(b);
        b->OnDisable();
      }
    }
    // A component that never woke gets no OnDestroy.
    for (Behaviour* b : components)
      if (b->awoken_) b->OnDestroy();
    for (Behaviour* b : components) {
      scheduler_.StopAll(b);  // OnDestroy may have started one
      b->KillLifeline();
    }
    for (GameObject* go : objects) {
      go->KillLifeline();
      // A living parent would keep a pointer to a freed child; a dead one is going as well, so its
      // link stays.
      if (Transform* p = go->transform().parent(); p && !Gone(p->gameObject())) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &go->transform()), siblings.end());
        go->transform().parent_ = nullptr;
        go->transform().Invalidate();
      }
    }
    needsCompact_ = needsCompact_ || !components.empty() || !objects.empty();
  }
  flushing_ = false;
  // Memory is freed only after the last round, since queued pointers are still read until then.
  if (needsCompact_) Compact();
}

void World::Compact() {
  needsCompact_ = false;
  auto gone = [](Behaviour* b) { return Gone(b); };
  for (auto* list : {&behaviours_, &fixedUpdaters_, &updaters_, &lateUpdaters_, &guiDrawers_})
    list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
  // Removal shifted the members, so their slots and bits no longer match.
  RebuildReady();
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), gone), pendingStart_.end());
  heldComponents_.erase(std::remove_if(heldComponents_.begin(), heldComponents_.end(), gone),
                        heldComponents_.end());
  // Components destroyed on their own leave their (living) object's list.
  for (auto& go : objects_) {
    if (Gone(go.get())) continue;
    auto& list = go->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return Gone(c.get()); }), list.end());
  }
  // Children go before parents so no transform outlives the parent it points at.
  std::vector<std::unique_ptr<GameObject>> doomed;
  // Stable, so both the living and the doomed keep their order in the list, which the reverse loop
  // below relies on.
  auto split = std::stable_partition(objects_.begin(), objects_.end(), [](const auto& o) { return !Gone(o.get()); });
  for (auto it = split; it != objects_.end(); ++it) doomed.push_back(std::move(*it));
  objects_.erase(split, objects_.end());
  if (!doomed.empty()) ++objectsVersion_;
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) it->reset();
}

void World::DestroySceneObjects() {
  // RequestDestroy only queues, so the list does not change under this loop; roots suffice, as
  // each takes its subtree along.
  for (auto& go : objects_)
    if (!go->transform().parent() && !go->persistent() && !Gone(go.get())) RequestDestroy(go.get());
  FlushDestroys();
}

void World::DestroyEverything() {
  for (auto& go : objects_)
    if (!go->transform().parent() && !Gone(go.get())) RequestDestroy(go.get());
  FlushDestroys();
  scheduler_.Clear();
}

void World::EnsureStarted(Behaviour* b) {
  if (!b->started_ && b->onEnabled_) {
    b->started_ = true;
    UpdateReadinessChanged(b);
    b->Start();
  }
}

void World::RunFixedUpdate() {
  const size_t all = behaviours_.size();
  const size_t n = fixedUpdaters_.size();
  size_t i = 0;
  // While no Start is waiting, every enabled component has had its own, so onEnabled_ alone
  // decides. A FixedUpdate that enables a component not yet started ends this quick walk.
  for (; i < n && !startWaiting_; ++i) {
    Behaviour* b = fixedUpdaters_[i];
    if (b->onEnabled_) b->FixedUpdate();
  }
  if (!startWaiting_) return;
  // A component waits for its Start: go on as a walk over every component, from just after
  // the last one called, so that each gets its Start in creation order as the walk reaches it.
  size_t from = 0;
  if (i > 0) {
    // If the last one called had serial 7, the search finds the first component with a higher
    // serial.
    const unsigned long long last = fixedUpdaters_[i - 1]->serial_;
    from = std::upper_bound(behaviours_.begin(), behaviours_.begin() + all, last,
                            [](unsigned long long serial, const Behaviour* b) { return serial < b->serial_; }) -
           behaviours_.begin();
  }
  FixedUpdateWithStarts(from, all);
}

void World::FixedUpdateWithStarts(size_t from, size_t end) {
  for (size_t i = from; i < end; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b->onEnabled_) continue;
    EnsureStarted(b);
    if (b->onEnabled_ && (b->hooks_ & kHookFixedUpdate)) b->FixedUpdate();
  }
}

void World::RunPendingStarts() {
  // Nothing was enabled unstarted since the last pass: every entry still waits disabled.
  if (!startWaiting_) return;
  startWaiting_ = false;
  // The size is read each time round, so a component queued by a Start gets its own in the same
  // pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) EnsureStarted(pendingStart_[i]);
  // Components disabled before their Start keep waiting for it.
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                     [](Behaviour* b) {
                                       bool done = b->started_ || Gone(b);
                                       if (done) b->startQueued_ = false;
                                       return done;
                                     }),
                      pendingStart_.end());
}

void World::UpdateReadinessChanged(Behaviour* b) {
  const bool live = b->onEnabled_ && b->started_;
  // updateIdle_ holds back Update alone; LateUpdate and OnGUI go on.
  if (b->hooks_ & kHookUpdate) SetReady(updateReady_, updaters_, b->updateSlot_, b, live && !b->updateIdle_);
  if (b->hooks_ & kHookLateUpdate) SetReady(lateReady_, lateUpdaters_, b->lateSlot_, b, live);
  if (b->hooks_ & kHookOnGUI) SetReady(guiReady_, guiDrawers_, b->guiSlot_, b, live);
}

void World::RebuildReady() {
  const auto renumber = [](const std::vector<Behaviour*>& list, std::vector<uint64_t>& bits, size_t Behaviour::*slot) {
    // 130 members need 3 words, all cleared here; the last loop of the method sets the bits again.
    bits.assign((list.size() + 63) / 64, 0);
    for (size_t i = 0; i < list.size(); ++i) list[i]->*slot = i;
  };
  renumber(updaters_, updateReady_, &Behaviour::updateSlot_);
  renumber(lateUpdaters_, lateReady_, &Behaviour::lateSlot_);
  renumber(guiDrawers_, guiReady_, &Behaviour::guiSlot_);
  for (Behaviour* b : behaviours_)
    if (b->hooks_ & (kHookUpdate | kHookLateUpdate | kHookOnGUI)) UpdateReadinessChanged(b);
}

void World::RunUpdate() {
  // The walk goes by slot, so Compact must not renumber the lists until it is over.
  WalkReady(updaters_, updateReady_, [](Behaviour* b) { b->Update(); });
}

void World::RunLateUpdate() {
  WalkReady(lateUpdaters_, lateReady_, [](Behaviour* b) { b->LateUpdate(); });
}

void World::RunOnGUI() {
  WalkReady(guiDrawers_, guiReady_, [](Behaviour* b) { b->OnGUI(); });
}

void World::BroadcastApplicationPause(bool paused) {
  // Components added by a handler are left out of this round; an enabled one still waiting for its
  // Start is called.
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i)
    if (behaviours_[i]->onEnabled_) behaviours_[i]->OnApplicationPause(paused);
}

void World::BroadcastApplicationQuit() {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i)
    if (behaviours_[i]->onEnabled_) behaviours_[i]->OnApplicationQuit();
}
