/*
 * Steering runs inside the physics step: FixedUpdate returns until the flight model is known and
 * the plane is active, then refreshes the damage tint and speed lines and hands over to the
 * controller for the current mode, if it has one. The controllers write to the flight model
 * through AxisControl and TurnControl. Update only catches pause presses for a later desktop step.
 * Start has to come first, since it finds the flight model and remembers the DirectVelocity that
 * assisted steering overwrites. Pickups work outside this loop, on the damage manager or the
 * flight speed.
 */
#include "plane/PlayableController.h"

#include <algorithm>

#include "game/GameManager.h"
#include "game/OverlaySphere.h"
#include "game/PickupScript.h"
#include "input/PlayerControls.h"
#include "plane/FlightSystem.h"
#include "plane/FlightView.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/window/Screen.h"
#include "platform/xr/VrRuntime.h"
#include "weapons/DamageManager.h"

std::function<void()> PlayableController::pauseRequested;
std::function<void()> PlayableController::hpPlusParticle;
std::function<void()> PlayableController::armorPlusParticle;

namespace {
using Mode = GameManager::GameplayMode;

bool PauseKeyDown() {
  return Input::GetKeyDown(KeyCode::Escape) || Input::GetButtonDown("Start") ||
         Input::GetKeyDown(KeyCode::JoystickButton6) || Input::GetKeyDown(KeyCode::JoystickButton7);
}
}  // namespace

void PlayableController::Start() {
  Active = false;
  GameManager* gm = GameManager::gm_instance;
  if (gm) controllerMode = gm->gameplayMode;
  // Only changes are announced, so the current mode is copied above. Passing this as the owner is
  // what lets OnDestroy drop the listener, whose lambda holds a raw pointer to the plane.
  GameManager::OnGameplayModeChanged.Subscribe([this](Mode m) { UpdateGameplayMode(m); }, this);
  if (FlightCamera) gradingEffect = FlightCamera->GetComponent<ColorGrading>();
  damageManager = GetComponent<DamageManager>();
  flight = GetComponent<FlightSystem>();
  AudioListener::volume = kListenerVolume;
  if (damageManager) {
    damageManager->updateHudDisplays = true;
    damageManager->UpdateStatDisplays();
  }
  if (flight) directVelBack = flight->DirectVelocity;
  // The drag area is half the screen wide and 100 pixels short of its full height: a 1920 by 1080
  // screen gives 960 by 980.
  if (controllerMode == Mode::touch)
    controllerTouch = std::make_unique<TouchScreenVal>(
        Rect(0, 0, static_cast<float>(Screen::width / 2), static_cast<float>(Screen::height - 100)));
}

void PlayableController::OnDestroy() { GameManager::OnGameplayModeChanged.Unsubscribe(this); }

void PlayableController::UpdateGameplayMode(Mode newMode) {
  controllerMode = newMode;
  pausePending_ = false;  // kept for the desktop steering, which may no longer run
}

void PlayableController::FixedUpdate() {
  if (!flight || !Active) return;
  ApplyDamageOverlay();
  SetWooshParticle();
  flight->SimpleControl = SimpleControl;
  switch (controllerMode) {
    case Mode::vr: VRController(); break;
    case Mode::touch: MobileController(); break;
    case Mode::mouse:
    case Mode::gamepad: DesktopController(); break;
    case Mode::gearVR: break;  // no steering is defined for it
  }
}

// Must agree with the test that guards ListenForEscape in DesktopController; otherwise Update
// would store presses that no step collects.
bool PlayableController::SteersByDesktop() const {
  const GameManager* gm = GameManager::gm_instance;
  return (controllerMode == Mode::mouse || controllerMode == Mode::gamepad) && !(gm && gm->isVRPresent);
}

void PlayableController::Update() {
  // The step reads the pause keys, but a frame may hold no physics step at all; keep such a
  // press for the next step so that no press is lost.
  if (Active && flight && SteersByDesktop() && PauseKeyDown() && pauseSeenFrame_ != Time::frameCount)
    pausePending_ = true;
}

