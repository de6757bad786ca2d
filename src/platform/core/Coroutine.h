// Timed sequences as C++20 coroutines owned by a Behaviour:
//
//   Routine Flash() {
//     co_await WaitForSeconds(0.5f);
//     Show();
//     co_await NextFrame();
//     co_await FadeOut();   // another Routine runs as a sub-sequence
//   }
//   StartCoroutine(Flash());
//
// Waits count engine time; a routine waiting N seconds resumes in the first frame whose time
// has reached the mark. Routines resume between Update and LateUpdate.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Behaviour;
using CoroutineId = uint64_t;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };
  struct promise_type {
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from the small-block pool: routines started in a match allocate nothing.
    static void* operator new(size_t size);
    static void operator delete(void* frame);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

  // Awaiting a routine runs it in place; the awaiting routine continues when it ends.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the first routine pass (from the next frame on) in which the predicate holds.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) noexcept;
  void await_resume() const noexcept {}
};

// Owns every running routine of one world.
class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  CoroutineId Start(Behaviour* owner, Routine routine, double now, uint64_t frame);
  void Stop(CoroutineId id);
  void StopAll(const Behaviour* owner);
  void Clear();
  // Resumes every routine whose wait is over.
  void Tick(double now, uint64_t frame);
  size_t RunningCount(const Behaviour* owner = nullptr) const;

 private:
  friend struct NextFrame;
  friend struct WaitForSeconds;
  friend struct WaitUntil;
  friend class Routine;
  struct Entry;
  void Resume(Entry& e);
  void Sweep();

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Entry>> doomed_;  // frames on their way out, kept for its capacity
  std::vector<std::unique_ptr<Entry>> spare_;   // finished entries, used again by Start
  bool sweeping_ = false;
  CoroutineId nextId_ = 1;
  double now_ = 0;
  uint64_t frame_ = 0;
  int ticking_ = 0;
  static thread_local Entry* current_;
  static thread_local Scheduler* currentScheduler_;
};
