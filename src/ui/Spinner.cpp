#include "ui/Spinner.h"

#include "game/GameManager.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

// A StartSpin called before the first frame is kept: spinOnStart only adds a spin.
void Spinner::Start() { _isSpinning = _isSpinning || spinOnStart; }

void Spinner::Update() {
  if (!_isSpinning) return;
  _rot += GameManager::globalDeltaTime * Vector3(Xrate, Yrate, Zrate);
  const Quaternion q = Quat::Euler(_rot);
  for (const Ref<GameObject>& o : stuffToSpin)
    if (GameObject* spun = o.get()) spun->transform().SetLocalRotation(q);
}

void Spinner::StartSpin(Vector3 targetRate, float time) {
  Xrate = Yrate = Zrate = 0;
  _isSpinning = true;
  EaseRates(targetRate, time, Ease::InSine, false);
}

void Spinner::StopSpin(float time) { EaseRates({0, 0, 0}, time, Ease::OutSine, true); }

void Spinner::EaseRates(const Vector3& to, float time, Ease ease, bool stopAtEnd) {
  // A new spin or stop replaces the one under way, whose end would otherwise still land.
  Tweens::Kill(this);
  Tweens::To(this, [this] { return Xrate; }, [this](float v) { Xrate = v; }, to.x, time, ease);
  Tweens::To(this, [this] { return Yrate; }, [this](float v) { Yrate = v; }, to.y, time, ease);
  Tween z = Tweens::To(this, [this] { return Zrate; }, [this](float v) { Zrate = v; }, to.z, time, ease);
  if (stopAtEnd)
    z.OnComplete([this] {
      Xrate = Yrate = Zrate = 0;
      _isSpinning = false;
    });
}
