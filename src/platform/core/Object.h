// Base of everything the engine owns (game objects and components), and the weak reference
// that reads as none once its target has been destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Shared between an object and every Ref to it; the object clears it when it dies.
struct Lifeline {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;

  uint64_t GetInstanceID() const { return id_; }
  // True from the moment Destroy is called (the object still exists until the frame ends).
  bool IsDestroyed() const { return destroyRequested_; }
  const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }

 protected:
  friend class World;
  void MarkDestroyRequested() { destroyRequested_ = true; }
  void KillLifeline() { lifeline_->alive = false; }

 private:
  uint64_t id_;
  bool destroyRequested_ = false;
  std::shared_ptr<Lifeline> lifeline_;
};

// A reference that may outlive its target: reads as none (nullptr) once the target is
// destroyed at the end of the frame in which Destroy was called.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U>
  Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

  Ref& operator=(T* target) {
    Reset(target);
    return *this;
  }
  void Reset(T* target = nullptr) {
    ptr_ = target;
    life_ = target ? static_cast<const Object*>(target)->lifeline() : nullptr;
  }
  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<Lifeline> life_;
  T* ptr_ = nullptr;
};
