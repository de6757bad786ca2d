#include "ui/VR_Enable.h"

#include "game/GameManager.h"

void VR_Enable::Start() {
  // Without a game manager (a scene started on its own) there is no headset to speak of.
  const GameManager* gm = GameManager::gm_instance;
  const bool vr = gm && gm->isVRPresent;
  gameObject()->SetActive(vr == enableWithVR);
}
