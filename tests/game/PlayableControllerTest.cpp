// The player's steering per gameplay mode, the pause keys, the damage tint, the speed lines,
// the pickups and the respawn that snaps the camera and clears the view.
#include <gtest/gtest.h>

#include <memory>

#include "FlightTestKit.h"
#include "game/OverlaySphere.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/window/Screen.h"

namespace {
using Mode = GameManager::GameplayMode;

// Holds a key (or the "Start" button) down from one frame on, for one frame.
class PressAtFrame : public InputDevice {
 public:
  // The count at which the press happens; a test moves it ahead of the current frame to order the
  // next press.
  uint64_t frame = 0;
  KeyCode key = KeyCode::Escape;
  bool startButton = false;
  // Writes the control in every poll, not just at the press: in any other frame the same line puts
  // it back up, which is what makes a press last one frame. Since the present `key` is the one
  // written, the frame after a press must be polled before `key` is changed, or the old key would
  // stay down.
  void Poll(InputState& state) override {
    const bool down = Time::frameCount == frame;
    if (startButton) state.ButtonNamed("Start").down = down;
    else state.keys[static_cast<size_t>(key)] = down;
  }
};

// Makes the game manager in SetUp but leaves `player` and `view` null: a test either calls Fly or
// builds its own plane when it needs something set before the first activation.
class PlayableControllerTest : public FlightFixture {
 protected:
  void SetUp() override {
    FlightFixture::SetUp();
    // An odd width, so that halving it shows the rounding: 1281 / 2 is 640 in integers.
    Screen::width = 1281;
    Screen::height = 720;
    gm = MakeGameManager();  // no headset, no joysticks: mouse
  }
  void TearDown() override {
    // Screen::width is static and would carry the odd width over into the tests that follow.
    Screen::width = 1280;
    FlightFixture::TearDown();
  }
  // The plane with its chase camera, after its first activation, flying.
  void Fly(Mode mode = Mode::mouse) {
    // The mode is set before the plane is made, because the first activation acts on it: with
    // Mode::touch the plane gets its touch reader, while a switch to touch later on leaves
    // controllerTouch null.
    gm->SetGameplayMode(mode, false);
    player = MakePlane();
    view = MakeCamera();
    player->FlightCamera = view->primaryCamera;
    view->Assign(player);
    // This frame brings the first activation, in which the plane finds its parts; `flight` and
    // `damageManager` are used right below and cannot be read earlier.
    Frames(1);
    ASSERT_EQ(player->flight, player->GetComponent<FlightSystem>()) << "found when first active";
    // These maxima, 100 health and 30 armour, are the caps that the pickup test counts on.
    player->damageManager->maxHP = player->damageManager->currHP = 100;
    player->damageManager->maxARM = 30;
    player->Activate(true, false);
  }
  // Sets the smoothed and the raw value alike, so a test does not depend on which of the two the
  // controller reads.
  void SetAxis(const char* name, float value) {
    auto& a = input->state().AxisNamed(name);
    a.value = a.raw = value;
    a.scripted = true;
  }
  // The expected values have the form 0.02 × input × speed, which holds for a single steering call
  // counted from zero. Whatever earlier frames left in the three has to be cleared before that
  // call.
  void ZeroSteering() { player->flight->roll = player->flight->pitch = player->flight->yaw = 0; }

