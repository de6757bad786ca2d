#include "platform/tween/Tween.h"

#include <cstdint>  // Tweeny needs it and does not include it
#include <iterator>
#include <tweeny.h>

#include "platform/tween/TweenManager.h"

namespace {
using EaseFn = float (*)(float, float, float);

// Indexed by Ease. Tweeny's tween class counts whole milliseconds in 16-bit segments, so the
// manager keeps its own clock and asks Tweeny's easing functions for the values only.
constexpr EaseFn kEasings[] = {
    &tweeny::easing::linearEasing::run<float>,
    &tweeny::easing::quadraticInEasing::run<float>,
    &tweeny::easing::quadraticOutEasing::run<float>,
    &tweeny::easing::quadraticInOutEasing::run<float>,
    &tweeny::easing::sinusoidalInEasing::run<float>,
    &tweeny::easing::sinusoidalOutEasing::run<float>,
    &tweeny::easing::sinusoidalInOutEasing::run<float>,
};
static_assert(std::size(kEasings) == static_cast<size_t>(Ease::InOutSine) + 1, "one easing per Ease value");
}  // namespace

float Evaluate(Ease ease, float progress, float from, float to) {
  return kEasings[static_cast<size_t>(ease)](progress, from, to);
}

bool Tween::IsActive() const {
  TweenManager* m = TweenManager::Current();
  return m && m->IsActive(*this);
}

void Tween::Kill(bool complete) const {
  if (TweenManager* m = TweenManager::Current()) m->Kill(*this, complete);
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenManager* m = TweenManager::Current()) m->SetDelay(*this, seconds);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenManager* m = TweenManager::Current()) m->SetOnComplete(*this, std::move(callback));
  return *this;
}
