/*
 * Keeps one sphere around the camera alive across scene loads and fades its material to cover or
 * clear the view. Awake claims the static instance and subscribes to scene loads. StartLoadLevel
 * waits, covers the view and loads the scene, after which levelLoaded clears it if unFadeOnLoad is
 * set. Each of these goes through Fade, where a newer fade replaces the tween and the pending
 * switch-off of an older one.
 */
#include "game/OverlaySphere.h"

#include "audio/AudioGroupManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tweens.h"

OverlaySphere* OverlaySphere::os_instance = nullptr;

void OverlaySphere::Awake() {
  if (os_instance && os_instance != this) {
    // Marked before destruction so that OnDestroy returns early: this copy never subscribed and
    // must not clear the surviving instance.
    duplicate_ = true;
    Destroy(gameObject());
    return;
  }
  os_instance = this;
  DontDestroyOnLoad(gameObject());
  canvas = GetComponent<MeshRenderer>();
  sphereMat = canvas ? canvas->material() : nullptr;
  myTrans = &transform();
  hook_ = SceneManager::sceneLoaded.Subscribe([this](const Scene& s) { levelLoaded(s); }, this);
}

// Centred on the eye whatever the camera does while the sphere is up: seen from anywhere else
// it would show as a ball, with the plane and the clouds in front of it.
void OverlaySphere::LateUpdate() {
  if (Camera* main = Camera::main()) GotoCameraPosition(main->gameObject());
}

void OverlaySphere::OnDestroy() {
  if (duplicate_) return;
  SceneManager::sceneLoaded.Unsubscribe(hook_);
  if (os_instance == this) os_instance = nullptr;
}

void OverlaySphere::FadeGameAudio(bool fadeIn, float duration) {
  if (AudioGroupManager* agm = AudioGroupManager::agm_instance) agm->FadeAudio(fadeIn, duration);
}

void OverlaySphere::Fade(float val, float duration, bool useTex, bool overrideAudio) {
  // An earlier clearing fade may have switched the object off.
  gameObject()->SetActive(true);
  if (val > 0) {
    if (overrideAudio) FadeGameAudio(false, duration);
    // A new covering fade must not be undone by the deactivation of an earlier clearing one.
    StopCoroutine(disableRoutine_);
    disableRoutine_ = 0;
  } else {
    if (overrideAudio) FadeGameAudio(true, duration);
    // Only the latest clearing fade may switch the sphere off, so an older timer is dropped.
    StopCoroutine(disableRoutine_);
    disableRoutine_ = StartCoroutine(DisableWithDelay(duration));
  }
  // Remembered for levelLoaded, which clears with the same texture choice as the covering fade.
  showInstructions = useTex;
  if (!sphereMat) return;
  sphereMat->SetFloat("_TexLerp", useTex ? 1.0f : 0.0f);
  // Two running tweens would both write "_Alpha".
  alphaTween_.Kill(false);
  Material* m = sphereMat;
  alphaTween_ = Tweens::To(
      this, std::function<float()>([m] { return m->GetFloat("_Alpha"); }),
      std::function<void(float)>([m](float a) { m->SetFloat("_Alpha", a); }), val, duration);
}

Routine OverlaySphere::DisableWithDelay(float delay) {
  // A 0.5 s fade switches the sphere off after 0.8 s.
  co_await WaitForSeconds(delay + 0.3f);
  disableRoutine_ = 0;
  gameObject()->SetActive(false);
}

void OverlaySphere::GotoCameraPosition(GameObject* camera) {
  if (!camera) return;
  transform().SetPositionAndRotation(camera->transform().position(), camera->transform().rotation());
}

void OverlaySphere::SetTexture(std::shared_ptr<Texture> tex) {
  if (!sphereMat) return;
  sphereMat->SetFloat("_TexLerp", tex ? 1.0f : 0.0f);
  sphereMat->SetTexture("_MainTex", std::move(tex));
}

void OverlaySphere::StartLoadLevel(float delay, const std::string& scene, bool unfade, bool useTex,
                                   std::shared_ptr<Texture> tex) {
  // Fade later sets "_TexLerp" again from useTex, so useTex decides whether this texture shows.
  SetTexture(std::move(tex));
  StartLoadLevel(delay, scene, unfade, useTex);
}

void OverlaySphere::StartLoadLevel(float delay, const std::string& scene, bool unfade, bool useTex) {
  gameObject()->SetActive(true);
  unFadeOnLoad = unfade;
  StartCoroutine(LoadLevelWithDelay(delay, scene, useTex));
}

// `scene` is taken by value because the coroutine outlives the caller's string.
Routine OverlaySphere::LoadLevelWithDelay(float delay, std::string scene, bool useTex) {
  co_await WaitForSeconds(delay);
  unFadeOnLoad = true;
  Fade(1, 0.7f, useTex, true);
  // Covers the 0.7 s fade plus 0.3 s to spare. With a delay of 2, the fade starts at 2 s and the
  // load at 3 s.
  co_await WaitForSeconds(1.0f);
  SceneManager::LoadScene(scene);
}

void OverlaySphere::levelLoaded(const Scene&) {
  if (gotoMainCameraOnLoad)
    if (Camera* main = Camera::main()) GotoCameraPosition(main->gameObject());
  if (unFadeOnLoad) Fade(0, 0.5f, showInstructions, true);
  // Both flags serve one load and must be set again for the next.
  unFadeOnLoad = false;
  gotoMainCameraOnLoad = false;
}
