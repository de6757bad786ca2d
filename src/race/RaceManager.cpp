/*
 * Runs a race from ring collisions and a per-frame clock. CheckpointCollide checks direction and
 * order, AdvanceCheckpoint moves the target on, and passing ring 1 goes through LapComplete, which
 * judges the lap and may start ItsOver. FirstTimeSetup must run before the race, as it numbers the
 * rings and finds the HUD, menu and ghost; Reset then clears the state for each new race. HUD,
 * menu and ghost are optional, and the race runs without them.
 */
#include "race/RaceManager.h"

#include <cmath>

#include "game/GameManager.h"
#include "plane/PlaneManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "race/Checkpoint.h"
#include "race/RaceGhost.h"
#include "race/RaceHudUI.h"
#include "race/RacePauseMenu.h"
#include "ui/HudUI.h"

Ref<RaceManager> RaceManager::rm_instance;

void RaceManager::Awake() {
  // The first track to wake keeps the slot, and OnDestroy empties it only for that same track, so
  // destroying a second one leaves it alone.
  if (!rm_instance) rm_instance = this;
  lapTimes.reserve(64);
}

void RaceManager::OnDestroy() {
  if (rm_instance.get() == this) rm_instance = nullptr;
}

void RaceManager::FirstTimeSetup() {
  if (!raceHud) raceHud = dynamic_cast<RaceHudUI*>(HudUI::instance);
  if (RaceHudUI* hud = raceHud.get()) racePauseMenu = dynamic_cast<RacePauseMenu*>(hud->pauseMenu.get());
  if (RacePauseMenu* menu = racePauseMenu.get()) menu->UpdateScoreList(0);
  SetupPath();
  CheckpointGreenColor();
  ShowTarget();
  if (!ghost) ghost = GetComponent<RaceGhost>();
  if (RaceGhost* g = ghost.get()) g->Load(GameManager::gm_instance ? GameManager::gm_instance->trackID : 0);
}

void RaceManager::SetupPath() {
  checkpointMax = static_cast<int>(checkpoints.size());
  // An empty entry still uses up its number, so myIndex always matches the position that
  // TargetCheckpoint looks up.
  for (int i = 0; i < checkpointMax; ++i)
    if (Checkpoint* c = checkpoints[static_cast<size_t>(i)]) c->myIndex = i + 1;
}

void RaceManager::Reset() {
  // A race-end routine of the race being restarted must not end the new one.
  StopAllCoroutines();
  ending_ = false;
  // Green goes on all the rings, so it has to come before ShowTarget, or the gold target would be
  // painted over.
  CheckpointGreenColor();
  timer = lastTime = bestTime = 0;
  // The lap starts at ring 1, so the first ring to pass is 2. With four rings the targets run 2,
  // 3, 4, 1, and passing 1 completes the lap.
  checkpointTarget = 2;
  ShowTarget();
  lapsCompleted = 0;
  lapTimes.clear();
  wrongWayTimer = 0;
  wrongWay = false;
  if (RaceHudUI* hud = raceHud.get()) hud->Reset();
  if (RaceGhost* g = ghost.get()) g->Reset();
  isHighScore = false;
  scorePosition = 0;
}

void RaceManager::Update() {
  const GameManager* gm = GameManager::gm_instance;
  if (!gm || !gm->raceOn) return;
  timer += GameManager::globalDeltaTime;
  const PlaneManager* racer = gm->racer.get();
  if (!racer) return;
  UpdateWrongWay(racer->transform(), GameManager::globalDeltaTime);
  // The race is decided once its end has begun: the ghost has been stored and put away.
  if (RaceGhost* g = ghost.get(); g && !ending_) g->Follow(timer, racer->transform());
}

float RaceManager::Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool RaceManager::CheckCheckpointRotation(const Transform& racer, const Checkpoint& checkpoint) const {
  const Transform* ring = checkpoint.myTransform ? checkpoint.myTransform : &checkpoint.transform();
  // A dot product of -0.1 between unit vectors is about 96 degrees, so a plane crossing the ring
  // sideways still counts and one flying back through it does not.
  return Dot(racer.forward(), ring->forward()) > -0.1f;
}

void RaceManager::CheckpointCollide(Transform* racer, Collider& checkpointCollider) {
  Checkpoint* c = checkpointCollider.GetComponent<Checkpoint>();
  if (!c || !racer) return;
  // With target 3, flying ring 3 the right way advances, ring 5 plays the wrong-ring sound and
  // ring 2 stays silent. Flown backwards, only the target ring makes a sound.
  if (CheckCheckpointRotation(*racer, *c)) {
    if (c->myIndex == checkpointTarget) {
      CheckpointSetColor(c->myRenderer, checkpointGreenMaterial);
      AdvanceCheckpoint();
      c->PlayParticle();
    } else if (c->myIndex > checkpointTarget) {
      PlayFXAudio(1, 2, 1);
    }
  } else if (c->myIndex == checkpointTarget) {
    PlayFXAudio(1, 2, 1);
  }
}

void RaceManager::AdvanceCheckpoint() {
  if (checkpointTarget == 1) {
    LapComplete();
    checkpointTarget = 2;
    PlayFXAudio(1, 3, 1);
  } else {
    ++checkpointTarget;
    PlayFXAudio(1, 1, 1);
    // After the last ring the target wraps to the start/finish ring, whose passing takes the
    // branch above.
    if (checkpointTarget > checkpointMax) checkpointTarget = 1;
  }
  wrongWayTimer = 0;
  ShowTarget();
}

