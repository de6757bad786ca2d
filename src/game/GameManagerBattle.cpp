// The game manager's battle: building the two sides when the arena has loaded, the countdown,
// scoring each death, victory and the restart.
#include <algorithm>

#include "game/ArenaManager.h"
#include "game/GameManager.h"
#include "game/OverlaySphere.h"
#include "plane/FlightSystem.h"
#include "plane/FlightView.h"
#include "plane/PlaneManager.h"
#include "plane/PlayableController.h"
#include "plane/ThreeDIndicator.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "skills/Skill.h"
#include "ui/BattleHudUI.h"
#include "ui/HudUI.h"
#include "weapons/DamageManager.h"
#include "weapons/KorvelObjectPool.h"
#include "weapons/ParticlePool.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

namespace {
// Looks an item up with a bounds check: for three items, index 2 gives the last, while -1 and 3
// give null. Callers can pass stored indexes straight in and test only the result.
template <class T>
T* At(const std::vector<T*>& items, int index) {
  return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)] : nullptr;
}

ArenaManager* Arena() { return ArenaManager::instance.get(); }

// Puts a plane on its spawn point facing the arena's centre, as its own respawn does. The
// player's plane is placed here too: its controller places itself only once it is the
// battle controller.
void PlaceAtSpawn(PlaneManager& pm) {
  Transform& t = pm.transform();
  // An arena-less scene uses the world origin as the point to face.
  const Vector3 centre = Arena() ? Arena()->centerPosition : Vector3{0, 0, 0};
  t.SetLocalPosition(pm.spawnPoint);
  // Reads spawnPoint, so that must be set first. The direction is centre minus spawn: from (0, 0,
  // -900) with the centre at the origin the plane looks along (0, 0, 1), with its current up
  // vector as the hint for roll.
  t.SetRotation(Quat::LookRotation(Vec3::Normalized(centre - pm.spawnPoint), t.up()));
}

// `pool`, if the scene's pool manager still holds it: the pools end with their scene while
// the game manager lives on.
ParticlePool* LivePool(ParticlePool* pool) {
  KorvelObjectPool* manager = KorvelObjectPool::instance;
  if (!pool || !manager) return nullptr;
  const auto& live = manager->particlePools;
  // The pointer is only compared with the live ones, never followed, because the pool it names may
  // already have been destroyed.
  return std::find(live.begin(), live.end(), pool) != live.end() ? pool : nullptr;
}
}  // namespace

// Builds the match in an order the steps depend on. The slots are sized before planes go into
// them, and the enemies exist before CreatePlayer hands their array to the player's launchers. The
// fire pool is set up after both sides because it reserves room on each plane built.
// QueueMatchStart comes last, as it holds every plane until the countdown ends.
void GameManager::SetupBattle() {
  allyTeam.currentScore = enemyTeam.currentScore = 0;
  UpdateScoreboard(0, true);
  UpdateScoreboard(0, false);

  BattleSetup& b = currentBattleSetup;
  // The set-up screens fill the records from the indexes; a run that skipped them gets the same.
  if (!b.allyTeamConfig) b.allyTeamConfig = At(teamInventory, b.allyTeamIndex);
  if (!b.enemyTeamConfig) b.enemyTeamConfig = At(teamInventory, b.enemyTeamIndex);
  auto paint = [this](Team& side, const TeamConfig* config) {
    if (!config) return;
    // An ID no record carries comes back as index 0, so such a side gets the first decal and,
    // below, the first paint colour.
    side.decalIndex = GetIndexofDecalByID(config->decalID);
    if (PaintColorConfig* c = At(paintColorInventory, GetIndexofPaintColorByID(config->paintColorID)))
      side.paintColor = c->color;
  };
  paint(allyTeam, b.allyTeamConfig);
  paint(enemyTeam, b.enemyTeamConfig);

  SizeTeamArrays();
  CreateEnemies();
  if (PlaneConfig* plane = At(planeInventory, b.playerPlane)) {
    // With a computer pilot the chosen plane still fills slot 0, so code that treats that slot as
    // the player's keeps working. CreatePlayer is skipped, and with it the chase camera.
    if (!computerFliesPlayer) CreatePlayer(*plane);
    else if (!allyTeam.planes.empty()) allyTeam.planes[0] = CreateAIPlane(plane, allyTeam, true);
  }
  CreateAllies();
  SetupDeathParticlePool(true);
  SetupFireParticlePool(true);
  QueueMatchStart();
}

