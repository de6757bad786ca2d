// The frame loop. One engine is current at a time; it owns the world, the clocks and the
// services. A frame, in order: clocks; FixedUpdate and a physics step as many times as the
// 0.02 s accumulator allows, contacts dispatched after each step; pending Starts; Update;
// routines; tweens; LateUpdate; render; OnGUI; destroys; a requested scene load.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/World.h"

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  World& world() { return world_; }

  // Services are owned by the engine and run in the order added.
  template <class T>
  T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems_.push_back(std::move(system));
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Runs one frame that lasted `frameSeconds` (clamped to Time::maximumDeltaTime).
  void Step(float frameSeconds);

  // Set by Application::Quit; the host loop ends after the current frame.
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  void NotifyApplicationPause(bool paused) { world_.BroadcastApplicationPause(paused); }
  void NotifyApplicationQuit() { world_.BroadcastApplicationQuit(); }
  void NotifySceneWillUnload();

 private:
  World world_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  double fixedAccumulator_ = 0;
  double startWall_ = 0;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
};
