/*
 * Spends ammunition through two gates, steers the projectiles of a shot and refills the magazine
 * on the match clock. Start comes first: it finds the transform, the pool and, if none was set,
 * the owner, and FireBullets sends nothing out without all three. AssignTargetTeam fills
 * possibleTargets, UpdateTarget moves the lock amounts in it, and Shoot takes its homing target
 * from the same list. TryVRShoot reaches Shoot through AimAndShoot, which turns the muzzles for
 * the length of that call. Update starts and advances reloads and spins the torque object, but
 * fires nothing.
 */
#include "weapons/WeaponLauncher.h"

#include <cmath>

#include "game/GameManager.h"
#include "input/VR_ButtonDecorator.h"
#include "plane/FlightSystem.h"
#include "plane/PlaneManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Template.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "ui/HudUI.h"
#include "weapons/Damage.h"
#include "weapons/KorvelObjectPool.h"
#include "weapons/KorvelObjectPoolObject.h"
#include "weapons/MisslePool.h"
#include "weapons/ProjectileBase.h"

namespace {
// Falls back to the plane's own transform when the flight system or its transform is not set, so
// lock and cone tests have a position either way.
Vector3 FlightPosition(const PlaneManager& plane) {
  return plane.flight && plane.flight->myTrans ? plane.flight->myTrans->position() : plane.transform().position();
}

const ProjectileBase* Prototype(const Template* t) { return t ? t->prototypeComponent<ProjectileBase>() : nullptr; }

// The prototype is never activated, so its effect time is read from its hit effect directly.
float EffectDuration(const ProjectileBase& p) {
  const Damage* d = p.GetComponent<Damage>();
  return d && d->Effect ? d->Effect->duration : p.fxDuration;
}
}  // namespace

void WeaponLauncher::Start() {
  globalLockRate = GameManager::globalLockRate;
  globalAimDot = GameManager::globalAimDot;
  myTrans = &transform();
  if (!Owner) Owner = GetComponentInParent<PlaneManager>();
  if (!audioSource) audioSource = GetComponent<AudioSource>();
  SetupPoolBullets();
  // Has to come before any aimed shot, since ResetMuzzles puts these rotations back afterwards.
  CacheRotations();
}

int WeaponLauncher::PoolPrefill() const {
  const ProjectileBase* p = Prototype(MissileTemplate);
  // Written as a negated comparison so that zero, negative and NaN rates all leave before the
  // division.
  if (!p || !(FireRate > 0)) return AmmoMax;
  const float x = p->Lifetime + EffectDuration(*p);
  // Shots that can start while one copy is still flying or showing its effect. With 5 s in use and
  // a FireRate of 0.5 this is floor(10.5) + 1 = 11.
  const int k = static_cast<int>(std::floor(x / FireRate + 0.5f)) + 1;
  if (InfinityAmmo) return k;
  // When copies stay out longer than a reload, the old magazine overlaps the new one: 10 rounds, 5
  // s in use and a 1 s reload give 10 + 11 = 21.
  return AmmoMax + (x > ReloadTime ? k : 0);
}

void WeaponLauncher::SetupPoolBullets() {
  KorvelObjectPool* pools = KorvelObjectPool::instance;
  if (!pools || !MissileTemplate) return;
  myBulletPool = dynamic_cast<MisslePool*>(pools->FindOrCreateMisslePool(MissileTemplate));
  if (myBulletPool) myBulletPool->InstantiateCount(PoolPrefill());
}

void WeaponLauncher::CacheRotations() {
  originalMuzzleRotation.clear();
  // A null muzzle still gets an entry, which keeps the indices in step with LauncherMuzzle.
  for (Transform* m : LauncherMuzzle) originalMuzzleRotation.push_back(m ? m->localRotation() : Quat::identity);
}

void WeaponLauncher::Update() {
  if (TorqueObject) {
    TorqueObject->transform().Rotate(torqueTemp * GameManager::globalDeltaTime);
    torqueTemp = Vec3::Lerp(torqueTemp, Vec3::zero, GameManager::globalDeltaTime);
  }
  // Returning here keeps an empty launcher from restarting its reload clock on each frame.
  if (Reloading) {
    ReloadStep();
    return;
  }
  if (Ammo > 0) return;
  // Also for launchers with endless ammunition: their button still shows a reload.
  target = nullptr;
  Reloading = true;
  reloadTimeTemp = GameManager::globalTime;
  if (HudUI* hud = HudUI::instance; hud && myWeaponButton) hud->ReadyButton(*myWeaponButton, false);
  PlayReloadAudio();
}

