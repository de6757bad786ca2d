/*
 * Adds weapons, the earned skill and the timed respawn to the player's plane. Each frame takes
 * either the headset path or the button path, which first turns input into fire flags and then
 * launches what the flags and the skill's state allow. The skill becomes ready, then armed after a
 * delay; SkillReady and SkillArmed on the weapon controller hold that state and decide whether the
 * second fire button means the second weapon or the skill. A respawn takes the skill away again.
 */
#include "plane/PlayerController.h"

#include <glm/geometric.hpp>

#include "game/ArenaManager.h"
#include "game/GameManager.h"
#include "game/OverlaySphere.h"
#include "plane/PlayerStats.h"
#include "platform/input/Input.h"
#include "progression/CatalogueRecords.h"
#include "skills/Skill.h"
#include "ui/HudUI.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

namespace {
using Mode = GameManager::GameplayMode;

// A missing controller or an index past the list gives null. A negative index from FireWeapon
// turns into a huge size_t and so gives null too.
WeaponLauncher* Launcher(const WeaponController* weapon, size_t index) {
  return weapon && index < weapon->WeaponLists.size() ? weapon->WeaponLists[index] : nullptr;
}
}  // namespace

void PlayerController::Awake() {
  PlayableController::Awake();
  weapon = GetComponent<WeaponController>();
  stats = GetComponent<PlayerStats>();
  WeaponOneFire = WeaponTwoFire = WeaponSkillFire = false;
  const GameManager* gm = GameManager::gm_instance;
  // Read once here because the subscription below reports only later changes.
  vrWeaponHandling = gm && gm->gameplayMode == Mode::vr;
  // Dropped with the steering's listener in PlayableController::OnDestroy (same owner).
  GameManager::OnGameplayModeChanged.Subscribe([this](Mode m) { UpdateGameplayMode(m); }, this);
}

void PlayerController::Start() {
  PlayableController::Start();
  if (HudUI* hud = HudUI::instance; hud && planeConfig)
    hud->SetButtonIcons(planeConfig->basicAttack, planeConfig->secondaryAttack, planeConfig->skillAttack);
  if (weapon) weapon->AttachButtons();
  // The skill starts unearned: its button waits until the kills have charged it.
  HideSkillButton();
  if (HudUI* hud = HudUI::instance) hud->PlayerReady();
}

// The base method of this name is not virtual, so its own subscription still updates
// controllerMode; this one only selects the weapon path.
void PlayerController::UpdateGameplayMode(GameplayMode newMode) { vrWeaponHandling = newMode == Mode::vr; }

void PlayerController::FixedUpdate() {
  PlayableController::FixedUpdate();
  if (Active && weapon) weapon->LauncherLock();
}

void PlayerController::Update() {
  PlayableController::Update();
  if (vrWeaponHandling) {
    VRWeaponInput();
  } else {
    WeaponInputs();
    ProcessWeaponState();
  }
}

// Only a live plane fires: a dead or frozen one would otherwise shoot from where it vanished.
void PlayerController::VRWeaponInput() {
  if (Active && weapon) weapon->TryVRShoot();
}

void PlayerController::WeaponInputs() {
  const bool skillHeld = weapon && (weapon->SkillReady || weapon->SkillArmed);
  // Releases are handled before presses. A trigger below the threshold clears the flag even while
  // the button is held, and the press test further down sets it again in the same frame.
  if (Input::GetButtonUp("Fire1") || Input::GetAxis("RightTrigger") < kTriggerThreshold) WeaponOneFire = false;
  if (Input::GetButtonUp("Fire2") || Input::GetAxis("LeftTrigger") < kTriggerThreshold)
    WeaponTwoFire = WeaponSkillFire = false;
  if (Input::GetButtonDown("Fire1") || Input::GetButton("Fire1") || Input::GetAxis("RightTrigger") >= kTriggerThreshold)
    WeaponOneFire = true;
  if (Input::GetButtonDown("Fire2") || Input::GetButton("Fire2") || Input::GetAxis("LeftTrigger") >= kTriggerThreshold) {
    if (skillHeld) WeaponSkillFire = true;
    else WeaponTwoFire = true;
  }
}

void PlayerController::ProcessWeaponState() {
  if (!Active || !weapon) return;
  if (WeaponOneFire) FireWeaponOne();
  // The skill state is checked again because WeaponTwoFire can still be set from before the skill
  // became ready. While the skill is ready but not yet armed, neither the second weapon nor the
  // skill fires.
  if (WeaponTwoFire && !weapon->SkillReady && !weapon->SkillArmed) FireWeaponTwo();
  if (WeaponSkillFire && weapon->SkillReady && weapon->SkillArmed) FireSkill();
}

