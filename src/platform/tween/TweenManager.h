// Runs every tween, once per frame after the routines, on engine time.
//
// Timing: a tween made at engine time t with delay d and duration D starts (reads its start
// value) in the first frame whose time reaches t + d and sets its exact end value, then fires
// its completion, in the first frame whose time reaches t + d + D: the same frame in which a
// WaitForSeconds(d + D) started alongside it resumes. So a tween made during a frame, before
// that frame's advance (in Update or a routine), gets its first value in that advance with no
// time elapsed; one made in a completion callback joins the advance that is running; and a
// zero duration sets the end value at the next advance. Time is kept in double seconds per tween, so frames shorter
// than a millisecond and durations of any length count in full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/tween/Tween.h"

class Object;

// What a tween animates: reads its start value, writes the value for a progress, and
// writes its exact end value.
class TweenChannel {
 public:
  virtual ~TweenChannel() = default;
  virtual void Begin() = 0;                           // when the delay is over
  virtual void Apply(float progress, Ease ease) = 0;  // progress 0..1 of the duration
  virtual void Finish(bool begun) = 0;                // the end; `begun`: Begin has run
};

class TweenManager : public EngineSystem {
 public:
  TweenManager();
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The most recently made manager that still exists, or none.
  static TweenManager* Current();

  // Room in each slot for its channel. Channels are built in place, so starting a tween
  // allocates nothing once there is a free slot (tweens start at every kill in a battle).
  static constexpr size_t kChannelBytes = 128;

  // Starts a tween bound to `owner` (none: bound to nothing), animating a channel of type C
  // made from `args`: it stops, without touching its target again, as soon as Destroy has
  // been called on the owner.
  template <class C, class... Args>
  Tween Start(Object* owner, float duration, Ease ease, Args&&... args) {
    static_assert(std::is_base_of_v<TweenChannel, C>);
    static_assert(sizeof(C) <= kChannelBytes && alignof(C) <= alignof(std::max_align_t),
                  "the channel does not fit in a slot: raise kChannelBytes");
    const uint32_t slot = TakeSlot();
    TweenChannel* channel = new (Room(slot)) C(std::forward<Args>(args)...);
    return Open(slot, owner, channel, duration, ease);
  }

  bool IsActive(const Tween& tween) const;
  void Kill(const Tween& tween, bool complete);
  void SetDelay(const Tween& tween, float seconds);
  void SetOnComplete(const Tween& tween, std::function<void()> callback);
  // Kills every tween bound to `owner` that exists when called (not those its completion
  // callbacks start).
  void Kill(const Object* owner, bool complete);
  bool IsTweening(const Object* owner) const;
  size_t activeCount() const;

  void AfterRoutines(float dt) override;

 private:
  struct Record;
  uint32_t TakeSlot();           // a free slot, made if there is none
  void* Room(uint32_t slot);     // where the slot's channel is built
  Tween Open(uint32_t slot, Object* owner, TweenChannel* channel, float duration, Ease ease);
  Record* Find(const Tween& tween) const;
  bool TargetAlive(const Record& r) const;
  void Update(Record& r, float dt);
  void Complete(Record& r);
  void Retire(Record& r);
  void Reclaim();

  std::vector<std::unique_ptr<Record>> slots_;  // records never move: callbacks may add more
  std::vector<uint32_t> order_;                 // slots in use, in creation order
  std::vector<uint32_t> free_;                  // reclaimed slots
  std::vector<uint32_t> reclaimed_;             // scratch for Reclaim
  uint32_t serial_;
  int depth_ = 0;        // > 0 while tween code or user callbacks run: slots are not reclaimed
  bool retired_ = false;  // some slot in order_ waits to be reclaimed
  TweenManager* previous_ = nullptr;
};
