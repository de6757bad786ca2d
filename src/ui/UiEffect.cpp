/*
 * Drives a picture's scale and alpha from one clock. Awake keeps the picture's own colour and
 * hides it, Play rewinds the clock and shows it, and Update advances the clock and passes the
 * elapsed fraction to Apply until Stop.
 */
#include "ui/UiEffect.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/Image.h"

void UiEffect::Awake() {
  image_ = GetComponent<Image>();
  if (Image* image = image_.get()) {
    color_ = image->color;
    image->raycastTarget = false;
    image->SetEnabled(false);
  }
}

void UiEffect::Play() {
  if (!isActiveAndEnabled()) return;
  playing_ = true;
  time_ = 0;
  ++plays_;
  if (Image* image = image_.get()) image->SetEnabled(true);
  Apply(0);
}

void UiEffect::Stop() {
  playing_ = false;
  time_ = 0;
  if (Image* image = image_.get()) image->SetEnabled(false);
  transform().SetLocalScale(Vector3(startScale));
}

void UiEffect::OnDisable() {
  if (playing_) Stop();
}

void UiEffect::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime;
  if (time_ >= duration) {
    if (!loop) {
      Stop();
      return;
    }
    // Keeps the overshoot so loops hold their rhythm: with a duration of 0.6, a time of 0.7
    // carries on from 0.1.
    time_ = duration > 0 ? std::fmod(time_, duration) : 0;
  }
  Apply(duration > 0 ? time_ / duration : 1);
}

void UiEffect::Apply(float t) {
  transform().SetLocalScale(Vector3(Mathf::LerpUnclamped(startScale, endScale, t)));
  if (Image* image = image_.get()) {
    // Starts from the stored colour, not the current one, so the fade does not compound from frame
    // to frame.
    Color c = color_;
    c.a = color_.a * startAlpha * (1 - t);
    image->color = c;
  }
}