  GameManager* gm = nullptr;
  PlayableController* player = nullptr;
  FlightView* view = nullptr;
};

// All four axes are set in both cases. The gamepad must leave the mouse out: x 0.5, y −0.4. The
// mouse case adds both: x = 0.3 + 0.5 = 0.8 and y = 0.2 − 0.4 = −0.2, so the vertical key axis is
// negated there too. Turn follows x in both.
TEST_F(PlayableControllerTest, DesktopReadsTheStickOnAGamepadAndTheMouseWithTheKeysOtherwise) {
  struct Case {
    Mode mode;
    float x, y, turn;  // what AxisControl and TurnControl must be fed
  };
  // Horizontal 0.5, Vertical 0.4, Mouse X 0.3, Mouse Y 0.2: the gamepad inverts the stick's
  // vertical; the mouse keeps its own sign and the keys (the same two axes) add to it.
  for (const Case& c : {Case{Mode::gamepad, 0.5f, -0.4f, 0.5f}, Case{Mode::mouse, 0.8f, -0.2f, 0.8f}}) {
    SCOPED_TRACE(ToString(c.mode));
    // Each pass builds a new plane and camera under the new mode, and `player` points at the
    // latest one.
    Fly(c.mode);
    SetAxis("Horizontal", 0.5f);
    SetAxis("Vertical", 0.4f);
    SetAxis("Mouse X", 0.3f);
    SetAxis("Mouse Y", 0.2f);
    ZeroSteering();
    player->DesktopController();
    FlightSystem* f = player->flight;
    EXPECT_NEAR(f->roll, 0.02f * c.x * f->SpeedRoll, 1e-6f);
    EXPECT_NEAR(f->pitch, 0.02f * c.y * f->SpeedPitch, 1e-6f);
    EXPECT_NEAR(f->yaw, 0.02f * c.turn * f->SpeedYaw, 1e-6f);
    EXPECT_FALSE(f->DirectVelocity) << "assisted steering eases the velocity";
    EXPECT_EQ(Input::lockState(), CursorLockMode::Locked);
  }
}

TEST_F(PlayableControllerTest, WithoutAssistedSteeringNoYawAndTheAuthoredVelocityMode) {
  gm->SetGameplayMode(Mode::gamepad, false);
  player = MakePlane();
  player->SimpleControl = false;
  // Set through the component, since `player->flight` is still null before the first frame.
  player->GetComponent<FlightSystem>()->DirectVelocity = true;  // authored
  Frames(1);
  player->Activate(true, false);
  // Full deflection, so a yaw of 0 comes from the missing assistance and not from a centred stick.
  SetAxis("Horizontal", 1);
  // Flipped away from the authored true after the activation. DesktopController can bring true
  // back only from a value the controller kept for itself.
  player->flight->DirectVelocity = false;
  ZeroSteering();
  player->DesktopController();
  EXPECT_EQ(player->flight->yaw, 0);
  EXPECT_TRUE(player->flight->DirectVelocity);
}

// The same full stick is held throughout. It gives no roll under gearVR and a positive roll once
// the mode is gamepad, so the zero is the mode's doing and not a lack of input.
TEST_F(PlayableControllerTest, TheModeChangeReachesTheStepAndGearVrDoesNotSteer) {
  Fly(Mode::mouse);
  SetAxis("Horizontal", 1);
  gm->SetGameplayMode(Mode::gearVR, false);
  EXPECT_EQ(player->controllerMode, Mode::gearVR);
  ZeroSteering();
  StepFixed();
  EXPECT_EQ(player->flight->roll, 0);
  gm->SetGameplayMode(Mode::gamepad, false);
  StepFixed();
  EXPECT_GT(player->flight->roll, 0);
  EXPECT_TRUE(player->flight->SimpleControl) << "copied from the controller every step";
}

// Six frames of 1/60 s last 0.1 s and hold five steps of 0.02 s, so one frame in six has no step.
// Keys polled in the fixed step alone would miss the presses at 13, 19 and 25; those at 16 and 22
// fall in frames with a step and must not count twice.
TEST_F(PlayableControllerTest, PauseKeysPauseOncePerPressAlsoInAFrameWithoutAStep) {
  // At 60 frames per second with 0.02 s steps, frames 1, 7, 13, 19, ... hold no step.
  auto* press = new PressAtFrame();
  // The input system takes ownership of the device; the raw pointer is kept to move the press
  // about.
  input->AddDevice(std::unique_ptr<InputDevice>(press));
  Fly(Mode::mouse);
  int pauses = 0;
  PlayableController::pauseRequested = [&pauses] { ++pauses; };
  struct Case {
    uint64_t frame;
    KeyCode key;
    bool startButton;
  };
  const Case cases[] = {{13, KeyCode::Escape, false},  // no step in the frame of the press
                        {16, KeyCode::Escape, false},  // a step in it
                        {19, KeyCode::JoystickButton6, false},
                        {22, KeyCode::JoystickButton7, false},
                        {25, KeyCode::None, true}};
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    // Set while the frame is still ahead. The loop below runs the count two past the press, so the
    // release has been polled too, and the next case, three frames on, is still to come: 13 ends
    // at 15, before 16.
    press->frame = c.frame;
    press->key = c.key;
    press->startButton = c.startButton;
    while (Time::frameCount < c.frame + 2) Frames(1);
    // A running total, so a missed or doubled pause shows up at the case that caused it.
    EXPECT_EQ(pauses, ++expected);
  }
}

