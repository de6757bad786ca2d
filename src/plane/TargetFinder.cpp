/*
 * Each frame of flight, Update picks the enemy to guide to, looks for a threat and then sounds the
 * tones from both results, so that order matters. FindGuide also passes the chosen target to the
 * launchers and reads back how far their lock on the guide has built. The results stay in public
 * fields, and outside a running battle the guide, warning and lock are cleared. The tones keep
 * their own small state, so that one marks the moment of full lock and the others repeat at
 * intervals.
 */
#include "plane/TargetFinder.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "game/GameManager.h"
#include "plane/FlightSystem.h"
#include "plane/PlayerController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Template.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/ProjectileBase.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

TargetFinder* TargetFinder::instance = nullptr;

namespace {
Vector3 PlanePosition(const PlaneManager& p) {
  return p.flight && p.flight->myTrans ? p.flight->myTrans->position() : p.transform().position();
}

bool Flies(const PlaneManager* p) { return p && p->Active; }

const std::vector<Ref<PlaneManager>>* Enemies() {
  const GameManager* gm = GameManager::gm_instance;
  return gm ? &gm->enemyTeam.planes : nullptr;
}

// The launcher whose lock the tones follow: the first that locks on.
const WeaponLauncher* LockingLauncher(const WeaponController* weapons) {
  if (!weapons) return nullptr;
  for (const WeaponLauncher* l : weapons->WeaponLists)
    if (l && l->doTargetLock) return l;
  return nullptr;
}
}  // namespace

void TargetFinder::Start() {
  player_ = GetComponent<PlayerController>();
  if (!toneSource) toneSource = GetComponent<AudioSource>();
  instance = this;
}

void TargetFinder::OnDestroy() {
  // Cleared only while it still points here, so a finder that has since taken over stays
  // registered.
  if (instance == this) instance = nullptr;
}

bool TargetFinder::Flying() const {
  const GameManager* gm = GameManager::gm_instance;
  return player_ && player_->Active && gm && gm->battleOn;
}

Vector3 TargetFinder::ConvergencePoint() const {
  const Transform& t = transform();
  return t.position() + t.forward() * convergence;
}

// Takes the first launcher in the list as the gun. A SpeedMax of 100 with a global factor of 2
// gives 400. Without a gun, a round or a positive SpeedMax it falls back to 320, as FindGuide
// divides by the result.
float TargetFinder::BulletSpeed() const {
  const WeaponController* weapons = player_ ? player_->weapon : nullptr;
  const WeaponLauncher* gun = weapons && !weapons->WeaponLists.empty() ? weapons->WeaponLists[0] : nullptr;
  const ProjectileBase* p = gun && gun->MissileTemplate ? gun->MissileTemplate->prototypeComponent<ProjectileBase>() : nullptr;
  // Rounds fly at their speed times the global factor twice (MoverBullet).
  const float g = GameManager::globalBulletSpeed;
  return p && p->SpeedMax > 0 ? p->SpeedMax * g * g : 320.0f;
}

void TargetFinder::Update() {
  flying = Flying();
  if (!flying) {
    guide = nullptr;
    warning = Warning::none;
    lockAmount = 0;
    wasLocked_ = false;
    return;
  }
  // Handled before FindGuide, so a new choice becomes the guide in the same frame.
  if (Input::GetButtonDown("CycleTarget")) CycleTarget();
  FindGuide();
  FindWarning();
  PlayTones();
}

void TargetFinder::FindGuide() {
  PlaneManager* locked = lockTarget.get();
  // A chosen plane that no longer flies is let go here, and the search below falls back to the
  // nearest enemy in the same frame.
  if (locked && !locked->Active) lockTarget = nullptr, locked = nullptr;
  const Vector3 p = transform().position();
  guide = locked;
  if (!guide) {
    float nearest = 0;
    if (const auto* enemies = Enemies())
      for (const Ref<PlaneManager>& e : *enemies) {
        if (!Flies(e.get())) continue;
        const float d = glm::length(PlanePosition(*e) - p);
        if (!guide || d < nearest) guide = e.get(), nearest = d;
      }
  }
  // The missiles go for the chosen plane first once it is locked.
  if (player_ && player_->weapon)
    for (WeaponLauncher* l : player_->weapon->WeaponLists)
      if (l) l->preferredTarget = lockTarget;
  // Reset before the early return, so with no enemy left the tones see no lock; it also stays 0
  // when no launcher lists the guide.
  lockAmount = 0;
  if (!guide) return;
  const Vector3 e = PlanePosition(*guide);
  guideDistance = glm::length(e - p);
  const Rigidbody* body = guide->flight ? guide->flight->planebod : nullptr;
  const Vector3 v = body ? body->velocity() : Vec3::zero;
  // A single-step estimate: the flight time comes from the present distance, not from the distance
  // to the lead point. At 640 units and a round speed of 320 that is 2 seconds, so an enemy moving
  // at 50 is led by 100 units.
  leadPoint = e + v * (guideDistance / BulletSpeed());
  if (const WeaponLauncher* l = LockingLauncher(player_->weapon))
    for (const WeaponLauncher::TargetPlane& t : l->possibleTargets)
      if (t.plane.get() == guide) lockAmount = t.lockAmount;
}

