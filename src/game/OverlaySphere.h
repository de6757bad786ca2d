// The full-view fade sphere: every scene change and respawn happens behind it. One for the
// whole run, made in the start-up scene and kept across loads; it also owns delayed loads.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneManager.h"
#include "platform/tween/Tween.h"

class Material;
class MeshRenderer;
class Texture;

class OverlaySphere : public Behaviour {
 public:
  static OverlaySphere* os_instance;

  MeshRenderer* canvas = nullptr;  // the sphere's renderer
  Material* sphereMat = nullptr;   // "_Alpha" (0 clear, 1 opaque), "_TexLerp", "_MainTex"
  bool unFadeOnLoad = true;
  bool gotoMainCameraOnLoad = false;
  bool showInstructions = false;
  std::shared_ptr<Texture> raceInstructions, battleInstructions;  // authored
  Transform* myTrans = nullptr;

  // Animates the coverage to `val` over `duration` seconds; with `overrideAudio` the game
  // audio fades the other way. A clearing fade deactivates the sphere 0.3 s after it ends.
  void Fade(float val, float duration, bool useTex, bool overrideAudio);
  void GotoCameraPosition(GameObject* camera);
  void SetTexture(std::shared_ptr<Texture> tex);
  void StartLoadLevel(float delay, const std::string& scene, bool unfade, bool useTex);
  void StartLoadLevel(float delay, const std::string& scene, bool unfade, bool useTex, std::shared_ptr<Texture> tex);
  Routine LoadLevelWithDelay(float delay, std::string scene, bool useTex);
  Routine DisableWithDelay(float delay);
  void levelLoaded(const Scene& scene);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void FadeGameAudio(bool fadeIn, float duration);
  Tween alphaTween_;
  CoroutineId disableRoutine_ = 0;
  Event<const Scene&>::Token hook_ = 0;
  bool duplicate_ = false;
};
