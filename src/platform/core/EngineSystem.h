// A service the frame loop drives (physics, input, audio, tweens, rendering). Each hook runs
// at its point of the frame; systems run in the order they were added.
#pragma once

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}                // before anything else: poll devices
  virtual void PhysicsStep(float /*dt*/) {}  // after every FixedUpdate of one step
  virtual void AfterRoutines(float /*dt*/) {}  // after routines, before LateUpdate: tweens
  virtual void Render() {}                   // after LateUpdate
  virtual void Gui() {}                      // after OnGUI hooks were collected
  virtual void EndFrame() {}                 // after destroys and scene loads
  virtual void SceneWillUnload() {}          // before a scene's objects are destroyed
};