void WeaponLauncher::ReloadStep() {
  const float now = GameManager::globalTime;
  // With a ReloadTime of 2 begun at 10, the value at 10.5 is (2 + 10 - 10.5) / 2 = 0.75, and the
  // button shows 0.25. The last step can fall slightly below zero.
  ReloadingProcess = (ReloadTime + reloadTimeTemp - now) / ReloadTime;
  HudUI* hud = myWeaponButton ? HudUI::instance : nullptr;
  if (hud) {
    hud->SetReloadAmount(*myWeaponButton, 1 - ReloadingProcess);
    const VR_ButtonDecorator* b = myWeaponButton->weaponButton.get();
    if (b && b->lastEffect != &b->disable) hud->ReadyButton(*myWeaponButton, false);
  }
  if (now < reloadTimeTemp + ReloadTime) return;
  Reloading = false;
  if (hud) hud->ReadyButton(*myWeaponButton, true);
  if (audioSource && SoundReloaded) {
    audioSource->clip = SoundReloaded;
    if (audioSource->enabled()) audioSource->Play();
  }
  // Assigned rather than added, because endless launchers count below zero between reloads.
  Ammo = AmmoMax;
}

void WeaponLauncher::AttachPlayerWeaponButton(const HudUI::WeaponButton* myButton) { myWeaponButton = myButton; }

void WeaponLauncher::AssignTargetTeam(const std::vector<Ref<PlaneManager>>& targets) {
  target = nullptr;  // it pointed into the old list
  possibleTargets.clear();
  possibleTargets.reserve(targets.size());
  // Entries start at zero lock, so handing over the same planes again discards what they had
  // gained.
  for (const Ref<PlaneManager>& p : targets) possibleTargets.push_back(TargetPlane{p, 0});
}

void WeaponLauncher::UpdateTarget() {
  if (doTargetLock) LockEachTarget();
}

// Runs in the physics step but measures with the frame time, as the lock rates are tuned to.
void WeaponLauncher::LockEachTarget() {
  if (!myTrans) return;
  const Vector3 p = myTrans->position();
  const float dt = GameManager::globalDeltaTime;
  for (TargetPlane& t : possibleTargets) {
    PlaneManager* plane = t.plane.get();
    if (!plane || !plane->Active) {
      // An inactive plane loses its lock at once instead of decaying, and must earn it again from
      // zero.
      t.lockAmount = 0;
      continue;
    }
    const Vector3 e = FlightPosition(*plane);
    const float d = Distance(p, e);
    const float c = DotTest(e, p);
    if (c >= AimDirection && d <= DistanceLock) t.lockAmount += dt * lockRate * globalLockRate;
    else t.lockAmount -= dt * decayRate;
    // The lock tests ask for at least 1, and the cap stops surplus from delaying the decay. At a
    // rate of 0.5 and a global rate of 1, a full lock takes 2 s.
    t.lockAmount = Clamp01(t.lockAmount);
    plane->UpdateIndicator(t.lockAmount, myIndiciator == IndicatorType::primary);
  }
}

// The plane most nearly straight ahead; ties go to the earlier entry, and a plane exactly
// behind is never chosen.
WeaponLauncher::TargetPlane* WeaponLauncher::FindBestTarget(bool requireLock) {
  if (!myTrans) return nullptr;
  const Vector3 p = myTrans->position();
  // Of the fully locked planes, the one the player chose goes first.
  if (const PlaneManager* preferred = preferredTarget.get(); requireLock && preferred && preferred->Active)
    for (TargetPlane& t : possibleTargets)
      if (t.plane.get() == preferred && t.lockAmount >= 1) return &t;
  float best = -1;
  TargetPlane* chosen = nullptr;
  for (TargetPlane& t : possibleTargets) {
    const PlaneManager* plane = t.plane.get();
    if (!plane || !plane->Active) continue;
    const float c = DotTest(FlightPosition(*plane), p);
    // The lock is part of the comparison, so a half-locked plane nearer the centre does not hide a
    // fully locked one.
    if (c > best && (!requireLock || t.lockAmount >= 1)) {
      best = c;
      chosen = &t;
    }
  }
  return chosen;
}

// True whenever a plane is in the aim cone, even when the lock is not yet full to fire.
bool WeaponLauncher::TryVRShoot(bool* fired) {
  if (fired) *fired = false;
  TargetPlane* enemy = FindBestTarget(false);
  if (!enemy) return false;
  // The chosen plane has the largest dot, so if it lies outside the cone the others do too.
  if (DotTest(FlightPosition(*enemy->plane), myTrans->position()) < globalAimDot) return false;
  const bool shot = (!doTargetLock || enemy->lockAmount >= 1) && AimAndShoot(*enemy);
  if (fired) *fired = shot;
  return true;
}

