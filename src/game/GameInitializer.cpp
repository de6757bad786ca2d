/*
 * Plays the start-up intro as one coroutine, launched from Start, that ends by asking the fade
 * sphere to load the main menu. The tweens run alongside the sequence without holding it up, so
 * the waits alone set its pace. The static lastIntro keeps the times after this component is gone.
 */
#include "game/GameInitializer.h"

#include <functional>

#include "game/OverlaySphere.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/tween/Tweens.h"

GameInitializer::Record GameInitializer::lastIntro;

void GameInitializer::Start() { Launch(); }

void GameInitializer::Launch() { StartCoroutine(IntroSequence()); }

namespace {
// Each animation is bound to what it changes, so it stops if that goes first.
void FadeVolume(AudioSource* source, float volume, float duration) {
  if (!source) return;
  Tweens::To(source, std::function<float()>([source] { return source->volume; }),
             std::function<void(float)>([source](float v) { source->volume = v; }), volume, duration);
}
}  // namespace

Routine GameInitializer::IntroSequence() {
  lastIntro = {Time::time, -1};
  FadeVolume(mySound.get(), 1.0f, 0.4f);
  co_await WaitForSeconds(0.4f);
  if (Light* light = myLight.get())
    Tweens::To(light, std::function<float()>([light] { return light->intensity; }),
               std::function<void(float)>([light](float i) { light->intensity = i; }), kLightIntensity, 0.85f);
  // The sound starts to fade 1.0 s in, while the light, begun at 0.4 s for 0.85 s, is still rising
  // until 1.25 s.
  co_await WaitForSeconds(0.6f);
  FadeVolume(mySound.get(), 0.0f, 0.8f);
  if (OverlaySphere* sphere = OverlaySphere::os_instance) {
    sphere->gotoMainCameraOnLoad = true;
    sphere->StartLoadLevel(0.9f, "MainMenu_VR", true, false, nullptr);
  }
  lastIntro.finished = Time::time;
}