// The first target is gold from the start too: with every ring green a player at the start
// line cannot tell which ring the lap begins with.
void RaceManager::ShowTarget() {
  if (Checkpoint* next = TargetCheckpoint()) CheckpointSetColor(next->myRenderer, checkpointGoldMaterial);
}

void RaceManager::LapComplete() {
  lastTime = timer;
  timer = 0;
  ++lapsCompleted;
  lapTimes.push_back(lastTime);
  CheckpointGreenColor();
  // The ghost is told before bestTime changes below, because the test needs the previous best;
  // afterwards a new best would no longer compare as faster.
  if (RaceGhost* g = ghost.get()) g->LapComplete(lastTime, bestTime == 0 || lastTime < bestTime);
  RaceHudUI* hud = raceHud.get();
  // Zero stands for no lap yet, so the first lap always becomes the best. Laps of 50, 48 and 49
  // seconds show keepFlying, newFastest and niceTry, and the third ends the race with 48 as the
  // best. An equal lap ends it too.
  if (bestTime == 0) {
    bestTime = lastTime;
    if (hud) {
      hud->ShowImage(hud->keepFlying.get(), true);
      hud->SetBestTime(bestTime);
    }
  } else if (lastTime < bestTime) {
    bestTime = lastTime;
    if (hud) {
      hud->ShowImage(hud->newFastest.get(), true);
      hud->SetBestTime(bestTime);
    }
  } else {
    if (hud) hud->ShowImage(hud->niceTry.get(), true);
    StartCoroutine(ItsOver(2));
  }
}

void RaceManager::CheckpointGreenColor() {
  for (Checkpoint* c : checkpoints)
    if (c) CheckpointSetColor(c->myRenderer, checkpointGreenMaterial);
}

void RaceManager::CheckpointSetColor(MeshRenderer* renderer, const std::shared_ptr<Material>& material) {
  if (renderer && material) renderer->SetSharedMaterial(material);
}

void RaceManager::PlayFXAudio(float pitch, int i, float volume) {
  // A missing source or a clip number outside the list plays nothing, so a track may have fewer
  // clips.
  if (!fxAudio || i < 0 || i >= static_cast<int>(fxClips.size())) return;
  fxAudio->pitch = pitch;
  fxAudio->PlayOneShot(fxClips[static_cast<size_t>(i)], volume);
}

void RaceManager::EndOfRace() {
  // Stops Update at once, and with it the lap clock; a race ended by a slower lap leaves raceOn
  // set here and keeps flying through the delay.
  if (GameManager* gm = GameManager::gm_instance) gm->raceOn = false;
  StartCoroutine(ItsOver(0));
}

Routine RaceManager::ItsOver(float delay) {
  // A crash in the two seconds after a slower lap ends the race once, not twice: the best
  // lap goes into the table a single time.
  if (ending_) co_return;
  ending_ = true;
  // Score and ghost are settled before the wait, so isHighScore and scorePosition are ready when
  // the results show. A race without a completed lap has bestTime 0 and enters no score.
  if (bestTime != 0)
    if (RacePauseMenu* menu = racePauseMenu.get()) isHighScore = menu->CheckExistingScores(bestTime, scorePosition);
  if (RaceGhost* g = ghost.get()) g->EndRace();
  co_await WaitForSeconds(delay);
  // Update can still raise the notice during the delay, so it is taken down just before the
  // results appear.
  if (RaceHudUI* hud = raceHud.get()) hud->SetWrongWay(false, 0);
  if (RacePauseMenu* menu = racePauseMenu.get()) menu->ShowResults();
}

Checkpoint* RaceManager::TargetCheckpoint() const {
  const int i = checkpointTarget - 1;
  return i >= 0 && i < static_cast<int>(checkpoints.size()) ? checkpoints[static_cast<size_t>(i)] : nullptr;
}

void RaceManager::UpdateWrongWay(const Transform& racer, float dt) {
  const Checkpoint* target = TargetCheckpoint();
  if (!target) return;
  const Vector3 to = target->transform().position() - racer.position();
  const float distance = Vec3::Magnitude(to);
  // Within one unit the direction means little and the division could be by zero, so that counts
  // as not away. A negative dot product means the ring lies more than 90 degrees off the nose.
  const bool away = distance > 1 && Dot(racer.forward(), to / distance) < 0;
  // A single frame facing the ring starts the count again, so only an unbroken two seconds brings
  // up the notice.
  wrongWayTimer = away ? wrongWayTimer + dt : 0;
  const bool show = wrongWayTimer > kWrongWaySeconds;
  RaceHudUI* hud = raceHud.get();
  if (!hud) return;
  if (show) {
    // The arrow turns in the plane's own frame: 0 straight up the screen, positive clockwise.
    const Vector3 local = Quat::Inverse(racer.rotation()) * to;
    // With x to the right and y up, a ring to the plane's right gives 90, one above gives 0 and
    // one below gives 180; the distance ahead or behind is ignored.
    hud->SetWrongWay(true, std::atan2(local.x, local.y) * Mathf::Rad2Deg);
  } else if (wrongWay) {
    hud->SetWrongWay(false, 0);
  }
  wrongWay = show;
}
