// The flight-test scene "FlightRange": open country under a clear sky where the player's plane
// is released at once and flown with the chase camera. Registering it also registers what it
// is built from: the player plane templates (replacing the catalogue's placeholders, so call
// this after RegisterCatalogueAssets), the chase camera, and the game's snapshot sections.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"

class PlayableController;

// Brings in the player's plane and its chase camera when the scene starts, then releases the
// plane once it has set itself up.
class FlightRangeDirector : public Behaviour {
 public:
  Vector3 spawnPoint{0, 80, -600};
  float spawnHeading = 0;  // degrees about up; 0 flies along +z

  void Start() override;

 private:
  Routine Release(Ref<PlayableController> player);
};

void RegisterFlightRange();