void PlayerController::FireWeapon(int index, bool main) {
  if (!weapon) return;
  weapon->LaunchWeapon(index);
  const WeaponLauncher* l = Launcher(weapon, static_cast<size_t>(index));
  HudUI* hud = HudUI::instance;
  if (l && hud && (l->InfinityAmmo || !l->Reloading)) hud->FireButton(main ? hud->mainWeapon : hud->secondWeapon);
}

void PlayerController::FireWeaponOne() { FireWeapon(0, true); }
void PlayerController::FireWeaponTwo() { FireWeapon(1, false); }

void PlayerController::FireSkill() {
  if (!weapon) return;
  // The flash is decided from the launcher's state before the launch, whereas FireWeapon looks at
  // it afterwards.
  const Skill* skill = weapon->skill;
  // Unlike the weapons, a skill launcher with endless ammunition does not flash the button.
  const bool flash = skill && (!skill->IsWeapon || (skill->launcher && !skill->launcher->InfinityAmmo &&
                                                    !skill->launcher->Reloading));
  if (!weapon->LaunchSkill()) return;  // held back by its launcher: still armed
  if (HudUI* hud = HudUI::instance; hud && flash) hud->FireButton(hud->skillWeapon);
  // Reached only after a successful launch, so a skill that was held back keeps its count.
  if (stats) stats->TempVictories = 0;
}

void PlayerController::ReadySkillButton() {
  if (!weapon) return;
  weapon->SkillReady = true;
  ShowSkillButton();
  if (arming_) StopCoroutine(arming_);  // one arming at a time, so that a reset stops it
  arming_ = StartCoroutine(ArmSkill());
}

void PlayerController::ShowSkillButton() {
  HudUI* hud = HudUI::instance;
  if (!hud) return;
  hud->ReadyButton(hud->skillWeapon, false);
  hud->ShowButton(hud->skillWeapon, true, false);
  hud->ShowButton(hud->secondWeapon, false, false);
}

Routine PlayerController::ArmSkill() {
  Skill* skill = weapon ? weapon->skill : nullptr;
  if (skill) skill->PlayArm();
  // A plane without a skill still arms, after a default wait of one second.
  co_await WaitForSeconds(skill ? skill->armTime : 1.0f);
  if (HudUI* hud = HudUI::instance) hud->ReadyButton(hud->skillWeapon, true);
  if (weapon) weapon->SkillArmed = true;
  // Marks the routine as finished, so that ResetSkill and ReadySkillButton do not try to stop it.
  arming_ = 0;
}

void PlayerController::ResetSkill() {
  // An arming still under way must not arm the skill after it was taken away.
  if (arming_) {
    StopCoroutine(arming_);
    arming_ = 0;
  }
  HideSkillButton();
  if (!weapon) return;
  weapon->SkillArmed = false;
  weapon->SkillReady = false;
}

void PlayerController::HideSkillButton() {
  HudUI* hud = HudUI::instance;
  if (!hud) return;
  const WeaponLauncher* second = Launcher(weapon, 1);
  hud->ShowButton(hud->skillWeapon, false, false);
  hud->ShowButton(hud->secondWeapon, true, second && second->Reloading);
}

Routine PlayerController::WaitAndRespawn() {
  const GameManager* gm = GameManager::gm_instance;
  // The last second of the delay is kept for the fade: with a respawnTime of 5, the overlay starts
  // at 4 seconds and the plane returns at 5.
  co_await WaitForSeconds((gm ? gm->currentBattleSetup.respawnTime : 0) - 1);
  // Fetched again because the manager may have changed or gone during the wait; a battle that has
  // ended cancels the respawn.
  gm = GameManager::gm_instance;
  if (!gm || !gm->battleOn) co_return;
  if (OverlaySphere* os = OverlaySphere::os_instance) {
    os->GotoCameraPosition(gm->cameraInstance.get());
    os->Fade(1, 0.5f, false, true);
  }
  co_await WaitForSeconds(1);
  // Passing false makes Respawn check the match once more, in case it ended during the fade.
  Respawn(true, false);
}

void PlayerController::Respawn(bool andActivate, bool ignoreGameState) {
  // Checked before anything changes, so a refused respawn leaves the skill, the count and the
  // plane's position alone.
  if (!RespawnAllowed(ignoreGameState)) return;
  if (stats) stats->TempVictories = 0;
  ResetSkill();
  // The plane is placed and turned before the base call, which snaps the chase camera to it.
  transform().SetLocalPosition(spawnPoint);
  if (const ArenaManager* arena = ArenaManager::instance.get()) {
    const Vector3 toCentre = arena->centerPosition - spawnPoint;
    // A spawn point exactly at the centre has no direction to normalise, so the rotation is left
    // as it is. From (0, 0, -100) with the centre at the origin, the plane faces +z.
    if (glm::length(toCentre) > 0) transform().SetRotation(Quat::LookRotation(glm::normalize(toCentre), transform().up()));
  }
  PlayableController::Respawn(andActivate, ignoreGameState);
}
