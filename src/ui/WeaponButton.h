// One weapon's button on the match HUD: the parts the HUD shows, fills and flashes. Its own
// header so that the weapons, which keep a pointer to theirs, need not include the HUD.
#pragma once

#include "platform/core/Object.h"

class GameObject;
class Image;
class UiEffect;
class VR_ButtonDecorator;

struct WeaponButton {
  Ref<GameObject> container;             // shown or hidden as a whole
  Ref<VR_ButtonDecorator> weaponButton;  // its picture is the weapon's icon
  Ref<Image> fillBar;                    // reload progress 0..1
  Ref<UiEffect> readyParticle;
  Ref<UiEffect> fireParticle;
};
