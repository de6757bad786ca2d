#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace {
TweenManager* g_tweens = nullptr;
uint32_t g_nextSerial = 1;

// Frame times add up in double from float durations; this keeps a tween that should end on a
// frame boundary from slipping a frame on rounding (the routines use the same slack).
constexpr double kTimeSlack = 1e-6;

float NonNegative(float seconds) { return seconds > 0 ? seconds : 0; }  // also maps NaN to 0
}  // namespace

struct TweenManager::Record {
  Record() = default;
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  ~Record() { DropChannel(); }
  void DropChannel() {
    if (channel) channel->~TweenChannel();
    channel = nullptr;
  }

  alignas(std::max_align_t) unsigned char room[kChannelBytes];
  TweenChannel* channel = nullptr;  // built in `room`
  uint32_t generation = 1;
  bool live = false;
  bool bound = false;  // has an owner whose destruction stops it
  bool begun = false;  // the delay is over and the start value was read
  Ref<Object> owner;
  std::function<void()> onComplete;
  double elapsed = 0;  // seconds since the tween was made, delay included
  float delay = 0;
  float duration = 0;
  Ease ease = Ease::OutQuad;
  uint64_t bornFrame = 0;
};

TweenManager::TweenManager() : serial_(g_nextSerial++), previous_(g_tweens) {
  g_tweens = this;
  slots_.reserve(64);
  order_.reserve(64);
  free_.reserve(64);
  reclaimed_.reserve(64);
}

TweenManager::~TweenManager() { g_tweens = previous_; }

TweenManager* TweenManager::Current() { return g_tweens; }

uint32_t TweenManager::TakeSlot() {
  if (!free_.empty()) {
    const uint32_t index = free_.back();
    free_.pop_back();
    return index;
  }
  slots_.push_back(std::make_unique<Record>());
  return static_cast<uint32_t>(slots_.size() - 1);
}

void* TweenManager::Room(uint32_t slot) { return slots_[slot]->room; }

Tween TweenManager::Open(uint32_t index, Object* owner, TweenChannel* channel, float duration, Ease ease) {
  Record& r = *slots_[index];
  r.live = true;
  r.bound = owner != nullptr;
  r.begun = false;
  r.owner = owner;
  r.channel = channel;
  r.onComplete = nullptr;
  r.elapsed = 0;
  r.delay = 0;
  r.duration = NonNegative(duration);
  r.ease = ease;
  r.bornFrame = Time::frameCount;
  order_.push_back(index);
  return Tween(serial_, index, r.generation);
}

TweenManager::Record* TweenManager::Find(const Tween& tween) const {
  if (tween.manager_ != serial_ || tween.index_ >= slots_.size()) return nullptr;
  Record* r = slots_[tween.index_].get();
  return r->live && r->generation == tween.generation_ ? r : nullptr;
}

bool TweenManager::TargetAlive(const Record& r) const {
  if (!r.bound) return true;
  const Object* owner = r.owner.get();
  return owner && !owner->IsDestroyed();
}

bool TweenManager::IsActive(const Tween& tween) const { return Find(tween) != nullptr; }

void TweenManager::Kill(const Tween& tween, bool complete) {
  Record* r = Find(tween);
  if (!r) return;
  ++depth_;
  if (complete && TargetAlive(*r))
    Complete(*r);
  else
    Retire(*r);
  --depth_;
  Reclaim();
}

void TweenManager::SetDelay(const Tween& tween, float seconds) {
  if (Record* r = Find(tween)) r->delay = NonNegative(seconds);
}

void TweenManager::SetOnComplete(const Tween& tween, std::function<void()> callback) {
  if (Record* r = Find(tween)) r->onComplete = std::move(callback);
}

void TweenManager::Kill(const Object* owner, bool complete) {
  if (!owner) return;
  ++depth_;
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    Record& r = *slots_[order_[i]];
    // A dead owner's address may have been reused: match only live owners.
    if (!r.live || !r.bound || r.owner.get() != owner) continue;
    if (complete && TargetAlive(r))
      Complete(r);
    else
      Retire(r);
  }
  --depth_;
  Reclaim();
}

bool TweenManager::IsTweening(const Object* owner) const {
  if (!owner) return false;
  return std::any_of(order_.begin(), order_.end(), [&](uint32_t i) {
    const Record& r = *slots_[i];
    return r.live && r.bound && r.owner.get() == owner && TargetAlive(r);
  });
}

size_t TweenManager::activeCount() const {
  return static_cast<size_t>(
      std::count_if(order_.begin(), order_.end(), [&](uint32_t i) { return slots_[i]->live; }));
}

void TweenManager::AfterRoutines(float dt) {
  ++depth_;
  // Tweens started by callbacks during this pass join it (the size is read every time).
  for (size_t i = 0; i < order_.size(); ++i) {
    Record& r = *slots_[order_[i]];
    if (r.live) Update(r, dt);
  }
  --depth_;
  Reclaim();
}

void TweenManager::Update(Record& r, float dt) {
  if (!TargetAlive(r)) {
    Retire(r);
    return;
  }
  // Engine time does not move within a frame: a tween made in it has had none yet.
  if (r.bornFrame != Time::frameCount) r.elapsed += dt;
  const double t = r.elapsed - r.delay;
  if (t + kTimeSlack < 0) return;
  if (!r.begun) {
    r.begun = true;
    r.channel->Begin();
    if (!r.live || !TargetAlive(r)) return;  // the getter killed or destroyed it
  }
  if (t + kTimeSlack >= r.duration) {
    Complete(r);
    return;
  }
  r.channel->Apply(static_cast<float>(std::max(t, 0.0) / r.duration), r.ease);
}

void TweenManager::Complete(Record& r) {
  // Retired first, so that a setter or callback that kills this tween finds it gone; the
  // channel lives on until the slot is reclaimed.
  Retire(r);
  r.channel->Finish(r.begun);
  std::function<void()> done = std::move(r.onComplete);
  r.onComplete = nullptr;
  if (done) done();
}

void TweenManager::Retire(Record& r) {
  r.live = false;
  ++r.generation;
  retired_ = true;
}

void TweenManager::Reclaim() {
  if (depth_ > 0 || !retired_) return;
  retired_ = false;
  reclaimed_.clear();
  auto end = std::remove_if(order_.begin(), order_.end(), [&](uint32_t i) {
    if (slots_[i]->live) return false;
    reclaimed_.push_back(i);
    return true;
  });
  order_.erase(end, order_.end());
  // Released once the lists are consistent: a captured object's destructor may start or kill
  // tweens. The slots become free only after they are clean.
  ++depth_;
  for (uint32_t i : reclaimed_) {
    Record& r = *slots_[i];
    r.DropChannel();
    r.onComplete = nullptr;
    r.owner.Reset();
  }
  free_.insert(free_.end(), reclaimed_.begin(), reclaimed_.end());
  --depth_;
  Reclaim();
}
