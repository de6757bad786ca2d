#include "plane/FlightView.h"

#include <cassert>

#include "game/GameManager.h"
#include "plane/FlightSystem.h"
#include "plane/PlayableController.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/xr/VrRuntime.h"

void FlightView::Awake() {
  myTrans = &transform();
  dolly = myTrans->parent();
  if (!primaryCamera) primaryCamera = GetComponent<Camera>();
  musicSource = GetComponent<AudioSource>();
}

void FlightView::Assign(PlaneManager* playerTarget) {
  auto* player = dynamic_cast<PlayableController*>(playerTarget);
  assert(player && "FlightView::Assign: the chase camera follows only a player-flown plane (PlayableController)");
  if (!player) return;
  myPlayer = player;
  player->View = this;
  // The plane finds its flight model when it first becomes active, which may come after this.
  FlightSystem* flight = player->flight ? player->flight : player->GetComponent<FlightSystem>();
  Target = flight && flight->cameraPositionAnchor ? flight->cameraPositionAnchor->gameObject() : nullptr;
  PlayRandomMusic();
}

void FlightView::PlayRandomMusic() {
  if (musicClips.empty() || !musicSource) return;
  musicSource->clip = musicClips[static_cast<size_t>(Random::Range(0, static_cast<int>(musicClips.size())))];
  musicSource->loop = true;
  musicSource->Play();
}

void FlightView::LateUpdate() {
  VrRuntime& vr = VrRuntime::Current();
  if (vr.headsetPresent()) myTrans->SetLocalRotation(vr.headPose().rotation);
  if (!dolly) dolly = myTrans->parent();
  // A frozen or dead plane leaves the camera where it is.
  if (Target && myPlayer && myPlayer->Active) DollyCamera(false);
}

void FlightView::DollyCamera(bool forceTargetPosition) {
  GameObject* anchor = Target.get();
  if (!anchor || !dolly) return;
  const Transform& target = anchor->transform();
  positionTarget = target.position();
  // The rig is a top-level object: its local position is its world position.
  const Vector3 at = dolly->localPosition();
  if (forceTargetPosition) {
    dolly->SetLocalPosition(positionTarget);
    dolly->SetLocalRotation(target.rotation());
    return;
  }
  const float d = Vec3::Distance(positionTarget, at);
  // At ordinary frame rates any gap over about a hundredth of a unit closes at once; only
  // tiny gaps are closed gradually.
  const float t = Mathf::Clamp01(d / ((GameManager::globalDeltaTime + 0.000001f) * FollowSpeedMult));
  dolly->SetLocalPosition(at + (positionTarget - at) * t);
  dolly->LookAt(positionTarget + target.forward() * TurnSpeedMult);
}