// Clears out the planes of an earlier match and leaves every slot null; a negative size counts as
// 0. A slot stays null when its plane can't be built, which is why loops over the sides test each
// entry.
void GameManager::SizeTeamArrays() {
  allyTeam.planes.assign(static_cast<size_t>(std::max(0, currentBattleSetup.allyTeamSize)), nullptr);
  enemyTeam.planes.assign(static_cast<size_t>(std::max(0, currentBattleSetup.enemyTeamSize)), nullptr);
}

// Relies on SizeTeamArrays having used the same size, since slots are indexed unchecked. A size of
// 3 fills slots 0 to 2 with planeOne to planeThree.
void GameManager::CreateEnemies() {
  const TeamConfig* t = currentBattleSetup.enemyTeamConfig;
  const int n = currentBattleSetup.enemyTeamSize;
  if (!t) return;
  auto& slots = enemyTeam.planes;
  if (n > 0) slots[0] = CreateAIPlane(t->planeOne, enemyTeam, false);
  if (n > 1) slots[1] = CreateAIPlane(t->planeTwo, enemyTeam, false);
  if (n > 2) slots[2] = CreateAIPlane(t->planeThree, enemyTeam, false);
  if (n >= 4) slots[3] = CreateAIPlane(t->planeFour, enemyTeam, false);
}

void GameManager::CreateAllies() {
  const TeamConfig* t = currentBattleSetup.allyTeamConfig;
  const int n = currentBattleSetup.allyTeamSize;
  if (!t) return;
  // Slot 0 is the player's; the team's fourth plane is never flown.
  auto& slots = allyTeam.planes;
  // The configured planes shift up by one slot: a side of 3 has planeOne in slot 1 and planeTwo in
  // slot 2.
  if (n > 1) slots[1] = CreateAIPlane(t->planeOne, allyTeam, true);
  if (n > 2) slots[2] = CreateAIPlane(t->planeTwo, allyTeam, true);
  if (n >= 4) slots[3] = CreateAIPlane(t->planeThree, allyTeam, true);
}

void GameManager::CreatePlayer(PlaneConfig& plane) {
  GameObject* copy = Instantiate(plane.gObject);
  PlaneManager* pm = copy ? copy->GetComponent<PlaneManager>() : nullptr;
  // Without a usable plane, slot 0 stays null and no chase camera is made.
  if (!pm) return;

  if (MeshRenderer* renderer = pm->meshRenderer) {
    // The paint job goes on first because copying its properties would overwrite a tint or decal
    // set earlier. An index outside its list leaves that part of the look as it is.
    Material* m = renderer->material();
    if (const PaintJobConfig* job = At(plane.paintJobs, plane.lastPaintJob); job && job->material)
      m->CopyPropertiesFromMaterial(*job->material);
    if (const PaintColorConfig* c = At(paintColorInventory, plane.lastPaintColor)) m->SetColor("_TintColor", c->color);
    if (const DecalConfig* d = At(decalInventory, plane.lastDecal)) m->SetTexture("_Decal", d->tex);
  }

  // Comparing roots in the loop below spares every camera inside the new rig; only those tagged
  // MainCamera elsewhere are switched off.
  if (GameObject* camera = cameraTemplate ? Instantiate(cameraTemplate) : nullptr) {
    // The match is seen through its chase camera alone: an arena's own view stands down.
    for (Camera* other : FindObjectsOfType<Camera>())
      if (other->gameObject()->CompareTag("MainCamera") && other->transform().root() != &camera->transform())
        other->gameObject()->SetActive(false);
    cameraInstance = camera;
    if (FlightView* view = camera->GetComponentInChildren<FlightView>()) {
      // View and player are linked in both directions: the view follows this controller, and the
      // controller gets the view's primary camera.
      if (auto* player = dynamic_cast<PlayableController*>(pm)) {
        view->Assign(player);
        player->FlightCamera = view->primaryCamera;
      }
    }
  }

  // The player's controller finds its parts only when first active, a frame from now.
  if (auto* dm = pm->damageManager ? pm->damageManager : pm->GetComponent<DamageManager>()) dm->SetBaseStats();
  // Has to precede PlaceAtSpawn, which reads spawnPoint. With no arena the plane keeps the point
  // it already had.
  if (ArenaManager* arena = Arena()) pm->spawnPoint = arena->allyRespawnPosition();
  PlaceAtSpawn(*pm);
  pm->Respawn(false, true);
  pm->myTeam = &allyTeam;
  AssignTags(*pm, true);

  if (auto* weapons = pm->GetComponent<WeaponController>()) {
    weapons->AssignTargetsToLaunchers(enemyTeam.planes);
    if (weapons->skill && weapons->skill->launcher) weapons->skill->launcher->AssignTargetTeam(enemyTeam.planes);
  }
  // An ally team of size 0 has no slot to put the player in, though the plane itself has been
  // created.
  if (!allyTeam.planes.empty()) allyTeam.planes[0] = pm;
}

