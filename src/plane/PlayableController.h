// The plane the player flies. Once per physics step it turns the player's input into flight
// commands in one of three ways chosen by the gameplay mode: mouse or gamepad, touch (drag or
// tilt), or the headset's orientation. It also tints the view by damage, scales the speed
// lines with speed, applies the pickups it flies through, opens the pause menu on the pause
// keys, and on respawn snaps the chase camera and fades the view back in.
#pragma once

#include <functional>
#include <memory>

#include "game/GameplayMode.h"
#include "plane/PlaneManager.h"
#include "plane/TouchScreenVal.h"

class Camera;
class ColorGrading;
class FlightView;
class ParticleSystem;

class PlayableController : public PlaneManager {
 public:
  // The global listener volume a player plane sets up, which the start-up scene makes the
  // whole game's: nothing jumps in loudness when a battle begins or ends.
  static constexpr float kListenerVolume = 0.05f;

  // Set by the battle HUD while it exists: its pause menu's PauseMatch. With none set the
  // pause keys do nothing.
  static std::function<void()> pauseRequested;
  // Set by the HUD while it exists: play the health or armour read-out's "plus" effect.
  static std::function<void()> hpPlusParticle, armorPlusParticle;

  Ref<FlightView> View;          // the chase camera rig, set when it is assigned to this plane
  Ref<Camera> FlightCamera;      // set with the chase camera: renders the player's view
  Ref<ColorGrading> gradingEffect;  // on FlightCamera; its blend shows damage
  bool SimpleControl = true;     // assisted steering; adds yaw from the horizontal input
  bool Acceleration = false;     // authored: touch steers by device tilt instead of drag
  float AccelerationSensitivity = 10;  // gain of touch and tilt steering
  std::unique_ptr<TouchScreenVal> controllerTouch;  // made in touch mode
  bool directVelBack = false;    // the flight model's DirectVelocity when first active
  float blend = 0;               // last damage blend applied
  ParticleSystem* wooshParticle = nullptr;  // authored, may be absent: speed lines
  GameplayMode controllerMode = GameplayMode::gamepad;  // the steering in use
  float lifetimeMinMax = 0;      // start lifetime handed to the speed lines, seconds

  void Activate(bool active, bool useStoredVelocity) override;
  void BeginRespawn() override;
  void Respawn(bool andActivate, bool ignoreGameState) override;
  virtual void DesktopController();
  void MobileController();
  void VRController();
  void UpdateGameplayMode(GameplayMode newMode);
  void PauseWooshParticle(bool pause);
  void ListenForEscape();
  void HPPickupGot();
  Routine SpeedPickupGot();
  void ArmorPickupGot();
  void ApplyDamageOverlay();
  void SetWooshParticle();

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnDestroy() override;

 private:
  bool SteersByDesktop() const;
  uint64_t pauseSeenFrame_ = 0;  // frame whose pause press was acted on
  bool pausePending_ = false;    // a pause press came in a frame without a physics step
};