TEST_F(PlayableControllerTest, WithAHeadsetTheDesktopSteeringDoesNotPollThePauseKeys) {
  auto* press = new PressAtFrame();
  input->AddDevice(std::unique_ptr<InputDevice>(press));
  Fly(Mode::mouse);
  // The mode stays mouse, so the desktop steering is still the one chosen; it is the headset flag
  // alone that must silence the keys.
  gm->isVRPresent = true;
  int pauses = 0;
  PlayableController::pauseRequested = [&pauses] { ++pauses; };
  // Frame 13 holds no step and frame 22 holds one, so both ways of reaching the keys are tried.
  press->frame = 13;
  while (Time::frameCount < 20) Frames(1);
  press->frame = 22;
  while (Time::frameCount < 26) Frames(1);
  EXPECT_EQ(pauses, 0);
}

TEST_F(PlayableControllerTest, TouchModeMakesTheReaderOverTheLeftHalfBelowTheTopStrip) {
  Fly(Mode::touch);
  ASSERT_NE(player->controllerTouch, nullptr);
  // From a screen of 1281 × 720: the width is halved to 640, and a strip of 100 is taken off the
  // height, 720 − 100 = 620.
  const Rect area = player->controllerTouch->AreaTouch;
  EXPECT_EQ(area.x, 0);
  EXPECT_EQ(area.y, 0);
  EXPECT_EQ(area.width, 640) << "integer half of 1281";
  EXPECT_EQ(area.height, 620);

  auto& touches = input->state().touches;
  // A drag is measured from where the finger came down, so the Began frame has nothing to steer by
  // yet.
  touches = {Touch{0, {100, 100}, {0, 0}, TouchPhase::Began}};
  ZeroSteering();
  player->MobileController();
  EXPECT_EQ(player->flight->roll, 0) << "a new touch only sets the reference";
  EXPECT_TRUE(player->flight->FixedX);
  EXPECT_FALSE(player->flight->FixedY);
  EXPECT_TRUE(player->flight->FixedZ);

  // The same finger, id 0, moved from (100, 100) to (110, 95).
  touches = {Touch{0, {110, 95}, {10, -5}, TouchPhase::Moved}};
  FlightSystem* f = player->flight;
  f->SimpleControl = true;  // as the step sets it: pitch gets the roll limit, 2
  player->MobileController();
  // Drag (10, 5) in screen-down units, clamped to length 1, flipped in y, × 10 × 0.7:
  // (6.26, -3.13), both held to the limit 2.
  const Vector2 c = glm::normalize(Vector2(10, 5));
  EXPECT_NEAR(f->roll, 0.02f * (2 * f->SpeedRoll), 1e-5f);
  EXPECT_NEAR(f->pitch, 0.02f * (-2 * f->SpeedPitch), 1e-5f);
  // Yaw is not held to 2 as roll and pitch are: c.x = 10 / √125 ≈ 0.894, and times 3 that is about
  // 2.68.
  EXPECT_NEAR(f->yaw, 0.02f * (c.x * 3) * f->SpeedYaw, 1e-5f);
}