// Creates one computer-flown plane and returns it for the caller to store in a slot. It returns
// null when the config, its aiObject or the PlaneManager component is absent, and the slot then
// stays empty. The base stats and the spawn point are set before Respawn, so the plane enters the
// match with both in place.
PlaneManager* GameManager::CreateAIPlane(PlaneConfig* plane, Team& team, bool isAlly) {
  GameObject* copy = plane && plane->aiObject ? Instantiate(plane->aiObject) : nullptr;
  PlaneManager* p = copy ? copy->GetComponent<PlaneManager>() : nullptr;
  if (!p) return nullptr;
  AssignTeamVisuals(p, &team);
  if (p->damageManager) p->damageManager->SetBaseStats();
  if (ArenaManager* arena = Arena()) p->spawnPoint = isAlly ? arena->allyRespawnPosition() : arena->enemyRespawnPosition();
  p->Respawn(false, true);
  p->myTeam = &team;
  AssignTags(*p, isAlly);
  return p;
}

void GameManager::AssignTeamVisuals(PlaneManager* plane, const Team* team) {
  if (!plane || !team || !plane->meshRenderer) return;
  Material* m = plane->meshRenderer->material();
  // A decal index outside the inventory keeps the material's present decal, while the tint is
  // applied in either case.
  if (const DecalConfig* d = At(decalInventory, team->decalIndex)) m->SetTexture("_Decal", d->tex);
  m->SetColor("_TintColor", team->paintColor);
}

// The two tags are opposites: an allied plane carries "Ally" and its weapons look for "Enemy".
// Changing either string means changing both uses, or the sides stop matching each other's
// targets.
void GameManager::AssignTags(PlaneManager& pm, bool isAlly) {
  if (auto* weapons = pm.GetComponent<WeaponController>()) weapons->AssignTargetTag(isAlly ? "Enemy" : "Ally");
  pm.gameObject()->tag = isAlly ? "Ally" : "Enemy";
  if (pm.indicator) pm.indicator->SetIndicator(!isAlly);
}

void GameManager::SetupDeathParticlePool(bool isBattle) {
  KorvelObjectPool* pools = KorvelObjectPool::instance;
  deathParticlePool = pools ? dynamic_cast<ParticlePool*>(pools->FindOrCreateParticlePool(deathParticle)) : nullptr;
  // A battle asks for one effect per plane, so 3 allies against 4 enemies make 7; otherwise a
  // single one is enough.
  const int count = isBattle ? currentBattleSetup.allyTeamSize + currentBattleSetup.enemyTeamSize : 1;
  if (deathParticlePool) deathParticlePool->InstantiateCount(count);
}

void GameManager::SetupFireParticlePool(bool isBattle) {
  KorvelObjectPool* pools = KorvelObjectPool::instance;
  fireParticlePool = pools ? dynamic_cast<ParticlePool*>(pools->FindOrCreateParticlePool(fireParticle)) : nullptr;
  const int count = isBattle ? currentBattleSetup.allyTeamSize + currentBattleSetup.enemyTeamSize : 1;
  if (!fireParticlePool) return;
  // The copies are made before room is reserved on the planes, and planes without a vizContainer
  // are passed over.
  fireParticlePool->InstantiateCount(count);
  // Fires are attached to the planes' bodies: with room made now, a plane's first fire
  // mid-battle does not reach the heap.
  for (Team* side : {&allyTeam, &enemyTeam})
    for (const Ref<PlaneManager>& plane : side->planes)
      if (PlaneManager* p = plane.get(); p && p->vizContainer)
        fireParticlePool->ReserveAttachments(&p->vizContainer->transform());
}

// Both the first start and a restart come through here. The planes are held inactive until
// BeginBattleCountdown releases them.
void GameManager::QueueMatchStart() {
  SetPlanesActive(false, true);
  if (OverlaySphere* os = OverlaySphere::os_instance) {
    os->GotoCameraPosition(cameraInstance.get());
    os->Fade(0, 0.5f, false, true);
  }
  StartCoroutine(BeginBattleCountdown());
}