bool WeaponLauncher::AimAndShoot(TargetPlane& enemy) {
  const PlaneManager* plane = enemy.plane.get();
  if (!plane || !myTrans) return false;
  const Transform* ft = plane->flight && plane->flight->myTrans ? plane->flight->myTrans : &plane->transform();
  const Vector3 e = ft->position();
  const Vector3 f = ft->forward();
  const float d = Distance(e, myTrans->position());
  const ProjectileBase* proto = Prototype(MissileTemplate);
  const float speedMax = proto && proto->SpeedMax > 0 ? proto->SpeedMax : 1;
  // Zero speed means no lead. At distance 300, top speed 150 and target speed 40, the aim point
  // lies 300 / 150 * 40 = 80 ahead of the target.
  const float speed = plane->flight ? plane->flight->Speed : 0;
  // Where the target will be once a projectile at top speed has covered the distance.
  AimMuzzles(e + f * (d / speedMax * speed));
  const bool shot = Shoot();
  ResetMuzzles();
  return shot;
}

// A shot passes the fire-rate gate only when more than FireRate has gone since nextFireTime,
// which already holds the last shot's time plus FireRate: shots are over 2 x FireRate apart.
bool WeaponLauncher::Shoot() {
  // Chosen ahead of the gates, so a held-back call refreshes it too. It is null when no plane is
  // fully locked.
  if (doTargetLock) target = FindBestTarget(true);
  if (Ammo <= 0 && !InfinityAmmo) return false;
  const float now = GameManager::globalTime;
  // With a FireRate of 0.1, a shot at 5.0 stores 5.1, and the next must come later than 5.2.
  if (!(now > nextFireTime + FireRate)) return false;
  nextFireTime = now;
  torqueTemp = TorqueSpeedAxis;
  Ammo -= 1;
  PlayMuzzleFlash();
  FireBullets();
  PlayShootAudio();
  nextFireTime += FireRate;
  return true;
}

void WeaponLauncher::FireBullets() {
  PlaneManager* owner = Owner.get();
  if (!owner || !myBulletPool || !myTrans) return;
  const Rigidbody* body = owner->flight ? owner->flight->planebod : nullptr;
  const Vector3 vel = body ? body->velocity() : Vec3::zero;
  PlaneManager* homeOn = target ? target->plane.get() : nullptr;
  for (int i = 0; i < NumBullet; ++i) {
    if (!MissileTemplate) continue;
    const float x = Random::Range(-Spread, Spread);
    const float y = Random::Range(-Spread, Spread);
    const float z = Random::Range(-Spread, Spread);
    // The muzzle supplies the starting point, while the direction follows the launcher's own
    // forward. A Spread of 1 shifts each axis by up to 0.01.
    const Vector3 dir = myTrans->forward() + Vector3(x, y, z) / 100.0f;
    KorvelObjectPoolObject* copy = myBulletPool->SpawnObject();
    ProjectileBase* projectile = copy ? copy->GetComponent<ProjectileBase>() : nullptr;
    const bool hasMuzzles = !LauncherMuzzle.empty();
    const Transform* from = hasMuzzles ? LauncherMuzzle[static_cast<size_t>(lastMuzzleFired)] : myTrans;
    if (projectile) projectile->Begin(owner, homeOn, dir, from ? from->position() : myTrans->position(), vel, ForceShoot);
    // The turn carries over between shots: two muzzles and three projectiles use 0, 1, 0, and the
    // next shot begins at 1. It advances even if no projectile was obtained.
    if (hasMuzzles && ++lastMuzzleFired >= static_cast<int>(LauncherMuzzle.size())) lastMuzzleFired = 0;
  }
}

// Lock amounts are kept, so the next shot may choose the same plane again.
void WeaponLauncher::Unlock() { target = nullptr; }

void WeaponLauncher::AimMuzzles(const Vector3& point) {
  for (Transform* m : LauncherMuzzle)
    if (m) m->LookAt(point, Vec3::up);
}

void WeaponLauncher::ResetMuzzles() {
  for (size_t i = 0; i < LauncherMuzzle.size() && i < originalMuzzleRotation.size(); ++i)
    if (LauncherMuzzle[i]) LauncherMuzzle[i]->SetLocalRotation(originalMuzzleRotation[i]);
}

void WeaponLauncher::PlayMuzzleFlash() {
  if (MuzzleFlash) MuzzleFlash->Play();
}

void WeaponLauncher::PlayShootAudio() {
  if (!audioSource || !audioSource->enabled() || SoundGun.empty()) return;
  audioSource->clip = SoundGun[static_cast<size_t>(Random::Range(0, static_cast<int>(SoundGun.size())))];
  audioSource->Play();
}

void WeaponLauncher::PlayReloadAudio() {
  if (!audioSource || !audioSource->enabled() || !SoundReloading) return;
  audioSource->Stop();
  audioSource->loop = false;
  audioSource->clip = SoundReloading;
  audioSource->Play();
}

float WeaponLauncher::Magnitude(const Vector3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

float WeaponLauncher::DotTest(const Vector3& enemyPos, const Vector3& myPosition) const {
  return Dot(Vec3::Normalized(enemyPos - myPosition), myTrans ? myTrans->forward() : Vec3::forward);
}
