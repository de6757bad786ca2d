#include "platform/core/Coroutine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/core/BlockPool.h"

enum class WaitKind { None, Frame, Seconds, Until };

struct Scheduler::Entry {
  CoroutineId id = 0;
  const Behaviour* owner = nullptr;
  Routine root;
  std::coroutine_handle<> leaf;  // innermost running sub-routine: what resumes next
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;
  uint64_t waitFrame = 0;
  std::function<bool()> until;
  bool dead = false;
  bool running = false;
};

thread_local Scheduler::Entry* Scheduler::current_ = nullptr;
thread_local Scheduler* Scheduler::currentScheduler_ = nullptr;

// Waits are measured against frame times that accumulate in double; this keeps a 0.2 s wait
// started at a frame boundary from slipping a frame on rounding.
constexpr double kTimeSlack = 1e-6;

void* Routine::promise_type::operator new(size_t size) { return BlockPool::Allocate(size); }
void Routine::promise_type::operator delete(void* frame) { BlockPool::Free(frame); }

void Routine::promise_type::unhandled_exception() {
  std::fprintf(stderr, "routine threw an exception; routines must not throw\n");
  std::terminate();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  std::coroutine_handle<> next = h.promise().continuation;
  if (next) {
    if (Scheduler::current_) Scheduler::current_->leaf = next;
    return next;
  }
  return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) noexcept {
  handle_.promise().continuation = parent;
  if (Scheduler::current_) Scheduler::current_->leaf = handle_;
  return handle_;
}

void NextFrame::await_suspend(std::coroutine_handle<>) const noexcept {
  if (auto* e = Scheduler::current_) {
    e->wait = WaitKind::Frame;
    e->waitFrame = Scheduler::currentScheduler_->frame_;
  }
}

void WaitForSeconds::await_suspend(std::coroutine_handle<>) const noexcept {
  if (auto* e = Scheduler::current_) {
    e->wait = WaitKind::Seconds;
    e->resumeAt = Scheduler::currentScheduler_->now_ + seconds;
    e->waitFrame = Scheduler::currentScheduler_->frame_;
  }
}

void WaitUntil::await_suspend(std::coroutine_handle<>) noexcept {
  if (auto* e = Scheduler::current_) {
    e->wait = WaitKind::Until;
    e->until = std::move(predicate);
    e->waitFrame = Scheduler::currentScheduler_->frame_;
  }
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() { Clear(); }

void Scheduler::Resume(Entry& e) {
  Entry* prevEntry = current_;
  Scheduler* prevScheduler = currentScheduler_;
  current_ = &e;
  currentScheduler_ = this;
  e.wait = WaitKind::None;
  e.running = true;
  e.leaf.resume();
  e.running = false;
  current_ = prevEntry;
  currentScheduler_ = prevScheduler;
  if (e.root.done()) e.dead = true;
}

CoroutineId Scheduler::Start(Behaviour* owner, Routine routine, double now, uint64_t frame) {
  if (routine.done()) return 0;
  now_ = now;
  frame_ = frame;
  std::unique_ptr<Entry> entry;
  if (spare_.empty()) {
    entry = std::make_unique<Entry>();
  } else {
    entry = std::move(spare_.back());
    spare_.pop_back();
  }
  entry->id = nextId_++;
  entry->owner = owner;
  entry->leaf = routine.handle();
  entry->root = std::move(routine);
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  CoroutineId id = e.id;
  Resume(e);
  if (e.dead && ticking_ == 0) Sweep();
  return id;
}

void Scheduler::Stop(CoroutineId id) {
  for (auto& e : entries_)
    if (e->id == id) e->dead = true;
  if (ticking_ == 0) Sweep();
}

void Scheduler::StopAll(const Behaviour* owner) {
  for (auto& e : entries_)
    if (e->owner == owner) e->dead = true;
  if (ticking_ == 0) Sweep();
}

void Scheduler::Clear() {
  for (auto& e : entries_) e->dead = true;
  Sweep();
}

size_t Scheduler::RunningCount(const Behaviour* owner) const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [owner](const auto& e) {
    return !e->dead && (owner == nullptr || e->owner == owner);
  }));
}

void Scheduler::Sweep() {
  // A frame's destructor that stops another routine lands here again: that one waits for
  // the next sweep, as the list of frames on their way out is in use.
  if (sweeping_) return;
  sweeping_ = true;
  // A routine that stopped itself is still on the stack: its frame goes when it suspends.
  // Compacted in order by hand: std::stable_partition would take a scratch buffer each time.
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    std::unique_ptr<Entry>& e = entries_[i];
    if (e->dead && !e->running)
      doomed_.push_back(std::move(e));
    else if (i != kept)
      entries_[kept++] = std::move(e);
    else
      ++kept;
  }
  entries_.resize(kept);
  // Destroying a frame runs destructors of its locals, which may stop other routines. The
  // emptied entries are kept for the next Start.
  for (std::unique_ptr<Entry>& e : doomed_) {
    e->root = Routine();
    e->until = nullptr;
    *e = Entry();
    spare_.push_back(std::move(e));
  }
  doomed_.clear();
  sweeping_ = false;
}

void Scheduler::Tick(double now, uint64_t frame) {
  now_ = now;
  frame_ = frame;
  ++ticking_;
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.dead || e.running) continue;
    bool ready = false;
    switch (e.wait) {
      case WaitKind::None:
        ready = true;
        break;
      case WaitKind::Frame:
        ready = frame > e.waitFrame;
        break;
      case WaitKind::Seconds:
        ready = frame > e.waitFrame && now + kTimeSlack >= e.resumeAt;
        break;
      case WaitKind::Until:
        ready = frame > e.waitFrame && (!e.until || e.until());
        break;
    }
    if (ready) Resume(e);
  }
  --ticking_;
  if (std::any_of(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; })) Sweep();
}
