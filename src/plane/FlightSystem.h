// The flight model every plane carries, player and AI alike. Each physics step it turns the
// body towards the commanded rotation and drives its velocity along the nose. It reads no
// input: the player's controllers feed AxisControl and TurnControl, the AI pilot switches to
// AutoPilot and sets PositionTarget. All rates are per step, scaled by the game's step length.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"

class DamageManager;
class Rigidbody;

class FlightSystem : public Behaviour {
 public:
  Transform* cameraPositionAnchor = nullptr;  // authored child: the point the chase camera follows
  float Speed = 50;          // commanded speed, units per second
  float SpeedMax = 60;       // ceiling Speed rises to by itself
  float SpeedBase = 60;      // normal top speed, = SpeedMax when created; never 0
  float RotationSpeed = 50;  // rate of turning the body towards mainRot
  float SpeedPitch = 2;      // pitch gain on the stick's vertical value
  float SpeedRoll = 3;       // roll gain on the stick's horizontal value
  float SpeedYaw = 1;        // yaw gain on the turn value
  float DampingTarget = 10;  // rate at which the chased point follows the goal (auto-pilot)
  bool AutoPilot = false;    // steer towards PositionTarget instead of roll/pitch/yaw
  float MoveSpeed = 10;      // actual speed, easing towards Speed
  bool Active = false;       // runs only while true (PlaneManager::Activate)
  bool SimpleControl = false;  // assisted steering, copied from the controller every step
  bool FollowTarget = false;   // in auto-pilot, actually turn towards the goal
  Vector3 PositionTarget{0, 0, 0};  // goal point (auto-pilot)
  DamageManager* DamageManage = nullptr;
  Vector3 positionTarget{0, 0, 0};  // the chased point, easing towards PositionTarget
  Quaternion mainRot{1, 0, 0, 0};   // commanded rotation
  float roll = 0, pitch = 0, yaw = 0;  // steering rates, degrees added per step
  Rigidbody* planebod = nullptr;
  Transform* myTrans = nullptr;
  float SpeedLerp = 0;  // (Speed - SpeedBase) / SpeedBase, refreshed every step
  Vector2 LimitAxisControl{2, 1};  // limits on the stick's roll (x) and pitch (y) values
  bool FixedX = false, FixedY = false, FixedZ = false;  // with SimpleControl: level that Euler angle to 1°
  float Mess = 30;  // mass given to the body when created
  bool DirectVelocity = false;  // set the velocity outright instead of easing it
  float DampingVelocity = 5;    // rate of easing the velocity
  Vector3 savedVelocity{0, 0, 0}, savedAngularVelocity{0, 0, 0};  // kept while paused
  Vector3 zero{0, 0, 0};

  void AxisControl(const Vector2& axis);
  void TurnControl(float turn);
  void SpeedUp();
  void SetFOV();
  void PauseFlight(bool pause, bool useStoredVelocity);
  void ClearVelocity();

  static float Lerp(float a, float b, float amount) { return a + (b - a) * amount; }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float amount) { return a + (b - a) * amount; }
  static float Clamp(float val, float min, float max) { return val < min ? min : val > max ? max : val; }
  static float Clamp01(float val) { return Clamp(val, 0, 1); }

  void Awake() override;
  void FixedUpdate() override;
};
