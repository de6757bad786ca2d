// Easing curves and the handle to one running tween. Tweens are made with the functions in
// Tweens.h and run on the current TweenManager.
#pragma once

#include <cstdint>
#include <functional>

// Out-quad is the default everywhere a tween takes an easing.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InSine, OutSine, InOutSine };

// The value between `from` and `to` at `progress` (0..1 of the duration) on the curve.
float Evaluate(Ease ease, float progress, float from, float to);

// Names one tween. Stale once the tween has finished or been killed: every operation on a
// stale or default-made handle does nothing, so killing a finished tween is harmless.
class Tween {
 public:
  Tween() = default;

  // True while the tween runs or waits out its delay.
  bool IsActive() const;
  // Stops the tween. With `complete`, it first jumps to its end value and fires its
  // completion callback (unless its target has been destroyed).
  void Kill(bool complete = false) const;
  // Seconds to wait before the tween starts; its start value is read when the wait ends.
  // Set it before the tween's first frame.
  Tween& SetDelay(float seconds);
  // Called once, after the end value was set. Not called when the tween is killed without
  // completing or its target is destroyed. Replaces an earlier callback.
  Tween& OnComplete(std::function<void()> callback);

 private:
  friend class TweenManager;
  Tween(uint32_t manager, uint32_t index, uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}
  uint32_t manager_ = 0;     // which manager made it (0: none)
  uint32_t index_ = 0;       // slot in that manager
  uint32_t generation_ = 0;  // the slot's use count when the tween was made
};