void TargetFinder::CycleTarget() {
  const auto* enemies = Enemies();
  if (!enemies) return;
  const Vector3 p = transform().position();
  const Vector3 f = transform().forward();
  auto facing = [&](const PlaneManager* e) { return glm::dot(Vec3::Normalized(PlanePosition(*e) - p), f); };
  front_.clear();
  // The default frontDot of 0.5 admits enemies up to 60 degrees off the nose.
  for (const Ref<PlaneManager>& e : *enemies)
    if (Flies(e.get()) && facing(e.get()) >= frontDot) front_.push_back(e.get());
  if (front_.empty()) return;
  std::stable_sort(front_.begin(), front_.end(),
                   [&](const PlaneManager* a, const PlaneManager* b) { return facing(a) > facing(b); });
  // With A, B and C in order of facing, a lock on B moves to C and a lock on C wraps to A. The
  // order is worked out afresh at each press, so it follows the planes as they move.
  const auto at = std::find(front_.begin(), front_.end(), lockTarget.get());
  PlaneManager* next = at == front_.end() || at + 1 == front_.end() ? front_.front() : *(at + 1);
  lockTarget = next;
  // Lets the locked tone sound for the new target even if the old one was already at full lock.
  wasLocked_ = false;
}

void TargetFinder::FindWarning() {
  warning = Warning::none;
  const PlaneManager* me = player_;
  const Vector3 p = transform().position();
  const Vector3 f = transform().forward();
  float nearest = 0;
  // A missile homing on the plane outranks an enemy on its tail.
  for (const ProjectileBase* m : ProjectileBase::All()) {
    if (!m->isActive || m->Target.get() != me) continue;
    const GameObject* go = m->gameObject();
    if (go->tag != "Missle" || !go->activeInHierarchy() || go->isPrototype() || go->GetComponent<ProjectileBase>() != m)
      continue;
    const float d = glm::length(go->transform().position() - p);
    // The first missile found is taken at any distance; later ones replace it only when nearer.
    if (warning == Warning::missile && d >= nearest) continue;
    warning = Warning::missile;
    nearest = d;
    threatPosition = go->transform().position();
  }
  if (warning == Warning::missile) return;
  const GameManager* gm = GameManager::gm_instance;
  if (!gm) return;
  for (const Ref<PlaneManager>& e : gm->enemyTeam.planes) {
    if (!Flies(e.get())) continue;
    const Vector3 at = PlanePosition(*e);
    const Vector3 to = at - p;
    const float d = glm::length(to);
    // An enemy at exactly this position has no direction, and skipping it avoids dividing by zero.
    if (d > tailRange || d <= 0) continue;
    const Vector3 dir = to / d;
    // Two angles must hold: the enemy is behind, by default more than about 101 degrees off the
    // player's nose, and its own nose is within about 32 degrees of the line to the player.
    if (glm::dot(dir, f) > tailBehindDot || glm::dot(e->transform().forward(), -dir) < tailAimDot) continue;
    if (warning == Warning::tail && d >= nearest) continue;
    warning = Warning::tail;
    nearest = d;
    threatPosition = at;
  }
}

void TargetFinder::PlayTones() {
  AudioSource* s = toneSource;
  if (!s || !s->enabled()) return;
  const float now = GameManager::globalTime;
  const bool locked = lockAmount >= 1;
  // Sounds once on reaching full lock; wasLocked_ keeps it quiet until the lock drops or the
  // target is cycled.
  if (locked && !wasLocked_ && lockedTone) s->PlayOneShot(lockedTone, 0.8f);
  wasLocked_ = locked;
  // Beeps come faster as the lock builds: from about three a second to twelve.
  if (!locked && lockAmount > 0 && now >= nextLockBeep_ && lockTone) {
    s->pitch = 0.85f + 0.6f * lockAmount;  // and higher
    s->PlayOneShot(lockTone, 0.45f + 0.4f * lockAmount);
    // At half lock the gap is 0.34 - 0.13 = 0.21 seconds; near full lock it closes to 0.08.
    nextLockBeep_ = now + 0.34f - 0.26f * lockAmount;
  }
  if (warning != Warning::none && now >= nextWarningBeep_ && warningTone) {
    s->PlayOneShot(warningTone, 0.9f);
    nextWarningBeep_ = now + (warning == Warning::missile ? 0.22f : 0.5f);
  }
}