TEST_F(PlayableControllerTest, TiltSteersByTheDeviceAcceleration) {
  Fly(Mode::touch);
  // Still touch mode: the flag makes MobileController steer by the tilt instead of the touch
  // reader.
  player->Acceleration = true;
  input->state().acceleration = {0.2f, 0.1f, -1};
  ZeroSteering();
  // Called directly, without the step that copies SimpleControl to the flight system. The pitch
  // input of 2 is therefore cut to 1, while the roll input of 2 just fits its own limit.
  player->MobileController();
  FlightSystem* f = player->flight;
  // v = (0.2, (0.1 + 0.3) × 0.5) × 10 = (2, 2).
  EXPECT_NEAR(f->roll, 0.02f * 2 * f->SpeedRoll, 1e-5f);
  EXPECT_NEAR(f->pitch, 0.02f * 1 * f->SpeedPitch, 1e-5f) << "pitch limited to 1 without assisted steering";
  EXPECT_NEAR(f->yaw, 0.02f * 2 * f->SpeedYaw, 1e-5f);
  EXPECT_FALSE(f->FixedX);
  EXPECT_TRUE(f->FixedZ);
}

// The reader is made at the first activation, not at the mode change. The step must get through
// with controllerTouch null, even with a finger on the screen.
TEST_F(PlayableControllerTest, TouchChosenAfterTheFirstActivationHasNoReaderAndDoesNotSteer) {
  Fly(Mode::mouse);
  gm->SetGameplayMode(Mode::touch, false);
  input->state().touches = {Touch{0, {100, 100}, {0, 0}, TouchPhase::Moved}};
  ZeroSteering();
  StepFixed();
  EXPECT_EQ(player->controllerTouch, nullptr);
  EXPECT_EQ(player->flight->roll, 0);
}

TEST_F(PlayableControllerTest, HeadsetSteeringTurnsTowardsWhereTheCameraLooks) {
  Fly(Mode::vr);
  FlightSystem* f = player->flight;
  // The sideways part of a look 30° to the right is sin 30° = 0.5. It is the roll input as it
  // stands, and six times it, 3, is the yaw input.
  view->transform().SetRotation(Quat::Euler(0, 30, 0));  // looking right of the nose
  ZeroSteering();
  player->VRController();
  EXPECT_NEAR(f->roll, 0.02f * (0.5f * f->SpeedRoll), 1e-5f);
  EXPECT_NEAR(f->yaw, 0.02f * (0.5f * 6) * f->SpeedYaw, 1e-5f);

  view->transform().SetRotation(Quat::Euler(-20, 0, 0));  // looking above the nose
  ZeroSteering();
  player->VRController();
  EXPECT_LT(f->pitch, 0) << "negative pitch lifts the nose";
  EXPECT_NEAR(f->roll, 0, 1e-6f);
}

// Builds the plane by hand instead of with Fly, because the camera must still be unassigned at the
// first step.
TEST_F(PlayableControllerTest, DamageTintFollowsHealthOnceTheEffectIsFound) {
  gm->SetGameplayMode(Mode::mouse, false);
  player = MakePlane();
  view = MakeCamera();
  Frames(1);
  player->Activate(true, false);
  DamageManager* dm = player->damageManager;
  auto* grading = view->GetComponent<ColorGrading>();
  // A marker that neither 25 of 100 health nor full health would produce, so a write by the step
  // shows.
  grading->blendAmount = 0.3f;
  dm->maxHP = 100;
  dm->currHP = 25;

  StepFixed();
  EXPECT_EQ(grading->blendAmount, 0.3f) << "no camera yet";
  player->FlightCamera = view->primaryCamera;
  StepFixed();
  EXPECT_EQ(grading->blendAmount, 0.3f) << "the step that finds the effect only finds it";
  StepFixed();
  // The share of health lost: 1 − 25 / 100 = 0.75.
  EXPECT_FLOAT_EQ(grading->blendAmount, 0.75f);

  grading->SetEnabled(false);
  // Full health would set the tint to 0, so an amount still at 0.75 shows that the disabled effect
  // was not written.
  dm->currHP = 100;
  StepFixed();
  EXPECT_FLOAT_EQ(grading->blendAmount, 0.75f) << "a disabled effect is left alone";
  grading->SetEnabled(true);
  dm->maxHP = 0;  // before any base stats
  StepFixed();
  EXPECT_EQ(grading->blendAmount, 0) << "no maximum to measure against: no tint, not a division by zero";
}

