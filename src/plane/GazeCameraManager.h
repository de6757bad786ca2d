// Shows the gaze reticle only in headset mode.
#pragma once

#include "game/GameplayMode.h"
#include "platform/core/Behaviour.h"

class Image;

class GazeCameraManager : public Behaviour {
 public:
  Ref<Image> reticle;        // authored
  bool hideReticle = false;  // authored: keeps the reticle hidden in every mode

  void UpdateGameplayMode(GameplayMode newMode);
  void UpdateGaze(bool on);

  void Awake() override;
  void OnDestroy() override;
};
