#include "ui/ListButton.h"

#include "audio/ButtonSoundConfig.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
constexpr float kFlashSeconds = 0.3f;
constexpr float kShakeSeconds = 0.3f;
constexpr float kShakeStrength = 90;  // degrees at first, decaying to nothing
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90;
}  // namespace

void ListButton::Awake() {
  // The gamepad selection stays on an arrow after it is clicked, so it can be pressed again.
  if (VR_ButtonDecorator* b = leftArrowBtn.get()) b->reselectAfterClick = true;
  if (VR_ButtonDecorator* b = rightArrowBtn.get()) b->reselectAfterClick = true;
}

void ListButton::SetLabel(const std::string& newString, bool locked) {
  if (Text* t = label.get()) t->text = newString;
  ApplyLabelColor(locked);
}

void ListButton::ApplyLabelColor(bool locked) {
  isLocked = locked;
  colorTween_.Kill();
  Text* t = label.get();
  if (!t) return;
  if (locked) {
    t->color = lockedColor;
    return;
  }
  t->color = setColor;
  colorTween_ = Tweens::To(
      t->gameObject(), [t] { return t->color; }, [t](Color c) { t->color = c; }, defaultColor, kFlashSeconds);
}

void ListButton::Shake() {
  if (buttonSounds) buttonSounds->PlaySoundFX(buttonSounds->errorSound);
  Image* picture = image.get();
  if (!picture) return;
  // A flat picture turns in its own plane only: turning it about x or y would fold it away.
  // A shake still running is finished first so that the picture rests where it started.
  shakeTween_.Kill(true);
  shakeTween_ = Tweens::ShakeRotation(&picture->transform(), kShakeSeconds, {0, 0, kShakeStrength}, kShakeVibrato,
                                      kShakeRandomness);
}