TEST_F(PlayableControllerTest, SpeedLinesScaleWithSpeedAndPauseWithThePlane) {
  // Activation is held until the particle system is attached and assigned, so the plane has it
  // when it first wakes, and playOnAwake is off before the lines wake. Playing can then only come
  // from Activate.
  engine.world().HoldActivation();
  player = MakePlane();
  auto* lines = GameObject::Create("SpeedLines", &player->transform())->AddComponent<ParticleSystem>();
  lines->playOnAwake = false;
  player->wooshParticle = lines;
  engine.world().ReleaseActivation();
  Frames(1);
  player->Activate(true, false);
  EXPECT_TRUE(lines->isPlaying());
  // SpeedLerp is held to 0..1 first, then rate = 20 + 130 × t and lifetime = 0.4 + 0.6 × t. For
  // 0.5 that gives 85 and 0.7; 2 counts as 1, and −0.5 as 0.
  const struct {
    float speedLerp, rate, lifetime;
  } cases[] = {{0.5f, 85, 0.7f}, {2, 150, 1}, {-0.5f, 20, 0.4f}};
  for (const auto& c : cases) {
    player->flight->SpeedLerp = c.speedLerp;
    player->SetWooshParticle();
    EXPECT_FLOAT_EQ(lines->emissionRateOverTime, c.rate) << c.speedLerp;
    EXPECT_FLOAT_EQ(lines->startLifetime, c.lifetime) << c.speedLerp;
  }
  player->Activate(false, true);
  EXPECT_TRUE(lines->isPaused());
}

TEST_F(PlayableControllerTest, PickupsByTagAndName) {
  Fly();
  DamageManager* dm = player->damageManager;
  int shown = 0, hpPlus = 0, armorPlus = 0;
  DamageManager::statDisplays = [&shown](int, int) { ++shown; };
  PlayableController::hpPlusParticle = [&hpPlus] { ++hpPlus; };
  PlayableController::armorPlusParticle = [&armorPlus] { ++armorPlus; };
  // Hands the collider straight to OnTriggerEnter, so no physics step or overlap is needed.
  auto enter = [this](const char* name, const char* tag) {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    auto* c = go->AddComponent<SphereCollider>();
    c->SetTrigger(true);
    player->OnTriggerEnter(*c);
  };
  struct Case {
    const char* name;
    const char* tag;
    int hpBefore, armBefore, hpAfter, armAfter;
  };
  const Case cases[] = {
      {"HP_Pickup", "Pickup", 70, 10, 100, 10},     // +50, held to the maximum
      {"HP_Pickup", "Pickup", 30, 10, 80, 10},
      {"ARMOR_Pickup", "Pickup", 70, 10, 70, 30},   // +25, held to the maximum
      {"ARMOR_Pickup", "Pickup", 70, 0, 70, 25},
      {"Coin", "Pickup", 70, 10, 70, 10},           // another name: nothing more
      {"HP_Pickup", "Untagged", 70, 10, 70, 10},    // not a pickup
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.tag << " " << c.hpBefore);
    dm->currHP = c.hpBefore;
    dm->currARM = c.armBefore;
    // Set alight before every case, to show that a health pickup puts the fire out and the others
    // leave it burning.
    dm->OnFireCount = 1;
    enter(c.name, c.tag);
    EXPECT_EQ(dm->currHP, c.hpAfter);
    EXPECT_EQ(dm->currARM, c.armAfter);
    EXPECT_EQ(dm->OnFireCount, std::string(c.name) == "HP_Pickup" && std::string(c.tag) == "Pickup" ? 0 : 1);
  }
  EXPECT_EQ(hpPlus, 2);
  EXPECT_EQ(armorPlus, 2);
  // Two health and two armour pickups refresh the display; the coin and the untagged object do
  // not.
  EXPECT_EQ(shown, 4);

  dm->currHP = 100;
  dm->OnFireCount = 1;
  enter("HP_Pickup", "Pickup");
  EXPECT_EQ(dm->currHP, 100) << "full health stays full";
  EXPECT_EQ(dm->OnFireCount, 0) << "but the fire is put out";
}

