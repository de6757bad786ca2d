// A short burst on a UI picture, played and stopped the way a particle effect is: over
// `duration` seconds the picture grows from startScale to endScale and fades out. The HUD's
// ready, fire, pickup and score effects are these, so they draw with the rest of the HUD on
// a screen canvas as well as on the headset's world canvas.
#pragma once

#include "platform/core/Behaviour.h"

class Image;

class UiEffect : public Behaviour {
 public:
  float duration = 0.6f;   // seconds of one burst
  bool loop = false;       // start over at the end until stopped
  float startScale = 1.0f;
  float endScale = 1.8f;
  float startAlpha = 1.0f;  // of the picture's own colour; fades to 0

  // Starts from the beginning, also when playing. Nothing on an inactive object.
  void Play();
  // Ends the burst and hides the picture.
  void Stop();
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }  // seconds into the current burst
  int playCount() const { return plays_; }  // bursts started

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Apply(float t);
  Ref<Image> image_;
  Color color_;
  float time_ = 0;
  bool playing_ = false;
  int plays_ = 0;
};
