// The ghost of the track's best lap: records every lap the race plane flies, keeps this race's
// fastest, and flies the faster of it and the stored best lap as a translucent plane on the
// lap clock. The race's best lap replaces the stored one when the race ends, if it is faster.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "race/GhostLap.h"

class RaceGhost : public Behaviour {
 public:
  Ref<GameObject> ghostPlane;  // authored: the translucent plane, with no collider

  // Plain store key of track `trackID`'s best lap.
  static std::string StoreKey(int trackID) { return "ghost" + std::to_string(trackID); }

  // Reads the stored best lap of the track; a missing or damaged one is no ghost.
  void Load(int trackID);
  // A new race: nothing recorded yet, the ghost hidden until the race runs.
  void Reset();
  // Each frame of racing: records the plane at `lapClock` and puts the ghost where it was then.
  void Follow(float lapClock, const Transform& racer);
  // The lap just flown took `lapTime`; `raceBest` when it is the best of this race.
  void LapComplete(float lapTime, bool raceBest);
  // Stores this race's best lap if it beats the stored one, and hides the ghost.
  void EndRace();

  // The lap the ghost flies: the faster of the stored lap and this race's best; null for none.
  const GhostLap* Shown() const;
  const GhostLap& stored() const { return stored_; }
  bool visible() const;

  void Awake() override;

 private:
  void SetVisible(bool on);

  int trackID_ = 0;
  GhostLap stored_;    // the track's best lap, as the store holds it
  GhostLap raceBest_;  // the fastest lap of this race
  GhostLap lap_;       // the lap being flown
};