// The checks fall at 0.6, 0.95, 1.15 and 1.4 s after the pickup: raised, still held, falling, and
// back.
TEST_F(PlayableControllerTest, ASpeedPickupLiftsSpeedForAboutASecondAndAHalf) {
  Fly();
  FlightSystem* f = player->flight;
  Run(2);
  // Starts at the top speed, so that whatever is gained lies above what the flight model allows by
  // itself.
  f->Speed = f->SpeedMax;
  GameObject* go = GameObject::Create("SPEED_Pickup");
  go->tag = "Pickup";
  player->OnTriggerEnter(*go->AddComponent<SphereCollider>());
  Run(0.6f);
  EXPECT_NEAR(f->Speed, f->SpeedMax + 200, 1e-3f) << "raised over 0.5 s";
  Run(0.35f);
  EXPECT_NEAR(f->Speed, f->SpeedMax + 200, 1e-3f) << "the flight model does not pull it down";
  Run(0.2f);
  EXPECT_GT(f->Speed, f->SpeedMax) << "1.15 s: on its way down from the 1 s mark";
  EXPECT_LT(f->Speed, f->SpeedMax + 200);
  Run(0.25f);
  EXPECT_NEAR(f->Speed, f->SpeedMax, 0.25f) << "1.4 s: back, give or take one creep step";
}

TEST_F(PlayableControllerTest, RespawnSnapsTheCameraAndClearsTheViewOnlyInARunningMatch) {
  // The sphere gets its mesh and material before it wakes.
  engine.world().HoldActivation();
  GameObject* sphereObject = GameObject::Create("OverlaySphere");
  auto* r = sphereObject->AddComponent<MeshRenderer>();
  r->mesh = Primitives::Sphere(1);
  r->SetSharedMaterial(Material::Create("Contrail/Fade"));
  auto* sphere = sphereObject->AddComponent<OverlaySphere>();
  engine.world().ReleaseActivation();
  Fly();
  // The camera instance is the view's parent, the dolly; that is the object Respawn moves, not the
  // view itself.
  gm->cameraInstance = view->transform().parent()->gameObject();
  // Takes the plane away from the dolly, so that the two positions differ until a respawn snaps
  // them together.
  player->transform().SetPositionAndRotation({50, 80, 20}, Quat::Euler(0, 120, 0));
  Transform* dolly = view->transform().parent();
  // Switched off by hand, so that finding it active later can only be the respawn's work.
  sphereObject->SetActive(false);

  gm->currentMatch = GameManager::MatchType::Battle;
  gm->battleOn = false;
  player->Respawn(true, false);
  EXPECT_NE(dolly->position(), player->flight->cameraPositionAnchor->position()) << "battle not running: nothing";
  EXPECT_FALSE(sphereObject->activeSelf());

  gm->battleOn = true;
  player->Respawn(true, false);
  // Read after the respawn, so the comparison holds wherever the plane has been put.
  const Transform* anchor = player->flight->cameraPositionAnchor;
  EXPECT_EQ(dolly->position(), anchor->position());
  EXPECT_LT(Quat::Angle(dolly->rotation(), anchor->rotation()), 1e-3f);
  EXPECT_TRUE(sphereObject->activeSelf()) << "fading the view back in";
  EXPECT_EQ(sphere->transform().position(), dolly->position());
  EXPECT_TRUE(player->Active);
}
}  // namespace
