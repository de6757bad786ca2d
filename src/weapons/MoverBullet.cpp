#include "weapons/MoverBullet.h"

#include "game/GameManager.h"
#include "platform/physics/Rigidbody.h"

void MoverBullet::Move() {
  if (!myBody || !isActive) return;
  if (PhysicsProjectile) {
    if (const Vector3 heading = Vec3::Normalized(myBody->velocity()); heading != Vec3::zero) myTrans->SetForward(heading);
  } else {
    // The global factor applies twice to bullets (four times by default), once to missiles.
    const float g = GameManager::globalBulletSpeed;
    myBody->SetVelocity(myTrans->forward() * Speed * g * g);
  }
  if (Speed < SpeedMax) Speed += SpeedMult * GameManager::globalDeltaTime;
}
