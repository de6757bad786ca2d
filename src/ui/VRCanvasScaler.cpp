/*
 * Replaces the canvas's scale but adds the offset to its existing position, once; without a
 * headset or game manager nothing changes.
 */
#include "ui/VRCanvasScaler.h"

#include "game/GameManager.h"
#include "platform/core/Transform.h"

void VRCanvasScaler::Start() {
  const GameManager* gm = GameManager::gm_instance;
  if (!gm || !gm->isVRPresent) return;
  Transform& t = transform();
  t.SetLocalScale(vrScale);
  t.SetLocalPosition(t.localPosition() + vrPosOffset);
}
