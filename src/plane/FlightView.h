// The chase-camera rig. It sits on the camera object; the camera's parent is the dolly, which
// it moves after every frame's updates so that it rides on an anchor point of the plane and
// looks ahead of it. With a headset, the head's tracking turns the camera inside the dolly.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"

class AudioClip;
class AudioSource;
class Camera;
class PlaneManager;

class FlightView : public Behaviour {
 public:
  Transform* dolly = nullptr;       // the camera object's parent: the rig that is moved
  Ref<GameObject> Target;           // the plane's camera anchor (FlightSystem::cameraPositionAnchor)
  Ref<PlaneManager> myPlayer;       // the followed plane
  Camera* primaryCamera = nullptr;  // authored, else the camera on this object
  float FollowSpeedMult = 0.5f;     // follow rate divisor
  float TurnSpeedMult = 5;          // how far ahead of the anchor the rig looks, world units
  Transform* myTrans = nullptr;
  std::vector<std::shared_ptr<AudioClip>> musicClips;  // authored: match music
  AudioSource* musicSource = nullptr;  // on this object
  Vector3 positionTarget{0, 0, 0};     // last anchor position

  // Follows `playerTarget`, which must be player-flown (a PlayableController).
  void Assign(PlaneManager* playerTarget);
  void PlayRandomMusic();
  // Moves the dolly onto the anchor; `forceTargetPosition` also copies its rotation at once.
  void DollyCamera(bool forceTargetPosition);

  void Awake() override;
  void LateUpdate() override;
};
