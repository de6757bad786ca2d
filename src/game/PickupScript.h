// A floating pickup of an arena or a track: a box trigger tagged "Pickup" whose object name
// says its kind ("HP_Pickup", "SPEED_Pickup", "ARMOR_Pickup"). A player-flown plane takes it
// by flying through; it vanishes, lends the plane its collection effect, and returns after
// the game manager's pickupFreq seconds. The plane applies the pickup's effect itself.
#pragma once

#include "platform/core/Behaviour.h"
#include "weapons/KorvelObjectPool.h"

class BoxCollider;
class ParticleSystem;
class PickupPlayerParticle;
class Template;

class PickupScript : public Behaviour {
 public:
  Ref<ParticleSystem> mainPart;     // the visible pickup, looping while available
  Ref<ParticleSystem> gotPart;      // optional: burst when taken
  Ref<ParticleSystem> respawnPart;  // optional: burst when it comes back
  const Template* playerPart = nullptr;  // the effect attached to the collecting plane
  BoxCollider* boxCollider = nullptr;    // enabled exactly while available
  float waittospawn = 10;                // seconds until a taken pickup returns
  KorvelObjectPool::Pool* myPlayerParticlePool = nullptr;

  void PoolPlayerParticle();
  void PickupGot();
  void PlayerParticle(Transform* attachTo);
  Routine WaitToSpawn();
  void PickupRespawn();
  Routine Recycle(Ref<PickupPlayerParticle> ppp, float delay);
  // Whether it can be taken now.
  bool available() const;

  void Start() override;
};