Routine GameManager::BeginBattleCountdown() {
  // After the first wait the HUD is polled every 0.1 s, so the countdown can't begin without one.
  // With the HUD ready at once, the planes are released 0.3 + 3.2 = 3.5 s after queueing.
  co_await WaitForSeconds(0.3f);
  while (!HudUI::instance) co_await WaitForSeconds(0.1f);
  HudUI::instance->StartCountdown();
  co_await WaitForSeconds(3.2f);
  // No wait separates this from battleOn, so the planes are released and the match clock is
  // enabled in the same step.
  SetPlanesActive(true, false);
  battleOn = true;
}

void GameManager::SetPlanesActive(bool active, bool useStoredVelocity) {
  for (const auto& p : allyTeam.planes)
    if (PlaneManager* plane = p.get()) plane->Activate(active, useStoredVelocity);
  for (const auto& p : enemyTeam.planes)
    if (PlaneManager* plane = p.get()) plane->Activate(active, useStoredVelocity);
}

// Listeners are told before the score changes, so one that reads the scores sees them as they were
// before this kill. A crash still raises the event, with a null killer, but gives neither side a
// point.
void GameManager::PlaneDead(PlaneManager* killer) {
  OnKill.Invoke(killer);
  if (killer) {
    if (killer->myTeam == &allyTeam) {
      ++allyTeam.currentScore;
      UpdateScoreboard(allyTeam.currentScore, true);
    } else if (killer->myTeam == &enemyTeam) {
      ++enemyTeam.currentScore;
      UpdateScoreboard(enemyTeam.currentScore, false);
    }
    // Personal score goes only to the plane in slot 0; kills by its wingmen count for the team
    // alone.
    if (!allyTeam.planes.empty() && allyTeam.planes[0] == killer)
      if (auto* stats = killer->GetComponent<PlayerScoring>()) stats->AddScore(ScoreAdd);
  }
  CheckForVictory();
}

void GameManager::UpdateScoreboard(int value, bool isAlly) {
  if (BattleHudUI* hud = BattleHudUI::bhi_instance) hud->AddScore(value, isAlly);
}

void GameManager::CheckForVictory() {
  // Equality: each side's goal fires once, at the kill that reaches it.
  if (allyTeam.currentScore == currentBattleSetup.goalsToWin) StartCoroutine(WaitAndVictory(true));
  else if (enemyTeam.currentScore == currentBattleSetup.goalsToWin) StartCoroutine(WaitAndVictory(false));
}

Routine GameManager::WaitAndVictory(bool victory) {
  // Cleared before the wait, so the 1.5 s until the results does not run on the match clock.
  battleOn = false;
  co_await WaitForSeconds(1.5f);
  if (HudUI* hud = HudUI::instance)
    if (auto* results = dynamic_cast<ResultsPage*>(hud->pauseMenu.get())) {
      // The outcome is handed over before the page is shown, so the page has it when it opens.
      results->SetVictory(victory);
      results->ShowResults();
    }
}

void GameManager::SpawnDeathParticle(const Vector3& pos) {
  // Spawns nothing once the pool's scene has gone, when deathParticlePool may still hold the old
  // address.
  if (ParticlePool* pool = LivePool(deathParticlePool)) pool->SpawnAt(pos);
}

ParticlePoolObject* GameManager::SpawnFireParticle(Transform* parent) {
  ParticlePool* pool = LivePool(fireParticlePool);
  // Callers must accept null, which means that there is no live pool or no parent to attach to.
  return pool && parent ? pool->SpawnAndAttach(parent) : nullptr;
}

// Restarts the match with the planes already built, keeping the teams and their looks. The planes
// are stopped first, then pooled objects are recalled and planes respawned, and only then is the
// countdown queued again.
void GameManager::ResetBattle() {
  ResetTime();
  allyTeam.currentScore = enemyTeam.currentScore = 0;
  UpdateScoreboard(0, true);
  UpdateScoreboard(0, false);
  SetPlanesActive(false, true);
  // Recalled before any plane respawns, so pooled objects from the last round do not carry over
  // into the new one.
  if (KorvelObjectPool* pools = KorvelObjectPool::instance) pools->RecycleAll();
  if (!allyTeam.planes.empty())
    if (PlaneManager* player = allyTeam.planes[0].get())
      if (auto* stats = player->GetComponent<PlayerScoring>()) stats->Reset();
  for (size_t i = 0; i < allyTeam.planes.size(); ++i)
    if (PlaneManager* plane = allyTeam.planes[i].get()) {
      // Slot 0 returns to the spawnPoint it already holds; no new random point is drawn here.
      if (i == 0) PlaceAtSpawn(*plane);
      plane->Respawn(false, true);
    }
  for (const auto& p : enemyTeam.planes)
    if (PlaneManager* plane = p.get()) plane->Respawn(false, true);
  QueueMatchStart();
}
