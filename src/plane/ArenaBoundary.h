// Keeps the battle player's plane in the fight: past the arena's radius it counts down, with
// the HUD saying "Return to the battle", then turns the plane back towards the centre; it
// never lets the plane sink through the terrain or below the arena floor, and turns a plane
// that scenery holds fast (flown into a mountainside) back the way it came. A race plane
// carries it for the floor and the turn free alone: a track has no arena to turn back to.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"

class PlaneManager;
class TerrainCollider;

class ArenaBoundary : public Behaviour {
 public:
  // The battle player's boundary while its plane lives.
  static ArenaBoundary* instance;

  // --- authored ------------------------------------------------------------------------------
  float returnSeconds = 5;    // outside this long before the plane is turned back
  float turnRate = 100;       // degrees per second of the turn back
  float releaseShare = 0.9f;  // the turn back lets go this far in, as a share of the radius
  float floorClearance = 0.5f;  // the plane's centre is held this far above the ground
  float lowestFloor = -2000;     // the floor where no arena gives one: a track's sea, say
  float stuckShare = 0.3f;      // moving slower than this share of its speed counts as held
  float stuckSeconds = 0.3f;    // held this long before it is turned free

  // --- run time ------------------------------------------------------------------------------
  bool outside = false;      // beyond the arena's radius
  float countdown = 5;       // seconds left before the turn back, while outside
  bool turningBack = false;  // the plane is steered to the centre
  bool freeing = false;      // the plane is turned away from what holds it

  // Whole seconds left as the HUD shows them: 5, 4, ... 1, then 0 while turning back.
  int CountdownShown() const;
  // The height the plane may not go below at this point: the ground or the arena floor.
  float FloorAt(const Vector3& position) const;

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void Reset();
  void TurnBack(const Vector3& centre);
  void KeepAboveFloor();
  void FreeFromScenery();
  PlaneManager* plane_ = nullptr;
  Vector3 lastPosition_{0, 0, 0};
  bool hasLast_ = false;
  float heldFor_ = 0;
  Vector3 escape_{0, 0, 1};  // level, the way the plane came
  TerrainCollider* terrain_ = nullptr;
};
