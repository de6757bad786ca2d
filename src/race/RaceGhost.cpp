/*
 * Moves laps between three buffers: lap_ fills frame by frame in Follow, LapComplete promotes it
 * to raceBest_ when it is this race's best, and EndRace promotes that to stored_ and the store.
 * Load has to come first, since it sets the track whose key EndRace writes under.
 */
#include "race/RaceGhost.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/storage/PlayerPrefs.h"

void RaceGhost::Awake() {
  stored_.Reserve();
  raceBest_.Reserve();
  lap_.Reserve();
}

void RaceGhost::Load(int trackID) {
  trackID_ = trackID;
  GhostLap::Decode(PlayerPrefs::GetString(StoreKey(trackID)), stored_);
  stored_.Reserve();  // a failed or short read keeps room for a later swap
  Reset();
}

void RaceGhost::Reset() {
  raceBest_.Clear();
  lap_.Clear();
  SetVisible(false);
}

const GhostLap* RaceGhost::Shown() const {
  const bool best = raceBest_.Complete(), kept = stored_.Complete();
  if (best && (!kept || raceBest_.lapTime < stored_.lapTime)) return &raceBest_;
  return kept ? &stored_ : nullptr;
}

void RaceGhost::Follow(float lapClock, const Transform& racer) {
  lap_.Record(lapClock, racer.position(), racer.rotation());
  const GhostLap* shown = Shown();
  GhostLap::Pose pose;
  // PoseAt fails once lapClock passes the ghost's lap time, so a slower plane sees the ghost
  // vanish until its next lap starts.
  const bool on = shown && shown->PoseAt(lapClock, pose);
  SetVisible(on);
  if (on)
    if (GameObject* g = ghostPlane.get()) g->transform().SetPositionAndRotation(pose.position, pose.rotation);
}

void RaceGhost::LapComplete(float lapTime, bool raceBest) {
  // Set before the test below, because Complete() refuses a lap whose time is 0.
  lap_.lapTime = lapTime;
  // Swapped, not copied: both keep their room and nothing is allocated mid-race.
  if (raceBest && lap_.Complete()) std::swap(raceBest_, lap_);
  // After a swap lap_ holds the old best, otherwise the rejected lap; either must go before the
  // next Record.
  lap_.Clear();
}

void RaceGhost::EndRace() {
  SetVisible(false);
  if (!raceBest_.Complete() || (stored_.Complete() && !(raceBest_.lapTime < stored_.lapTime))) return;
  PlayerPrefs::SetString(StoreKey(trackID_), raceBest_.Encode());
  PlayerPrefs::Save();
  std::swap(stored_, raceBest_);
  raceBest_.Clear();
}

bool RaceGhost::visible() const {
  const GameObject* g = ghostPlane.get();
  return g && g->activeSelf();
}

void RaceGhost::SetVisible(bool on) {
  if (GameObject* g = ghostPlane.get(); g && g->activeSelf() != on) g->SetActive(on);
}
