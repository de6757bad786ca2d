/*
 * Builds tweens for plain values and for a transform's scale, position and rotation, and starts
 * them on the current TweenManager. Each public function picks a channel, which holds the target
 * and the end value; the manager then calls its Begin once the delay is over, Apply on the frames
 * between, and Finish at the end. Finish can come without Begin when a tween is completed during
 * its delay, so no channel may count on its start value there. Transform tweens are bound to the
 * transform's game object.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/tween/TweenManager.h"

namespace {
// The components a value is eased by, one at a time.
float& Lane(float& v, int) { return v; }
float& Lane(Vector2& v, int i) { return v[i]; }
float& Lane(Vector3& v, int i) { return v[i]; }
float& Lane(Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }
// A new value type needs both a Lane overload and a kLanes specialization. Left at 0 lanes, Apply
// would keep writing the start value until Finish jumps to the end.
template <class T>
constexpr int kLanes = 0;
template <>
constexpr int kLanes<float> = 1;
template <>
constexpr int kLanes<Vector2> = 2;
template <>
constexpr int kLanes<Vector3> = 3;
template <>
constexpr int kLanes<Color> = 4;

// The getter is read once, in Begin. Each Apply computes from that stored start, so a change made
// to the value by other code meanwhile is overwritten at the next frame.
template <class T>
class ValueChannel final : public TweenChannel {
 public:
  ValueChannel(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
  void Begin() override { start_ = getter_(); }
  void Apply(float progress, Ease ease) override {
    T value = start_;
    for (int i = 0; i < kLanes<T>; ++i) Lane(value, i) = Evaluate(ease, progress, Lane(start_, i), Lane(end_, i));
    setter_(value);
  }
  // Passes end_ itself rather than an eased result, so the final value carries no rounding.
  void Finish(bool) override { setter_(end_); }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
};

class RotationChannel final : public TweenChannel {
 public:
  RotationChannel(Transform* t, Quaternion end) : transform_(t), end_(end) {}
  void Begin() override { start_ = transform_->localRotation(); }
  // Easing runs on a plain 0..1 fraction, which then picks the point between the two rotations.
  // Easing the four quaternion components separately would not keep unit length.
  void Apply(float progress, Ease ease) override {
    transform_->SetLocalRotation(Quat::Slerp(start_, end_, Evaluate(ease, progress, 0, 1)));
  }
  void Finish(bool) override { transform_->SetLocalRotation(end_); }

 private:
  Transform* transform_;  // lives with the owner the tween is bound to
  Quaternion start_{Quat::identity};
  Quaternion end_;
};

class ShakeChannel final : public TweenChannel {
 public:
  // The swing count is vibrato times duration, rounded: 10 over 0.5 seconds gives 5. At least 2
  // are needed, because the decay in Begin divides by swings_ - 1 and a single swing would have no
  // turning point between its two zero ends.
  ShakeChannel(Transform* t, float duration, Vector3 strength, int vibrato, float randomness)
      : transform_(t),
        strength_(strength),
        swings_(std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * duration)))),
        randomness_(std::clamp(randomness, 0.0f, 180.0f)) {}

  // The path is drawn when the shake starts, so that a seeded run draws the same one.
  void Begin() override {
    original_ = transform_->localRotation();
    path_.assign(static_cast<size_t>(swings_) + 1, Vec3::zero);
    Vector3 dir = Random::onUnitSphere();
    // Fills only the inner points, leaving the first and last at zero. With 5 swings, points 1 to
    // 4 get decay 1, 0.75, 0.5 and 0.25, and point 5 is the return to rest.
    for (int i = 1; i < swings_; ++i) {
      // Each turn heads to the opposite side of the one before, tilted by up to randomness_ either
      // way about a random axis. With randomness 0 the shake swings back and forth along one line.
      if (i > 1) dir = Quat::AngleAxis(Random::Range(-randomness_, randomness_), Random::onUnitSphere()) * -dir;
      float decay = 1.0f - static_cast<float>(i - 1) / static_cast<float>(swings_ - 1);
      path_[static_cast<size_t>(i)] = Vec3::Scale(dir, strength_) * decay;
    }
  }
  // The tween's own easing is ignored: progress moves evenly through the swings, and each swing is
  // eased by InOutSine so that it slows down at its turning points.
  void Apply(float progress, Ease) override {
    float along = progress * static_cast<float>(swings_);
    // At progress 0.5 with 5 swings, along is 2.5: segment 2, halfway. A progress that rounds to 1
    // would give segment 5, whose end point lies past the path; the limit makes it segment 4 at
    // its end.
    int seg = std::min(static_cast<int>(along), swings_ - 1);
    float local = along - static_cast<float>(seg);
    const Vector3& a = path_[static_cast<size_t>(seg)];
    const Vector3& b = path_[static_cast<size_t>(seg) + 1];
    Vector3 offset;
    for (int i = 0; i < 3; ++i) offset[i] = Evaluate(Ease::InOutSine, local, a[i], b[i]);
    // Composed with the rotation stored in Begin, not the current one, so offsets do not pile up
    // from frame to frame.
    transform_->SetLocalRotation(original_ * Quat::Euler(offset));
  }
  // Before Begin, original_ is still the identity; writing it would wipe out the transform's real
  // rotation.
  void Finish(bool begun) override {
    if (begun) transform_->SetLocalRotation(original_);
  }

 private:
  Transform* transform_;  // lives with the owner the tween is bound to
  Vector3 strength_;
  int swings_;
  float randomness_;
  Quaternion original_{Quat::identity};
  std::vector<Vector3> path_;  // offsets in degrees at each swing's turn; zero at both ends
};

// With asserts compiled out and no manager, the value jumps straight to its end and the returned
// handle is inactive, so a completion callback set on it is dropped.
template <class T>
Tween Start(Object* owner, std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
            Ease ease) {
  TweenManager* m = TweenManager::Current();
  assert(m && "no TweenManager: add one to the engine, as Session does");
  if (!m) {
    if (setter) setter(end);
    return {};
  }
  assert(getter && setter && "a tween needs both a getter and a setter");
  if (!getter || !setter) return {};
  return m->Start<ValueChannel<T>>(owner, duration, ease, std::move(getter), std::move(setter), end);
}

// A transform vector (position or scale), or one axis of it read and written without touching
// the other two. Member pointers rather than captured lambdas, so the channel needs no heap.
class TransformVectorChannel final : public TweenChannel {
 public:
  using Getter = Vector3 (Transform::*)() const;
  using Setter = void (Transform::*)(const Vector3&);
  // Matches no real axis index, so it cannot be mistaken for one in Animates.
  static constexpr int kAllAxes = -1;

  TransformVectorChannel(Transform* t, int axis, Vector3 end, Getter get, Setter set)
      : transform_(t), axis_(axis), end_(end), get_(get), set_(set) {}
  void Begin() override { start_ = (transform_->*get_)(); }
  // Starts from the vector as it is now, not from start_. An X tween and a Y tween can so run on
  // one transform together: each writes back the other's latest value unchanged.
  void Apply(float progress, Ease ease) override {
    Vector3 value = (transform_->*get_)();
    for (int i = 0; i < 3; ++i)
      if (Animates(i)) value[i] = Evaluate(ease, progress, start_[i], end_[i]);
    (transform_->*set_)(value);
  }
  // Does not use start_, which lets TransformTween call it on a channel that never began.
  void Finish(bool) override {
    Vector3 value = (transform_->*get_)();
    for (int i = 0; i < 3; ++i)
      if (Animates(i)) value[i] = end_[i];
    (transform_->*set_)(value);
  }

 private:
  bool Animates(int axis) const { return axis_ == kAllAxes || axis_ == axis; }

  Transform* transform_;  // lives with the owner the tween is bound to
  int axis_;
  Vector3 start_{0, 0, 0};
  Vector3 end_;
  Getter get_;
  Setter set_;
};

// The owner is the game object, so Tweens::Kill and IsTweening find this tween by that pointer and
// not by the transform's. Without a manager, a temporary channel writes the end value at once,
// touching only the chosen axis.
Tween TransformTween(Transform* t, int axis, Vector3 end, float duration, Ease ease,
                     TransformVectorChannel::Getter get, TransformVectorChannel::Setter set) {
  assert(t && "tweening a missing transform");
  if (!t) return {};
  TweenManager* m = TweenManager::Current();
  assert(m && "no TweenManager: add one to the engine, as Session does");
  if (!m) {
    TransformVectorChannel(t, axis, end, get, set).Finish(false);
    return {};
  }
  return m->Start<TransformVectorChannel>(t->gameObject(), duration, ease, t, axis, end, get, set);
}

// The zeros in the other two components are never written to the transform, since Animates turns
// those axes down.
Tween AxisTween(Transform* t, int axis, float end, float duration, Ease ease, TransformVectorChannel::Getter get,
                TransformVectorChannel::Setter set) {
  Vector3 ends{0, 0, 0};
  ends[axis] = end;
  return TransformTween(t, axis, ends, duration, ease, get, set);
}

Tween VectorTween(Transform* t, Vector3 end, float duration, Ease ease, TransformVectorChannel::Getter get,
                  TransformVectorChannel::Setter set) {
  return TransformTween(t, TransformVectorChannel::kAllAxes, end, duration, ease, get, set);
}
}  // namespace

namespace Tweens {
Tween To(Object* owner, std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration, Ease ease) {
  return Start(owner, std::move(getter), std::move(setter), end, duration, ease);
}
Tween To(Object* owner, std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
         float duration, Ease ease) {
  return Start(owner, std::move(getter), std::move(setter), end, duration, ease);
}
Tween To(Object* owner, std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
         float duration, Ease ease) {
  return Start(owner, std::move(getter), std::move(setter), end, duration, ease);
}
Tween To(Object* owner, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
         float duration, Ease ease) {
  return Start(owner, std::move(getter), std::move(setter), end, duration, ease);
}

// Reaches only tweens that were given an owner. One started with a null owner can be stopped only
// through its own handle.
void Kill(const Object* owner, bool complete) {
  if (TweenManager* m = TweenManager::Current()) m->Kill(owner, complete);
}

bool IsTweening(const Object* owner) {
  TweenManager* m = TweenManager::Current();
  return m && m->IsTweening(owner);
}

Tween LocalScale(Transform* t, Vector3 end, float duration, Ease ease) {
  return VectorTween(t, end, duration, ease, &Transform::localScale, &Transform::SetLocalScale);
}
Tween LocalScaleX(Transform* t, float end, float duration, Ease ease) {
  return AxisTween(t, 0, end, duration, ease, &Transform::localScale, &Transform::SetLocalScale);
}
Tween LocalScaleY(Transform* t, float end, float duration, Ease ease) {
  return AxisTween(t, 1, end, duration, ease, &Transform::localScale, &Transform::SetLocalScale);
}
Tween LocalScaleZ(Transform* t, float end, float duration, Ease ease) {
  return AxisTween(t, 2, end, duration, ease, &Transform::localScale, &Transform::SetLocalScale);
}
Tween LocalMove(Transform* t, Vector3 end, float duration, Ease ease) {
  return VectorTween(t, end, duration, ease, &Transform::localPosition, &Transform::SetLocalPosition);
}
Tween LocalMoveX(Transform* t, float end, float duration, Ease ease) {
  return AxisTween(t, 0, end, duration, ease, &Transform::localPosition, &Transform::SetLocalPosition);
}
Tween LocalMoveY(Transform* t, float end, float duration, Ease ease) {
  return AxisTween(t, 1, end, duration, ease, &Transform::localPosition, &Transform::SetLocalPosition);
}
Tween LocalMoveZ(Transform* t, float end, float duration, Ease ease) {
  return AxisTween(t, 2, end, duration, ease, &Transform::localPosition, &Transform::SetLocalPosition);
}

Tween LocalRotate(Transform* t, Quaternion end, float duration, Ease ease) {
  assert(t && "tweening a missing transform");
  TweenManager* m = TweenManager::Current();
  assert(m && "no TweenManager: add one to the engine, as Session does");
  if (!t) return {};
  if (!m) {
    t->SetLocalRotation(end);
    return {};
  }
  return m->Start<RotationChannel>(t->gameObject(), duration, ease, t, end);
}

// The duration is used twice: the manager times the tween by it and the channel derives its swing
// count from it. Without a manager nothing is written, because a shake ends at the rotation it
// started from.
Tween ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness) {
  assert(t && "shaking a missing transform");
  TweenManager* m = TweenManager::Current();
  assert(m && "no TweenManager: add one to the engine, as Session does");
  if (!t || !m) return {};
  return m->Start<ShakeChannel>(t->gameObject(), duration, Ease::Linear, t, duration, strength, vibrato, randomness);
}
}  // namespace Tweens
