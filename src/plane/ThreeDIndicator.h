// The lock-on marker every plane carries: a camera-facing quad whose shader draws an outer
// circle (the main weapon's lock) and an inner square (the secondary's). The ring grows with
// the lock progress a launcher reports, and at full lock it pulses in the lock colour. Enemy
// markers go yellow to red; allies' are green throughout.
#pragma once

#include "platform/core/Behaviour.h"
#include "plane/SideColours.h"
#include "platform/math/Maths.h"

class Camera;
class Material;
class MeshRenderer;

class ThreeDIndicator : public Behaviour {
 public:
  struct Indicator {
    MeshRenderer* rend = nullptr;  // authored, in the marker's own hierarchy
    Material* mat = nullptr;       // the renderer's own material, taken on first use
    void Setup();
  };

  Ref<Camera> mainCam;               // the main camera, when first active
  Transform* mainCamTrans = nullptr;  // its transform: valid while mainCam is
  Indicator primaryWeapon;
  Transform* billboardTransform = nullptr;  // authored: the part turned to the camera
  Vector2 targetRange{6, 10};               // ring size at lock 0 and at lock 1
  Color baseColor = SideColours::kEnemyLocking;  // while locking
  Color lockColor = SideColours::kEnemy;         // at full lock

  void Start() override;
  void FixedUpdate() override;

  void UpdateIndicator(float amount, bool isPrimary);
  // Allies turn green for good; enemies keep their colours.
  void SetIndicator(bool enemy);
  void SetTargetAmount(Indicator& indicator, float amount, int pulse, int target, int color);
  static float Lerp(float a, float b, float amount) { return a + (b - a) * amount; }
};