void PlayableController::DesktopController() {
  Input::SetLockState(CursorLockMode::Locked);
  const GameManager* gm = GameManager::gm_instance;
  const bool pad = gm && gm->gameplayMode == Mode::gamepad;
  Vector2 stick{Input::GetAxis("Horizontal"), -Input::GetAxis("Vertical")};
  if (pad) {
    // The player's stick tuning; the mouse's is in its bindings already.
    const PlayerControls::Tuning& t = PlayerControls::tuning();
    // Clamping after the gain keeps a sensitive stick within full deflection: 0.7 at a sensitivity
    // of 2 gives 1.4, which becomes 1.
    stick.x = std::clamp(stick.x * t.stickSensitivity, -1.0f, 1.0f);
    stick.y = std::clamp(stick.y * t.stickSensitivity * (t.invertStickY ? -1.0f : 1.0f), -1.0f, 1.0f);
  }
  // With the mouse, W/S, A/D and the arrows steer too, added to the mouse's motion.
  const Vector2 axis = pad ? stick : Vector2{Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")} + stick;
  flight->AxisControl(axis);
  if (SimpleControl) {
    // Assisted steering switches DirectVelocity off at each step, so the other branch has to
    // restore the remembered value when SimpleControl is turned off in flight.
    flight->DirectVelocity = false;
    flight->TurnControl(axis.x);
  } else {
    flight->DirectVelocity = directVelBack;
  }
  if (!gm || !gm->isVRPresent) ListenForEscape();
}

void PlayableController::MobileController() {
  if (Acceleration) {
    const Vector3 a = Input::acceleration();
    // The offset makes a y reading of -0.3 the neutral tilt. At the default sensitivity of 10, a
    // reading of -0.5 gives (-0.5 + 0.3) * 0.5 * 10 = -1.
    const Vector2 v = Vector2{a.x, (a.y + 0.3f) * 0.5f} * AccelerationSensitivity;
    flight->FixedX = false;
    flight->FixedY = false;
    flight->FixedZ = true;
    flight->AxisControl(v);
    flight->TurnControl(v.x);
    return;
  }
  flight->FixedX = true;
  flight->FixedY = false;
  flight->FixedZ = true;
  if (!controllerTouch) return;  // the mode became touch after the first activation
  Vector2 c = controllerTouch->OnDragDirection(true);
  // Only drags longer than 1 are shortened, so small drags keep their fine control. A full
  // sideways drag at sensitivity 10 then gives 7 on the axis and 3 on the turn.
  if (glm::length(c) > 1) c = glm::normalize(c);
  flight->AxisControl(Vector2{c.x, -c.y} * AccelerationSensitivity * 0.7f);
  flight->TurnControl(c.x * AccelerationSensitivity * 0.3f);
}

void PlayableController::VRController() {
  Input::SetLockState(CursorLockMode::Locked);
  FlightView* view = View.get();
  if (!view) return;  // the head's orientation is read from the chase camera
  const Transform& head = view->transform();
  const Vector3 f = transform().forward();
  // Both values measure how far the nose is from where the head looks, and are zero when the two
  // agree. Looking 30 degrees to the right of the nose gives x = 0.5, and so a turn of 3 under
  // SimpleControl.
  const float x = Vec3::Dot(-f, head.right());
  const float y = Vec3::Dot(f, head.up());
  flight->AxisControl({x, y});
  if (SimpleControl) {
    flight->DirectVelocity = false;
    flight->TurnControl(x * 6);
  } else {
    flight->DirectVelocity = directVelBack;
  }
}

void PlayableController::ListenForEscape() {
  const bool down = PauseKeyDown();
  if (!down && !pausePending_) return;
  // Cleared before the frame check, so a stored press is used up even when this frame's pause was
  // already acted on.
  pausePending_ = false;
  // One press pauses once, also in a frame that runs two physics steps.
  if (pauseSeenFrame_ == Time::frameCount) return;
  pauseSeenFrame_ = Time::frameCount;
  if (pauseRequested) pauseRequested();
}

void PlayableController::Activate(bool active, bool useStoredVelocity) {
  PlaneManager::Activate(active, useStoredVelocity);
  PauseWooshParticle(!active);
  // Comes after the base call, which has already resumed or paused the flight. Only a caller that
  // asks for the stored velocity keeps the plane's motion.
  if (!useStoredVelocity && flight) flight->ClearVelocity();
}

void PlayableController::PauseWooshParticle(bool pause) {
  if (!wooshParticle) return;
  if (pause) wooshParticle->Pause();
  else wooshParticle->Play();
}

void PlayableController::ApplyDamageOverlay() {
  // The camera may be assigned after Start, so the effect is looked up again here; the tint itself
  // begins with the next step.
  if (!gradingEffect) {
    if (FlightCamera) gradingEffect = FlightCamera->GetComponent<ColorGrading>();
    return;
  }
  if (!gradingEffect->enabled() || !damageManager) return;
  // Before the base stats are set there is no maximum to measure against: no tint.
  blend = damageManager->maxHP > 0
              ? 1 - static_cast<float>(damageManager->currHP) / static_cast<float>(damageManager->maxHP)
              : 0;
  // The blend grows as health falls: 40 of 100 points left gives 0.6, and full health gives 0.
  gradingEffect->blendAmount = blend;
}

void PlayableController::SetWooshParticle() {
  if (!wooshParticle) return;
  // The clamp bounds both values: emission runs from 20 to 150 and lifetime from 0.4 to 1 second,
  // so half speed gives 85 and 0.7.
  const float s = Mathf::Clamp01(flight->SpeedLerp);
  wooshParticle->emissionRateOverTime = 20 + 130 * s;
  lifetimeMinMax = 0.4f + 0.6f * s;
  wooshParticle->startLifetime = lifetimeMinMax;
}

void PlayableController::OnTriggerEnter(Collider& other) {
  GameObject* pickup = other.gameObject();
  if (!pickup->CompareTag("Pickup")) return;
  if (PickupScript* script = pickup->GetComponent<PickupScript>()) {
    // Entered twice in one step (two of this plane's shapes), it is taken once.
    if (!script->available()) return;
    script->PickupGot();
    script->PlayerParticle(&transform());
  }
  // The object's exact name selects the effect, and any other name gives none. An object without a
  // PickupScript still gets this far, having no availability to check.
  const std::string& kind = pickup->name;
  if (kind == "HP_Pickup") HPPickupGot();
  else if (kind == "SPEED_Pickup") StartCoroutine(SpeedPickupGot());
  else if (kind == "ARMOR_Pickup") ArmorPickupGot();
}

void PlayableController::HPPickupGot() {
  if (hpPlusParticle) hpPlusParticle();
  const GameManager* gm = GameManager::gm_instance;
  if (!damageManager || !gm) return;
  // Capped at the maximum: 90 points plus a pickup of 25 with a maximum of 100 gives 100.
  damageManager->currHP = std::min(damageManager->currHP + gm->pickupHPVal, damageManager->maxHP);
  damageManager->OnFireCount = 0;
  damageManager->UpdateStatDisplays();
}

void PlayableController::ArmorPickupGot() {
  if (armorPlusParticle) armorPlusParticle();
  const GameManager* gm = GameManager::gm_instance;
  if (!damageManager || !gm) return;
  damageManager->currARM = std::min(damageManager->currARM + gm->pickupARMVal, damageManager->maxARM);
  damageManager->UpdateStatDisplays();
}

Routine PlayableController::SpeedPickupGot() {
  const GameManager* gm = GameManager::gm_instance;
  FlightSystem* f = flight;
  if (!f || !gm) co_return;
  auto get = [f] { return f->Speed; };
  auto set = [f](float v) { f->Speed = v; };
  // The speed climbs for half a second, holds until the one-second wait is over, then eases back
  // in 0.35 seconds. It returns to SpeedMax, not to the speed the plane had before the pickup.
  Tweens::To(this, get, set, f->SpeedMax + gm->pickupSPEEDVal, 0.5f);
  co_await WaitForSeconds(1);
  Tweens::To(this, get, set, f->SpeedMax, 0.35f);
}

// WaitAndRespawn is virtual, so the subclass decides the delay; the base version ends at once
// without respawning.
void PlayableController::BeginRespawn() { StartCoroutine(WaitAndRespawn()); }

void PlayableController::Respawn(bool andActivate, bool ignoreGameState) {
  // The base method repeats this check but returns nothing, so without it here a refused respawn
  // would still move the camera and fade the overlay.
  if (!RespawnAllowed(ignoreGameState)) return;
  PlaneManager::Respawn(andActivate, ignoreGameState);
  // The plane must already stand at its new place, because this copies the anchor's position and
  // rotation at once instead of following.
  if (FlightView* view = View.get()) view->DollyCamera(true);
  if (OverlaySphere* os = OverlaySphere::os_instance) {
    const GameManager* gm = GameManager::gm_instance;
    os->GotoCameraPosition(gm ? gm->cameraInstance.get() : nullptr);
    os->Fade(0, 0.5f, false, true);
  }
}
