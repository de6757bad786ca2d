// The game manager's race: setting up the track's plane and camera once the scene has loaded,
// the fade-in and countdown, and the restart from the race's pause or results page.
#include "game/GameManager.h"
#include "game/OverlaySphere.h"
#include "plane/FlightSystem.h"
#include "plane/FlightView.h"
#include "plane/PlayableController.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "race/RaceManager.h"
#include "race/RacerController.h"
#include "ui/HudUI.h"
#include "weapons/DamageManager.h"
#include "weapons/KorvelObjectPool.h"

void GameManager::SetupRace() {
  GameObject* player = GameObject::FindWithTag("Player");
  PlayableController* plane = player ? player->GetComponent<PlayableController>() : nullptr;
  if (plane) {
    racer = plane;
    if (DamageManager* dm = plane->damageManager ? plane->damageManager : plane->GetComponent<DamageManager>()) {
      dm->SetBaseStats();
      // The HUD showed the stats the plane had before its plane's own were set.
      if (dm->updateHudDisplays) dm->UpdateStatDisplays();
    }
    if (GameObject* camera = raceCameraTemplate ? Instantiate(raceCameraTemplate) : nullptr) {
      // The race is seen through its chase camera alone: the track's own view stands down.
      for (Camera* other : FindObjectsOfType<Camera>())
        if (other->gameObject()->CompareTag("MainCamera") && other->transform().root() != &camera->transform())
          other->gameObject()->SetActive(false);
      cameraInstance = camera;
      if (FlightView* view = camera->GetComponentInChildren<FlightView>()) {
        view->Assign(plane);
        plane->FlightCamera = view->primaryCamera;
        view->DollyCamera(true);  // behind the plane from the first frame of the countdown
      }
    }
    if (RaceManager* track = RaceManager::rm_instance.get()) track->FirstTimeSetup();
  }
  SetupDeathParticlePool(false);
  SetupFireParticlePool(false);
  QueueRaceStart();
}

void GameManager::QueueRaceStart() {
  if (PlaneManager* plane = racer.get()) {
    plane->Activate(false, true);
    if (plane->vizContainer) plane->vizContainer->SetActive(true);
  }
  if (OverlaySphere* os = OverlaySphere::os_instance) {
    os->GotoCameraPosition(cameraInstance.get());
    os->Fade(0, 0.25f, false, true);
  }
  StartCoroutine(BeginRaceCountdown());
}

Routine GameManager::BeginRaceCountdown() {
  co_await WaitForSeconds(0.3f);
  while (!HudUI::instance) co_await WaitForSeconds(0.1f);
  HudUI::instance->StartCountdown();
  co_await WaitForSeconds(3.2f);
  // The track may have been left during the countdown: nothing to release then.
  if (PlaneManager* plane = racer.get()) {
    plane->Activate(true, false);
    raceOn = true;
  }
}

void GameManager::ResetRace() {
  if (KorvelObjectPool* pools = KorvelObjectPool::instance) pools->RecycleAll();
  StartCoroutine(RespawnForRestart());
}

Routine GameManager::RespawnForRestart() {
  if (OverlaySphere* os = OverlaySphere::os_instance) {
    os->GotoCameraPosition(cameraInstance.get());
    os->Fade(1, 0.25f, false, true);
  }
  co_await WaitForSeconds(0.3f);
  RaceManager* track = RaceManager::rm_instance.get();
  if (PlaneManager* plane = racer.get()) {
    if (const Transform* spawn = track ? track->spawnPoint : nullptr)
      plane->transform().SetPositionAndRotation(spawn->position(), spawn->rotation());
    if (plane->planeCollider) plane->planeCollider->SetEnabled(true);
    if (auto* r = dynamic_cast<RacerController*>(plane)) {
      r->ResetRaceSpeedUp();
      r->coinsTaken = 0;
    }
    if (plane->flight) {
      plane->flight->ClearVelocity();
      plane->flight->Speed = plane->flight->SpeedBase;
    }
    if (auto* player = dynamic_cast<PlayableController*>(plane))
      if (FlightView* view = player->View.get()) view->DollyCamera(true);
    if (plane->damageManager) plane->damageManager->ResetStats();
  }
  if (track) track->Reset();
  QueueRaceStart();
}
