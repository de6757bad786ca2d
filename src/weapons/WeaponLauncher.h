// One weapon of a plane: ammunition, reload with the HUD button's fill, fire rate, spread,
// muzzles taken in turn, and, for launchers that lock on, a lock amount per plane of the
// other side that hands the best fully locked plane to the projectiles as their target.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "weapons/WeaponBase.h"

class AudioClip;
class AudioSource;
class MisslePool;
class ParticleSystem;
class ProjectileBase;
class Template;
struct WeaponButton;

class WeaponLauncher : public WeaponBase {
 public:
  struct TargetPlane {
    Ref<PlaneManager> plane;
    float lockAmount = 0;  // 0..1
  };
  enum class IndicatorType : int32_t { primary = 0, secondary = 1 };

  // --- authored ------------------------------------------------------------------------------
  std::string WeaponName;
  const Template* MissileTemplate = nullptr;  // what is fired; its prototype's Lifetime, fxDuration, SpeedMax are read
  std::vector<Transform*> LauncherMuzzle;     // firing points in its own hierarchy, used in turn; may be empty
  float FireRate = 0.1f;     // seconds; two shots are more than twice this apart
  float Spread = 1;          // random direction spread per axis, hundredths of the forward vector
  float ForceShoot = 8000;   // velocity change along the shot direction at launch
  int NumBullet = 1;         // projectiles per shot
  int Ammo = 10;             // shots left before a reload
  int AmmoMax = 10;          // shots after a reload
  bool InfinityAmmo = false;  // may fire with no ammunition left
  float ReloadTime = 1;      // seconds
  bool doTargetLock = false;  // keep lock amounts and guide projectiles only to fully locked planes
  float DistanceLock = 200;  // range within which a plane gains lock
  float AimDirection = 0.8f;  // least forward-to-plane dot for a plane to gain lock
  float lockRate = 0.5f;     // lock per second in cone and range (times globalLockRate)
  float decayRate = 0.25f;   // lock lost per second otherwise
  IndicatorType myIndiciator = IndicatorType::primary;  // which mark of the target's indicator shows this lock
  ParticleSystem* MuzzleFlash = nullptr;  // played on each shot
  std::vector<std::shared_ptr<AudioClip>> SoundGun;  // one picked at random per shot
  std::shared_ptr<AudioClip> SoundReloading, SoundReloaded;

  // --- run time ------------------------------------------------------------------------------
  float globalLockRate = 1;  // the game manager's, copied when first active
  float globalAimDot = 0.83f;
  std::vector<Quaternion> originalMuzzleRotation;  // local, when first active
  int lastMuzzleFired = 0;  // the muzzle the next projectile leaves from
  std::vector<TargetPlane> possibleTargets;  // one per plane of the other side, in the order given; empty until assigned
  TargetPlane* target = nullptr;  // the locked plane chosen by the last shot; an entry of possibleTargets
  Ref<PlaneManager> preferredTarget;  // the player's chosen plane: shot at first once fully locked
  float nextFireTime = 0;   // match clock
  Vector3 torqueTemp{0, 0, 0};  // current spin of TorqueObject, decaying to zero
  float reloadTimeTemp = 0;  // match-clock time the current reload began
  AudioSource* audioSource = nullptr;  // on its own object
  bool Reloading = false;
  float ReloadingProcess = 0;  // part of the reload still to go: 1 at its start, 0 at its end
  const WeaponButton* myWeaponButton = nullptr;  // the player's on-screen button, held by the HUD
  Transform* myTrans = nullptr;
  MisslePool* myBulletPool = nullptr;

  void AttachPlayerWeaponButton(const WeaponButton* myButton);
  void AssignTargetTeam(const std::vector<Ref<PlaneManager>>& targets);
  void UpdateTarget();
  void LockEachTarget();
  TargetPlane* FindBestTarget(bool requireLock);
  // True when a plane sits in the aim cone, whether or not a shot left (the lock may not be
  // full yet); `fired`, when given, says whether one did.
  bool TryVRShoot(bool* fired = nullptr);
  bool AimAndShoot(TargetPlane& enemy);
  // Whether a shot left: the ammunition and fire-rate gates may hold it back.
  bool Shoot();
  void FireBullets();
  void Unlock();
  void AimMuzzles(const Vector3& target);
  void ResetMuzzles();
  void PlayMuzzleFlash();
  void PlayShootAudio();
  void PlayReloadAudio();
  void SetupPoolBullets();
  void CacheRotations();
  // Copies the pool is pre-filled with for this launcher.
  int PoolPrefill() const;

  static float Dot(const Vector3& a, const Vector3& b) { return a.z * b.z + (a.x * b.x + a.y * b.y); }
  static float Magnitude(const Vector3& a);
  static float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
  float DotTest(const Vector3& enemyPos, const Vector3& myPosition) const;
  static float Clamp01(float val) { return val < 0 ? 0 : val > 1 ? 1 : val; }
  static Vector3 Mul(const Vector3& v, float f) { return v * f; }

  void Start() override;
  void Update() override;

 private:
  void ReloadStep();
};
