// Starting tweens: the generic form that animates any float, vector or colour through a getter
// and a setter, and the helpers for transforms. A tween reads its start value through the
// getter when it starts (after its delay), so it continues from whatever the value is then.
// Each tween is bound to an owner object and stops, without touching its target again, once
// Destroy has been called on the owner; pass the object whose destruction frees the target.
// Timing rules are in TweenManager.h.
//
//   Tweens::To(this, [this] { return group->alpha; }, [this](float a) { group->alpha = a; },
//              1.0f, 0.3f).OnComplete([this] { ShowDone(); });
#pragma once

#include <functional>

#include "platform/math/Maths.h"
#include "platform/tween/Tween.h"

class Object;
class Transform;

namespace Tweens {
Tween To(Object* owner, std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration, Ease ease = Ease::OutQuad);
Tween To(Object* owner, std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
         float duration, Ease ease = Ease::OutQuad);
Tween To(Object* owner, std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
         float duration, Ease ease = Ease::OutQuad);
Tween To(Object* owner, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
         float duration, Ease ease = Ease::OutQuad);

// Kills every tween bound to `owner`; with `complete`, each first jumps to its end value and
// fires its completion.
void Kill(const Object* owner, bool complete = false);
bool IsTweening(const Object* owner);

// Transform helpers, bound to the transform's game object. The per-axis forms write only
// their own axis, so separate tweens on x, y and z run side by side.
Tween LocalScale(Transform* transform, Vector3 end, float duration, Ease ease = Ease::OutQuad);
Tween LocalScaleX(Transform* transform, float end, float duration, Ease ease = Ease::OutQuad);
Tween LocalScaleY(Transform* transform, float end, float duration, Ease ease = Ease::OutQuad);
Tween LocalScaleZ(Transform* transform, float end, float duration, Ease ease = Ease::OutQuad);
Tween LocalMove(Transform* transform, Vector3 end, float duration, Ease ease = Ease::OutQuad);
Tween LocalMoveX(Transform* transform, float end, float duration, Ease ease = Ease::OutQuad);
Tween LocalMoveY(Transform* transform, float end, float duration, Ease ease = Ease::OutQuad);
Tween LocalMoveZ(Transform* transform, float end, float duration, Ease ease = Ease::OutQuad);
// Turns along the shortest arc; the easing shapes the fraction of the arc covered.
Tween LocalRotate(Transform* transform, Quaternion end, float duration, Ease ease = Ease::OutQuad);

// Swings the local rotation about its value at the start: `vibrato` swings per second, each
// towards the opposite side of the last turned by up to `randomness` degrees (0: straight
// back and forth), reaching `strength` degrees per axis at first and decaying to nothing;
// ends exactly on the starting rotation. Directions come from Random, so a seeded run
// repeats its shakes.
Tween ShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                    float randomness = 90);
}  // namespace Tweens
